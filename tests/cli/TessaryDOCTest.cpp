#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"

namespace {

// Text with the labels a reader sees before list paragraphs ("    5. ", "    • ") taken out, for
// comparing with text that has none (catdoc's, the read tests' expected texts: their NOTE).
std::string withoutListLabels(const std::string& text) {
    static const std::regex label("^ {4,}(?:\\S+[.)]|\xE2\x80\xA2|\xE2\x97\xA6|\xEF\x82\xB7) ");
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool ended = end != std::string::npos;
        if (!ended) end = text.size();
        out += std::regex_replace(text.substr(start, end - start), label, "", std::regex_constants::format_first_only);
        if (ended) out += '\n';
        start = end + 1;
    }
    return out;
}

std::string docCliFixture(const std::string& name) { return tsr::testing::FixturePath("doc/" + name + ".doc"); }

// A compound file whose WordDocument stream is only the head of an information block of the 1997
// format: its identifier and version number, then zeros.
bool writeDocWithShortWordStream(const std::string& path) {
    uint8_t word[64] = {0xEC, 0xA5, 0xC1, 0x00};
    tsr::ErrorOb error;
    return tsr::CompoundFileHelper::WriteDataToCompoundFile(tsr::String::createFromUTF8(path).get(), 2, word,
                                                            sizeof word, tsr::String::literal(u"WordDocument").get(),
                                                            &error);
}

}  // namespace

// Copies of lo_paragraphs.doc that LibreOffice and antiword read as it (make_fib_variants.py): one
// whose version number is 0x00C0, one whose kept-only tables' pairs point past the table stream.
// Each prints, converts and saves as the original does.
TEST(TessaryDOC, InformationBlocksOtherReadersAcceptRead) {
    const tsr::testing::TessaryRun original = tsr::testing::RunTessary({"cat", docCliFixture("lo_paragraphs")});
    ASSERT_EQ(original.status, 0) << original.err;
    tsr::testing::TemporaryFolder folder;
    for (const char* name : {"lo_nfib_c0", "lo_stale_pairs"}) {
        SCOPED_TRACE(name);
        const tsr::testing::TessaryRun cat = tsr::testing::RunTessary({"cat", docCliFixture(name)});
        EXPECT_EQ(cat.status, 0) << cat.err;
        EXPECT_EQ(cat.out, original.out);
        const std::string saved = folder.native(std::string(name) + ".doc");
        const tsr::testing::TessaryRun convert = tsr::testing::RunTessary({"convert", docCliFixture(name), saved});
        ASSERT_EQ(convert.status, 0) << convert.err;
        const tsr::testing::TessaryRun again = tsr::testing::RunTessary({"cat", saved});
        EXPECT_EQ(again.out, original.out);
    }
}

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

