#pragma once

/** What the firmware update dialogue drives in its panel. */
class FirmwareUpdateInterface
{
public:
    virtual ~FirmwareUpdateInterface() = default;
    virtual void setUpdateButtonEnabled(bool shouldBeEnabled) = 0;
    virtual void setCancelButtonEnabled(bool shouldBeEnabled) = 0;
    virtual void setFailed() = 0;
    virtual void setUpdating() = 0;
    virtual void setProgress(double progress) = 0;
    virtual void setComplete() = 0;
};
