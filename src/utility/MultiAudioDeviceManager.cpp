/*
 * Carries captured audio to the playback device on demand: player pulls blocks from this object,
 * which pulls them through resampler from captureSource. Each side reports its sample rate
 * separately, and updateResamplingRatio combines the two once both are known. Preparing the
 * playback side also restarts the input device, and every input rate report arms the timer that
 * takes the state snapshot and announces it.
 */
#include "utility/MultiAudioDeviceManager.h"

namespace utility
{

namespace
{
constexpr int snapshotDelayMs = 500;
}

MultiAudioDeviceManager::MultiAudioDeviceManager()
{
    inputDeviceManager.addChangeListener(this);
}

MultiAudioDeviceManager::~MultiAudioDeviceManager()
{
    // Removed before the devices close, so closing them no longer leads to onInputStateChanged.
    inputDeviceManager.removeChangeListener(this);
    shutdownAudio();
    // Comes last because a rate report arriving before the input device is closed would start the
    // timer again.
    stopTimer();
}

juce::String MultiAudioDeviceManager::getPlatformDeviceTypeName(juce::AudioDeviceManager& manager)
{
    // The argument false asks for playback names, so a JACK type listing only inputs still gives
    // ALSA.
    for (auto* type : manager.getAvailableDeviceTypes())
        if (type->getTypeName() == "JACK" && !type->getDeviceNames(false).isEmpty())
            return "JACK";
    return "ALSA";
}

void MultiAudioDeviceManager::setAudioChannels(int numInputChannels, int numOutputChannels,
                                               const juce::XmlElement* inputState,
                                               const juce::XmlElement* outputState)
{
    if (numOutputChannels != 0)
    {
        outputDeviceManager.addAudioCallback(&player);
        const auto error =
            outputDeviceManager.initialise(0, numOutputChannels, outputState, false, {}, nullptr);
        // Without an output nothing would pull the audio, so the input stays closed and the player
        // gets no source.
        if (error.isNotEmpty())
        {
            juce::Logger::writeToLog(error);
            return;
        }
    }

    if (numInputChannels != 0)
    {
        // Assigned before the device opens, so a rate reported during opening is not missed.
        captureSource.assignSampleRateChangedCallback([this](double rate) { inputSampleRateChanged(rate); });
        inputDeviceManager.addAudioCallback(&captureSource);
        const auto error = inputDeviceManager.initialise(numInputChannels, 0, inputState, true, {}, nullptr);
        if (error.isNotEmpty())
        {
            juce::Logger::writeToLog(error);
            return;
        }
    }

    // The output device runs already, so the player prepares this source at once.
    player.setSource(this);
}

void MultiAudioDeviceManager::shutdownAudio()
{
    // Detaching the source first makes the player stop pulling and call releaseResources before
    // either device closes.
    player.setSource(nullptr);
    outputDeviceManager.removeAudioCallback(&player);
    outputDeviceManager.closeAudioDevice();
    inputDeviceManager.removeAudioCallback(&captureSource);
    inputDeviceManager.closeAudioDevice();
}

std::unique_ptr<juce::XmlElement> MultiAudioDeviceManager::createInputDeviceStateXml() const
{
    if (inputStateSnapshot == nullptr)
        return nullptr;
    return std::make_unique<juce::XmlElement>(*inputStateSnapshot);
}

void MultiAudioDeviceManager::inputSampleRateChanged(double newRate)
{
    {
        // The scope ends before updateResamplingRatio takes the same lock: a SpinLock is not
        // re-entrant, so holding it there would hang.
        const juce::SpinLock::ScopedLockType sl(inputRateLock);
        inputSampleRate = newRate;
    }
    updateResamplingRatio();
    juce::Logger::writeToLog("new input sample rate = " + juce::String(newRate));

    stopTimer();
    startTimer(snapshotDelayMs);
}

void MultiAudioDeviceManager::updateResamplingRatio()
{
    double inputRate, outputRate;
    {
        const juce::SpinLock::ScopedLockType outputLock(outputRateLock);
        const juce::SpinLock::ScopedLockType inputLock(inputRateLock);
        inputRate = inputSampleRate;
        outputRate = outputSampleRate;
    }

    // A rate of 0 means that side has not reported yet, and the ratio then stays as it was. An
    // input at 44100 and an output at 48000 give 0.91875 input samples per output sample.
    if (inputRate > 0.0 && outputRate > 0.0)
        resampler.setResamplingRatio(inputRate / outputRate);
}

void MultiAudioDeviceManager::prepareToPlay(int samplesPerBlockExpected, double sampleRate)
{
    {
        const juce::SpinLock::ScopedLockType sl(outputRateLock);
        outputSampleRate = sampleRate;
    }
    juce::Logger::writeToLog("new playback sample rate = " + juce::String(sampleRate));
    updateResamplingRatio();

    // Needs the ratio set above, by which the resampler sizes its buffer and prepares
    // captureSource.
    resampler.prepareToPlay(samplesPerBlockExpected, sampleRate);
    resamplerPrepared = true;

    // The restart resizes the capture FIFO for the new playback block and reports
    // the input rate again.
    restartInputDevice();
}

void MultiAudioDeviceManager::restartInputDevice()
{
    const auto setup = inputDeviceManager.getAudioDeviceSetup();
    if (setup.inputDeviceName.isEmpty() && setup.outputDeviceName.isEmpty())
        return; // never opened: there are no last settings to restart with

    // Closed first because restartLastAudioDevice does nothing while a device is open.
    inputDeviceManager.closeAudioDevice();
    inputDeviceManager.restartLastAudioDevice();
}

void MultiAudioDeviceManager::releaseResources()
{
    resampler.releaseResources();
    resamplerPrepared = false;
}

void MultiAudioDeviceManager::getNextAudioBlock(const juce::AudioSourceChannelInfo& info)
{
    // An output device that reports a block size of 0 never gets its source
    // prepared by the player; the unprepared resampler would divide by its size.
    if (!resamplerPrepared)
    {
        info.clearActiveBufferRegion();
        return;
    }
    resampler.getNextAudioBlock(info);
}

void MultiAudioDeviceManager::timerCallback()
{
    // Makes the timer fire once per rate report; reports in quick succession restart the delay and
    // share one snapshot.
    stopTimer();
    inputStateSnapshot = inputDeviceManager.createStateXml();
    // Told after the snapshot is stored, so a listener calling createInputDeviceStateXml gets the
    // new state.
    inputStateChanged();
}

void MultiAudioDeviceManager::changeListenerCallback(juce::ChangeBroadcaster*)
{
    inputStateChanged();
}

void MultiAudioDeviceManager::inputStateChanged()
{
    if (onInputStateChanged)
        onInputStateChanged();
}

} // namespace utility
