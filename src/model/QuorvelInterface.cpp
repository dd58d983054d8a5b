/*
 * Builds the models that a USB audio device's units call for, connects them to the device's
 * reports or to a polling timer, and carries out application commands on them. Construction runs
 * from the network stack through the extension unit models to the mixer, because later steps use
 * what earlier ones made; the destructor detaches each model before freeing it. Which models exist
 * depends on the units found, so the accessors and commands test for null and fall back to a
 * default or do nothing. The state synchroniser, when there is one, decides whether most units are
 * reported or polled.
 */
#include "model/QuorvelInterface.h"

#include "model/BlendMixerModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/MonitorControllerModel.h"
#include "model/OutputControlModel.h"
#include "model/RoutingModel.h"
#include "model/SystemModel.h"
#include "network/NetworkController.h"
#include "network/QuorvelOSCReceiver.h"
#include "network/QuorvelOSCSender.h"
#include "products/ProductDefinition.h"
#include "usb_device/ClockManager.h"
#include "usb_device/UacStateSynchroniser.h"
#include "usb_device/UacXUQuorvelMonitorController.h"
#include "usb_device/UsbAudioDevice.h"

namespace
{
// The clock source IDs tried during set-up, both ends included; an ID the device lacks is skipped.
constexpr std::uint8_t firstClockSourceId = 40;
constexpr std::uint8_t lastClockSourceId = 45;
constexpr std::uint8_t selectorClockControls = 2;
constexpr std::uint8_t sourceClockControls = 3;

/** The rates of the sample-rate commands, from sampleRate44100 on. */
constexpr int commandSampleRates[] = {44100, 48000, 88200, 96000};

/** Whether the manager would take the new registration of a command as the same one: the
    framework compares these and asserts on a difference. */
bool registersAlike(const juce::ApplicationCommandInfo& registered, const juce::ApplicationCommandInfo& info)
{
    // Only these flags are compared. The ticked and disabled flags follow the device's state, so a
    // command that merely changed its tick still counts as the same registration.
    constexpr int comparedFlags = juce::ApplicationCommandInfo::wantsKeyUpDownCallbacks |
                                  juce::ApplicationCommandInfo::hiddenFromKeyEditor |
                                  juce::ApplicationCommandInfo::readOnlyInKeyEditor;
    return registered.shortName == info.shortName && registered.categoryName == info.categoryName &&
           registered.defaultKeypresses == info.defaultKeypresses &&
           (registered.flags & comparedFlags) == (info.flags & comparedFlags);
}

/** Registers the target's commands. The products share command ids under different names, and a
    registration outlives the device that made it: one that another product named differently is
    taken out first, so the manager gets a new command instead of a changed one, which it takes
    for a mistake. */
void registerCommandsOf(juce::ApplicationCommandTarget& target, juce::ApplicationCommandManager& manager)
{
    juce::Array<juce::CommandID> ids;
    target.getAllCommands(ids);
    for (const auto id : ids)
    {
        juce::ApplicationCommandInfo info(id);
        target.getCommandInfo(id, info);
        // Removal is kept to real differences because JUCE drops the key presses of a removed
        // command and gives a new one its defaults; an unchanged command keeps the user's
        // mappings.
        if (const auto* registered = manager.getCommandForID(id))
            if (!registersAlike(*registered, info))
                manager.removeCommand(id);
        manager.registerCommand(info);
    }
}

/** Passes a unit's reports to its model for as long as the model exists. */
template <typename Model>
std::function<void(UacLib::UacUnitControlId)> forwardReports(const std::unique_ptr<Model>& model)
{
    // The capture is a reference to the owning pointer, not to the model, so a reset is seen here
    // as null and the report is dropped. The pointer passed in must therefore be a member that
    // outlives the handler, not a local or a temporary.
    return [&model](UacLib::UacUnitControlId id)
    {
        if (model != nullptr)
            model->uacControlUpdated(id);
    };
}
} // namespace

