#pragma once

#include <array>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/MonitorControllerModel.h"
#include "ui/controls/ComponentMouseEvent.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/ModifierKeyButton.h"

/** The ZEL 16's monitor-controller buttons (talkback, mono, alt speakers, dim, cut) under the
    product logo. The device's function keys can take the function of a button: a secondary
    click on a button offers the keys, and hovering over a button shows the key it holds.

    Buttons only mirror the model: a click writes the opposite state and the model's report
    sets the light. */
class Zel16MonitorControls : public juce::Component,
                             public MonitorControllerModel::Listener,
                             public ModifierKeyButton::Listener,
                             public ComponentMouseEvent::Listener
{
public:
    /** The most function keys the panel offers. */
    static constexpr int maxFunctionKeys = 3;
    /** Menu ids: key i is i + 1. */
    static constexpr int noneMenuId = 4;
    static const juce::StringArray _funcKeyText;

    explicit Zel16MonitorControls(MonitorControllerModel* model);
    ~Zel16MonitorControls() override;

    void buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers) override;
    void parameterChanged(MonitorControllerModel::Parameter parameter, const juce::var& value) override;
    void parameterChanged(MonitorControllerModel::Parameter parameter, int key,
                          const juce::var& value) override;
    void componentMouseEnter(const juce::MouseEvent& event) override;
    void componentMouseExit(const juce::MouseEvent& event) override;
    void resized() override;

    /** Gives the key to the button, taking any other key the button had; keys outside the
        panel's count are ignored. */
    void setFunctionKeyAssignment(unsigned int key, juce::Button* button);
    void clearFunctionKeyAssignment(juce::Button* button);
    /** The key the button holds, or -1. */
    int getAssignedFunctionKey(juce::Button* button) const;
    void showFunctionKeyAssignment(juce::Button* button, unsigned int key);
    void hideFunctionKeyAssignment(juce::Button* button);

    /** The key menu for one of the panel's buttons: one item per key, then "None". */
    juce::PopupMenu buildFunctionKeyMenu(juce::Button* button) const;
    /** What a closed key menu does with its result (0: dismissed). */
    void handleFunctionKeyMenuResult(juce::Button* button, int result);
    /** Shows the key menu at the button; the result is handled when it closes. */
    void showPopupMenu(juce::Button* button);

    int getNumFunctionKeys() const { return numFunctionKeys; }
    IlluminatedButton& getTalkbackButton() { return talkbackButton; }
    IlluminatedButton& getMonoButton() { return monoButton; }
    IlluminatedButton& getAltButton() { return altButton; }
    IlluminatedButton& getDimButton() { return dimButton; }
    IlluminatedButton& getCutButton() { return cutButton; }
    /** The key-name label beside a panel button, or null. */
    juce::Label* getLabelFor(juce::Button* button);
    juce::Rectangle<int> getLogoArea() const { return logoArea; }

private:
    int indexOf(const juce::Button* button) const;
    juce::Button* buttonForMode(int mode) const;
    void writeState(int index, bool on);

    MonitorControllerModel* const model;
    ComponentMouseEvent mouseHook;
    IlluminatedButton talkbackButton;
    IlluminatedButton monoButton;
    IlluminatedButton altButton;
    IlluminatedButton dimButton;
    IlluminatedButton cutButton;
    // In the order of the labels and of the modes the buttons stand for: TB, MON, ALT, DIM, CUT.
    const std::array<IlluminatedButton*, 5> buttons{&talkbackButton, &monoButton, &altButton, &dimButton,
                                                    &cutButton};
    std::array<juce::Label, 5> labels;
    std::unique_ptr<juce::Drawable> logo;
    juce::Rectangle<int> logoArea;
    std::vector<juce::Button*> functionKeyButtons;
    int numFunctionKeys = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Zel16MonitorControls)
};
