#pragma once

// The world around a firmware check in a test: a release index and images served on 127.0.0.1,
// downloads into a temporary cache, and the update dialogue's waits cut short or ended by the bus.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <juce_cryptography/juce_cryptography.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "app/QuorvelUpdate.h"
#include "app/WindowManager.h"
#include "support/ComponentSearch.h"
#include "support/DfuTiming.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedHttpServer.h"
#include "support/TemporaryFolder.h"
#include "ui/dialogues/FirmwareUpdateDialogue.h"
#include "ui/dialogues/UpdateSourceDialogueWindow.h"

namespace shelltest
{

/** While it lives the release index is this server's "/products.json" (404 until published),
    a fetch gives up only after the shared time-out, firmware downloads land in a temporary cache
    folder, and every update dialogue made waits 5 ms where it would wait a second, and has its
    firmware jobs wait for the simulated bus (zeltest::dfuTiming). */
class FirmwareWorld
{
public:
    FirmwareWorld()
    {
        previousDeadline = QuorvelUpdate::getDeadlineMs();
        QuorvelUpdate::setServerURLs({server.url(indexPath)});
        QuorvelUpdate::setDeadlineMs(zeltest::defaultTimeoutMs);

        timing.stepMs = 5;
        timing.dfu = zeltest::dfuTiming();
        FirmwareUpdateDialogue::setDefaultTimingForTesting(&timing);
    }

    ~FirmwareWorld()
    {
        FirmwareUpdateDialogue::setDefaultTimingForTesting(nullptr);
        QuorvelUpdate::setServerURLs({});
        QuorvelUpdate::setDeadlineMs(previousDeadline);
    }

    /** Publishes one release of the product's firmware with its image at "/fw/<file name>". */
    void publish(const juce::String& productName, int deviceReleaseNumber, const std::vector<uint8_t>& image,
                 const juce::String& fileName = "firmware.img")
    {
        const auto imagePath = "/fw/" + fileName;
        server.setReply(imagePath, {200, std::string(image.begin(), image.end())});

        auto* release = new juce::DynamicObject();
        release->setProperty("version", "9.9." + juce::String(deviceReleaseNumber));
        release->setProperty("device_release_number", deviceReleaseNumber);
        release->setProperty("checksum", juce::MD5(image.data(), image.size()).toHexString());
        auto* binary = new juce::DynamicObject();
        binary->setProperty("url", server.url(imagePath));
        release->setProperty("binary", juce::var(binary));

        auto* component = new juce::DynamicObject();
        component->setProperty("name", "firmware-img");
        component->setProperty("latest_release", juce::var(release));
        auto* product = new juce::DynamicObject();
        product->setProperty("name", productName);
        product->setProperty("components", juce::Array<juce::var>{juce::var(component)});
        auto* index = new juce::DynamicObject();
        index->setProperty("products", juce::Array<juce::var>{juce::var(product)});

        server.setReply(indexPath, {200, juce::JSON::toString(juce::var(index)).toStdString()});
    }

    /** The index keeps the check waiting for the rest of the test (the server's end cuts it short). */
    void stallIndex()
    {
        zeltest::ScriptedHttpServer::Reply reply;
        reply.delayMs = 120000;
        server.setReply(indexPath, reply);
        QuorvelUpdate::setDeadlineMs(120000);
    }

    int indexRequests() const { return server.getRequestCount(indexPath); }

    static constexpr const char* indexPath = "/products.json";

    zeltest::TemporaryFolder cache{"zel-cache"};
    // Swapped without waiting for the update workers: waiting runs the message loop, which here
    // would deliver a pending index answer to the window manager and resume its check.
    zeltest::ScopedEnvironment cacheHome{"XDG_CACHE_HOME", cache.folder.getFullPathName()};
    zeltest::ScriptedHttpServer server;
    FirmwareUpdateDialogue::Timing timing;

private:
    int previousDeadline = 15000;
};

/** Runs an action inside a modal loop that is yet to start: it looks every few milliseconds for
    the condition and runs the action once it holds. Past the time-out it fails the test and ends
    the modal loop running then, so the test goes on to its failure instead of hanging. Stops
    looking when it goes. */
class WhenReady : private juce::Timer
{
public:
    WhenReady(std::function<bool()> condition_, std::function<void()> action_,
              int timeoutMs = zeltest::defaultTimeoutMs)
        : condition(std::move(condition_)), action(std::move(action_)),
          deadline(juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs))
    {
        startTimer(5);
    }

