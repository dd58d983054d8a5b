#include "app/MenuBarWindow.h"

MenuBarWindow::MenuBarWindow(const juce::String& title, juce::Colour background, int requiredButtons)
    : juce::DocumentWindow(title, background, requiredButtons)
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

juce::BorderSize<int> MenuBarWindow::getNativeFrameBorders() const
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return {};
    const auto frame = peer->getFrameSizeIfPresent();
    if (!frame)
        return {};
    const auto scale = static_cast<double>(juce::Desktop::getInstance().getGlobalScaleFactor());
    auto unscaled = [scale](int pixels)
    {
        return juce::roundToInt(static_cast<double>(pixels) / scale);
    };
    return {unscaled(frame->getTop()), unscaled(frame->getLeft()), unscaled(frame->getBottom()),
            unscaled(frame->getRight())};
}

bool MenuBarWindow::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress(juce::KeyPress::F10Key))
        if (auto* bar = dynamic_cast<juce::MenuBarComponent*>(getMenuBarComponent()))
        {
            bar->showMenu(0);
            return true;
        }

    return juce::DocumentWindow::keyPressed(key);
}
