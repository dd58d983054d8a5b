/*
 * Checks how parameter changes are queued, merged and paced on their way out as OSC messages.
 * Changes wait until a tick, sendPendingUpdates, sends at most eight of them and returns how many
 * are left, while replies to a connection skip the queue. The fixture tests call the tick by hand
 * and read the outcome with take(), which also empties the record. The last test lets the sender's
 * own thread do the ticking and has to poll for the result.
 */
#include <gtest/gtest.h>

#include <thread>

#include "OscTestSupport.h"
#include "support/MessageLoop.h"

using network::NetworkController;
using network::QuorvelOSCSender;
using osctest::RecordingSender;
using osctest::SentMessage;

namespace
{
// The sender is built from *controller, so the controller has to be declared first; it is then
// also destroyed last.
struct SenderFixture : ::testing::Test
{
    std::unique_ptr<NetworkController> controller = osctest::makeIdleController();
    RecordingSender sender{*controller};

    // Joins the address and the parameter name back into the path that was queued. Fits set
    // messages, whose second argument is the name; at(1) throws for a message with fewer than two
    // arguments.
    static std::vector<juce::String> addressesOf(const std::vector<SentMessage>& sent)
    {
        std::vector<juce::String> addresses;
        for (const auto& m : sent)
            addresses.push_back(m.address + "/" + m.arguments.at(1).toString());
        return addresses;
    }
};
} // namespace

TEST_F(SenderFixture, AnUpdateGoesOutAsSetToEveryConnectedPeer)
{
    sender.parameterValueChanged("/input/analogue01/gain", 12.5);
    EXPECT_EQ(sender.numRecorded(), 0u) << "nothing leaves before the tick";

    // The return value counts the updates still waiting, not those sent.
    EXPECT_EQ(sender.sendPendingUpdates(), 0u);
    const auto sent = sender.take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].address, "/input/analogue01");
    ASSERT_EQ(sent[0].arguments.size(), 3u);
    EXPECT_EQ(sent[0].arguments[0].toString(), "set");
    EXPECT_EQ(sent[0].arguments[1].toString(), "gain");
    EXPECT_EQ(static_cast<double>(sent[0].arguments[2]), 12.5);
    // Each OSC string is null-terminated and padded to a multiple of four: 20 bytes for the
    // address, 8 for the type tags, 4 for set and 8 for gain. With 4 for the float that makes 44.
    EXPECT_EQ(sent[0].bytes.size(), 44u);
    EXPECT_EQ(sent[0].scheme, NetworkController::toAllConnectedExcept);
    EXPECT_EQ(sent[0].argument, -1);

    sender.setConnectionId(44);
    sender.parameterValueChanged("/input/analogue01/mute", true);
    sender.sendPendingUpdates();
    const auto toOne = sender.take();
    ASSERT_EQ(toOne.size(), 1u);
    EXPECT_EQ(toOne[0].scheme, NetworkController::toConnection);
    EXPECT_EQ(toOne[0].argument, 44);
    EXPECT_TRUE(toOne[0].arguments[2].isInt());
    EXPECT_EQ(static_cast<int>(toOne[0].arguments[2]), 1);
}

TEST_F(SenderFixture, ChangesWithinOneTickLeaveAsOneUpdateWithTheLastValue)
{
    sender.parameterValueChanged("/input/analogue01/gain", 10.0);
    sender.parameterValueChanged("/input/analogue02/gain", 3.0);
    // Replaces the waiting 10.0 without moving it, so analogue01 still leaves ahead of analogue02.
    sender.parameterValueChanged("/input/analogue01/gain", 11.5);
    sender.sendPendingUpdates();

    const auto sent = sender.take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].address, "/input/analogue01");
    EXPECT_EQ(static_cast<double>(sent[0].arguments[2]), 11.5);
    EXPECT_EQ(sent[1].address, "/input/analogue02");
}

TEST_F(SenderFixture, TwentyUpdatesLeaveInThreeTicksOldestFirst)
{
    for (int i = 0; i < 20; ++i)
        sender.parameterValueChanged("/mixer/output/mix" + std::to_string(i + 10) + "/level", -i);

    const std::size_t expectedLeft[] = {12, 4, 0};
    const std::size_t expectedSent[] = {8, 8, 4};
    // Runs on across the ticks, so the order is checked over all 20 messages and not just inside
    // one batch.
    int next = 0;
    for (int tick = 0; tick < 3; ++tick)
    {
        EXPECT_EQ(sender.sendPendingUpdates(), expectedLeft[tick]);
        const auto sent = sender.take();
        ASSERT_EQ(sent.size(), expectedSent[tick]);
        for (const auto& m : sent)
            EXPECT_EQ(m.address, "/mixer/output/mix" + juce::String(10 + next++));
    }
    EXPECT_EQ(sender.sendPendingUpdates(), 0u);
    EXPECT_TRUE(sender.take().empty());
}

