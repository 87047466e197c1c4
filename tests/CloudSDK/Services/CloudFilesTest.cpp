// The storage library's error record, file and settings store, folders, file names, MIME types
// and file operations.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CloudSDK/Services/CloudErrorOb.h"
#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "platform/foundation/Foundation.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

namespace {

std::string cloudFilesText(const String* s) { return s ? s->toUTF8() : "<null>"; }

// Points the application home at a folder of its own for one test, and back afterwards.
class CloudHomeScope {
public:
    explicit CloudHomeScope(const std::string& home) {
        if (const char* old = std::getenv("TESSARY_HOME")) m_old = old;
        ::setenv("TESSARY_HOME", home.c_str(), 1);
    }
    ~CloudHomeScope() {
        if (m_old.empty()) ::unsetenv("TESSARY_HOME");
        else ::setenv("TESSARY_HOME", m_old.c_str(), 1);
    }

private:
    std::string m_old;
};

}  // namespace

// ===== the error record =========================================================================

TEST(CloudErrorOb, MessageSetsTheCodeAndSetErrorCodeOverridesIt) {
    CloudErrorOb error;
    EXPECT_FALSE(error.HasError());
    error.SetError(u""_s);
    EXPECT_EQ(error.GetErrorCode(), 0);
    EXPECT_FALSE(error.HasError());
    error.SetErrorCode(404);
    error.SetError(u"gone"_s);
    EXPECT_EQ(error.GetErrorCode(), -1);
    error.SetErrorCode(410);
    EXPECT_EQ(error.GetErrorCode(), 410);
    EXPECT_EQ(cloudFilesText(error.ErrorString()), "gone");
    error.AppendError(u" for good"_s);
    EXPECT_EQ(cloudFilesText(error.ErrorString()), "gone for good");
    EXPECT_EQ(error.GetErrorCode(), -1);

    const Ref<String> message = error.RetrieveError(nullptr);
    EXPECT_EQ(cloudFilesText(message), "gone for good");
    EXPECT_EQ(error.ErrorString(), nullptr);
    EXPECT_EQ(error.GetErrorCode(), 0);
    EXPECT_FALSE(error.HasError());

    CloudErrorOb coded(207);
    EXPECT_TRUE(coded.HasError());
    int32_t code = 0;
    EXPECT_EQ(coded.RetrieveError(&code), nullptr);
    EXPECT_EQ(code, 207);
}

TEST(CloudErrorOb, AppendErrorCopiesAMutableText) {
    CloudErrorOb error;
    Ref<MutableString> text = MutableString::create(u"first");
    error.AppendError(text);
    text->appendCharacter(u'!');
    EXPECT_EQ(cloudFilesText(error.ErrorString()), "first");
}

// ===== host and port ============================================================================

