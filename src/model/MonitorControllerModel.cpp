/*
 * Keeps a cached copy of the device's monitor controls and keeps three sides in step: the cache,
 * the hardware and the listeners. Setters update the cache, write through the adapter or the
 * output feature unit, and notify. In the other direction, state change handlers and the polling
 * callback both end in uacControlUpdated, which reads the device and notifies when the value
 * differs from the cache. Choosing a talkback input may also start a separate audio path that
 * plays a computer sound source into the interface, with a timer that retries until the interface
 * shows up. The constructor has to find the units before it loads keys and state, and
 * interfaceInitialised must follow before optical input changes can be noticed.
 */
#include "model/MonitorControllerModel.h"

#include <algorithm>
#include <cmath>

#include "model/InputChannelModel.h"
#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"
#include "products/ProductDefinition.h"
#include "products/ProductFunctionKeysDefinition.h"
#include "products/ProductRoutingDefinition.h"
#include "usb_device/UacStateSynchroniser.h"
#include "usb_device/UsbAudioDevice.h"
#include "usb_device/UsbDevice.h"

namespace
{
using Selector = UacLib::UacXUQuorvelMonitorController::Selector;

// The constructor looks for the first headphone output among outputs 0 to 5; one further up is not
// found.
constexpr int headphoneSearchChannels = 6;
constexpr int altSpeakerTrimOutput = 1;
constexpr int channelsPerOpticalPort = 8;
// Above this rate an ADAT port carries four channels instead of eight, which
// checkTalkbackInputAvailable tests for.
constexpr int maximumAdatRateHz = 48000;

struct FunctionKeyName
{
    VyxTypes::FunctionKeyMode mode;
    const char* text;
};

// Searched from the top in both directions, so each mode and each text may appear once. A mode
// added to the enum needs a row here, or it is written out as "no_function" and cannot be read
// back.
constexpr FunctionKeyName functionKeyNames[] = {
    {VyxTypes::FUNCTION_NONE, "no_function"},
    {VyxTypes::FUNCTION_MONO, "mono"},
    {VyxTypes::FUNCTION_POLARITY, "polarity"},
    {VyxTypes::FUNCTION_CUT, "cut"},
    {VyxTypes::FUNCTION_DIM, "dim"},
    {VyxTypes::FUNCTION_TALKBACK, "talkback"},
    {VyxTypes::FUNCTION_MONITOR_OUTPUT, "monitor_output"},
    {VyxTypes::FUNCTION_HEADPHONE_SOURCE, "headphone_src"},
    {VyxTypes::FUNCTION_SOURCE, "source"},
};

/** Sixteen "0"/"1" characters, most significant bit first, with the channel's bit set. */
juce::String outputChannelMask(std::uint8_t channel)
{
    juce::String mask;
    // Bit 15 is written first, so channel 2 gives "0000000000000100". A channel above 15 matches
    // no bit and gives sixteen zeros, which selects no output.
    for (int bit = 15; bit >= 0; --bit)
        mask << (bit == channel ? "1" : "0");
    return mask;
}
} // namespace

