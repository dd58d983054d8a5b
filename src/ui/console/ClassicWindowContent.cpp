#include "ui/console/ClassicWindowContent.h"

#include "app/ConsoleWindow.h"
#include "app/WindowGeometry.h"
#include "model/QuorvelInterface.h"
#include "products/ProductDefinition.h"
#include "products/factories/ProductFactory.h"
#include "ui/console/ChannelStripContainer.h"
#include "ui/dialogues/ManagePresetsDialogueWindow.h"
#include "ui/dialogues/SavePresetDialogue.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"
#include "utility/FlexItemAnimator.h"

namespace
{
/** The flex item of a part that may be missing: one that takes no room stands in for it, so the
    items keep their indices. */
juce::FlexItem itemFor(juce::Component* component)
{
    return component != nullptr ? juce::FlexItem(*component) : juce::FlexItem();
}
} // namespace

ClassicWindowContent::ClassicWindowContent(QuorvelInterface* quorvelInterface_, ProductFactory* factory_,
                                           ConsoleWindow* window_)
    : ConsoleContentBase("Classic Window Content", quorvelInterface_, factory_, window_,
                         VyxTypes::GUI_STYLE_CLASSIC,
                         {ANALOGUE_INPUTS, DIGITAL_INPUTS, DAW_RETURNS, SYSTEM_PANEL})
{
    ConsoleRow::setUpFlexBox(flexBox.flexBox);

    previousLookAndFeel = &juce::LookAndFeel::getDefaultLookAndFeel();
    CustomLookAndFeel::installAsDefault(&lookAndFeel);

    if (factory != nullptr)
    {
        masterSection = factory->buildMasterSection();
        systemPanel = factory->buildSystemPanel();
    }
    masterWidth = masterSection != nullptr ? masterSection->getWidth() : 0;
    systemPanelWidth = systemPanel != nullptr ? systemPanel->getWidth() : 0;
    fixedHeight = masterSection != nullptr ? masterSection->getHeight() : 0;
    minimumWidth = masterWidth;

    // The strips take the fixed height; the row's scroll bar sits under them.
    stripViewport.setBounds(0, 0, 0, getFixedHeight());
    stripViewport.setViewedComponent(&stripHolder, false);
    stripViewport.setScrollBarsShown(false, true);

    const auto fixed = static_cast<float>(fixedHeight);
    auto& items = flexBox.flexBox.items;
    items.add(juce::FlexItem(stripViewport)
                  .withWidth(0.0f)
                  .withFlex(1.0f)
                  .withHeight(static_cast<float>(getFixedHeight())));
    items.add(itemFor(masterSection.get())
                  .withWidth(static_cast<float>(masterWidth))
                  .withHeight(fixed)
                  .withMaxHeight(fixed));
    items.add(itemFor(systemPanel.get()).withWidth(0.0f).withHeight(fixed).withMaxHeight(fixed));
    flexBox.setLastLayoutBounds({0, 0, masterWidth, getFixedHeight()});

    // Both report their current state at once.
    listenToModels();

    setBounds(0, 0, masterWidth, getFixedHeight());
    addAndMakeVisible(stripViewport);
    if (masterSection != nullptr)
        addAndMakeVisible(*masterSection);
    if (systemPanel != nullptr)
        addAndMakeVisible(*systemPanel);
}

ClassicWindowContent::~ClassicWindowContent()
{
    beingDestroyed = true;
    // A preset dialogue still up would load or save through this content and the device after
    // both are gone: its modal run ends, and it lets go of them.
    if (runningLoadDialogue != nullptr)
        runningLoadDialogue->abandon();
    if (runningSaveDialogue != nullptr)
        runningSaveDialogue->abandon();
    detachFromModels();

    utility::FlexItemAnimator::getInstance()->cancelAnimations(&flexBox, false);

    // The parts go while the look-and-feel they were drawn with is still in force.
    containers.clear();
    systemPanel.reset();
    masterSection.reset();

    // Another content built after this one may have made its own the default since: that one
    // stays. The one this content replaced may be gone by now: then the framework's own serves.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        CustomLookAndFeel::installAsDefault(previousLookAndFeel.get());
}

//==============================================================================
void ClassicWindowContent::initialise()
{
    setChannelTypeVisibility(VyxTypes::TALKBACK_INPUT, true, false);
    setVisibility(ANALOGUE_INPUTS, false);
    setVisibility(DAW_RETURNS, false);
    setVisibility(DIGITAL_INPUTS, false);
    setVisibility(SYSTEM_PANEL, false);
    initialised = true;
}

void ClassicWindowContent::setElementVisibility(GuiProperty, bool visible)
{
    // The system panel is its only one.
    auto& flag = viewFlags[SYSTEM_PANEL];
    if (flag != visible)
    {
        flag = visible;
        updateWindowConstraintsAndSize();

        utility::FlexItemAnimator::getInstance()->cancelAnimations(&flexBox, false);
        utility::FlexItemAnimator::getInstance()->animateFlexItem(
            &flexBox, systemPanelItem, static_cast<float>(visible ? systemPanelWidth : 0),
            static_cast<float>(fixedHeight), systemSlideDurationMs, 0.0, 0.0);
    }
    notifyObservers();
}

