/*
 * Lays the console out as a scrolling strip viewport beside a fixed-width master column and an
 * optional monitor column, and fits the window to them. The constructor builds the columns and the
 * layout, then initialise() sets which rows show. Showing a channel type builds its containers
 * into one ordered map and hiding it erases them; row layout, fitted width and focus order are
 * derived from that map. Two flags guard the sizing: buildingRow silences the containers' size
 * reports while a row is walked, and beingDestroyed stops window fitting during teardown.
 */
#include "ui/console/ModernWindowContent.h"

#include "app/ConsoleWindow.h"
#include "app/ShellHost.h"
#include "app/WindowGeometry.h"
#include "model/InputChannelModel.h"
#include "model/QuorvelInterface.h"
#include "products/ProductDefinition.h"
#include "products/factories/ProductFactory.h"
#include "ui/console/ModernChannelStripContainer.h"
#include "ui/controls/AccessibilityModelAnnouncer.h"
#include "ui/controls/ComponentFocusManager.h"
#include "ui/controls/ViewPortFadeOverlay.h"
#include "ui/dialogues/FileManagementComponent.h"

const juce::String ModernWindowContent::MIC_SHOWING_ANNOUNCEMENT = "Mic channels are visible";
const juce::String ModernWindowContent::MIC_HIDING_ANNOUNCEMENT = "Mic channels are hidden";
const juce::String ModernWindowContent::OPTICAL_SHOWING_ANNOUNCEMENT = "Optical channels are visible";
const juce::String ModernWindowContent::OPTICAL_HIDING_ANNOUNCEMENT = "Optical channels are hidden";
const juce::String ModernWindowContent::DAW_SHOWING_ANNOUNCEMENT = "Daw channels are visible";
const juce::String ModernWindowContent::DAW_HIDING_ANNOUNCEMENT = "Daw channels are hidden";
const juce::String ModernWindowContent::TB_SHOWING_ANNOUNCEMENT = "Talkback channels are visible";
const juce::String ModernWindowContent::TB_HIDING_ANNOUNCEMENT = "Talkback channels are hidden";

namespace
{

const juce::Colour contentBackground(22, 23, 24);
// Must equal the component ID that MonitorSectionComponent gives itself, since
// getNextCommandTarget() finds a nested section by it.
const juce::String monitorSectionInMasterId = "ChannelView-master";

/** Holds the master column's place while the product has no master section to put there. */
class EmptyMasterColumn : public juce::Component
{
public:
    EmptyMasterColumn()
    {
        // Opaque is a promise to cover every pixel, which paint() keeps by filling the whole area.
        setOpaque(true);
        // The constructor of the content reads this width as masterWidth; the height follows later
        // from resized().
        setSize(ModernWindowContent::initialMasterWidth, 0);
    }

    void paint(juce::Graphics& g) override { g.fillAll(contentBackground); }
};

// Searches depth first and tests each child before that child's own subtree. The parent itself is
// not tested, and null means that no descendant has the ID.
juce::Component* findDescendantWithId(juce::Component& parent, const juce::String& id)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getComponentID() == id)
            return child;
        if (auto* found = findDescendantWithId(*child, id))
            return found;
    }
    return nullptr;
}

// Returns a reference to one of the static strings, so nothing is copied. Any type other than the
// three tested ones gets the talkback text.
const juce::String& announcementFor(VyxTypes::ChannelType type, bool visible)
{
    if (type == VyxTypes::ANALOGUE_INPUT)
        return visible ? ModernWindowContent::MIC_SHOWING_ANNOUNCEMENT
                       : ModernWindowContent::MIC_HIDING_ANNOUNCEMENT;
    if (type == VyxTypes::DIGITAL_INPUT)
        return visible ? ModernWindowContent::OPTICAL_SHOWING_ANNOUNCEMENT
                       : ModernWindowContent::OPTICAL_HIDING_ANNOUNCEMENT;
    if (type == VyxTypes::DAW_INPUT)
        return visible ? ModernWindowContent::DAW_SHOWING_ANNOUNCEMENT
                       : ModernWindowContent::DAW_HIDING_ANNOUNCEMENT;
    return visible ? ModernWindowContent::TB_SHOWING_ANNOUNCEMENT
                   : ModernWindowContent::TB_HIDING_ANNOUNCEMENT;
}

} // namespace

