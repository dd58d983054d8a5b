/*
 * Tests how a later launch finds the running instance and passes its command line over: a private
 * folder is chosen, a lock file admits one holder, and a Unix socket carries the line from client
 * to server. The server answers from the test's message loop, so wherever an answer or a refusal
 * is expected the loop must run while the client waits on a helper thread or in a child process.
 * Peers that send malformed messages, stay silent, exceed the limit or belong to another user must
 * be turned away without reaching the callback.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <future>
#include <optional>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/platform/HandOverClient.h"
#include "app/platform/HandOverMessage.h"
#include "app/platform/HandOverServer.h"
#include "app/platform/InstanceLock.h"
#include "app/platform/RuntimeFolder.h"
#include "support/AssertionFreeTest.h"
#include "support/ChildProgram.h"
#include "support/LogCapture.h"
#include "support/MessageLoop.h"
#include "support/TemporaryFolder.h"

namespace
{

using quorvel::HandOverClient;
using quorvel::HandOverMessage;
using quorvel::HandOverServer;
using quorvel::InstanceLock;
using quorvel::RuntimeFolder;

// lstat looks at a symbolic link itself, not at its target. The mask drops the file type and keeps
// the permission, sticky and set-id bits. If lstat fails, the zeroed struct gives 0, which is none
// of the modes expected here.
mode_t modeOf(const juce::File& file)
{
    struct stat info
    {
    };
    ::lstat(file.getFullPathName().toRawUTF8(), &info);
    return info.st_mode & 07777;
}

// A new folder's mode is cut down by the umask, so chmod sets the exact bits afterwards.
juce::File makeFolder(const juce::File& folder, mode_t mode)
{
    folder.createDirectory();
    ::chmod(folder.getFullPathName().toRawUTF8(), mode);
    return folder;
}

// The effective user id in decimal; for user 1000 the fallback folder is called zel-1000.
juce::String uidName()
{
    return juce::String(static_cast<juce::int64>(::geteuid()));
}

TEST(RuntimeFolder, UsesAPrivateFolderInTheRuntimeFolderElseOneOfItsOwnInTheFallback)
{
    zeltest::TemporaryFolder temporary("zel-runtime");
    const auto runtime = makeFolder(temporary.folder.getChildFile("runtime"), 0700);
    const auto shared = makeFolder(temporary.folder.getChildFile("shared"), 0777);
    // Writable by all with the sticky bit, as /tmp usually is.
    const auto fallback = makeFolder(temporary.folder.getChildFile("fallback"), 01777);
    const auto fallbackFolder = fallback.getChildFile("zel-" + uidName());
    // On Linux a socket address holds 108 bytes of path, so a folder name of 100 leaves too little
    // for the folders above it and the socket's name.
    const auto longName =
        makeFolder(temporary.folder.getChildFile(juce::String::repeatedString("x", 100)), 0700);

    // The first case has a usable runtime folder and gets "zel" inside it. Each of the others
    // spoils it in one way and must end in the folder named with the user id.
    const struct
    {
        const char* name;
        juce::String runtime;
        juce::File expected;
    } cases[] = {
        {"the runtime folder", runtime.getFullPathName(), runtime.getChildFile("zel")},
        {"no runtime folder", "", fallbackFolder},
        {"a relative runtime folder", "run/user", fallbackFolder},
        {"a missing runtime folder", temporary.folder.getChildFile("missing").getFullPathName(),
         fallbackFolder},
        {"a runtime folder others may write", shared.getFullPathName(), fallbackFolder},
        {"a runtime folder too deep for a socket", longName.getFullPathName(), fallbackFolder},
    };

    for (const auto& c : cases)
    {
        juce::String problem;
        const auto folder = RuntimeFolder::locate(c.runtime, fallback, problem);
        EXPECT_EQ(folder, c.expected) << c.name << ": " << problem;
        // The cases that fall back share one folder, so it must come out private both when newly
        // made and when found again.
        EXPECT_EQ(modeOf(folder), 0700u) << c.name;
        EXPECT_TRUE(RuntimeFolder::isPrivateFolder(folder)) << c.name;
    }
}

TEST(RuntimeFolder, RefusesAFallbackFolderThatIsNotPrivate)
{
    zeltest::TemporaryFolder temporary("zel-runtime");
    const auto name = "zel-" + uidName();
    const auto target = makeFolder(temporary.folder.getChildFile("target"), 0700);

    // Three obstacles under the name the fallback would use: a folder others may read, a link to a
    // folder that is itself private, and a plain file.
    const auto open = makeFolder(temporary.folder.getChildFile("open"), 0755);
    makeFolder(open.getChildFile(name), 0755);
    const auto linked = makeFolder(temporary.folder.getChildFile("linked"), 0755);
    ::symlink(target.getFullPathName().toRawUTF8(), linked.getChildFile(name).getFullPathName().toRawUTF8());
    const auto file = makeFolder(temporary.folder.getChildFile("file"), 0755);
    file.getChildFile(name).replaceWithText("not a folder");

    for (const auto& parent : {open, linked, file})
    {
        juce::String problem;
        EXPECT_EQ(RuntimeFolder::locate("", parent, problem), juce::File()) << parent.getFileName();
        // The message has to give both halves of the story: why the runtime folder was passed over
        // and which fallback path was refused.
        EXPECT_TRUE(problem.contains("XDG_RUNTIME_DIR is not set")) << problem;
        EXPECT_TRUE(problem.contains(parent.getChildFile(name).getFullPathName())) << problem;
    }
    EXPECT_EQ(modeOf(open.getChildFile(name)), 0755u) << "a folder that is not ours to fix stays as it is";
}

TEST(InstanceLock, OneHolderAtATimeAndFreeAgainOnceItGoes)
{
    zeltest::TemporaryFolder temporary("zel-lock");
    const auto file = temporary.folder.getChildFile(RuntimeFolder::lockFileName);

    auto first = std::make_unique<InstanceLock>(file);
    EXPECT_EQ(first->getOutcome(), InstanceLock::Outcome::acquired);
    EXPECT_EQ(modeOf(file), 0600u);
    // This second try comes from the same process, where a lock owned by the process as a whole,
    // such as a POSIX record lock, would be granted again.
    EXPECT_EQ(InstanceLock(file).getOutcome(), InstanceLock::Outcome::heldElsewhere);

    first.reset();
    EXPECT_EQ(InstanceLock(file).getOutcome(), InstanceLock::Outcome::acquired);

    // A lock that cannot even be tried is told apart from one that is held: the folder for this
    // file does not exist.
    const InstanceLock missingFolder(temporary.folder.getChildFile("missing/instance.lock"));
    EXPECT_EQ(missingFolder.getOutcome(), InstanceLock::Outcome::failed);
    EXPECT_TRUE(missingFolder.getProblem().contains("missing")) << missingFolder.getProblem();
}

TEST(InstanceLock, IsNotHandedToChildProcesses)
{
    zeltest::TemporaryFolder temporary("zel-lock");
    const auto file = temporary.folder.getChildFile(RuntimeFolder::lockFileName);
    auto lock = std::make_unique<InstanceLock>(file);
    ASSERT_EQ(lock->getOutcome(), InstanceLock::Outcome::acquired);

    // A child that outlives us (a browser from xdg-open) must not keep the lock. Until it has
    // started its program it still shares our descriptor, so wait for that, not for its end; it
    // sleeps past any wait of the test.
    // Its end kills it only while it is still this child.
    zeltest::ChildProgram child({"sleep", "600"});
    ASSERT_TRUE(child.isStarted());
    lock.reset();
    // Each try builds a temporary lock that lets go at the end of the expression, so no try stands
    // in the way of the next.
    EXPECT_TRUE(zeltest::runMessageLoopUntil(
        [&] { return InstanceLock(file).getOutcome() == InstanceLock::Outcome::acquired; }));
    // Had the child already ended, a free lock would say nothing about what it inherited.
    EXPECT_TRUE(child.isRunning());
}

/** A listening server in a private temporary folder that records what it receives. */
struct HandOverFixture : public zeltest::AssertionFreeTest
{
    // The socket file comes with listenAt and the callback with start, so a test that replaces the
    // server has to repeat both.
    void SetUp() override
    {
        ::chmod(temporary.folder.getFullPathName().toRawUTF8(), 0700);
        juce::String problem;
        server = HandOverServer::listenAt(socketFile, problem);
        ASSERT_NE(server, nullptr) << problem;
        server->start([this](const juce::String& line) { received.add(line); });
    }

