#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "tests/support/EngineText.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
namespace RR = tsr::RirizoReruzu;
using tsr::testing::TemporaryFolder;
using tsr::testing::Text;

TEST(RirizoReruzuFiles, ValidFilenames) {
    const struct {
        std::u16string name;
        bool valid;
        std::u16string repaired;
    } cases[] = {
        {u"report.docx", true, u"report.docx"},
        {u"a:b?c", false, u"a_b_c"},
        {u"x\"*/<>\\|y", false, u"x_______y"},
        {u"", false, u"_"},
        {u".", false, u"_"},
        {u"..", false, u"__"},
        {u"...", true, u"..."},
        {u".hidden", true, u".hidden"},
        {u"tab\there", false, u"tab_here"},
        {std::u16string{u'a', 0, u'b'}, false, u"a_b"},
        {std::u16string{u'a', 0x1F, 0x7F}, false, std::u16string{u'a', u'_', 0x7F}},
        {u"caf\u00E9 \U0001F600", true, u"caf\u00E9 \U0001F600"},
    };
    for (const auto& c : cases) {
        auto name = String::create(c.name);
        EXPECT_EQ(RR::ValidFilename(name), c.valid) << name->toUTF8();
        auto repaired = RR::GetValidFilename(name);
        ASSERT_TRUE(repaired);
        EXPECT_EQ(repaired->u16(), c.repaired);
        EXPECT_TRUE(RR::ValidFilename(repaired)) << repaired->toUTF8();
    }
    EXPECT_FALSE(RR::ValidFilename(nullptr));
    EXPECT_FALSE(RR::GetValidFilename(nullptr));
    EXPECT_TRUE(RR::ValidFilenameCharacter(u'_'));
    EXPECT_FALSE(RR::ValidFilenameCharacter(0));
}