QuorvelInterface::QuorvelInterface(UacLib::UsbAudioDevice* device_, const ProductDefinition& product_,
                                   WindowCallback windowCallback_,
                                   juce::ApplicationCommandManager* commandManager)
    : product(product_), device(device_)
{
    // Nothing is polled until the owner has restored the device state and starts the clock.
    pollingTimer.stop();

    // Holds 0 when the rate cannot be read.
    lastSetSampleRate = getCurrentSampleRate();

    windowCallback = std::move(windowCallback_);

    pollingTimer.addListener(&meterService);

    // Comes before the models, which are handed raw pointers to the OSC sender and receiver made
    // here.
    buildNetworkStack();

    // Without extension units there is no synchroniser, no input, output or blend model and no
    // system model; a mixer can still be built.
    if (device->getNumExtensionUnits() != 0)
        buildExtensionUnitModels();

    // Must follow the extension units: it looks at stateSynchroniser to decide whether the monitor
    // controller has to be polled.
    buildMixer();

    // Registration calls getCommandInfo, which asks the models for ticks and active states, so
    // they have to be built by now.
    if (commandManager != nullptr)
        registerCommandsOf(*this, *commandManager);

    initDeviceState();

    // The network starts last, when the models that use the sender and receiver are in place.
    networkController->start();
}

QuorvelInterface::~QuorvelInterface()
{
    pollingTimer.stop();
    // Both callbacks hold a raw pointer to the synchroniser, so they are taken out of the timer
    // before it is freed further down.
    pollingTimer.addStateSynchroniser(nullptr);
    pollingTimer.holdListenersWhile(nullptr);
    networkController->stop();

    if (mixer != nullptr)
    {
        // Listeners are removed while the objects still exist. The monitor controller is reached
        // through the mixer, so it has to leave the timer before the mixer is reset.
        meterService.removeListener(mixer.get());
        if (auto* monitor = mixer->getMonitorController())
            pollingTimer.removeListener(monitor);
    }
    mixer.reset();

    if (blendMixer != nullptr)
    {
        meterService.removeListener(blendMixer.get());
        pollingTimer.removeListener(blendMixer.get());
    }
    blendMixer.reset();

    if (system != nullptr)
        pollingTimer.removeListener(system.get());
    system.reset();

    if (outputControl != nullptr)
        pollingTimer.removeListener(outputControl.get());
    outputControl.reset();

    if (inputControl != nullptr)
        pollingTimer.removeListener(inputControl.get());
    inputControl.reset();

    // The sender and receiver were built on references to the controller and its parts, so they go
    // before it. They also go after the mixer and input models, which were given pointers to them.
    oscSender.reset();
    oscReceiver.reset();
    networkController.reset();

    windowCallback = nullptr;
    stateSynchroniser.reset();
    pollingTimer.removeListener(&meterService);
}

void QuorvelInterface::buildNetworkStack()
{
    network::NetworkConfiguration configuration;
    configuration.flags[0] = 0;
    configuration.flags[1] = 1;
    configuration.multicastGroup = "224.0.0.251";
    configuration.maximumMessageSize = 65000;
    configuration.maximumQueuedMessages = 1000;
    configuration.nodeTimeoutBaseMs = 3000;

    network::NodeState localState;
    localState.nodeId = 0;
    localState.nodeType = network::advertisingNode;
    localState.name = product.getName();
    localState.connected = false;

    // The controller has to exist first: the sender takes a reference to it, and the receiver
    // takes its node manager and message handlers.
    networkController = std::make_unique<network::NetworkController>(configuration, localState);
    oscSender = std::make_unique<network::QuorvelOSCSender>(*networkController);
    oscReceiver = std::make_unique<network::QuorvelOSCReceiver>(networkController->getNodeManager(),
                                                                networkController->getMessageHandlers());
}

