/*
 * Builds the console's system panel: a sidebar with sections for digital formats, clock source,
 * mono mode, function key and trims, beside a heading and tabs for output routing and talkback.
 * User actions arrive in the button, slider, combo box and click callbacks, which write to a
 * model. The model's reports come back through the parameterChanged() overloads, which update the
 * controls without notification, so a report is not written back. The constructor reads the
 * product first, then runs the init methods, whose entries in sectionHeights give the panel its
 * height and steer resized(). The tabs are rebuilt when the rate class or the optical output modes
 * change.
 */
#include "ui/console/SystemComponent.h"

#include <algorithm>

#include "app/ShellHost.h"
#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"
#include "products/ProductDefinition.h"
#include "products/ProductRoutingDefinition.h"
#include "ui/console/OutputRoutingComponent.h"
#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/ZelPalette.h"

namespace
{
constexpr float labelFontHeight = 11.0f;
constexpr int portRowHeight = 20;

struct FunctionKeyItem
{
    int itemId;
    const char* text;
    VyxTypes::FunctionKeyMode mode;
};

// One table serves the combo box and both conversions between item and mode, so a new function
// needs a row here and nothing in the two lookups. Ids start at 1 because juce::ComboBox keeps 0
// for "nothing selected".
constexpr FunctionKeyItem functionKeyItems[] = {
    {1, "ScrollControl", VyxTypes::FUNCTION_NONE},       {2, "Mono", VyxTypes::FUNCTION_MONO},
    {3, "Mono + Polarity", VyxTypes::FUNCTION_POLARITY}, {4, "Dim", VyxTypes::FUNCTION_DIM},
    {5, "Talkback", VyxTypes::FUNCTION_TALKBACK},        {6, "ALT", VyxTypes::FUNCTION_MONITOR_OUTPUT},
};
// Must equal the id of the "ALT" row above: initFuncKeyModeComponents() leaves that row out by
// this number.
constexpr int altItemId = 6;

// Null in, null out, as with the two helpers below, so the constructor's initialiser list can run
// on a null interface. The panel then holds null models, which the callbacks check before use.
SystemModel* systemOf(QuorvelInterface* quorvelInterface)
{
    return quorvelInterface != nullptr ? quorvelInterface->getSystem() : nullptr;
}

MixerModel* mixerOf(QuorvelInterface* quorvelInterface)
{
    return quorvelInterface != nullptr ? quorvelInterface->getMixer() : nullptr;
}

MonitorControllerModel* monitorOf(QuorvelInterface* quorvelInterface)
{
    auto* mixer = mixerOf(quorvelInterface);
    return mixer != nullptr ? mixer->getMonitorController() : nullptr;
}

// A click may land on a child of a knob and not on the knob itself, so the clicked component's
// ancestors count as well.
bool isWithin(const juce::Component& part, const juce::Component* clicked)
{
    return clicked != nullptr && (clicked == &part || part.isParentOf(clicked));
}
} // namespace

//==============================================================================
std::vector<SystemComponent::DigitalOutputPage>
SystemComponent::getDigitalOutputPages(const std::vector<int>& opticalOutputModes, int rateClass)
{
    // An optical port carries 8 channels in rate class 1 and 4 in class 2; the limit also keeps an
    // odd class from dividing by zero. Two ADAT ports start pairs at 0, 2, ... 14 in class 1,
    // which makes two pages, and at 0, 2, 4, 6 in class 2, which makes one.
    const int channelsPerPort = 8 / juce::jlimit(1, 2, rateClass);
    std::vector<int> starts;
    for (size_t port = 0; port < opticalOutputModes.size(); ++port)
    {
        const int p = static_cast<int>(port);
        if (opticalOutputModes[port] == SystemModel::SPDIF)
        {
            // An S/PDIF port has a single pair, and its place stays at 8 channels per port
            // whatever the rate: port 1 starts at 8 in class 2 too, where an ADAT port 1 would
            // start at 4.
            starts.push_back(8 * p);
            continue;
        }
        for (int i = 0; i < channelsPerPort; i += 2)
            starts.push_back(p * channelsPerPort + i);
    }

    std::vector<DigitalOutputPage> pages;
    if (starts.empty())
        return pages;

    // The largest start need not be the last one. In class 2, S/PDIF on port 2 gives 16 while ADAT
    // on port 3 gives 12 and 14.
    const int last = *std::max_element(starts.begin(), starts.end());
    // Each page covers a block of eight channels, counted from 1 in its title: k = 1 takes starts
    // 8 to 15 and reads "9-16". In class 2, ADAT on ports 0 and 1 with S/PDIF on port 2 gives
    // starts 0, 2, 4, 6 and 16, so block k = 1 is empty and the pages are 1-8 and 17-24.
    for (int k = 0; k <= last / 8; ++k)
    {
        DigitalOutputPage page;
        page.title = "DIGITAL\nOUTPUTS " + juce::String(8 * k + 1) + "-" + juce::String(8 * k + 8);
        for (int start : starts)
            if (start >= 8 * k && start < 8 * k + 8)
                page.channels.push_back(start);
        // A page that would show no row is left out.
        if (!page.channels.empty())
            pages.push_back(std::move(page));
    }
    return pages;
}

// A mode without a row in the table is shown as the first item, so the result is a valid item id
// for every mode.
int SystemComponent::getItemIdForFunctionKeyMode(VyxTypes::FunctionKeyMode mode)
{
    for (const auto& item : functionKeyItems)
        if (item.mode == mode)
            return item.itemId;
    return functionKeyItems[0].itemId;
}

// An unknown id, including the 0 that a combo box gives when nothing is selected, means no
// function.
VyxTypes::FunctionKeyMode SystemComponent::getFunctionModeForItemId(int itemId)
{
    for (const auto& item : functionKeyItems)
        if (item.itemId == itemId)
            return item.mode;
    return VyxTypes::FUNCTION_NONE;
}

