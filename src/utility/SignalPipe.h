#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

namespace utility
{

/** Signals as messages: the handler only writes the signal's number to a pipe, and the message
    loop reads it and calls the receiver there. Catching starts at construction, so a signal that
    comes before the message loop runs waits in the pipe. A signal is caught by one pipe at a time:
    a later pipe leaves alone the signals an earlier one still holds. A burst of one signal arriving
    before the loop reads the pipe is delivered once. */
class SignalPipe
{
public:
    using Receiver = std::function<void(int signalNumber)>;

    /** Catches the signals, except those of keptIgnored that the process was started ignoring
        (a hang-up under nohup stays ignored, as the user asked). */
    SignalPipe(std::initializer_list<int> signalNumbers, std::initializer_list<int> keptIgnored = {});
    /** Puts the signals' previous handling back. */
    ~SignalPipe();

    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    /** Whether this signal now comes through this pipe. */
    bool isCatching(int signalNumber) const;

    /** Hands each caught signal to the receiver through the message loop from now on, in the
        order the signals were given. A handler put in place of ours since construction gives way
        to ours again. */
    void start(Receiver receiver);

private:
    struct Impl;
    std::shared_ptr<Impl> impl;
};

} // namespace utility
