// The contract both firmware panels keep (driven as the dialogue drives them), and the classic
// panel's picture.

#include <gtest/gtest.h>

#include "ClassicStyleTestSupport.h"
#include "FirmwareUpdateDialogueTestSupport.h"
#include "app/platform/RecordingShellPlatform.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "support/RepaintCounter.h"
#include "support/Snapshot.h"

using namespace firmwaredialoguetest;

namespace
{

class FirmwarePanelTest : public zeltest::AssertionFreeTest
{
protected:
    // The program in front, as for a user at the panel: its focus is placed once, when it shows,
    // not whenever the shared display happens to give a window of this process the focus.
    quorvel::RecordingShellPlatform platform;
};

/** Hears the buttons; may delete the panel from inside a call. */
struct ButtonRecorder : FirmwareUpdateComponentListener
{
    ButtonRecorder(std::vector<juce::String>& journal, const juce::String& name)
        : journal(journal), name(name)
    {
    }

    void cancelButtonPressed() override { heard("cancel"); }
    void updateButtonPressed() override { heard("update"); }

    void heard(const juce::String& what)
    {
        journal.push_back(name + " " + what);
        if (panelToDelete != nullptr)
            panelToDelete->reset();
    }

    std::vector<juce::String>& journal;
    juce::String name;
    std::unique_ptr<juce::Component>* panelToDelete = nullptr;
};

/** Whether the bar has asked to be drawn since the count was `since`, given the framework's poll
    a while to run: a quarter of a second to see that it does not, longer when it should. */
bool repaintedSince(zeltest::RepaintCounter& counter, int since, int timeoutMs = 250)
{
    return zeltest::runMessageLoopUntil([&] { return counter.count > since; }, timeoutMs);
}

void click(juce::Button& button)
{
    button.triggerClick();
    ASSERT_TRUE(zeltest::deliverPostedMessages());
}

} // namespace

TEST_F(FirmwarePanelTest, BothPanelsLayTheirChildrenOutAt400By300)
{
    struct Expected
    {
        const char* panel;
        juce::Rectangle<int> status, bar, cancel, update;
    };
    const Expected table[] = {
        {"classic", {0, 0, 1, 1}, {49, 149, 302, 32}, {44, 224, 120, 60}, {235, 224, 120, 60}},
        {"modern", {0, 0, 1, 1}, {49, 120, 302, 32}, {30, 230, 120, 50}, {250, 230, 120, 50}},
    };

    for (size_t i = 0; i < bothPanels().size(); ++i)
    {
        const auto& kind = bothPanels()[i];
        const auto& expected = table[i];
        ASSERT_STREQ(kind.name, expected.panel);
        SCOPED_TRACE(kind.name);

        auto panel = kind.make();
        EXPECT_EQ(panel->getName(), "Firmware Update Dialogue Component");
        EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 400, 300));

        EXPECT_EQ(zeltest::findNamed(*panel, "Status Label")->getBounds(), expected.status);
        EXPECT_EQ(barOf(*panel)->getBounds(), expected.bar);
        EXPECT_EQ(cancelButtonOf(*panel)->getBounds(), expected.cancel);
        EXPECT_EQ(updateButtonOf(*panel)->getBounds(), expected.update);
        EXPECT_EQ(okButtonOf(*panel)->getBounds(), expected.update);

        if (std::string(kind.name) == "modern")
        {
            auto* heading = zeltest::findNamed<juce::Label>(*panel, "Heading Label");
            ASSERT_NE(heading, nullptr);
            EXPECT_EQ(heading->getBounds(), juce::Rectangle<int>(30, 20, 340, 16));
            EXPECT_EQ(heading->getText(), "UPDATE FIRMWARE");
        }
    }
}

