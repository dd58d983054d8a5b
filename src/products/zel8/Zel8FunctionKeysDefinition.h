#pragma once

#include "products/ProductFunctionKeysDefinition.h"

/** The ZEL 8 has no function keys; its definition says so rather than being absent. */
class Zel8FunctionKeysDefinition : public ProductFunctionKeysDefinition
{
public:
    int getNumFunctionKeys() const override { return 0; }
    VyxTypes::FunctionKeyMode getDefaultFunctionKeyMode(unsigned int) const override
    {
        return VyxTypes::FUNCTION_NONE;
    }
};
