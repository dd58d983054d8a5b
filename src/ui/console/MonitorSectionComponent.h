#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/console/WindowContentListener.h"
#include "ui/controls/ComponentMouseEvent.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/ModifierKeyButton.h"

class QuorvelInterface;
class WindowContent;

/** The column at the right of the modern console: the MIC / OPT / DAW view buttons that show and
    hide the content's strip groups, the product's monitor controls below them and, where the
    product has a system panel, a SETTINGS button that opens it. It answers the three view
    commands and shows the strips' channel captions while the mouse is over a view button. */
class MonitorSectionComponent : public juce::Component,
                                public ModifierKeyButton::Listener,
                                public ComponentMouseEvent::Listener,
                                public juce::ApplicationCommandTarget,
                                public WindowContentListener
{
public:
    static constexpr int showAnalogueInputsCommand = 0x20009;
    static constexpr int showDigitalInputsCommand = 0x2000A;
    static constexpr int showDawReturnsCommand = 0x2000B;
    /** Shows window 1, the system panel. */
    static constexpr int showSystemPanelCommand = 0x20048;
    static constexpr int systemPanelWindowId = 1;
    static constexpr int defaultWidth = 200;
    static constexpr int defaultHeight = 640;

    /** Either pointer may be null; the monitor controls are taken over. */
    MonitorSectionComponent(QuorvelInterface* quorvelInterface, WindowContent* content,
                            juce::Component* monitorControls);
    ~MonitorSectionComponent() override;

    // ModifierKeyButton::Listener
    void buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers) override;
    // ComponentMouseEvent::Listener
    void componentMouseEnter(const juce::MouseEvent& event) override;
    void componentMouseExit(const juce::MouseEvent& event) override;

    // juce::ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override;

    // WindowContentListener
    void WindowContentVisibilityChanged() override;

    void parentHierarchyChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    /** Sets the three view buttons from the content's flags. */
    void updateViewButtonStates();
    /** Lights SETTINGS while the content reports the system panel window open. */
    void updateSystemButtonState();

    IlluminatedButton& getMicButton() { return micButton; }
    IlluminatedButton& getOptButton() { return optButton; }
    IlluminatedButton& getDawButton() { return dawButton; }
    IlluminatedButton& getSettingsButton() { return settingsButton; }
    juce::Component* getMonitorControls() const { return monitorControls.get(); }
    bool isSystemPanelOpen() const { return settingsButton.getToggleState(); }

    /** The column's background, which the monitor panels' buttons share. Only the zel style
        registers it; the others fall back to the same grey. */
    static juce::Colour findBackgroundColour(const juce::Component& component);

    /** What SETTINGS does when the command manager cannot show the system panel; by default the
        window manager brings the window to the front. Tests put their own in place; null restores. */
    static void setSystemPanelFallbackForTesting(std::function<void(int windowId)> fallback);

private:
    void toggleView(int flag);
    void setViewFromButton(juce::Button& button, int flag, bool visible);
    void openSystemPanel();
    void registerWithContent();
    void unregisterFromContent();

    QuorvelInterface* const nextCommandTarget;
    std::unique_ptr<juce::Component> monitorControls;
    ComponentMouseEvent mouseHook;
    IlluminatedButton micButton;
    IlluminatedButton optButton;
    IlluminatedButton dawButton;
    IlluminatedButton settingsButton;
    WindowContent* const content;
    bool registeredWithContent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MonitorSectionComponent)
};
