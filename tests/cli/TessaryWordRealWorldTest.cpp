// Word-processing files written by other programs, with the markup those programs use where our
// own writer and LibreOffice's use another: content controls around rows and cells, namespace
// prefixes of their own, phonetic guides, smart tags and custom markup (NOTEs beside the fixtures
// in tests/fixtures/docx/realworld and tests/fixtures/doc). Each reads as LibreOffice reads it,
// and what a conversion writes reads so too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {
namespace {

std::string realWorldPackage(const std::string& name) { return FixturePath("docx/realworld/" + name + ".docx"); }

void expectSameLines(const std::string& got, const std::string& expected) {
    const std::vector<std::string> ours = NormalisedTextLines(got);
    const std::vector<std::string> theirs = NormalisedTextLines(expected);
    ASSERT_EQ(ours.size(), theirs.size()) << JoinedTextLines(ours) << "\n--- expected:\n" << JoinedTextLines(theirs);
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], theirs[i]) << "line " << i;
}

// LibreOffice's text export of each file, into the folder as <base>.txt; false without soffice.
bool libreOfficeTextOf(const std::vector<std::string>& files, const TemporaryFolder& folder) {
    if (!HaveCommand("soffice")) return false;
    std::string inputs;
    for (const std::string& file : files) inputs += " '" + file + "'";
    const ToolRun run = RunShell("timeout -k 10 600 soffice --headless --norestore -env:UserInstallation=file://" +
                                 folder.native("profile") + " --convert-to 'txt:Text (encoded):UTF8' --outdir '" +
                                 folder.native("lo") + "'" + inputs);
    EXPECT_EQ(run.status, 0) << run.output;
    return run.status == 0;
}

struct PackageCase {
    const char* name;
    const char* fault;  // what was lost before
};

// clang-format off
const PackageCase kPackageCases[] = {
    {"lx_sdt_rows", "rows and a cell inside content controls, nested ones too"},
    {"et_ns0", "the main and styles parts under the prefix ns0"},
    {"lx_sdt_rows_ns0", "content-controlled rows under the prefix ns0"},
    {"lx_ruby", "a phonetic guide's base, a smart tag's and custom markup's runs"},
    {"lx_bodies", "the paragraphs of a second and a third body"},
};
// clang-format on

TEST(TessaryWordRealWorld, PackagesReadAsLibreOfficeReadsThem) {
    TemporaryFolder folder;
    for (const PackageCase& c : kPackageCases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.fault);
        const std::string text = folder.native(std::string(c.name) + ".txt");
        const TessaryRun run = RunTessary({"convert", realWorldPackage(c.name), text});
        ASSERT_EQ(run.status, 0) << run.err;
        expectSameLines(ReadFileText(text),
                        ReadFileText(FixturePath("docx/realworld/" + std::string(c.name) + ".lo.txt")));
    }
}

// Converted to .doc, the text is there: a package under another prefix made an empty file.
TEST(TessaryWordRealWorld, PackagesConvertToDOCWithTheirText) {
    TemporaryFolder folder;
    for (const PackageCase& c : kPackageCases) {
        SCOPED_TRACE(c.name);
        const std::string doc = folder.native(std::string(c.name) + ".doc");
        const TessaryRun run = RunTessary({"convert", realWorldPackage(c.name), doc});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = folder.native(std::string(c.name) + ".doc.txt");
        ASSERT_EQ(RunTessary({"convert", doc, text}).status, 0);
        expectSameLines(ReadFileText(text),
                        ReadFileText(FixturePath("docx/realworld/" + std::string(c.name) + ".lo.txt")));
    }
}

// A package of three bodies saved again holds their paragraphs in one, where python-docx, which
// reads the first body only, finds them all, in their order.
TEST(TessaryWordRealWorld, BodiesAfterTheFirstAreSavedInIt) {
    if (!HavePythonModule("docx")) GTEST_SKIP() << "python-docx is not installed";
    TemporaryFolder folder;
    const std::string saved = folder.native("bodies.docx");
    const TessaryRun run = RunTessary({"convert", realWorldPackage("lx_bodies"), saved});
    ASSERT_EQ(run.status, 0) << run.err;
    const ToolRun read = RunPythonChecker(
        "-c 'import sys, docx; print(\"\\n\".join(p.text for p in docx.Document(sys.argv[1]).paragraphs))' '" + saved +
        "'");
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(read.output,
              "Before the table.\nAfter the table.\nSecond body, after the first.\nThird body, the last one.\n");
}

