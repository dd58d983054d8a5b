#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/MenuBarWindow.h"
#include "model/VyxTypes.h"

/** A product window that writes its view state into a "state" element and reads it back. It is
    built off the desktop: once its saved state has put it in place, showInPlace shows it there. */
class StatefulDocumentWindow : public MenuBarWindow
{
public:
    static constexpr const char* STATE_TAG_NAME = "state";

    StatefulDocumentWindow(const juce::String& title, juce::Colour background, int requiredButtons,
                           VyxTypes::GUI_WINDOW_ID id)
        : MenuBarWindow(title, background, requiredButtons, false), windowId(id)
    {
    }
    ~StatefulDocumentWindow() override = default;

    virtual void restoreSerialisedSettings(const juce::XmlElement& state) = 0;
    virtual std::unique_ptr<juce::XmlElement> getSerialisedSettings() = 0;

    /** Another product window was shown or hidden. */
    virtual void windowManagerVisibilityChanged(VyxTypes::GUI_WINDOW_ID, bool) {}

    VyxTypes::GUI_WINDOW_ID getWindowId() const { return windowId; }

    /** Puts the window on the desktop and shows it with its content where its bounds say. Before
        it has a native window, the desktop is told that its position names its content's corner
        (ShellPlatformImplBase::keepContentPosition): a window manager would put its frame's
        corner there, and the window would creep by a frame at each reopening. The framework shows
        a window of its own accord whenever it rebuilds it (a change of title bar or of
        resizability), so until now the window stays off the desktop. */
    void showInPlace();

    /** Whether the window has reached the place and size it opens at. Until then the platform is
        told that it is being placed; from then on, its bounds whenever they change. */
    bool isPlaced() const { return placed; }

    void moved() override;
    void resized() override;

protected:
    /** Once the window shows. A window whose size settles later calls placementEnded itself. */
    virtual void shownInPlace() { placementEnded(); }
    void placementEnded();

private:
    void reportBounds();

    const VyxTypes::GUI_WINDOW_ID windowId;
    bool placed = false;
    // What the platform was last told, and for which native window.
    juce::Rectangle<int> reportedBounds;
    void* reportedWindow = nullptr;
};
