/*
 * Exercises the classic look-and-feel by calling its drawing and layout methods and checking what
 * comes out. Slider and combo box drawings go through a recording renderer, artworkDrawn turns the
 * recorded pictures into Artwork ids, and the tests compare ids, order, source frame and target
 * rectangle. The progress bar is judged by pixels, and the fonts by typeface address and glyph
 * number. A slider, knob or box that borrows the fixture's look-and-feel hands it back with
 * setLookAndFeel(nullptr) at the end of its use.
 */
#include <gtest/gtest.h>

#include "ClassicTestSupport.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/lookandfeel/ClassicTypefaces.h"

using classictest::artworkDrawn;
using classictest::RecordingRenderer;
using Artwork = VyxLookAndFeel::Artwork;

namespace
{

// Fixture whose drawSlider picks the rotary or linear drawing call from the slider's own style, so
// one helper serves both knobs and faders.
class VyxTest : public classictest::ClassicTest
{
protected:
    using TestSlider = classictest::ProportionSlider;

    /** Draws the slider the way it paints itself at (x, y) and records the pictures drawn. The
        position handed to the drawing is deliberately wrong: the look-and-feel reads the value. */
    std::vector<classictest::DrawnImage> drawSlider(juce::Slider& slider, int x = 0, int y = 0)
    {
        // 400 px square leaves room for the tallest slider here, 200 px, and the largest offset,
        // 40 px.
        juce::Image canvas(juce::Image::ARGB, 400, 400, true);
        RecordingRenderer renderer(canvas);
        {
            // The context lives in its own block, so drawing has ended before the records are
            // read. A volume knob that believed the 0.77 passed below would show frame 77, which
            // no case expects.
            juce::Graphics g(renderer);
            if (slider.isRotary())
                lnf.drawRotarySlider(g, x, y, slider.getWidth(), slider.getHeight(), 0.77f, 0.0f, 5.0f,
                                     slider);
            else
                lnf.drawLinearSlider(g, x, y, slider.getWidth(), slider.getHeight(), 13.0f, 0.0f, 100.0f,
                                     slider.getSliderStyle(), slider);
        }
        // Checked here so that every slider drawn through this helper is also tested for NaN and
        // infinite coordinates.
        EXPECT_EQ(renderer.nonFinite, 0);
        return renderer.drawn;
    }
};

} // namespace

