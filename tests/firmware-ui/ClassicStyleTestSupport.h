#pragma once

// The classic panels as the classic style shows them: its look-and-feel the default, so its
// glyph faces and its drawing of the bar are the ones used.

#include "ui/lookandfeel/CustomLookAndFeel.h"
#include "ui/lookandfeel/VyxLookAndFeel.h"

namespace classicstyletest
{

/** The classic look-and-feel is every window's default while this lives; then the given one (the
    framework's own when null) is again. */
struct ScopedClassicLookAndFeel
{
    explicit ScopedClassicLookAndFeel(juce::LookAndFeel* toRestore = nullptr) : restore(toRestore)
    {
        CustomLookAndFeel::installAsDefault(&lookAndFeel);
    }
    ~ScopedClassicLookAndFeel() { CustomLookAndFeel::installAsDefault(restore); }

    ScopedClassicLookAndFeel(const ScopedClassicLookAndFeel&) = delete;
    ScopedClassicLookAndFeel& operator=(const ScopedClassicLookAndFeel&) = delete;

    VyxLookAndFeel lookAndFeel;
    juce::LookAndFeel* restore;
};

/** The classic bar's fill (it draws no background of its own). */
inline constexpr juce::uint32 classicBarFill = 0xffa468c5;

} // namespace classicstyletest
