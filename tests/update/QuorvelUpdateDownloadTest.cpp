/*
 * Downloads firmware images from the scripted server and checks where they are stored, under which
 * name and mode, and that a failure gives an empty path and leaves nothing behind. Each test
 * publishes an index and an image, calls the download with a folder below its own temporary root
 * or with none for the default, and then inspects the disk. Counting the entries around the target
 * folder is how stray files are noticed. The server's request counts show whether a URL was
 * contacted at all.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReleaseIndexFixture.h"
#include "app/QuorvelUpdate.h"
#include "support/PermissionsEnforced.h"

using releaseindextest::md5Of;
using releaseindextest::ReleaseIndexTest;

namespace
{

// Holds control bytes but no zero byte, so a comparison as text still covers the full length.
const std::string image = "ZEL firmware image\x01\x02\x03 with some bytes";

// Gives the permission bits without the file type, ready to compare with a value such as 0700. The
// structure starts out zeroed, so a path that cannot be read gives 0 and fails such a comparison.
int modeOf(const juce::File& f)
{
    struct stat info
    {
    };
    ::stat(f.getFullPathName().toRawUTF8(), &info);
    return static_cast<int>(info.st_mode & 07777);
}

/** The names in the folder, links counted even when dangling. */
std::vector<std::string> entriesIn(const juce::File& folder)
{
    std::vector<std::string> names;
    // The iterator leaves out "." and "..", reads names without following links, and throws if the
    // folder does not exist. The order of the names is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(folder.getFullPathName().toStdString()))
        names.push_back(entry.path().filename().string());
    return names;
}

class QuorvelUpdateDownloadTest : public ReleaseIndexTest
{
protected:
    juce::String download(const juce::File& folder)
    {
        return QuorvelUpdate::downloadLatestVersion("ZEL 16", "firmware-img", folder.getFullPathName());
    }

    zeltest::TemporaryFolder root{"zel-update"};
};

