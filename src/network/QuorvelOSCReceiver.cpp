/*
 * Takes OSC messages from the message map, decodes them and distributes the resulting commands.
 * handleQuorvelOscMessage() parses the bytes, and callListenersWithAddress() passes the command on
 * in three stages: the handler for its command word, the models with a matching address, and, for
 * a set request, the handlers for the full parameter address. Registrations hold raw pointers, so
 * a listener must call removeListener() before it is destroyed. Removing an entry moves the last
 * one into its place, so registration order is not kept.
 */
#include "network/QuorvelOSCReceiver.h"

#include "network/MessageClientMap.h"
#include "network/NodeStateManager.h"
#include "network/QuorvelOSCInputStream.h"
#include "network/QuorvelOSCPatternMatcher.h"

namespace network
{

QuorvelOSCReceiver::QuorvelOSCReceiver(NodeStateManager& nodes, MessageClientMap& map)
    : nodeManager(nodes), messageMap(map)
{
    // The handler captures this, which is why the destructor has to replace it. The copy is needed
    // because the map delivers a const message and handleQuorvelOscMessage() takes a non-const
    // reference.
    messageMap.registerMessageHandler<QuorvelOSCMessage>(
        [this](const QuorvelOSCMessage& message)
        {
            QuorvelOSCMessage copy(message);
            handleQuorvelOscMessage(copy);
        });
}

QuorvelOSCReceiver::~QuorvelOSCReceiver()
{
    // Nothing may reach a destroyed receiver, whatever the order of destruction around it.
    messageMap.registerMessageHandler<QuorvelOSCMessage>({});
}

void QuorvelOSCReceiver::addListener(ListenerWithOSCAddress* listener, const OSCModelAddress& address)
{
    // A second equal entry would deliver each matching command twice, for example after a model
    // sets the same receiver again.
    for (const auto& [registered, existing] : registrations)
        if (existing == listener && registered.modelIndex == address.modelIndex &&
            registered.address == address.address)
            return;
    registrations.emplace_back(address, listener);
}

void QuorvelOSCReceiver::removeListener(ListenerWithOSCAddress* listener)
{
    for (std::size_t i = 0; i < registrations.size();)
    {
        if (registrations[i].second == listener)
        {
            // The entry moved in from the end has not been looked at yet, so i stays where it is
            // for the next round.
            registrations[i] = std::move(registrations.back());
            registrations.pop_back();
        }
        else
        {
            ++i;
        }
    }
}

void QuorvelOSCReceiver::registerCommandHandler(QuorvelRemoteCommand::Command command, Handler handler)
{
    // An empty handler switches the command's handling off, since the dispatch tests for it before
    // calling.
    commandHandlers[command] = std::move(handler);
}

void QuorvelOSCReceiver::registerSetMsgHandler(const juce::OSCAddress& address, Handler handler)
{
    // Unlike a command handler, an existing entry is not replaced; call removeSetMsgHandler()
    // first to change it.
    for (const auto& entry : setHandlers)
        if (entry.first == address)
            return;
    setHandlers.emplace_back(address, std::move(handler));
}

void QuorvelOSCReceiver::removeSetMsgHandler(const juce::OSCAddress& address)
{
    for (auto& entry : setHandlers)
    {
        if (entry.first == address)
        {
            entry = std::move(setHandlers.back());
            setHandlers.pop_back();
            // Returning at once is required, because pop_back() may invalidate the loop's
            // iterators. One removal is enough, as registration allows a single entry per address.
            return;
        }
    }
}

void QuorvelOSCReceiver::resetSetMsgHandlers()
{
    setHandlers.clear();
}

void QuorvelOSCReceiver::handleQuorvelOscMessage(QuorvelOSCMessage& message)
{
    if (message.getReceivedData() == nullptr)
        return;

    // The try block covers the dispatch as well, so a format error raised there also ends quietly
    // here, possibly after some models have already been called.
    try
    {
        QuorvelOSCInputStream input(message.getReceivedData(),
                                    static_cast<std::size_t>(message.getReceivedSize()));
        const auto element =
            input.readElementWithKnownSize(static_cast<std::size_t>(message.getReceivedSize()));
        if (element.isMessage())
            callListenersWithAddress(element.getMessage(), message.getPortOrConnection());
    }
    catch (const juce::OSCFormatError&)
    {
        // Malformed: dropped without a reply.
    }
}

void QuorvelOSCReceiver::callListenersWithAddress(const juce::OSCMessage& message, int connectionId)
{
    const auto nodeId = nodeManager.getNodeId(connectionId);
    const QuorvelRemoteCommand command(message, nodeId);

    // This runs before the address is compared with anything, so the handler also sees commands
    // that match no model.
    if (auto handler = commandHandlers.find(command.command);
        handler != commandHandlers.end() && handler->second)
        handler->second(command, connectionId);

    const auto pattern = command.address.toString();
    // A model may withdraw registrations while it is called, so the count is read again each time.
    for (std::size_t i = 0; i < registrations.size(); ++i)
    {
        // These references point into the vector. The call below may add or remove registrations
        // and invalidate them, so they must not be used after it.
        const auto& [address, listener] = registrations[i];
        if (listener != nullptr && QuorvelOSCPatternMatcher::matches(pattern, address.address.toString()))
            listener->netMessageReceived(command, address.modelIndex, connectionId);
    }

    if (command.command != QuorvelRemoteCommand::set || command.values.empty() || setHandlers.empty())
        return;

    const auto parameterPattern =
        pattern + "/" +
        juce::String::fromUTF8(command.parameterName.data(), static_cast<int>(command.parameterName.size()));
    // Raises the format error (caught by the caller) when the result is no valid pattern.
    const juce::OSCAddressPattern checked(parameterPattern);
    for (std::size_t i = 0; i < setHandlers.size(); ++i)
        if (setHandlers[i].second &&
            QuorvelOSCPatternMatcher::matches(checked.toString(), setHandlers[i].first.toString()))
            setHandlers[i].second(command, connectionId);
}

} // namespace network