TEST_F(SenderFixture, AParameterThatKeepsChangingDoesNotStarveTheOthers)
{
    // Twelve quiet parameters wait while a knob is turned on every tick.
    for (int i = 0; i < 12; ++i)
        sender.parameterValueChanged("/input/analogue" + std::to_string(10 + i) + "/mute", 1);

    std::vector<juce::String> order;
    for (int tick = 0; tick < 3; ++tick)
    {
        // Tick 0 finds 13 waiting and sends analogue10 to 17. Tick 1 only updates the value of the
        // waiting knob, then sends the last four quiet ones and the knob. By tick 2 the knob has
        // left, so its change is queued afresh and goes alone: 14 messages in all.
        sender.parameterValueChanged("/input/analogue01/gain", tick * 1.5);
        sender.sendPendingUpdates();
        for (const auto& a : addressesOf(sender.take()))
            order.push_back(a);
    }

    // The quiet ones leave in arrival order within two ticks; the knob keeps the place it took when it
    // became pending, so its newer values never push the others back, and its latest value still leaves.
    const std::vector<juce::String> expected = {
        "/input/analogue10/mute", "/input/analogue11/mute", "/input/analogue12/mute",
        "/input/analogue13/mute", "/input/analogue14/mute", "/input/analogue15/mute",
        "/input/analogue16/mute", "/input/analogue17/mute", "/input/analogue18/mute",
        "/input/analogue19/mute", "/input/analogue20/mute", "/input/analogue21/mute",
        "/input/analogue01/gain", "/input/analogue01/gain"};
    EXPECT_EQ(order, expected);
}

TEST_F(SenderFixture, RepliesGoAtOnceToTheAskingConnection)
{
    sender.sendParameterInfo("/input/analogue01", "gain", "Gain", -8.0, 50.0, 0.5, 43);
    sender.sendModelTreeInfo("/input/analogue02", "MIC 2", 43);
    sender.sendCommand("get", "/mixer", 45);

    // No tick has run here, so whatever is recorded was sent by the calls themselves.
    const auto sent = sender.take();
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& m : sent)
        EXPECT_EQ(m.scheme, NetworkController::toConnection);
    EXPECT_EQ(sent[0].argument, 43);
    // The word info plus the five values passed between the address and the connection id.
    ASSERT_EQ(sent[0].arguments.size(), 6u);
    EXPECT_EQ(sent[0].arguments[0].toString(), "info");
    EXPECT_EQ(sent[0].arguments[2].toString(), "Gain");
    EXPECT_EQ(static_cast<double>(sent[0].arguments[3]), -8.0);
    EXPECT_EQ(sent[1].address, "/input/analogue02");
    EXPECT_EQ(sent[1].arguments[1].toString(), "MIC 2");
    EXPECT_EQ(sent[2].address, "/mixer");
    EXPECT_EQ(sent[2].argument, 45);
    ASSERT_EQ(sent[2].arguments.size(), 1u);
    EXPECT_EQ(sent[2].arguments[0].toString(), "get");
    EXPECT_EQ(sender.getNumPendingUpdates(), 0u);
}

TEST_F(SenderFixture, UnsendableUpdatesAreDroppedAndTheRestStillLeave)
{
    sender.parameterValueChanged("/mixer/output/mix01/name", juce::String::repeatedString("x", 70000));
    sender.parameterValueChanged("no address/level", 1);
    // Queued last, so it arrives only if the two failures before it do not end the tick.
    sender.parameterValueChanged("/mixer/output/mix02/level", -6.0);

    EXPECT_NO_THROW(sender.sendPendingUpdates());
    const auto sent = sender.take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].address, "/mixer/output/mix02");
}

TEST(QuorvelOSCSenderThread, PacesUpdatesOnItsOwnThreadAndSurvivesOversizedOnes)
{
    auto controller = osctest::makeIdleController();
    RecordingSender sender(*controller, QuorvelOSCSender::Pacing::ownThread);

    // Updates queued from several threads at once, one far above the message limit.
    std::vector<std::thread> writers;
    // Three writers with ten names each give 30 different paths. None can be merged with another,
    // which makes the count exact whatever the timing.
    for (int t = 0; t < 3; ++t)
        writers.emplace_back(
            [&sender, t]
            {
                for (int i = 0; i < 10; ++i)
                    sender.parameterValueChanged(
                        "/input/analogue0" + std::to_string(t + 1) + "/p" + std::to_string(i), i);
            });
    sender.parameterValueChanged("/mixer/output/mix01/name", juce::String::repeatedString("y", 66000));
    for (auto& w : writers)
        w.join();

    const auto deadline = juce::Time::getMillisecondCounter() + zeltest::defaultTimeoutMs;
    // Polls rather than waiting a fixed time, so a fast run ends early and a stuck sender fails at
    // the deadline instead of hanging.
    while (sender.numRecorded() < 30 && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep(5);

    EXPECT_EQ(sender.numRecorded(), 30u);
    EXPECT_EQ(sender.getNumPendingUpdates(), 0u);

    // After a quiet spell the thread wakes again for the next update.
    juce::Thread::sleep(100);
    sender.parameterValueChanged("/input/analogue01/gain", 1.0);
    const auto again = juce::Time::getMillisecondCounter() + zeltest::defaultTimeoutMs;
    while (sender.numRecorded() < 31 && juce::Time::getMillisecondCounter() < again)
        juce::Thread::sleep(5);
    EXPECT_EQ(sender.numRecorded(), 31u);

    // Destroyed with updates still pending: the thread ends, nothing is sent after.
    for (int i = 0; i < 40; ++i)
        sender.parameterValueChanged("/input/analogue02/x" + std::to_string(i), i);
}