TEST(RirizoReruzuFiles, StubAndExtension) {
    const struct {
        const char16_t* name;
        const char16_t* extension;  // null: no full stop
        const char16_t* stub;
    } cases[] = {
        {u"archive.tar.gz", u"gz", u"archive.tar"},
        {u"folder.old/readme", u"old/readme", u"folder"},
        {u"report.", u"", u"report"},
        {u".profile", u"profile", u""},
        {u"readme", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        auto name = String::literal(c.name);
        auto extension = RR::GetFileExtension(name);
        auto stub = RR::GetFileStub(name);
        if (!c.extension) {
            EXPECT_FALSE(extension);
            EXPECT_FALSE(stub);
            EXPECT_EQ(Text(RR::GetFileStubEx(name)), c.name);
        } else {
            EXPECT_EQ(Text(extension), c.extension);
            EXPECT_EQ(Text(stub), c.stub);
            EXPECT_EQ(Text(RR::GetFileStubEx(name)), c.stub);
        }

        auto stubOut = MutableString::create(u"old");
        auto extOut = MutableString::create(u"old");
        EXPECT_EQ(RR::DoSplitFile(name, stubOut, extOut), c.extension != nullptr);
        EXPECT_EQ(stubOut->u16(), c.stub ? c.stub : c.name);
        EXPECT_EQ(extOut->u16(), c.extension ? c.extension : u"");

        ObjectRef stubHolder, extHolder;
        EXPECT_EQ(RR::SplitFile_(name, &stubHolder, &extHolder), c.extension != nullptr);
        EXPECT_EQ(Text(stubHolder.Str()), c.stub ? c.stub : c.name);
        EXPECT_EQ(Text(extHolder.Str()), c.extension ? c.extension : u"");
    }
    EXPECT_FALSE(RR::GetFileStubEx(nullptr));
    EXPECT_EQ(Text(RR::FilenameFromStubExt(u"report"_s, u""_s)), u"report.");
    EXPECT_EQ(Text(RR::FilenameFromStubExt(u"a"_s, u"b"_s)), u"a.b");
}

TEST(RirizoReruzuFiles, PathDelimiters) {
    EXPECT_EQ(Text(RR::AddFileDelim(u""_s)), u"/");
    EXPECT_EQ(Text(RR::AddFileDelim(nullptr)), u"/");
    EXPECT_EQ(Text(RR::AddFileDelim(u"a/b"_s)), u"a/b/");
    EXPECT_EQ(Text(RR::AddFileDelim(u"a/"_s)), u"a/");
    EXPECT_TRUE(RR::AddFileDelim(u"a"_s)->isMutable());
    EXPECT_EQ(Text(RR::RemoveFileDelim(u"a//"_s)), u"a/");
    EXPECT_EQ(Text(RR::RemoveFileDelim(u"a\\"_s)), u"a\\");
    EXPECT_EQ(RR::RemoveFileDelim(u"/"_s).get(), RR::GetEmptyString().get());
    EXPECT_EQ(RR::RemoveFileDelim(nullptr).get(), RR::GetEmptyString().get());

    EXPECT_EQ(RR::ReverseFindFileDelim(u"a\\b/c"_s), 3);
    EXPECT_EQ(RR::ReverseFindFileDelim(u"a\\bc"_s), 1);
    EXPECT_EQ(RR::ReverseFindFileDelim(u"abc"_s), -1);
    EXPECT_EQ(RR::ReverseFindFileDelim(nullptr), -1);
    EXPECT_EQ(RR::ReverseFindFileDelimFrom(u"a/b/c"_s, 3), 1);
    EXPECT_EQ(RR::ReverseFindFileDelimFrom(u"/abc"_s, 0), -1);
    EXPECT_EQ(RR::ReverseFindFileDelimFrom(u"a/b"_s, 100), 1);

    EXPECT_EQ(Text(RR::FileNameFromFilePath(u"/docs/sub/report.xlsx"_s)), u"report.xlsx");
    EXPECT_EQ(Text(RR::FileNameFromFilePath(u"C:\\x\\y.doc"_s)), u"y.doc");
    EXPECT_EQ(Text(RR::FileNameFromFilePath(u"plain"_s)), u"plain");
    EXPECT_EQ(Text(RR::FileNameFromFilePath(u"dir/"_s)), u"");
    EXPECT_FALSE(RR::FileNameFromFilePath(nullptr));
}

TEST(RirizoReruzuFiles, MimeTypes) {
    const struct {
        const char16_t* name;
        const char16_t* type;
    } cases[] = {
        {u"REPORT.DOCX", u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {u"README", u"application/octet-stream"},
        {u"report.", u"application/octet-stream"},
        {u"a.xls", u"application/vnd.ms-excel"},
        {u"movie.Mpv2", u"video/mpeg"},
        {u"x.pptx.txt", u"text/plain"},
        {u"picture.JPEG", u"image/jpeg"},
        {u"archive.tar.gz", u"application/x-gzip"},
        {u"addin.ppsm", u"application/vnd.ms-powerpoint.slideshow.macroEnabled.12"},
        {u"unknown.qqq", u"application/octet-stream"},
        {u"dir.doc/file", u"application/octet-stream"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(RR::GetFileMimeType(String::literal(c.name))), c.type);

    const struct {
        const char16_t* type;
        const char16_t* extension;
    } reverse[] = {
        {u"image/jpeg", u"jpg"},
        {u"text/html", u"htm"},
        {u"application/octet-stream", u"bin"},
        {u"video/mpeg", u"mp2"},
        {u"TEXT/PLAIN", u"txt"},
        {u"application/msword", u"doc"},
        {u"application/vnd.ms-excel", u"xls"},
    };
    for (const auto& c : reverse) EXPECT_EQ(Text(RR::GetExtensionFromMimeType(String::literal(c.type))), c.extension);
    EXPECT_FALSE(RR::GetExtensionFromMimeType(u"application/x-nothing"_s));
    EXPECT_FALSE(RR::GetExtensionFromMimeType(nullptr));
}

class FilesOnDisk : public ::testing::Test {
protected:
    TemporaryFolder folder;
};

TEST_F(FilesOnDisk, ExistenceAndSize) {
    folder.write("f.bin", std::string(100, 'x'));
    std::filesystem::create_directory(folder.path() / "d");
    bool isFolder = true;
    EXPECT_TRUE(RR::FileExists(folder.engine("f.bin")));
    EXPECT_FALSE(RR::FolderExists(folder.engine("f.bin")));
    EXPECT_TRUE(RR::FileOrFolderExists(folder.engine("f.bin"), &isFolder));
    EXPECT_FALSE(isFolder);
    EXPECT_TRUE(RR::FolderExists(folder.engine("d")));
    EXPECT_FALSE(RR::FileExists(folder.engine("d")));
    EXPECT_TRUE(RR::FileOrFolderExists(folder.engine("d"), &isFolder));
    EXPECT_TRUE(isFolder);
    bool untouched = true;
    EXPECT_FALSE(RR::FileOrFolderExists(folder.engine("none"), &untouched));
    EXPECT_TRUE(untouched);
    EXPECT_EQ(RR::GetFileLength(folder.engine("f.bin")), 100u);
    EXPECT_EQ(RR::GetFileLength(folder.engine("none")), 0u);
    EXPECT_EQ(RR::GetFileLength(nullptr), 0u);
}

TEST_F(FilesOnDisk, SizesBeyond32BitsAreRefused) {
    const std::string path = folder.native("huge.bin");
    { std::ofstream create(path); }
    ASSERT_EQ(::truncate(path.c_str(), (off_t{1} << 32) + 100), 0);  // sparse
    EXPECT_EQ(RR::GetFileLength(folder.engine("huge.bin")), 0u);
    EXPECT_FALSE(RR::StreamFromFile(folder.engine("huge.bin")));
}

TEST_F(FilesOnDisk, DeleteOnlyTheKindAsked) {
    folder.write("f", "x");
    std::filesystem::create_directories(folder.path() / "d" / "inner");
    folder.write("d/inner/g", "y");
    EXPECT_FALSE(RR::DeleteFile(folder.engine("d")));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "d"));
    EXPECT_FALSE(RR::DeleteFolder(folder.engine("f")));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "f"));
    EXPECT_TRUE(RR::DeleteFile(folder.engine("f")));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "f"));
    EXPECT_TRUE(RR::DeleteFolder(folder.engine("d")));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "d"));
    EXPECT_TRUE(RR::DeleteFile(folder.engine("missing")));
    EXPECT_TRUE(RR::DeleteFolder(folder.engine("missing")));
}