// Finds the frame by where the second recorded picture was cut from its strip. Volume knobs run
// over frames 0 to 100 and pan knobs over 0 to 60, so half way is frame 50 or 30.
TEST_F(VyxTest, KnobsShowTheFrameOfTheirValue)
{
    struct Case
    {
        const char* what;
        // Picks the artwork set as well as the size: 120 is the volume knob, 60 the pan knob.
        int size;
        double proportion;
        int x, y;
        Artwork strip;
        int frame;
        // In canvas coordinates, so it includes the x and y offset of the case.
        juce::Rectangle<float> target;
    };
    // A proportion of 0.001 is only a tenth of a volume frame, yet frame 1 is expected: rounding
    // to nearest would show the minimum picture for a value that is not the minimum. The offset
    // cases add x and y to the same inset, for example 17 + 30 = 47 and 17 + 40 = 57.
    const Case cases[] = {
        {"volume at minimum", 120, 0.0, 0, 0, Artwork::volumeKnobSprite, 0, {17, 17, 85, 85}},
        {"volume at maximum", 120, 1.0, 0, 0, Artwork::volumeKnobSprite, 100, {17, 17, 85, 85}},
        {"volume just above minimum", 120, 0.001, 0, 0, Artwork::volumeKnobSprite, 1, {17, 17, 85, 85}},
        {"volume half way, offset", 120, 0.5, 30, 40, Artwork::volumeKnobSprite, 50, {47, 57, 85, 85}},
        {"pan centre", 60, 0.5, 0, 0, Artwork::panKnobSprite, 30, {8, 8, 44, 44}},
        {"pan centre, offset", 60, 0.5, 11, 23, Artwork::panKnobSprite, 30, {19, 31, 44, 44}},
        {"pan just right of left", 60, 0.001, 0, 0, Artwork::panKnobSprite, 1, {8, 8, 44, 44}},
        {"pan full right", 60, 1.0, 0, 0, Artwork::panKnobSprite, 60, {8, 8, 44, 44}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestSlider slider(juce::Slider::RotaryHorizontalVerticalDrag, c.size, c.size, c.proportion);
        const auto drawn = drawSlider(slider, c.x, c.y);
        const auto names = artworkDrawn(lnf, drawn);

        // Scale under the knob, the frame, the shadow on top; no hover without the mouse.
        const std::vector<std::optional<Artwork>> expectedOrder =
            c.size == 120
                ? std::vector<std::optional<Artwork>>{Artwork::volumeKnobScale, Artwork::volumeKnobSprite,
                                                      Artwork::volumeKnobShadow}
                : std::vector<std::optional<Artwork>>{Artwork::panScale, Artwork::panKnobSprite,
                                                      Artwork::panDropShadow};
        // Must stop the test on a mismatch, because drawn[1] is indexed below.
        ASSERT_EQ(names, expectedOrder);

        const auto& strip = lnf.getArtwork(c.strip);
        const int side = strip.getWidth();
        // Entry 1 is the sprite, by the order just asserted.
        const auto source = drawn[1].sourceIn(strip);
        ASSERT_TRUE(source.has_value());
        // Frames are squares stacked downwards, each as wide as the strip, so frame 30 starts 30
        // sides from the top.
        EXPECT_EQ(*source, juce::Rectangle<int>(0, c.frame * side, side, side));
        EXPECT_EQ(drawn[1].target, c.target);
    }
}

// The height picks the cap and its travel: 96 px takes the 25 x 30 cue cap with 66 px of travel,
// other heights the 40 x 60 main cap. Only the cue cap depends on the thumb colour, as the green
// main fader shows.
TEST_F(VyxTest, FaderCapsByHeightAndThumbColour)
{
    struct Case
    {
        const char* what;
        int height;
        juce::uint32 thumb; // 0: the look-and-feel's own (yellow)
        double proportion;
        // Empty when no picture at all may be drawn.
        std::optional<Artwork> cap;
        juce::Rectangle<float> target;
    };
    // At height 97 the main cap has 97 - 60 = 37 px of travel; half of it, 18.5, is cut to 18, and
    // 37 - 18 puts the top at 19. The colour 0xfffe00fe misses full red and full blue by one step
    // each, so it gets no cap.
    const Case cases[] = {
        {"own yellow is cue A", 96, 0, 0.0, Artwork::cueAFaderNormal, {0, 66, 25, 30}},
        {"full red at the top", 96, 0xffff0000, 1.0, Artwork::cueAFaderNormal, {0, 0, 25, 30}},
        {"full blue is cue B", 96, 0xff0000ff, 0.5, Artwork::cueBFaderNormal, {0, 33, 25, 30}},
        {"neither full red nor blue", 96, 0xfffe00fe, 0.5, std::nullopt, {}},
        {"main at the bottom", 200, 0xff00ff00, 0.0, Artwork::mainFaderNormal, {0, 140, 40, 60}},
        {"main truncates the travel", 97, 0, 0.5, Artwork::mainFaderNormal, {0, 19, 40, 60}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestSlider slider(juce::Slider::LinearVertical, 40, c.height, c.proportion);
        if (c.thumb != 0)
            slider.setColour(juce::Slider::thumbColourId, juce::Colour(c.thumb));
        // A colour not set on the slider is looked up in its look-and-feel, so the cases with
        // thumb 0 need this to see the look-and-feel's own yellow.
        slider.setLookAndFeel(&lnf);
        const auto drawn = drawSlider(slider);
        slider.setLookAndFeel(nullptr);

        if (!c.cap)
        {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        // Also guarantees the single entry that drawn[0] reads.
        ASSERT_EQ(artworkDrawn(lnf, drawn), std::vector<std::optional<Artwork>>{c.cap});
        EXPECT_EQ(drawn[0].target, c.target);
    }
}

// The wide knob has a known knob size on each side, 120 and 60, but is not square, so matching one
// side alone would wrongly draw it.
TEST_F(VyxTest, OtherSizesAndStylesDrawNothing)
{
    TestSlider knob(juce::Slider::RotaryHorizontalVerticalDrag, 100, 100, 0.5);
    TestSlider wideKnob(juce::Slider::RotaryHorizontalVerticalDrag, 120, 60, 0.5);
    TestSlider horizontal(juce::Slider::LinearHorizontal, 200, 40, 0.5);
    for (auto* slider : {&knob, &wideKnob, &horizontal})
        EXPECT_TRUE(drawSlider(*slider).empty()) << slider->getWidth() << " x " << slider->getHeight();
}

// The radius is half the cap's height: 15 for the 30 px cue cap, 30 for the 60 px main cap. Height
// 95 already gets the main radius, so 96 is an exact match and not a lower limit.
TEST_F(VyxTest, ThumbRadiusFollowsTheCapForTheHeight)
{
    for (const auto& [height, radius] : {std::pair{96, 15}, {95, 30}, {200, 30}})
    {
        TestSlider slider(juce::Slider::LinearVertical, 40, height, 0.0);
        EXPECT_EQ(lnf.getSliderThumbRadius(slider), radius) << height;
    }
}

TEST_F(VyxTest, PanHoverPictureByFillColour)
{
    struct Case
    {
        juce::uint32 fill;
        std::optional<Artwork> hover;
    };
    // The last two b4/b5 style near misses differ from 0xb481d0 in one channel by one step, so the
    // match is exact, while 0x20b481d0 shows that alpha does not count.
    const Case cases[] = {
        {0xffff0000, Artwork::cueAPanOver}, {0xffff00ff, Artwork::cueAPanOver}, // red wins over blue
        {0xff0000ff, Artwork::cueBPanOver}, {0xffb481d0, Artwork::mainPanOver},
        {0x20b481d0, Artwork::mainPanOver}, {0xffb581d0, std::nullopt},
        {0xffb480d0, std::nullopt},         {0xffb481d1, std::nullopt},
        {0xff42a5f5, std::nullopt},
    };

    // A real pointer over the knob, as the windowing system reports it.
    classictest::HoverWindow window(100, 100);
    TestSlider knob(juce::Slider::RotaryHorizontalVerticalDrag, 60, 60, 0.5);
    knob.setLookAndFeel(&lnf);
    knob.setTopLeftPosition(20, 20);
    window.addAndMakeVisible(knob);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String::toHexString((juce::int64)c.fill).toStdString());
        // The mapping is checked alone first, so a failure tells a wrong colour rule from a wrong
        // drawing.
        EXPECT_EQ(VyxLookAndFeel::panHoverArtwork(juce::Colour(c.fill)), c.hover);

        knob.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(c.fill));
        // Without the pointer over the knob, the checks below would say nothing about hovering, so
        // the test stops here.
        ASSERT_TRUE(window.hover(knob));
        const auto drawn = drawSlider(knob, 0, 0);
        const auto names = artworkDrawn(lnf, drawn);
        ASSERT_FALSE(names.empty());
        if (c.hover)
        {
            // The hover picture lies beneath the rest, so it is recorded first. It is 50 px
            // square, centred in the 60 px knob: (60 - 50) / 2 = 5.
            EXPECT_EQ(names.front(), c.hover);
            EXPECT_EQ(drawn.front().target, juce::Rectangle<float>(5, 5, 50, 50));
        }
        else
        {
            EXPECT_EQ(names.front(), Artwork::panScale);
        }

        // Moving the pointer away must bring the scale back to the front of the list, whatever the
        // fill colour.
        window.leave();
        EXPECT_EQ(artworkDrawn(lnf, drawSlider(knob, 0, 0)).front(), Artwork::panScale) << "pointer gone";
    }
    knob.setLookAndFeel(nullptr);
}

