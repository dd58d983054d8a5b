#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include <juce_core/juce_core.h>

#include "network/IMessageDispatcher.h"
#include "network/NetworkMessage.h"
#include "network/SocketHandle.h"

namespace network
{

/** Receives datagrams on its own thread and hands each one, whole or cut to the
    buffer capacity, to a dispatcher. A received datagram's port-or-connection is
    NetworkMessage::datagramConnectionId. */
class UDPServer : private juce::Thread
{
public:
    explicit UDPServer(std::uint32_t bufferCapacity);
    ~UDPServer() override;

    /** Binds a new socket to the port (0: chosen by the system) and, when that
        succeeds, starts the thread delivering into the dispatcher. */
    bool start(int port, IMessageDispatcher* dispatcher);
    /** Stops the thread, waiting for it to end, and closes the socket; only while running. */
    void stop();

    int getBoundPort() const;

    /** Multicast membership; nothing in the application uses it. */
    bool joinGroup(const juce::String& group);
    bool leaveGroup(const juce::String& group);

private:
    void run() override;
    bool changeMembership(const juce::String& group, bool join);

    std::atomic<bool> running{false};
    NetworkMessage receiveMessage;
    std::atomic<IMessageDispatcher*> dispatcher{nullptr};
    mutable std::mutex socketMutex;
    SocketHandle socket;
    int socketFd = -1;
};

} // namespace network
