/*
 * Sends one encoded command line over a Unix stream socket and tells whether the other end
 * accepted it. send() fixes a single Deadline, then opens a new socket for each attempt until
 * connectTo() succeeds; after that sendAll() and receiveAnswer() settle the result. The sockets do
 * not block, so the waiting is done in waitFor() and in the short sleep between attempts, both
 * bounded by what is left of that deadline.
 */
#include "app/platform/HandOverClient.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/platform/HandOverMessage.h"

namespace quorvel
{

namespace
{

// A fixed end point shared by all steps, so time spent connecting is taken off what sending and
// receiving may use.
class Deadline
{
public:
    explicit Deadline(int milliseconds) : end(juce::Time::getMillisecondCounterHiRes() + milliseconds) {}

    int remainingMs() const
    {
        const auto left = end - juce::Time::getMillisecondCounterHiRes();
        // Adding one keeps a positive remainder from being cut to 0: 0.4 ms left gives 1. Past the
        // end the result is 0, not negative, because poll() takes a negative timeout as waiting
        // forever.
        return left > 0 ? static_cast<int>(left) + 1 : 0;
    }

    bool passed() const { return remainingMs() == 0; }

private:
    const double end;
};

// Owns one descriptor for the length of a scope. Creation can fail and leave -1, which connectTo()
// checks for.
struct Socket
{
    Socket() : descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~Socket()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    // A copy would close the same descriptor twice.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    const int descriptor;
};

// True once a requested event is reported; a hang-up or error without one gives false. After an
// interrupting signal it polls again with the time left worked out anew, so signals cannot stretch
// the wait.
bool waitFor(int descriptor, short events, const Deadline& deadline)
{
    for (;;)
    {
        pollfd entry{descriptor, events, 0};
        const int result = ::poll(&entry, 1, deadline.remainingMs());
        if (result > 0)
            return (entry.revents & events) != 0;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

/** Connected, and to a process of this user's (or the superuser's). */
bool connectTo(const Socket& socket, const sockaddr_un& address, const Deadline& deadline)
{
    if (socket.descriptor < 0)
        return false;
    if (::connect(socket.descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        // A full backlog (EAGAIN) is tried again with a new socket.
        if (errno != EINPROGRESS)
            return false;
        // Becoming writable only means that the pending connect has ended; SO_ERROR tells whether
        // it succeeded.
        int error = 0;
        socklen_t size = sizeof error;
        if (!waitFor(socket.descriptor, POLLOUT, deadline) ||
            ::getsockopt(socket.descriptor, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return false;
    }

    // The kernel supplies these credentials, and they are compared before any of the command line
    // is sent. A mismatch counts as a failed attempt, so send() tries again.
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket.descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           (peer.uid == ::geteuid() || peer.uid == 0);
}

bool sendAll(const Socket& socket, const juce::MemoryBlock& bytes, const Deadline& deadline)
{
    const auto* data = static_cast<const char*>(bytes.getData());
    size_t sent = 0;
    while (sent < bytes.getSize())
    {
        // send() may take only part: if 600 of 1000 bytes go, the next round starts at offset 600.
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the process.
        const auto result = ::send(socket.descriptor, data + sent, bytes.getSize() - sent, MSG_NOSIGNAL);
        if (result > 0)
            sent += static_cast<size_t>(result);
        else if (result < 0 && errno == EINTR)
            continue;
        else if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            if (!waitFor(socket.descriptor, POLLOUT, deadline))
                return false;
        }
        else
            return false;
    }
    return true;
}

bool receiveAnswer(const Socket& socket, const Deadline& deadline)
{
    for (;;)
    {
        std::uint8_t reply = 0;
        const auto result = ::recv(socket.descriptor, &reply, 1, 0);
        if (result == 1)
            return reply == HandOverMessage::acceptedReply;
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        {
            if (!waitFor(socket.descriptor, POLLIN, deadline))
                return false;
            continue;
        }
        // A result of 0 also ends here: the peer closed without answering.
        return false;
    }
}

} // namespace

HandOverClient::Result HandOverClient::send(const juce::File& socketFile, const juce::String& commandLine,
                                            int timeoutMs)
{
    juce::MemoryBlock message;
    if (!HandOverMessage::encode(commandLine, message))
        return Result::tooLong;

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto path = socketFile.getFullPathName();
    // The byte count leaves out the terminator, so an equal size is refused too; the zeroed
    // address then supplies the final NUL.
    if (path.getNumBytesAsUTF8() >= sizeof address.sun_path)
        return Result::noAnswer;
    std::memcpy(address.sun_path, path.toRawUTF8(), path.getNumBytesAsUTF8());

    const Deadline deadline(timeoutMs);
    // The body runs before the deadline is tested, so even a timeout of 0 gets one attempt. Only
    // connecting is repeated: sending again after a lost answer could deliver the same line twice.
    do
    {
        Socket socket;
        if (connectTo(socket, address, deadline))
            return sendAll(socket, message, deadline) && receiveAnswer(socket, deadline) ? Result::delivered
                                                                                         : Result::noAnswer;
        juce::Thread::sleep(juce::jmin(20, deadline.remainingMs()));
    } while (!deadline.passed());

    return Result::noAnswer;
}

} // namespace quorvel