TEST_F(FirmwarePanelTest, StatusLabelIsAnInvisibleOnePixelLabelWhoseTitleFollowsItsText)
{
    for (const auto& kind : bothPanels())
    {
        SCOPED_TRACE(kind.name);
        auto panel = kind.make();
        auto* label = zeltest::findNamed<juce::Label>(*panel, "Status Label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getAlpha(), 0.0f);
        EXPECT_TRUE(label->isAccessible());

        const std::pair<std::function<void(FirmwareUpdateInterface&)>, const char*> steps[] = {
            {[](FirmwareUpdateInterface&) {}, "Update Status: Not Started"},
            {[](FirmwareUpdateInterface& p) { p.setUpdating(); }, "Update Status: Initialising"},
            {[](FirmwareUpdateInterface& p) { p.setFailed(); }, "Update Status: Failed"},
            {[](FirmwareUpdateInterface& p) { p.setComplete(); }, "Update Status: Completed"},
        };
        for (const auto& [step, text] : steps)
        {
            step(contractOf(*panel));
            EXPECT_EQ(label->getText(), text);
            EXPECT_EQ(label->getTitle(), text);
        }
    }
}

TEST_F(FirmwarePanelTest, InitialisingStaysUntilTheFirstProgressAboveZero)
{
    for (const auto& kind : bothPanels())
    {
        SCOPED_TRACE(kind.name);
        auto panel = kind.make();
        auto& contract = contractOf(*panel);
        EXPECT_EQ(readBar(*panel).text, "");

        contract.setUpdating();
        EXPECT_EQ(readBar(*panel).text, "INITIALISING");
        EXPECT_FALSE(updateButtonOf(*panel)->isEnabled());
        EXPECT_FALSE(cancelButtonOf(*panel)->isEnabled());

        contract.setProgress(0.0);
        EXPECT_EQ(readBar(*panel).text, "INITIALISING");
        contract.setProgress(0.01);
        EXPECT_EQ(readBar(*panel).text, "");
    }
}

TEST_F(FirmwarePanelTest, TheEndPutsOkExactlyWhereUpdateWasAndHidesUpdate)
{
    for (const auto& kind : bothPanels())
    {
        for (const bool success : {true, false})
        {
            SCOPED_TRACE(juce::String(kind.name) + (success ? " complete" : " failed"));
            auto panel = kind.make();
            auto& contract = contractOf(*panel);
            auto* update = updateButtonOf(*panel);
            auto* ok = okButtonOf(*panel);
            const auto updateBounds = update->getBounds();
            EXPECT_FALSE(ok->isVisible());
            EXPECT_TRUE(update->isVisible());

            contract.setUpdating();
            contract.setProgress(0.4);
            if (success)
            {
                contract.setComplete();
                EXPECT_EQ(readBar(*panel).text, "COMPLETE");
                EXPECT_EQ(readBar(*panel).value, 1.0);
            }
            else
            {
                contract.setFailed();
                EXPECT_EQ(readBar(*panel).text, "FAILED");
                // Cancel stays as the update left it.
                EXPECT_FALSE(cancelButtonOf(*panel)->isEnabled());
            }
            EXPECT_TRUE(ok->isVisible());
            EXPECT_TRUE(ok->isEnabled());
            EXPECT_EQ(ok->getBounds(), updateBounds);
            EXPECT_FALSE(update->isVisible());
        }
    }
}

TEST_F(FirmwarePanelTest, ButtonsReachTheListenersLastAddedFirst)
{
    struct Case
    {
        std::function<juce::Button*(juce::Component&)> button;
        const char* heard;
    };
    const Case cases[] = {{cancelButtonOf, "cancel"}, {updateButtonOf, "update"}, {okButtonOf, "cancel"}};

    for (const auto& kind : bothPanels())
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(kind.name) + " " + c.heard);
            auto panel = kind.make();
            std::vector<juce::String> journal;
            ButtonRecorder first(journal, "first"), second(journal, "second");
            addPanelListener(*panel, &first);
            addPanelListener(*panel, &second);
            addPanelListener(*panel, &second); // once only
            addPanelListener(*panel, nullptr);

            auto* button = c.button(*panel);
            button->setVisible(true); // OK shows only at the end
            click(*button);
            EXPECT_EQ(journal, (std::vector<juce::String>{juce::String("second ") + c.heard,
                                                          juce::String("first ") + c.heard}));
        }
    }
}

