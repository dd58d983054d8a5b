#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

/** The announcer's texts on their way to the screen reader.

    Keeps only the latest state per output, per switch and per value, drops duplicate texts and
    speaks one text per tick: the first tick 100 ms after it is armed (500 ms when a value armed
    it), then one every 850 ms until nothing is left, when it goes idle. */
class AnnouncementQueue : public juce::Timer
{
public:
    enum AccessibleParameterState : int
    {
        nothingPending = 1,
        on = 4,
        off = 5
    };

    enum class State
    {
        idle,
        waitingForFirstTick,
        running
    };

    static constexpr int firstDelayMs = 100;
    static constexpr int periodMs = 850;
    /** Extra wait before the first tick when a value armed the queue: values come in runs. */
    static constexpr int valueDelayMs = 400;

    explicit AnnouncementQueue(int numOutputs);
    ~AnnouncementQueue() override;

    /** A volume in dB, or for a mute change non-zero for muted; outputs out of range are ignored. */
    void addToChannelsQueue(int output, float value, bool isMuteChange);
    void addToParametersStateQueue(const juce::String& text, const AccessibleParameterState& pending);
    void addToParametersValueQueue(const juce::String& text, const juce::var& value);
    /** Adds the text unless it is pending already. */
    void addToGenericTextQueue(const juce::String& text);

    /** Set or replace a pending state or value without arming the queue. */
    void updateParameterState(const juce::String& text, const AccessibleParameterState& pending);
    void updateParameterValue(const juce::String& text, const juce::var& value);
    /** Drops the pending generic texts. */
    void clearQueue();

    /** Takes the next switch, value or generic text, in that order; false when none is left. */
    bool getNextParameterAnnouncement(juce::String& text);

    void timerCallback() override;

    State getState() const { return state; }
    int getNumOutputs() const { return static_cast<int>(outputs.size()); }
    int getNumGenericTexts() const { return genericTexts.size(); }

private:
    struct OutputEntry
    {
        enum class Kind
        {
            nothingPending,
            muted,
            unmuted,
            volume
        };

        Kind kind = Kind::nothingPending;
        float volumeDb = 0.0f;

        bool isPending() const { return kind != Kind::nothingPending; }
        bool operator==(const OutputEntry& other) const
        {
            return kind == other.kind && (kind != Kind::volume || volumeDb == other.volumeDb);
        }
    };

    void arm(int delayMs);
    bool speakNextOutput(bool speaking);

    State state = State::idle;
    std::vector<OutputEntry> outputs;
    // Kept in the order the texts first came, so announcements come out in that order.
    std::vector<std::pair<juce::String, AccessibleParameterState>> parameterStates;
    std::vector<std::pair<juce::String, std::optional<juce::var>>> parameterValues;
    juce::StringArray genericTexts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AnnouncementQueue)
};
