/*
 * Wraps POSIX IPv4 socket calls around one owned descriptor, where a negative value means there is
 * none. Handles come from the create functions and are then bound, configured and polled; moving
 * one hands over the descriptor, and close() ends it. Failures come back as false or -1 instead of
 * exceptions, and calls on an empty handle fail without reaching the system.
 */
#include "network/SocketHandle.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace network
{

// Without the self-check, moving a handle onto itself would close its own descriptor.
SocketHandle& SocketHandle::operator=(SocketHandle&& other) noexcept
{
    if (this != &other)
    {
        close();
        fd = other.release();
    }
    return *this;
}

// The close-on-exec flag is set as the socket is created, so no child process can inherit it in
// between. If socket() fails, the handle holds -1 and isValid() is false.
SocketHandle SocketHandle::createDatagram()
{
    ignoreBrokenPipeSignal();
    return SocketHandle(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
}

SocketHandle SocketHandle::createStream()
{
    ignoreBrokenPipeSignal();
    return SocketHandle(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

// The caller now owns the descriptor and must close it.
int SocketHandle::release() noexcept
{
    const int result = fd;
    fd = -1;
    return result;
}

void SocketHandle::close() noexcept
{
    if (fd >= 0)
        ::close(fd);
    // Forgetting the number makes a second close() harmless; the system may already have given it
    // to another file.
    fd = -1;
}

bool SocketHandle::bind(const juce::String& address, int port) const
{
    // The range is checked before the 16-bit cast, which would turn 65536 into 0 and bind to any
    // free port.
    if (fd < 0 || port < 0 || port > 65535)
        return false;

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (address.isNotEmpty() && ::inet_pton(AF_INET, address.toRawUTF8(), &local.sin_addr) != 1)
        return false;

    return ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == 0;
}

int SocketHandle::getBoundPort() const
{
    if (fd < 0)
        return -1;
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    // The system reports port 0 for a socket that is not bound yet.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_port == 0)
        return -1;
    return ntohs(local.sin_port);
}

bool SocketHandle::setOption(int level, int option, int value) const
{
    return fd >= 0 && ::setsockopt(fd, level, option, &value, sizeof(value)) == 0;
}

bool SocketHandle::setNonBlocking() const
{
    if (fd < 0)
        return false;
    // The current flags are read first so that setting non-blocking mode keeps the others.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

int SocketHandle::waitUntilReady(int descriptor, bool forReading, int timeoutMs)
{
    if (descriptor < 0)
        return -1;
    pollfd entry{descriptor, static_cast<short>(forReading ? POLLIN : POLLOUT), 0};
    const int result = ::poll(&entry, 1, timeoutMs);
    // A wait interrupted by a signal counts as a time-out, so a polling caller just goes round
    // again.
    if (result < 0)
        return errno == EINTR ? 0 : -1;
    if (result == 0)
        return 0;
    // An error wins even if data is readable. A plain hang-up is not tested here and gives 1, so a
    // reader goes on to see the end of the stream.
    if ((entry.revents & (POLLERR | POLLNVAL)) != 0)
        return -1;
    return 1;
}

void SocketHandle::ignoreBrokenPipeSignal()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

// The target must have room for a sockaddr_in. The address bytes are copied unswapped because both
// sides hold them in network order; the port needs htons.
void SocketHandle::makeAddress(const juce::IPAddress& address, int port, void* sockaddrIn)
{
    auto* target = static_cast<sockaddr_in*>(sockaddrIn);
    std::memset(target, 0, sizeof(sockaddr_in));
    target->sin_family = AF_INET;
    target->sin_port = htons(static_cast<std::uint16_t>(port));
    std::memcpy(&target->sin_addr.s_addr, address.address, 4);
}

juce::IPAddress SocketHandle::addressFrom(const void* sockaddrIn)
{
    const auto* source = static_cast<const sockaddr_in*>(sockaddrIn);
    const auto* bytes = reinterpret_cast<const juce::uint8*>(&source->sin_addr.s_addr);
    return juce::IPAddress(bytes[0], bytes[1], bytes[2], bytes[3]);
}

int SocketHandle::portFrom(const void* sockaddrIn)
{
    return ntohs(static_cast<const sockaddr_in*>(sockaddrIn)->sin_port);
}

} // namespace network
