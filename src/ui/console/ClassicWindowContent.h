#pragma once

#include <map>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/MonitorControllerModel.h"
#include "model/SystemModel.h"
#include "ui/console/ClockWarningBoxes.h"
#include "ui/console/ConsoleRow.h"
#include "ui/console/WindowContent.h"
#include "ui/lookandfeel/VyxLookAndFeel.h"
#include "utility/FlexBoxAnimated.h"
#include "utility/ListenerArray.h"

class ChannelStripContainer;
class ConsoleWindow;
class InputChannelModel;
class ManagePresetsDialogueWindow;
class MixerModel;
class ProductFactory;
class QuorvelInterface;
class SavePresetDialogue;
class WindowContentListener;

/** The console of the classic style: a horizontally scrolling row of classic strip containers,
    the product's classic master section and a system panel that slides open to the right of it,
    all of one fixed height. It draws with its own classic look-and-feel, which is the default while
    it lives. A master section or system panel the factory does not supply takes no room. */
class ClassicWindowContent : public WindowContent,
                             public juce::Component,
                             public SystemModel::Listener,
                             public MonitorControllerModel::Listener,
                             public juce::ApplicationCommandTarget
{
public:
    using channlStripKey = ConsoleRow::Key;
    using ContainerMap = std::map<channlStripKey, std::unique_ptr<ChannelStripContainer>>;

    static constexpr int stripWidth = 100;
    static constexpr int initialMaximumWidth = 1800;
    /** Room under the strips for the row's scroll bar. */
    static constexpr int scrollBarAllowance = 13;
    static constexpr int systemSlideDurationMs = 800;
    /** A restored state without a width gets 14 mono strips' width. */
    static constexpr int restoredWidth = 14 * stripWidth;
    /** The size a window fits to while it is not on screen. */
    static constexpr int offScreenWidth = 1918;
    static constexpr int offScreenHeight = 1080;

    /** The window may be null (a content on its own sizes nothing). */
    ClassicWindowContent(QuorvelInterface* quorvelInterface, ProductFactory* factory, ConsoleWindow* window);
    ~ClassicWindowContent() override;

    // WindowContent
    void initialise() override;
    int getMinimumWidth() const override { return minimumWidth; }
    int getMaximumWidth() const override { return maximumWidth; }
    int getFixedHeight() const override { return fixedHeight + scrollBarAllowance; }
    bool setVisibility(GuiProperty property, bool visible) override;
    bool getVisibility(GuiProperty property) override;
    void addListener(WindowContentListener* listener) override { observers.add(listener); }
    void removeListener(WindowContentListener* listener) override { observers.remove(listener); }

    // PresetManagmentInterface: each runs its dialogue modally over the content; one of each at a
    // time. The content may be gone when they return (the device went meanwhile).
    void showLoadPresetUI() override;
    void showSavePresetUI() override;

    // Serializable
    void serialiseSettings(juce::XmlElement* element) override;
    void restoreSerialisedSettings(const juce::XmlElement& element) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // SystemModel::Listener
    void parameterChanged(SystemModel::Parameter parameter) override;
    void parameterChanged(SystemModel::Parameter parameter, int index) override;
    // MonitorControllerModel::Listener
    void parameterChanged(MonitorControllerModel::Parameter parameter, const juce::var& value) override;
    using MonitorControllerModel::Listener::parameterChanged;

    // juce::ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>&) override {}
    void getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform(const juce::ApplicationCommandTarget::InvocationInfo&) override { return false; }

    /** Lays the containers out side by side in key order. */
    void updateInputsViewport();
    /** Brings the width limits in step with the strips and the system panel and, unless the user
        chose a width, fits the window to them. */
    void updateWindowConstraintsAndSize();

    const ContainerMap& getContainers() const { return containers; }
    ChannelStripContainer* getContainer(VyxTypes::ChannelType type, unsigned int index) const;
    juce::Component* getMasterSection() const { return masterSection.get(); }
    juce::Component* getSystemPanel() const { return systemPanel.get(); }
    juce::Viewport& getStripViewport() { return stripViewport; }
    juce::Component& getStripHolder() { return stripHolder; }
    utility::FlexBoxAnimated& getFlexBox() { return flexBox; }
    VyxLookAndFeel& getOwnLookAndFeel() { return lookAndFeel; }
    int getUserChosenWidth() const { return userChosenWidth; }
    bool isInitialised() const { return initialised; }
    bool isFirstPaintPending() const { return firstPaintPending; }
    bool isClockSourceInvalidBoxOpen() const { return clockBoxes.isClockSourceInvalidBoxOpen(); }
    bool isMismatchedSampleRatesBoxOpen() const { return clockBoxes.isMismatchedSampleRatesBoxOpen(); }

private:
    enum FlexItemIndex
    {
        viewportItem = 0,
        masterItem = 1,
        systemPanelItem = 2
    };

    void setChannelTypeVisibility(VyxTypes::ChannelType type, bool visible);
    void addChannelContainer(VyxTypes::ChannelType type, unsigned int index,
                             std::unique_ptr<ChannelStripContainer> container);
    void setSystemVisibility(bool visible);
    void rebuildDigitalStrips();
    void recomputeUserChosenWidth();
    int getNaturalWidth() const;
    void notifyObservers();

    // First, so that it is deleted last: everything else here draws with it.
    VyxLookAndFeel lookAndFeel;
    /** The default when this content was built; the default again when it goes. */
    juce::WeakReference<juce::LookAndFeel> previousLookAndFeel;

    std::map<GuiProperty, bool> viewFlags;
    ContainerMap containers;
    int fixedHeight = 0;
    int masterWidth = 0;
    int systemPanelWidth = 0;
    ConsoleWindow* const window;
    ProductFactory* const factory;
    QuorvelInterface* const quorvelInterface;
    MixerModel* mixer = nullptr;
    SystemModel* systemModel = nullptr;
    MonitorControllerModel* monitorController = nullptr;
    std::unique_ptr<juce::Component> masterSection;
    std::unique_ptr<juce::Component> systemPanel;
    juce::Component stripHolder;
    juce::Viewport stripViewport{"Input Channels Viewport"};
    utility::FlexBoxAnimated flexBox;
    utility::ListenerArray<WindowContentListener> observers;
    int minimumWidth = 0;
    int maximumWidth = initialMaximumWidth;
    /** 0 while the window has its natural width, else the width the user dragged it to. */
    int userChosenWidth = 0;
    bool initialised = false;
    bool firstPaintPending = true;
    ClockWarningBoxes clockBoxes;
    /** Set while a strip group is walked: the fit after the walk answers the containers' sizes. */
    bool buildingRow = false;
    bool beingDestroyed = false;
    /** The preset dialogues running over this content, abandoned if it goes first. */
    ManagePresetsDialogueWindow* runningLoadDialogue = nullptr;
    SavePresetDialogue* runningSaveDialogue = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ClassicWindowContent)
};
