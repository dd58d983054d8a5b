#pragma once

#include <cstdint>
#include <vector>

namespace UacLib
{

class UsbDevice;

/** An owned copy of one USB descriptor (for a configuration, the whole block).
    Subclasses only add accessors over the copied bytes; every accessor reads
    through the bounded helpers below, so a copy too short for a field yields 0. */
class UsbDescriptor
{
public:
    enum DescriptorType : uint8_t
    {
        deviceType = 1,
        configurationType = 2,
        stringType = 3,
        interfaceType = 4,
        endpointType = 5,
        deviceQualifierType = 6,
        interfaceAssociationType = 11,
        classSpecificInterfaceType = 0x24,
        classSpecificEndpointType = 0x25
    };

    UsbDescriptor(UsbDevice* device, const uint8_t* bytes, uint32_t size);
    UsbDescriptor(const UsbDescriptor& other);
    UsbDescriptor& operator=(const UsbDescriptor& other);
    virtual ~UsbDescriptor();

    /** Replaces the copy and derives the type again. */
    void init(const uint8_t* bytes, uint32_t size);

    /** Validates a descriptor's bytes: 1 when shorter than 2 bytes, 2 when shorter
        than its own bLength, otherwise 0, and then the type is taken from byte 1. */
    int parseDescriptor(const uint8_t* bytes, uint32_t length);

    const uint8_t* getData() const { return data.data(); }
    uint32_t getLength() const { return static_cast<uint32_t>(data.size()); }
    uint8_t getType() const { return type; }
    UsbDevice* getDevice() const { return device; }

protected:
    bool holds(uint32_t offset, uint32_t count) const
    {
        return offset <= data.size() && count <= data.size() - offset;
    }

    uint8_t byteAt(uint32_t offset) const { return offset < data.size() ? data[offset] : uint8_t(0); }
    uint16_t wordAt(uint32_t offset) const;
    uint32_t dwordAt(uint32_t offset) const;

private:
    void deriveType();

    std::vector<uint8_t> data;
    uint8_t type = 0;
    UsbDevice* device = nullptr;
};

} // namespace UacLib
