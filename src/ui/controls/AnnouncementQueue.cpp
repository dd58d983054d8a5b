/*
 * Collects pending announcements and releases them one per timer tick. The add methods store or
 * overwrite an entry and then arm the timer, which has an effect only when the queue is idle. Each
 * tick tries outputs first, then switches, values and generic texts, and the queue returns to idle
 * on a tick that finds nothing.
 */
#include "ui/controls/AnnouncementQueue.h"

#include <algorithm>

#include "ui/controls/AnnouncementSink.h"

namespace
{

template <typename Entries> auto findEntry(Entries& entries, const juce::String& text)
{
    return std::find_if(entries.begin(), entries.end(),
                        [&text](const auto& entry) { return entry.first == text; });
}

// Overwriting keeps the entry's place in the list. Entries are not removed after being spoken,
// only marked as not pending, so a name keeps its turn for good.
template <typename Entries, typename Value>
void setEntry(Entries& entries, const juce::String& text, Value value)
{
    auto entry = findEntry(entries, text);
    if (entry == entries.end())
        entries.emplace_back(text, std::move(value));
    else
        entry->second = std::move(value);
}

} // namespace

// A negative count is raised to 0 before the cast, which would otherwise turn it into a huge size.
AnnouncementQueue::AnnouncementQueue(int numOutputs) : outputs(static_cast<size_t>(std::max(numOutputs, 0)))
{
}

AnnouncementQueue::~AnnouncementQueue()
{
    stopTimer();
}

// Only the text that wakes an idle queue sets the delay. A mute added just after a gain value
// waits for the rest of that 500 ms, and a value added after a mute does not prolong its 100 ms.
void AnnouncementQueue::arm(int delayMs)
{
    if (state != State::idle)
        return;
    state = State::waitingForFirstTick;
    startTimer(delayMs);
}

void AnnouncementQueue::addToChannelsQueue(int output, float value, bool isMuteChange)
{
    if (output < 0 || output >= getNumOutputs())
        return;

    // Volume and mute share one entry per output, so whichever comes last replaces the other.
    auto& entry = outputs[static_cast<size_t>(output)];
    if (isMuteChange)
        entry = {value != 0.0f ? OutputEntry::Kind::muted : OutputEntry::Kind::unmuted, 0.0f};
    else
        entry = {OutputEntry::Kind::volume, value};
    arm(firstDelayMs);
}

void AnnouncementQueue::addToParametersStateQueue(const juce::String& text,
                                                  const AccessibleParameterState& pending)
{
    updateParameterState(text, pending);
    arm(firstDelayMs);
}

void AnnouncementQueue::addToParametersValueQueue(const juce::String& text, const juce::var& value)
{
    updateParameterValue(text, value);
    arm(firstDelayMs + valueDelayMs);
}

void AnnouncementQueue::addToGenericTextQueue(const juce::String& text)
{
    if (text.isEmpty() || genericTexts.contains(text))
        return;
    genericTexts.add(text);
    arm(firstDelayMs);
}

void AnnouncementQueue::updateParameterState(const juce::String& text,
                                             const AccessibleParameterState& pending)
{
    setEntry(parameterStates, text, pending);
}

void AnnouncementQueue::updateParameterValue(const juce::String& text, const juce::var& value)
{
    setEntry(parameterValues, text, std::optional<juce::var>(value));
}

// The timer is left running; if nothing else is pending, the next tick finds the queue empty and
// makes it idle.
void AnnouncementQueue::clearQueue()
{
    genericTexts.clear();
}

bool AnnouncementQueue::getNextParameterAnnouncement(juce::String& text)
{
    // The scan starts from the top on every call, so an earlier name that changes again goes ahead
    // of later ones still waiting.
    for (auto& [name, pending] : parameterStates)
        if (pending != nothingPending)
        {
            text = name + (pending == on ? " on" : " off");
            pending = nothingPending;
            return true;
        }

    for (auto& [name, pending] : parameterValues)
        if (pending.has_value())
        {
            text = name + " " + pending->toString();
            pending.reset();
            return true;
        }

    if (genericTexts.isEmpty())
        return false;
    text = genericTexts[0];
    genericTexts.removeString(text);
    return true;
}

// Takes the first pending output and at most one neighbour with an equal entry. If outputs 1 to 3
// are all muted, this gives "Output 1 and 2 muted" and, on the next tick, "Output 3 muted". It
// returns true even when not speaking, because an item was used up.
bool AnnouncementQueue::speakNextOutput(bool speaking)
{
    const auto first =
        std::find_if(outputs.begin(), outputs.end(), [](const auto& e) { return e.isPending(); });
    if (first == outputs.end())
        return false;

    const auto index = static_cast<int>(first - outputs.begin());
    // Copied before the slot is cleared, since the comparison and the wording below still need it.
    const auto entry = *first;
    *first = {};

    juce::String text = "Output " + juce::String(index + 1);
    // Neighbours changed alike, as a stereo pair is, make one announcement.
    if (const auto next = std::next(first); next != outputs.end() && *next == entry)
    {
        text << " and " << (index + 2);
        *next = {};
    }

    switch (entry.kind)
    {
    case OutputEntry::Kind::muted:
        text << " muted";
        break;
    case OutputEntry::Kind::unmuted:
        text << " unmuted";
        break;
    case OutputEntry::Kind::volume:
    case OutputEntry::Kind::nothingPending:
        text << " volume " << juce::String(entry.volumeDb);
        break;
    }

    if (speaking)
        AnnouncementSink::get().speak(text, juce::AccessibilityHandler::AnnouncementPriority::medium);
    return true;
}

void AnnouncementQueue::timerCallback()
{
    if (state == State::idle)
        return;
    if (state == State::waitingForFirstTick)
    {
        // Replaces the short first delay with the regular period; the same tick then goes on to
        // speak the first text.
        startTimer(periodMs);
        state = State::running;
    }

    // With nobody listening the queue still drains, one item per tick, so nothing stale is
    // spoken when a screen reader comes back.
    const bool speaking = AnnouncementSink::get().canSpeak();
    if (speakNextOutput(speaking))
        return;

    juce::String text;
    if (getNextParameterAnnouncement(text))
    {
        if (speaking)
            AnnouncementSink::get().speak(text, juce::AccessibilityHandler::AnnouncementPriority::medium);
        return;
    }

    // Reached one period after the last text. Anything added in that gap is picked up by this tick
    // without arming the queue again, which keeps the spacing between texts.
    state = State::idle;
    stopTimer();
}