// What the main text holds, counted from the file: a table's cells are paragraphs of their own and
// its rows make one table; notes, comments and pictures are counted by their anchors.
TEST(TessaryDOC, InfoCountsWhatTheMainTextHolds) {
    struct CountsCase {
        const char* fixture;
        const char* counts;
    };
    const CountsCase cases[] = {
        // "Before the table." / six cells "r.c" / "After the table.": the word count counts the
        // text as a save writes it, where cell and row marks are characters that join words, so
        // the table and the word after it make two words: 6 words; 47 letters and 8 marks are
        // 55 characters, with the 4 spaces and the 2 paragraph marks 61.
        {"lo_table3",
         "sections: 1\nparagraphs: 8\ntables: 1\npictures: 0 (inline 0, floating drawings 0)\n"
         "notes: 0 (footnotes 0, endnotes 0)\ncomments: 0\nwords: 6\ncharacters: 55 (61 with spaces)\n"},
        // Five paragraphs, the third ended by the section mark; a footnote.
        {"lo_edits", "sections: 2\nparagraphs: 5\ntables: 0\n"},
        {"lo_edits", "notes: 1 (footnotes 1, endnotes 0)\n"},
        // Two tables, the second of two rows.
        {"lo_properties", "tables: 2\n"},
        {"lo_fields", "comments: 1\n"},
    };
    for (const CountsCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const tsr::testing::TessaryRun run = tsr::testing::RunTessary({"info", docCliFixture(c.fixture)});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.counts), std::string::npos) << run.out;
    }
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
    // A text file has one line per paragraph: each cell's, in reading order, where cat
    // separates a row's cells by tabs.
    const std::string table = folder.native("lo_table3.txt");
    ASSERT_EQ(tsr::testing::RunTessary({"convert", docCliFixture("lo_table3"), table}).status, 0);
    EXPECT_EQ(tsr::testing::ReadFileText(table), "Before the table.\n0.0\n0.1\n0.2\n1.0\n1.1\n1.2\nAfter the table.\n");
    // A footnote's reference shows its number, as a reader sees it; cat leaves it out.
    const std::string noted = folder.native("lo_edits.txt");
    ASSERT_EQ(tsr::testing::RunTessary({"convert", docCliFixture("lo_edits"), noted}).status, 0);
    EXPECT_NE(tsr::testing::ReadFileText(noted).find("\nA note here1 and more.\nThe second section.\n"),
              std::string::npos)
        << tsr::testing::ReadFileText(noted);
}

