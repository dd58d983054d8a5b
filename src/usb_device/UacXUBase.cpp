/*
 * Keeps a process-wide list of extension-unit adapters and creates the built-in ones as file
 * statics. The base constructor adds an adapter and the destructor removes it, both under one
 * mutex, so the list holds the live adapters in construction order.
 */
#include "usb_device/UacXUBase.h"

#include <algorithm>
#include <mutex>

#include "usb_device/UacXUQuorvelBlendMixer.h"
#include "usb_device/UacXUQuorvelInputControl.h"
#include "usb_device/UacXUQuorvelMonitorController.h"
#include "usb_device/UacXUQuorvelMonoMixController.h"
#include "usb_device/UacXUQuorvelOutputControl.h"
#include "usb_device/UacXUQuorvelRoutingMatrix.h"
#include "usb_device/UacXUQuorvelSystemControl.h"

namespace UacLib
{

namespace
{

struct Registry
{
    std::mutex lock;
    std::vector<UacXUBase*> adapters;
};

Registry& registry()
{
    // Never destroyed, so adapters of static lifetime may unregister at exit in any order.
    static auto* instance = new Registry();
    return *instance;
}

} // namespace

UacXUBase::UacXUBase()
{
    auto& r = registry();
    const std::lock_guard<std::mutex> l(r.lock);
    // Only the base part exists at this point, so the stored pointer must not be used for virtual
    // calls until the derived constructor has finished.
    r.adapters.push_back(this);
}

UacXUBase::~UacXUBase()
{
    auto& r = registry();
    const std::lock_guard<std::mutex> l(r.lock);
    r.adapters.erase(std::remove(r.adapters.begin(), r.adapters.end(), this), r.adapters.end());
}

std::vector<UacXUBase*> UacXUBase::getAllXUTypes()
{
    auto& r = registry();
    const std::lock_guard<std::mutex> l(r.lock);
    // Returns a copy, so callers iterate without the lock; it does not keep the adapters alive.
    return r.adapters;
}

// One adapter of each kind, built at load time in this order.
static UacXUQuorvelRoutingMatrix uacXUQuorvelRoutingMatrix;
static UacXUQuorvelMonoMixController uacXUQuorvelMonoMixController;
static UacXUQuorvelMonitorController uacXUQuorvelMonitorController;
static UacXUQuorvelBlendMixer uacXUQuorvelBlendMixer;
static UacXUQuorvelInputControl uacXUQuorvelInputControl;
static UacXUQuorvelOutputControl uacXUQuorvelOutputControl;
static UacXUQuorvelSystemControl uacXUQuorvelSystemControl;

} // namespace UacLib
