#include "app/StateSaver.h"

#include <algorithm>

namespace quorvel
{

StateSaver::StateSaver(std::function<bool()> save_) : save(std::move(save_)) {}

StateSaver::~StateSaver()
{
    stopTimer();
}

void StateSaver::changed()
{
    // While saves fail, a change waits for the next try rather than hurrying it.
    if (!isTimerRunning())
        startTimer(delayMs);
}

void StateSaver::saved(bool succeeded)
{
    stopTimer();
    if (succeeded)
    {
        retryMs = 0;
        return;
    }
    retryMs = retryMs == 0 ? firstRetryMs : std::min(2 * retryMs, longestRetryMs);
    startTimer(retryMs);
}

void StateSaver::timerCallback()
{
    stopTimer();
    saved(save == nullptr || save());
}

} // namespace quorvel
