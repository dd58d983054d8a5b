/*
 * Tests the descriptor classes on plain byte arrays, without a device behind them. One table pairs
 * field accessors with the number of bytes they need and reads them from copies cut at each
 * possible length. A second table drives the walk through a configuration's sub-descriptors,
 * including lengths that are zero or run past the block. Separate tests cover status codes, text
 * output, endpoint attributes and the language list. The byte arrays are shared constants that
 * both tables copy from, so they have to be defined ahead of them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UsbTestSupport.h"
#include "usb_device/UsbConfigurationDescriptor.h"
#include "usb_device/UsbDeviceDescriptor.h"
#include "usb_device/UsbDeviceQualifierDescriptor.h"
#include "usb_device/UsbEndpoint.h"
#include "usb_device/UsbInterfaceAssociationDescriptor.h"
#include "usb_device/UsbInterfaceDescriptor.h"
#include "usb_device/UsbString.h"

using namespace UacLib;
using usbtest::Bytes;
using usbtest::desc;

namespace
{

// Passes size apart from the bytes, so a test can present a shortened copy of a complete
// descriptor. size must not exceed bytes.size(). The null first argument means there is no device
// from which strings could be fetched.
template <typename Descriptor> Descriptor make(const Bytes& bytes, uint32_t size)
{
    return Descriptor(nullptr, bytes.data(), size);
}

// The type counts only if the copy holds at least two bytes and at least bLength bytes. {5, 4, 0}
// has 3 of 5 bytes and gives 0; {2, 5, 0xEE} has one to spare and gives 5.
TEST(UsbDescriptor, TypeComesFromByteOneOnlyForACompleteCopy)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        uint8_t type;
    };
    const Case cases[] = {
        {"complete", {9, 4, 0, 0, 0, 1, 1, 0, 0}, 4},
        {"exactly two bytes", {2, 0x21}, 0x21},
        {"one byte", {1}, 0},
        {"empty", {}, 0},
        {"shorter than bLength", {5, 4, 0}, 0},
        {"longer than bLength", {2, 5, 0xEE}, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UsbDescriptor d(nullptr, c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        EXPECT_EQ(d.getType(), c.type);
        // The length is the size of the copy, not the bLength byte: {5, 4, 0} reports 3.
        EXPECT_EQ(d.getLength(), c.bytes.size());

        // init on an empty descriptor has to lead to the same type as the constructor does.
        UsbDescriptor reinit(nullptr, nullptr, 0);
        reinit.init(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        EXPECT_EQ(reinit.getType(), c.type);

        const UsbEndpoint fromPlain(d); // any subclass may be built from a plain descriptor
        EXPECT_EQ(fromPlain.getType(), c.type);
        EXPECT_EQ(fromPlain.getLength(), d.getLength());
    }
}

// The result is a status: 0 for success, 1 for a null pointer or fewer than two bytes, 2 for fewer
// bytes than bLength claims. The type stays 0 until a parse succeeds.
TEST(UsbDescriptor, ParseDescriptorValidatesLength)
{
    UsbDescriptor d(nullptr, nullptr, 0);
    const Bytes ok{3, 0x24, 1};
    EXPECT_EQ(d.parseDescriptor(ok.data(), 1), 1);
    EXPECT_EQ(d.parseDescriptor(ok.data(), 2), 2);
    EXPECT_EQ(d.getType(), 0);
    EXPECT_EQ(d.parseDescriptor(ok.data(), 3), 0);
    EXPECT_EQ(d.getType(), 0x24);
    EXPECT_EQ(d.parseDescriptor(nullptr, 5), 1);
}

// One field read through one accessor. needed is the offset of the field's last byte plus one: the
// vendor ID fills bytes 8 and 9, so it needs 10.
struct AccessorCase
{
    const char* name;
    Bytes full;
    uint32_t needed; // bytes the field needs
    std::function<uint32_t(const Bytes&, uint32_t)> read;
    uint32_t expected;
};

// Fields of two bytes are stored low byte first: 0x5B, 0x3E is vendor 0x3E5B.
const Bytes deviceBytes{18,   1,    0x10, 0x02, 0xEF, 0x02, 0x01, 64, 0x5B,
                        0x3E, 0x0A, 0x00, 0x23, 0x01, 1,    2,    3,  2};
const Bytes qualifierBytes{10, 6, 0x00, 0x02, 0xFF, 0x01, 0x02, 64, 3, 0};
// Attributes 0xE0 set bit 6, self powered, and bit 5, remote wake-up. The power byte is expected
// back as stored, 250, which USB counts in units of 2 mA.
const Bytes configBytes{9, 2, 9, 0, 4, 1, 0, 0xE0, 250};
const Bytes interfaceBytes{9, 4, 3, 1, 2, 1, 2, 0x20, 7};
const Bytes associationBytes{8, 11, 0, 3, 1, 0, 0x20, 2};
// Address 0x83 splits into direction 0x80 and number 3. Attributes 0x25 split into transfer type
// 1, synchronisation 0x04 and usage 0x20; the last two are masked but not shifted down.
const Bytes isoEndpointBytes{7, 5, 0x83, 0x25, 0x00, 0x04, 4};
const Bytes languageBytes{6, 3, 0x09, 0x04, 0x07, 0x04};

// Copies the byte arrays while the program starts up. Objects in one source file are initialised
// in order of definition, so moving this table above the arrays would copy empty ones.
const AccessorCase accessorCases[] = {
    {"device bcdUSB", deviceBytes, 4,
     [](auto& b, auto n) { return make<UsbDeviceDescriptor>(b, n).getUsbReleaseNumber(); }, 0x0210},
    {"device class", deviceBytes, 5,
     [](auto& b, auto n) { return make<UsbDeviceDescriptor>(b, n).getClass(); }, 0xEF},
    {"device subclass", deviceBytes, 6,
     [](auto& b, auto n) { return make<UsbDeviceDescriptor>(b, n).getSubclass(); }, 2},
    {"device protocol", deviceBytes, 7,
     [](auto& b, auto n) { return make<UsbDeviceDescriptor>(b, n).getProtocol(); }, 1},
    {"device packet size", deviceBytes, 8,
     [](auto& b, auto n) { return make<UsbDeviceDescriptor>(b, n).getMaxPacketSize(); }, 64},
    {"device vendor", deviceBytes, 10,
     [](auto& b, auto n) { return make<UsbDeviceDescriptor>(b, n).getVid(); }, 0x3E5B},
    {"device product", deviceBytes, 12,
     [](auto& b, auto n) { return make<UsbDeviceDescriptor>(b, n).getPid(); }, 10},
    {"device release", deviceBytes, 14,
     [](auto& b, auto n) { return make<UsbDeviceDescriptor>(b, n).getDeviceReleaseNumber(); }, 0x0123},
    {"device configurations", deviceBytes, 18,
     [](auto& b, auto n) { return make<UsbDeviceDescriptor>(b, n).getNumConfigurations(); }, 2},
    {"qualifier bcdUSB", qualifierBytes, 4,
     [](auto& b, auto n) { return make<UsbDeviceQualifierDescriptor>(b, n).getUsbReleaseNumber(); }, 0x0200},
    {"qualifier class", qualifierBytes, 5,
     [](auto& b, auto n) { return make<UsbDeviceQualifierDescriptor>(b, n).getClass(); }, 0xFF},
    {"qualifier packet size", qualifierBytes, 8,
     [](auto& b, auto n) { return make<UsbDeviceQualifierDescriptor>(b, n).getMaxPacketSize(); }, 64},
    {"qualifier configurations", qualifierBytes, 9,
     [](auto& b, auto n) { return make<UsbDeviceQualifierDescriptor>(b, n).getNumConfigurations(); }, 3},
    {"configuration interfaces", configBytes, 5,
     [](auto& b, auto n) { return make<UsbConfigurationDescriptor>(b, n).getNumInterfaces(); }, 4},
    {"configuration value", configBytes, 6,
     [](auto& b, auto n) { return make<UsbConfigurationDescriptor>(b, n).getConfigurationValue(); }, 1},
    {"configuration self powered", configBytes, 8,
     [](auto& b, auto n) { return uint32_t(make<UsbConfigurationDescriptor>(b, n).getIsSelfPowered()); }, 1},
    {"configuration remote wake-up", configBytes, 8,
     [](auto& b, auto n) { return uint32_t(make<UsbConfigurationDescriptor>(b, n).getHasRemoteWakeup()); },
     1},
    {"configuration power", configBytes, 9,
     [](auto& b, auto n) { return make<UsbConfigurationDescriptor>(b, n).getMaxPower(); }, 250},
    {"interface number", interfaceBytes, 3,
     [](auto& b, auto n) { return make<UsbInterfaceDescriptor>(b, n).getInterfaceNumber(); }, 3},
    {"interface alternate", interfaceBytes, 4,
     [](auto& b, auto n) { return make<UsbInterfaceDescriptor>(b, n).getAlternateSetting(); }, 1},
    {"interface endpoints", interfaceBytes, 5,
     [](auto& b, auto n) { return make<UsbInterfaceDescriptor>(b, n).getNumEndpoints(); }, 2},
    {"interface class", interfaceBytes, 6,
     [](auto& b, auto n) { return make<UsbInterfaceDescriptor>(b, n).getInterfaceClass(); }, 1},
    {"interface subclass", interfaceBytes, 7,
     [](auto& b, auto n) { return make<UsbInterfaceDescriptor>(b, n).getInterfaceSubclass(); }, 2},
    {"interface protocol", interfaceBytes, 8,
     [](auto& b, auto n) { return make<UsbInterfaceDescriptor>(b, n).getInterfaceProtocol(); }, 0x20},
    {"association first", associationBytes, 3,
     [](auto& b, auto n) { return make<UsbInterfaceAssociationDescriptor>(b, n).getFirstInterfaceIndex(); },
     0},
    {"association count", associationBytes, 4,
     [](auto& b, auto n) { return make<UsbInterfaceAssociationDescriptor>(b, n).getInterfaceCount(); }, 3},
    {"association class", associationBytes, 5,
     [](auto& b, auto n) { return make<UsbInterfaceAssociationDescriptor>(b, n).getFunctionClass(); }, 1},
    {"association protocol", associationBytes, 7,
     [](auto& b, auto n) { return make<UsbInterfaceAssociationDescriptor>(b, n).getFunctionProtocol(); },
     0x20},
    {"endpoint number", isoEndpointBytes, 3,
     [](auto& b, auto n) { return make<UsbEndpoint>(b, n).getEndpointNumber(); }, 3},
    {"endpoint direction", isoEndpointBytes, 3,
     [](auto& b, auto n) { return make<UsbEndpoint>(b, n).getEndpointDirection(); }, 0x80},
    {"endpoint transfer", isoEndpointBytes, 4,
     [](auto& b, auto n) { return make<UsbEndpoint>(b, n).getTransferType(); }, 1},
    {"endpoint synchronisation", isoEndpointBytes, 4,
     [](auto& b, auto n) { return make<UsbEndpoint>(b, n).getSynchronisationType(); }, 0x04},
    {"endpoint usage", isoEndpointBytes, 4,
     [](auto& b, auto n) { return make<UsbEndpoint>(b, n).getUsageType(); }, 0x20},
    {"endpoint packet size", isoEndpointBytes, 6,
     [](auto& b, auto n) { return make<UsbEndpoint>(b, n).getMaxPacketSize(); }, 0x0400},
    {"endpoint interval", isoEndpointBytes, 7,
     [](auto& b, auto n) { return make<UsbEndpoint>(b, n).getPollingInterval(); }, 4},
    {"string first language", languageBytes, 4,
     [](auto& b, auto n) { return uint32_t(make<UsbString>(b, n).getLanguageAtIndex(0)); }, 0x0409},
    {"string second language", languageBytes, 6,
     [](auto& b, auto n) { return uint32_t(make<UsbString>(b, n).getLanguageAtIndex(1)); }, 0x0407},
};

// A field is readable as soon as its own bytes are there, even if the descriptor is incomplete.
// Half a field counts as none: the vendor ID gives 0 on 9 bytes and 0x3E5B on 10.
TEST(UsbDescriptor, AccessorsOnShortCopiesReturnZero)
{
    for (const auto& c : accessorCases)
        for (uint32_t size = 0; size <= c.full.size(); ++size)
        {
            SCOPED_TRACE(juce::String(c.name) + " on a copy of " + juce::String(size) + " bytes");
            const auto expected = size >= c.needed ? c.expected : 0u;
            EXPECT_EQ(c.read(c.full, size), expected);
        }
}

// The two bytes of the release are printed as separate decimal numbers, not as BCD digits: 0x0123
// gives 1 and 0x23 = 35, hence "1.35". With 13 bytes the high byte is missing and both parts
// become 0.
TEST(UsbDescriptor, DeviceDescriptorReleaseText)
{
    auto release = [](uint16_t bcd, uint32_t size)
    {
        Bytes bytes = deviceBytes;
        bytes[12] = static_cast<uint8_t>(bcd & 0xFF);
        bytes[13] = static_cast<uint8_t>(bcd >> 8);
        return make<UsbDeviceDescriptor>(bytes, size).getDeviceReleaseNumberString();
    };
    EXPECT_EQ(release(0x0123, 18), "1.35");
    EXPECT_EQ(release(0xFFFF, 18), "255.255");
    EXPECT_EQ(release(0x0123, 14), "1.35");
    EXPECT_EQ(release(0x0123, 13), "0.0");

    // Lacks only the last byte, the number of configurations, so the earlier fields still read
    // normally. The product name stays empty because there is no device to ask.
    const auto seventeen = make<UsbDeviceDescriptor>(deviceBytes, 17);
    EXPECT_EQ(seventeen.getNumConfigurations(), 0);
    EXPECT_EQ(seventeen.getVid(), 0x3E5B);
    EXPECT_EQ(seventeen.getPid(), 10);
    EXPECT_EQ(seventeen.getDeviceReleaseNumber(), 0x0123);
    EXPECT_TRUE(seventeen.getProductName().isEmpty());
}

// Attributes 0x0E hold transfer type 2, bulk, and also set the synchronisation bits 0x0C. Those
// bits have a meaning only for isochronous endpoints, so 0 must come back instead of 0x0C.
TEST(UsbDescriptor, EndpointSynchronisationOnlyForIsochronous)
{
    const Bytes bulk{7, 5, 0x02, 0x0E, 0x00, 0x02, 0};
    const auto endpoint = make<UsbEndpoint>(bulk, 7);
    EXPECT_EQ(endpoint.getTransferType(), UsbEndpoint::bulk);
    EXPECT_EQ(endpoint.getSynchronisationType(), 0);
    EXPECT_EQ(endpoint.getUsageType(), 0);
    EXPECT_EQ(endpoint.getEndpointDirection(), 0);
}

TEST(UsbDescriptor, LanguageList)
{
    const auto languages = make<UsbString>(languageBytes, 6);
    EXPECT_TRUE(languages.isLanguageSupported(UsbString::german));
    EXPECT_TRUE(languages.isLanguageSupported(UsbString::englishUnitedStates));
    EXPECT_FALSE(languages.isLanguageSupported(UsbString::japanese));
    // The list holds two languages, so 2 is the first index past the end; a negative index is
    // answered with 0 as well.
    EXPECT_EQ(languages.getLanguageAtIndex(2), 0);
    EXPECT_EQ(languages.getLanguageAtIndex(-1), 0);
    EXPECT_TRUE(languages.getStringAtIndex(UsbString::englishUnitedStates, 1).isEmpty());

    // Language IDs start at byte 2 and take two bytes, and only whole ones count: 3 bytes give (3
    // - 2) / 2 = 0 languages, 5 bytes give (5 - 2) / 2 = 1.
    EXPECT_FALSE(make<UsbString>(languageBytes, 3).isLanguageSupported(0x0409));
    EXPECT_EQ(make<UsbString>(languageBytes, 3).getNumberOfLanguages(), 0);
    EXPECT_EQ(make<UsbString>(languageBytes, 5).getNumberOfLanguages(), 1);
}

// descriptors leaves out the configuration descriptor itself. interfaces counts alternate settings
// separately, so interface 0 plus two settings of interface 1 make 3. association is true only if
// the association is the first sub-descriptor.
struct WalkCase
{
    const char* name;
    Bytes block;
    int descriptors;
    int interfaces;
    bool association;
};

// desc adds the length byte, so these lists begin with the descriptor type.
const Bytes iad = desc({11, 0, 2, 1, 0, 0x20, 0});
const Bytes interface0 = desc({4, 0, 0, 0, 1, 1, 0x20, 0});
const Bytes interface1alt0 = desc({4, 1, 0, 0, 1, 2, 0x20, 0});
const Bytes interface1alt1 = desc({4, 1, 1, 1, 1, 2, 0x20, 0});
const Bytes endpoint = desc({5, 0x01, 0x09, 0x00, 0x02, 1});

// Works on its own copy, so the shared constants stay as they are. index must lie inside the
// bytes.
Bytes withByte(Bytes bytes, size_t index, uint8_t value)
{
    bytes[index] = value;
    return bytes;
}

// A bLength of 0 would never advance the walk, so it has to stop there. In the case with 40, the
// block has 27 bytes and the second interface starts at 18; 18 + 40 runs past the end, so it isn't
// visited.
const WalkCase walkCases[] = {
    {"header only", usbtest::configuration({}), 0, 0, false},
    {"function with alternate settings",
     usbtest::configuration({iad, interface0, interface1alt0, interface1alt1, endpoint}), 5, 3, true},
    {"association not first", usbtest::configuration({interface0, iad}), 2, 1, false},
    {"zero bLength ends the walk",
     usbtest::configuration({interface0, withByte(interface1alt0, 0, 0), interface1alt1}), 1, 1, false},
    {"descriptor running past the block is not visited",
     usbtest::configuration({interface0, withByte(interface1alt0, 0, 40)}), 1, 1, false},
    {"one-byte descriptors still advance", usbtest::configuration({Bytes{1}, Bytes{1}, interface0}), 3, 1,
     false},
    {"configuration bLength 0", withByte(usbtest::configuration({interface0}), 0, 0), 0, 0, false},
    {"configuration bLength past the block", withByte(usbtest::configuration({}), 0, 200), 0, 0, false},
    {"empty block", Bytes{}, 0, 0, false},
};

TEST(UsbConfigurationDescriptor, SubDescriptorWalk)
{
    for (const auto& c : walkCases)
    {
        SCOPED_TRACE(c.name);
        const UsbConfigurationDescriptor config(nullptr, c.block.data(),
                                                static_cast<uint32_t>(c.block.size()));

        EXPECT_EQ(config.getNumDescriptors(), c.descriptors);
        EXPECT_EQ(config.getDescriptorAtIndex(static_cast<uint32_t>(c.descriptors)), nullptr);
        for (int i = 0; i < c.descriptors; ++i)
        {
            const auto sub = config.getDescriptorAtIndex(static_cast<uint32_t>(i));
            ASSERT_NE(sub, nullptr);
            EXPECT_GE(sub->getLength(), 1u);
        }

        juce::OwnedArray<UsbInterfaceDescriptor> interfaces;
        config.getInterfaceDescriptors(interfaces);
        EXPECT_EQ(interfaces.size(), c.interfaces);
        // The index is a position among the interface descriptors, not an interface number. One
        // past the last gives null.
        EXPECT_EQ(config.getInterfaceDescriptor(static_cast<uint32_t>(c.interfaces)), nullptr);
        if (c.interfaces > 0)
            EXPECT_NE(config.getInterfaceDescriptor(static_cast<uint32_t>(c.interfaces - 1)), nullptr);

        EXPECT_EQ(config.getInterfaceAssociationDescriptor() != nullptr, c.association);
    }
}

TEST(UsbConfigurationDescriptor, WalkKeepsOrderAndCopiesEachDescriptor)
{
    const auto block = usbtest::configuration({iad, interface0, interface1alt0, interface1alt1, endpoint});
    const UsbConfigurationDescriptor config(nullptr, block.data(), static_cast<uint32_t>(block.size()));

    const auto association = config.getInterfaceAssociationDescriptor();
    ASSERT_NE(association, nullptr);
    // The association counts interfaces, not alternate settings: 2, although three interface
    // descriptors follow.
    EXPECT_EQ(association->getInterfaceCount(), 2);

    juce::OwnedArray<UsbInterfaceDescriptor> interfaces;
    // The array owns this added element. It takes index 0 and shifts the walked ones by one, so
    // index 2 is interface 1 with setting 0 and index 3 is its setting 1.
    interfaces.add(new UsbInterfaceDescriptor(nullptr, interface0.data(), 9)); // appends, keeps what is there
    config.getInterfaceDescriptors(interfaces);
    ASSERT_EQ(interfaces.size(), 4);
    EXPECT_EQ(interfaces[2]->getInterfaceNumber(), 1);
    EXPECT_EQ(interfaces[2]->getAlternateSetting(), 0);
    EXPECT_EQ(interfaces[3]->getAlternateSetting(), 1);
    EXPECT_EQ(interfaces[3]->getNumEndpoints(), 1);

    // Sub-descriptors count from 0, so index 4 is the endpoint, the last of five. It comes back as
    // a plain descriptor and is turned into a UsbEndpoint to read its packet size.
    const auto last = config.getDescriptorAtIndex(4);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getType(), UsbDescriptor::endpointType);
    EXPECT_EQ(UsbEndpoint(*last).getMaxPacketSize(), 0x0200);
    EXPECT_EQ(config.getStringDescriptor(), 0);
}

} // namespace
