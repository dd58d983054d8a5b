/*
 * Turns model callbacks into short spoken texts. Three models report through parameterChanged()
 * overloads, which filter by halt state and value type, build a text and hand it to the queue,
 * which speaks later. Trimora states are the exception: they go straight to the sink. The halt
 * timer shares one flag with all the overloads, and the queue pointer is checked for null because
 * callbacks may come before it is created or after it is destroyed.
 */
#include "ui/controls/AccessibilityModelAnnouncer.h"

#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"
#include "ui/controls/AnnouncementQueue.h"
#include "ui/controls/AnnouncementSink.h"

AccessibilityModelAnnouncer::AccessibilityModelAnnouncer(QuorvelInterface* interfaceToAnnounce)
    : quorvelInterface(interfaceToAnnounce)
{
    // With a null interface the three model pointers stay null, and each later use of them is
    // behind a null check.
    if (quorvelInterface != nullptr)
    {
        inputControl = quorvelInterface->getInputControlModel();
        outputControl = quorvelInterface->getOutputControlModel();
        if (auto* mixer = quorvelInterface->getMixer())
            monitorController = mixer->getMonitorController();
    }

    // Must come before the first addListener(): a model that reports its values on registration
    // then finds the halted flag set. The queue does not exist yet either, so this call only sets
    // the flag and starts the timer.
    haltAnnouncements(haltMs);
    if (inputControl != nullptr)
        inputControl->addListener(this);
    if (outputControl != nullptr)
        outputControl->addListener(this);
    // The number of outputs is fixed here for the life of the queue; without an output model it is
    // 0 and output changes are ignored.
    queue =
        std::make_unique<AnnouncementQueue>(outputControl != nullptr ? outputControl->getOutputCount() : 0);
    if (monitorController != nullptr)
        monitorController->addListener(this);
}

// Undoes the constructor in reverse order. Input and output callbacks that still arrive after the
// queue is gone return at their null check. The models are called here, so they must outlive this
// object.
AccessibilityModelAnnouncer::~AccessibilityModelAnnouncer()
{
    stopTimer();
    if (monitorController != nullptr)
        monitorController->removeListener(this);
    queue.reset();
    if (outputControl != nullptr)
        outputControl->removeListener(this);
    if (inputControl != nullptr)
        inputControl->removeListener(this);
}

// A further call during a halt restarts the timer, so the halt lasts for the newest time given.
// Only generic texts are dropped: switch states, values and output changes already in the queue
// are still spoken.
void AccessibilityModelAnnouncer::haltAnnouncements(int ms)
{
    startTimer(ms);
    halted = true;
    if (queue != nullptr)
        queue->clearQueue();
}

// The halted flag is not looked at, but a halt that begins while the text is still waiting removes
// it with the other generic texts.
void AccessibilityModelAnnouncer::addGenericAnnouncementToQueue(const juce::String& text)
{
    if (queue != nullptr)
        queue->addToGenericTextQueue(text);
}

void AccessibilityModelAnnouncer::timerCallback()
{
    halted = false;
    // JUCE timers repeat, so this one is stopped to make the halt end once.
    stopTimer();
}

// Every state but stopped and failed counts as active, including successful and values the switch
// does not know. Gain changes therefore stay silent after a success until stopped or failed
// arrives.
void AccessibilityModelAnnouncer::trimoraStateChanged(int state)
{
    // Followed even while halted or unheard: a missed end would silence every gain change after it.
    trimoraActive =
        state != InputControlModel::SOUNDCHECK_STOPPED && state != InputControlModel::SOUNDCHECK_FAILED;

    if (halted || !AnnouncementSink::get().canSpeak())
        return;

    const char* word = nullptr;
    switch (state)
    {
    case InputControlModel::SOUNDCHECK_STOPPED:
        word = "stopped";
        break;
    case InputControlModel::SOUNDCHECK_SET_UP:
        word = "set up";
        break;
    case InputControlModel::SOUNDCHECK_RUNNING:
        word = "running";
        break;
    case InputControlModel::SOUNDCHECK_SUCCESSFUL:
        word = "successful";
        break;
    case InputControlModel::SOUNDCHECK_FAILED:
        word = "failed";
        break;
    default:
        return;
    }
    // Bypasses the queue, so the state is handed over at once and at a higher priority than queued
    // texts.
    AnnouncementSink::get().speak(juce::String("Trimora ") + word,
                                  juce::AccessibilityHandler::AnnouncementPriority::high);
}

