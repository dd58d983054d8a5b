#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace UacLib
{

/** One USB control transfer: the setup fields and the owned data buffer, whose
    length is wLength. The back end writes IN data into the buffer in place and
    records how many bytes moved in lenDone.

    The setup words are unsigned: a unit ID of 0x80 or more in the high byte of
    wIndex must not sign-extend into the rest of the word. */
class UsbRequest
{
public:
    enum RequestTransferDirection : uint8_t
    {
        hostToDevice = 0x00,
        deviceToHost = 0x80
    };

    enum RequestType : uint8_t
    {
        standardRequest = 0x00,
        classRequest = 0x20,
        vendorRequest = 0x40
    };

    enum RequestRecipient : uint8_t
    {
        recipientDevice = 0,
        recipientInterface = 1,
        recipientEndpoint = 2,
        recipientOther = 3
    };

    /** Copies length bytes of data into the buffer (an OUT transfer). */
    UsbRequest(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex, const uint8_t* data,
               uint32_t length);

    /** A zero-filled buffer of length bytes (an IN transfer). */
    UsbRequest(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex, uint32_t length);

    static uint8_t buildRequestType(uint8_t direction, uint8_t type, uint8_t recipient);

    static std::unique_ptr<UsbRequest> createGetControlRequest(RequestType type, RequestRecipient recipient,
                                                               uint8_t bRequest, uint16_t wValue,
                                                               uint16_t wIndex, uint32_t length);
    static std::unique_ptr<UsbRequest> createSetControlRequest(RequestType type, RequestRecipient recipient,
                                                               uint8_t bRequest, uint16_t wValue,
                                                               uint16_t wIndex, const uint8_t* data,
                                                               uint32_t length);

    /** The same with wValue built from a control selector (high byte) and a channel (low byte). */
    static std::unique_ptr<UsbRequest> createGetControlRequest(RequestType type, RequestRecipient recipient,
                                                               uint8_t bRequest, uint8_t controlSelector,
                                                               uint8_t channel, uint16_t wIndex,
                                                               uint32_t length);
    static std::unique_ptr<UsbRequest> createSetControlRequest(RequestType type, RequestRecipient recipient,
                                                               uint8_t bRequest, uint8_t controlSelector,
                                                               uint8_t channel, uint16_t wIndex,
                                                               const uint8_t* data, uint32_t length);

    /** GET_DESCRIPTOR of a string, with a 255-byte buffer. */
    static std::unique_ptr<UsbRequest> createStringDescriptorRequest(uint8_t index, uint16_t languageId);

    static uint16_t makeControlValue(uint8_t controlSelector, uint8_t channel)
    {
        return static_cast<uint16_t>((controlSelector << 8) | channel);
    }

    uint8_t getDirection() const { return static_cast<uint8_t>(bmRequestType & 0x80); }
    uint8_t getBmRequestType() const { return bmRequestType; }
    uint8_t getBRequest() const { return bRequest; }
    uint16_t getWValue() const { return wValue; }
    uint16_t getWIndex() const { return wIndex; }

    uint8_t* getDataPtr() { return data.data(); }
    const uint8_t* getDataPtr() const { return data.data(); }
    std::vector<uint8_t> getData() const { return data; }
    uint32_t getDataLength() const { return static_cast<uint32_t>(data.size()); }

    uint32_t getLenDone() const { return lenDone; }
    void setLenDone(uint32_t length) { lenDone = length; }

    /** How long the back end waits for the transfer before failing it. A poll
        that runs every few milliseconds asks for less than the default. */
    static constexpr uint32_t defaultTimeoutMs = 10000;
    uint32_t getTimeoutMs() const { return timeoutMs; }
    void setTimeoutMs(uint32_t milliseconds) { timeoutMs = milliseconds; }

private:
    uint8_t bmRequestType;
    uint8_t bRequest;
    uint16_t wValue;
    uint16_t wIndex;
    std::vector<uint8_t> data;
    uint32_t lenDone = 0;
    uint32_t timeoutMs = defaultTimeoutMs;
};

} // namespace UacLib
