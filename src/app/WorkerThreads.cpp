#include "app/WorkerThreads.h"

#include <juce_core/juce_core.h>

WorkerThreads& WorkerThreads::get()
{
    static WorkerThreads instance;
    return instance;
}

WorkerThreads::WorkerThreads()
{
    // The web streams' library keeps statics of its own that the workers use until they are
    // joined in the destructor: making one stream here builds them before this object, so they
    // are destroyed after it.
    juce::WebInputStream warmUp(juce::URL("http://127.0.0.1/"), false);
}

WorkerThreads::~WorkerThreads()
{
    // A job may start another as it ends (a check that has just begun a download): go round until
    // none is left, or a thread would be destroyed unjoined.
    for (;;)
    {
        std::list<Worker> remaining;
        {
            const std::lock_guard<std::mutex> l(lock);
            remaining.swap(workers);
        }
        if (remaining.empty())
            return;
        for (auto& w : remaining)
            if (w.cancel)
                w.cancel();
        for (auto& w : remaining)
            w.thread.join();
    }
}

void WorkerThreads::start(std::function<void()> job, std::function<void()> cancel)
{
    joinFinished();

    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread(
        [job = std::move(job), finished]() mutable
        {
            job();
            job = nullptr; // what the job holds goes before the thread counts as finished
            *finished = true;
        });

    const std::lock_guard<std::mutex> l(lock);
    workers.push_back({std::move(thread), std::move(finished), std::move(cancel)});
}

int WorkerThreads::getNumRunning() const
{
    const std::lock_guard<std::mutex> l(lock);
    int n = 0;
    for (const auto& w : workers)
        n += *w.finished ? 0 : 1;
    return n;
}

void WorkerThreads::joinFinished()
{
    std::list<Worker> done;
    {
        const std::lock_guard<std::mutex> l(lock);
        for (auto it = workers.begin(); it != workers.end();)
        {
            if (*it->finished)
                done.splice(done.end(), workers, it++);
            else
                ++it;
        }
    }
    for (auto& w : done)
        w.thread.join();
}
