/*
 * Paints meters, progress bars, faders and a gallery of other controls into images, writes each
 * image out as a snapshot and compares chosen pixels with expected colours. The controls are drawn
 * through the fixture's lnf, which is set on a parent panel, or installed as the default in the
 * progress bar test. Small subclasses call the drawing functions directly with fixed levels, so
 * those parts need no live signal. Coordinates in the checks are written as the control's origin
 * plus an offset inside it, so moving a control means changing its checks too.
 */
#include <gtest/gtest.h>

#include "LnfTestSupport.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/controls/ModernSlider.h"

using lnftest::hasInk;
using lnftest::Panel;
using lnftest::ZelTest;
using zeltest::pixelArgb;

namespace
{

/** A bar meter lit to a fixed length, painted as the meter control paints itself. */
struct LitMeter : ModernMeterComponent
{
    LitMeter(ModernMeterstyle style, int lit) : ModernMeterComponent(style), litLength(lit) {}
    void paint(juce::Graphics& g) override
    {
        // Without a custom look and feel nothing is drawn, and the pixel checks then see the panel
        // colour.
        if (auto* lnf = getCustomLookAndFeel())
            lnf->drawModernMeter(g, *this, background, litLength, 0);
    }
    // Not assigned in these tests, so the first draw receives a default-constructed, null image.
    juce::Image background;
    // Counted in pixels along the bar and not clamped here: the gallery passes 145 to a bar 140
    // high.
    int litLength;
};

/** A knob with its level ring, as the panel's big knobs paint themselves. */
struct MeterKnob : ModernSlider
{
    MeterKnob(ModernSliderstyle style, float level) : ModernSlider("meter knob", style), levelDb(level) {}
    void paint(juce::Graphics& g) override
    {
        // The knob goes first because the ring is painted over it. The ring takes its start and
        // end angles from the slider's own rotary parameters, so both follow the same sweep.
        ModernSlider::paint(g);
        if (auto* lnf = CustomLookAndFeel::of(*this))
            lnf->drawRotarySliderMeter(g, 0, 0, getWidth(), getHeight(), levelDb,
                                       getRotaryParameters().startAngleRadians,
                                       getRotaryParameters().endAngleRadians, *this);
    }
    float levelDb;
};

} // namespace

// Checks the colour on both sides of each zone border, for both directions. The bars are 100 long
// with 90 lit, so the offsets 57, 83 and 90 are the first pixels of the yellow, red and unlit
// parts.
TEST_F(ZelTest, MeterZonesSnapshot)
{
    Panel panel(lnf.findColour(CustomColourIds::panelBackgroundColourId));
    panel.setLookAndFeel(&lnf);
    panel.setSize(140, 120);
    LitMeter horizontal(ModernMeterComponent::horizontal, 90), vertical(ModernMeterComponent::vertical, 90);
    horizontal.setBounds(10, 10, 100, 16);
    vertical.setBounds(120, 10, 16, 100);
    panel.addAndMakeVisible(horizontal);
    panel.addAndMakeVisible(vertical);

    const auto image = zeltest::writeSnapshot(panel, "zel-meter-zones");

    // Green 57, yellow 26, red 7 and 10 unlit pixels, from the left and from the bottom.
    const std::pair<int, juce::uint32> zones[] = {
        {0, 0xff3bb386},  {56, 0xff3bb386}, {57, 0xffd4b730}, {82, 0xffd4b730},
        {83, 0xfff4494a}, {89, 0xfff4494a}, {90, 0xff09090c}, {99, 0xff09090c},
    };
    for (const auto& [along, argb] : zones)
    {
        // Row 18 runs through the middle of the horizontal bar, which covers rows 10 to 25.
        EXPECT_EQ(pixelArgb(image, 10 + along, 18), argb) << "horizontal at " << along;
        // The vertical bar grows upwards, so the offset is subtracted from its last row: 0 is read
        // at y = 109 and 90 at y = 19.
        EXPECT_EQ(pixelArgb(image, 128, 10 + 99 - along), argb) << "vertical at " << along;
    }
}

