#pragma once

#include "usb_device/UacUnitControlId.h"

namespace UacLib
{

/** Something that mirrors controls of one unit and re-reads a control when the
    state word reports it changed. */
class UacStateSynchroniserHandler
{
public:
    virtual ~UacStateSynchroniserHandler() = default;
    virtual void uacControlUpdated(const UacUnitControlId& id) = 0;
};

} // namespace UacLib
