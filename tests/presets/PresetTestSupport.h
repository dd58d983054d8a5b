#pragma once

// The preset screens on a simulated interface, in a temporary configuration folder, with message
// boxes and file dialogues answered by scripts.

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/SaveRestore.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "support/ScriptedDialogues.h"
#include "support/ScriptedFileChooser.h"
#include "support/TemporaryConfigHome.h"
#include "support/XFocusWatch.h"

namespace presettest
{

/** A key as the window's peer hands it on: to the component, then up its parents until one uses
    it. Starting from a given component keeps the walk independent of which window the display
    has focused (test processes share one display). */
inline bool pressKey(juce::Component& target, const juce::KeyPress& key)
{
    for (auto* component = &target; component != nullptr; component = component->getParentComponent())
    {
        const juce::Component::SafePointer<juce::Component> alive(component);
        if (component->keyPressed(key))
            return true;
        if (alive == nullptr)
            return true;
    }
    return false;
}

/** Clicks as the framework does (the click arrives as a message) and waits for its effect. */
inline bool clickAndWait(juce::Button& button, const std::function<bool()>& effect)
{
    button.triggerClick();
    return zeltest::runMessageLoopUntil(effect);
}

/** A window that takes a component at its top-left corner, to give it a peer and keyboard focus. */
class FocusWindow : public juce::Component
{
public:
    explicit FocusWindow(juce::Component& content)
    {
        setOpaque(true);
        // Without it the window could not take the display's focus while its content wants none.
        setWantsKeyboardFocus(true);
        setBounds(0, 0, content.getWidth(), content.getHeight());
        addAndMakeVisible(content);
        addToDesktop(0);
        setVisible(true);
    }
    ~FocusWindow() override { removeAllChildren(); }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

    /** Whether the display gave this window its focus (another test process may hold it). */
    bool takeFocus()
    {
        return zeltest::runMessageLoopUntil(
            [this]
            {
                grabKeyboardFocus();
                return getPeer() != nullptr && getPeer()->isFocused();
            });
    }

    /** Whether the window has the display's focus now: a check of where the keys go means
        something only then, as another test process may take the focus at any time. */
    bool holdsFocus() const { return getPeer() != nullptr && getPeer()->isFocused(); }

    /** Takes the display's focus and starts watching it: true once the window holds it. */
    bool takeFocusAndWatch()
    {
        if (getPeer() == nullptr || !takeFocus())
            return false;
        if (watch == nullptr)
            watch = std::make_unique<zeltest::XFocusWatch>(
                reinterpret_cast<unsigned long>(getPeer()->getNativeHandle()));
        return watch->start();
    }

    /** Whether the window has kept the display's focus, without a break, since
        takeFocusAndWatch(): only then did a move of the keyboard focus inside it have the focus
        to move. */
    bool keptFocus() const { return watch != nullptr && watch->keptFocus(); }

private:
    std::unique_ptr<zeltest::XFocusWatch> watch;
};

/** The folder a product's presets are saved in. */
inline juce::File presetFolder(const ProductDefinition& product)
{
    return juce::File(SaveRestore::getPresetPath(product));
}

} // namespace presettest
