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
    /** The boxes are drawn in the given style and watch the interface's system model (none without
        an interface); the product's name goes into the first text. */
    ClockWarningBoxes(QuorvelInterface* quorvelInterface, VyxTypes::GUI_STYLE style);
    ~ClockWarningBoxes();

    /** A system model report as a content hears it: a change in the lock status of an optical port
        shows or closes the boxes when that port is one the product has and the preferred clock
        source; other parameters are passed over. */
    void systemParameterChanged(SystemModel::Parameter parameter);

    /** Ends whichever box is open. */
    void closeAll();

    bool isClockSourceInvalidBoxOpen() const;
    bool isMismatchedSampleRatesBoxOpen() const;

private:
    using Handle = std::unique_ptr<quorvel::ShellDialogues::ClosableBox>;

    void clockStatusChanged(int port);
    static void show(Handle& handle, const quorvel::ShellDialogues::Box& box);
    static void close(Handle& handle);

    QuorvelInterface* const quorvelInterface;
    quorvel::ShellDialogues::Box clockSourceInvalidBox;
    quorvel::ShellDialogues::Box mismatchedSampleRatesBox;
    Handle clockSourceInvalidHandle;
    Handle mismatchedSampleRatesHandle;

    JUCE_DECLARE_NON_COPYABLE(ClockWarningBoxes)
};
