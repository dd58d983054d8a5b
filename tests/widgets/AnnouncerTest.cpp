/*
 * Checks which texts an announcer speaks when models of a simulated audio interface change. A test
 * ends the initial halt, raises changes through the models, then ticks the announcement queue by
 * hand and compares what reached the recording sink. Order matters: model changes made before the
 * halt has ended are ignored, so nearly every test begins with endHalt. The sink keeps its entries
 * for the whole test, and the queue helpers report only what their own ticks added.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "model/MixerModel.h"
#include "support/AssertionFreeTest.h"
#include "support/RecordingAnnouncementSink.h"
#include "support/SimulatedQuorvelInterface.h"
#include "ui/controls/AccessibilityModelAnnouncer.h"
#include "ui/controls/AnnouncementQueue.h"

namespace
{

using Priority = AnnouncementSink::Priority;
using State = AnnouncementQueue::State;

// Builds the expected list when a text is computed at run time, such as one holding an output
// count; the lists of plain literals elsewhere go straight to juce::StringArray.
juce::StringArray texts(std::initializer_list<juce::String> list)
{
    juce::StringArray result;
    for (const auto& text : list)
        result.add(text);
    return result;
}

/** An announcer on a simulated interface with preamps, outputs and a monitor controller; its
    timers are driven by hand: the halt ended with endHalt, the queue moved on with tick. */
class AnnouncerTest : public zeltest::AssertionFreeTest
{
protected:
    AnnouncerTest()
    {
        inputs = device.get().getInputControlModel();
        outputs = device.get().getOutputControlModel();
        // Without a mixer the monitor pointer stays null; SetUp reports that as a failure before a
        // test body can use it.
        monitor =
            device.get().getMixer() != nullptr ? device.get().getMixer()->getMonitorController() : nullptr;
        announcer = std::make_unique<AccessibilityModelAnnouncer>(&device.get());
    }

    // The announcer was built on a pointer to the device, so it must go first. Being declared last
    // it would be destroyed first anyway; the explicit reset keeps that true if the members are
    // ever reordered.
    ~AnnouncerTest() override { announcer.reset(); }

    // These checks sit here and not in the constructor because ASSERT macros return from their
    // function, which a constructor does not allow; a fatal failure here also skips the test body.
    // Two outputs are needed because the tests address outputs 0 and 1.
    void SetUp() override
    {
        ASSERT_NE(inputs, nullptr);
        ASSERT_NE(outputs, nullptr);
        ASSERT_NE(monitor, nullptr);
        ASSERT_GE(outputs->getOutputCount(), 2);
    }

    AnnouncementQueue& queue() { return *announcer->getQueue(); }

    // Plays the part of the halt timer firing. It demands a running halt, so it can be called once
    // after creation and once after each haltAnnouncements. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    void endHalt()
    {
        ASSERT_TRUE(announcer->isHalted());
        ASSERT_TRUE(announcer->isTimerRunning());
        EXPECT_EQ(announcer->getTimerInterval(), AccessibilityModelAnnouncer::haltMs);
        announcer->timerCallback();
        EXPECT_FALSE(announcer->isHalted());
        EXPECT_FALSE(announcer->isTimerRunning());
    }

    /** One tick of the queue; returns the texts it spoke. */
    juce::StringArray tick()
    {
        // Texts spoken earlier, including those that reach the sink without a tick, lie below this
        // index and are left out of the result.
        const auto before = sink.spoken.size();
        queue().timerCallback();
        juce::StringArray texts;
        for (auto i = before; i < sink.spoken.size(); ++i)
            texts.add(sink.spoken[i].first);
        return texts;
    }

    /** Ticks until the queue is idle; returns one entry per tick, empty for a silent one. */
    juce::StringArray drain()
    {
        // A queue that is already idle gives an empty array. After pending texts the expected
        // lists end in an empty entry: the silent tick on which the queue goes idle. Several texts
        // from one tick would appear joined by a bar.
        juce::StringArray ticks;
        // The limit of 100 keeps a queue that never goes idle from hanging the run; the state
        // check below then fails.
        for (int i = 0; i < 100 && queue().getState() != State::idle; ++i)
            ticks.add(tick().joinIntoString("|"));
        EXPECT_EQ(queue().getState(), State::idle);
        EXPECT_FALSE(queue().isTimerRunning());
        return ticks;
    }

    void volume(int output, double decibels)
    {
        // Volumes travel as whole 256ths of a decibel: -6.5 dB becomes -1664.
        outputs->sendNotification(OutputControlModel::VOLUME, output, juce::roundToInt(decibels * 256.0));
    }
    void gain(int channel, int decibels)
    {
        inputs->sendNotification(InputControlModel::GAIN, channel, decibels * 256);
    }
    void trimora(InputControlModel::SoundcheckState state)
    {
        inputs->sendNotification(InputControlModel::SOUNDCHECK_STATE, 0, static_cast<int>(state));
    }

