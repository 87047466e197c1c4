// tessary on plain-text documents: cat, info, convert to .txt and .doc, and the failures a new user
// meets first. The inputs are the iconv-written files of tests/fixtures/text.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

std::string textCliFixture(const std::string& name) { return FixturePath("text/" + name); }

// The text with every CR LF, CR or LF made one LF, a UTF-8 mark dropped and one final LF.
std::string normalisedTextLines(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines += text[i];
        }
    }
    if (!lines.empty() && lines.back() != '\n') lines += '\n';
    return lines;
}

TEST(TessaryText, CatPrintsTheParagraphsAsUTF8Lines) {
    for (const char* name : {"greek-utf16be-cr", "cjk-utf8mark-crlf", "latin-iso8859-odd-lf"}) {
        SCOPED_TRACE(name);
        const TessaryRun run = RunTessary({"cat", textCliFixture(std::string(name) + ".txt")});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // iconv's reading, each line ended by LF; a final CR LF is a last, empty paragraph.
        std::string expected = normalisedTextLines(ReadFileText(textCliFixture(std::string(name) + ".utf8")));
        if (std::string(name) == "cjk-utf8mark-crlf") expected += '\n';
        EXPECT_EQ(run.out, expected);
    }
}

TEST(TessaryText, InfoCountsParagraphsAndCharactersAndNamesTheSaveForm) {
    struct InfoCase {
        const char* fixture;
        const char* counts;
    };
    const InfoCase cases[] = {
        {"latin-utf16le-crlf.txt", "paragraphs: 6\ncharacters: 81 (line breaks not counted)\nsaved as: 8-bit text"},
        {"cjk-utf8-cr.txt", "paragraphs: 4\ncharacters: 16 (line breaks not counted)\nsaved as: UTF-16"},
    };
    for (const InfoCase& c : cases) {
        const TessaryRun run = RunTessary({"info", textCliFixture(c.fixture)});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("format: plain text (.txt)\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.counts), std::string::npos) << run.out;
    }
}

TEST(TessaryText, ConvertToTextWritesTheExportForm) {
    TemporaryFolder folder;
    for (const char* name : {"latin-utf8-lf", "greek-utf8mark-lf", "latin-iso8859-crlf"}) {
        SCOPED_TRACE(name);
        const std::string out = folder.native(std::string(name) + ".txt");
        const TessaryRun run = RunTessary({"convert", textCliFixture(std::string(name) + ".txt"), out});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadFileBytes(out), ReadFileBytes(textCliFixture(std::string(name) + ".export")));
    }
}

// The .doc we write reads as the text's lines in LibreOffice, catdoc and our own reader, and its
// conversion back to .txt is the source's text.
TEST(TessaryText, ConvertToDocReadsBackInOtherReaders) {
    TemporaryFolder folder;
    const std::string name = "greek-utf16le-crlf";
    const std::string doc = folder.native("notes.doc");
    const TessaryRun convert = RunTessary({"convert", textCliFixture(name + ".txt"), doc});
    ASSERT_EQ(convert.status, 0) << convert.err;
    const std::string lines = normalisedTextLines(ReadFileText(textCliFixture(name + ".utf8")));
    const std::string back = folder.native("back.txt");
    const TessaryRun toText = RunTessary({"convert", doc, back});
    ASSERT_EQ(toText.status, 0) << toText.err;
    EXPECT_EQ(normalisedTextLines(ReadFileText(back)), lines);
    const TessaryRun cat = RunTessary({"cat", doc});
    EXPECT_EQ(cat.out, lines);

    if (HaveCommand("catdoc")) {
        const ToolRun catdoc = RunShell("catdoc -w -d utf-8 '" + doc + "'");
        EXPECT_EQ(catdoc.status, 0) << catdoc.output;
        // catdoc leaves empty paragraphs out, of LibreOffice's own documents too.
        std::string withoutEmpty = lines;
        for (size_t at; (at = withoutEmpty.find("\n\n")) != std::string::npos;) withoutEmpty.erase(at, 1);
        EXPECT_EQ(normalisedTextLines(catdoc.output), withoutEmpty);
    } else {
        std::printf("catdoc is not installed: its reading is not compared\n");
    }
    if (HaveCommand("soffice")) {
        const ToolRun lo =
            RunShell("cd '" + folder.native("") + "' && timeout -k 10 600 soffice --headless --norestore " +
                     "-env:UserInstallation=file://" + folder.native("profile") +
                     " --convert-to 'txt:Text (encoded):UTF8,LF,,' --outdir lo notes.doc");
        EXPECT_EQ(lo.status, 0) << lo.output;
        EXPECT_EQ(normalisedTextLines(ReadFileText(folder.native("lo/notes.txt"))), lines);
    } else {
        std::printf("LibreOffice is not installed: its reading is not compared\n");
    }
}

