#pragma once

#include <atomic>
#include <memory>

#include <juce_core/juce_core.h>

#include "network/IMessageDispatcher.h"
#include "network/NetworkMessage.h"
#include "network/SocketAddress.h"
#include "network/TcpServerDispatcher.h"

namespace network
{

/** A plain TCP server: one listening thread and a pool of up to 8 jobs, each
    serving one socket with messages that carry only the 8-byte message header.
    Nothing in the application constructs it. */
class TcpServer : private juce::Thread
{
public:
    using ListeningCallback = std::function<void(int)>;
    static constexpr int maximumJobs = 8;

    TcpServer();
    ~TcpServer() override;

    /** Listens on the address in the background; the listening callback receives the bound port. */
    void start(const SocketAddress& address, IMessageDispatcher* dispatcher,
               TcpServerDispatcher::ConnectCallback connect,
               TcpServerDispatcher::DisconnectCallback disconnect, ListeningCallback listening);
    void stop();

    /** Connects to the address (1 s time-out) and serves the socket like an accepted one. */
    void connect(const SocketAddress& address);

    /** Writes the message header and the payload; nothing for a null socket. */
    static void send(juce::StreamingSocket* socket, const NetworkMessage& message);
    /** Writes until all bytes are out or an error; returns the count of the last write. */
    static int write(juce::StreamingSocket* socket, const void* data, int numBytes);

private:
    void run() override;
    void accept(std::unique_ptr<juce::StreamingSocket> socket);

    std::atomic<bool> running{false};
    TcpServerDispatcher::ConnectCallback connectCallback;
    TcpServerDispatcher::DisconnectCallback disconnectCallback;
    ListeningCallback listeningCallback;
    IMessageDispatcher* dispatcher = nullptr;
    std::unique_ptr<juce::StreamingSocket> listener;
    SocketAddress listenAddress;
    std::unique_ptr<juce::ThreadPool> pool;
};

} // namespace network