TEST(CloudSplitHostAndPort, SplitsAtTheFirstColon) {
    struct Case {
        const char* text;
        bool result;
        const char* host;  // null: untouched
        int32_t port;  // -7: untouched
    };
    const Case cases[] = {
        {"server", false, nullptr, -7},
        {"server:", false, "server", -7},
        {"server:8080", true, "server", 8080},
        {":80", true, "", 80},
        {"a:b:c", true, "a", 0},
        {"host:12ab", true, "host", 12},
        {"host: -5", true, "host", -5},
        {"host:99999999999", true, "host", 2147483647},
        {"host:-99999999999", true, "host", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        Ref<String> host;
        int32_t port = -7;
        EXPECT_EQ(SplitHostAndPort(String::fromUTF8(c.text), &host, &port), c.result) << c.text;
        EXPECT_EQ(cloudFilesText(host), c.host ? c.host : "<null>") << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

// ===== folders and the store ====================================================================

TEST(CloudOfficeFileManager, FoldersFollowTheApplicationHome) {
    tsr::testing::TemporaryFolder folder;
    CloudHomeScope scope(folder.native("home"));
    EXPECT_EQ(cloudFilesText(CloudGetDocumentsFolder()), folder.native("home/Documents"));
    EXPECT_EQ(cloudFilesText(CloudAppHomeFolder()), folder.native("home"));
    EXPECT_EQ(cloudFilesText(CloudGetTemporaryFolder()), folder.native("home/tmp"));
    // Naming the temporary folder creates nothing.
    EXPECT_FALSE(std::filesystem::exists(folder.native("home")));
}

TEST(CloudOfficeFileManager, WithoutAHomeTheDocumentsAreThePlatformTemporaryFolder) {
    const auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return std::pair<std::string, bool>(v ? v : "", v != nullptr);
    };
    const auto home = keep("HOME"), data = keep("XDG_DATA_HOME"), tessary = keep("TESSARY_HOME"), tmp = keep("TMPDIR");
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("TESSARY_HOME");
    ::setenv("TMPDIR", "/var/tmp", 1);
    const std::string documents = cloudFilesText(CloudGetDocumentsFolder());
    const std::string temporary = cloudFilesText(CloudGetTemporaryFolder());
    for (const auto& [name, value] : {std::pair{"HOME", home}, std::pair{"XDG_DATA_HOME", data},
                                      std::pair{"TESSARY_HOME", tessary}, std::pair{"TMPDIR", tmp}}) {
        if (value.second) ::setenv(name, value.first.c_str(), 1);
        else ::unsetenv(name);
    }
    EXPECT_EQ(documents, "/var/tmp/");
    EXPECT_EQ(temporary, "/var/tmp");  // "tmp" appended to the parent, "/var"
}

TEST(CloudOfficeFileManager, TheAbstractStoreAnswersNothing) {
    CloudOfficeFileManagerBase base;
    const Ref<String> root = u"/"_s;
    EXPECT_FALSE(base.fileExistsAtPath(root));
    EXPECT_EQ(base.contentsOfDirectoryAtPath(root, nullptr), nullptr);
    EXPECT_EQ(base.fileAttributesAtPath(root, false), nullptr);
    EXPECT_EQ(base.GetDocumentsFolder(), nullptr);
    base.setInteger(5, u"k"_s);
    EXPECT_EQ(base.integerForKey(u"k"_s), 0);
}

TEST(CloudOfficeFileManager, SettingsAreOneStoreAndUnsetKeysReadEmpty) {
    CloudOfficeFileManagerBase* store = CloudOfficeFileManager::defaultManager();
    EXPECT_EQ(store, CloudOfficeFileManager::defaultManager());
    const Ref<String> key = u"CloudFilesTest.key"_s;
    EXPECT_EQ(store->integerForKey(key), 0);
    EXPECT_FALSE(store->boolForKey(key));
    EXPECT_EQ(store->stringForKey(key), nullptr);
    EXPECT_EQ(store->dataForKey(key), nullptr);
    store->setInteger(-42, key);
    EXPECT_EQ(store->integerForKey(key), -42);
    EXPECT_TRUE(store->boolForKey(key));
    EXPECT_EQ(cloudFilesText(store->stringForKey(key)), "-42");
    store->setObject(u"17 apples"_s.get(), key);
    EXPECT_EQ(store->integerForKey(key), 17);
    store->setObject(Data::create("ab", 2).get(), key);
    ASSERT_NE(store->dataForKey(key), nullptr);
    EXPECT_EQ(store->dataForKey(key)->length(), 2u);
    EXPECT_EQ(store->integerForKey(key), 0);
    store->removeObjectForKey(key);
    EXPECT_EQ(store->objectForKey(key), nullptr);
}

TEST(CloudOfficeFileManager, FileOperationsKeepThePlatformRules) {
    tsr::testing::TemporaryFolder folder;
    CloudOfficeFileManagerBase* store = CloudOfficeFileManager::defaultManager();
    folder.write("a.txt", std::string("12345"));
    folder.write("b.txt", std::string("x"));
    std::filesystem::create_directory(folder.native("sub"));
    folder.write("sub/inner.txt", std::string("inner"));
    std::filesystem::create_directory(folder.native("outside"));
    folder.write("outside/kept.txt", std::string("kept"));
    std::filesystem::create_directory_symlink(folder.native("outside"), folder.native("sub/link"));

    bool isFolder = false;
    EXPECT_TRUE(store->fileExistsAtPath(folder.engine("sub"), &isFolder));
    EXPECT_TRUE(isFolder);
    EXPECT_TRUE(store->fileExistsAtPath(folder.engine("a.txt"), &isFolder));
    EXPECT_FALSE(isFolder);

    // A move or copy never replaces what is there.
    Ref<String> message;
    EXPECT_FALSE(store->moveItemAtPath(folder.engine("a.txt"), folder.engine("b.txt"), &message));
    EXPECT_NE(message, nullptr);
    EXPECT_EQ(folder.read("b.txt"), "x");
    EXPECT_FALSE(store->copyItemAtPath(folder.engine("a.txt"), folder.engine("b.txt"), nullptr));
    EXPECT_TRUE(store->copyItemAtPath(folder.engine("a.txt"), folder.engine("c.txt"), nullptr));
    EXPECT_EQ(folder.read("c.txt"), "12345");
    EXPECT_TRUE(store->moveItemAtPath(folder.engine("c.txt"), folder.engine("d.txt"), nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder.native("c.txt")));

    // Removing a folder removes the link inside it, never the link's target.
    EXPECT_TRUE(store->removeItemAtPath(folder.engine("sub"), nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder.native("sub")));
    EXPECT_EQ(folder.read("outside/kept.txt"), "kept");

    EXPECT_TRUE(store->createDirectoryAtPath(folder.engine("x/y/z"), nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(folder.native("x/y/z")));
    EXPECT_TRUE(store->isWritableFileAtPath(folder.engine("a.txt")));
    EXPECT_FALSE(store->isWritableFileAtPath(folder.engine("missing")));
    EXPECT_EQ(store->contentsOfDirectoryAtPath(folder.engine("missing"), nullptr), nullptr);
}

TEST(CloudOfficeFileManager, ListingLeavesOutNamesThatAreNotUTF8) {
    tsr::testing::TemporaryFolder folder;
    folder.write("plain.txt", std::string());
    folder.write(std::string("bad\xff.txt"), std::string());
    const Ref<Array> names = CloudOfficeFileManager::defaultManager()->contentsOfDirectoryAtPath(
        String::fromUTF8(folder.path().string()), nullptr);
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->count(), 1u);
    EXPECT_EQ(cloudFilesText(cast<String>(names->objectAtIndex(0))), "plain.txt");
}

TEST(CloudOfficeFileManager, SizeAndDatesOfAPath) {
    tsr::testing::TemporaryFolder folder;
    folder.write("f.bin", std::string(1234, 'z'));
    const Ref<String> path = folder.engine("f.bin");
    EXPECT_EQ(CloudFileSizeOfPath(path), 1234);
    ASSERT_NE(CloudFileModificationDate(path), nullptr);
    struct stat st {};
    ASSERT_EQ(::stat(folder.native("f.bin").c_str(), &st), 0);
    EXPECT_NEAR(CloudFileModificationDate(path)->timeIntervalSince1970(),
                static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9, 1e-6);
    const Ref<String> missing = folder.engine("missing");
    EXPECT_EQ(CloudFileSizeOfPath(missing), 0);
    EXPECT_EQ(CloudFileModificationDate(missing), nullptr);
    EXPECT_EQ(CloudFileCreationDate(missing), nullptr);
}

// ===== file names ===============================================================================

TEST(CloudFileNames, ValidCharactersAndNames) {
    for (const char16_t c : std::u16string(u"\"*/:<>?\\|")) EXPECT_FALSE(CR::ValidFilenameCharacter(c)) << int(c);
    for (const char16_t c : std::u16string(u"_ .\t\x01\u00e9")) EXPECT_TRUE(CR::ValidFilenameCharacter(c)) << int(c);
    EXPECT_FALSE(CR::ValidFilename(u""_s));
    EXPECT_FALSE(CR::ValidFilename(nullptr));
    EXPECT_TRUE(CR::ValidFilename(u".."_s));
    EXPECT_FALSE(CR::ValidFilename(u"a?b"_s));
    EXPECT_EQ(cloudFilesText(CR::GetValidFilename(u"a:b/c?.doc"_s)), "a_b_c_.doc");
    EXPECT_EQ(CR::GetValidFilename(u""_s), nullptr);
}

TEST(CloudFileNames, PathsAndDelimiters) {
    struct Case {
        const char* path;
        const char* added;
        const char* removed;
        int32_t lastDelim;
        const char* name;
    };
    const Case cases[] = {
        {"/a", "/a/", "/a", 0, "a"},
        {"/a/", "/a/", "/a", 2, ""},
        {"", "/", "", -1, ""},
        {"a\\b/c", "a\\b/c/", "a\\b/c", 3, "c"},
        {"\\", "\\/", "\\", 0, ""},
        {"y.txt", "y.txt/", "y.txt", -1, "y.txt"},
        {"/x/y.txt", "/x/y.txt/", "/x/y.txt", 2, "y.txt"},
    };
    for (const Case& c : cases) {
        const Ref<String> path = String::fromUTF8(c.path);
        EXPECT_EQ(cloudFilesText(CR::AddFileDelim(path)), c.added) << c.path;
        EXPECT_EQ(cloudFilesText(CR::RemoveFileDelim(path)), c.removed) << c.path;
        EXPECT_EQ(CR::ReverseFindFileDelim(path), c.lastDelim) << c.path;
        EXPECT_EQ(cloudFilesText(CR::FileNameFromFilePath(path)), c.name) << c.path;
    }
    EXPECT_EQ(cloudFilesText(CR::AddFileDelim(nullptr)), "/");
    EXPECT_EQ(CR::ReverseFindFileDelimFrom(u"/ab"_s, 0), -1);
    EXPECT_EQ(CR::ReverseFindFileDelimFrom(u"/a/b"_s, 2), 0);
}

TEST(CloudFileNames, StubAndExtension) {
    struct Case {
        const char* name;
        bool split;
        const char* stub;
        const char* extension;
    };
    const Case cases[] = {
        {"report.final.docx", true, "report.final", "docx"},
        {"README", false, "README", ""},
        {"dir.old/file", true, "dir", "old/file"},
        {"name.", true, "name", ""},
    };
    for (const Case& c : cases) {
        const Ref<String> name = String::fromUTF8(c.name);
        Ref<MutableString> stub = MutableString::create(u"old"), extension = MutableString::create(u"old");
        EXPECT_EQ(CR::DoSplitFile(name, stub, extension), c.split) << c.name;
        EXPECT_EQ(cloudFilesText(stub), c.stub) << c.name;
        EXPECT_EQ(cloudFilesText(extension), c.extension) << c.name;
        CloudObjectRef stubHolder, extensionHolder;
        EXPECT_EQ(CR::SplitFile_(name, &stubHolder, &extensionHolder), c.split) << c.name;
        EXPECT_EQ(cloudFilesText(cast<String>(stubHolder.Object())), c.stub) << c.name;
        EXPECT_EQ(cloudFilesText(cast<String>(extensionHolder.Object())), c.extension) << c.name;
        EXPECT_EQ(cloudFilesText(CR::GetFileStub(name)), c.split ? c.stub : "<null>") << c.name;
        EXPECT_EQ(cloudFilesText(CR::GetFileExtension(name)), c.split ? c.extension : "<null>") << c.name;
        EXPECT_EQ(cloudFilesText(CR::GetFileStubEx(name)), c.stub) << c.name;
    }
    // Absent outputs take nothing and break nothing.
    EXPECT_TRUE(CR::DoSplitFile(u"a.b"_s, nullptr, nullptr));
    EXPECT_EQ(cloudFilesText(CR::FilenameFromStubExt(u"report"_s, u""_s)), "report.");
    EXPECT_EQ(cloudFilesText(CR::FilenameFromStubExt(nullptr, u"doc"_s)), ".doc");
}

TEST(CloudMimeTypes, ForwardAndReverseLookUps) {
    const std::pair<const char*, const char*> byName[] = {
        {"a.DOCX", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"archive.tar.gz", "application/x-gzip"},
        {"README", "application/octet-stream"},
        {"a.qqq", "application/octet-stream"},
        {"name.", "application/octet-stream"},
        {"pic.svg", "image/svg+xml"},
        {"x.sv4cpio", "application/x-sv4cpio"},
        {"book.xlsb", "application/vnd.ms-excel.sheet.binary.macroEnabled.12"},
        {"show.ppsm", "application/vnd.ms-powerpoint.slideshow.macroEnabled.12"},
    };
    for (const auto& [name, type] : byName)
        EXPECT_EQ(cloudFilesText(CR::GetFileMimeType(String::fromUTF8(name))), type);
    const std::pair<const char*, const char*> byType[] = {
        {"application/msword", "doc"},
        {"text/plain", "txt"},
        {"image/jpeg", "jpg"},
        {"video/mpeg", "mp2"},
        {"application/octet-stream", "bin"},
        {"APPLICATION/VND.MS-POWERPOINT", "ppt"},
        {"application/unlisted", "<null>"},
    };
    for (const auto& [type, extension] : byType)
        EXPECT_EQ(cloudFilesText(CR::GetExtensionFromMimeType(String::fromUTF8(type))), extension) << type;
}

TEST(CloudFiles, ExistenceLengthTimesAndReading) {
    tsr::testing::TemporaryFolder folder;
    folder.write("f.txt", std::string("hello"));
    const Ref<String> file = folder.engine("f.txt");
    const Ref<String> dir = String::fromUTF8(folder.path().string());
    bool isFolder = true;
    EXPECT_TRUE(CR::FileOrFolderExists(file, &isFolder));
    EXPECT_FALSE(isFolder);
    EXPECT_TRUE(CR::FileOrFolderExists(dir, &isFolder));
    EXPECT_TRUE(isFolder);
    isFolder = true;
    EXPECT_FALSE(CR::FileOrFolderExists(folder.engine("none"), &isFolder));
    EXPECT_TRUE(isFolder);  // untouched
    EXPECT_TRUE(CR::FileExists(file));
    EXPECT_FALSE(CR::FolderExists(file));
    EXPECT_EQ(CR::GetFileLength(file), 5u);
    EXPECT_EQ(CR::GetFileLength(folder.engine("none")), 0u);
    ASSERT_NE(CR::GetFileModifiedTime(file), nullptr);
    EXPECT_EQ(CR::GetFileModifiedTime(file)->timeIntervalSince1970(),
              CloudFileModificationDate(file)->timeIntervalSince1970());
    EXPECT_EQ(CR::GetFileModifiedTime(folder.engine("none")), nullptr);
    const Ref<Data> data = CR::ReadDataFromFile(file);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data->bytes(), data->bytes() + data->length()), "hello");
    EXPECT_EQ(CR::ReadDataFromFile(folder.engine("none")), nullptr);
}