MonitorControllerModel::MonitorControllerModel(MixerModel* mixer_, const ProductDefinition& product_,
                                               UacLib::UacStateSynchroniser* stateSynchroniser_)
    : mixer(mixer_), product(product_), stateSynchroniser(stateSynchroniser_)
{
    // The sound card chosen for external talkback is one of the settings this model keeps.
    externalTalkback.onInputStateChanged = [this]
    {
        sendNotification(TALKBACK_DEVICE, {});
    };

    auto* mixerUnit = mixer->getMixerUnit(0);
    auto* device = mixerUnit != nullptr ? mixerUnit->getAudioDevice() : nullptr;
    jassert(device != nullptr);
    if (device == nullptr)
        return;

    // Kept because startExternalTalkbackAudio finds the interface among the computer's sound
    // outputs by this name.
    if (device->getDevice() != nullptr)
        deviceProductName = device->getDevice()->getProductName();

    // The destructor does not withdraw the handlers from the synchroniser, so they hold a weak
    // reference. Once masterReference is cleared, a late call finds null and does nothing.
    const juce::WeakReference<MonitorControllerModel> weakThis(this);
    const auto handler = [weakThis](UacLib::UacUnitControlId id)
    {
        if (auto* model = weakThis.get())
            model->uacControlUpdated(id);
    };

    // The headphone controls sit in the unit that feeds the first output terminal. If that unit is
    // not a feature unit the cast gives null, and headphone volume and cut then reach the cache
    // and the listeners but no hardware.
    if (auto* outputTerminal = device->getOutputTerminalAtIndex(0))
        outputFeatureUnit =
            dynamic_cast<UacLib::UacFeatureUnit*>(device->getAudioUnitWithId(outputTerminal->getSourceId()));
    if (outputFeatureUnit != nullptr && stateSynchroniser != nullptr)
        stateSynchroniser->addStateChangesHandler(outputFeatureUnit->getId(), 0, 0, handler);

    for (auto* unit : device->getExtensionUnitsWithCode(extensionCode))
        if (unit->getId() == unitId)
            monitorUnit = unit;

    // Reads through monitorUnit, so it has to come after the search above.
    loadFunctionKeys();

    // The size set here is also the limit that setCueSolo and getCueSolo check a cue against.
    cueSolos.assign(static_cast<size_t>(mixer->getNumCueMixes()), false);

    // Must be settled before refreshState, which puts headphoneChannel into the ids it asks for
    // and has them compared with it again.
    if (const auto* routing = product.getRoutingDefinition())
        for (int i = 0; i < headphoneSearchChannels; ++i)
            if (routing->getOutputChannelType(static_cast<unsigned int>(i)) == VyxTypes::HEADPHONE_OUTPUT)
            {
                headphoneChannel = i;
                break;
            }

    if (stateSynchroniser != nullptr)
        stateSynchroniser->addStateChangesHandler(unitId, 0, 0, handler);

    // Read straight into the field because refreshState does not ask for this control.
    if (product.supportsHardwareMonitorMode())
        adapter.getHWMonitorMode(monitorUnit, hardwareMonitorMode);

    refreshState();
}

// The order matters. The retry timer stops first so that it cannot start audio during teardown.
// Clearing masterReference turns the handlers' weak references null while the members still exist.
// The callback is removed before shutdownAudio, so a state change raised by the shutdown cannot
// notify from a model that is being destroyed.
MonitorControllerModel::~MonitorControllerModel()
{
    stopTimer();
    if (auto* system = systemModel.get())
        system->removeListener(this);
    masterReference.clear();
    talkbackInputDeviceState.reset();
    externalTalkback.onInputStateChanged = nullptr;
    externalTalkback.shutdownAudio();
}

// To be called once the mixer's interface has its system model. Until then systemModel is null, no
// sample rate or optical mode change arrives here, and checkTalkbackInputAvailable returns without
// testing anything.
void MonitorControllerModel::interfaceInitialised()
{
    auto* root = mixer->getInterface();
    auto* system = root != nullptr ? root->getSystem() : nullptr;
    if (system == nullptr)
        return;
    systemModel = system;
    system->addListener(this);
}

void MonitorControllerModel::loadFunctionKeys()
{
    const auto* keys = product.getFunctionKeysDefinition();
    const int numFunctionKeys = keys != nullptr ? std::max(0, keys->getNumFunctionKeys()) : 0;
    // Sized before the loop, since setFunctionKeyMode ignores a key at or past the end of this
    // vector.
    functionKeyModes.assign(static_cast<size_t>(numFunctionKeys), VyxTypes::FUNCTION_NONE);

    for (int key = 0; key < numFunctionKeys; ++key)
    {
        int value = 0;
        if (adapter.getFunctionKeyMode(monitorUnit, static_cast<std::int8_t>(key), value) == 0)
            setFunctionKeyMode(static_cast<unsigned int>(key), decodeFunctionKeyMode(value));
    }
}

MonitorControllerModel::FunctionKeyMode MonitorControllerModel::decodeFunctionKeyMode(int deviceValue)
{
    // The key's mode travels as 16 bits; "no function" is -1, so any value with the top bit set.
    const auto word = static_cast<std::uint16_t>(deviceValue & 0xFFFF);
    // The mask comes first so that -1 and 65535 both become 0xFFFF and both mean no function. A
    // value such as 3 has the top bit clear and is cast as it is, with no check that the enum has
    // such a mode.
    return (word & 0x8000) != 0 ? VyxTypes::FUNCTION_NONE : static_cast<FunctionKeyMode>(word);
}

bool MonitorControllerModel::getCueSolo(int cue) const
{
    return cue >= 0 && static_cast<size_t>(cue) < cueSolos.size() && cueSolos[static_cast<size_t>(cue)];
}