// Connects one unit by exactly one of two routes. With a synchroniser the handler is registered
// for the unit's channels and controls and the polled object is not used; without one the handler
// is discarded and the object joins the timer. Call it only after the synchroniser has been
// created, or the unit ends up polled.
void QuorvelInterface::handleOrPoll(std::uint8_t unitId, std::uint16_t channels, std::uint8_t controls,
                                    std::function<void(UacLib::UacUnitControlId)> handler,
                                    UacLib::PollingTimer::Listener* polled)
{
    if (stateSynchroniser != nullptr)
        stateSynchroniser->addStateChangesHandler(unitId, channels, controls, std::move(handler));
    else
        pollingTimer.addListener(polled);
}

void QuorvelInterface::buildExtensionUnitModels()
{
    // This block has to stay first, since each handleOrPoll call below depends on whether the
    // synchroniser exists.
    if (auto* stateUnit = device->getExtensionUnitWithCode(0, stateUnitId))
    {
        stateSynchroniser = std::make_unique<UacLib::UacStateSynchroniser>(stateUnit, stateWordSelector);
        pollingTimer.addStateSynchroniser([synchroniser = stateSynchroniser.get()]
                                          { synchroniser->update(); });
        // While the synchroniser finds the device silent, the timer is told to hold back its
        // listeners.
        pollingTimer.holdListenersWhile([synchroniser = stateSynchroniser.get()]
                                        { return synchroniser->isDeviceSilent(); });
    }

    // A model is built only on the extension unit its adapter speaks to: a unit that merely has the
    // ID (a feature unit, say) would answer none of its requests.
    if (device->getExtensionUnitWithCode(InputControlModel::extensionCode, InputControlModel::unitId) !=
        nullptr)
    {
        inputControl = std::make_unique<InputControlModel>(device);
        // Without a state word nothing reports the hardware's changes, so the unit is polled.
        handleOrPoll(InputControlModel::unitId, inputControl->getChannelCount(),
                     inputControl->getControlCount(), forwardReports(inputControl), inputControl.get());
        inputControl->setOSCSender(oscSender.get());
        inputControl->setOSCReceiver(oscReceiver.get());
    }

    if (device->getExtensionUnitWithCode(OutputControlModel::extensionCode, OutputControlModel::unitId) !=
        nullptr)
    {
        outputControl = std::make_unique<OutputControlModel>(device);
        handleOrPoll(OutputControlModel::unitId, outputControl->getChannelCount(),
                     outputControl->getControlCount(), forwardReports(outputControl), outputControl.get());
    }

    if (device->getExtensionUnitWithCode(BlendMixerModel::extensionCode, BlendMixerModel::unitId) != nullptr)
    {
        blendMixer = std::make_unique<BlendMixerModel>(device, product);
        // This unit is registered with a fixed 1 channel and 2 controls, where the input and
        // output models supply their own counts.
        handleOrPoll(BlendMixerModel::unitId, 1, 2, forwardReports(blendMixer), blendMixer.get());
    }

    if (device->getNumClockSources() > 0)
    {
        for (int i = 0; i < device->getNumClockSelectors(); ++i)
        {
            auto* selector = device->getClockSelectorAtIndex(static_cast<unsigned int>(i));
            // Only the selector with the expected ID is connected, and the search stops at the
            // first match.
            if (selector->getId() != clockSelectorId)
                continue;
            // The handler captures the device's own selector object, not an owning pointer, so
            // there is no null test as in forwardReports; the device must outlive the handler.
            handleOrPoll(
                clockSelectorId, 1, selectorClockControls,
                [selector](UacLib::UacUnitControlId id) { selector->uacControlUpdated(id); }, selector);
            break;
        }

        for (auto id = firstClockSourceId; id <= lastClockSourceId; ++id)
            if (auto* source = device->getClockSourceWithId(id))
                handleOrPoll(
                    id, 1, sourceClockControls,
                    [source](UacLib::UacUnitControlId c) { source->uacControlUpdated(c); }, source);
    }

    // Either a choice of clocks or an output router is reason enough for a system model. A device
    // with one clock source and no router gets none, and its clock and loopback commands then have
    // no effect.
    if (device->getNumClockSources() > 1 ||
        device->getAudioUnitWithId(SystemModel::outputRouterId) != nullptr)
    {
        // Polled even when there is a synchroniser, unlike the units that go through handleOrPoll.
        system = std::make_unique<SystemModel>(this, device, product);
        pollingTimer.addListener(system.get());
    }
}

