/*
 * Runs UsbDeviceImpl against scripted devices instead of hardware. A DeviceScript holds the
 * expected transfers with their replies or errors, and the results of opening and claiming; a
 * ReplayDevice hands them to the back end. Constructing a UsbDeviceImpl already enumerates the
 * device, so tests of later requests first build one from the full log and then load a new log.
 * The script stays shared with the test, which reads from it what was opened, claimed, released or
 * left untransferred.
 */
#include <gtest/gtest.h>

#include "LibusbFakes.h"
#include "usb_device/platform/UsbDeviceImpl.h"

using namespace UacLib;
using namespace libusbtest;

namespace
{

// A two-configuration device as a bus analyser records its enumeration by this
// back end: the device descriptor, then each configuration's 9-byte header for
// wTotalLength and the whole block after it.
const std::string deviceDescriptorLine =
    "80 06 00 01 00 00 12 00 < 12 01 00 02 EF 02 01 40 5B 3E 0A 00 23 01 01 02 00 02\n";
// A line is the eight setup bytes, in little-endian order, and then the reply. The header's 1B 00
// is 0x001B, 27 bytes: the configuration's own 9 and two interface descriptors of 9. The second
// request asks for exactly that length.
const std::string configuration0 = "80 06 00 02 00 00 09 00 < 09 02 1B 00 02 01 00 80 FA\n"
                                   "80 06 00 02 00 00 1B 00 < 09 02 1B 00 02 01 00 80 FA 09 04 00 00 00 01 "
                                   "01 20 00 09 04 01 00 00 FE 01 01 00\n";
// Index 1, but configuration value 2: the sixth byte of the reply is the value, while the third
// setup byte is the index. Its 18 bytes hold a single interface.
const std::string configuration1 =
    "80 06 01 02 00 00 09 00 < 09 02 12 00 01 02 00 80 FA\n"
    "80 06 01 02 00 00 12 00 < 09 02 12 00 01 02 00 80 FA 09 04 00 00 00 FF 00 00 00\n";
const std::string enumerationLog = deviceDescriptorLine + configuration0 + configuration1;

// The vendor 0x3E5B and product 10 repeat the 5B 3E and 0A 00 of the device descriptor line. The
// vendor matters, as another vendor's device is not opened for its descriptors.
std::shared_ptr<DeviceScript> quorvelDevice(const std::string& log)
{
    auto script = DeviceScript::make(1, {4, 2}, 7, 0x3E5B, 10);
    script->setLog(log);
    return script;
}

std::vector<uint8_t> bytesOf(const UsbDescriptor& d)
{
    // Two pointers can't become bytes, so the braces pick the vector's range constructor and copy
    // the whole descriptor.
    return {d.getData(), d.getData() + d.getLength()};
}

} // namespace

