/*
 * Soak-tests the network controller over loopback TCP: a few peers flood gain changes, each for an
 * input of its own, while other sockets stay connected and send nothing. It passes when the last
 * value sent for each input has reached every peer and the simulated device, and memory growth
 * stays under a limit. The phases depend on their order: take the memory baseline, connect, wait
 * for the peers' nodes, send from one thread per peer, run the message loop until the values
 * settle, then measure and disconnect. Each peer's reader thread hands its results to the test
 * thread through a mutex-guarded map.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "NetworkTestPeers.h"
#include "model/InputControlModel.h"
#include "network/AnnounceMessage.h"
#include "network/QuorvelOSCInputStream.h"
#include "network/QuorvelOSCMessage.h"
#include "support/MessageLoop.h"
#include "support/OscRecording.h"
#include "support/SanitizerBuild.h"
#include "support/SimulatedQuorvelInterface.h"

#ifdef ZEL_UNDER_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace
{

constexpr int numPeers = 4;
constexpr int numSilentSockets = 24;
constexpr int setsPerPeer = 5000;
// Compared with the growth that leaves out the sanitizer's overhead; the raw resident growth is
// only printed.
constexpr std::int64_t residentGrowthLimit = 32 * 1024 * 1024;

std::int64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t totalPages = 0, residentPages = 0;
    // The first two fields of statm are counts of pages, hence the multiplication by the page
    // size. If the file can't be opened both stay 0, and so does the result.
    statm >> totalPages >> residentPages;
    return residentPages * ::sysconf(_SC_PAGESIZE);
}

/** The resident size, counting the heap as what the program holds. Under the address sanitizer
    its allocator keeps freed memory in quarantine (up to 256 MiB) and around every block, which
    the program's own growth does not include. */
std::int64_t programResidentBytes()
{
    auto bytes = residentBytes();
#ifdef ZEL_UNDER_ASAN
    // With 300 MiB resident, a heap of 250 MiB and 40 MiB of live allocations, the result is 300 -
    // 250 + 40 = 90 MiB.
    bytes -= static_cast<std::int64_t>(__sanitizer_get_heap_size());
    bytes += static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#endif
    return bytes;
}

juce::String addressOf(int peer)
{
    // Peer 0 maps to "/input/analogue01". The fixed zero gives two-digit numbers only up to nine
    // peers.
    return "/input/analogue0" + juce::String(peer + 1);
}

float finalGainOf(int peer)
{
    // Whole numbers, here 20 to 23, are exact in float, in double and after scaling by 256, so the
    // checks can compare with equality. They also differ per peer, so a value landing on the wrong
    // input shows up.
    return 20.0f + static_cast<float>(peer);
}

nettest::Bytes setGain(int peer, float gain)
{
    juce::OSCMessage message{juce::OSCAddressPattern(addressOf(peer)), juce::String("set"),
                             juce::String("gain")};
    message.addFloat32(gain);
    return zeltest::encodeOsc(message);
}

/** A controller that announces itself, then reads on a thread of its own, keeping the latest gain
    it was told for each input. */
struct FloodingPeer
{
    FloodingPeer(int port, std::uint64_t nodeId) : socket(port)
    {
        network::AnnounceMessage announce;
        announce.setNodeId(nodeId);
        announce.setNodeType(network::listeningNode);
        announce.setName("Flood " + juce::String(nodeId));
        socket.sendFrame(nettest::encode(announce));
        // Started last, once the members it uses are built and the announcement has been sent.
        reader = std::thread([this] { read(); });
    }

    ~FloodingPeer()
    {
        // The flag must be cleared before the join, or read() would never return. The members are
        // destroyed only after the join, so the thread can't touch a dead socket or map.
        reading = false;
        reader.join();
    }

    void read()
    {
        while (reading)
        {
            // The short time-out bounds how long the destructor waits for the loop to look at the
            // flag again.
            const auto frame = socket.receiveFrame(20);
            if (!frame || frame->empty() || (*frame)[0] != network::QuorvelOSCMessage::messageType)
                continue;
            try
            {
                network::QuorvelOSCInputStream input(frame->data(), frame->size());
                const auto message = input.readMessageWithCheckedSize(frame->size());
                const auto arguments = zeltest::oscArguments(message);
                if (arguments.size() == 3 && arguments[0] == "set" && arguments[1] == "gain")
                {
                    const std::lock_guard<std::mutex> guard(mutex);
                    // Overwrites the earlier value, so a stale gain arriving after the final one
                    // would make hasSeenEveryFinalGain() false again.
                    latestGain[message.getAddressPattern().toString()] = static_cast<double>(arguments[2]);
                }
            }
            catch (const juce::OSCException&)
            {
                ADD_FAILURE() << "a malformed OSC message reached a peer";
            }
        }
    }

    // Called from the test thread while read() may be writing, hence the lock. An input this peer
    // has not heard of yet counts as not seen.
    bool hasSeenEveryFinalGain()
    {
        const std::lock_guard<std::mutex> guard(mutex);
        for (int p = 0; p < numPeers; ++p)
        {
            const auto it = latestGain.find(addressOf(p));
            if (it == latestGain.end() || it->second != finalGainOf(p))
                return false;
        }
        return true;
    }