MonitorControllerModel::FunctionKeyMode MonitorControllerModel::getFunctionKeyMode(unsigned int key) const
{
    return key < functionKeyModes.size() ? functionKeyModes[key] : VyxTypes::FUNCTION_MONO;
}

// ---------------------------------------------------------------------------------------------

template <typename Value, typename Cached>
void MonitorControllerModel::writeValue(int (Adapter::*write)(UacLib::UacExtensionUnit*, Value),
                                        Cached& cached, Cached value, Parameter parameter)
{
    // Cached is deduced from both the field and the new value, so the two must have exactly the
    // same type; the cast then converts to what the adapter takes. Listeners are told even when
    // the value is unchanged. The write's result is not used: for a control that refreshState
    // covers, a later read through reportValue brings back the device's value if it differs.
    cached = value;
    (adapter.*write)(monitorUnit, static_cast<Value>(cached));
    sendNotification(parameter, cached);
}

void MonitorControllerModel::setCut(bool on)
{
    writeValue(&Adapter::setCut, cut, on, CUT);
}

void MonitorControllerModel::setDim(bool on)
{
    writeValue(&Adapter::setDim, dim, on, DIM);
}

void MonitorControllerModel::setMono(bool on)
{
    writeValue(&Adapter::setMono, mono, on, MONO);
}

void MonitorControllerModel::setPolarity(bool on)
{
    writeValue(&Adapter::setPolarity, polarity, on, POLARITY);
}

void MonitorControllerModel::setTalkback(bool on)
{
    writeValue(&Adapter::setTalkback, talkback, on, TALKBACK);
}

void MonitorControllerModel::setMonitorOutput(int output)
{
    writeValue(&Adapter::setMonitorOutputSel, monitorOutput, output, MONITOR_OUTPUT);
}

void MonitorControllerModel::setVolume(double volumeDB)
{
    // NaN has to be caught before the clamp: its comparisons are all false, so jlimit would hand
    // it on to the device. Infinities need no test, as they clamp to the ends of the range.
    if (std::isnan(volumeDB))
        return;
    writeValue(&Adapter::setMainVolume, volume, enforceVolumeRange(volumeDB), MAIN_VOLUME);
}

void MonitorControllerModel::setDimAttenuation(double attenuationDB)
{
    if (std::isnan(attenuationDB))
        return;
    writeValue(&Adapter::setDimAtten, dimAttenuation, enforceVolumeRange(attenuationDB), DIM_ATTENUATION);
}

void MonitorControllerModel::setAltMonTrim(double trimDB)
{
    if (std::isnan(trimDB))
        return;
    // The limit is the same on both sides of zero, and the trim is written to a single monitor
    // output, the one given by altSpeakerTrimOutput.
    altMonTrim = constrainToAltTrimRange(trimDB);
    adapter.setMonitorOutputTrim(monitorUnit, altSpeakerTrimOutput, altMonTrim);
    sendNotification(ALT_MON_TRIM, altMonTrim);
}

void MonitorControllerModel::setHeadphoneVolume(int pair, double volumeDB)
{
    if (std::isnan(volumeDB))
        return;
    headphoneVolume = enforceVolumeRange(volumeDB);
    // Pairs follow each other from the first headphone output. With headphoneChannel at 2, pair 1
    // starts at 4, so channels 4 and 5 get the same volume.
    const int first = headphoneChannel + 2 * pair;
    if (outputFeatureUnit != nullptr && isHeadphoneChannelPair(first))
    {
        outputFeatureUnit->setVolume(static_cast<std::int8_t>(first), headphoneVolume);
        outputFeatureUnit->setVolume(static_cast<std::int8_t>(first + 1), headphoneVolume);
    }
    sendNotification(HEADPHONE_VOLUME, headphoneVolume);
}

bool MonitorControllerModel::isHeadphoneChannelPair(int firstChannel) const
{
    // Channel indexes travel as signed bytes.
    return firstChannel >= 0 && firstChannel + 1 <= 127;
}

// The caller must have checked outputFeatureUnit for null. A failed write is logged and not
// reported back.
void MonitorControllerModel::writeHeadphoneMute(int channel, bool on)
{
    if (outputFeatureUnit->setMute(static_cast<std::int8_t>(channel), on) != 0)
        juce::Logger::writeToLog("Could not set mute");
}