TEST(CloudFiles, LengthKeepsTheLowThirtyTwoBits) {
    tsr::testing::TemporaryFolder folder;
    folder.write("sparse", std::string());
    // A sparse file takes no room on disk.
    ASSERT_EQ(::truncate(folder.native("sparse").c_str(), (int64_t{1} << 32) + 7), 0);
    EXPECT_EQ(CloudFileSizeOfPath(folder.engine("sparse")), (int64_t{1} << 32) + 7);
    EXPECT_EQ(CR::GetFileLength(folder.engine("sparse")), 7u);
}

TEST(CloudFiles, WriteDataToFileWritesNothing) {
    tsr::testing::TemporaryFolder folder;
    EXPECT_FALSE(CR::WriteDataToFile(Data::create("ab", 2), folder.engine("new.bin")));
    EXPECT_TRUE(folder.entries().empty());
}

TEST(CloudFiles, DeleteMoveAndCreate) {
    tsr::testing::TemporaryFolder folder;
    folder.write("f", std::string("1"));
    folder.write("g", std::string("2"));
    std::filesystem::create_directory(folder.native("d"));
    EXPECT_TRUE(CR::DeleteFile(folder.engine("missing")));
    EXPECT_FALSE(CR::DeleteFile(folder.engine("d")));
    EXPECT_FALSE(CR::DeleteFolder(folder.engine("f")));
    EXPECT_TRUE(CR::DeleteFolder(folder.engine("missing")));
    EXPECT_TRUE(CR::CreateFolder(folder.engine("d")));
    EXPECT_FALSE(CR::CreateFolder(folder.engine("f")));
    EXPECT_FALSE(CR::CreateFolder(folder.engine("p/q")));  // no intermediate folders
    EXPECT_FALSE(std::filesystem::exists(folder.native("p")));
    EXPECT_TRUE(CR::CreateFolder(folder.engine("p")));
    EXPECT_FALSE(CR::MoveFile(folder.engine("f"), folder.engine("g"), true));
    EXPECT_EQ(folder.read("g"), "2");
    EXPECT_TRUE(CR::MoveFile(folder.engine("f"), folder.engine("h"), false));
    EXPECT_TRUE(CR::MoveFolder(folder.engine("d"), folder.engine("e")));
    EXPECT_TRUE(CR::FolderExists(folder.engine("e")));

    // A link to a folder is removed as a file would be, its target kept.
    std::filesystem::create_directory_symlink(folder.native("e"), folder.native("link"));
    folder.write("e/inside", std::string("i"));
    EXPECT_TRUE(CR::DeleteFolder(folder.engine("link")));
    EXPECT_EQ(folder.read("e/inside"), "i");
    EXPECT_TRUE(CR::DeleteFile(folder.engine("g")));
    EXPECT_FALSE(std::filesystem::exists(folder.native("g")));
}

TEST(CloudFiles, LocalizeStringAnswersTheKeyWhenMissing) {
    EXPECT_EQ(cloudFilesText(CR::LocalizeString(u"No such key in any table"_s, u"ignored"_s)),
              "No such key in any table");
}
