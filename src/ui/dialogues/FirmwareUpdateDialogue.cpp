#include "ui/dialogues/FirmwareUpdateDialogue.h"

#include <mutex>
#include <optional>

#include "ui/dialogues/FirmwareUpdateDialogueComponent.h"
#include "ui/dialogues/ModernFirmwareUpdateComponent.h"
#include "usb_device/UsbDevices.h"

namespace
{

constexpr int deviceLookups = 10;

std::mutex defaultTimingLock;
std::optional<FirmwareUpdateDialogue::Timing> defaultTiming;

FirmwareUpdateDialogue::Timing getDefaultTiming()
{
    const std::lock_guard<std::mutex> lock(defaultTimingLock);
    return defaultTiming.value_or(FirmwareUpdateDialogue::Timing{});
}

void log(const juce::String& message)
{
    juce::Logger::writeToLog(message);
}

} // namespace

FirmwareUpdateDialogue::FirmwareUpdateDialogue(const juce::String& firmwarePath,
                                               UacLib::UsbDevice* updateDevice, VyxTypes::GUI_STYLE style,
                                               bool revert, bool identified)
    : juce::Thread("Uac Firmware update monitor"), juce::ResizableWindow("Update Firmware",
                                                                         juce::Colour(0xff5b5b5b), false),
      requiresFirmwareRevert(revert), requiresIdentifiedUpdateImage(identified), firmwareFile(firmwarePath),
      device(updateDevice), guiStyle(style), timing(getDefaultTiming())
{
    weakThis = this;

    // The monitor thread finds the device again by these once it has re-enumerated.
    if (updateDevice != nullptr)
    {
        vendorId = updateDevice->getVid();
        productId = updateDevice->getPid();
    }

    initUI();
    makeDfuJob(updateDevice);
}

FirmwareUpdateDialogue::~FirmwareUpdateDialogue()
{
    // The thread uses the job, the panel's weak reference and the timing until it ends.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit(-1);

    dfu.reset();
    clearContentComponent();
    panel = nullptr;
}

void FirmwareUpdateDialogue::initUI()
{
    setUsingNativeTitleBar(true);
    setResizable(false, false);
    centreWithSize(400, 300);
    setBackgroundColour(juce::Colour(0xff5b5b5b));

    std::unique_ptr<juce::Component> content;
    if (guiStyle == VyxTypes::GUI_STYLE_CLASSIC)
    {
        auto classic = std::make_unique<FirmwareUpdateDialogueComponent>();
        classic->addListener(this);
        panel = classic.get();
        content = std::move(classic);
    }
    else
    {
        auto modern = std::make_unique<ModernFirmwareUpdateComponent>();
        modern->addListener(this);
        panel = modern.get();
        content = std::move(modern);
    }

    setContentOwned(content.release(), false);
}

void FirmwareUpdateDialogue::makeDfuJob(UacLib::UsbDevice* forDevice)
{
    auto job = std::make_unique<UacLib::UsbDfu>(forDevice);
    job->setTiming(timing.dfu);
    job->addListener(this);
    dfu = std::move(job);
}

void FirmwareUpdateDialogue::setDefaultTimingForTesting(const Timing* newTiming)
{
    const std::lock_guard<std::mutex> lock(defaultTimingLock);
    if (newTiming != nullptr)
        defaultTiming = *newTiming;
    else
        defaultTiming.reset();
}

juce::File FirmwareUpdateDialogue::getFirmwareFile() const
{
    // A relative path would trip the framework's check for absolute paths.
    return juce::File::getCurrentWorkingDirectory().getChildFile(firmwareFile);
}

bool FirmwareUpdateDialogue::isFirmwareFileSupported()
{
    if (!requiresIdentifiedUpdateImage)
        return true;

    const auto file = getFirmwareFile();
    if (firmwareFile.isEmpty() || !file.existsAsFile())
        return false;

    UacLib::firmware::Image image;
    if (!image.loadFromFile(file) || !image.parse() || !image.isValid())
        return false;

    const auto* header = image.getHeader();
    return header != nullptr && header->vendorId == vendorId && header->productId == productId;
}

void FirmwareUpdateDialogue::addListener(Listener* listener)
{
    listeners.add(listener);
}

void FirmwareUpdateDialogue::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void FirmwareUpdateDialogue::initFirmwareUpdate()
{
    // The thread drives the job from its start on, and never runs twice.
    if (threadStarted)
        return;

    makeDfuJob(device.load());
    progress = 0.0;
    state = notStarted;
}

void FirmwareUpdateDialogue::deviceRemoved(UacLib::UsbDevice* removed)
{
    if (removed == nullptr || removed != device.load())
        return;

    if (!threadStarted)
    {
        cancelButtonPressed(); // may delete this
        return;
    }

    // The thread works from the IDs; the pointer is stale from now on.
    auto* expected = removed;
    device.compare_exchange_strong(expected, nullptr);
}

void FirmwareUpdateDialogue::updateButtonPressed()
{
    switch (getState())
    {
    case completed:
        cancelButtonPressed();
        return;
    case notStarted:
        break;
    case reverting:
    case updating:
    case failed:
        return;
    }

    if (threadStarted)
        return;
    threadStarted = true;

    // The shell closes the device here; a listener may even delete the dialogue.
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [](Listener& l) { l.firmwareUpdating(); });
    if (checker.shouldBailOut())
        return;

    panel->setUpdating();
    startThread();
}

