/*
 * Drives the two-phase showing and hiding of a strip's input controls by hand and checks the state
 * between the phases. One phase animates the height of the controls' flex item, the other fades
 * their alpha in the desktop's animator, and a timer callback leads from the first to the second:
 * showing opens then fades, hiding fades then closes. The tests finish each phase themselves, with
 * manual time and a tick for the height, a cancelled animation for the fade and a direct call for
 * the timer.
 */
#include <gtest/gtest.h>

#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "ui/console/ModernChannelStripComponent.h"
#include "utility/AnimationClock.h"
#include "utility/FlexItemAnimator.h"

namespace
{

// The two heights add up to 420, less than the 500 the strip is given, so the flex box has no
// reason to shrink an item and the expected bounds are exact.
constexpr int faderGroupHeight = 300;
constexpr int inputControlsHeight = 120;

/** The least a strip is: a fader group in item 0, laid out by the base's box. */
class BareStrip : public ModernChannelStripComponent
{
public:
    explicit BareStrip(bool inputControlsVisible)
        : ModernChannelStripComponent("Bare Strip", inputControlsVisible)
    {
        addAndMakeVisible(faders);
        // The faders have to go in before a custom component is added, as the tests look for that
        // one at index 1 and at y = 300, right below them.
        flexBox.flexBox.items.add(juce::FlexItem(faders).withWidth(100.0f).withHeight(faderGroupHeight));
        setSize(100, 500);
    }

    void setMixNodeView(int) override {}
    void showChannelInfo(bool) override {}
    void resized() override { flexBox.layOut(getLocalBounds()); }

    // Takes the place of the timer running out, so that a test chooses when the second phase
    // starts instead of waiting for it.
    void runSecondPhase() { timerCallback(); }
    bool secondPhasePending() const { return isCustomComponentPhasePending(); }
    const juce::FlexItem& customItem() { return flexBox.flexBox.items.getReference(customItemIndex); }

    void giveLoopbackIndicator()
    {
        loopbackIndicator = std::make_unique<juce::Component>("icon");
        // Added without being made visible, so the test can see that the strip's own call shows
        // it.
        addChildComponent(*loopbackIndicator);
        loopbackIndicator->setBounds(70, 10, 20, 20);
    }
    void setLoopbackFlag(bool on) { loopbackIndicatorVisible = on; }
    juce::Component& icon() { return *loopbackIndicator; }

    juce::Component faders;
};

std::unique_ptr<juce::Component> inputControls()
{
    auto controls = std::make_unique<juce::Component>("input controls");
    controls->setSize(100, inputControlsHeight);
    return controls;
}

class StripBaseTest : public zeltest::AssertionFreeTest
{
protected:
    // The desktop's animator is shared and outlives the test, so fades left running are dropped
    // here; false leaves the components where they are.
    ~StripBaseTest() override { desktopAnimator().cancelAllAnimations(false); }

    static juce::ComponentAnimator& desktopAnimator() { return juce::Desktop::getInstance().getAnimator(); }
    static utility::FlexItemAnimator& flexAnimator() { return *utility::FlexItemAnimator::getInstance(); }

    /** Lets the flex-item animations run out. */
    void finishFlexAnimations()
    {
        // The 20 ms past the opening time put a height animation that has just started beyond its
        // end, so the single tick below finishes it.
        time.advance(ModernChannelStripComponent::customOpenMs + 20);
        flexAnimator().timerCallback();
        ASSERT_FALSE(flexAnimator().isAnimating());
    }

    /** Brings a running fade to its end at once. */
    static void finishFade(juce::Component& component)
    {
        // True jumps to the final alpha. With no fade running this does nothing, so the tests
        // check isAnimating or the alpha as well.
        desktopAnimator().cancelAnimation(&component, true);
    }

    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel16};
    utility::AnimationClock::ManualTime time;
};

//==============================================================================
TEST_F(StripBaseTest, InputControlsAddedTakeTheirHeightOrNoneWhenHidden)
{
    for (const bool visible : {true, false})
    {
        SCOPED_TRACE(visible ? "shown" : "hidden");
        BareStrip strip(visible);
        strip.addCustomComponent(inputControls());
        auto* controls = strip.getCustomComponent();
        ASSERT_NE(controls, nullptr);
        EXPECT_EQ(controls->getParentComponent(), &strip);
        EXPECT_TRUE(controls->isVisible());
        EXPECT_EQ(strip.customItem().associatedComponent, controls);
        // The component arrives 120 high in both rounds; when hidden it is squeezed to 0 and made
        // transparent but stays a visible child.
        EXPECT_EQ(strip.customItem().height, visible ? inputControlsHeight : 0);
        EXPECT_EQ(controls->getBounds(),
                  juce::Rectangle<int>(0, faderGroupHeight, 100, visible ? inputControlsHeight : 0));
        EXPECT_EQ(controls->getAlpha(), visible ? 1.0f : 0.0f);
    }
}

TEST_F(StripBaseTest, ShowingOpensTheSpaceFirstAndThenFadesTheControlsIn)
{
    BareStrip strip(false);
    strip.addCustomComponent(inputControls());
    auto& controls = *strip.getCustomComponent();

    strip.setCustomComponentVisibility(true);
    EXPECT_TRUE(strip.getCustomComponentVisibility());
    EXPECT_TRUE(strip.secondPhasePending());
    EXPECT_EQ(flexAnimator().getFlexItemTargetHeight(&strip.getFlexBox(), 1), inputControlsHeight);
    EXPECT_FALSE(desktopAnimator().isAnimating(&controls));
    finishFlexAnimations();
    EXPECT_EQ(controls.getBounds(), juce::Rectangle<int>(0, faderGroupHeight, 100, inputControlsHeight));
    EXPECT_EQ(controls.getAlpha(), 0.0f);

    strip.runSecondPhase();
    EXPECT_FALSE(strip.secondPhasePending());
    EXPECT_TRUE(desktopAnimator().isAnimating(&controls));
    finishFade(controls);
    EXPECT_EQ(controls.getAlpha(), 1.0f);
    EXPECT_EQ(controls.getHeight(), inputControlsHeight);

    // Showing what is shown does nothing.
    strip.setCustomComponentVisibility(true);
    EXPECT_FALSE(strip.secondPhasePending());
    EXPECT_FALSE(flexAnimator().isAnimating());
}

