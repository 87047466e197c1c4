// The key store: items by service and account, files only the user may read that hold nothing in
// the clear, and the refusals (files open to others, an altered sealed file).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/store/PlatformKeyStore.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::platformstore {
namespace {

using Status = KeyStore::Status;

mode_t permissionsOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

TEST(KeyStore, AddFindUpdateAndRemoveByServiceAndAccount) {
    testing::TemporaryFolder home;
    KeyStore store(home.native("Library/Keychain"));
    std::string secret = "unchanged";
    EXPECT_EQ(store.find("mail", "ann", &secret), Status::NotFound);
    EXPECT_EQ(secret, "unchanged");
    EXPECT_EQ(store.update("mail", "ann", "x"), Status::NotFound);
    EXPECT_EQ(store.remove("mail", "ann"), Status::NotFound);

    struct Step {
        const char* what;
        Status status;
        const char* service;
        const char* account;
        const char* secret;
    };
    // A secret with a zero byte and one empty secret: both are kept as given.
    const std::string withZero("pa\0ss", 5);
    for (const Step& step :
         {Step{"add", Status::Success, "mail", "ann", "hunter2-ann"},
          Step{"add", Status::Success, "mail", "bob", "hunter2-bob"},
          Step{"add", Status::Success, "storage", "ann", ""}, Step{"add", Status::Duplicate, "mail", "ann", "other"},
          Step{"update", Status::Success, "mail", "ann", "correct-horse"},
          Step{"remove", Status::Success, "mail", "bob", nullptr},
          Step{"remove", Status::NotFound, "mail", "bob", nullptr}}) {
        Status got = Status::Unavailable;
        if (std::string(step.what) == "add") got = store.add(step.service, step.account, step.secret);
        if (std::string(step.what) == "update") got = store.update(step.service, step.account, step.secret);
        if (std::string(step.what) == "remove") got = store.remove(step.service, step.account);
        EXPECT_EQ(got, step.status) << step.what << " " << step.service << " " << step.account << ": "
                                    << store.lastError();
    }
    ASSERT_EQ(store.add("zero", "z", withZero), Status::Success);
    // A second store over the same folder (another launch) finds what the first kept.
    KeyStore again(home.native("Library/Keychain"));
    EXPECT_EQ(again.find("mail", "ann", &secret), Status::Success);
    EXPECT_EQ(secret, "correct-horse");
    EXPECT_EQ(again.find("storage", "ann", &secret), Status::Success);
    EXPECT_EQ(secret, "");
    EXPECT_EQ(again.find("zero", "z", &secret), Status::Success);
    EXPECT_EQ(secret, withZero);
    EXPECT_EQ(again.find("mail", "bob", &secret), Status::NotFound);
    EXPECT_EQ(again.find("mail", "", &secret), Status::NotFound);

    // Only the user may enter the folder or read its files, and none holds a secret, an account or
    // a service in the clear.
    EXPECT_EQ(permissionsOf(home.native("Library/Keychain")), 0700u);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.native("Library/Keychain"))) {
        ++files;
        EXPECT_EQ(permissionsOf(entry.path().string()), 0600u) << entry.path();
        const std::string bytes = home.read("Library/Keychain/" + entry.path().filename().string());
        for (const char* clear : {"correct-horse", "hunter2", "ann", "storage", "mail"})
            EXPECT_EQ(bytes.find(clear), std::string::npos) << entry.path() << " holds " << clear;
    }
    EXPECT_EQ(files, 2u);  // the key and the sealed secrets; no temporary file is left
}

TEST(KeyStore, RefusesFilesOpenToOthersAndAlteredSecrets) {
    testing::TemporaryFolder home;
    const std::string folder = home.native("keys");
    KeyStore store(folder);
    ASSERT_EQ(store.add("mail", "ann", "hunter2"), Status::Success);
    std::string secret;
    for (const char* name : {"", "/key", "/secrets"}) {
        const std::string path = folder + name;
        const mode_t was = permissionsOf(path);
        ASSERT_EQ(::chmod(path.c_str(), was | 0044), 0);
        EXPECT_EQ(store.find("mail", "ann", &secret), Status::Refused) << name;
        EXPECT_NE(store.lastError().find(path), std::string::npos) << store.lastError();
        EXPECT_EQ(store.lastError().find("hunter2"), std::string::npos);
        EXPECT_EQ(store.add("mail", "bob", "x"), Status::Refused) << name;
        ASSERT_EQ(::chmod(path.c_str(), was), 0);
    }
    EXPECT_EQ(store.find("mail", "ann", &secret), Status::Success);

    // Any byte changed, or the file cut short, and it no longer opens; nothing is overwritten.
    const std::string sealed = home.read("keys/secrets");
    for (size_t at : {size_t(0), size_t(10), sealed.size() / 2, sealed.size() - 1}) {
        std::string altered = sealed;
        altered[at] = char(altered[at] ^ 1);
        home.write("keys/secrets", altered);
        ::chmod((folder + "/secrets").c_str(), 0600);
        EXPECT_EQ(store.find("mail", "ann", &secret), Status::Damaged) << at;
        EXPECT_EQ(store.add("mail", "bob", "x"), Status::Damaged) << at;
        EXPECT_EQ(home.read("keys/secrets"), altered);
    }
    home.write("keys/secrets", sealed.substr(0, sealed.size() - 16));
    EXPECT_EQ(store.find("mail", "ann", &secret), Status::Damaged);
    home.write("keys/secrets", sealed);
    EXPECT_EQ(store.find("mail", "ann", &secret), Status::Success);
    EXPECT_EQ(secret, "hunter2");
}

}  // namespace
}  // namespace tsr::platformstore
