#include "app/StateSaver.h"

namespace quorvel
{

StateSaver::StateSaver(std::function<void()> save_) : save(std::move(save_)) {}

StateSaver::~StateSaver()
{
    stopTimer();
}

void StateSaver::changed()
{
    if (!isTimerRunning())
        startTimer(delayMs);
}

void StateSaver::cancel()
{
    stopTimer();
}

void StateSaver::timerCallback()
{
    stopTimer();
    if (save)
        save();
}

} // namespace quorvel