void MonitorControllerModel::setHeadphoneCut(int pair, bool on)
{
    if (on == headphoneCut)
        return;
    headphoneCut = on;
    const int first = headphoneChannel + 2 * pair;
    if (outputFeatureUnit != nullptr && isHeadphoneChannelPair(first))
    {
        writeHeadphoneMute(first, on);
        writeHeadphoneMute(first + 1, on);
    }
    sendNotification(HEADPHONE_CUT, headphoneCut);
}

void MonitorControllerModel::setMonoMode(MonoMode mode)
{
    // The tests run from left to right, so an invalid or unchanged mode never reaches the device,
    // and the cache moves only after the device has accepted the write. The notification below is
    // sent in every case, which gives a control that asked for a refused mode the one still in
    // force.
    if (isValidMonoMode(mode) && mode != monoMode &&
        adapter.setMonoMode(monitorUnit, static_cast<std::uint8_t>(mode)) == 0)
        monoMode = mode;
    sendNotification(MONO_MODE, monoMode);
}

double MonitorControllerModel::enforceVolumeRange(double volumeDB)
{
    return juce::jlimit(minimumVolumeDB, maximumVolumeDB, volumeDB);
}

// Both ends count as inside. NaN is reported as out of range because both comparisons fail.
bool MonitorControllerModel::volumeValueInRange(double volumeDB)
{
    return volumeDB >= minimumVolumeDB && volumeDB <= maximumVolumeDB;
}

double MonitorControllerModel::constrainToAltTrimRange(double trimDB)
{
    return juce::jlimit(-altTrimRangeDB, altTrimRangeDB, trimDB);
}

// Takes an int so that a raw number can be tested as well as an enum value.
bool MonitorControllerModel::isValidMonoMode(int mode)
{
    return mode == MONO_CENTRE || mode == MONO_LEFT || mode == MONO_RIGHT;
}

// ---------------------------------------------------------------------------------------------

void MonitorControllerModel::setCueSolo(int cue, bool on, bool exclusive)
{
    // A cue past the cue mixes would select a monitor source the device does not have.
    if (cue < 0 || static_cast<size_t>(cue) >= cueSolos.size())
        return;

    // Earlier solos are switched off first, through calls with on set to false that skip this
    // block, so the recursion goes one level deep. That includes the requested cue if it is
    // already on.
    if (on)
        for (size_t i = 0; i < cueSolos.size(); ++i)
            if (cueSolos[i])
                setCueSolo(static_cast<int>(i), false, false);

    mixer->setCueSolo(cue, exclusive);
    // Source 0 stands for no cue and the cues count from 1. With cue 0 soloed, a request for cue 2
    // writes source 0 and then source 3, and listeners hear cue 0 go off before cue 2 comes on.
    adapter.setSource(monitorUnit, static_cast<std::uint8_t>(on ? cue + 1 : 0));
    cueSolos[static_cast<size_t>(cue)] = on;
    sendNotification(CUE_SOLO, cue, on);
}

// With no solo active nothing is written, so the device keeps its current source and listeners
// hear nothing.
void MonitorControllerModel::clearCueSolos()
{
    for (size_t i = 0; i < cueSolos.size(); ++i)
        if (cueSolos[i])
            setCueSolo(static_cast<int>(i), false, false);
}

// ---------------------------------------------------------------------------------------------

void MonitorControllerModel::setFunctionKeyMode(unsigned int key, FunctionKeyMode mode)
{
    // Without a function key definition the vector has no entries, so every call ends here.
    if (key >= functionKeyModes.size())
        return;

    for (size_t i = 0; i < functionKeyModes.size(); ++i)
    {
        if (i == key || functionKeyModes[i] != mode)
            continue;
        adapter.setFunctionKeyMode(monitorUnit, static_cast<std::int8_t>(i), VyxTypes::FUNCTION_NONE);
        functionKeyModes[i] = VyxTypes::FUNCTION_NONE;
        sendNotification(FUNCTION_KEY, static_cast<int>(i), static_cast<int>(VyxTypes::FUNCTION_NONE));
    }

    if (functionKeyModes[key] == mode)
        return;
    adapter.setFunctionKeyMode(monitorUnit, static_cast<std::int8_t>(key), mode);
    functionKeyModes[key] = mode;
    sendNotification(FUNCTION_KEY, static_cast<int>(key), static_cast<int>(mode));
}

// Text that is not in the table counts as FUNCTION_NONE, so an unknown name clears the key and
// does not leave it as it was.
void MonitorControllerModel::setFunctionKeyMode(unsigned int key, const juce::String& mode)
{
    setFunctionKeyMode(key, functionKeyModeFromString(mode));
}

