#pragma once

/** What a source panel's buttons tell the chooser. */
class UpdateSourceListener
{
public:
    virtual ~UpdateSourceListener() = default;
    virtual void updateButtonClicked() = 0;
    virtual void cancelButtonClicked() = 0;
};
