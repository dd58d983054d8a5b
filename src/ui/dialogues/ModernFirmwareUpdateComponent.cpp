/*
 * Draws the firmware update panel and passes clicks on to its listeners. The state calls
 * (updating, progress, complete, failed) go to the course object, which was given the bar, the
 * status label and the three buttons, plus a callback into setProgressBarText(). Status text
 * therefore comes back through that method, which shows it and, until completion, speaks it. The
 * completed flag is set once and is not cleared again, so a panel serves a single update.
 */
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

    progressBar.setAccessible(true);

    cancelButton.setButtonText("CANCEL");
    updateButton.setButtonText("UPDATE");
    okButton.setButtonText("OK");
    // The cast selects the listener base whose buttonClicked() also receives the modifier keys.
    for (auto* button : {&cancelButton, &updateButton, &okButton})
        button->addListener(static_cast<ModifierKeyButton::Listener*>(this));

    // The focus manager numbers the children in this order.
    addAndMakeVisible(headingLabel);
    addAndMakeVisible(progressBar);
    addAndMakeVisible(cancelButton);
    addAndMakeVisible(updateButton);
    // Added hidden, because OK occupies the same rectangle as Update; it still takes its place in
    // the child order now.
    addChildComponent(okButton);
    addAndMakeVisible(statusLabel);

    setFocusContainerType(juce::Component::FocusContainerType::none);
    setSize(panelWidth, panelHeight);
}

ModernFirmwareUpdateComponent::~ModernFirmwareUpdateComponent()
{
    // The buttons are members and are destroyed after this body, so they are detached while the
    // panel is still whole.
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
    course.setProgress(newProgress);
}

void ModernFirmwareUpdateComponent::setProgressBarText(const juce::String& text)
{
    progressBar.setText(text);
    // The bar has its text by now; only speech is skipped. JUCE returns no handler for a component
    // that is not in a window or has accessibility turned off, so such a panel stays silent.
    if (completed || getAccessibilityHandler() == nullptr)
        return;

    auto& sink = AnnouncementSink::get();
    if (sink.canSpeak())
        sink.speak(text, AnnouncementSink::Priority::high);
}

void ModernFirmwareUpdateComponent::setUpdating()
{
    course.setUpdating();
}

void ModernFirmwareUpdateComponent::setComplete()
{
    // "COMPLETE" is the last text spoken.
    course.setComplete();
    // Set after course.setComplete(), since that call can come back through setProgressBarText();
    // with the flag already set, its text would be shown but not spoken.
    completed = true;
    // Update, which may have held focus, has gone.
    focusManager.tryRegainFocus();
}

void ModernFirmwareUpdateComponent::setFailed()
{
    course.setFailed();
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
    // At 400 x 300 the inner area is 340 x 260 from (30, 20). The heading takes y 20 to 36, the
    // divider 48 to 50 and the bar 120 to 152, while the buttons fill the last 50 pixels, y 230 to
    // 280.
    const auto inner = getLocalBounds().reduced(30, 20);
    auto area = inner;
    headingLabel.setBounds(area.removeFromTop(16));
    area.removeFromTop(12);
    // Kept as a member because paint() fills this rectangle.
    divider = area.removeFromTop(2);
    area.removeFromTop(70);
    const auto band = area.removeFromTop(32);
    // The intersection clips the 302 pixel bar to the band when the panel is narrower than that.
    progressBar.setBounds(band.withSizeKeepingCentre(302, 32).getIntersection(band));

    // Measured from the bottom of the inner area, not from what is left of it, so changes to the
    // spacing above do not move the buttons. The intersection stops the row from rising above an
    // inner area shorter than 50 pixels.
    auto buttonRow = inner.withTop(inner.getBottom() - 50).getIntersection(inner);
    cancelButton.setBounds(buttonRow.removeFromLeft(120));
    const auto right = buttonRow.removeFromRight(120);
    updateButton.setBounds(right);
    okButton.setBounds(right);

    // One pixel in the corner takes practically no room, yet the label remains a visible child.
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
