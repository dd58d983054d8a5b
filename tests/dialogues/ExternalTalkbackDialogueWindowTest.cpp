/*
 * Runs the external talkback dialogue against simulated mixers and checks what its combo offers,
 * what a pick writes to the monitor model and what remains once the window has gone. Each modal
 * run blocks the test, so the user's part is a lambda posted into the dialogue's own message loop,
 * and it has to end the run by a button or by deleting the dialogue. The panel lives no longer
 * than its window, so whatever a test compares afterwards is copied out inside that lambda. A pick
 * reaches the model at once, and the buttons decide whether it stays.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MessageBoxTestSupport.h"
#include "model/MixerModelTestSupport.h"
#include "products/ProductChannelLayoutDefinition.h"
#include "products/zelrack/ZelRackProductDefinition.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/Snapshot.h"
#include "support/TalkbackTestSupport.h"
#include "support/TestAudioSystem.h"
#include "ui/dialogues/ExternalTalkbackDialogueWindow.h"

namespace
{

using UacLib::SimulatedProduct;
using zeltest::comboItems;
using zeltest::installTalkbackAudio;
using zeltest::joined;

// ZEL 16 mixer inputs: Mic 1-8 are 0-7, Digi 1-16 are 8-23, MAC 1-10 are 24-33.
constexpr int firstDaw = 24;
// Both ends are inclusive: MAC 1 is channel 24 and MAC 10 is channel 33, ten channels in all.
constexpr int lastDaw = 33;

// Both bounds are included, so ("MAC", 3, 10) gives the eight names "MAC 3" to "MAC 10". A first
// number above the last gives an empty list.
std::vector<std::string> numbered(const std::string& prefix, int first, int last)
{
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n)
        names.push_back(prefix + " " + std::to_string(n));
    return names;
}

/** The action posted into the dialogue's loop, run on its window should the window still be open. */
void later(juce::DialogWindow& window, std::function<void(juce::DialogWindow&)> action)
{
    // The safe pointer turns null when the window is deleted, so an action still queued at that
    // moment is dropped instead of run on a dead window.
    juce::Component::SafePointer<juce::DialogWindow> open(&window);
    juce::MessageManager::callAsync(
        [open, action = std::move(action)]
        {
            if (open != nullptr)
                action(*open);
        });
}

/** A user's pick in the open dialogue's combo. */
void pick(ExternalTalkbackDialogueWindow& dialogue, int itemId)
{
    // The panel is null unless the dialogue is running. A failed assertion here leaves this helper
    // alone, and the calling lambda carries on.
    ASSERT_NE(dialogue.getPanel(), nullptr);
    // Item ids are the mixer channel index plus 2: channel 4 (Mic 5) is id 6 and channel 24 (MAC
    // 1) is id 26. The synchronous notification runs the combo's listeners before this returns, so
    // callers can check the model on the next line.
    dialogue.getPanel()->getSourceCombo().setSelectedId(itemId, juce::sendNotificationSync);
}

/** The ZEL 16 with a talkback channel in place of its last DAW channel. */
class TalkbackChannelProduct : public ZelRackProductDefinition
{
public:
    // The pointer leads into this object, so the product has to outlive whatever holds on to the
    // layout.
    const ProductChannelLayoutDefinition* getChannelLayoutDefinition() const override { return &layout; }

private:
    struct Layout : ProductChannelLayoutDefinition
    {
        Layout() : rows(ZelRackDefinition.getChannelLayoutDefinition()->getChannelDefinitions())
        {
            // The rows are a copy, so the shared ZEL 16 definition stays as it is. Replacing the
            // row in place keeps the channel count and the indices of the others, which lets the
            // tests go on using lastDaw for it.
            rows[lastDaw] = {0, VyxTypes::TALKBACK_INPUT, 0, "TB", "TB", false, false};
        }
        const std::vector<VyxTypes::ChannelDefinition>& getChannelDefinitions() const override
        {
            return rows;
        }
        std::vector<VyxTypes::ChannelDefinition> rows;
    } layout;
};

class ExternalTalkbackDialogueWindowTest : public zeltest::AssertionFreeTest
{
protected:
    // The in-class initialiser has already built the fixture when this body runs, so monitor() has
    // a mixer to ask.
    ExternalTalkbackDialogueWindowTest() { installTalkbackAudio(audio, *monitor()); }

