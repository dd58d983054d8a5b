/*
 * Counts, finds and copies the descriptors inside a configuration block. Each method passes a
 * visitor to visitSubDescriptors, which supplies offsets already checked against the block, and
 * the visitor returns false once it has its answer. Results are new objects owned by the caller,
 * so they do not depend on this block staying alive.
 */
#include "usb_device/UsbConfigurationDescriptor.h"

namespace UacLib
{

int UsbConfigurationDescriptor::getNumDescriptors() const
{
    int count = 0;
    visitSubDescriptors(
        [&count](uint32_t, uint32_t)
        {
            ++count;
            return true;
        });
    return count;
}

std::unique_ptr<UsbDescriptor> UsbConfigurationDescriptor::getDescriptorAtIndex(uint32_t index) const
{
    std::unique_ptr<UsbDescriptor> result;
    uint32_t current = 0;

    visitSubDescriptors(
        [&](uint32_t offset, uint32_t length)
        {
            // The counter is compared first and then incremented: for index 2 the first two visits
            // see 0 and 1 and go on, and the third sees 2 and copies.
            if (current++ != index)
                return true;
            result = std::make_unique<UsbDescriptor>(getDevice(), getData() + offset, length);
            return false;
        });

    return result;
}

void UsbConfigurationDescriptor::getInterfaceDescriptors(
    juce::OwnedArray<UsbInterfaceDescriptor>& interfaces) const
{
    visitSubDescriptors(
        [&](uint32_t offset, uint32_t length)
        {
            if (length > 1 && getData()[offset + 1] == interfaceType)
                interfaces.add(new UsbInterfaceDescriptor(getDevice(), getData() + offset, length));
            return true;
        });
}

std::unique_ptr<UsbInterfaceDescriptor>
UsbConfigurationDescriptor::getInterfaceDescriptor(uint32_t index) const
{
    std::unique_ptr<UsbInterfaceDescriptor> result;
    uint32_t current = 0;

    visitSubDescriptors(
        [&](uint32_t offset, uint32_t length)
        {
            // The type test comes before the counter, so index counts interface descriptors only.
            // Alternate settings are counted as well, which means index is a position in the block
            // and not an interface number.
            if (length < 2 || getData()[offset + 1] != interfaceType)
                return true;
            if (current++ != index)
                return true;
            result = std::make_unique<UsbInterfaceDescriptor>(getDevice(), getData() + offset, length);
            return false;
        });

    return result;
}

std::unique_ptr<UsbInterfaceAssociationDescriptor>
UsbConfigurationDescriptor::getInterfaceAssociationDescriptor() const
{
    std::unique_ptr<UsbInterfaceAssociationDescriptor> result;

    visitSubDescriptors(
        [&](uint32_t offset, uint32_t length)
        {
            // A length of 1 has no type byte, so it is ruled out before the read.
            if (length > 1 && getData()[offset + 1] == interfaceAssociationType)
                result = std::make_unique<UsbInterfaceAssociationDescriptor>(getDevice(), getData() + offset,
                                                                             length);
            return false; // only the first sub-descriptor counts
        });

    return result;
}

} // namespace UacLib
