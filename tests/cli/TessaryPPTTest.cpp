// Binary slide shows through the program: cat prints what LibreOffice reads of the deck, info
// counts what ppt_walk.py (olefile and struct alone) finds in the records, the protected copies
// open with their password as the plain deck, a slide show is one whatever its name, and every
// refusal is one line with status 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

const char* const kSlideShowPassword = "Fixture 2026";

std::vector<std::string> SlideHeaders(const std::string& text) {
    std::vector<std::string> headers;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Slide ", 0) == 0) headers.push_back(line);
    return headers;
}

// The bytes of a fixture with one byte run replaced where it first stands.
std::string PatchedCopy(TemporaryFolder& folder, const std::string& fixture, const std::string& name,
                        const std::vector<uint8_t>& from, const std::vector<uint8_t>& to) {
    std::vector<uint8_t> bytes = ReadFileBytes(FixturePath(fixture));
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(at, bytes.end()) << fixture;
    if (at != bytes.end()) std::copy(to.begin(), to.end(), at);
    const std::string path = folder.native(name);
    WriteFileBytes(path, bytes);
    return path;
}

// cat prints what tests/fixtures/ppt/fodp_text.py draws from LibreOffice's flat export of the deck
// (NAME.text); a patched copy prints what its source's export says, its records holding the same
// slides in other forms. Where LibreOffice reads otherwise, the table names its line and ours.
TEST(TessaryPPT, CatPrintsWhatLibreOfficeReadsAndConvertWritesTheSame) {
    TemporaryFolder folder;
    struct Case {
        const char* deck;
        const char* text;  // the NAME.text it prints
    };
    const Case cases[] = {
        {"animations", "animations"},     {"drawing", "drawing"},
        {"features", "features"},         {"model", "model"},
        {"model-edited", "model-edited"}, {"plain", "plain"},
        {"shapetext", "shapetext"},       {"textstyles", "textstyles"},
        {"transitions", "transitions"},   {"patched-order", "features"},
        {"patched-shapes", "features"},   {"patched-slides", "features"},
        {"patched-text", "features"},     {"patched-tags", "plain"},
    };
    // The slide-number field is a marker after a placeholder character: LibreOffice's flat text
    // names the field, ours gives the number the slide shows there.
    const std::vector<std::pair<std::string, std::string>> differences = {
        {"Slide <number> on 5/6/24", "Slide 1 on 5/6/24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        const std::string deck = FixturePath(std::string("ppt/") + c.deck + ".ppt");
        const TessaryRun cat = RunTessary({"cat", deck});
        ASSERT_EQ(cat.status, 0) << cat.err;
        std::string expected = ReadFileText(FixturePath(std::string("ppt/") + c.text + ".text"));
        ASSERT_FALSE(expected.empty());
        for (const auto& [theirs, ours] : differences)
            if (const size_t at = expected.find(theirs + "\n"); at != std::string::npos)
                expected.replace(at, theirs.size(), ours);
        EXPECT_EQ(cat.out, expected);
        const std::string text = folder.native("deck.txt");
        const TessaryRun convert = RunTessary({"convert", deck, text});
        ASSERT_EQ(convert.status, 0) << convert.err;
        EXPECT_EQ(ReadFileText(text), cat.out);
    }
}

// info counts what ppt_walk.py --counts (olefile and struct alone) finds in the records of the
// newest edit; the animations are the model's reading of the timing trees, which
// PPTAnimationDecks checks against LibreOffice's.
TEST(TessaryPPT, InfoCountsTheRecords) {
    if (!HavePythonModule("olefile")) GTEST_SKIP() << "python3-olefile is not installed";
    for (const char* deck :
         {"animations", "drawing", "features", "model", "model-edited", "plain", "shapetext", "textstyles",
          "transitions", "patched-order", "patched-shapes", "patched-slides", "patched-tags", "patched-text"}) {
        SCOPED_TRACE(deck);
        const std::string path = FixturePath(std::string("ppt/") + deck + ".ppt");
        const ToolRun walk = RunPythonChecker(FixturePath("ppt/ppt_walk.py") + " '" + path + "' --counts");
        ASSERT_EQ(walk.status, 0) << walk.output;
        std::map<std::string, std::string> counts;
        std::istringstream lines(walk.output);
        for (std::string line; std::getline(lines, line);)
            if (const size_t colon = line.find(": "); colon != std::string::npos)
                counts[line.substr(0, colon)] = line.substr(colon + 2);
        const TessaryRun info = RunTessary({"info", path});
        ASSERT_EQ(info.status, 0) << info.err;
        const std::string expected =
            "format: binary slide show (PPT)\npassword protection: none\nslides: " + counts["slides"] + " (" +
            counts["hidden"] + " hidden)\nmain masters: " + counts["main masters"] +
            "\ntitle masters: " + counts["title masters"] + "\nnotes pages: " + counts["notes pages"] +
            "\npictures: " + counts["pictures"] + "\nshapes: " + counts["shapes"] +
            "\ntransitions: " + counts["transitions"] + "\nanimations: ";
        EXPECT_NE(info.out.find(expected), std::string::npos) << info.out << "\n" << walk.output;
    }
    // Of the fifteen effects LibreOffice reads back from the animation deck, the drawn motion path
    // and the interactive one give no animation (see PPTAnimationDecks).
    EXPECT_NE(RunTessary({"info", FixturePath("ppt/animations.ppt")}).out.find("animations: 13\n"), std::string::npos);
}

TEST(TessaryPPT, ProtectedCopiesOpenWithTheirPassword) {
    const TessaryRun plain = RunTessary({"cat", FixturePath("ppt/model.ppt")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    for (const char* bits : {"40", "128"}) {
        const std::string path = FixturePath(std::string("ppt/model-rc4-") + bits + ".ppt");
        SCOPED_TRACE(path);
        const TessaryRun right = RunTessary({"cat", path}, {{"TESSARY_PASSWORD", kSlideShowPassword}});
        EXPECT_EQ(right.status, 0) << right.err;
        EXPECT_EQ(right.out, plain.out);
        const TessaryRun info = RunTessary({"info", path}, {{"TESSARY_PASSWORD", kSlideShowPassword}});
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find(std::string("password protection: RC4 CryptoAPI (") + bits +
                                "-bit key)\nslides: 4 (1 hidden)\n"),
                  std::string::npos)
            << info.out;
        const TessaryRun wrong = RunTessary({"cat", path}, {{"TESSARY_PASSWORD", "not it"}});
        EXPECT_EQ(wrong.status, 1);
        EXPECT_EQ(wrong.err, "tessary: " + path + ": wrong password\n");
        const TessaryRun none = RunTessary({"cat", path});
        EXPECT_EQ(none.status, 1);
        EXPECT_EQ(none.err.rfind("tessary: " + path + ": password needed (", 0), 0u) << none.err;
        EXPECT_EQ(none.err.find('\n'), none.err.size() - 1) << none.err;
    }
}

TEST(TessaryPPT, AnyNameOfASlideShowReads) {
    TemporaryFolder folder;
    const std::string renamed = folder.native("deck.xls");
    WriteFileBytes(renamed, ReadFileBytes(FixturePath("ppt/plain.ppt")));
    const TessaryRun cat = RunTessary({"cat", renamed});
    ASSERT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(SlideHeaders(cat.out), (std::vector<std::string>{"Slide 1", "Slide 2"}));
}

TEST(TessaryPPT, APartlyReadSlideShowIsPrintedThenFails) {
    // plain.ppt's persist directory (0x1772) with its seventh offset, a notes page's, past the
    // stream: the rest reads.
    TemporaryFolder folder;
    std::vector<uint8_t> bytes = ReadFileBytes(FixturePath("ppt/plain.ppt"));
    const std::vector<uint8_t> header = {0x00, 0x00, 0x72, 0x17};
    const auto at = std::search(bytes.begin(), bytes.end(), header.begin(), header.end());
    ASSERT_NE(at, bytes.end());
    const size_t seventh = size_t(at - bytes.begin()) + 12 + 4 * 6;
    ASSERT_LE(seventh + 4, bytes.size());
    std::fill(bytes.begin() + seventh, bytes.begin() + seventh + 3, 0xFF);
    bytes[seventh + 3] = 0x7F;
    const std::string path = folder.native("partly.ppt");
    WriteFileBytes(path, bytes);
    const std::string line = "tessary: " + path + ": damaged: part of the file could not be read\n";
    const TessaryRun cat = RunTessary({"cat", path});
    EXPECT_EQ(cat.status, 1);
    EXPECT_EQ(SlideHeaders(cat.out), (std::vector<std::string>{"Slide 1", "Slide 2"}));
    EXPECT_EQ(cat.err, line);
    const TessaryRun info = RunTessary({"info", path});
    EXPECT_EQ(info.status, 1);
    EXPECT_NE(info.out.find("slides: 2 (0 hidden)\n"), std::string::npos) << info.out;
    EXPECT_EQ(info.err, line);
    // A text file of part of the slide show is not written as if it were the whole.
    const std::string text = folder.native("partly.txt");
    const TessaryRun convert = RunTessary({"convert", path, text});
    EXPECT_EQ(convert.status, 1);
    EXPECT_EQ(convert.err, line);
    EXPECT_FALSE(std::filesystem::exists(text));
}

TEST(TessaryPPT, RefusalsAreOneLine) {
    TemporaryFolder folder;
    const std::string deck = FixturePath("ppt/plain.ppt");
    // The Current User record's header token (0xE391C05F) made unknown, and the stream's name
    // changed so that the file has none.
    const std::string unknownToken =
        PatchedCopy(folder, "ppt/plain.ppt", "token.ppt", {0x5F, 0xC0, 0x91, 0xE3}, {0x01, 0x02, 0x03, 0x04});
    const std::string noCurrentUser = PatchedCopy(folder, "ppt/plain.ppt", "nouser.ppt",
                                                  {'C', 0, 'u', 0, 'r', 0, 'r', 0, 'e', 0, 'n', 0, 't', 0, ' ', 0},
                                                  {'C', 0, 'u', 0, 'r', 0, 'r', 0, 'e', 0, 'n', 0, 't', 0, '_', 0});
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"convert", deck, folder.native("out.xlsx")},
         "a slide show (PPT) converts to .txt, .ppt, .pptx, .pdf or .png; only a workbook or comma-separated text "
         "converts to .xlsx"},
        {{"convert", deck, folder.native("out.docx")},
         "a slide show (PPT) converts to .txt, .ppt, .pptx, .pdf or .png; only a word-processing document or plain "
         "text converts to .docx"},
        {{"cat", unknownToken},
         "damaged (its \"Current User\" stream names neither a plain nor an encrypted slide show)"},
        {{"info", noCurrentUser},
         "unsupported: a slide show older than the 1997 format, or damaged (no \"Current User\" stream)"},
        {{"cat", noCurrentUser},
         "unsupported: a slide show older than the 1997 format, or damaged (no \"Current User\" stream)"},
        {{"info", "--records", deck},
         "not a binary workbook (a slide show): --records lists the records of an .xls only"},
        {{"convert", deck, folder.native("missing/out.txt")}, "cannot be written: its folder does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        const TessaryRun run = RunTessary(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("tessary: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_NE(run.err.find(": " + c.error + "\n"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace tsr::testing
