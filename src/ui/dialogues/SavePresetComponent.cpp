/*
 * Lays out and animates the save page and turns SAVE, Return and the export button into listener
 * calls; the listeners do the saving. resized computes two places for each part, shown and hidden,
 * and the animation tasks move the parts between them when the visibility changes. The shown flag
 * records which set applies, so a resize can place the parts without an animation. Listeners and
 * the file chooser may outlast the page, so the code after such calls must not assume that the
 * page still exists.
 */
#include "ui/dialogues/SavePresetComponent.h"

#include "ui/dialogues/CustomFocusTraverser.h"
#include "ui/dialogues/PresetNameEntry.h"
#include "ui/dialogues/PresetPageParts.h"
#include "ui/dialogues/SettingsFileChooser.h"

const juce::String SavePresetComponent::placeholderText = "ENTER MIX NAME HERE";

SavePresetComponent::SavePresetComponent(const ProductDefinition& product, const juce::String& initialName)
    : heading1("SAVE Preset Heading1 Label", TRANS("SAVE MIXER")),
      heading2("SAVE Preset Heading2 Label", TRANS("CONFIGURATION")),
      nameEditor("Name Editor", placeholderText),
      saveButton("SAVE", juce::Colours::white, juce::Colours::white, juce::Colours::white,
                 juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, true),
      exportButton("OR EXPORT MIXER CONFIGURATION TO FILE", juce::Colour(0), juce::Colour(0),
                   juce::Colour(0xffffffff), 0, true)
{
    logo = PresetPageParts::makeProductLineLogo(product);
    // The page only borrows the logo as a child; the logo member owns it and stays null when there
    // is none.
    if (logo != nullptr)
        addAndMakeVisible(*logo);

    for (auto* heading : {&heading1, &heading2})
    {
        PresetPageParts::setUpHeading(*heading);
        addAndMakeVisible(*heading);
    }

    PresetNameEntry::setUpEditor(nameEditor, juce::Colours::white);
    nameEditor.setFont(juce::Font(22.0f, juce::Font::plain));
    // setFont governs text inserted later, while this call restyles text already in the field.
    nameEditor.applyFontToAllText(juce::Font(22.0f, juce::Font::plain));
    nameEditor.setJustification(juce::Justification::centred);
    // Starts at the alpha the hide tasks end with, so the first show fades in from nothing just as
    // later ones do.
    nameEditor.setAlpha(0.0f);
    // The field keeps both keys to itself and reports them through the listener callbacks below,
    // so one key press is not also handled by a parent.
    nameEditor.setEscapeAndReturnKeysConsumed(true);
    nameEditor.setDescription("Enter the name of the preset to be saved");
    nameEditor.onTextChange = [this]
    {
        updateButtonTitles(nameEditor.getText());
    };
    if (initialName.isNotEmpty())
    {
        nameEditor.setText(initialName, true);
        // The change message arrives later; the titles are right from the start.
        updateButtonTitles(initialName);
    }
    nameEditor.addListener(this);
    addAndMakeVisible(nameEditor);

    saveButton.setClickingTogglesState(false);
    saveButton.setAlpha(0.0f);
    saveButton.addListener(static_cast<ModifierKeyButton::Listener*>(this));
    addAndMakeVisible(saveButton);

    exportButton.setBorderColour(juce::Colour(0));
    exportButton.setClickingTogglesState(false);
    exportButton.setAlpha(0.0f);
    exportButton.addListener(static_cast<ModifierKeyButton::Listener*>(this));
    exportButton.setDescription("Press this button to save the mixer configuration by using the default "
                                "system dialogue");
    addAndMakeVisible(exportButton);

    // The callback holds a bare this, which is why the destructor stops the animator before
    // anything else.
    animator.setCompletionCallback([this] { animationCompleted(); });
    initAnimations();
    setWantsKeyboardFocus(true);
}

SavePresetComponent::~SavePresetComponent()
{
    // Comes first so that no animation step or completion runs while the page is being taken
    // apart.
    animator.stop();
    nameEditor.removeListener(this);
    saveButton.removeListener(static_cast<ModifierKeyButton::Listener*>(this));
    exportButton.removeListener(static_cast<ModifierKeyButton::Listener*>(this));
}

void SavePresetComponent::addListener(Listener* listener)
{
    listeners.add(listener);
}

void SavePresetComponent::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void SavePresetComponent::updateButtonTitles(const juce::String& name)
{
    // These titles are what a screen reader announces, so they follow the typed text: "Warm" gives
    // "Save the Warm preset".
    saveButton.setTitle("Save the " + name + " preset");
    exportButton.setTitle("Save the " + name + " preset by using the default system dialogue");
}

void SavePresetComponent::initAnimations()
{
    showTasks.clear();
    hideTasks.clear();

    struct Step
    {
        juce::Component* component;
        const Placement* place;
        int showDelayMs;
    };
    // The delays stagger the parts from top to bottom. With a duration of 500 ms, the headings
    // finish at 500 ms, the name field at 750, SAVE at 1000 and export at 1250.
    const Step steps[] = {{&heading1, &heading1Place, 0},
                          {&heading2, &heading2Place, 0},
                          {&nameEditor, &editorPlace, 250},
                          {&saveButton, &savePlace, 500},
                          {&exportButton, &exportPlace, 750}};
    constexpr int showDurationMs = 500;

    for (const auto& s : steps)
    {
        // The target is handed over by reference because the placements are still empty when the
        // constructor builds the tasks; resized fills them in later.
        showTasks.push_back(
            {s.component, false, std::cref(s.place->shown), 1.0f, s.showDelayMs, showDurationMs});
        // No delay and no duration: hiding takes effect at once instead of playing the show
        // backwards.
        hideTasks.push_back({s.component, false, std::cref(s.place->hidden), 0.0f, 0, 0});
    }
}