// Covers bars that are already on screen when the default look and feel changes. The window has no
// look and feel of its own, because one set on it would hide the switch from the bars.
TEST_F(ZelTest, ProgressBarAfterALookAndFeelSwitchSnapshot)
{
    // Declared first so that it is destroyed last, after the window and bars that use the default
    // being switched.
    const lnftest::ScopedDefaultLookAndFeel restore;

    const auto parentColour = juce::Colour(0xff30343a);
    Panel window(parentColour);
    window.setSize(320, 110);
    // A progress bar keeps a reference to its value, so these two must be declared before the bars
    // and outlive them.
    double waiting = -1.0, overfull = 1.5;
    juce::ProgressBar indeterminate(waiting), full(overfull);
    indeterminate.setTextToDisplay("Waiting");
    full.setPercentageDisplay(false);
    indeterminate.setBounds(10, 10, 300, 40);
    full.setBounds(10, 60, 300, 40);
    window.addAndMakeVisible(indeterminate);
    window.addAndMakeVisible(full);

    // Shown under the framework's default, then switched while on screen.
    window.addToDesktop(0);
    window.setVisible(true);
    // Lets the window run under the old look first; without this the switch would come before the
    // bars had handled any messages.
    zeltest::runMessageLoopFor(50);
    CustomLookAndFeel::installAsDefault(&lnf);

    EXPECT_FALSE(indeterminate.isOpaque());
    EXPECT_FALSE(full.isOpaque());

    // The bars take their value from a timer of their own.
    const auto fill = lnf.findColour(juce::ProgressBar::foregroundColourId);
    juce::Image image;
    // Each poll overwrites both the file and the image, so the checks below read the last frame
    // taken. The probe sits near the right end, at 296, so a partly filled bar keeps the loop
    // waiting.
    EXPECT_TRUE(zeltest::runMessageLoopUntil(
        [&]
        {
            image = zeltest::writeSnapshot(window, "zel-progress-after-switch");
            return pixelArgb(image, 10 + 296, 60 + 20) == fill.getARGB();
        }));
    window.removeFromDesktop();

    // -1: the outline and the text, the parent's colour behind them.
    EXPECT_EQ(pixelArgb(image, 10 + 20, 10 + 20), parentColour.getARGB());
    // The top row of the upper bar, halfway along, where only the outline is drawn.
    EXPECT_EQ(pixelArgb(image, 10 + 150, 10), lnf.findColour(CustomColourIds::dividerColourId).getARGB());
    EXPECT_TRUE(hasInk(image, {10 + 100, 10 + 10, 100, 20}, parentColour)) << "the text";
    // 1.5: filled to exactly width - 4, from x = 2 to x = 298.
    EXPECT_EQ(pixelArgb(image, 10 + 3, 60 + 20), fill.getARGB());
    // 297 is the last filled column and 298 the first one past it, so an error of one pixel in
    // either direction fails.
    EXPECT_EQ(pixelArgb(image, 10 + 297, 60 + 20), fill.getARGB());
    EXPECT_NE(pixelArgb(image, 10 + 298, 60 + 20), fill.getARGB());
}

// Compares two faders whose slider areas differ by one pixel, 250 and 251, to pin the height at
// which the full set of labels appears. Expected tick positions are recomputed from the scale
// table and the area height.
TEST_F(ZelTest, FaderScaleSnapshot)
{
    const auto background = lnf.findColour(CustomColourIds::panelBackgroundColourId);
    Panel panel(background);
    panel.setLookAndFeel(&lnf);
    panel.setSize(220, 300);
    lnftest::ChannelFader shortFader, tallFader;
    // Both get the same value, so the cap sits at the same point of the scale and height is the
    // only difference.
    for (auto* fader : {&shortFader, &tallFader})
    {
        // -9 dB is 107 of the 178 steps up.
        fader->setValue(-9.0, juce::dontSendNotification);
        panel.addAndMakeVisible(*fader); // before sizing, so the layout is the zel one
    }
    shortFader.setBounds(0, 0, 100, 294);  // slider area 250
    tallFader.setBounds(110, 0, 100, 295); // slider area 251

    const auto image = zeltest::writeSnapshot(panel, "zel-fader-scale");

    const auto grey = lnf.findColour(CustomColourIds::secondaryTextColourId);
    const auto white = lnf.findColour(CustomColourIds::primaryTextColourId);
    const auto& labels = lnf.getFaderScaleLabels();
    // Stops the test here on a wrong count, since the code below indexes up to 9.
    ASSERT_EQ(labels.size(), 10);
    EXPECT_EQ(labels[9], juce::String::fromUTF8("\xe2\x88\x9e"));

    for (auto* fader : {&shortFader, &tallFader})
    {
        // Both faders start at y = 0, so heights inside a fader are also panel rows and only x
        // needs an offset.
        const int left = fader->getX();
        const auto area = lnf.getSliderLayout(*fader).sliderBounds;
        // Uses the same cap geometry the look and feel offers for drawing, so the grey to white
        // border follows the cap if its size changes.
        const float capCentre = ZelLookAndFeel::getLinearSliderCapBounds(
                                    *fader, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                    static_cast<float>(fader->getPositionOfValue(-9.0)))
                                    .getCentreY();
        for (int i = 0; i < labels.size(); ++i)
        {
            SCOPED_TRACE(juce::String(area.getHeight()) + " px, label " + labels[i]);
            // The scale keeps 11 pixels free at each end, and position 1 is the top. With a height
            // of 250, position 1 gives 239 - 228 = 11, position 0.5 gives 125 and position 0 gives
            // 239, all below the top of the area. The cast drops the fraction, so changing the
            // order of the arithmetic can move a tick by a pixel.
            const int tickY =
                area.getY() + static_cast<int>((area.getHeight() - 11.0f) -
                                               ZelLookAndFeel::faderScalePositions[static_cast<size_t>(i)] *
                                                   (area.getHeight() - 22.0f));
            // At 250 or less the labels 3, 5, 7 and 8 are left out.
            const bool shown =
                area.getHeight() > 250 || i == 0 || i == 1 || i == 2 || i == 4 || i == 6 || i == 9;
            // The tick, grey above the cap and white at and below it.
            const auto tick = pixelArgb(image, left + 35, tickY);
            // The two pixels of slack mean that with a cap centre of 100 a tick at 98 is already
            // white and one at 97 still grey.
            if (shown)
                EXPECT_EQ(tick, (tickY + 2 >= capCentre ? white : grey).getARGB());
            else
                EXPECT_EQ(tick, background.getARGB());
            // The label is looked for in nine rows centred on the tick, left of it. A hidden label
            // must leave that area blank, just as its tick does.
            EXPECT_EQ(hasInk(image, {left, tickY - 4, 28, 9}, background), shown);
        }
    }
}

