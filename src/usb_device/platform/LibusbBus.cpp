/*
 * Finds USB devices, talks to them and watches for changes through libusb. Each enumerate() call
 * creates a context and wraps the listed devices in objects that share it, so the context ends
 * with the last of them. Hot-plug uses the separate eventContext: startHotplug() registers a
 * callback, and handleEvents() must then be called repeatedly for it to fire. When libusb cannot
 * be initialised the context is null, enumeration gives an empty list and the hot-plug methods do
 * nothing.
 */
#include "usb_device/platform/LibusbBus.h"

#include <libusb.h>

#include "usb_device/platform/UsbSystemLog.h"

namespace UacLib
{

// Owns one libusb context, which must outlive the devices and handles obtained from it; shared
// ownership ensures that.
class LibusbBus::Context
{
public:
    static std::shared_ptr<Context> create()
    {
        libusb_context* raw = nullptr;
        const int result = libusb_init(&raw);
        if (result != LIBUSB_SUCCESS)
        {
            logInitFailureOnce(result);
            return nullptr;
        }
        // The constructor is private, so std::make_shared could not call it.
        return std::shared_ptr<Context>(new Context(raw));
    }

    ~Context() { libusb_exit(context); }

    libusb_context* get() const { return context; }

private:
    explicit Context(libusb_context* c) : context(c) {}

    static void logInitFailureOnce(int result)
    {
        // A machine without a USB bus fails here on every periodic rescan.
        static std::atomic<bool> logged{false};
        // exchange() returns the old value, so only the first failure in the process is logged,
        // even with several threads.
        if (!logged.exchange(true))
            UsbSystemLog::write("UacLib: libusb_init() failed " + UsbSystemLog::formatStatus(result));
    }

    libusb_context* const context;
};

namespace
{

class LibusbDevice final : public LibusbDeviceBase
{
public:
    // Takes its own reference, so the device survives the freeing of the list it came from.
    LibusbDevice(std::shared_ptr<LibusbBus::Context> ctx, libusb_device* dev)
        : context(std::move(ctx)), device(libusb_ref_device(dev))
    {
        libusb_get_device_descriptor(device, &descriptor); // cached by the library, cannot fail since 1.0.16

        location.busNumber = libusb_get_bus_number(device);
        location.address = libusb_get_device_address(device);
        uint8_t ports[8] = {};
        // A negative result is an error and 0 means no ports, as for a root hub; both leave
        // portPath empty.
        const int depth = libusb_get_port_numbers(device, ports, static_cast<int>(sizeof(ports)));
        if (depth > 0)
            location.portPath.assign(ports, ports + depth);
    }

    ~LibusbDevice() override
    {
        // The handle is closed before the device reference is dropped, and both happen before the
        // context member is released after this body.
        close();
        libusb_unref_device(device);
    }

    Location getLocation() const override { return location; }
    uint16_t getVendorId() const override { return descriptor.idVendor; }
    uint16_t getProductId() const override { return descriptor.idProduct; }

    juce::String getSystemProductName() const override
    {
        // The kernel keeps this string in sysfs, so the name is available without opening the
        // device.
        const juce::File file("/sys/bus/usb/devices/" + location.getSystemName() + "/product");
        return file.existsAsFile() ? file.loadFileAsString().trim() : juce::String();
    }

    int open() override
    {
        // Opening again would overwrite the handle and lose the first one, so an open device just
        // reports success.
        if (handle != nullptr)
            return LIBUSB_SUCCESS;
        return libusb_open(device, &handle);
    }

    void close() override
    {
        if (handle != nullptr)
            libusb_close(handle);
        handle = nullptr;
    }

    bool isOpen() const override { return handle != nullptr; }

    int controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                        uint16_t length, unsigned int timeoutMs) override
    {
        // A closed device reports the same error as an unplugged one, here and in the methods
        // below. Otherwise the result is the number of bytes transferred or a negative libusb
        // error.
        if (handle == nullptr)
            return LIBUSB_ERROR_NO_DEVICE;
        return libusb_control_transfer(handle, requestType, request, value, index, data, length, timeoutMs);
    }

    int getConfiguration(int& configurationValue) override
    {
        if (handle == nullptr)
            return LIBUSB_ERROR_NO_DEVICE;
        return libusb_get_configuration(handle, &configurationValue);
    }

