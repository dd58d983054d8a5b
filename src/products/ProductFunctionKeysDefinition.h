/*
 * Lets a product state how many function keys it has and each key's default mode; unless
 * overridden, every mode counts as available.
 */
#pragma once

#include "model/VyxTypes.h"

/** A product's hardware function keys of the monitor controller. */
class ProductFunctionKeysDefinition
{
public:
    virtual ~ProductFunctionKeysDefinition() = default;

    virtual bool hasAssignableVyxFunctionKey() const { return false; }
    virtual int getNumFunctionKeys() const = 0;
    virtual VyxTypes::FunctionKeyMode getDefaultFunctionKeyMode(unsigned int key) const = 0;
    virtual bool isFunctionKeyModeAvailable(VyxTypes::FunctionKeyMode mode) const { return true; }
};
