#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/SaveRestore.h"
#include "ui/console/PresetManagmentInterface.h"
#include "ui/console/WindowContentComponent.h"
#include "ui/controls/OverlayComponent.h"
#include "ui/dialogues/LoadPresetComponent.h"
#include "ui/dialogues/SavePresetComponent.h"

class ProductDefinition;
class QuorvelInterface;
class Serializable;

/** The modern preset manager: the load or the save page over a tinted overlay with a back arrow,
    laid over a component it covers (part of a console) or filling the ZEL 4's preset window.
    It carries out what the pages ask through the preset store and tells its owner the name of
    the preset last loaded or saved.

    Closing is always deferred to the message loop: it is asked for from inside a page's own
    calls (its done callback, its listener walk), and in the preset window it takes the window,
    and so this component, down with it. */
class FileManagementComponent : public WindowContentComponent,
                                public LoadPresetComponent::Listener,
                                public SavePresetComponent::Listener,
                                public PresetManagmentInterface
{
public:
    enum ViewState
    {
        NOTHING_SHOWN = 0,
        LOAD_PRESET_SHOWN = 1,
        SAVE_PRESET_SHOWN = 2
    };

    static const juce::String LOAD_SHOWING_ANNOUNCEMENT;
    static const juce::String SAVE_SHOWING_ANNOUNCEMENT;
    static const juce::String LOAD_HIDING_ANNOUNCEMENT;
    static const juce::String SAVE_HIDING_ANNOUNCEMENT;

    static constexpr juce::uint32 overlayTintArgb = 0xe9000000;
    /** The strip above a page that holds the overlay's back arrow. */
    static constexpr int backStripHeight = 50;

    /** The interface must not be null. The Serializable (the console's view state, kept in the
        presets), the component to cover and the name callback may each be absent. */
    FileManagementComponent(QuorvelInterface* quorvelInterface, Serializable* serializable,
                            juce::Component* coveredComponent,
                            std::function<void(const juce::String&)> presetNameChanged);
    ~FileManagementComponent() override;

    void showLoadPresetUI() override;
    void showSavePresetUI() override;
    void loadFile(const juce::File& file) override;
    void loadPreset(const juce::String& name) override;
    void saveFile(const juce::File& file) override;
    void savePreset(const juce::String& name) override;
    /** The preset last loaded or saved is named by its new name from then on, to the owner too;
        once deleted, the owner is told no name. */
    void presetRenamed(const juce::String& oldName, const juce::String& newName) override;
    void presetDeleted(const juce::String& name) override;

    /** Takes the page down and ends the overlay on the next message; in the preset window the
        window closes too. A page shown before then cancels it. */
    void close();
    void overlayActiveStateChanged(bool active);
    void announcOverlayVisibilityChange(ViewState state, bool showing);

    void paint(juce::Graphics&) override {}
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;

    ViewState getViewState() const { return viewState; }
    const juce::String& getCurrentPresetName() const { return currentPresetName; }
    OverlayComponent& getOverlay() { return overlay; }
    LoadPresetComponent* getLoadPage() const { return loadPage.get(); }
    SavePresetComponent* getSavePage() const { return savePage.get(); }
    const juce::Rectangle<int>& getPageBounds() const { return pageBounds; }
    bool isClosePending() const { return closePending; }

    static const juce::String replaceTitle;
    static const juce::String replaceText;
    static const juce::String saveFailedTitle;
    static const juce::String loadFailedTitle;

private:
    void closeNow();
    /** A page built hidden, placed and listened to; the overlay shows it once it is up. */
    void showPage(ViewState state);
    void showFailure(const juce::String& title, const juce::String& text);
    /** Whether the load worked; a failed one is reported with the text and keeps the load page
        up. */
    bool noteLoad(bool restored, const juce::String& failureText = "The preset could not be read.");
    /** The name of the preset last loaded or saved, for the save page and the owner. */
    void nameCurrentPreset(const juce::String& name);

    const ProductDefinition* productDefinition;
    SaveRestore presetStore;
    OverlayComponent overlay;
    juce::Component::SafePointer<juce::Component> coveredComponent;
    std::unique_ptr<SavePresetComponent> savePage;
    std::unique_ptr<LoadPresetComponent> loadPage;
    juce::Rectangle<int> pageBounds;
    ViewState viewState = NOTHING_SHOWN;
    juce::String currentPresetName;
    /** False while the current name is a loaded file's: no preset of the list bears it. */
    bool currentNameIsPreset = false;
    /** What the owner was last told. */
    juce::String toldPresetName;
    std::function<void(const juce::String&)> presetNameChanged;
    bool closePending = false;
    /** Set by a load that failed, so the load page's done callback leaves the page up. */
    bool keepPageAfterLoad = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FileManagementComponent)
};