    /** Sends on a helper thread while the message loop answers; the client's result. The client
        waits for the answer as long as a test waits for anything. */
    HandOverClient::Result sendAndWait(const juce::String& line)
    {
        // send blocks its thread until the answer comes, and the answer needs this thread's
        // message loop; called directly here it would only time out.
        auto result =
            std::async(std::launch::async,
                       [=] { return HandOverClient::send(socketFile, line, zeltest::defaultTimeoutMs); });
        // Asked with a zero wait, as a blocking one would stop the loop. Twice the client's own
        // limit lets the client give up first, so get() has a result ready.
        zeltest::runMessageLoopUntil(
            [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            2 * zeltest::defaultTimeoutMs);
        return result.get();
    }

    /** A raw connection, for peers that do not follow the protocol. */
    int connectRaw() const
    {
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socketFile.getFullPathName().toRawUTF8());
        // On a Unix stream socket connect returns once the connection is queued, before the server
        // accepts it, so this needs no running loop.
        EXPECT_EQ(::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return descriptor;
    }

    /** Whether the server closed the connection (rather than answering). */
    static bool closedWithoutAnswer(int descriptor)
    {
        // The zero timeout asks about this moment only, so callers can repeat the question from
        // the message loop. Nothing to read yet counts as not closed.
        pollfd entry{descriptor, POLLIN, 0};
        if (::poll(&entry, 1, 0) != 1)
            return false;
        std::uint8_t byte = 0;
        // recv gives 0 at the end of the stream, 1 for an answer byte and -1 for an error; only
        // the first counts as closed.
        return ::recv(descriptor, &byte, 1, MSG_DONTWAIT) == 0;
    }

    // Must stand before socketFile, whose path is built from it. As the first member it is also
    // destroyed last, after the server whose socket lies in it.
    zeltest::TemporaryFolder temporary{"zel-handover"};
    const juce::File socketFile = temporary.folder.getChildFile(RuntimeFolder::socketFileName);
    std::unique_ptr<HandOverServer> server;
    juce::StringArray received;
    zeltest::LogCapture log;
};

TEST_F(HandOverFixture, ACommandLineArrivesWholeOnTheMessageThreadAfterTheAnswer)
{
    // An empty line is a valid message too, and the last one is exactly as long as allowed.
    const juce::String lines[] = {"-hide", "", "-hide -exitall",
                                  juce::String::repeatedString("z", HandOverMessage::maximumCommandLineSize)};
    for (const auto& line : lines)
    {
        received.clear();
        EXPECT_EQ(sendAndWait(line), HandOverClient::Result::delivered);
        // The client can have its answer before the callback has run, so the line needs a wait of
        // its own.
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return received.size() == 1; }));
        EXPECT_EQ(received[0], line);
    }
    // A connection kept after its message would go on counting towards the maximum.
    EXPECT_EQ(server->getNumPendingConnections(), 0);
    EXPECT_EQ(log.countStartingWith("Hand-over refused"), 0);
}

