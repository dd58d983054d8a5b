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
    if (numInputChannels == 0)
        return;
    // A device may report a block size other than what it delivers.
    capturedBlock.store(numSamples, std::memory_order_relaxed);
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
    playing = false;

    if (sampleRateChanged)
        sampleRateChanged(sampleRate);
}

void CaptureAudioSource::prepareToPlay(int samplesPerBlockExpected, double sampleRate)
{
    juce::Logger::writeToLog("CaptureAudioSource::prepareToPlay (" + juce::String(samplesPerBlockExpected) +
                             " " + juce::String(sampleRate));
    expectedPull = juce::jmax(0, samplesPerBlockExpected);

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
    if (!playing.load() && !isPrimed())
    {
        info.clearActiveBufferRegion();
        return;
    }

    const bool popped = buffer.popAudioBlock(info);
    playing = popped;
    if (!popped)
        info.clearActiveBufferRegion();
}

bool CaptureAudioSource::isPrimed() const
{
    const juce::int64 block = capturedBlock.load(std::memory_order_relaxed);
    if (block <= 0)
        return false;
    // The FIFO fills in whole captured blocks up to its size; a short one is primed when it can take no more.
    const juce::int64 reachable = (buffer.getTotalSize() - 1) / block * block;
    return buffer.getNumReady() >= juce::jmin(expectedPull.load() + block, reachable);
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
