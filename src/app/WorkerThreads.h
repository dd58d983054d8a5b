#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

/** The process-wide owner of the update's worker threads. Whoever starts a job never waits for
    its thread: a job nobody needs any more is cancelled and left to end here, finished threads are
    joined when the next job starts, and every thread still running is cancelled and joined when
    the process ends, so none outlives the statics it uses. */
class WorkerThreads
{
public:
    static WorkerThreads& get();

    /** Runs the job on a thread of its own; `cancel` must make it end soon (it is called at
        shutdown from another thread). */
    void start(std::function<void()> job, std::function<void()> cancel);

    /** Jobs still running. */
    int getNumRunning() const;

    ~WorkerThreads();

private:
    WorkerThreads();

    struct Worker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
        std::function<void()> cancel;
    };

    void joinFinished();

    mutable std::mutex lock;
    std::list<Worker> workers;
};
