#pragma once

/** Told when a window content changed which strip groups it shows or recorded another window's
    visibility; observers re-read what they need. */
class WindowContentListener
{
public:
    virtual ~WindowContentListener() = default;

    virtual void WindowContentVisibilityChanged() = 0;
};
