#pragma once

/** A content that can show the preset screens; the "Open" and "Save" commands look for it. */
class PresetManagmentInterface
{
public:
    virtual ~PresetManagmentInterface() {}

    virtual void showLoadPresetUI() = 0;
    virtual void showSavePresetUI() = 0;
};
