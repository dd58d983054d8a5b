// The first keyboard focus of a panel: where it lands, and that placing it costs no clock while the
// panel is hidden or the program is behind another one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "WidgetTestSupport.h"
#include "app/platform/RecordingShellPlatform.h"
#include "support/ForeignFocusWindow.h"
#include "support/NativeWindow.h"
#include "support/XFocusProbe.h"
#include "support/XFocusWatch.h"
#include "ui/controls/ComponentFocusManager.h"

using widgettest::TestWindow;
using widgettest::WidgetTest;

namespace
{

/** A button that counts the keyboard focus it gains. */
struct CountingButton : juce::TextButton
{
    using juce::TextButton::TextButton;
    void focusGained(FocusChangeType cause) override
    {
        ++gains;
        juce::TextButton::focusGained(cause);
    }
    int gains = 0;
};

/** Counts the framework's focus callbacks, which the focus managers wait on in the background. */
struct FocusCallbacks : juce::FocusChangeListener
{
    FocusCallbacks() { juce::Desktop::getInstance().addFocusChangeListener(this); }
    ~FocusCallbacks() override { juce::Desktop::getInstance().removeFocusChangeListener(this); }
    void globalFocusChanged(juce::Component*) override { ++count; }
    int count = 0;
};

/** A panel: a caption that is not accessible, a container of containers of buttons, a button. */
struct FocusPanel
{
    FocusPanel()
    {
        window.setWantsKeyboardFocus(true);
        window.addChildComponent(root); // hidden until the test shows it
        root.setBounds(window.getLocalBounds());
        for (auto* c : std::initializer_list<juce::Component*>{&caption, &outer, &loose})
            root.addAndMakeVisible(c);
        caption.setAccessible(false);
        outer.setFocusContainerType(juce::Component::FocusContainerType::focusContainer);
        inner.setFocusContainerType(juce::Component::FocusContainerType::focusContainer);
        outer.addAndMakeVisible(inner);
        inner.addAndMakeVisible(first);
        inner.addAndMakeVisible(second);
        caption.setBounds(0, 0, 200, 20);
        outer.setBounds(0, 20, 200, 60);
        inner.setBounds(outer.getLocalBounds());
        first.setBounds(0, 0, 90, 30);
        second.setBounds(100, 0, 90, 30);
        loose.setBounds(0, 90, 90, 30);
    }

    /** Whether our window has held the display's focus without a break since watchFocus():
        test processes share one display, and a window another one opens takes the focus away,
        after which nothing of ours can take keyboard focus until it comes back. */
    bool keptFocus() { return focusWatch != nullptr && focusWatch->keptFocus(); }
    void watchFocus()
    {
        focusWatch = std::make_unique<zeltest::XFocusWatch>(zeltest::nativeWindowOf(window));
        focusWatch->start();
    }

    /** Shows the window and waits until it has the system's keyboard focus. */
    bool showWindow()
    {
        window.show();
        return zeltest::runMessageLoopUntil(
            [this]
            {
                window.grabKeyboardFocus();
                return window.hasKeyboardFocus(false);
            });
    }

    TestWindow window{200, 130};
    std::unique_ptr<zeltest::XFocusWatch> focusWatch;
    juce::Component root{"root"}, outer{"outer"}, inner{"inner"};
    juce::Label caption{"caption", "CLOCK"};
    CountingButton first{"first"}, second{"second"}, loose{"loose"};
};

} // namespace

TEST_F(WidgetTest, FirstFocusLandsInAContainersFirstButton)
{
    quorvel::RecordingShellPlatform platform;
    FocusPanel p;
    ComponentFocusManager focus(&p.root);
    ASSERT_TRUE(p.showWindow());
    p.watchFocus();
    EXPECT_FALSE(focus.isPolling()) << "the panel is not showing yet";

    p.root.setVisible(true);
    EXPECT_TRUE(focus.isPolling());
    focus.timerCallback();
    EXPECT_FALSE(focus.isPolling());
    EXPECT_TRUE(focus.hasPlacedFocus());
    EXPECT_TRUE(p.first.hasKeyboardFocus(false) || !p.keptFocus());
    EXPECT_EQ(p.caption.getExplicitFocusOrder(), 0) << "not accessible: not numbered";
    EXPECT_EQ(focus.getNextFocusOrder(), 1) << "the walk ended at the container";

    // Shown again: everything is numbered on from where it stopped, and focus stays put.
    p.root.setVisible(false);
    p.root.setVisible(true);
    p.loose.grabKeyboardFocus();
    focus.timerCallback();
    EXPECT_EQ(p.outer.getExplicitFocusOrder(), 1);
    EXPECT_EQ(p.loose.getExplicitFocusOrder(), 2);
    EXPECT_TRUE(p.loose.hasKeyboardFocus(false) || !p.keptFocus());

    focus.tryRegainFocus();
    EXPECT_TRUE(focus.isPolling());
    focus.timerCallback();
    EXPECT_TRUE(p.first.hasKeyboardFocus(false) || !p.keptFocus());
}