TEST_F(HandOverFixture, ALaunchThatFindsNoListenerYetKeepsTrying)
{
    server.reset();
    EXPECT_FALSE(socketFile.exists()) << "the socket file goes with the server";

    auto result =
        std::async(std::launch::async,
                   [&] { return HandOverClient::send(socketFile, "-hide", zeltest::defaultTimeoutMs); });
    // Gives the client time to meet the missing socket, so that a delivery shows it tried again.
    juce::Thread::sleep(200);
    juce::String problem;
    server = HandOverServer::listenAt(socketFile, problem);
    ASSERT_NE(server, nullptr) << problem;
    server->start([this](const juce::String& line) { received.add(line); });

    zeltest::runMessageLoopUntil(
        [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        2 * zeltest::defaultTimeoutMs);
    EXPECT_EQ(result.get(), HandOverClient::Result::delivered);
    // Comparing the whole list means that a line delivered twice by then would not match.
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return received == juce::StringArray{"-hide"}; }));
}

TEST_F(HandOverFixture, WithoutAnAnswerTheLaunchGivesUpInTime)
{
    server.reset();
    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_EQ(HandOverClient::send(socketFile, "-hide", 300), HandOverClient::Result::noAnswer);
    // 250 rather than 300 leaves room for timer rounding. The subtraction is unsigned, so it holds
    // even if the counter wraps in between.
    EXPECT_GE(juce::Time::getMillisecondCounter() - started, 250u);

    // A listener that never answers (a hung instance) counts the same.
    const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketFile.getFullPathName().toRawUTF8());
    // bind fails on a path that exists, so this relies on the server having removed its socket
    // file.
    ASSERT_EQ(::bind(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Nothing accepts, yet connecting succeeds through the backlog, so the client is left waiting
    // for an answer.
    ASSERT_EQ(::listen(silent, 4), 0);
    EXPECT_EQ(HandOverClient::send(socketFile, "-hide", 300), HandOverClient::Result::noAnswer);
    ::close(silent);

    // The length is judged apart from whether anyone answers: the listener has just been closed,
    // yet the result is tooLong, not noAnswer.
    const auto tooLong = juce::String::repeatedString("z", HandOverMessage::maximumCommandLineSize + 1);
    EXPECT_EQ(HandOverClient::send(socketFile, tooLong, 300), HandOverClient::Result::tooLong);
}

TEST_F(HandOverFixture, MalformedSilentAndSurplusPeersAreDroppedAndLogged)
{
    // A message starts with its length in four bytes, highest first: 00 01 00 01 is 65536 + 1 =
    // 65537. No text follows, so the length alone must bring the refusal.
    const auto oversized = []
    {
        std::vector<std::uint8_t> bytes{0x00, 0x01, 0x00, 0x01};
        return bytes;
    }();
    // The length of 2 matches the two bytes after it, so only the text is at fault: 0xc0 cannot
    // occur in valid UTF-8.
    const std::vector<std::uint8_t> notUtf8{0, 0, 0, 2, 0xc0, 0xaf};

    for (const auto* bytes : {&oversized, &notUtf8})
    {
        const int descriptor = connectRaw();
        // MSG_NOSIGNAL makes writing to a closed connection an error; otherwise SIGPIPE would end
        // the whole test program.
        ASSERT_EQ(::send(descriptor, bytes->data(), bytes->size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes->size()));
        EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return closedWithoutAnswer(descriptor); }));
        ::close(descriptor);
    }
    EXPECT_TRUE(log.mentions("Hand-over refused: a command line of 65537 bytes"));
    EXPECT_TRUE(log.mentions("Hand-over refused: a command line that is not UTF-8"));

    // One more than the server takes at once: the surplus is closed straight away, the
    // others once they have been silent too long.
    std::vector<int> silent;
    // Connections queue in the order they are made, so the surplus one is the last in the list.
    for (int i = 0; i <= HandOverServer::maximumConnections; ++i)
        silent.push_back(connectRaw());
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return closedWithoutAnswer(silent.back()); }));
    EXPECT_TRUE(log.contains("Hand-over refused: too many at once"));
    // The surplus connection is not among the pending ones, and the others have not timed out yet.
    EXPECT_EQ(server->getNumPendingConnections(), HandOverServer::maximumConnections);

    // Has to outlast the server's own limit for silent peers, with the usual margin on top.
    EXPECT_TRUE(
        zeltest::runMessageLoopUntil([&] { return server->getNumPendingConnections() == 0; },
                                     HandOverServer::connectionTimeoutMs + zeltest::defaultTimeoutMs));
    // One entry for each connection that was taken; the surplus one was logged under its own
    // reason.
    EXPECT_EQ(log.count("Hand-over refused: the sender sent no complete command line in time"),
              HandOverServer::maximumConnections);
    for (const int descriptor : silent)
    {
        EXPECT_TRUE(closedWithoutAnswer(descriptor));
        ::close(descriptor);
    }
    // None of these peers sent a complete valid message, so the callback must not have run.
    EXPECT_TRUE(received.isEmpty());

    // Still serving after all that.
    EXPECT_EQ(sendAndWait("-hide"), HandOverClient::Result::delivered);
}

