/*
 * Keeps a cached copy of the blend, the pan and the input meter levels of one extension unit and
 * tells listeners about them. A set value travels to the device and reaches the cache only when
 * uacControlUpdated reads it back, either on a device report or from the polling timer. Meters
 * take a separate path, read as one block by updateMeters. Without a unit, writes return 2 and the
 * updates do nothing.
 */
#include "model/BlendMixerModel.h"

#include <algorithm>

#include "model/DecibelConversions.h"
#include "usb_device/UacExtensionUnit.h"
#include "usb_device/UsbAudioDevice.h"

BlendMixerModel::BlendMixerModel(UacLib::UsbAudioDevice* device, const ProductDefinition& product_)
    : product(product_)
{
    // A missing device and a device without this unit end alike: unit stays null and there are no
    // inputs.
    unit = device != nullptr ? device->getExtensionUnitWithCode(extensionCode, unitId) : nullptr;
    inputCount = unit != nullptr ? static_cast<int>(unit->getNumInputChannels()) : 0;
    meterLevels.assign(static_cast<size_t>(inputCount), 0.0);
}

BlendMixerModel::~BlendMixerModel()
{
    // Weak references turn null first, so that nobody reaches the model through one while its
    // members go.
    masterReference.clear();
    listeners.clear();
}

int BlendMixerModel::setInputDawBlend(int value)
{
    if (value == inputDawBlend)
        return 0;
    return setParameter(INPUT_DAW_BLEND, value);
}

int BlendMixerModel::setMonitorPan(int value)
{
    if (value == monitorPan)
        return 0;
    return setParameter(MONITOR_PAN, value);
}

int BlendMixerModel::setParameter(Parameter parameter, int value)
{
    if (unit == nullptr || (parameter != INPUT_DAW_BLEND && parameter != MONITOR_PAN))
        return 2;
    return blendMixer.setParameter(unit, static_cast<std::int8_t>(parameter), value);
}

double BlendMixerModel::getMeterLevel(int input) const
{
    return input >= 0 && input < inputCount ? meterLevels[static_cast<size_t>(input)]
                                            : DecibelConversions::minimumDB;
}

void BlendMixerModel::addListener(Listener* listener)
{
    if (listener == nullptr)
        return;
    // The new listener is brought up to date from the cache, without asking the device.
    listeners.add(listener);
    listener->parameterChanged(INPUT_DAW_BLEND, inputDawBlend);
    listener->parameterChanged(MONITOR_PAN, monitorPan);
}

void BlendMixerModel::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void BlendMixerModel::sendNotification(unsigned int parameter, const juce::var& value)
{
    const auto p = static_cast<Parameter>(parameter);
    listeners.call([p, &value](Listener& l) { l.parameterChanged(p, value); });
}

void BlendMixerModel::sendNotification(unsigned int parameter, int index, const juce::var& value)
{
    const auto p = static_cast<Parameter>(parameter);
    listeners.call([p, index, &value](Listener& l) { l.parameterChanged(p, index, value); });
}

void BlendMixerModel::updateMeters()
{
    if (unit == nullptr || inputCount <= 0)
        return;

    // Two bytes per input: with 4 inputs the block is 8 bytes, and input 1 is read from bytes 2
    // and 3. A failed read leaves the former levels in place and notifies nobody.
    const auto length = static_cast<std::uint32_t>(2 * inputCount);
    std::vector<std::uint8_t> block(length, 0);
    if (unit->sendGetMemRequest(0, block.data(), length) != 0)
        return;

    for (int i = 0; i < inputCount; ++i)
    {
        const auto level =
            DecibelConversions::meterLevelDB(block.data(), block.size(), static_cast<size_t>(i));
        meterLevels[static_cast<size_t>(i)] = level;
        sendNotification(METER_LEVEL, i, level);
    }
}

void BlendMixerModel::uacControlUpdated(const UacLib::UacUnitControlId& id)
{
    if (unit == nullptr)
        return;

    // The report says just which control changed, so the value is read from the device here.
    int value = 0;
    if (blendMixer.getParameter(unit, static_cast<std::int8_t>(id.controlSelector), value) != 0)
        return;

    auto* cached = id.controlSelector == INPUT_DAW_BLEND ? &inputDawBlend
                   : id.controlSelector == MONITOR_PAN   ? &monitorPan
                                                         : nullptr;
    // Polling comes through here with unchanged values as a rule, and this comparison keeps those
    // from the listeners.
    if (cached == nullptr || *cached == value)
        return;

    *cached = value;
    sendNotification(id.controlSelector, value);
}

void BlendMixerModel::pollingTimerCallback()
{
    if (unit == nullptr)
        return;
    // Polling poses as a device report for each control, so both share one path into the cache.
    for (auto control : {INPUT_DAW_BLEND, MONITOR_PAN})
        uacControlUpdated({unit->getId(), 0, static_cast<std::uint8_t>(control)});
}
