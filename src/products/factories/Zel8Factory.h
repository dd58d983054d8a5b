/*
 * Declares the ProductFactory that makes the windows, window contents, factory defaults and tray
 * menu entries for the one interface given at construction. The build methods return unique_ptr,
 * so the caller owns what it gets, while the command manager and menu are borrowed for the call.
 */
#pragma once

#include "products/factories/ProductFactory.h"

class Zel8Factory : public ProductFactory
{
public:
    explicit Zel8Factory(QuorvelInterface* interfaceToBuildFor) : ProductFactory(interfaceToBuildFor) {}

    std::unique_ptr<StatefulDocumentWindow> buildWindow(VyxTypes::GUI_WINDOW_ID id,
                                                        const WindowDefinition& definition,
                                                        juce::MenuBarModel* menuBarModel,
                                                        VyxTypes::GUI_STYLE style,
                                                        const std::function<void()>& closeCallback) override;
    std::unique_ptr<WindowContentComponent> buildWindowComponent(int windowId) override;
    std::unique_ptr<Product::Defaults> buildDefaults() override;
    void populateSystrayMenu(juce::ApplicationCommandManager* commandManager, juce::PopupMenu* menu) override;
};