ModernWindowContent::ModernWindowContent(QuorvelInterface* quorvelInterface_, ProductFactory* factory_,
                                         ConsoleWindow* window_,
                                         std::function<void(const juce::String&)> presetNameChanged)
    : ConsoleContentBase("Modern Window Content", quorvelInterface_, factory_, window_,
                         VyxTypes::GUI_STYLE_MODERN,
                         {ANALOGUE_INPUTS, DIGITAL_INPUTS, DAW_RETURNS, CHANNEL_INFO, MIC_PRE_CONTROLS})
{
    ConsoleRow::setUpFlexBox(flexBox.flexBox);

    // The preset store needs the interface's product: without one there are no preset screens.
    if (quorvelInterface != nullptr)
        presetScreens = std::make_unique<FileManagementComponent>(quorvelInterface, this, &innerComponent,
                                                                  std::move(presetNameChanged));
    edgeShade = std::make_unique<ViewPortFadeOverlay>();
    focusManager = std::make_unique<ComponentFocusManager>(this);
    innerComponent.setComponentID("Console Window Content");

    // These keys are also the list of windows this content knows: setWindowVisibility() refuses an
    // id that has no entry here.
    windowFlags = {{VyxTypes::MAIN_WINDOW, true},
                   {VyxTypes::SYSTEM_PANEL_WINDOW, false},
                   {VyxTypes::LOOPBACK_MIXER_WINDOW, false},
                   {VyxTypes::PRESET_MANAGER_WINDOW, false}};

    if (factory != nullptr)
    {
        masterSection = factory->buildModernMasterSection(this);
        monitorSection = factory->buildModernMonitorSection(this);
    }
    // From here until the destructor masterSection is not null, which is why resized() and the
    // focus code use it without a check.
    if (masterSection == nullptr)
        masterSection = std::make_unique<EmptyMasterColumn>();

    // Both widths are read once, so a section must have its final width when the factory hands it
    // over. A missing monitor section counts as 0, which lets the width sums work without a
    // special case.
    masterWidth = masterSection->getWidth();
    monitorWidth = monitorSection != nullptr ? monitorSection->getWidth() : 0;
    minimumWidth = masterWidth;

    stripViewport.setBounds(0, 0, 0, getHeight());
    // The false keeps ownership here: stripHolder is a member, and the viewport must not delete
    // it.
    stripViewport.setViewedComponent(&stripHolder, false);
    stripViewport.setScrollBarsShown(false, true);
    scrollBarThickness = stripViewport.getScrollBarThickness();

    auto& items = flexBox.flexBox.items;
    // The viewport is the one item that grows, so it takes what the fixed columns leave: a content
    // 1000 wide with a 220 master column and no monitor section gives it 780.
    items.add(juce::FlexItem(stripViewport).withWidth(0.0f).withFlex(1.0f));
    items.add(juce::FlexItem(*masterSection).withWidth(static_cast<float>(masterWidth)));
    if (monitorSection != nullptr)
        items.add(juce::FlexItem(*monitorSection)
                      .withWidth(static_cast<float>(monitorWidth))
                      .withMaxHeight(static_cast<float>(defaultHeight)));
    for (auto& item : items)
        item.height = static_cast<float>(getHeight());
    flexBox.setLastLayoutBounds({0, 0, masterWidth, getHeight()});

    // Both report their current state at once, which may already rebuild the digital row.
    listenToModels();

    // A changed size runs resized() at once, which uses edgeShade and masterSection, so both must
    // exist by now. As initialised is still false, this is not taken for a width the user chose.
    setBounds(0, 0, masterWidth, getHeight());
    innerComponent.setBounds(0, 0, masterWidth, getHeight());
    addAndMakeVisible(innerComponent);
    innerComponent.addAndMakeVisible(stripViewport);
    innerComponent.addAndMakeVisible(*masterSection);
    if (monitorSection != nullptr)
        innerComponent.addAndMakeVisible(*monitorSection);
    // Added after the viewport so that it is drawn on top of the strips.
    innerComponent.addAndMakeVisible(*edgeShade);
    // Added hidden, and to this content rather than to innerComponent, so that the pages lie above
    // the whole console once they are shown.
    if (presetScreens != nullptr)
        addChildComponent(*presetScreens);

    // Registration calls getAllCommands() and getCommandInfo() straight away, so the view flags
    // must be readable at this point.
    if (auto* commandManager = quorvel::ShellHost::getCurrentCommandManager())
        commandManager->registerAllCommandsForTarget(this);
}

