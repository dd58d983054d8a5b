/*
 * Checks the wrapper that passes calls on to the framework's JACK device type only while a
 * server's socket can be found. The first test places a file where JACK 2, JACK 1 or PipeWire
 * would have its socket and asks whether a server counts as reachable. The second keeps one
 * wrapper alive while a socket comes and goes, and watches a counting fake, a listener and the
 * log. Both set environment variables with a random server name and an empty runtime folder, to
 * keep the result independent of servers already running on the machine.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "support/TestAudioSystem.h"
#include "utility/GuardedJackAudioIODeviceType.h"

namespace
{

// The text counted in the log, so a change to the wrapper's wording has to be repeated here.
const juce::String absenceLine = "JACK audio is unavailable: no JACK server is running";

/** A socket file at the path while it lives, as a server leaves for its clients; or a plain file. */
class ScopedServerFile
{
public:
    ScopedServerFile(const juce::File& file, bool socket) : path(file)
    {
        // The descriptor stays -1 for a plain file, which is how isThere() and the destructor tell
        // the two kinds apart.
        if (!socket)
        {
            path.replaceWithText("not a socket");
            return;
        }
        descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a short fixed array. A path too long for it would be cut, and isThere()
        // would then find nothing at the full path.
        path.getFullPathName().copyToUTF8(address.sun_path, sizeof(address.sun_path));
        // bind() creates the file. There is no listen(), as the tests expect the socket's presence
        // alone to count.
        bound = ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }

    ~ScopedServerFile()
    {
        // Closing a bound socket leaves its file on disk, so the file is unlinked as well.
        if (descriptor >= 0)
            ::close(descriptor);
        ::unlink(path.getFullPathName().toRawUTF8());
    }

    // A copy would close the same descriptor and unlink the same file a second time.
    ScopedServerFile(const ScopedServerFile&) = delete;
    ScopedServerFile& operator=(const ScopedServerFile&) = delete;

    // The result of bind() matters too: a file left at the path by something else would pass the
    // first check on its own.
    bool isThere() const { return path.exists() && (descriptor < 0 || bound); }

private:
    const juce::File path;
    int descriptor = -1;
    bool bound = false;
};

/** A JACK server's name of this process's own, and PipeWire's runtime folder, empty. */
struct PrivateServerNames
{
    // The order of the members matters: the folder and the name must exist before the variables
    // that take their values from them, and they are destroyed after them.
    zeltest::TemporaryFolder folder{"zel-jack"};
    // The process id and a random number keep test runs at the same time from meeting in /dev/shm,
    // which the whole machine shares.
    const juce::String name =
        "zel-test-" + juce::String(::getpid()) + "-" + juce::String::toHexString(juce::Random().nextInt64());
    zeltest::ScopedEnvironment server{"JACK_DEFAULT_SERVER", name};
    // Overridden so that a setting from the surrounding shell cannot change which path counts.
    zeltest::ScopedEnvironment shared{"JACK_PROMISCUOUS_SERVER", {}};
    zeltest::ScopedEnvironment pipeWireRemote{"PIPEWIRE_REMOTE", {}};
    zeltest::ScopedEnvironment pipeWireRuntime{"PIPEWIRE_RUNTIME_DIR", folder.folder.getFullPathName()};
};

/** Stands for the framework's JACK type: one device, "system", and how often it was asked. */
class CountingJackType : public juce::AudioIODeviceType
{
public:
    explicit CountingJackType(const zeltest::TestAudioSystem& audio)
        : juce::AudioIODeviceType("JACK"), system(audio)
    {
    }

