#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/MenuBarWindow.h"
#include "model/VyxTypes.h"

/** A product window that writes its view state into a "state" element and reads it back. */
class StatefulDocumentWindow : public MenuBarWindow
{
public:
    static constexpr const char* STATE_TAG_NAME = "state";

    StatefulDocumentWindow(const juce::String& title, juce::Colour background, int requiredButtons,
                           VyxTypes::GUI_WINDOW_ID id)
        : MenuBarWindow(title, background, requiredButtons), windowId(id)
    {
    }
    ~StatefulDocumentWindow() override = default;

    virtual void restoreSerialisedSettings(const juce::XmlElement& state) = 0;
    virtual std::unique_ptr<juce::XmlElement> getSerialisedSettings() = 0;

    /** Another product window was shown or hidden. */
    virtual void windowManagerVisibilityChanged(VyxTypes::GUI_WINDOW_ID, bool) {}

    VyxTypes::GUI_WINDOW_ID getWindowId() const { return windowId; }

private:
    const VyxTypes::GUI_WINDOW_ID windowId;
};
