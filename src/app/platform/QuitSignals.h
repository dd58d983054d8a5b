#pragma once

#include <functional>
#include <memory>

namespace quorvel
{

/** SIGTERM, SIGHUP and SIGINT (Ctrl+C) as quit requests: the handler only writes the signal's
    number to a pipe, and the message loop reads it and calls the receiver there. Catching starts
    at construction, so a signal that comes while the application starts up waits in the pipe.
    One at a time. */
class QuitSignals
{
public:
    using Receiver = std::function<void(int signalNumber)>;

    QuitSignals();
    /** Puts the signals' previous handling back. */
    ~QuitSignals();

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    /** Whether this signal now comes through the pipe (SIGHUP stays ignored when the process
        was started ignoring it, as under nohup). */
    bool isCatching(int signalNumber) const;

    /** Hands each caught signal to the receiver through the message loop from now on. A handler
        put in place of ours since construction (the framework's own for SIGINT, which would end
        the loop at once) gives way to ours again. */
    void start(Receiver receiver);

private:
    struct Impl;
    std::shared_ptr<Impl> impl;
};

} // namespace quorvel
