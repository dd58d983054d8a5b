/*
 * Plays the host's clock settings for an audio device, either from a stored HostDevice or from a
 * simulated interface. The rate and clock source calls go through find, which picks a stored
 * device by product name or else builds a fresh description from the interface's control engine.
 * Writes to a stored device stay in it; writes to a description end with the call, so the setters
 * also send them to the engine, where the next find reads them back. These calls return 0 on
 * success and 2 when the device, name or rate is refused.
 */
#include "usb_device/platform/SimulatedClockManagerImpl.h"

#include <cmath>

#include "usb_device/UsbAudioDevice.h"
#include "usb_device/UsbDevice.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

namespace UacLib
{

namespace
{

constexpr uint8_t rateSelector = 1; // clock source: sampling frequency
constexpr uint8_t pinSelector = 1;  // clock selector: selected pin

// Least significant byte first, as the engine's getIntValue reads it: 48000 is 0xBB80 and becomes
// 80 BB 00 00.
std::vector<uint8_t> le32(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

unsigned int wholeHz(double rate)
{
    // The fraction is cut off, not rounded, so 44100.9 gives 44100; zero, negative, infinite and
    // NaN rates give 0.
    return std::isfinite(rate) && rate > 0.0 ? static_cast<unsigned int>(rate) : 0u;
}

} // namespace

struct SimulatedClockManagerImpl::Found
{
    HostDevice* hostDevice = nullptr; // a host device of its own
    HostDevice description;           // otherwise the interface's, as read now
    SimulatedUsbDeviceImpl* usb = nullptr;
    UsbAudioDevice* audio = nullptr;