TEST_F(WidgetTest, FocusPollRunsOnlyWhileThePanelShows)
{
    quorvel::RecordingShellPlatform platform;
    FocusPanel p;
    ComponentFocusManager focus(&p.root);
    ASSERT_TRUE(p.showWindow());
    p.root.setVisible(true);
    ASSERT_TRUE(focus.isPolling());

    // Hidden, itself or through its window: no polling until it shows again.
    p.root.setVisible(false);
    EXPECT_FALSE(focus.isPolling());
    p.root.setVisible(true);
    EXPECT_TRUE(focus.isPolling());
    p.window.setVisible(false);
    EXPECT_FALSE(focus.isPolling());
    p.window.setVisible(true);
    EXPECT_TRUE(focus.isPolling());
    p.window.removeFromDesktop(); // nothing tells the panel: the next poll sees it
    focus.timerCallback();
    EXPECT_FALSE(focus.isPolling());
    EXPECT_FALSE(focus.hasPlacedFocus());

    // A panel moved into another window is followed there.
    TestWindow other(200, 130);
    other.addAndMakeVisible(p.root);
    other.show();
    EXPECT_TRUE(focus.isPolling());
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !focus.isPolling(); }));
    EXPECT_TRUE(focus.hasPlacedFocus());
    other.setVisible(false);
    EXPECT_FALSE(focus.isPolling());
    other.setVisible(true);
    EXPECT_TRUE(focus.isPolling());
    other.removeChildComponent(&p.root);
}

TEST_F(WidgetTest, BehindAnotherProgramTheFocusManagerWaitsWithoutPolling)
{
    quorvel::RecordingShellPlatform platform;
    platform.foreground = false;
    FocusPanel p;
    auto focus = std::make_unique<ComponentFocusManager>(&p.root);
    p.window.show();

    // Shown, or asked to place focus again, behind another program: no poll, a wait for our windows.
    p.root.setVisible(true);
    EXPECT_FALSE(focus->isPolling());
    EXPECT_TRUE(focus->isWaitingForActivation());
    focus->tryRegainFocus();
    EXPECT_FALSE(focus->isPolling());
    EXPECT_TRUE(focus->isWaitingForActivation());
    EXPECT_TRUE(ComponentFocusManager::getPollingPanels().isEmpty());

    // Hidden, it waits for nothing; shown again, for our windows again.
    p.root.setVisible(false);
    EXPECT_FALSE(focus->isWaitingForActivation());
    p.root.setVisible(true);
    EXPECT_TRUE(focus->isWaitingForActivation());

    // A poll that finds the program gone behind another one since it started ends there.
    platform.foreground = true;
    focus->tryRegainFocus();
    ASSERT_TRUE(focus->isPolling());
    EXPECT_EQ(ComponentFocusManager::getPollingPanels(), juce::Array<juce::Component*>{&p.root});
    EXPECT_FALSE(focus->isWaitingForActivation());
    platform.foreground = false;
    focus->timerCallback();
    EXPECT_FALSE(focus->isPolling());
    EXPECT_TRUE(focus->isWaitingForActivation());
    EXPECT_FALSE(focus->hasPlacedFocus());

    // A focus callback while still behind changes nothing; one with our window in front resumes the
    // poll, which places focus. (A window leaving the desktop sends the framework's focus callback.)
    const auto focusCallback = [&]
    {
        FocusCallbacks callbacks;
        TestWindow(10, 10).show();
        return zeltest::runMessageLoopUntil([&] { return callbacks.count > 0; });
    };
    ASSERT_TRUE(focusCallback());
    EXPECT_FALSE(focus->isPolling());
    EXPECT_TRUE(focus->isWaitingForActivation());
    platform.foreground = true;
    ASSERT_TRUE(focusCallback());
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return focus->hasPlacedFocus(); }));
    EXPECT_FALSE(focus->isPolling());
    EXPECT_FALSE(focus->isWaitingForActivation());

    // Its panel or itself gone while it waits: it stops waiting, and a later focus callback finds
    // nothing of it.
    platform.foreground = false;
    auto panel = std::make_unique<juce::Component>();
    ComponentFocusManager orphan(panel.get());
    p.root.addAndMakeVisible(*panel);
    ASSERT_TRUE(orphan.isWaitingForActivation());
    panel.reset();
    EXPECT_FALSE(orphan.isWaitingForActivation());
    focus->tryRegainFocus();
    ASSERT_TRUE(focus->isWaitingForActivation());
    focus.reset();
    EXPECT_TRUE(focusCallback());
}