//==============================================================================
SystemComponent::SystemComponent(QuorvelInterface* quorvelInterface_)
    : quorvelInterface(quorvelInterface_), systemModel(systemOf(quorvelInterface_)),
      monitorModel(monitorOf(quorvelInterface_)), focusManager(std::make_unique<ComponentFocusManager>(this)),
      talkbackPage(mixerOf(quorvelInterface_), systemOf(quorvelInterface_))
{
    setName("System Component");

    auto defaultGuiStyle = VyxTypes::GUI_STYLE_ZEL;
    if (quorvelInterface != nullptr)
    {
        const auto& product = quorvelInterface->getProductDefinition();
        defaultGuiStyle = product.getDefaultGuiStyle();
        // A negative count becomes 0, which the init methods read as "no such section".
        numOpticalInputs = juce::jmax(0, product.getNumberOfOpticalInputs());
        numOpticalOutputs = juce::jmax(0, product.getNumberOfOpticalOutputs());
        // The alt trim knob is offered when at least one of the product's routing definitions has
        // the alt speakers as its source; without a routing definition the flag keeps its initial
        // value.
        if (const auto* routing = product.getRoutingDefinition())
            for (const auto& definition : routing->getRoutingDefinitions())
                hasAltSpeakers = hasAltSpeakers || definition.source.type == VyxTypes::ROUTING_ALT_SPEAKERS;
        hasDimAttenuation = product.hasDimAttenuation();
    }
    // Must be set before the heading's font is chosen and before initTabbedComponents(), which
    // picks the tab colour and outline by it.
    zelStyle = defaultGuiStyle == VyxTypes::GUI_STYLE_ZEL;

    // All the frames start hidden, and the init method of a section that is really built shows its
    // own. Adding them ahead of the controls also keeps them behind those controls.
    for (auto* group :
         {&digitalInGroup, &digitalOutGroup, &clockSourceGroup, &monoModeGroup, &funcKeyGroup, &trimGroup})
        addChildComponent(group);

    heading.setColour(juce::Label::textColourId, juce::Colours::white);
    heading.setFont(zelStyle ? juce::Font("Urania Bold", 42.0f, juce::Font::plain).withPointHeight(42.0f)
                             : juce::Font(48.0f).withExtraKerningFactor(0.1f));
    heading.setJustificationType(juce::Justification::topLeft);
    heading.setAccessible(false);
    addAndMakeVisible(heading);

    // Needed before initTabbedComponents(), which lists the digital pages by it. 44100 and 48000
    // Hz fall in class 1, and every higher rate, such as 96000 or 192000, in class 2.
    if (systemModel != nullptr)
        rateClass = systemModel->getSampleRate() <= 48000 ? 1 : 2;

    initDigitalInputComponents();
    initDigitalOutputComponents();
    initClockSourceComponents();
    initMonoModeComponents();
    initFuncKeyModeComponents();
    initTrimComponents();
    initTabbedComponents();

    // Adds up what the init methods recorded. With two optical inputs, two outputs and all
    // sections present that is 96 + 96 + 96 + 90 + 70 + 136 = 584, before the minimum is applied.
    int height = 0;
    for (int sectionHeight : sectionHeights)
        height += sectionHeight;
    height = juce::jmax(height, minimumHeight);
    constrainer.setSizeLimits(minimumWidth, height, maximumWidth, 2 * height);
    // Triggers resized(), which uses the mono toggles without a null check and gives the tabs
    // their real bounds, so it has to follow the init methods.
    setSize(minimumWidth, height);

    mouseHook.addListener(this);
    // The second argument makes the hook hear the knob's child components too; isWithin() then
    // matches such a click to its knob.
    dimKnob.addMouseListener(&mouseHook, true);
    altKnob.addMouseListener(&mouseHook, true);
    dimKnob.setTitle("Dim level");
    altKnob.setTitle("Alt trim");

    // Both models report their current values to a new listener, which lights the toggles.
    if (systemModel != nullptr)
        systemModel->addListener(this);
    // Registration comes last because a report lands in parameterChanged(), which uses the
    // toggles, knobs and tabs made above.
    if (monitorModel != nullptr)
        monitorModel->addListener(this);
    setTitle("System panel");
}

SystemComponent::~SystemComponent()
{
    // Leaves the models first, so that no report reaches a panel that is being taken down.
    if (systemModel != nullptr)
        systemModel->removeListener(this);
    if (monitorModel != nullptr)
        monitorModel->removeListener(this);
    if (tabs != nullptr)
        tabs->getTabbedButtonBar().removeChangeListener(this);
    dimKnob.removeMouseListener(&mouseHook);
    altKnob.removeMouseListener(&mouseHook);
    // Does nothing if the function key section was not built and the listener was never added.
    functionKeyCombo.removeListener(this);
    // The tabs show the talkback page but do not own it. Ending them here, while that member still
    // exists, makes the order in which the members are declared irrelevant.
    tabs.reset();
}

// Centre also serves as the answer for a value outside the enum. The toggles exist once
// initMonoModeComponents() has run; calling this earlier would dereference null.
ModernToggleButton& SystemComponent::getMonoToggle(MonitorControllerModel::MonoMode mode)
{
    switch (mode)
    {
    case MonitorControllerModel::MONO_LEFT:
        return *monoLeftToggle;
    case MonitorControllerModel::MONO_RIGHT:
        return *monoRightToggle;
    case MonitorControllerModel::MONO_CENTRE:
        break;
    }
    return *monoCentreToggle;
}

