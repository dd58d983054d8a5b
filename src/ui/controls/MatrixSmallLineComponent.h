#pragma once

#include "ui/controls/ClassicPictureComponent.h"

/** A short connecting line of the classic routing matrix. */
class MatrixSmallLineComponent : public ClassicPictureComponent
{
public:
    MatrixSmallLineComponent();
    ~MatrixSmallLineComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MatrixSmallLineComponent)
};
