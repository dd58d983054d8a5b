/*
 * Checks how the interface list picks a hardware address and what it holds in loopback-only mode.
 * The address cases build a throwaway directory tree with a folder per interface and pass its root
 * to the list, so the result does not depend on the cards of the machine running the tests.
 */
#include <gtest/gtest.h>

#include "network/LinuxNetworkInterfaceList.h"
#include "support/TemporaryFolder.h"

namespace
{

struct SysNetFolder : zeltest::TemporaryFolder
{
    SysNetFolder() : zeltest::TemporaryFolder("sys-class-net") {}

    // What sets a physical card apart here is the mere presence of a "device" entry beside the
    // "address" file; the entry itself stays empty.
    void addInterface(const juce::String& name, const juce::String& mac, bool physical)
    {
        const auto dir = folder.getChildFile(name);
        dir.createDirectory();
        // The line break makes the reader cope with a file that ends in one, as the kernel's own
        // do.
        dir.getChildFile("address").replaceWithText(mac + "\n");
        if (physical)
            dir.getChildFile("device").createDirectory();
    }
};

TEST(LinuxNetworkInterfaceList, HardwareAddressPrefersAPhysicalCard)
{
    struct Case
    {
        const char* what;
        std::vector<std::tuple<const char*, const char*, bool>> interfaces;
        const char* expected;
    };
    const Case cases[] = {
        {"a physical card wins over virtual ones sorted before it",
         {{"bridge0", "02:42:ac:11:00:01", false},
          {"wlan0", "a4:5e:60:01:02:03", true},
          {"lo", "00:00:00:00:00:00", false}},
         "a4-5e-60-01-02-03"},
        {"the first physical card by name",
         {{"eth1", "00:11:22:33:44:66", true}, {"eth0", "00:11:22:33:44:55", true}},
         "00-11-22-33-44-55"},
        {"without a card, the first virtual interface with an address",
         {{"veth9", "00:00:00:00:00:00", false}, {"veth2", "0e:01:02:03:04:05", false}},
         "0e-01-02-03-04-05"},
        {"nothing usable", {{"lo", "00:00:00:00:00:00", false}}, "00-00-00-00-00-00"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the interfaces of one case out of the next.
        SysNetFolder sys;
        for (const auto& [name, mac, physical] : c.interfaces)
            sys.addInterface(name, mac, physical);
        const network::LinuxNetworkInterfaceList list(false, sys.folder);
        EXPECT_EQ(list.getHardwareAddress().toString(), c.expected);
    }
}

TEST(LinuxNetworkInterfaceList, LoopbackOnlyListsLoopbackAlone)
{
    const network::LinuxNetworkInterfaceList list(true);
    const auto interfaces = list.getInterfaces();
    ASSERT_EQ(interfaces.size(), 1u);
    EXPECT_EQ(interfaces[0].address.toString(), "127.0.0.1");
    EXPECT_TRUE(network::NetworkInterfaceList::isLoopbackOnly())
        << "the network tests run in loopback-only mode";
}

} // namespace
