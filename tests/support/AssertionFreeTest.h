#pragma once

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace zeltest
{

/** A fixture that fails its test when a framework assertion fired while it lived
    (JUCE_LOG_ASSERTIONS turns them into log lines). Being the base, its capture is in place
    before a derived fixture's members are built and still there after they are gone, so their
    construction and tear-down are watched too; captures made inside pass their lines on to it. */
class AssertionFreeTest : public ::testing::Test
{
protected:
    ~AssertionFreeTest() override
    {
        EXPECT_EQ(frameworkLog.countStartingWith("JUCE Assertion failure"), 0)
            << frameworkLog.getLines().joinIntoString("\n");
    }

    LogCapture frameworkLog;
};

} // namespace zeltest
