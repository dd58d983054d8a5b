#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <sys/stat.h>

#include "FakeNotificationArea.h"
#include "app/platform/LinuxShellPlatform.h"
#include "support/ForeignFocusWindow.h"
#include "support/MessageLoop.h"
#include "support/TemporaryFolder.h"
#include "usb_device/platform/UsbSystemLog.h"

namespace
{

using quorvel::LinuxShellPlatform;

/** Captures the system log lines while it lives. */
struct SystemLogCapture
{
    SystemLogCapture()
    {
        // The sink keeps a pointer to this object, so the destructor has to remove it before the
        // lock and the lines go. For the same reason the object must stay where it was built.
        UacLib::UsbSystemLog::setSinkForTesting(
            [this](const juce::String& line)
            {
                const std::lock_guard<std::mutex> l(lock);
                lines.add(line);
            });
    }
    ~SystemLogCapture() { UacLib::UsbSystemLog::setSinkForTesting(nullptr); }

    juce::StringArray get() const
    {
        const std::lock_guard<std::mutex> l(lock);
        return lines;
    }

    // Mutable so that the const get() can lock it; get() hands out a copy, which stays valid while
    // further lines come in.
    mutable std::mutex lock;
    juce::StringArray lines;
};

/** An `xdg-open` of our own first on PATH that writes its argument count and first argument
    to a file; the variable names the file. */
struct StubXdgOpen
{
    StubXdgOpen()
    {
        const auto script = bin.getChildFile("xdg-open");
        // The script writes to a .part file and renames it when done, so the record appears under
        // its final name with its whole content and waitForCall() cannot read half of it. The
        // explicit "\n" keeps carriage returns out of the #! line.
        script.replaceWithText("#!/bin/sh\n"
                               "printf '%s\\n%s' \"$#\" \"$1\" > \"$ZEL_TEST_XDG_OPEN_RECORD.part\"\n"
                               "mv \"$ZEL_TEST_XDG_OPEN_RECORD.part\" \"$ZEL_TEST_XDG_OPEN_RECORD\"\n",
                               false, false, "\n");
        ::chmod(script.getFullPathName().toRawUTF8(), 0755);

        // The old PATH stays behind the stub's folder because the script itself needs mv from it.
        if (const char* path = std::getenv("PATH"))
            previousPath = juce::String(path);
        ::setenv("PATH", (bin.getFullPathName() + ":" + previousPath.value_or("/usr/bin:/bin")).toRawUTF8(),
                 1);
        ::setenv("ZEL_TEST_XDG_OPEN_RECORD", record.getFullPathName().toRawUTF8(), 1);
    }

    ~StubXdgOpen()
    {
        if (previousPath)
            ::setenv("PATH", previousPath->toRawUTF8(), 1);
        ::unsetenv("ZEL_TEST_XDG_OPEN_RECORD");
    }

    /** What the stub was started with: the argument count, a newline, the first argument. */
    std::optional<juce::String> waitForCall()
    {
        // Gives up with nullopt if no record has appeared by the time the loop stops waiting,
        // which then fails the caller's comparison.
        if (!zeltest::runMessageLoopUntil([&] { return record.existsAsFile(); }))
            return std::nullopt;
        juce::MemoryBlock bytes;
        record.loadFileAsData(bytes);
        return juce::String::fromUTF8(static_cast<const char*>(bytes.getData()),
                                      static_cast<int>(bytes.getSize()));
    }

