#pragma once

#include <gtest/gtest.h>

#include "app/WorkerThreads.h"
#include "support/MessageLoop.h"

namespace zeltest
{

/** Waits until no update worker runs. The workers read the environment (the cache home, the
    loopback rule, the proxies), and changing it while one reads it is a data race: every test
    that swaps a variable waits here first, both when it sets it and when it puts it back. */
inline void waitForIdleWorkers()
{
    EXPECT_TRUE(runMessageLoopUntil([] { return WorkerThreads::get().getNumRunning() == 0; }))
        << "an update worker is still running";
}

} // namespace zeltest