ModernWindowContent::~ModernWindowContent()
{
    // A SafePointer to this content stays valid until the base destructor runs, so size reports
    // can still arrive during teardown. This flag makes updateWindowConstraintsAndSize() ignore
    // them.
    beingDestroyed = true;
    // First: its overlay gives back the meters' pause and lets go of the inner component.
    presetScreens.reset();
    detachFromModels();

    // The sections and containers go while everything they may reach of this content still exists.
    edgeShade.reset();
    monitorSection.reset();
    masterSection.reset();
    // Holds raw pointers to the sections and containers, so it is emptied along with them.
    focusContainers.clear();
    containers.clear();
}

//==============================================================================
void ModernWindowContent::initialise()
{
    // Talkback has no view property in this class's list, so its row is shown directly, and
    // without an announcement.
    setChannelTypeVisibility(VyxTypes::TALKBACK_INPUT, true, false);
    setVisibility(ANALOGUE_INPUTS, true);
    setVisibility(DAW_RETURNS, true);
    setVisibility(DIGITAL_INPUTS, false);
    // Set last, so that size changes caused by building the first rows do not reach
    // recomputeUserChosenWidth().
    initialised = true;
}

// Applies the two properties that change existing containers in place; for any other property just
// the flag is stored. Containers built later get the mic pre state from
// buildInputChannelsContainer().
void ModernWindowContent::setElementVisibility(GuiProperty property, bool visible)
{
    viewFlags[property] = visible;
    if (property == CHANNEL_INFO)
        for (auto& entry : containers)
            entry.second->showChannelInfo(visible);
    else if (property == MIC_PRE_CONTROLS && quorvelInterface != nullptr &&
             quorvelInterface->getInputControlModel() != nullptr)
        for (auto& entry : containers)
            entry.second->setInputControlVisibility(visible);
}

bool ModernWindowContent::setWindowVisibility(VyxTypes::GUI_WINDOW_ID id, bool visible)
{
    // An unknown id is refused without notifying anyone. A known one notifies the observers even
    // if its value stays the same.
    const auto flag = windowFlags.find(id);
    if (flag == windowFlags.end())
        return false;
    flag->second = visible;
    notifyObservers();
    return true;
}

bool ModernWindowContent::getWindowVisibility(VyxTypes::GUI_WINDOW_ID id)
{
    // Uses find() rather than operator[], so that asking about an unknown window does not add it
    // to the known ones. Such a window reads as hidden.
    const auto flag = windowFlags.find(id);
    return flag != windowFlags.end() && flag->second;
}

//==============================================================================
void ModernWindowContent::showLoadPresetUI()
{
    if (presetScreens == nullptr)
        return;
    // Sized before it is shown, because resized() leaves hidden preset screens alone and their
    // bounds may be out of date.
    presetScreens->setBounds(getLocalBounds());
    presetScreens->showLoadPresetUI();
}

void ModernWindowContent::showSavePresetUI()
{
    if (presetScreens == nullptr)
        return;
    presetScreens->setBounds(getLocalBounds());
    presetScreens->showSavePresetUI();
}

void ModernWindowContent::serialiseSettings(juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    ConsoleRow::writeRowVisibility(*this, *element);
    element->setAttribute("input-controls-visible", getVisibility(MIC_PRE_CONTROLS) ? 1 : 0);
}

