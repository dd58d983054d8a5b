#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

class CustomLookAndFeel;

/** The channel fader: a vertical slider whose travel is a table of decibel values, so it only
    takes table values, with Ctrl+digit jumps and its track cached in an image at each resize. */
class CustomScaledFader : public juce::Slider
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The static track, drawn once per resize into an image of the slider area's size. */
        virtual void drawModernLinearSliderBackground(juce::Graphics&, int width, int height,
                                                      juce::Slider&) = 0;
    };

    explicit CustomScaledFader(const juce::String& name);
    CustomScaledFader(const juce::String& name, const std::vector<double>& table);
    ~CustomScaledFader() override;

    /** The travel's values, sorted ascending, at least two of them. */
    void setScale(const std::vector<double>& table);
    template <std::size_t size> void setScale(const std::array<double, size>& table)
    {
        setScale(std::vector<double>(table.begin(), table.end()));
    }
    const std::vector<double>& getScale() const { return scale; }

    /** The table value at that travel (0 bottom, 1 top), the nearer index on a tie to even. */
    double proportionOfLengthToValue(double proportion) override;
    /** The travel of the table entry nearest the value, the lower one on a tie. */
    double valueToProportionOfLength(double value) override;

    /** Ctrl+1 to Ctrl+8 jump to 0 %, 10 %, ... 70 % of the travel, Ctrl+0 to the top and Ctrl+9
        to the double-click value; a plain arrow key moves one table entry (up and right raise);
        other unmodified keys are the slider's own. */
    bool keyPressed(const juce::KeyPress&) override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    /** The cached track, invalid while there is nothing to draw it with or onto. */
    const juce::Image& getBackgroundImage() const { return background; }

private:
    bool stepByArrowKey(const juce::KeyPress& key);
    void cacheLookAndFeel();

    CustomLookAndFeel* lookAndFeel = nullptr;
    std::vector<double> scale;
    juce::Image background;
    juce::Point<int> backgroundPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomScaledFader)
};
