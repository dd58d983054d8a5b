/*
 * Keeps the host sample rate, the optical port modes and the clock selection of one USB audio
 * device in step with the hardware, and tells listeners what changed. The constructor builds the
 * routing pairs, writes a start mode to each optical port and registers for clock events. Those
 * events and the polling callback end in checkClockStatus and selectPreferredClockSource, which
 * compare each clock with the cached hostSampleRate, so that value must be current before either
 * runs. The preferred source is what was asked for and the current source is what the selector
 * reports; they differ while the model has fallen back to the internal clock.
 */
#include "model/SystemModel.h"

#include "products/ProductDefinition.h"
#include "usb_device/ClockManager.h"
#include "usb_device/UacExtensionUnit.h"
#include "usb_device/UacInputTerminal.h"
#include "usb_device/UacOutputTerminal.h"
#include "usb_device/UacTerminalBase.h"
#include "usb_device/UsbAudioDevice.h"

namespace
{
constexpr std::uint8_t inputModeSelector = 0;
constexpr std::uint8_t outputModeSelector = 1;
// The constructor finds the optical ports by these terminal types and takes the first terminal
// that matches.
constexpr std::uint16_t opticalInputTerminalType = UacLib::UacTerminalBase::microphone;
constexpr std::uint16_t opticalOutputTerminalType = UacLib::UacTerminalBase::speaker;

/** Writes a port's mode to its terminal and caches it. A port the product lacks, or a mode the
    device does not know, is refused (false): the cache would describe something the hardware
    is not doing. */
bool writeOpticalMode(UacLib::UacTerminalBase* terminal, std::uint8_t selector, int numPorts,
                      std::vector<int>& modes, int port, SystemModel::OpticalMode mode)
{
    if (terminal == nullptr || port < 0 || port >= numPorts ||
        (mode != SystemModel::ADAT && mode != SystemModel::SPDIF))
        return false;

    // The selector tells input mode (0) from output mode (1), and the port number goes with it, so
    // one terminal serves all ports of its direction.
    terminal->sendSetCurRequest(selector, static_cast<std::uint8_t>(port), static_cast<int>(mode));
    // The cache starts with two entries and grows on demand. Entries skipped by the growth read as
    // SPDIF, the same value the cache starts with.
    if (static_cast<size_t>(port) >= modes.size())
        modes.resize(static_cast<size_t>(port) + 1, SystemModel::SPDIF);
    modes[static_cast<size_t>(port)] = mode;
    return true;
}
} // namespace

