#include <map>
#include <set>

#include <gtest/gtest.h>

#include "LnfTestSupport.h"
#include "support/Snapshot.h"
#include "ui/lookandfeel/ClassicArtwork.h"

using lnftest::hasInk;

namespace
{

class ClassicArtworkTest : public zeltest::AssertionFreeTest
{
};

juce::Image frameOf(const juce::Image& strip, int frame)
{
    const auto size = strip.getWidth();
    return strip.getClippedImage({0, frame * size, size, size});
}

/** Share of the pixels that differ by more than a small tolerance in some channel: antialiasing
    of a mirrored shape is not bit-exact, a wrongly turned knob differs by far more. */
double shareDiffering(const juce::Image& a, const juce::Image& b, bool mirrorB)
{
    const juce::Image::BitmapData pa(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb(b, juce::Image::BitmapData::readOnly);
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = pa.getPixelColour(x, y);
            const auto cb = pb.getPixelColour(mirrorB ? b.getWidth() - 1 - x : x, y);
            const auto far =
                std::abs(ca.getRed() - cb.getRed()) > 24 || std::abs(ca.getGreen() - cb.getGreen()) > 24 ||
                std::abs(ca.getBlue() - cb.getBlue()) > 24 || std::abs(ca.getAlpha() - cb.getAlpha()) > 24;
            differing += far ? 1 : 0;
        }
    return static_cast<double>(differing) / (a.getWidth() * a.getHeight());
}

bool samePixels(const juce::Image& a, const juce::Image& b)
{
    return lnftest::firstDifference(a, b).empty();
}

/** The name of a picture with its state words and file ending taken out: the pictures of one
    control in its different states share it. */
juce::String familyOf(const juce::String& name)
{
    auto words = juce::StringArray::fromTokens(name, "_", "");
    words.remove(words.size() - 1);
    words.remove(1);
    if (words[1] == "over")
        words.remove(1);
    return words.joinIntoString("_");
}

} // namespace

TEST_F(ClassicArtworkTest, EveryListedPictureIsDrawnAtItsSizeWithInk)
{
    std::set<juce::String> names;
    for (const auto& entry : ClassicArtwork::getEntries())
    {
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(names.insert(entry.name).second) << "listed twice";
        const auto image = ClassicArtwork::get(entry.name);
        ASSERT_TRUE(image.isValid());
        EXPECT_EQ(image.getWidth(), entry.width);
        EXPECT_EQ(image.getHeight(), entry.height);
        EXPECT_TRUE(hasInk(image, image.getBounds(), juce::Colours::transparentBlack));
    }
    EXPECT_EQ(names.size(), 158u);
}

TEST_F(ClassicArtworkTest, UnlistedNamesGiveNoPicture)
{
    for (const char* name : {"", "mute", "mute_normal", "MUTE_NORMAL_90x90_140x670y_PNG",
                             "mute_normal_90x90_140x670y_png ", "statusLed_blue_28x28_140x534y_png"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ClassicArtwork::get(name).isValid());
    }
}

TEST_F(ClassicArtworkTest, PicturesAreKeptWhileHeldAndRedrawnTheSame)
{
    struct DeletionWatch : juce::ImagePixelData::Listener
    {
        bool deleted = false;
        void imageDataChanged(juce::ImagePixelData*) override {}
        void imageDataBeingDeleted(juce::ImagePixelData*) override { deleted = true; }
    };

    const char* name = "mute_normalOn_90x90_140x670y_png";
    const char* other = "mute_normal_90x90_140x670y_png";
    auto first = ClassicArtwork::get(name);
    EXPECT_TRUE(first == ClassicArtwork::get(name)) << "the second call shares the first one's pixels";

    DeletionWatch watch;
    first.getPixelData()->listeners.add(&watch);
    ClassicArtwork::get(other);
    EXPECT_FALSE(watch.deleted) << "kept while a control holds it";

    // Once nothing holds it, the next lookup lets it go; asked for again, it is drawn again,
    // identically.
    const auto copy = first.createCopy();
    first = {};
    ClassicArtwork::get(other);
    EXPECT_TRUE(watch.deleted);
    EXPECT_TRUE(samePixels(copy, ClassicArtwork::get(name)));
}

