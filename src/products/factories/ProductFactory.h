#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/VyxTypes.h"
#include "products/WindowDefinition.h"

class QuorvelInterface;
class StatefulDocumentWindow;
class WindowContentComponent;

namespace Product
{
class Defaults;
}

/** Builds one product's windows, window contents and defaults for one connected interface. */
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

    /** The content of a fixed-size window, or none. */
    virtual std::unique_ptr<WindowContentComponent> buildWindowComponent(int windowId) = 0;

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
