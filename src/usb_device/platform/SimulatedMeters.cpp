/*
 * Computes meter levels and clip flags from the time at which a block is read. create registers
 * the meter blocks of a device's units, and fill looks a block up and writes its values through
 * levelDb and isClipping. Those two are pure functions of group, channel and time, so a level and
 * its clip flag agree without any stored state. Only the block list and the clock are kept, and
 * blocks have to be registered before fill can serve them.
 */
#include "usb_device/platform/SimulatedMeters.h"

#include <cmath>

namespace UacLib
{

namespace
{

constexpr double twoPi = 6.283185307179586;
constexpr double clipWindowMs = 12000.0;
// Start plus length must stay within the window, or the clip would be cut short at its end.
constexpr double clipStartMs = 5000.0;
constexpr double clipLengthMs = 250.0;

// Scrambles the bits so that neighbouring inputs give unrelated results; unsigned overflow wraps
// by design. Zero maps to zero, which is why channelNumber adds 1 to the channel.
uint32_t mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

/** A fixed number in [0, 1) for each channel and purpose. */
double channelNumber(int group, int channel, uint32_t purpose)
{
    const auto seed = mix(static_cast<uint32_t>(group) * 0x9E3779B9U ^
                          mix(static_cast<uint32_t>(channel) + 1U) ^ mix(purpose * 0x85EBCA6BU));
    // The top 24 bits over 2^24, so the largest result is 16777215/16777216 and 1 is not reached.
    return (seed >> 8) / 16777216.0;
}

// 0 dB gives 65535, -3 dB 46395 and -60 dB 66. A level above 0 dB would not fit in 16 bits.
uint16_t meterWord(double db)
{
    return static_cast<uint16_t>(std::lround(65535.0 * std::pow(10.0, db / 20.0)));
}

} // namespace

SimulatedMeters::Mode SimulatedMeters::parseMode(const juce::String& text)
{
    const auto name = text.trim().toLowerCase();
    if (name == "moving")
        return Mode::moving;
    if (name.isNotEmpty() && name != "silence")
        juce::Logger::writeToLog(juce::String(variable) + " \"" + text.trim() +
                                 "\" is neither silence nor moving; the meters stay silent");
    return Mode::silence;
}

SimulatedMeters::Mode SimulatedMeters::modeFromEnvironment()
{
    // Later changes to the environment have no effect, and the initialisation runs once even if
    // several threads arrive together.
    static const Mode mode = parseMode(juce::SystemStats::getEnvironmentVariable(variable, {}));
    return mode;
}

std::unique_ptr<SimulatedMeters> SimulatedMeters::create(const SimulatedDeviceDefinition& definition,
                                                         Mode mode, Clock clock)
{
    if (mode == Mode::silence)
        return nullptr;

    auto meters = std::make_unique<SimulatedMeters>(std::move(clock));
    for (const auto& entity : definition.entities)
    {
        // Two groups per unit: its inputs and its outputs.
        const int inputs = 2 * entity.id;
        // Unit 20 gets groups 40 and 41, and unit 21 would start at 42, so units with different
        // IDs never share a group.
        const int outputs = inputs + 1;
        if (entity.kind == SimulatedEntityKind::mixerUnit)
        {
            meters->addLevels(entity.id, 0, inputs);
            meters->addLevels(entity.id, 1, outputs);
            meters->addClips(entity.id, 2, inputs);
            meters->addClips(entity.id, 3, outputs);
        }
        for (const auto& block : entity.memory)
            meters->addLevels(entity.id, block.offset, inputs);
    }
    return meters;
}

SimulatedMeters::SimulatedMeters(Clock clockToUse) : clock(std::move(clockToUse))
{
    // An empty function would throw when called, so fill can rely on having a clock.
    if (!clock)
        clock = []
        {
            return juce::Time::getMillisecondCounterHiRes();
        };
}

void SimulatedMeters::addLevels(uint8_t unitId, uint16_t offset, int group)
{
    blocks.push_back({unitId, offset, Content::levels, group});
}

void SimulatedMeters::addClips(uint8_t unitId, uint16_t offset, int group)
{
    blocks.push_back({unitId, offset, Content::clips, group});
}

bool SimulatedMeters::fill(uint8_t unitId, uint16_t offset, std::vector<uint8_t>& block) const
{
    // The first entry for a unit and offset wins; a second one for the same pair is not reached.
    for (const auto& b : blocks)
    {
        if (b.unitId != unitId || b.offset != offset)
            continue;

        // Read once per block, so all its channels show the same moment.
        const double now = clock();
        if (b.content == Content::levels)
        {
            // Only whole words are written: a block of 5 bytes gets two channels and its last byte
            // stays as it was.
            for (size_t channel = 0; 2 * channel + 1 < block.size(); ++channel)
            {
                const auto word = meterWord(levelDb(b.group, static_cast<int>(channel), now));
                block[2 * channel] = static_cast<uint8_t>(word & 0xFF);
                block[2 * channel + 1] = static_cast<uint8_t>(word >> 8);
            }
        }
        else
        {
            for (size_t channel = 0; channel < block.size(); ++channel)
                block[channel] = isClipping(b.group, static_cast<int>(channel), now) ? 1 : 0;
        }
        return true;
    }
    return false;
}

// Uses the caller's time, not the clock; a block of clip flags gives an empty result.
std::optional<double> SimulatedMeters::levelAt(uint8_t unitId, uint16_t offset, int channel,
                                               double timeMs) const
{
    for (const auto& b : blocks)
        if (b.unitId == unitId && b.offset == offset && b.content == Content::levels)
            return levelDb(b.group, channel, timeMs);
    return std::nullopt;
}

double SimulatedMeters::levelDb(int group, int channel, double timeMs)
{
    // A clip replaces the moving level and is the one case above loudestDb.
    if (isClipping(group, channel, timeMs))
        return 0.0;

    const double t = timeMs / 1000.0;
    const double phase = channelNumber(group, channel, 1);
    // Between 1.5 and 2.5 beats a second, and below a phrase of about 7 to 20 seconds.
    const double beatsPerSecond = 1.5 + channelNumber(group, channel, 2);
    const double phraseHz = 0.05 + 0.1 * channelNumber(group, channel, 3);

    // A slow swell of the phrase, a struck beat that dies away, and a little shimmer on top.
    const double phrase = 0.5 + 0.5 * std::sin(twoPi * (phraseHz * t + phase));
    const double sinceBeat = beatsPerSecond * t + phase;
    // The fraction of the beat runs from 0 to 1, so the value falls from 1 to about 0.007 before
    // the next strike.
    const double beat = std::exp(-5.0 * (sinceBeat - std::floor(sinceBeat)));
    const double shimmer = 0.5 + 0.5 * std::sin(twoPi * (5.3 * t + 3.0 * phase));
    // The weights add up to 1, so the limit only catches rounding. An x of 0.5 gives -31.5 dB.
    const double x = juce::jlimit(0.0, 1.0, 0.45 * phrase + 0.4 * beat + 0.15 * shimmer);
    return quietestDb + (loudestDb - quietestDb) * x;
}

bool SimulatedMeters::isClipping(int group, int channel, double timeMs)
{
    // About one window in four has a clip, each channel's windows shifted by its phase.
    const double shifted = timeMs + clipWindowMs * channelNumber(group, channel, 1);
    const double window = std::floor(shifted / clipWindowMs);
    const double within = shifted - window * clipWindowMs;
    // Purposes 1 to 3 belong to levelDb, so windows from 0 on draw with 4 and up. The step through
    // int64_t keeps a negative window defined, as a negative double must not be cast straight to
    // unsigned.
    const auto draw = channelNumber(group, channel, 4 + static_cast<uint32_t>(static_cast<int64_t>(window)));
    return draw < 0.25 && within >= clipStartMs && within < clipStartMs + clipLengthMs;
}

} // namespace UacLib
