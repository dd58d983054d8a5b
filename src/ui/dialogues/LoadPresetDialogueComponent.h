#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/BrowseButton.h"
#include "ui/controls/CancelButton.h"
#include "ui/controls/DeleteButton.h"
#include "ui/controls/ModifierKeyButton.h"
#include "ui/controls/OkButton.h"
#include "utility/ListenerArray.h"

class PresetListModel;
class ProductDefinition;

/** The classic load-preset panel (400 x 600): the product's presets in a list where they can be
    picked, renamed and deleted, and a Browse button for a preset file anywhere. What is picked goes
    to the listeners; the panel loads nothing itself. */
class LoadPresetDialogueComponent : public juce::Component,
                                    public juce::Button::Listener,
                                    public ModifierKeyButton::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The panel is finished with (Cancel, or OK after its load). */
        virtual void done() = 0;
        virtual void loadFile(const juce::File& file) = 0;
        virtual void loadPreset(const juce::String& name) = 0;
    };

    explicit LoadPresetDialogueComponent(const ProductDefinition& product);
    ~LoadPresetDialogueComponent() override;

    /** Null and listeners already present are ignored. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    /** Tells the listeners to load the preset, last added first. */
    void presetDoubleClicked(const juce::String& name);

    juce::ListBox& getPresetList() { return presetList; }
    PresetListModel& getListModel() { return *listModel; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    void buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers) override;

    static constexpr int panelWidth = 400;
    static constexpr int panelHeight = 600;

private:
    void browseForFile();
    void deleteSelectedPresets();
    template <typename Callback> void callListeners(Callback&& callback);

    utility::ListenerArray<Listener> listeners;
    const ProductDefinition& productDefinition;
    BrowseButton browseButton;
    CancelButton cancelButton;
    OkButton okButton;
    juce::ListBox presetList;
    std::unique_ptr<PresetListModel> listModel;
    DeleteButton deleteButton;
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoadPresetDialogueComponent)
};
