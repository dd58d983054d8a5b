/*
 * Keeps a cached sample rate and validity in step with the device. A control notification reads
 * back just the control it names and tells the listeners even if the value is the same, while a
 * polling call reads both and tells them only of a difference. The getters answer from that cache,
 * so they are as fresh as the last successful read. The list of supported rates is fetched
 * separately, on request, and its reply is decoded here byte by byte.
 */
#include "usb_device/UacClockSource.h"

#include <algorithm>

namespace UacLib
{

namespace
{

// Room for the 2-byte count and ten whole subranges: (128 - 2) / 12 = 10.
constexpr uint32_t rangeBufferLength = 128;
// Three 32-bit little-endian values: minimum, maximum, resolution.
constexpr uint32_t subrangeLength = 12;

} // namespace

juce::String UacClockSource::clockTypeToString(uint8_t type)
{
    switch (type)
    {
    case external:
        return "EXTERNAL";
    case internalFixed:
        return "INTERNAL_FIXED";
    case internalVariable:
        return "INTERNAL_VARIABLE";
    case internalProgrammable:
        return "INTERNAL_PROGRAMMABLE";
    default:
        return "INVALID";
    }
}

void UacClockSource::uacControlUpdated(const UacUnitControlId& id)
{
    if (id.controlSelector == clockValiditySelector)
    {
        // Read into a local so that a failed request leaves the cached value and the listeners
        // untouched.
        bool newValidity = false;
        if (sendGetCurRequest(clockValiditySelector, 0, newValidity) != 0)
            return;

        valid = newValidity;
        juce::Logger::writeToLog(juce::String(id.unitId) + " " + getClockTypeString() +
                                 " valid: " + juce::String(valid ? 1 : 0));
        notifyValidity();
    }
    else if (id.controlSelector == samplingFrequencySelector)
    {
        int rate = 0;
        if (sendGetCurRequest(samplingFrequencySelector, 0, rate) != 0)
            return;

        sampleRate = rate;
        juce::Logger::writeToLog(juce::String(id.unitId) + " " + getClockTypeString() + ": " +
                                 juce::String(sampleRate));
        notifySampleRate();
    }
}

void UacClockSource::pollingTimerCallback()
{
    int rate = 0;
    // A failed rate read does not end the poll: the validity below is still asked for.
    if (sendGetCurRequest(samplingFrequencySelector, 0, rate) == 0 && rate != sampleRate)
    {
        sampleRate = rate;
        juce::Logger::writeToLog("Poll " + getClockTypeString() + " SR: " + juce::String(sampleRate));
        notifySampleRate();
    }

    bool newValidity = false;
    if (sendGetCurRequest(clockValiditySelector, 0, newValidity) != 0)
        return;

    if (newValidity != valid)
    {
        valid = newValidity;
        juce::Logger::writeToLog("Poll " + getClockTypeString() +
                                 " validity: " + juce::String(valid ? 1 : 0));
        notifyValidity();
    }
}

int UacClockSource::getSampleRate(int& rateHz) const
{
    rateHz = sampleRate;
    return 0;
}

int UacClockSource::getValidity(bool& isValid) const
{
    isValid = valid;
    return 0;
}

int UacClockSource::setSampleRate(int)
{
    return 7;
}

int UacClockSource::setClockCorrection(float correction)
{
    return sendSetCurRequest(clockCorrectionSelector, 0, correction);
}

int UacClockSource::setClockCorrectionCount(int count)
{
    // Same selector as the float overload; only the type of the value handed on differs.
    return sendSetCurRequest(clockCorrectionSelector, 0, count);
}

int UacClockSource::getSupportedSampleRates(std::vector<RateRange>& rates)
{
    auto request = buildGetRequest(RANGE, samplingFrequencySelector, 0, rangeBufferLength);
    const auto result = sendRequest(request.get());
    if (result != 0)
        return result;

    // The count the device states is believed only as far as the bytes it sent.
    const auto received = std::min(request->getLenDone(), request->getDataLength());
    const auto* bytes = request->getDataPtr();
    // The count is little-endian in the first two bytes; a reply shorter than that counts as no
    // subranges.
    const uint32_t stated = received >= 2 ? static_cast<uint32_t>(bytes[0] | (bytes[1] << 8)) : 0u;
    // Whole subranges that arrived after the count. With 26 bytes received this is (26 - 2) / 12 =
    // 2, so a stated count of 3 still yields two entries.
    const uint32_t available = received >= 2 ? (received - 2) / subrangeLength : 0u;

    // Cleared only once the request has succeeded; a successful reply without a whole subrange
    // therefore leaves an empty list.
    supportedRates.clear();
    for (uint32_t i = 0; i < std::min(stated, available); ++i)
    {
        const auto* subrange = bytes + 2 + i * subrangeLength;
        supportedRates.push_back({juce::ByteOrder::littleEndianInt(subrange),
                                  juce::ByteOrder::littleEndianInt(subrange + 4),
                                  juce::ByteOrder::littleEndianInt(subrange + 8)});
    }

    rates = supportedRates;
    return 0;
}

void UacClockSource::addListener(Listener* listener)
{
    if (listener == nullptr)
        return;

    listeners.add(listener);
    // Both callbacks run before addListener returns, so the listener must be ready to be called.
    // Before the first successful read they report a rate of 0 and not valid.
    listener->sampleRateChanged(this);
    listener->validityChanged(this);
}

void UacClockSource::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void UacClockSource::notifySampleRate()
{
    listeners.call([this](Listener& l) { l.sampleRateChanged(this); });
}

void UacClockSource::notifyValidity()
{
    listeners.call([this](Listener& l) { l.validityChanged(this); });
}

} // namespace UacLib
