/*
 * Holds what console contents share: the models reached through the interface, the visibility
 * flags, the clock boxes and the rules for fitting the window. The derived content builds the
 * strips and gives the fitted width; it calls listenToModels() once its parts exist and
 * detachFromModels() from its own destructor, because reports end in virtual functions it
 * implements. A userChosenWidth of 0 means that no width of the user's stands, and only then may
 * the window be fitted automatically.
 */
#include "ui/console/ConsoleContentBase.h"

#include "app/ConsoleWindow.h"
#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"
#include "ui/console/ConsoleRow.h"
#include "ui/console/WindowContentListener.h"

ConsoleContentBase::ConsoleContentBase(const juce::String& componentName, QuorvelInterface* quorvelInterface_,
                                       ProductFactory* factory_, ConsoleWindow* window_,
                                       VyxTypes::GUI_STYLE boxStyle,
                                       std::initializer_list<GuiProperty> viewFlagKeys)
    : juce::Component(componentName), window(window_), factory(factory_), quorvelInterface(quorvelInterface_),
      clockBoxes(quorvelInterface_, boxStyle)
{
    if (quorvelInterface != nullptr)
    {
        mixer = quorvelInterface->getMixer();
        systemModel = quorvelInterface->getSystem();
    }
    if (mixer != nullptr)
        monitorController = mixer->getMonitorController();

    // These keys are the only properties setVisibility() will accept; all start hidden.
    for (auto property : viewFlagKeys)
        viewFlags[property] = false;
}

ConsoleContentBase::~ConsoleContentBase() = default;

void ConsoleContentBase::listenToModels()
{
    // The models may report their current state during this call, so whatever the handlers touch
    // must already be built.
    if (systemModel != nullptr)
        systemModel->addListener(this);
    if (monitorController != nullptr)
        monitorController->addListener(this);
}

void ConsoleContentBase::detachFromModels()
{
    // JUCE tells the sections about their parents while they go; nobody may register with a
    // content that is being destroyed.
    observers.clear();
    if (systemModel != nullptr)
        systemModel->removeListener(this);
    if (monitorController != nullptr)
        monitorController->removeListener(this);
    // An open box ends with its content.
    clockBoxes.closeAll();
}

//==============================================================================
bool ConsoleContentBase::getVisibility(GuiProperty property) const
{
    const auto flag = viewFlags.find(property);
    return flag != viewFlags.end() && flag->second;
}

bool ConsoleContentBase::setVisibility(GuiProperty property, bool visible)
{
    // Looking the key up with [] would add a missing one; find() lets an unknown property be
    // refused with false.
    const auto flag = viewFlags.find(property);
    if (flag == viewFlags.end())
        return false;

    if (property != ANALOGUE_INPUTS && property != DIGITAL_INPUTS && property != DAW_RETURNS)
    {
        // The derived class has to update the flag, the width limits and the observers itself, as
        // none of the steps below run for these properties.
        setElementVisibility(property, visible);
        if (window != nullptr)
            window->stateChanged();
        return true;
    }

    // A row already so still refits the window and tells the observers.
    if (flag->second != visible)
    {
        // The cast relies on the three row properties having the values of their channel types.
        // During the call the flag still holds the old state.
        setChannelTypeVisibility(static_cast<VyxTypes::ChannelType>(property), visible, true);
        flag->second = visible;
    }
    // The fit goes by the user's width from before this change; only afterwards is the resulting
    // width compared with the new fitted one.
    updateWindowConstraintsAndSize();
    recomputeUserChosenWidth();
    notifyObservers();
    if (window != nullptr)
        window->stateChanged();
    return true;
}

void ConsoleContentBase::rebuildDigitalStrips()
{
    // A container already in place would survive a plain build, so the row is emptied first. For a
    // hidden row the second call just removes again and nothing is built.
    setChannelTypeVisibility(VyxTypes::DIGITAL_INPUT, false, false);
    setChannelTypeVisibility(VyxTypes::DIGITAL_INPUT, getVisibility(DIGITAL_INPUTS), false);
    updateWindowConstraintsAndSize();
}

void ConsoleContentBase::notifyObservers()
{
    if (beingDestroyed)
        return;
    observers.call([](WindowContentListener& l) { l.WindowContentVisibilityChanged(); });
}

//==============================================================================
void ConsoleContentBase::recomputeUserChosenWidth()
{
    const int fitted = getFittedWidth();
    // A width the window passes or lands on while it animates was asked for here, never by the
    // user; only reaching the fitted width tells something: that no width of the user's stands.
    if (window != nullptr && window->isAnimatingResize())
    {
        if (getWidth() == fitted)
            userChosenWidth = 0;
        return;
    }
    // With a fitted width of 1000, a content 900 wide stores 900 and blocks automatic fits, while
    // one 1000 wide stores 0 and allows them.
    userChosenWidth = getWidth() != fitted ? getWidth() : 0;
}

bool ConsoleContentBase::passWidthLimitsToWindow()
{
    // The limits go to the window even when the user's width stands; that width only stops the
    // caller's own resize. Without a window the result can still be true, so callers check for
    // null themselves.
    const bool windowResized =
        window != nullptr && window->setWindowMaxMinWidth(minimumWidth, maximumWidth, initialised);
    return !windowResized && userChosenWidth == 0;
}

juce::Point<int> ConsoleContentBase::availableSpace() const
{
    return ConsoleRow::availableSpace(*this, {offScreenWidth, offScreenHeight});
}

void ConsoleContentBase::fitWindowOnFirstPaint()
{
    if (!firstPaintPending)
        return;
    // Cleared before posting, so further paints ahead of the message queue no second fit.
    firstPaintPending = false;
    // Not from inside paint: the fit resizes the window that paint belongs to.
    juce::MessageManager::callAsync(
        [safeThis = juce::Component::SafePointer<ConsoleContentBase>(this)]
        {
            // The content may have been deleted before the message arrives.
            if (safeThis != nullptr)
                safeThis->updateWindowConstraintsAndSize();
        });
}

//==============================================================================
void ConsoleContentBase::parameterChanged(SystemModel::Parameter parameter)
{
    // ADAT carries fewer channels at higher rates, 8 at 48 kHz but 4 at 96 kHz, so a new rate can
    // change which digital strips exist.
    if (parameter == SystemModel::SAMPLE_RATE)
        rebuildDigitalStrips();
    else
        clockBoxes.systemParameterChanged(parameter);
}

void ConsoleContentBase::parameterChanged(SystemModel::Parameter parameter, int)
{
    // The port number is ignored: a mode change on either input rebuilds the whole digital row.
    if (parameter == SystemModel::OPTICAL_INPUT_MODE)
        rebuildDigitalStrips();
}

void ConsoleContentBase::parameterChanged(MonitorControllerModel::Parameter parameter, const juce::var&)
{
    // The containers are kept and only laid out again.
    if (parameter == MonitorControllerModel::TALKBACK_INPUT)
        updateInputsViewport();
}
