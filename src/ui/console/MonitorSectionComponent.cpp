/*
 * Shows the view buttons for the input rows, a settings button and the monitor controls, and
 * offers the row toggles as application commands. Clicks and commands meet in setViewFromButton(),
 * which sets the content's flag first and then the button. The content's flags are the reference:
 * while the section has a parent it listens to the content and copies changes back into the
 * buttons without sending click notifications. Hovering over a view button also switches the
 * channel info on, through one mouse hook shared by the buttons.
 */
#include "ui/console/MonitorSectionComponent.h"

#include "app/ShellHost.h"
#include "app/WindowManager.h"
#include "model/QuorvelInterface.h"
#include "products/ProductDefinition.h"
#include "ui/console/WindowContent.h"
#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

namespace
{
const juce::Colour viewButtonOff{0xff333333};

// Ties a command to its menu texts, its shortcut key and the content flag that it flips.
struct ViewCommand
{
    int id;
    const char* shortName;
    const char* description;
    char key;
    WindowContent::GuiProperty flag;
};

// Registration, command info and execution all read this table, so a new row is enough for those
// three. toggleView() also needs a button for the flag, as it treats any flag other than the
// analogue and digital ones as DAW.
const ViewCommand viewCommands[] = {
    {MonitorSectionComponent::showAnalogueInputsCommand, "Show Analogue Inputs", "Show analogue inputs.", '1',
     WindowContent::ANALOGUE_INPUTS},
    {MonitorSectionComponent::showDigitalInputsCommand, "Show Digital Inputs", "Show digital inputs.", '2',
     WindowContent::DIGITAL_INPUTS},
    {MonitorSectionComponent::showDawReturnsCommand, "Show DAW Returns", "Show DAW returns.", '3',
     WindowContent::DAW_RETURNS},
};

// Returns null for an id outside the table, which callers take to mean that the command is not
// theirs.
const ViewCommand* findViewCommand(juce::CommandID id)
{
    for (const auto& command : viewCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

// The group text must end in a space: "Mic channels " becomes "Mic channels visible" or "Mic
// channels not visible".
juce::String visibilityDescription(const char* group, bool visible)
{
    return juce::String(group) + (visible ? "" : "not ") + "visible";
}

// One function shared by all sections, created on first use and empty until a test sets it.
std::function<void(int)>& systemPanelFallback()
{
    static std::function<void(int)> fallback;
    return fallback;
}

// The hook also hears the children of a button, so an event may name a component inside the button
// rather than the button itself.
bool isOrContains(juce::Component& button, juce::Component* component)
{
    return component != nullptr && (component == &button || button.isParentOf(component));
}
} // namespace

MonitorSectionComponent::MonitorSectionComponent(QuorvelInterface* quorvelInterface,
                                                 WindowContent* windowContent, juce::Component* controls)
    : nextCommandTarget(quorvelInterface), monitorControls(controls),
      micButton("Mic View Button", viewButtonOff, juce::Colours::white, juce::Colours::black,
                juce::Button::ConnectedOnRight, true),
      optButton("Optical View Button", viewButtonOff, juce::Colours::white, juce::Colours::black,
                juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, true),
      dawButton("Daw View Buitton", viewButtonOff, juce::Colours::white, juce::Colours::black,
                juce::Button::ConnectedOnLeft, true),
      settingsButton("Settings Button", findBackgroundColour(*this), juce::Button::ConnectedOnRight, true),
      content(windowContent)
{
    // Making a button visible is also what marks it as present. A button that is not set up stays
    // invisible, and resized() gives it no room.
    const auto setUpViewButton = [this](IlluminatedButton& button, const char* text, const char* title)
    {
        button.setButtonText(TRANS(text));
        button.setTitle(title);
        button.setMuteModelAnnouncerWhenToggled(true, true);
        button.getProperties().set("style", 1);
        addAndMakeVisible(button);
        button.addListener(static_cast<ModifierKeyButton::Listener*>(this));
        // The true passes on events from the button's children too, which is why the handlers test
        // with isOrContains().
        button.addMouseListener(&mouseHook, true);
    };

    // Without an interface there is no product to describe the inputs, so just the DAW button is
    // set up.
    if (nextCommandTarget != nullptr)
    {
        const auto& product = nextCommandTarget->getProductDefinition();
        if (product.getNumberOfAnalogueInputs() != 0)
            setUpViewButton(micButton, "MIC", "Mic channels visibility");
        if (product.getNumberOfOpticalInputs() != 0)
            setUpViewButton(optButton, "OPT", "Optical channels visibility");
        if (product.hasOpenSystemWindowButton())
        {
            settingsButton.setButtonText(TRANS("SETTINGS"));
            settingsButton.setTitle("SETTINGS");
            addAndMakeVisible(settingsButton);
            // A click must not flip this button: its state shows whether the system panel is open
            // and is set by updateSystemButtonState().
            settingsButton.setClickingTogglesState(false);
            settingsButton.addListener(static_cast<ModifierKeyButton::Listener*>(this));
            settingsButton.addMouseListener(&mouseHook, true);
        }
    }
    setUpViewButton(dawButton, "DAW", "DAW channels visibility");

    if (monitorControls != nullptr)
        addAndMakeVisible(*monitorControls);

    // The manager asks for the command info during this call, and that reads the content's flags,
    // so the content must already be able to answer getVisibility().
    if (auto* commandManager = quorvel::ShellHost::getCurrentCommandManager())
        commandManager->registerAllCommandsForTarget(this);
    mouseHook.addListener(this);
    // ModernWindowContent looks for this ID when the section sits inside the master column.
    // Changed here alone, the view commands would drop out of its command chain.
    setComponentID("ChannelView-master");
    // Runs resized(), which goes by the visibility of the buttons, so it has to follow their
    // setup.
    setSize(defaultWidth, defaultHeight);
    setFocusContainerType(FocusContainerType::focusContainer);
    setAccessible(true);
    setTitle("Monitoring Section container");
    setDescription("Monitoring Section container");
}

MonitorSectionComponent::~MonitorSectionComponent()
{
    // The content keeps a pointer to this listener, so it must be withdrawn before the section
    // goes.
    unregisterFromContent();
    mouseHook.removeListener(this);
    // Detaches the hook explicitly, so that nothing depends on whether the hook or the buttons are
    // destroyed first. For a button that was never set up the call has no effect.
    for (auto* button : {&micButton, &optButton, &dawButton, &settingsButton})
        button->removeMouseListener(&mouseHook);
}

//==============================================================================
void MonitorSectionComponent::registerWithContent()
{
    // The hierarchy callback can come many times under the same content; the flag keeps this to
    // one registration, matched by one removal.
    if (content == nullptr || registeredWithContent)
        return;
    content->addListener(this);
    registeredWithContent = true;
}

void MonitorSectionComponent::unregisterFromContent()
{
    if (content == nullptr || !registeredWithContent)
        return;
    content->removeListener(this);
    registeredWithContent = false;
}

// Runs when the parent or any component further up changes, so both paths must bear being
// repeated.
void MonitorSectionComponent::parentHierarchyChanged()
{
    // Only a section that sits in a window listens: the framework also calls this while the
    // content takes its children down.
    if (getParentComponent() == nullptr)
    {
        unregisterFromContent();
        return;
    }
    registerWithContent();
    // Flags may have changed while the section was not listening, so the buttons catch up here.
    updateViewButtonStates();
}

//==============================================================================
void MonitorSectionComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    // The view buttons have already toggled when the click arrives, so their new state is the
    // wanted visibility.
    if (button == &micButton)
        setViewFromButton(micButton, WindowContent::ANALOGUE_INPUTS, micButton.getToggleState());
    else if (button == &optButton)
        setViewFromButton(optButton, WindowContent::DIGITAL_INPUTS, optButton.getToggleState());
    else if (button == &dawButton)
        setViewFromButton(dawButton, WindowContent::DAW_RETURNS, dawButton.getToggleState());
    else if (button == &settingsButton)
        openSystemPanel();
}

// Common end of clicks and commands. Without a content the button still changes, so it can be used
// on its own.
void MonitorSectionComponent::setViewFromButton(juce::Button& button, int flag, bool visible)
{
    if (content != nullptr)
        content->setVisibility(static_cast<WindowContent::GuiProperty>(flag), visible);
    // A command has not touched the button, so its state is set here. Without dontSendNotification
    // that would come back as another click.
    button.setToggleState(visible, juce::dontSendNotification);
    const char* group = &button == &micButton   ? "Mic channels "
                        : &button == &optButton ? "Optical channels "
                                                : "Daw channels ";
    button.setDescription(visibilityDescription(group, visible));
}

// Flips the view for a command; without a content the result is always visible.
void MonitorSectionComponent::toggleView(int flag)
{
    const auto property = static_cast<WindowContent::GuiProperty>(flag);
    // From the content's flag, not the button's state: a button out of step would make the
    // command do nothing.
    const bool visible = content == nullptr || !content->getVisibility(property);
    auto& button = flag == WindowContent::ANALOGUE_INPUTS  ? micButton
                   : flag == WindowContent::DIGITAL_INPUTS ? optButton
                                                           : dawButton;
    setViewFromButton(button, flag, visible);
}

// Tries the command first, then the function set for tests, then the window manager. Without a
// command manager it does nothing at all, not even call the test function.
void MonitorSectionComponent::openSystemPanel()
{
    auto* commandManager = quorvel::ShellHost::getCurrentCommandManager();
    if (commandManager == nullptr)
        return;
    // True means that a target took the command, and the panel must not be opened a second time
    // below.
    if (commandManager->invokeDirectly(showSystemPanelCommand, true))
        return;

    if (auto& fallback = systemPanelFallback())
        fallback(systemPanelWindowId);
    else if (auto* windowManager = quorvel::ShellHost::getCurrentWindowManager())
        windowManager->bringWindowToFront(static_cast<VyxTypes::GUI_WINDOW_ID>(systemPanelWindowId));
}

// The function outlives the section and applies to later ones too, so a test should pass an empty
// function when it is done, which brings the window manager path back.
void MonitorSectionComponent::setSystemPanelFallbackForTesting(std::function<void(int)> fallback)
{
    systemPanelFallback() = std::move(fallback);
}

//==============================================================================
void MonitorSectionComponent::componentMouseEnter(const juce::MouseEvent& event)
{
    if (content == nullptr)
        return;
    // The settings button is left out: hovering over it does not show the channel info.
    for (auto* button : {&micButton, &optButton, &dawButton})
        if (isOrContains(*button, event.eventComponent))
        {
            content->setVisibility(WindowContent::CHANNEL_INFO, true);
            return;
        }
}

void MonitorSectionComponent::componentMouseExit(const juce::MouseEvent& event)
{
    if (content == nullptr)
        return;
    // This list does include the settings button, so leaving it hides the channel info as well.
    for (auto* button : {&micButton, &optButton, &dawButton, &settingsButton})
        if (isOrContains(*button, event.eventComponent))
        {
            content->setVisibility(WindowContent::CHANNEL_INFO, false);
            return;
        }
}

//==============================================================================
juce::ApplicationCommandTarget* MonitorSectionComponent::getNextCommandTarget()
{
    // Commands that are not in the table go on to the interface; null ends the chain here.
    return nextCommandTarget;
}

void MonitorSectionComponent::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    for (const auto& command : viewCommands)
        commands.add(command.id);
}