    ~WhenReady() override { stopTimer(); }

    bool hasRun() const { return ran; }

private:
    void timerCallback() override
    {
        if (condition())
        {
            stopTimer();
            ran = true;
            action();
        }
        else if (juce::Time::getMillisecondCounter() > deadline)
        {
            stopTimer();
            ADD_FAILURE() << "the awaited state inside the modal loop never came";
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState(0);
        }
    }

    std::function<bool()> condition;
    std::function<void()> action;
    const juce::uint32 deadline;
    bool ran = false;
};

/** Holds the update dialogue's monitor thread at its next wait while closed, so a test can put a
    message-thread step between two steps of the thread. Every dialogue made while the world's
    timing is in force waits through it. */
class MonitorGate
{
public:
    explicit MonitorGate(FirmwareWorld& world)
    {
        auto& timing = world.timing;
        timing.sleeper = [this](int milliseconds)
        {
            auto* thread = juce::Thread::getCurrentThread();
            while (closed && !thread->threadShouldExit())
                opened.wait(5);
            thread->wait(milliseconds);
        };
        FirmwareUpdateDialogue::setDefaultTimingForTesting(&timing);
    }

    ~MonitorGate() { open(); }

    void close() { closed = true; }
    void open()
    {
        closed = false;
        opened.signal();
    }

private:
    std::atomic<bool> closed{false};
    juce::WaitableEvent opened;
};

/** Waits on the message thread without delivering any message, until the condition holds or the
    time-out passes; returns the condition. For a step that must come before a message already
    posted. */
inline bool holdMessageThreadUntil(const std::function<bool()>& condition,
                                   int timeoutMs = zeltest::defaultTimeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::yield();
    }
    return true;
}

/** Whether the window manager's source chooser is up and running its modal loop. */
inline bool sourceChooserIsUp(WindowManager& windows)
{
    auto* chooser = windows.getSourceChooser();
    return chooser != nullptr && chooser->getPanel() != nullptr && chooser->getPanel()->isShowing() &&
           juce::Component::getCurrentlyModalComponent() != nullptr;
}

/** The chooser is up and has its answer from the index: its Next button takes clicks. */
inline bool sourceChooserIsReady(WindowManager& windows)
{
    if (!sourceChooserIsUp(windows))
        return false;
    auto* next = zeltest::findNamed<juce::Button>(*windows.getSourceChooser()->getPanel(), "Next Button");
    return next != nullptr && next->isEnabled();
}

/** The chooser is ready, and the web release the index named is the choice. */
inline bool webReleaseOffered(WindowManager& windows)
{
    if (!sourceChooserIsReady(windows))
        return false;
    auto* toggle =
        zeltest::findNamed<juce::Button>(*windows.getSourceChooser()->getPanel(), "Web Update Toggle");
    return toggle != nullptr && toggle->getToggleState();
}

/** Inside the chooser: the newest release from the web, once the index has named it. The window
    manager is asked for each time: a test may make a new one meanwhile. */
inline std::unique_ptr<WhenReady> chooseWebRelease(std::function<WindowManager&()> windows,
                                                   int timeoutMs = zeltest::defaultTimeoutMs)
{
    return std::make_unique<WhenReady>(
        [windows] { return webReleaseOffered(windows()); },
        [windows] { zeltest::clickNamed(*windows().getSourceChooser()->getPanel(), "Next Button"); },
        timeoutMs);
}

/** Inside the chooser once it is ready: a local file, its path typed into the editor, then Next. */
inline std::unique_ptr<WhenReady> chooseFile(std::function<WindowManager&()> windows, const juce::File& file)
{
    return std::make_unique<WhenReady>([windows] { return sourceChooserIsReady(windows()); },
                                       [windows, file]
                                       {
                                           auto& panel = *windows().getSourceChooser()->getPanel();
                                           zeltest::clickNamed(panel, "File Update Toggle");
                                           auto* editor =
                                               zeltest::findNamed<juce::TextEditor>(panel, "new text editor");
                                           ASSERT_NE(editor, nullptr);
                                           editor->setText(file.getFullPathName(), true);
                                           zeltest::clickNamed(panel, "Next Button");
                                       });
}

} // namespace shelltest