TEST_F(StripBaseTest, HidingFadesTheControlsOutFirstAndThenClosesTheSpace)
{
    BareStrip strip(true);
    strip.addCustomComponent(inputControls());
    auto& controls = *strip.getCustomComponent();

    strip.setCustomComponentVisibility(false);
    EXPECT_TRUE(strip.secondPhasePending());
    EXPECT_TRUE(desktopAnimator().isAnimating(&controls));
    // The space must stay open while the controls fade, or they would be squashed in plain view.
    EXPECT_FALSE(flexAnimator().isAnimating());
    finishFade(controls);
    EXPECT_EQ(controls.getAlpha(), 0.0f);
    EXPECT_TRUE(controls.isVisible()) << "left visible, so that showing it again is a fade in";

    strip.runSecondPhase();
    EXPECT_EQ(flexAnimator().getFlexItemTargetHeight(&strip.getFlexBox(), 1), 0.0f);
    finishFlexAnimations();
    EXPECT_EQ(controls.getHeight(), 0);
    EXPECT_EQ(strip.customItem().height, 0.0f);

    // And back: the controls come back at their height and fully opaque.
    strip.setCustomComponentVisibility(true);
    finishFlexAnimations();
    strip.runSecondPhase();
    finishFade(controls);
    EXPECT_EQ(controls.getBounds(), juce::Rectangle<int>(0, faderGroupHeight, 100, inputControlsHeight));
    EXPECT_EQ(controls.getAlpha(), 1.0f);
}

// Two opposite calls come before the one second phase, which has to follow the later call.
// Starting shown, hide then show must end in a fade in at height 120; starting hidden, show then
// hide must end with the space closed to 0.
TEST_F(StripBaseTest, TheLastCallBeforeTheSecondPhaseDecidesIt)
{
    for (const bool startShown : {true, false})
    {
        SCOPED_TRACE(startShown ? "hidden and shown again" : "shown and hidden again");
        BareStrip strip(startShown);
        strip.addCustomComponent(inputControls());
        auto& controls = *strip.getCustomComponent();

        strip.setCustomComponentVisibility(!startShown);
        strip.setCustomComponentVisibility(startShown);
        EXPECT_TRUE(strip.secondPhasePending());
        finishFlexAnimations();
        // Ends the first phase's fade where it is, so that a fade seen after the second phase can
        // only have been started by it.
        desktopAnimator().cancelAnimation(&controls, false);

        strip.runSecondPhase();
        if (startShown)
        {
            // The fade in: the space is still open.
            EXPECT_TRUE(desktopAnimator().isAnimating(&controls));
            EXPECT_FALSE(flexAnimator().isAnimating());
            finishFade(controls);
            EXPECT_EQ(controls.getAlpha(), 1.0f);
            EXPECT_EQ(controls.getHeight(), inputControlsHeight);
        }
        else
        {
            // The close: the space goes.
            EXPECT_FALSE(desktopAnimator().isAnimating(&controls));
            finishFlexAnimations();
            EXPECT_EQ(controls.getHeight(), 0);
        }
    }
}

TEST_F(StripBaseTest, ReplacedInputControlsLeaveNoItemBehind)
{
    BareStrip strip(true);
    strip.addCustomComponent(inputControls());
    auto second = inputControls();
    // A height other than 120 tells the replacement's layout apart from the first component's.
    second->setSize(100, 80);
    auto* replacement = second.get();
    strip.addCustomComponent(std::move(second));

    // Faders and replacement make two; an item left over from the first controls would make three.
    ASSERT_EQ(strip.getFlexBox().flexBox.items.size(), 2);
    EXPECT_EQ(strip.customItem().associatedComponent, replacement);
    EXPECT_EQ(strip.getNumChildComponents(), 2);
    // Laying out again touches only living components (the sanitiser would see the old one).
    strip.setSize(100, 480);
    EXPECT_EQ(replacement->getBounds(), juce::Rectangle<int>(0, faderGroupHeight, 100, 80));
}

TEST_F(StripBaseTest, TheLoopbackIconFadesWithTheFlag)
{
    BareStrip strip(false);
    strip.setCustomComponentVisibility(true);
    EXPECT_FALSE(strip.secondPhasePending()) << "nothing to show yet";
    strip.setLoopbackIndicatorVisibility(); // no icon: nothing to do

    strip.giveLoopbackIndicator();
    strip.setLoopbackFlag(true);
    strip.setLoopbackIndicatorVisibility();
    EXPECT_TRUE(strip.icon().isVisible());
    EXPECT_TRUE(desktopAnimator().isAnimating(&strip.icon()));
    finishFade(strip.icon());
    EXPECT_EQ(strip.icon().getAlpha(), 1.0f);

    strip.setLoopbackFlag(false);
    strip.setLoopbackIndicatorVisibility();
    // The icon is invisible as soon as the call returns, whereas the input controls stay visible
    // at alpha 0.
    EXPECT_FALSE(strip.icon().isVisible());
}

} // namespace
