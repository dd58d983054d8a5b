/*
 * Shows a load or a save page over an overlay, carries out what the page asks through the preset
 * store and keeps track of the current preset's name. showPage records the view state, builds the
 * page hidden and activates the overlay, whose state callback then reveals and focuses the page.
 * Closing runs the other way: close posts a message, and closeNow drops the pages, resets the view
 * state and deactivates the overlay, which hands focus back to the covered component. The view
 * state must therefore be set before the overlay is switched, in both directions.
 */
#include "ui/dialogues/FileManagementComponent.h"

#include "app/FixedSizeWindow.h"
#include "app/ShellDialogues.h"
#include "model/QuorvelInterface.h"

const juce::String FileManagementComponent::LOAD_SHOWING_ANNOUNCEMENT =
    "Leaving the mixer window. Showing mixer loading window. Press the escape key to return to the mixer "
    "window";
const juce::String FileManagementComponent::SAVE_SHOWING_ANNOUNCEMENT =
    "Leaving the mixer window. Showing mixer saving window. Press the escape key to return to the mixer "
    "window";
const juce::String FileManagementComponent::LOAD_HIDING_ANNOUNCEMENT =
    "Leaving mixer loading window. Showing mixer window";
const juce::String FileManagementComponent::SAVE_HIDING_ANNOUNCEMENT =
    "Leaving mixer saving window. Showing mixer window";

const juce::String FileManagementComponent::replaceTitle = "Preset already exists";
const juce::String FileManagementComponent::replaceText = "Click OK to replace";
const juce::String FileManagementComponent::saveFailedTitle = "Could not save preset";
const juce::String FileManagementComponent::loadFailedTitle = "Could not load preset";

namespace
{

// Shared by the failure messages, which have nothing to cancel, and the replace question, which
// does.
quorvel::ShellDialogues::Box warningBox(const juce::String& title, const juce::String& text, bool withCancel)
{
    return {title, text, VyxTypes::GUI_STYLE_MODERN, quorvel::ShellDialogues::Kind::warning, withCancel};
}

} // namespace

// The product definition is initialised before the preset store, which is built from it; the
// members must stay declared in that order.
FileManagementComponent::FileManagementComponent(QuorvelInterface* quorvelInterface,
                                                 Serializable* serializable, juce::Component* covered,
                                                 std::function<void(const juce::String&)> nameCallback)
    : productDefinition(&quorvelInterface->getProductDefinition()),
      presetStore(quorvelInterface, serializable, *productDefinition),
      overlay(covered, juce::Colour(overlayTintArgb)), coveredComponent(covered),
      presetNameChanged(std::move(nameCallback))
{
    overlay.setBackButtonCallback([this] { close(); });
    overlay.setActiveStateChangedCallback([this](bool active) { overlayActiveStateChanged(active); });
    addAndMakeVisible(overlay);
    setOpaque(true);
}

FileManagementComponent::~FileManagementComponent()
{
    // Cleared first, so that nothing happening while the pages are destroyed can call back into
    // the owner.
    presetNameChanged = nullptr;
    savePage.reset();
    loadPage.reset();
}

//==============================================================================
void FileManagementComponent::showLoadPresetUI()
{
    showPage(LOAD_PRESET_SHOWN);
}

void FileManagementComponent::showSavePresetUI()
{
    showPage(SAVE_PRESET_SHOWN);
}

void FileManagementComponent::showPage(ViewState state)
{
    // The user asked for a page again before a close was carried out: the page stays.
    closePending = false;
    // A flag left from an earlier failed load would make the new page ignore its first successful
    // one.
    keepPageAfterLoad = false;
    // Set before the overlay is activated, because overlayActiveStateChanged chooses the page to
    // reveal by it.
    viewState = state;

    juce::Component* page = nullptr;
    if (state == LOAD_PRESET_SHOWN)
    {
        savePage.reset();
        loadPage = std::make_unique<LoadPresetComponent>(*productDefinition);
        // The listener call that loads comes before this callback, so the flag already tells how
        // the load went. A failure is used up here once: the page stays, and the next success
        // closes it.
        loadPage->setDoneCallback(
            [this]
            {
                if (keepPageAfterLoad)
                    keepPageAfterLoad = false;
                else
                    close();
            });
        loadPage->addListener(this);
        page = loadPage.get();
    }
    else
    {
        loadPage.reset();
        // The suggested name may come from a loaded file as well as from a preset.
        savePage = std::make_unique<SavePresetComponent>(*productDefinition, currentPresetName);
        savePage->addListener(this);
        page = savePage.get();
    }

    // The page can take keyboard focus only while its parent is showing, so this precedes the
    // overlay's activation.
    setVisible(true);
    // resized may have run before this page existed, so the page gets the bounds stored there.
    page->setBounds(pageBounds);
    addChildComponent(*page);

    overlay.setActive(true);
    overlay.setAccessible(true);
}

