/*
 * Checks the zel look-and-feel on two levels. Its static helpers for dot levels, meter arcs,
 * button bodies, pills and fader caps are compared with worked numbers; then knobs, faders,
 * buttons and the history meter are painted into images and probed at the places those numbers
 * predict. Small and extreme sizes are painted through a helper that counts non-finite
 * coordinates. Components live inside the test bodies, so they are gone before the fixture's
 * look-and-feel is.
 */
#include <gtest/gtest.h>

#include <ZelBinaryData.h>

#include "LnfTestSupport.h"
#include "support/Snapshot.h"
#include "ui/controls/ModernSlider.h"
#include "ui/lookandfeel/ZelFonts.h"

using lnftest::ZelTest;
using zeltest::pixelArgb;

namespace
{

using Dots = std::array<float, ZelLookAndFeel::numKnobDots>;

// Builds a full ring from the indices that are lit: those are 1 and the rest 0, so an empty list
// would equal Dots{}. The indices must be below numKnobDots, as nothing checks them here.
Dots litDots(std::initializer_list<int> lit)
{
    Dots dots{};
    for (const int i : lit)
        dots[static_cast<size_t>(i)] = 1.0f;
    return dots;
}

// Compares with a small tolerance, since the levels come from float arithmetic such as 9.5 / 18,
// and names the dot that differs.
void expectDots(const Dots& actual, const Dots& expected)
{
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1.0e-5f) << "dot " << i;
}

/** A knob as the views build it: rotary, no text box, drawn by the look-and-feel. */
std::unique_ptr<ModernSlider> makeKnob(int style, double value, int size)
{
    // The style is given as a plain number so that tests can loop over values; the cast does not
    // check it.
    auto knob = std::make_unique<ModernSlider>("knob", static_cast<ModernSlider::ModernSliderstyle>(style));
    knob->setSliderStyle(juce::Slider::RotaryVerticalDrag);
    knob->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    knob->setRange(0.0, 1.0);
    knob->setSkewFactor(1.0); // the level styles skew; here the value is the position drawn
    // Set after the range and the skew, so that the value is taken on the scale the test means,
    // and without telling listeners.
    knob->setValue(value, juce::dontSendNotification);
    knob->setSize(size, size);
    return knob;
}

} // namespace

// Compares exact ARGB values for the style's own ids, then a few JUCE ids it overrides.
TEST_F(ZelTest, PaletteRegistersEveryOwnColourId)
{
    using namespace CustomColourIds;
    const std::pair<int, juce::uint32> table[] = {
        {panelBackgroundColourId, 0xff262626},
        {sectionBackgroundColourId, 0xff262626},
        {insetBackgroundColourId, 0xff1b1b1b},
        {dividerColourId, 0xff4b4b4b},
        {alternateBackgroundColourId, 0xff2f3032},
        {routingLineColourId, 0xff44484c},
        {secondaryTextColourId, 0xff757575},
        {primaryTextColourId, 0xffffffff},
        {thumbColourId, 0xff797a7c},
        {shadowColourId, 0x4f000000},
        {monitorBackgroundColourId, 0xff262626},
        {meterBackgroundColourId, 0xff262626},
        {meterUnlitColourId, 0xff09090c},
        {meterHighColourId, 0xfff4494a},
        {meterMidColourId, 0xffd4b730},
        {meterLowColourId, 0xff3bb386},
        {mixNeutralColourId, 0xff4b4b4b},
        {mix1ColourId, 0xff3bb386},
        {mix2ColourId, 0xffc99745},
        {mix3ColourId, 0xff068fd3},
        {mix4ColourId, 0xfffa005a},
        {mix5ColourId, 0xffffe500},
        {toggleOnColourId, 0xff4eb38a},
        {borderColourId, 0xff0c0c0c},
        {borderAltColourId, 0xffffffff},
    };
    for (const auto& [id, argb] : table)
    {
        EXPECT_TRUE(lnf.isColourSpecified(id)) << std::hex << id;
        EXPECT_EQ(lnf.findColour(id).getARGB(), argb) << std::hex << id;
    }
    // The knob face belongs to the modern style only.
    EXPECT_FALSE(lnf.isColourSpecified(ModernSlider::knobFaceColourId));
    // A few framework ids whose defaults would show light on the dark panels.
    EXPECT_EQ(lnf.findColour(juce::ScrollBar::thumbColourId).getARGB(), 0xff2f3032u);
    EXPECT_EQ(lnf.findColour(juce::Label::textColourId).getARGB(), 0xff737373u);
    EXPECT_EQ(lnf.findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xff262626u);
}

