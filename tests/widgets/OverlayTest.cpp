/*
 * Checks an overlay that fades in over a still picture of a window's content, holds a pause on the
 * meter clock while it is up, and gives the pause back when its fade-out ends or it is destroyed.
 * The tests call the overlay's timer callback by hand, ten calls for a full fade, so they can look
 * at exact steps. Pauses are counted as a difference from the fixture's start, not as an absolute
 * number. The last test covers an edge shade that lets clicks through to the component below.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WidgetTestSupport.h"
#include "support/Snapshot.h"
#include "ui/controls/MeterTimer.h"
#include "ui/controls/OverlayComponent.h"
#include "ui/controls/ViewPortFadeOverlay.h"

using widgettest::TestWindow;
using widgettest::WidgetTest;
using zeltest::pixelArgb;

namespace
{

struct Filled : juce::Component
{
    // Declared opaque, which holds only because paint fills the whole area.
    explicit Filled(juce::Colour c) : colour(c) { setOpaque(true); }
    void paint(juce::Graphics& g) override { g.fillAll(colour); }
    juce::Colour colour;
};

/** A window's content with overlays laid over it, and the meter clock's pauses counted from here. */
struct OverlayFixture
{
    OverlayFixture()
    {
        window.addAndMakeVisible(content);
        content.setBounds(window.getLocalBounds());
    }

    // The caller owns the overlay and must let go of it before the fixture ends, since its
    // callback captures the fixture and it points at the content.
    std::unique_ptr<OverlayComponent> makeOverlay()
    {
        auto overlay = std::make_unique<OverlayComponent>(&content, juce::Colour(0xe9000000));
        overlay->setActiveStateChangedCallback([this](bool active) { reports.add(active ? "up" : "down"); });
        // Added after the content, so it lies on top of it; the equal bounds make it cover the
        // content fully.
        window.addAndMakeVisible(*overlay);
        overlay->setBounds(window.getLocalBounds());
        return overlay;
    }

    int pausesAdded() const { return MeterTimer::getInstance()->getPauseCount() - pausesBefore; }

    static void fade(OverlayComponent& overlay, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            overlay.timerCallback();
    }

    TestWindow window{200, 120};
    Filled content{juce::Colour(0xff2080c0)};
    juce::StringArray reports;
    // Read while the fixture is built, so it must exist before an overlay is activated, or that
    // overlay's pause would be missing from the difference.
    const int pausesBefore = MeterTimer::getInstance()->getPauseCount();
};

} // namespace

TEST_F(WidgetTest, OverlayFreezesTheMetersUntilItsFadeOutEnds)
{
    OverlayFixture f;
    auto overlay = f.makeOverlay();
    EXPECT_EQ(overlay->getName(), "Overlay Component");
    EXPECT_TRUE(overlay->isOpaque());

    overlay->setActive(true);
    // The pause is taken at activation, before the first fade step, whereas the report waits for
    // the fade to finish.
    EXPECT_EQ(f.pausesAdded(), 1);
    EXPECT_FALSE(MeterTimer::getInstance()->isRunning());
    EXPECT_NE(f.content.getCachedComponentImage(), nullptr) << "the content is drawn from a picture";
    OverlayFixture::fade(*overlay, 9);
    EXPECT_TRUE(f.reports.isEmpty());
    OverlayFixture::fade(*overlay, 1);
    // An exact comparison: a level made by just adding 0.1 ten times in double precision would end
    // at 0.9999999999999999 and fail.
    EXPECT_EQ(overlay->getFadeLevel(), 1.0);
    EXPECT_FALSE(overlay->isFading());
    EXPECT_EQ(f.reports.joinIntoString(","), "up");

    // Activating again runs the fade timer and reports again, without a second pause.
    overlay->setActive(true);
    EXPECT_TRUE(overlay->isFading());
    // The level is already full, so a single tick ends this fade and sends the second report.
    OverlayFixture::fade(*overlay, 1);
    EXPECT_EQ(f.reports.joinIntoString(","), "up,up");
    EXPECT_EQ(f.pausesAdded(), 1);

    overlay->setActive(false);
    OverlayFixture::fade(*overlay, 9);
    EXPECT_EQ(f.pausesAdded(), 1) << "still frozen while fading out";
    OverlayFixture::fade(*overlay, 1);
    EXPECT_EQ(f.pausesAdded(), 0);
    EXPECT_TRUE(MeterTimer::getInstance()->areMetersActive());
    EXPECT_EQ(f.content.getCachedComponentImage(), nullptr);
    EXPECT_EQ(f.reports.joinIntoString(","), "up,up,down");

    // Leaving again gives nothing back twice.
    overlay->setActive(false);
    OverlayFixture::fade(*overlay, 1);
    overlay.reset();
    EXPECT_EQ(f.pausesAdded(), 0);
}