void SavePresetComponent::animationCompleted()
{
    animating = false;
}

void SavePresetComponent::visibilityChanged()
{
    shown = isVisible();
    // Raised before the animator starts, so a completion reported from within animate still leaves
    // it false.
    animating = true;
    animator.animate(shown ? &showTasks : &hideTasks);
}

void SavePresetComponent::resized()
{
    // Strips are cut from the top in reading order, so each step depends on the ones before it.
    // For a page 600 high, the area runs from 20 to 580, the logo strip from 20 to 70, the
    // headings from 70 to 190 and the editor strip from 190 to 350. The field is centred at 250 to
    // 290, SAVE starts at 350 and export at 540.
    auto area = getLocalBounds().reduced(margin);
    const int bottom = area.getBottom();

    // Capping each strip at the height that is left makes the later strips shrink to nothing on a
    // short page.
    const auto logoStrip = area.removeFromTop(juce::jmin(area.getHeight(), logoStripHeight));
    logoBox = juce::Rectangle<int>(area.getX(), 0, area.getWidth(), logoHeight)
                  .withCentre({area.getCentreX(), logoStrip.getCentreY()});
    if (logo != nullptr)
        logo->setTransformToFit(logoBox.toFloat(), juce::RectanglePlacement::centred);

    heading1Place.shown = area.removeFromTop(juce::jmin(area.getHeight(), headingHeight));
    heading2Place.shown = area.removeFromTop(juce::jmin(area.getHeight(), headingHeight));

    const auto editorArea = area.removeFromTop(juce::jmin(area.getHeight(), editorAreaHeight));
    editorPlace.shown = juce::Rectangle<int>(editorWidth, buttonHeight).withCentre(editorArea.getCentre());

    // When less than a button's height is left, SAVE moves up by half of the shortfall: with 10
    // pixels left, 30 are missing and it rises 15 into the editor strip.
    const int missing = juce::jmax(0, buttonHeight - area.getHeight());
    savePlace.shown = juce::Rectangle<int>(saveButtonWidth, buttonHeight)
                          .withCentre({area.getCentreX(), 0})
                          .withY(editorArea.getBottom() - missing / 2);

    exportPlace.shown = juce::Rectangle<int>(exportButtonWidth, buttonHeight)
                            .withCentre({area.getCentreX(), 0})
                            .withY(bottom - buttonHeight);

    for (auto* place : {&heading1Place, &heading2Place, &editorPlace, &savePlace})
        place->hidden = place->shown.translated(0, hiddenDrop);
    // Export has the same place in both states, so it fades without sliding.
    exportPlace.hidden = exportPlace.shown;

    if (animating)
    {
        animator.stop();
        animating = false;
    }
    placeParts();
}

void SavePresetComponent::placeParts()
{
    const std::pair<juce::Component*, const Placement*> parts[] = {{&heading1, &heading1Place},
                                                                   {&heading2, &heading2Place},
                                                                   {&nameEditor, &editorPlace},
                                                                   {&saveButton, &savePlace},
                                                                   {&exportButton, &exportPlace}};
    // Uses the state last recorded by visibilityChanged; before the first show that is the hidden
    // place, from which the parts then slide up.
    for (const auto& [component, place] : parts)
        component->setBounds(shown ? place->shown : place->hidden);
}

void SavePresetComponent::savePreset()
{
    // A local copy, because the listeners get it by reference and one of them may delete the page
    // and its editor. The name goes out as typed, with any blanks around it.
    const auto name = nameEditor.getText();
    if (PresetNameEntry::isBlank(name))
    {
        PresetNameEntry::showInvalidNameWarning(this);
        return;
    }

    // A listener may take this page down (a new page replacing it): the walk stops then.
    listeners.callChecked(juce::Component::BailOutChecker(this),
                          [&name](Listener& l) { l.savePreset(name); });
}

void SavePresetComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    if (button == &saveButton)
    {
        savePreset();
        return;
    }

    if (button == &exportButton)
    {
        const juce::Component::SafePointer<SavePresetComponent> safeThis(this);
        const auto file = quorvel::SettingsFileChooser::get().browseForFileToSave("Save Settings", true);
        // The page may be deleted while the chooser is open, so the pointer is tested before any
        // member is used. An empty file means there is nothing to export.
        if (safeThis == nullptr || file == juce::File())
            return;
        listeners.callChecked(juce::Component::BailOutChecker(this),
                              [&file](Listener& l) { l.saveFile(file); });
    }
}

void SavePresetComponent::textEditorReturnKeyPressed(juce::TextEditor&)
{
    savePreset();
}

void SavePresetComponent::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    // The first escape leaves the field; the next one reaches the preset manager, which closes.
    saveButton.grabKeyboardFocus();
}

std::unique_ptr<juce::ComponentTraverser> SavePresetComponent::buildFocusTraverser()
{
    // A new traverser is built on each call because the caller takes ownership; both overrides
    // below use it, so screen readers and the Tab key follow the same order.
    auto traverser = std::make_unique<CustomFocusTraverser>();
    traverser->addComponent(&nameEditor);
    traverser->addComponent(&saveButton);
    traverser->addComponent(&exportButton);
    return traverser;
}

std::unique_ptr<juce::ComponentTraverser> SavePresetComponent::createFocusTraverser()
{
    return buildFocusTraverser();
}

std::unique_ptr<juce::ComponentTraverser> SavePresetComponent::createKeyboardFocusTraverser()
{
    return buildFocusTraverser();
}