void FileManagementComponent::resized()
{
    const auto bounds = getLocalBounds();
    overlay.setBounds(bounds);
    // The strip never takes more than there is: a height of 400 leaves a page of 350, a height of
    // 30 leaves an empty one.
    pageBounds = bounds.withTrimmedTop(juce::jmin(backStripHeight, bounds.getHeight()));
    if (loadPage != nullptr)
        loadPage->setBounds(pageBounds);
    if (savePage != nullptr)
        savePage->setBounds(pageBounds);
}

void FileManagementComponent::overlayActiveStateChanged(bool active)
{
    if (active)
    {
        juce::Component* page = nullptr;
        if (viewState == SAVE_PRESET_SHOWN)
            page = savePage.get();
        else if (viewState == LOAD_PRESET_SHOWN)
            page = loadPage.get();
        if (page != nullptr)
        {
            page->setVisible(true);
            // Focus needs a window on screen (a minimised one has none).
            if (page->isShowing())
                page->grabKeyboardFocus();
        }
    }
    else
    {
        setVisible(false);
    }

    // Null when no component was given to cover, or when it has been deleted since.
    if (coveredComponent == nullptr)
        return;
    // closeNow has already reset the view state at this point, so this is the end of a close: the
    // covered component becomes reachable again and gets the focus.
    if (viewState == NOTHING_SHOWN)
    {
        coveredComponent->setAccessible(true);
        if (coveredComponent->isShowing())
            coveredComponent->grabKeyboardFocus();
    }
    else
    {
        // While the overlay is active, screen readers must not wander into the controls beneath
        // it.
        coveredComponent->setAccessible(!overlay.isActive());
    }
}

//==============================================================================
void FileManagementComponent::close()
{
    // Repeated requests, such as Escape pressed twice before the message arrives, post a single
    // call.
    if (closePending)
        return;
    closePending = true;
    juce::MessageManager::callAsync(
        [safeThis = juce::Component::SafePointer<FileManagementComponent>(this)]
        {
            // The component may be deleted while the message waits; the safe pointer then reads
            // null.
            if (safeThis != nullptr)
                safeThis->closeNow();
        });
}

void FileManagementComponent::closeNow()
{
    // Either a page shown since has cancelled the close, or an earlier message has done it. Close,
    // show, close posts two calls: the first closes, the second stops here.
    if (!closePending)
        return;
    closePending = false;

    loadPage.reset();
    savePage.reset();
    // Must precede the overlay's deactivation, or overlayActiveStateChanged would not give the
    // focus back.
    viewState = NOTHING_SHOWN;
    overlay.setActive(false);
    overlay.setAccessible(false);

    // Only the preset window's whole content closes its window; an embedded manager (the ZEL 4's
    // control panel) must leave its window open.
    if (auto* window = dynamic_cast<FixedSizeWindow*>(getTopLevelComponent()))
        if (window->getWindowContentComponent() == this)
            window->closeButtonPressed(); // may delete this component: nothing may follow
}

bool FileManagementComponent::keyPressed(const juce::KeyPress& key)
{
    // Other keys are left unhandled, so JUCE offers them to the parent components.
    if (key != juce::KeyPress::escapeKey)
        return false;
    close();
    return true;
}

//==============================================================================
void FileManagementComponent::showFailure(const juce::String& title, const juce::String& text)
{
    quorvel::ShellDialogues::get().showModal(warningBox(title, text, false), this);
}