void ModernWindowContent::restoreSerialisedSettings(const juce::XmlElement& element)
{
    // The views are restored before the size, since changing them can refit the window to its
    // strips and undo a size set earlier.
    ConsoleRow::readRowVisibility(*this, element);
    setVisibility(MIC_PRE_CONTROLS, element.getBoolAttribute("input-controls-visible", false));

    // A saved number may be anything: out-of-range values are cut, not wrapped.
    const int width = WindowGeometry::readInt(element, WindowGeometry::widthAttribute, restoredWidth);
    const int height = WindowGeometry::readInt(element, WindowGeometry::heightAttribute, restoredHeight);
    // The window keeps the size within its limits and the display.
    if (window != nullptr)
        window->resizeWindowForContentOfSize(width, height, false);
}

//==============================================================================
void ModernWindowContent::paint(juce::Graphics& g)
{
    g.fillAll(contentBackground);
    fitWindowOnFirstPaint();
}

void ModernWindowContent::resized()
{
    // Resizes made by the constructor and initialise() are not the user's choice and are left out.
    if (initialised)
        recomputeUserChosenWidth();

    const int width = getWidth();
    const int height = getHeight();
    innerComponent.setBounds(0, 0, width, height);
    // The items carry fixed heights, so these must be updated before layOut() reads them.
    for (auto& item : flexBox.flexBox.items)
        item.height = static_cast<float>(height);
    flexBox.layOut({0, 0, width, height});
    if (presetScreens != nullptr && presetScreens->isVisible())
        presetScreens->setBounds(getLocalBounds());

    // Ends exactly where the master column begins: a width of 1000 with a 220 master column and no
    // monitor section puts the 25 wide shade at 755, up to 780.
    edgeShade->setBounds(width - masterWidth - monitorWidth - edgeShadeWidth, 0, edgeShadeWidth, height);

    masterSection->setSize(masterSection->getWidth(), height);
    // Leaves room for the horizontal scroll bar below the strips: a height of 640 with a 12 high
    // bar gives 628. A content lower than the bar gives 0, not a negative height.
    // updateInputsViewport() uses the same formula and must stay in step.
    const int stripHeight = juce::jmax(0, height - scrollBarThickness);
    for (auto* child : stripHolder.getChildren())
        child->setSize(child->getWidth(), stripHeight);
    stripHolder.setSize(stripHolder.getWidth(), stripHeight);
    stripViewport.setSize(stripViewport.getWidth(), height);
    if (monitorSection != nullptr)
        monitorSection->setSize(monitorWidth, height);
}

//==============================================================================
void ModernWindowContent::setChannelTypeVisibility(VyxTypes::ChannelType type, bool visible, bool announce)
{
    {
        // A row may hold many containers: each one's own size report is answered once, by the
        // caller's fit after the walk.
        const juce::ScopedValueSetter<bool> walking(buildingRow, true);
        // Hiding deletes the containers instead of making them invisible, so code that walks the
        // map, such as getFittedWidth(), sees shown rows alone. Showing a row that is already
        // there replaces its containers with new ones.
        ConsoleRow::forEachGroup(
            mixer, type,
            [&](unsigned int index, InputChannelModel* channel, InputChannelModel* partner)
            {
                if (visible)
                    addChannelContainer(type, index, buildInputChannelsContainer(channel, partner));
                else
                    containers.erase({type, index});
            });
    }

    updateInputsViewport();

    // Callers can keep quiet, as initialise() does for the talkback row.
    if (announce)
        if (auto* announcer = quorvel::ShellHost::getAccessibilityModelAnnouncer())
            announcer->addGenericAnnouncementToQueue(announcementFor(type, visible));
}

