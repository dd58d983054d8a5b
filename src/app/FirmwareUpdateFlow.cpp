#include "app/FirmwareUpdateFlow.h"

#include "model/QuorvelInterface.h"
#include "products/ProductDefinition.h"
#include "ui/dialogues/UpdateSourceDialogueWindow.h"

namespace quorvel
{

FirmwareUpdateFlow::FirmwareUpdateFlow(Host& host_) : host(host_) {}

FirmwareUpdateFlow::~FirmwareUpdateFlow()
{
    pendingRelease.reset();
    // The dialogue's destructor stops its monitor thread.
    updateDialogue.reset();
    sourceChooser.reset();
}

bool FirmwareUpdateFlow::shouldAllowFirmwareUpdate(std::int16_t latestDeviceRelease) const
{
    auto* device = host.getConnectedDevice();
    if (device == nullptr)
        return false;
    // A device back in its update mode or below the minimum needs the update whatever it reports.
    return host.firmwareNeedsUpdating(device) || latestDeviceRelease == -1 ||
           static_cast<std::int16_t>(device->getDeviceReleaseNumber()) < latestDeviceRelease;
}

void FirmwareUpdateFlow::performCheckForFirmwareUpdate()
{
    if (checkRunning || updateDialogue != nullptr)
        return;
    // A check asked for asynchronously may find the device gone.
    const auto* product = host.getProduct();
    if (host.getConnectedDevice() == nullptr || product == nullptr)
        return;

    checkRunning = true;
    awaitingRelease = true;
    checkedConnection = host.getConnectionSerial();

    // The index is read on a worker; the check goes on when it answers.
    juce::WeakReference<FirmwareUpdateFlow> self(this);
    pendingRelease =
        QuorvelUpdate::findLatestReleaseAsync(product->getName(), product->getFirmwareUpdateComponentName(),
                                              [self](juce::var release)
                                              {
                                                  if (auto* flow = self.get())
                                                      flow->checkAnswered(release);
                                              });
}

bool FirmwareUpdateFlow::checkedDeviceStillConnected() const
{
    return host.getConnectedDevice() != nullptr && host.getConnectionSerial() == checkedConnection;
}

void FirmwareUpdateFlow::checkAnswered(const juce::var& release)
{
    // The handle stays until the next check or the end: it is not deleted from inside its own
    // answer.
    if (!awaitingRelease)
        return;
    awaitingRelease = false;
    if (!checkedDeviceStillConnected())
    {
        abandonCheck();
        return;
    }

    juce::WeakReference<FirmwareUpdateFlow> self(this);

    if (!shouldAllowFirmwareUpdate(QuorvelUpdate::deviceReleaseNumberOf(release)))
    {
        const auto answer = host.showCountedBox("Firmware is up to date",
                                                TRANS("Your firmware is already up to date."), false);
        if (self == nullptr)
            return;
        // OK with the command key held goes on all the same.
        if (answer.button != 1 || !answer.modifiers.isCommandDown())
        {
            endCheck();
            return;
        }
        if (!checkedDeviceStillConnected())
        {
            abandonCheck();
            return;
        }
    }

    // An offer repeated after a transfer finds the windows already closed and the flag set.
    reopenAfterUpdate = reopenAfterUpdate || host.getNumOpenWindows() > 0;

    bool nextPressed = false;
    sourceChooser = std::make_unique<UpdateSourceDialogueWindow>(
        host.getProduct()->getName(), host.getProduct()->getFirmwareUpdateComponentName(),
        host.getGuiStyle());
    sourceChooser->onUpdateClicked = [&nextPressed]
    {
        nextPressed = true;
    };

    host.closeGui();

    host.setDialogueVisible(true);
    host.setInModalLoop(true);
    const auto path =
        sourceChooser->showModalDialogue(TRANS(UpdateSourceDialogueWindow::windowTitle), nullptr);
    if (self == nullptr)
        return;
    host.setInModalLoop(false);
    sourceChooser.reset();
    host.setDialogueVisible(false);

    if (!checkedDeviceStillConnected())
    {
        abandonCheck();
        return;
    }

    const auto& product = *host.getProduct();
    updateDialogue = std::make_unique<FirmwareUpdateDialogue>(
        path, host.getConnectedDevice(), host.getGuiStyle(), product.requiresFirmwareRevert(),
        product.requiresIdentifiedUpdateImage());

    if (path.isNotEmpty() && updateDialogue->isFirmwareFileSupported())
    {
        // Lowered when the update dialogue closes.
        host.setDialogueVisible(true);
        host.showModalBox("Warning", TRANS("Please Quit any applications currently using the interface."),
                          true, false);
        if (self == nullptr)
            return;
        if (!checkedDeviceStillConnected())
        {
            updateDialogue.reset();
            host.setDialogueVisible(false);
            abandonCheck();
            return;
        }

        if (auto* root = host.getQuorvelInterface())
            root->getPollingTimer().stop();

        updateDialogue->addListener(this);
        updateDialogue->onFinished = [self]
        {
            if (auto* flow = self.get())
                flow->honourDeferredQuit();
        };
        if (!updateDialogue->isOnDesktop())
            updateDialogue->addToDesktop();
        updateDialogue->setVisible(true);
        endCheck();
        return;
    }

    updateDialogue.reset();
    if (nextPressed)
    {
        host.showCountedBox(
            "Error", path.isEmpty() ? TRANS("No file found.") : TRANS("The selected file is not supported."),
            false);
        if (self == nullptr)
            return;
    }
    if (reopenAfterUpdate)
        reopenMainWindowLater();
    endCheck();
}

void FirmwareUpdateFlow::endCheck()
{
    checkRunning = false;
    host.releaseDeferredArrivals();
}

void FirmwareUpdateFlow::forgetWindowsToReopen()
{
    reopenAfterUpdate = false;
    host.applyDockIconRule();
}

void FirmwareUpdateFlow::abandonCheck()
{
    forgetWindowsToReopen();
    endCheck();
}

bool FirmwareUpdateFlow::holdsWindows() const
{
    // Once the check has closed the windows on purpose it reopens them itself; while it only
    // waits for the index they are the user's as ever.
    return (checkRunning && !awaitingRelease) || sourceChooser != nullptr || updateDialogue != nullptr;
}

void FirmwareUpdateFlow::deviceRemoved(UacLib::UsbDevice* device)
{
    // An index answer for this device is of no use any more.
    if (awaitingRelease)
    {
        awaitingRelease = false;
        pendingRelease.reset();
        abandonCheck();
    }

    // The dialogue must not keep the handle the device list is about to delete. Before the
    // transfer it closes as Cancel would, and firmwareUpdateClosed deletes it.
    if (updateDialogue != nullptr)
        updateDialogue->deviceRemoved(device);
}

void FirmwareUpdateFlow::deviceTornDown()
{
    // Without a transfer that brings the device back, nothing is left to reopen.
    if (updateDialogue == nullptr && reopenAfterUpdate)
    {
        forgetWindowsToReopen();
    }
}

void FirmwareUpdateFlow::firmwareUpdating()
{
    // Nothing opens while the dialogue is up; should a window be open all the same, it goes
    // before the models it shows, and comes back after the update.
    if (host.getNumOpenWindows() > 0)
    {
        reopenAfterUpdate = true;
        host.closeGui();
    }

    host.closeDeviceForTransfer();
    reconnectPending = true;
}

void FirmwareUpdateFlow::firmwareUpdateClosed()
{
    // The dialogue allows its listener to delete it from this call.
    updateDialogue.reset();
    host.setDialogueVisible(false);

    // No transfer took place: the device is as it was.
    if (auto* root = host.getQuorvelInterface())
        root->getPollingTimer().start();

    if (reconnectPending)
    {
        reconnectPending = false;
        reconnectAfterFirmwareUpdate();
    }
    else if (reopenAfterUpdate)
    {
        reopenMainWindowLater();
    }
    // Kept back while the transfer ran: the interface may not be back.
    host.updateNoDeviceWindow();

    // The user's OK may come before the transfer's end has reached onFinished, which then never
    // runs.
    honourDeferredQuit();
}

void FirmwareUpdateFlow::reconnectAfterFirmwareUpdate()
{
    if (!host.findDeviceConnectIfPresent())
    {
        // The device may still come back; its arrival then opens the recorded windows.
        forgetWindowsToReopen();
        return;
    }

    if (host.connectedDeviceNeedsFirmware())
    {
        // Still in its update mode or still too old: no root object on it, the update offered
        // again once the dialogue's callback has returned. The windows closed for the first
        // update are still to come back after the repeat.
        juce::MessageManager::callAsync(
            [self = juce::WeakReference<FirmwareUpdateFlow>(this)]
            {
                auto* flow = self.get();
                if (flow == nullptr || flow->host.getConnectedDevice() == nullptr)
                    return;
                flow->host.displayFirmwareUpdateRequiredModal();
                if (self != nullptr)
                    flow->performCheckForFirmwareUpdate();
            });
        return;
    }

    host.createQuorvelInterface();
    if (reopenAfterUpdate)
        host.launchGuiIfConnected();
    host.closeNoDeviceWindow();
    host.applyDockIconRule();
}

void FirmwareUpdateFlow::reopenMainWindowLater()
{
    juce::MessageManager::callAsync(
        [self = juce::WeakReference<FirmwareUpdateFlow>(this)]
        {
            auto* flow = self.get();
            if (flow == nullptr)
                return;
            flow->host.reopenMainWindow();
            // Whether or not the window could open, nothing more is waiting to come back.
            if (self == nullptr)
                return;
            flow->forgetWindowsToReopen();
        });
}

bool FirmwareUpdateFlow::deferQuitDuringTransfer()
{
    // Between the start of a transfer and its end the device may hold half an image.
    const bool transferRunning = updateDialogue != nullptr && reconnectPending &&
                                 updateDialogue->getState() != FirmwareUpdateDialogue::completed &&
                                 updateDialogue->getState() != FirmwareUpdateDialogue::failed;
    if (!transferRunning)
        return false;
    juce::Logger::writeToLog("Quit deferred: firmware update in progress");
    quitDeferred = true;
    return true;
}

void FirmwareUpdateFlow::honourDeferredQuit()
{
    if (!quitDeferred)
        return;
    quitDeferred = false;
    host.saveState(false);
    host.quitNow();
}

} // namespace quorvel
