#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/IlluminatedButton.h"

/** The link control between the two strips of a pair: a short line with a button in its middle.

    The button does not toggle itself; the owner switches the pair's mode and retitles it. */
class ModernLinkButton : public juce::Component
{
public:
    enum linkButtonMode
    {
        mono = 0,
        stereo = 1
    };

    explicit ModernLinkButton(const juce::String& name);
    ~ModernLinkButton() override;

    IlluminatedButton& getButton() { return button; }

    /** Mono: "<first> + <second> link"; stereo: "<first> link"; with the matching description. */
    void updateButtonTitleAndDesription(const linkButtonMode& mode, juce::String firstName,
                                        juce::String secondName);

    const juce::String& getMonoDescription() const { return monoDescription; }
    const juce::String& getStereoDescription() const { return stereoDescription; }

    void paint(juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

private:
    void applyColours();

    IlluminatedButton button;
    juce::String monoDescription, stereoDescription;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernLinkButton)
};