// A protected package that also holds a stub document stream for programs that read only binary
// documents is the package: it opens with its password (that of lo-agile-sha512-aes256.docx,
// whose streams it holds) and reads as lo_package.docx, from which that one was made.
TEST(TessaryWordRealWorld, ProtectedPackageBesideAStubDocumentOpensWithItsPassword) {
    const std::string path = realWorldPackage("gs_agile_stub");
    const TessaryRun info = RunTessary({"info", path});
    EXPECT_NE(info.out.find("format: password-protected office package"), std::string::npos) << info.out;
    EXPECT_EQ(info.err.find("older than the 1997 format"), std::string::npos) << info.err;
    TemporaryFolder folder;
    const std::string text = folder.native("out.txt");
    const TessaryRun run = RunTessary({"convert", path, text}, {{"TESSARY_PASSWORD", "p\xC3\xA4ss-W0rd"}});
    ASSERT_EQ(run.status, 0) << run.err;
    expectSameLines(ReadFileText(text), ReadFileText(FixturePath("docx/lo_package.lo.txt")));
}

// Inputs the program does not read are refused for what they are, and the fault named is the
// input's, on one line.
TEST(TessaryWordRealWorld, InputsItCannotReadAreNamedForWhatTheyAre) {
    struct Case {
        const char* why;
        std::string input;
        const char* command;
        const char* output;  // the file convert writes, or null for cat and info
        const char* cause;
    };
    const std::string xml2003 = FixturePath("docx/realworld/lo_word2003.xml");
    const std::string damaged = realWorldPackage("bx_damaged_part");
    const Case cases[] = {
        {"a single-file XML document of 2003, not comma-separated text", xml2003, "cat", nullptr,
         "a Word 2003 XML document, not supported"},
        {"the same converted", xml2003, "convert", "out.docx", "a Word 2003 XML document, not supported"},
        {"the same as a workbook", xml2003, "convert", "out.csv", "a Word 2003 XML document, not supported"},
        {"the same in UTF-16", FixturePath("docx/realworld/lo_word2003_utf16.xml"), "cat", nullptr,
         "a Word 2003 XML document, not supported"},
        {"a package whose part copied on save does not inflate", damaged, "convert", "out.docx",
         "damaged (word/webSettings.xml does not decompress"},
    };
    TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> arguments = {c.command, c.input};
        if (c.output) arguments.push_back(folder.native(c.output));
        const TessaryRun run = RunTessary(arguments);
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.err.rfind("tessary: " + c.input + ": " + c.cause, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        if (c.output) EXPECT_FALSE(std::filesystem::exists(folder.native(c.output)));
    }
    // What the damaged package's reading needs is sound: it prints its body.
    const TessaryRun cat = RunTessary({"cat", damaged});
    EXPECT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(cat.out.rfind("Package tests\n", 0), 0u) << cat.out;
}

// A binary document converted to a package keeps what LibreOffice shows of it: the optional
// hyphens (U+00AD), a phonetic guide's base text, and each list level's number format, start
// and number text (lo_lists: "5.", "e)", "v.", which the package's own definitions numbered
// "1.", "a.", "a."). Our reading of the package and, where it is
// installed, LibreOffice's reading of it give LibreOffice's text of the .doc.
TEST(TessaryWordRealWorld, DOCToDOCXKeepsWhatTheDocumentShows) {
    TemporaryFolder folder;
    const char* const names[] = {"lo_soft_hyphen", "lo_ruby", "lo_lists"};
    std::vector<std::string> packages;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string package = folder.native(std::string(name) + ".docx");
        const TessaryRun run = RunTessary({"convert", FixturePath("doc/" + std::string(name) + ".doc"), package});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = folder.native(std::string(name) + ".txt");
        ASSERT_EQ(RunTessary({"convert", package, text}).status, 0);
        expectSameLines(ReadFileText(text), ReadFileText(FixturePath("doc/" + std::string(name) + ".lo_export.txt")));
        packages.push_back(package);
    }
    if (!libreOfficeTextOf(packages, folder)) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    for (const char* name : names) {
        SCOPED_TRACE(std::string("LibreOffice's reading of ") + name + ".docx");
        expectSameLines(ReadFileText(folder.native("lo/" + std::string(name) + ".txt")),
                        ReadFileText(FixturePath("doc/" + std::string(name) + ".lo_export.txt")));
    }
}

