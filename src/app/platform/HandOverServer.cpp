/*
 * Takes one command line per local connection and passes it to the receiver from the message loop.
 * `listenAt` makes the listening socket and `start` hooks it to the loop; until then, connecting
 * senders wait in the kernel's queue. `acceptWaiting` checks each sender's user, `readFrom` feeds
 * the decoder, and `answer` replies, drops the connection and delivers the line. Every connection
 * kept in the map ends in `drop`, by way of a timer if it stays open too long. The loop callbacks
 * hold weak pointers, so one that runs after the server has gone does nothing.
 */
#include "app/platform/HandOverServer.h"

#include <cerrno>
#include <cstring>
#include <map>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <juce_events/juce_events.h>

#include "app/platform/HandOverMessage.h"

namespace quorvel
{

// Must be owned by a shared_ptr, or `shared_from_this` fails. The callback's own locked pointer
// also keeps this object alive when the receiver destroys the server during delivery.
struct HandOverServer::Impl : public std::enable_shared_from_this<Impl>, private juce::Timer
{
    struct Connection
    {
        int descriptor = -1;
        // Set once on accepting; bytes that arrive later do not renew it, so a sender that
        // trickles its message is cut off too.
        juce::uint32 openedAt = 0;
        HandOverMessage::Decoder decoder;
    };

    Impl(int listenerToUse, const juce::File& file) : listener(listenerToUse), socketFile(file) {}

    ~Impl() override
    {
        stopTimer();
        // `drop` erases the entry it is given, so `begin()` moves on and the loop ends.
        while (!connections.empty())
            drop(connections.begin()->second);
        if (started)
            juce::LinuxEventLoop::unregisterFdCallback(listener);
        ::close(listener);
        ::unlink(socketFile.getFullPathName().toRawUTF8());
    }

    void start(Receiver receiverToUse)
    {
        receiver = std::move(receiverToUse);
        // A second call only replaces the receiver, as the listener is already registered.
        if (started)
            return;
        started = true;
        std::weak_ptr<Impl> weak = shared_from_this();
        juce::LinuxEventLoop::registerFdCallback(listener,
                                                 [weak](int)
                                                 {
                                                     if (auto self = weak.lock())
                                                         self->acceptWaiting();
                                                 });
    }

    void acceptWaiting()
    {
        // One wake-up may stand for several waiting senders, so this accepts until the
        // non-blocking listener has none left.
        for (;;)
        {
            const int descriptor = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (descriptor < 0)
            {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return;
            }

            // The kernel recorded these credentials when the sender connected; they do not come
            // from the message.
            ucred peer{};
            socklen_t size = sizeof peer;
            if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
            {
                juce::Logger::writeToLog("Hand-over refused: the sender's user is unknown");
                ::close(descriptor);
                continue;
            }
            if (peer.uid != ::geteuid())
            {
                juce::Logger::writeToLog("Hand-over refused: sent by user " + juce::String(peer.uid) +
                                         ", not this one");
                ::close(descriptor);
                continue;
            }
            // With 8 connections pending, a ninth is closed without the reply byte, which tells
            // its sender that the line was not taken.
            if (connections.size() >= static_cast<size_t>(maximumConnections))
            {
                juce::Logger::writeToLog("Hand-over refused: too many at once");
                ::close(descriptor);
                continue;
            }

            auto connection = std::make_shared<Connection>();
            connection->descriptor = descriptor;
            connection->openedAt = juce::Time::getMillisecondCounter();
            connections[descriptor] = connection;

            std::weak_ptr<Impl> weakSelf = shared_from_this();
            std::weak_ptr<Connection> weakConnection = connection;
            juce::LinuxEventLoop::registerFdCallback(descriptor,
                                                     [weakSelf, weakConnection](int)
                                                     {
                                                         auto self = weakSelf.lock();
                                                         auto c = weakConnection.lock();
                                                         if (self != nullptr && c != nullptr)
                                                             self->readFrom(c);
                                                     });
            // Runs every 2000 / 4 = 500 ms, so a silent sender is dropped roughly 2000 to 2500 ms
            // after it was accepted. A running timer is left alone, since restarting it at each
            // accept would put the check off.
            if (!isTimerRunning())
                startTimer(connectionTimeoutMs / 4);
        }
    }

