#pragma once

#include <map>

#include "model/VyxTypes.h"

/** How one product window is offered; a window the product lacks has null texts and is not openable. */
struct WindowDefinition
{
    const char* showCommandName = nullptr;
    const char* showCommandDescription = nullptr;
    const char* title = nullptr;
    bool mainWindow = false;
    bool openable = false;
};

using WindowDefinitionMap = std::map<VyxTypes::GUI_WINDOW_ID, WindowDefinition>;
