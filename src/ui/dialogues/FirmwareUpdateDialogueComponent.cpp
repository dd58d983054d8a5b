/*
 * Lays out the classic firmware panel and turns clicks on its buttons into the callbacks of
 * FirmwareUpdateComponentListener. Progress, updating, complete and failed calls are passed
 * straight to course, which was given the panel's controls when it was built. Clicks leave through
 * tellListeners, which allows for the panel being freed during the call.
 */
#include "ui/dialogues/FirmwareUpdateDialogueComponent.h"

#include "ui/dialogues/ClassicDialoguePanel.h"
#include "ui/lookandfeel/ClassicArtwork.h"

// The casts pick which of the panel's two listener bases a button reports to: Cancel and Update
// reach buttonClicked(Button*), OK reaches the overload with modifier keys.
FirmwareUpdateDialogueComponent::FirmwareUpdateDialogueComponent()
    : juce::Component("Firmware Update Dialogue Component"),
      background(ClassicArtwork::get("programFirmware_800x600_png"))
{
    cancelButton.setButtonText(TRANS("Cancel"));
    cancelButton.addListener(static_cast<juce::Button::Listener*>(this));
    updateButton.setButtonText(TRANS("Update"));
    updateButton.addListener(static_cast<juce::Button::Listener*>(this));
    // OK takes Update's place and caption.
    okButton.setButtonText(TRANS("Update"));
    okButton.addListener(static_cast<ModifierKeyButton::Listener*>(this));

    addAndMakeVisible(progressBar);
    addAndMakeVisible(cancelButton);
    addAndMakeVisible(updateButton);
    // Added without being made visible, so OK starts hidden on the spot where Update shows.
    addChildComponent(okButton);
    addAndMakeVisible(statusLabel);

    setAccessible(true);
    // Comes last because setting the size runs resized(), which places the children.
    setSize(panelWidth, panelHeight);
}

FirmwareUpdateDialogueComponent::~FirmwareUpdateDialogueComponent()
{
    cancelButton.removeListener(static_cast<juce::Button::Listener*>(this));
    updateButton.removeListener(static_cast<juce::Button::Listener*>(this));
    okButton.removeListener(static_cast<ModifierKeyButton::Listener*>(this));
}

// Affects Update only; OK, which lies in the same place, keeps its own enabled state.
void FirmwareUpdateDialogueComponent::setUpdateButtonEnabled(bool shouldBeEnabled)
{
    updateButton.setEnabled(shouldBeEnabled);
}

void FirmwareUpdateDialogueComponent::setCancelButtonEnabled(bool shouldBeEnabled)
{
    cancelButton.setEnabled(shouldBeEnabled);
}

void FirmwareUpdateDialogueComponent::setProgressBarEnabled(bool shouldBeEnabled)
{
    progressBar.setEnabled(shouldBeEnabled);
}

void FirmwareUpdateDialogueComponent::setProgress(double newProgress)
{
    course.setProgress(newProgress);
}

void FirmwareUpdateDialogueComponent::setUpdating()
{
    course.setUpdating();
}

void FirmwareUpdateDialogueComponent::setComplete()
{
    course.setComplete();
}

void FirmwareUpdateDialogueComponent::setFailed()
{
    course.setFailed();
}

void FirmwareUpdateDialogueComponent::addListener(FirmwareUpdateComponentListener* listener)
{
    listeners.add(listener);
}

void FirmwareUpdateDialogueComponent::removeListener(FirmwareUpdateComponentListener* listener)
{
    listeners.remove(listener);
}

void FirmwareUpdateDialogueComponent::paint(juce::Graphics& g)
{
    ClassicDialoguePanel::paintBackground(g, background, panelWidth, panelHeight);
}

void FirmwareUpdateDialogueComponent::resized()
{
    // A single pixel leaves no room for readable text; the wording the user sees is put on the
    // bar.
    statusLabel.setBounds(0, 0, 1, 1);
    // Half of 302 is 151, which centres the bar: at width 400 it runs from 49 to 351.
    progressBar.setBounds(getWidth() / 2 - 151, 149, 302, 32);
    cancelButton.setBounds(44, 224, 120, 60);
    updateButton.setBounds(235, 224, 120, 60);
    okButton.setBounds(235, 224, 120, 60);
}

void FirmwareUpdateDialogueComponent::buttonClicked(juce::Button* button)
{
    if (button == &cancelButton)
        tellListeners(&FirmwareUpdateComponentListener::cancelButtonPressed);
    else if (button == &updateButton)
        tellListeners(&FirmwareUpdateComponentListener::updateButtonPressed);
}

void FirmwareUpdateDialogueComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    // OK reports the same callback as Cancel, so a listener can't tell the two apart from the call
    // and has to go by its own state.
    if (button == &okButton)
        tellListeners(&FirmwareUpdateComponentListener::cancelButtonPressed);
}

// The panel may be gone when this returns, so callers must not touch a member afterwards; both
// buttonClicked overloads end with it.
void FirmwareUpdateDialogueComponent::tellListeners(void (FirmwareUpdateComponentListener::*callback)())
{
    // A listener may close the window and free this panel with it.
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [callback](FirmwareUpdateComponentListener& l) { (l.*callback)(); });
}