    zeltest::RecordingAnnouncementSink sink;
    zeltest::SimulatedQuorvelInterface device{UacLib::SimulatedProduct::zel8};
    // These pointers are not owned; they are obtained from the device and must not be used after
    // it.
    InputControlModel* inputs = nullptr;
    OutputControlModel* outputs = nullptr;
    MonitorControllerModel* monitor = nullptr;
    std::unique_ptr<AccessibilityModelAnnouncer> announcer;
};

} // namespace

TEST_F(AnnouncerTest, ChangesWithinTheHaltAfterCreationOrAHaltAreSilent)
{
    // The values every model reports to a new listener were heard while halted.
    EXPECT_EQ(queue().getState(), State::idle);
    // The halt that starts with the announcer's creation is still on, so neither change may wake
    // the queue.
    volume(0, -10.0);
    monitor->setCut(true);
    EXPECT_EQ(queue().getState(), State::idle);

    endHalt();
    volume(0, -12.0);
    EXPECT_EQ(queue().getState(), State::waitingForFirstTick);
    EXPECT_EQ(queue().getTimerInterval(), AnnouncementQueue::firstDelayMs);

    // A halt keeps what is pending (but not the generic texts) and ignores what comes meanwhile.
    announcer->addGenericAnnouncementToQueue("Mic 1 is clipping");
    announcer->haltAnnouncements(400);
    volume(1, -30.0);
    monitor->setDim(true);
    gain(0, 20);
    announcer->addGenericAnnouncementToQueue("Analogue inputs shown"); // halting does not stop these
    // The volume of -12 was pending before the halt and survives it, the clipping text is dropped,
    // and the three model changes made during the halt leave nothing.
    EXPECT_EQ(drain(), juce::StringArray({"Output 1 volume -12", "Analogue inputs shown", ""}));

    endHalt();
    // Dim was already switched on during the halt; setting it again is still expected to speak.
    monitor->setDim(true);
    EXPECT_EQ(drain(), juce::StringArray({"dim on", ""}));
}

TEST_F(AnnouncerTest, ABurstOfVolumesOnOneOutputSpeaksTheLastOnce)
{
    endHalt();
    // The last pass has i = 19, so the final volume is -40 + 19 = -21.
    for (int i = 0; i < 20; ++i)
        volume(0, -40.0 + i);
    EXPECT_EQ(queue().getTimerInterval(), AnnouncementQueue::firstDelayMs);

    EXPECT_EQ(tick(), juce::StringArray({"Output 1 volume -21"}));
    ASSERT_EQ(sink.spoken.size(), 1u);
    EXPECT_EQ(sink.spoken[0].second, Priority::medium);
    EXPECT_EQ(drain(), juce::StringArray({""}));
}

TEST_F(AnnouncerTest, OutputsChangedAlikeTogetherAreOneTextOthersOneTextPerTick)
{
    endHalt();
    // Through the device: the echoes of the two writes reach the model and then the announcer.
    outputs->setParameter(OutputControlModel::MUTE, 0, 1);
    outputs->setParameter(OutputControlModel::MUTE, 1, 1);
    // The echoes must be delivered before the queue is drained, or the announcer would not yet
    // know of the mutes.
    device.drainStateWords();
    EXPECT_EQ(drain(), juce::StringArray({"Output 1 and 2 muted", ""}));

    outputs->setParameter(OutputControlModel::MUTE, 1, 0);
    device.drainStateWords();
    EXPECT_EQ(drain(), juce::StringArray({"Output 2 unmuted", ""}));

    volume(0, -10.0);
    // Different values cannot share a text, so the outputs take one tick each.
    volume(1, -20.0);
    EXPECT_EQ(tick(), juce::StringArray({"Output 1 volume -10"}));
    EXPECT_EQ(queue().getTimerInterval(), AnnouncementQueue::periodMs); // the next one 850 ms later
    EXPECT_EQ(tick(), juce::StringArray({"Output 2 volume -20"}));
    EXPECT_EQ(drain(), juce::StringArray({""}));

    volume(0, -6.5);
    volume(1, -6.5);
    EXPECT_EQ(drain(), juce::StringArray({"Output 1 and 2 volume -6.5", ""}));

    // A mute next to a volume is not alike.
    outputs->sendNotification(OutputControlModel::MUTE, 0, 1);
    volume(1, 0.0);
    EXPECT_EQ(drain(), juce::StringArray({"Output 1 muted", "Output 2 volume 0", ""}));
}

