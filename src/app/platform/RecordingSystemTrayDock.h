#pragma once

#include <juce_core/juce_core.h>

#include "app/platform/SystemTrayDockImplBase.h"

namespace quorvel
{

/** A notification area played by the test: it writes down each dock request, and the test says
    when an area appears and when it takes the window in or lets it go. */
class RecordingSystemTrayDock : public SystemTrayDockImplBase
{
public:
    explicit RecordingSystemTrayDock(Listener& listener_) : listener(listener_) {}

    bool requestDock(void* nativeWindowHandle, int width, int height) override
    {
        requests.add(juce::String(width) + "x" + juce::String(height));
        lastWindow = nativeWindowHandle;
        return areaPresent;
    }

    /** What a new notification area does: it announces itself. */
    void appear()
    {
        areaPresent = true;
        listener.notificationAreaAppeared();
    }
    void embed(bool embedded) { listener.iconWindowEmbedded(embedded); }

    /** Whether requestDock finds an area. */
    bool areaPresent = false;
    /** The size of each request, as "<width>x<height>". */
    juce::StringArray requests;
    void* lastWindow = nullptr;

private:
    Listener& listener;

    JUCE_DECLARE_WEAK_REFERENCEABLE(RecordingSystemTrayDock)
};

} // namespace quorvel
