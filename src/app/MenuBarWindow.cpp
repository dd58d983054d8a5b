/*
 * A thin layer over the framework's document window, which holds the bar component: the height and
 * the F10 key both ask it for the current bar, so no copy is kept here.
 */
#include "app/MenuBarWindow.h"

MenuBarWindow::MenuBarWindow(const juce::String& title, juce::Colour background, int requiredButtons,
                             bool addToDesktop)
    : juce::DocumentWindow(title, background, requiredButtons, addToDesktop)
{
}

MenuBarWindow::~MenuBarWindow()
{
    setMenuBar(nullptr);
}

void MenuBarWindow::showMenuBar(juce::MenuBarModel* model)
{
    setMenuBar(model);
}

int MenuBarWindow::getMenuBarHeight() const
{
    auto* bar = getMenuBarComponent();
    return bar != nullptr ? bar->getHeight() : 0;
}

bool MenuBarWindow::keyPressed(const juce::KeyPress& key)
{
    // Without a bar, F10 goes to the base class like other keys.
    if (key == juce::KeyPress(juce::KeyPress::F10Key))
        if (auto* bar = dynamic_cast<juce::MenuBarComponent*>(getMenuBarComponent()))
        {
            bar->showMenu(0);
            return true;
        }

    return juce::DocumentWindow::keyPressed(key);
}