TEST_F(AnnouncerTest, SmallPositiveVolumesAreSpokenAsVolumes)
{
    endHalt();
    for (const double decibels : {1.0, 2.0, 3.0, 3.5, -1.0})
    {
        SCOPED_TRACE(decibels);
        volume(0, decibels);
        EXPECT_EQ(drain(), texts({"Output 1 volume " + juce::String(decibels), ""}));
    }
    // The loop builds its expectations with juce::String(double); this literal pins the spoken
    // form, a whole value without decimals. Index 1 is the second volume, as each pass speaks one
    // text.
    EXPECT_EQ(sink.texts()[1], "Output 1 volume 2");
}

TEST_F(AnnouncerTest, OutputsTheUnitDoesNotHaveAreIgnored)
{
    endHalt();
    const int count = outputs->getOutputCount();
    // Valid indices run from 0 to count - 1, so these are the first two past the end and one below
    // the start.
    for (const int output : {count, count + 1, -1})
    {
        volume(output, -3.0);
        outputs->sendNotification(OutputControlModel::MUTE, output, 1);
    }
    EXPECT_EQ(queue().getState(), State::idle);

    // The highest valid index still speaks, and under a number one higher than the index, since
    // spoken outputs count from 1.
    volume(count - 1, -3.0);
    EXPECT_EQ(drain(), texts({"Output " + juce::String(count) + " volume -3", ""}));
}

TEST_F(AnnouncerTest, SwitchesSpeakTheirLastStateInTheOrderTheyFirstCame)
{
    endHalt();
    monitor->setDim(true);
    monitor->setCut(true);
    // Replaces the pending "cut on" but keeps its place, so "cut off" is spoken second.
    monitor->setCut(false);
    monitor->setMonitorOutput(1);
    monitor->setMono(true);
    EXPECT_EQ(drain(), juce::StringArray({"dim on", "cut off", "alt on", "mono on", ""}));

    // Later changes keep the order of the first ones.
    monitor->setMono(false);
    monitor->setDim(false);
    // Mono changed first this time, yet dim speaks first: the order from the first round outlasts
    // the drain.
    EXPECT_EQ(drain(), juce::StringArray({"dim off", "mono off", ""}));
}

TEST_F(AnnouncerTest, EachChangeSpeaksItsText)
{
    // One change and the text it should give; an empty text means that nothing is spoken. The
    // cases run in order on one fixture, so each starts from the model state the earlier ones
    // left. The gain case sends 20 * 256 + 200 = 5320, about 20.8 dB, and expects 20.
    struct Case
    {
        const char* what;
        std::function<void()> change;
        juce::String text;
    };
    const std::vector<Case> cases{
        {"phantom", [&] { inputs->sendNotification(InputControlModel::PHANTOM_POWER, 1, true); },
         "Mic 2 phantom on"},
        {"phantom off", [&] { inputs->sendNotification(InputControlModel::PHANTOM_POWER, 0, false); },
         "Mic 1 phantom off"},
        {"mic mute", [&] { inputs->sendNotification(InputControlModel::MUTE, 0, 1); }, "Mic 1 muted"},
        {"mic unmute", [&] { inputs->sendNotification(InputControlModel::MUTE, 1, 0); }, "Mic 2 unmuted"},
        {"gain, cut to whole dB",
         [&] { inputs->sendNotification(InputControlModel::GAIN, 0, 20 * 256 + 200); }, "Mic 1 gain 20"},
        {"polarity", [&] { monitor->setPolarity(true); }, "polarity on"},
        {"talkback", [&] { monitor->setTalkback(true); }, "talkback on"},
        {"alt off", [&] { monitor->setMonitorOutput(0); }, "alt off"},
        {"function key", [&] { monitor->sendNotification(MonitorControllerModel::FUNCTION_KEY, 0, 0); },
         "F 1  mono sum"},
        {"function key", [&] { monitor->sendNotification(MonitorControllerModel::FUNCTION_KEY, 2, 12); },
         "F 3  output monitor"},
        {"unspoken function", [&] { monitor->sendNotification(MonitorControllerModel::FUNCTION_KEY, 0, 17); },
         ""},
        {"unspoken parameter", [&] { monitor->setVolume(-20.0); }, ""},
        {"unspoken parameter", [&] { inputs->sendNotification(InputControlModel::LINK, 0, 1); }, ""},
    };

    endHalt();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        const auto ticks = drain();
        // A change that never woke the queue yields no ticks at all, which counts as an empty text
        // here.
        EXPECT_EQ(ticks.isEmpty() ? juce::String() : ticks[0], c.text);
    }
}

