#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/BrowseButton.h"
#include "ui/controls/CancelButton.h"
#include "ui/controls/LargeSaveButton.h"
#include "ui/controls/TextEditorWithPlaceholder.h"
#include "utility/ListenerArray.h"

/** The classic save-preset panel (400 x 300): a name field for a preset, and a Browse button for
    a file anywhere. What is asked for goes to the listeners; the panel saves nothing itself. */
class SavePresetDialogueComponent : public juce::Component, public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** A destination file was picked with Browse. */
        virtual void saveFileClicked() = 0;
        virtual void savePresetClicked() = 0;
        virtual void cancelClicked() = 0;
    };

    SavePresetDialogueComponent();
    ~SavePresetDialogueComponent() override;

    /** Null and listeners already present are ignored. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    /** What is typed in the name field; "" while untouched (the placeholder is only drawn). */
    juce::String getPresetName() const;
    /** The file picked with Browse; a default juce::File until then. */
    juce::File getDestinationFile() const { return destinationFile; }

    TextEditorWithPlaceholder& getNameEditor() { return nameEditor; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    bool keyPressed(const juce::KeyPress& key) override;

    static constexpr int panelWidth = 400;
    static constexpr int panelHeight = 300;

private:
    void browseForFile();
    template <typename Callback> void callListeners(Callback&& callback);

    utility::ListenerArray<Listener> listeners;
    juce::File destinationFile;
    BrowseButton browseButton;
    TextEditorWithPlaceholder nameEditor;
    CancelButton cancelButton;
    LargeSaveButton saveButton;
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SavePresetDialogueComponent)
};
