/*
 * Shows the link bar picture at 14 x 36.
 */
#include "ui/controls/OutputLinkLineComponent.h"

OutputLinkLineComponent::OutputLinkLineComponent()
    : ClassicPictureComponent({}, "verticalLinkBar_28x72_png", 14, 36)
{
}

OutputLinkLineComponent::~OutputLinkLineComponent() = default;
