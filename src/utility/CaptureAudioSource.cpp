#include "utility/CaptureAudioSource.h"

#include <limits>

namespace utility
{

CaptureAudioSource::CaptureAudioSource() = default;

CaptureAudioSource::~CaptureAudioSource() = default;

void CaptureAudioSource::assignSampleRateChangedCallback(std::function<void(double)> callback)
{
    sampleRateChanged = std::move(callback);
}

void CaptureAudioSource::audioDeviceIOCallbackWithContext(const float* const* inputChannelData,
                                                          int numInputChannels, float* const*, int,
                                                          int numSamples,
                                                          const juce::AudioIODeviceCallbackContext&)
{
    if (numInputChannels != 0)
        buffer.pushAudioBlock(inputChannelData, numInputChannels, numSamples);
}

void CaptureAudioSource::audioDeviceAboutToStart(juce::AudioIODevice* device)
{
    deviceBlockSize = device->getCurrentBufferSizeSamples();
    inputChannelCount = device->getActiveInputChannels().countNumberOfSetBits();
    const double sampleRate = device->getCurrentSampleRate();

    juce::Logger::writeToLog("audioDeviceAboutToStart inputs " + juce::String(inputChannelCount) +
                             " bufferSize = " + juce::String(deviceBlockSize) +
                             " Sample Rate = " + juce::String(sampleRate));

    fifoSize = juce::jmax(fifoSize, 3 * deviceBlockSize);
    buffer.resize(inputChannelCount, fifoSize);

    if (sampleRateChanged)
        sampleRateChanged(sampleRate);
}

void CaptureAudioSource::prepareToPlay(int samplesPerBlockExpected, double sampleRate)
{
    juce::Logger::writeToLog("CaptureAudioSource::prepareToPlay (" + juce::String(samplesPerBlockExpected) +
                             " " + juce::String(sampleRate));

    // Before the input device has ever started its block size is unknown: the
    // FIFO size is left as it is.
    if (deviceBlockSize <= 0)
        return;

    // Room for one pull of the playback side in whole device blocks, plus the
    // block that may arrive while it waits.
    const juce::int64 block = deviceBlockSize;
    const juce::int64 expected = juce::jmax(0, samplesPerBlockExpected);
    const juce::int64 roundedUp = (expected + block - 1) / block * block;
    const juce::int64 wanted = juce::jmax(3 * block, roundedUp + juce::jmin(block, expected));
    fifoSize = (int)juce::jmin(wanted, (juce::int64)std::numeric_limits<int>::max());
}

void CaptureAudioSource::releaseResources()
{
    juce::Logger::writeToLog("CaptureAudioSource::releaseResources");
}

void CaptureAudioSource::getNextAudioBlock(const juce::AudioSourceChannelInfo& info)
{
    if (!buffer.popAudioBlock(info))
        info.clearActiveBufferRegion();
}

void CaptureAudioSource::audioDeviceStopped()
{
    juce::Logger::writeToLog("audioDeviceStopped");
}

void CaptureAudioSource::audioDeviceError(const juce::String& errorMessage)
{
    juce::Logger::writeToLog(errorMessage);
}

} // namespace utility
