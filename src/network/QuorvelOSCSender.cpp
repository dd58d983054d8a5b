/*
 * Parameter values wait in a list that keeps their order, with a map from address to list node for
 * finding them; one lock guards both and the target connection. run() sleeps until
 * parameterValueChanged() wakes it, then calls sendPendingUpdates(), which moves a batch out and
 * passes each entry to sendUpdate(). Info replies and commands skip the queue and go to trySend()
 * on the caller's thread. Both paths end in the virtual sendOSCMessage(), so the thread must have
 * stopped before an overriding subclass is gone.
 */
#include "network/QuorvelOSCSender.h"

#include <cmath>

#include "network/NetworkController.h"
#include "network/QuorvelRemoteCommand.h"

namespace network
{

namespace
{
// The view can be a slice with no terminating zero, so the byte count is passed along.
juce::String asString(std::string_view text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}
} // namespace

// The thread may start before a subclass is fully constructed. The queue is still empty then, so
// run() only waits and does not reach the virtual sendOSCMessage().
QuorvelOSCSender::QuorvelOSCSender(NetworkController& networkController, Pacing pacing)
    : juce::Thread("OSC Sender"), controller(networkController)
{
    if (pacing == Pacing::ownThread)
        startThread();
}

QuorvelOSCSender::~QuorvelOSCSender()
{
    stopPacing();
}

// The exit flag is set before notify(), so the woken thread finds it in its loop condition. The -1
// waits without limit instead of killing the thread in the middle of a send. Updates still queued
// are not flushed.
void QuorvelOSCSender::stopPacing()
{
    signalThreadShouldExit();
    notify();
    stopThread(-1);
}

void QuorvelOSCSender::parameterValueChanged(const std::string& fullAddress, const juce::var& value)
{
    bool wasIdle = false;
    {
        const juce::ScopedLock sl(lock);
        auto found = pendingByAddress.find(fullAddress);
        // Overwriting in place needs no wake-up, since a non-empty queue already has a tick
        // coming. Values 0.1, 0.2 and 0.3 set between two ticks leave as one message with 0.3.
        if (found != pendingByAddress.end())
        {
            found->second->update.value = value;
            return;
        }
        wasIdle = pendingInOrder.empty();
        pendingInOrder.push_back({fullAddress, {value}});
        // List iterators stay valid while other nodes come and go, which is what lets the map hold
        // them.
        pendingByAddress.emplace(fullAddress, std::prev(pendingInOrder.end()));
    }
    // Only the step from empty to non-empty needs a wake-up. If the thread has checked the queue
    // but not yet begun to wait, the event stays signalled and its wait returns at once.
    if (wasIdle)
        notify();
}

// With 20 addresses pending, successive calls send 8, 8 and 4 and return 12, 4 and 0. Updates
// queued while the batch is being sent are not in the result.
std::size_t QuorvelOSCSender::sendPendingUpdates()
{
    std::vector<PendingUpdate> batch;
    std::size_t stillPending = 0;
    int target = allConnections;
    {
        const juce::ScopedLock sl(lock);
        batch.reserve(std::min(maxUpdatesPerTick, pendingInOrder.size()));
        while (!pendingInOrder.empty() && batch.size() < maxUpdatesPerTick)
        {
            auto& oldest = pendingInOrder.front();
            // The map entry goes first, while the address string is still intact; the next line
            // moves it away. A value arriving after this batch is taken starts a new entry at the
            // back.
            pendingByAddress.erase(oldest.fullAddress);
            batch.push_back(std::move(oldest));
            pendingInOrder.pop_front();
        }
        stillPending = pendingInOrder.size();
        // Copied under the lock, so the whole batch goes to one target even if setConnectionId()
        // is called meanwhile.
        target = connectionId;
    }

    for (const auto& pending : batch)
        sendUpdate(pending, target);
    return stillPending;
}

void QuorvelOSCSender::sendUpdate(const PendingUpdate& pending, int connection) noexcept
{
    try
    {
        const auto& full = pending.fullAddress;
        // The last slash separates model from parameter: "/input/analogue01/gain" becomes address
        // "/input/analogue01" and name "gain". Text without a slash is dropped.
        const auto slash = full.rfind('/');
        if (slash == std::string::npos)
            return;

        const std::string_view text(full);
        QuorvelOSCMessage message(juce::OSCAddressPattern(asString(text.substr(0, slash))),
                                  asString(quorvel::command::set), asString(text.substr(slash + 1)));
        message.addValue(pending.update.value);

        if (connection == allConnections)
            trySend(message, NetworkController::toAllConnectedExcept, allConnections);
        else
            trySend(message, NetworkController::toConnection, connection);
    }
    catch (const std::exception&)
    {
        // An address that is no valid OSC pattern, or no memory for the message: the update is dropped.
    }
}

bool QuorvelOSCSender::trySend(const QuorvelOSCMessage& message, int scheme, int argument) noexcept
{
    try
    {
        sendOSCMessage(message, scheme, argument);
        return true;
    }
    catch (const std::exception&)
    {
        // Too big for the message limit or otherwise unsendable; this one message is lost.
        return false;
    }
}

void QuorvelOSCSender::sendOSCMessage(const QuorvelOSCMessage& message, int scheme, int argument)
{
    controller.sendMessage(message, scheme, argument);
}

// Building the message is inside the try too, because OSCAddressPattern throws on a malformed
// address before trySend() is reached. This call can overtake a "set" still queued for the same
// parameter.
void QuorvelOSCSender::sendParameterInfo(const juce::String& address, const juce::String& parameterName,
                                         const juce::String& label, const juce::var& minimum,
                                         const juce::var& maximum, const juce::var& step, int connection)
{
    try
    {
        QuorvelOSCMessage message(juce::OSCAddressPattern(address), asString(quorvel::command::info),
                                  parameterName, label);
        message.addValue(minimum);
        message.addValue(maximum);
        message.addValue(step);
        trySend(message, NetworkController::toConnection, connection);
    }
    catch (const std::exception&)
    {
    }
}

void QuorvelOSCSender::sendModelTreeInfo(const juce::String& address, const juce::String& modelName,
                                         int connection)
{
    try
    {
        QuorvelOSCMessage message(juce::OSCAddressPattern(address), asString(quorvel::command::info),
                                  modelName);
        trySend(message, NetworkController::toConnection, connection);
    }
    catch (const std::exception&)
    {
    }
}

void QuorvelOSCSender::sendCommand(const juce::String& command, const juce::String& address, int connection)
{
    try
    {
        QuorvelOSCMessage message(juce::OSCAddressPattern(address), command);
        trySend(message, NetworkController::toConnection, connection);
    }
    catch (const std::exception&)
    {
    }
}

// Entries already queued follow the new target; a batch already taken keeps the old one.
void QuorvelOSCSender::setConnectionId(int newConnectionId)
{
    const juce::ScopedLock sl(lock);
    connectionId = newConnectionId;
}

std::size_t QuorvelOSCSender::getNumPendingUpdates() const
{
    const juce::ScopedLock sl(lock);
    return pendingInOrder.size();
}

void QuorvelOSCSender::run()
{
    auto nextTick = juce::Time::getMillisecondCounterHiRes() + tickIntervalMs;
    bool wasIdle = true;

    while (!threadShouldExit())
    {
        if (getNumPendingUpdates() == 0)
        {
            wasIdle = true;
            // Sleeps until notified, then loops to recheck both the exit flag and the queue, as
            // either may be the reason for waking.
            wait(-1);
            continue;
        }

        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (wasIdle)
        {
            // The first update after a quiet spell goes out one period later, like every later one.
            wasIdle = false;
            nextTick = now + tickIntervalMs;
        }

        if (now < nextTick)
        {
            // Rounded up, because 0.4 ms left would truncate to wait(0) and spin until the tick.
            // An early wake-up only leads to another time check.
            wait(static_cast<int>(std::ceil(nextTick - now)));
            continue;
        }

        sendPendingUpdates();
        // Stepping from the planned time keeps the average period: a tick due at 1030 but run at
        // 1033 plans 1060, not 1063. Run at 1070, it would plan 1060, already past, so 1100 is
        // used.
        nextTick += tickIntervalMs;
        // A late tick does not make the following ones catch up in a burst.
        if (nextTick < now)
            nextTick = now + tickIntervalMs;
    }
}

} // namespace network
