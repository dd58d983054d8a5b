#pragma once

/** What the progress box asks of either progress panel. */
class GenericProgressInterface
{
public:
    virtual ~GenericProgressInterface() = default;

    virtual void setProgressBarPercentageDisplay(bool shouldDisplay) = 0;
};
