#include "app/WindowGeometry.h"

#include <limits>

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
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    for (const auto& display : displays.displays)
        if (display.totalArea.contains(point))
            return display.userArea;
    if (const auto* main = displays.getPrimaryDisplay())
        return main->userArea;
    return {};
}

bool WindowGeometry::keepsPosition(juce::Point<int> topLeft)
{
    const auto area = userAreaAt(topLeft);
    return area.getX() < topLeft.x && topLeft.x < area.getRight() - edgeMargin && area.getY() < topLeft.y &&
           topLeft.y < area.getBottom() - edgeMargin;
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

void WindowGeometry::place(juce::Component& window, juce::Point<int> savedPosition, juce::Point<int> size)
{
    if (keepsPosition(savedPosition))
        window.setBounds(savedPosition.x, savedPosition.y, size.x, size.y);
    else
        window.centreWithSize(size.x, size.y);
}
