#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

namespace network
{

/** An owned POSIX socket descriptor with the few calls the transports need.

    Sends always pass MSG_NOSIGNAL, and creating any handle ignores SIGPIPE for
    the process, so a peer that resets never kills the application. */
class SocketHandle
{
public:
    SocketHandle() = default;
    explicit SocketHandle(int descriptor) noexcept : fd(descriptor) {}
    ~SocketHandle() { close(); }

    SocketHandle(SocketHandle&& other) noexcept : fd(other.release()) {}
    SocketHandle& operator=(SocketHandle&& other) noexcept;

    static SocketHandle createDatagram();
    static SocketHandle createStream();

    bool isValid() const noexcept { return fd >= 0; }
    int get() const noexcept { return fd; }
    int release() noexcept;
    void close() noexcept;

    /** Binds to the address text (empty: every interface) and port (0: any); returns success. */
    bool bind(const juce::String& address, int port) const;
    /** The bound local port, -1 when unbound. */
    int getBoundPort() const;

    bool setOption(int level, int option, int value) const;
    bool setNonBlocking() const;

    /** Waits up to the time-out for the descriptor to be readable (or writable);
        1 ready, 0 time-out, -1 error. */
    int waitUntilReady(bool forReading, int timeoutMs) const
    {
        return waitUntilReady(fd, forReading, timeoutMs);
    }
    static int waitUntilReady(int descriptor, bool forReading, int timeoutMs);

    static void ignoreBrokenPipeSignal();

    /** Fills a socket address from the IPv4 address and port. */
    static void makeAddress(const juce::IPAddress& address, int port, void* sockaddrIn);
    static juce::IPAddress addressFrom(const void* sockaddrIn);
    static int portFrom(const void* sockaddrIn);

private:
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE(SocketHandle)
};

} // namespace network