TEST_F(VyxTest, ComboBodyAndText)
{
    juce::ComboBox box;
    box.setLookAndFeel(&lnf);
    box.setSize(224, 24);
    box.addItem("One", 1);

    // The text sits right of the body's left cap, in the 9 px face, and lets clicks reach the box.
    const auto* label = dynamic_cast<juce::Label*>(box.getChildComponent(0));
    ASSERT_NE(label, nullptr);
    // 224 - 17 leaves 207 px of width, and 1 px off the top and bottom leaves 22 of 24.
    EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(17, 1, 207, 22));
    EXPECT_FLOAT_EQ(label->getFont().getHeight(), 9.0f);
    // Both start as true, so a false afterwards can only come from the label.
    bool self = true, children = true;
    label->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);

    for (const auto& [down, body] : {std::pair{false, Artwork::comboNormal}, {true, Artwork::comboDown}})
    {
        // A box of any size gets the body at its own size.
        juce::Image canvas(juce::Image::ARGB, 300, 60, true);
        RecordingRenderer renderer(canvas);
        {
            juce::Graphics g(renderer);
            lnf.drawComboBox(g, 300, 60, down, 250, 0, 50, 60, box);
        }
        ASSERT_EQ(artworkDrawn(lnf, renderer.drawn), std::vector<std::optional<Artwork>>{body});
        // The call says 300 x 60 with a button area at 250, yet neither stretches nor moves the
        // body.
        EXPECT_EQ(renderer.drawn[0].target, juce::Rectangle<float>(0, 0, 224, 24));
    }
    box.setLookAndFeel(nullptr);
}

