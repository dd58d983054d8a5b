#pragma once

#include <gtest/gtest.h>

#include "support/AssertionFreeTest.h"
#include "ui/lookandfeel/VyxModernLookAndFeel.h"

namespace moderntest
{

/** A modern look-and-feel, made and dropped under the base's watch. */
class ModernTest : public zeltest::AssertionFreeTest
{
protected:
    VyxModernLookAndFeel lnf;
};

/** A cleared ARGB image and a context on it, for drawing one call of the look-and-feel. */
struct Canvas
{
    Canvas(int width, int height) : image(juce::Image::ARGB, width, height, true), g(image) {}
    juce::Image image;
    juce::Graphics g;
};

} // namespace moderntest