//==============================================================================
void SystemComponent::initSectionLabel(juce::Label& label, const juce::String& name, const juce::String& text)
{
    label.setName(name);
    label.setText(text, juce::dontSendNotification);
    label.setFont(juce::Font(labelFontHeight, juce::Font::plain));
    label.setJustificationType(juce::Justification::centred);
    // Screen readers skip these captions because the controls carry the full wording in their own
    // titles, such as "Digital Input 1: ADAT".
    label.setAccessible(false);
    label.setColour(juce::Label::textColourId,
                    ZelPalette::find(*this, CustomColourIds::secondaryTextColourId));
}

// Makes the toggle a child of the panel, while ownership goes to the caller, who must keep the
// returned pointer.
std::unique_ptr<ModernToggleButton> SystemComponent::makeToggle(const juce::String& title)
{
    auto toggle = std::make_unique<ModernToggleButton>(
        ZelPalette::find(*this, CustomColourIds::insetBackgroundColourId), "");
    toggle->setTitle(title);
    toggle->setToggleable(true);
    // A click does not light the toggle by itself. buttonClicked() writes the choice to the model,
    // and the model's report then sets the state, so the toggle shows what the model holds and not
    // what was asked for.
    toggle->setClickingTogglesState(false);
    toggle->addListener(this);
    addAndMakeVisible(*toggle);
    return toggle;
}

// The array takes ownership, and the toggle's index in it is what buttonClicked() turns into a
// port, format or clock. The order of calls to this method is therefore part of the meaning.
ModernToggleButton& SystemComponent::addToggle(juce::OwnedArray<ModernToggleButton>& toggles,
                                               const juce::String& title)
{
    return *toggles.add(makeToggle(title));
}

// Builds one row per port for either direction. Each port adds its ADAT toggle and then its S/PDIF
// toggle, so port p owns indices 2p and 2p + 1; lightFormatToggle() and buttonClicked() count on
// this order, and on the model's ADAT and SPDIF being 0 and 1. Without ports the frame stays
// hidden and the section's height is left alone.
void SystemComponent::initFormatSection(Section section, juce::GroupComponent& group,
                                        juce::Label& adatHeading, juce::Label& spdifHeading,
                                        juce::OwnedArray<juce::Label>& portLabels,
                                        juce::OwnedArray<ModernToggleButton>& toggles, int ports,
                                        const juce::String& direction)
{
    if (ports == 0)
        return;
    group.setVisible(true);
    // Room for the frame and the heading row, with 20 px more for each port: two ports make 96.
    int height = 56;
    initSectionLabel(adatHeading, direction + " ADAT Heading", "ADAT");
    initSectionLabel(spdifHeading, direction + " SPDIF Heading", "S/PDIF");
    addAndMakeVisible(adatHeading);
    addAndMakeVisible(spdifHeading);
    for (int n = 1; n <= ports; ++n)
    {
        auto* label = portLabels.add(std::make_unique<juce::Label>());
        initSectionLabel(*label, "Optical " + direction + " Label", juce::String(n));
        addAndMakeVisible(label);
        const auto title = "Digital " + direction + " " + juce::String(n);
        addToggle(toggles, title + ": ADAT");
        addToggle(toggles, title + ": S P DIF");
        height += portRowHeight;
    }
    sectionHeights[section] = height;
}

void SystemComponent::initDigitalInputComponents()
{
    initFormatSection(digitalInputSection, digitalInGroup, inputAdatHeading, inputSpdifHeading,
                      inputPortLabels, inputToggles, numOpticalInputs, "Input");
}

void SystemComponent::initDigitalOutputComponents()
{
    initFormatSection(digitalOutputSection, digitalOutGroup, outputAdatHeading, outputSpdifHeading,
                      outputPortLabels, outputToggles, numOpticalOutputs, "Output");
}

void SystemComponent::initClockSourceComponents()
{
    // A product with optical outputs but no inputs still gets the section, with the internal clock
    // as its single row.
    if (numOpticalInputs == 0 && numOpticalOutputs == 0)
        return;
    clockSourceGroup.setVisible(true);
    int height = 36;

    const auto textColour = ZelPalette::find(*this, CustomColourIds::secondaryTextColourId);
    // Adds a label and a toggle together, so that both have the row's number as their index: 0 for
    // the internal clock and n for digital input n. The running height grows with each row, from
    // 36 to 96 for two inputs.
    const auto addClockRow =
        [&](const juce::String& labelName, const juce::String& text, const juce::String& title)
    {
        auto* label = clockLabels.add(std::make_unique<juce::Label>(labelName, text));
        label->setFont(juce::Font(labelFontHeight));
        label->setColour(juce::Label::textColourId, textColour);
        label->setAccessible(false);
        addAndMakeVisible(label);
        addToggle(clockToggles, title).setColour(juce::ToggleButton::textColourId, textColour);
        height += portRowHeight;
    };

    addClockRow("ClkSrcIntLabel", "INT", "Preferred Clock Source: Internal");
    for (int n = 1; n <= numOpticalInputs; ++n)
    {
        addClockRow("ClkSrcDigLabel", "DIG " + juce::String(n),
                    "Preferred Clock Source: Digital Input " + juce::String(n));
        // The internal clock has no light, so the light for input n has index n - 1, which is also
        // the port number that setClockStatusLED() asks about.
        auto* light = lockLights.add(std::make_unique<IndicatorLED>(
            std::map<int, juce::Colour>{{SystemModel::NO_SIGNAL, juce::Colour(noSignalArgb)},
                                        {SystemModel::RATE_MISMATCH, juce::Colour(rateMismatchArgb)},
                                        {SystemModel::LOCKED, juce::Colour(lockedArgb)}}));
        addAndMakeVisible(light);
    }
    sectionHeights[clockSourceSection] = height;
}