int MonitorControllerModel::getNumFunctionKeys() const
{
    return static_cast<int>(functionKeyModes.size());
}

bool MonitorControllerModel::hasAssignableVyxFunctionKey() const
{
    const auto* keys = product.getFunctionKeysDefinition();
    return keys != nullptr && keys->hasAssignableVyxFunctionKey();
}

// setFunctionKeyMode does not ask this itself, so a caller that offers a choice of modes has to. A
// product without a key definition has no assignable mode.
bool MonitorControllerModel::isFunctionModeAssignable(FunctionKeyMode mode) const
{
    const auto* keys = product.getFunctionKeysDefinition();
    return keys != nullptr && keys->isFunctionKeyModeAvailable(mode);
}

MonitorControllerModel::FunctionKeyMode
MonitorControllerModel::functionKeyModeFromString(const juce::String& text)
{
    // The match is exact and case-sensitive: "dim" is found, "Dim" falls through to FUNCTION_NONE.
    for (const auto& entry : functionKeyNames)
        if (text == entry.text)
            return entry.mode;
    return VyxTypes::FUNCTION_NONE;
}

// decodeFunctionKeyMode can let through a number the table does not list; it comes out as
// "no_function" here.
juce::String MonitorControllerModel::functionKeyModeToString(FunctionKeyMode mode)
{
    for (const auto& entry : functionKeyNames)
        if (mode == entry.mode)
            return entry.text;
    return "no_function";
}

juce::String MonitorControllerModel::getFunctionKeyModeString(unsigned int key) const
{
    return functionKeyModeToString(getFunctionKeyMode(key));
}

// ---------------------------------------------------------------------------------------------

void MonitorControllerModel::setTalkbackInput(int input)
{
    // -1 means no talkback input; otherwise the index must be below the mixer's input count.
    // Choosing the current input again also returns here, so it does not restart the external
    // audio. Going through -1, as stopAudio and resumeAudio do, does restart it.
    if ((input != -1 && (input < 0 || input >= mixer->getNumInputChannels())) || input == talkbackInput)
        return;

    talkbackInput = input;
    // A retry still pending belongs to the input given up.
    stopTimer();

    // This value goes to the device when talkback is switched off, and also when the product has
    // no routing definition to look the input up in.
    std::uint8_t deviceChannel = noTalkbackChannel;
    if (input == -1)
    {
        externalTalkback.shutdownAudio();
    }
    else
    {
        // The same channel number serves twice: it is written to the device as the talkback input,
        // and for an external source it picks the interface output that the sound is played to.
        if (const auto* routing = product.getRoutingDefinition())
            deviceChannel = static_cast<std::uint8_t>(
                routing->getDefaultInputForMixNode(static_cast<unsigned int>(input), 0));

        // The range check at the top guarantees a valid index for this lookup.
        auto* channel = mixer->getInputChannel(static_cast<unsigned int>(input));
        const auto type = channel->getInputType();
        const bool external = type == VyxTypes::DAW_INPUT || type == VyxTypes::TALKBACK_INPUT;
        // A false result means the interface was not found among the sound outputs. The shutdown
        // then ends any external audio still running, but not the retry timer, which belongs to
        // this model and has just been started.
        if (!external || !startExternalTalkbackAudio(deviceChannel))
            externalTalkback.shutdownAudio();
    }

    adapter.setTalkbackInput(monitorUnit, deviceChannel);
    mixer->setTalkbackInput(input);
    sendNotification(TALKBACK_INPUT, talkbackInput);
}

