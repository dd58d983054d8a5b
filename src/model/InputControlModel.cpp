/*
 * Mirrors the state of the input-control unit and keeps it in step with the device, the listeners
 * and OSC. A change goes out through setParameter, which writes to the unit only. The value comes
 * back through uacControlUpdated, on a device report or from the polling timer, and a real change
 * there updates the cache, then the listeners, then the OSC side for the four parameters it has.
 * OSC requests join the same path in handleParameterChangeRequest. The vectors share one length,
 * inputCount, so isInput must accept an index before it reaches them.
 */
#include "model/InputControlModel.h"

#include <algorithm>
#include <cmath>

#include "model/DecibelConversions.h"
#include "network/QuorvelRemoteCommand.h"
#include "usb_device/UacExtensionUnit.h"
#include "usb_device/UsbAudioDevice.h"

namespace
{
constexpr const char* phantomPowerName = "48v";
constexpr const char* gainName = "gain";
constexpr const char* muteName = "mute";
constexpr const char* stereoName = "stereo";

// The device counts gain in 1/256 dB, so the range of -8 to 50 dB is -2048 to 12800 in device
// units.
constexpr int gainUnitsPerDB = 256;

int toFlag(int value)
{
    return value != 0 ? 1 : 0;
}

double gainToDB(int gain)
{
    return static_cast<double>(gain) / gainUnitsPerDB;
}
} // namespace

// The ids are InputControlParameter values, which lets handleParameterChangeRequest cast an id
// straight back. The gain row is in dB, not in device units, so gain is converted on the way in
// and on the way out.
network::QuorvelOSCModel::ParameterTable InputControlModel::makeParameterTable()
{
    return {
        {phantomPowerName, {PHANTOM_POWER, 0, 1, 1, "48V"}},
        {gainName, {GAIN, minimumGainDB, maximumGainDB, 0.5, "Gain"}},
        {muteName, {MUTE, 0, 1, 1, "Mute"}},
        {stereoName, {LINK, 0, 1, 1, "stereo"}},
    };
}

InputControlModel::InputControlModel(UacLib::UsbAudioDevice* device)
    : network::QuorvelOSCModel(makeParameterTable())
{
    groupNode.addModelAddress("/input", "inputs", 0);
    groupNode.addChild(this);

    // Without a device or its unit, inputCount becomes 0 and the vectors stay empty; every channel
    // is then refused and no input address is added.
    unit = device != nullptr ? device->getExtensionUnitWithCode(extensionCode, unitId) : nullptr;
    inputCount = unit != nullptr ? static_cast<std::uint8_t>(unit->getNumOutputChannels()) : 0;

    const auto count = static_cast<size_t>(inputCount);
    phantomPower.assign(count, false);
    gain.assign(count, 0);
    mute.assign(count, 0);
    link.assign(count, 0);
    inputBitState.assign(count, 0);
    capabilities.assign(count, 0);
    meterLevels.assign(count, 0.0);

    for (int i = 0; i < inputCount; ++i)
        addModelAddress(network::QuorvelRemoteCommand::string_format<int>("/input/analogue%02d", i + 1),
                        juce::String(network::QuorvelRemoteCommand::string_format<int>("MIC %d", i + 1)), i);
}

InputControlModel::~InputControlModel()
{
    listeners.clear();
}

// Returns 2 for a refused request, otherwise the result of the write. Flags, gain and the
// soundcheck state are brought into range first; bit-state and capability words pass through
// unchanged.
int InputControlModel::setParameter(InputControlParameter parameter, std::int8_t channel, int value)
{
    if (unit == nullptr || !isInput(channel))
        return 2;

    switch (static_cast<int>(parameter))
    {
    case PHANTOM_POWER:
    case MUTE:
    case LINK:
        value = toFlag(value);
        break;
    case GAIN:
        value = std::clamp(value, static_cast<int>(minimumGainDB * gainUnitsPerDB),
                           static_cast<int>(maximumGainDB * gainUnitsPerDB));
        break;
    case SOUNDCHECK_STATE:
        value = std::clamp(value, static_cast<int>(SOUNDCHECK_STOPPED), static_cast<int>(SOUNDCHECK_FAILED));
        break;
    case INPUT_NAME:
    case METER_LEVEL:
        return 2;
    default:
        break;
    }

    return inputControl.setParameter(unit, static_cast<std::int8_t>(parameter), channel, value);
}

