/*
 * Keeps a firmware panel's progress bar, buttons and hidden status label in step through an
 * update, from setUpdating over setProgress to setComplete or setFailed.
 */
#include "ui/dialogues/FirmwarePanelProgress.h"

FirmwarePanelProgress::FirmwarePanelProgress(Controls panelControls,
                                             std::function<void(const juce::String&)> barTextShower)
    : controls(panelControls), showBarText(std::move(barTextShower))
{
    controls.progressBar.setName("Progress Bar");
    controls.progressBar.setPercentageDisplay(false);

    // Read by screen readers only.
    controls.statusLabel.setAlpha(0.0f);
    controls.statusLabel.setAccessible(true);
    setStatus("Update Status: Not Started");
}

void FirmwarePanelProgress::setProgress(double newProgress)
{
    controls.progressBar.setValue(newProgress);
    // A value of 0 leaves the text, so INITIALISING stays readable until the first real progress,
    // say 0.1, clears it.
    if (newProgress > 0.0)
        controls.progressBar.setText({});
}

void FirmwarePanelProgress::setUpdating()
{
    showBarText(TRANS("INITIALISING"));
    // Neither button is enabled again in this class; a panel that wants that has to do it itself.
    controls.updateButton.setEnabled(false);
    controls.cancelButton.setEnabled(false);
    setStatus("Update Status: Initialising");
}

void FirmwarePanelProgress::setComplete()
{
    controls.progressBar.setValue(1.0);
    showOkInsteadOfUpdate();
    showBarText("COMPLETE");
    setStatus("Update Status: Completed");
}

void FirmwarePanelProgress::setFailed()
{
    showOkInsteadOfUpdate();
    showBarText("FAILED");
    setStatus("Update Status: Failed");
}

void FirmwarePanelProgress::showOkInsteadOfUpdate()
{
    // Both endings come through here, so a failed update cannot be started again from the same
    // panel.
    controls.okButton.setVisible(true);
    controls.updateButton.setVisible(false);
}

void FirmwarePanelProgress::setStatus(const juce::String& text)
{
    controls.statusLabel.setText(text, juce::dontSendNotification);
    // The title is the name JUCE gives to screen readers, so it has to follow the text.
    controls.statusLabel.setTitle(text);
}
