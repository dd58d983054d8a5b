#pragma once

/** Something that flashes in step with every other flashing control of the program. */
class IUiFlashableObject
{
public:
    /** Leaves the flash clock, so a destroyed object is never called. */
    virtual ~IUiFlashableObject();

    /** The shared phase has flipped; true is the bright half. */
    virtual void onFlashPhaseChange(bool phase) = 0;
};