int InputControlModel::setName(std::uint8_t channel, const juce::String& name)
{
    if (unit == nullptr || !isInput(channel))
        return 2;

    // The length counts bytes, not characters, plus the terminating zero: a name of three ASCII
    // letters gives 4.
    const auto length = static_cast<std::uint32_t>(name.getNumBytesAsUTF8()) + 1;
    return inputControl.setParameter(unit, INPUT_NAME, static_cast<std::int8_t>(channel),
                                     reinterpret_cast<const std::uint8_t*>(name.toRawUTF8()), length);
}

int InputControlModel::setInputBitState(std::uint8_t channel, InputBitStateId bit, int on)
{
    if (!isInput(channel))
        return 2;

    // The device takes the whole word, so the other bits come from the cache. With a cached word
    // of 1, setting bit 1 (mask 2) writes 3, and clearing bit 0 (mask 1) writes 0. The modulo
    // keeps the shift below the 32 bits of the mask.
    const auto mask = static_cast<int>(1u << (static_cast<unsigned int>(bit) % 32));
    auto word = inputBitState[channel];
    word = on != 0 ? (word | mask) : (word & ~mask);
    return setParameter(INPUT_BIT_STATE, static_cast<std::int8_t>(channel), word);
}

int InputControlModel::getParameter(InputControlParameter parameter, std::uint8_t channel) const
{
    if (!isInput(channel))
        return 0;

    switch (static_cast<int>(parameter))
    {
    case PHANTOM_POWER:
        return phantomPower[channel] ? 1 : 0;
    case GAIN:
        return gain[channel];
    case MUTE:
        return mute[channel];
    case LINK:
        return link[channel];
    case INPUT_BIT_STATE:
        return inputBitState[channel];
    case CAPABILITIES:
        return capabilities[channel];
    default:
        return 0;
    }
}

double InputControlModel::getMeterLevel(int channel) const
{
    return isInput(channel) ? meterLevels[static_cast<size_t>(channel)] : DecibelConversions::minimumDB;
}

void InputControlModel::addListener(Listener* listener)
{
    if (listener == nullptr)
        return;
    listeners.add(listener);
    // This calls back before addListener returns, so a listener must be ready to receive values
    // when it registers.
    sendCurrentValues(*listener);
}

void InputControlModel::sendCurrentValues(Listener& listener)
{
    for (int i = 0; i < inputCount; ++i)
    {
        const auto c = static_cast<size_t>(i);
        listener.parameterChanged(this, PHANTOM_POWER, i, static_cast<bool>(phantomPower[c]));
        listener.parameterChanged(this, GAIN, i, gain[c]);
        listener.parameterChanged(this, MUTE, i, mute[c]);
        listener.parameterChanged(this, LINK, i, link[c]);
        listener.parameterChanged(this, INPUT_BIT_STATE, i, inputBitState[c]);
        listener.parameterChanged(this, CAPABILITIES, i, capabilities[c]);
    }
    listener.parameterChanged(this, SOUNDCHECK_STATE, 0, soundcheckState);
}

void InputControlModel::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void InputControlModel::sendNotification(unsigned int parameter, int channel, const juce::var& value)
{
    const auto p = static_cast<InputControlParameter>(parameter);
    listeners.call([this, p, channel, &value](Listener& l) { l.parameterChanged(this, p, channel, value); });
}

void InputControlModel::updateMeters(const juce::Array<std::uint8_t>& levels)
{
    // A level is reported for each input on every block, even if it is the same as before;
    // storeChanged, in contrast, stays silent without a change.
    for (int i = 0; i < inputCount; ++i)
    {
        const auto level = DecibelConversions::meterLevelDB(
            levels.begin(), static_cast<size_t>(levels.size()), static_cast<size_t>(i));
        meterLevels[static_cast<size_t>(i)] = level;
        sendNotification(METER_LEVEL, i, level);
    }
}

// The cache is updated before the listeners are told, so one that calls getParameter from its
// callback gets the new value. The result lets the caller queue an OSC update on real changes
// only.
bool InputControlModel::storeChanged(int& cached, int value, InputControlParameter parameter, int channel)
{
    if (cached == value)
        return false;
    cached = value;
    sendNotification(static_cast<unsigned int>(parameter), channel, value);
    return true;
}

