/*
 * Turns status reports from two optical inputs into at most one open message box.
 * systemParameterChanged() maps a report to port 0 or 1; clockStatusChanged() drops it unless the
 * product has that port and prefers it as clock source, then reads the current status from the
 * model and closes one box before showing the other. Each handle owns its box, and an empty or
 * closed one lets show() open a new box.
 */
#include "ui/console/ClockWarningBoxes.h"

#include "model/QuorvelInterface.h"
#include "model/SystemModel.h"
#include "products/ProductDefinition.h"

ClockWarningBoxes::ClockWarningBoxes(QuorvelInterface* quorvelInterface_, VyxTypes::GUI_STYLE style)
    : quorvelInterface(quorvelInterface_)
{
    const auto productName =
        quorvelInterface != nullptr ? quorvelInterface->getProductDefinition().getName() : juce::String();
    clockSourceInvalidBox.title = "Error // Clock Source Invalid";
    clockSourceInvalidBox.text =
        "No valid digital input present.\n\nIf a device is connected you may need to "
        "change " +
        productName + "'s digital input format.";
    mismatchedSampleRatesBox.title = "Error // Mismatched Sample Rates";
    mismatchedSampleRatesBox.text =
        "The sample rate of the device connect to the digital input does not match your DAW system.\n\nYou "
        "will need to change either your DAW settings or the device connected to the digital input.";
    for (auto* box : {&clockSourceInvalidBox, &mismatchedSampleRatesBox})
    {
        box->style = style;
        box->kind = quorvel::ShellDialogues::Kind::plain;
        box->withCancel = false;
    }
}

ClockWarningBoxes::~ClockWarningBoxes()
{
    closeAll();
}

void ClockWarningBoxes::clockStatusChanged(int port)
{
    auto* systemModel = quorvelInterface != nullptr ? quorvelInterface->getSystem() : nullptr;
    // Ports count from 0: a product with one optical input lets port 0 through and drops port 1,
    // since 1 <= 1.
    if (systemModel == nullptr || quorvelInterface->getProductDefinition().getNumberOfOpticalInputs() <= port)
        return;

    const int status = systemModel->getClockStatus(SystemModel::OPTICAL_INPUT_PORT, port);
    const int preferred = systemModel->getPreferredClockSource();
    // The internal clock is preferred by neither port.
    const bool preferredPort =
        port == 0 ? (preferred == SystemModel::OPTICAL_1_SPDIF || preferred == SystemModel::OPTICAL_1_ADAT ||
                     preferred == SystemModel::OPTICAL_1)
                  : preferred == SystemModel::OPTICAL_2;
    if (!preferredPort)
        return;

    switch (status)
    {
    case SystemModel::NO_SIGNAL:
        // The other box goes first, so the two are never up together when the status moves
        // straight from one problem to the other.
        close(mismatchedSampleRatesHandle);
        show(clockSourceInvalidHandle, clockSourceInvalidBox);
        break;
    case SystemModel::RATE_MISMATCH:
        close(clockSourceInvalidHandle);
        show(mismatchedSampleRatesHandle, mismatchedSampleRatesBox);
        break;
    default:
        // A status other than the two above ends both boxes; close() accepts an empty handle, so
        // neither needs to be open.
        close(clockSourceInvalidHandle);
        close(mismatchedSampleRatesHandle);
        break;
    }
}

void ClockWarningBoxes::systemParameterChanged(SystemModel::Parameter parameter)
{
    if (parameter == SystemModel::CLOCK_STATUS_OPTICAL_1)
        clockStatusChanged(0);
    else if (parameter == SystemModel::CLOCK_STATUS_OPTICAL_2)
        clockStatusChanged(1);
}

void ClockWarningBoxes::closeAll()
{
    close(clockSourceInvalidHandle);
    close(mismatchedSampleRatesHandle);
}

void ClockWarningBoxes::show(Handle& handle, const quorvel::ShellDialogues::Box& box)
{
    // A repeated report keeps the open box instead of stacking a second. A handle may still be set
    // after its box has closed, so a null check alone would block later warnings.
    if (handle != nullptr && handle->isOpen())
        return;
    handle = quorvel::ShellDialogues::get().showClosable(box, nullptr, {});
}

void ClockWarningBoxes::close(Handle& handle)
{
    if (handle != nullptr)
        handle->close();
    // Once the handle is empty, the open queries answer false and show() can fill it again.
    handle.reset();
}

bool ClockWarningBoxes::isClockSourceInvalidBoxOpen() const
{
    return clockSourceInvalidHandle != nullptr && clockSourceInvalidHandle->isOpen();
}

bool ClockWarningBoxes::isMismatchedSampleRatesBoxOpen() const
{
    return mismatchedSampleRatesHandle != nullptr && mismatchedSampleRatesHandle->isOpen();
}
