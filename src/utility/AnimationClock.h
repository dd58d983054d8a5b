#pragma once

#include <juce_core/juce_core.h>

namespace utility
{

/** The millisecond counter the animators measure their steps with.

    It reads the framework's counter, unless a ManualTime is alive: then it reads
    that, so a test can move time on by exact amounts and step the animations by hand.
    Message thread only. */
class AnimationClock
{
public:
    AnimationClock() = delete;

    static juce::uint32 getMillisecondCounter() noexcept;

    /** Replaces the counter while it lives; one at a time. */
    class ManualTime
    {
    public:
        explicit ManualTime(juce::uint32 startMs = 1000);
        ~ManualTime();

        void advance(int milliseconds) { now += static_cast<juce::uint32>(milliseconds); }
        juce::uint32 get() const noexcept { return now; }

    private:
        juce::uint32 now;

        JUCE_DECLARE_NON_COPYABLE(ManualTime)
    };
};

} // namespace utility
