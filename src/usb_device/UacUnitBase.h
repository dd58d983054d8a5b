#pragma once

#include <memory>

#include "usb_device/UacDescriptor.h"
#include "usb_device/UsbRequest.h"

namespace UacLib
{

/** Reinterpret the 32 bits of a float as an unsigned integer and back. */
uint32_t FloatToUint(float value);
float UintToFloat(uint32_t value);

/** An addressable entity (terminal, unit or clock entity) and the audio-class
    control requests it sends to itself. Every request goes to the audio-control
    interface 0 with the entity ID in the high byte of wIndex. */
class UacUnitBase : public UacDescriptor
{
public:
    using UacDescriptor::UacDescriptor;

    /** bUnitID / bTerminalID / bClockID; 0 when the descriptor is shorter than 4 bytes. */
    uint8_t getId() const { return byteAt(3); }

    /** GET with a zero-filled buffer, copied whole to the destination, also on failure. */
    int sendGetRequest(RequestType type, uint8_t controlSelector, uint8_t channel, uint8_t* destination,
                       uint32_t length);
    int sendSetRequest(RequestType type, uint8_t controlSelector, uint8_t channel, const uint8_t* source,
                       uint32_t length);
    int sendGetMemRequest(uint16_t offset, uint8_t* destination, uint32_t length);
    int sendSetMemRequest(uint16_t offset, const uint8_t* source, uint32_t length);

    std::unique_ptr<UsbRequest> buildGetRequest(RequestType type, uint8_t controlSelector, uint8_t channel,
                                                uint32_t length) const;
    std::unique_ptr<UsbRequest> buildGetRequest(RequestType type, uint16_t wValue, uint32_t length) const;
    std::unique_ptr<UsbRequest> buildSetRequest(RequestType type, uint8_t controlSelector, uint8_t channel,
                                                const uint8_t* bytes, uint32_t length) const;
    std::unique_ptr<UsbRequest> buildSetRequest(RequestType type, uint16_t wValue, const uint8_t* bytes,
                                                uint32_t length) const;

    /** The single path to the device: 0 success, otherwise the failure code (logged). */
    int sendRequest(UsbRequest* request);

    /** Typed CUR reads. bool: the request's result, true only on success with a
        non-zero byte. u8 and i16: 2 or 0, the value zero after a failure. int and
        byte blocks: the request's result, zero-filled after a failure. double
        (decibels, read as whole decibels): 2 or 0, the value unchanged after a failure. */
    int sendGetCurRequest(uint8_t controlSelector, uint8_t channel, bool& value);
    int sendGetCurRequest(uint8_t controlSelector, uint8_t channel, uint8_t& value);
    int sendGetCurRequest(uint8_t controlSelector, uint8_t channel, int16_t& value);
    int sendGetCurRequest(uint8_t controlSelector, uint8_t channel, int& value);
    int sendGetCurRequest(uint8_t controlSelector, uint8_t channel, double& decibels);
    int sendGetCurRequest(uint8_t controlSelector, uint8_t channel, uint8_t* bytes, uint32_t length);

    /** Typed CUR writes; each returns the request's result. */
    int sendSetCurRequest(uint8_t controlSelector, uint8_t channel, bool value);
    int sendSetCurRequest(uint8_t controlSelector, uint8_t channel, uint8_t value);
    int sendSetCurRequest(uint8_t controlSelector, uint8_t channel, int16_t value);
    int sendSetCurRequest(uint8_t controlSelector, uint8_t channel, int value);
    int sendSetCurRequest(uint8_t controlSelector, uint8_t channel, float value);
    int sendSetCurRequest(uint8_t controlSelector, uint8_t channel, double decibels);
    int sendSetCurRequest(uint8_t controlSelector, uint8_t channel, const uint8_t* bytes, uint32_t length);

    /** Decibels as the device's signed 1/256 dB, truncated toward zero (saturating
        at the 16-bit limits), and back as whole decibels. */
    static int16_t decibelsToDeviceValue(double decibels);
    static double deviceValueToDecibels(int16_t value) { return static_cast<double>(value / 256); }

    /** The first subrange of a RANGE reply of a 1/256 dB control (a 16-bit count, then
        minimum, maximum and resolution), in decibels with their fractions; false, the
        values left alone, when the reply ends before that subrange does. */
    static bool readDecibelRange(const UsbRequest& reply, double& minimum, double& maximum,
                                 double& resolution);

private:
    uint16_t getRequestIndex() const { return static_cast<uint16_t>(getId() << 8); }
};

} // namespace UacLib