void QuorvelInterface::buildMixer()
{
    // Only the first mixer unit is used. Without one there is no mixer and so no monitor
    // controller, which leaves the audio stop and resume calls without effect.
    if (device->getNumMixerUnits() < 1)
        return;
    auto* mixerUnit = device->getMixerUnitAtIndex(0);
    if (mixerUnit == nullptr)
        return;

    mixer = std::make_unique<MixerModel>(this, mixerUnit->getAudioDevice(), 0, product);
    mixer->setOSCSender(oscSender.get());
    mixer->setOSCReceiver(oscReceiver.get());

    // With a synchroniser the monitor controller is not added to the timer.
    if (stateSynchroniser == nullptr)
        if (auto* monitor = mixer->getMonitorController())
            pollingTimer.addListener(monitor);
}

void QuorvelInterface::initDeviceState()
{
    if (mixer != nullptr)
    {
        // The mixer finishes its own initialisation before it starts to receive meter updates.
        mixer->interfaceInitialised();
        meterService.addListener(mixer.get());
    }
    if (blendMixer != nullptr)
        meterService.addListener(blendMixer.get());
}

MonitorControllerModel* QuorvelInterface::getMonitorController() const
{
    return mixer != nullptr ? mixer->getMonitorController() : nullptr;
}

bool QuorvelInterface::isMixEnabled(int output) const
{
    return mixer != nullptr && mixer->isMixEnabled(output);
}

RoutingModel* QuorvelInterface::getLoopbackRoutingModel() const
{
    // A negative output means that the product has no loopback to the host.
    const auto output = product.getLoopbackToHostOutput();
    if (system == nullptr || output < 0)
        return nullptr;
    return system->getStereoInputRouting(static_cast<unsigned int>(output));
}

VyxTypes::RoutingSource QuorvelInterface::getLoopbackRoutingSource() const
{
    // The left source stands for the stereo pair; without a routing model the result is a pair of
    // -1 values.
    if (auto* routing = getLoopbackRoutingModel())
        return routing->getLeftRoutingSource();
    return {-1, -1};
}

void QuorvelInterface::setLoopbackRoutingSource(const VyxTypes::RoutingSource& source)
{
    // loopbackSourceForCommand gives this type for a command it does not know, so such a command
    // leaves the routing unchanged.
    if (source.type == VyxTypes::ROUTING_INVALID)
        return;
    if (auto* routing = getLoopbackRoutingModel())
        routing->setSource(source);
}

bool QuorvelInterface::getSWMonitorModeShouldBeTicked() const
{
    if (auto* monitor = getMonitorController())
        return !monitor->getHwMonitorMode();
    // Without a monitor controller the mode reads as software controlled.
    return true;
}

void QuorvelInterface::setSoftwareMonitorMixMode(bool softwareMode)
{
    if (auto* monitor = getMonitorController())
        monitor->setHwMonitorMode(!softwareMode, false);
}

int QuorvelInterface::getCurrentSampleRate() const
{
    unsigned int rate = 0;
    // The clock manager returns 0 for success. A failed read gives a rate of 0, which matches no
    // sample-rate command, so none is ticked.
    return UacLib::ClockManager::getInstance().getCurrentSampleRate(device, rate) == 0
               ? static_cast<int>(rate)
               : 0;
}

