#pragma once

#include <cstdint>
#include <vector>

namespace UacLib
{

/** An adapter that turns typed calls into requests on one kind of vendor
    extension unit. Adapters hold no state; each call names its target unit. */
class UacXUBase
{
public:
    UacXUBase();
    virtual ~UacXUBase();

    /** The wExtensionCode of the extension units the adapter serves. */
    virtual int16_t getExtensionCode() const = 0;

    /** Every adapter alive, in construction order. */
    static std::vector<UacXUBase*> getAllXUTypes();

    UacXUBase(const UacXUBase&) = delete;
    UacXUBase& operator=(const UacXUBase&) = delete;
};

} // namespace UacLib