//==============================================================================
void ClassicWindowContent::showLoadPresetUI()
{
    // The preset files belong to a product: without an interface there are none.
    if (quorvelInterface == nullptr || runningLoadDialogue != nullptr)
        return;

    ManagePresetsDialogueWindow dialogue(quorvelInterface, this, quorvelInterface->getProductDefinition());
    runningLoadDialogue = &dialogue;
    const juce::Component::SafePointer<ClassicWindowContent> safeThis(this);
    dialogue.showModalDialogue(this);
    if (safeThis != nullptr)
        runningLoadDialogue = nullptr;
}

void ClassicWindowContent::showSavePresetUI()
{
    if (quorvelInterface == nullptr || runningSaveDialogue != nullptr)
        return;

    SavePresetDialogue dialogue(quorvelInterface, this, quorvelInterface->getProductDefinition());
    runningSaveDialogue = &dialogue;
    const juce::Component::SafePointer<ClassicWindowContent> safeThis(this);
    dialogue.showModalDialogue(this);
    if (safeThis != nullptr)
        runningSaveDialogue = nullptr;
}

void ClassicWindowContent::serialiseSettings(juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    ConsoleRow::writeRowVisibility(*this, *element);
    element->setAttribute("system-visible", getVisibility(SYSTEM_PANEL) ? 1 : 0);
}

void ClassicWindowContent::restoreSerialisedSettings(const juce::XmlElement& element)
{
    ConsoleRow::readRowVisibility(*this, element);
    setVisibility(SYSTEM_PANEL, element.getBoolAttribute("system-visible", false));

    // The height is the console's own: a saved one is not read.
    const int width = WindowGeometry::readInt(element, WindowGeometry::widthAttribute, restoredWidth);
    if (window != nullptr)
        window->resizeWindowForContentOfSize(width, getFixedHeight() + window->getMenuBarHeight(), false);
}

//==============================================================================
void ClassicWindowContent::paint(juce::Graphics&)
{
    fitWindowOnFirstPaint();
}

void ClassicWindowContent::resized()
{
    if (initialised)
        recomputeUserChosenWidth();

    auto& items = flexBox.flexBox.items;
    items.getReference(viewportItem).height = static_cast<float>(getHeight());
    flexBox.layOut(getLocalBounds());
}

//==============================================================================
void ClassicWindowContent::setChannelTypeVisibility(VyxTypes::ChannelType type, bool visible, bool)
{
    {
        // Each container's own size report is answered once, by the caller's fit after the walk.
        const juce::ScopedValueSetter<bool> walking(buildingRow, true);
        ConsoleRow::forEachGroup(
            mixer, type,
            [&](unsigned int index, InputChannelModel* first, InputChannelModel* partner)
            {
                if (!visible)
                {
                    containers.erase({type, index});
                    return;
                }
                auto sizeChanged = [safeThis = juce::Component::SafePointer<ClassicWindowContent>(this)]
                {
                    if (safeThis == nullptr || safeThis->buildingRow)
                        return;
                    safeThis->updateWindowConstraintsAndSize();
                    safeThis->recomputeUserChosenWidth();
                };
                addChannelContainer(type, index,
                                    std::make_unique<ChannelStripContainer>(first, partner, monitorController,
                                                                            factory, std::move(sizeChanged)));
            });
    }
    updateInputsViewport();
}

void ClassicWindowContent::addChannelContainer(VyxTypes::ChannelType type, unsigned int index,
                                               std::unique_ptr<ChannelStripContainer> container)
{
    if (!ConsoleRow::carriesChannel(systemModel, type, index))
        return;
    // A container already in place stays.
    containers.emplace(channlStripKey{type, index}, std::move(container));
}

ChannelStripContainer* ClassicWindowContent::getContainer(VyxTypes::ChannelType type,
                                                          unsigned int index) const
{
    return ConsoleRow::find(containers, type, index);
}

void ClassicWindowContent::updateInputsViewport()
{
    ConsoleRow::layOut(containers, stripHolder, fixedHeight);
}

int ClassicWindowContent::getNaturalWidth() const
{
    return masterWidth + ConsoleRow::widthOf(containers);
}

int ClassicWindowContent::getFittedWidth() const
{
    // The open panel's room is the program's doing, not the user's: a window widened to hold it
    // beside few strips still has its natural width.
    const int natural = getNaturalWidth();
    return getVisibility(SYSTEM_PANEL) ? juce::jmax(natural, masterWidth + systemPanelWidth) : natural;
}

void ClassicWindowContent::updateWindowConstraintsAndSize()
{
    if (beingDestroyed)
        return;

    maximumWidth = juce::jmin(getNaturalWidth(), ConsoleRow::desktopWidth());
    if (getVisibility(SYSTEM_PANEL))
    {
        // The open panel must fit beside the master section; the minimum only grows meanwhile.
        const int withPanel = masterWidth + systemPanelWidth;
        maximumWidth = juce::jmax(maximumWidth, withPanel);
        minimumWidth = juce::jmax(minimumWidth, withPanel);
    }
    else
    {
        minimumWidth = masterWidth;
    }
    maximumWidth = juce::jmax(maximumWidth, minimumWidth);

    if (!passWidthLimitsToWindow() || window == nullptr)
        return;

    const auto available = availableSpace();
    window->resizeWindowForContentOfSize(juce::jmin(available.x, maximumWidth),
                                         getFixedHeight() + window->getMenuBarHeight(), initialised);
}

juce::ApplicationCommandTarget* ClassicWindowContent::getNextCommandTarget()
{
    if (auto* target = dynamic_cast<juce::ApplicationCommandTarget*>(masterSection.get()))
        return target;
    return quorvelInterface;
}