void QuorvelInterface::setSampleRate(int rateHz)
{
    // Audio is stopped before the clock changes and resumed after it, so the talkback input is not
    // left open across the change. A rate of 0 or less leaves the clock alone but still stops and
    // resumes audio.
    stopAudio();
    if (rateHz > 0)
        UacLib::ClockManager::getInstance().setSampleRate(device, static_cast<unsigned int>(rateHz));
    // Stores the rate that was asked for, not one read back from the device.
    lastSetSampleRate = rateHz;
    resumeAudio();
}

void QuorvelInterface::stopAudio()
{
    if (auto* monitor = getMonitorController())
        monitor->stopAudio();
}

void QuorvelInterface::resumeAudio()
{
    if (auto* monitor = getMonitorController())
        monitor->resumeAudio();
}

bool QuorvelInterface::getClockSourceShouldBeTicked(unsigned int clockSourceId) const
{
    return system != nullptr && system->getPreferredClockSource() == static_cast<int>(clockSourceId);
}

UacLib::UacExtensionUnit* QuorvelInterface::getExtensionUnitWithCode(short extensionCode, char unitId) const
{
    // The casts restore unsigned values: an ID of 200 passed as a signed char arrives as -56 and
    // becomes 200 again.
    return device->getExtensionUnitWithCode(static_cast<std::uint16_t>(extensionCode),
                                            static_cast<std::uint8_t>(unitId));
}

void QuorvelInterface::storeStandAloneState()
{
    // The unit is looked up on the device for each call, so storing works without a mixer model;
    // if the unit is absent nothing happens.
    if (auto* unit = device->getExtensionUnitWithCode(MonitorControllerModel::extensionCode,
                                                      MonitorControllerModel::unitId))
        UacLib::UacXUQuorvelMonitorController().setStandAloneState(unit);
}

VyxTypes::RoutingSource QuorvelInterface::loopbackSourceForCommand(int commandID)
{
    // Each command stands for a stereo pair and yields its first channel: an offset of 0 gives
    // channel 0, an offset of 2 gives 4 and an offset of 8 gives 16. The command values have to
    // stay consecutive.
    if (commandID >= loopbackDaw1 && commandID <= loopbackDaw9)
        return {VyxTypes::ROUTING_DIRECT, 2 * (commandID - loopbackDaw1)};
    if (commandID == loopbackAdat)
        return {VyxTypes::ROUTING_DIRECT, 46};
    if (commandID == loopbackMainMix)
        return {VyxTypes::ROUTING_MAIN_MIX, 0};
    // Cues count from 0, so loopbackCueA gives cue 0.
    if (commandID >= loopbackCueA && commandID <= loopbackCueD)
        return {VyxTypes::ROUTING_CUE_MIX, commandID - loopbackCueA};
    return {VyxTypes::ROUTING_INVALID, -1};
}

juce::ApplicationCommandTarget* QuorvelInterface::getNextCommandTarget()
{
    // Null ends the command chain: a command not handled here has no further target to go to.
    return nullptr;
}

void QuorvelInterface::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    // The four rates are offered for each product; the product adds its own commands after them.
    commands.addArray({sampleRate44100, sampleRate48000, sampleRate88200, sampleRate96000});
    product.getAllCommands(commands);
}

