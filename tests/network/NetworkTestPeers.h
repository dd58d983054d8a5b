#pragma once

// Stand-ins for the other end of the wire: raw loopback sockets and a recorder of
// datagrams. Nothing here addresses anything outside 127.0.0.0/8.

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

#include "network/BaseMessage.h"
#include "network/DatagramSender.h"
#include "network/IMessageDispatcher.h"
#include "network/NetworkMessage.h"
#include "network/StreamFramer.h"
#include "support/MessageLoop.h"

namespace nettest
{

using Bytes = std::vector<std::uint8_t>;

/** The bytes of a message as its serialise() writes them. */
Bytes encode(const network::BaseMessage& message, std::uint32_t capacity = 65000);

/** A received-message view of the bytes, as a transport would hand them over. */
network::NetworkMessage makeReceived(const Bytes& bytes,
                                     network::TransportKind kind = network::datagramTransport,
                                     int portOrConnection = network::NetworkMessage::datagramConnectionId,
                                     const juce::String& host = "127.0.0.1");

struct RecordedDatagram
{
    juce::IPAddress destination;
    int port = 0;
    Bytes bytes;
};

/** Keeps every message a transport dispatches, from whichever thread it calls. */
class RecordingDispatcher : public network::IMessageDispatcher
{
public:
    void dispatch(const network::NetworkMessage& message) override;
    /** The messages so far, once there are count of them or the time is up. */
    std::vector<network::NetworkMessage> waitFor(std::size_t count,
                                                 int timeoutMs = zeltest::defaultTimeoutMs);

private:
    std::mutex mutex;
    std::vector<network::NetworkMessage> received;
};

class RecordingDatagramSender : public network::DatagramSender
{
public:
    bool sendDatagram(const juce::IPAddress& destination, int port, const std::uint8_t* data,
                      std::size_t size) override;
    std::vector<RecordedDatagram> take();

private:
    std::mutex mutex;
    std::vector<RecordedDatagram> datagrams;
};

/** A UDP socket on 127.0.0.1 with a port chosen by the system. */
class UdpPeer
{
public:
    UdpPeer();
    ~UdpPeer();
    int getPort() const { return port; }
    void sendTo(int targetPort, const Bytes& bytes) const;
    /** The next datagram, or nothing after the time-out. */
    std::optional<Bytes> receive(int timeoutMs) const;
    /** The next datagram the predicate accepts, skipping others, or nothing after the time-out. */
    template <typename Predicate>
    std::optional<Bytes> receiveMatching(int timeoutMs, Predicate&& predicate) const
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
        for (;;)
        {
            const auto now = juce::Time::getMillisecondCounter();
            if (now >= end)
                return std::nullopt;
            auto datagram = receive(static_cast<int>(end - now));
            if (datagram && predicate(*datagram))
                return datagram;
        }
    }

private:
    int fd = -1;
    int port = 0;
};

/** A TCP client on loopback speaking the framed protocol by hand. */
class TcpPeer
{
public:
    explicit TcpPeer(int port, int receiveBufferBytes = 0);
    ~TcpPeer();
    bool isConnected() const { return fd >= 0; }
    void sendBytes(const Bytes& bytes) const;
    void sendFrame(const Bytes& payload) const;
    /** Reads exactly n bytes, or fewer when the time-out passes or the stream ends. */
    Bytes readBytes(std::size_t n, int timeoutMs) const;
    /** The next frame's payload, or nothing. */
    std::optional<Bytes> receiveFrame(int timeoutMs);
    /** True once the other side has closed (reads end), within the time-out. */
    bool waitForClose(int timeoutMs);
    /** Closes with a reset instead of an orderly shutdown. */
    void reset();

private:
    int fd = -1;
    network::StreamFramer framer;
    std::vector<Bytes> frames;
};

} // namespace nettest