namespace
{

/** Another program on the display that takes the X focus from our window and hands it back, as a
    window manager does on clicks. It reads the focus on connections of its own: a request on the
    program's connection could read the focus events into its queue, out of the framework's sight. */
struct OtherProgram
{
    OtherProgram() { xFocus.followFalls(); }

    /** Takes the focus; true once the framework has seen our window lose it. */
    bool bringToFront(FocusPanel& p)
    {
        return window.takeFocus() &&
               zeltest::runMessageLoopUntil(
                   [&] {
                       return xFocus.focusedWindow() != zeltest::nativeWindowOf(p.window) &&
                              !p.window.hasKeyboardFocus(true);
                   });
    }

    struct Activation
    {
        enum class Outcome
        {
            placed,
            /** A window of another test process took the display's focus before the panel had
                placed its own (the focus may have fallen to the root since, as that window left
                the screen). The framework reads focus events late, against wherever the focus
                is by then, and the panel places focus once: what follows tells nothing about the
                panel. */
            spoiled,
            /** The focus went anywhere else: to another window of ours, to the test's own foreign
                window, or to none, the pointer's root or the root, unless it fell there as a
                window of another test process left the screen. No other test process sets it
                there: a fault of ours or of the test. */
            misplaced,
            timedOut
        };
        Outcome outcome;
        /** What holds the X focus instead of our window, unless placed. */
        std::string focus;
    };

    /** Makes our window active and waits until the panel has placed its focus on the button. When
        another test process takes the focus meanwhile, the run is spoiled: giving it back would
        take turns with a sibling doing the same, and the framework, reading the focus events late,
        can miss both the loss and the return. */
    Activation activate(FocusPanel& p, ComponentFocusManager& focus, CountingButton& button)
    {
        using Outcome = Activation::Outcome;
        const auto ours = zeltest::nativeWindowOf(p.window);
        const auto gainsBefore = button.gains;
        const auto placed = [&]
        {
            return button.gains > gainsBefore && button.hasKeyboardFocus(false) && !focus.isPolling();
        };
        if (!window.giveFocusTo(ours))
            return {Outcome::timedOut, describe(xFocus.focus(), ours)};
        auto focused = zeltest::XFocusProbe::Focus{ours};
        zeltest::runMessageLoopUntil(
            [&]
            {
                if (placed())
                    return true;
                focused = xFocus.focus();
                return focused.window != ours;
            });
        if (placed())
            return {Outcome::placed, {}};
        if (focused.window == ours)
            return {Outcome::timedOut, describe(focused, ours)};
        return {byAnotherClient(focused, ours) ? Outcome::spoiled : Outcome::misplaced,
                describe(focused, ours)};
    }

    /** Whether the focus is on a window of a client other than ours (the framework's connection)
        and the test's foreign window, or fell to the root as such a window left: another test
        process's doing. */
    bool byAnotherClient(zeltest::XFocusProbe::Focus focused, unsigned long ours) const
    {
        return isAnotherClients(focused.window, ours) || isAnotherClients(focused.fellFrom, ours);
    }

    bool isAnotherClients(unsigned long w, unsigned long ours) const
    {
        const auto client = xFocus.clientOf(w);
        return client != 0 && !xFocus.isRoot(w) && client != xFocus.clientOf(ours) &&
               client != xFocus.clientOf(window.getWindow());
    }

    /** Where the focus is and whose that is, in words. */
    std::string describe(zeltest::XFocusProbe::Focus focused, unsigned long ours) const
    {
        if (focused.window == 0)
            return "no window" + describeFall(focused.fellFrom, ours);
        if (focused.window == 1)
            return "the pointer's root" + describeFall(focused.fellFrom, ours);
        if (xFocus.isRoot(focused.window))
            return "the root window " + hex(focused.window) + describeFall(focused.fellFrom, ours);
        return describeWindow(focused.window, ours);
    }