// Built for every product, even without a monitor model; resized() relies on this and lays the
// section out without a check.
void SystemComponent::initMonoModeComponents()
{
    monoLeftToggle = makeToggle("Mono Mode Left");
    monoCentreToggle = makeToggle("Mono Mode Centre");
    monoRightToggle = makeToggle("Mono Mode Right");
    // The shared radio group lets parameterChanged() light one toggle and have the other two go
    // out. A group works among children of one parent, which makeToggle() has already seen to.
    for (auto* toggle : {monoLeftToggle.get(), monoCentreToggle.get(), monoRightToggle.get()})
        toggle->setRadioGroupId(4);

    initSectionLabel(monoLeftLabel, "Mono Left Label", "L");
    initSectionLabel(monoCentreLabel, "Mono Centre Label", "C");
    initSectionLabel(monoRightLabel, "Mono Right Label", "R");
    for (auto* label : {&monoLeftLabel, &monoCentreLabel, &monoRightLabel})
        addAndMakeVisible(label);

    monoModeGroup.setVisible(true);
    sectionHeights[monoModeSection] = 90;
}

void SystemComponent::initFuncKeyModeComponents()
{
    // Without a key that can be assigned, the combo box gets neither items nor a parent, and its
    // frame stays hidden.
    if (monitorModel == nullptr || !monitorModel->hasAssignableVyxFunctionKey())
        return;
    funcKeyGroup.setVisible(true);
    sectionHeights[functionKeySection] = 70;

    for (const auto& item : functionKeyItems)
    {
        // ALT is offered just where the monitor model has an alt mix to switch to. The other items
        // keep their ids, as these come from the table and not from the position in the list.
        if (item.itemId == altItemId && !monitorModel->hasAltMixRouting())
            continue;
        functionKeyCombo.addItem(item.text, item.itemId);
        if (item.itemId == 1)
            functionKeyCombo.addSeparator();
    }
    functionKeyCombo.addListener(this);
    // Showing the key's mode is no reason to write it back (a mode without an item would be
    // replaced on the device by "no function").
    functionKeyCombo.setSelectedId(getItemIdForFunctionKeyMode(monitorModel->getFunctionKeyMode(0)),
                                   juce::dontSendNotification);
    addAndMakeVisible(functionKeyCombo);
}

void SystemComponent::initTrimComponents()
{
    // One section holds both knobs, and either of them is reason enough to build it.
    if (!hasAltSpeakers && !hasDimAttenuation)
        return;
    trimGroup.setVisible(true);
    int height = 48;
    if (hasDimAttenuation)
    {
        dimLabel.setJustificationType(juce::Justification::centredBottom);
        dimKnob.addListener(this);
        height += 88;
        addAndMakeVisible(dimLabel);
        addAndMakeVisible(dimKnob);
    }
    if (hasAltSpeakers)
    {
        altLabel.setJustificationType(juce::Justification::centred);
        altKnob.addListener(this);
        addAndMakeVisible(altLabel);
        addAndMakeVisible(altKnob);
    }
    sectionHeights[trimSection] = height;
}

//==============================================================================
void SystemComponent::initTabbedComponents()
{
    // Builds all the tabs anew, on construction and again when the list of digital pages may have
    // changed. The selected index is read before the old tabs go, so the user can be put back at
    // the same place.
    int previousIndex = 0;
    if (tabs != nullptr)
    {
        previousIndex = tabs->getCurrentTabIndex();
        tabs->getTabbedButtonBar().removeChangeListener(this);
        // Gone before the new one takes the talkback page: taking down the old one hides the page
        // it shows, even when another parent holds it by then.
        removeChildComponent(tabs.get());
        tabs.reset();
    }

    tabs = std::make_unique<juce::TabbedComponent>(juce::TabbedButtonBar::TabsAtTop);
    if (zelStyle)
        tabs->setOutline(0);
    tabs->setTabBarDepth(tabBarDepth);

    // Looked up once per process and kept.
    static const juce::Colour tabColour =
        ZelPalette::find(*this, zelStyle ? CustomColourIds::insetBackgroundColourId
                                         : CustomColourIds::panelBackgroundColourId);

    // The closing true hands the page to the tabs, which delete it when they go. Each rebuild
    // therefore makes new routing pages.
    tabs->addTab(numOpticalOutputs > 0 ? "ANALOGUE\nOUTPUTS" : "OUTPUTS", tabColour,
                 new OutputRoutingComponent(systemModel, {VyxTypes::LINE_OUTPUT, VyxTypes::PHONE_OUTPUT,
                                                          VyxTypes::HEADPHONE_OUTPUT}),
                 true);

    // Kept as a record of what the tabs now show; selectOpticalOutputMode() compares against it to
    // see whether a rebuild is needed.
    digitalPages = pagesForCurrentModes();
    for (const auto& page : digitalPages)
        tabs->addTab(page.title, tabColour,
                     new OutputRoutingComponent(systemModel, {VyxTypes::DIGITAL_OUTPUT}, page.channels),
                     true);

    // The talkback page is a member of the panel, so the tabs are told not to delete it and it
    // survives each rebuild.
    tabs->addTab("TALKBACK", tabColour, &talkbackPage, false);

    addAndMakeVisible(*tabs);
    // On the first build this area is still empty, and the constructor's setSize() supplies the
    // real one through resized(). On a rebuild the panel's size does not change, so the last known
    // area has to be applied here.
    tabs->setBounds(tabArea);
    // Fewer pages can leave the old index out of range: index 3 is dropped when four tabs become
    // three, and the first tab stays selected.
    if (previousIndex >= 0 && previousIndex < tabs->getNumTabs())
        tabs->setCurrentTabIndex(previousIndex, true);
    updateTabbedPagesDescription(true);
}