// The device and the product are kept by pointer and reference and must outlive the model, since
// the destructor still calls the device.
SystemModel::SystemModel(QuorvelInterface* quorvelInterface_, UacLib::UsbAudioDevice* device_,
                         const ProductDefinition& product_)
    : device(device_), quorvelInterface(quorvelInterface_), product(product_)
{
    for (int i = 0; i < device->getNumExtensionUnits(); ++i)
    {
        auto* unit = device->getExtensionUnitAtIndex(static_cast<unsigned int>(i));
        if (unit->getExtensionCode() != 0 ||
            (unit->getId() != outputRouterId && unit->getId() != inputRouterId))
            continue;

        // One RoutingModel covers a stereo pair of the unit's outputs, so a unit with 8 outputs
        // yields four, for 0/1, 2/3, 4/5 and 6/7. The position in the vector is the pair number
        // that the getters look up.
        auto& routing = unit->getId() == outputRouterId ? outputRouting : inputRouting;
        const auto destinations = static_cast<std::uint8_t>(unit->getNumOutputChannels());
        for (int d = 0; d < destinations; d += 2)
            routing.push_back(std::make_unique<RoutingModel>(unit, d, d + 1, product));
    }

    clockSelector = device->getClockSelectorAtIndex(0);
    // The search stops at the first match. Without one the pointer stays null and writeOpticalMode
    // refuses every mode change for that direction.
    for (int i = 0; i < device->getNumInputTerminals() && opticalInputTerminal == nullptr; ++i)
        if (auto* terminal = device->getInputTerminalAtIndex(static_cast<unsigned int>(i));
            terminal->getTerminalType() == opticalInputTerminalType)
            opticalInputTerminal = terminal;
    for (int i = 0; i < device->getNumOutputTerminals() && opticalOutputTerminal == nullptr; ++i)
        if (auto* terminal = device->getOutputTerminalAtIndex(static_cast<unsigned int>(i));
            terminal->getTerminalType() == opticalOutputTerminalType)
            opticalOutputTerminal = terminal;

    // The port count has to be set before the loop, because writeOpticalMode refuses ports at or
    // above it. The loop brings the hardware to the SPDIF mode that the cache already holds.
    numOpticalOutputs = product.getNumberOfOpticalOutputs();
    for (int port = 0; port < numOpticalOutputs; ++port)
        setOpticalOutputMode(port, SPDIF);
    numOpticalInputs = product.getNumberOfOpticalInputs();
    for (int port = 0; port < numOpticalInputs; ++port)
        setOpticalInputMode(port, SPDIF);

    if (clockSelector != nullptr)
        clockSelector->addListener(this);
    // A device with a clock of its own for ADAT on the first port needs OPTICAL_1 translated by
    // mode, see getCurrentOpticalClockSource. This is settled before the model starts to listen to
    // the clock sources.
    for (int i = 0; i < device->getNumClockSources(); ++i)
        if (device->getClockSourceAtIndex(static_cast<unsigned int>(i))->getId() == OPTICAL_1_ADAT)
            separateOptical1Clocks = true;
    for (int i = 0; i < device->getNumClockSources(); ++i)
        device->getClockSourceAtIndex(static_cast<unsigned int>(i))->addListener(this);

    // Only reads what the selector has chosen; construction does not switch the clock.
    updateCurrentClockSource();
}

SystemModel::~SystemModel()
{
    for (int i = 0; i < device->getNumClockSources(); ++i)
        device->getClockSourceAtIndex(static_cast<unsigned int>(i))->removeListener(this);
    if (clockSelector != nullptr)
        clockSelector->removeListener(this);
    // Weak references turn null here, before the routing models go, so a holder cannot reach a
    // half-destroyed model through them.
    masterReference.clear();
    listeners.clear();
    inputRouting.clear();
    outputRouting.clear();
}

void SystemModel::addListener(Listener* listener)
{
    if (listener == nullptr)
        return;
    listeners.add(listener);

    // The state goes straight to this listener and not through updateParameter, which would tell
    // the others too. Port modes use the overload with an index and the rest the one without, so a
    // listener needs both to see everything.
    for (int port = 0; port < numOpticalInputs; ++port)
        listener->parameterChanged(OPTICAL_INPUT_MODE, port);
    for (int port = 0; port < numOpticalOutputs; ++port)
        listener->parameterChanged(OPTICAL_OUTPUT_MODE, port);
    for (auto parameter : {CLOCK_STATUS_OPTICAL_1, CLOCK_STATUS_OPTICAL_2, LISTENER_ADDED,
                           PREFERRED_CLOCK_SOURCE, SAMPLE_RATE})
        listener->parameterChanged(parameter);
}

void SystemModel::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void SystemModel::updateParameter(Parameter parameter)
{
    listeners.call([parameter](Listener& l) { l.parameterChanged(parameter); });
}

void SystemModel::updateParameter(Parameter parameter, int index)
{
    listeners.call([parameter, index](Listener& l) { l.parameterChanged(parameter, index); });
}

// For example 44056 leaves a remainder of 56 and becomes 44100, while 48049 leaves 49 and becomes
// 48000. Small measuring differences therefore do not count as a rate change.
void SystemModel::roundSampleRate(unsigned int& rateHz)
{
    const auto remainder = rateHz % 100;
    rateHz -= remainder;
    if (remainder >= 50)
        rateHz += 100;
}