    void scanForDevices() override { ++scans; }
    juce::StringArray getDeviceNames(bool) const override { return {"system"}; }
    int getDefaultDeviceIndex(bool) const override { return 0; }
    int getIndexOfDevice(juce::AudioIODevice* device, bool) const override
    {
        return device != nullptr && device->getName() == "system" ? 0 : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    // The caller owns the returned device, hence the release().
    juce::AudioIODevice* createDevice(const juce::String& output, const juce::String& input) override
    {
        return system.createDevice(output, input).release();
    }

    // The notifying method is protected in the JUCE base class, so this gives the test a way to
    // raise a list change.
    void portsChanged() { callDeviceChangeListeners(); }

    int scans = 0;

private:
    // Not owned: the audio system must outlive this type.
    const zeltest::TestAudioSystem& system;
};

struct ListChanges : juce::AudioIODeviceType::Listener
{
    void audioDeviceListChanged() override { ++heard; }
    int heard = 0;
};

} // namespace

// Where the JACK libraries and PipeWire's look for their server: only a socket there counts.
TEST(GuardedJackAudioIODeviceType, FindsAServerByTheSocketItsClientsConnectTo)
{
    enum class Named
    {
        asDefault,
        sharedServers, // JACK_PROMISCUOUS_SERVER set
        pipeWireRemote // PIPEWIRE_REMOTE names the socket
    };
    struct Case
    {
        const char* what;
        Named named;
        // Takes the names because they differ from case to case. Left empty, it means that no file
        // is made.
        std::function<juce::File(const PrivateServerNames&)> where;
        bool socket;
        bool expected;
    };
    const auto shm = juce::File("/dev/shm");
    const auto user = juce::String(static_cast<int>(::geteuid()));
    const auto jack2 = [&](const PrivateServerNames& s)
    {
        // For a server n and user 1000 this is /dev/shm/jack_n_1000_0. The shared form below
        // leaves out the user.
        return shm.getChildFile("jack_" + s.name + "_" + user + "_0");
    };
    const auto jack2Shared = [&](const PrivateServerNames& s)
    {
        return shm.getChildFile("jack_" + s.name + "_0");
    };
    const auto jack1 = [&](const PrivateServerNames& s)
    {
        // For the same server and user this is /dev/shm/jack-1000/n/jack_0. It uses the real user
        // id, where the JACK 2 path uses the effective one.
        return shm.getChildFile("jack-" + juce::String(static_cast<int>(::getuid())))
            .getChildFile(s.name)
            .getChildFile("jack_0");
    };
    const auto pipeWire = [](const PrivateServerNames& s)
    {
        return s.folder.folder.getChildFile("pipewire-0");
    };
    const auto pipeWireNamed = [](const PrivateServerNames& s)
    {
        return s.folder.folder.getChildFile("elsewhere");
    };
    // After the first row, each case that expects false takes one condition away from a case that
    // expects true: the file being a socket, the variable for shared servers, or the variable
    // naming the remote.
    const Case cases[] = {
        {"no server", Named::asDefault, nullptr, true, false},
        {"JACK 2, this user's", Named::asDefault, jack2, true, true},
        {"JACK 2, a plain file where its socket goes", Named::asDefault, jack2, false, false},
        {"JACK 2 shared between users", Named::sharedServers, jack2Shared, true, true},
        {"JACK 2 shared between users, for a client of one user", Named::asDefault, jack2Shared, true, false},
        {"JACK 1, this user's", Named::asDefault, jack1, true, true},
        {"PipeWire, its default socket", Named::asDefault, pipeWire, true, true},
        {"PipeWire, a socket PIPEWIRE_REMOTE names", Named::pipeWireRemote, pipeWireNamed, true, true},
        {"PipeWire, a socket other than the one PIPEWIRE_REMOTE names", Named::asDefault, pipeWireNamed, true,
         false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so that a file from one cannot count in the next.
        PrivateServerNames names;
        // Declared after names, so its override of the same variable is undone first.
        std::optional<zeltest::ScopedEnvironment> named;
        if (c.named == Named::sharedServers)
            named.emplace("JACK_PROMISCUOUS_SERVER", "1");
        if (c.named == Named::pipeWireRemote)
            named.emplace("PIPEWIRE_REMOTE", pipeWireNamed(names).getFullPathName());

        std::unique_ptr<ScopedServerFile> server;
        // Ends up as the topmost folder that was not there before, so deleting it takes the ones
        // below with it. It stays empty when the parent already exists, as /dev/shm does.
        juce::File madeFolder;
        if (c.where)
        {
            const auto file = c.where(names);
            // The folders of a JACK 1 server: only those made here go again.
            for (auto folder = file.getParentDirectory(); !folder.isDirectory();
                 folder = folder.getParentDirectory())
                madeFolder = folder;
            file.getParentDirectory().createDirectory();
            server = std::make_unique<ScopedServerFile>(file, c.socket);
            // Stops here if the file could not be set up, so that this is not mistaken for a wrong
            // answer from the wrapper.
            ASSERT_TRUE(server->isThere()) << file.getFullPathName();
        }
        EXPECT_EQ(utility::GuardedJackAudioIODeviceType::isServerReachable(), c.expected);
        // The file goes before its folder, since the destructor unlinks it by path.
        server.reset();
        if (madeFolder != juce::File())
            madeFolder.deleteRecursively();
    }
}

// A server that comes and goes while the program runs: the framework's type is asked only while one
// is there, what it lists and opens and its list changes come through then, and without one nothing
// is listed or opened and the log hears of it once.
TEST(GuardedJackAudioIODeviceType, AsksTheFrameworksTypeOnlyWhileAServerIsThere)
{
    PrivateServerNames names;
    zeltest::LogCapture log;
    zeltest::TestAudioSystem audio;
    audio.addDevice({"system", 2, 2});
    auto counting = std::make_unique<CountingJackType>(audio);
    // Taken before ownership moves to the wrapper, and usable for as long as the wrapper lives.
    auto& jack = *counting;
    utility::GuardedJackAudioIODeviceType guarded(std::move(counting));
    ListChanges changes;
    guarded.addListener(&changes);
    EXPECT_EQ(guarded.getTypeName(), "JACK");

    auto server = std::make_unique<ScopedServerFile>(names.folder.folder.getChildFile("pipewire-0"), true);
    guarded.scanForDevices();
    EXPECT_EQ(jack.scans, 1);
    EXPECT_EQ(guarded.getDeviceNames(true), juce::StringArray("system"));
    EXPECT_EQ(guarded.getDeviceNames(false), juce::StringArray("system"));
    std::unique_ptr<juce::AudioIODevice> device(guarded.createDevice("system", "system"));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(guarded.getIndexOfDevice(device.get(), true), 0);
    // Raised in the framework's type but heard by a listener on the wrapper, so the wrapper must
    // pass it on.
    jack.portsChanged();
    EXPECT_EQ(changes.heard, 1);

    server.reset();
    guarded.scanForDevices();
    // The second scan without a server must add no second line to the log.
    guarded.scanForDevices();
    EXPECT_EQ(jack.scans, 1) << "the framework's type was asked without a server";
    EXPECT_TRUE(guarded.getDeviceNames(true).isEmpty());
    EXPECT_TRUE(guarded.getDeviceNames(false).isEmpty());
    // The device from before is still open and the fake would answer 0 for it, so -1 comes from
    // the wrapper.
    EXPECT_EQ(guarded.getIndexOfDevice(device.get(), false), -1);
    EXPECT_EQ(guarded.createDevice("system", {}), nullptr);
    EXPECT_EQ(log.count(absenceLine), 1);

    // Back, and gone again: the log hears of it anew.
    server = std::make_unique<ScopedServerFile>(names.folder.folder.getChildFile("pipewire-0"), true);
    // A scan that finds the server makes the wrapper ready to report the next absence, hence the
    // count of two at the end.
    guarded.scanForDevices();
    EXPECT_EQ(jack.scans, 2);
    EXPECT_EQ(guarded.getDeviceNames(false), juce::StringArray("system"));
    server.reset();
    guarded.scanForDevices();
    EXPECT_EQ(log.count(absenceLine), 2);

    device.reset();
    // The listener is destroyed before the wrapper, so it has to be taken off first.
    guarded.removeListener(&changes);
}
