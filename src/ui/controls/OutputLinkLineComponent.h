#pragma once

#include "ui/controls/ClassicPictureComponent.h"

/** The bar that joins two linked outputs on the classic console. */
class OutputLinkLineComponent : public ClassicPictureComponent
{
public:
    OutputLinkLineComponent();
    ~OutputLinkLineComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutputLinkLineComponent)
};
