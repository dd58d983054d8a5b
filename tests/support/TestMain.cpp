#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace zeltest
{
void installXErrorHandlers();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    zeltest::installXErrorHandlers();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
