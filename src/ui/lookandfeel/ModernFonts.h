#pragma once

#include <juce_graphics/juce_graphics.h>

/** The typeface names that the modern style's views ask for. They are lookup keys only: the
    look-and-feel maps them onto its embedded faces (VyxModernLookAndFeel::getTypefaceForFont);
    any name it does not know, the default sans-serif included, draws in the bold face. */
struct ModernFonts
{
    static constexpr const char* family = "T-Star Pro";
    static constexpr const char* regular = "T-Star Pro Regular";
    static constexpr const char* medium = "T-Star Pro Medium";
    static constexpr const char* bold = "T-Star Pro Bold";
    static constexpr const char* openSans = "OpenSans Regular";

    static juce::Font getRegular(float height) { return {regular, height, juce::Font::plain}; }
    static juce::Font getMedium(float height) { return {medium, height, juce::Font::plain}; }
    static juce::Font getBold(float height) { return {bold, height, juce::Font::plain}; }
    static juce::Font getOpenSans(float height) { return {openSans, height, juce::Font::plain}; }
};