int SystemModel::roundedRate(int rateHz)
{
    // A negative rate would turn into a huge number in the unsigned cast below, so it becomes 0
    // like a missing one.
    if (rateHz <= 0)
        return 0;
    auto rate = static_cast<unsigned int>(rateHz);
    roundSampleRate(rate);
    return static_cast<int>(rate);
}

void SystemModel::setPreferredClockSource(ClockSourceId id)
{
    if (!isClockSourceId(id) || id == preferredClockSource)
        return;
    // Stored first, because selectPreferredClockSource reads the member. The choice is kept even
    // if the source cannot be used yet, and later clock events try it again.
    preferredClockSource = id;
    selectPreferredClockSource();
    updateParameter(PREFERRED_CLOCK_SOURCE);
}

// A port the product lacks reads as RATE_MISMATCH. A port it has but for which no status was ever
// stored, such as a third one, reads as NO_SIGNAL.
int SystemModel::getClockStatus(ClockSource source, int port) const
{
    if (source != OPTICAL_INPUT_PORT || port < 0 || port >= numOpticalInputs)
        return RATE_MISMATCH;
    return static_cast<size_t>(port) < clockStatus.size() ? clockStatus[static_cast<size_t>(port)]
                                                          : NO_SIGNAL;
}

int SystemModel::getOpticalInputMode(int port) const
{
    return port >= 0 && static_cast<size_t>(port) < opticalInputModes.size()
               ? opticalInputModes[static_cast<size_t>(port)]
               : ADAT;
}

int SystemModel::getOpticalOutputMode(int port) const
{
    return port >= 0 && static_cast<size_t>(port) < opticalOutputModes.size()
               ? opticalOutputModes[static_cast<size_t>(port)]
               : ADAT;
}

void SystemModel::setOpticalInputMode(int port, OpticalMode mode)
{
    if (writeOpticalMode(opticalInputTerminal, inputModeSelector, numOpticalInputs, opticalInputModes, port,
                         mode))
        updateParameter(OPTICAL_INPUT_MODE, port);
}

void SystemModel::setOpticalOutputMode(int port, OpticalMode mode)
{
    if (writeOpticalMode(opticalOutputTerminal, outputModeSelector, numOpticalOutputs, opticalOutputModes,
                         port, mode))
        updateParameter(OPTICAL_OUTPUT_MODE, port);
}

// S/PDIF ports sit at fixed offsets of 8 channels, while an ADAT port starts where the port before
// it ended, counted at full ADAT width. At 48000 Hz, S/PDIF on port 0 gives channels 0 and 1 and
// ADAT on port 1 gives 8 to 15. At 96000 Hz two ADAT ports give 0 to 3 and 4 to 7, but S/PDIF on
// port 1 still gives 8 and 9.
bool SystemModel::isDigitalInputAvailable(int digitalChannel) const
{
    const int adatWidth = hostSampleRate <= 48000 ? 8 : 4;
    int running = 0;
    for (int port = 0; port < numOpticalInputs; ++port)
    {
        const bool spdif = getOpticalInputMode(port) == SPDIF;
        const int start = spdif ? 8 * port : running;
        const int width = spdif ? 2 : adatWidth;
        if (digitalChannel >= start && digitalChannel < start + width)
            return true;
        // Advances by the ADAT width even after an S/PDIF port, so channels 2 to 7 of such a port
        // at 48000 Hz are reported as unavailable, not handed to the next port.
        running = start + adatWidth;
    }
    return false;
}

bool SystemModel::isChannelAvailable(VyxTypes::ChannelId channel) const
{
    return channel.type != VyxTypes::DIGITAL_INPUT || isDigitalInputAvailable(channel.index);
}

