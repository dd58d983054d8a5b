#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/platform/StrandedEventDrain.h"

/** A document window that shows the application's menus as its own bar (the desktop has no
    global menu bar), with F10 opening the first menu. */
class MenuBarWindow : public juce::DocumentWindow
{
public:
    /** Without addToDesktop the window gets its native window only when it is put on the desktop. */
    MenuBarWindow(const juce::String& title, juce::Colour background, int requiredButtons,
                  bool addToDesktop = true);
    ~MenuBarWindow() override;

    /** Shows the model's menus in a bar along the window's top edge; null removes the bar. */
    void showMenuBar(juce::MenuBarModel* model);
    /** The bar's height, 0 without one. */
    int getMenuBarHeight() const;

    bool keyPressed(const juce::KeyPress& key) override;

private:
    quorvel::StrandedEventDrain eventDrain{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MenuBarWindow)
};
