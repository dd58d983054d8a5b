#include "ui/dialogues/FirmwareUpdateDialogue.h"

// Outline: filled in with the dialogue and its monitor thread.

FirmwareUpdateDialogue::FirmwareUpdateDialogue(const juce::String& firmwarePath,
                                               UacLib::UsbDevice* updateDevice, VyxTypes::GUI_STYLE style,
                                               bool revert, bool identified)
    : juce::Thread("Uac Firmware update monitor"), juce::ResizableWindow("Update Firmware",
                                                                         juce::Colour(0xff5b5b5b), false),
      requiresFirmwareRevert(revert), requiresIdentifiedUpdateImage(identified), firmwareFile(firmwarePath),
      device(updateDevice), guiStyle(style)
{
}

FirmwareUpdateDialogue::~FirmwareUpdateDialogue()
{
    stopThread(10000);
}

bool FirmwareUpdateDialogue::isFirmwareFileSupported()
{
    return !requiresIdentifiedUpdateImage;
}
void FirmwareUpdateDialogue::addListener(Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere(listener);
}
void FirmwareUpdateDialogue::removeListener(Listener* listener)
{
    listeners.removeFirstMatchingValue(listener);
}
void FirmwareUpdateDialogue::initFirmwareUpdate() {}
void FirmwareUpdateDialogue::deviceRemoved(UacLib::UsbDevice*) {}
void FirmwareUpdateDialogue::setDefaultTimingForTesting(const Timing*) {}
void FirmwareUpdateDialogue::cancelButtonPressed() {}
void FirmwareUpdateDialogue::updateButtonPressed() {}
void FirmwareUpdateDialogue::usbDfuProgressUpdate(UacLib::UsbDfu*, unsigned int, unsigned int) {}
void FirmwareUpdateDialogue::usbDfuStatusUpdate(UacLib::UsbDfu*, UacLib::UsbDfu::Status) {}
void FirmwareUpdateDialogue::run() {}