TEST_F(WidgetTest, MetersResumeWhenAnActiveOverlayIsDestroyed)
{
    struct Case
    {
        const char* what;
        int ticksBeforeDestroying;
        bool fadingOut;
    };
    const Case cases[] = {
        {"while fading in", 3, false},
        {"fully up", 10, false},
        {"while fading out", 4, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OverlayFixture f;
        auto overlay = f.makeOverlay();
        overlay->setActive(true);
        OverlayFixture::fade(*overlay, c.ticksBeforeDestroying);
        // Four ticks up and two down leave the overlay at about 0.2, still fading, so it still
        // holds its pause when it is destroyed.
        if (c.fadingOut)
        {
            overlay->setActive(false);
            OverlayFixture::fade(*overlay, 2);
        }
        EXPECT_EQ(f.pausesAdded(), 1);
        overlay.reset();
        EXPECT_EQ(f.pausesAdded(), 0);
        // The content outlives the overlay, so the picture must go with it; otherwise the content
        // would keep being drawn from the picture.
        EXPECT_EQ(f.content.getCachedComponentImage(), nullptr);
    }
}

TEST_F(WidgetTest, TwoOverlaysEachGiveBackTheirOwnPause)
{
    OverlayFixture f;
    auto first = f.makeOverlay(), second = f.makeOverlay();
    first->setActive(true);
    second->setActive(true);
    EXPECT_EQ(f.pausesAdded(), 2);

    first.reset();
    EXPECT_EQ(f.pausesAdded(), 1);
    EXPECT_FALSE(MeterTimer::getInstance()->areMetersActive()) << "the other page is still up";

    second->setActive(false);
    // The second overlay was never ticked after activation, so its level is still 0 and one tick
    // completes the fade-out.
    OverlayFixture::fade(*second, 1);
    EXPECT_EQ(f.pausesAdded(), 0);
    second.reset();
    EXPECT_EQ(f.pausesAdded(), 0);
}

TEST_F(WidgetTest, BackArrowFadesInWithTheOverlay)
{
    OverlayFixture f;
    auto overlay = f.makeOverlay();
    int backs = 0;
    auto& back = overlay->getBackButton();
    EXPECT_EQ(back.getName(), "Overlay Back Button");
    EXPECT_EQ(back.getDescription(), "Toggle this button to return to the mixer window");

    // Without a callback set, a click must simply do nothing.
    back.clicked(juce::ModifierKeys());
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(overlay->getNumChildComponents(), 0) << "not added before its callback";

    overlay->setBackButtonCallback([&] { ++backs; });
    EXPECT_EQ(back.getBounds(), juce::Rectangle<int>(10, 10, 40, 40));
    EXPECT_EQ(back.getAlpha(), 0.0f);
    overlay->setActive(true);
    for (int i = 1; i <= 10; ++i)
    {
        overlay->timerCallback();
        // The allowance is one 8-bit step: at the first tick 0.1 is 25.5 of 255, which can only be
        // kept as 25 or 26.
        EXPECT_NEAR(back.getAlpha(), static_cast<float>(i) / 10.0f, 1.0f / 255.0f); // kept in 8 bits
    }

    back.triggerClick();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return backs == 1; }));
    EXPECT_FALSE(back.getToggleState()) << "clicking does not toggle it";
    overlay->setActive(false);
    // Four steps down from full leave 0.6, so the arrow also follows the fade on the way out.
    OverlayFixture::fade(*overlay, 4);
    EXPECT_NEAR(back.getAlpha(), 0.6f, 1.0f / 255.0f);
}

