/*
 * Mirrors the volume and mute of each output channel of one extension unit. Values travel in a
 * loop: setParameter sends a value out, and uacControlUpdated reads the control back, compares it
 * with the cache and notifies on a difference. The polling callback feeds the same function, so
 * reported and polled changes are treated alike.
 */
#include "model/OutputControlModel.h"

#include "usb_device/UacExtensionUnit.h"
#include "usb_device/UsbAudioDevice.h"

OutputControlModel::OutputControlModel(UacLib::UsbAudioDevice* device)
{
    unit = device != nullptr ? device->getExtensionUnitWithCode(extensionCode, unitId) : nullptr;
    outputCount = unit != nullptr ? static_cast<std::uint8_t>(unit->getNumOutputChannels()) : 0;
    volume.assign(static_cast<size_t>(outputCount), 0);
    mute.assign(static_cast<size_t>(outputCount), 0);
}

OutputControlModel::~OutputControlModel()
{
    listeners.clear();
}

int OutputControlModel::setParameter(OutputControlParameter parameter, std::uint8_t channel, int value)
{
    // A missing unit and a parameter other than these two are refused with 2 as well. The cache is
    // not touched on success either, so getParameter returns the old value until the control is
    // next read back.
    if (unit == nullptr || channel >= outputCount || (parameter != VOLUME && parameter != MUTE))
        return 2;
    if (parameter == MUTE)
        value = value != 0 ? 1 : 0;
    return outputControl.setParameter(unit, static_cast<std::int8_t>(parameter),
                                      static_cast<std::int8_t>(channel), value);
}

int OutputControlModel::getParameter(OutputControlParameter parameter, std::uint8_t channel) const
{
    if (channel >= outputCount)
        return 0;
    switch (parameter)
    {
    case VOLUME:
        return volume[channel];
    case MUTE:
        return mute[channel];
    default:
        return 0;
    }
}

void OutputControlModel::addListener(Listener* listener)
{
    if (listener == nullptr)
        return;
    listeners.add(listener);
    for (int i = 0; i < outputCount; ++i)
    {
        listener->parameterChanged(this, VOLUME, i, volume[static_cast<size_t>(i)]);
        listener->parameterChanged(this, MUTE, i, mute[static_cast<size_t>(i)]);
    }
}

void OutputControlModel::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void OutputControlModel::sendNotification(unsigned int parameter, int channel, const juce::var& value)
{
    const auto p = static_cast<OutputControlParameter>(parameter);
    listeners.call([this, p, channel, &value](Listener& l) { l.parameterChanged(this, p, channel, value); });
}

void OutputControlModel::uacControlUpdated(const UacLib::UacUnitControlId& id)
{
    if (unit == nullptr)
        return;

    const auto channel = static_cast<std::uint8_t>(id.channel);
    int value = 0;
    // A non-zero result is a failed read, which leaves the cache and the listeners alone.
    if (outputControl.getParameter(unit, static_cast<std::int8_t>(id.controlSelector),
                                   static_cast<std::int8_t>(channel), value) != 0)
        return;
    if (channel >= outputCount)
        return;

    // getControlCount reports 3 controls but only two have a cache, so a report for another
    // selector ends here. An equal value ends here too, so repeated polls notify a change once.
    auto* cache = id.controlSelector == VOLUME ? &volume : id.controlSelector == MUTE ? &mute : nullptr;
    if (cache == nullptr || (*cache)[channel] == value)
        return;

    (*cache)[channel] = value;
    sendNotification(id.controlSelector, channel, value);
}

void OutputControlModel::pollingTimerCallback()
{
    if (unit == nullptr)
        return;
    // Channels count from 0 and both controls are read for each: 4 outputs cost 8 reads per call.
    for (int i = 0; i < outputCount; ++i)
        for (auto control : {VOLUME, MUTE})
            uacControlUpdated(
                {unit->getId(), static_cast<std::uint16_t>(i), static_cast<std::uint8_t>(control)});
}
