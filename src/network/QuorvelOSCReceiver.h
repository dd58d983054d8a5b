#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <juce_osc/juce_osc.h>

#include "network/QuorvelOSCMessage.h"
#include "network/QuorvelRemoteCommand.h"

namespace network
{

class MessageClientMap;
class NodeStateManager;

/** Turns received OSC messages (type 47) into QuorvelRemoteCommands and hands each
    to every model registered under an address that the message's pattern matches,
    once per matching registration.

    Runs on the message thread. A malformed message is dropped without a reply. */
class QuorvelOSCReceiver
{
public:
    struct OSCModelAddress
    {
        juce::OSCAddress address;
        int modelIndex = 0;
    };

    /** Everything that listens under OSC addresses. */
    class ListenerWithOSCAddress
    {
    public:
        virtual ~ListenerWithOSCAddress() = default;
        virtual void netMessageReceived(const QuorvelRemoteCommand& command, int modelIndex,
                                        int connectionId) = 0;
    };

    using Handler = std::function<void(const QuorvelRemoteCommand& command, int connectionId)>;

    /** Registers this receiver for type 47 on the map, which must outlive it; the
        registration is withdrawn on destruction, so no message reaches a destroyed receiver. */
    QuorvelOSCReceiver(NodeStateManager& nodeManager, MessageClientMap& messageMap);
    virtual ~QuorvelOSCReceiver();

    /** Adds the registration unless the same listener is registered with an equal address and index. */
    void addListener(ListenerWithOSCAddress* listener, const OSCModelAddress& address);
    /** Removes every registration of the listener. */
    void removeListener(ListenerWithOSCAddress* listener);

    /** Sets the handler of a command, replacing an earlier one. */
    void registerCommandHandler(QuorvelRemoteCommand::Command command, Handler handler);
    /** Adds a handler for "set" requests to address + "/" + parameter name; the first one per address stays.
     */
    void registerSetMsgHandler(const juce::OSCAddress& address, Handler handler);
    void removeSetMsgHandler(const juce::OSCAddress& address);
    void resetSetMsgHandlers();

    /** Reads the message's bytes as exactly one OSC message and routes it; a bundle is ignored. */
    void handleQuorvelOscMessage(QuorvelOSCMessage& message);
    void callListenersWithAddress(const juce::OSCMessage& message, int connectionId);

    std::size_t getNumRegistrations() const noexcept { return registrations.size(); }

private:
    NodeStateManager& nodeManager;
    MessageClientMap& messageMap;
    std::map<QuorvelRemoteCommand::Command, Handler> commandHandlers;
    std::vector<std::pair<juce::OSCAddress, Handler>> setHandlers;
    std::vector<std::pair<OSCModelAddress, ListenerWithOSCAddress*>> registrations;

    JUCE_DECLARE_NON_COPYABLE(QuorvelOSCReceiver)
};

} // namespace network
