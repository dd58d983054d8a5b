#include "utility/GuardedJackAudioIODeviceType.h"

#include <atomic>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace utility
{

namespace
{

juce::String environment(const char* name, const juce::String& otherwise)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? juce::String(value) : otherwise;
}

bool isSocket(const juce::String& path)
{
    struct stat info = {};
    return path.isNotEmpty() && ::stat(path.toRawUTF8(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Every manager has a JACK type of its own and scans it again and again: the log hears of a
// missing server once, and again only after one was found meanwhile.
std::atomic<bool> absenceReported{false};

} // namespace

GuardedJackAudioIODeviceType::GuardedJackAudioIODeviceType(std::unique_ptr<juce::AudioIODeviceType> jackType)
    : juce::AudioIODeviceType(jackType->getTypeName()), jack(std::move(jackType))
{
    // Its devices tell their type when their ports change; the managers listen to this one.
    jack->addListener(this);
}

GuardedJackAudioIODeviceType::~GuardedJackAudioIODeviceType()
{
    jack->removeListener(this);
}

bool GuardedJackAudioIODeviceType::isServerReachable()
{
    const juce::String folder = "/dev/shm/";
    const auto server = environment("JACK_DEFAULT_SERVER", "default");
    const bool shared = std::getenv("JACK_PROMISCUOUS_SERVER") != nullptr;

    // Where the JACK libraries connect to their server's request socket.
    const auto jack2 =
        folder + "jack_" + server + (shared ? "" : "_" + juce::String((int)::geteuid())) + "_0";
    const auto jack1 = folder + (shared ? juce::String("jack") : "jack-" + juce::String((int)::getuid())) +
                       "/" + server + "/jack_0";

    auto pipeWire = environment("PIPEWIRE_REMOTE", "pipewire-0");
    if (!pipeWire.startsWithChar('/'))
    {
        const auto runtime = environment("PIPEWIRE_RUNTIME_DIR", environment("XDG_RUNTIME_DIR", {}));
        pipeWire = runtime.isEmpty() ? juce::String() : runtime + "/" + pipeWire;
    }

    return isSocket(jack2) || isSocket(jack1) || isSocket(pipeWire);
}

void GuardedJackAudioIODeviceType::scanForDevices()
{
    serverFound = isServerReachable();
    if (serverFound)
    {
        absenceReported = false;
        jack->scanForDevices();
    }
    else if (!absenceReported.exchange(true))
    {
        juce::Logger::writeToLog("JACK audio is unavailable: no JACK server is running");
    }
}

juce::StringArray GuardedJackAudioIODeviceType::getDeviceNames(bool wantInputNames) const
{
    return serverFound ? jack->getDeviceNames(wantInputNames) : juce::StringArray();
}

int GuardedJackAudioIODeviceType::getDefaultDeviceIndex(bool forInput) const
{
    // The framework's type names its first device; in an empty list that is no device.
    return serverFound ? jack->getDefaultDeviceIndex(forInput) : 0;
}

int GuardedJackAudioIODeviceType::getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const
{
    return serverFound ? jack->getIndexOfDevice(device, asInput) : -1;
}

bool GuardedJackAudioIODeviceType::hasSeparateInputsAndOutputs() const
{
    return jack->hasSeparateInputsAndOutputs();
}

juce::AudioIODevice* GuardedJackAudioIODeviceType::createDevice(const juce::String& outputDeviceName,
                                                                const juce::String& inputDeviceName)
{
    return serverFound ? jack->createDevice(outputDeviceName, inputDeviceName) : nullptr;
}

void GuardedJackAudioIODeviceType::audioDeviceListChanged()
{
    callDeviceChangeListeners();
}

} // namespace utility