TEST(LibusbDeviceImpl, ReadsDescriptorsInTwoStepsAsRecorded)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<DeviceScript> script;
        // Handed to successive opens; with an empty list the open succeeds.
        std::vector<int> openResults;
        int configurations;
        // The device descriptor's 23 01 is 0x0123, shown as one number for each digit: 1.2.3.
        juce::String release;
        int openAttempts;
        juce::String systemLog;
        juce::String log;
        juce::String productName = "ZEL 16";
    };

    // Another vendor's device that names no product.
    auto foreign = DeviceScript::make(1, {3}, 5);
    foreign->name = {};

    // The system log shows an error as 32 unsigned bits: -9 becomes 0xfffffff7 and -7 becomes
    // 0xfffffff9. A stalled configuration costs only itself, so one of the two remains, whereas a
    // failed device descriptor ends the enumeration. A refused open is tried once more, hence two
    // attempts.
    const Case cases[] = {
        {"whole enumeration", quorvelDevice(enumerationLog), {}, 2, "1.2.3", 1, {}, {}},
        {"first configuration stalls",
         quorvelDevice(deviceDescriptorLine + "80 06 00 02 00 00 09 00 ! -9\n" + configuration1),
         {},
         1,
         "1.2.3",
         1,
         "USB Prober: DeviceRequestTO() failed 0xfffffff7",
         "Error code: -9"},
        {"device descriptor fails",
         quorvelDevice("80 06 00 01 00 00 12 00 ! -7\n"),
         {},
         0,
         "",
         1,
         "USB Prober: DeviceRequestTO() failed 0xfffffff9",
         "UcaLib: Failed to get device descriptor"},
        {"no permission",
         quorvelDevice(""),
         {LIBUSB_ERROR_ACCESS, LIBUSB_ERROR_ACCESS},
         0,
         "",
         2,
         "0xfffffffd",
         "permission denied"},
        {"another vendor's device is not opened", foreign, {}, 0, "", 0, {}, {}, "Unknown Device"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Must exist before the device does, since the constructor writes the messages checked
        // below.
        LogCapture logs;
        c.script->openResults.assign(c.openResults.begin(), c.openResults.end());

        UsbDeviceImpl device(std::make_unique<ReplayDevice>(c.script), 0);

        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(c.script->problems.empty()) << c.script->problems.front();
        // Nothing left over means that every scripted transfer was asked for, the second
        // configuration after a stalled first one included.
        EXPECT_TRUE(c.script->transfers.empty());
        EXPECT_EQ(c.script->opens, c.openAttempts);
        EXPECT_FALSE(c.script->handleOpen);
        EXPECT_EQ(device.getStatus(), 1);
        EXPECT_EQ(device.getNumConfigurationDescriptors(), c.configurations);
        EXPECT_EQ(device.getDeviceReleaseNumberString(), c.release);
        EXPECT_EQ(device.getProductName(), c.productName);
        if (c.systemLog.isNotEmpty())
            EXPECT_TRUE(logs.systemContains(c.systemLog)) << logs.systemLines.joinIntoString("\n");
        if (c.log.isNotEmpty())
            EXPECT_TRUE(logs.mentions(c.log)) << logs.messages.joinIntoString("\n");
    }
}

