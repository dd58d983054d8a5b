#pragma once

#include <functional>

namespace zeltest
{

/** Generous: a loaded machine under the sanitizers can hold the message loop for seconds, and a wait
    ends as soon as what it waits for has happened. */
constexpr int defaultTimeoutMs = 30000;

/** Runs the message loop until the predicate holds or the time-out passes; returns the predicate. */
bool runMessageLoopUntil(const std::function<bool()>& predicate, int timeoutMs = defaultTimeoutMs);

/** Runs the message loop until every message posted before the call has been delivered; false if
    that took longer than the time-out. */
bool deliverPostedMessages(int timeoutMs = defaultTimeoutMs);

/** Runs the message loop for the given time. */
void runMessageLoopFor(int milliseconds);

} // namespace zeltest
