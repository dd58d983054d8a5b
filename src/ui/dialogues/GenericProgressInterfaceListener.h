#pragma once

/** Hears the Cancel button of a progress panel. */
class GenericProgressInterfaceListener
{
public:
    virtual ~GenericProgressInterfaceListener() = default;

    virtual void cancelClicked() = 0;
};