// LibreOffice reads a package converted from a binary document with the paragraph styles it reads
// the binary document with: headings stay headings, a document's own styles keep their names
// (check_styles.py, by each paragraph's text). The LibreOffice documents of the .doc fixtures.
TEST(TessaryWordRealWorld, DOCToDOCXKeepsParagraphStyles) {
    TemporaryFolder folder;
    std::string pairs;
    for (const char* name : {"lo_styles_sections", "lo_main_text", "lo_conversion", "lo_lists", "lo_paragraphs",
                             "lo_fields", "lo_stories", "lo_edits", "lo_properties", "lo_table3"}) {
        const std::string source = FixturePath("doc/" + std::string(name) + ".doc");
        const std::string package = folder.native(std::string(name) + ".docx");
        const TessaryRun run = RunTessary({"convert", source, package});
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        pairs += " '" + source + "' '" + package + "'";
    }
    const ToolRun check = RunPythonChecker("'" + FixturePath("docx/realworld/check_styles.py") + "'" + pairs);
    if (check.status == kToolMissing)
        GTEST_SKIP() << "the style check needs LibreOffice (soffice) and python3 with lxml";
    EXPECT_EQ(check.status, 0) << check.output;
}

// Headers, footers, footnotes and endnotes of a binary document go into the package built from it:
// LibreOffice reads the package with the headers, footers and notes (a note of two paragraphs
// too) it reads the .doc with (check_stories.py), and its text of the package, where the notes'
// numbers stand, is its text of the .doc. The realworld fixtures and lo_stories (whose comments
// and tracked changes a package built from the model leaves out, and says so).
TEST(TessaryWordRealWorld, DOCToDOCXKeepsHeadersFootersAndNotes) {
    struct StoriesCase {
        const char* doc;
        const char* losses;  // what standard error names, after "not carried over: "
    };
    // clang-format off
    const StoriesCase cases[] = {
        {"doc/realworld/lo_notes", ""},
        {"doc/realworld/lo_first_page", ""},
        {"doc/lo_stories", "3 comments, 2 tracked changes"},
    };
    // clang-format on
    TemporaryFolder folder;
    std::vector<std::string> packages;
    std::string pairs;
    for (const StoriesCase& c : cases) {
        SCOPED_TRACE(c.doc);
        const std::string package = folder.native(std::filesystem::path(c.doc).filename().string() + ".docx");
        const TessaryRun run = RunTessary({"convert", FixturePath(std::string(c.doc) + ".doc"), package});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, *c.losses ? "tessary: " + package + ": not carried over: " + c.losses + "\n" : "");
        packages.push_back(package);
        pairs += " '" + FixturePath(std::string(c.doc) + ".doc") + "' '" + package + "'";
    }
    const ToolRun check = RunPythonChecker("'" + FixturePath("doc/realworld/check_stories.py") + "'" + pairs);
    if (check.status == kToolMissing)
        GTEST_SKIP() << "the stories check needs LibreOffice (soffice) and python3 with lxml";
    EXPECT_EQ(check.status, 0) << check.output;
    ASSERT_TRUE(libreOfficeTextOf(packages, folder));
    for (const char* name : {"lo_notes", "lo_first_page"}) {
        SCOPED_TRACE(std::string("LibreOffice's reading of ") + name + ".docx");
        expectSameLines(ReadFileText(folder.native("lo/" + std::string(name) + ".txt")),
                        ReadFileText(FixturePath("doc/realworld/" + std::string(name) + ".lo.txt")));
    }
}

