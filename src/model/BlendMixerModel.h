#pragma once

#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "model/MeterUpdateService.h"
#include "usb_device/PollingTimer.h"
#include "usb_device/UacStateSynchroniserHandler.h"
#include "usb_device/UacXUQuorvelBlendMixer.h"
#include "utility/ListenerArray.h"

class ProductDefinition;

namespace UacLib
{
class UacExtensionUnit;
class UsbAudioDevice;
} // namespace UacLib

/** The input/DAW blend and monitor pan of the blend-mixer extension unit (code 0, ID 56), and its
    per-input meters. A setter writes to the device only; the device's report updates the cache and
    tells the listeners. */
class BlendMixerModel : public MeterUpdateService::Listener,
                        public UacLib::UacStateSynchroniserHandler,
                        public UacLib::PollingTimer::Listener
{
public:
    static constexpr std::uint8_t unitId = 56;
    static constexpr std::uint16_t extensionCode = 0;

    enum Parameter : int
    {
        INPUT_DAW_BLEND = 0,
        MONITOR_PAN = 1,
        METER_LEVEL = 2
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Blend and pan, as ints. */
        virtual void parameterChanged(Parameter parameter, const juce::var& value) = 0;
        /** Meter levels in dB, with the input index. */
        virtual void parameterChanged(Parameter parameter, int index, const juce::var& value) = 0;
    };

    BlendMixerModel(UacLib::UsbAudioDevice* device, const ProductDefinition& product);
    ~BlendMixerModel() override;

    /** Nothing (result 0) when the value equals the cached one; otherwise writes it. */
    int setInputDawBlend(int value);
    int setMonitorPan(int value);
    int getInputDawBlend() const { return inputDawBlend; }
    int getMonitorPan() const { return monitorPan; }
    /** Writes the value to that control, without comparing; the meter level is refused with 2. */
    int setParameter(Parameter parameter, int value);

    int getInputCount() const { return inputCount; }
    double getMeterLevel(int input) const;

    /** Adds the listener unless present and sends it alone the blend and the pan. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    void sendNotification(unsigned int parameter, const juce::var& value);
    void sendNotification(unsigned int parameter, int index, const juce::var& value);

    void updateMeters() override;
    void uacControlUpdated(const UacLib::UacUnitControlId& id) override;
    void pollingTimerCallback() override;

    const ProductDefinition& getProductDefinition() const { return product; }

private:
    const ProductDefinition& product;
    UacLib::UacXUQuorvelBlendMixer blendMixer;
    UacLib::UacExtensionUnit* unit = nullptr;
    int inputDawBlend = 0;
    int monitorPan = 0;
    int inputCount = 0;
    std::vector<double> meterLevels;
    utility::ListenerArray<Listener> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE(BlendMixerModel)
    JUCE_DECLARE_NON_COPYABLE(BlendMixerModel)
};
