/*
 * Stands in for a USB device by answering control requests from memory. sendRequest() first
 * applies the injected faults, then passes standard requests to the descriptor blocks and string
 * table and class requests to the control engine, and records each request in a bounded trace
 * whatever its outcome. Results are 0 for success and 2 for failure; the finer reason is found in
 * the trace. The configuration value set by a request also decides which block counts as the
 * current configuration.
 */
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

#include <atomic>
#include <cstring>

#include "usb_device/platform/UsbDeviceRelease.h"
#include "usb_device/platform/UsbStringDescriptorReader.h"

namespace UacLib
{

namespace
{

constexpr uint8_t getDescriptor = 6;
constexpr uint8_t getConfiguration = 8;
constexpr uint8_t setConfiguration = 9;

// Atomic, so that setting it on one thread while another reads it is no data race.
std::atomic<size_t> traceCapacityOfNewDevices{SimulatedUsbDeviceImpl::applicationTraceCapacity};

// Copies no more than the host asked for and reports that count. A host asking for the first 9
// bytes of a 100-byte configuration gets 9, as on a real bus.
void answer(UsbRequest& request, const uint8_t* bytes, size_t size)
{
    const auto length = std::min<size_t>(request.getDataLength(), size);
    if (length > 0)
        std::memcpy(request.getDataPtr(), bytes, length);
    request.setLenDone(static_cast<uint32_t>(length));
}

} // namespace

SimulatedUsbDeviceImpl::SimulatedUsbDeviceImpl(const SimulatedDeviceDefinition& definition)
{
    auto image = SimulatedDescriptorBuilder::build(definition, engine);
    engine.setMeters(SimulatedMeters::create(definition, SimulatedMeters::modeFromEnvironment()));
    deviceDescriptor = std::make_unique<UsbDeviceDescriptor>(
        &facade, image.deviceDescriptor.data(), static_cast<uint32_t>(image.deviceDescriptor.size()));
    configurations = std::move(image.configurations);
    strings = std::move(image.strings);
    productName =
        definition.productName.isNotEmpty() ? definition.productName : juce::String("Unknown Device");
}

// Builds a device from raw descriptor bytes. The engine gets no definition and no meters here,
// unlike in the other constructor.
SimulatedUsbDeviceImpl::SimulatedUsbDeviceImpl(std::vector<uint8_t> descriptorBytes,
                                               std::vector<std::vector<uint8_t>> configurationBlocks,
                                               std::map<uint8_t, juce::String> stringTable)
    : configurations(std::move(configurationBlocks)), strings(std::move(stringTable))
{
    if (!descriptorBytes.empty())
        deviceDescriptor = std::make_unique<UsbDeviceDescriptor>(
            &facade, descriptorBytes.data(), static_cast<uint32_t>(descriptorBytes.size()));

    // Byte 15 of a device descriptor is the index of the product string, and index 0 means there
    // is none. A descriptor shorter than 16 bytes is treated the same way.
    const auto productIndex = descriptorBytes.size() > 15 ? descriptorBytes[15] : uint8_t(0);
    const auto name = strings.find(productIndex);
    productName = productIndex != 0 && name != strings.end() ? name->second : juce::String("Unknown Device");
}

SimulatedUsbDeviceImpl::~SimulatedUsbDeviceImpl() = default;

std::unique_ptr<SimulatedUsbDeviceImpl> SimulatedUsbDeviceImpl::create(SimulatedProduct product)
{
    return std::make_unique<SimulatedUsbDeviceImpl>(SimulatedProducts::getDefinition(product));
}

uint16_t SimulatedUsbDeviceImpl::getVid()
{
    return deviceDescriptor != nullptr ? deviceDescriptor->getVid() : uint16_t(0);
}

uint16_t SimulatedUsbDeviceImpl::getPid()
{
    return deviceDescriptor != nullptr ? deviceDescriptor->getPid() : uint16_t(0);
}

uint16_t SimulatedUsbDeviceImpl::getDeviceReleaseNumber()
{
    return UsbDeviceRelease::getNumber(deviceDescriptor.get());
}

juce::String SimulatedUsbDeviceImpl::getDeviceReleaseNumberString()
{
    return UsbDeviceRelease::getText(deviceDescriptor.get());
}

std::unique_ptr<UsbConfigurationDescriptor>
SimulatedUsbDeviceImpl::getConfigurationDescriptorAtIndex(uint32_t index)
{
    if (index >= configurations.size())
        return nullptr;

    const auto& block = configurations[index];
    return std::make_unique<UsbConfigurationDescriptor>(&facade, block.data(),
                                                        static_cast<uint32_t>(block.size()));
}

std::unique_ptr<UsbConfigurationDescriptor> SimulatedUsbDeviceImpl::getCurrentConfigurationDescriptor()
{
    // Searches by configuration value, which is not the index: with blocks of values 1 and 2 and a
    // current value of 2, the block at index 1 is returned.
    for (uint32_t i = 0; i < configurations.size(); ++i)
    {
        const auto& block = configurations[i];
        // Byte 5 of a configuration descriptor holds its value; a block too short to have one
        // counts as 0.
        const auto value = block.size() >= 6 ? block[5] : uint8_t(0);
        if (value == currentConfigurationValue)
            return getConfigurationDescriptorAtIndex(i);
    }
    return nullptr;
}

juce::String SimulatedUsbDeviceImpl::getStringDescriptorString(int16_t, uint8_t index)
{
    return UsbStringDescriptorReader::read(*this, index);
}

int SimulatedUsbDeviceImpl::open()
{
    // The order matters for the injected failures: an attempt refused because the device is
    // unplugged or held elsewhere does not use one up.
    if (unplugged)
        return 2;
    if (heldByOther)
        return 1;
    if (opensToFail > 0)
    {
        --opensToFail;
        return 2;
    }
    status = 0;
    return 0;
}

int SimulatedUsbDeviceImpl::close()
{
    status = 1;
    return 0;
}

void SimulatedUsbDeviceImpl::shortenNextReplies(int count, uint32_t length)
{
    repliesToShorten = count;
    shortReplyLength = length;
}

void SimulatedUsbDeviceImpl::setDefaultTraceCapacity(size_t maximumRecords)
{
    // At least one record is kept, so a capacity of 0 becomes 1.
    traceCapacityOfNewDevices = std::max<size_t>(maximumRecords, 1);
}

size_t SimulatedUsbDeviceImpl::getDefaultTraceCapacity()
{
    return traceCapacityOfNewDevices;
}

void SimulatedUsbDeviceImpl::setTraceCapacity(size_t maximumRecords)
{
    traceCapacity = std::max<size_t>(maximumRecords, 1);
    // The oldest records go first, here and in record().
    while (trace.size() > traceCapacity)
        trace.pop_front();
}

void SimulatedUsbDeviceImpl::setConfigurationBlock(size_t index, std::vector<uint8_t> block)
{
    // Indexes skipped over become empty blocks: setting index 3 on a device with one block leaves
    // 1 and 2 empty.
    if (index >= configurations.size())
        configurations.resize(index + 1);
    configurations[index] = std::move(block);
}

void SimulatedUsbDeviceImpl::applyDescriptorFault(size_t configurationIndex,
                                                  SimulatedDescriptorBuilder::Fault fault)
{
    // The fault is applied to the block as it stands, so successive calls build on each other. An
    // index past the end is ignored.
    if (configurationIndex < configurations.size())
        configurations[configurationIndex] =
            SimulatedDescriptorBuilder::withFault(configurations[configurationIndex], fault);
}

int SimulatedUsbDeviceImpl::sendRequest(UsbRequest& request)
{
    using Outcome = SimulatedRequestRecord::Outcome;

    if (unplugged)
    {
        record(request, 2, Outcome::unplugged);
        return 2;
    }

    // The request that triggers the unplugging fails itself. State and trace are complete before
    // the handler runs, and the bus's handler posts the detach instead of destroying the device
    // inside this call.
    if (unplugOnNextRequest)
    {
        unplugOnNextRequest = false;
        unplugged = true;
        status = 1;
        record(request, 2, Outcome::unplugged);
        if (auto handler = std::move(onUnplugged))
            handler();
        return 2;
    }

    // Injected failures come before any answering, so such a request changes neither the engine
    // nor the configuration. Failures are used up before time-outs: with two failures and one
    // time-out set, the third request times out.
    if (requestsToFail > 0)
    {
        --requestsToFail;
        record(request, 2, Outcome::failed);
        return 2;
    }

    if (requestsToTimeOut > 0)
    {
        --requestsToTimeOut;
        record(request, 2, Outcome::timedOut);
        return 2;
    }

    bool answered = false;
    // Bits 5 and 6 of bmRequestType hold the request type: 0xA1 gives 0x20, a class request.
    // Vendor requests fall to the default and stall.
    switch (request.getBmRequestType() & 0x60)
    {
    case UsbRequest::standardRequest:
        answered = answerStandardRequest(request) == 0;
        break;
    case UsbRequest::classRequest:
        answered = engine.handleRequest(request);
        break;
    default:
        break;
    }

    if (!answered)
    {
        record(request, 2, Outcome::stalled);
        return 2;
    }

    // Applies to successful IN requests, and each one uses up a count even if its reply was short
    // enough already.
    if (request.getDirection() != 0 && repliesToShorten > 0)
    {
        --repliesToShorten;
        if (request.getLenDone() > shortReplyLength)
        {
            // Clears the bytes past the cut, so the buffer does not still hold the full answer. An
            // 18-byte reply cut to 8 has its last 10 bytes zeroed.
            std::memset(request.getDataPtr() + shortReplyLength, 0,
                        request.getDataLength() - shortReplyLength);
            request.setLenDone(shortReplyLength);
        }
    }

    record(request, 0, Outcome::answered);
    return 0;
}

int SimulatedUsbDeviceImpl::answerStandardRequest(UsbRequest& request)
{
    const auto bmRequestType = request.getBmRequestType();
    // The high byte of wValue is the descriptor type and the low byte its index: 0x0302 asks for
    // string 2.
    const auto type = static_cast<uint8_t>(request.getWValue() >> 8);
    const auto index = static_cast<uint8_t>(request.getWValue() & 0xFF);

    if (bmRequestType == 0x80 && request.getBRequest() == getDescriptor)
    {
        if (type == UsbDescriptor::deviceType && deviceDescriptor != nullptr)
        {
            answer(request, deviceDescriptor->getData(), deviceDescriptor->getLength());
            return 0;
        }

        if (type == UsbDescriptor::configurationType && index < configurations.size())
        {
            answer(request, configurations[index].data(), configurations[index].size());
            return 0;
        }

        if (type == UsbDescriptor::stringType)
        {
            if (index == 0)
            {
                // String 0 is the list of languages: a two-byte header, then the one supported
                // language ID, low byte first.
                const uint8_t languages[] = {4, UsbDescriptor::stringType, languageId & 0xFF,
                                             languageId >> 8};
                answer(request, languages, sizeof(languages));
                return 0;
            }

            const auto it = strings.find(index);
            // A string asked for in another language stalls, just like an unknown index.
            if (it == strings.end() || request.getWIndex() != languageId)
                return 2;

            // The first byte is the total length, filled in once the text is there. Since it must
            // fit one byte and each UTF-16 unit takes two, the text stops at 126 units, or 254
            // bytes with the header. "zel" gives 8 bytes.
            std::vector<uint8_t> bytes{0, UsbDescriptor::stringType};
            for (auto* p = it->second.toUTF16().getAddress(); *p != 0 && bytes.size() < 254; ++p)
            {
                bytes.push_back(static_cast<uint8_t>(*p & 0xFF));
                bytes.push_back(static_cast<uint8_t>((*p >> 8) & 0xFF));
            }
            bytes[0] = static_cast<uint8_t>(bytes.size());
            answer(request, bytes.data(), bytes.size());
            return 0;
        }

        // Other descriptor types stall, as does a configuration index past the end.
        return 2;
    }

    if (bmRequestType == 0x80 && request.getBRequest() == getConfiguration)
    {
        answer(request, &currentConfigurationValue, 1);
        return 0;
    }

    if (bmRequestType == 0x00 && request.getBRequest() == setConfiguration)
    {
        // The value is stored without a look at the blocks. If no block carries it,
        // getCurrentConfigurationDescriptor() returns null.
        currentConfigurationValue = static_cast<uint8_t>(request.getWValue() & 0xFF);
        request.setLenDone(0);
        return 0;
    }

    return 2;
}

// Must run after the reply is final, since it reads the count of bytes done.
void SimulatedUsbDeviceImpl::record(const UsbRequest& request, int result,
                                    SimulatedRequestRecord::Outcome outcome)
{
    auto entry = SimulatedRequestRecord::fromRequest(request, result, outcome);
    entry.timeoutMs = request.getTimeoutMs();

    const auto* data = request.getDataPtr();
    // OUT data is kept even when the request failed, to show what the host tried to send. IN data
    // is kept on success alone, because otherwise the buffer holds no reply.
    if (request.getDirection() == 0)
        entry.data.assign(data, data + request.getDataLength());
    else if (result == 0)
        entry.data.assign(data, data + std::min(request.getLenDone(), request.getDataLength()));

    trace.push_back(std::move(entry));
    while (trace.size() > traceCapacity)
        trace.pop_front();
}

} // namespace UacLib