void InputControlModel::uacControlUpdated(const UacLib::UacUnitControlId& id)
{
    if (unit == nullptr)
        return;

    const auto channel = static_cast<std::uint8_t>(id.channel);
    int value = 0;
    // The id names only the control and the channel; the value is read from the device here. A
    // failed read leaves the cached value as it was.
    if (inputControl.getParameter(unit, static_cast<std::int8_t>(id.controlSelector),
                                  static_cast<std::int8_t>(channel), value) != 0)
        return;
    if (!isInput(channel))
        return;

    const auto c = static_cast<size_t>(channel);
    switch (id.controlSelector)
    {
    case PHANTOM_POWER:
        // std::vector<bool> hands out proxies that cannot bind to an int reference, so the steps
        // of storeChanged are written out here. The comparison is between flags: with true cached,
        // 1 and 5 both count as no change.
        if (phantomPower[c] != (value != 0))
        {
            phantomPower[c] = value != 0;
            sendNotification(PHANTOM_POWER, channel, value);
            parameterValueChanged(phantomPowerName, value, channel);
        }
        break;
    case GAIN:
        if (storeChanged(gain[c], value, GAIN, channel))
            parameterValueChanged(gainName, gainToDB(value), channel);
        break;
    case MUTE:
        if (storeChanged(mute[c], value, MUTE, channel))
            parameterValueChanged(muteName, value, channel);
        break;
    case LINK:
        if (storeChanged(link[c], value, LINK, channel))
            parameterValueChanged(stereoName, value, channel);
        break;
    case INPUT_BIT_STATE:
        storeChanged(inputBitState[c], value, INPUT_BIT_STATE, channel);
        break;
    case SOUNDCHECK_STATE:
        if (channel == 0)
            storeChanged(soundcheckState, value, SOUNDCHECK_STATE, 0);
        break;
    case CAPABILITIES:
        storeChanged(capabilities[c], value, CAPABILITIES, channel);
        break;
    default:
        break;
    }
}

void InputControlModel::pollingTimerCallback()
{
    if (unit == nullptr)
        return;

    // The device-wide Trimora state lives on channel 0 and is read once, after the inputs.
    for (int i = 0; i < inputCount; ++i)
        for (auto control : {PHANTOM_POWER, GAIN, MUTE, LINK, INPUT_BIT_STATE, CAPABILITIES})
            uacControlUpdated(
                {unit->getId(), static_cast<std::uint16_t>(i), static_cast<std::uint8_t>(control)});

    // The state is read directly because uacControlUpdated drops channel 0 when the unit has no
    // inputs.
    int state = 0;
    if (inputControl.getParameter(unit, SOUNDCHECK_STATE, 0, state) == 0)
        storeChanged(soundcheckState, state, SOUNDCHECK_STATE, 0);
}

void InputControlModel::queueOSCValues(int input)
{
    const auto c = static_cast<size_t>(input);
    parameterValueChanged(phantomPowerName, phantomPower[c] ? 1 : 0, input);
    parameterValueChanged(gainName, gainToDB(gain[c]), input);
    parameterValueChanged(muteName, mute[c], input);
    parameterValueChanged(stereoName, link[c], input);
}

// The model index just past the inputs stands for all of them: with 8 inputs, 0 to 7 queue one
// input each and 8 queues all eight.
void InputControlModel::sendOSCUpdate(int modelIndex, int)
{
    if (isInput(modelIndex))
        queueOSCValues(modelIndex);
    else if (modelIndex == inputCount && inputCount > 0)
        for (int i = 0; i < inputCount; ++i)
            queueOSCValues(i);
}

void InputControlModel::setOSCSender(network::QuorvelOSCSender* sender)
{
    groupNode.setOSCSender(sender);
    network::QuorvelOSCModel::setOSCSender(sender);
}

void InputControlModel::setOSCReceiver(network::QuorvelOSCReceiver* receiver)
{
    groupNode.setOSCReceiver(receiver);
    network::QuorvelOSCModel::setOSCReceiver(receiver);
}

// Converts an OSC value to device units and writes it: 12.5 dB becomes 3200 and -7.5 dB becomes
// -1920, and the cast drops any smaller fraction towards zero. The answer is the requested value
// itself; what the device took comes back later through uacControlUpdated.
juce::var InputControlModel::handleParameterChangeRequest(int parameterId, int modelIndex,
                                                          const juce::var& value)
{
    if (!isInput(modelIndex))
        return value;

    // The base has already refused what is not a finite number and clamped it to the range.
    const auto deviceValue = parameterId == GAIN
                                 ? static_cast<int>(static_cast<float>(value) * gainUnitsPerDB)
                                 : static_cast<int>(value);
    setParameter(static_cast<InputControlParameter>(parameterId), static_cast<std::int8_t>(modelIndex),
                 deviceValue);
    return value;
}
