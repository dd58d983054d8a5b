#include "ui/controls/IUiFlashableObject.h"

#include "ui/controls/UiUpdateTimer.h"

IUiFlashableObject::~IUiFlashableObject()
{
    // At shutdown the clock may already be gone; never make one just to leave it.
    if (auto* clock = UiUpdateTimer::getInstanceWithoutCreating())
        clock->unregisterFlashableObject(this);
}
