#pragma once

#include <juce_core/juce_core.h>

#include "app/platform/SystemTrayDockImplBase.h"

namespace quorvel
{

/** A notification area played by the test: it writes down each icon window made and each dock
    request, and the test says when an area appears (or takes over asking for another kind of
    window), takes the window in or lets it go, resizes it, shows a background behind it, or goes
    and takes the window along. Its icon windows are no native windows: the icon's own window stays
    a top-level window of the framework's. */
class RecordingSystemTrayDock : public SystemTrayDockImplBase
{
public:
    explicit RecordingSystemTrayDock(Listener& listener_) : listener(listener_) {}

    bool hasIconWindowForArea() const override { return windowMade && areaPresent; }

    bool createIconWindow(int width, int height) override
    {
        windowMade = areaPresent;
        if (windowMade)
            windows.add(juce::String(width) + "x" + juce::String(height) + (alpha ? " alpha" : ""));
        return windowMade;
    }

    void* getIconWindow() const override { return nullptr; }
    bool hasAlpha() const override { return windowMade && alpha; }

    bool requestDock() override
    {
        if (!windowMade || !areaPresent)
            return false;
        ++requests;
        return true;
    }

    /** What a notification area does as it starts: it announces itself. The icon window there, if
        any, is one it can take. */
    void appear()
    {
        areaPresent = true;
        listener.notificationAreaAppeared();
    }
    /** Another area takes the selection over from the one there, and wants a window of its own,
        with alpha or without. */
    void takeOver(bool withAlpha)
    {
        alpha = withAlpha;
        windowMade = false;
        appear();
    }
    void embed(bool embedded) { listener.iconWindowEmbedded(embedded); }
    void resize(int width, int height) { listener.iconWindowResized(width, height); }
    void showBackground(const juce::Image& background) { listener.areaBackgroundRead(background); }
    /** The area ends without giving the window back, and takes it along. */
    void end()
    {
        areaPresent = false;
        windowMade = false;
        listener.iconWindowDestroyed();
    }

    /** Whether an area is there to take the window. */
    bool areaPresent = false;
    /** Whether the area there (the next one, before it appears) shows the window's alpha. */
    bool alpha = false;
    /** Each icon window made, as "<width>x<height>", with " alpha" for one with alpha. */
    juce::StringArray windows;
    int requests = 0;

private:
    Listener& listener;
    bool windowMade = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(RecordingSystemTrayDock)
};

} // namespace quorvel
