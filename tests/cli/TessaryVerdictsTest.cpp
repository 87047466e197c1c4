// One verdict per file: an input that no command reads is refused by info, cat and convert to
// every output with the same line, the reader's cause in words, and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/Files.h"

using namespace tsr::testing;

TEST(TessaryVerdicts, EveryCommandGivesADamagedOrOlderInputTheSameCause) {
    TemporaryFolder folder;
    // A word processor's file of before 1997: the second Windows version's identifier and version
    // number 45, then zeros.
    const std::string wordTwo = folder.native("word2.doc");
    WriteFileText(wordTwo, std::string("\xDB\xA5\x2D\x00", 4) + std::string(508, '\0'));
    const std::vector<std::string> everyOutput = {".txt", ".pdf", ".png", ".doc", ".docx", ".xlsx", ".csv"};
    std::vector<std::string> everyDeckOutput = everyOutput;
    everyDeckOutput.insert(everyDeckOutput.end(), {".pptx", ".ppt"});
    struct Case {
        std::string input;
        std::string cause;
        std::vector<std::string> outputs;
    };
    const Case cases[] = {
        {FixturePath("cli/verdicts/no-zip64-size.docx"),
         "damaged: word/document.xml has no ZIP64 size in its local header", everyOutput},
        {FixturePath("cli/verdicts/no-zip64-size.pptx"),
         "damaged: ppt/presentation.xml has no ZIP64 size in its local header", everyOutput},
        {wordTwo, "unsupported: a word-processing file in a format older than 1997 (version number 45)", everyOutput},
        {FixturePath("docx/realworld/lo_word2003.xml"), "a Word 2003 XML document, not supported", everyOutput},
        // Presentations are read before they are refused for an output they do not convert to: a
        // slide show whose records do not all read, a package with a part that does not inflate,
        // a protected deck without its password.
        {FixturePath("pptx/realworld/lost_slide.ppt"), "damaged: part of the file could not be read", everyDeckOutput},
        {FixturePath("pptx/realworld/damaged_theme.pptx"),
         "damaged: ppt/theme/theme1.xml does not decompress (less data than the declared size)", everyDeckOutput},
        {FixturePath("pptx/lo_deck-agile-sha512-aes256.pptx"),
         "password needed (give it with --password-file F, TESSARY_PASSWORD or at the prompt on a terminal)",
         everyDeckOutput},
        // A protected package whose encryption information is damaged, by a name that does not say
        // what it holds (before, only .xlsx and .csv said why; the rest refused it as the wrong
        // kind of input).
        {FixturePath("cli/verdicts/damaged-encryption.ppt"), "damaged encryption information", everyDeckOutput},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> runs = {{"info", c.input}, {"cat", c.input}};
        for (const std::string& extension : c.outputs)
            runs.push_back({"convert", c.input, folder.native("out" + extension)});
        for (const std::vector<std::string>& arguments : runs) {
            SCOPED_TRACE(arguments[0] + " " + c.input + (arguments.size() > 2 ? " " + arguments[2] : ""));
            const TessaryRun run = RunTessary(arguments);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "tessary: " + c.input + ": " + c.cause + "\n");
            // info may have named the format before the reading failed; convert writes nothing.
            if (arguments[0] == "convert") {
                EXPECT_EQ(run.out, "");
                EXPECT_FALSE(std::filesystem::exists(arguments[2]));
            }
        }
    }
}