// Writes the tab buttons' spoken titles and descriptions. The first call after a build also makes
// the bar accessible and listens to it, as the new bar knows nothing of the old one's listener;
// later calls, made on a tab change, refresh the texts.
void SystemComponent::updateTabbedPagesDescription(bool firstCallAfterBuild)
{
    if (tabs == nullptr)
        return;

    auto& bar = tabs->getTabbedButtonBar();
    if (firstCallAfterBuild)
    {
        bar.setAccessible(true);
        bar.setFocusContainerType(juce::Component::FocusContainerType::focusContainer);
        bar.addChangeListener(this);
    }

    const int current = bar.getCurrentTabIndex();
    for (int i = 0; i < bar.getNumTabs(); ++i)
    {
        auto* button = bar.getTabButton(i);
        if (button == nullptr)
            continue;
        if (firstCallAfterBuild)
        {
            button->setAccessible(true);
            button->setWantsKeyboardFocus(true);
            button->setToggleable(true);
        }
        // The line break suits the narrow button but not speech: "DIGITAL\nOUTPUTS 1-8" becomes
        // "DIGITAL OUTPUTS 1-8", with " selected" added to the description of the current tab.
        const auto title = button->getName().replace("\n", " ");
        button->setTitle(title);
        button->setDescription(i == current ? title + " selected" : title);
    }
}

void SystemComponent::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (tabs != nullptr && source == &tabs->getTabbedButtonBar())
        updateTabbedPagesDescription(false);
}

//==============================================================================
bool SystemComponent::lightFormatToggle(juce::OwnedArray<ModernToggleButton>& toggles, int port, int mode)
{
    // Refuses a port without toggles and a mode that is neither format. With two ports there are
    // four toggles, so port 1 passes (3 < 4) and port 2 does not (5 >= 4).
    if (port < 0 || (mode != SystemModel::ADAT && mode != SystemModel::SPDIF) ||
        2 * port + 1 >= toggles.size())
        return false;
    // The pair has no radio group, so both go out before one is lit. For port 1 in S/PDIF that is
    // toggle 2 * 1 + 1 = 3.
    toggles[2 * port]->setToggleState(false, juce::dontSendNotification);
    toggles[2 * port + 1]->setToggleState(false, juce::dontSendNotification);
    toggles[2 * port + mode]->setToggleState(true, juce::dontSendNotification);
    return true;
}

// Works from the modes the model holds at the time of the call, for the product's optical outputs
// in port order. No model means no digital pages.
std::vector<SystemComponent::DigitalOutputPage> SystemComponent::pagesForCurrentModes() const
{
    if (systemModel == nullptr)
        return {};
    std::vector<int> modes;
    for (int port = 0; port < numOpticalOutputs; ++port)
        modes.push_back(systemModel->getOpticalOutputMode(port));
    return getDigitalOutputPages(modes, rateClass);
}

// The model must already hold the new mode when this runs: the argument picks the toggle, while
// the pages are worked out from the model.
void SystemComponent::selectOpticalOutputMode(int port, SystemModel::OpticalMode mode)
{
    // The model reports a mode written again unchanged too: the pages stay as they are then.
    if (lightFormatToggle(outputToggles, port, mode) && pagesForCurrentModes() != digitalPages)
        initTabbedComponents();
}

// Input formats do not affect the output pages, so lighting the toggle is enough here.
void SystemComponent::selectOpticalInputMode(int port, SystemModel::OpticalMode mode)
{
    lightFormatToggle(inputToggles, port, mode);
}

// Lights the row of the preferred clock and notes its number in selectedClock, which
// setClockStatusLED() reads. An id that is not listed in the switch changes nothing.
void SystemComponent::selectPreferredClockSource(SystemModel::ClockSourceId id)
{
    if (numOpticalInputs == 0 && numOpticalOutputs == 0)
        return;

    // The clock toggles have no radio group, so the cases clear the other rows themselves. Rows
    // that were not built are skipped, which lets the internal case name all three.
    const auto set = [this](int index, bool on)
    {
        if (index < clockToggles.size())
            clockToggles[index]->setToggleState(on, juce::dontSendNotification);
    };

    switch (id)
    {
    case SystemModel::INTERNAL:
        set(0, true);
        set(1, false);
        set(2, false);
        selectedClock = 0;
        break;
    case SystemModel::OPTICAL_1_SPDIF:
    case SystemModel::OPTICAL_1_ADAT:
    case SystemModel::OPTICAL_1:
        // Port 1's clock by either of its formats is the first digital input.
        set(0, false);
        if (numOpticalInputs >= 1)
        {
            set(1, true);
            selectedClock = 1;
            if (numOpticalInputs >= 2)
                set(2, false);
        }
        break;
    case SystemModel::OPTICAL_2:
        // With fewer than two inputs there is no row for this source, and the lit toggle and
        // selectedClock stay as they were.
        if (numOpticalInputs >= 2)
        {
            set(0, false);
            set(1, false);
            set(2, true);
            selectedClock = 2;
        }
        break;
    }
}

void SystemComponent::setClockStatusLED()
{
    if (systemModel == nullptr)
        return;
    for (int port = 0; port < lockLights.size(); ++port)
    {
        auto* light = lockLights[port];
        const int status = systemModel->getClockStatus(SystemModel::OPTICAL_INPUT_PORT, port);
        // A light is shown when its port has a signal, and also when the port is the chosen clock,
        // so that a missing signal is visible there. selectedClock counts from 1 for the ports:
        // with 2 chosen, the light of port 1 stays on view even without a signal.
        const bool shown = status != SystemModel::NO_SIGNAL || port + 1 == selectedClock;
        light->setState(shown ? status : SystemModel::NO_SIGNAL);
        light->setVisible(shown);
    }
}

// Stores a flag among the knobs' properties and does not ask for a repaint.
void SystemComponent::setRotarySlidersToUseTicks(bool useTicks)
{
    dimKnob.getProperties().set("ticks", useTicks);
    altKnob.getProperties().set("ticks", useTicks);
}

