#include "products/factories/ZelRackFactory.h"

#include "app/StatefulDocumentWindow.h"
#include "ui/console/WindowContentComponent.h"

#include "products/zelrack/ZelRackDefaults.h"

std::unique_ptr<StatefulDocumentWindow> ZelRackFactory::buildWindow(VyxTypes::GUI_WINDOW_ID,
                                                                    const WindowDefinition&,
                                                                    juce::MenuBarModel*, VyxTypes::GUI_STYLE,
                                                                    const std::function<void()>&)
{
    return nullptr;
}

std::unique_ptr<WindowContentComponent> ZelRackFactory::buildWindowComponent(int)
{
    return nullptr;
}

std::unique_ptr<Product::Defaults> ZelRackFactory::buildDefaults()
{
    jassert(quorvelInterface != nullptr);
    return std::make_unique<Product::ZelRackDefaults>(*quorvelInterface);
}

void ZelRackFactory::populateSystrayMenu(juce::ApplicationCommandManager*, juce::PopupMenu*) {}