std::unique_ptr<ModernChannelStripContainer>
ModernWindowContent::buildInputChannelsContainer(InputChannelModel* first, InputChannelModel* second)
{
    // Without an interface there is no product to ask, and link controls are assumed.
    const bool linkControls =
        quorvelInterface == nullptr || quorvelInterface->getProductDefinition().hasLinkControls();
    // The callback belongs to the container but points back here, so it holds a SafePointer in
    // case it is called after this content has gone. While a row is being walked it does nothing.
    auto sizeChanged = [safeThis = juce::Component::SafePointer<ModernWindowContent>(this)]
    {
        if (safeThis != nullptr && !safeThis->buildingRow)
            safeThis->updateWindowConstraintsAndSize();
    };
    // The current mix view and mic pre state are handed over here, so a container built late
    // matches those already in the row.
    return std::make_unique<ModernChannelStripContainer>(mixView, first, second, monitorController, factory,
                                                         std::move(sizeChanged), linkControls,
                                                         getVisibility(MIC_PRE_CONTROLS));
}

// Takes ownership. A container for a channel that the system model does not carry is destroyed on
// return, and storing one under a key in use destroys the container that was there.
void ModernWindowContent::addChannelContainer(VyxTypes::ChannelType type, unsigned int index,
                                              std::unique_ptr<ModernChannelStripContainer> container)
{
    if (container == nullptr)
        return;
    if (!ConsoleRow::carriesChannel(systemModel, type, index))
        return;
    containers[{type, index}] = std::move(container);
}

ModernChannelStripContainer* ModernWindowContent::getContainer(VyxTypes::ChannelType type,
                                                               unsigned int index) const
{
    return ConsoleRow::find(containers, type, index);
}

void ModernWindowContent::updateInputsViewport()
{
    ConsoleRow::layOut(containers, stripHolder, juce::jmax(0, getHeight() - scrollBarThickness));
}

int ModernWindowContent::getFittedWidth() const
{
    return masterWidth + monitorWidth + ConsoleRow::widthOf(containers);
}

// Recomputes the width limits from the current strips, passes them to the window and asks it for
// the widest size that fits. It runs when a container reports a new size outside a row walk.
void ModernWindowContent::updateWindowConstraintsAndSize()
{
    if (beingDestroyed)
        return;

    const int desktopWidth = ConsoleRow::desktopWidth();

    const int fixed = masterWidth + monitorWidth;
    const int natural = getFittedWidth();
    // The strips set the maximum, the desktop cuts it, and the fixed columns win over both. With
    // 220 of columns and 2400 of strips the natural width is 2620, which a 1920 desktop cuts to
    // 1920.
    maximumWidth = juce::jmax(fixed, juce::jmin(natural, desktopWidth));
    // Raises the minimum but does not lower it.
    if (minimumWidth < fixed)
        minimumWidth = fixed;

    if (!passWidthLimitsToWindow())
        return;

    const auto available = availableSpace();
    const int availableWidth = available.x;
    const int availableHeight = available.y;

    const int width = juce::jmin(availableWidth, maximumWidth);
    // A content that is too low jumps to the default height rather than to the minimum: 500
    // becomes 640, not 560. The new height applies at once, so the getHeight() below already
    // returns it.
    if (getHeight() < minimumContentHeight)
        setBounds(0, 0, getWidth(), defaultHeight);

    if (window == nullptr)
        return;

    // The window's height holds its menu bar above the content.
    const int contentHeight = getHeight();
    int height = restoredHeight;
    // For example, a content 640 high under a 24 high menu bar asks for 664, or for the available
    // height if that is less.
    if (contentHeight > 0)
        height = juce::jmin(contentHeight + window->getMenuBarHeight(), availableHeight);
    window->resizeWindowForContentOfSize(width, height, initialised);
}

//==============================================================================
juce::ApplicationCommandTarget* ModernWindowContent::getNextCommandTarget()
{
    // Picks the next link of the command chain: the monitor section if it takes commands, else one
    // nested in the master section, else the interface. A MonitorSectionComponent in turn passes
    // on to the interface it was given, so going through it does not cut the interface off.
    if (auto* target = dynamic_cast<juce::ApplicationCommandTarget*>(monitorSection.get()))
        return target;
    if (auto* inMaster = findDescendantWithId(*masterSection, monitorSectionInMasterId))
        if (auto* target = dynamic_cast<juce::ApplicationCommandTarget*>(inMaster))
            return target;
    return quorvelInterface;
}