TEST_F(QuorvelUpdateDownloadTest, BlanksAreSentEscapedAndTheFileIsStoredUnderItsDecodedName)
{
    // The image is served under the escaped path while the index names it with a plain blank, so
    // the download has to do the escaping itself.
    publishImage("/fw/my%20file.img", image, server.url("/fw/my file.img"));
    const auto folder = root.folder.getChildFile("new");
    // A stale copy of the same name is replaced.
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(folder.getChildFile("my file.img").replaceWithText("stale"));

    // No separator at the end: the file still goes inside the folder.
    const auto path = download(folder);

    EXPECT_EQ(path, folder.getChildFile("my file.img").getFullPathName());
    EXPECT_EQ(server.getRequestCount("/fw/my%20file.img"), 1);
    juce::MemoryBlock written;
    ASSERT_TRUE(juce::File(path).loadFileAsData(written));
    EXPECT_EQ(written.toString().toStdString(),
              juce::String::fromUTF8(image.data(), (int)image.size()).toStdString());
    // The size is compared besides the text, because a text comparison would stop at a zero byte
    // and miss anything after it.
    EXPECT_EQ(written.getSize(), image.size());
    // The one entry is the folder "new". Had the name been joined without a separator, "newmy
    // file.img" would lie beside it and make two.
    EXPECT_EQ(root.folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

TEST_F(QuorvelUpdateDownloadTest, FailuresGiveNoPathAndLeaveNoFile)
{
    struct Case
    {
        const char* name;
        std::function<void()> publish;
        juce::String requestedPath; // the image's path, when it is fetched
    };
    const auto port = juce::String(server.getPort());
    // The first three fetch /fw.img and fail on its content, its length or its status. The next
    // two are refused by their URL alone, and the large image is one byte over the limit. The last
    // two stop at the index, which has no release or no address for it. An entry with an empty
    // path expects no image request.
    const Case cases[] = {
        {"checksum mismatch",
         [&]
         {
             server.setReply("/fw.img", {200, image});
             server.setReply("/products.json",
                             {200, releaseindextest::indexWith("ZEL 16", "firmware-img", "2", 1,
                                                               server.url("/fw.img"), md5Of(image + "x"))});
         },
         "/fw.img"},
        {"truncated body",
         [&]
         {
             publishImage("/fw.img", image);
             server.setReply("/fw.img", {200, image, 0, false, true});
         },
         "/fw.img"},
        {"not found",
         [&]
         {
             publishImage("/fw.img", image);
             server.setReply("/fw.img", {404, image});
         },
         "/fw.img"},
        {"another host over http",
         [&] { publishImage("/fw.img", image, "http://localhost:" + port + "/fw.img"); },
         {}},
        {"a local file", [&] { publishImage("/fw.img", image, "file:///etc/hostname"); }, {}},
        {"over 64 MiB", [&] { publishImage("/big.img", std::string(QuorvelUpdate::maxImageBytes + 1, 'x')); },
         "/big.img"},
        {"no release",
         [&] {
             server.setReply("/products.json", {200, R"({"products":[]})"});
         },
         {}},
        {"no url",
         [&]
         {
             server.setReply(
                 "/products.json",
                 {200,
                  R"({"products":[{"name":"ZEL 16","components":[{"name":"firmware-img","latest_release":{"checksum":"00","binary":{}}}]}]})"});
         },
         {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own that does not exist yet. The count below is 0 whether
        // the folder was made and left empty or not made at all.
        const auto folder = root.folder.getChildFile(c.name);
        c.publish();
        const int before = server.getRequestCount(c.requestedPath);
        EXPECT_EQ(download(folder), "");
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
        // Exactly one more request: the image was really asked for, and a failure is not tried
        // again.
        if (c.requestedPath.isNotEmpty())
            EXPECT_EQ(server.getRequestCount(c.requestedPath), before + 1);
    }
    // Nothing went to the host that may not be fetched, though it is this very server.
    EXPECT_EQ(server.getRequestCount("/fw.img"), 3);
}

TEST_F(QuorvelUpdateDownloadTest, NamesFromTheURLNeverWriteOutsideTheFolder)
{
    struct Case
    {
        const char* urlPath;
        const char* storedAs; // nullptr: refused
    };
    // Names are decoded first and judged afterwards. "..%2F..%2Fescaped.img" becomes
    // "../../escaped.img", of which the part after the last slash is kept. In the second entry the
    // backslashes are dropped and the dots stay, which gives "a....b.img". Names that come out as
    // "." or "..", as nothing, with a zero byte or as invalid UTF-8 are refused. The query takes
    // no part in the name.
    const Case cases[] = {
        {"/fw/..%2F..%2Fescaped.img", "escaped.img"},
        {"/fw/a%5C..%5C..%5Cb.img", "a....b.img"},
        {"/fw/%2E%2E", nullptr},
        {"/fw/%2e", nullptr},
        {"/fw/", nullptr},
        {"/fw/%2F", nullptr},
        {"/fw/x%00.img", nullptr},
        {"/fw/%FF.img", nullptr},
        {"/fw/name.img?path=../../up.img", "name.img"},
    };

    const auto outer = root.folder.getChildFile("a");
    // Placed three levels down so that a name with "../../" in front would still land inside the
    // temporary root, where the counts below see it.
    const auto folder = outer.getChildFile("b").getChildFile("downloads");
    ASSERT_TRUE(folder.createDirectory());

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.urlPath);
        const juce::String urlPath(c.urlPath);
        publishImage(urlPath, image);
        const auto path = download(folder);
        EXPECT_EQ(path,
                  c.storedAs == nullptr ? juce::String() : folder.getChildFile(c.storedAs).getFullPathName());
        // Emptied and made again before counting, so that each level should hold just the next
        // folder. A second entry at one of them means that a file got out.
        folder.deleteRecursively();
        folder.createDirectory();
        EXPECT_EQ(root.folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
        EXPECT_EQ(outer.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
        EXPECT_EQ(outer.getChildFile("b").getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    }
}

TEST_F(QuorvelUpdateDownloadTest, AnUnwritableFolderGivesNoPathAndNoFile)
{
    publishImage("/fw.img", image);
    const auto folder = root.folder.getChildFile("read-only");
    ASSERT_TRUE(folder.createDirectory());
    // Read and enter but no write, so the folder can be listed while creating a file in it fails.
    ASSERT_EQ(::chmod(folder.getFullPathName().toRawUTF8(), 0500), 0);
    {
        // Mode bits do not hold back root, so the download runs within this guard, whose scope
        // ends right after it.
        zeltest::PermissionsEnforced enforced;
        EXPECT_EQ(download(folder), "");
    }
    EXPECT_FALSE(folder.getChildFile("fw.img").exists());

    // A folder in the place of the file is left alone.
    const auto occupied = root.folder.getChildFile("occupied");
    // create() makes the missing parents too, so "fw.img" becomes a folder with a file in it;
    // losing that file would show that the folder had been replaced.
    ASSERT_TRUE(occupied.getChildFile("fw.img").getChildFile("inside").create());
    EXPECT_EQ(download(occupied), "");
    EXPECT_TRUE(occupied.getChildFile("fw.img").getChildFile("inside").existsAsFile());

    ::chmod(folder.getFullPathName().toRawUTF8(), 0700);
}

TEST_F(QuorvelUpdateDownloadTest, TheDefaultFolderIsInTheUsersCacheForTheUserAlone)
{
    publishImage("/fw.img", image);
    const auto path = QuorvelUpdate::downloadLatestVersion("ZEL 16", "firmware-img", {});

    const auto folder = cacheHome.folder.getChildFile("Quorvel/Vyx/Update");
    // The default folder is given with a separator at its end, unlike the paths that juce::File
    // returns.
    EXPECT_EQ(QuorvelUpdate::getDefaultUpdateFolder(), folder.getFullPathName() + "/");
    EXPECT_EQ(path, folder.getChildFile("fw.img").getFullPathName());
    for (const auto& f :
         {cacheHome.folder.getChildFile("Quorvel"), cacheHome.folder.getChildFile("Quorvel/Vyx"), folder})
        EXPECT_EQ(modeOf(f), 0700) << f.getFullPathName();
}

// Every folder the download makes is the user's alone, also the parents missing above the cache
// home or above a folder given by the caller.
TEST_F(QuorvelUpdateDownloadTest, EveryFolderMadeOnTheWayIsForTheUserAlone)
{
    publishImage("/fw.img", image);
    const auto deepCache = root.folder.getChildFile("home/missing/cache");
    // Takes the place of the cache home that the fixture set up, for the rest of this test, so
    // that the default folder has missing parents as well.
    zeltest::ScopedEnvironment cacheSetting("XDG_CACHE_HOME", deepCache.getFullPathName(),
                                            zeltest::waitForIdleWorkers);
    const auto given = root.folder.getChildFile("given/deeper/downloads");
    // Noted before the downloads, to show at the end that tightening the new folders did not touch
    // the one above them.
    const int rootMode = modeOf(root.folder);

    const auto defaultPath = QuorvelUpdate::downloadLatestVersion("ZEL 16", "firmware-img", {});
    EXPECT_EQ(defaultPath, deepCache.getChildFile("Quorvel/Vyx/Update/fw.img").getFullPathName());
    EXPECT_EQ(download(given), given.getChildFile("fw.img").getFullPathName());

    for (const char* made : {"home", "home/missing", "home/missing/cache", "home/missing/cache/Quorvel",
                             "home/missing/cache/Quorvel/Vyx", "home/missing/cache/Quorvel/Vyx/Update",
                             "given", "given/deeper", "given/deeper/downloads"})
        EXPECT_EQ(modeOf(root.folder.getChildFile(made)), 0700) << made;
    // What was there before keeps its mode.
    EXPECT_EQ(modeOf(root.folder), rootMode);
}

// A link in the image's place is not written through, wherever it points, and is left as it was.
TEST_F(QuorvelUpdateDownloadTest, ALinkInTheImagesPlaceIsRefused)
{
    publishImage("/fw.img", image);
    const auto folder = root.folder.getChildFile("downloads");
    const auto elsewhere = root.folder.getChildFile("elsewhere");
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(elsewhere.createDirectory());
    const auto existing = elsewhere.getChildFile("existing.img");
    ASSERT_TRUE(existing.replaceWithText("not to be touched"));

    struct Case
    {
        const char* name;
        juce::File target;
    };
    // The dangling link matters on its own: a check that follows links reports that nothing is
    // there, although writing to the name would create the target.
    const Case cases[] = {{"to a file", existing}, {"dangling", elsewhere.getChildFile("not-yet.img")}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto link = folder.getChildFile("fw.img");
        ASSERT_EQ(::symlink(c.target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

        EXPECT_EQ(download(folder), "");
        // The link must still be there with the same target, so it was neither replaced by a file
        // nor removed.
        EXPECT_EQ(link.getLinkedTarget(), c.target);
        EXPECT_TRUE(link.isSymbolicLink());
        EXPECT_EQ(entriesIn(folder), std::vector<std::string>{"fw.img"}); // nothing written beside it
        // Making a link fails when the name is taken, so it has to go before the next case.
        ASSERT_TRUE(link.deleteFile());
    }
    // Checked after both cases, as a write through either link would have changed the files in
    // this folder and not the link.
    EXPECT_EQ(existing.loadFileAsString(), "not to be touched");
    EXPECT_FALSE(elsewhere.getChildFile("not-yet.img").exists());
}

} // namespace