RoutingModel* SystemModel::getStereoOutputRouting(unsigned int outputChannel) const
{
    // Both channels of a pair lead to the same model: 4 and 5 give pair 2. Past the last pair the
    // result is null.
    const auto pair = outputChannel / 2;
    return pair < outputRouting.size() ? outputRouting[pair].get() : nullptr;
}

int SystemModel::getNumStereoInputs() const
{
    return static_cast<int>(inputRouting.empty() ? outputRouting.size() : inputRouting.size());
}

RoutingModel* SystemModel::getStereoInputRouting(unsigned int channel) const
{
    // A device without an input router shares the output routing, and getNumStereoInputs makes the
    // same choice so that count and lookup agree.
    const auto& routing = inputRouting.empty() ? outputRouting : inputRouting;
    const auto pair = channel / 2;
    return pair < routing.size() ? routing[pair].get() : nullptr;
}

UacLib::UacClockSource* SystemModel::getClockSouceUnit(ClockSourceId id) const
{
    return isClockSourceId(id) ? device->getClockSourceWithId(static_cast<std::uint8_t>(id)) : nullptr;
}

bool SystemModel::isOpticalPort1Spdif() const
{
    return !opticalInputModes.empty() && opticalInputModes.front() == SPDIF;
}

// With separate clocks, OPTICAL_1 (44) becomes 42 in S/PDIF mode and 43 in ADAT mode. Other ids,
// and 44 on a device without clock 43, pass through unchanged.
int SystemModel::getCurrentOpticalClockSource(ClockSourceId id) const
{
    if (id != OPTICAL_1 || !separateOptical1Clocks)
        return id;
    return isOpticalPort1Spdif() ? OPTICAL_1_SPDIF : OPTICAL_1_ADAT;
}

bool SystemModel::clockSampleRateMatchesHost(ClockSourceId id) const
{
    if (id == INTERNAL)
        return true;
    // Stays 0 when the device has no such clock source, and roundedRate leaves 0 as it is.
    int rate = 0;
    if (auto* source = getClockSouceUnit(id))
        source->getSampleRate(rate);
    return roundedRate(rate) == hostSampleRate;
}

void SystemModel::updateCurrentClockSource()
{
    UacLib::UacClockSource* source = nullptr;
    // A result of 0 means success. On failure the last known source is kept.
    if (clockSelector != nullptr && clockSelector->getSelectedClockSource(source) == 0 && source != nullptr)
        currentClockSource = source->getId();
}

void SystemModel::checkCurrentHostSampleRate()
{
    unsigned int rate = 0;
    if (UacLib::ClockManager::getInstance().getCurrentSampleRate(device, rate) != 0)
        return;

    roundSampleRate(rate);
    if (static_cast<int>(rate) == hostSampleRate)
        return;

    // The new rate must be stored before the two calls, since both compare the clocks with it.
    // Listeners may thus hear of a port's status before they hear SAMPLE_RATE, but getSampleRate
    // already gives the new value.
    hostSampleRate = static_cast<int>(rate);
    checkClockStatus();
    selectPreferredClockSource();
    updateParameter(SAMPLE_RATE);
}

void SystemModel::setPortStatus(size_t port, int status, Parameter notification)
{
    if (port >= clockStatus.size())
        clockStatus.resize(port + 1, LOCKED);
    // Listeners hear only real changes, so checkClockStatus can run on every event without
    // flooding them.
    if (clockStatus[port] == status)
        return;
    clockStatus[port] = status;
    updateParameter(notification);
}

