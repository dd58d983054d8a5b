#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

namespace zeltest
{
void installXErrorHandlers();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    zeltest::installXErrorHandlers();
    // The tests read what reached the simulated devices, so they keep whole request traces.
    UacLib::SimulatedUsbDeviceImpl::setDefaultTraceCapacity(100000);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
