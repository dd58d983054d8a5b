#include "network/JuceInterprocessConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <juce_events/juce_events.h>

#include "network/MessageDispatcher.h"
#include "network/NetworkInterfaceList.h"

namespace network
{

namespace
{
constexpr int pollIntervalMs = 100;
constexpr std::size_t readChunkSize = 65536;

juce::int64 nowMs()
{
    return static_cast<juce::int64>(juce::Time::getMillisecondCounterHiRes());
}
} // namespace

JuceInterprocessConnection::JuceInterprocessConnection(MadeCallback made, LostCallback lost)
    : Connection(std::move(made), std::move(lost)), juce::Thread("Connection I/O"),
      wakeEvent(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), readBuffer(readChunkSize),
      alive(std::make_shared<std::atomic<bool>>(true))
{
    SocketHandle::ignoreBrokenPipeSignal();
}

JuceInterprocessConnection::~JuceInterprocessConnection()
{
    *alive = false;
    if (isThreadRunning())
    {
        close();
        if (!waitForThreadToExit(closeFlushMs + 2 * pollIntervalMs + 1000))
            stopThread(-1);
    }
}

void JuceInterprocessConnection::adoptSocket(SocketHandle acceptedSocket, const juce::String& hostName)
{
    socket = std::move(acceptedSocket);
    host = hostName;
    receiveMessage.setHost(host);
}

bool JuceInterprocessConnection::connectToSocket(const juce::String& hostName, int port, int timeoutMs)
{
    const juce::IPAddress address(hostName);
    if (address.isIPv6 || address.isNull() || port < 1 || port > 65535)
        return false;
    if (NetworkInterfaceList::isLoopbackOnly() && !NetworkInterfaceList::isLoopbackAddress(address))
        return false;

    auto newSocket = SocketHandle::createStream();
    if (!newSocket.isValid() || !newSocket.setNonBlocking())
        return false;

    sockaddr_in target{};
    SocketHandle::makeAddress(address, port, &target);
    if (::connect(newSocket.get(), reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0)
    {
        if (errno != EINPROGRESS || newSocket.waitUntilReady(false, timeoutMs) != 1)
            return false;
        int error = 0;
        socklen_t length = sizeof(error);
        if (::getsockopt(newSocket.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return false;
    }

    adoptSocket(std::move(newSocket), address.toString());
    return true;
}

void JuceInterprocessConnection::startConnection()
{
    socket.setNonBlocking();
    socket.setOption(IPPROTO_TCP, TCP_NODELAY, 1);
    receiveMessage.setPortOrConnection(getConnectionId());

    // Posted before the thread starts, so it always precedes the lost callback.
    auto token = alive;
    juce::MessageManager::callAsync(
        [this, token]
        {
            if (*token && madeCallback)
                madeCallback(this);
        });

    startThread();
}

bool JuceInterprocessConnection::sendMessage(const NetworkMessage& message)
{
    if (closing || ended || !socket.isValid())
        return false;

    std::vector<std::uint8_t> frame;
    StreamFramer::appendFrame(message.getData(), message.getSize(), frame);
    {
        const std::lock_guard<std::mutex> guard(queueMutex);
        if (queuedBytes + frame.size() > maximumQueuedBytes)
            return false;
        queuedBytes += frame.size();
        outbound.push_back(std::move(frame));
    }
    wake();
    return true;
}

void JuceInterprocessConnection::close()
{
    // The deadline is in place before the I/O thread can see the flag; seen the other way
    // round, the thread would take the unset deadline as passed and drop what is queued.
    juce::int64 unset = 0;
    closeDeadlineMs.compare_exchange_strong(unset, nowMs() + closeFlushMs);
    closing = true;
    wake();
}

void JuceInterprocessConnection::wake()
{
    const std::uint64_t one = 1;
    if (wakeEvent.isValid())
    {
        [[maybe_unused]] const auto written = ::write(wakeEvent.get(), &one, sizeof(one));
    }
}

void JuceInterprocessConnection::run()
{
    try
    {
        runLoop();
    }
    catch (...)
    {
        // A failure on this thread ends the connection, not the process.
    }

    ended = true;
    ::shutdown(socket.get(), SHUT_RDWR);
    postLost();
}

void JuceInterprocessConnection::postLost()
{
    auto token = alive;
    const int id = getConnectionId();
    juce::MessageManager::callAsync(
        [this, token, id]
        {
            if (*token && lostCallback)
                lostCallback(id);
        });
}

void JuceInterprocessConnection::runLoop()
{
    auto lastProgress = nowMs();

    while (!threadShouldExit())
    {
        bool pendingOutput = false;
        {
            const std::lock_guard<std::mutex> guard(queueMutex);
            pendingOutput = !outbound.empty();
        }

        const auto now = nowMs();
        if (closing && (!pendingOutput || now >= closeDeadlineMs))
        {
            // One last write of what the socket takes now: a thread that was kept from
            // running past the deadline has not had its chance to flush yet.
            bool progressed = false;
            if (pendingOutput)
                writeToSocket(progressed);
            return;
        }
        if (!pendingOutput)
            lastProgress = now;
        else if (now - lastProgress > stallTimeoutMs)
            return;

        pollfd entries[2] = {{socket.get(), static_cast<short>(POLLIN | (pendingOutput ? POLLOUT : 0)), 0},
                             {wakeEvent.get(), POLLIN, 0}};
        const int ready = ::poll(entries, 2, pollIntervalMs);
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }

        if ((entries[1].revents & POLLIN) != 0)
        {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto drained = ::read(wakeEvent.get(), &count, sizeof(count));
        }

        const auto events = entries[0].revents;
        if ((events & POLLNVAL) != 0)
            return;
        if ((events & (POLLIN | POLLERR | POLLHUP)) != 0)
        {
            const auto readStart = nowMs();
            if (!readFromSocket())
                return;
            // Time spent waiting for room in the dispatcher is not the peer's stall.
            lastProgress += nowMs() - readStart;
        }
        if ((events & POLLOUT) != 0)
        {
            bool progressed = false;
            if (!writeToSocket(progressed))
                return;
            if (progressed)
                lastProgress = nowMs();
        }
    }
}

bool JuceInterprocessConnection::readFromSocket()
{
    const auto received = ::recv(socket.get(), readBuffer.data(), readBuffer.size(), MSG_DONTWAIT);
    if (received == 0)
        return false; // the peer closed; a frame cut short here is never delivered
    if (received < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;

    // While closing, input is read and dropped, so unread data does not turn the close into a reset.
    if (closing)
        return true;

    const auto status =
        framer.feed(readBuffer.data(), static_cast<std::size_t>(received),
                    [this](const std::uint8_t* body, std::size_t size) { deliverFrame(body, size); });
    return status == StreamFramer::Status::ok;
}

bool JuceInterprocessConnection::writeToSocket(bool& progressed)
{
    for (;;)
    {
        const std::uint8_t* data = nullptr;
        std::size_t remaining = 0;
        {
            const std::lock_guard<std::mutex> guard(queueMutex);
            if (outbound.empty())
                return true;
            data = outbound.front().data() + frontOffset;
            remaining = outbound.front().size() - frontOffset;
        }

        // Only this thread removes from the queue, so the front stays valid outside the lock.
        const auto sent = ::send(socket.get(), data, remaining, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;

        progressed = progressed || sent > 0;
        const std::lock_guard<std::mutex> guard(queueMutex);
        frontOffset += static_cast<std::size_t>(sent);
        queuedBytes -= static_cast<std::size_t>(sent);
        if (frontOffset == outbound.front().size())
        {
            outbound.pop_front();
            frontOffset = 0;
        }
        else
        {
            return true;
        }
    }
}

void JuceInterprocessConnection::deliverFrame(const std::uint8_t* body, std::size_t size)
{
    const std::uint8_t* payload = nullptr;
    std::size_t payloadSize = 0;
    if (!StreamFramer::getPayload(body, size, payload, payloadSize))
        return;

    auto* target = dispatcher.load();
    if (target == nullptr)
        return;

    receiveMessage.setData(payload, payloadSize);
    receiveMessage.setPortOrConnection(getConnectionId());
    // While the dispatcher is full, or holds this connection's share, this thread reads no further,
    // so the peer's own sending slows down instead of its messages being lost.
    target->dispatchWhenRoom(receiveMessage, [this] { return closing || threadShouldExit(); });
    receiveMessage.setSize(0);
}

} // namespace network
