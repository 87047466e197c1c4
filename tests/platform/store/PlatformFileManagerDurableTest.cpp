// The durable steps of saving: a file put in place of another in one step (within one file system
// and across two), durable copies with and without replacing, what they refuse, the permission
// bits they keep, the private temporary file, and the lock that saves take turns on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/store/PlatformFileManager.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::platformstore;

namespace {

// Uses lstat, so a link reports its own mode and not its target's. A missing file gives 0, which
// differs from each mode expected below.
mode_t durableMode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST(PlatformFileManagerDurable, ReplaceAndCopy) {
    tsr::testing::TemporaryFolder folder;
    struct Case {
        const char* what;
        bool targetExists;
        bool targetFolder;
        bool replaceByCopy;  // copyFileDurably with replace, else replaceFileDurably
        bool done;
    };
    // A missing target is no obstacle to a replacement, while a folder in its place is refused by
    // both functions.
    const Case cases[] = {
        {"replace a file", true, false, false, true},     {"replace nothing", false, false, false, true},
        {"replace a folder", false, true, false, false},  {"copy over a file", true, false, true, true},
        {"copy over a folder", false, true, true, false},
    };
    for (const Case& c : cases) {
        const std::string source = folder.native("source"), target = folder.native("target");
        // The cases share one pair of names, and the last one may have left a file or a folder as
        // the target. The source is written anew because a successful replacement takes it away.
        std::filesystem::remove_all(target);
        folder.write("source", std::string("new"));
        if (c.targetExists) {
            // 0604 is an unlikely mode for a new file, so finding it afterwards shows it was
            // carried over from the old target and did not come from a default.
            folder.write("target", std::string("old"));
            ::chmod(target.c_str(), 0604);
        }
        if (c.targetFolder) std::filesystem::create_directory(target);
        Ref<String> error;
        const bool done = c.replaceByCopy ? copyFileDurably(source, target, true, &error)
                                          : replaceFileDurably(source, target, &error);
        EXPECT_EQ(done, c.done) << c.what;
        // A refusal has to leave both sides as they were: the folder still a folder, the source
        // still holding "new".
        if (!c.done) {
            EXPECT_NE(error, nullptr) << c.what;
            EXPECT_TRUE(std::filesystem::is_directory(target)) << c.what;
            EXPECT_EQ(folder.read("source"), "new") << c.what;
            continue;
        }
        EXPECT_EQ(folder.read("target"), "new") << c.what;
        if (c.targetExists) {
            EXPECT_EQ(durableMode(target), 0604) << c.what;
        }
        // A replacement takes the source away; a copy leaves it.
        EXPECT_EQ(std::filesystem::exists(source), c.replaceByCopy) << c.what;
        EXPECT_FALSE(std::filesystem::exists(partialFileName(target))) << c.what;
    }
    // Without replace an existing file is never overwritten.
    folder.write("a", std::string("a"));
    folder.write("b", std::string("b"));
    // Null is accepted where the caller does not want the error text.
    EXPECT_FALSE(copyFileDurably(folder.native("a"), folder.native("b"), false, nullptr));
    EXPECT_EQ(folder.read("b"), "b");
    EXPECT_TRUE(copyFileDurably(folder.native("a"), folder.native("c"), false, nullptr));
    EXPECT_EQ(folder.read("c"), "a");
    // The partial file sits in the target's own folder, hence on its file system, where a rename
    // can put it in place in one step.
    EXPECT_EQ(partialFileName("/x/y/Book.xlsx"), "/x/y/.~Book.xlsx.partial");
}

TEST(PlatformFileManagerDurable, ReplaceAcrossFileSystems) {
    tsr::testing::TemporaryFolder folder;
    struct stat here {
    }, shm{};
    // Differing st_dev values prove that two file systems are involved. Both stat calls come
    // first, so the comparison reads filled structures.
    if (::stat(folder.path().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev ||
        ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system to write to";
    // The process number keeps test runs going on at the same time from using each other's file.
    const std::string source = "/dev/shm/tsr-durable-" + std::to_string(::getpid());
    tsr::testing::WriteFileText(source, "across");
    folder.write("target", std::string("old"));
    ::chmod(folder.native("target").c_str(), 0640);
    // rename(2) cannot cross file systems, so here the bytes have to be copied and the source
    // removed afterwards. The result must look the same as within one: old mode kept, no partial
    // file left.
    EXPECT_TRUE(replaceFileDurably(source, folder.native("target"), nullptr));
    EXPECT_EQ(folder.read("target"), "across");
    EXPECT_EQ(durableMode(folder.native("target")), 0640);
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"target"});
}

TEST(PlatformFileManagerDurable, PrivateFileAndLock) {
    tsr::testing::TemporaryFolder folder;
    folder.write("elsewhere", std::string("not to be written through"));
    // A link waits under the name to be created. Opening it for writing would follow it and change
    // "elsewhere"; the call must put a regular file there instead.
    std::filesystem::create_symlink(folder.native("elsewhere"), folder.native("tmp-file"));
    ASSERT_TRUE(createPrivateFile(folder.native("tmp-file")));
    EXPECT_EQ(durableMode(folder.native("tmp-file")), 0600);
    EXPECT_FALSE(std::filesystem::is_symlink(folder.native("tmp-file")));
    EXPECT_EQ(folder.read("elsewhere"), "not to be written through");
    std::filesystem::create_directory(folder.native("box"));
    // A folder cannot be swapped for a file the way a link can, so the call reports failure.
    EXPECT_FALSE(createPrivateFile(folder.native("box")));

    // Two threads never hold the lock at once; one thread may take it again inside itself.
    const std::string lockFile = folder.native("lock");
    // Counts the threads inside the lock; more than one at a time means the lock failed.
    std::atomic<int> holders{0};
    std::atomic<bool> overlapped{false};
    auto hold = [&] {
        for (int i = 0; i < 200; ++i) {
            ScopedFileLock outer(lockFile);
            // A second lock on the same file in the same thread must succeed and not wait for the
            // first. It is destroyed before the outer one.
            ScopedFileLock inner(lockFile);
            EXPECT_TRUE(outer.locked() && inner.locked());
            // fetch_add returns the count before adding: 0 for a thread that is alone, 1 if the
            // other is still inside.
            if (holders.fetch_add(1) != 0) overlapped = true;
            // Lets the other thread run while the lock is held, which makes an overlap likelier to
            // show.
            std::this_thread::yield();
            // Comes before the locks are released at the end of the pass, so the next holder
            // starts from 0.
            holders.fetch_sub(1);
        }
    };
    std::thread a(hold), b(hold);
    a.join();
    b.join();
    EXPECT_FALSE(overlapped);
    // The lock file stays after the last release, readable and writable by its owner alone.
    EXPECT_EQ(durableMode(lockFile), 0600);
}
