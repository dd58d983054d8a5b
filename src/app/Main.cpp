#include <atomic>
#include <csignal>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{

std::atomic<bool> terminateRequested{false};

void onTerminate(int)
{
    terminateRequested = true;
}

/** Starts and idles on the message loop; SIGTERM quits like SIGINT. */
class ZelApplication : public juce::JUCEApplication, private juce::Timer
{
public:
    const juce::String getApplicationName() override { return "ZEL"; }
    const juce::String getApplicationVersion() override { return ZEL_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise(const juce::String&) override
    {
        std::signal(SIGTERM, onTerminate);
        startTimer(100);
    }

    void shutdown() override { stopTimer(); }

private:
    // A signal handler may only set a flag; the quit itself happens on the message thread.
    void timerCallback() override
    {
        if (terminateRequested)
            quit();
    }
};

} // namespace

START_JUCE_APPLICATION(ZelApplication)
