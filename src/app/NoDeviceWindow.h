#pragma once

#include <functional>

#include "app/MenuBarWindow.h"

/** The small window shown while no supported interface is connected, so the application has a
    place on the desktop with its "File" and "Help" menus. */
class NoDeviceWindow : public MenuBarWindow
{
public:
    static constexpr const char* message = "No supported interface connected";

    NoDeviceWindow(juce::MenuBarModel* menuBarModel, std::function<void()> closeCallback);
    ~NoDeviceWindow() override;

    void closeButtonPressed() override;

private:
    class Content;

    std::unique_ptr<Content> content;
    std::function<void()> closeCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NoDeviceWindow)
};