//==============================================================================
void SystemComponent::parameterChanged(SystemModel::Parameter parameter)
{
    if (systemModel == nullptr)
        return;
    // Handles reports that concern the whole device; those about a single port come through the
    // overload with an index. The cases that do nothing are listed instead of using a default, so
    // a compiler can warn when the enum grows.
    switch (parameter)
    {
    case SystemModel::PREFERRED_CLOCK_SOURCE:
        selectPreferredClockSource(
            static_cast<SystemModel::ClockSourceId>(systemModel->getPreferredClockSource()));
        // Has to follow the selection, since which lights are shown depends on selectedClock.
        setClockStatusLED();
        break;
    case SystemModel::CLOCK_STATUS_OPTICAL_1:
    case SystemModel::CLOCK_STATUS_OPTICAL_2:
        setClockStatusLED();
        break;
    case SystemModel::SAMPLE_RATE:
    {
        const int newRateClass = systemModel->getSampleRate() <= 48000 ? 1 : 2;
        // A change within a class leaves the pages alone: 44100 to 48000 does nothing, while 48000
        // to 96000 halves the channels of an ADAT port and rebuilds the tabs.
        if (newRateClass != rateClass)
        {
            rateClass = newRateClass;
            initTabbedComponents();
        }
        break;
    }
    case SystemModel::OPTICAL_INPUT_MODE:
    case SystemModel::OPTICAL_OUTPUT_MODE:
    case SystemModel::LISTENER_ADDED:
        break;
    }
}

// The index is the optical port. The mode is read back from the model, and lightFormatToggle()
// turns down a port or mode that it has no toggle for.
void SystemComponent::parameterChanged(SystemModel::Parameter parameter, int index)
{
    if (systemModel == nullptr)
        return;
    switch (parameter)
    {
    case SystemModel::OPTICAL_INPUT_MODE:
        selectOpticalInputMode(
            index, static_cast<SystemModel::OpticalMode>(systemModel->getOpticalInputMode(index)));
        break;
    case SystemModel::OPTICAL_OUTPUT_MODE:
        selectOpticalOutputMode(
            index, static_cast<SystemModel::OpticalMode>(systemModel->getOpticalOutputMode(index)));
        break;
    case SystemModel::CLOCK_STATUS_OPTICAL_1:
    case SystemModel::CLOCK_STATUS_OPTICAL_2:
    case SystemModel::LISTENER_ADDED:
    case SystemModel::PREFERRED_CLOCK_SOURCE:
    case SystemModel::SAMPLE_RATE:
        break;
    }
}

void SystemComponent::parameterChanged(MonitorControllerModel::Parameter parameter, const juce::var& value)
{
    if (monitorModel == nullptr)
        return;
    switch (parameter)
    {
    case MonitorControllerModel::MONO_MODE:
    {
        const int mode = monitorModel->getMonoMode();
        // The number is checked before the cast, so an invalid mode leaves the toggles as they
        // were. Lighting one puts out the others through their radio group.
        if (MonitorControllerModel::isValidMonoMode(mode))
            getMonoToggle(static_cast<MonitorControllerModel::MonoMode>(mode))
                .setToggleState(true, juce::dontSendNotification);
        break;
    }
    case MonitorControllerModel::DIM_ATTENUATION:
        // A value that does not hold a double is ignored and the knob stays put. Without
        // dontSendNotification, sliderValueChanged() would send the reported value straight back
        // to the model.
        if (value.isDouble())
            dimKnob.setValue(static_cast<double>(value), juce::dontSendNotification);
        break;
    case MonitorControllerModel::ALT_MON_TRIM:
        if (value.isDouble())
            altKnob.setValue(static_cast<double>(value), juce::dontSendNotification);
        break;
    case MonitorControllerModel::CUT:
    case MonitorControllerModel::DIM:
    case MonitorControllerModel::MONO:
    case MonitorControllerModel::POLARITY:
    case MonitorControllerModel::TALKBACK:
    case MonitorControllerModel::TALKBACK_INPUT:
    case MonitorControllerModel::MONITOR_OUTPUT:
    case MonitorControllerModel::MAIN_VOLUME:
    case MonitorControllerModel::HEADPHONE_VOLUME:
    case MonitorControllerModel::HEADPHONE_CUT:
    case MonitorControllerModel::CUE_SOLO:
    case MonitorControllerModel::GLOBAL_SOLO:
    case MonitorControllerModel::FUNCTION_KEY:
        break;
    }
}

//==============================================================================
void SystemComponent::buttonClicked(juce::Button* button)
{
    // Finds the control by its place in the arrays, as no toggle carries an id. Anything not found
    // among the system toggles falls through to the mono toggles below.
    auto* toggle = dynamic_cast<ModernToggleButton*>(button);
    if (systemModel != nullptr && toggle != nullptr)
    {
        if (const int a = inputToggles.indexOf(toggle); a >= 0)
        {
            quorvel::ShellHost::haltModelAnnouncements();
            // Undoes the numbering of initFormatSection(): toggle 3 is port 3 / 2 = 1 with mode 3
            // % 2 = 1, which is S/PDIF.
            systemModel->setOpticalInputMode(a / 2, static_cast<SystemModel::OpticalMode>(a % 2));
            return;
        }
        if (const int a = outputToggles.indexOf(toggle); a >= 0)
        {
            quorvel::ShellHost::haltModelAnnouncements();
            systemModel->setOpticalOutputMode(a / 2, static_cast<SystemModel::OpticalMode>(a % 2));
            return;
        }
        if (const int c = clockToggles.indexOf(toggle); c >= 0)
        {
            static constexpr SystemModel::ClockSourceId clockIds[] = {
                SystemModel::INTERNAL, SystemModel::OPTICAL_1, SystemModel::OPTICAL_2};
            // The table has three sources, matching the rows that selectPreferredClockSource() can
            // light. A click on a further row ends here without a write.
            if (c < 3)
            {
                quorvel::ShellHost::haltModelAnnouncements();
                systemModel->setPreferredClockSource(clockIds[c]);
            }
            return;
        }
    }

    // Reached with or without a system model, so the mono toggles depend on the monitor model
    // alone.
    if (monitorModel == nullptr)
        return;
    auto mode = MonitorControllerModel::MONO_CENTRE;
    if (button == monoLeftToggle.get())
        mode = MonitorControllerModel::MONO_LEFT;
    else if (button == monoRightToggle.get())
        mode = MonitorControllerModel::MONO_RIGHT;
    else if (button != monoCentreToggle.get())
        return;
    quorvel::ShellHost::haltModelAnnouncements();
    monitorModel->setMonoMode(mode);
}

