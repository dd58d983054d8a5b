#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include <juce_core/juce_core.h>

#include "network/QuorvelOSCMessage.h"

namespace network
{

class NetworkController;

/** Sends what the OSC models produce.

    Parameter updates are coalesced, one pending value per full parameter address
    (the last value wins), and paced: every 30 ms at most 8 of them go out as
    address, "set", name, value, to every connected peer (or to the connection set
    with setConnectionId). The oldest pending address goes first, and a newer value
    keeps its address's place in line, so a parameter that changes all the time
    never holds the others back.

    One thread paces the updates for the sender's whole life; it sleeps while
    nothing is pending. Pending entries are taken under the lock and sent after it
    is released. With Pacing::manual no thread runs and the owner calls
    sendPendingUpdates() itself, one call per tick.

    "info" replies and commands are sent at once, to one connection. A message
    that cannot be encoded or sent (an update above the message limit, say) is
    dropped; nothing leaves this class as an exception. */
class QuorvelOSCSender : private juce::Thread
{
public:
    enum class Pacing
    {
        ownThread,
        manual
    };

    struct OSCValueUpdate
    {
        juce::var value;
    };

    static constexpr int tickIntervalMs = 30;
    static constexpr std::size_t maxUpdatesPerTick = 8;
    /** The connection ID that sends updates to every connected peer. */
    static constexpr int allConnections = -1;

    explicit QuorvelOSCSender(NetworkController& controller, Pacing pacing = Pacing::ownThread);
    ~QuorvelOSCSender() override;

    /** Any thread. Queues the value for the full address, e.g. "/input/analogue01/gain". */
    void parameterValueChanged(const std::string& fullAddress, const juce::var& value);

    /** One tick: sends up to maxUpdatesPerTick of the oldest pending updates and
        returns how many are still pending. */
    std::size_t sendPendingUpdates();

    /** Sends address, "info", name, label, minimum, maximum, step to one connection. */
    void sendParameterInfo(const juce::String& address, const juce::String& parameterName,
                           const juce::String& label, const juce::var& minimum, const juce::var& maximum,
                           const juce::var& step, int connectionId);
    /** Sends address, "info", model name to one connection. */
    void sendModelTreeInfo(const juce::String& address, const juce::String& modelName, int connectionId);
    /** Sends address, command word to one connection. */
    void sendCommand(const juce::String& command, const juce::String& address, int connectionId);

    /** Where updates go: allConnections, or one connection ID. */
    void setConnectionId(int connectionId);

    std::size_t getNumPendingUpdates() const;

protected:
    /** Hands one encoded-to-be message to the network controller. */
    virtual void sendOSCMessage(const QuorvelOSCMessage& message, int scheme, int argument);

    /** Ends the pacing thread; a subclass that overrides sendOSCMessage calls it in its destructor. */
    void stopPacing();

private:
    struct PendingUpdate
    {
        std::string fullAddress;
        OSCValueUpdate update;
    };

    void run() override;
    bool trySend(const QuorvelOSCMessage& message, int scheme, int argument) noexcept;
    void sendUpdate(const PendingUpdate& pending, int connection) noexcept;

    NetworkController& controller;
    juce::CriticalSection lock;
    std::list<PendingUpdate> pendingInOrder;
    std::unordered_map<std::string, std::list<PendingUpdate>::iterator> pendingByAddress;
    int connectionId = allConnections;

    JUCE_DECLARE_NON_COPYABLE(QuorvelOSCSender)
};

} // namespace network
