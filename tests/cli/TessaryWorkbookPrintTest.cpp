// `tessary convert` of workbooks to PDF and PNG: one Letter page a sheet, the sheet a PNG draws,
// and the options the road refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {
namespace {

std::pair<uint32_t, uint32_t> workbookPngSize(const std::vector<uint8_t>& png) {
    auto be32 = [&](size_t at) {
        return uint32_t(png.at(at)) << 24 | uint32_t(png.at(at + 1)) << 16 | uint32_t(png.at(at + 2)) << 8 |
               png.at(at + 3);
    };
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    return {be32(16), be32(20)};
}

std::string pageText(const std::string& pdf, int page) {
    return RunShell("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -").output;
}

std::vector<std::string> pageWords(const std::string& pdf, int page) {
    std::vector<std::string> words;
    std::istringstream text(pageText(pdf, page));
    for (std::string word; text >> word;) words.push_back(word);
    return words;
}

// One word of a page and where its middle lies. pdftotext reads a run of words our PDF sets in one
// piece as one box: each word takes its share of the box by its characters.
struct PlacedWord {
    int page = 0;
    std::string text;
    double x = 0, y = 0;
};

std::vector<PlacedWord> placedWordsOf(const std::string& pdf) {
    std::vector<PlacedWord> words;
    for (const PDFWordBox& box : PDFWordBoxesOf(RunShell("pdftotext -bbox '" + pdf + "' -").output)) {
        std::vector<std::pair<size_t, std::string>> parts;
        for (size_t at = 0; at < box.text.size();) {
            const size_t start = box.text.find_first_not_of(' ', at);
            if (start == std::string::npos) break;
            const size_t end = std::min(box.text.find(' ', start), box.text.size());
            parts.emplace_back(start, box.text.substr(start, end - start));
            at = end;
        }
        const double perCharacter = (box.xMax - box.xMin) / double(std::max<size_t>(1, box.text.size()));
        for (const auto& [start, text] : parts)
            words.push_back({box.page, text, box.xMin + perCharacter * (double(start) + double(text.size()) / 2),
                             (box.yMin + box.yMax) / 2});
    }
    return words;
}

// The words of the first page our print of a fixture makes; none when the print fails.
std::vector<std::string> firstPrintedPageWords(const std::string& fixture) {
    TemporaryFolder folder;
    const std::string out = folder.native("printed.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath(fixture), out});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? pageWords(out, 1) : std::vector<std::string>{};
}

TEST(TessaryWorkbookPrint, EverySheetOnALetterPageOfItsOwn) {
    if (!HaveCommand("pdfinfo") || !HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder folder;
    const std::string csv = folder.native("in.csv");
    WriteFileText(csv, "name,amount\nfirst,12.5\nsecond,=B2*2\n");
    // A thousand rows fitted to one page print at a twentieth of their size: the texts' inset
    // must shrink with them, or every text lands beside its narrow cell and is clipped away.
    const std::string tall = folder.native("tall.csv");
    std::string rows;
    for (int row = 0; row < 1000; ++row) rows += "r" + std::to_string(row) + "," + std::to_string(row * 10) + "\n";
    WriteFileText(tall, rows);
    struct Case {
        std::string in;
        std::vector<std::vector<std::string>> pageWords;  // words each page holds, in sheet order
    };
    const Case cases[] = {
        {FixturePath("sheet-editor/books/openpyxl-book.xlsx"),
         {{"Item 1", "a longer description of item 40"}, {"note 15", "225"}, {"1", "59"}}},
        {FixturePath("sheet-editor/books/calc-book.xlsx"), {{"Entry 30", "97.5"}, {"only"}}},
        {csv, {{"first", "second", "25"}}},
        {tall, {{"r0", "10", "r500", "5000", "r999", "9990"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const std::string out = folder.native("out.pdf");
        const TessaryRun run = RunTessary({"convert", c.in, out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> sizes = PDFPageSizesOf(PDFInfoOf(out));
        ASSERT_EQ(sizes.size(), c.pageWords.size());
        for (size_t page = 0; page < sizes.size(); ++page) {
            EXPECT_EQ(sizes[page], "612x792");
            const std::string text = pageText(out, int(page + 1));
            for (const std::string& word : c.pageWords[page]) EXPECT_NE(text.find(word), std::string::npos) << word;
        }
    }
}

// A sealed workbook prints as the workbook it holds, once its password opens it, and the
// pages are left readable to its owner only.
TEST(TessaryWorkbookPrint, AProtectedWorkbookPrintsOnceItsPasswordOpensIt) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder folder;
    const std::string xlsxPassword = folder.native("xlsx-password");
    const std::string xlsPassword = folder.native("xls-password");
    WriteFileText(xlsxPassword, "p\xC3\xA4ss-W0rd");
    WriteFileText(xlsPassword, "p\xC3\xA4ssword 1");
    struct Case {
        std::string in;
        std::vector<std::string> options;
        int status;
        std::string word;  // a word the first page holds, or what standard error says
    };
    const std::string agile = FixturePath("xlsx/lo-agile-sha512-aes256.xlsx");
    const Case cases[] = {
        {FixturePath("cli/default-password.xlsx"), {}, 0, "pen"},
        {agile, {"--password-file", xlsxPassword}, 0, "Amount"},
        {FixturePath("xlsx/lo-standard-aes128.xlsx"), {"--password-file", xlsxPassword}, 0, "Amount"},
        {FixturePath("cli/values-protected.xls"), {"--password-file", xlsPassword}, 0, "Plums"},
        {agile, {"--password-file", xlsPassword}, 1, "tessary: " + agile + ": wrong password\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const std::string out = folder.native("sealed.pdf");
        std::vector<std::string> arguments = {"convert", c.in, out};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const TessaryRun run = RunTessary(arguments);
        ASSERT_EQ(run.status, c.status) << run.err;
        if (c.status != 0) {
            EXPECT_EQ(run.err, c.word);
            EXPECT_FALSE(std::filesystem::exists(out));
            continue;
        }
        EXPECT_NE(pageText(out, 1).find(c.word), std::string::npos) << pageText(out, 1);
        struct stat info {};
        ASSERT_EQ(::stat(out.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0077, 0u);
        std::filesystem::remove(out);
    }
}

TEST(TessaryWorkbookPrint, APngDrawsOneSheetsPage) {
    TemporaryFolder folder;
    const std::string in = FixturePath("sheet-editor/books/openpyxl-book.xlsx");
    struct Case {
        std::vector<std::string> options;
        std::pair<uint32_t, uint32_t> size;
    };
    const Case cases[] = {
        {{}, {816, 1056}},
        {{"--dpi", "72"}, {612, 792}},
        {{"--sheet", "2", "--dpi", "36"}, {306, 396}},
        {{"--sheet", "Wide"}, {816, 1056}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"convert", in, folder.native("page.png")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const TessaryRun run = RunTessary(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(workbookPngSize(ReadFileBytes(folder.native("page.png"))), c.size);
    }
}

TEST(TessaryWorkbookPrint, OptionsTheRoadRefuses) {
    TemporaryFolder folder;
    const std::string in = FixturePath("sheet-editor/books/openpyxl-book.xlsx");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {{"convert", in, folder.native("o.png"), "--sheet", "9"}, 1, "tessary: " + in + ": has no sheet '9'\n"},
        {{"convert", in, folder.native("o.png"), "--sheet", "Missing"},
         1,
         "tessary: " + in + ": has no sheet 'Missing'\n"},
        {{"convert", in, folder.native("o.pdf"), "--sheet", "1"},
         2,
         "tessary: --sheet belongs to the cat command and to convert of a workbook to .png\n"},
        {{"convert", in, folder.native("o.pdf"), "--dpi", "100"},
         2,
         "tessary: --sheet and --dpi pick and size one sheet's page: OUT must be .png\n"},
        {{"convert", in, folder.native("o.png"), "--width", "100"},
         2,
         "tessary: --width and --height size a metafile's picture; a sheet's page takes --dpi\n"},
        {{"convert", in, folder.native("o.csv"), "--sheet", "1"},
         2,
         "tessary: --sheet belongs to the cat command and to convert of a workbook to .png\n"},
        {{"convert", in, folder.native("o.svg")},
         1,
         "tessary: " + in +
             ": a workbook (XLSX) converts to .xlsx, .xls, .csv, .pdf or .png; only a metafile (WMF or EMF) "
             "converts to .svg\n"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = RunTessary(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err, c.error);
    }
    EXPECT_EQ(FolderEntries(folder.native("")).size(), 0u);
}

// A page costs what it draws. A sheet whose formatted empty cells run to row 1,048,576 and column
// XFD prints its words on a page fitted to them, not the tail (which took more than 22 GB), and a
// sheet of 3,000 merged blocks prints every block (each cell once looked through every merge).
// The fixtures are in tests/fixtures/cli/print (see NOTE there).
TEST(TessaryWorkbookPrint, PrintingCostsWhatIsDrawn) {
    if (!HaveCommand("pdfinfo") || !HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder folder;
    const std::string tail = folder.native("tail.pdf");
    TessaryRun run = RunTessary({"convert", FixturePath("cli/print/formatted-tail.xlsx"), tail});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PDFPageSizesOf(PDFInfoOf(tail)).size(), 3u);
    const std::string words = pageText(tail, 1);
    for (const char* word : {"Foo", "Bar", "Baz", "Quuk"}) EXPECT_NE(words.find(word), std::string::npos) << word;
    // The words' page is a few kilobytes: seven million bordered cells are not on it.
    EXPECT_LT(std::filesystem::file_size(tail), 100000u);

    const std::string merges = folder.native("merges.pdf");
    run = RunTessary({"convert", FixturePath("cli/print/many-merges.xlsx"), merges});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string blocks = pageText(merges, 1);
    for (const char* word : {"block 1", "block 1500", "block 3000", "2999"})
        EXPECT_NE(blocks.find(word), std::string::npos) << word;
}

// An underlined cell text is drawn with its line: the page of the underlined sheet holds a dark
// run across most of the text's width that the same text without underline does not have.
TEST(TessaryWorkbookPrint, UnderlinedTextIsDrawnUnderlined) {
    TemporaryFolder folder;
    // The longest run of dark pixels in one row of the page's top left quarter.
    const auto longestDarkRun = [&](const std::string& sheet) {
        const std::string png = folder.native(sheet + ".png");
        const TessaryRun run = RunTessary({"convert", FixturePath("cli/print/underline.xlsx"), png, "--sheet", sheet});
        EXPECT_EQ(run.status, 0) << run.err;
        const auto [width, height] = workbookPngSize(ReadFileBytes(png));
        const std::vector<double> grey = GreyOfPNGFile(png);
        EXPECT_EQ(grey.size(), size_t(width) * height);
        size_t longest = 0;
        for (uint32_t y = 0; y < height / 4 && grey.size() == size_t(width) * height; ++y) {
            size_t runLength = 0;
            for (uint32_t x = 0; x < width / 2; ++x) {
                runLength = grey[size_t(y) * width + x] < 128 ? runLength + 1 : 0;
                longest = std::max(longest, runLength);
            }
        }
        return longest;
    };
    const size_t underlined = longestDarkRun("Underlined"), plain = longestDarkRun("Plain");
    EXPECT_GE(underlined, 100u) << "no line under the text";
    EXPECT_LT(plain, 30u) << "the plain text has a line of its own";
}

// A sheet reaching IV65536 prints whole on its page: the last row, which drew just below the
// page's foot, is on it too.
TEST(TessaryWorkbookPrint, ASheetToIV65536PrintsItsCornersOnItsPage) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder folder;
    const std::string out = folder.native("far.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("cli/print/far-corner.xlsx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = pageText(out, 1);
    for (const char* word : {"topleft", "topright", "middle", "bottomleft", "nearcorner", "farcorner"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
}

// Right-to-left cell texts reach the PDF's text in their own order, on one line or wrapped, as
// pdftotext reads LibreOffice's PDF of the same workbook (the fixture's NOTE); a run whose glyphs
// carried their text as a whole came out reversed ("םלוע םולש").
TEST(TessaryWorkbookPrint, RightToLeftTextsReadInTheirOwnOrder) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder folder;
    const std::string out = folder.native("rtl.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("cli/print/right-to-left.xlsx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = pageText(out, 1);
    for (const char* words : {"שלום עולם", "שורה ראשונה", "שורה שנייה", "עברית", "mixed", "plain english", "مرحبا"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " in\n" << text;
}

// Texts cut at their cells' edges by filled neighbours put on the page only the glyphs that show
// (a date's and a right-aligned text's, whole or in part): the hidden ones were read into the
// neighbour's words ("2014-03-26 11:11:027"). A text that spills over an empty cell stays whole.
// That the pixels stay is TextDrawing.ALineWithinASpanDrawsOnlyTheGlyphsThatReachIt's.
TEST(TessaryWorkbookPrint, ACutTextsPageHoldsOnlyTheWordsThatShow) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder folder;
    const std::string out = folder.native("cut.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("cli/print/cut-texts.xlsx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> words = pageWords(out, 1);
    // "11" is the one and a half glyphs that show of "11:11:02"; "8enhead" the filled cell's 8
    // against the part of "hiddenhead" that shows beside it.
    const std::vector<std::string> shown = {"2014-03-26", "11", "7", "8enhead", "shown", "spills", "over", "freely"};
    EXPECT_EQ(words, shown);
}

// Fitted to its page, each of the 3,000 rows is under a point tall; the filled cell above the
// texts left the drawing without antialiasing, and the texts' clips, set so, went to whole units:
// most came to no height, and their texts were not drawn.
TEST(TessaryWorkbookPrint, CutTextsOfRowsUnderAPointTallAreAllPrinted) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder folder;
    const std::string out = folder.native("tall.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("cli/print/tall-cut-texts.xlsx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    int dates = 0, numbers = 0;
    for (const std::string& word : pageWords(out, 1)) {
        dates += word == "2014-03-26";
        numbers += !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    EXPECT_EQ(dates, 3000);
    EXPECT_GE(numbers, 3000);
}

// A text under ";;;" is not shown, as a number under it is not: the page held "hiddenword".
TEST(TessaryWorkbookPrint, ATextItsFormatHidesIsNotPrinted) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    EXPECT_EQ(firstPrintedPageWords("cli/print/hidden-texts.xlsx"),
              (std::vector<std::string>{"shownword", "neighbour", "5678"}));
}

// A row the file hides is not printed, as a hidden column is not: LibreOffice's page of the
// fixture holds "shown tall seen wide default", without row 3's "unseen" or column B's "hidden".
TEST(TessaryWorkbookPrint, AHiddenRowIsNotPrinted) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    EXPECT_EQ(firstPrintedPageWords("spreadsheet/columns/columns.xlsx"),
              (std::vector<std::string>{"shown", "tall", "seen", "wide", "default"}));
}

// A font whose colour is the theme's, in a package without a theme part (POI's 64508.xlsx is one),
// keeps its text black: the page held no words at all.
TEST(TessaryWorkbookPrint, TextsOfAThemeColourWithoutAThemeArePrinted) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    EXPECT_EQ(firstPrintedPageWords("cli/print/no-theme.xlsx"), (std::vector<std::string>{"themed", "4321"}));
}

// The text rotations of A1:D1 of the stacked-text fixture saved as `saved.EXTENSION`, as the
// Python script `reader` prints them from argv[1]; empty when the save or the reader fails.
std::string stackedTextRotationsSavedAs(TemporaryFolder& folder, const std::string& extension,
                                        const std::string& reader) {
    const std::string saved = folder.native("saved." + extension);
    const TessaryRun run = RunTessary({"convert", FixturePath("cli/print/stacked-text.xlsx"), saved});
    EXPECT_EQ(run.status, 0) << run.err;
    folder.write("read.py", reader);
    const ToolRun read = RunPythonChecker(folder.native("read.py") + " " + saved);
    EXPECT_EQ(read.status, 0) << read.output;
    return run.status == 0 && read.status == 0 ? read.output : std::string();
}

// Text stacked one character under another (a text rotation of 255) prints so, centred, left
// aligned or wrapped, as pdftotext reads LibreOffice 7.4's PDF of the same workbook, line for line
// (the fixture's NOTE), from `.xlsx` and `.xls`: it printed across, "ABCD". A save writes the
// rotation back, to `.xlsx` (openpyxl reads it) and to `.xls` (xlrd reads it).
TEST(TessaryWorkbookPrint, StackedTextPrintsOneCharacterUnderAnother) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder folder;
    // The binary workbook's XF rotation stacks the same cells; its page also has the header and
    // footer xlwt writes, the page number and the file's name, as LibreOffice prints them.
    const std::pair<const char*, std::string> fixtures[] = {
        {"cli/print/stacked-text.xlsx", "A\nB\nC\nD\n\nW\nX\nY\nZ\n\nP\nQ\n\nacross\n\n\f"},
        {"cli/print/stacked-text.xls", "1\n\nA\nB\nC\nD\n\nW\nX\nY\nZ\n\nP\nQ\n\nacross\n\nstacked-text.xls\n\n\f"}};
    for (const auto& [fixture, text] : fixtures) {
        const std::string out = folder.native("stacked.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(pageText(out, 1), text) << fixture;
    }
    if (!HavePythonModule("openpyxl") || !HavePythonModule("xlrd")) GTEST_SKIP() << "openpyxl or xlrd is missing";
    EXPECT_EQ(
        stackedTextRotationsSavedAs(
            folder, "xlsx",
            "import sys, openpyxl\n"
            "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
            "print(' '.join(str(int(sheet[c].alignment.text_rotation or 0)) for c in ('A1', 'B1', 'C1', 'D1')))\n"),
        "255 255 255 0\n");
    EXPECT_EQ(
        stackedTextRotationsSavedAs(folder, "xls",
                                    "import sys, xlrd\n"
                                    "book = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                                    "sheet = book.sheet_by_index(0)\n"
                                    "print(' '.join(str(book.xf_list[sheet.cell_xf_index(0, c)].alignment.rotation)"
                                    " for c in range(4)))\n"),
        "255 255 255 0\n");
}

// A conditional format's number format shows where its rule holds (the first by priority where
// two do), as in LibreOffice 7.4's PDF of the same workbook, whose words pdftotext reads as these
// (the fixture's NOTE): the page showed every number under its own General format.
TEST(TessaryWorkbookPrint, AConditionalFormatsNumberFormatShowsWhereItsRuleHolds) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    std::vector<std::string> words = firstPrintedPageWords("xlsx/conditional-formats.xlsx");
    std::vector<std::string> libreOffices = {"10",    "10", "yes",   "20.000", "2000.0%",
                                             "30.00", "30", "40.00", "40",     "30.00"};
    std::sort(words.begin(), words.end());
    std::sort(libreOffices.begin(), libreOffices.end());
    EXPECT_EQ(words, libreOffices);
}

// A page's words (from 0) with their boxes, as pdftotext -bbox reads them, by text (the first of
// each). It reads a line the page draws as one run as one box: each word of it gets the run's.
std::map<std::string, PDFWordBox> pageWordBoxes(const std::string& pdf, int page) {
    std::map<std::string, PDFWordBox> boxes;
    for (const PDFWordBox& run : PDFWordBoxesOf(RunShell("pdftotext -bbox '" + pdf + "' -").output)) {
        std::istringstream words(run.text);
        for (std::string word; run.page == page && words >> word;) boxes.emplace(word, run);
    }
    return boxes;
}

std::vector<std::string> sortedPageWords(const std::string& pdf, int page) {
    std::vector<std::string> words = pageWords(pdf, page);
    std::sort(words.begin(), words.end());
    return words;
}

// The file's headings, page header and footer print as LibreOffice 7.4 prints the same workbooks
// (its PDFs of the fixtures, read by pdftotext: the NOTE): each page holds its words, the column
// letters over their columns and the row numbers beside their rows, the header's sections at the
// side margins and the middle of the page, its first line at the header margin, the footer's last
// line ending at the footer margin, the cells below the header; the sheet that asks for none
// prints none. The page printed no heading, header or footer.
TEST(TessaryWorkbookPrint, TheFilesHeadingsHeaderAndFooterArePrinted) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder folder;
    struct Case {
        const char* fixture;
        double headerMargin, footerMargin;  // in points, as the file gives them
        bool sides;  // the left and right margins checked (LibreOffice sets a .xls's header apart)
    };
    const Case cases[] = {{"cli/print/page-print.xlsx", 36, 36, true}, {"cli/print/page-print.xls", 7.2, 7.2, false}};
    std::vector<std::string> headed = {"headleft", "1",    "of",  "2", "sheet",    "Headed", "headright", "A",     "B",
                                       "C",        "1",    "2",   "3", "alpha",    "beta",   "gamma",     "delta", "42",
                                       "epsilon",  "zeta", "eta", "7", "footword", "&",      "more"};
    std::vector<std::string> plain = {"unheaded", "words"};
    std::sort(headed.begin(), headed.end());
    std::sort(plain.begin(), plain.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string out = folder.native("page.pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath(c.fixture), out});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(sortedPageWords(out, 1), headed);
        EXPECT_EQ(sortedPageWords(out, 2), plain);
        std::map<std::string, PDFWordBox> words = pageWordBoxes(out, 0);
        for (const char* word : {"headleft", "sheet", "Headed", "headright", "A", "C", "alpha", "zeta", "more"})
            ASSERT_EQ(words.count(word), 1u) << word;
        const double width = 612, height = 792;
        EXPECT_NEAR(words["headleft"].yMin, c.headerMargin, 3);
        EXPECT_NEAR(words["more"].yMax, height - c.footerMargin, 3);
        EXPECT_NEAR((words["sheet"].xMin + words["Headed"].xMax) / 2, width / 2, 1);
        if (c.sides) {
            EXPECT_NEAR(words["headleft"].xMin, 54, 1);
            EXPECT_NEAR(words["headright"].xMax, width - 54, 1);
        }
        EXPECT_LT(words["headleft"].yMax, words["A"].yMin);
        // "A" over column A, above its first cell; "3" beside the third row, left of its cells.
        EXPECT_LT(words["A"].yMax, words["alpha"].yMin + 1);
        EXPECT_LT(words["A"].xMin, words["alpha"].xMax);
        EXPECT_LT(words["A"].xMax, words["beta"].xMin);
        ASSERT_EQ(words.count("3"), 1u);
        EXPECT_LT(words["3"].xMax, words["zeta"].xMin);
        EXPECT_NEAR((words["3"].yMin + words["3"].yMax) / 2, (words["zeta"].yMin + words["zeta"].yMax) / 2, 4);
    }
}

// A sheet whose first page has a header and footer of its own prints with them on its one page,
// as LibreOffice 7.4 prints it (the NOTE), and a save keeps every page's own and the flags.
TEST(TessaryWorkbookPrint, AFirstPagesOwnHeaderAndFooterArePrintedAndKept) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    std::vector<std::string> words = firstPrintedPageWords("cli/print/first-page.xlsx");
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"cellword", "firstfoot", "firstword"}));
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    TemporaryFolder folder;
    const std::string saved = folder.native("saved.xlsx");
    const TessaryRun run = RunTessary({"convert", FixturePath("cli/print/first-page.xlsx"), saved});
    ASSERT_EQ(run.status, 0) << run.err;
    folder.write("read.py",
                 "import sys, openpyxl\n"
                 "s = openpyxl.load_workbook(sys.argv[1]).active\n"
                 "f = s.HeaderFooter\n"
                 "print(bool(f.differentFirst), bool(f.differentOddEven), s.oddHeader.center.text,\n"
                 "      s.evenHeader.center.text, s.firstHeader.center.text, s.firstFooter.right.text)\n");
    const ToolRun read = RunPythonChecker(folder.native("read.py") + " " + saved);
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(read.output, "True True oddword evenword firstword firstfoot\n");
}

// The settings survive every save: openpyxl reads them from our .xlsx of either fixture, and
// LibreOffice prints our .xls of either with the words it prints the source with (the headings,
// the header's fields filled in, the footer). Both saves wrote them off and empty.
TEST(TessaryWorkbookPrint, HeadingsHeaderAndFooterSurviveASave) {
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    TemporaryFolder folder;
    folder.write("read.py",
                 "import sys, openpyxl\n"
                 "for sheet in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
                 "    h, f = sheet.oddHeader, sheet.oddFooter\n"
                 "    print(sheet.title, bool(sheet.print_options.headings), repr(h.left.text), repr(h.center.text),\n"
                 "          repr(h.right.text), repr(f.center.text), f.center.font, f.center.size)\n");
    const std::string expected =
        "Headed True 'headleft &P of &N' 'sheet &A' 'headright' 'footword && more' Arial,Bold 12\n"
        "Plain False None None None None None None\n";
    for (const char* fixture : {"cli/print/page-print.xlsx", "cli/print/page-print.xls"}) {
        SCOPED_TRACE(fixture);
        const std::string saved = folder.native("saved.xlsx");
        const TessaryRun run = RunTessary({"convert", FixturePath(fixture), saved});
        ASSERT_EQ(run.status, 0) << run.err;
        const ToolRun read = RunPythonChecker(folder.native("read.py") + " " + saved);
        ASSERT_EQ(read.status, 0) << read.output;
        // openpyxl keeps the space a size code is followed by as the text's.
        std::string text = read.output;
        if (const size_t at = text.find("' footword"); at != std::string::npos) text.erase(at + 1, 1);
        EXPECT_EQ(text, expected);
    }
    if (!HaveCommand("soffice") || !HaveCommand("pdftotext")) GTEST_SKIP() << "LibreOffice is not installed";
    for (const char* fixture : {"page-print.xlsx", "page-print.xls"}) {
        SCOPED_TRACE(fixture);
        const std::string stem = std::string(fixture).substr(0, std::string(fixture).find('.'));
        const std::string kind = std::string(fixture).substr(stem.size() + 1);
        const std::string source = folder.native("source-" + kind + "." + kind);
        const std::string ours = folder.native("ours-" + kind + ".xls");
        std::filesystem::copy_file(FixturePath("cli/print/" + std::string(fixture)), source,
                                   std::filesystem::copy_options::overwrite_existing);
        const TessaryRun run = RunTessary({"convert", source, ours});
        ASSERT_EQ(run.status, 0) << run.err;
        const ToolRun converted = ConvertWithLibreOffice(folder.native(""), "pdf", "'" + source + "' '" + ours + "'");
        ASSERT_EQ(converted.status, 0) << converted.output;
        const std::string theirs = folder.native("lo/source-" + kind + ".pdf");
        const std::string oursPrinted = folder.native("lo/ours-" + kind + ".pdf");
        for (int page : {1, 2}) EXPECT_EQ(sortedPageWords(oursPrinted, page), sortedPageWords(theirs, page)) << page;
    }
}

// A row the file gives a height without marking it custom (as programs write a row they sized to
// its text) is as tall as the file says: its wrapped text prints whole, as LibreOffice 7.4's PDF
// of the fixture reads (the NOTE); the page showed its first line only. Saves keep the height.
TEST(TessaryWorkbookPrint, ARowsHeightWithoutTheCustomMarkIsItsHeight) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    std::vector<std::string> words = firstPrintedPageWords("cli/print/row-heights.xlsx");
    std::vector<std::string> libreOffices = {"above",  "wrapped", "first", "words", "then",  "second",
                                             "words",  "and",     "third", "words", "below", "default",
                                             "custom", "tall",    "row",   "of",    "text"};
    std::sort(words.begin(), words.end());
    std::sort(libreOffices.begin(), libreOffices.end());
    EXPECT_EQ(words, libreOffices);
    if (!HavePythonModule("openpyxl") || !HavePythonModule("xlrd")) GTEST_SKIP() << "openpyxl or xlrd is missing";
    TemporaryFolder folder;
    for (const char* extension : {"xlsx", "xls"}) {
        SCOPED_TRACE(extension);
        const std::string saved = folder.native(std::string("saved.") + extension);
        const TessaryRun run = RunTessary({"convert", FixturePath("cli/print/row-heights.xlsx"), saved});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string reader =
            std::string(extension) == "xlsx"
                ? "import sys, openpyxl\n"
                  "rows = openpyxl.load_workbook(sys.argv[1]).active.row_dimensions\n"
                  "print(' '.join(str(rows[r].height) for r in (2, 5)))\n"
                : "import sys, xlrd\n"
                  "rows = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0).rowinfo_map\n"
                  "print(' '.join(str(rows[r].height / 20) for r in (1, 4)))\n";
        folder.write("heights.py", reader);
        const ToolRun read = RunPythonChecker(folder.native("heights.py") + " " + saved);
        ASSERT_EQ(read.status, 0) << read.output;
        EXPECT_EQ(read.output, "60.0 30.0\n");
    }
}

}  // namespace
}  // namespace tsr::testing

namespace tsr::testing {
namespace {

// A sheet's charts print on its page where the sheet shows them: anchored by two cells, by one
// cell and a size, and at an absolute place, and on a sheet that holds nothing else. Every word
// of LibreOffice 7.4's PDF of the workbook (the fixture's NOTE: titles, axis titles, legends,
// axis labels) is on our page; and each chart's title, axis titles (the value axis's turned to
// read upwards, as both draw it; neither was drawn) and legend lie within 40 points across and
// 20 up or down of LibreOffice's, its page's
// cells mapped onto ours (our columns are drawn wider; the charts lay out their texts in other
// sizes, which moves a legend by up to 35 points across, where a chart a column off would stand
// 63 points off). The page drew no chart at all.
TEST(TessaryWorkbookPrint, ChartsPrintAtTheirAnchors) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder folder;
    const std::string out = folder.native("charts.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("cli/print/charts.xlsx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<PlacedWord> ours = placedWordsOf(out);
    const std::vector<PlacedWord> theirs = placedWordsOf(FixturePath("cli/print/charts.lo.pdf"));
    ASSERT_EQ(PDFPageSizesOf(PDFInfoOf(out)).size(), 3u);
    for (int page = 0; page < 2; ++page) {
        std::map<std::string, int> missing;
        for (const PlacedWord& word : theirs)
            if (word.page == page) ++missing[word.text];
        for (const PlacedWord& word : ours)
            if (word.page == page) --missing[word.text];
        for (const auto& [text, count] : missing) EXPECT_LE(count, 0) << text << " on page " << page + 1;
    }
    // The cells A1 ("Month"), C1 (the topmost "Pears") and A5 (the leftmost "Apr") on both pages
    // give the map from LibreOffice's page to ours.
    const auto cell = [](const std::vector<PlacedWord>& words, const std::string& text, bool leftmost) {
        const PlacedWord* found = nullptr;
        for (const PlacedWord& word : words)
            if (word.page == 0 && word.text == text && (!found || (leftmost ? word.x < found->x : word.y < found->y)))
                found = &word;
        return found ? *found : PlacedWord{};
    };
    const PlacedWord a1[2] = {cell(theirs, "Month", false), cell(ours, "Month", false)};
    const PlacedWord c1[2] = {cell(theirs, "Pears", false), cell(ours, "Pears", false)};
    const PlacedWord a5[2] = {cell(theirs, "Apr", true), cell(ours, "Apr", true)};
    ASSERT_GT(c1[0].x - a1[0].x, 50);
    ASSERT_GT(a5[0].y - a1[0].y, 40);
    const double xScale = (c1[1].x - a1[1].x) / (c1[0].x - a1[0].x);
    const double yScale = (a5[1].y - a1[1].y) / (a5[0].y - a1[0].y);
    const auto ourX = [&](double x) { return a1[1].x + (x - a1[0].x) * xScale; };
    const auto ourY = [&](double y) { return a1[1].y + (y - a1[0].y) * yScale; };
    // A chart's title or legend, its words' middle: found in reading order after a word that picks
    // the chart where a page has several.
    struct Placed {
        int page;
        std::vector<std::string> words;
        std::string after;
    };
    const Placed placed[] = {
        {0, {"Orchard", "yield"}, ""},      {0, {"Apples", "Pears"}, "yield"},
        {0, {"Harvest", "month"}, "yield"}, {0, {"Crates", "packed"}, "yield"},
        {0, {"Pear", "trend"}, ""},         {0, {"Pears"}, "trend"},
        {0, {"Share", "of", "apples"}, ""}, {0, {"Jan", "Feb", "Mar", "Apr"}, "apples"},
        {1, {"Lonely", "columns"}, ""},     {1, {"Apples", "Pears"}, "columns"},
    };
    // The middle of the words, each the first of its text after the one before it; none if one is
    // missing.
    const auto middle = [](const std::vector<PlacedWord>& words, const Placed& p) -> std::optional<PlacedWord> {
        double x = 0, y = 0;
        size_t from = 0;
        if (!p.after.empty()) {
            while (from < words.size() && !(words[from].page == p.page && words[from].text == p.after)) ++from;
        }
        for (const std::string& text : p.words) {
            while (from < words.size() && !(words[from].page == p.page && words[from].text == text)) ++from;
            if (from == words.size()) return std::nullopt;
            x += words[from].x, y += words[from].y;
        }
        return PlacedWord{p.page, "", x / double(p.words.size()), y / double(p.words.size())};
    };
    for (const Placed& p : placed) {
        const std::optional<PlacedWord> mine = middle(ours, p), libre = middle(theirs, p);
        ASSERT_TRUE(libre) << p.words.front();
        if (!mine) {
            ADD_FAILURE() << p.words.front() << " after " << p.after << " is not on page " << p.page + 1;
            continue;
        }
        EXPECT_NEAR(mine->x, ourX(libre->x), 40)
            << p.words.front() << " after " << p.after << " on page " << p.page + 1;
        EXPECT_NEAR(mine->y, ourY(libre->y), 20)
            << p.words.front() << " after " << p.after << " on page " << p.page + 1;
    }
}

}  // namespace
}  // namespace tsr::testing

namespace tsr::testing {
namespace {

// A chart sheet's page is its chart, filling the page: the title centred in the page's top tenth,
// the legend in its right fifth, the category labels in its bottom tenth. (The file's frame is
// openpyxl's 0 x 0, which LibreOffice 7.4 prints as an empty page; its page of another file's
// chart sheet holds the chart at the frame's size.)
TEST(TessaryWorkbookPrint, AChartSheetPrintsItsChartFillingThePage) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder folder;
    const std::string out = folder.native("charts.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("cli/print/charts.xlsx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(PDFPageSizesOf(PDFInfoOf(out)), (std::vector<std::string>{"612x792", "612x792", "612x792"}));
    std::map<std::string, PlacedWord> page;
    for (const PlacedWord& word : placedWordsOf(out))
        if (word.page == 2) page.emplace(word.text, word);
    for (const char* word : {"Everything", "counted", "Apples", "Pears", "Jan", "Apr", "20"})
        ASSERT_TRUE(page.count(word)) << word << " is not on the chart sheet's page";
    const double title = (page["Everything"].x + page["counted"].x) / 2;
    EXPECT_NEAR(title, 612 / 2.0, 612 * 0.1);
    EXPECT_LT(page["Everything"].y, 792 * 0.1);
    EXPECT_GT(page["Apples"].x, 612 * 0.8);
    EXPECT_GT(page["Jan"].y, 792 * 0.9);
    EXPECT_GT(page["Apr"].x, 612 * 0.7);
    EXPECT_LT(page["20"].y, 792 * 0.15);
}

// A sheet's text boxes and shapes print their text inside their frames, on a sheet of cells and on
// one that holds only a text box (whose page was empty), and a centred one coloured by its shape
// style's theme text colour (which drew no text), its second run starting with a space (which
// was lost, joining "intheme"): every word of LibreOffice 7.4's PDF of
// the workbook (the fixture's NOTE) is on our pages as often, and each box's first word starts
// within 20 points of where LibreOffice's does, the cells' edges mapped onto ours (the right
// edges of A2's and B2's numbers across, the middles of rows 1 and 2 down), at its own size.
TEST(TessaryWorkbookPrint, TextBoxesPrintTheirTextInTheirFrames) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    TemporaryFolder folder;
    const std::string out = folder.native("boxes.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("cli/print/text-boxes.xlsx"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto boxesOf = [](const std::string& pdf) {
        return PDFWordBoxesOf(RunShell("pdftotext -bbox '" + pdf + "' -").output);
    };
    const std::vector<PDFWordBox> ours = boxesOf(out), theirs = boxesOf(FixturePath("cli/print/text-boxes.lo.pdf"));
    const auto words = [](const std::vector<PDFWordBox>& boxes) {
        std::multiset<std::pair<int, std::string>> all;
        for (const PDFWordBox& box : boxes) {
            std::istringstream split(box.text);
            for (std::string word; split >> word;) all.insert({box.page, word});
        }
        return all;
    };
    EXPECT_EQ(words(ours), words(theirs));
    const auto find = [](const std::vector<PDFWordBox>& boxes, int page, const std::string& start) {
        for (const PDFWordBox& box : boxes)
            if (box.page == page && box.text.rfind(start, 0) == 0) return box;
        return PDFWordBox{-1};
    };
    const PDFWordBox a2[2] = {find(theirs, 0, "125"), find(ours, 0, "125")};
    const PDFWordBox b2[2] = {find(theirs, 0, "250"), find(ours, 0, "250")};
    const PDFWordBox a1[2] = {find(theirs, 0, "Ledger"), find(ours, 0, "Ledger")};
    for (const PDFWordBox* cell : {a2, b2, a1}) ASSERT_TRUE(cell[0].page == 0 && cell[1].page == 0);
    const auto middle = [](const PDFWordBox& box) { return (box.yMin + box.yMax) / 2; };
    const double xScale = (b2[1].xMax - a2[1].xMax) / (b2[0].xMax - a2[0].xMax);
    const double yScale = (middle(a2[1]) - middle(a1[1])) / (middle(a2[0]) - middle(a1[0]));
    for (const auto& [page, start] :
         std::vector<std::pair<int, std::string>>{{0, "Reviewed"}, {0, "second"}, {0, "Marmalade"}, {1, "Nothing"}}) {
        const PDFWordBox mine = find(ours, page, start), libre = find(theirs, page, start);
        ASSERT_EQ(libre.page, page) << start;
        ASSERT_EQ(mine.page, page) << start << " is not on page " << page + 1;
        EXPECT_NEAR(mine.xMin, a2[1].xMax + (libre.xMin - a2[0].xMax) * xScale, 20) << start;
        EXPECT_NEAR(middle(mine), middle(a1[1]) + (middle(libre) - middle(a1[0])) * yScale, 20) << start;
        // At its own 11 points, as LibreOffice's (both pages at full size; the faces differ): the
        // text drew at 10/18 of its size.
        EXPECT_GT(mine.yMax - mine.yMin, 0.7 * (libre.yMax - libre.yMin)) << start;
    }
    // The centred line's middle, from its first word's start to its last word's end.
    const PDFWordBox first[2] = {find(theirs, 0, "Centred"), find(ours, 0, "Centred")};
    const PDFWordBox last[2] = {find(theirs, 0, "colour"), find(ours, 0, "colour")};
    ASSERT_TRUE(first[0].page == 0 && last[0].page == 0);
    ASSERT_TRUE(first[1].page == 0 && last[1].page == 0) << "the centred box's text is not on page 1";
    const double libreMiddle = (first[0].xMin + last[0].xMax) / 2, ourMiddle = (first[1].xMin + last[1].xMax) / 2;
    EXPECT_NEAR(ourMiddle, a2[1].xMax + (libreMiddle - a2[0].xMax) * xScale, 20);
    EXPECT_NEAR(middle(first[1]), middle(a1[1]) + (middle(first[0]) - middle(a1[0])) * yScale, 20);
    // LibreOffice's .xls of the workbook keeps each box's text in the TXO record after its OBJ
    // (the boxes as rectangles and a rounded one as an OfficeArt shape): its pages hold the same
    // words as LibreOffice's of it (they held none of the boxes').
    const std::string xls = folder.native("boxes-xls.pdf");
    const TessaryRun xlsRun = RunTessary({"convert", FixturePath("cli/print/text-boxes.xls"), xls});
    ASSERT_EQ(xlsRun.status, 0) << xlsRun.err;
    EXPECT_EQ(words(boxesOf(xls)), words(boxesOf(FixturePath("cli/print/text-boxes.xls.lo.pdf"))));
}

void shownObjectsPrintAsLibreOfficesDo(const std::string& book, const std::string& libreOffices);

// A sheet's legacy drawing prints as LibreOffice 7.4 prints it (the fixture's NOTE): the comment
// the sheet shows in its box (author line and text; another shown by its shape's style alone,
// without the shown mark, as LibreOffice reads it), an embedded object's preview picture with
// its words as text, and a button's caption; not the hidden comment nor the button marked as not
// printed; and so does LibreOffice's .xls of the workbook (its NOTE, OBJ and TXO records), which
// LibreOffice prints with the same words. Every word of LibreOffice's page is on ours as often,
// and each object's first word lies within 20 points across and 10 down of LibreOffice's, its
// cells A1 and H16 mapped onto ours. The pages drew none of them but the .xls preview.
TEST(TessaryWorkbookPrint, ShownCommentsPreviewsAndControlsPrintWhereTheSheetShowsThem) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    for (const auto& [book, libreOffices] :
         std::vector<std::pair<std::string, std::string>>{{"sheet-objects.xlsx", "sheet-objects.lo.pdf"},
                                                          {"sheet-objects.xls", "sheet-objects.xls.lo.pdf"}}) {
        SCOPED_TRACE(book);
        shownObjectsPrintAsLibreOfficesDo(book, libreOffices);
    }
}

void shownObjectsPrintAsLibreOfficesDo(const std::string& book, const std::string& libreOffices) {
    TemporaryFolder folder;
    const std::string out = folder.native("objects.pdf");
    const TessaryRun run = RunTessary({"convert", FixturePath("cli/print/" + book), out});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<PlacedWord> ours = placedWordsOf(out);
    const std::vector<PlacedWord> theirs = placedWordsOf(FixturePath("cli/print/" + libreOffices));
    std::multiset<std::string> mine, libre;
    for (const PlacedWord& word : ours) mine.insert(word.text);
    for (const PlacedWord& word : theirs) libre.insert(word.text);
    EXPECT_EQ(mine, libre);
    for (const char* left : {"Secret", "remark", "Hidden", "macro"}) EXPECT_EQ(mine.count(left), 0u) << left;
    const auto find = [](const std::vector<PlacedWord>& words, const std::string& text) {
        for (const PlacedWord& word : words)
            if (word.page == 0 && word.text == text) return std::optional<PlacedWord>(word);
        return std::optional<PlacedWord>();
    };
    const std::optional<PlacedWord> a1[2] = {find(theirs, "Ledger"), find(ours, "Ledger")};
    const std::optional<PlacedWord> h16[2] = {find(theirs, "Corner"), find(ours, "Corner")};
    for (const auto* cell : {a1, h16}) ASSERT_TRUE(cell[0] && cell[1]);
    const double xScale = (h16[1]->x - a1[1]->x) / (h16[0]->x - a1[0]->x);
    const double yScale = (h16[1]->y - a1[1]->y) / (h16[0]->y - a1[0]->y);
    for (const char* first : {"Clerk:", "Quarterly", "Recalculate", "Styled"}) {
        const std::optional<PlacedWord> placed = find(ours, first), wanted = find(theirs, first);
        ASSERT_TRUE(wanted) << first;
        ASSERT_TRUE(placed) << first << " is not on the page";
        EXPECT_NEAR(placed->x, a1[1]->x + (wanted->x - a1[0]->x) * xScale, 20) << first;
        EXPECT_NEAR(placed->y, a1[1]->y + (wanted->y - a1[0]->y) * yScale, 10) << first;
    }
}

}  // namespace
}  // namespace tsr::testing
