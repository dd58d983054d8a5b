#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include "model/SystemModel.h"
#include "model/VyxTypes.h"
#include "usb_device/PollingTimer.h"
#include "usb_device/UacStateSynchroniserHandler.h"
#include "usb_device/UacXUQuorvelMonitorController.h"
#include "utility/ListenerArray.h"
#include "utility/MultiAudioDeviceManager.h"

class MixerModel;
class ProductDefinition;

namespace UacLib
{
class UacExtensionUnit;
class UacFeatureUnit;
class UacStateSynchroniser;
} // namespace UacLib

/** The device's monitor controller (extension unit 54): main cut, dim and its attenuation, mono
    and mono mode, polarity, talkback and its input, monitor output selection, alt-speaker trim,
    main volume, the cue-mix solos that select the monitor source, the function keys and the
    hardware monitor mode; and the headphone channels of the output feature unit.

    A talkback input that is not on the device (a DAW playback or talkback channel) plays
    computer audio into the interface through the external talkback router; the interface's
    own audio device is found by its product name, and looked for again every 2 s while absent.

    Setters store, write and notify at once; device reports update the cache. A failed read
    keeps the cached value. Message thread only. */
class MonitorControllerModel : public SystemModel::Listener,
                               private juce::Timer,
                               public UacLib::UacStateSynchroniserHandler,
                               public UacLib::PollingTimer::Listener
{
public:
    using FunctionKeyMode = VyxTypes::FunctionKeyMode;

    enum Parameter : int
    {
        CUT = 0,
        DIM = 1,
        MONO = 2,
        MONO_MODE = 3,
        POLARITY = 4,
        TALKBACK = 5,
        TALKBACK_INPUT = 6,
        MONITOR_OUTPUT = 7,
        MAIN_VOLUME = 8,
        HEADPHONE_VOLUME = 9,
        HEADPHONE_CUT = 10,
        DIM_ATTENUATION = 11,
        CUE_SOLO = 12,
        GLOBAL_SOLO = 13,
        ALT_MON_TRIM = 14,
        FUNCTION_KEY = 15,
        /** The external talkback source's sound card or its set-up; no value. */
        TALKBACK_DEVICE = 16
    };

    enum MonoMode : int
    {
        MONO_CENTRE = 0,
        MONO_LEFT = 1,
        MONO_RIGHT = 2
    };

    class Listener
    {
    public:
        virtual ~Listener() {}
        virtual void parameterChanged(Parameter parameter, const juce::var& value) = 0;
        virtual void parameterChanged(Parameter, int, const juce::var&) {}
    };

    static constexpr std::uint8_t unitId = 54;
    static constexpr std::uint16_t extensionCode = 1;
    static constexpr int externalTalkbackRetryMs = 2000;
    /** The device channel written when no talkback input is selected. */
    static constexpr std::uint8_t noTalkbackChannel = 255;
    static constexpr double minimumVolumeDB = -128.0;
    static constexpr double maximumVolumeDB = 0.0;
    static constexpr double altTrimRangeDB = 12.0;

    /** The synchroniser may be null (the owner then polls this model). */
    MonitorControllerModel(MixerModel* mixer, const ProductDefinition& product,
                           UacLib::UacStateSynchroniser* stateSynchroniser);
    ~MonitorControllerModel() override;

    /** Starts listening to the root object's system model, when there is one. */
    void interfaceInitialised();
    MixerModel* getMixer() const { return mixer; }

    double getVolume() const { return volume; }
    bool getCut() const { return cut; }
    bool getDim() const { return dim; }
    bool getMono() const { return mono; }
    bool getPolarity() const { return polarity; }
    bool getTalkback() const { return talkback; }
    int getMonitorOutput() const { return monitorOutput; }
    double getDimAttenuation() const { return dimAttenuation; }
    double getAltMonTrim() const { return altMonTrim; }
    int getMonoMode() const { return monoMode; }
    int getTalkbackInput() const { return talkbackInput; }
    bool getHwMonitorMode() const { return hardwareMonitorMode; }
    bool getCueSolo(int cue) const;
    FunctionKeyMode getFunctionKeyMode(unsigned int key) const;
    double getHeadphoneVolume(int) const { return headphoneVolume; }
    bool getHeadphoneCut(int) const { return headphoneCut; }
    int getHeadphoneChannel() const { return headphoneChannel; }

    void setCut(bool on);
    void setDim(bool on);
    void setMono(bool on);
    void setPolarity(bool on);
    void setTalkback(bool on);
    void setMonitorOutput(int output);
    void setVolume(double volumeDB);
    void setDimAttenuation(double attenuationDB);
    void setAltMonTrim(double trimDB);
    void setHeadphoneVolume(int pair, double volumeDB);
    void setHeadphoneCut(int pair, bool on);
    /** 0, 1 or 2; the mode in force is notified in every case. */
    void setMonoMode(MonoMode mode);

    static double enforceVolumeRange(double volumeDB);
    static bool volumeValueInRange(double volumeDB);
    static double constrainToAltTrimRange(double trimDB);
    static bool isValidMonoMode(int mode);

    /** Soloing a cue unsolos every other cue and selects it as the monitor source. A cue that
        names no cue mix is refused. */
    void setCueSolo(int cue, bool on, bool exclusive);
    void clearCueSolos();
    static bool canOutputChannelSolo(int outputIndex) { return outputIndex > 0; }
    static int getOutputChannelIndexForCueMix(int cue) { return 2 * cue + 2; }
    static int getCueMixForOutputChannelIndex(int outputIndex) { return outputIndex / 2 - 1; }

    /** No two keys hold the same function: a key taking a mode displaces the key holding it. */
    void setFunctionKeyMode(unsigned int key, FunctionKeyMode mode);
    void setFunctionKeyMode(unsigned int key, const juce::String& mode);
    int getNumFunctionKeys() const;
    bool hasAssignableVyxFunctionKey() const;
    bool isFunctionModeAssignable(FunctionKeyMode mode) const;
    static FunctionKeyMode functionKeyModeFromString(const juce::String& text);
    static juce::String functionKeyModeToString(FunctionKeyMode mode);
    juce::String getFunctionKeyModeString(unsigned int key) const;

    /** A mixer input index, -1 for none; anything else is refused. */
    void setTalkbackInput(int input);
    /** True when the audio path to the interface was opened. */
    bool startExternalTalkbackAudio(std::uint8_t deviceChannel);
    /** Bracket a sample-rate change: the talkback input is closed and then selected again. */
    void stopAudio();
    void resumeAudio();
    std::unique_ptr<juce::XmlElement> createInputDeviceStateXml();
    void setInputDeviceStateXml(const juce::XmlElement* state);
    bool validateInputXml(const juce::XmlElement* state) const;
    /** The router of external talkback audio; views pick its input device. */
    utility::MultiAudioDeviceManager& getExternalTalkbackRouter() { return externalTalkback; }

    void setHwMonitorMode(bool on, bool quiet);
    bool hasAltMixRouting() const;

    /** Adds the listener unless present; a newly added one is sent every current value. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    void sendNotification(Parameter parameter, const juce::var& value);
    void sendNotification(Parameter parameter, int index, const juce::var& value);

    /** Re-reads what the device reports: the unit's flags, selection and volume, and the
        headphone channel's mute and volume. */
    void refreshState();

    void parameterChanged(SystemModel::Parameter parameter) override;
    void parameterChanged(SystemModel::Parameter parameter, int index) override;
    void pollingTimerCallback() override;
    void uacControlUpdated(const UacLib::UacUnitControlId& id) override;

private:
    void timerCallback() override;
    void loadFunctionKeys();
    void checkTalkbackInputAvailable();
    using Adapter = UacLib::UacXUQuorvelMonitorController;
    /** Stores the value, writes it to the unit and notifies it. */
    template <typename Value, typename Cached>
    void writeValue(int (Adapter::*write)(UacLib::UacExtensionUnit*, Value), Cached& cached, Cached value,
                    Parameter parameter);
    /** Reads the unit's value and notifies it when it differs from the cache. */
    template <typename Value, typename Cached>
    void reportValue(int (Adapter::*read)(UacLib::UacExtensionUnit*, Value&), Cached& cached,
                     Parameter parameter);
    void writeHeadphoneMute(int channel, bool on);
    bool isHeadphoneChannelPair(int firstChannel) const;
    static FunctionKeyMode decodeFunctionKeyMode(int deviceValue);

    MixerModel* const mixer;
    UacLib::UacXUQuorvelMonitorController adapter;
    UacLib::UacExtensionUnit* monitorUnit = nullptr;
    const ProductDefinition& product;
    UacLib::UacFeatureUnit* outputFeatureUnit = nullptr;
    bool cut = false;
    bool dim = false;
    double volume = 0.0;
    double dimAttenuation = -15.0;
    std::vector<bool> cueSolos;
    bool polarity = false;
    bool mono = false;
    bool talkback = false;
    int monitorOutput = 0;
    int talkbackInput = -1;
    int savedTalkbackInput = -1;
    double altMonTrim = 0.0;
    double headphoneVolume = 0.0;
    bool headphoneCut = false;
    bool hardwareMonitorMode = false;
    int headphoneChannel = 0;
    std::uint8_t pendingExternalTalkbackChannel = noTalkbackChannel;
    std::vector<FunctionKeyMode> functionKeyModes;
    int monoMode = MONO_CENTRE;
    utility::ListenerArray<Listener> listeners;
    utility::MultiAudioDeviceManager externalTalkback;
    std::unique_ptr<juce::XmlElement> talkbackInputDeviceState;
    juce::String deviceProductName;
    UacLib::UacStateSynchroniser* const stateSynchroniser;
    juce::WeakReference<SystemModel> systemModel;

    JUCE_DECLARE_WEAK_REFERENCEABLE(MonitorControllerModel)
    JUCE_DECLARE_NON_COPYABLE(MonitorControllerModel)
};
