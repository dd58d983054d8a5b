/*
 * Keeps the copied bytes and the type derived from them in step: construction, copying and init
 * all end in deriveType. Multi-byte fields are assembled from single bytes, so host byte order and
 * alignment do not matter.
 */
#include "usb_device/UsbDescriptor.h"

namespace UacLib
{

UsbDescriptor::UsbDescriptor(UsbDevice* device_, const uint8_t* bytes, uint32_t size) : device(device_)
{
    init(bytes, size);
}

UsbDescriptor::UsbDescriptor(const UsbDescriptor& other) : data(other.data), device(other.device)
{
    deriveType();
}

UsbDescriptor& UsbDescriptor::operator=(const UsbDescriptor& other)
{
    data = other.data;
    device = other.device;
    deriveType();
    return *this;
}

UsbDescriptor::~UsbDescriptor() = default;

void UsbDescriptor::init(const uint8_t* bytes, uint32_t size)
{
    if (bytes != nullptr)
        data.assign(bytes, bytes + size);
    else
        data.clear();

    deriveType();
}

// Changes only the type, not the copied bytes; on failure the previous type stays.
int UsbDescriptor::parseDescriptor(const uint8_t* bytes, uint32_t length)
{
    if (bytes == nullptr || length < 2)
        return 1;

    if (length < bytes[0])
        return 2;

    type = bytes[1];
    return 0;
}

void UsbDescriptor::deriveType()
{
    // The type is 0 if the copy is shorter than its own first byte claims: 9 bytes starting with
    // 12 give 0. Extra bytes are fine, as in a configuration block.
    type = (data.size() > 1 && data.size() >= data[0]) ? data[1] : uint8_t(0);
}

uint16_t UsbDescriptor::wordAt(uint32_t offset) const
{
    if (!holds(offset, 2))
        return 0;
    return static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8));
}

uint32_t UsbDescriptor::dwordAt(uint32_t offset) const
{
    if (!holds(offset, 4))
        return 0;
    return static_cast<uint32_t>(data[offset]) | (static_cast<uint32_t>(data[offset + 1]) << 8) |
           (static_cast<uint32_t>(data[offset + 2]) << 16) | (static_cast<uint32_t>(data[offset + 3]) << 24);
}

} // namespace UacLib