// The fill keeps 2 px clear on each side, so a 200 px bar has 196 px to fill, from column 2 to
// column 197.
TEST_F(VyxTest, ProgressBarFillsWithinItsInsetAndDrawsNoBackground)
{
    constexpr int width = 200, height = 24;
    const auto background = juce::Colour(0xff102030);
    const juce::uint32 violet = 0xffa468c5;
    // The bar keeps a reference to this variable, so it has to be declared before the bar and
    // outlive it.
    double value = 0.0;
    juce::ProgressBar bar(value);

    struct Case
    {
        double progress;
        const char* text;
        int lastFilledColumn; // -1: nothing filled
    };
    // Progress 1.5 is held at full, ending at column 197. Progress 0.5 fills 98 columns, 2 to 99.
    // A negative value or NaN fills nothing.
    const Case cases[] = {
        {1.5, "", width - 3},
        {0.5, "", 2 + (width - 4) / 2 - 1},
        {-1.0, "Waiting", -1},
        {std::numeric_limits<double>::quiet_NaN(), "", -1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.progress);
        juce::Image canvas(juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g(canvas);
            // A known opaque background makes untouched pixels recognisable.
            g.fillAll(background);
            lnf.drawProgressBar(g, bar, width, height, c.progress, c.text);
        }
        const int mid = height / 2;
        if (c.lastFilledColumn >= 0)
        {
            EXPECT_EQ(zeltest::pixelArgb(canvas, 10, mid), violet);
            EXPECT_EQ(zeltest::pixelArgb(canvas, c.lastFilledColumn, mid), violet);
            EXPECT_EQ(zeltest::pixelArgb(canvas, c.lastFilledColumn + 1, mid), background.getARGB());
            // Column 1 here and row 1 in the next check both lie inside the 2 px inset.
            EXPECT_EQ(zeltest::pixelArgb(canvas, 1, mid), background.getARGB());
            EXPECT_EQ(zeltest::pixelArgb(canvas, 10, 1), background.getARGB());
        }
        else
        {
            for (int x = 0; x < width; ++x)
                for (int y = 0; y < height; ++y)
                    ASSERT_NE(zeltest::pixelArgb(canvas, x, y), violet) << x << ", " << y;
        }
        // Ink may appear only from a fill or a caption, so the NaN case without text must leave
        // the background untouched.
        EXPECT_EQ(lnftest::hasInk(canvas, canvas.getBounds(), background),
                  c.lastFilledColumn >= 0 || *c.text != 0);
    }
    // Not opaque means that whatever lies behind the bar gets painted first, which matters because
    // the drawing adds no background of its own.
    EXPECT_FALSE(lnf.isProgressBarOpaque(bar));

    // An endless progress on a bar with no room for a fill gives the renderer no NaN.
    juce::Image tiny(juce::Image::ARGB, 4, 24, true);
    lnftest::FiniteCheckingRenderer renderer(tiny);
    juce::Graphics g(renderer);
    // The 4 px width less two insets is 0, and infinity times 0 is NaN, so the progress has to be
    // limited before it is multiplied.
    lnf.drawProgressBar(g, bar, 4, 24, std::numeric_limits<double>::infinity(), "");
    EXPECT_EQ(renderer.nonFinite, 0);
}

