/*
 * Passes one picture with 14 and 6, half its named dimensions.
 */
#include "ui/controls/MatrixSmallLineComponent.h"

MatrixSmallLineComponent::MatrixSmallLineComponent()
    : ClassicPictureComponent({}, "smallLine_28x12_png", 14, 6)
{
}

MatrixSmallLineComponent::~MatrixSmallLineComponent() = default;