    std::string describeFall(unsigned long fellFrom, unsigned long ours) const
    {
        if (fellFrom == 0)
            return ", where a client set it";
        return ", where it fell as " + describeWindow(fellFrom, ours) + " left the screen";
    }

    std::string describeWindow(unsigned long w, unsigned long ours) const
    {
        if (w == ours)
            return "our window " + hex(w) + ", the panel's";
        const auto client = xFocus.clientOf(w);
        if (client == xFocus.clientOf(ours))
            return "window " + hex(w) + ", another one of ours";
        if (client == xFocus.clientOf(window.getWindow()))
            return "window " + hex(w) + ", the test's foreign one";
        return "window " + hex(w) + " of another client, " + hex(client);
    }

    static std::string hex(unsigned long id)
    {
        return "0x" + juce::String::toHexString(static_cast<juce::int64>(id)).toStdString();
    }

    zeltest::ForeignFocusWindow window;
    zeltest::XFocusProbe xFocus;
};

} // namespace

// One of our windows becomes active through the X server, as a window manager makes it active on a
// click: the framework's focus callback resumes the poll, which places focus and ends, whatever the
// window had focused before.
TEST_F(WidgetTest, OneOfOurWindowsBecomingActivePlacesTheFocusThatWaited)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    using Outcome = OtherProgram::Activation::Outcome;
    struct Behind
    {
        /** The button focus is due on; null when the set-up did not come about. */
        CountingButton* target = nullptr;
        /** Where another test process took the focus to, when it spoiled the set-up. */
        std::optional<std::string> spoiledBy;
    };
    struct Case
    {
        const char* name;
        /** Brings the panel to its wait behind the other program. */
        std::function<Behind(FocusPanel&, ComponentFocusManager&, OtherProgram&)> behind;
    };
    const Case cases[] = {
        {"a panel shown while the program is behind another",
         [](FocusPanel& p, ComponentFocusManager&, OtherProgram& other) -> Behind
         {
             p.window.show();
             EXPECT_TRUE(other.bringToFront(p));
             p.root.setVisible(true);
             return {&p.first, {}};
         }},
        // As at the end of a firmware transfer: the button that had focus is gone when the panel
        // asks for focus again.
        {"the focused button gone while the program is behind another",
         [](FocusPanel& p, ComponentFocusManager& focus, OtherProgram& other) -> Behind
         {
             p.window.show();
             p.root.setVisible(true);
             const auto first = other.activate(p, focus, p.first);
             if (first.outcome == Outcome::spoiled)
                 return {nullptr, first.focus};
             if (first.outcome != Outcome::placed)
             {
                 ADD_FAILURE() << "the first focus never landed; the X focus is on " << first.focus;
                 return {};
             }
             EXPECT_TRUE(other.bringToFront(p));
             p.first.setVisible(false);
             focus.tryRegainFocus();
             return {&p.second, {}};
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A spoiled run proves nothing either way: the case runs afresh. Anything else ends it.
        std::optional<std::string> spoiledBy;
        int runs = 0;
        do
        {
            OtherProgram other;
            FocusPanel p;
            ComponentFocusManager focus(&p.root);
            const auto behind = c.behind(p, focus, other);
            spoiledBy = behind.spoiledBy;
            if (behind.target == nullptr)
                continue;
            EXPECT_FALSE(focus.isPolling());
            EXPECT_TRUE(focus.isWaitingForActivation());

            const auto result = other.activate(p, focus, *behind.target);
            if (result.outcome == Outcome::spoiled)
            {
                spoiledBy = result.focus;
                continue;
            }
            EXPECT_TRUE(result.outcome == Outcome::placed)
                << "the focus never landed on " << behind.target->getName() << "; the X focus is on "
                << result.focus;
            EXPECT_TRUE(focus.hasPlacedFocus());
            EXPECT_FALSE(focus.isWaitingForActivation());
        } while (spoiledBy && ++runs < 20);
        EXPECT_FALSE(spoiledBy.has_value())
            << "other test processes took the focus in every run, the last time to " << *spoiledBy;
    }
}

TEST_F(WidgetTest, FocusManagerOutlivingItsPanelIsHarmless)
{
    auto root = std::make_unique<juce::Component>();
    juce::Component parent;
    parent.addAndMakeVisible(*root);
    ComponentFocusManager focus(root.get());
    root.reset();
    focus.tryRegainFocus();
    focus.timerCallback();
    EXPECT_FALSE(focus.isPolling());
    parent.setVisible(true);
    EXPECT_FALSE(focus.isPolling());
}
