#pragma once

#include <functional>
#include <map>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/console/WindowContent.h"
#include "utility/ListenerArray.h"

class ConsoleWindow;
class ProductFactory;
class QuorvelInterface;

/** Stands in a console window until the console views are built: it names the window, keeps the
    window's size through a save and restore, and records which other windows are open. */
class PlaceholderWindowContent : public juce::Component, public WindowContent
{
public:
    static constexpr int defaultWidth = 1100;
    static constexpr int defaultHeight = 640;
    static constexpr int minimumWidth = 600;
    static constexpr int maximumWidth = 1900;

    PlaceholderWindowContent(QuorvelInterface* quorvelInterface, ProductFactory* factory,
                             ConsoleWindow* window,
                             std::function<void(const juce::String&)> presetNameChanged);
    ~PlaceholderWindowContent() override;

    // WindowContent
    void initialise() override;
    int getMinimumWidth() const override { return minimumWidth; }
    int getMaximumWidth() const override { return maximumWidth; }
    int getFixedHeight() const override { return getHeight(); }
    bool setVisibility(GuiProperty, bool) override { return false; }
    bool getVisibility(GuiProperty) override { return false; }
    bool setWindowVisibility(VyxTypes::GUI_WINDOW_ID id, bool visible) override;
    bool getWindowVisibility(VyxTypes::GUI_WINDOW_ID id) override;
    void addListener(WindowContentListener* listener) override { listeners.add(listener); }
    void removeListener(WindowContentListener* listener) override { listeners.remove(listener); }

    // PresetManagmentInterface: no preset screens yet
    void showLoadPresetUI() override {}
    void showSavePresetUI() override {}

    // Serializable: the window's own size is the only view state
    void restoreSerialisedSettings(const juce::XmlElement& state) override;

    void paint(juce::Graphics& g) override;

private:
    ConsoleWindow* const window;
    const juce::String productName;
    std::function<void(const juce::String&)> presetNameChanged;
    std::map<VyxTypes::GUI_WINDOW_ID, bool> windowVisibility;
    utility::ListenerArray<WindowContentListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlaceholderWindowContent)
};