// Puts many kinds of control on one panel for viewing by eye, then checks a few pixels and that
// the paint produced no non-finite values.
TEST_F(ZelTest, GallerySnapshot)
{
    const auto background = lnf.findColour(CustomColourIds::insetBackgroundColourId);
    Panel gallery(background);
    gallery.setLookAndFeel(&lnf);
    gallery.setSize(900, 520);
    // Owns the parts. Being declared after the gallery it is destroyed first, and each part leaves
    // its parent as it is deleted.
    juce::OwnedArray<juce::Component> parts;
    // Takes ownership and adds the part before sizing it, so its first layout already uses the
    // gallery's look and feel. It returns a plain Component, which is why callers cast back to
    // reach their own type's methods.
    auto add = [&](juce::Component* part, juce::Rectangle<int> bounds)
    {
        parts.add(part);
        gallery.addAndMakeVisible(part);
        part->setBounds(bounds);
        return part;
    };

    // Knobs of styles 0 to 9 in a row; 7 and 8 with their level rings.
    for (int style = 0; style <= 9; ++style)
    {
        auto* knob = new MeterKnob(static_cast<ModernSlider::ModernSliderstyle>(style), -12.0f);
        knob->setSliderStyle(juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        knob->setRange(0.0, 1.0);
        knob->setSkewFactor(1.0); // the level styles skew; here the value is the position drawn
        // Set after the range, because a slider limits a value to the range it has at that moment.
        knob->setValue(style == 9 ? 20.0 / 37.0 : 0.35, juce::dontSendNotification);
        add(knob, {10 + style * 88, 10, 80, 80});
    }

    // Buttons: pills off and lit, a round one, an eye button joined to its neighbours.
    struct CaptionedButton : IlluminatedButton
    {
        using IlluminatedButton::IlluminatedButton;
        void paintButton(juce::Graphics& g, bool highlighted, bool down) override
        {
            auto* lnf = CustomLookAndFeel::of(*this);
            const auto lit = getToggleState();
            // The toggle state picks the lit or unlit colour for both background and text, and the
            // text is drawn second so that it lies on top.
            lnf->drawButtonBackground(g, *this, findColour(lit ? buttonOnColourId : buttonColourId),
                                      highlighted, down);
            lnf->drawIlluminatedButtonText(g, *this, findColour(lit ? textColourOnId : textColourOffId),
                                           highlighted);
        }
    };
    const char* captions[] = {"MUTE", "SOLO", "48V", "INST"};
    for (int i = 0; i < 4; ++i)
    {
        auto* button = static_cast<CaptionedButton*>(
            add(new CaptionedButton(captions[i]), {10 + i * 110, 110, 100, 40}));
        // Odd positions are lit, so SOLO and INST are on while MUTE and 48V are off.
        button->setToggleState(i % 2 == 1, juce::dontSendNotification);
    }
    auto* round = add(new CaptionedButton("A"), {460, 105, 50, 50});
    round->getProperties().set("aspect", 1.0);
    auto* eye = add(new CaptionedButton("SHOW"), {540, 100, 60, 70});
    eye->getProperties().set("style", 1);
    static_cast<juce::Button*>(eye)->setToggleState(true, juce::dontSendNotification);
    static_cast<juce::Button*>(eye)->setConnectedEdges(juce::Button::ConnectedOnLeft |
                                                       juce::Button::ConnectedOnRight);

    // Toggles, plain and with captions.
    auto* toggleOn =
        static_cast<juce::ToggleButton*>(add(new juce::ToggleButton("Digital out"), {10, 180, 160, 30}));
    toggleOn->setToggleState(true, juce::dontSendNotification);
    add(new juce::ToggleButton("Optical"), {180, 180, 160, 30});
    add(new juce::ToggleButton(), {350, 180, 30, 30});

    // A group panel, a combo box, a tab bar.
    add(new juce::GroupComponent("group", "CLOCK SOURCE"), {10, 230, 280, 120});
    auto* combo = static_cast<juce::ComboBox*>(add(new juce::ComboBox(), {310, 240, 160, 30}));
    // Item ids count up from 1, since a combo box uses 0 for no selection; id 1 below is therefore
    // "Internal".
    combo->addItemList({"Internal", "S/PDIF", "ADAT"}, 1);
    combo->setSelectedId(1, juce::dontSendNotification);
    auto* tabs = static_cast<juce::TabbedButtonBar*>(
        add(new juce::TabbedButtonBar(juce::TabbedButtonBar::TabsAtTop), {490, 240, 390, 40}));
    for (const auto* name : {"INPUTS", "OUTPUTS", "SYSTEM"})
        tabs->addTab(name, lnf.findColour(CustomColourIds::panelBackgroundColourId), -1);
    tabs->setCurrentTabIndex(1, false);

    // Meters: vertical bars at several levels, a clipped cell, a history, a stripe, the loop-back icon.
    for (int i = 0; i < 4; ++i)
        add(new LitMeter(ModernMeterComponent::vertical, 40 + i * 35), {20 + i * 20, 370, 12, 140});
    add(new LitMeter(ModernMeterComponent::horizontal, 200), {120, 370, 240, 12});
    struct Cell : ModernCombinedMeterComponent
    {
        void paint(juce::Graphics& g) override
        {
            // In a component 30 wide the cell covers x 4 to 25 and y 8 to 16, which is where the
            // last check below samples it.
            getCustomLookAndFeel()->drawCombinedMeterComponent(g, *this, {4, 8, getWidth() - 8, 9}, true);
        }
    };
    add(new Cell(), {120, 400, 30, 110});
    struct History : HistoryMeter
    {
        void paint(juce::Graphics& g) override
        {
            std::list<HistoryMeterValue> values;
            // A fixed sine between 0.05 and 0.95, rebuilt on each paint, so the picture is the
            // same in every run.
            for (int i = 0; i < 90; ++i)
                values.push_back({0.5f + 0.45f * std::sin(static_cast<float>(i) * 0.3f), {}});
            getCustomLookAndFeel()->drawHistoryMeter(g, values, *this);
        }
    };
    add(new History(), {170, 400, 180, 60});
    struct Stripe : ChannelIndicatorColour
    {
        void paint(juce::Graphics& g) override
        {
            juce::ColourGradient unused;
            auto* lnf = getCustomLookAndFeel();
            lnf->drawChannelColourIndicator(g, *this, unused, findColour(CustomColourIds::mix2ColourId),
                                            getWidth() - 2);
        }
    };
    add(new Stripe(), {170, 480, 180, 12});
    struct Loopback : juce::Component
    {
        void paint(juce::Graphics& g) override
        {
            auto* lnf = CustomLookAndFeel::of(*this);
            const auto icon = lnf->getLoopbackIndicatorBounds(false, getLocalBounds());
            lnf->getDrawableLoopbackIndicator()->drawWithin(g, icon.toFloat(),
                                                            juce::RectanglePlacement::centred, 1.0f);
        }
    };
    add(new Loopback(), {370, 400, 80, 80});

    juce::Image image;
    // The image filled by this paint is the one written and sampled below, so the file shows
    // exactly what was checked.
    EXPECT_EQ(lnftest::paintCountingNonFinite(gallery, image), 0);
    zeltest::writeSnapshot(image, "zel-gallery");

    // Spot checks: a lit pill's outline, a toggle's dot, the current tab's underline, a clipped cell.
    EXPECT_EQ(lnf.getTabButtonBestWidth(*tabs->getTabButton(0), 40), 130); // all tabs equally wide
    EXPECT_TRUE(hasInk(image, {10, 10, 80, 80}, background)) << "knob 0";
    EXPECT_EQ(pixelArgb(image, 10 + 146, 180 + 15),
              lnf.findColour(CustomColourIds::toggleOnColourId).getARGB());
    // Three tabs of 130 share the 390 pixels, so 195 is the middle of the current tab and 65 that
    // of the first, which must have no underline.
    EXPECT_EQ(pixelArgb(image, 490 + 195, 240 + 38), juce::Colours::white.getARGB());
    EXPECT_NE(pixelArgb(image, 490 + 65, 240 + 38), juce::Colours::white.getARGB());
    EXPECT_EQ(pixelArgb(image, 120 + 15, 400 + 12),
              lnf.findColour(CustomColourIds::meterHighColourId).getARGB());
}
