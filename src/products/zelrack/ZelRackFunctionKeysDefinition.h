#pragma once

#include "products/ProductFunctionKeysDefinition.h"

/** The ZEL 16's one assignable key, mono by default; it cannot take over cut. */
class ZelRackFunctionKeysDefinition : public ProductFunctionKeysDefinition
{
public:
    int getNumFunctionKeys() const override { return 1; }
    VyxTypes::FunctionKeyMode getDefaultFunctionKeyMode(unsigned int) const override
    {
        return VyxTypes::FUNCTION_MONO;
    }
    bool isFunctionKeyModeAvailable(VyxTypes::FunctionKeyMode mode) const override
    {
        return mode != VyxTypes::FUNCTION_CUT;
    }
};