void SystemModel::checkClockStatus()
{
    for (int i = 0; i < device->getNumClockSources(); ++i)
    {
        auto* source = device->getClockSourceAtIndex(static_cast<unsigned int>(i));

        bool valid = false;
        // A failed read says nothing about the signal, so the port keeps its last status. The same
        // holds for the rate below.
        if (source->getValidity(valid) != 0)
            continue;
        int status = NO_SIGNAL;
        if (valid)
        {
            int rate = 0;
            if (source->getSampleRate(rate) != 0)
                continue;
            status = roundedRate(rate) == hostSampleRate ? LOCKED : RATE_MISMATCH;
        }

        // Clocks 42 and 43 both describe the first port, and only the one that fits its mode may
        // set the status; otherwise the idle one would overwrite it. The internal clock has no
        // port status and falls to the default.
        switch (source->getId())
        {
        case OPTICAL_1_SPDIF:
            if (isOpticalPort1Spdif())
                setPortStatus(0, status, CLOCK_STATUS_OPTICAL_1);
            break;
        case OPTICAL_1_ADAT:
            if (!isOpticalPort1Spdif())
                setPortStatus(0, status, CLOCK_STATUS_OPTICAL_1);
            break;
        case OPTICAL_1:
            setPortStatus(0, status, CLOCK_STATUS_OPTICAL_1);
            break;
        case OPTICAL_2:
            setPortStatus(1, status, CLOCK_STATUS_OPTICAL_2);
            break;
        default:
            break;
        }
    }
}

void SystemModel::selectOnSelector(int id)
{
    if (clockSelector != nullptr)
        clockSelector->setClockSource(static_cast<std::uint8_t>(id));
}

void SystemModel::selectPreferredClockSource()
{
    // The device knows the first port's clock by its mode-specific id, so the comparison with
    // currentClockSource needs the translated one.
    const int preferred = getCurrentOpticalClockSource(static_cast<ClockSourceId>(preferredClockSource));
    auto* source = device->getClockSourceWithId(static_cast<std::uint8_t>(preferred));

    bool valid = false;
    if (source != nullptr)
        source->getValidity(valid);

    // Staying on a digital clock needs it both valid and at the host's rate: a source that lost its
    // signal may still report the last rate it saw.
    if (preferred == currentClockSource &&
        (preferred == INTERNAL ||
         (valid && clockSampleRateMatchesHost(static_cast<ClockSourceId>(preferred)))))
        return;

    if (source == nullptr)
        return;

    // A valid clock at the wrong rate is not used either. With the host at 48000 and the source at
    // 44100, a device running on a digital clock goes to INTERNAL, and one already there is left
    // alone.
    if (preferred != INTERNAL && !clockSampleRateMatchesHost(static_cast<ClockSourceId>(preferred)))
    {
        if (currentClockSource != INTERNAL)
            selectOnSelector(INTERNAL);
        return;
    }

    // With INTERNAL preferred both branches lead to INTERNAL, as the early return above has dealt
    // with it being current already.
    if (valid)
        selectOnSelector(preferred);
    else if (currentClockSource != INTERNAL)
        selectOnSelector(INTERNAL);
}

void SystemModel::clockSourceChanged(UacLib::UacClockSelector*)
{
    // The selector is read back first, so that the decision rests on what the device now runs on.
    // A change made elsewhere is thereby turned back to the preferred source if that one is
    // usable.
    updateCurrentClockSource();
    selectPreferredClockSource();
}

void SystemModel::sampleRateChanged(UacLib::UacClockSource*)
{
    // This returns early when the host rate is unchanged, yet the source's own rate may have
    // moved, so status and selection are checked again. A source going from 44100 to a host rate
    // of 48000 turns from RATE_MISMATCH to LOCKED here.
    checkCurrentHostSampleRate();
    checkClockStatus();
    selectPreferredClockSource();
}

void SystemModel::validityChanged(UacLib::UacClockSource*)
{
    // Status is told before a switch is requested. When a lost signal returns at the right rate,
    // the selection goes back to the preferred source.
    checkClockStatus();
    selectPreferredClockSource();
}

void SystemModel::pollingTimerCallback()
{
    // A tick only reads the rate unless its rounded value differs from the cached one.
    checkCurrentHostSampleRate();
}
