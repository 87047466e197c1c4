// The program on word-processing packages: cat, info and convert to .txt and .docx, plain and
// password-protected, and the conversions it refuses. lo_package.docx is LibreOffice's package of
// tests/fixtures/docx/lo_package.fodt, its protected copies made by make_protected.py (NOTE).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

namespace tsr::testing {
namespace {

const char* const kDOCXPassword = "p\xC3\xA4ss-W0rd";
const Environment kWithDOCXPassword = {{"TESSARY_PASSWORD", kDOCXPassword}};

std::string docxCliFixture(const std::string& name) { return FixturePath("docx/" + name + ".docx"); }

// lo_package.fodt's body: a heading, paragraphs with notes (their references showing their numbers,
// as LibreOffice's text export shows them), a comment and tracked changes (the inserted words kept,
// the deleted ones left out), a 2 x 2 table.
const char* const kPackageCatText =
    "Package tests\nA first note1 and bold words.\nA second note2 and an endnotei.\nCommented word here.\n"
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
        {{"convert", docx, folder.native("o.xlsx")},
         docx,
         "a word-processing document (DOC or DOCX) converts to .doc, .docx, .txt, .pdf or .png; only a workbook or "
         "comma-separated "
         "text converts to .xlsx"},
        {{"convert", docx, folder.native("o.csv")},
         docx,
         "a word-processing document (DOC or DOCX) converts to .doc, .docx, .txt, .pdf or .png; only a workbook or "
         "comma-separated "
         "text converts to .csv"},
        {{"convert", xlsx, folder.native("o.docx")},
         xlsx,
         "a workbook (XLSX) converts to .xlsx, .xls, .csv, .pdf or .png; only a word-processing document or plain text "
         "converts to "
         ".docx"},
        {{"convert", xlsx, folder.native("o.doc")},
         xlsx,
         "a workbook (XLSX) converts to .xlsx, .xls, .csv, .pdf or .png; only a word-processing document or plain text "
         "converts to "
         ".doc"},
        {{"convert", doc, folder.native("o.xlsx")},
         doc,
         "not a workbook (a word-processing document (DOC): only cat, info and convert to .doc, .docx or .txt "
         "read it)"},
        {{"convert", docxCliFixture("pd_no_main"), folder.native("o.doc")},
         docxCliFixture("pd_no_main"),
         "damaged (not a readable word-processing package)"},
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

// --- between .doc and .docx ---------------------------------------------------------------------

// The LibreOffice .doc fixtures that open without a password.
std::vector<std::string> plainDOCFixtures() {
    std::vector<std::string> names;
    for (const std::string& entry : FolderEntries(FixturePath("doc"))) {
        if (entry.rfind("lo_", 0) != 0 || entry.size() < 5 || entry.compare(entry.size() - 4, 4, ".doc") != 0) continue;
        // Protected, obfuscated, older and deliberately damaged ones are tested on their own.
        bool plain = true;
        for (const char* mark : {"rc4", "cryptoapi", "xor", "older", "nfib", "decrypted", "stale", "unmodelled"})
            plain = plain && entry.find(mark) == std::string::npos;
        if (plain) names.push_back(entry.substr(0, entry.size() - 4));
    }
    return names;
}

// lx_open_field is left out: LibreOffice's own export of the package loses its last line (see
// ConvertToTextEqualsLibreOfficesTextExport), which the .doc has.
const char* const kConvertedDOCXFixtures[] = {"pd_content", "lo_content", "lx_control", "lo_package",
                                              "pd_package", "pd_lists",   "lo_lists",   "pd_story"};

// Text lines less their list labels ("1. ", "a. ", "e) ", "\u2022 ", "o "): a binary document built
// from the model numbers its lists with definitions of its own, whose labels beyond the first level
// read otherwise (a package built from one keeps the binary document's).
std::vector<std::string> withoutListLabels(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        if (line.rfind("\xE2\x80\xA2 ", 0) == 0) {
            line.erase(0, 4);
            continue;
        }
        if (line.rfind("o ", 0) == 0) {
            line.erase(0, 2);
            continue;
        }
        for (const char* end : {". ", ") "}) {
            const size_t at = line.find(end);
            if (at != std::string::npos && at > 0 && at <= 4 &&
                std::all_of(line.begin(), line.begin() + at, ::isalnum)) {
                line.erase(0, at + 2);
                break;
            }
        }
    }
    return lines;
}

// What convert printed on standard error: nothing, or the one line naming what out cannot hold.
void expectNothingOrLosses(const TessaryRun& run, const std::string& out) {
    if (run.err.empty()) return;
    const std::string head = "tessary: " + out + ": not carried over: ";
    EXPECT_EQ(run.err.rfind(head, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

ToolRun runConversionChecker(const std::string& mode, const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string arguments = "'" + FixturePath("docx/check_conversions.py") + "' " + mode;
    for (const auto& [source, saved] : pairs) arguments += " '" + source + "' '" + saved + "'";
    return RunPythonChecker(arguments);
}

// Every .doc fixture converts; LibreOffice and python-docx read the package into the source's
// text less what was left out, and our reader reads it into the text the converted .docx shows.
TEST(TessaryDOCXConversion, DOCFixturesBecomePackagesOtherReadersRead) {
    TemporaryFolder folder;
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::vector<std::string> names = plainDOCFixtures();
    ASSERT_GT(names.size(), 10u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string source = FixturePath("doc/" + name + ".doc");
        const std::string saved = folder.native(name + ".docx");
        const TessaryRun run = RunTessary({"convert", source, saved});
        ASSERT_EQ(run.status, 0) << run.err;
        expectNothingOrLosses(run, saved);
        EXPECT_EQ(ReadFileText(saved).rfind("PK\x03\x04", 0), 0u);
        // Our reader reads the package, and converted to .doc again it reads into the same text.
        const TessaryRun cat = RunTessary({"cat", saved});
        ASSERT_EQ(cat.status, 0) << cat.err;
        const std::string back = folder.native(name + ".docx.doc");
        ASSERT_EQ(RunTessary({"convert", saved, back}).status, 0);
        const std::string textOfPackage = folder.native(name + ".docx.txt");
        const std::string textOfBack = folder.native(name + ".docx.doc.txt");
        ASSERT_EQ(RunTessary({"convert", saved, textOfPackage}).status, 0);
        ASSERT_EQ(RunTessary({"convert", back, textOfBack}).status, 0);
        // lo_8bit's C1 control character U+0081 is not written back into a .doc (noted).
        if (name != "lo_8bit") {
            EXPECT_EQ(withoutListLabels(NormalisedTextLines(ReadFileText(textOfBack))),
                      withoutListLabels(NormalisedTextLines(ReadFileText(textOfPackage))));
        }
        pairs.emplace_back(source, saved);
    }
    const ToolRun check = runConversionChecker("to-docx", pairs);
    if (check.status == kToolMissing) GTEST_SKIP() << "the conversion check needs python3 with lxml and python-docx";
    EXPECT_EQ(check.status, 0) << check.output;
}

// Every .docx fixture converts; catdoc, antiword and LibreOffice read the .doc into the package's
// text less what was left out, and olefile finds its streams.
TEST(TessaryDOCXConversion, PackagesBecomeDOCFilesOtherReadersRead) {
    TemporaryFolder folder;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* name : kConvertedDOCXFixtures) {
        SCOPED_TRACE(name);
        // catdoc 0.95 prints neither the table nor the picture's paragraph of pd_package's .doc,
        // which LibreOffice and antiword read: the checker leaves catdoc out for a ".nocatdoc.doc".
        const std::string saved =
            folder.native(std::string(name) + (std::string(name) == "pd_package" ? ".nocatdoc.doc" : ".doc"));
        const TessaryRun run = RunTessary({"convert", docxCliFixture(name), saved});
        ASSERT_EQ(run.status, 0) << run.err;
        expectNothingOrLosses(run, saved);
        EXPECT_EQ(ReadFileText(saved).rfind("\xD0\xCF\x11\xE0", 0), 0u);
        pairs.emplace_back(docxCliFixture(name), saved);
    }
    const ToolRun check = runConversionChecker("to-doc", pairs);
    if (check.status == kToolMissing) GTEST_SKIP() << "the conversion check needs python3 with olefile and python-docx";
    EXPECT_EQ(check.status, 0) << check.output;
}

// .doc to .docx to .doc and .docx to .doc to .docx: once the first conversion has left out what the
// other format cannot hold, the second way back loses nothing more: the same text, tables and
// pictures, and in the packages the same pictures' bytes and page sizes. (Paragraph and word
// counts are not compared: a package built from pd_content's .doc has one paragraph fewer, and
// lo_drawings' .doc one word more for a drawing's stand-in; noted.)
TEST(TessaryDOCXConversion, RoundTripsKeepTextTablesPicturesAndPages) {
    TemporaryFolder folder;
    // info's counts of the body's sections, tables and pictures.
    const auto bodyCounts = [](const std::string& path) {
        const TessaryRun run = RunTessary({"info", path});
        EXPECT_EQ(run.status, 0) << path << ": " << run.err;
        std::vector<std::string> kept;
        for (const std::string& line : OutputLines(run.out)) {
            for (const char* count : {"sections: ", "tables: ", "pictures: "})
                if (line.rfind(count, 0) == 0) kept.push_back(line);
        }
        return kept;
    };
    const auto text = [&](const std::string& path) {
        const std::string out = path + ".txt";
        EXPECT_EQ(RunTessary({"convert", path, out}).status, 0) << path;
        return NormalisedTextLines(ReadFileText(out));
    };
    std::vector<std::pair<std::string, std::string>> packages;
    const struct {
        std::string source;
        const char* first;
        const char* second;
    } trips[] = {
        {FixturePath("doc/lo_table13.doc"), ".docx", ".doc"},
        {FixturePath("doc/lo_fields.doc"), ".docx", ".doc"},
        {FixturePath("doc/lo_lists.doc"), ".docx", ".doc"},
        {FixturePath("doc/lo_drawings.doc"), ".docx", ".doc"},
        {docxCliFixture("pd_content"), ".doc", ".docx"},
        {docxCliFixture("lo_package"), ".doc", ".docx"},
        {FixturePath("docx/drawings/pd_pictures.docx"), ".doc", ".docx"},
        {FixturePath("docx/drawings/lo_pictures.docx"), ".doc", ".docx"},
    };
    int n = 0;
    for (const auto& trip : trips) {
        SCOPED_TRACE(trip.source);
        const std::string middle = folder.native("trip" + std::to_string(n) + trip.first);
        const std::string last = folder.native("trip" + std::to_string(n++) + trip.first + trip.second);
        ASSERT_EQ(RunTessary({"convert", trip.source, middle}).status, 0);
        const TessaryRun back = RunTessary({"convert", middle, last});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(withoutListLabels(text(last)), withoutListLabels(text(middle)));
        EXPECT_EQ(bodyCounts(last), bodyCounts(middle));
        if (std::string(trip.second) == ".docx") packages.emplace_back(trip.source, last);
    }
    const ToolRun check = runConversionChecker("same-pictures-and-pages", packages);
    if (check.status == kToolMissing) GTEST_SKIP() << "the pictures check needs python3 with python-docx";
    EXPECT_EQ(check.status, 0) << check.output;
}

// info of a .doc and of its .docx conversion agree on what the body holds.
TEST(TessaryDOCXConversion, InfoOfADocumentAndOfItsConversionAgree) {
    TemporaryFolder folder;
    // (Not lo_main_text: the words of its fields' codes, which a .doc counts, are not carried over.)
    for (const char* name : {"lo_paragraphs", "lo_table13", "lo_styles_sections", "lo_lists"}) {
        SCOPED_TRACE(name);
        const std::string source = FixturePath("doc/" + std::string(name) + ".doc");
        const std::string saved = folder.native(std::string(name) + ".docx");
        ASSERT_EQ(RunTessary({"convert", source, saved}).status, 0);
        const TessaryRun doc = RunTessary({"info", source});
        const TessaryRun docx = RunTessary({"info", saved});
        ASSERT_EQ(doc.status, 0) << doc.err;
        ASSERT_EQ(docx.status, 0) << docx.err;
        for (const char* count : {"sections: ", "paragraphs: ", "tables: ", "words: "}) {
            const auto line = [&](const std::string& out) {
                for (const std::string& l : OutputLines(out))
                    if (l.rfind(count, 0) == 0) return l;
                return std::string("(none)");
            };
            EXPECT_EQ(line(docx.out), line(doc.out));
        }
    }
}

// A protected input opens with its password given any way; the output has none and is readable
// by its owner only, while an output of a plain input follows the umask.
TEST(TessaryDOCXConversion, ProtectedInputsConvertToUnprotectedFilesOfTheirOwner) {
    TemporaryFolder folder;
    const std::string docPasswordFile = folder.native("doc.pw");
    WriteFileText(docPasswordFile, "Secret 7\n");
    const std::string docxPasswordFile = folder.native("docx.pw");
    WriteFileText(docxPasswordFile, std::string(kDOCXPassword) + "\n");
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const auto modeOf = [](const std::string& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 0777;
    };
    struct Case {
        std::string input, output;
        std::vector<std::string> options;
        Environment environment;
        std::string plainText;
    };
    // The text each converts to is what the plain copy of the same content converts to.
    const auto convertedText = [&](const std::string& plain, const std::string& name) {
        const std::string out = folder.native(name);
        EXPECT_EQ(RunTessary({"convert", plain, out}).status, 0) << plain;
        return RunTessary({"cat", out}).out;
    };
    const std::string docText = convertedText(FixturePath("doc/lo_paragraphs.doc"), "plain-paragraphs.docx");
    const std::string packageText = convertedText(docxCliFixture("lo_package"), "plain-package.doc");
    const Case cases[] = {
        {FixturePath("doc/lo_rc4_paragraphs.doc"), "a.docx", {}, {{"TESSARY_PASSWORD", "Secret 7"}}, docText},
        {FixturePath("doc/lo_rc4_paragraphs.doc"), "b.docx", {"--password-file", docPasswordFile}, {}, docText},
        {FixturePath("doc/lo_cryptoapi_paragraphs.doc"), "c.docx", {"--password", "Secret 7"}, {}, docText},
        {docxCliFixture("lo-agile-sha512-aes256"), "d.doc", {}, kWithDOCXPassword, packageText},
        {docxCliFixture("lo-standard-aes128"), "e.doc", {"--password-file", docxPasswordFile}, {}, packageText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const std::string out = folder.native(c.output);
        std::vector<std::string> arguments = {"convert", c.input, out};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const TessaryRun run = RunTessary(arguments, c.environment);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(modeOf(out), 0600u & ~mask);
        // Read without any password.
        const TessaryRun info = RunTessary({"info", out});
        ASSERT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find("password protection: none\n"), std::string::npos) << info.out;
        const TessaryRun cat = RunTessary({"cat", out});
        EXPECT_EQ(cat.out, c.plainText);
    }
    const std::string plain = folder.native("plain.docx");
    ASSERT_EQ(RunTessary({"convert", FixturePath("doc/lo_paragraphs.doc"), plain}).status, 0);
    EXPECT_EQ(modeOf(plain), 0666u & ~mask);
    // Without the password, or with a wrong one, nothing is written.
    const std::string refused = folder.native("refused.doc");
    const TessaryRun wrong =
        RunTessary({"convert", docxCliFixture("lo-agile-sha512-aes256"), refused}, {{"TESSARY_PASSWORD", "not it"}});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.err, "tessary: " + docxCliFixture("lo-agile-sha512-aes256") + ": wrong password\n");
    const TessaryRun needed = RunTessary({"convert", FixturePath("doc/lo_rc4_paragraphs.doc"), refused});
    EXPECT_EQ(needed.status, 1);
    EXPECT_EQ(needed.err.rfind("tessary: " + FixturePath("doc/lo_rc4_paragraphs.doc") + ": password needed", 0), 0u)
        << needed.err;
    EXPECT_NE(::access(refused.c_str(), F_OK), 0);
}

// What the target cannot hold is counted in the model and named on one line; the conversion
// succeeds. lo_package.docx has a header, a footer, two footnotes, an endnote, a comment and
// tracked changes; the .doc made from it keeps the header, the footer, the notes and the tracked
// changes, and a package built from that keeps them but not the tracked changes.
TEST(TessaryDOCXConversion, WhatIsNotCarriedOverIsNamedOnOneLine) {
    TemporaryFolder folder;
    const std::string doc = folder.native("package.doc");
    const TessaryRun toDOC = RunTessary({"convert", docxCliFixture("lo_package"), doc});
    ASSERT_EQ(toDOC.status, 0) << toDOC.err;
    EXPECT_EQ(toDOC.err, "tessary: " + doc + ": not carried over: 1 comment\n");
    const std::string docx = folder.native("package.docx");
    const TessaryRun back = RunTessary({"convert", doc, docx});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err, "tessary: " + docx + ": not carried over: 2 tracked changes\n");
    // A .doc with notes, a header and fields keeps its fields' results in the package, not their codes.
    const std::string fields = folder.native("fields.docx");
    const TessaryRun toDOCX = RunTessary({"convert", FixturePath("doc/lo_fields.doc"), fields});
    ASSERT_EQ(toDOCX.status, 0) << toDOCX.err;
    EXPECT_EQ(toDOCX.err, "tessary: " + fields + ": not carried over: 1 comment, 2 field codes\n");
}

// A floating text box of a package becomes a text box of the .doc made from it: its text in the
// text-box story, its shape and anchor at its place (tests/fixtures/wordpages/NOTE,
// vml_textboxes: two 150 x 40 point boxes 30 points below their paragraph, at 0 and 180 points).
// LibreOffice's package of the .doc holds both texts and places, and our own pages of it show
// both texts; standard error names no text box. Before, the .doc held no box at all.
TEST(TessaryDOCXConversion, FloatingTextBoxesBecomeTextBoxesOfTheDOC) {
    TemporaryFolder folder;
    const std::string doc = folder.native("boxes.doc");
    const TessaryRun run = RunTessary({"convert", FixturePath("wordpages/vml_textboxes.docx"), doc});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const char* const texts[] = {"A box with its line", "A box without a line"};
    if (HaveCommand("pdftotext")) {
        const std::string pdf = folder.native("boxes.pdf");
        const TessaryRun pages = RunTessary({"convert", doc, pdf});
        ASSERT_EQ(pages.status, 0) << pages.err;
        const ToolRun words = RunShell("pdftotext '" + pdf + "' - 2>&1");
        ASSERT_EQ(words.status, 0) << words.output;
        for (const char* text : texts) EXPECT_NE(words.output.find(text), std::string::npos) << words.output;
    }
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    const ToolRun export_ =
        RunShell("cd '" + folder.native("") + "' && mkdir -p lo && timeout -k 10 180 soffice --headless --norestore " +
                 "-env:UserInstallation=file://" + folder.native("profile") +
                 " --convert-to 'docx:MS Word 2007 XML' --outdir lo boxes.doc 2>&1");
    ASSERT_EQ(export_.status, 0) << export_.output;
    const ToolRun body = RunShell("unzip -p '" + folder.native("lo/boxes.docx") + "' word/document.xml");
    ASSERT_EQ(body.status, 0) << body.output;
    const std::string& xml = body.output;
    // Each box's text inside a text box's content, after the paragraph its anchor stands in.
    const size_t paragraph = xml.find("The paragraph the boxes float beside.");
    ASSERT_NE(paragraph, std::string::npos) << xml;
    for (const char* text : texts) {
        const size_t at = xml.find(std::string(">") + text + "<");
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_NE(xml.rfind("txbxContent>", at), std::string::npos) << text;
    }
    // Their places in EMU (12,700 a point), within a point: LibreOffice measures the box outside
    // its line, a quarter point each side.
    std::vector<long> offsets;
    for (size_t at = xml.find("<wp:posOffset>"); at != std::string::npos; at = xml.find("<wp:posOffset>", at + 1))
        offsets.push_back(std::stol(xml.substr(at + 14)));
    ASSERT_EQ(offsets.size(), 4u) << xml;
    const long expected[] = {0, 30 * 12700, 180 * 12700, 30 * 12700};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(offsets[i], expected[i], 12700) << "offset " << i;
}

// A paragraph's page flow properties reach the other format (tests/fixtures/docx/NOTE, pd_flow:
// keep with next, keep together, a page break before, each a paragraph's own): our .doc of the
// package and our package of that .doc hold them as python-docx reads the source, and LibreOffice
// reads the two keeps from our .doc and starts a page where the source does. Before, both
// conversions dropped all three, and LibreOffice printed the .doc on one page.
TEST(TessaryDOCXConversion, PageFlowPropertiesReachTheOtherFormat) {
    const auto flow = [](const std::string& path) {
        return RunPythonChecker("'" + FixturePath("docx/flow_dump.py") + "' '" + path + "'");
    };
    const ToolRun source = flow(docxCliFixture("pd_flow"));
    if (source.status == 77) GTEST_SKIP() << source.output;
    ASSERT_EQ(source.status, 0) << source.output;
    ASSERT_EQ(source.output,
              "Kept with the next paragraph keep-with-next\nIts lines kept together keep-together\n"
              "Starts a page page-break-before\nPlain\n");
    TemporaryFolder folder;
    const std::string doc = folder.native("flow.doc"), back = folder.native("back.docx");
    for (const auto& [from, to] : {std::pair{docxCliFixture("pd_flow"), doc}, std::pair{doc, back}}) {
        const TessaryRun run = RunTessary({"convert", from, to});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const ToolRun ours = flow(back);
    ASSERT_EQ(ours.status, 0) << ours.output;
    EXPECT_EQ(ours.output, source.output);
    if (!HaveCommand("soffice") || !HaveCommand("pdftotext")) GTEST_SKIP() << "LibreOffice is not installed";
    for (const char* format : {"docx:MS Word 2007 XML", "pdf"}) {
        const ToolRun export_ = RunShell("cd '" + folder.native("") + "' && mkdir -p lo && timeout -k 10 180 soffice " +
                                         "--headless --norestore -env:UserInstallation=file://" +
                                         folder.native("profile") + " --convert-to '" + format +
                                         "' --outdir lo flow.doc 2>&1");
        ASSERT_EQ(export_.status, 0) << export_.output;
    }
    const ToolRun theirs = flow(folder.native("lo/flow.docx"));
    ASSERT_EQ(theirs.status, 0) << theirs.output;
    EXPECT_NE(theirs.output.find("Kept with the next paragraph keep-with-next\n"), std::string::npos) << theirs.output;
    // LibreOffice ends that paragraph with the page break (python-docx reads it as a line break).
    const size_t together = theirs.output.find("Its lines kept together");
    ASSERT_NE(together, std::string::npos) << theirs.output;
    EXPECT_LT(theirs.output.find(" keep-together\n", together), theirs.output.find("Starts a page")) << theirs.output;
    const std::string pdf = folder.native("lo/flow.pdf");
    const ToolRun first = RunShell("pdftotext -l 1 '" + pdf + "' - 2>&1");
    const ToolRun second = RunShell("pdftotext -f 2 -l 2 '" + pdf + "' - 2>&1");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(first.output.find("Its lines kept together"), std::string::npos) << first.output;
    EXPECT_EQ(first.output.find("Starts a page"), std::string::npos) << first.output;
    EXPECT_NE(second.output.find("Starts a page"), std::string::npos) << second.output;
}

}  // namespace
}  // namespace tsr::testing