    void readFrom(const std::shared_ptr<Connection>& connection)
    {
        std::uint8_t buffer[4096];
        for (;;)
        {
            // Reads until the socket is empty. The decoder keeps its place between calls, so a
            // message may arrive in pieces: the longest, 4 + 65536 bytes, takes at least 17 reads
            // of 4096.
            const auto received = ::recv(connection->descriptor, buffer, sizeof buffer, 0);
            if (received > 0)
            {
                const auto state = connection->decoder.append(buffer, static_cast<size_t>(received));
                if (state == HandOverMessage::Decoder::State::invalid)
                {
                    juce::Logger::writeToLog("Hand-over refused: " + connection->decoder.getProblem());
                    drop(connection);
                    return;
                }
                if (state == HandOverMessage::Decoder::State::complete)
                {
                    answer(connection);
                    return;
                }
                continue;
            }
            if (received < 0 && errno == EINTR)
                continue;
            // Nothing more for now; the connection stays in the map and the next data calls this
            // again.
            if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;

            juce::Logger::writeToLog(
                "Hand-over refused: the sender left before its command line was complete");
            drop(connection);
            return;
        }
    }

    void answer(const std::shared_ptr<Connection>& connection)
    {
        const auto commandLine = connection->decoder.getCommandLine();
        const std::uint8_t reply = HandOverMessage::acceptedReply;
        // MSG_NOSIGNAL makes a sender that has gone show up as a failed send rather than a
        // SIGPIPE, which would by default end the application.
        const bool answered = ::send(connection->descriptor, &reply, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
        drop(connection);

        // The sender exits with an error when it hears nothing, so it must not be obeyed either.
        if (!answered)
        {
            juce::Logger::writeToLog("Hand-over dropped: the sender could not be answered");
            return;
        }

        // Last: the receiver may quit the application or destroy this server.
        if (auto deliver = receiver)
            deliver(commandLine);
    }

    // Taken by value: the erase below removes the map's own reference, and the destructor passes
    // that very entry, so a reference parameter would be left dangling.
    void drop(std::shared_ptr<Connection> connection)
    {
        // Unregistered before the close, because the kernel may give the same number to the next
        // descriptor opened.
        juce::LinuxEventLoop::unregisterFdCallback(connection->descriptor);
        ::close(connection->descriptor);
        connections.erase(connection->descriptor);
        if (connections.empty())
            stopTimer();
    }

    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounter();
        std::vector<std::shared_ptr<Connection>> late;
        // The unsigned difference stays right when the millisecond counter wraps: opened at
        // 4294967196 and checked at 1900, it gives 2000.
        for (const auto& [descriptor, connection] : connections)
            if (now - connection->openedAt >= static_cast<juce::uint32>(connectionTimeoutMs))
                late.push_back(connection);
        // Dropped in a second pass, since `drop` erases from the map the first loop walks.
        for (const auto& connection : late)
        {
            juce::Logger::writeToLog("Hand-over refused: the sender sent no complete command line in time");
            drop(connection);
        }
    }

    const int listener;
    const juce::File socketFile;
    Receiver receiver;
    bool started = false;
    std::map<int, std::shared_ptr<Connection>> connections;
};

std::unique_ptr<HandOverServer> HandOverServer::listenAt(const juce::File& socketFile, juce::String& problem)
{
    const auto path = socketFile.getFullPathName();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The byte count leaves out the terminating NUL, so an equal size is refused too: with Linux's
    // 108-byte `sun_path`, 107 bytes fit and the zeroed address supplies the NUL.
    if (path.getNumBytesAsUTF8() >= sizeof address.sun_path)
    {
        problem = path + " is too long a path for a socket";
        return nullptr;
    }
    std::memcpy(address.sun_path, path.toRawUTF8(), path.getNumBytesAsUTF8());

    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
    {
        problem = juce::String("socket: ") + juce::String(std::strerror(errno));
        return nullptr;
    }

    // Left by an instance that ended without cleaning up; we hold the lock, so no one listens there.
    ::unlink(path.toRawUTF8());
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, maximumConnections) != 0)
    {
        // The reason is taken before the close, which may change errno.
        problem = path + ": " + juce::String(std::strerror(errno));
        ::close(listener);
        return nullptr;
    }

    return std::unique_ptr<HandOverServer>(new HandOverServer(std::make_shared<Impl>(listener, socketFile)));
}

HandOverServer::HandOverServer(std::shared_ptr<Impl> implToUse) : impl(std::move(implToUse)) {}

HandOverServer::~HandOverServer() = default;

void HandOverServer::start(Receiver receiver)
{
    impl->start(std::move(receiver));
}

int HandOverServer::getNumPendingConnections() const
{
    return static_cast<int>(impl->connections.size());
}

} // namespace quorvel
