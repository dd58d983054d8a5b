#pragma once

#include <initializer_list>
#include <map>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/MonitorControllerModel.h"
#include "model/SystemModel.h"
#include "ui/console/ClockWarningBoxes.h"
#include "ui/console/WindowContent.h"
#include "utility/ListenerArray.h"

class ConsoleWindow;
class MixerModel;
class ProductFactory;
class QuorvelInterface;
class WindowContentListener;

/** What the modern and the classic console contents do alike: they keep the view flags and the
    observers, follow the system model and the monitor controller (a clocking change rebuilds the
    digital row, a lost clock opens a warning box, a new talkback input relays the row), show and
    hide whole strip rows, and tell the width the user dragged the window to from the one they fit
    it to. A content supplies its row of strips, its width limits and its fit. */
class ConsoleContentBase : public WindowContent,
                           public juce::Component,
                           public SystemModel::Listener,
                           public MonitorControllerModel::Listener,
                           public juce::ApplicationCommandTarget
{
public:
    static constexpr int initialMaximumWidth = 1800;
    /** The size a window fits to while it is not on screen. */
    static constexpr int offScreenWidth = 1918;
    static constexpr int offScreenHeight = 1080;

    ~ConsoleContentBase() override;

    // WindowContent
    int getMinimumWidth() const override { return minimumWidth; }
    int getMaximumWidth() const override { return maximumWidth; }
    /** The strip rows (0 to 2) here, the other elements the content has through
        setElementVisibility; false for an element it does not have. */
    bool setVisibility(GuiProperty property, bool visible) override;
    bool getVisibility(GuiProperty property) const override;
    void addListener(WindowContentListener* listener) override { observers.add(listener); }
    void removeListener(WindowContentListener* listener) override { observers.remove(listener); }

    // SystemModel::Listener
    void parameterChanged(SystemModel::Parameter parameter) override;
    void parameterChanged(SystemModel::Parameter parameter, int index) override;
    // MonitorControllerModel::Listener
    void parameterChanged(MonitorControllerModel::Parameter parameter, const juce::var& value) override;
    using MonitorControllerModel::Listener::parameterChanged;

    /** Lays the containers out side by side in key order. */
    virtual void updateInputsViewport() = 0;
    /** Brings the width limits in step with the strips and, unless the user chose a width, fits the
        window to them. */
    virtual void updateWindowConstraintsAndSize() = 0;

    int getUserChosenWidth() const { return userChosenWidth; }
    bool isInitialised() const { return initialised; }
    bool isFirstPaintPending() const { return firstPaintPending; }
    /** Whether one of the clock message boxes is open now. */
    bool isClockSourceInvalidBoxOpen() const { return clockBoxes.isClockSourceInvalidBoxOpen(); }
    bool isMismatchedSampleRatesBoxOpen() const { return clockBoxes.isMismatchedSampleRatesBoxOpen(); }

protected:
    /** Takes the models from the interface (none without one); the view flags start false. The
        window may be null: a content on its own sizes nothing. */
    ConsoleContentBase(const juce::String& componentName, QuorvelInterface* quorvelInterface,
                       ProductFactory* factory, ConsoleWindow* window, VyxTypes::GUI_STYLE boxStyle,
                       std::initializer_list<GuiProperty> viewFlagKeys);

    /** Starts following the system model and the monitor controller, which report at once: every
        part those reports reach must be built by then. */
    void listenToModels();
    /** Leaves the observers, the models and any open clock box; the first step of taking a content
        down, once beingDestroyed is set. */
    void detachFromModels();

    virtual void setChannelTypeVisibility(VyxTypes::ChannelType type, bool visible, bool announce) = 0;
    /** Shows or hides an element of the content's own that is not a strip row. */
    virtual void setElementVisibility(GuiProperty property, bool visible) = 0;
    /** Builds the digital row again for what the optical ports carry now. */
    void rebuildDigitalStrips();

    /** The width at which the window counts as fitted by the content, not dragged by the user. */
    virtual int getFittedWidth() const = 0;
    void recomputeUserChosenWidth();
    /** Hands the limits to the window; true when the content is to fit the window's width itself,
        that is when neither the limits resized it nor the user chose a width. */
    bool passWidthLimitsToWindow();
    /** The room the window has on its display, or the off-screen size. */
    juce::Point<int> availableSpace() const;
    /** At the first paint: the window is fitted once the content is on screen, after that paint. */
    void fitWindowOnFirstPaint();

    void notifyObservers();

    ConsoleWindow* const window;
    ProductFactory* const factory;
    QuorvelInterface* const quorvelInterface;
    MixerModel* mixer = nullptr;
    SystemModel* systemModel = nullptr;
    MonitorControllerModel* monitorController = nullptr;
    std::map<GuiProperty, bool> viewFlags;
    utility::ListenerArray<WindowContentListener> observers;
    ClockWarningBoxes clockBoxes;
    int minimumWidth = 0;
    int maximumWidth = initialMaximumWidth;
    /** 0 while the window has its natural width, else the width the user dragged it to. */
    int userChosenWidth = 0;
    bool initialised = false;
    bool firstPaintPending = true;
    /** Set while a strip group is walked: the fit after the walk answers the containers' sizes. */
    bool buildingRow = false;
    bool beingDestroyed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConsoleContentBase)
};