// Searches the platform's device type for an output whose name contains the interface's product
// name, then opens it with the one channel that leads to deviceChannel. Returns false and
// schedules another try when there is no such output.
bool MonitorControllerModel::startExternalTalkbackAudio(std::uint8_t deviceChannel)
{
    auto& outputManager = externalTalkback.getOutputDeviceManager();
    const auto typeName = utility::MultiAudioDeviceManager::getPlatformDeviceTypeName(outputManager);

    juce::String outputDeviceName;
    for (auto* type : outputManager.getAvailableDeviceTypes())
    {
        if (type->getTypeName() != typeName)
            continue;
        // The interface may have arrived since the last look.
        type->scanForDevices();
        // The false argument asks for output names. The test for an empty product name is needed
        // because every name contains the empty string, so the first output found would be taken
        // for the interface.
        for (const auto& name : type->getDeviceNames(false))
            if (deviceProductName.isNotEmpty() && name.contains(deviceProductName))
            {
                outputDeviceName = name;
                break;
            }
        break;
    }

    if (outputDeviceName.isEmpty())
    {
        // Remembered for timerCallback, which has no other way to know the channel.
        // setTalkbackInput stops the timer before it handles a new choice, so this value cannot be
        // used for an input already given up.
        pendingExternalTalkbackChannel = deviceChannel;
        startTimer(externalTalkbackRetryMs);
        return false;
    }

    // Built in the form in which JUCE's AudioDeviceManager saves its state. There
    // audioDeviceOutChans is a base-2 string with the highest channel first, which is why
    // outputChannelMask counts down.
    juce::XmlElement outputState("DEVICESETUP");
    outputState.setAttribute("deviceType", typeName);
    outputState.setAttribute("audioOutputDeviceName", outputDeviceName);
    outputState.setAttribute("audioDeviceOutChans", outputChannelMask(deviceChannel));
    externalTalkback.setAudioChannels(2, 2, talkbackInputDeviceState.get(), &outputState);
    // Without a chosen talkback source nothing is captured.
    if (talkbackInputDeviceState == nullptr)
        externalTalkback.getInputDeviceManager().closeAudioDevice();
    return true;
}

void MonitorControllerModel::timerCallback()
{
    // Stopped before the attempt, not after it: a failed attempt starts the timer again, and a
    // later stop would cancel that retry. Each tick therefore makes one attempt.
    stopTimer();
    startExternalTalkbackAudio(pendingExternalTalkbackChannel);
}

// Has to be paired with resumeAudio. A second call in between would save the -1 set here, and the
// user's input would be lost.
void MonitorControllerModel::stopAudio()
{
    savedTalkbackInput = talkbackInput;
    setTalkbackInput(-1);
}

// Puts back the saved input even if another was chosen since stopAudio. The range is checked again
// by setTalkbackInput.
void MonitorControllerModel::resumeAudio()
{
    setTalkbackInput(savedTalkbackInput);
}

bool MonitorControllerModel::validateInputXml(const juce::XmlElement* state) const
{
    if (state == nullptr || !state->hasTagName("DEVICESETUP"))
        return false;
    // A state without an input name is accepted, as there is no name to compare with the
    // interface's.
    if (!state->hasAttribute("audioInputDeviceName"))
        return true;
    // The interface itself cannot be its own talkback source.
    return !state->getStringAttribute("audioInputDeviceName").containsIgnoreCase("quorvel");
}

// Null means there is nothing to save: the state is unusable or no input device is open at the
// moment.
std::unique_ptr<juce::XmlElement> MonitorControllerModel::createInputDeviceStateXml()
{
    auto state = externalTalkback.createInputDeviceStateXml();
    if (!validateInputXml(state.get()) ||
        externalTalkback.getInputDeviceManager().getCurrentAudioDevice() == nullptr)
        return nullptr;
    return state;
}

// A rejected state leaves the earlier one in place. The accepted one is copied, so the caller
// keeps its own. It is only stored here; audio already running is unaffected until
// startExternalTalkbackAudio next reads it.
void MonitorControllerModel::setInputDeviceStateXml(const juce::XmlElement* state)
{
    if (validateInputXml(state))
        talkbackInputDeviceState = std::make_unique<juce::XmlElement>(*state);
}

void MonitorControllerModel::parameterChanged(SystemModel::Parameter parameter)
{
    auto* system = systemModel.get();
    if (system == nullptr || parameter != SystemModel::SAMPLE_RATE)
        return;
    // The rate changes the channel count for ADAT only. With neither port in that mode, a new rate
    // cannot take the talkback input away.
    if (system->getOpticalInputMode(0) == SystemModel::ADAT ||
        system->getOpticalInputMode(1) == SystemModel::ADAT)
        checkTalkbackInputAvailable();
}

// A mode change can remove channels at any sample rate, so no further condition is tested here.
void MonitorControllerModel::parameterChanged(SystemModel::Parameter parameter, int)
{
    if (parameter == SystemModel::OPTICAL_INPUT_MODE)
        checkTalkbackInputAvailable();
}

