#include "NetworkTestPeers.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

#include "network/NetworkStream.h"

namespace
{
// The network tests never leave loopback, also when the runner is started by hand.
const bool loopbackOnly = []
{
    // The last argument makes setenv replace a value already in the environment.
    return ::setenv("ZEL_NET_LOOPBACK_ONLY", "1", 1) == 0;
}();

// Port and address go in network byte order. Port 0 asks the system to pick a free one when
// binding.
sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool waitReadable(int fd, int timeoutMs)
{
    pollfd entry{fd, POLLIN, 0};
    // A negative time-out would make poll wait for ever, so it becomes 0, which only checks. A
    // closed or failed connection also counts as readable, and the read that follows then reports
    // it; a poll that itself fails counts as not readable.
    return ::poll(&entry, 1, std::max(0, timeoutMs)) > 0;
}
} // namespace

namespace nettest
{

void RecordingDispatcher::dispatch(const network::NetworkMessage& message)
{
    const std::lock_guard<std::mutex> guard(mutex);
    received.push_back(message);
}

// Returns a copy and leaves the list as it is, so a later call sees the same messages again. After
// a time-out it may hold fewer than count, so callers need to check the size.
std::vector<network::NetworkMessage> RecordingDispatcher::waitFor(std::size_t count, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (juce::Time::getMillisecondCounter() < end)
    {
        {
            // The inner scope releases the lock before the sleep; otherwise dispatch() would be
            // blocked for most of the wait.
            const std::lock_guard<std::mutex> guard(mutex);
            if (received.size() >= count)
                return received;
        }
        juce::Thread::sleep(2);
    }
    const std::lock_guard<std::mutex> guard(mutex);
    return received;
}

Bytes encode(const network::BaseMessage& message, std::uint32_t capacity)
{
    network::NetworkMessage buffer(capacity);
    auto stream = network::NetworkStream::forWriting(buffer);
    message.serialise(stream);
    // Copies only the part the stream wrote, not the whole capacity.
    return Bytes(buffer.getData(), buffer.getData() + stream.getTotalSize());
}

network::NetworkMessage makeReceived(const Bytes& bytes, network::TransportKind kind, int portOrConnection,
                                     const juce::String& host)
{
    network::NetworkMessage message(static_cast<std::uint32_t>(bytes.size()), kind);
    message.setData(bytes.data(), bytes.size());
    message.setPortOrConnection(portOrConnection);
    message.setHost(host);
    return message;
}

bool RecordingDatagramSender::sendDatagram(const juce::IPAddress& destination, int port,
                                           const std::uint8_t* data, std::size_t size)
{
    const std::lock_guard<std::mutex> guard(mutex);
    // Copies the bytes, so the caller may reuse its buffer at once.
    datagrams.push_back({destination, port, Bytes(data, data + size)});
    return true;
}

std::vector<RecordedDatagram> RecordingDatagramSender::take()
{
    const std::lock_guard<std::mutex> guard(mutex);
    // Empties the list in the same locked step, so each datagram is handed out once and none is
    // lost between reading and clearing.
    return std::exchange(datagrams, {});
}

UdpPeer::UdpPeer()
{
    juce::ignoreUnused(loopbackOnly);
    fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    auto address = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    // The bind used port 0, so the port actually given has to be read back from the socket.
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
}

UdpPeer::~UdpPeer()
{
    ::close(fd);
}

void UdpPeer::sendTo(int targetPort, const Bytes& bytes) const
{
    const auto address = loopback(targetPort);
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
}

std::optional<Bytes> UdpPeer::receive(int timeoutMs) const
{
    if (!waitReadable(fd, timeoutMs))
        return std::nullopt;
    // Larger than the biggest UDP payload over IPv4, 65507 bytes, so no datagram is cut short.
    Bytes buffer(70000);
    // Poll can report a datagram that the kernel then drops; without MSG_DONTWAIT the read could
    // block past the time-out. A result of 0 is an empty datagram and is returned as empty bytes,
    // distinct from nothing.
    const auto received = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (received < 0)
        return std::nullopt;
    buffer.resize(static_cast<std::size_t>(received));
    return buffer;
}

TcpPeer::TcpPeer(int port, int receiveBufferBytes)
{
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before connecting, because the TCP window scale is agreed during the handshake. With 0
    // the system's default size stays.
    if (receiveBufferBytes > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof(receiveBufferBytes));
    const auto address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        ::close(fd);
        // Marks the failure for isConnected() and keeps the destructor from closing the descriptor
        // twice.
        fd = -1;
    }
}

TcpPeer::~TcpPeer()
{
    if (fd >= 0)
        ::close(fd);
}

void TcpPeer::sendBytes(const Bytes& bytes) const
{
    std::size_t sent = 0;
    while (sent < bytes.size())
    {
        // One send may take only part of the bytes, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; the default
        // SIGPIPE would end the test process.
        const auto count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += static_cast<std::size_t>(count);
    }
}

void TcpPeer::sendFrame(const Bytes& payload) const
{
    Bytes frame;
    network::StreamFramer::appendFrame(payload.data(), payload.size(), frame);
    sendBytes(frame);
}

Bytes TcpPeer::readBytes(std::size_t n, int timeoutMs) const
{
    Bytes result;
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (result.size() < n)
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= end || !waitReadable(fd, static_cast<int>(end - now)))
            break;
        std::uint8_t buffer[4096];
        // Never asks for more than is still missing, so later bytes stay in the socket. For n =
        // 5000, a first read of 4096 leaves at most 904 for the next.
        const auto count = ::recv(fd, buffer, std::min(sizeof(buffer), n - result.size()), 0);
        if (count <= 0)
            break;
        result.insert(result.end(), buffer, buffer + count);
    }
    return result;
}

std::optional<Bytes> TcpPeer::receiveFrame(int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    // Frames left from an earlier read are returned first, without touching the socket or the
    // time-out.
    while (frames.empty())
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= end || !waitReadable(fd, static_cast<int>(end - now)))
            return std::nullopt;
        std::uint8_t buffer[4096];
        const auto count = ::recv(fd, buffer, sizeof(buffer), 0);
        if (count <= 0)
            return std::nullopt;
        // One read may complete several frames or none. Complete ones queue up for later calls,
        // and a partial one waits in the framer, even across a time-out. Bodies that getPayload()
        // rejects are dropped and the wait continues.
        framer.feed(buffer, static_cast<std::size_t>(count),
                    [this](const std::uint8_t* body, std::size_t size)
                    {
                        const std::uint8_t* payload = nullptr;
                        std::size_t payloadSize = 0;
                        if (network::StreamFramer::getPayload(body, size, payload, payloadSize))
                            frames.emplace_back(payload, payload + payloadSize);
                    });
    }
    auto frame = frames.front();
    frames.erase(frames.begin());
    return frame;
}

// Reads and discards incoming data until the stream ends. A reset counts as closed as well, since
// recv then returns an error.
bool TcpPeer::waitForClose(int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    for (;;)
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= end || !waitReadable(fd, static_cast<int>(end - now)))
            return false;
        std::uint8_t buffer[4096];
        const auto count = ::recv(fd, buffer, sizeof(buffer), 0);
        if (count <= 0)
            return true;
    }
}

void TcpPeer::reset()
{
    // Lingering switched on with a time of 0 makes close drop unsent data and send a reset.
    const linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    ::close(fd);
    // The number may soon belong to another socket, which the destructor would otherwise close.
    fd = -1;
}

} // namespace nettest