void QuorvelInterface::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    // The product fills in the command first and the code below replaces or completes it. The
    // artist mix and loopback commands get only their active and ticked states here, so their
    // names have to come from the product.
    product.getCommandInfo(commandID, result);

    switch (commandID)
    {
    case sampleRate44100:
    case sampleRate48000:
    case sampleRate88200:
    case sampleRate96000:
    {
        static const char* const names[] = {"44.1KHz", "48KHz", "88.2KHz", "96KHz"};
        // The offset indexes both the names and commandSampleRates, so the command values and the
        // two tables must keep one order: an offset of 2 gives 88.2KHz and 88200.
        const auto index = static_cast<size_t>(commandID - sampleRate44100);
        const juce::String name(names[index]);
        result.setInfo(name, name + " sample rate", "Driver", 0);
        result.setActive(true);
        // The tick follows the rate read from the device now, not the last one requested.
        result.setTicked(getCurrentSampleRate() == commandSampleRates[index]);
        return;
    }
    case storeStandaloneState:
        result.setInfo("Store Standalone State", "Store standalone state", "General", 0);
        result.setActive(true);
        return;
    case softwareControlledMixerMode:
        result.setInfo("Software Controlled Mixer Mode", "Software Controlled Mixer Mode", "General", 0);
        result.setActive(true);
        result.setTicked(getSWMonitorModeShouldBeTicked());
        return;
    case clockSourceInternal:
    case clockSourceOptical1:
    case clockSourceOptical2:
    {
        static const char* const names[] = {"Internal", "Optical 1", "Optical 2"};
        static const unsigned int ids[] = {SystemModel::INTERNAL, SystemModel::OPTICAL_1,
                                           SystemModel::OPTICAL_2};
        // The names and the clock IDs are parallel tables in the order of the commands.
        const auto index = static_cast<size_t>(commandID - clockSourceInternal);
        const juce::String name(names[index]);
        result.setInfo(name, name + " clock source", "Driver", 0);
        result.setActive(true);
        result.setTicked(getClockSourceShouldBeTicked(ids[index]));
        return;
    }
    case artistMixEnable:
        result.setActive(true);
        result.setTicked(mixer != nullptr && mixer->isArtistMixEnabled());
        return;
    default:
        break;
    }

    if (commandID >= loopbackDaw1 && commandID <= loopbackCueD)
    {
        const auto source = loopbackSourceForCommand(commandID);
        // A mix can be chosen only while it is enabled. Mixes lie two outputs apart:
        // loopbackMainMix asks for output 0 and the next command for output 2, which is the index
        // getOutputChannelIndexForCueMix gives for cue 0.
        if (commandID >= loopbackMainMix)
            result.setActive(isMixEnabled(2 * (commandID - loopbackMainMix)));
        else
            result.setActive(true);
        if (system != nullptr)
            result.setTicked(getLoopbackRoutingSource() == source);
    }
}

// A known command returns true even when its model is absent and nothing was done, which tells
// JUCE that it was handled; false is left for commands unknown here.
bool QuorvelInterface::perform(const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    const auto commandID = info.commandID;
    switch (commandID)
    {
    case sampleRate44100:
    case sampleRate48000:
    case sampleRate88200:
    case sampleRate96000:
        setSampleRate(commandSampleRates[commandID - sampleRate44100]);
        return true;
    case storeStandaloneState:
        storeStandAloneState();
        return true;
    case softwareControlledMixerMode:
        // Toggles the mode by reading the current one back from the monitor controller, so it
        // needs no state of its own.
        if (auto* monitor = getMonitorController())
            monitor->setHwMonitorMode(!monitor->getHwMonitorMode(), false);
        return true;
    case clockSourceInternal:
    case clockSourceOptical1:
    case clockSourceOptical2:
        if (system != nullptr)
            system->setPreferredClockSource(commandID == clockSourceInternal   ? SystemModel::INTERNAL
                                            : commandID == clockSourceOptical1 ? SystemModel::OPTICAL_1
                                                                               : SystemModel::OPTICAL_2);
        return true;
    case artistMixEnable:
        if (mixer != nullptr)
            mixer->toggleArtistMixEnable();
        return true;
    default:
        break;
    }

    if (commandID >= loopbackDaw1 && commandID <= loopbackCueD)
    {
        // The source is worked out by the same function that getCommandInfo uses for the tick, so
        // the ticked entry and the performed one agree.
        if (system != nullptr)
            setLoopbackRoutingSource(loopbackSourceForCommand(commandID));
        return true;
    }
    return false;
}
