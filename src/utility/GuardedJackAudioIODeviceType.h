#pragma once

#include <memory>

#include <juce_audio_devices/juce_audio_devices.h>

namespace utility
{

/** The framework's JACK device type, consulted only while a JACK server can be reached; without
    one it lists no devices and opens none. The JACK client library starts a thread of its own for
    every client it is asked for, a failed one included, and gives up waiting for it after about a
    second; on a loaded machine that thread may first run after the library has freed what it runs
    on, and the whole process crashes. Where no server runs there is nothing to list, so the library
    is never asked. */
class GuardedJackAudioIODeviceType : public juce::AudioIODeviceType, private juce::AudioIODeviceType::Listener
{
public:
    explicit GuardedJackAudioIODeviceType(std::unique_ptr<juce::AudioIODeviceType> jackType);
    ~GuardedJackAudioIODeviceType() override;

    /** Whether a JACK server may answer: the socket of a JACK 2 or JACK 1 server of this user (or
        of all users) exists, or that of a PipeWire server, whose own JACK library may stand in for
        the JACK one. */
    static bool isServerReachable();

    void scanForDevices() override;
    juce::StringArray getDeviceNames(bool wantInputNames) const override;
    int getDefaultDeviceIndex(bool forInput) const override;
    int getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override;
    juce::AudioIODevice* createDevice(const juce::String& outputDeviceName,
                                      const juce::String& inputDeviceName) override;

private:
    void audioDeviceListChanged() override;

    std::unique_ptr<juce::AudioIODeviceType> jack;
    // Whether the last scan found a server, and so asked the framework's type.
    bool serverFound = false;

    JUCE_DECLARE_NON_COPYABLE(GuardedJackAudioIODeviceType)
};

} // namespace utility