TEST(LibusbDeviceImpl, DescriptorsMatchTheDeviceByteForByte)
{
    UsbDeviceImpl device(std::make_unique<ReplayDevice>(quorvelDevice(enumerationLog)), 0);

    ASSERT_NE(device.getDeviceDescriptor(), nullptr);
    EXPECT_EQ(device.getVid(), 0x3E5B);
    EXPECT_EQ(device.getPid(), 10);
    EXPECT_EQ(device.getDeviceReleaseNumber(), 0x0123);
    EXPECT_EQ(device.getProductName(), "ZEL 16");
    EXPECT_EQ(device.getUid(), "73185692968026112"); // 0x0104020000000000: bus 1, port 4, port 2

    auto zero = device.getConfigurationDescriptorAtIndex(0);
    auto one = device.getConfigurationDescriptorAtIndex(1);
    ASSERT_NE(zero, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(device.getConfigurationDescriptorAtIndex(2), nullptr);
    // Element 1 is the whole block; element 0 is the 9-byte header read ahead of it.
    EXPECT_EQ(bytesOf(*zero), parseLog(configuration0)[1].reply);
    EXPECT_EQ(bytesOf(*one), parseLog(configuration1)[1].reply);

    auto current = device.getCurrentConfigurationDescriptor();
    ASSERT_NE(current, nullptr);
    // This is a configuration value, not an index: value 1 belongs to the configuration at index
    // 0.
    EXPECT_EQ(current->getConfigurationValue(), 1);
}

TEST(LibusbDeviceImpl, OpenMapsLibusbResultsToResultCodes)
{
    struct Case
    {
        const char* name;
        int openResult;
        int kernelDriver;
        int claimResult;
        int expected;
        juce::String log;
    };

    // In this table 1 means that something else holds the device or interface, and 2 covers the
    // other failures. The path in the unbind hint reads bus 1, ports 4 and 2, configuration 1,
    // interface 0.
    const Case cases[] = {
        {"free audio-control interface", LIBUSB_SUCCESS, 0, LIBUSB_SUCCESS, 0, {}},
        {"no permission", LIBUSB_ERROR_ACCESS, 0, LIBUSB_SUCCESS, 2, "permission denied"},
        {"device busy", LIBUSB_ERROR_BUSY, 0, LIBUSB_SUCCESS, 1, {}},
        {"device gone", LIBUSB_ERROR_NO_DEVICE, 0, LIBUSB_SUCCESS, 2, {}},
        {"kernel audio driver holds the interface", LIBUSB_SUCCESS, 1, LIBUSB_SUCCESS, 1,
         "echo 1-4.2:1.0 | sudo tee /sys/bus/usb/devices/1-4.2:1.0/driver/unbind"},
        {"another program claimed it", LIBUSB_SUCCESS, 0, LIBUSB_ERROR_BUSY, 1, "another program"},
        {"claim refused", LIBUSB_SUCCESS, 0, LIBUSB_ERROR_ACCESS, 2, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto script = quorvelDevice(enumerationLog);
        UsbDeviceImpl device(std::make_unique<ReplayDevice>(script), 0);

        LogCapture logs;
        // Set only now, because the constructor opens the device too and would use up a result
        // meant for open().
        script->openResults = {c.openResult};
        script->kernelDriver = c.kernelDriver;
        script->claimResult = c.claimResult;

        EXPECT_EQ(device.open(), c.expected);
        EXPECT_EQ(device.getStatus(), c.expected == 0 ? 0 : 1);
        if (c.log.isNotEmpty())
            EXPECT_TRUE(logs.mentions(c.log)) << logs.messages.joinIntoString("\n");

        if (c.expected == 0)
        {
            // The audio-control interface is claimed for class requests, and let go on close.
            EXPECT_EQ(script->claimed, std::vector<int>{0});
            EXPECT_TRUE(script->handleOpen);
            EXPECT_EQ(device.close(), 0);
            EXPECT_EQ(device.getStatus(), 1);
            EXPECT_EQ(script->released, std::vector<int>{0});
        }
        else
        {
            EXPECT_TRUE(script->claimed.empty());
        }
        // A refused claim follows a successful open, so open() has to close the handle again
        // before it reports the failure.
        EXPECT_FALSE(script->handleOpen);
    }
}

TEST(LibusbDeviceImpl, RequestOnAClosedDeviceUsesAHandleForThatRequestAlone)
{
    auto script = quorvelDevice(enumerationLog);
    UsbDeviceImpl device(std::make_unique<ReplayDevice>(script), 0);
    script->setLog("A1 03 00 00 00 00 06 00 < 00 00 00 00 02 00\n");
    // Enumeration has already opened the device, so the test counts from here.
    const int opensBefore = script->opens;

    UsbRequest status(0xA1, 3, 0, 0, 6u);
    EXPECT_EQ(device.sendRequest(status), 0);
    EXPECT_EQ(status.getLenDone(), 6u);
    EXPECT_EQ(status.getDataPtr()[4], 2);
    EXPECT_EQ(script->opens, opensBefore + 1);
    EXPECT_FALSE(script->handleOpen);
    EXPECT_EQ(device.getStatus(), 1);
}

TEST(LibusbDeviceImpl, RequestsLongerThanUsbfsCarriesAreRefusedBeforeTheyReachLibusb)
{
    auto script = quorvelDevice(enumerationLog);
    UsbDeviceImpl device(std::make_unique<ReplayDevice>(script), 0);

    // The longest request usbfs carries goes out whole.
    script->setLog("80 06 00 02 00 00 00 10 < 09 02 09 00 00 01 00 80 FA\n");
    // The log's 00 10 is 0x1000, so the limit is 4096 bytes. A reply of 9 bytes is still a
    // success, with the shorter length reported.
    UsbRequest longest(0x80, 6, 0x0200, 0, UsbDeviceImpl::maximumControlTransferBytes);
    EXPECT_EQ(device.sendRequest(longest), 0);
    EXPECT_EQ(longest.getLenDone(), 9u);
    EXPECT_TRUE(script->transfers.empty());

    // Longer ones fail without a transfer, 64 KiB among them, whose length would not fit wLength.
    for (const uint32_t length : {UsbDeviceImpl::maximumControlTransferBytes + 1, 8192u, 0xFFFFu, 0x10000u})
    {
        SCOPED_TRACE(length);
        const int opensBefore = script->opens;
        // The length has to be compared while it is still 32 bits wide: 0x10000 cut to 16 bits
        // would be 0 and pass the limit.
        UsbRequest tooLong(0x80, 6, 0x0200, 0, length);
        EXPECT_EQ(device.sendRequest(tooLong), 2);
        EXPECT_EQ(tooLong.getLenDone(), 0u);
        EXPECT_EQ(script->opens, opensBefore) << "not even a handle is opened for it";
    }
    EXPECT_TRUE(script->problems.empty()) << script->problems.front();
}

TEST(LibusbDeviceImpl, EveryPortPathHasItsOwnUid)
{
    struct Case
    {
        uint8_t bus;
        std::vector<uint8_t> ports;
        const char* uid;
    };
    // The uid is a 64-bit number in decimal, with the bus in the top byte, then one byte for each
    // port and zeros after the last. Bus 1 with ports 4 and 16 gives 0x0104100000000000; seven
    // ports fill it exactly.
    const Case cases[] = {
        {1, {4, 15}, "73199986619187200"},
        {1, {4, 16}, "73201086130814976"},
        {1, {1, 2, 3, 4, 5, 6, 7}, "72341280990234119"},
        {1, {1, 2, 3, 4, 5, 6}, "72341280990234112"},
        {1, {255}, "143833713099145216"},
        {2, {255}, "215891307137073152"},
        {255, {255, 255, 255, 255, 255, 255, 255}, "18446744073709551615"},
        {1, {}, "72057594037927936"},
    };

    juce::StringArray uids;
    for (const auto& c : cases)
    {
        // Another vendor's device: nothing is read from it, only its place on the bus.
        UsbDeviceImpl device(std::make_unique<ReplayDevice>(DeviceScript::make(c.bus, c.ports, 9)), 0);
        EXPECT_EQ(device.getUid(), c.uid) << device.getLocation().getSystemName();
        uids.addIfNotAlreadyThere(device.getUid());
    }
    // Repeated uids are dropped on adding, so a full count means that no two paths share one.
    EXPECT_EQ(uids.size(), static_cast<int>(std::size(cases)));
}

TEST(LibusbDeviceImpl, InterfacesStayOpenUntilClosed)
{
    auto script = quorvelDevice(enumerationLog);
    UsbDeviceImpl device(std::make_unique<ReplayDevice>(script), 0);

    UsbInterfaceHandle handle;
    // The device was not opened first, so the interface brings a handle of its own, which
    // closeInterface() closes after releasing the interface.
    ASSERT_EQ(device.findAndOpenInterface(1, handle), 0);
    EXPECT_EQ(handle.interfaceNumber, 1);
    EXPECT_TRUE(script->handleOpen);

    EXPECT_EQ(device.closeInterface(handle), 0);
    EXPECT_FALSE(handle.isOpen());
    EXPECT_EQ(script->released, std::vector<int>{1});
    EXPECT_FALSE(script->handleOpen);

    script->claimResult = LIBUSB_ERROR_BUSY;
    // A busy interface gives 2 here, where open() answers 1. The handle opened for the attempt
    // must not stay behind.
    EXPECT_EQ(device.findAndOpenInterface(1, handle), 2);
    EXPECT_FALSE(script->handleOpen);
}

TEST(LibusbDeviceImpl, StringsComeInTheDevicesFirstLanguage)
{
    auto script = quorvelDevice(enumerationLog);
    UsbDeviceImpl device(std::make_unique<ReplayDevice>(script), 0);

    // The device lists German first; the language asked for is not used.
    script->setLog("80 06 00 03 00 00 FF 00 < 04 03 07 04\n"
                   "80 06 02 03 07 04 FF 00 < 0C 03 5A 00 45 00 4C 00 20 00 38 00\n");
    // String 0 lists the languages, and its 07 04 goes into the second request as the language.
    // That reply is 12 bytes: a 2-byte header and five UTF-16 characters.
    EXPECT_EQ(device.getStringDescriptorString(0x0409, 2), "ZEL 8");
    EXPECT_TRUE(script->transfers.empty());
    // Index 0 is how a descriptor says that it has no string, so the answer is empty, with no
    // transfer left in the script to serve it.
    EXPECT_TRUE(device.getStringDescriptorString(0x0409, 0).isEmpty());
    EXPECT_TRUE(script->problems.empty());
    EXPECT_FALSE(script->handleOpen);
}
