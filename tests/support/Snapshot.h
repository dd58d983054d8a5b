#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zeltest
{

/** The folder the view tests write their PNGs into (build/test/snapshots in the test build). */
juce::File snapshotDirectory();

/** Renders the component at scale 1 into an ARGB image, writes it as <name>.png into the
    snapshot folder and returns the image, so a test can probe the pixels it just wrote. */
juce::Image writeSnapshot(juce::Component& component, const juce::String& name);

/** Writes an image that a test drew itself. */
void writeSnapshot(const juce::Image& image, const juce::String& name);

/** The pixel's colour as 0xAARRGGBB, for comparisons that print readably. */
juce::uint32 pixelArgb(const juce::Image& image, int x, int y);

} // namespace zeltest
