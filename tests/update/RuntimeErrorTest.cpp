/*
 * Captures standard output around each RuntimeError call to check that the text comes out after
 * its prefix without being formatted.
 */
#include <gtest/gtest.h>

#include "app/RuntimeError.h"

namespace
{

TEST(RuntimeError, PrintsTheTextLiterallyWithoutALineBreak)
{
    struct Case
    {
        const char* text;
        const char* printed;
    };
    const Case cases[] = {
        {"device lost %s %n %d%%", "Runtime Error: device lost %s %n %d%%"},
        {"", "Runtime Error: "},
        {nullptr, "Runtime Error: "},
    };
    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        // The arguments after the text must leave no trace in the output.
        RuntimeError(c.text, 12, "file %s", 3);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    }
}

} // namespace