    int kernelDriverActive(int interfaceNumber) override
    {
        if (handle == nullptr)
            return LIBUSB_ERROR_NO_DEVICE;
        return libusb_kernel_driver_active(handle, interfaceNumber);
    }

    int claimInterface(int interfaceNumber) override
    {
        if (handle == nullptr)
            return LIBUSB_ERROR_NO_DEVICE;
        return libusb_claim_interface(handle, interfaceNumber);
    }

    int releaseInterface(int interfaceNumber) override
    {
        if (handle == nullptr)
            return LIBUSB_ERROR_NO_DEVICE;
        return libusb_release_interface(handle, interfaceNumber);
    }

private:
    std::shared_ptr<LibusbBus::Context> context;
    libusb_device* const device;
    libusb_device_handle* handle = nullptr;
    libusb_device_descriptor descriptor{};
    Location location;
};

// Runs inside handleEvents(), on the thread that called it. Arrival and departure are not told
// apart; the receiver learns only that something changed.
int LIBUSB_CALL onHotplugEvent(libusb_context*, libusb_device*, libusb_hotplug_event, void* userData)
{
    auto& callback = *static_cast<std::function<void()>*>(userData);
    if (callback)
        callback();
    return 0; // stay registered
}

} // namespace

LibusbBus::LibusbBus() : eventContext(Context::create()) {}

LibusbBus::~LibusbBus()
{
    // libusb holds the address of hotplugCallback, so it must be deregistered before the members
    // are destroyed.
    stopHotplug();
}

std::vector<std::unique_ptr<LibusbDeviceBase>> LibusbBus::enumerate()
{
    std::vector<std::unique_ptr<LibusbDeviceBase>> result;

    auto context = Context::create();
    if (context == nullptr)
        return result;

    libusb_device** list = nullptr;
    const auto count = libusb_get_device_list(context->get(), &list);
    if (count < 0)
    {
        UsbSystemLog::write("UacLib: libusb_get_device_list() failed " +
                            UsbSystemLog::formatStatus(static_cast<int>(count)));
        return result;
    }

    for (ssize_t i = 0; i < count; ++i)
        result.push_back(std::make_unique<LibusbDevice>(context, list[i]));

    // The 1 also drops the list's reference to each device; those wrapped above live on through
    // their own.
    libusb_free_device_list(list, 1);
    return result;
}

bool LibusbBus::hasHotplug()
{
    return eventContext != nullptr && libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) != 0;
}

bool LibusbBus::startHotplug(std::function<void()> onChange)
{
    if (!hasHotplug() || hotplugRegistered)
        return false;

    // Stored before registering, because libusb is given the member's address. The flags of 0
    // below mean that devices already attached are not announced.
    hotplugCallback = std::move(onChange);
    libusb_hotplug_callback_handle handle = 0;
    const int result = libusb_hotplug_register_callback(
        eventContext->get(),
        static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                          LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
        static_cast<libusb_hotplug_flag>(0), LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
        LIBUSB_HOTPLUG_MATCH_ANY, onHotplugEvent, &hotplugCallback, &handle);

    if (result != LIBUSB_SUCCESS)
    {
        UsbSystemLog::write("UacLib: libusb_hotplug_register_callback() failed " +
                            UsbSystemLog::formatStatus(result));
        return false;
    }

    hotplugHandle = handle;
    hotplugRegistered = true;
    return true;
}

void LibusbBus::stopHotplug()
{
    // With several callers only one sees true and deregisters. A set flag implies a context, since
    // startHotplug() requires one.
    if (hotplugRegistered.exchange(false))
        libusb_hotplug_deregister_callback(eventContext->get(), hotplugHandle);
}

void LibusbBus::handleEvents(int timeoutMs)
{
    if (eventContext == nullptr)
        return;

    // Splits milliseconds into seconds and microseconds: 1500 gives 1 s and 500000 µs.
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    libusb_handle_events_timeout_completed(eventContext->get(), &tv, nullptr);
}

// Wakes a thread waiting in handleEvents() before its timeout, for example to let it finish.
void LibusbBus::interruptEvents()
{
    if (eventContext != nullptr)
        libusb_interrupt_event_handler(eventContext->get());
}

} // namespace UacLib