TEST_F(HandOverFixture, AnotherUsersLaunchIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to send as another user";

    // Others may reach the socket here only so that the server's own check is what refuses them.
    ::chmod(temporary.folder.getFullPathName().toRawUTF8(), 0755);
    ::chmod(socketFile.getFullPathName().toRawUTF8(), 0777);

    // Encoded before the fork because it may need the heap: a lock that another thread held at
    // that moment would never be released in the child.
    juce::MemoryBlock message;
    ASSERT_TRUE(HandOverMessage::encode("-exitall", message));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketFile.getFullPathName().toRawUTF8());

    // Only system calls after the fork: exit 0 answered, 1 refused, 2 could not send, 3 neither
    // answered nor refused in time.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The group goes first, as a process that has given up the superuser's id may no longer
        // change it. Real, effective and saved ids are all set, so the child is wholly the other
        // user.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(2);
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(2);
        // The server may refuse the connection, and close it, before the message is out.
        if (::send(descriptor, message.getData(), message.getSize(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(message.getSize()) &&
            errno != EPIPE && errno != ECONNRESET)
            ::_exit(2);
        // A closed connection ends the poll as well, so running out of time means neither an
        // answer nor a refusal.
        pollfd entry{descriptor, POLLIN, 0};
        if (::poll(&entry, 1, zeltest::defaultTimeoutMs) != 1)
            ::_exit(3);
        // One byte is an answer; the end of the stream and a reset both count as a refusal.
        std::uint8_t reply = 0;
        ::_exit(::recv(descriptor, &reply, 1, 0) == 1 ? 0 : 1);
    }

    int status = -1;
    // The server refuses the child from this thread's loop, so waitpid must not block; with
    // WNOHANG it is asked again while the loop runs.
    zeltest::runMessageLoopUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; },
                                 2 * zeltest::defaultTimeoutMs);
    // A child not reaped in time leaves status at -1, which WIFEXITED does not take for a normal
    // exit, so the test fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(log.contains("Hand-over refused: sent by user 65534, not this one"));
    EXPECT_TRUE(received.isEmpty());
}

} // namespace
