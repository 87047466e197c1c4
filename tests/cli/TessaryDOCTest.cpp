#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/cli/TessaryRunner.h"

namespace {

std::string docCliFixture(const std::string& name) { return tsr::testing::FixturePath("doc/" + name + ".doc"); }

}  // namespace

// cat prints the main story: paragraphs on lines of their own, a table row's cells separated by
// tabs, a field's result without its instruction.
TEST(TessaryDOC, CatPrintsTheMainStory) {
    tsr::testing::TessaryRun table = tsr::testing::RunTessary({"cat", docCliFixture("lo_table3")});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out, "Before the table.\n0.0\t0.1\t0.2\n1.0\t1.1\t1.2\nAfter the table.\n");
    tsr::testing::TessaryRun fields = tsr::testing::RunTessary({"cat", docCliFixture("lo_fields")});
    EXPECT_EQ(fields.status, 0) << fields.err;
    EXPECT_NE(fields.out.find("Page 1 of the text.\n"), std::string::npos) << fields.out;
    EXPECT_EQ(fields.out.find("PAGE"), std::string::npos) << fields.out;
    EXPECT_EQ(fields.out.find("HYPERLINK"), std::string::npos) << fields.out;
}

TEST(TessaryDOC, InfoShowsFormatProtectionStoriesStylesAndSections) {
    tsr::testing::TessaryRun run =
        tsr::testing::RunTessary({"info", docCliFixture("lo_rc4_table13")}, {{"TESSARY_PASSWORD", "Secret 7"}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("format: word-processing document (DOC)\npassword protection: RC4\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  main: 147\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("styles: 8\nsections: 1\n"), std::string::npos) << run.out;
}

// Each way a protected document fails to open has its own message; the right password opens it.
TEST(TessaryDOC, PasswordsComeAsForWorkbooks) {
    struct Case {
        const char* password;  // null: none given
        int status;
        const char* said;
    };
    const Case cases[] = {{nullptr, 1, "password needed"}, {"wrong", 1, "wrong password"}, {"Secret 7", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password ? c.password : "(none)");
        tsr::testing::Environment environment;
        if (c.password) environment.push_back({"TESSARY_PASSWORD", c.password});
        tsr::testing::TessaryRun run =
            tsr::testing::RunTessary({"cat", docCliFixture("lo_rc4_paragraphs")}, environment);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        if (c.status == 0) {
            EXPECT_NE(run.out.find("Centred text.\n"), std::string::npos) << run.out;
        }
    }
}

TEST(TessaryDOC, ConvertNamesTheDocumentAsNoWorkbook) {
    tsr::testing::TemporaryFolder folder;
    tsr::testing::TessaryRun run =
        tsr::testing::RunTessary({"convert", docCliFixture("lo_table3"), folder.native("out.csv")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("a word-processing document (DOC)"), std::string::npos) << run.err;
}

// An XOR-obfuscated document is refused before any password is asked for; an RC4 CryptoAPI one
// opens with its password and says which protection it has.
TEST(TessaryDOC, ProtectionSchemesAreNamed) {
    tsr::testing::TessaryRun xorRun =
        tsr::testing::RunTessary({"cat", docCliFixture("lo_xor_paragraphs")}, {{"TESSARY_PASSWORD", "Secret 7"}});
    EXPECT_EQ(xorRun.status, 1);
    EXPECT_NE(xorRun.err.find("unsupported password protection (XOR obfuscation)"), std::string::npos) << xorRun.err;
    EXPECT_TRUE(xorRun.out.empty()) << xorRun.out;

    tsr::testing::TessaryRun info =
        tsr::testing::RunTessary({"info", docCliFixture("lo_cryptoapi40_table13")}, {{"TESSARY_PASSWORD", "Secret 7"}});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("password protection: RC4 CryptoAPI\n"), std::string::npos) << info.out;
    tsr::testing::TessaryRun wrong =
        tsr::testing::RunTessary({"cat", docCliFixture("lo_cryptoapi_paragraphs")}, {{"TESSARY_PASSWORD", "Secret 8"}});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("wrong password"), std::string::npos) << wrong.err;
}

// convert to .doc saves the document again: the save reads back with the same main story; to .txt
// it writes the main story as cat prints it.
TEST(TessaryDOC, ConvertSavesAgainAsDocOrAsText) {
    tsr::testing::TemporaryFolder folder;
    for (const char* name : {"lo_8bit", "lo_drawings"}) {
        SCOPED_TRACE(name);
        const tsr::testing::TessaryRun original = tsr::testing::RunTessary({"cat", docCliFixture(name)});
        ASSERT_EQ(original.status, 0) << original.err;
        const std::string saved = folder.native(std::string(name) + ".doc");
        const tsr::testing::TessaryRun convert = tsr::testing::RunTessary({"convert", docCliFixture(name), saved});
        ASSERT_EQ(convert.status, 0) << convert.err;
        EXPECT_TRUE(convert.out.empty()) << convert.out;
        const tsr::testing::TessaryRun again = tsr::testing::RunTessary({"cat", saved});
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out, original.out);

        const std::string text = folder.native(std::string(name) + ".txt");
        const tsr::testing::TessaryRun toText = tsr::testing::RunTessary({"convert", docCliFixture(name), text});
        ASSERT_EQ(toText.status, 0) << toText.err;
        EXPECT_EQ(tsr::testing::ReadFileText(text), original.out);
    }
}

// A protected document converts with its password into a file without protection that only its
// owner may read.
TEST(TessaryDOC, ConvertOfAProtectedDocumentIsUnprotectedAndOwnerOnly) {
    tsr::testing::TemporaryFolder folder;
    const std::string saved = folder.native("open.doc");
    const tsr::testing::TessaryRun convert = tsr::testing::RunTessary(
        {"convert", docCliFixture("lo_rc4_paragraphs"), saved}, {{"TESSARY_PASSWORD", "Secret 7"}});
    ASSERT_EQ(convert.status, 0) << convert.err;
    struct stat info {};
    ASSERT_EQ(::stat(saved.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);
    const tsr::testing::TessaryRun information = tsr::testing::RunTessary({"info", saved});
    EXPECT_EQ(information.status, 0) << information.err;
    EXPECT_NE(information.out.find("password protection: none\n"), std::string::npos) << information.out;
    const tsr::testing::TessaryRun cat = tsr::testing::RunTessary({"cat", saved});
    EXPECT_NE(cat.out.find("Centred text.\n"), std::string::npos) << cat.out;

    const tsr::testing::TessaryRun without =
        tsr::testing::RunTessary({"convert", docCliFixture("lo_rc4_paragraphs"), folder.native("no.doc")});
    EXPECT_EQ(without.status, 1);
    EXPECT_NE(without.err.find("password needed"), std::string::npos) << without.err;
    EXPECT_FALSE(std::filesystem::exists(folder.native("no.doc")));
}

// What cannot be converted to .doc or .txt is named with its cause, and an earlier OUT stays.
TEST(TessaryDOC, ConvertToDocFailuresNameTheFile) {
    tsr::testing::TemporaryFolder folder;
    const std::string csv = folder.native("book.csv");
    tsr::testing::WriteFileText(csv, "a,b\n");
    const std::string folderTarget = folder.native("taken.doc");
    std::filesystem::create_directory(folderTarget);
    const std::string kept = folder.native("kept.doc");
    tsr::testing::WriteFileText(kept, "earlier");
    struct Case {
        std::vector<std::string> arguments;
        std::string file;
        std::string cause;
    };
    const Case cases[] = {
        {{"convert", csv, folder.native("o.doc")},
         csv,
         "not a word-processing document (DOC): only one converts to .doc"},
        {{"convert", csv, folder.native("o.txt")},
         csv,
         "not a word-processing document (DOC): only one converts to .txt"},
        {{"convert", folder.native("missing.doc"), folder.native("o.doc")}, folder.native("missing.doc"), "not found"},
        {{"convert", docCliFixture("lo_table3"), folderTarget}, folderTarget, "cannot be written: it is a folder"},
        {{"convert", docCliFixture("lo_xor_paragraphs"), kept},
         docCliFixture("lo_xor_paragraphs"),
         "unsupported password protection (XOR obfuscation)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1] + " -> " + c.arguments[2]);
        const tsr::testing::TessaryRun run = tsr::testing::RunTessary(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(run.err, "tessary: " + c.file + ": " + c.cause + "\n");
    }
    EXPECT_EQ(tsr::testing::ReadFileText(kept), "earlier");
}
