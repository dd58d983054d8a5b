/*
 * Checks how UsbRequest encodes the setup packet of a control transfer and how it holds its data.
 * A table pairs factory calls with the eight bytes expected on the wire, which usbtest::setupOf()
 * assembles from the request's getters. The other tests cover the masking of the request type and
 * the buffer that belongs to the request.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UsbTestSupport.h"
#include "usb_device/UsbRequest.h"

using namespace UacLib;
using usbtest::Bytes;

namespace
{

struct WireCase
{
    const char* name;
    // A function rather than a finished request, so the request is built inside the test loop,
    // under the trace that names the case.
    std::function<std::unique_ptr<UsbRequest>()> make;
    Bytes setup;
    Bytes data;
};

const uint8_t twoBytes[] = {0x80, 0xF5};

// The setup bytes are request type, request, then value, index and length, each word low byte
// first. The string request's length of 255 thus reads FF 00.
const WireCase wireCases[] = {
    {"string descriptor request",
     [] { return UsbRequest::createStringDescriptorRequest(3, 0x0409); },
     {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0xFF, 0x00},
     Bytes(255, 0)},
    {"get with selector and high channel",
     []
     {
         // Selector and channel share the value word, selector in the high byte: 2 and 0x85 make
         // 0x0285, sent as 85 02. A channel above 0x7F must not spill into the selector by sign
         // extension.
         return UsbRequest::createGetControlRequest(UsbRequest::classRequest, UsbRequest::recipientInterface,
                                                    1, uint8_t(2), uint8_t(0x85), 0x9000, 2);
     },
     {0xA1, 0x01, 0x85, 0x02, 0x00, 0x90, 0x02, 0x00},
     Bytes(2, 0)},
    {"set with selector and channel copies the data",
     []
     {
         return UsbRequest::createSetControlRequest(UsbRequest::classRequest, UsbRequest::recipientInterface,
                                                    1, uint8_t(2), uint8_t(3), 0x0B00, twoBytes, 2);
     },
     {0x21, 0x01, 0x03, 0x02, 0x00, 0x0B, 0x02, 0x00},
     {0x80, 0xF5}},
    {"set with a raw value word",
     []
     {
         // The uint16_t argument picks the overload that takes the value word whole, so 0xFF00
         // goes out as 00 FF. Null data with length 0 gives an empty buffer.
         return UsbRequest::createSetControlRequest(UsbRequest::vendorRequest, UsbRequest::recipientDevice,
                                                    0xF2, uint16_t(0xFF00), 0x8003, nullptr, 0);
     },
     {0x40, 0xF2, 0x00, 0xFF, 0x03, 0x80, 0x00, 0x00},
     {}},
    {"get to an endpoint",
     []
     {
         return UsbRequest::createGetControlRequest(UsbRequest::standardRequest,
                                                    UsbRequest::recipientEndpoint, 0, uint16_t(0), 0x0081, 2);
     },
     {0x82, 0x00, 0x00, 0x00, 0x81, 0x00, 0x02, 0x00},
     Bytes(2, 0)},
};

TEST(UsbRequest, FactoriesLayTheSetupOnTheWire)
{
    for (const auto& c : wireCases)
    {
        SCOPED_TRACE(c.name);
        const auto request = c.make();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(usbtest::setupOf(*request), c.setup);
        EXPECT_EQ(request->getData(), c.data);
        EXPECT_EQ(request->getLenDone(), 0u);
    }
}

TEST(UsbRequest, RequestTypeMasksEachPart)
{
    struct Case
    {
        uint8_t direction, type, recipient, expected;
    };
    // Each part keeps only its own bits: 0x80 for direction, 0x60 for type, 0x1F for recipient. In
    // the fourth case 0x7F, 0x9F and 0xE0 have just the foreign bits set, so the result is 0.
    const Case cases[] = {
        {0x80, 0x20, 0x01, 0xA1}, {0x00, 0x20, 0x01, 0x21}, {0xFF, 0xFF, 0xFF, 0xFF},
        {0x7F, 0x9F, 0xE0, 0x00}, {0x80, 0x40, 0x00, 0xC0}, {0x00, 0x00, 0x03, 0x03},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsbRequest::buildRequestType(c.direction, c.type, c.recipient), c.expected)
            << int(c.direction) << " " << int(c.type) << " " << int(c.recipient);
}

TEST(UsbRequest, DirectionAndBufferBelongToTheRequest)
{
    UsbRequest in(0xA1, 1, 0x0100, 0x3A00, 4u);
    EXPECT_EQ(in.getDirection(), 0x80);
    EXPECT_EQ(in.getDataLength(), 4u);

    in.getDataPtr()[2] = 7;
    // The length done is kept apart from the buffer size: getData() still returns all four bytes.
    in.setLenDone(3);
    EXPECT_EQ(in.getData(), (Bytes{0, 0, 7, 0}));
    EXPECT_EQ(in.getLenDone(), 3u);

    auto copy = in.getData();
    copy[0] = 9; // a copy, not the buffer
    EXPECT_EQ(in.getDataPtr()[0], 0);

    UsbRequest empty(0x21, 1, 0, 0, nullptr, 0);
    EXPECT_EQ(empty.getDirection(), 0);
    EXPECT_EQ(empty.getDataLength(), 0u);
}

} // namespace