void MonitorSectionComponent::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    const auto* command = findViewCommand(commandID);
    if (command == nullptr)
        return;
    result.setInfo(command->shortName, command->description, "General", 0);
    // Without a content the entry is shown unticked.
    result.setTicked(content != nullptr && content->getVisibility(command->flag));
    result.addDefaultKeypress(command->key, juce::ModifierKeys::commandModifier);
    // The manager runs only commands that say they are active.
    result.setActive(true);
}

bool MonitorSectionComponent::perform(const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    const auto* command = findViewCommand(info.commandID);
    if (command == nullptr)
        return false;
    toggleView(command->flag);
    return true;
}

//==============================================================================
void MonitorSectionComponent::updateViewButtonStates()
{
    if (content == nullptr)
        return;
    const bool daw = content->getVisibility(WindowContent::DAW_RETURNS);
    const bool mic = content->getVisibility(WindowContent::ANALOGUE_INPUTS);
    const bool opt = content->getVisibility(WindowContent::DIGITAL_INPUTS);
    // Silent updates: a notification here would run buttonClicked() and set the content again from
    // inside its own change.
    dawButton.setToggleState(daw, juce::dontSendNotification);
    micButton.setToggleState(mic, juce::dontSendNotification);
    optButton.setToggleState(opt, juce::dontSendNotification);
    dawButton.setDescription(visibilityDescription("Daw channels ", daw));
    micButton.setDescription(visibilityDescription("Mic channels ", mic));
    optButton.setDescription(visibilityDescription("Digital channels ", opt));
}

