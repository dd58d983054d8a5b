#pragma once

#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "usb_device/PollingTimer.h"
#include "usb_device/UacStateSynchroniserHandler.h"
#include "usb_device/UacXUQuorvelOutputControl.h"
#include "utility/ListenerArray.h"

namespace UacLib
{
class UacExtensionUnit;
class UsbAudioDevice;
} // namespace UacLib

/** Volume and mute of every output of the output-control extension unit (code 0, ID 59). A setter
    writes to the device only; the device's report updates the cache and tells the listeners. */
class OutputControlModel : public UacLib::UacStateSynchroniserHandler, public UacLib::PollingTimer::Listener
{
public:
    static constexpr std::uint8_t unitId = 59;
    static constexpr std::uint16_t extensionCode = 0;

    enum OutputControlParameter : int
    {
        VOLUME = 0, // 1/256 dB
        MUTE = 1
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterChanged(OutputControlModel* model, OutputControlParameter parameter,
                                      int channel, const juce::var& value) = 0;
    };

    explicit OutputControlModel(UacLib::UsbAudioDevice* device);
    ~OutputControlModel() override;

    /** Writes the value (mute as 0 or 1) to the device; a channel the unit lacks is refused with 2. */
    int setParameter(OutputControlParameter parameter, std::uint8_t channel, int value);
    /** The cached value; 0 for a channel the unit lacks. */
    int getParameter(OutputControlParameter parameter, std::uint8_t channel) const;

    int getOutputCount() const { return outputCount; }
    std::uint16_t getChannelCount() const { return static_cast<std::uint16_t>(outputCount); }
    std::uint8_t getControlCount() const { return 3; }

    /** Adds the listener unless present and sends it alone the current values. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    void sendNotification(unsigned int parameter, int channel, const juce::var& value);

    void uacControlUpdated(const UacLib::UacUnitControlId& id) override;
    void pollingTimerCallback() override;

private:
    int outputCount = 0;
    std::vector<int> volume;
    std::vector<int> mute;
    UacLib::UacXUQuorvelOutputControl outputControl;
    UacLib::UacExtensionUnit* unit = nullptr;
    utility::ListenerArray<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(OutputControlModel)
};
