/*
 * Builds USB control requests, from the setup fields down to the data buffer. The factory methods
 * compose the request type from direction, type and recipient; the overloads taking a selector and
 * a channel first pack them into wValue and then call the plain ones. A request to the device
 * carries a copy of the caller's bytes, while a request for data starts with a zeroed buffer whose
 * size is the length asked for.
 */
#include "usb_device/UsbRequest.h"

namespace UacLib
{

UsbRequest::UsbRequest(uint8_t bmRequestType_, uint8_t bRequest_, uint16_t wValue_, uint16_t wIndex_,
                       const uint8_t* bytes, uint32_t length)
    : bmRequestType(bmRequestType_), bRequest(bRequest_), wValue(wValue_), wIndex(wIndex_)
{
    // The buffer size serves as wLength, so a null pointer with a length still gives a buffer of
    // that length, filled with zeros. A length of 0 leaves it empty, for a request without a data
    // stage.
    if (bytes != nullptr && length > 0)
        data.assign(bytes, bytes + length);
    else
        data.assign(length, 0);
}

UsbRequest::UsbRequest(uint8_t bmRequestType_, uint8_t bRequest_, uint16_t wValue_, uint16_t wIndex_,
                       uint32_t length)
    : bmRequestType(bmRequestType_), bRequest(bRequest_), wValue(wValue_), wIndex(wIndex_), data(length, 0)
{
}

uint8_t UsbRequest::buildRequestType(uint8_t direction, uint8_t type, uint8_t recipient)
{
    // Each mask keeps an argument within its own bits, so a stray bit cannot change another field.
    // Device to host (0x80), class (0x20) and interface (0x01) give 0xA1.
    return static_cast<uint8_t>((direction & 0x80) | (type & 0x60) | (recipient & 0x1F));
}

std::unique_ptr<UsbRequest> UsbRequest::createGetControlRequest(RequestType type, RequestRecipient recipient,
                                                                uint8_t bRequest, uint16_t wValue,
                                                                uint16_t wIndex, uint32_t length)
{
    return std::make_unique<UsbRequest>(buildRequestType(deviceToHost, type, recipient), bRequest, wValue,
                                        wIndex, length);
}

std::unique_ptr<UsbRequest> UsbRequest::createSetControlRequest(RequestType type, RequestRecipient recipient,
                                                                uint8_t bRequest, uint16_t wValue,
                                                                uint16_t wIndex, const uint8_t* bytes,
                                                                uint32_t length)
{
    return std::make_unique<UsbRequest>(buildRequestType(hostToDevice, type, recipient), bRequest, wValue,
                                        wIndex, bytes, length);
}

std::unique_ptr<UsbRequest> UsbRequest::createGetControlRequest(RequestType type, RequestRecipient recipient,
                                                                uint8_t bRequest, uint8_t controlSelector,
                                                                uint8_t channel, uint16_t wIndex,
                                                                uint32_t length)
{
    // Selector 1 and channel 2 become wValue 0x0102.
    return createGetControlRequest(type, recipient, bRequest, makeControlValue(controlSelector, channel),
                                   wIndex, length);
}

std::unique_ptr<UsbRequest> UsbRequest::createSetControlRequest(RequestType type, RequestRecipient recipient,
                                                                uint8_t bRequest, uint8_t controlSelector,
                                                                uint8_t channel, uint16_t wIndex,
                                                                const uint8_t* bytes, uint32_t length)
{
    return createSetControlRequest(type, recipient, bRequest, makeControlValue(controlSelector, channel),
                                   wIndex, bytes, length);
}

std::unique_ptr<UsbRequest> UsbRequest::createStringDescriptorRequest(uint8_t index, uint16_t languageId)
{
    constexpr uint8_t getDescriptor = 6;
    // 0x80 is a standard device-to-host request to the device. The high byte of wValue is the
    // descriptor type, 3 for a string, and the low byte its index, so index 2 gives 0x0302. A
    // descriptor states its length in one byte, so 255 bytes hold the longest one.
    return std::make_unique<UsbRequest>(0x80, getDescriptor, static_cast<uint16_t>(0x0300 | index),
                                        languageId, 255u);
}

} // namespace UacLib