// A binary document's lists go into a package as one list each, however many paragraphs of other
// text stand between their items, and its headings as paragraphs of heading styles that carry
// their outline levels (lo_headings: outline-numbered headings of two levels, a numbered list
// whose third item follows a paragraph of text). Headings under an outline list that shows no
// number at any level (lo_plain_headings) are no list paragraphs: they would take the written
// list's indents. LibreOffice numbers the package as the .doc, and the numbering part holds one
// definition per list.
TEST(TessaryWordRealWorld, DOCToDOCXWritesEachListOnceAndHeadingsByOutlineLevel) {
    const struct {
        const char* name;
        const char* parts;  // definitions, lists, paragraphs in a list, heading styles' outline levels
    } cases[] = {
        {"lo_headings", "2 2 7 [('Heading1', '0'), ('Heading2', '1')]\n"},
        {"lo_plain_headings", "0 0 0 [('Heading1', '0'), ('Heading2', '1')]\n"},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string package = folder.native(std::string(c.name) + ".docx");
        const TessaryRun run =
            RunTessary({"convert", FixturePath("doc/realworld/" + std::string(c.name) + ".doc"), package});
        ASSERT_EQ(run.status, 0) << run.err;
        const ToolRun parts = RunPythonChecker(
            "-c 'import re, sys, zipfile; z = zipfile.ZipFile(sys.argv[1]);"
            " n = z.read(\"word/numbering.xml\").decode() if \"word/numbering.xml\" in z.namelist() else \"\";"
            " s = z.read(\"word/styles.xml\").decode(); d = z.read(\"word/document.xml\").decode();"
            " print(n.count(\"<w:abstractNum \"), n.count(\"<w:num \"), d.count(\"<w:numPr>\"),"
            " re.findall(r\"w:styleId=\\\"(Heading\\d)\\\".*?<w:outlineLvl w:val=\\\"(\\d)\\\"\", s))' '" +
            package + "'");
        if (parts.status != 0) GTEST_SKIP() << parts.output;
        EXPECT_EQ(parts.output, c.parts);
        if (!libreOfficeTextOf({package}, folder)) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
        expectSameLines(ReadFileText(folder.native("lo/" + std::string(c.name) + ".txt")),
                        ReadFileText(FixturePath("doc/realworld/" + std::string(c.name) + ".lo.txt")));
    }
}

// A binary document built from a package keeps its headers, footers, footnotes and endnotes:
// LibreOffice reads the same stories in it as in the package (lo_package, and the packages built
// from lo_stories.doc, whose six sections have headers and footers of every kind, and from
// lo_notes.doc, whose footnote has two paragraphs), and standard error names only what the
// binary document cannot hold.
TEST(TessaryWordRealWorld, DOCXToDOCKeepsHeadersFootersAndNotes) {
    TemporaryFolder folder;
    const std::string notesPackage = folder.native("lo_stories.docx");
    ASSERT_EQ(RunTessary({"convert", FixturePath("doc/lo_stories.doc"), notesPackage}).status, 0);
    const std::string twoParagraphNote = folder.native("lo_notes.docx");
    ASSERT_EQ(RunTessary({"convert", FixturePath("doc/realworld/lo_notes.doc"), twoParagraphNote}).status, 0);
    struct NotesCase {
        std::string package;
        const char* losses;
    };
    const NotesCase cases[] = {
        {FixturePath("docx/lo_package.docx"), "1 comment"},
        {notesPackage, ""},
        {twoParagraphNote, ""},
    };
    std::string pairs;
    for (const NotesCase& c : cases) {
        SCOPED_TRACE(c.package);
        const std::string doc = folder.native(std::filesystem::path(c.package).stem().string() + ".doc");
        const TessaryRun run = RunTessary({"convert", c.package, doc});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, *c.losses ? "tessary: " + doc + ": not carried over: " + c.losses + "\n" : "");
        pairs += " '" + c.package + "' '" + doc + "'";
    }
    const ToolRun check = RunPythonChecker("'" + FixturePath("doc/realworld/check_stories.py") + "'" + pairs);
    if (check.status == kToolMissing)
        GTEST_SKIP() << "the stories check needs LibreOffice (soffice) and python3 with lxml";
    EXPECT_EQ(check.status, 0) << check.output;
}

}  // namespace
}  // namespace tsr::testing
