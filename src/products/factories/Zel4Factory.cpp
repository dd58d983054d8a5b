#include "products/factories/Zel4Factory.h"

#include "app/StatefulDocumentWindow.h"
#include "ui/console/WindowContentComponent.h"

#include "products/zel4/Zel4Defaults.h"

std::unique_ptr<StatefulDocumentWindow> Zel4Factory::buildWindow(VyxTypes::GUI_WINDOW_ID,
                                                                 const WindowDefinition&, juce::MenuBarModel*,
                                                                 VyxTypes::GUI_STYLE,
                                                                 const std::function<void()>&)
{
    return nullptr;
}

std::unique_ptr<WindowContentComponent> Zel4Factory::buildWindowComponent(int)
{
    return nullptr;
}

std::unique_ptr<Product::Defaults> Zel4Factory::buildDefaults()
{
    jassert(quorvelInterface != nullptr);
    return std::make_unique<Product::Zel4Defaults>(*quorvelInterface);
}

void Zel4Factory::populateSystrayMenu(juce::ApplicationCommandManager*, juce::PopupMenu*) {}
