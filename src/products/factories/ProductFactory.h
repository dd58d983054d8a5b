#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/VyxTypes.h"
#include "products/WindowDefinition.h"

class InputChannelModel;
class MixerOutputChannelModel;
class MixMasterBaseComponent;
class ModernChannelStripComponent;
class ModernWindowContent;
class MonitorControllerModel;
class QuorvelInterface;
class StatefulDocumentWindow;
class WindowContent;
class WindowContentComponent;

namespace Product
{
class Defaults;
}

/** Builds one product's windows, console parts and defaults for one connected interface. The shell
    and the views never name a product's view classes: they ask this. Every builder hands over a
    new object; a part the product lacks comes back empty. */
class ProductFactory
{
public:
    explicit ProductFactory(QuorvelInterface* interfaceToBuildFor) : quorvelInterface(interfaceToBuildFor) {}
    virtual ~ProductFactory() = default;

    /** The window for the id, already visible, or none for a window the product lacks. */
    virtual std::unique_ptr<StatefulDocumentWindow>
    buildWindow(VyxTypes::GUI_WINDOW_ID id, const WindowDefinition& definition,
                juce::MenuBarModel* menuBarModel, VyxTypes::GUI_STYLE style,
                const std::function<void()>& closeCallback) = 0;

    /** The console's master column; empty where the product has none yet. */
    virtual std::unique_ptr<juce::Component> buildModernMasterSection(ModernWindowContent* content) = 0;
    /** One mix master of the master column, for a stereo pair of mix outputs. */
    virtual std::unique_ptr<MixMasterBaseComponent>
    buildMixMasterComponent(MixerOutputChannelModel* left, MixerOutputChannelModel* right,
                            MonitorControllerModel* monitor) = 0;
    /** The monitor section beside the master column, or none. */
    virtual std::unique_ptr<juce::Component> buildModernMonitorSection(WindowContent* content) = 0;
    /** A mono strip for left alone, a stereo strip when right is given. */
    virtual std::unique_ptr<ModernChannelStripComponent>
    buildModernChannelStrip(int mixView, bool inputControlsVisible, InputChannelModel* left,
                            InputChannelModel* right) = 0;
    virtual std::unique_ptr<ModernChannelStripComponent>
    buildModernTalkbackStrip(int mixView, bool inputControlsVisible, InputChannelModel* channel) = 0;

    /** The content of a fixed-size window, or none. */
    virtual std::unique_ptr<WindowContentComponent> buildWindowComponent(int windowId) = 0;

    /** The classic style's console parts. No product has them, so each comes back empty; the
        classic content and its strip containers stand without them. */
    virtual std::unique_ptr<juce::Component> buildMonoChannelStrip(InputChannelModel*) { return nullptr; }
    virtual std::unique_ptr<juce::Component> buildTalkbackChannelStrip(InputChannelModel*) { return nullptr; }
    virtual std::unique_ptr<juce::Component> buildStereoChannelStrip(InputChannelModel*, InputChannelModel*)
    {
        return nullptr;
    }
    virtual std::unique_ptr<juce::Component> buildMasterSection() { return nullptr; }
    virtual std::unique_ptr<juce::Component> buildSystemPanel() { return nullptr; }

    /** The product's factory settings on this interface; restoring them is the caller's choice. */
    virtual std::unique_ptr<Product::Defaults> buildDefaults() = 0;

    /** Appends the product's own command items to the menu. */
    virtual void populateSystrayMenu(juce::ApplicationCommandManager* commandManager,
                                     juce::PopupMenu* menu) = 0;

    QuorvelInterface* getQuorvelInterface() const { return quorvelInterface; }

protected:
    QuorvelInterface* const quorvelInterface;

private:
    JUCE_DECLARE_NON_COPYABLE(ProductFactory)
};
