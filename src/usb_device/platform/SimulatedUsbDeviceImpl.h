#pragma once

#include <deque>
#include <functional>
#include <map>

#include "usb_device/UsbDevice.h"
#include "usb_device/UsbDeviceImplBase.h"
#include "usb_device/platform/SimulatedControlEngine.h"
#include "usb_device/platform/SimulatedDescriptorBuilder.h"
#include "usb_device/platform/SimulatedProducts.h"
#include "usb_device/platform/SimulatedRequestRecord.h"

namespace UacLib
{

/** A simulated interface behind the device back end: descriptors, strings and
    the audio-class control engine of one product, with a trace of every request
    and switches for the faults real hardware shows.

    Runs on the message thread like every request. An unplug during a request
    fails that request and leaves the removal to the bus, which performs it
    asynchronously after the request has returned, as hot-plug would. */
class SimulatedUsbDeviceImpl : public UsbDeviceImplBase
{
public:
    explicit SimulatedUsbDeviceImpl(const SimulatedDeviceDefinition& definition);

    /** A device serving exactly these descriptors and no audio-class controls. */
    SimulatedUsbDeviceImpl(std::vector<uint8_t> deviceDescriptor,
                           std::vector<std::vector<uint8_t>> configurations,
                           std::map<uint8_t, juce::String> strings = {});

    ~SimulatedUsbDeviceImpl() override;

    static std::unique_ptr<SimulatedUsbDeviceImpl> create(SimulatedProduct product);

    UsbDevice* getDevice() { return &facade; }

    // UsbDeviceImplBase
    uint16_t getVid() override;
    uint16_t getPid() override;
    juce::String getUid() override { return uid; }
    uint16_t getDeviceReleaseNumber() override;
    juce::String getDeviceReleaseNumberString() override;
    juce::String getProductName() override { return productName; }
    juce::String getSerialNumber() override { return {}; }
    UsbDeviceDescriptor* getDeviceDescriptor() override { return deviceDescriptor.get(); }
    int getNumConfigurationDescriptors() override { return static_cast<int>(configurations.size()); }
    std::unique_ptr<UsbConfigurationDescriptor> getConfigurationDescriptorAtIndex(uint32_t index) override;
    std::unique_ptr<UsbConfigurationDescriptor> getCurrentConfigurationDescriptor() override;
    juce::String getStringDescriptorString(int16_t languageId, uint8_t index) override;
    int open() override;
    int close() override;
    int sendRequest(UsbRequest& request) override;
    int getStatus() override { return status; }

    void setUid(const juce::String& newUid) { uid = newUid; }

    SimulatedControlEngine& getControlEngine() { return engine; }

    /** How many of the latest requests a device keeps unless a test asks for more: the
        polling alone adds hundreds a second, and the demo runs for hours. */
    static constexpr size_t applicationTraceCapacity = 1024;
    /** The trace capacity of devices made from now on (applicationTraceCapacity until
        changed); the test runners ask for whole traces. Any thread. */
    static void setDefaultTraceCapacity(size_t maximumRecords);
    static size_t getDefaultTraceCapacity();

    /** The latest requests, oldest first (the oldest are dropped past the capacity). */
    const std::deque<SimulatedRequestRecord>& getTrace() const { return trace; }
    void clearTrace() { trace.clear(); }
    void setTraceCapacity(size_t maximumRecords);

    // Fault injection
    void failNextRequests(int count) { requestsToFail = count; }
    void timeOutNextRequests(int count) { requestsToTimeOut = count; }
    /** The next count IN transfers return at most length bytes. */
    void shortenNextReplies(int count, uint32_t length);
    /** open answers 1 (held exclusively by another client) while set. */
    void setHeldExclusivelyByOtherClient(bool held) { heldByOther = held; }
    void failNextOpens(int count) { opensToFail = count; }
    /** The device leaves the bus while the next request runs. */
    void unplugDuringNextRequest() { unplugOnNextRequest = true; }
    bool isUnplugged() const { return unplugged; }
    /** Called (once) when the device has left the bus during a request; the bus removes it. */
    void setUnplugHandler(std::function<void()> handler) { onUnplugged = std::move(handler); }

    /** Replaces configuration block index (to serve a malformed variant, say). */
    void setConfigurationBlock(size_t index, std::vector<uint8_t> block);
    const std::vector<uint8_t>& getConfigurationBlock(size_t index) const { return configurations.at(index); }
    void applyDescriptorFault(size_t configurationIndex, SimulatedDescriptorBuilder::Fault fault);

    static constexpr uint16_t languageId = 0x0409;

private:
    int answerStandardRequest(UsbRequest& request);
    void record(const UsbRequest& request, int result, SimulatedRequestRecord::Outcome outcome);

    UsbDevice facade{this};
    SimulatedControlEngine engine;
    std::unique_ptr<UsbDeviceDescriptor> deviceDescriptor;
    std::vector<std::vector<uint8_t>> configurations;
    std::map<uint8_t, juce::String> strings;
    juce::String productName;
    juce::String uid{"0"};
    int status = 1;
    uint8_t currentConfigurationValue = 1;

    std::deque<SimulatedRequestRecord> trace;
    size_t traceCapacity = getDefaultTraceCapacity();

    int requestsToFail = 0;
    int requestsToTimeOut = 0;
    int repliesToShorten = 0;
    uint32_t shortReplyLength = 0;
    bool heldByOther = false;
    int opensToFail = 0;
    bool unplugOnNextRequest = false;
    bool unplugged = false;
    std::function<void()> onUnplugged;

    JUCE_DECLARE_NON_COPYABLE(SimulatedUsbDeviceImpl)
};

} // namespace UacLib