TEST_F(FirmwarePanelTest, AListenerThatDeletesThePanelEndsTheCalls)
{
    for (const auto& kind : bothPanels())
    {
        SCOPED_TRACE(kind.name);
        auto panel = kind.make();
        std::vector<juce::String> journal;
        ButtonRecorder first(journal, "first"), second(journal, "second");
        second.panelToDelete = &panel;
        addPanelListener(*panel, &first);
        addPanelListener(*panel, &second);

        click(*cancelButtonOf(*panel));
        EXPECT_EQ(panel, nullptr);
        EXPECT_EQ(journal, std::vector<juce::String>{"second cancel"});
    }
}

TEST_F(FirmwarePanelTest, TheBarIsNeverPolledWhereverItShowsAndWhateverItShows)
{
    for (const auto& kind : bothPanels())
    {
        SCOPED_TRACE(kind.name);
        juce::Component window;
        auto panel = kind.make();
        auto* bar = barOf(*panel);
        window.addAndMakeVisible(*panel);
        window.setVisible(true);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_FALSE(isTicking(*bar));

        auto& contract = contractOf(*panel);
        contract.setUpdating();
        contract.setProgress(0.5);
        contract.setComplete();
        EXPECT_FALSE(isTicking(*bar));
        window.removeChildComponent(panel.get());
    }
}

// On the screen the bar asks to be repainted when its value or text changes and at no other time:
// once the update has ended nothing is drawn again, however long the window stays open. (The
// display's own exposes of the window repaint it too; those are not counted.)
TEST_F(FirmwarePanelTest, TheBarRepaintsOnlyWhenWhatItShowsChanges)
{
    zeltest::ScopedZelLookAndFeel zel; // the modern panel keeps the first colour it reads
    for (const auto& kind : bothPanels())
    {
        SCOPED_TRACE(kind.name);
        auto panel = kind.make();
        auto& counter = zeltest::RepaintCounter::install(*barOf(*panel));
        panel->addToDesktop(0);
        panel->setVisible(true);
        // The requests the window's first showing brings die down.
        for (int i = 0; i < 10 && repaintedSince(counter, counter.count); ++i)
        {
        }

        auto& contract = contractOf(*panel);
        const std::pair<std::function<void()>, bool> steps[] = {
            {[&] { contract.setUpdating(); }, true},    {[&] { contract.setProgress(0.0); }, false},
            {[&] { contract.setProgress(0.5); }, true}, {[&] { contract.setProgress(0.5); }, false},
            {[&] { contract.setComplete(); }, true},    {[] {}, false},
            {[&] { contract.setComplete(); }, false},
        };
        for (size_t step = 0; step < std::size(steps); ++step)
        {
            const int before = counter.count;
            const bool repaints = steps[step].second;
            steps[step].first();
            EXPECT_EQ(repaintedSince(counter, before, repaints ? zeltest::defaultTimeoutMs : 250), repaints)
                << "step " << step;
        }
        EXPECT_EQ(readBar(*panel).value, 1.0);
    }
}

TEST_F(FirmwarePanelTest, ClassicPanelSnapshotUnderTheClassicStyle)
{
    classicstyletest::ScopedClassicLookAndFeel classic;
    FirmwareUpdateDialogueComponent panel;
    panel.setVisible(true);
    const auto picture = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);
    panel.setUpdating();
    panel.setProgress(0.5);
    const auto image = zeltest::writeSnapshot(panel, "firmware-progress-classic");
    ASSERT_EQ(image.getWidth(), 400);
    ASSERT_EQ(image.getHeight(), 300);
    // The firmware picture lies under the whole panel: no white shows through in its middle.
    EXPECT_NE(zeltest::pixelArgb(image, 200, 60), 0xffffffffu);

    // Half the bar filled, from its left; the rest shows the picture, which the bar leaves bare.
    const auto bar = barOf(panel)->getBounds();
    const int y = bar.getCentreY();
    for (const int x : {bar.getX() + 10, bar.getCentreX() - 10})
        EXPECT_EQ(zeltest::pixelArgb(image, x, y), classicstyletest::classicBarFill) << x;
    for (const int x : {bar.getCentreX() + 10, bar.getRight() - 10})
    {
        EXPECT_NE(zeltest::pixelArgb(image, x, y), classicstyletest::classicBarFill) << x;
        EXPECT_EQ(zeltest::pixelArgb(image, x, y), zeltest::pixelArgb(picture, x, y)) << x;
    }
}
