#include <gtest/gtest.h>

#include "app/WindowGeometry.h"

namespace shelltest
{
namespace
{

using Rect = juce::Rectangle<int>;
using Frame = juce::BorderSize<int>; // top, left, bottom, right

// Saved on a large screen, brought back on a 1366 x 768 one with a 30-pixel panel at the bottom.
const Rect laptop{0, 0, 1366, 738};
// A title bar and thin borders, as a window manager draws them.
const Frame framed{27, 4, 4, 4};

WindowGeometry::FitLimits minimumOf(int width, int height)
{
    WindowGeometry::FitLimits limits;
    limits.minimum = {width, height};
    return limits;
}

// A square panel below a 24-pixel menu bar, kept clear of the area's top as the fixed-size windows are.
WindowGeometry::FitLimits squarePanel()
{
    WindowGeometry::FitLimits limits;
    limits.minimum = {400, 424};
    limits.aspectRatio = 1.0;
    limits.ratioExcluded = Frame(24, 0, 0, 0);
    limits.topMargin = 24;
    return limits;
}

struct FitCase
{
    const char* name;
    Rect area;
    Rect bounds;
    Frame frame;
    double scale;
    WindowGeometry::FitLimits limits;
    Rect expected;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c)
{
    return out << c.name;
}

class WindowFitTest : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(WindowFitTest, TheWindowAndItsFrameLieInTheArea)
{
    const auto& c = GetParam();
    const auto fitted = WindowGeometry::fitInArea(c.area, c.bounds, c.frame, c.scale, c.limits);
    EXPECT_EQ(fitted.toString(), c.expected.toString());
}

const FitCase fitCases[] = {
    // Kept as they are.
    {"fits", laptop, {100, 100, 800, 500}, framed, 1.0, minimumOf(600, 400), {100, 100, 800, 500}},
    {"fits to the pixel across, frame included",
     laptop,
     {4, 27, 1358, 600},
     framed,
     1.0,
     minimumOf(600, 400),
     {4, 27, 1358, 600}},
    {"fits to the pixel where no frame is drawn",
     laptop,
     {0, 100, 1366, 638},
     {},
     1.0,
     minimumOf(600, 400),
     {0, 100, 1366, 638}},

    // Moved up and left as little as needed.
    {"off the right and bottom",
     laptop,
     {800, 420, 700, 400},
     {},
     1.0,
     minimumOf(600, 400),
     {666, 338, 700, 400}},
    {"off by its frame alone",
     laptop,
     {662, 334, 700, 400},
     {27, 4, 5, 6},
     1.0,
     minimumOf(600, 400),
     {660, 333, 700, 400}},
    {"off the right only",
     laptop,
     {900, 100, 700, 400},
     framed,
     1.0,
     minimumOf(600, 400),
     {662, 100, 700, 400}},
    // Its title bar above the area, its left border left of it.
    {"title bar above the area",
     laptop,
     {0, 0, 300, 200},
     framed,
     1.0,
     minimumOf(100, 100),
     {4, 27, 300, 200}},
    {"on a display of its own, below a top panel",
     {1366, 30, 1024, 738},
     {1900, 500, 800, 400},
     framed,
     1.0,
     minimumOf(600, 400),
     {1586, 364, 800, 400}},

    // Larger than the area: shrunk to it, never below the minimum.
    {"larger than the area",
     laptop,
     {600, 420, 1918, 1000},
     framed,
     1.0,
     minimumOf(600, 560),
     {4, 28, 1358, 706}},
    {"taller only", laptop, {200, 300, 900, 1000}, framed, 1.0, minimumOf(600, 560), {200, 27, 900, 707}},
    {"minimum wider than the area",
     {0, 0, 1024, 738},
     {1150, 300, 1400, 700},
     framed,
     1.0,
     minimumOf(1100, 600),
     {4, 34, 1100, 700}},
    {"minimum larger than the area: title bar at its top-left corner",
     {0, 0, 1024, 738},
     {1150, 300, 1400, 1124},
     framed,
     1.0,
     minimumOf(1100, 800),
     {4, 27, 1100, 800}},

    // A fixed ratio below the menu bar holds when the window shrinks.
    {"square panel shrunk to the height",
     {0, 0, 1024, 738},
     {100, 100, 978, 979},
     framed,
     1.0,
     squarePanel(),
     {100, 27, 683, 707}},
    {"square panel shrunk to the width",
     {0, 0, 600, 1000},
     {50, 50, 978, 979},
     framed,
     1.0,
     squarePanel(),
     {4, 50, 592, 616}},
    {"square panel no smaller than its minimum",
     {0, 0, 390, 380},
     {10, 10, 500, 524},
     framed,
     1.0,
     squarePanel(),
     {4, 27, 400, 424}},
    {"a ratio is kept only where the window shrinks",
     laptop,
     {100, 100, 500, 300},
     framed,
     1.0,
     squarePanel(),
     {100, 100, 500, 300}},

    // Never filling the area both ways, frame included, where the minimum allows: a window manager
    // takes such a window as maximised, and one it cannot maximise then stays off the area.
    {"filling it to the pixel: a pixel short of its height",
     laptop,
     {4, 27, 1358, 707},
     framed,
     1.0,
     minimumOf(600, 400),
     {4, 27, 1358, 706}},
    {"filling it where no frame is drawn",
     laptop,
     {0, 0, 1366, 738},
     {},
     1.0,
     minimumOf(600, 400),
     {0, 0, 1366, 737}},
    {"filling it from below: the pixel left at the top",
     laptop,
     {900, 500, 1500, 1000},
     framed,
     1.0,
     minimumOf(600, 400),
     {4, 28, 1358, 706}},
    {"the height at its minimum: a pixel short of its width",
     laptop,
     {600, 420, 1918, 1000},
     framed,
     1.0,
     minimumOf(600, 707),
     {5, 27, 1357, 707}},
    {"taller than the area at its minimum: a pixel short of its width",
     laptop,
     {600, 420, 1918, 1000},
     framed,
     1.0,
     minimumOf(600, 800),
     {5, 27, 1357, 800}},
    {"both at the minimum: filling it still",
     laptop,
     {600, 420, 1918, 1000},
     framed,
     1.0,
     minimumOf(1358, 707),
     {4, 27, 1358, 707}},
    {"the square panel filling it: a pixel short of its height, a pixel off its ratio",
     {0, 0, 1008, 1055},
     {0, 0, 2000, 2100},
     framed,
     1.0,
     squarePanel(),
     {4, 27, 1000, 1023}},
    {"kept below the top margin, its frame short of the area's top",
     laptop,
     {1, 24, 1364, 713},
     {18, 1, 1, 1},
     1.0,
     squarePanel(),
     {1, 24, 1364, 713}},

    // Kept clear of the area's top beyond a low title bar, and where there is no frame.
    {"top margin beyond a low title bar",
     laptop,
     {100, 10, 300, 200},
     {18, 1, 1, 1},
     1.0,
     squarePanel(),
     {100, 24, 300, 200}},
    {"top margin without a frame", laptop, {100, 5, 300, 200}, {}, 1.0, squarePanel(), {100, 24, 300, 200}},

    // The frame is in physical pixels: at scale 2 it takes half as many logical ones, rounded up.
    {"scale 2", laptop, {600, 420, 1918, 1000}, {27, 5, 5, 5}, 2.0, minimumOf(600, 560), {3, 15, 1360, 720}},
    {"scale 1.5", laptop, {800, 420, 700, 400}, framed, 1.5, minimumOf(600, 400), {663, 335, 700, 400}},
    {"scale 2, fits to the pixel across",
     laptop,
     {3, 14, 1360, 720},
     {27, 5, 5, 5},
     2.0,
     minimumOf(600, 560),
     {3, 14, 1360, 720}},
};

INSTANTIATE_TEST_SUITE_P(Table, WindowFitTest, ::testing::ValuesIn(fitCases),
                         [](const ::testing::TestParamInfo<FitCase>& info)
                         {
                             return juce::String(info.param.name)
                                        .retainCharacters(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ")
                                        .toUpperCase()
                                        .replaceCharacter(' ', '_')
                                        .toStdString() +
                                    "_" + std::to_string(info.index);
                         });

struct RatioCase
{
    const char* name;
    Rect bounds;
    WindowGeometry::FitLimits limits;
    Rect expected;
};

// A window manager may change a window's size itself, knowing nothing of its ratio.
TEST(WindowRatioTest, ASizeOffTheRatioTakesTheLargestOfItWithinItNoSmallerThanTheMinimum)
{
    const RatioCase cases[] = {
        {"height cut", {100, 100, 690, 691}, squarePanel(), {100, 100, 667, 691}},
        {"width cut", {100, 100, 600, 700}, squarePanel(), {100, 100, 600, 624}},
        {"a pixel's rounding off is kept", {100, 100, 690, 713}, squarePanel(), {100, 100, 690, 713}},
        {"no smaller than the minimum", {10, 10, 500, 300}, squarePanel(), {10, 10, 400, 424}},
        {"no ratio", {10, 10, 500, 300}, minimumOf(100, 100), {10, 10, 500, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowGeometry::keepRatio(c.bounds, c.limits).toString(), c.expected.toString()) << c.name;
}

} // namespace
} // namespace shelltest
