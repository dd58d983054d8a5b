#pragma once

#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "network/QuorvelOSCModel.h"
#include "usb_device/PollingTimer.h"
#include "usb_device/UacStateSynchroniserHandler.h"
#include "usb_device/UacXUQuorvelInputControl.h"
#include "utility/ListenerArray.h"

namespace UacLib
{
class UacExtensionUnit;
class UsbAudioDevice;
} // namespace UacLib

/** The preamplifiers of the input-control extension unit (code 0, ID 58), one channel per analogue
    input. A setter writes to the device and leaves the cache alone; the device's report through the
    state word updates the cache, tells the listeners and queues the OSC update. Each input is the
    OSC node "/input/analogueNN" under the group node "/input". */
class InputControlModel : public network::QuorvelOSCModel,
                          public UacLib::UacStateSynchroniserHandler,
                          public UacLib::PollingTimer::Listener
{
public:
    static constexpr std::uint8_t unitId = 58;
    static constexpr std::uint16_t extensionCode = 0;

    enum InputControlParameter : int
    {
        PHANTOM_POWER = 0,
        GAIN = 1,
        MUTE = 2,
        LINK = 3,
        INPUT_BIT_STATE = 4,
        SOUNDCHECK_STATE = 5,
        INPUT_NAME = 6,
        CAPABILITIES = 7,
        METER_LEVEL = 8
    };

    enum InputBitStateId : int
    {
        SOUNDCHECK_ARM = 0,
        INSTRUMENT_INPUT = 1
    };

    enum SoundcheckState : int
    {
        SOUNDCHECK_STOPPED = 0,
        SOUNDCHECK_SET_UP = 1,
        SOUNDCHECK_START_REQUESTED = 2,
        SOUNDCHECK_RUNNING = 3,
        SOUNDCHECK_SUCCESSFUL = 4,
        SOUNDCHECK_FAILED = 5
    };

    enum CapabilityBit : int
    {
        GAIN_ADJUSTABLE = 1 << 0,
        PHANTOM_POWER_AVAILABLE = 1 << 1,
        INSTRUMENT_INPUT_AVAILABLE = 1 << 2
    };

    /** The gain range the inputs accept, in dB. */
    static constexpr double minimumGainDB = -8.0;
    static constexpr double maximumGainDB = 50.0;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterChanged(InputControlModel* model, InputControlParameter parameter, int channel,
                                      const juce::var& value) = 0;
    };

    explicit InputControlModel(UacLib::UsbAudioDevice* device);
    ~InputControlModel() override;

    /** Writes the value (gain in 1/256 dB, clamped to the gain range; flags as 0 or 1) to the
        control of that parameter and channel. A channel the unit lacks is refused with 2. */
    int setParameter(InputControlParameter parameter, std::int8_t channel, int value);
    /** Writes the name's UTF-8 bytes and a terminating zero. */
    int setName(std::uint8_t channel, const juce::String& name);
    /** Sets or clears one bit of the channel's cached bit-state word and writes the whole word. */
    int setInputBitState(std::uint8_t channel, InputBitStateId bit, int on);

    /** The cached value; 0 for the Trimora state, names, meters and channels the unit lacks. */
    int getParameter(InputControlParameter parameter, std::uint8_t channel) const;
    /** The device-wide Trimora state. */
    int getSoundcheckState() const { return soundcheckState; }
    double getMeterLevel(int channel) const;

    int getInputCount() const { return inputCount; }
    std::uint16_t getChannelCount() const { return static_cast<std::uint16_t>(inputCount); }
    std::uint8_t getControlCount() const { return 8; }

    /** Adds the listener unless present and sends it alone the current values. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    void sendNotification(unsigned int parameter, int channel, const juce::var& value);

    /** The mixer's input-level block: two bytes per input, little-endian. */
    void updateMeters(const juce::Array<std::uint8_t>& levels);

    void uacControlUpdated(const UacLib::UacUnitControlId& id) override;
    void pollingTimerCallback() override;

    void sendOSCUpdate(int modelIndex, int connectionId) override;
    void setOSCSender(network::QuorvelOSCSender* sender) override;
    void setOSCReceiver(network::QuorvelOSCReceiver* receiver) override;
    juce::var handleParameterChangeRequest(int parameterId, int modelIndex, const juce::var& value) override;

    network::QuorvelOSCModel& getGroupNode() { return groupNode; }

private:
    static network::QuorvelOSCModel::ParameterTable makeParameterTable();
    bool isInput(int channel) const { return channel >= 0 && channel < inputCount; }
    void queueOSCValues(int input);
    void sendCurrentValues(Listener& listener);
    /** Stores a changed value and tells the listeners; false when it did not change. */
    bool storeChanged(int& cached, int value, InputControlParameter parameter, int channel);

    network::QuorvelOSCModel groupNode;
    int inputCount = 0;
    std::vector<bool> phantomPower;
    std::vector<int> gain;
    std::vector<int> mute;
    std::vector<int> link;
    std::vector<int> inputBitState;
    std::vector<int> capabilities;
    std::vector<double> meterLevels;
    int soundcheckState = SOUNDCHECK_STOPPED;
    UacLib::UacXUQuorvelInputControl inputControl;
    UacLib::UacExtensionUnit* unit = nullptr;
    utility::ListenerArray<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(InputControlModel)
};
