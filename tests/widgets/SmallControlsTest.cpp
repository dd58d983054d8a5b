/*
 * Builds small controls without a window, gives them a size, changes their state and reads back
 * titles, bounds and pixels. Painting goes through one helper that returns an image for the pixel
 * checks. The fixture installs its look-and-feel as the default before a test body runs, so the
 * controls draw and find colours through it. The animation is advanced by direct timer calls; only
 * the posted click needs the message loop.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WidgetTestSupport.h"
#include "support/Snapshot.h"
#include "ui/controls/AnimatedLinkButton.h"
#include "ui/controls/IndicatorLED.h"
#include "ui/controls/ModernGroupComponent.h"
#include "ui/controls/ModernLinkButton.h"
#include "ui/controls/ModernToggleButton.h"

using widgettest::WidgetTest;
using zeltest::pixelArgb;

namespace
{

// The image is filled through the reference parameter. EXPECT is needed here because ASSERT cannot
// be used in a function that returns a value.
juce::Image paint(juce::Component& component)
{
    juce::Image image;
    EXPECT_EQ(lnftest::paintCountingNonFinite(component, image), 0);
    return image;
}

} // namespace

TEST_F(WidgetTest, LinkButtonTitlesFollowTheMode)
{
    ModernLinkButton link("MIC 1 + MIC 2");
    auto& button = link.getButton();
    EXPECT_EQ(link.getName(), "Modern Link Button");
    EXPECT_EQ(button.getName(), "Link Button");
    EXPECT_EQ(button.getTitle(), "MIC 1 + MIC 2 link");
    EXPECT_FALSE(button.getClickingTogglesState()) << "the owner switches the mode";
    EXPECT_EQ(button.findColour(juce::TextButton::buttonColourId),
              lnf.findColour(CustomColourIds::panelBackgroundColourId));

    struct Case
    {
        ModernLinkButton::linkButtonMode mode;
        const char* title;
        juce::String description;
    };
    // In mono the title joins both channel names; in stereo it has only the first, while the
    // description still names both.
    const Case cases[] = {
        {ModernLinkButton::mono, "MIC 1 + MIC 2 link",
         "Mono Button. MIC 1 + MIC 2 are in mono mode. Toggle this button to join them in stereo mode."},
        {ModernLinkButton::stereo, "MIC 1 link",
         "Stereo Button. MIC 1 + MIC 2 are in stereo mode. Toggle this button to split them in mono mode."},
    };
    for (const auto& c : cases)
    {
        link.updateButtonTitleAndDesription(c.mode, "MIC 1", "MIC 2");
        EXPECT_EQ(button.getTitle(), c.title);
        EXPECT_EQ(button.getDescription(), c.description);
    }

    link.setSize(140, 30);
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(50, 0, 40, 30));

    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_FALSE(button.isLit()) << "its toggle state never lights it";
}

TEST_F(WidgetTest, LinkBracketButtonShowsTheChainOfItsArtFile)
{
    AnimatedLinkButton link("MIC 1", juce::Colours::black);
    link.setSize(400, 300);
    auto& button = link.getLinkButton();
    // The rectangle below is worked out for this width: 210 / 4 = 52.5 and 210 / 2 = 105.
    ASSERT_EQ(button.getWidth(), 210);
    const auto image = paint(button);
    const auto chain = button.findColour(juce::TextButton::textColourOffId).getARGB();

    // ChainLink.svg (82.4 x 107.8): a link at the top left and one at the bottom right, each a ring
    // 10 wide around a hole, fitted into the middle half of the button.
    const auto toButton = juce::RectanglePlacement(juce::RectanglePlacement::centred)
                              .getTransformToFit({0.0f, 0.0f, 82.4f, 107.8f}, {52.5f, 52.5f, 105.0f, 105.0f});
    struct Probe
    {
        const char* what;
        juce::Point<float> inArt;
        bool filled;
    };
    // The bottom probes mirror the top ones through the art's centre: 82.4 - 5 = 77.4 and 107.8 -
    // 33 = 74.8. Height limits the scale to 105 / 107.8 = 0.974, so the art starts near x = 64.9
    // and the first probe lands on pixel (69, 84), midway across the ring.
    const Probe probes[] = {
        {"top link, left side of its ring", {5.0f, 33.0f}, true},
        {"top link, its hole", {26.0f, 33.0f}, false},
        {"bottom link, right side of its ring", {77.4f, 74.8f}, true},
        {"bottom link, its hole", {56.4f, 74.8f}, false},
        {"beside both links", {75.0f, 20.0f}, false},
    };
    for (const auto& probe : probes)
    {
        const auto at = probe.inArt.transformedBy(toButton).toInt();
        EXPECT_EQ(pixelArgb(image, at.x, at.y) == chain, probe.filled) << probe.what;
    }
    zeltest::writeSnapshot(link, "controls-link-bracket-chain");
}

TEST_F(WidgetTest, LinkBracketFillsFromTheMiddleAndFadesOnUnlinking)
{
    const auto grey = juce::Colour(AnimatedLinkButton::bracketGreyArgb).getARGB();
    const auto white = juce::Colours::white.getARGB();
    AnimatedLinkButton link("MIC 1", juce::Colours::black);
    link.setSize(200, 41); // the bracket's line lies on pixel row 20
    // Both columns lie left of the button, which starts at x = 86. A band growing outwards from
    // the middle reaches 75 before 30.
    const int row = 20, nearEdge = 30, nearMiddle = 75;
    int clicks = 0, toggles = 0;
    link.onLinkButtonClicked = [&]
    {
        ++clicks;
    };
    link.getLinkButton().onStateChange = [&]
    {
        ++toggles;
    };

    EXPECT_EQ(link.getLinkButton().getBounds(), juce::Rectangle<int>(86, 6, 28, 28));
    EXPECT_EQ(pixelArgb(paint(link), nearMiddle, row), grey) << "unlinked at rest";

    link.setState(false, juce::sendNotificationSync);
    EXPECT_FALSE(link.isAnimating()) << "the same state does nothing";
    EXPECT_EQ(toggles, 0);

    link.setState(true, juce::sendNotificationSync);
    EXPECT_TRUE(link.getState());
    EXPECT_TRUE(link.getToggleState());
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(link.getLinkButton().getDescription(), "linked");
    EXPECT_EQ(pixelArgb(paint(link), nearMiddle, row), grey) << "no white yet";

    // Direct calls make the progress depend on the tick count alone, as no messages are dispatched
    // before the click at the end.
    for (int i = 0; i < 5; ++i)
        link.timerCallback();
    auto image = paint(link);
    EXPECT_EQ(pixelArgb(image, nearMiddle, row), white) << "the white band has grown past here";
    EXPECT_EQ(pixelArgb(image, nearEdge, row), grey) << "but not out to here";

    // Counts on from the five ticks already made. The cap of 20 turns an animation that never
    // stops into a failure instead of a hang.
    int ticks = 5;
    while (link.isAnimating() && ticks < 20)
    {
        link.timerCallback();
        ++ticks;
    }
    EXPECT_GE(ticks, 9);
    EXPECT_LE(ticks, 10);
    EXPECT_EQ(link.getAnimationProgress(), 1.0f);
    EXPECT_EQ(pixelArgb(paint(link), nearEdge, row), white);

    link.setState(true, juce::sendNotificationSync);
    EXPECT_FALSE(link.isAnimating());

    // Unlinking: the whole bracket turns white and fades to grey within 40 % of the animation.
    link.setState(false, juce::dontSendNotification);
    EXPECT_EQ(link.getLinkButton().getDescription(), "not linked");
    EXPECT_EQ(pixelArgb(paint(link), nearEdge, row), white);
    // Two ticks of about ten are 20 % of the run, halfway through the fade; the next two reach its
    // end at 40 %.
    link.timerCallback();
    link.timerCallback();
    const auto midway = pixelArgb(paint(link), nearEdge, row);
    EXPECT_NE(midway, white);
    EXPECT_NE(midway, grey);
    for (int i = 0; i < 2; ++i)
        link.timerCallback();
    EXPECT_EQ(pixelArgb(paint(link), nearEdge, row), grey);

    // A click asks the owner and leaves the state to it.
    const int clicksBefore = clicks;
    // triggerClick posts a message instead of clicking at once, so the loop must run before the
    // handler is called. A click that toggled by itself would leave the state true.
    link.getLinkButton().triggerClick();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return clicks == clicksBefore + 1; }));
    EXPECT_FALSE(link.getToggleState());
}

TEST_F(WidgetTest, LedShowsItsStateColourAndNothingWithoutOne)
{
    IndicatorLED led({{1, juce::Colours::limegreen}});
    EXPECT_EQ(led.getName(), "Indicator LED Compoent");
    led.setSize(30, 30);
    led.addState(2, juce::Colour(juce::Colours::red));
    // State 1 already has limegreen from the constructor, and the cases expect the first colour to
    // stay.
    led.addState(1, juce::Colour(juce::Colours::blue));

    struct Case
    {
        int state;
        juce::uint32 centre;
    };
    // A centre of 0 means nothing may be drawn. States 0 and 5 were never added, yet getState must
    // still return them.
    const Case cases[] = {
        {0, 0u}, {1, juce::Colours::limegreen.getARGB()}, {2, juce::Colours::red.getARGB()}, {5, 0u}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        led.setState(c.state);
        EXPECT_EQ(led.getState(), c.state);
        const auto image = paint(led);
        if (c.centre == 0u)
        {
            EXPECT_FALSE(lnftest::hasInk(image, image.getBounds(), juce::Colours::transparentBlack));
            continue;
        }
        // The dot under its own glow keeps its colour, give or take the blending's rounding.
        const auto centre = image.getPixelAt(15, 15), expected = juce::Colour(c.centre);
        EXPECT_EQ(centre.getAlpha(), 255);
        EXPECT_NEAR(centre.getRed(), expected.getRed(), 2);
        EXPECT_NEAR(centre.getGreen(), expected.getGreen(), 2);
        EXPECT_NEAR(centre.getBlue(), expected.getBlue(), 2);
        // From the centre at (15, 15), y = 8 is 7 pixels away and y = 3 is 12; the corner is about
        // 21 away.
        EXPECT_LT(image.getPixelAt(15, 3).getAlpha(), image.getPixelAt(15, 8).getAlpha())
            << "the glow fades out";
        EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << "and is gone beyond half the width";
    }
}

TEST_F(WidgetTest, ToggleAndGroupDrawOnlyUnderTheirLookAndFeel)
{
    ModernToggleButton toggle(juce::Colours::black, "Optical");
    toggle.setToggleState(true, juce::dontSendNotification);
    toggle.setSize(160, 30);
    ModernGroupComponent group(true, "group", "CLOCK SOURCE");
    group.setSize(200, 100);
    EXPECT_TRUE(group.isFilled());
    EXPECT_EQ(toggle.getBodyColour(), juce::Colours::black);

    juce::LookAndFeel_V4 otherStyle;
    for (auto* c : {static_cast<juce::Component*>(&toggle), static_cast<juce::Component*>(&group)})
    {
        SCOPED_TRACE(c->getName());
        EXPECT_TRUE(lnftest::hasInk(paint(*c), c->getLocalBounds(), juce::Colours::transparentBlack));
        c->setLookAndFeel(&otherStyle);
        EXPECT_FALSE(lnftest::hasInk(paint(*c), c->getLocalBounds(), juce::Colours::transparentBlack));
        // Returns to the default style, because otherStyle is destroyed before the two controls
        // and must not be in use by then.
        c->setLookAndFeel(nullptr);
    }

    // The group shows a caption set after construction.
    group.setText("");
    // With no caption, pixel (20, 20) shows the group's fill. Taking that as the background leaves
    // only the caption to count as ink.
    const auto blank = paint(group);
    group.setText("SYNC");
    EXPECT_TRUE(lnftest::hasInk(paint(group), {12, 12, 60, 20}, juce::Colour(blank.getPixelAt(20, 20))));
}