void MonitorControllerModel::checkTalkbackInputAvailable()
{
    auto* system = systemModel.get();
    if (system == nullptr)
        return;

    const int first = product.getNumberOfAnalogueInputs();
    const int ports = product.getNumberOfOpticalInputs();
    // The optical inputs are numbered straight after the analogue ones. With 8 analogue inputs and
    // 2 ports they are 8 to 23. Anything else, including -1 for no talkback, does not depend on
    // the optical mode and is left alone.
    if (talkbackInput < first || talkbackInput >= first + channelsPerOpticalPort * ports)
        return;

    // With first at 8, input 21 has offset 13, which is channel 5 of port 1. S/PDIF carries
    // channels 0 and 1, so it is lost there. With ADAT it is lost at 96000 Hz but kept at exactly
    // 48000.
    const int channel = (talkbackInput - first) % channelsPerOpticalPort;
    const int port = (talkbackInput - first) / channelsPerOpticalPort;
    const int mode = system->getOpticalInputMode(port);
    const bool spdifLacksIt = mode == SystemModel::SPDIF && channel > 1;
    const bool adatLacksIt =
        mode == SystemModel::ADAT && system->getSampleRate() > maximumAdatRateHz && channel >= 4;
    if (spdifLacksIt || adatLacksIt)
        setTalkbackInput(-1);
}

// ---------------------------------------------------------------------------------------------

void MonitorControllerModel::setHwMonitorMode(bool on, bool quiet)
{
    // The comparison also ends the echo of a change that began on the device: uacControlUpdated
    // passes it in, it is written back once, and the next report finds it unchanged.
    if (!product.supportsHardwareMonitorMode() || on == hardwareMonitorMode)
        return;
    hardwareMonitorMode = on;
    adapter.setHWMonitorMode(monitorUnit, on);
    // No product has this mode, so the window commands that would follow a change (close, and
    // restore state, which would skip the next change) are not sent from here.
    juce::ignoreUnused(quiet);
}

bool MonitorControllerModel::hasAltMixRouting() const
{
    // The alternative mix counts as present when the first alt speaker output has a valid source
    // in the product's routing.
    const auto* routing = product.getRoutingDefinition();
    return routing != nullptr &&
           routing->getRoutingDefinition({VyxTypes::ROUTING_ALT_SPEAKERS, 0}).source.type !=
               VyxTypes::ROUTING_INVALID;
}

// ---------------------------------------------------------------------------------------------

void MonitorControllerModel::addListener(Listener* listener)
{
    // When the list does not take the listener, the current values are not sent either.
    if (!listeners.add(listener))
        return;

    listener->parameterChanged(MAIN_VOLUME, volume);
    listener->parameterChanged(CUT, cut);
    listener->parameterChanged(DIM, dim);
    listener->parameterChanged(MONO, mono);
    listener->parameterChanged(POLARITY, polarity);
    listener->parameterChanged(TALKBACK, talkback);
    listener->parameterChanged(MONITOR_OUTPUT, monitorOutput);
    listener->parameterChanged(DIM_ATTENUATION, dimAttenuation);
    for (size_t cue = 0; cue < cueSolos.size(); ++cue)
        listener->parameterChanged(CUE_SOLO, static_cast<int>(cue), static_cast<bool>(cueSolos[cue]));
    // This model holds no copy of the global solo, so the mixer is asked for it.
    listener->parameterChanged(GLOBAL_SOLO, mixer->getGlobalSoloStatus());
    listener->parameterChanged(ALT_MON_TRIM, altMonTrim);
    listener->parameterChanged(MONO_MODE, monoMode);
    if (product.getFunctionKeysDefinition() != nullptr)
        for (size_t key = 0; key < functionKeyModes.size(); ++key)
            listener->parameterChanged(FUNCTION_KEY, static_cast<int>(key),
                                       static_cast<int>(functionKeyModes[key]));
    listener->parameterChanged(HEADPHONE_VOLUME, headphoneVolume);
    listener->parameterChanged(HEADPHONE_CUT, headphoneCut);
}

void MonitorControllerModel::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void MonitorControllerModel::sendNotification(Parameter parameter, const juce::var& value)
{
    listeners.call([parameter, &value](Listener& listener) { listener.parameterChanged(parameter, value); });
}

void MonitorControllerModel::sendNotification(Parameter parameter, int index, const juce::var& value)
{
    listeners.call([parameter, index, &value](Listener& listener)
                   { listener.parameterChanged(parameter, index, value); });
}

// ---------------------------------------------------------------------------------------------

