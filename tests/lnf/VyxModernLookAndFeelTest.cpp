/*
 * Checks the modern look-and-feel: which style number creates it, its colours and font choices,
 * and what its button and meter drawing leaves in an image. DrawnButton and Meter are small rigs
 * that attach the fixture's look-and-feel on construction and detach it on destruction. The meter
 * tests work in two steps, first drawing a background image that holds the coloured bar, then
 * passing that image to the meter drawing with a lit height and a peak.
 */
#include <gtest/gtest.h>

#include "ModernTestSupport.h"
#include "app/LookAndFeelFactory.h"
#include "support/Snapshot.h"
#include "ui/controls/ModernMeterComponent.h"
#include "ui/lookandfeel/ModernFonts.h"
#include "ui/lookandfeel/VyxLookAndFeel.h"
#include "ui/lookandfeel/ZelLookAndFeel.h"

using moderntest::Canvas;
using moderntest::ModernTest;
using zeltest::pixelArgb;

namespace
{

// The factory's result is tried against all three classes, and each cast must succeed exactly when
// the table names that class, so a result of the wrong kind fails twice.
TEST_F(ModernTest, EachStyleGetsItsOwnLookAndFeelAndUnknownOnesTheModernOne)
{
    enum class Kind
    {
        classic,
        modern,
        zel
    };
    // Styles 3 and -1 lie outside the three named ones, one on either side, and must still give a
    // usable object.
    const std::pair<int, Kind> table[] = {
        {0, Kind::classic}, {1, Kind::modern}, {2, Kind::zel}, {3, Kind::modern}, {-1, Kind::modern}};
    for (const auto& [style, kind] : table)
    {
        const auto made = quorvel::LookAndFeelFactory::create(static_cast<VyxTypes::GUI_STYLE>(style));
        EXPECT_EQ(dynamic_cast<VyxLookAndFeel*>(made.get()) != nullptr, kind == Kind::classic) << style;
        EXPECT_EQ(dynamic_cast<VyxModernLookAndFeel*>(made.get()) != nullptr, kind == Kind::modern) << style;
        EXPECT_EQ(dynamic_cast<ZelLookAndFeel*>(made.get()) != nullptr, kind == Kind::zel) << style;
    }
}

// Compares exact ARGB values, alpha included: the shadow colour, for example, is black at 0x4f and
// not opaque.
TEST_F(ModernTest, PaletteRegistersEveryOwnColourIdAndTheDialogueColours)
{
    using namespace CustomColourIds;
    const std::pair<int, juce::uint32> table[] = {
        {panelBackgroundColourId, 0xff151618},
        {sectionBackgroundColourId, 0xff1b1c1e},
        {insetBackgroundColourId, 0xff0e0f11},
        {dividerColourId, 0xff2f3032},
        {alternateBackgroundColourId, 0xff2f3032},
        {routingLineColourId, 0xff44484c},
        {secondaryTextColourId, 0xff6d6e70},
        {primaryTextColourId, 0xffffffff},
        {thumbColourId, 0xff797a7c},
        {shadowColourId, 0x4f000000},
        {monitorBackgroundColourId, 0xffd5d6da},
        {meterBackgroundColourId, 0xff09090c},
        {meterUnlitColourId, 0xff111113},
        {meterHighColourId, 0xfffa005a},
        {meterMidColourId, 0xffffe500},
        {meterLowColourId, 0xff1bc388},
        {mixNeutralColourId, 0xff151618},
        {mix1ColourId, 0xffffffff},
        {mix2ColourId, 0xff1dc288},
        {mix3ColourId, 0xff068fd3},
        {mix4ColourId, 0xfffa005a},
        {mix5ColourId, 0xffffe500},
        {borderColourId, 0xff2f3032},
        {borderAltColourId, 0xff2f3032},
        {ModernSlider::knobFaceColourId, 0xff2f3032},
        {juce::TextButton::buttonColourId, 0xff151618},
        {juce::TextButton::buttonOnColourId, 0xff44484c},
        {juce::TextButton::textColourOffId, 0xff6d6e70},
        {juce::PopupMenu::backgroundColourId, 0xff1b1c1e},
        {juce::PopupMenu::headerTextColourId, 0xffffffff},
        {juce::ScrollBar::thumbColourId, 0xff2f3032},
        {juce::Label::textColourId, 0xffffffff},
        {juce::ComboBox::backgroundColourId, 0xff1b1c1e},
        {juce::Slider::textBoxOutlineColourId, juce::Colours::green.getARGB()},
    };
    for (const auto& [id, argb] : table)
    {
        // Looking up an unregistered id trips an assertion inside JUCE and yields black, so the
        // test stops before findColour can blur the cause.
        ASSERT_TRUE(lnf.isColourSpecified(id)) << std::hex << id;
        EXPECT_EQ(lnf.findColour(id).getARGB(), argb) << std::hex << id;
    }
    // The zel style's toggle dot colour is not part of this style.
    EXPECT_FALSE(lnf.isColourSpecified(toggleOnColourId));
}

// Asks for fonts by name and reads back what the returned face calls itself. The names asked for
// and the embedded families differ, so T-Star Pro requests come back as Roboto.
TEST_F(ModernTest, FontNamesMapOntoTheEmbeddedFaces)
{
    struct Case
    {
        juce::Font font;
        const char* family;
        const char* style;
    };
    // The name decides and the style flags do not: a bold "T-Star Pro Medium Italic" still gets
    // Medium. "Poppins Medium" gets Bold, so the word Medium alone is not enough to select the
    // medium face.
    const Case cases[] = {
        {ModernFonts::getMedium(12.0f), "Roboto", "Medium"},
        {juce::Font("T-Star Pro Medium Italic", 12.0f, juce::Font::bold), "Roboto", "Medium"},
        {ModernFonts::getRegular(12.0f), "Roboto", "Regular"},
        {ModernFonts::getOpenSans(12.0f), "Open Sans", "Regular"},
        {ModernFonts::getBold(12.0f), "Roboto", "Bold"},
        {juce::Font("Poppins Medium", 12.0f, juce::Font::plain), "Roboto", "Bold"},
        {juce::Font(12.0f), "Roboto", "Bold"}, // the default sans-serif, "T-Star Pro"
    };
    for (const auto& c : cases)
    {
        const auto face = lnf.getTypefaceForFont(c.font);
        ASSERT_NE(face, nullptr) << c.font.getTypefaceName();
        EXPECT_EQ(face->getName(), c.family) << c.font.getTypefaceName();
        EXPECT_EQ(face->getStyle(), c.style) << c.font.getTypefaceName();
    }
}

// A caption's font height is a share of the button height, 0.4 for one line and 0.3 once the text
// has a line break, with a floor of 10.
TEST_F(ModernTest, TextButtonFontsAndOtherFixedFonts)
{
    struct Case
    {
        const char* text;
        int buttonHeight;
        float fontHeight;
    };
    const Case cases[] = {
        {"OK", 30, 12.0f},         // 0.4 x 30
        {"TWO\nLINES", 30, 10.0f}, // 0.3 x 30 = 9, raised to 10
        {"OK", 20, 10.0f},         // 8, raised to 10
        {"TWO\nLINES", 50, 15.0f}, // 0.3 x 50
    };
    for (const auto& c : cases)
    {
        juce::TextButton button(c.text);
        button.setButtonText(c.text);
        // The button itself has no size here, so the height can only come from the argument.
        const auto font = lnf.getTextButtonFont(button, c.buttonHeight);
        EXPECT_FLOAT_EQ(font.getHeight(), c.fontHeight) << c.text << " at " << c.buttonHeight;
        EXPECT_FLOAT_EQ(font.getExtraKerningFactor(), 0.1f);
    }

    juce::ComboBox box;
    // This is the name being requested; getTypefaceForFont turns it into an embedded face later.
    EXPECT_EQ(lnf.getComboBoxFont(box).getTypefaceName(), "T-Star Pro Medium");
    EXPECT_FLOAT_EQ(lnf.getComboBoxFont(box).getHeight(), 14.0f);
    // Measured in points, unlike the combo box font above, and the conversion from height is not
    // exact, hence the tolerance.
    EXPECT_NEAR(lnf.getPopupMenuFont().getHeightInPoints(), 12.0f, 0.01f);
    EXPECT_FLOAT_EQ(lnf.getPopupMenuFont().getExtraKerningFactor(), 0.1f);

    // The combo box's text sits right of a 17 px margin and lets clicks through to the box.
    box.setLookAndFeel(&lnf);
    box.setBounds(0, 0, 120, 24);
    juce::Label label;
    lnf.positionComboBoxText(box, label);
    // 120 - 17 leaves 103 px of width, and 24 - 2 leaves 22 px of height.
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(17, 1, 103, 22));
    bool self = true, children = true;
    label.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    box.setLookAndFeel(nullptr);
}

