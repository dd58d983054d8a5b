/*
 * A plain value type for screen rectangles that compares field by field and prints itself to a
 * stream.
 */
#pragma once

#include <ostream>

namespace zeltest
{

/** A rectangle on the screen, in pixels. */
struct ScreenRect
{
    int x = 0, y = 0, width = 0, height = 0;

    bool operator==(const ScreenRect& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const ScreenRect& other) const { return !(*this == other); }
};

inline std::ostream& operator<<(std::ostream& os, const ScreenRect& r)
{
    // Size comes first: x 10, y -5, width 800, height 600 prints as 800x600+10+-5.
    return os << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

} // namespace zeltest