TEST_F(ClassicArtworkTest, KnobStripsTurnEvenlyFromSevenToFiveOClock)
{
    struct Case
    {
        const char* name;
        int frames;
        int middle;
        float radius; // outer radius of the knob in the frame, as a share of the frame size
    };
    const Case cases[] = {{"volumeKnobSprite_170x170_png", 101, 50, 0.47f},
                          {"panKnob_sprite_90x90_png", 61, 30, 0.466f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto strip = ClassicArtwork::get(c.name);
        ASSERT_EQ(strip.getHeight() / strip.getWidth(), c.frames);
        const auto size = strip.getWidth();

        for (int f = 1; f < c.frames; ++f)
            EXPECT_GT(shareDiffering(frameOf(strip, f - 1), frameOf(strip, f), false), 0.0) << "frame " << f;

        // Frame f mirrored is frame n - 1 - f: the travel is symmetric about straight up, and the
        // middle frame is its own mirror image. A frame off the middle is not.
        for (const int f : {0, 7, c.middle})
            EXPECT_LT(shareDiffering(frameOf(strip, f), frameOf(strip, c.frames - 1 - f), true), 0.01)
                << "frame " << f;
        EXPECT_GT(shareDiffering(frameOf(strip, c.middle - 8), frameOf(strip, c.middle - 8), true), 0.02);

        // The pointer's end on the skirt is light: up in the middle frame, down-left in the first.
        const auto centre = size * 0.5f, reach = c.radius * size * 0.87f;
        const auto brightness = [&](int f, float angle)
        {
            const auto x = centre + reach * std::sin(angle), y = centre - reach * std::cos(angle);
            return frameOf(strip, f).getPixelAt(static_cast<int>(x), static_cast<int>(y)).getBrightness();
        };
        EXPECT_GT(brightness(c.middle, 0.0f), 0.8f);
        EXPECT_LT(brightness(c.middle, juce::MathConstants<float>::pi), 0.4f);
        EXPECT_GT(brightness(0, -2.35619449f), 0.8f);
        EXPECT_GT(brightness(c.frames - 1, 2.35619449f), 0.8f);
    }
}

TEST_F(ClassicArtworkTest, StatesOfOneControlLookDifferent)
{
    std::map<juce::String, std::vector<juce::String>> families;
    for (const auto& entry : ClassicArtwork::getEntries())
        families[familyOf(entry.name)].push_back(entry.name);

    int compared = 0;
    for (const auto& [family, members] : families)
        for (size_t i = 0; i < members.size(); ++i)
            for (size_t j = i + 1; j < members.size(); ++j)
            {
                ++compared;
                EXPECT_FALSE(samePixels(ClassicArtwork::get(members[i]), ClassicArtwork::get(members[j])))
                    << members[i] << " looks like " << members[j];
            }
    EXPECT_GT(compared, 150) << "the families were not found";

    // The lamps come in one size but are listed under different names.
    EXPECT_FALSE(samePixels(ClassicArtwork::get("statusLed_off_28x28_140x534y_png"),
                            ClassicArtwork::get("statusLed_green_28x28_140x534y_png")));
    EXPECT_FALSE(samePixels(ClassicArtwork::get("statusLed_orange_14x14_png"),
                            ClassicArtwork::get("statusLed_red_28x28_140x534y_png")));
}

TEST_F(ClassicArtworkTest, MeterSegmentsLightInWholeStepsFromTheBottom)
{
    const auto lit = ClassicArtwork::get("masterMeters_on_34x326_80x350y_png");
    const auto unlit = ClassicArtwork::get("meters_off_34x326with_background_png");
    const int height = lit.getHeight(), middle = lit.getWidth() / 2;

    // The bar lights in 5-pixel steps of the half-size meter, 10 rows of the picture: the two rows
    // at the top of each step are the gap between segments, so no step cuts a segment in two.
    for (int step = 1; step * 10 <= height; ++step)
    {
        SCOPED_TRACE(step);
        const int top = height - step * 10;
        EXPECT_EQ(lit.getPixelAt(middle, top), unlit.getPixelAt(middle, top));
        EXPECT_EQ(lit.getPixelAt(middle, top + 1), unlit.getPixelAt(middle, top + 1));
        EXPECT_NE(lit.getPixelAt(middle, top + 2), unlit.getPixelAt(middle, top + 2));
        EXPECT_NE(lit.getPixelAt(middle, top + 9), unlit.getPixelAt(middle, top + 9));
    }
    // Both pictures share background and scale, so they meet seamlessly at any step.
    for (int y = 0; y < height; ++y)
        ASSERT_EQ(lit.getPixelAt(1, y), unlit.getPixelAt(1, y)) << y;

    // Green at the bottom, yellow from -12 dB (125 lit pixels), red from -2 dB (155).
    const auto colourAtStep = [&](int step)
    {
        return lit.getPixelAt(middle, height - step * 10 + 5);
    };
    for (const int step : {1, 12, 24})
    {
        const auto c = colourAtStep(step);
        EXPECT_TRUE(c.getGreen() > 150 && c.getRed() < 150) << step;
    }
    for (const int step : {25, 30})
    {
        const auto c = colourAtStep(step);
        EXPECT_TRUE(c.getGreen() > 150 && c.getRed() > 150) << step;
    }
    for (const int step : {31, 32})
    {
        const auto c = colourAtStep(step);
        EXPECT_TRUE(c.getRed() > 150 && c.getGreen() < 120) << step;
    }
}

TEST_F(ClassicArtworkTest, ContactSheetSnapshot)
{
    // Every picture at the size the controls show it, the knob strips as first, middle and last
    // frame, then the knobs assembled, on the console's charcoal.
    constexpr int sheetWidth = 1280, gap = 8;
    struct Tile
    {
        juce::Image image;
        juce::Rectangle<int> area;
    };
    std::vector<Tile> tiles;
    int x = gap, y = gap, rowHeight = 0;
    const auto place = [&](const juce::Image& image, int divisor)
    {
        const int w = juce::jmax(1, image.getWidth() / divisor),
                  h = juce::jmax(1, image.getHeight() / divisor);
        if (x + w + gap > sheetWidth)
        {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        tiles.push_back({image, {x, y, w, h}});
        x += w + gap;
        rowHeight = juce::jmax(rowHeight, h);
    };
    for (const auto& entry : ClassicArtwork::getEntries())
    {
        const auto image = ClassicArtwork::get(entry.name);
        const auto frames = image.getHeight() / image.getWidth();
        if (juce::String(entry.name).containsIgnoreCase("sprite"))
            for (const int f : {0, frames / 2, frames - 1})
                place(frameOf(image, f), 2);
        else
            place(image, 2);
    }

    // The knobs as the classic look-and-feel stacks them: hover ring, scale, frame, shadow.
    const auto knob = [](int size, int frame, const char* hover)
    {
        juce::Image image(juce::Image::ARGB, size, size, true);
        juce::Graphics g(image);
        const bool volume = size == 120;
        const auto strip =
            ClassicArtwork::get(volume ? "volumeKnobSprite_170x170_png" : "panKnob_sprite_90x90_png");
        const auto layer = [&](const char* name, int at, int extent)
        {
            g.drawImage(ClassicArtwork::get(name), juce::Rectangle<int>(at, at, extent, extent).toFloat());
        };
        if (hover != nullptr)
            layer(hover, volume ? 7 : 5, volume ? 105 : 50);
        layer(volume ? "volumeKnobScale_210x210_200x970y_png" : "panScale_120x120_png", volume ? 7 : 0,
              volume ? 105 : 60);
        const auto at = volume ? 17 : 8, extent = volume ? 85 : 44;
        g.drawImage(frameOf(strip, frame), juce::Rectangle<int>(at, at, extent, extent).toFloat());
        layer(volume ? "volumeKnob_shadowLayer_240x240_200x970y_png" : "cuePan_dropShadow_120x120_png", 0,
              size);
        return image;
    };
    place(knob(120, 0, nullptr), 1);
    place(knob(120, 73, "volumeKnobOver_210x210_200x970y_png"), 1);
    for (const auto& [frame, hover] :
         std::initializer_list<std::pair<int, const char*>>{{0, nullptr},
                                                            {30, "mainPanOver_100x100_png"},
                                                            {45, "cueApanOver_100x100_png"},
                                                            {60, "cueBpanOver_100x100_png"}})
        place(knob(60, frame, hover), 1);

    juce::Image sheet(juce::Image::ARGB, sheetWidth, y + rowHeight + gap, true);
    {
        juce::Graphics g(sheet);
        g.fillAll(juce::Colour(0xff2c2c31));
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        for (const auto& tile : tiles)
            g.drawImage(tile.image, tile.area.toFloat());
    }
    zeltest::writeSnapshot(sheet, "classic-artwork");
    EXPECT_TRUE(hasInk(sheet, sheet.getBounds(), juce::Colour(0xff2c2c31)));
}
