#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/ModifierKeyButton.h"
#include "ui/controls/TextEditorWithPlaceholder.h"
#include "utility/ComponentAnimationTask.h"
#include "utility/ComponentAnimatorExtended.h"
#include "utility/ListenerArray.h"

class ProductDefinition;

/** The modern save page laid over the console by the preset manager: the product line's logo, two
    headings, a name field, SAVE (a named preset) and an export to a file of the user's choosing.
    Its parts slide and fade in each time it shows. The page never closes itself: the manager does
    once a save has worked. */
class SavePresetComponent : public juce::Component,
                            public ModifierKeyButton::Listener,
                            public juce::TextEditor::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void saveFile(const juce::File& file) = 0;
        virtual void savePreset(const juce::String& name) = 0;
    };

    static constexpr int animationStepMs = 40;
    static constexpr int margin = 20;
    static constexpr int logoStripHeight = 50;
    static constexpr int logoHeight = 40;
    static constexpr int headingHeight = 60;
    static constexpr int editorAreaHeight = 160;
    static constexpr int editorWidth = 300;
    static constexpr int buttonHeight = 40;
    static constexpr int saveButtonWidth = 120;
    static constexpr int exportButtonWidth = 280;
    /** How far below its place a part waits while the page is hidden. */
    static constexpr int hiddenDrop = 25;

    static const juce::String placeholderText;

    /** The field starts with the name (the preset last loaded or saved), if any. */
    SavePresetComponent(const ProductDefinition& product, const juce::String& initialName);
    ~SavePresetComponent() override;

    /** Null and listeners already present are ignored. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    /** Hands the typed name to the listeners, or refuses a name with nothing but blanks. */
    void savePreset();
    void initAnimations();
    /** The order the keyboard walks: name field, SAVE, export. */
    std::unique_ptr<juce::ComponentTraverser> buildFocusTraverser();
    void animationCompleted();

    void buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;

    void visibilityChanged() override;
    std::unique_ptr<juce::ComponentTraverser> createFocusTraverser() override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void resized() override;

    TextEditorWithPlaceholder& getNameEditor() { return nameEditor; }
    IlluminatedButton& getSaveButton() { return saveButton; }
    IlluminatedButton& getExportButton() { return exportButton; }
    juce::Label& getFirstHeading() { return heading1; }
    juce::Label& getSecondHeading() { return heading2; }
    juce::Drawable* getLogo() const { return logo.get(); }
    const juce::Rectangle<int>& getLogoBox() const { return logoBox; }
    bool isAnimating() const { return animating; }

private:
    /** Where a part stands while the page shows, and where it waits while it is hidden. */
    struct Placement
    {
        juce::Rectangle<int> shown, hidden;
    };

    void updateButtonTitles(const juce::String& name);
    void placeParts();

    bool shown = false;
    bool animating = false;
    std::vector<utility::ComponentAnimationTask> showTasks, hideTasks;
    utility::ComponentAnimatorExtended animator{animationStepMs};
    juce::Rectangle<int> logoBox;
    Placement heading1Place, heading2Place, editorPlace, savePlace, exportPlace;
    juce::Label heading1, heading2;
    TextEditorWithPlaceholder nameEditor;
    IlluminatedButton saveButton, exportButton;
    std::unique_ptr<juce::Drawable> logo;
    utility::ListenerArray<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SavePresetComponent)
};