// Runs for the user's moves; values shown from a report are set without notification and do not
// get here.
void SystemComponent::sliderValueChanged(juce::Slider* slider)
{
    if (monitorModel == nullptr)
        return;
    if (slider == &dimKnob)
    {
        quorvel::ShellHost::haltModelAnnouncements();
        monitorModel->setDimAttenuation(dimKnob.getValue());
    }
    else if (slider == &altKnob)
    {
        quorvel::ShellHost::haltModelAnnouncements();
        monitorModel->setAltMonTrim(altKnob.getValue());
    }
}

void SystemComponent::comboBoxChanged(juce::ComboBox* comboBox)
{
    if (comboBox != &functionKeyCombo || monitorModel == nullptr)
        return;
    quorvel::ShellHost::haltModelAnnouncements();
    monitorModel->setFunctionKeyMode(0, getFunctionModeForItemId(functionKeyCombo.getSelectedId()));
}

// An Alt-click on a knob, or on a child of it, writes the knob's default to the model. The knob
// itself moves when the model reports the new value.
void SystemComponent::componentClicked(const juce::MouseEvent& event)
{
    if (monitorModel == nullptr || !event.mods.isAltDown())
        return;
    if (isWithin(dimKnob, event.originalComponent))
    {
        quorvel::ShellHost::haltModelAnnouncements();
        monitorModel->setDimAttenuation(defaultDimAttenuationDB);
    }
    else if (isWithin(altKnob, event.originalComponent))
    {
        quorvel::ShellHost::haltModelAnnouncements();
        monitorModel->setAltMonTrim(defaultAltTrimDB);
    }
}

//==============================================================================
void SystemComponent::paint(juce::Graphics& g)
{
    // Looked up on the first paint and kept for the life of the process.
    static const juce::Colour backgroundColour =
        ZelPalette::find(*this, zelStyle ? CustomColourIds::insetBackgroundColourId
                                         : CustomColourIds::panelBackgroundColourId);
    // In the Zel style this is the same colour as the background, so the sidebar does not stand
    // out; the other styles give it a shade of its own.
    static const juce::Colour sidebarBackgroundColour =
        ZelPalette::find(*this, zelStyle ? CustomColourIds::insetBackgroundColourId
                                         : CustomColourIds::sectionBackgroundColourId);

    g.fillAll(backgroundColour);
    g.setColour(sidebarBackgroundColour);
    g.fillRect(sidebarArea);
}

void SystemComponent::layOutFormatSection(juce::GroupComponent& group, juce::Label& adatHeading,
                                          juce::Label& spdifHeading,
                                          juce::OwnedArray<juce::Label>& portLabels,
                                          juce::OwnedArray<ModernToggleButton>& toggles,
                                          juce::Rectangle<int> area)
{
    group.setBounds(area);
    const int t = area.getX(), u = area.getY(), v = area.getWidth();
    // The left 45 % stays free, then come 15 px for the port number and the two columns. At a
    // width of 200 the numbers start at 90, ADAT spans 105 to 145 and S/PDIF 145 to 185, which
    // leaves 15 px at the right. An odd pixel goes to the ADAT column, and the jmax() calls keep a
    // narrow sidebar from giving negative widths.
    const int caption = juce::jmin(v, static_cast<int>(0.45 * v));
    const int left = t + caption;
    const int c = (v - caption) - 15;
    const int half = juce::jmax(0, (c - 15) / 2);
    const int adatWidth = juce::jmax(0, c - 15 - half);
    const int adatX = left + 15;
    const int spdifX = adatX + adatWidth;

    adatHeading.setBounds(adatX, u + 15, adatWidth, portRowHeight);
    spdifHeading.setBounds(spdifX, u + 15, half, portRowHeight);
    for (int port = 0; port < portLabels.size(); ++port)
    {
        // The headings fill the first row, so port 0 starts 35 px below the section's top and port
        // 1 at 55.
        const int y = u + 15 + portRowHeight * (port + 1);
        portLabels[port]->setBounds(left, y, 15, portRowHeight);
        if (2 * port + 1 < toggles.size())
        {
            toggles[2 * port]->setBounds(adatX, y, adatWidth, portRowHeight);
            toggles[2 * port + 1]->setBounds(spdifX, y, half, portRowHeight);
        }
    }
}