// The name picks among three weights of one family. A bold flag on "Poppins Medium" does not make
// it Bold, and unknown or default names end at Regular.
TEST_F(ZelTest, FontNamesMapOntoTheThreeEmbeddedFaces)
{
    const std::pair<juce::Font, const char*> table[] = {
        {juce::Font("Poppins Medium Italic", 12.0f, juce::Font::plain), "Medium"},
        {juce::Font("Poppins Medium", 12.0f, juce::Font::bold), "Medium"},
        {juce::Font("Poppins Bold", 12.0f, juce::Font::plain), "Bold"},
        {juce::Font("Poppins Regular", 12.0f, juce::Font::plain), "Regular"},
        {juce::Font("Foo", 12.0f, juce::Font::plain), "Regular"},
        {juce::Font(12.0f), "Regular"}, // the default sans-serif
    };
    for (const auto& [font, style] : table)
    {
        const auto face = lnf.getTypefaceForFont(font);
        ASSERT_NE(face, nullptr) << font.getTypefaceName();
        EXPECT_EQ(face->getName(), "Manrope") << font.getTypefaceName();
        EXPECT_EQ(face->getStyle(), style) << font.getTypefaceName();
    }
}

// Looks at every pixel: alpha may be at most 7, and whatever is visible must be white, so the
// texture can only lighten what it is laid over.
TEST_F(ZelTest, NoiseTextureIsAFaintWhiteSpeckle)
{
    const auto& noise = lnf.getNoiseTexture();
    ASSERT_EQ(noise.getBounds(), juce::Rectangle<int>(260, 260));
    ASSERT_EQ(noise.getFormat(), juce::Image::ARGB);
    int speckles = 0;
    for (int y = 0; y < noise.getHeight(); ++y)
        for (int x = 0; x < noise.getWidth(); ++x)
        {
            const auto pixel = noise.getPixelAt(x, y);
            ASSERT_LE(pixel.getAlpha(), 7) << x << "," << y;
            if (pixel.getAlpha() > 0)
            {
                // Only the colour is compared here, so the alpha is set to full first; its limit
                // was checked above.
                ASSERT_EQ(pixel.withAlpha(1.0f), juce::Colours::white) << x << "," << y;
                ++speckles;
            }
        }
    // Seven eighths of 67600 pixels would be 59150, so asking for more than 33800 leaves a wide
    // margin for chance.
    EXPECT_GT(speckles, 260 * 260 / 2); // 7 in 8 pixels are visible
}

