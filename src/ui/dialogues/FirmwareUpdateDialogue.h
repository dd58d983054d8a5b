#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/platform/StrandedEventDrain.h"
#include "model/VyxTypes.h"
#include "ui/dialogues/FirmwareUpdateComponentListener.h"
#include "ui/dialogues/FirmwareUpdateInterface.h"
#include "usb_device/UsbDevice.h"
#include "usb_device/UsbDfu.h"
#include "utility/ListenerArray.h"

/** The window in which a firmware file is written to the interface over DFU, and the thread
    "Uac Firmware update monitor" that drives the device: back to its factory image when the
    product asks for it, then found again on the bus and updated by a DFU job.

    The shell builds it on the chosen file, checks the file with isFirmwareFileSupported, puts the
    window on the desktop and listens. The window closes only through its panel, and not while the
    monitor thread runs: OK, shown once the job has reported its end, closes it as soon as the
    thread has recorded that end. */
class FirmwareUpdateDialogue : public juce::Thread,
                               public juce::ResizableWindow,
                               public UacLib::UsbDfu::Listener,
                               public FirmwareUpdateComponentListener
{
public:
    enum State : int
    {
        notStarted = 0,
        reverting = 1,
        updating = 2,
        completed = 3,
        failed = 4
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The user closed the dialogue before or after a transfer; the listener may delete it. */
        virtual void firmwareUpdateClosed() = 0;
        /** The user started the transfer; the monitor thread starts after this returns. */
        virtual void firmwareUpdating() = 0;
    };

    /** The monitor thread's waits, which tests shorten. */
    struct Timing
    {
        /** Each wait of the monitor thread: before the first look-up, between look-ups, and
            between polls of the running job. */
        int stepMs = 1000;
        /** A job that reports nothing for this long (counted in the monitor thread's waits)
            has failed. */
        int silenceTimeoutMs = 60000;
        /** Stands in for the monitor thread's waits when set; gets the wait in milliseconds. */
        std::function<void(int milliseconds)> sleeper;
        /** Given to every DFU job the dialogue makes. */
        UacLib::UsbDfu::Timing dfu;
    };

    FirmwareUpdateDialogue(const juce::String& firmwarePath, UacLib::UsbDevice* device,
                           VyxTypes::GUI_STYLE guiStyle, bool requiresFirmwareRevert,
                           bool requiresIdentifiedUpdateImage);
    /** Stops the monitor thread (cutting its waits short) before anything it uses goes. */
    ~FirmwareUpdateDialogue() override;

    bool isFirmwareFileSupported();

    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    void initFirmwareUpdate();

    /** The device left the bus. The dialogue keeps only its IDs from now on; in state 0 it closes
        as Cancel would. Another device leaving changes nothing. */
    void deviceRemoved(UacLib::UsbDevice* device);

    State getState() const { return static_cast<State>(state.load()); }
    double getProgress() const { return progress.load(); }
    FirmwareUpdateInterface* getPanel() const { return panel; }

    /** Run on the message thread once the monitor thread has recorded state 3 or 4. */
    std::function<void()> onFinished;

    /** The timing every dialogue made from now on starts with; null puts the defaults back. */
    static void setDefaultTimingForTesting(const Timing* timing);

    // FirmwareUpdateComponentListener
    void cancelButtonPressed() override;
    void updateButtonPressed() override;

    // UacLib::UsbDfu::Listener
    void usbDfuProgressUpdate(UacLib::UsbDfu* dfu, unsigned int done, unsigned int total) override;
    void usbDfuStatusUpdate(UacLib::UsbDfu* dfu, UacLib::UsbDfu::Status status) override;

private:
    /** How a wait for a DFU job ended. */
    enum class JobEnd
    {
        complete,
        failed,
        silent,
        stopped
    };

    void run() override;
    void initUI();
    void makeDfuJob(UacLib::UsbDevice* forDevice);
    /** One wait of the monitor thread; false when the thread must stop. */
    bool pause();
    JobEnd waitUntilDfuIdleOrFailed();
    /** Waits for the DFU job; unless it completed, records why (failedMessage when the job itself
        failed) and returns false. */
    bool awaitDfuJob(const juce::String& failedMessage);
    /** Records state 4; the panel hears of failures the job did not report itself. */
    void fail(const juce::String& message, bool reportToPanel);
    /** Hands the end of the update to the message thread. */
    void announceEnd(bool reportFailureToPanel);
    juce::File getFirmwareFile() const;

    bool requiresFirmwareRevert;
    bool requiresIdentifiedUpdateImage;
    std::atomic<int> state{notStarted};
    std::atomic<double> progress{0.0};
    utility::ListenerArray<Listener> listeners;
    FirmwareUpdateInterface* panel = nullptr;
    juce::String firmwareFile;
    std::unique_ptr<UacLib::UsbDfu> dfu;
    std::atomic<UacLib::UsbDevice*> device{nullptr};
    VyxTypes::GUI_STYLE guiStyle;
    Timing timing;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    /** The thread runs once per dialogue. */
    bool threadStarted = false;
    /** The panel shows OK in place of Update: the job has reported its end. Message thread. */
    bool okShown = false;
    /** OK was pressed before the thread had recorded the end. Message thread. */
    bool closeWhenEnded = false;
    /** Counts the DFU job's reports, so the monitor thread can tell a job that went silent. */
    std::atomic<int> dfuReports{0};
    juce::WeakReference<FirmwareUpdateDialogue> weakThis;

    quorvel::StrandedEventDrain eventDrain{*this};

    JUCE_DECLARE_WEAK_REFERENCEABLE(FirmwareUpdateDialogue)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FirmwareUpdateDialogue)
};
