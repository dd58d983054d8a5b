#pragma once

/** What a firmware panel's buttons tell the dialogue. */
class FirmwareUpdateComponentListener
{
public:
    virtual ~FirmwareUpdateComponentListener() = default;
    virtual void cancelButtonPressed() = 0;
    virtual void updateButtonPressed() = 0;
};
