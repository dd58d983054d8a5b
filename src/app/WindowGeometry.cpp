#include "app/WindowGeometry.h"

#include <cmath>
#include <limits>

#include "app/platform/ShellPlatform.h"

namespace
{

const juce::Displays::Display* displayAt(juce::Point<int> point)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    for (const auto& display : displays.displays)
        if (display.totalArea.contains(point))
            return &display;
    return displays.getPrimaryDisplay();
}

// The framework takes a whole display for its user area here: the desktop's work area (the screen
// less its panels) tells what is left of it.
juce::Rectangle<int> userAreaOf(const juce::Displays::Display& display)
{
    const auto workArea = quorvel::ShellPlatform::get().getWorkArea();
    if (!workArea)
        return display.userArea;
    // Rounded inwards: a window within it is within the physical area too.
    const auto logical =
        juce::Desktop::getInstance().getDisplays().physicalToLogical(workArea->toFloat(), &display);
    const auto left = static_cast<int>(std::ceil(logical.getX()));
    const auto top = static_cast<int>(std::ceil(logical.getY()));
    const auto area = display.userArea.getIntersection(
        juce::Rectangle<int>::leftTopRightBottom(left, top, static_cast<int>(std::floor(logical.getRight())),
                                                 static_cast<int>(std::floor(logical.getBottom()))));
    return area.isEmpty() ? display.userArea : area;
}

/** Physical pixels in logical ones on a display of that scale, rounded up: a window that fits with
    this frame fits with the frame on the screen. */
int logicalPixels(int pixels, double scale)
{
    return scale > 0.0 ? static_cast<int>(std::ceil(pixels / scale - 1.0e-9)) : pixels;
}

/** The largest size of the limits' ratio within the given one, but no smaller than the minimum. */
juce::Point<int> largestAtRatio(int width, int height, const WindowGeometry::FitLimits& limits)
{
    const auto& outside = limits.ratioExcluded;
    const double ratio = limits.aspectRatio;
    int innerWidth = width - outside.getLeftAndRight();
    int innerHeight = height - outside.getTopAndBottom();
    if (innerWidth > innerHeight * ratio)
        innerWidth = juce::roundToInt(innerHeight * ratio);
    else
        innerHeight = juce::roundToInt(innerWidth / ratio);
    if (innerWidth < limits.minimum.x - outside.getLeftAndRight())
    {
        innerWidth = limits.minimum.x - outside.getLeftAndRight();
        innerHeight = juce::roundToInt(innerWidth / ratio);
    }
    if (innerHeight < limits.minimum.y - outside.getTopAndBottom())
    {
        innerHeight = limits.minimum.y - outside.getTopAndBottom();
        innerWidth = juce::roundToInt(innerHeight * ratio);
    }
    return {innerWidth + outside.getLeftAndRight(), innerHeight + outside.getTopAndBottom()};
}

/** Whether the window with the frame around it lies wholly in the area. */
bool liesInArea(juce::Rectangle<int> area, juce::Rectangle<int> bounds, juce::BorderSize<int> physicalFrame,
                double scale)
{
    const auto logical = [scale](int pixels)
    {
        return logicalPixels(pixels, scale);
    };
    return area.contains(juce::Rectangle<int>::leftTopRightBottom(
        bounds.getX() - logical(physicalFrame.getLeft()), bounds.getY() - logical(physicalFrame.getTop()),
        bounds.getRight() + logical(physicalFrame.getRight()),
        bounds.getBottom() + logical(physicalFrame.getBottom())));
}

} // namespace

int WindowGeometry::readInt(const juce::XmlElement& element, const juce::String& name, int fallback)
{
    const auto text = element.getStringAttribute(name).trim();
    const bool negative = text.startsWithChar('-');
    const auto digits = negative ? text.substring(1) : text;
    if (digits.isEmpty() || !digits.containsOnly("0123456789"))
        return fallback;

    // More digits than an int holds: cut rather than let the conversion wrap around.
    const auto magnitude =
        digits.length() > 10 ? std::numeric_limits<juce::int64>::max() : digits.getLargeIntValue();
    const auto value = negative ? -magnitude : magnitude;
    return static_cast<int>(
        juce::jlimit<juce::int64>(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value));
}

void WindowGeometry::writeBounds(juce::XmlElement& state, juce::Rectangle<int> bounds)
{
    state.setAttribute(xAttribute, bounds.getX());
    state.setAttribute(yAttribute, bounds.getY());
    state.setAttribute(widthAttribute, bounds.getWidth());
    state.setAttribute(heightAttribute, bounds.getHeight());
}

juce::Point<int> WindowGeometry::readPosition(const juce::XmlElement& state)
{
    return {readInt(state, xAttribute, 0), readInt(state, yAttribute, 0)};
}

juce::Point<int> WindowGeometry::readSize(const juce::XmlElement& state, juce::Point<int> fallback)
{
    return {readInt(state, widthAttribute, fallback.x), readInt(state, heightAttribute, fallback.y)};
}

juce::Rectangle<int> WindowGeometry::userAreaAt(juce::Point<int> point)
{
    const auto* display = displayAt(point);
    return display != nullptr ? userAreaOf(*display) : juce::Rectangle<int>();
}