TEST_F(VyxTest, FontsFindTheClassicFacesByName)
{
    const auto zurich = ClassicTypefaces::getZurich();
    const auto delarge = ClassicTypefaces::getDelarge();
    ASSERT_NE(zurich, nullptr);
    ASSERT_NE(delarge, nullptr);
    // If both names gave the same face, the comparisons below could not tell a right choice from a
    // wrong one.
    ASSERT_NE(zurich, delarge);

    struct Case
    {
        juce::Font font;
        const juce::Typeface* expected;
    };
    // A name containing lower-case "delarge" gets that face and the other names fall back to
    // Zurich; bold and italic flags make no difference.
    const Case cases[] = {
        {juce::Font("Delarge", 12.0f, juce::Font::plain), zurich.get()}, // the match is case-sensitive
        {juce::Font("xdelargex", 12.0f, juce::Font::plain), delarge.get()},
        {juce::Font(ClassicTypefaces::delargeName, 20.0f, juce::Font::bold), delarge.get()},
        {juce::Font("Zurich BlkEx BT", 12.0f, juce::Font::plain), zurich.get()},
        {juce::Font(ClassicTypefaces::zurichName, 9.0f, juce::Font::italic), zurich.get()},
        {juce::Font(12.0f), zurich.get()},
    };
    VyxLookAndFeel second;
    for (const auto& c : cases)
    {
        EXPECT_EQ(lnf.getTypefaceForFont(c.font).get(), c.expected) << c.font.getTypefaceName();
        EXPECT_EQ(second.getTypefaceForFont(c.font).get(), c.expected) << "built once, shared";
    }

    EXPECT_FLOAT_EQ(lnf.getPopupMenuFont().getHeight(), 12.0f);

    // As every window's default, any text asking for the classic names gets the glyph faces.
    const lnftest::ScopedDefaultLookAndFeel asDefault(&lnf);
    // A font resolves its typeface through the default look-and-feel, so these two lookups depend
    // on the scoped default above still being alive.
    EXPECT_EQ(juce::Font("Zurich BlkEx BT", 12.0f, juce::Font::plain).getTypefacePtr().get(), zurich.get());
    EXPECT_EQ(juce::Font("the delarge marker", 12.0f, juce::Font::plain).getTypefacePtr().get(),
              delarge.get());
}

TEST_F(VyxTest, GlyphFacesCoverTheEightBitCodes)
{
    for (const auto& face : {ClassicTypefaces::getZurich(), ClassicTypefaces::getDelarge()})
    {
        SCOPED_TRACE(face->getName());
        EXPECT_GT(face->getStringWidth("A"), 0.0f);
        // Starts at 1 because character 0 ends a string and would leave nothing to look up.
        for (juce::juce_wchar c = 1; c <= 255; ++c)
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            face->getGlyphPositions(juce::String::charToString(c), glyphs, offsets);
            ASSERT_EQ(glyphs.size(), 1);
            EXPECT_EQ(glyphs[0], (int)c) << "no glyph of its own for code " << (int)c;
        }
        juce::Path outline;
        // Glyph numbers equal character codes, as the loop has just checked, so the code 233 can
        // be used directly as the glyph.
        face->getOutlineForGlyph((int)U'\u00e9', outline);
        EXPECT_FALSE(outline.isEmpty()) << "accented letters carry outlines";
    }
}