void MonitorControllerModel::refreshState()
{
    // Polling uses the same path as a device report by building the ids itself, so listeners hear
    // about real differences only. Dim attenuation, alt trim, mono mode, function keys and the
    // hardware monitor mode are not read here.
    for (auto control : {Selector::mono, Selector::polarity, Selector::cut, Selector::dim, Selector::talkback,
                         Selector::monitorOutputSelection, Selector::mainVolume})
        uacControlUpdated({unitId, 0, static_cast<std::uint8_t>(control)});

    if (outputFeatureUnit != nullptr)
        for (auto control : {UacLib::UacFeatureUnit::muteControl, UacLib::UacFeatureUnit::volumeControl})
            uacControlUpdated({outputFeatureUnit->getId(), static_cast<std::uint16_t>(headphoneChannel),
                               static_cast<std::uint8_t>(control)});
}

// Separate from timerCallback, which serves the talkback retry.
void MonitorControllerModel::pollingTimerCallback()
{
    refreshState();
}

template <typename Value, typename Cached>
void MonitorControllerModel::reportValue(int (Adapter::*read)(UacLib::UacExtensionUnit*, Value&),
                                         Cached& cached, Parameter parameter)
{
    // A failed read or an unchanged value ends silently. Unlike writeValue, this does not write to
    // the device, so a change made on the hardware is not sent back to it.
    auto value = static_cast<Value>(cached);
    if ((adapter.*read)(monitorUnit, value) != 0 || value == cached)
        return;
    cached = value;
    sendNotification(parameter, cached);
}

void MonitorControllerModel::uacControlUpdated(const UacLib::UacUnitControlId& id)
{
    // A failed read is not a device value: the cache keeps what it had.
    if (id.unitId == unitId && monitorUnit != nullptr)
    {
        switch (id.controlSelector)
        {
        case Selector::mono:
            reportValue(&Adapter::getMono, mono, MONO);
            break;
        case Selector::polarity:
            reportValue(&Adapter::getPolarity, polarity, POLARITY);
            break;
        case Selector::cut:
            reportValue(&Adapter::getCut, cut, CUT);
            break;
        case Selector::dim:
            reportValue(&Adapter::getDim, dim, DIM);
            break;
        case Selector::talkback:
            reportValue(&Adapter::getTalkback, talkback, TALKBACK);
            break;
        case Selector::monitorOutputSelection:
            reportValue(&Adapter::getMonitorOutputSel, monitorOutput, MONITOR_OUTPUT);
            break;
        case Selector::mainVolume:
            reportValue(&Adapter::getMainVolume, volume, MAIN_VOLUME);
            break;
        case Selector::functionKeyMode:
        {
            int value = 0;
            // For this control the id's channel field carries the key number.
            const auto key = static_cast<unsigned int>(id.channel);
            if (adapter.getFunctionKeyMode(monitorUnit, static_cast<std::int8_t>(id.channel), value) != 0)
                break;
            const auto mode = decodeFunctionKeyMode(value);
            if (key < functionKeyModes.size() && mode != functionKeyModes[key])
                setFunctionKeyMode(key, mode);
            break;
        }
        case Selector::hardwareMonitorMode:
        {
            bool value = false;
            if (adapter.getHWMonitorMode(monitorUnit, value) == 0)
                setHwMonitorMode(value, false);
            break;
        }
        default:
            break;
        }
        return;
    }

    // The pair's first channel stands for both, since the setters write the same value to the two
    // of them. Reports for the second channel are ignored.
    if (outputFeatureUnit == nullptr || id.unitId != outputFeatureUnit->getId() ||
        id.channel != static_cast<std::uint16_t>(headphoneChannel))
        return;

    const auto channel = static_cast<std::int8_t>(headphoneChannel);
    if (id.controlSelector == UacLib::UacFeatureUnit::volumeControl)
    {
        double value = headphoneVolume;
        // The cache takes the device's value unclamped, and nothing is written back.
        if (outputFeatureUnit->getVolume(channel, value) == 0 && value != headphoneVolume)
        {
            headphoneVolume = value;
            sendNotification(HEADPHONE_VOLUME, headphoneVolume);
        }
    }
    else if (id.controlSelector == UacLib::UacFeatureUnit::muteControl)
    {
        bool value = false;
        if (outputFeatureUnit->getMute(channel, value) == 0 && value != headphoneCut)
        {
            headphoneCut = value;
            sendNotification(HEADPHONE_CUT, headphoneCut);
        }
    }
}