bool WindowGeometry::keepsPosition(juce::Rectangle<int> userArea, juce::Point<int> topLeft)
{
    return userArea.getX() < topLeft.x && topLeft.x < userArea.getRight() - edgeMargin &&
           userArea.getY() < topLeft.y && topLeft.y < userArea.getBottom() - edgeMargin;
}

juce::Point<int> WindowGeometry::clampSize(juce::Point<int> size, juce::Point<int> minimum,
                                           juce::Point<int> maximum, juce::Rectangle<int> userArea)
{
    auto limit = [](int value, int low, int high, int area)
    {
        if (area > 0)
            high = juce::jmin(high, area);
        return juce::jmax(low, juce::jmin(value, high));
    };
    return {limit(size.x, minimum.x, maximum.x, userArea.getWidth()),
            limit(size.y, minimum.y, maximum.y, userArea.getHeight())};
}

juce::Rectangle<int> WindowGeometry::fitInArea(juce::Rectangle<int> area, juce::Rectangle<int> bounds,
                                               juce::BorderSize<int> physicalFrame, double scale,
                                               const FitLimits& limits)
{
    const auto logical = [scale](int pixels)
    {
        return logicalPixels(pixels, scale);
    };
    const int left = area.getX() + logical(physicalFrame.getLeft());
    const int top = area.getY() + juce::jmax(logical(physicalFrame.getTop()), limits.topMargin);
    const int right = area.getRight() - logical(physicalFrame.getRight());
    const int bottom = area.getBottom() - logical(physicalFrame.getBottom());

    int width = bounds.getWidth();
    int height = bounds.getHeight();
    if (width > right - left)
        width = juce::jmax(right - left, limits.minimum.x);
    if (height > bottom - top)
        height = juce::jmax(bottom - top, limits.minimum.y);

    if (limits.aspectRatio > 0.0 && (width != bounds.getWidth() || height != bounds.getHeight()))
    {
        const auto size = largestAtRatio(width, height, limits);
        width = size.x;
        height = size.y;
    }

    // A window manager may take a window whose frame fills the work area both ways as maximised
    // (EWMH), and one that offers no maximising stays so, off the area: a pixel short of it.
    const bool fromTheAreaTop = top == area.getY() + logical(physicalFrame.getTop());
    if (fromTheAreaTop && width >= right - left && height >= bottom - top)
    {
        if (height == bottom - top && height > limits.minimum.y)
            --height;
        else if (width == right - left && width > limits.minimum.x)
            --width;
    }

    // Up and left as far as the right and bottom edges need; the top-left edges win.
    return {juce::jmax(left, juce::jmin(bounds.getX(), right - width)),
            juce::jmax(top, juce::jmin(bounds.getY(), bottom - height)), width, height};
}

juce::Rectangle<int> WindowGeometry::keepRatio(juce::Rectangle<int> bounds, const FitLimits& limits)
{
    if (limits.aspectRatio <= 0.0)
        return bounds;
    // A pixel off is the rounding of a size that has the ratio.
    const auto size = largestAtRatio(bounds.getWidth(), bounds.getHeight(), limits);
    if (std::abs(size.x - bounds.getWidth()) <= 1 && std::abs(size.y - bounds.getHeight()) <= 1)
        return bounds;
    return bounds.withSize(size.x, size.y);
}

juce::Rectangle<int> WindowGeometry::fitOnScreen(juce::Rectangle<int> bounds,
                                                 juce::BorderSize<int> physicalFrame, const FitLimits& limits)
{
    const auto* display = displayAt(bounds.getPosition());
    if (display == nullptr)
        return bounds;
    return fitInArea(userAreaOf(*display), bounds, physicalFrame, display->scale, limits);
}

bool WindowGeometry::liesOnScreen(juce::Rectangle<int> bounds, juce::BorderSize<int> physicalFrame)
{
    const auto* display = displayAt(bounds.getPosition());
    return display == nullptr || liesInArea(userAreaOf(*display), bounds, physicalFrame, display->scale);
}

void WindowGeometry::place(juce::Component& window, juce::Point<int> savedPosition, juce::Point<int> size,
                           juce::BorderSize<int> physicalFrame, const FitLimits& limits)
{
    const auto* display = displayAt(savedPosition);
    juce::Rectangle<int> bounds(savedPosition.x, savedPosition.y, size.x, size.y);
    if (display == nullptr)
    {
        window.setBounds(bounds);
        return;
    }
    auto area = userAreaOf(*display);
    if (!keepsPosition(area, savedPosition))
    {
        // Centred on the main display, as the framework centres a window.
        if (const auto* main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
            main != nullptr && main != display)
        {
            display = main;
            area = userAreaOf(*display);
        }
        // At the size it fits at.
        bounds = fitInArea(area, bounds, physicalFrame, display->scale, limits);
        bounds.setPosition(area.getCentreX() - bounds.getWidth() / 2,
                           area.getCentreY() - bounds.getHeight() / 2);
    }
    window.setBounds(fitInArea(area, bounds, physicalFrame, display->scale, limits));
}