TEST_F(FilesOnDisk, MovesNeverReplaceWhatIsThere) {
    folder.write("a", "A");
    folder.write("b", "B");
    std::filesystem::create_directory(folder.path() / "d");
    EXPECT_FALSE(RR::MoveFile(folder.engine("a"), folder.engine("b"), true));
    EXPECT_EQ(folder.read("b"), "B");
    EXPECT_TRUE(RR::MoveFile(folder.engine("a"), folder.engine("d/a"), false));
    EXPECT_EQ(folder.read("d/a"), "A");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a"));
    EXPECT_TRUE(RR::MoveFolder(folder.engine("d"), folder.engine("e")));
    EXPECT_EQ(folder.read("e/a"), "A");
    EXPECT_FALSE(RR::MoveFolder(folder.engine("missing"), folder.engine("f")));
}

TEST_F(FilesOnDisk, WholeFiles) {
    const auto data = Data::create({'A', 'B', 0, 'C'});
    ASSERT_TRUE(RR::WriteDataToFile(data, folder.engine("w.bin")));
    auto read = RR::ReadDataFromFile(folder.engine("w.bin"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(data));
    EXPECT_FALSE(RR::ReadDataFromFile(folder.engine("none")));
    EXPECT_FALSE(RR::WriteDataToFile(nullptr, folder.engine("x")));
    EXPECT_FALSE(RR::WriteDataToFile(data, folder.engine("no/such/folder/x")));

    folder.write("ascii.txt", "plain text");
    folder.write("latin.txt", "caf\xE9");
    EXPECT_EQ(Text(RR::ReadStringFromASCIIFile(folder.engine("ascii.txt"))), u"plain text");
    EXPECT_FALSE(RR::ReadStringFromASCIIFile(folder.engine("latin.txt")));
    EXPECT_FALSE(RR::ReadStringFromASCIIFile(folder.engine("none")));
}

TEST_F(FilesOnDisk, StreamFromFileHoldsTheWholeFile) {
    folder.write("s.bin", std::vector<uint8_t>{1, 0, 0, 0, 2});
    folder.write("empty.bin", "");
    auto stream = RR::StreamFromFile(folder.engine("s.bin"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetLength(), 5u);
    EXPECT_EQ(RR::ReadUIntX(stream), 1u);
    EXPECT_EQ(RR::ReadByteX(stream), 2);
    EXPECT_FALSE(stream->HasBytesAvailable());
    EXPECT_FALSE(RR::StreamFromFile(folder.engine("empty.bin")));
    EXPECT_FALSE(RR::StreamFromFile(folder.engine("none.bin")));
    std::filesystem::create_directory(folder.path() / "d");
    EXPECT_FALSE(RR::StreamFromFile(folder.engine("d")));
}
