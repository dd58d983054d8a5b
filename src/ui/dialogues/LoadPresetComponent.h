#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/IlluminatedButton.h"
#include "utility/ComponentAnimationTask.h"
#include "utility/ComponentAnimatorExtended.h"
#include "utility/ListenerArray.h"

class ProductDefinition;
class ModernPresetListModel;
class PresetListComponent;

/** The modern load page of the preset manager: the product-line logo, two headings, the list of
    the product's presets (select, load, rename in place, delete), a LOAD button and a button that
    loads a settings file picked in the system's file dialogue.

    Built hidden; showing it fades its parts in, hiding it puts them back at their hidden places.
    What is to be loaded goes to the listeners, after which the done callback runs. */
class LoadPresetComponent : public juce::Component, public ModifierKeyButton::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void loadFile(const juce::File& file) = 0;
        virtual void loadPreset(const juce::String& name) = 0;
        /** A preset of the list now has the new name (as the store keeps it). */
        virtual void presetRenamed(const juce::String& oldName, const juce::String& newName)
        {
            juce::ignoreUnused(oldName, newName);
        }
        /** No preset of the name is left. */
        virtual void presetDeleted(const juce::String& name) { juce::ignoreUnused(name); }
    };

    static constexpr int animationStepMs = 40;
    static constexpr int margin = 20;
    static constexpr int listWidth = 400;

    explicit LoadPresetComponent(const ProductDefinition& product);
    ~LoadPresetComponent() override;

    /** Runs after a preset or a file was handed to the listeners; the owner may delete the page
        from it. */
    void setDoneCallback(std::function<void()> callback);
    /** Null and listeners already present are ignored. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    IlluminatedButton& getLoadFromFileButton() { return fileButton; }
    IlluminatedButton& getLoadButton() { return loadButton; }
    PresetListComponent& getPresetList() { return *list; }
    ModernPresetListModel& getListModel() { return *listModel; }
    juce::Viewport& getViewport() { return *viewport; }
    bool isAnimating() const { return animating; }

    void initAnimations();
    void animationCompleted();
    /** The rows' labels and X buttons in list order, then LOAD and the file button; none while
        the page is hidden, animating or being deleted. */
    std::unique_ptr<juce::ComponentTraverser> buildFocusTraverser();

    /** Hands the name to the listeners, last added first, then runs the done callback. Either
        may delete the page. */
    void presetDoubleClicked(const juce::String& name);
    void updateAccessibleDescriptions(juce::String name);

    void buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers) override;
    void visibilityChanged() override;
    std::unique_ptr<juce::ComponentTraverser> createFocusTraverser() override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void resized() override;

private:
    friend class ModernPresetListModel;

    /** The listeners' loadPreset, then the done callback; stops as soon as the page is gone. */
    void handOutPreset(const juce::String& name);
    void tellRenamed(const juce::String& oldName, const juce::String& newName);
    void tellDeleted(const juce::String& name);
    void placeComponents();

    using Placement = std::pair<juce::Rectangle<int>, juce::Rectangle<int>>; // shown, hidden

    bool shown = false;
    bool animating = false;
    std::vector<utility::ComponentAnimationTask> showTasks;
    std::vector<utility::ComponentAnimationTask> hideTasks;
    utility::ComponentAnimatorExtended animator;
    juce::Rectangle<int> logoBox;
    Placement heading1Box, heading2Box, viewportBox, loadButtonBox, fileButtonBox;
    juce::Label heading1;
    juce::Label heading2;
    IlluminatedButton loadButton;
    IlluminatedButton fileButton;
    std::unique_ptr<juce::Drawable> logo;
    std::unique_ptr<PresetListComponent> list;
    std::unique_ptr<juce::Viewport> viewport;
    std::function<void()> doneCallback;
    utility::ListenerArray<Listener> listeners;
    std::unique_ptr<ModernPresetListModel> listModel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoadPresetComponent)
};
