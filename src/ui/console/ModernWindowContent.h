#pragma once

#include <functional>
#include <map>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/console/ConsoleContentBase.h"
#include "ui/console/ConsoleRow.h"
#include "utility/FlexBoxAnimated.h"

class ComponentFocusManager;
class FileManagementComponent;
class InputChannelModel;
class ModernChannelStripContainer;
class ViewPortFadeOverlay;

/** The console of the modern and zel styles: a horizontally scrolling row of strip containers
    (analogue, digital, DAW, then talkback), the product's master column and, where there is one,
    its monitor section. It keeps the window's width limits in step with the strips, remembers its
    view flags in the window's state, rebuilds the digital row when the clocking changes, warns about
    an unusable digital clock, and answers "Show Mic Pre Controls". */
class ModernWindowContent : public ConsoleContentBase
{
public:
    /** A container's place in the row: by channel type, then by the index of its first channel
        among the channels of that type. */
    using channlStripKey = ConsoleRow::Key;

    using ContainerMap = std::map<channlStripKey, std::unique_ptr<ModernChannelStripContainer>>;

    static constexpr int showMicPreControlsCommand = 0x20049;
    static constexpr int defaultHeight = 640;
    static constexpr int stripWidth = 100;
    static constexpr int initialMasterWidth = 220;
    static constexpr int minimumContentHeight = 560;
    /** A restored state without a size gets 14 mono strips' width. */
    static constexpr int restoredWidth = 14 * stripWidth;
    static constexpr int restoredHeight = 653;
    static constexpr int edgeShadeWidth = 25;

    static const juce::String MIC_SHOWING_ANNOUNCEMENT;
    static const juce::String MIC_HIDING_ANNOUNCEMENT;
    static const juce::String OPTICAL_SHOWING_ANNOUNCEMENT;
    static const juce::String OPTICAL_HIDING_ANNOUNCEMENT;
    static const juce::String DAW_SHOWING_ANNOUNCEMENT;
    static const juce::String DAW_HIDING_ANNOUNCEMENT;
    static const juce::String TB_SHOWING_ANNOUNCEMENT;
    static const juce::String TB_HIDING_ANNOUNCEMENT;

    /** The window may be null (a content on its own sizes nothing). */
    ModernWindowContent(QuorvelInterface* quorvelInterface, ProductFactory* factory, ConsoleWindow* window,
                        std::function<void(const juce::String&)> presetNameChanged);
    ~ModernWindowContent() override;

    // WindowContent
    void initialise() override;
    int getFixedHeight() const override { return getHeight(); }
    bool setWindowVisibility(VyxTypes::GUI_WINDOW_ID id, bool visible) override;
    bool getWindowVisibility(VyxTypes::GUI_WINDOW_ID id) override;

    // PresetManagmentInterface
    void showLoadPresetUI() override;
    void showSavePresetUI() override;

    // Serializable
    void serialiseSettings(juce::XmlElement* element) override;
    void restoreSerialisedSettings(const juce::XmlElement& element) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // juce::ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override;

    /** Switches every container to stereo mix `view`; the master section calls it. */
    void setMixMasterView(int view);
    int getMixMasterView() const { return mixView; }

    void updateInputsViewport() override;
    void updateWindowConstraintsAndSize() override;

    /** Moves keyboard focus to the next (or previous) visible focus container, wrapping around;
        false when nothing of the row had focus. */
    bool switchFocusedContainer(bool backwards);
    void updateVisibleFocusContainers();
    const juce::Array<juce::Component*>& getFocusContainers() const { return focusContainers; }
    /** Opens the window's menu of that name, if its menu bar has one. */
    void openMenuBarItem(const juce::String& name);

    const ContainerMap& getContainers() const { return containers; }
    ModernChannelStripContainer* getContainer(VyxTypes::ChannelType type, unsigned int index) const;
    juce::Component* getMasterSection() const { return masterSection.get(); }
    juce::Component* getMonitorSection() const { return monitorSection.get(); }
    juce::Viewport& getStripViewport() { return stripViewport; }
    juce::Component& getStripHolder() { return stripHolder; }
    juce::Component& getInnerComponent() { return innerComponent; }
    /** The load and save pages laid over the console; null without an interface. */
    FileManagementComponent* getPresetScreens() const { return presetScreens.get(); }
    ViewPortFadeOverlay& getEdgeShade() { return *edgeShade; }

private:
    void setChannelTypeVisibility(VyxTypes::ChannelType type, bool visible, bool announce) override;
    void setElementVisibility(GuiProperty property, bool visible) override;
    std::unique_ptr<ModernChannelStripContainer> buildInputChannelsContainer(InputChannelModel* first,
                                                                             InputChannelModel* second);
    void addChannelContainer(VyxTypes::ChannelType type, unsigned int index,
                             std::unique_ptr<ModernChannelStripContainer> container);
    int getFittedWidth() const override;

    ContainerMap containers;
    std::map<VyxTypes::GUI_WINDOW_ID, bool> windowFlags;
    int masterWidth = initialMasterWidth;
    int monitorWidth = 0;
    std::unique_ptr<juce::Component> masterSection;
    std::unique_ptr<juce::Component> monitorSection;
    juce::Array<juce::Component*> focusContainers;
    std::unique_ptr<ComponentFocusManager> focusManager;
    juce::Component stripHolder;
    juce::Viewport stripViewport{"Input Channels Viewport"};
    utility::FlexBoxAnimated flexBox;
    int mixView = 0;
    juce::Component innerComponent;
    std::unique_ptr<FileManagementComponent> presetScreens;
    std::unique_ptr<ViewPortFadeOverlay> edgeShade;
    int scrollBarThickness = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernWindowContent)
};
