#include "ui/dialogues/ModernFirmwareUpdateComponent.h"

#include "ui/controls/AnnouncementSink.h"
#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

ModernFirmwareUpdateComponent::ModernFirmwareUpdateComponent()
    : juce::Component("Firmware Update Dialogue Component")
{
    auto headingFont = juce::Font().withPointHeight(14.0f);
    headingFont.setExtraKerningFactor(0.1f);
    headingLabel.setFont(headingFont);
    headingLabel.setText("UPDATE FIRMWARE", juce::dontSendNotification);
    headingLabel.setJustificationType(juce::Justification::centred);

    progressBar.setName("Progress Bar");
    progressBar.setAccessible(true);
    progressBar.setPercentageDisplay(false);

    cancelButton.setButtonText("CANCEL");
    updateButton.setButtonText("UPDATE");
    okButton.setButtonText("OK");
    for (auto* button : {&cancelButton, &updateButton, &okButton})
        button->addListener(static_cast<ModifierKeyButton::Listener*>(this));

    // Read by screen readers only.
    statusLabel.setAlpha(0.0f);
    statusLabel.setAccessible(true);
    setStatus("Update Status: Not Started");

    // The focus manager numbers the children in this order.
    addAndMakeVisible(headingLabel);
    addAndMakeVisible(progressBar);
    addAndMakeVisible(cancelButton);
    addAndMakeVisible(updateButton);
    addChildComponent(okButton);
    addAndMakeVisible(statusLabel);

    setFocusContainerType(juce::Component::FocusContainerType::none);
    setSize(panelWidth, panelHeight);
}

ModernFirmwareUpdateComponent::~ModernFirmwareUpdateComponent()
{
    for (auto* button : {&cancelButton, &updateButton, &okButton})
        button->removeListener(static_cast<ModifierKeyButton::Listener*>(this));
}

void ModernFirmwareUpdateComponent::setUpdateButtonEnabled(bool shouldBeEnabled)
{
    updateButton.setEnabled(shouldBeEnabled);
}

void ModernFirmwareUpdateComponent::setCancelButtonEnabled(bool shouldBeEnabled)
{
    cancelButton.setEnabled(shouldBeEnabled);
}

void ModernFirmwareUpdateComponent::setProgressBarEnabled(bool shouldBeEnabled)
{
    progressBar.setEnabled(shouldBeEnabled);
}

void ModernFirmwareUpdateComponent::setProgress(double newProgress)
{
    progress = newProgress;
    progressBar.setValue(newProgress);
    if (newProgress > 0.0)
        progressBar.setText({});
}

void ModernFirmwareUpdateComponent::setProgressBarText(const juce::String& text)
{
    progressBar.setText(text);
    if (completed || getAccessibilityHandler() == nullptr)
        return;

    auto& sink = AnnouncementSink::get();
    if (sink.canSpeak())
        sink.speak(text, AnnouncementSink::Priority::high);
}

void ModernFirmwareUpdateComponent::setUpdating()
{
    setProgressBarText(TRANS("INITIALISING"));
    updateButton.setEnabled(false);
    cancelButton.setEnabled(false);
    setStatus("Update Status: Initialising");
}

void ModernFirmwareUpdateComponent::setComplete()
{
    // Full without clearing the text on the way, which would draw the bar once more.
    progress = 1.0;
    progressBar.setValue(1.0);
    showOkInsteadOfUpdate();
    setProgressBarText("COMPLETE");
    completed = true;
    setStatus("Update Status: Completed");
    // Update, which may have held focus, has gone.
    focusManager.tryRegainFocus();
}

void ModernFirmwareUpdateComponent::setFailed()
{
    showOkInsteadOfUpdate();
    setProgressBarText("FAILED");
    setStatus("Update Status: Failed");
}

void ModernFirmwareUpdateComponent::showOkInsteadOfUpdate()
{
    okButton.setVisible(true);
    updateButton.setVisible(false);
}

void ModernFirmwareUpdateComponent::setStatus(const juce::String& text)
{
    statusLabel.setText(text, juce::dontSendNotification);
    statusLabel.setTitle(text);
}

void ModernFirmwareUpdateComponent::addListener(FirmwareUpdateComponentListener* listener)
{
    listeners.add(listener);
}

void ModernFirmwareUpdateComponent::removeListener(FirmwareUpdateComponentListener* listener)
{
    listeners.remove(listener);
}

void ModernFirmwareUpdateComponent::paint(juce::Graphics& g)
{
    // Looked up once per process, at the first paint of any modern firmware panel.
    static const juce::Colour background =
        CustomLookAndFeel::findOwnColour(*this, CustomColourIds::panelBackgroundColourId);
    g.fillAll(background);
    g.setColour(juce::Colours::white);
    g.fillRect(divider);
}

void ModernFirmwareUpdateComponent::resized()
{
    const auto inner = getLocalBounds().reduced(30, 20);
    auto area = inner;
    headingLabel.setBounds(area.removeFromTop(16));
    area.removeFromTop(12);
    divider = area.removeFromTop(2);
    area.removeFromTop(70);
    const auto band = area.removeFromTop(32);
    progressBar.setBounds(band.withSizeKeepingCentre(302, 32).getIntersection(band));

    auto buttonRow = inner.withTop(inner.getBottom() - 50).getIntersection(inner);
    cancelButton.setBounds(buttonRow.removeFromLeft(120));
    const auto right = buttonRow.removeFromRight(120);
    updateButton.setBounds(right);
    okButton.setBounds(right);

    statusLabel.setBounds(0, 0, 1, 1);
}

void ModernFirmwareUpdateComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    // A listener may close the window and free this panel with it.
    juce::Component::BailOutChecker checker(this);
    if (button == &updateButton)
        listeners.callChecked(checker, [](FirmwareUpdateComponentListener& l) { l.updateButtonPressed(); });
    else if (button == &cancelButton || button == &okButton)
        listeners.callChecked(checker, [](FirmwareUpdateComponentListener& l) { l.cancelButtonPressed(); });
}
