#pragma once

#include <memory>

#include <juce_core/juce_core.h>

#include "usb_device/UsbDescriptor.h"
#include "usb_device/UsbInterfaceAssociationDescriptor.h"
#include "usb_device/UsbInterfaceDescriptor.h"

namespace UacLib
{

/** A whole configuration block (wTotalLength bytes) and the walk over the
    descriptors that follow the configuration descriptor itself.

    The walk never trusts the block: a descriptor with bLength 0 ends it (it
    could not advance), and so does one whose bLength runs past the end of the
    copy; such a descriptor is not visited, so nothing is read beyond the block. */
class UsbConfigurationDescriptor : public UsbDescriptor
{
public:
    using UsbDescriptor::UsbDescriptor;
    explicit UsbConfigurationDescriptor(const UsbDescriptor& other) : UsbDescriptor(other) {}

    uint8_t getNumInterfaces() const { return byteAt(4); }
    uint8_t getConfigurationValue() const { return byteAt(5); }
    bool getIsSelfPowered() const { return (byteAt(7) & 0x40) != 0; }
    bool getHasRemoteWakeup() const { return (byteAt(7) & 0x20) != 0; }
    uint8_t getMaxPower() const { return byteAt(8); }
    uint8_t getStringDescriptor() const { return 0; }

    int getNumDescriptors() const;

    /** A copy of sub-descriptor index, or null past the end. */
    std::unique_ptr<UsbDescriptor> getDescriptorAtIndex(uint32_t index) const;

    /** Appends a copy of every interface descriptor, alternate settings included. */
    void getInterfaceDescriptors(juce::OwnedArray<UsbInterfaceDescriptor>& interfaces) const;

    std::unique_ptr<UsbInterfaceDescriptor> getInterfaceDescriptor(uint32_t index) const;

    /** The association descriptor when it is the first sub-descriptor, else null. */
    std::unique_ptr<UsbInterfaceAssociationDescriptor> getInterfaceAssociationDescriptor() const;

    /** Calls visitor(offset, length) for each sub-descriptor in order until it returns false. */
    template <typename Visitor> void visitSubDescriptors(Visitor&& visitor) const
    {
        const auto size = getLength();
        const auto* bytes = getData();
        uint32_t offset = size > 0 ? bytes[0] : 0;

        if (offset == 0)
            return;

        while (offset < size)
        {
            const uint32_t length = bytes[offset];
            if (length == 0 || length > size - offset)
                return;
            if (!visitor(offset, length))
                return;
            offset += length;
        }
    }
};

} // namespace UacLib
