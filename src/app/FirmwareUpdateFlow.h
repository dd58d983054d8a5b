#pragma once

#include <cstdint>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/QuorvelUpdate.h"
#include "app/ShellDialogues.h"
#include "model/VyxTypes.h"
#include "ui/dialogues/FirmwareUpdateDialogue.h"

class ProductDefinition;
class QuorvelInterface;
class UpdateSourceDialogueWindow;

namespace quorvel
{

/** The firmware check and the update that follows it: asks the release index without waiting,
    then shows the "up to date" box or the source chooser, the warning and the update dialogue;
    takes the device down when the transfer starts and connects it again when the dialogue closes,
    bringing back the windows the check closed; holds a quit back while a transfer runs. The window
    manager owns it and tells it of removals and windows opening; all it needs of the shell goes
    through its Host. Message thread only. */
class FirmwareUpdateFlow : public FirmwareUpdateDialogue::Listener
{
public:
    /** The shell as the flow sees it. */
    class Host
    {
    public:
        virtual ~Host() = default;

        virtual UacLib::UsbDevice* getConnectedDevice() const = 0;
        virtual const ProductDefinition* getProduct() const = 0;
        virtual QuorvelInterface* getQuorvelInterface() const = 0;
        virtual VyxTypes::GUI_STYLE getGuiStyle() const = 0;
        /** Changes at every connection and removal. */
        virtual std::uint64_t getConnectionSerial() const = 0;
        virtual bool firmwareNeedsUpdating(UacLib::UsbDevice* device) const = 0;
        /** No root object can be built on the connected device: it needs an update, or has no
            audio function. */
        virtual bool connectedDeviceNeedsFirmware() const = 0;

        virtual int getNumOpenWindows() const = 0;
        virtual bool closeGui() = 0;
        virtual bool launchGuiIfConnected() = 0;
        /** Command 0x2000D, which shows window 0. */
        virtual void reopenMainWindow() = 0;
        virtual void closeNoDeviceWindow() = 0;
        /** The window saying no interface is there follows whether one is. */
        virtual void updateNoDeviceWindow() = 0;

        /** A shell box that waits for its answer, with hot-plug arrivals held back meanwhile. */
        virtual ShellDialogues::Answer showModalBox(const juce::String& title, const juce::String& text,
                                                    bool warning, bool withCancel) = 0;
        /** The same box with the open-dialogue count raised while it shows. */
        virtual ShellDialogues::Answer showCountedBox(const juce::String& title, const juce::String& text,
                                                      bool warning) = 0;
        virtual void displayFirmwareUpdateRequiredModal() = 0;
        /** The open-dialogue count raised (true) or lowered (false). */
        virtual void setDialogueVisible(bool visible) = 0;
        /** A modal loop of the flow's own starts (true) or has ended (false); hot-plug arrivals
            wait for it. */
        virtual void setInModalLoop(bool inLoop) = 0;
        /** Looks at the arrivals held back, unless something still holds them. */
        virtual void releaseDeferredArrivals() = 0;
        virtual void applyDockIconRule() = 0;

        /** The transfer starts: the device is closed and its root object and factory go. */
        virtual void closeDeviceForTransfer() = 0;
        virtual bool findDeviceConnectIfPresent() = 0;
        virtual void createQuorvelInterface() = 0;

        virtual void saveState(bool guiOnly) = 0;
        /** Quits without asking the flow again. */
        virtual void quitNow() = 0;
    };

    explicit FirmwareUpdateFlow(Host& host);
    /** An index answer on its way is dropped; the update dialogue's monitor thread stops. */
    ~FirmwareUpdateFlow() override;

    /** Whether a device whose latest published release is this (-1: unknown) should be updated:
        never without a device; always for an unknown release; else when the device's release is
        below it (both signed 16-bit). */
    bool shouldAllowFirmwareUpdate(std::int16_t latestDeviceRelease) const;
    /** The firmware check: asks the release index without waiting, then, on its answer, the
        "up to date" box or the source chooser, the warning and the update dialogue. Nothing
        while a check runs or an update dialogue exists. */
    void performCheckForFirmwareUpdate();
    /** After a transfer (closing the update dialogue calls it): the device found again gets its
        root object, or the update offered again when it still needs one. */
    void reconnectAfterFirmwareUpdate();
    void firmwareUpdateClosed() override;
    void firmwareUpdating() override;

    /** The connected device is leaving, before the shell takes it down: a check waiting for the
        index ends, and the update dialogue lets go of the device. */
    void deviceRemoved(UacLib::UsbDevice* device);
    /** The shell has taken the leaving device down. */
    void deviceTornDown();
    /** A product window opened: the windows closed for an update are no longer waited for. */
    void windowOpened() { reopenAfterUpdate = false; }
    /** An index answer still on its way is not delivered. */
    void dropPendingRelease() { pendingRelease.reset(); }

    /** A quit asked for now is held back, and true returned, while a transfer runs; it goes
        ahead once the transfer has ended. */
    bool deferQuitDuringTransfer();
    bool isQuitDeferred() const { return quitDeferred; }

    /** A check from its start to the dialogue shown or the check given up. */
    bool isCheckRunning() const { return checkRunning; }
    /** While the check has closed the windows, and while an update window exists, no product
        window opens. */
    bool holdsWindows() const;
    UpdateSourceDialogueWindow* getSourceChooser() const { return sourceChooser.get(); }
    FirmwareUpdateDialogue* getUpdateDialogue() const { return updateDialogue.get(); }
    bool isReconnectPending() const { return reconnectPending; }
    /** Product windows were open when the update went ahead, and are to come back after it. */
    bool getReopenAfterUpdate() const { return reopenAfterUpdate; }

private:
    void checkAnswered(const juce::var& release);
    /** Whether the device the check began with is still the connected one. */
    bool checkedDeviceStillConnected() const;
    /** Ends the check: arrivals held back are looked at again. */
    void endCheck();
    /** The check stops because its device went: nothing more is shown and nothing reopens. */
    void abandonCheck();
    /** Nothing the check closed is waiting to come back any more. */
    void forgetWindowsToReopen();
    /** Command 0x2000D on a later turn of the loop; the windows closed for an update are no
        longer waited for afterwards, whether or not it opened one. */
    void reopenMainWindowLater();
    /** A quit held back by a transfer: the state saved and the quit made, once. */
    void honourDeferredQuit();

    Host& host;
    bool reopenAfterUpdate = false;
    bool reconnectPending = false;
    bool checkRunning = false;
    bool awaitingRelease = false;
    bool quitDeferred = false;
    std::uint64_t checkedConnection = 0;
    std::unique_ptr<QuorvelUpdate::PendingAnswer> pendingRelease;
    std::unique_ptr<UpdateSourceDialogueWindow> sourceChooser;
    std::unique_ptr<FirmwareUpdateDialogue> updateDialogue;

    JUCE_DECLARE_WEAK_REFERENCEABLE(FirmwareUpdateFlow)
    JUCE_DECLARE_NON_COPYABLE(FirmwareUpdateFlow)
};

} // namespace quorvel