void ModernWindowContent::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    commands.add(showMicPreControlsCommand);
}

void ModernWindowContent::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (commandID != showMicPreControlsCommand)
        return;
    result.setInfo("Show Mic Pre Controls", "Show microphone preamp controls.", "General", 0);
    // The tick comes from the same flag that perform() flips, so menu and view agree.
    result.setTicked(getVisibility(MIC_PRE_CONTROLS));
    result.addDefaultKeypress('5', juce::ModifierKeys::commandModifier);
    // The manager runs only commands that say they are active.
    result.setActive(true);
}

bool ModernWindowContent::perform(const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    if (info.commandID != showMicPreControlsCommand)
        return false;
    setVisibility(MIC_PRE_CONTROLS, !getVisibility(MIC_PRE_CONTROLS));
    return true;
}

//==============================================================================
void ModernWindowContent::setMixMasterView(int view)
{
    // Repeating the current view costs no walk over the containers.
    if (view == mixView)
        return;
    mixView = view;
    for (auto& entry : containers)
        entry.second->setMixMasterView(view);
}

// Rebuilds the list in the order in which focus moves: containers in map order, by type and then
// by index, followed by the master and monitor sections.
void ModernWindowContent::updateVisibleFocusContainers()
{
    focusContainers.clear();
    for (auto& entry : containers)
        if (entry.second->isVisible() && entry.second->isFocusContainer())
            focusContainers.add(entry.second.get());
    if (masterSection->isFocusContainer())
        focusContainers.add(masterSection.get());
    if (monitorSection != nullptr && monitorSection->isFocusContainer())
        focusContainers.add(monitorSection.get());
}

// Finds the container that holds the focus, steps to its neighbour, scrolls a strip into view if
// needed and then moves the focus. It returns true only if the focus has really arrived.
bool ModernWindowContent::switchFocusedContainer(bool backwards)
{
    // Containers come and go with their rows while the list holds raw pointers, so it is refreshed
    // before it is read.
    updateVisibleFocusContainers();
    const int count = focusContainers.size();

    int focused = -1;
    for (int i = 0; i < count && focused < 0; ++i)
    {
        auto* handler = focusContainers.getUnchecked(i)->getAccessibilityHandler();
        if (handler == nullptr)
            return false;
        // The true also counts focus on a child, such as a single control inside a strip.
        if (handler->hasFocus(true))
            focused = i;
    }
    if (focused < 0)
        return false;

    // Going back adds count - 1 instead of subtracting 1, which keeps the left side of % from
    // going negative: with 5 entries, back from 0 gives 4, and forward from 4 gives 0.
    const int next = (focused + (backwards ? count - 1 : 1)) % count;
    auto* entry = focusContainers.getUnchecked(next);

    if (dynamic_cast<ModernChannelStripContainer*>(entry) != nullptr)
    {
        const int position = next * entry->getWidth();
        const auto visible = stripViewport.getViewArea();
        // The right edge is exclusive: with 0 to 780 in view, a position of 700 stays put and one
        // of 780 scrolls.
        if (position < visible.getX() || position >= visible.getRight())
            stripViewport.setViewPosition(position, visible.getY());
    }

    // The search stopped at the focused entry, so the handler of this one may not have been
    // checked yet.
    auto* handler = entry->getAccessibilityHandler();
    if (handler == nullptr)
        return false;
    // Accessibility focus and keyboard focus are separate, and both have to move.
    handler->grabFocus();
    entry->grabKeyboardFocus();
    return handler->hasFocus(true);
}

void ModernWindowContent::openMenuBarItem(const juce::String& name)
{
    if (window == nullptr)
        return;
    auto* bar = dynamic_cast<juce::MenuBarComponent*>(window->getMenuBarComponent());
    if (bar == nullptr || bar->getModel() == nullptr)
        return;
    // indexOf() gives -1 for a name the menu bar does not have, and then no menu opens.
    const int index = bar->getModel()->getMenuBarNames().indexOf(name);
    if (index >= 0)
        bar->showMenu(index);
}