bool FileManagementComponent::noteLoad(bool restored, const juce::String& failureText)
{
    // Set on success too, which clears a failure that no done callback has used up.
    keepPageAfterLoad = !restored;
    if (!restored)
        showFailure(loadFailedTitle, failureText);
    return restored;
}

void FileManagementComponent::nameCurrentPreset(const juce::String& name)
{
    currentPresetName = name;
    currentNameIsPreset = true;
    // Kept apart from the current name, because loading a file changes that one without telling
    // the owner.
    toldPresetName = name;
    if (presetNameChanged)
        presetNameChanged(name);
}

void FileManagementComponent::loadPreset(const juce::String& name)
{
    if (noteLoad(presetStore.restorePreset(name)))
        nameCurrentPreset(name);
}

void FileManagementComponent::loadFile(const juce::File& file)
{
    // The settings are restored first; a failure leaves both names and the owner as they were.
    const auto restored = presetStore.restoreFromFile(file);
    if (!noteLoad(restored.wasOk(),
                  "The file " + file.getFileName() + " cannot be used: " + restored.getErrorMessage() + "."))
        return;
    currentPresetName = file.getFileNameWithoutExtension();
    currentNameIsPreset = false;
}

void FileManagementComponent::presetRenamed(const juce::String& oldName, const juce::String& newName)
{
    // After loading preset A and then file B, the current name is B and the owner still knows A.
    // Renaming A to C then leaves B alone here, while the block below tells the owner C.
    if (currentNameIsPreset && currentPresetName == oldName)
        currentPresetName = newName;
    if (toldPresetName.isNotEmpty() && toldPresetName == oldName)
    {
        toldPresetName = newName;
        if (presetNameChanged)
            presetNameChanged(newName);
    }
}

void FileManagementComponent::presetDeleted(const juce::String& name)
{
    // The settings are no longer stored under the name; the save page still offers it, to store
    // them under it again.
    if (toldPresetName.isNotEmpty() && toldPresetName == name)
    {
        // Forgetting the name keeps a later rename or delete of a preset with that name from
        // reaching the owner again.
        toldPresetName = {};
        if (presetNameChanged)
            presetNameChanged({});
    }
}

void FileManagementComponent::savePreset(const juce::String& name)
{
    // An existing preset is replaced only after the user agrees; a new name is written without
    // asking.
    if (SaveRestore::presetExists(name, *productDefinition))
    {
        const juce::Component::SafePointer<FileManagementComponent> safeThis(this);
        const auto answer =
            quorvel::ShellDialogues::get().showModal(warningBox(replaceTitle, replaceText, true), this);
        // The window may have gone while the box was up.
        if (safeThis == nullptr || answer.button != 1)
            return;
    }

    // On failure the page stays up and the current name is unchanged, so the user can try again.
    if (!presetStore.savePreset(name))
    {
        showFailure(saveFailedTitle, "The preset could not be written.");
        return;
    }
    nameCurrentPreset(name);
    close();
}

void FileManagementComponent::saveFile(const juce::File& file)
{
    // Unlike savePreset, a success changes no name and leaves the page open.
    if (!presetStore.saveToFile(file, {}))
        showFailure(saveFailedTitle, "The preset could not be written.");
}

void FileManagementComponent::announcOverlayVisibilityChange(ViewState state, bool showing)
{
    // Without an accessibility handler for this component nothing is announced.
    if (getAccessibilityHandler() == nullptr)
        return;

    juce::String text;
    // The state names the page that comes or goes, so for a hiding it must be the one shown
    // before, not NOTHING_SHOWN, which says nothing.
    switch (state)
    {
    case SAVE_PRESET_SHOWN:
        text = showing ? SAVE_SHOWING_ANNOUNCEMENT : SAVE_HIDING_ANNOUNCEMENT;
        break;
    case LOAD_PRESET_SHOWN:
        text = showing ? LOAD_SHOWING_ANNOUNCEMENT : LOAD_HIDING_ANNOUNCEMENT;
        break;
    case NOTHING_SHOWN:
        return;
    }
    juce::AccessibilityHandler::postAnnouncement(text,
                                                 juce::AccessibilityHandler::AnnouncementPriority::medium);
}
