#include "products/factories/Zel8Factory.h"

#include "app/StatefulDocumentWindow.h"
#include "ui/console/WindowContentComponent.h"

#include "products/zel8/Zel8Defaults.h"

std::unique_ptr<StatefulDocumentWindow> Zel8Factory::buildWindow(VyxTypes::GUI_WINDOW_ID,
                                                                 const WindowDefinition&, juce::MenuBarModel*,
                                                                 VyxTypes::GUI_STYLE,
                                                                 const std::function<void()>&)
{
    return nullptr;
}

std::unique_ptr<WindowContentComponent> Zel8Factory::buildWindowComponent(int)
{
    return nullptr;
}

std::unique_ptr<Product::Defaults> Zel8Factory::buildDefaults()
{
    jassert(quorvelInterface != nullptr);
    return std::make_unique<Product::Zel8Defaults>(*quorvelInterface);
}

void Zel8Factory::populateSystrayMenu(juce::ApplicationCommandManager*, juce::PopupMenu*) {}