void SystemComponent::resized()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    sidebarArea = {x + 7, y + 7, juce::jmax(0, juce::jmin(w - 14, sidebarWidth)), juce::jmax(0, h - 14)};
    const int sw = sidebarArea.getWidth();
    // Keeps 20 px clear around the content inside the 7 px border. For a width of 800 and a
    // sidebar of 200, it runs from 227 to 773. Taking the maximum with 40 before subtracting 40
    // stops the size at 0.
    const juce::Rectangle<int> contentArea{x + 7 + sw + 20, y + 27, juce::jmax(w - 14 - sw, 40) - 40,
                                           juce::jmax(h - 14, 40) - 40};
    // Up to 80 px at the top belong to the heading, and the tabs get what is left.
    const int band = juce::jmin(contentArea.getHeight(), 80);
    heading.setBounds(contentArea.getX(), y + 27, juce::jmax(w - 14 - sw - 40, 0), band);
    tabArea = contentArea.withTrimmedTop(band);
    if (tabs != nullptr)
        tabs->setBounds(tabArea);

    // The sidebar's sections, top to bottom, each as tall as it is built or as what is left.
    const int t = sidebarArea.getX(), v = sidebarArea.getWidth();
    int top = sidebarArea.getY();
    int remaining = sidebarArea.getHeight();
    // Hands out the next slice of the sidebar and moves on, so the order of the calls below is the
    // order on screen, and each section may take its slice once. When the space runs out, later
    // sections get a height of 0.
    const auto take = [&](Section section)
    {
        const int height = juce::jmin(remaining, sectionHeights[section]);
        const juce::Rectangle<int> area(t, top, v, height);
        top += height;
        remaining -= height;
        return area;
    };

    if (sectionHeights[digitalInputSection] > 0)
        layOutFormatSection(digitalInGroup, inputAdatHeading, inputSpdifHeading, inputPortLabels,
                            inputToggles, take(digitalInputSection));
    if (sectionHeights[digitalOutputSection] > 0)
        layOutFormatSection(digitalOutGroup, outputAdatHeading, outputSpdifHeading, outputPortLabels,
                            outputToggles, take(digitalOutputSection));

    if (sectionHeights[clockSourceSection] > 0)
    {
        const auto area = take(clockSourceSection);
        clockSourceGroup.setBounds(area);
        // Worked out in doubles and rounded for each control at the end. In a 200 px sidebar the
        // caption takes 90, the label spans 95 from there, the toggle starts at 137.5 and the
        // light at 180.
        const double captionWidth = 0.45 * v;
        const double labelX = area.getX() + captionWidth;
        const double span = (v - captionWidth - 5.0) - 10.0;
        const double lightX = area.getX() + captionWidth + (v - captionWidth - 5.0) - 15.0;
        for (int row = 0; row < clockLabels.size(); ++row)
        {
            const int rowY = area.getY() + 15 + portRowHeight * row;
            clockLabels[row]->setBounds(
                juce::Rectangle<double>(labelX, rowY, span, portRowHeight).toNearestInt());
            if (row < clockToggles.size())
            {
                // The right half of the label's span, less the 15 px at its end where the light sits.
                const double toggleWidth = juce::jmax(0.0, span / 2.0 - 15.0);
                clockToggles[row]->setBounds(
                    juce::Rectangle<double>(labelX + span / 2.0, rowY, toggleWidth, portRowHeight)
                        .toNearestInt());
            }
            // Row 0 is the internal clock and has no light, hence the shift by one. The 15 px
            // light is centred in the 20 px row.
            if (row >= 1 && row - 1 < lockLights.size())
                lockLights[row - 1]->setBounds(
                    juce::Rectangle<double>(lightX, rowY + (portRowHeight - 15) / 2.0, 15.0, 15.0)
                        .toNearestInt());
        }
    }

    {
        const auto area = take(monoModeSection);
        monoModeGroup.setBounds(area);
        const auto inner = area.reduced(15, 0);
        // Left and right keep 28 px each and centre takes the rest, with each label above its
        // toggle. A 200 px sidebar gives 170 inside the margins and 114 for centre.
        const int middle = juce::jmax(0, inner.getWidth() - 56);
        const int labelY = area.getY() + 30;
        const int toggleY = labelY + 20;
        monoLeftLabel.setBounds(inner.getX(), labelY, 28, 20);
        monoCentreLabel.setBounds(inner.getX() + 28, labelY, middle, 20);
        monoRightLabel.setBounds(inner.getRight() - 28, labelY, 28, 20);
        monoLeftToggle->setBounds(inner.getX(), toggleY, 28, 20);
        monoCentreToggle->setBounds(inner.getX() + 28, toggleY, middle, 20);
        monoRightToggle->setBounds(inner.getRight() - 28, toggleY, 28, 20);
    }

    if (sectionHeights[functionKeySection] > 0)
    {
        const auto area = take(functionKeySection);
        funcKeyGroup.setBounds(area);
        // At the full height of 70 the box starts at 25 + (70 - 50) / 2 = 35 and ends at 60.
        functionKeyCombo.setBounds(area.getX() + 5, area.getY() + 25 + (area.getHeight() - 50) / 2,
                                   juce::jmax(0, area.getWidth() - 10), 25);
    }

    if (sectionHeights[trimSection] > 0)
    {
        const auto area = take(trimSection);
        trimGroup.setBounds(area);
        // Centres the 74 px knob in the space below the top 34 px. In a section 136 tall that is
        // 34 + (136 - 34 - 74) / 2 = 48.
        const int knobTop = area.getY() + 34 + (area.getHeight() - 34 - 74) / 2;
        const auto placeKnob = [&](juce::Slider& knob, juce::Label& label, juce::Rectangle<int> part)
        {
            label.setBounds(part.getX(), area.getY() + 38, part.getWidth(), 14);
            knob.setBounds(part.getCentreX() - 37, knobTop, 74, 74);
        };
        // A knob on its own is centred across the whole width. Two share it in halves, with dim on
        // the left and an odd pixel going to the right half.
        auto dimPart = area, altPart = area;
        if (hasDimAttenuation && hasAltSpeakers)
        {
            dimPart = area.withWidth(area.getWidth() / 2);
            altPart = area.withTrimmedLeft(area.getWidth() / 2);
        }
        if (hasDimAttenuation)
            placeKnob(dimKnob, dimLabel, dimPart);
        if (hasAltSpeakers)
            placeKnob(altKnob, altLabel, altPart);
    }
}