    // Without a host device the reference points into this Found and must not outlive it.
    HostDevice& state() { return hostDevice != nullptr ? *hostDevice : description; }
};

std::vector<ClockManagerImplBase::NominalRateRange> SimulatedClockManagerImpl::standardRates()
{
    return {{44100.0, 44100.0}, {48000.0, 48000.0}, {88200.0, 88200.0}, {96000.0, 96000.0}};
}

SimulatedClockManagerImpl::SimulatedClockManagerImpl(bool hostsSimulatedInterfaces_)
    : hostsSimulatedInterfaces(hostsSimulatedInterfaces_)
{
}

SimulatedClockManagerImpl::~SimulatedClockManagerImpl() = default;

SimulatedClockManagerImpl::HostDevice& SimulatedClockManagerImpl::addHostDevice(const juce::String& name)
{
    // Held by pointer so that the returned reference stays good when the vector grows.
    hostDevices.push_back(std::make_unique<HostDevice>());
    hostDevices.back()->name = name;
    return *hostDevices.back();
}

std::optional<SimulatedClockManagerImpl::Found>
SimulatedClockManagerImpl::find(UsbAudioDevice* audio, bool withClockSourceNames) const
{
    auto* usbDevice = audio != nullptr ? audio->getDevice() : nullptr;
    if (usbDevice == nullptr)
        return std::nullopt;

    const auto productName = usbDevice->getProductName();

    // The first device with the name wins, and a match here hides an interface of the same name.
    for (const auto& hostDevice : hostDevices)
        if (hostDevice->name == productName)
            return Found{hostDevice.get(), {}, nullptr, audio};

    if (!hostsSimulatedInterfaces)
        return std::nullopt;

    auto* simulated = dynamic_cast<SimulatedUsbDeviceImpl*>(usbDevice->getPimpl());
    if (simulated == nullptr || simulated->isUnplugged())
        return std::nullopt;

    auto description = describeInterface(*audio, *simulated, withClockSourceNames);
    if (description.name != productName)
        return std::nullopt;
    return Found{nullptr, std::move(description), simulated, audio};
}

SimulatedClockManagerImpl::HostDevice
SimulatedClockManagerImpl::describeInterface(UsbAudioDevice& audio, SimulatedUsbDeviceImpl& usb,
                                             bool withNames)
{
    HostDevice d;
    d.name = usb.getProductName();
    d.hasClockSourceProperty = audio.getNumClockSources() > 0;

    // Names are read only for setClockSource; a source without one is left out and so cannot be
    // chosen.
    for (unsigned int i = 0; withNames && i < static_cast<unsigned int>(audio.getNumClockSources()); ++i)
    {
        auto* source = audio.getClockSourceAtIndex(i);
        const auto name = source->getStringDescriptorString(SimulatedUsbDeviceImpl::languageId);
        if (name.isNotEmpty())
            d.clockSources.push_back({name, source->getId()});
    }

    d.currentClockSource = selectedClockSourceId(audio, usb);
    // Going through uint32_t keeps a rate with the top bit set from turning negative; an id
    // without a rate control reads as 0.
    d.actualRate = static_cast<double>(static_cast<uint32_t>(
        usb.getControlEngine().getIntValue(static_cast<uint8_t>(d.currentClockSource), rateSelector, 0)));
    d.nominalRate = *d.actualRate;
    return d;
}

uint8_t SimulatedClockManagerImpl::selectedClockSourceId(UsbAudioDevice& audio, SimulatedUsbDeviceImpl& usb)
{
    if (auto* selector = audio.getClockSelectorAtIndex(0))
    {
        // The selector's value is one byte, the pin.
        const auto pin = usb.getControlEngine().getIntValue(selector->getId(), pinSelector, 0);
        // Pins count from 1 and the lookup from 0, so pin 2 asks for index 1; pin 0 selects no
        // source and gives id 0.
        return pin >= 1 ? selector->getClockSourceID(static_cast<uint32_t>(pin - 1)) : uint8_t(0);
    }

    auto* only = audio.getClockSourceAtIndex(0);
    return only != nullptr ? only->getId() : uint8_t(0);
}

void SimulatedClockManagerImpl::setInterfaceRate(UsbAudioDevice& audio, SimulatedUsbDeviceImpl& usb,
                                                 unsigned int rateHz)
{
    auto& engine = usb.getControlEngine();
    // The rate goes to every clock source, not just the selected one. A source already at the rate
    // is skipped, and one that refuses the write queues no word, so a word is queued only for a
    // real change.
    for (unsigned int i = 0; i < static_cast<unsigned int>(audio.getNumClockSources()); ++i)
    {
        const auto id = audio.getClockSourceAtIndex(i)->getId();
        if (static_cast<uint32_t>(engine.getIntValue(id, rateSelector, 0)) == rateHz)
            continue;
        if (engine.setValue(id, rateSelector, 0, le32(rateHz)))
            engine.queueStateWord(rateSelector, 0, id);
    }
}

void SimulatedClockManagerImpl::setInterfaceClockSource(UsbAudioDevice& audio, SimulatedUsbDeviceImpl& usb,
                                                        uint32_t id)
{
    auto* selector = audio.getClockSelectorAtIndex(0);
    if (selector == nullptr)
        return; // one clock source only: nothing to switch

    auto& engine = usb.getControlEngine();
    for (uint32_t pinIndex = 0; pinIndex < selector->getNumInputPins(); ++pinIndex)
    {
        if (selector->getClockSourceID(pinIndex) != id)
            continue;

        const auto pin = static_cast<uint8_t>(pinIndex + 1);
        // A word is queued only when the pin differs and the engine stores it, so choosing the
        // current source again stays silent.
        const auto current = engine.getValue(selector->getId(), pinSelector, 0);
        if ((current.empty() || current[0] != pin) &&
            engine.setValue(selector->getId(), pinSelector, 0, {pin}))
            engine.queueStateWord(pinSelector, 0, selector->getId());
        return;
    }
}

int SimulatedClockManagerImpl::setClockSource(UsbAudioDevice* device, const juce::String& name)
{
    auto found = find(device, true);
    if (!found)
        return 2;

    auto& d = found->state();
    juce::Logger::writeToLog("Selecting clock source " + name);
    if (!d.hasClockSourceProperty)
        return 2; // no clock sources to choose from

    for (const auto& source : d.clockSources)
    {
        if (source.name != name)
            continue;

        d.currentClockSource = source.id;
        ++d.clockSourceWrites;
        if (found->usb != nullptr)
            setInterfaceClockSource(*found->audio, *found->usb, source.id);
        return 0;
    }
    return 2;
}

int SimulatedClockManagerImpl::setSampleRate(UsbAudioDevice* device, unsigned int rateHz)
{
    auto found = find(device, false);
    if (!found)
        return 2;

    auto& d = found->state();
    // Checked before any change, so a refused rate leaves the write count and the interface as
    // they were.
    if (!isNominalRate(rateHz, d.nominalRates))
        return 2;

    d.nominalRate = static_cast<double>(rateHz);
    // A device that reports no actual rate must go on reporting none.
    if (d.actualRate)
        d.actualRate = d.nominalRate;
    ++d.nominalRateWrites;

    if (found->usb != nullptr)
        setInterfaceRate(*found->audio, *found->usb, rateHz);
    return 0;
}

int SimulatedClockManagerImpl::getCurrentSampleRate(UsbAudioDevice* device, unsigned int& rateHz) const
{
    auto found = find(device, false);
    if (!found)
        return 2;

    const auto& d = found->state();
    // rateHz is written only on success; the actual rate wins over the nominal one where the
    // device reports it.
    rateHz = wholeHz(d.actualRate ? *d.actualRate : d.nominalRate);
    return 0;
}

} // namespace UacLib