void MonitorSectionComponent::updateSystemButtonState()
{
    if (content == nullptr || !settingsButton.isVisible())
        return;
    settingsButton.setToggleState(
        content->getWindowVisibility(static_cast<VyxTypes::GUI_WINDOW_ID>(systemPanelWindowId)),
        juce::dontSendNotification);
}

// The callback does not say what changed, so the view buttons and the settings button are both
// refreshed.
void MonitorSectionComponent::WindowContentVisibilityChanged()
{
    updateViewButtonStates();
    updateSystemButtonState();
}

//==============================================================================
juce::Colour MonitorSectionComponent::findBackgroundColour(const juce::Component& component)
{
    // Used by the constructor for the settings button and by paint() for the section, so that both
    // start from the same colour lookup.
    return CustomLookAndFeel::findOwnColour(component, CustomColourIds::monitorBackgroundColourId,
                                            juce::Colour(0xff262626));
}

void MonitorSectionComponent::paint(juce::Graphics& g)
{
    g.fillAll(findBackgroundColour(*this));
    g.setColour(
        CustomLookAndFeel::findOwnColour(*this, CustomColourIds::dividerColourId, juce::Colour(0xff4b4b4b)));
    // The divider runs down the left edge, where the section meets its neighbour.
    g.drawVerticalLine(0, 0.0f, static_cast<float>(getHeight()));
}