void AccessibilityModelAnnouncer::parameterChanged(InputControlModel*,
                                                   InputControlModel::InputControlParameter parameter,
                                                   int channel, const juce::var& value)
{
    if (parameter == InputControlModel::SOUNDCHECK_STATE)
    {
        trimoraStateChanged(static_cast<int>(value));
        return;
    }
    if (halted || queue == nullptr || !AnnouncementSink::get().canSpeak())
        return;

    // Channels count from 0, so channel 0 is "Mic 1". Phantom and mute are generic texts, so on
    // and then off are both spoken. Gain is stored under its name, so a sweep leaves only the
    // latest value; the division drops the fraction, and 2700 becomes 10.
    const auto mic = "Mic " + juce::String(channel + 1);
    if (parameter == InputControlModel::PHANTOM_POWER)
        queue->addToGenericTextQueue(mic + " " + (static_cast<bool>(value) ? "phantom on" : "phantom off"));
    else if (parameter == InputControlModel::MUTE)
        queue->addToGenericTextQueue(mic + " " + (static_cast<bool>(value) ? "muted" : "unmuted"));
    else if (parameter == InputControlModel::GAIN && !trimoraActive)
        // Whole decibels: the device reports 1/256 dB steps.
        queue->addToParametersValueQueue(mic + " gain", static_cast<int>(value) / 256);
}

void AccessibilityModelAnnouncer::parameterChanged(OutputControlModel*,
                                                   OutputControlModel::OutputControlParameter parameter,
                                                   int channel, const juce::var& value)
{
    if (halted || queue == nullptr || !AnnouncementSink::get().canSpeak())
        return;
    if (channel < 0 || channel >= queue->getNumOutputs())
        return;

    // The fraction is kept here, unlike for gain: -2688 gives -10.5. For a mute change the float
    // is only a flag, 1 for muted and 0 for unmuted.
    if (parameter == OutputControlModel::VOLUME)
        queue->addToChannelsQueue(channel, static_cast<float>(static_cast<int>(value)) / 256.0f, false);
    else if (parameter == OutputControlModel::MUTE)
        queue->addToChannelsQueue(channel, static_cast<int>(value) != 0 ? 1.0f : 0.0f, true);
}

void AccessibilityModelAnnouncer::parameterChanged(MonitorControllerModel::Parameter parameter,
                                                   const juce::var& value)
{
    // There is no canSpeak() check here, so these texts enter the queue even with nobody
    // listening, and its ticks discard them.
    if (halted || queue == nullptr)
        return;

    // This parameter arrives as an int, not a bool: 0 is queued as "alt" off and any other number
    // as "alt" on. It has to be handled before the bool check below, which would reject it.
    if (parameter == MonitorControllerModel::MONITOR_OUTPUT && value.isInt())
    {
        queue->addToParametersStateQueue("alt", static_cast<int>(value) != 0 ? AnnouncementQueue::on
                                                                             : AnnouncementQueue::off);
        return;
    }
    if (!value.isBool())
        return;

    juce::String name;
    if (parameter == MonitorControllerModel::CUT)
        name = "cut";
    else if (parameter == MonitorControllerModel::DIM)
        name = "dim";
    else if (parameter == MonitorControllerModel::MONO)
        name = "mono";
    else if (parameter == MonitorControllerModel::POLARITY)
        name = "polarity";
    else if (parameter == MonitorControllerModel::TALKBACK)
        name = "talkback";
    // The name stays empty for parameters not listed above, which are then ignored.
    if (name.isNotEmpty())
        queue->addToParametersStateQueue(name, static_cast<bool>(value) ? AnnouncementQueue::on
                                                                        : AnnouncementQueue::off);
}

// Handles the indexed form of the callback, in which only function key assignments are of
// interest. Index 0 is spoken as "F 1", and a function without a case is not announced. The text
// is generic, so a halt can drop it while it waits.
void AccessibilityModelAnnouncer::parameterChanged(MonitorControllerModel::Parameter parameter, int index,
                                                   const juce::var& value)
{
    if (halted || queue == nullptr || parameter != MonitorControllerModel::FUNCTION_KEY || !value.isInt())
        return;

    const char* mode = nullptr;
    switch (static_cast<int>(value))
    {
    case VyxTypes::FUNCTION_MONO:
        mode = " mono sum";
        break;
    case VyxTypes::FUNCTION_POLARITY:
        mode = " polarity";
        break;
    case VyxTypes::FUNCTION_CUT:
        mode = " cut";
        break;
    case VyxTypes::FUNCTION_DIM:
        mode = " dim";
        break;
    case VyxTypes::FUNCTION_TALKBACK:
        mode = " talkback";
        break;
    case VyxTypes::FUNCTION_MONITOR_OUTPUT:
        mode = " output monitor";
        break;
    default:
        return;
    }
    queue->addToGenericTextQueue("F " + juce::String(index + 1) + " " + mode);
}
