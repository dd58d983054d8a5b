/*
 * Builds the class control requests of one entity, sends them, and converts values between C++
 * types and the device's little-endian bytes. A typed CUR call packs or unpacks its value and goes
 * through sendGetRequest or sendSetRequest, which build a UsbRequest and pass it to sendRequest,
 * where the device is checked and failures are logged. The overload chosen by the value's type
 * fixes the transfer length: one byte for bool and uint8_t, two for int16_t and double, four for
 * int and float. Changing a variable's type at a call site therefore changes what goes over the
 * wire.
 */
#include "usb_device/UacUnitBase.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "usb_device/UsbDevice.h"

namespace UacLib
{

namespace
{

// bmRequestType values for a class request to an interface: bit 7 set means device to host, clear
// means host to device.
constexpr uint8_t classGet = 0xA1;
constexpr uint8_t classSet = 0x21;

} // namespace

// Copies the bit pattern rather than the number, so 1.0f becomes 0x3F800000. memcpy avoids the
// undefined behaviour of reading a float through an integer pointer.
uint32_t FloatToUint(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float UintToFloat(uint32_t value)
{
    float result;
    std::memcpy(&result, &value, sizeof(result));
    return result;
}

int16_t UacUnitBase::decibelsToDeviceValue(double decibels)
{
    // NaN fails both limit comparisons below and would reach the integer cast, which is undefined
    // for it.
    if (std::isnan(decibels))
        return 0;

    // -6.5 dB gives -1664, and 128 dB gives 32768, which the upper test brings down to 32767. The
    // limits are tested while the value is still a double because casting an out-of-range double
    // is undefined.
    const auto scaled = std::trunc(decibels * 256.0);
    if (scaled <= std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    if (scaled >= std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(scaled);
}

bool UacUnitBase::readDecibelRange(const UsbRequest& reply, double& minimum, double& maximum,
                                   double& resolution)
{
    // A reply cut before the end of the first subrange holds no range: zeros would
    // pass for 0 dB limits.
    if (reply.getLenDone() < 8)
        return false;

    const auto* bytes = reply.getDataPtr();
    auto at = [bytes](int offset)
    {
        // The cast to int16_t restores the sign before dividing: bytes 00 81 make 0x8100, which is
        // -127 dB, not 129.
        return static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8)) / 256.0;
    };
    minimum = at(2);
    maximum = at(4);
    resolution = at(6);
    return true;
}

std::unique_ptr<UsbRequest> UacUnitBase::buildGetRequest(RequestType type, uint8_t controlSelector,
                                                         uint8_t channel, uint32_t length) const
{
    return buildGetRequest(type, UsbRequest::makeControlValue(controlSelector, channel), length);
}

// Uses wValue as given; the memory requests put their offset there, whereas the overload above
// packs selector and channel into it.
std::unique_ptr<UsbRequest> UacUnitBase::buildGetRequest(RequestType type, uint16_t wValue,
                                                         uint32_t length) const
{
    return std::make_unique<UsbRequest>(classGet, static_cast<uint8_t>(type), wValue, getRequestIndex(),
                                        length);
}

std::unique_ptr<UsbRequest> UacUnitBase::buildSetRequest(RequestType type, uint8_t controlSelector,
                                                         uint8_t channel, const uint8_t* bytes,
                                                         uint32_t length) const
{
    return buildSetRequest(type, UsbRequest::makeControlValue(controlSelector, channel), bytes, length);
}

std::unique_ptr<UsbRequest> UacUnitBase::buildSetRequest(RequestType type, uint16_t wValue,
                                                         const uint8_t* bytes, uint32_t length) const
{
    return std::make_unique<UsbRequest>(classSet, static_cast<uint8_t>(type), wValue, getRequestIndex(),
                                        bytes, length);
}

int UacUnitBase::sendRequest(UsbRequest* request)
{
    if (request == nullptr)
    {
        juce::Logger::writeToLog("sendRequest Failed: Cannot build request");
        return 2;
    }

    auto* device = getDevice();
    // The null test must come first, since getStatus is called on the same pointer. Either refusal
    // returns 2 before anything is sent.
    if (device == nullptr || device->getStatus() != 0)
    {
        juce::Logger::writeToLog("sendRequest Failed: Device not open");
        return 2;
    }

    const auto result = device->sendRequest(*request);
    if (result != 0)
        juce::Logger::writeToLog("sendRequest Failed, error code: " + juce::String(result) + "\n");

    return result;
}

int UacUnitBase::sendGetRequest(RequestType type, uint8_t controlSelector, uint8_t channel,
                                uint8_t* destination, uint32_t length)
{
    auto request = buildGetRequest(type, controlSelector, channel, length);
    // The reply is read from the request's own buffer, so the copy has to follow the send. The
    // result is not tested here: the typed reads below decide what a failure leaves in the value.
    const auto result = sendRequest(request.get());
    if (destination != nullptr && length > 0)
        std::memcpy(destination, request->getDataPtr(), length);
    return result;
}

int UacUnitBase::sendSetRequest(RequestType type, uint8_t controlSelector, uint8_t channel,
                                const uint8_t* source, uint32_t length)
{
    auto request = buildSetRequest(type, controlSelector, channel, source, length);
    return sendRequest(request.get());
}

// Same path as sendGetRequest, with the MEM request code and the 16-bit offset in place of
// selector and channel.
int UacUnitBase::sendGetMemRequest(uint16_t offset, uint8_t* destination, uint32_t length)
{
    auto request = buildGetRequest(MEM, offset, length);
    const auto result = sendRequest(request.get());
    if (destination != nullptr && length > 0)
        std::memcpy(destination, request->getDataPtr(), length);
    return result;
}

int UacUnitBase::sendSetMemRequest(uint16_t offset, const uint8_t* source, uint32_t length)
{
    auto request = buildSetRequest(MEM, offset, source, length);
    return sendRequest(request.get());
}

int UacUnitBase::sendGetCurRequest(uint8_t controlSelector, uint8_t channel, bool& value)
{
    uint8_t byte = 0;
    const auto result = sendGetRequest(CUR, controlSelector, channel, &byte, 1);
    value = result == 0 && byte != 0;
    return result;
}

int UacUnitBase::sendGetCurRequest(uint8_t controlSelector, uint8_t channel, uint8_t& value)
{
    uint8_t byte = 0;
    const auto result = sendGetRequest(CUR, controlSelector, channel, &byte, 1);
    value = result == 0 ? byte : uint8_t(0);
    return result == 0 ? 0 : 2;
}

int UacUnitBase::sendGetCurRequest(uint8_t controlSelector, uint8_t channel, int16_t& value)
{
    uint8_t bytes[2] = {};
    const auto result = sendGetRequest(CUR, controlSelector, channel, bytes, 2);
    value = result == 0 ? static_cast<int16_t>(bytes[0] | (bytes[1] << 8)) : int16_t(0);
    return result == 0 ? 0 : 2;
}

int UacUnitBase::sendGetCurRequest(uint8_t controlSelector, uint8_t channel, int& value)
{
    uint8_t bytes[4] = {};
    const auto result = sendGetRequest(CUR, controlSelector, channel, bytes, 4);
    uint32_t raw = 0;
    // Each byte is widened to uint32_t before shifting, because a byte of 0x80 or more shifted
    // left by 24 as a plain int would run into the sign bit.
    if (result == 0)
        raw = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
              (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    value = static_cast<int>(raw);
    return result;
}

int UacUnitBase::sendGetCurRequest(uint8_t controlSelector, uint8_t channel, double& decibels)
{
    int16_t raw = 0;
    if (sendGetCurRequest(controlSelector, channel, raw) != 0)
        return 2;
    // The conversion drops the fraction toward zero, so a raw -1664 is reported as -6.0 dB
    // although it stands for -6.5.
    decibels = deviceValueToDecibels(raw);
    return 0;
}

int UacUnitBase::sendGetCurRequest(uint8_t controlSelector, uint8_t channel, uint8_t* bytes, uint32_t length)
{
    const auto result = sendGetRequest(CUR, controlSelector, channel, bytes, length);
    if (result != 0 && bytes != nullptr && length > 0)
        std::memset(bytes, 0, length);
    return result;
}

int UacUnitBase::sendSetCurRequest(uint8_t controlSelector, uint8_t channel, bool value)
{
    const uint8_t byte = value ? 1 : 0;
    return sendSetRequest(CUR, controlSelector, channel, &byte, 1);
}

int UacUnitBase::sendSetCurRequest(uint8_t controlSelector, uint8_t channel, uint8_t value)
{
    return sendSetRequest(CUR, controlSelector, channel, &value, 1);
}

int UacUnitBase::sendSetCurRequest(uint8_t controlSelector, uint8_t channel, int16_t value)
{
    // Going through uint16_t makes the shift work on the bit pattern, so -1664 is sent as 80 F9.
    const auto raw = static_cast<uint16_t>(value);
    const uint8_t bytes[2] = {static_cast<uint8_t>(raw & 0xFF), static_cast<uint8_t>(raw >> 8)};
    return sendSetRequest(CUR, controlSelector, channel, bytes, 2);
}

int UacUnitBase::sendSetCurRequest(uint8_t controlSelector, uint8_t channel, int value)
{
    const auto raw = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(raw & 0xFF), static_cast<uint8_t>((raw >> 8) & 0xFF),
                              static_cast<uint8_t>((raw >> 16) & 0xFF), static_cast<uint8_t>(raw >> 24)};
    return sendSetRequest(CUR, controlSelector, channel, bytes, 4);
}

int UacUnitBase::sendSetCurRequest(uint8_t controlSelector, uint8_t channel, float value)
{
    // Sends the bit pattern, not a rounded number: 1.0f travels as 00 00 80 3F.
    return sendSetCurRequest(controlSelector, channel, static_cast<int>(FloatToUint(value)));
}

int UacUnitBase::sendSetCurRequest(uint8_t controlSelector, uint8_t channel, double decibels)
{
    return sendSetCurRequest(controlSelector, channel, decibelsToDeviceValue(decibels));
}

int UacUnitBase::sendSetCurRequest(uint8_t controlSelector, uint8_t channel, const uint8_t* bytes,
                                   uint32_t length)
{
    return sendSetRequest(CUR, controlSelector, channel, bytes, length);
}

} // namespace UacLib