TEST_F(ZelTest, EmbeddedArtParsesAtItsDrawnProportions)
{
    struct Art
    {
        const char* name;
        const char* data;
        int size;
        // Compared to within 0.01; the eye, for example, is 197 / 130, about 1.515.
        float aspect; // width / height of what is drawn
    };
    const Art table[] = {
        {"knob cap", ZelBinaryData::ZelKnobCap_svg, ZelBinaryData::ZelKnobCap_svgSize, 1.0f},
        {"loop-back icon", ZelBinaryData::ZelLoopbackIcon_svg, ZelBinaryData::ZelLoopbackIcon_svgSize, 1.0f},
        {"eye", ZelBinaryData::Eye_svg, ZelBinaryData::Eye_svgSize, 197.0f / 130.0f},
        {"chain link", ZelBinaryData::ChainLink_svg, ZelBinaryData::ChainLink_svgSize, 82.4f / 107.8f},
    };
    for (const auto& art : table)
    {
        SCOPED_TRACE(art.name);
        const auto drawable = juce::Drawable::createFromImageData(art.data, static_cast<size_t>(art.size));
        ASSERT_NE(drawable, nullptr);
        const auto bounds = drawable->getDrawableBounds();
        // Has to stop the test on empty bounds, since the next line divides by the height.
        ASSERT_FALSE(bounds.isEmpty());
        EXPECT_NEAR(bounds.getWidth() / bounds.getHeight(), art.aspect, 0.01f);
        EXPECT_FALSE(drawable->getOutlineAsPath().isEmpty());
    }

    // The look-and-feel's own copies.
    ASSERT_NE(lnf.getKnobCap(), nullptr);
    ASSERT_NE(lnf.getDrawableLoopbackIndicator(), nullptr);
    const auto eye = lnf.getEyePath().getBounds();
    // The path is extracted from the drawing, so it must keep the same proportions as the art
    // checked above.
    EXPECT_NEAR(eye.getWidth() / eye.getHeight(), 197.0f / 130.0f, 0.01f);
}