    // This body runs before the members are destroyed, so a window left open is reported while the
    // audio system still exists.
    ~ExternalTalkbackDialogueWindowTest() override { EXPECT_TRUE(messageboxtest::noDialogueWindowsLeft()); }

    // These three accessors go through the fixture and must not be called once a test has reset
    // it.
    MixerModel& mixer() { return fixture->mixer(); }
    MonitorControllerModel* monitor() { return fixture->mixer().getMonitorController(); }
    SystemModel* system() { return fixture->interface().getSystem(); }

    std::unique_ptr<ExternalTalkbackDialogueWindow> makeDialogue()
    {
        return std::make_unique<ExternalTalkbackDialogueWindow>(&mixer(), system(), monitor());
    }

    /** Runs the dialogue with the action posted into its loop, after whatever the opening itself
        posted, as a user acts on a dialogue that has settled. */
    int run(ExternalTalkbackDialogueWindow& dialogue, std::function<void(juce::DialogWindow&)> action)
    {
        // The window reaches the inner lambda from inside the modal loop, and later() posts the
        // action once more, behind the messages already queued. The call returns after the
        // dialogue has ended, which is why actions may capture the caller's locals by reference.
        return messageboxtest::runModally([&dialogue] { return dialogue.showModalDialogue(nullptr); },
                                          [action = std::move(action)](juce::DialogWindow& window)
                                          { later(window, action); });
    }

    // Declared before the fixture, so it is destroyed after it and the monitor model never
    // outlives the audio system it was given.
    zeltest::TestAudioSystem audio;
    std::unique_ptr<zeltest::ConsoleFixture> fixture =
        std::make_unique<zeltest::ConsoleFixture>(SimulatedProduct::zel16);
};

TEST_F(ExternalTalkbackDialogueWindowTest, WithoutALiveMonitorModelNothingIsShown)
{
    ExternalTalkbackDialogueWindow withoutMonitor(&mixer(), system(), nullptr);
    EXPECT_EQ(withoutMonitor.showModalDialogue(nullptr), 0);
    EXPECT_EQ(withoutMonitor.getPanel(), nullptr);
    EXPECT_EQ(messageboxtest::countDialogueWindows(), 0);

    // The models go before the dialogue: it neither shows nor touches them when it goes.
    auto dialogue = makeDialogue();
    // The dialogue had to be made first, as makeDialogue() reads the models out of the fixture.
    // From here on it holds models that no longer exist, and showing must return 0 without opening
    // a window.
    fixture.reset();
    EXPECT_EQ(dialogue->showModalDialogue(nullptr), 0);
    EXPECT_EQ(messageboxtest::countDialogueWindows(), 0);
    // Both updates are called with the models gone and no panel open, and must come back without
    // needing either.
    dialogue->updateChannels();
    dialogue->updateGUI();
    dialogue.reset();
}

TEST_F(ExternalTalkbackDialogueWindowTest, ExitKeepsThePickedInputAndCancelPutsBackTheOneItOpenedWith)
{
    struct Case
    {
        const char* button;
        int expected;
    };
    // Both buttons return 1 from the run, so the result can't tell them apart; the model's input
    // does. Starting from 2 and picking 4 and then 24, Ok leaves 24, while Cancel goes back to 2
    // and not to the previous pick, 4.
    const Case cases[] = {{"Ok Button", firstDaw}, {"Cancel Button", 2}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        // Set anew for each button, because the Ok round leaves the input at 24 and Cancel
        // restores whatever was set when the dialogue opened.
        monitor()->setTalkbackInput(2);
        auto dialogue = makeDialogue();

        const int result = run(*dialogue,
                               [&](juce::DialogWindow& window)
                               {
                                   auto& panel = *dialogue->getPanel();
                                   EXPECT_EQ(panel.getSourceCombo().getText(), "Mic 3");
                                   EXPECT_FALSE(panel.getDeviceSelector().isVisible());

                                   pick(*dialogue, 4 + 2);
                                   EXPECT_EQ(monitor()->getTalkbackInput(), 4);
                                   EXPECT_EQ(panel.getSourceCombo().getText(), "Mic 5");

                                   // A DAW channel plays computer audio: its device shows.
                                   pick(*dialogue, firstDaw + 2);
                                   EXPECT_EQ(monitor()->getTalkbackInput(), firstDaw);
                                   EXPECT_EQ(panel.getSourceCombo().getText(), "MAC 1");
                                   EXPECT_TRUE(panel.getDeviceSelector().isVisible());

                                   messageboxtest::clickButton(window, c.button);
                               });

        EXPECT_EQ(result, 1);
        EXPECT_EQ(monitor()->getTalkbackInput(), c.expected);
        EXPECT_EQ(dialogue->getPanel(), nullptr) << "the panel goes with its window";
        EXPECT_TRUE(messageboxtest::noDialogueWindowsLeft());
    }
}