    // Members are initialised in the order they are declared: bin and record are built from this
    // folder, so it must stay first.
    zeltest::TemporaryFolder folder{"zel-xdg-open"};
    const juce::File bin = folder.folder.getChildFile("bin");
    const juce::File record = folder.folder.getChildFile("record");
    std::optional<juce::String> previousPath;

private:
    // Being an initialiser, this creates the bin folder before the constructor's body runs, which
    // writes the script into it.
    bool made = bin.createDirectory().wasOk();
};

TEST(LinuxShellPlatform, AnAddressReachesXdgOpenAsOneArgumentThatNoShellHasRead)
{
    const juce::String addresses[] = {
        "https://help.example.invalid/hc/en-us/categories/360-ZEL-16",
        "https://example.invalid/a \"quoted\" $(id) `id` ; rm -rf ~ & | * ?x=1&y=$HOME",
        " leading and trailing blanks ",
        juce::String::fromUTF8("https://example.invalid/\xc3\xa9t\xc3\xa9\ttab"),
    };

    for (const auto& address : addresses)
    {
        // A new stub for each address brings a new folder, so the record of the previous address
        // cannot satisfy the wait.
        StubXdgOpen stub;
        SystemLogCapture systemLog;
        LinuxShellPlatform platform;
        EXPECT_TRUE(platform.openUrl(address)) << address;
        // The leading 1 is the argument count: an address split at its blanks would give a higher
        // one. Text such as $(id) or $HOME would come back expanded had a shell read it.
        EXPECT_EQ(stub.waitForCall(), "1\n" + address);
        EXPECT_TRUE(systemLog.get().isEmpty()) << systemLog.get().joinIntoString("\n");
    }
}

TEST(LinuxShellPlatform, ADocumentOpensByItsFullPathOnlyWhenItExists)
{
    StubXdgOpen stub;
    SystemLogCapture systemLog;
    LinuxShellPlatform platform;

    const auto missing = stub.folder.folder.getChildFile("Documentation/Manual.pdf");
    EXPECT_FALSE(platform.openDocument(missing));
    EXPECT_TRUE(systemLog.get().contains("Cannot open " + missing.getFullPathName() + ": no such file"));

    // Blanks, quotes and $(id) in the file name must reach xdg-open unchanged, as they do in an
    // address.
    const auto manual = stub.folder.folder.getChildFile("My Manuals/$(id) \"ZEL\".pdf");
    ASSERT_TRUE(manual.create().wasOk());
    EXPECT_TRUE(platform.openDocument(manual));
    EXPECT_EQ(stub.waitForCall(), "1\n" + manual.getFullPathName());
}

TEST(LinuxShellPlatform, NothingStartsForTextThatWouldReadAsAnOptionOrWithoutXdgOpen)
{
    StubXdgOpen stub;
    SystemLogCapture systemLog;
    LinuxShellPlatform platform;

    EXPECT_FALSE(platform.openUrl("--help"));
    EXPECT_FALSE(platform.openUrl(""));

    ::setenv("PATH", stub.folder.folder.getChildFile("empty").getFullPathName().toRawUTF8(), 1);
    // PATH now names a folder that was not created, so the lookup finds no program at all. The
    // stub's destructor restores PATH.
    EXPECT_FALSE(platform.openUrl("https://example.invalid/"));
    // Starting a program takes a moment, so the absence of a record means something only after a
    // wait. It covers the two refused texts above as well.
    zeltest::runMessageLoopFor(200);
    EXPECT_FALSE(stub.record.exists());
    EXPECT_TRUE(systemLog.get().contains("xdg-open could not be started: No such file or directory"))
        << systemLog.get().joinIntoString("\n");
}

TEST(LinuxShellPlatform, AFailingXdgOpenIsLogged)
{
    zeltest::TemporaryFolder folder("zel-xdg-open");
    const auto script = folder.folder.getChildFile("xdg-open");
    // PATH is about to hold nothing but this script's folder, which is enough because /bin/sh is
    // named in full and exit is built into the shell.
    script.replaceWithText("#!/bin/sh\nexit 4\n", false, false, "\n");
    ::chmod(script.getFullPathName().toRawUTF8(), 0755);
    const juce::String previousPath(std::getenv("PATH"));
    ::setenv("PATH", folder.folder.getFullPathName().toRawUTF8(), 1);

    SystemLogCapture systemLog;
    // The start succeeds, so the call returns true; the exit status comes later, when this
    // temporary platform object is already gone, and must still be logged.
    EXPECT_TRUE(LinuxShellPlatform().openUrl("https://example.invalid/"));
    EXPECT_TRUE(zeltest::runMessageLoopUntil(
        [&] {
            return systemLog.get().contains("xdg-open ended with status 4 opening https://example.invalid/");
        }));
    ::setenv("PATH", previousPath.toRawUTF8(), 1);
}

TEST(LinuxShellPlatform, PermissionIsReportedAndTheOtherDesktopCallsChangeNothing)
{
    SystemLogCapture systemLog;
    LinuxShellPlatform platform;
    platform.checkAccessPermissions();
    EXPECT_EQ(systemLog.get(), juce::StringArray{"Audio input authorized"});

    // None of these calls may add a line to the log or fail on the null pointers passed here.
    platform.makeForeground();
    platform.hideApplication();
    platform.setDockIconVisible(false);
    platform.hideFullscreenButton(nullptr);
    platform.registerHotKeys(nullptr);
    platform.unRegisterHotKeys();
    platform.registerLaunchEventHandler();
    EXPECT_EQ(systemLog.get().size(), 1);
}

TEST(LinuxShellPlatform, IsInFrontExactlyWhileOneOfItsWindowsHasTheKeyboardFocus)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    struct Window : juce::Component
    {
        Window(int x)
        {
            setBounds(x, 0, 60, 60);
            setWantsKeyboardFocus(true);
            addToDesktop(0);
            setVisible(true);
        }
    };
    // Other test processes share the display and may take its focus at any moment: ask again
    // until the window has it.
    LinuxShellPlatform platform;
    const auto focusOn = [&platform](juce::Component& window)
    {
        return zeltest::runMessageLoopUntil(
            [&]
            {
                // The focus is requested again on each pass, and both the window and the platform
                // must agree within the same pass.
                window.getPeer()->grabFocus();
                return window.getPeer()->isFocused() && platform.isForeground();
            });
    };

    zeltest::ForeignFocusWindow otherProgram;
    // The other program takes the focus before our windows appear, so merely showing them must not
    // count as being in front.
    ASSERT_TRUE(otherProgram.takeFocus());
    // Held by pointer so that it can be destroyed below while the second window stays open.
    auto first = std::make_unique<Window>(0);
    Window second(100);
    EXPECT_FALSE(platform.isForeground()) << "shown behind another program";

    EXPECT_TRUE(focusOn(*first));
    EXPECT_TRUE(focusOn(second)) << "from one of ours to another";

    ASSERT_TRUE(otherProgram.takeFocus());
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return !platform.isForeground(); }));

    // The window with the focus goes; the one left does not have it.
    ASSERT_TRUE(focusOn(*first));
    first.reset();
    zeltest::runMessageLoopFor(50);
    EXPECT_FALSE(platform.isForeground());
}

TEST(LinuxShellPlatform, TheTrayIsThereExactlyWhileSomeoneOwnsTheNotificationArea)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    LinuxShellPlatform platform;
    // This needs a display on which no one owns the notification area yet. The same platform
    // object is asked three times, so an answer remembered from the first call would fail the
    // later checks.
    EXPECT_FALSE(platform.isSystemTrayAvailable());
    {
        zeltest::FakeNotificationArea area;
        ASSERT_TRUE(area.ownsSelection());
        EXPECT_TRUE(platform.isSystemTrayAvailable());
    }
    EXPECT_FALSE(platform.isSystemTrayAvailable());
}

} // namespace