    nettest::TcpPeer socket;
    std::mutex mutex;
    std::map<juce::String, double> latestGain;
    std::atomic<bool> reading{true};
    std::thread reader;
};

} // namespace

TEST(NetworkSoak, FourPeersFloodingSetsBesideSilentSocketsEachEndWithEveryFinalValue)
{
    zeltest::SimulatedQuorvelInterface zel16(UacLib::SimulatedProduct::zel16);
    auto& quorvel = zel16.get();
    zel16.usb->setTraceCapacity(UacLib::SimulatedUsbDeviceImpl::applicationTraceCapacity);
    // As in the application: the device confirms through the state word, polled every 5 ms.
    quorvel.getPollingTimer().start();
    auto& controller = *quorvel.getNetworkController();
    ASSERT_TRUE(controller.isRunning());
    const int port = controller.getTcpPort();
    // Whatever is allocated during this time falls into the baseline instead of the growth.
    zeltest::runMessageLoopFor(100);
    const auto residentBefore = residentBytes();
    const auto programBefore = programResidentBytes();

    std::vector<std::unique_ptr<nettest::TcpPeer>> silent;
    // The peers live in this process and connect after the baseline, so their own buffers and
    // threads count towards the growth too.
    for (int i = 0; i < numSilentSockets; ++i)
        silent.push_back(std::make_unique<nettest::TcpPeer>(port));
    std::vector<std::unique_ptr<FloodingPeer>> peers;
    for (int p = 0; p < numPeers; ++p)
        peers.push_back(std::make_unique<FloodingPeer>(port, 0x5000 + static_cast<std::uint64_t>(p)));
    // A peer counts as ready once the controller lists its node, under the id it announced, as
    // connected. Flooding starts only after that.
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [&]
        {
            for (int p = 0; p < numPeers; ++p)
            {
                auto* node = controller.getNodeManager().getNode(0x5000 + static_cast<std::uint64_t>(p));
                if (node == nullptr || !node->isConnected())
                    return false;
            }
            return true;
        }));
    // 4 + 24 = 28: the silent sockets count as connections although they never announce a node.
    EXPECT_EQ(controller.getNumConnections(), numPeers + numSilentSockets);

    // Each peer sends as fast as its socket takes it, the last value last.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::vector<std::thread> senders;
    // Sending from here while the peer's reader receives works because sendFrame() uses only the
    // descriptor; the framer and the frame queue belong to the reader.
    for (int p = 0; p < numPeers; ++p)
        senders.emplace_back(
            [&, p]
            {
                // The values run from -5.5 to 33.5 in whole steps, so they always end in .5 and
                // can't be mistaken for a final gain. The last of them, i = 4998, is 38 - 5.5 =
                // 32.5.
                for (int i = 0; i < setsPerPeer - 1; ++i)
                    peers[static_cast<std::size_t>(p)]->socket.sendFrame(
                        setGain(p, static_cast<float>(i % 40) - 5.5f));
                peers[static_cast<std::size_t>(p)]->socket.sendFrame(setGain(p, finalGainOf(p)));
            });
    // This thread runs no message loop while it joins; the loop resumes in the wait below.
    for (auto& sender : senders)
        sender.join();

    // Each of the 4 peers must hold all 4 final gains, although it sent only one of them, so this
    // also proves that changes are passed on between peers.
    const bool settled = zeltest::runMessageLoopUntil(
        [&]
        {
            for (auto& peer : peers)
                if (!peer->hasSeenEveryFinalGain())
                    return false;
            return true;
        },
        120000);
    // Taken before the extra 300 ms below, so that the wait doesn't lower the reported rate.
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    EXPECT_TRUE(settled) << "every peer hears every input's final gain";

    // Nothing later overwrites the final values, on the device or at the peers.
    zeltest::runMessageLoopFor(300);
    for (int p = 0; p < numPeers; ++p)
    {
        // The model holds gain in steps of 1/256: peer 0 expects 20 * 256 = 5120, peer 3 expects
        // 23 * 256 = 5888.
        EXPECT_EQ(quorvel.getInputControlModel()->getParameter(InputControlModel::GAIN,
                                                               static_cast<std::uint8_t>(p)),
                  static_cast<int>(finalGainOf(p) * 256))
            << addressOf(p);
        for (auto& peer : peers)
            EXPECT_TRUE(peer->hasSeenEveryFinalGain());
    }

    // Measured while all the connections are still open, so what they hold is included.
    const auto residentGrowth = residentBytes() - residentBefore;
    const auto growth = programResidentBytes() - programBefore;
    EXPECT_LT(growth, residentGrowthLimit);

    const auto sets = numPeers * setsPerPeer;
    std::cout << "soak: " << sets << " sets from " << numPeers << " peers beside " << numSilentSockets
              << " silent sockets settled in " << seconds << " s (" << sets / seconds
              << " sets/s); resident memory grew by " << growth / 1024 << " KiB (" << residentGrowth / 1024
              << " KiB with the sanitizer's own)" << std::endl;
    ::testing::Test::RecordProperty("setsPerSecond", static_cast<int>(sets / seconds));
    ::testing::Test::RecordProperty("residentGrowthKiB", static_cast<int>(growth / 1024));

    // Closes the clients while the simulated interface and its controller still exist; clearing
    // the peers also joins their reader threads.
    peers.clear();
    silent.clear();
}