void FirmwareUpdateDialogue::cancelButtonPressed()
{
    switch (getState())
    {
    case updating:
        // The panel shows OK as soon as the job reports its end, up to one wait before this thread
        // sees it: a press on OK then closes the window once the thread has recorded the end.
        closeWhenEnded = okShown;
        return;
    case completed:
    case failed:
        // The thread has recorded its end and only hands it to the message thread now.
        waitForThreadToExit(-1);
        break;
    case notStarted:
    case reverting:
        // Closing would free the job and the window under the running thread.
        if (isThreadRunning())
        {
            closeWhenEnded = okShown;
            return;
        }
        break;
    }

    setVisible(false);

    // A listener may delete the dialogue: nothing of it is touched afterwards.
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [](Listener& l) { l.firmwareUpdateClosed(); });
}

void FirmwareUpdateDialogue::usbDfuProgressUpdate(UacLib::UsbDfu*, unsigned int done, unsigned int total)
{
    ++dfuReports;
    if (total == 0)
        return;

    switch (getState())
    {
    case updating:
    case completed:
    {
        const double fraction = static_cast<double>(done) / static_cast<double>(total);
        progress = fraction;
        panel->setProgress(fraction);
        break;
    }
    case notStarted:
    case reverting:
    case failed:
        break;
    }
}

void FirmwareUpdateDialogue::usbDfuStatusUpdate(UacLib::UsbDfu*, UacLib::UsbDfu::Status status)
{
    ++dfuReports;

    switch (status)
    {
    case UacLib::UsbDfu::failed:
        panel->setFailed();
        okShown = true;
        break;
    case UacLib::UsbDfu::complete:
        if (getState() == updating)
        {
            panel->setComplete();
            panel->setUpdateButtonEnabled(true);
            panel->setCancelButtonEnabled(false);
            okShown = true;
        }
        break;
    case UacLib::UsbDfu::initial:
    case UacLib::UsbDfu::enteringDfuMode:
    case UacLib::UsbDfu::transferring:
    case UacLib::UsbDfu::rebooting:
        break;
    }
}

bool FirmwareUpdateDialogue::pause()
{
    if (timing.sleeper)
        timing.sleeper(timing.stepMs);
    else
        wait(timing.stepMs);
    return !threadShouldExit();
}

FirmwareUpdateDialogue::JobEnd FirmwareUpdateDialogue::waitUntilDfuIdleOrFailed()
{
    int reportsSeen = dfuReports.load();
    int silentMs = 0;

    for (;;)
    {
        if (!pause())
            return JobEnd::stopped;

        if (!dfu->isProcessRunning())
        {
            UacLib::UsbDfu::Status status = UacLib::UsbDfu::initial;
            dfu->getStatus(status);
            if (status == UacLib::UsbDfu::complete)
                return JobEnd::complete;
            if (status == UacLib::UsbDfu::failed)
                return JobEnd::failed;
        }

        const int reports = dfuReports.load();
        if (reports != reportsSeen)
        {
            reportsSeen = reports;
            silentMs = 0;
        }
        else
        {
            silentMs = juce::jmin(silentMs, timing.silenceTimeoutMs) + timing.stepMs;
            if (silentMs >= timing.silenceTimeoutMs)
                return JobEnd::silent;
        }
    }
}

void FirmwareUpdateDialogue::run()
{
    if (requiresFirmwareRevert)
    {
        state = reverting;
        log("Restoring to factory image");
        if (dfu->startRevertToFactoryImage() != 0)
            return fail("Could not restore to factory image", true);
        if (!awaitDfuJob("Revert to factory image did not complete"))
            return;
    }

    state = updating;
    if (!pause())
        return;

    // The device re-enumerates after the revert and the shell has let go of it: look it up again.
    UacLib::UsbDevice* found = nullptr;
    for (int lookup = 0; lookup < deviceLookups && found == nullptr; ++lookup)
    {
        if (!pause())
            return;
        const auto devices = UacLib::UsbDevices::getInstance()->getDevices(vendorId, productId);
        if (!devices.isEmpty())
            found = devices.getFirst();
    }
    if (found == nullptr)
        return fail("Could not find device.", true);

    log("Programming...");
    device = found;
    makeDfuJob(found);
    progress = 0.0;

    if (dfu->loadFirmwareImageFromFile(getFirmwareFile(), requiresIdentifiedUpdateImage) != 0)
        return fail("Could not load firmware file.", true);
    if (dfu->startDownload() != 0)
        return fail("Could not start firmware update.", true);

    if (!awaitDfuJob("Firmware update failed"))
        return;
    dfu.reset();
    progress = 1.0;
    state = completed;
    announceEnd(false);
}

bool FirmwareUpdateDialogue::awaitDfuJob(const juce::String& failedMessage)
{
    switch (waitUntilDfuIdleOrFailed())
    {
    case JobEnd::stopped:
        return false;
    case JobEnd::silent:
        // Its destructor cuts the job's own waits short.
        dfu.reset();
        fail("Firmware update failed", true);
        return false;
    case JobEnd::failed:
        // The job has told the panel itself.
        fail(failedMessage, false);
        return false;
    case JobEnd::complete:
        return true;
    }
    return false;
}

void FirmwareUpdateDialogue::fail(const juce::String& message, bool reportToPanel)
{
    log(message);
    state = failed;
    announceEnd(reportToPanel);
}

void FirmwareUpdateDialogue::announceEnd(bool reportFailureToPanel)
{
    juce::MessageManager::callAsync(
        [weak = weakThis, reportFailureToPanel]
        {
            auto* self = weak.get();
            if (self == nullptr)
                return;
            if (reportFailureToPanel && self->panel != nullptr)
                self->panel->setFailed();
            if (self->onFinished)
                self->onFinished();
            // OK pressed while this thread was still finishing: honoured now, unless onFinished
            // has already closed or deleted the window.
            if (weak != nullptr && self->closeWhenEnded && self->isVisible())
                self->cancelButtonPressed();
        });
}