TEST_F(ExternalTalkbackDialogueWindowTest, TheComboCapsTheDigitalInputsByThePortModeAndRate)
{
    // The dialogue counts digital inputs from the first on and looks at the first port only.
    struct Case
    {
        unsigned int rate;
        SystemModel::OpticalMode port1;
        std::vector<std::string> digital;
    };
    // At 48000 Hz ADAT on the first port gives 16 digital inputs and at 96000 Hz 8, while SPDIF
    // gives 2 at either rate.
    const Case cases[] = {
        {48000, SystemModel::SPDIF, numbered("Digi", 1, 2)},
        {48000, SystemModel::ADAT, numbered("Digi", 1, 16)},
        {96000, SystemModel::ADAT, numbered("Digi", 1, 8)},
        {96000, SystemModel::SPDIF, numbered("Digi", 1, 2)},
    };

    // The right half of a DAW pair is offered through its left channel.
    mixer().getInputChannel(firstDaw)->setMode(InputChannelModel::STEREO_LEFT);
    // Pairing channels 24 and 25 leaves nine DAW entries for ten channels: "MAC 1+2", then "MAC 3"
    // to "MAC 10".
    mixer().getInputChannel(firstDaw + 1)->setMode(InputChannelModel::STEREO_RIGHT);
    const auto daw = joined({{"MAC 1+2"}, numbered("MAC", 3, 10)});

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, first port " << c.port1);
        ASSERT_TRUE(fixture->setHostSampleRate(c.rate));
        system()->setOpticalInputMode(0, c.port1);
        // The second port stays on ADAT throughout, so a dialogue that counted its inputs too
        // would list more than two in the SPDIF cases.
        system()->setOpticalInputMode(1, SystemModel::ADAT);

        auto dialogue = makeDialogue();
        std::vector<std::string> items;
        run(*dialogue,
            [&](juce::DialogWindow& window)
            {
                items = comboItems(dialogue->getPanel()->getSourceCombo());
                messageboxtest::clickButton(window, "Ok Button");
            });
        EXPECT_EQ(items, joined({{"None", "-"}, numbered("Mic", 1, 8), c.digital, {"-"}, daw}));
    }
}

TEST_F(ExternalTalkbackDialogueWindowTest, ATalkbackChannelIsOfferedAsDawTalkbackInsteadOfTheDawChannels)
{
    // Definitions join the process-wide dictionary for good, so this one lives as long as it does.
    static TalkbackChannelProduct product;
    mixertest::MixerRig rig(UacLib::SimulatedProducts::getDefinition(SimulatedProduct::zel16),
                            SimulatedProduct::zel16, {}, &product);
    installTalkbackAudio(audio, rig.monitor());
    // There is no system model here, so no port mode or rate caps the list and all sixteen digital
    // inputs are expected.
    ExternalTalkbackDialogueWindow dialogue(rig.mixer.get(), nullptr, &rig.monitor());

    std::vector<std::string> items;
    bool selectorShown = false;
    run(dialogue,
        [&](juce::DialogWindow& window)
        {
            items = comboItems(dialogue.getPanel()->getSourceCombo());
            // The talkback channel keeps index 33, hence id 35, although it is the sole entry
            // after the second separator: ids follow channels, not positions in the list.
            pick(dialogue, lastDaw + 2);
            selectorShown = dialogue.getPanel()->getDeviceSelector().isVisible();
            messageboxtest::clickButton(window, "Ok Button");
        });

    EXPECT_EQ(items,
              joined({{"None", "-"}, numbered("Mic", 1, 8), numbered("Digi", 1, 16), {"-", "DAW Talkback"}}));
    EXPECT_EQ(rig.monitor().getTalkbackInput(), lastDaw);
    EXPECT_TRUE(selectorShown);
}

