#pragma once

#include <juce_graphics/juce_graphics.h>

/** The typeface names that the zel style's views ask for. They are lookup keys only: the
    look-and-feel maps them onto its embedded faces (ZelLookAndFeel::getTypefaceForFont). */
struct ZelFonts
{
    static constexpr const char* regular = "Poppins Regular";
    static constexpr const char* medium = "Poppins Medium";
    static constexpr const char* bold = "Poppins Bold";

    static juce::Font getRegular(float height) { return {regular, height, juce::Font::plain}; }
    static juce::Font getMedium(float height) { return {medium, height, juce::Font::plain}; }
    static juce::Font getBold(float height) { return {bold, height, juce::Font::plain}; }
};
