#include <gtest/gtest.h>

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
        if (c.status == 0) EXPECT_NE(run.out.find("Centred text.\n"), std::string::npos) << run.out;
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