TEST_F(AnnouncerTest, ValuesWaitLongerForTheFirstTick)
{
    endHalt();
    gain(0, 12);
    gain(0, 14);
    // Volumes wait for firstDelayMs alone; a gain adds valueDelayMs, and the second gain replaces
    // the first instead of adding a text.
    EXPECT_EQ(queue().getTimerInterval(), AnnouncementQueue::firstDelayMs + AnnouncementQueue::valueDelayMs);
    EXPECT_EQ(drain(), juce::StringArray({"Mic 1 gain 14", ""}));
}

TEST_F(AnnouncerTest, GenericTextsAreSpokenOnceEach)
{
    endHalt();
    announcer->addGenericAnnouncementToQueue("Mic 1 is clipping");
    announcer->addGenericAnnouncementToQueue("Mic 2 is clipping");
    announcer->addGenericAnnouncementToQueue("Mic 1 is clipping");
    // The repeated text is dropped while its first copy is pending, and that copy keeps its place.
    EXPECT_EQ(drain(), juce::StringArray({"Mic 1 is clipping", "Mic 2 is clipping", ""}));
}

TEST_F(AnnouncerTest, GainIsSilentDuringATrimoraMeasurement)
{
    endHalt();
    trimora(InputControlModel::SOUNDCHECK_RUNNING);
    // No tick has run yet: measurement states go to the sink at once, at high priority, instead of
    // waiting in the queue.
    ASSERT_EQ(sink.spoken.size(), 1u);
    EXPECT_EQ(sink.spoken[0].first, "Trimora running");
    EXPECT_EQ(sink.spoken[0].second, Priority::high);

    gain(0, 30);
    gain(1, 31);
    EXPECT_EQ(queue().getState(), State::idle);

    trimora(InputControlModel::SOUNDCHECK_START_REQUESTED); // says nothing
    trimora(InputControlModel::SOUNDCHECK_FAILED);
    EXPECT_EQ(sink.texts(), juce::StringArray({"Trimora running", "Trimora failed"}));
    // The failure ended the measurement, so gain speaks again; the two gains sent during it are
    // not made up for.
    gain(0, 25);
    EXPECT_EQ(drain(), juce::StringArray({"Mic 1 gain 25", ""}));
}

TEST_F(AnnouncerTest, AMeasurementEndingDuringAHaltDoesNotSilenceGainAfterwards)
{
    endHalt();
    trimora(InputControlModel::SOUNDCHECK_RUNNING);
    announcer->haltAnnouncements(400); // the user stops it with a button
    // The halt keeps this state from being spoken, but the announcer must still take note of it,
    // or gain would stay silent for good.
    trimora(InputControlModel::SOUNDCHECK_STOPPED);
    endHalt();

    gain(0, 18);
    EXPECT_EQ(drain(), juce::StringArray({"Mic 1 gain 18", ""}));
    EXPECT_EQ(sink.texts(), juce::StringArray({"Trimora running", "Mic 1 gain 18"}));
}

TEST_F(AnnouncerTest, WithNobodyListeningNothingIsSpokenAndTheQueueRunsDry)
{
    endHalt();
    volume(0, -10.0); // pending while a screen reader still listened
    sink.listening = false;

    volume(1, -5.0);
    gain(0, 10);
    // Normally spoken without a tick, so it must be held back separately from the queued texts.
    trimora(InputControlModel::SOUNDCHECK_RUNNING);
    monitor->setCut(true);
    monitor->setDim(true);
    announcer->addGenericAnnouncementToQueue("Mic 1 is clipping");

    EXPECT_EQ(drain(), juce::StringArray({"", "", "", "", ""})) << "one item per tick";
    EXPECT_TRUE(sink.spoken.empty());

    // Nothing stale comes out once a screen reader is back.
    sink.listening = true;
    // The first text after listening resumes must be the new one, with none of the earlier changes
    // before it.
    monitor->setMono(true);
    EXPECT_EQ(drain(), juce::StringArray({"mono on", ""}));
}

TEST(Announcer, WithoutAnInterfaceItStillSpeaksTheInterfacesOwnTexts)
{
    // Declared before the announcer, so it exists first and outlives it.
    zeltest::RecordingAnnouncementSink sink;
    AccessibilityModelAnnouncer announcer(nullptr);
    EXPECT_EQ(announcer.getQueue()->getNumOutputs(), 0);
    announcer.addGenericAnnouncementToQueue("Digital inputs hidden");
    // No halt is ended first: generic texts are accepted during the halt that follows creation.
    announcer.getQueue()->timerCallback();
    EXPECT_EQ(sink.texts(), juce::StringArray({"Digital inputs hidden"}));
}