// A protected document saved again stays protected with the password it was opened with (RC4
// CryptoAPI input is saved with RC4), and only its owner may read the file; its text file, which
// has no protection, is owner-only too.
TEST(TessaryDOC, ConvertOfAProtectedDocumentKeepsItsPasswordAndIsOwnerOnly) {
    tsr::testing::TemporaryFolder folder;
    for (const char* name : {"lo_rc4_paragraphs", "lo_cryptoapi_paragraphs"}) {
        SCOPED_TRACE(name);
        const std::string saved = folder.native(std::string(name) + ".doc");
        const tsr::testing::TessaryRun convert =
            tsr::testing::RunTessary({"convert", docCliFixture(name), saved}, {{"TESSARY_PASSWORD", "Secret 7"}});
        ASSERT_EQ(convert.status, 0) << convert.err;
        struct stat info {};
        ASSERT_EQ(::stat(saved.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0077, 0u);
        const tsr::testing::TessaryRun information = tsr::testing::RunTessary({"info", saved});
        EXPECT_NE(information.out.find("password protection: RC4\n"), std::string::npos) << information.out;
        EXPECT_EQ(information.status, 1);
        EXPECT_NE(information.err.find("password needed"), std::string::npos) << information.err;
        const tsr::testing::TessaryRun wrong =
            tsr::testing::RunTessary({"cat", saved}, {{"TESSARY_PASSWORD", "Secret 8"}});
        EXPECT_EQ(wrong.status, 1);
        EXPECT_NE(wrong.err.find("wrong password"), std::string::npos) << wrong.err;
        const tsr::testing::TessaryRun cat =
            tsr::testing::RunTessary({"cat", saved}, {{"TESSARY_PASSWORD", "Secret 7"}});
        EXPECT_EQ(cat.status, 0) << cat.err;
        EXPECT_NE(cat.out.find("Centred text.\n"), std::string::npos) << cat.out;

        const std::string text = folder.native(std::string(name) + ".txt");
        ASSERT_EQ(
            tsr::testing::RunTessary({"convert", docCliFixture(name), text}, {{"TESSARY_PASSWORD", "Secret 7"}}).status,
            0);
        ASSERT_EQ(::stat(text.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0077, 0u);
        EXPECT_NE(tsr::testing::ReadFileText(text).find("Centred text.\n"), std::string::npos);
    }

    const tsr::testing::TessaryRun without =
        tsr::testing::RunTessary({"convert", docCliFixture("lo_rc4_paragraphs"), folder.native("no.doc")});
    EXPECT_EQ(without.status, 1);
    EXPECT_NE(without.err.find("password needed"), std::string::npos) << without.err;
    EXPECT_FALSE(std::filesystem::exists(folder.native("no.doc")));
}

// What cannot be converted, printed or shown is named with its cause in one line, and an earlier
// OUT stays.
TEST(TessaryDOC, ConvertToDocFailuresNameTheFile) {
    tsr::testing::TemporaryFolder folder;
    const std::string csv = folder.native("book.csv");
    tsr::testing::WriteFileText(csv, "a,b\n");
    const std::string folderTarget = folder.native("taken.doc");
    std::filesystem::create_directory(folderTarget);
    const std::string kept = folder.native("kept.doc");
    tsr::testing::WriteFileText(kept, "earlier");
    // A compound file whose WordDocument stream has been cut to its first bytes.
    const std::string damaged = folder.native("cut.doc");
    ASSERT_TRUE(writeDocWithShortWordStream(damaged));
    const std::string kOlder =
        "unsupported: a word-processing document (DOC) older than the 1997 format (version number 101)";
    const std::string kNoWorkbook =
        "not a workbook (a word-processing document (DOC): only cat, info and convert to .doc, .docx or .txt read "
        "it)";
    const std::string kNeeded =
        "password needed (give it with --password-file F, TESSARY_PASSWORD or at the prompt on a terminal)";
    // A word processor's file of before 1997 is no compound file: the second Windows version's
    // identifier and version number 45, then zeros; another word processor's file, by its own
    // identifier, is none of ours at all.
    const std::string wordTwo = folder.native("word2.doc");
    const std::string otherWriter = folder.native("other.doc");
    {
        std::string head("\xDB\xA5\x2D\x00", 4);
        tsr::testing::WriteFileText(wordTwo, head + std::string(508, '\0'));
        tsr::testing::WriteFileText(otherWriter,
                                    std::string("\xFFWPC\x10\x00\x00\x00\x01\x0A", 10) + std::string(502, '\0'));
    }
    const std::string kWordTwo = "unsupported: a word-processing file in a format older than 1997 (version number 45)";
    const std::string kNotOffice =
        "not an office document (neither a workbook, comma-separated text, a word-processing document nor a "
        "metafile)";
    struct Case {
        std::vector<std::string> arguments;
        std::string file;
        std::string cause;
    };
    const Case cases[] = {
        {{"convert", csv, folder.native("o.doc")},
         csv,
         "comma-separated text (CSV) converts to .xlsx, .xls, .csv, .pdf or .png; only a word-processing document or "
         "plain text "
         "converts to .doc"},
        {{"convert", csv, folder.native("o.txt")},
         csv,
         "comma-separated text (CSV) converts to .xlsx, .xls, .csv, .pdf or .png; only a word-processing document, a "
         "presentation "
         "or plain text converts to .txt"},
        {{"convert", csv, folder.native("o.docx")},
         csv,
         "comma-separated text (CSV) converts to .xlsx, .xls, .csv, .pdf or .png; only a word-processing document or "
         "plain text "
         "converts to .docx"},
        {{"convert", docCliFixture("lo_xor_paragraphs"), folder.native("o.docx")},
         docCliFixture("lo_xor_paragraphs"),
         "unsupported password protection (XOR obfuscation)"},
        {{"convert", docCliFixture("lo_rc4_paragraphs"), folder.native("o.docx")},
         docCliFixture("lo_rc4_paragraphs"),
         kNeeded},
        {{"convert", folder.native("missing.doc"), folder.native("o.doc")}, folder.native("missing.doc"), "not found"},
        {{"convert", docCliFixture("lo_table3"), folderTarget}, folderTarget, "cannot be written: it is a folder"},
        {{"convert", docCliFixture("lo_xor_paragraphs"), kept},
         docCliFixture("lo_xor_paragraphs"),
         "unsupported password protection (XOR obfuscation)"},
        {{"convert", docCliFixture("lo_older_nfib"), kept}, docCliFixture("lo_older_nfib"), kOlder},
        {{"convert", docCliFixture("lo_older_nfib"), folder.native("o.txt")}, docCliFixture("lo_older_nfib"), kOlder},
        {{"cat", docCliFixture("lo_older_nfib")}, docCliFixture("lo_older_nfib"), kOlder},
        {{"info", docCliFixture("lo_older_nfib")}, docCliFixture("lo_older_nfib"), kOlder},
        {{"convert", docCliFixture("lo_older_nfib"), folder.native("o.csv")}, docCliFixture("lo_older_nfib"), kOlder},
        {{"convert", docCliFixture("lo_table3"), folder.native("o.xlsx")}, docCliFixture("lo_table3"), kNoWorkbook},
        {{"convert", docCliFixture("lo_table3"), folder.native("o.xls")}, docCliFixture("lo_table3"), kNoWorkbook},
        {{"convert", docCliFixture("lo_table3"), folder.native("o.csv")}, docCliFixture("lo_table3"), kNoWorkbook},
        {{"convert", docCliFixture("lo_rc4_paragraphs"), kept}, docCliFixture("lo_rc4_paragraphs"), kNeeded},
        {{"cat", docCliFixture("lo_rc4_paragraphs")}, docCliFixture("lo_rc4_paragraphs"), kNeeded},
        {{"convert", docCliFixture("lo_table3"), folder.native("no/such/folder/o.txt")},
         folder.native("no/such/folder/o.txt"),
         "cannot be written: its folder does not exist"},
        {{"convert", damaged, folder.native("o.txt")},
         damaged,
         "damaged (not a readable word-processing document: the file has no table stream)"},
        {{"cat", wordTwo}, wordTwo, kWordTwo},
        {{"info", wordTwo}, wordTwo, kWordTwo},
        {{"convert", wordTwo, folder.native("o.txt")}, wordTwo, kWordTwo},
        {{"cat", otherWriter}, otherWriter, kNotOffice},
        {{"info", otherWriter}, otherWriter, kNotOffice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1] + (c.arguments.size() > 2 ? " -> " + c.arguments[2] : ""));
        const tsr::testing::TessaryRun run = tsr::testing::RunTessary(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(run.err, "tessary: " + c.file + ": " + c.cause + "\n");
    }
    EXPECT_EQ(tsr::testing::ReadFileText(kept), "earlier");
}

namespace {

// The unencrypted documents of the DOC fixtures, which LibreOffice reads too. catdoc reads the
// main text differently where a document holds pictures (it drops the text beside them), field
// instructions (it prints them), notes and headers (it appends their text), a byte the code page
// leaves unassigned, or the pieces of a fast save (it prints them in file order): those are not
// compared with catdoc.
struct DocOracleFixture {
    const char* name;
    bool catdocReadsAlike;
};
const DocOracleFixture kDocOracleFixtures[] = {
    {"lo_8bit", false},
    {"lo_conversion", true},
    {"lo_drawings", false},
    {"lo_edits", false},
    {"lo_edits76", true},
    {"lo_edits_drawing", false},
    {"lo_edits_review", false},
    {"lo_fields", false},
    {"lo_fonts_bookmarks", true},
    {"lo_lists", true},
    {"lo_out_of_order", false},
    {"lo_paragraphs", true},
    {"lo_properties", true},
    {"lo_styles_sections", true},
    {"lo_table13", true},
    {"lo_table3", true},
    {"lo_rc4_paragraphs.decrypted", true},
};

}  // namespace

// convert to .txt writes what LibreOffice's own text export writes, line for line once white
// space is normalised, list labels included. catdoc, a second opinion, gives the same words in the
// same order as cat once cat's list labels, which catdoc does not print, are taken out; and cat's
// words, labels included, are LibreOffice's.
TEST(TessaryDOC, ConvertToTextEqualsLibreOfficeAndCatdoc) {
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    tsr::testing::TemporaryFolder folder;
    std::string inputs;
    for (const DocOracleFixture& fixture : kDocOracleFixtures) inputs += " '" + docCliFixture(fixture.name) + "'";
    const tsr::testing::ToolRun export_ = tsr::testing::RunShell(
        "timeout -k 10 600 soffice --headless --norestore -env:UserInstallation=file://" + folder.native("profile") +
        " --convert-to 'txt:Text (encoded):UTF8' --outdir '" + folder.native("lo") + "'" + inputs);
    ASSERT_EQ(export_.status, 0) << export_.output;
    const bool haveCatdoc = tsr::testing::HaveCommand("catdoc");
    for (const DocOracleFixture& fixture : kDocOracleFixtures) {
        const std::string name = fixture.name;
        SCOPED_TRACE(name);
        const std::string ours = folder.native(name + ".txt");
        const tsr::testing::TessaryRun run = tsr::testing::RunTessary({"convert", docCliFixture(name), ours});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> got = tsr::testing::NormalisedTextLines(tsr::testing::ReadFileText(ours));
        const std::vector<std::string> expected =
            tsr::testing::NormalisedTextLines(tsr::testing::ReadFileText(folder.native("lo/" + name + ".txt")));
        ASSERT_EQ(got.size(), expected.size()) << tsr::testing::JoinedTextLines(got) << "\n"
                                               << tsr::testing::JoinedTextLines(expected);
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i;
        const tsr::testing::TessaryRun cat = tsr::testing::RunTessary({"cat", docCliFixture(name)});
        ASSERT_EQ(cat.status, 0) << cat.err;
        EXPECT_EQ(tsr::testing::JoinedTextLines(tsr::testing::NormalisedTextLines(cat.out)),
                  tsr::testing::JoinedTextLines(expected));
        if (!haveCatdoc || !fixture.catdocReadsAlike) continue;
        const tsr::testing::ToolRun catdoc = tsr::testing::RunShell("catdoc -d utf-8 -w '" + docCliFixture(name) + "'");
        ASSERT_EQ(catdoc.status, 0) << catdoc.output;
        EXPECT_EQ(tsr::testing::JoinedTextLines(tsr::testing::NormalisedTextLines(withoutListLabels(cat.out))),
                  tsr::testing::JoinedTextLines(tsr::testing::NormalisedTextLines(catdoc.output)));
    }
    if (!haveCatdoc) std::printf("catdoc is not installed: the second opinion was skipped\n");
}

// The text of documents written by another program as LibreOffice's text export gives it
// (<name>.lo_export.txt beside the fixtures, tests/fixtures/doc/NOTE): convert to .txt writes it
// byte for byte, list labels and note numbers included; cat prints the same where neither occurs.
// The optional hyphen is U+00AD, a phonetic guide shows its base text, a document with tracked
// changes reads with them applied, and one that incremental saves left reads through its pieces.
TEST(TessaryDOC, TextAsAReaderOfTheDocumentSeesIt) {
    struct Case {
        const char* name;
        bool catAlike;  // no list labels or note numbers, which cat leaves out
    };
    const Case cases[] = {
        {"lo_soft_hyphen", true}, {"lo_ruby", true},        {"lo_tracked", true}, {"lo_fast_saved", true},
        {"lo_lists", false},      {"lo_conversion", false}, {"lo_edits", false},
    };
    tsr::testing::TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected =
            tsr::testing::ReadFileText(tsr::testing::FixturePath(std::string("doc/") + c.name + ".lo_export.txt"));
        const std::string out = folder.native(std::string(c.name) + ".txt");
        const tsr::testing::TessaryRun run = tsr::testing::RunTessary({"convert", docCliFixture(c.name), out});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(tsr::testing::ReadFileText(out), expected);
        const tsr::testing::TessaryRun cat = tsr::testing::RunTessary({"cat", docCliFixture(c.name)});
        ASSERT_EQ(cat.status, 0) << cat.err;
        if (c.catAlike) {
            EXPECT_EQ(cat.out, expected);
        }
    }
}

namespace {

// LibreOffice's documents with one formatting table damaged (make_damaged_tables.py), the text
// they hold, and what the program names as read without.
struct DamagedTableCase {
    const char* name;
    const char* text;  // the fixture whose cat output the damaged copy's must equal
    const char* without;
};
const DamagedTableCase kDamagedTables[] = {
    {"damaged_list_overrides", "doc/lo_lists.expected.txt",
     "damaged, read without its list tables (every list as plain paragraphs)"},
    {"damaged_style_exception", "doc/lo_styles_sections.expected.txt",
     "damaged, read without the formatting of 1 style"},
    {"damaged_style_sheet", "doc/lo_styles_sections.expected.txt",
     "damaged, read without its style sheet (every paragraph in the default style)"},
    // Not damaged: a style sheet at an odd offset, which the format allows.
    {"odd_style_sheet", "doc/lo_styles_sections.expected.txt", nullptr},
};

}  // namespace

// A document whose list tables, style sheet or a style's formatting are damaged is read without
// them, the text whole, and the program says what it left out; a save of it holds the same text
// and names nothing of the damage, which the save does not carry.
TEST(TessaryDOC, ADamagedFormattingTableIsLeftOutAndTheTextRead) {
    tsr::testing::TemporaryFolder folder;
    for (const DamagedTableCase& c : kDamagedTables) {
        SCOPED_TRACE(c.name);
        const std::string in = docCliFixture(c.name);
        const std::string said = c.without ? "tessary: " + in + ": " + c.without + "\n" : std::string();
        const std::string text = tsr::testing::ReadFileText(tsr::testing::FixturePath(c.text));
        const tsr::testing::TessaryRun cat = tsr::testing::RunTessary({"cat", in});
        EXPECT_EQ(cat.status, 0) << cat.err;
        EXPECT_EQ(withoutListLabels(cat.out), text);
        EXPECT_EQ(cat.err, said);
        const std::string saved = folder.native(std::string(c.name) + ".doc");
        const tsr::testing::TessaryRun convert = tsr::testing::RunTessary({"convert", in, saved});
        ASSERT_EQ(convert.status, 0) << convert.err;
        EXPECT_EQ(convert.err, said);
        const tsr::testing::TessaryRun again = tsr::testing::RunTessary({"cat", saved});
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(withoutListLabels(again.out), text);
        EXPECT_EQ(again.err, "");
    }
}

// LibreOffice opens the saves of those documents and reads in them what ours reads: the list
// paragraphs without labels where the lists or the styles were left out (the fixture's lists
// come from its list styles), the lists of the others.
TEST(TessaryDOC, ASavedDamagedDocumentReadsInLibreOfficeAsInOurs) {
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    tsr::testing::TemporaryFolder folder;
    std::string saves;
    for (const DamagedTableCase& c : kDamagedTables) {
        const std::string saved = folder.native(std::string(c.name) + ".doc");
        const tsr::testing::TessaryRun convert = tsr::testing::RunTessary({"convert", docCliFixture(c.name), saved});
        ASSERT_EQ(convert.status, 0) << convert.err;
        saves += " '" + saved + "'";
    }
    const tsr::testing::ToolRun export_ = tsr::testing::RunShell(
        "timeout -k 10 600 soffice --headless --norestore -env:UserInstallation=file://" + folder.native("profile") +
        " --convert-to 'txt:Text (encoded):UTF8' --outdir '" + folder.native("lo") + "'" + saves);
    ASSERT_EQ(export_.status, 0) << export_.output;
    for (const DamagedTableCase& c : kDamagedTables) {
        const std::string name = c.name;
        SCOPED_TRACE(name);
        const std::string ours = folder.native(name + ".txt");
        const tsr::testing::TessaryRun run = tsr::testing::RunTessary({"convert", docCliFixture(name), ours});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(tsr::testing::JoinedTextLines(tsr::testing::NormalisedTextLines(tsr::testing::ReadFileText(ours))),
                  tsr::testing::JoinedTextLines(tsr::testing::NormalisedTextLines(
                      tsr::testing::ReadFileText(folder.native("lo/" + name + ".txt")))));
    }
}