TEST_F(ExternalTalkbackDialogueWindowTest, ATalkbackInputThisMixerDoesNotHaveShowsNoItemAndIsLeftAlone)
{
    // The monitor model of a larger mixer than the one listed.
    mixertest::MixerRig zel8(SimulatedProduct::zel8);
    // Makes sure channel 33 really lies outside the smaller mixer; otherwise the test would prove
    // nothing.
    ASSERT_LT(zel8.mixer->getNumInputChannels(), lastDaw);
    monitor()->setTalkbackInput(lastDaw);
    ExternalTalkbackDialogueWindow dialogue(zel8.mixer.get(), nullptr, monitor());

    run(dialogue,
        [&](juce::DialogWindow& window)
        {
            auto& panel = *dialogue.getPanel();
            // JUCE reports id 0 when no item is selected.
            EXPECT_EQ(panel.getSourceCombo().getSelectedId(), 0);
            EXPECT_FALSE(panel.getDeviceSelector().isVisible());

            // A rename refills the list; the refill is no pick of the user's.
            zel8.input(0).setName("Host");
            // Position 2 is the first microphone, after "None" and the separator. The list is read
            // straight after the rename, so the refill has to happen within setName().
            EXPECT_EQ(comboItems(panel.getSourceCombo())[2], "Host");
            later(window, [](juce::DialogWindow& open) { messageboxtest::clickButton(open, "Ok Button"); });
        });
    EXPECT_EQ(monitor()->getTalkbackInput(), lastDaw);
}

TEST_F(ExternalTalkbackDialogueWindowTest, DeletingTheDialogueWhileItRunsEndsTheRunWithOne)
{
    auto dialogue = makeDialogue();
    // The unique_ptr is emptied during the run, so the call goes through a raw pointer. The object
    // is destroyed while its showModalDialogue() is still on the stack, so that method can't use
    // its members once the loop has ended.
    auto* running = dialogue.get();
    const int result = messageboxtest::runModally([running] { return running->showModalDialogue(nullptr); },
                                                  [&](juce::DialogWindow&) { dialogue.reset(); });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(messageboxtest::noDialogueWindowsLeft());
}

TEST_F(ExternalTalkbackDialogueWindowTest, ThePanelsLayoutAndPicture)
{
    // A DAW input makes the device selector visible, so the picture and the bounds include it.
    monitor()->setTalkbackInput(firstDaw);
    auto dialogue = makeDialogue();
    juce::Image shot;
    std::vector<juce::Rectangle<int>> bounds;
    run(*dialogue,
        [&](juce::DialogWindow& window)
        {
            auto& panel = *dialogue->getPanel();
            EXPECT_EQ(window.getContentComponent(), &panel);
            for (const char* name : {"Title Label", "Internal Talkback Label", "InternalTalkbackCombo",
                                     "Cancel Button", "Ok Button"})
                bounds.push_back(messageboxtest::findNamed(panel, name)->getBounds());
            bounds.push_back(panel.getDeviceSelector().getBounds());
            // Moved to the origin so that the panel's size is compared and not its place inside
            // the window.
            bounds.push_back(panel.getBounds().withPosition(0, 0));
            shot = zeltest::writeSnapshot(panel, "talkback-dialogue");
            messageboxtest::clickButton(window, "Ok Button");
        });

    using R = juce::Rectangle<int>;
    // The order is that of the pushes above. The columns share a 12 pixel margin (132 + 256 = 400
    // - 12), the selector ends at 276 where the buttons begin, and the buttons sit 52 pixels from
    // either side.
    EXPECT_EQ(bounds,
              (std::vector<R>{R(12, 4, 376, 48), R(12, 70, 120, 24), R(132, 70, 256, 24), R(52, 276, 120, 60),
                              R(228, 276, 120, 60), R(12, 106, 376, 170), R(0, 0, 400, 368)}));
    ASSERT_TRUE(shot.isValid());
    EXPECT_NE(zeltest::pixelArgb(shot, 200, 200), 0xff808080u) << "the background picture covers the grey";
}

} // namespace