TEST_F(WidgetTest, OverlayTintsAFrozenPictureOfTheContent)
{
    OverlayFixture f;
    auto overlay = f.makeOverlay();
    const auto probe = juce::Point<int>(150, 90);
    juce::Image image;
    lnftest::paintCountingNonFinite(f.window, image);
    EXPECT_EQ(pixelArgb(image, probe.x, probe.y), f.content.colour.getARGB()) << "clear before it fades";

    overlay->setActive(true);
    OverlayFixture::fade(*overlay, 10);
    lnftest::paintCountingNonFinite(f.window, image);
    const auto tinted = image.getPixelAt(probe.x, probe.y);
    // The tint's alpha is 0xe9, or 233, so 22 of 255 parts of the content show through: green 128
    // becomes about 11. The tolerance of 1 below covers rounding that differs between the two
    // calculations.
    const auto expected = f.content.colour.overlaidWith(juce::Colour(0xe9000000));
    EXPECT_NEAR(tinted.getRed(), expected.getRed(), 1);
    EXPECT_NEAR(tinted.getGreen(), expected.getGreen(), 1);
    EXPECT_NEAR(tinted.getBlue(), expected.getBlue(), 1);

    // Without a content to cover: black, and the state is reported at once.
    OverlayComponent bare(nullptr, juce::Colours::red);
    juce::StringArray reports;
    bare.setActiveStateChangedCallback([&](bool active) { reports.add(active ? "up" : "down"); });
    bare.setSize(20, 20);
    bare.setActive(true);
    EXPECT_EQ(reports.joinIntoString(","), "up");
    EXPECT_FALSE(bare.isFading());
    // This one pause belongs to the first overlay, which is still up; the one without content adds
    // none.
    EXPECT_EQ(f.pausesAdded(), 1);
    lnftest::paintCountingNonFinite(bare, image);
    // Black although the overlay was given red: with no content to cover, the tint colour is not
    // used.
    EXPECT_EQ(pixelArgb(image, 10, 10), 0xff000000u);
}

TEST_F(WidgetTest, EdgeShadeTakesNoClicks)
{
    juce::Component scroller;
    // A plain component starts out invisible, and getComponentAt finds nothing in an invisible
    // one.
    scroller.setBounds(0, 0, 200, 100);
    scroller.setVisible(true);
    juce::TextButton below("below");
    ViewPortFadeOverlay shade;
    scroller.addAndMakeVisible(below);
    // Added last and therefore on top, so the lookup can only reach the button if the shade turns
    // the hit down.
    scroller.addAndMakeVisible(shade);
    below.setBounds(scroller.getLocalBounds());
    shade.setBounds(0, 0, ViewPortFadeOverlay::shadeWidth, 100);

    EXPECT_EQ(shade.getName(), "ViewPortFadeOverlay");
    // The point tells something only while shadeWidth is more than 10; otherwise it would lie
    // beside the shade.
    EXPECT_EQ(scroller.getComponentAt(10, 50), &below);
    EXPECT_EQ(shade.getGradient().getColourAtPosition(0.0), juce::Colour(0x00000000u));
    EXPECT_EQ(shade.getGradient().getColourAtPosition(1.0), juce::Colour(0x70000000u));

    // The zel style draws no shade.
    juce::Image image;
    lnftest::paintCountingNonFinite(shade, image);
    EXPECT_FALSE(lnftest::hasInk(image, image.getBounds(), juce::Colours::transparentBlack));
}
