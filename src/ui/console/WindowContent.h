#pragma once

#include "model/VyxTypes.h"
#include "ui/console/PresetManagmentInterface.h"
#include "ui/console/Serializable.h"

class WindowContentListener;

/** The content of a console window as the window, the monitor section and the preset code see it.
    A content is always also a juce::Component; the window reaches that side by a cross-cast. */
class WindowContent : public PresetManagmentInterface, public Serializable
{
public:
    /** The view elements a content may show or hide; 0 to 2 equal the channel type of their strips. */
    enum GuiProperty : int
    {
        ANALOGUE_INPUTS = 0,
        DIGITAL_INPUTS = 1,
        DAW_RETURNS = 2,
        SYSTEM_PANEL = 3,
        CHANNEL_INFO = 4,
        MIC_PRE_CONTROLS = 5
    };

    ~WindowContent() override = default;

    /** Second construction step, run once the window has made this its content. */
    virtual void initialise() = 0;
    /** The narrowest and widest the content may be, in pixels. */
    virtual int getMinimumWidth() const = 0;
    virtual int getMaximumWidth() const = 0;
    virtual int getFixedHeight() const = 0;
    /** Shows or hides a view element; false when the content has no such element. */
    virtual bool setVisibility(GuiProperty property, bool visible) = 0;
    /** False for an element the content does not have. */
    virtual bool getVisibility(GuiProperty property) const = 0;
    /** Another product window was opened or closed. */
    virtual bool setWindowVisibility(VyxTypes::GUI_WINDOW_ID, bool) { return false; }
    virtual bool getWindowVisibility(VyxTypes::GUI_WINDOW_ID) { return false; }
    /** Null and duplicates are ignored. */
    virtual void addListener(WindowContentListener* listener) = 0;
    virtual void removeListener(WindowContentListener* listener) = 0;
};
