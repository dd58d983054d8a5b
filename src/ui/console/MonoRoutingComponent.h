#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/RoutingModel.h"
#include "model/VyxTypes.h"
#include "products/RoutingDefinition.h"

class IlluminatedButton;
class ModernToggleButton;

/** One output channel's source selector: the channel's number, then one round toggle per
    routing source of the product. A click asks the owner to route; the toggles light only when
    the routing's report comes back through setRoute. */
class MonoRoutingComponent : public juce::Component, public juce::Button::Listener
{
public:
    using RouteChangeCallback = std::function<void(juce::Component*, VyxTypes::RoutingSource)>;

    static constexpr int idLabelWidth = 50;

    static const char* const loudnessWarningTitle;
    static const char* const loudnessWarningText;

    /** The definitions must outlive the selector (they are the product's own list). An empty label
        hides the number; on a headphone output the sources not allowed there are never shown. */
    MonoRoutingComponent(const juce::String& labelText, const std::vector<RoutingDefinition>& definitions,
                         RouteChangeCallback onRouteChange, VyxTypes::GUI_STYLE style, bool headphoneOutput);
    ~MonoRoutingComponent() override;

    /** Lights the toggle of that source and darkens the others, without change messages. */
    void setRoute(VyxTypes::RoutingSource source);
    /** Whether the toggle of a definition's source stands for that routed source: the one direct
        toggle stands for the direct playback of any channel. */
    static bool standsFor(const VyxTypes::RoutingSource& own, const VyxTypes::RoutingSource& source);
    /** Shows the toggles of the sources offered in that mode. */
    void setMode(RoutingModel::Mode newMode);
    RoutingModel::Mode getMode() const noexcept { return mode; }
    /** Sets the number shown; an empty one hides it. */
    void setLabel(const juce::String& text);
    juce::String getLabel() const { return labelText; }

    int getRouteButtonsXoffset() const noexcept { return routeButtonsXoffset; }
    int getRouteButtonWidth() const noexcept { return routeButtonWidth; }
    /** The number's centre, in the coordinates of this selector's parent. */
    juce::Point<int> getIdLabelCentrePoint() const;

    /** Renews the toggles' titles for the view, and lets screen readers and the keyboard reach
        them only where a user can: the left selector always, the right one in dual-mono view. */
    void updateToggleButtonsAccessibleState(bool stereoView, int selectorIndex);

    /** Asks the user about the loud direct source; true only when OK was clicked. */
    bool displayLoudnessWarning();
    /** The same question for any view: the selectors and the row's mode button share it. */
    static bool confirmLoudRouting(juce::Component& asker);

    /** A number or mode button of a routing row in the zel style: white text on the section
        background, bordered in the same colour, so only its glow stands out. */
    static std::unique_ptr<IlluminatedButton> createZelStyleButton(const juce::String& text,
                                                                   const juce::Component& owner);

    int getNumToggles() const noexcept { return toggles.size(); }
    ModernToggleButton* getToggle(int index) const { return toggles[index]; }
    IlluminatedButton& getIdLabel() const { return *idLabel; }

    void buttonClicked(juce::Button*) override;
    void resized() override;
    void paint(juce::Graphics&) override;

private:
    /** Whether the source is shown on this selector in its present mode. */
    bool isOffered(int index) const;
    void applyReachability();

    juce::String labelText;
    int routeButtonsXoffset = 0;
    int routeButtonWidth = 0;
    RoutingModel::Mode mode = RoutingModel::STEREO;
    const std::vector<RoutingDefinition>& definitions;
    std::unique_ptr<IlluminatedButton> idLabel;
    juce::OwnedArray<ModernToggleButton> toggles;
    RouteChangeCallback routeChangeCallback;
    VyxTypes::GUI_STYLE guiStyle;
    const bool headphoneOutput;
    /** False while this is the right selector of a row in stereo view: it takes no space then. */
    bool reachable = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MonoRoutingComponent)
};