void MonitorSectionComponent::resized()
{
    auto area = getLocalBounds();
    // Space is cut from the top and bottom in turn, and the monitor controls get whatever remains,
    // so the order of the cuts matters.
    area.removeFromTop(25);

    // Leaves 25 on each side, and gives 0 rather than a negative width when the section is
    // narrower than 50.
    const int rowWidth = juce::jmax(0, getWidth() - 50);
    auto row = area.removeFromTop(juce::jmin(50, area.getHeight())).withX(25).withWidth(rowWidth);
    // Only the product's view buttons were made visible.
    const int count = 1 + (micButton.isVisible() ? 1 : 0) + (optButton.isVisible() ? 1 : 0);
    // The count starts at 1 for the DAW button, so this cannot divide by zero. With a width of 220
    // the row is 170, and three buttons get 56 each.
    const int each = rowWidth / count;
    if (micButton.isVisible())
        micButton.setBounds(row.removeFromLeft(each));
    if (optButton.isVisible())
        optButton.setBounds(row.removeFromLeft(each));
    // Takes the rest of the row instead of another equal share, so no rounding gap is left: 170 -
    // 2 * 56 = 58 in the same example.
    dawButton.setBounds(row);

    if (settingsButton.isVisible())
    {
        // The bottom strip is cut off just for products with a settings button; otherwise the
        // monitor controls reach down to the edge. At a width of 220 the button is 120 wide, with
        // 50 free on either side.
        area.removeFromBottom(26);
        auto settingsArea = area.removeFromBottom(33);
        settingsButton.setBounds(settingsArea.withX(50).withWidth(juce::jmax(0, getWidth() - 100)));
    }

    if (monitorControls != nullptr)
        monitorControls->setBounds(area);
}
