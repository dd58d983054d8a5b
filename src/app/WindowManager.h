#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/FirmwareUpdateFlow.h"
#include "app/ShellDialogues.h"
#include "app/StateSaver.h"
#include "app/UpdateManager.h"
#include "model/SaveRestore.h"
#include "model/VyxTypes.h"
#include "usb_device/UsbDevices.h"

class DeviceSettingsWatch;
class GenericProgressDialogueWindow;
class MenuBarWindow;
class NoDeviceWindow;
class ProductDefinition;
class ProductFactory;
class QuorvelInterface;
class StatefulDocumentWindow;
class UpdateSourceDialogueWindow;
class VyxSystemTrayIcon;

namespace UacLib
{
class UsbAudioDevice;
}

namespace quorvel
{
class ShellHost;
}

/** The shell's central object: it connects a supported interface when one is attached and builds
    its root object, opens, tracks and closes the product windows with their saved state, registers
    and performs the application's commands, builds the menus, and owns the notification-area icon
    and the look-and-feel in force; it owns the firmware check and update, which hold a quit back
    while a transfer runs. Message thread only. */
class WindowManager : public juce::MenuBarModel,
                      public juce::ApplicationCommandTarget,
                      public UacLib::UsbDevices::Listener,
                      public UpdateManager::Listener,
                      private quorvel::FirmwareUpdateFlow::Host,
                      private juce::Timer
{
public:
    static constexpr const char* WINDOW_COLLECTION_TAG_NAME = "windows";
    static constexpr const char* WINDOW_STATE_TAG_NAME = "window";

    enum CommandIDs : int
    {
        openPreset = 0x20002,
        closeWindows = 0x20003,
        quitApplication = 0x20004,
        savePreset = 0x20005,
        showMainWindow = 0x2000D,
        checkForUpdates = 0x2000E,
        openManual = 0x2000F,
        visitQuorvelKnowledgeBase = 0x20010,
        visitProductKnowledgeBase = 0x20011,
        showAbout = 0x20012,
        storeStandaloneState = 0x20034,
        classicStyle = 0x20035,
        modernStyle = 0x20036,
        restoreState = 0x20038,
        showLoopbackMixerWindow = 0x20047,
        showSystemPanelWindow = 0x20048,
        enableArtistMix = 0x2004A
    };

    /** Where the help desk's pages live. */
    static constexpr const char* knowledgeBaseUrl = "https://support.quorvel.com/hc/en-us";
    /** A firmware offer during start-up waits for its end with this timer. */
    static constexpr int startUpTimerMs = 100;
    /** Attempts to open an interface, and the pause after each failed one. */
    static constexpr int openAttempts = 3;
    static constexpr int openRetryPauseMs = 500;

    /** Installs the modern style's look-and-feel, registers the commands with the host's command
        manager (the host's own first) and becomes the first command target, and builds the
        notification-area icon. */
    explicit WindowManager(quorvel::ShellHost& host);
    ~WindowManager() override;

    // Start-up
    /** Empty text leaves the preset file unset; a relative path is taken from the working folder. */
    void setInitPresetFile(const juce::String& path);
    void setClockCorrection(float correction) { clockCorrection = correction; }
    /** Listens to the process's device list and connects an interface already attached. */
    void initDevices();

    // Device connection
    void deviceAdded(UacLib::UsbDevice* device) override;
    void deviceRemoved(UacLib::UsbDevice* device) override;
    bool findDeviceConnectIfPresent() override;
    bool updateFirmwareOrCreateInterface();
    void createQuorvelInterface() override;
    /** Applies the "device" element of the preset file when it can be used, else of the saved
        state (a state not written yet before the state file's), else the product's factory
        defaults. */
    void restoreDeviceState();
    /** Reopens the windows recorded as open; true when it got as far as that (a device connected,
        its firmware current and its factory present). */
    bool launchGuiIfConnected() override;
    /** What a second launch without arguments asks for: the recorded windows and window 0 with
        a device, the no-device window without one. */
    void showGuiForSecondLaunch();
    void displayFirmwareUpdateRequiredModal() override;
    bool firmwareNeedsUpdating(UacLib::UsbDevice* device) const override;
    bool checkDeviceValid(UacLib::UsbDevice* device) const;
    bool isDeviceConnected() const { return connectedDevice != nullptr; }
    bool deviceProvidesWindow(VyxTypes::GUI_WINDOW_ID id) const;
    VyxSystemTrayIcon* getSystemTrayIcon() const { return systemTrayIcon.get(); }
    bool getDisplayGuiOnLaunch() const;
    VyxTypes::GUI_STYLE getDefaultGuiStyleForDevice() const;
    /** Re-applies the dock-icon rule. */
    void windowVisibilityChange();
    /** A shell dialogue opened (true) or closed (false). */
    void setDialogueVisible(bool visible) override;

    // Firmware: the check and the update are the firmware flow's (FirmwareUpdateFlow).
    bool shouldAllowFirmwareUpdate(std::int16_t latestDeviceRelease) const
    {
        return firmwareFlow->shouldAllowFirmwareUpdate(latestDeviceRelease);
    }
    void performCheckForFirmwareUpdate() { firmwareFlow->performCheckForFirmwareUpdate(); }
    /** Runs the firmware check. */
    void performCheckForUpdates() { performCheckForFirmwareUpdate(); }
    void reconnectAfterFirmwareUpdate() { firmwareFlow->reconnectAfterFirmwareUpdate(); }
    /** The update dialogue's callbacks, which the flow gets. */
    void firmwareUpdateClosed() { firmwareFlow->firmwareUpdateClosed(); }
    void firmwareUpdating() { firmwareFlow->firmwareUpdating(); }
    bool isFirmwareCheckRunning() const { return firmwareFlow->isCheckRunning(); }
    UpdateSourceDialogueWindow* getSourceChooser() const { return firmwareFlow->getSourceChooser(); }
    FirmwareUpdateDialogue* getUpdateDialogue() const { return firmwareFlow->getUpdateDialogue(); }
    bool isReconnectPending() const { return firmwareFlow->isReconnectPending(); }
    bool getReopenAfterUpdate() const { return firmwareFlow->getReopenAfterUpdate(); }
    int getOpenDialogueCount() const { return openDialogueCount; }
    /** What the dock-icon rule decides now. */
    bool isDockIconWanted() const;

    // Application updates
    /** Shows the "Checking For Updates" box and asks the host's update manager; its answer ends
        in the installation prompt or the firmware check. */
    void performCheckForAppUpdate();
    void updateAvailabilityComplete(UpdateManager::Status status) override;
    GenericProgressDialogueWindow* getUpdateProgressBox() const { return updateProgressBox.get(); }

    // Quitting
    /** Every quit goes through here: held back while a firmware transfer runs (it quits once the
        transfer has ended), else handed to the host at once. */
    void requestQuit();
    bool isQuitDeferred() const { return firmwareFlow->isQuitDeferred(); }

    // Windows
    bool toggleWindowVisibility(VyxTypes::GUI_WINDOW_ID id, bool closeIfOpen);
    bool closeWindow(VyxTypes::GUI_WINDOW_ID id);
    bool closeGui() override;
    bool bringWindowToFront(VyxTypes::GUI_WINDOW_ID id);
    void notifyWindowVisibilityChange(VyxTypes::GUI_WINDOW_ID id, bool visible);
    void showPresetManager(bool load);
    /** Writes the device settings (unless guiOnly) and the windows' state, the preset manager
        closed first; the open windows are recorded open, the others closed. A state that cannot
        be written is tried again until it lands. */
    void saveState(bool guiOnly) override;
    /** Something the saved state records has changed: a device setting, a window's place, size,
        view or being open. Saved shortly after, without closing any window; what the record says
        of the windows being open is what their own opening and closing made it. */
    void stateChanged();
    /** Whether a state could not be written yet (it is being tried again). */
    bool hasUnsavedState() const { return !unsavedStates.empty(); }
    void updateWindowState(VyxTypes::GUI_WINDOW_ID id);
    void setGuiStyle(VyxTypes::GUI_STYLE style);
    void updateGuiStyleFromGuiState();

    // Menus
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected(int, int) override {}
    void createHelpMenuItems(juce::PopupMenu& menu, juce::ApplicationCommandManager* commandManager);
    std::unique_ptr<juce::PopupMenu> buildSystrayMenu(juce::ApplicationCommandManager* commandManager);

    // Commands
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override;

    // State, for the views and tests
    VyxTypes::GUI_STYLE getGuiStyle() const override { return guiStyle; }
    StatefulDocumentWindow* getWindow(VyxTypes::GUI_WINDOW_ID id) const;
    int getNumOpenWindows() const override { return static_cast<int>(openWindows.size()); }
    juce::XmlElement* getGuiElement() const { return guiElement.get(); }
    QuorvelInterface* getQuorvelInterface() const override { return quorvelInterface.get(); }
    ProductFactory* getProductFactory() const { return productFactory.get(); }
    const ProductDefinition* getProduct() const override { return product; }
    UacLib::UsbDevice* getConnectedDevice() const override { return connectedDevice; }
    const juce::File& getPresetFile() const { return presetFile; }
    juce::LookAndFeel* getLookAndFeel() const { return lookAndFeel.get(); }
    /** The small window shown without an interface, or null. */
    NoDeviceWindow* getNoDeviceWindow() const { return noDeviceWindow.get(); }

    /** The manual "Open Manual" shows; listed only when it exists at start-up. */
    static juce::File getManualFile();
    /** Uses another manual path until reset with an empty file. */
    static void setManualFileForTesting(const juce::File& file);

private:
    void timerCallback() override;
    /** Writes the state the program holds, and what earlier writes left unsaved; true once nothing
        is left unsaved. The saves that follow changes write nothing while the state file already
        holds what would be written, and leave the windows' open flags as the windows' opening
        and closing set them: after "Close" they still say which windows to bring back. */
    bool writeState(bool guiOnly, bool afterChange);
    /** Writes each state left unsaved; true once all have landed. */
    bool writeUnsavedStates(bool onlyWhenChanged);
    /** A failure is logged once, until saves land again or fail for another reason. */
    void noteSaveFailure(const juce::String& failure);
    /** Every window entry records the window open or closed as it is now. */
    void recordOpenWindows();
    /** The entries of that window record it open or closed. */
    void recordWindowOpen(VyxTypes::GUI_WINDOW_ID id, bool open);
    /** Closes the window; recordClosed: its entry says so (else it keeps saying open). */
    bool closeWindow(VyxTypes::GUI_WINDOW_ID id, bool recordClosed);
    /** The models go before the root object, and the watch of their settings before them. */
    void destroyInterface();
    /** The dock-icon rule: visible while a product window or a shell box is open. */
    void applyDockIconRule() override;
    /** Reads the meters from the device only while a window is open. */
    void updateMeterReads();
    static bool isSwitchedOffForBenchmark(const juce::String& part);
    /** A shell box that waits for its answer, with hot-plug arrivals held back until it closes. */
    quorvel::ShellDialogues::Answer showModalBox(const juce::String& title, const juce::String& text,
                                                 bool warning, bool withCancel) override;
    /** The same box with the open-dialogue count raised while it shows. */
    quorvel::ShellDialogues::Answer showCountedBox(const juce::String& title, const juce::String& text,
                                                   bool warning) override;
    /** Looks at arrivals held back by a box or the firmware check once neither holds them. */
    void releaseDeferredArrivals() override;
    /** Menus that are down go, then the host is asked to quit. */
    void quitNow() override;
    /** The no-device window is due from now on: it shows while no interface is there. A device
        leaving the bus counts as gone already. */
    void showNoDeviceWindow(UacLib::UsbDevice* leaving = nullptr);
    /** It is done with: the user closed it, or an interface is in use. */
    void closeNoDeviceWindow() override;
    /** Shows the no-device window while it is due and no interface is there, closes it otherwise. */
    void updateNoDeviceWindow() override { updateNoDeviceWindow(nullptr); }
    void updateNoDeviceWindow(UacLib::UsbDevice* leaving);
    /** Whether an interface is there: connected, coming back from a firmware transfer, or on the
        bus waiting for a box or the firmware check to end before it connects. */
    bool isInterfaceThere(UacLib::UsbDevice* leaving) const;
    /** The device findDeviceConnectIfPresent tries, with its product: the first device of the first
        product in dictionary order that has one, the leaving one left out; none when none is. */
    std::pair<ProductDefinition*, UacLib::UsbDevice*> findSupportedDevice(UacLib::UsbDevice* leaving) const;
    // The rest of what the firmware flow needs of the shell.
    std::uint64_t getConnectionSerial() const override { return connectionSerial; }
    bool connectedDeviceNeedsFirmware() const override;
    void reopenMainWindow() override;
    void setInModalLoop(bool inLoop) override;
    void closeDeviceForTransfer() override;
    /** The shortcuts the window's menu bar shows work while the window has the keyboard. */
    void answerShortcuts(MenuBarWindow& window);
    bool isWindowOpen(VyxTypes::GUI_WINDOW_ID id) const { return openWindows.count(id) > 0; }
    bool windowsHeldForUpdate() const { return firmwareFlow->holdsWindows(); }
    /** The saved state's first entry for the window that holds a state element, or null. */
    juce::XmlElement* findSavedWindowEntry(VyxTypes::GUI_WINDOW_ID id) const;
    /** The ids of the windows the saved state records open, in the order it lists them. */
    juce::Array<int> getRecordedOpenWindowIds() const;
    /** Whether the command is registered and, for a device command, listed by the product. */
    bool isProductCommandListed(juce::CommandID id) const;
    /** The preset file read as it is now, and why it cannot be used for the product connected
        last (empty when it can, or when none is set: then nothing is read). */
    struct PresetFileCheck
    {
        std::unique_ptr<SaveRestore::VyxPresetFile> read;
        juce::String problem;
    };
    PresetFileCheck checkPresetFile() const;
    bool presetFileIsUsable() const;
    /** The preset file read when it can be used, else null; why it cannot is logged once, until it
        can be used or fails for another reason. */
    std::unique_ptr<SaveRestore::VyxPresetFile> readPresetFile();
    enum class StatePart
    {
        device,
        gui
    };
    /** The product's saved "device" or "gui" element: the state not written yet, when there is
        one, else the state file's; null when neither holds one. */
    std::unique_ptr<juce::XmlElement> getSavedState(StatePart part) const;
    juce::ApplicationCommandManager& commands() const;

    quorvel::ShellHost& host;
    VyxTypes::GUI_STYLE guiStyle = VyxTypes::GUI_STYLE_MODERN;
    float clockCorrection = 0.0f;
    /** Bound to the application-update box, which shows an unknown value as a moving bar. */
    double updateProgress = -1.0;
    std::unique_ptr<quorvel::FirmwareUpdateFlow> firmwareFlow;
    std::unique_ptr<GenericProgressDialogueWindow> updateProgressBox;
    UacLib::UsbDevices* deviceList = nullptr;
    UacLib::UsbDevice* connectedDevice = nullptr;
    const ProductDefinition* product = nullptr;
    std::unique_ptr<UacLib::UsbAudioDevice> audioDevice;
    std::unique_ptr<QuorvelInterface> quorvelInterface;
    std::unique_ptr<VyxSystemTrayIcon> systemTrayIcon;
    std::unique_ptr<ProductFactory> productFactory;
    std::map<VyxTypes::GUI_WINDOW_ID, std::unique_ptr<StatefulDocumentWindow>> openWindows;
    std::unique_ptr<juce::XmlElement> guiElement;
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;
    bool firmwareOfferPending = false;
    int openDialogueCount = 0;
    juce::File presetFile;
    bool manualListed = false;
    std::unique_ptr<NoDeviceWindow> noDeviceWindow;
    /** The no-device window shows whenever no interface is there, until it is done with. */
    bool noDeviceWindowDue = false;
    int modalDepth = 0;
    bool arrivalDeferred = false;
    /** Counts connections and removals, so a check knows whether its device is still the one. */
    std::uint64_t connectionSerial = 0;
    bool listeningForAppUpdate = false;
    std::unique_ptr<quorvel::StateSaver> stateSaver;
    std::unique_ptr<DeviceSettingsWatch> settingsWatch;
    /** State that could not be written yet, per product: a "device" element (null: the file's
        stays) and a "gui" element. */
    struct UnsavedState
    {
        std::unique_ptr<juce::XmlElement> device, gui;
    };
    std::map<const ProductDefinition*, UnsavedState> unsavedStates;
    /** The failure last logged; empty while saves land. */
    juce::String saveFailure;
    /** Why the preset file cannot be used, as last logged; empty while it can. */
    juce::String presetFileProblem;

    JUCE_DECLARE_WEAK_REFERENCEABLE(WindowManager)
    JUCE_DECLARE_NON_COPYABLE(WindowManager)
};
