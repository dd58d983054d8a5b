#pragma once

#include <map>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/console/ConsoleContentBase.h"
#include "ui/console/ConsoleRow.h"
#include "ui/lookandfeel/VyxLookAndFeel.h"
#include "utility/FlexBoxAnimated.h"

class ChannelStripContainer;
class InputChannelModel;
class ManagePresetsDialogueWindow;
class SavePresetDialogue;

/** The console of the classic style: a horizontally scrolling row of classic strip containers,
    the product's classic master section and a system panel that slides open to the right of it,
    all of one fixed height. It draws with its own classic look-and-feel, which is the default while
    it lives. A master section or system panel the factory does not supply takes no room. */
class ClassicWindowContent : public ConsoleContentBase
{
public:
    using channlStripKey = ConsoleRow::Key;
    using ContainerMap = std::map<channlStripKey, std::unique_ptr<ChannelStripContainer>>;

    static constexpr int stripWidth = 100;
    /** Room under the strips for the row's scroll bar. */
    static constexpr int scrollBarAllowance = 13;
    static constexpr int systemSlideDurationMs = 800;
    /** A restored state without a width gets 14 mono strips' width. */
    static constexpr int restoredWidth = 14 * stripWidth;

    /** The window may be null (a content on its own sizes nothing). */
    ClassicWindowContent(QuorvelInterface* quorvelInterface, ProductFactory* factory, ConsoleWindow* window);
    ~ClassicWindowContent() override;

    // WindowContent
    void initialise() override;
    int getFixedHeight() const override { return fixedHeight + scrollBarAllowance; }

    // PresetManagmentInterface: each runs its dialogue modally over the content; one of each at a
    // time. The content may be gone when they return (the device went meanwhile).
    void showLoadPresetUI() override;
    void showSavePresetUI() override;

    // Serializable
    void serialiseSettings(juce::XmlElement* element) override;
    void restoreSerialisedSettings(const juce::XmlElement& element) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // juce::ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>&) override {}
    void getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform(const juce::ApplicationCommandTarget::InvocationInfo&) override { return false; }

    void updateInputsViewport() override;
    /** Also keeps the open system panel's room. */
    void updateWindowConstraintsAndSize() override;

    const ContainerMap& getContainers() const { return containers; }
    ChannelStripContainer* getContainer(VyxTypes::ChannelType type, unsigned int index) const;
    juce::Component* getMasterSection() const { return masterSection.get(); }
    juce::Component* getSystemPanel() const { return systemPanel.get(); }
    juce::Viewport& getStripViewport() { return stripViewport; }
    juce::Component& getStripHolder() { return stripHolder; }
    utility::FlexBoxAnimated& getFlexBox() { return flexBox; }
    VyxLookAndFeel& getOwnLookAndFeel() { return lookAndFeel; }

private:
    enum FlexItemIndex
    {
        viewportItem = 0,
        masterItem = 1,
        systemPanelItem = 2
    };

    /** There are no announcements in this style. */
    void setChannelTypeVisibility(VyxTypes::ChannelType type, bool visible, bool announce) override;
    void setElementVisibility(GuiProperty property, bool visible) override;
    void addChannelContainer(VyxTypes::ChannelType type, unsigned int index,
                             std::unique_ptr<ChannelStripContainer> container);
    int getNaturalWidth() const;
    int getFittedWidth() const override;

    // First, so that it is deleted last: everything else here draws with it.
    VyxLookAndFeel lookAndFeel;
    /** The default when this content was built; the default again when it goes. */
    juce::WeakReference<juce::LookAndFeel> previousLookAndFeel;

    ContainerMap containers;
    int fixedHeight = 0;
    int masterWidth = 0;
    int systemPanelWidth = 0;
    std::unique_ptr<juce::Component> masterSection;
    std::unique_ptr<juce::Component> systemPanel;
    juce::Component stripHolder;
    juce::Viewport stripViewport{"Input Channels Viewport"};
    utility::FlexBoxAnimated flexBox;
    /** The preset dialogues running over this content, abandoned if it goes first. */
    ManagePresetsDialogueWindow* runningLoadDialogue = nullptr;
    SavePresetDialogue* runningSaveDialogue = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ClassicWindowContent)
};