/** A text button drawn by the style's background drawing alone, on a clear image. */
struct DrawnButton
{
    // The members are initialised before this body runs, so the canvas is ready when the last line
    // draws into it.
    DrawnButton(VyxModernLookAndFeel& lnf, int connectedEdges, bool on)
    {
        button.setLookAndFeel(&lnf);
        button.setSize(60, 30);
        button.setConnectedEdges(connectedEdges);
        button.setToggleState(on, juce::dontSendNotification);
        // Pure red for the off outline and pure blue for the on outline let a test tell them apart
        // by channel, even where an edge is blended with the grey body.
        button.setColour(CustomColourIds::borderColourId, juce::Colour(0xffff0000));
        button.setColour(CustomColourIds::borderAltColourId, juce::Colour(0xff0000ff));
        lnf.drawButtonBackground(canvas.g, button, body, false, false);
    }
    // Detaches before the button member is destroyed, so callers need no clean-up of their own.
    ~DrawnButton() { button.setLookAndFeel(nullptr); }

    // Grey has no saturation for the style to change.
    const juce::Colour body{0xff808080};
    juce::TextButton button;
    // The same size as the button, so image coordinates are button coordinates.
    Canvas canvas{60, 30};
};

// Probes two pixels that change with the joined edges, the last column at mid height and the pixel
// at (1, 1), plus one at column 58 that must be body in all cases.
TEST_F(ModernTest, ButtonBodiesFollowTheirConnectedEdges)
{
    constexpr int all = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight |
                        juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom;
    struct Case
    {
        const char* name;
        int edges;
        // Whether column 59 is plain body grey. That holds when only the right edge is joined;
        // joined all round, the column is expected to differ.
        bool reachesRightEdge;
        // Whether the corner pixel is covered: a rounded corner leaves it partly clear, while a
        // join on the left squares it.
        bool squareTopLeft;
    };
    const Case cases[] = {
        {"free", 0, false, false},
        {"joined right", juce::Button::ConnectedOnRight, true, false},
        {"joined left", juce::Button::ConnectedOnLeft, false, true},
        {"joined all round", all, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DrawnButton drawn(lnf, c.edges, false);
        // Covered by the body: its grey at (nearly) full coverage, no outline mixed in.
        auto isBody = [&](int x, int y)
        {
            // Alpha and colour are judged apart: coverage from 0xf0 up is enough, but once alpha
            // is set to full the colour must equal the grey exactly, so any outline tint fails.
            const auto pixel = drawn.canvas.image.getPixelAt(x, y);
            return pixel.getAlpha() >= 0xf0 && pixel.withAlpha(1.0f) == drawn.body;
        };
        EXPECT_TRUE(isBody(58, 15));
        EXPECT_EQ(isBody(59, 15), c.reachesRightEdge) << std::hex << pixelArgb(drawn.canvas.image, 59, 15);
        EXPECT_EQ(isBody(1, 1), c.squareTopLeft) << std::hex << pixelArgb(drawn.canvas.image, 1, 1);
    }
}

TEST_F(ModernTest, ButtonOutlineIsTheOnColourOnlyWhileOn)
{
    for (const bool on : {false, true})
    {
        SCOPED_TRACE(on ? "on" : "off");
        DrawnButton drawn(lnf, 0, on);
        // The middle of the top row, well away from the rounded corners.
        const auto edge = drawn.canvas.image.getPixelAt(30, 0);
        // The limit of 0xa0 lies above the body's 0x80, so a missing outline fails here: plain
        // grey has 0x80 in both channels and a clear pixel has 0.
        EXPECT_GT(on ? edge.getBlue() : edge.getRed(), 0xa0);
        EXPECT_LT(on ? edge.getRed() : edge.getBlue(), 0xa0);
    }
}

/** A bar meter of the given size under the style. */
struct Meter : ModernMeterComponent
{
    // The style goes to the base class, and the look-and-feel is attached before the size is set.
    Meter(VyxModernLookAndFeel& lnf, ModernMeterstyle style, int width, int height)
        : ModernMeterComponent(style)
    {
        setLookAndFeel(&lnf);
        setSize(width, height);
    }
    ~Meter() override { setLookAndFeel(nullptr); }

    /** The background as the style draws it, leaving the bar's gradient in the one given. */
    juce::Image drawBackground(VyxModernLookAndFeel& lnf, juce::ColourGradient& gradient)
    {
        // An RGB image has no alpha, so its pixels can be compared with opaque palette colours as
        // they are.
        juce::Image image(juce::Image::RGB, getWidth(), getHeight(), true);
        {
            // The inner block ends the context before the image is handed back.
            juce::Graphics g(image);
            lnf.drawModernMeterBackground(g, *this, gradient);
        }
        return image;
    }
};

// Reads one line along the middle of the bar. Even positions must be the unlit colour and odd ones
// must not, which gives the segmented look in both directions.
TEST_F(ModernTest, MeterBackgroundIsSegmentedEveryOtherPixel)
{
    const auto unlit = lnf.findColour(CustomColourIds::meterUnlitColourId).getARGB();
    {
        Meter meter(lnf, ModernMeterComponent::vertical, 8, 100);
        juce::ColourGradient gradient;
        const auto image = meter.drawBackground(lnf, gradient);
        for (int y = 0; y < 100; ++y)
            EXPECT_EQ(image.getPixelAt(4, y).getARGB() == unlit, y % 2 == 0) << "y = " << y;
        // Green at the bottom, red at the top: the peak line's gradient too.
        EXPECT_GT(image.getPixelAt(4, 99).getGreen(), image.getPixelAt(4, 99).getRed());
        // Rows 1 and 99 are odd, so both show the gradient and not a gap.
        EXPECT_GT(image.getPixelAt(4, 1).getRed(), image.getPixelAt(4, 1).getGreen());
        EXPECT_EQ(gradient.getColourAtPosition(0.0), lnf.findColour(CustomColourIds::meterLowColourId));
        // The middle colour sits at 0.4 and not half way, so the upper range takes up more of the
        // bar.
        EXPECT_EQ(gradient.getColourAtPosition(0.4), lnf.findColour(CustomColourIds::meterMidColourId));
        EXPECT_EQ(gradient.getColourAtPosition(1.0), lnf.findColour(CustomColourIds::meterHighColourId));
    }
    {
        // The same rule turned on its side: columns take the place of rows, and the low end is at
        // the left.
        Meter meter(lnf, ModernMeterComponent::horizontal, 100, 8);
        juce::ColourGradient gradient;
        const auto image = meter.drawBackground(lnf, gradient);
        for (int x = 0; x < 100; ++x)
            EXPECT_EQ(image.getPixelAt(x, 4).getARGB() == unlit, x % 2 == 0) << "x = " << x;
        EXPECT_GT(image.getPixelAt(1, 4).getGreen(), image.getPixelAt(1, 4).getRed()) << "green on the left";
    }
}

TEST_F(ModernTest, UnlitMeterShowsOnlyTheUnlitColourAndAPeakOnlyWhenAboveZero)
{
    const auto unlit = lnf.findColour(CustomColourIds::meterUnlitColourId).getARGB();
    Meter meter(lnf, ModernMeterComponent::vertical, 8, 100);
    juce::ColourGradient gradient;
    // Drawn once and reused by every call below, as the source of the lit part.
    auto background = meter.drawBackground(lnf, gradient);

    // Each call gets a fresh, clear canvas, so a lit height or peak from one drawing cannot show
    // up in the next.
    auto draw = [&](int lit, int peak)
    {
        Canvas canvas(8, 100);
        lnf.drawModernMeter(canvas.g, meter, background, lit, peak);
        return canvas.image;
    };
    auto unlitRows = [&](const juce::Image& image)
    {
        int rows = 0;
        for (int y = 0; y < 100; ++y)
            rows += image.getPixelAt(4, y).getARGB() == unlit ? 1 : 0;
        return rows;
    };

    // All 100 rows are unlit, although the background has colour on every odd row: the meter
    // paints over the segments where nothing is lit.
    EXPECT_EQ(unlitRows(draw(0, 0)), 100);
    const auto peaked = draw(0, 50);
    // 100 rows less the 2 of the peak, which the next checks place at rows 50 and 51.
    EXPECT_EQ(unlitRows(peaked), 98) << "a 2 px peak line";
    EXPECT_NE(peaked.getPixelAt(4, 50).getARGB(), unlit);
    EXPECT_NE(peaked.getPixelAt(4, 51).getARGB(), unlit);

    // Lit to 50 px: the bottom fifth of it shows the bar's own colours, the top half is unlit.
    const auto lit = draw(50, 0);
    // With 50 px lit, the bar covers rows 50 to 99. Row 97 is odd, so it carries colour in the
    // background, and row 49 is the first one above the lit part.
    EXPECT_EQ(lit.getPixelAt(4, 97).getARGB(), background.getPixelAt(4, 97).getARGB());
    EXPECT_EQ(lit.getPixelAt(4, 49).getARGB(), unlit);
    EXPECT_EQ(lit.getPixelAt(4, 10).getARGB(), unlit);
}

TEST_F(ModernTest, LoopbackIconSitsAtTheStripsRightHalf)
{
    struct Case
    {
        juce::Rectangle<int> area;
        juce::Rectangle<int> icon;
    };
    // The left edge is the area's x plus half its width less 15, but not less than x: 20 + 50 - 15
    // = 55, while a 20 px area would give -5 and is held at 0. The top is 75 px below the area's
    // top at both heights, 100 and 200.
    const Case cases[] = {
        {{20, 40, 100, 200}, {55, 115, 30, 30}}, // 100 - (50 + 15)
        {{0, 0, 60, 100}, {15, 75, 30, 30}},
        {{10, 0, 20, 100}, {10, 75, 30, 30}}, // narrower than the icon: at the area's left
    };
    // Both flag values are expected to give the same rectangle, so this style's icon keeps one
    // size.
    for (const auto& c : cases)
        for (const bool mono : {false, true})
            EXPECT_EQ(lnf.getLoopbackIndicatorBounds(mono, c.area), c.icon) << c.area.toString();

    ASSERT_NE(lnf.getDrawableLoopbackIndicator(), nullptr);
    EXPECT_FALSE(lnf.getDrawableLoopbackIndicator()->getDrawableBounds().isEmpty());
}

} // namespace
