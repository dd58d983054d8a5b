/*
 * Drives the web and file choices of a source panel, from the first question to the release index
 * until the listeners hear of Next. The index's answer settles the version label and which choice
 * is on; next then starts a download, whose answer arrives in downloadFinished, or reads the typed
 * path at once. Both ways end in tellUpdate, and a new path is stored before it because listeners
 * fetch it during the call. The checking and downloading flags hold next back while an answer is
 * due.
 */
#include "ui/dialogues/UpdateSourceChoice.h"

#include "ui/dialogues/DialogueTextEditor.h"
#include "ui/dialogues/SettingsFileChooser.h"

juce::String UpdateSourceChoice::checkingText()
{
    // The escaped bytes are the UTF-8 form of an ellipsis, so the text must go through fromUTF8
    // and not be read as plain ASCII.
    return juce::String::fromUTF8("Checking\xe2\x80\xa6");
}

juce::String UpdateSourceChoice::downloadingText()
{
    return juce::String::fromUTF8("Downloading\xe2\x80\xa6");
}

UpdateSourceChoice::UpdateSourceChoice(const juce::String& product, const juce::String& component,
                                       Controls panelControls)
    : productName(product), componentName(component), controls(panelControls)
{
}

// The pending answers go first: an answer cancelled here never runs.
UpdateSourceChoice::~UpdateSourceChoice() = default;

void UpdateSourceChoice::setUpPathEditor(juce::TextEditor& editor)
{
    editor.setName("new text editor");
    DialogueTextEditor::setUpOneLine(editor);
    editor.setText({});
}

// The shared group id makes the buttons exclusive only while they have the same parent. Neither is
// switched on here: that is left to the user or to releaseFound.
void UpdateSourceChoice::setUpChoices(juce::Button& webButton, juce::Button& fileButton)
{
    for (auto* button : {&webButton, &fileButton})
    {
        button->setClickingTogglesState(true);
        button->setRadioGroupId(1);
    }
}

void UpdateSourceChoice::askForNewestRelease()
{
    checking = true;
    controls.nextButton.setEnabled(false);
    showVersionLabel(checkingText());

    // The choice lives inside its panel, so the answer tests the panel before it touches any
    // member.
    juce::Component::SafePointer<juce::Component> panel(&controls.panel);
    pendingRelease = QuorvelUpdate::findLatestReleaseAsync(productName, componentName,
                                                           [this, panel](juce::var release)
                                                           {
                                                               if (panel != nullptr)
                                                                   releaseFound(release);
                                                           });
}

// An empty version means there is no release to offer: the web choice is greyed and the file
// choice takes over. Either way Next comes back at the end, once one of the two is on.
void UpdateSourceChoice::releaseFound(const juce::var& release)
{
    checking = false;
    newestVersion = QuorvelUpdate::versionOf(release);
    showVersionLabel(newestVersion);

    if (newestVersion.isEmpty())
    {
        controls.webButton.setEnabled(false);
        if (controls.webCaption != nullptr)
            controls.webCaption->setEnabled(false);
        controls.fileButton.setToggleState(true, juce::sendNotification);
    }
    else if (!controls.fileButton.getToggleState())
    {
        // A file chosen while the index was asked stays chosen.
        controls.webButton.setToggleState(true, juce::sendNotification);
    }
    controls.nextButton.setEnabled(true);
}

void UpdateSourceChoice::addListener(UpdateSourceListener* listener)
{
    listeners.add(listener);
}

void UpdateSourceChoice::removeListener(UpdateSourceListener* listener)
{
    listeners.remove(listener);
}

// Switches to the file choice before the dialogue opens, so an index answer that lands while it is
// up does not move the choice back to the web. The file choice stays on even if the user cancels.
void UpdateSourceChoice::browse()
{
    if (!controls.fileButton.getToggleState())
        controls.fileButton.setToggleState(true, juce::sendNotification);

    // The dialogue waits for the user; the panel may go meanwhile.
    juce::Component::SafePointer<juce::Component> panel(&controls.panel);
    const auto chosen = quorvel::SettingsFileChooser::get().browseForFileToOpen(
        browseTitle, juce::File::getSpecialLocation(juce::File::userHomeDirectory), filePatterns);
    if (panel == nullptr)
        return;

    // A cancelled dialogue leaves the text typed or picked earlier in place.
    if (chosen != juce::File())
        controls.pathEditor.setText(chosen.getFullPathName());
    controls.browseButton.setState(juce::Button::buttonNormal);
}

void UpdateSourceChoice::next()
{
    // Next is disabled meanwhile; a click from code waits the same way.
    if (checking || downloading)
        return;

    if (controls.webButton.getToggleState())
    {
        setDownloading(true);

        juce::Component::SafePointer<juce::Component> panel(&controls.panel);
        pendingDownload = QuorvelUpdate::downloadLatestVersionAsync(productName, componentName, {},
                                                                    [this, panel](juce::String path)
                                                                    {
                                                                        if (panel != nullptr)
                                                                            downloadFinished(path);
                                                                    });
        return;
    }

    // A relative text names no file: the framework would take it as a path from anywhere.
    const auto typed = controls.pathEditor.getText();
    // The absolute-path test has to come before the juce::File is built from the text. Relative or
    // missing files leave filePath untouched.
    if (typed.isNotEmpty() && juce::File::isAbsolutePath(typed) && juce::File(typed).existsAsFile())
        filePath = typed;
    tellUpdate();
}

// The path is stored and the controls unlocked before the listeners are told, since one of them
// may delete this object; nothing may follow tellUpdate.
void UpdateSourceChoice::downloadFinished(const juce::String& path)
{
    filePath = path;
    setDownloading(false);
    tellUpdate();
}

void UpdateSourceChoice::setDownloading(bool isDownloading)
{
    downloading = isDownloading;
    // The download's answer ends the run: while it comes, the choice it was made for stays the
    // one on screen, and nothing the user could pick instead is live.
    controls.webButton.setEnabled(!downloading && newestVersion.isNotEmpty());
    // The element type is spelled out because the controls have different classes and no common
    // pointer type would be deduced.
    for (auto* control : std::initializer_list<juce::Component*>{&controls.fileButton, &controls.browseButton,
                                                                 &controls.pathEditor, &controls.nextButton})
        control->setEnabled(!downloading);
    showVersionLabel(downloading ? downloadingText() : newestVersion);
}

void UpdateSourceChoice::cancel()
{
    if (downloading)
    {
        // Dropped before the controls are unlocked, so a late path cannot reach downloadFinished
        // after the user has cancelled.
        pendingDownload.reset();
        setDownloading(false);
    }

    const juce::Component::BailOutChecker checker(&controls.panel);
    listeners.callChecked(checker, [](UpdateSourceListener& l) { l.cancelButtonClicked(); });
}

void UpdateSourceChoice::tellUpdate()
{
    // A listener may end the run, or free the panel and this with it.
    const juce::Component::BailOutChecker checker(&controls.panel);
    listeners.callChecked(checker, [](UpdateSourceListener& l) { l.updateButtonClicked(); });
}

void UpdateSourceChoice::showVersionLabel(const juce::String& text)
{
    // The label's own listeners stay silent; onVersionLabelChanged is the one hook, and it may be
    // empty.
    controls.versionLabel.setText(text, juce::dontSendNotification);
    if (onVersionLabelChanged)
        onVersionLabelChanged();
}
