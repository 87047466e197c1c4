// The program on word-processing packages: cat, info and convert to .txt and .docx, plain and
// password-protected, and the conversions it refuses. lo_package.docx is LibreOffice's package of
// tests/fixtures/docx/lo_package.fodt, its protected copies made by make_protected.py (NOTE).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

namespace tsr::testing {
namespace {

const char* const kDOCXPassword = "p\xC3\xA4ss-W0rd";
const Environment kWithDOCXPassword = {{"TESSARY_PASSWORD", kDOCXPassword}};

std::string docxCliFixture(const std::string& name) { return FixturePath("docx/" + name + ".docx"); }

// lo_package.fodt's body: a heading, paragraphs with notes, a comment and tracked changes (the
// inserted words kept, the deleted ones left out), a 2 x 2 table.
const char* const kPackageCatText =
    "Package tests\nA first note and bold words.\nA second note and an endnote.\nCommented word here.\n"
    "Before inserted words after.\nItem\tCount\nApples\t12\nThe end.\n";

TEST(TessaryDOCX, CatAndTextConversionGiveTheBody) {
    const TessaryRun cat = RunTessary({"cat", docxCliFixture("lo_package")});
    ASSERT_EQ(cat.status, 0) << cat.err;
    // The tracked insertion is read as text of the paragraph, the deletion is not.
    const std::vector<std::string> lines = OutputLines(cat.out);
    ASSERT_EQ(lines.size(), 8u) << cat.out;
    EXPECT_EQ(lines[0], "Package tests");
    EXPECT_EQ(lines[5], "Item\tCount");
    EXPECT_EQ(lines[6], "Apples\t12");
    TemporaryFolder folder;
    const std::string text = folder.native("out.txt");
    const TessaryRun convert = RunTessary({"convert", docxCliFixture("lo_package"), text});
    ASSERT_EQ(convert.status, 0) << convert.err;
    const std::vector<std::string> written = OutputLines(ReadFileText(text));
    // Each cell's paragraph on a line of its own.
    ASSERT_EQ(written.size(), 10u) << ReadFileText(text);
    EXPECT_EQ(written[5], "Item");
    EXPECT_EQ(written[6], "Count");
    EXPECT_EQ(written[9], lines[7]);
}

TEST(TessaryDOCX, InfoCountsWhatThePackageHolds) {
    const std::string path = docxCliFixture("lo_package");
    const TessaryRun run = RunTessary({"info", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = OutputLines(run.out);
    ASSERT_EQ(lines.size(), 15u) << run.out;
    EXPECT_EQ(lines[0], "file: " + path);
    EXPECT_EQ(lines[1], "format: word-processing package (DOCX)");
    EXPECT_EQ(lines[2], "password protection: none");
    EXPECT_EQ(lines[3], "sections: 1");
    EXPECT_EQ(lines[5], "tables: 1");
    EXPECT_EQ(lines[7], "notes: 3 (footnotes 2, endnotes 1)");
    EXPECT_EQ(lines[8], "comments: 1");
    EXPECT_EQ(lines[11], "headers: 1");
    EXPECT_EQ(lines[12], "footers: 1");
    EXPECT_EQ(lines[13].rfind("tracked changes: ", 0), 0u);
    EXPECT_EQ(lines[14], "drawings: pictures 0, charts 0, diagrams 0, shapes 0");
}

TEST(TessaryDOCX, InfoCountsDrawingsByKind) {
    const TessaryRun run = RunTessary({"info", FixturePath("docx/drawings/lo_shapes.docx")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = OutputLines(run.out);
    ASSERT_FALSE(lines.empty()) << run.out;
    // A floating picture, a text frame and three drawn shapes.
    EXPECT_EQ(lines.back(), "drawings: pictures 1, charts 0, diagrams 0, shapes 4") << run.out;
}

// LibreOffice's .doc and .docx of one source (lo_package.fodt) hold the same body, and info
// counts them alike: sections, paragraphs, tables, pictures, notes, comments, words, characters.
TEST(TessaryDOCX, InfoCountsAsForABinaryDocumentOfTheSameSource) {
    const TessaryRun docx = RunTessary({"info", docxCliFixture("lo_package")});
    const TessaryRun doc = RunTessary({"info", FixturePath("docx/lo_package.doc")});
    ASSERT_EQ(docx.status, 0) << docx.err;
    ASSERT_EQ(doc.status, 0) << doc.err;
    const auto counts = [](const std::string& out) {
        const std::vector<std::string> lines = OutputLines(out);
        std::vector<std::string> kept;
        bool on = false;
        for (const std::string& line : lines) {
            on = on || line.rfind("sections: ", 0) == 0;
            if (on && line.rfind("headers: ", 0) == 0) break;
            if (on) kept.push_back(line);
        }
        return kept;
    };
    EXPECT_EQ(counts(docx.out).size(), 8u) << docx.out;
    EXPECT_EQ(counts(docx.out), counts(doc.out)) << doc.out;
}

TEST(TessaryDOCX, ProtectedPackagesAreNamedThenOpenedWithTheirPassword) {
    const TessaryRun plain = RunTessary({"info", docxCliFixture("lo_package")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::vector<std::string> plainLines = OutputLines(plain.out);
    for (const char* name : {"lo-agile-sha512-aes256", "lo-standard-aes128"}) {
        SCOPED_TRACE(name);
        const std::string path = docxCliFixture(name);
        // Before the password: the kind of package is not known yet.
        const TessaryRun locked = RunTessary({"info", path});
        EXPECT_EQ(locked.status, 1);
        EXPECT_NE(locked.out.find("format: password-protected office package\n"), std::string::npos) << locked.out;
        EXPECT_NE(locked.err.find("password needed"), std::string::npos) << locked.err;
        const TessaryRun wrong = RunTessary({"cat", path}, {{"TESSARY_PASSWORD", "not it"}});
        EXPECT_EQ(wrong.status, 1);
        EXPECT_EQ(wrong.err, "tessary: " + path + ": wrong password\n");
        const TessaryRun opened = RunTessary({"info", path}, kWithDOCXPassword);
        ASSERT_EQ(opened.status, 0) << opened.err;
        const std::vector<std::string> lines = OutputLines(opened.out);
        ASSERT_EQ(lines.size(), plainLines.size() + 1) << opened.out;
        EXPECT_EQ(lines[3], "content: word-processing package (DOCX)");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()),
                  std::vector<std::string>(plainLines.begin() + 3, plainLines.end()));
        const TessaryRun cat = RunTessary({"cat", path}, kWithDOCXPassword);
        EXPECT_EQ(cat.status, 0) << cat.err;
        EXPECT_EQ(cat.out, kPackageCatText);
    }
}

TEST(TessaryDOCX, ConvertToDOCXSavesThePackageProtectedWhenItCameProtected) {
    TemporaryFolder folder;
    const std::string plainOut = folder.native("plain.docx");
    const TessaryRun plain = RunTessary({"convert", docxCliFixture("lo_package"), plainOut});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(ReadFileText(plainOut).rfind("PK\x03\x04", 0), 0u);
    EXPECT_EQ(RunTessary({"cat", plainOut}).out, kPackageCatText);
    const std::string sealedOut = folder.native("sealed.docx");
    const TessaryRun sealed =
        RunTessary({"convert", docxCliFixture("lo-agile-sha512-aes256"), sealedOut}, kWithDOCXPassword);
    ASSERT_EQ(sealed.status, 0) << sealed.err;
    EXPECT_EQ(ReadFileText(sealedOut).rfind("\xD0\xCF\x11\xE0", 0), 0u) << "saved in the clear";
    EXPECT_EQ(RunTessary({"cat", sealedOut}).status, 1);
    EXPECT_EQ(RunTessary({"cat", sealedOut}, kWithDOCXPassword).out, kPackageCatText);
    const ToolRun check = RunPythonChecker("'" + FixturePath("docx/check_round_trip.py") + "' '" +
                                           docxCliFixture("lo_package") + "' '" + plainOut + "'");
    if (check.status == kToolMissing) GTEST_SKIP() << "the round-trip check needs python3 with lxml and python-docx";
    EXPECT_EQ(check.status, 0) << check.output;
}

TEST(TessaryDOCX, ConversionsItDoesNotMakeAreRefusedInOneLine) {
    TemporaryFolder folder;
    const std::string docx = docxCliFixture("lo_package");
    const std::string xlsx = FixturePath("xlsx/lo.xlsx");
    const std::string doc = FixturePath("doc/lo_conversion.doc");
    struct Case {
        std::vector<std::string> arguments;
        std::string file;
        std::string cause;
    };
    const Case cases[] = {
        {{"convert", docx, folder.native("o.doc")},
         docx,
         "unsupported: a word-processing package (DOCX) is not converted to .doc; convert it to .docx or .txt"},
        {{"convert", docx, folder.native("o.xlsx")},
         docx,
         "not a workbook (a word-processing package (DOCX): it converts to .docx or .txt only)"},
        {{"convert", docx, folder.native("o.csv")},
         docx,
         "not a workbook (a word-processing package (DOCX): it converts to .docx or .txt only)"},
        {{"convert", xlsx, folder.native("o.docx")},
         xlsx,
         "unsupported: only a word-processing package (DOCX) is saved as .docx"},
        {{"convert", doc, folder.native("o.docx")},
         doc,
         "unsupported: only a word-processing package (DOCX) is saved as .docx"},
        {{"cat", docxCliFixture("pd_no_main")},
         docxCliFixture("pd_no_main"),
         "damaged (not a readable word-processing package)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        const TessaryRun run = RunTessary(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("tessary: " + c.file + ": " + c.cause, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// convert to .txt writes what LibreOffice's text export of the package writes (<name>.lo.txt,
// made by make_fixtures.py --content from the package with its tracked changes accepted, as the
// text reads with them applied), line for line once white space is normalised: list labels, note
// numbers, cells a line each, fields as their results. Where that export is not what the file
// holds, the table says what the file shows instead.
TEST(TessaryDOCX, ConvertToTextEqualsLibreOfficesTextExport) {
    struct Case {
        const char* name;
        // Lines LibreOffice leaves out at the end: it lets the field left open in the header run
        // on into the body and loses what follows it; fields open in a story end with it here.
        std::vector<std::string> missingAtEnd;
    };
    const Case cases[] = {
        {"pd_content", {}}, {"lo_content", {}}, {"lx_control", {}}, {"lx_open_field", {"The second section."}},
        {"lo_package", {}}, {"pd_package", {}}, {"pd_lists", {}},   {"lo_lists", {}},
        {"pd_story", {}},
    };
    TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ours = folder.native(std::string(c.name) + ".txt");
        const TessaryRun run = RunTessary({"convert", docxCliFixture(c.name), ours});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> got = NormalisedTextLines(ReadFileText(ours));
        std::vector<std::string> expected =
            NormalisedTextLines(ReadFileText(FixturePath("docx/" + std::string(c.name) + ".lo.txt")));
        expected.insert(expected.end(), c.missingAtEnd.begin(), c.missingAtEnd.end());
        ASSERT_EQ(got.size(), expected.size()) << JoinedTextLines(got) << "\n" << JoinedTextLines(expected);
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i;
    }
}

// Saved unchanged, the content packages read in python-docx and LibreOffice as the originals do,
// the parts the model does not hold byte-equal (check_round_trip.py).
TEST(TessaryDOCX, ContentPackagesSaveAsTheyCame) {
    TemporaryFolder folder;
    std::string pairs;
    for (const char* name : {"pd_content", "lo_content", "lx_control", "lx_open_field"}) {
        const std::string saved = folder.native(std::string(name) + ".docx");
        const TessaryRun run = RunTessary({"convert", docxCliFixture(name), saved});
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        pairs += " '" + docxCliFixture(name) + "' '" + saved + "'";
    }
    const ToolRun check = RunPythonChecker("'" + FixturePath("docx/check_round_trip.py") + "'" + pairs);
    if (check.status == kToolMissing) GTEST_SKIP() << "the round-trip check needs python3 with lxml and python-docx";
    EXPECT_EQ(check.status, 0) << check.output;
}

}  // namespace
}  // namespace tsr::testing