TEST(TessaryText, FailuresANewUserMeets) {
    TemporaryFolder folder;
    folder.write("empty.txt", std::string());
    folder.write("mark.txt", std::vector<uint8_t>{0xFF, 0xFE});
    ::mkdir(folder.native("folder.txt").c_str(), 0755);
    ::mkdir(folder.native("folder.docx").c_str(), 0755);
    ::mkdir(folder.native("locked").c_str(), 0555);
    const std::string source = textCliFixture("latin-utf8-lf.txt");

    // An empty file is an empty document; the mark alone one empty paragraph.
    TessaryRun run = RunTessary({"cat", folder.native("empty.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    run = RunTessary({"info", folder.native("empty.txt")});
    EXPECT_NE(run.out.find("paragraphs: 0\n"), std::string::npos) << run.out;
    run = RunTessary({"convert", folder.native("mark.txt"), folder.native("mark-out.txt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(folder.read("mark-out.txt"), "");
    run = RunTessary({"cat", folder.native("mark.txt")});
    EXPECT_EQ(run.out, "\n");

    struct FailureCase {
        std::vector<std::string> arguments;
        std::string message;
    };
    const bool root = ::geteuid() == 0;
    std::vector<FailureCase> cases = {
        {{"cat", folder.native("absent.txt")}, folder.native("absent.txt") + ": not found"},
        {{"cat", folder.native("folder.txt")}, folder.native("folder.txt") + ": cannot be read (a folder, not a file)"},
        {{"convert", folder.native("folder.txt"), folder.native("x.txt")},
         folder.native("folder.txt") + ": cannot be read (a folder, not a file)"},
        {{"convert", source, folder.native("missing/out.txt")},
         folder.native("missing/out.txt") + ": cannot be written: its folder does not exist"},
        {{"convert", source, folder.native("folder.txt")},
         folder.native("folder.txt") + ": cannot be written: it is a folder"},
        {{"convert", source, folder.native("book.xlsx")},
         source + ": a plain-text document (.txt): it converts to .txt, .doc or .docx only"},
        {{"convert", source, folder.native("missing/out.docx")},
         folder.native("missing/out.docx") + ": cannot be written: its folder does not exist"},
        {{"convert", source, folder.native("folder.docx")},
         folder.native("folder.docx") + ": cannot be written: it is a folder"},
    };
    // The superuser writes anywhere: a locked folder stops only other users.
    if (!root)
        cases.push_back(
            {{"convert", source, folder.native("locked/out.doc")},
             folder.native("locked/out.doc") + ": cannot be written: no permission to write in its folder"});
    if (!root)
        cases.push_back(
            {{"convert", source, folder.native("locked/out.docx")},
             folder.native("locked/out.docx") + ": cannot be written: no permission to write in its folder"});
    for (const FailureCase& c : cases) {
        const TessaryRun failed = RunTessary(c.arguments);
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        EXPECT_EQ(failed.status, 1);
        EXPECT_EQ(failed.err.rfind("tessary: " + c.message, 0), 0u) << failed.err;
        EXPECT_EQ(failed.err.find('\n'), failed.err.size() - 1) << failed.err;
    }
}

}  // namespace
}  // namespace tsr::testing
