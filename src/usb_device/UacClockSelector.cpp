/*
 * Caches the selected pin and refreshes it by reading the control again, whether a control update
 * or the polling timer prompts it. Selection takes the other direction, through the clock manager
 * by name, and leaves the cache to the next read.
 */
#include "usb_device/UacClockSelector.h"

#include "usb_device/ClockManager.h"
#include "usb_device/UacClockSource.h"
#include "usb_device/UsbAudioDevice.h"

namespace UacLib
{

void UacClockSelector::uacControlUpdated(const UacUnitControlId& id)
{
    if (id.controlSelector != selectorControl)
        return;

    uint8_t pin = 0;
    if (sendGetCurRequest(selectorControl, 0, pin) != 0)
        return;

    // An unchanged pin ends here, so repeated polls do not notify listeners again.
    if (pin == selectedPin)
        return;

    // Stored before the listeners run, so one that asks for the selected source gets the new one.
    selectedPin = pin;
    juce::Logger::writeToLog(juce::String(id.unitId) + ": " + juce::String(selectedPin));
    listeners.call([this](Listener& l) { l.clockSourceChanged(this); });
}

void UacClockSelector::pollingTimerCallback()
{
    uacControlUpdated(UacUnitControlId{getId(), 0, selectorControl});
}

int UacClockSelector::getSelectedClockSource(UacClockSource*& source) const
{
    source = nullptr;

    const uint32_t pin = selectedPin;
    // Pins count from 1 and their IDs start at byte 5, so pin 1 reads byte 5 and pin 2 byte 6.
    const auto offset = 4 + pin;
    if (pin < 1 || pin > getNumInputPins() || offset >= getLength())
        return 2;

    if (auto* device = getAudioDevice())
        source = device->getClockSourceWithId(byteAt(offset));

    return source != nullptr ? 0 : 2;
}

int UacClockSelector::setClockSource(uint8_t clockSourceId)
{
    auto* device = getAudioDevice();
    auto* source = device != nullptr ? device->getClockSourceWithId(clockSourceId) : nullptr;
    if (source == nullptr)
        return 2;

    // The name is the source's iClockSource string, the last byte of its descriptor.
    return setClockSource(source->getStringDescriptorString(0));
}

int UacClockSelector::setClockSource(const juce::String& name)
{
    if (name.isEmpty())
        return 2;
    return ClockManager::getInstance().setClockSource(getAudioDevice(), name);
}

} // namespace UacLib