// The 19 dots are numbered 0 to 18, so a position of 0 to 1 times 18 gives the place on the ring.
// The style number selects the pattern.
TEST_F(ZelTest, KnobDotLevels)
{
    struct Case
    {
        const char* what;
        int style;
        float position;
        Dots expected;
    };
    Dots between{};
    // Position 9.5 / 18 lies midway between dots 9 and 10, so each gets half the light.
    between[9] = between[10] = 0.5f;
    Dots sweepAtTop{};
    sweepAtTop[7] = sweepAtTop[11] = 0.32f;
    sweepAtTop[8] = sweepAtTop[10] = 0.59f;
    sweepAtTop[9] = 1.0f;
    // The sweep is symmetric about dot 9: dot i and dot 18 - i have equal levels. At phase 8 the
    // peaks are at dots 3 and 15 and the top is dark, whereas at phase 20 the two halves have met
    // in one peak at dot 9.
    const Dots sweepAtSides{0.32f, 0.45f, 0.6f,  1.0f,  0.6f, 0.45f, 0.32f, 0.16f, 0.0f, 0.0f,
                            0.0f,  0.16f, 0.32f, 0.45f, 0.6f, 1.0f,  0.6f,  0.45f, 0.32f};
    // The mirrored pair lights dot n and dot 18 - n, so 4 / 18 gives dots 4 and 14. The sweep
    // divides the range into 37 phases, hence 20 / 37 and 8 / 37.
    const Case cases[] = {
        {"bar of dots at 0", 3, 0.0f, litDots({0})},
        {"bar of dots at 1", 3, 1.0f,
         litDots({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})},
        {"single dot at the top", 4, 0.5f, litDots({9})},
        {"mix dot at the top", 6, 0.5f, litDots({9})},
        {"single dot between two", 4, 9.5f / 18.0f, between},
        {"mirrored pair at 0", 5, 0.0f, litDots({0, 18})},
        {"mirrored pair at 4 of 18", 5, 4.0f / 18.0f, litDots({4, 14})},
        {"sweep at phase 20", 9, 20.0f / 37.0f, sweepAtTop},
        {"sweep at phase 8", 9, 8.0f / 37.0f, sweepAtSides},
        {"arc knob: no dots", 1, 0.5f, Dots{}},
        {"dot meter knob: ring drawn by the meter", 7, 0.5f, Dots{}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        expectDots(ZelLookAndFeel::getKnobDotLevels(c.style, c.position), c.expected);
    }

    // However the light moves between two dots, their two levels add up to 1.
    for (int eighth = 0; eighth <= 8; ++eighth)
    {
        // Steps from dot 9 to dot 10 in eighths; step 3, for example, is position 9.375 / 18. A
        // constant sum keeps the brightness even while the light travels.
        const auto dots =
            ZelLookAndFeel::getKnobDotLevels(4, (9.0f + static_cast<float>(eighth) / 8.0f) / 18.0f);
        EXPECT_NEAR(dots[9] + dots[10], 1.0f, 1.0e-5f) << eighth;
    }
}

// Covers both meter rings, the one made of dots and the one made of three arcs, from silence to 0
// dB.
TEST_F(ZelTest, LevelRings)
{
    // At -20 the first eight dots are lit, and at 0 all 19.
    const std::pair<float, Dots> dotMeter[] = {
        {-128.0f, Dots{}},
        {-20.0f, litDots({0, 1, 2, 3, 4, 5, 6, 7})},
        {0.0f, litDots({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})},
    };
    for (const auto& [level, expected] : dotMeter)
    {
        SCOPED_TRACE(level);
        expectDots(ZelLookAndFeel::getMeterDotLevels(level), expected);
    }

    // The arc meter over the framework's default rotary range.
    const float start = 1.2f * juce::MathConstants<float>::pi, end = 2.8f * juce::MathConstants<float>::pi;
    const float span = end - start;
    // The arc scale begins at -66, so that level and anything below it must give three empty
    // segments.
    for (const float silent : {-128.0f, -66.0f})
        for (const auto& segment : ZelLookAndFeel::getArcMeterSegments(silent, start, end))
            EXPECT_TRUE(segment.isEmpty()) << silent;

    // At full level the three segments meet end to start with no gap, changing at 0.579 and 0.831
    // of the span.
    const auto full = ZelLookAndFeel::getArcMeterSegments(0.0f, start, end);
    EXPECT_FLOAT_EQ(full[0].getStart(), start);
    EXPECT_FLOAT_EQ(full[0].getEnd(), start + 0.579f * span);
    EXPECT_FLOAT_EQ(full[1].getStart(), full[0].getEnd());
    EXPECT_FLOAT_EQ(full[1].getEnd(), start + 0.831f * span);
    EXPECT_FLOAT_EQ(full[2].getStart(), full[1].getEnd());
    EXPECT_FLOAT_EQ(full[2].getEnd(), end);

    // -20 lies 46 steps up a scale of 66, about 0.697 of the span. That falls between 0.579 and
    // 0.831, so the second segment is cut short and the third stays empty.
    const auto partial = ZelLookAndFeel::getArcMeterSegments(-20.0f, start, end);
    EXPECT_FLOAT_EQ(partial[1].getEnd(), start + 46.0f / 66.0f * span);
    EXPECT_TRUE(partial[2].isEmpty());
}

// Ties the drawing to the level functions: the expected colour of each dot comes from the same
// static methods the earlier tests check by number.
TEST_F(ZelTest, KnobsLightTheDotsTheTablesName)
{
    // A bar-of-dots knob at 0 and a dot meter at -20 dB, probed at the dot centres.
    for (const int style : {3, 7})
    {
        SCOPED_TRACE(style);
        auto knob = makeKnob(style, 0.0, 120);
        knob->setLookAndFeel(&lnf);
        // Red stands out from the track colour, so a lit dot cannot be taken for an unlit one.
        knob->setColour(juce::Slider::rotarySliderFillColourId, juce::Colours::red);
        juce::Image image(juce::Image::ARGB, 120, 120, true);
        {
            juce::Graphics g(image);
            knob->paintEntireComponent(g, true);
            if (style == 7) // the ring a knob with a meter draws over itself
                lnf.drawRotarySliderMeter(g, 0, 0, 120, 120, -20.0f,
                                          knob->getRotaryParameters().startAngleRadians,
                                          knob->getRotaryParameters().endAngleRadians, *knob);
        }
        zeltest::writeSnapshot(image, "zel-knob-dots-style-" + juce::String(style));

        const auto geometry = ZelLookAndFeel::getKnobGeometry(0, 0, 120, 120);
        // Style 3 at 0 lights dot 0 alone; the meter at -20 lights dots 0 to 7.
        const auto lit = style == 3 ? ZelLookAndFeel::getKnobDotLevels(3, 0.0f)
                                    : ZelLookAndFeel::getMeterDotLevels(-20.0f);
        // Unlit dots are expected in the outline colour brightened by a fifth, not in the raw
        // outline colour.
        const auto track =
            knob->findColour(juce::Slider::rotarySliderOutlineColourId).withMultipliedBrightness(1.2f);
        for (int i = 0; i < ZelLookAndFeel::numKnobDots; ++i)
        {
            const auto centre = geometry.pointOnRing(ZelLookAndFeel::getDotAngle(i)).toInt();
            // The levels in both cases are exactly 0 or 1, so 0.5 separates them without any
            // blended colours to work out.
            const auto expected = lit[static_cast<size_t>(i)] > 0.5f ? juce::Colours::red : track;
            EXPECT_EQ(pixelArgb(image, centre.x, centre.y), expected.getARGB()) << "dot " << i;
        }
    }
}

// At 19 px there is too little room for a ring, which is where radii can turn negative or
// divisions lose their meaning. Every style from 0 to 10 is painted, including those without dots.
TEST_F(ZelTest, TinyKnobsDrawNothingVisibleAndOnlyFiniteCoordinates)
{
    juce::Image image;
    for (int style = 0; style <= 10; ++style)
    {
        SCOPED_TRACE(style);
        auto knob = makeKnob(style, 0.5, 19);
        knob->setLookAndFeel(&lnf);
        // Paints into image as well as counting, so the ink check below sees the same drawing.
        EXPECT_EQ(lnftest::paintCountingNonFinite(*knob, image), 0);
        if (style != 0 && style != 2) // those two still write their end labels
        {
            EXPECT_FALSE(lnftest::hasInk(image, image.getBounds(), juce::Colours::transparentBlack));
        }
    }
}

// Works out the body first, then the pill inside it, and finally paints a real button to confirm
// both.
TEST_F(ZelTest, ButtonBodiesAndPills)
{
    struct Case
    {
        const char* what;
        int width, height;
        // A void value means the button has no such property, which differs from an aspect of 1
        // being set.
        juce::var aspect;
        juce::Rectangle<int> body;
    };
    // A body has a base side of at least 35 px and is centred on the button, so it may reach
    // outside: on a 40 x 30 button the corner is at 2.5 and -2.5, cut to 2 and -2. An aspect above
    // 1 widens the body, 40 x 2 = 80, and one below 1 lowers it, 40 x 0.5 = 20.
    const Case cases[] = {
        {"wide keeps its bounds", 100, 30, {}, {0, 0, 100, 30}},
        {"narrow becomes a 35 px square", 40, 30, {}, {2, -2, 35, 35}},
        {"tiny still 35 px", 20, 20, {}, {-7, -7, 35, 35}},
        {"square", 50, 50, {}, {0, 0, 50, 50}},
        {"aspect 2 is twice as wide", 40, 40, 2.0, {-20, 0, 80, 40}},
        {"aspect 0.5 is half as high", 40, 40, 0.5, {0, 10, 40, 20}},
        {"aspect on a wide button", 100, 30, 1.25, {28, -2, 44, 35}}, // 35 x 1.25 = 43.75, rounded
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::TextButton button;
        button.setSize(c.width, c.height);
        if (!c.aspect.isVoid())
            button.getProperties().set("aspect", c.aspect);
        EXPECT_EQ(ZelLookAndFeel::getButtonBodyBounds(button), c.body);
    }

    // The pill is the body less 5 px at each side and 1 px at top and bottom. For the body at (2,
    // -2) that leaves 25 x 33 from (7, -1); the circle of 25 is centred by moving down 4, to y =
    // 3.
    const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> pills[] = {
        {{0, 0, 100, 30}, {5, 1, 90, 28}}, // a pill with corners of 14
        {{0, 0, 60, 52}, {5, 1, 50, 50}},  // nearly square: a circle
        {{2, -2, 35, 35}, {7, 3, 25, 25}}, // 25 x 33: a circle of 25, centred
        {{0, 0, 10, 30}, {}},              // no width left: nothing
    };
    for (const auto& [body, pill] : pills)
        EXPECT_EQ(ZelLookAndFeel::getPillBounds(body), pill) << body.toString();

    // Drawn: the pill's body colour inside, nothing outside it.
    juce::TextButton button("pill");
    button.setLookAndFeel(&lnf);
    button.setSize(100, 30);
    const auto image = zeltest::writeSnapshot(button, "zel-pill-button");
    // The pill covers x from 5 to 94 and y from 1 to 28, so (12, 15) is inside, (2, 15) is left of
    // it and (50, 0) is just above it.
    EXPECT_EQ(pixelArgb(image, 12, 15), 0xff0c0c0cu); // the caption lies in the middle
    EXPECT_EQ(pixelArgb(image, 2, 15), 0u);
    EXPECT_EQ(pixelArgb(image, 50, 0), 0u);
}

TEST_F(ZelTest, IlluminatedCaptions)
{
    struct Case
    {
        const char* what;
        int style;
        bool ignoreText;
        // The caption must leave some ink in the first area and none in the second. An empty first
        // area means that no caption is expected.
        juce::Rectangle<int> inked, blank;
    };
    // A 100 x 60 button: pills caption in the middle, round icon buttons above their circle.
    const Case cases[] = {
        {"pill", 0, false, {10, 20, 80, 20}, {0, 0, 100, 12}},
        {"round icon button", 1, false, {10, 0, 80, 21}, {0, 24, 100, 36}},
        {"no text wanted", 0, true, {}, {0, 0, 100, 60}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::TextButton button("MUTE");
        button.setSize(100, 60);
        button.getProperties().set("style", c.style);
        button.getProperties().set("ignoreText", c.ignoreText);
        juce::Image image(juce::Image::ARGB, 100, 60, true);
        {
            juce::Graphics g(image);
            // Called directly, without the button's background, so any ink in the image belongs to
            // the caption.
            lnf.drawIlluminatedButtonText(g, button, juce::Colours::white, false);
        }
        if (!c.inked.isEmpty())
        {
            EXPECT_TRUE(lnftest::hasInk(image, c.inked, juce::Colours::transparentBlack));
        }
        EXPECT_FALSE(lnftest::hasInk(image, c.blank, juce::Colours::transparentBlack));
    }
}

// Paints the fader at each height, then asks the look-and-feel for the cap's rectangle and checks
// that the painted cap is really there.
TEST_F(ZelTest, ShortFadersDrawOnlyFiniteCoordinatesWithTheCapInside)
{
    // 44 and 45 are neighbours on purpose, 30 is shorter than both, and 294 is a tall fader for
    // comparison.
    for (const int height : {30, 44, 45, 60, 294})
    {
        SCOPED_TRACE(height);
        for (const double value : {-128.0, -13.5, 6.0}) // the bottom, the middle and the top
        {
            lnftest::ChannelFader fader;
            fader.setLookAndFeel(&lnf);
            fader.setBounds(0, 0, 100, height);
            fader.setValue(value, juce::dontSendNotification);

            juce::Image image;
            EXPECT_EQ(lnftest::paintCountingNonFinite(fader, image), 0) << value;

            const auto layout = lnf.getSliderLayout(fader);
            const auto& area = layout.sliderBounds;
            // Uses the same layout and value position as the painting, so the rectangle can be
            // compared with the image.
            const auto cap = ZelLookAndFeel::getLinearSliderCapBounds(
                fader, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                static_cast<float>(fader.getPositionOfValue(value)));
            // The whole cap must stay inside the component even at the shortest height, as
            // anything outside would be clipped.
            EXPECT_TRUE(fader.getLocalBounds().toFloat().contains(cap)) << value << " " << cap.toString();
            // Probes 5 px below the cap's top edge on its centre line, where the plain thumb
            // colour is expected.
            EXPECT_EQ(
                pixelArgb(image, juce::roundToInt(cap.getCentreX()), juce::roundToInt(cap.getY() + 5.0f)),
                lnf.findColour(juce::Slider::thumbColourId).getARGB())
                << value;
        }
    }
}

TEST_F(ZelTest, SlidersWithATextBoxShowNoTextAndKeepTheirClicks)
{
    // The framework's own slider asks for a text box by default.
    juce::Slider slider;
    slider.setLookAndFeel(&lnf);
    slider.setBounds(0, 0, 200, 60);
    // A component that is not visible is never returned by getComponentAt, so the last check
    // depends on this.
    slider.setVisible(true);
    slider.setValue(7.0);
    juce::Image image;
    EXPECT_EQ(lnftest::paintCountingNonFinite(slider, image), 0);
    // Getting the slider itself back shows that no child, such as a text box, covers that point
    // and takes the click.
    EXPECT_EQ(slider.getComponentAt(5, 30), &slider);
}

// The bars are one pixel wide and two apart, counted from the right: the first value is at column
// 99, then 97, 95 and 93.
TEST_F(ZelTest, HistoryMeterNewestBarAtTheRightEdgeOlderOnesFading)
{
    struct TestHistoryMeter : HistoryMeter
    {
        // Passes the test's own list to the drawing, so the picture depends on these values alone.
        void paint(juce::Graphics& g) override { getCustomLookAndFeel()->drawHistoryMeter(g, values, *this); }
        std::list<HistoryMeterValue> values;
    };
    TestHistoryMeter meter;
    meter.setLookAndFeel(&lnf);
    meter.setSize(100, 50);
    // The newest value comes first. 0.9 is expected in the high colour and 0.7 in the middle
    // colour; -0.94 stands for silence.
    meter.values = {{0.9f, {}}, {0.7f, {}}, {0.2f, {}}, {-0.94f, {}}};
    const auto image = zeltest::writeSnapshot(meter, "zel-history-meter");

    const auto background = lnf.findColour(CustomColourIds::insetBackgroundColourId);
    const auto red = lnf.findColour(CustomColourIds::meterHighColourId);
    const auto yellow = lnf.findColour(CustomColourIds::meterMidColourId);
    EXPECT_EQ(pixelArgb(image, 99, 49), red.getARGB());
    // A value of 0.9 in a height of 50 leaves the top 5 px free, so row 6 is in the bar and row 3
    // is not.
    EXPECT_EQ(pixelArgb(image, 99, 6), red.getARGB()); // from y = 0.1 x 50
    EXPECT_EQ(pixelArgb(image, 99, 3), background.getARGB());
    EXPECT_EQ(pixelArgb(image, 98, 49), background.getARGB());
    // The second bar is already blended with the background, with 98 parts in 100 of its own
    // colour.
    EXPECT_EQ(pixelArgb(image, 97, 49), background.interpolatedWith(yellow, 98.0f / 100.0f).getARGB());
    EXPECT_EQ(pixelArgb(image, 93, 0), background.getARGB()); // silence draws no bar
}

// The strip ends at x = 110 and y = 220, and both icon sizes stop 6 px short of that: 86 + 18 and
// 79 + 25 are 104, 196 + 18 and 189 + 25 are 214.
TEST_F(ZelTest, LoopbackIconSitsInTheStripsBottomRightCorner)
{
    const juce::Rectangle<int> strip(10, 20, 100, 200);
    EXPECT_EQ(lnf.getLoopbackIndicatorBounds(true, strip), juce::Rectangle<int>(86, 196, 18, 18));
    EXPECT_EQ(lnf.getLoopbackIndicatorBounds(false, strip), juce::Rectangle<int>(79, 189, 25, 25));
    // 20 - 6 - 18 would be -4, so the icon is held at the strip's top left corner.
    EXPECT_EQ(lnf.getLoopbackIndicatorBounds(true, {0, 0, 20, 20}), juce::Rectangle<int>(0, 0, 18, 18));
}
