#pragma once

#include <memory>

#include "app/ShellDialogues.h"
#include "model/SystemModel.h"

class QuorvelInterface;

/** The two message boxes a console content opens while its preferred clock is an optical input that
    has no signal ("Error // Clock Source Invalid") or runs at another rate ("Error // Mismatched
    Sample Rates"), and closes once the input locks. At most one of the two is open; both end with
    their owner. */
class ClockWarningBoxes
{
public:
    /** The boxes are drawn in the given style; the product's name goes into the first text. */
    ClockWarningBoxes(const juce::String& productName, VyxTypes::GUI_STYLE style);
    ~ClockWarningBoxes();

    /** The lock status of optical port 0 or 1 changed: shows or closes the boxes when that port is
        one the product has and the preferred clock source. */
    void clockStatusChanged(QuorvelInterface* quorvelInterface, SystemModel* systemModel, int port);
    /** A system model report as a content hears it: the lock status of an optical port goes to
        clockStatusChanged; other parameters are passed over. */
    void systemParameterChanged(SystemModel::Parameter parameter, QuorvelInterface* quorvelInterface,
                                SystemModel* systemModel);

    /** Ends whichever box is open. */
    void closeAll();

    bool isClockSourceInvalidBoxOpen() const;
    bool isMismatchedSampleRatesBoxOpen() const;

    const quorvel::ShellDialogues::Box& getClockSourceInvalidBox() const { return clockSourceInvalidBox; }
    const quorvel::ShellDialogues::Box& getMismatchedSampleRatesBox() const
    {
        return mismatchedSampleRatesBox;
    }

private:
    using Handle = std::unique_ptr<quorvel::ShellDialogues::ClosableBox>;

    static void show(Handle& handle, const quorvel::ShellDialogues::Box& box);
    static void close(Handle& handle);

    quorvel::ShellDialogues::Box clockSourceInvalidBox;
    quorvel::ShellDialogues::Box mismatchedSampleRatesBox;
    Handle clockSourceInvalidHandle;
    Handle mismatchedSampleRatesHandle;

    JUCE_DECLARE_NON_COPYABLE(ClockWarningBoxes)
};
