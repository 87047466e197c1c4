// The program on binary workbooks: conversion against LibreOffice's own export, round trips,
// recalculation and every way of giving the password of a protected file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "TessaryRunner.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "tests/support/CSVTable.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

using Grid = CSVTable;

const char* const kPassword = "p\xC3\xA4ssword 1";

TEST(TessaryXLS, ConvertEqualsLibreOfficeExportByValue) {
    TemporaryFolder folder;
    const std::string out = folder.native("values.csv");
    const TessaryRun run = RunTessary({"convert", Fixture("values.xls"), out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ExpectSameCSVValues(ParseCSVTable(ReadFileText(out)), ParseCSVTable(ReadFileText(Fixture("values-sheet1.lo.csv"))));

    const TessaryRun second = RunTessary({"cat", Fixture("values.xls"), "--sheet", "Second sheet"});
    ASSERT_EQ(second.status, 0) << second.err;
    ExpectSameCSVValues(ParseCSVTable(second.out), ParseCSVTable(ReadFileText(Fixture("values-sheet2.lo.csv"))));
    EXPECT_EQ(RunTessary({"cat", Fixture("values.xls"), "--sheet", "2"}).out, second.out);
}

// A workbook whose every position is a blank cell (as some writers fill the grid) costs little
// memory per position: a million of them add less than ten times the file's size to what a
// workbook of a few rows takes. Blanks in the default format store nothing; blanks with a format
// of their own share one cell per format. Stored one cell each, they took some 100 bytes apiece.
TEST(TessaryXLS, BlankCellsCostLittleMemory) {
    if (!HavePython()) GTEST_SKIP() << "python3 is needed to write the workbook";
    TemporaryFolder folder;
    const std::string script = FixturePath("../../bench/make_blank_grid_xls.py");
    for (const bool formatted : {false, true}) {
        SCOPED_TRACE(formatted ? "formatted blanks" : "blanks in the default format");
        auto peakOf = [&](int rows) {
            const std::string xls = folder.native("blanks" + std::to_string(rows) + ".xls");
            EXPECT_EQ(RunShell(PythonProgram() + " '" + script + "' --rows " + std::to_string(rows) +
                               (formatted ? " --formatted '" : " '") + xls + "'")
                          .status,
                      0);
            // Under the address sanitizer, freed memory the sanitizer holds back is not the program's.
            const char* asan = std::getenv("ASAN_OPTIONS");
            const TessaryRun run =
                RunTessary({"convert", xls, folder.native("out.csv")},
                           {{"ASAN_OPTIONS", std::string(asan ? asan : "") + ":quarantine_size_mb=0"}});
            EXPECT_EQ(run.status, 0) << run.err;
            return std::pair<long, uintmax_t>(run.peakKilobytes, std::filesystem::file_size(xls));
        };
        const auto [smallPeak, smallSize] = peakOf(4);
        const auto [bigPeak, bigSize] = peakOf(4096);
        ASSERT_GT(bigSize, 2000000u);
        EXPECT_LT(bigPeak - smallPeak, static_cast<long>(10 * bigSize / 1024))
            << "peak " << bigPeak << " KB against " << smallPeak << " KB";
    }
}

// Formatted blanks saved as a binary workbook stay blanks with their fill, as another reader sees
// them.
TEST(TessaryXLS, FormattedBlanksKeepTheirFormatThroughASave) {
    if (!HavePythonModule("xlrd")) GTEST_SKIP() << "python3-xlrd is needed to read the saved workbook";
    TemporaryFolder folder;
    const std::string script = FixturePath("../../bench/make_blank_grid_xls.py");
    const std::string in = folder.native("in.xls");
    ASSERT_EQ(RunShell(PythonProgram() + " '" + script + "' --rows 3 --columns 5 --formatted '" + in + "'").status, 0);
    const std::string out = folder.native("out.xls");
    const TessaryRun run = RunTessary({"convert", in, out});
    ASSERT_EQ(run.status, 0) << run.err;
    // Per row, per cell: the xlrd cell type (6 blank) and the fill's pattern and colour index.
    const ToolRun check = RunShell(PythonProgram() +
                                   " -c '\n"
                                   "import sys, xlrd\n"
                                   "book = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
                                   "sheet = book.sheet_by_index(0)\n"
                                   "for r in range(sheet.nrows):\n"
                                   "    cells = []\n"
                                   "    for c in range(sheet.ncols):\n"
                                   "        fill = book.xf_list[sheet.cell_xf_index(r, c)].background\n"
                                   "        cells.append(\"%d:%d:%d\" % (sheet.cell_type(r, c), fill.fill_pattern,\n"
                                   "                                     fill.pattern_colour_index))\n"
                                   "    print(\" \".join(cells))\n"
                                   "' '" +
                                   out + "'");
    ASSERT_EQ(check.status, 0) << check.output;
    const std::string row = "6:1:13 6:1:13 6:1:13 6:1:13 6:1:13\n";
    EXPECT_EQ(check.output, row + row + row);
}

TEST(TessaryXLS, InfoListsSheetsWithUsedRanges) {
    const TessaryRun run = RunTessary({"info", Fixture("values.xls")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "file: " + Fixture("values.xls") +
                           "\nformat: binary workbook (XLS, BIFF8)\npassword protection: none\nsheets: 2\n"
                           "  1. Values: A1:D6\n  2. Second sheet: B1:B2\n");
}

// The file holds no results for its formulas: only recalculation gives the values.
TEST(TessaryXLS, MissingCachedResultsAreRecalculated) {
    const TessaryRun run = RunTessary({"cat", Fixture("stale-cache.xls")});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectSameCSVValues(ParseCSVTable(run.out), Grid{{"2", "3", "6"}, {"text", "", "11"}});
}

TEST(TessaryXLS, CommaSeparatedTextSurvivesAWorkbookRoundTrip) {
    TemporaryFolder folder;
    const std::string in = folder.native("in.csv");
    WriteFileText(in,
                  "Name,Count,Price,Total\r\n"
                  "\"Apples, red\",12,0.5,=B2*C2\r\n"
                  "\"Pears \"\"Comice\"\"\",3,1.25,=B3*C3\r\n"
                  "\xC3\x9Cnicode \xE2\x82\xAC,-4,1e-3,=SUM(D2:D3)&\" total\"\r\n"
                  ",,,\r\n"
                  "last,,,\"=ROUND(PI(),4)\"\r\n");
    const std::string direct = folder.native("direct.csv");
    ASSERT_EQ(RunTessary({"convert", in, direct}).status, 0);
    const std::string book = folder.native("book.xls");
    const TessaryRun toBook = RunTessary({"convert", in, book});
    ASSERT_EQ(toBook.status, 0) << toBook.err;
    const TessaryRun info = RunTessary({"info", book});
    EXPECT_NE(info.out.find("format: binary workbook (XLS, BIFF8)\npassword protection: none\nsheets: 1\n"),
              std::string::npos)
        << info.out;
    const std::string back = folder.native("back.csv");
    const TessaryRun toText = RunTessary({"convert", book, back});
    ASSERT_EQ(toText.status, 0) << toText.err;
    ExpectSameCSVValues(ParseCSVTable(ReadFileText(back)), ParseCSVTable(ReadFileText(direct)));
    EXPECT_NE(ReadFileText(back).find("\"3.1416\""), std::string::npos);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"back.csv", "book.xls", "direct.csv", "in.csv"}));
}

// Formulas calling a function the engine does not compute (CELL) show what the file cached for
// them, and those it computes (SUBTOTAL, COUNTIFS, LOOKUP) the same results, through a conversion
// and a round trip of the file.
TEST(TessaryXLS, ResultsOfFunctionsNotComputedHereComeFromTheFile) {
    const Grid expected = {{"10", "60", "ten", "2020-01-31", "10"},
                           {"20", "30", "twenty", "", "30"},
                           {"30", "20", "thirty", "", "60"},
                           {"", "2", "", "", "60"},
                           {"", "20"},
                           {"", "120"},
                           {"", "61"},
                           {"", "twenty"},
                           {"", "TRUE"},
                           {"", "#N/A"},
                           {"", "2020-01-31"},
                           {"", "6"},
                           {"", "TRUE"},
                           {"", "2020-02-01"}};
    TemporaryFolder folder;
    const std::string fixture = FixturePath("xls/cached/cached.xls");
    const std::string csv = folder.native("cached.csv");
    const TessaryRun run = RunTessary({"convert", fixture, csv});
    ASSERT_EQ(run.status, 0) << run.err;
    ExpectSameCSVValues(ParseCSVTable(ReadFileText(csv)), expected);
    const std::string book = folder.native("again.xls");
    ASSERT_EQ(RunTessary({"convert", fixture, book}).status, 0);
    const TessaryRun again = RunTessary({"cat", book});
    ASSERT_EQ(again.status, 0) << again.err;
    ExpectSameCSVValues(ParseCSVTable(again.out), expected);
}

// A record stream beginning with a BOF of the given record number, version and substream type,
// then one EOF.
std::string BiffStreamOfVersion(uint16_t number, uint16_t version, uint16_t type) {
    std::string bytes;
    auto word = [&bytes](uint16_t value) {
        bytes.push_back(char(value & 0xFF));
        bytes.push_back(char(value >> 8));
    };
    word(number);
    word(8);
    word(version);
    word(type);
    word(0);
    word(0);
    word(0x000A);
    word(0);
    return bytes;
}

// Workbooks of versions before BIFF8 are named as such, whether bare record streams (BIFF2 to
// BIFF4 are; these once said "not an office file") or in a compound file under either stream
// name: the first BOF decides, not the name. BIFF8 under the older name "Book" opens.
TEST(TessaryXLS, OlderVersionsAreNamedAsSuchAndBiff8UnderTheOlderNameOpens) {
    TemporaryFolder folder;
    const struct {
        const char* file;
        uint16_t number, version, type;
        const char* stream;  // null: the bare record stream is the file
    } cases[] = {
        {"biff2.xls", 0x0009, 0x0002, 0x0010, nullptr}, {"biff3.xls", 0x0209, 0x0000, 0x0010, nullptr},
        {"biff4.xls", 0x0409, 0x0000, 0x0010, nullptr}, {"biff4w.xls", 0x0409, 0x0000, 0x0100, nullptr},
        {"biff5.xls", 0x0809, 0x0500, 0x0005, "Book"},  {"biff5w.xls", 0x0809, 0x0500, 0x0005, "Workbook"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder.native(c.file);
        const std::string bytes = BiffStreamOfVersion(c.number, c.version, c.type);
        if (c.stream) {
            ErrorOb error;
            ASSERT_TRUE(CompoundFileHelper::WriteDataToCompoundFile(
                String::createFromUTF8(path).get(), 4, reinterpret_cast<const uint8_t*>(bytes.data()),
                uint32_t(bytes.size()), String::createFromUTF8(c.stream).get(), &error));
        } else {
            WriteFileText(path, bytes);
        }
        for (const char* command : {"info", "cat"}) {
            const TessaryRun run = RunTessary({command, path});
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "tessary: " + path + ": unsupported: a binary workbook older than BIFF8\n");
            EXPECT_EQ(run.out, "");
        }
    }

    const std::string book = FixturePath("xls/xlsread/lo_book.xls");
    const TessaryRun info = RunTessary({"info", book});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out, "file: " + book +
                            "\nformat: binary workbook (XLS, BIFF8)\npassword protection: none\nsheets: 1\n"
                            "  1. Functions: A1:B4\n");
}

// A workbook the format cannot hold is refused as a whole and the earlier file stays.
TEST(TessaryXLS, SaveTheFormatCannotHoldKeepsTheEarlierFile) {
    TemporaryFolder folder;
    const std::string in = folder.native("long.csv");
    WriteFileText(in, std::string(70000, '\n') + "far\n");
    const std::string out = folder.native("out.xls");
    WriteFileText(out, "earlier");
    const TessaryRun run = RunTessary({"convert", in, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("tessary: " + out + ": cannot be written", 0), 0u) << run.err;
    EXPECT_EQ(ReadFileText(out), "earlier");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"long.csv", "out.xls"}));
}

// Text a binary workbook cell cannot hold is refused, naming the cell, rather than cut.
TEST(TessaryXLS, TextLongerThanACellHoldsIsRefused) {
    TemporaryFolder folder;
    const std::string in = folder.native("long-text.csv");
    WriteFileText(in, "short\nx," + std::string(40000, 'y') + "\n");
    const std::string out = folder.native("out.xls");
    const TessaryRun run = RunTessary({"convert", in, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cell B2 holds 40000 characters of text, more than the 32767"), std::string::npos)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    EXPECT_FALSE(std::filesystem::exists(out));
}

class TessaryProtected : public ::testing::Test {
protected:
    void SetUp() override {
        const TessaryRun plain = RunTessary({"cat", Fixture("values.xls")});
        ASSERT_EQ(plain.status, 0) << plain.err;
        m_plain = plain.out;
        m_passwordFile = m_folder.native("password");
        WriteFileText(m_passwordFile, std::string(kPassword) + "\n");
    }

    TemporaryFolder m_folder;
    std::string m_plain;
    std::string m_passwordFile;
};

TEST_F(TessaryProtected, EachWayOfGivingThePasswordOpensTheFile) {
    const std::string file = Fixture("values-protected.xls");
    struct Case {
        const char* way;
        std::vector<std::string> arguments;
        Environment environment;
    };
    const Case cases[] = {
        {"password file", {"cat", file, "--password-file", m_passwordFile}, {}},
        {"environment", {"cat", file}, {{"TESSARY_PASSWORD", kPassword}}},
        {"option", {"cat", file, "--password", kPassword}, {}},
        // The file wins over the environment.
        {"file over environment", {"cat", file, "--password-file", m_passwordFile}, {{"TESSARY_PASSWORD", "nope"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const TessaryRun run = RunTessary(c.arguments, c.environment);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, m_plain);
    }
}

TEST_F(TessaryProtected, ThePromptReadsThePasswordWithoutEcho) {
    const TessaryRun run = RunTessaryOnTerminal({"cat", Fixture("values-protected.xls")}, "Password for ", kPassword);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find(kPassword), std::string::npos) << "the password was echoed";
    // The terminal turns line ends into CR LF; the sheet's text is there all the same.
    EXPECT_NE(run.out.find("\"Apples, red\""), std::string::npos) << run.out;
}

// Password files are read no further than their first line and 1,024 bytes; longer passwords than
// the formats allow are refused wherever they come from.
TEST_F(TessaryProtected, WrongMissingAndOverlongPasswordsHaveTheirOwnMessages) {
    const std::string file = Fixture("values-protected.xls");
    const std::string wrongFile = m_folder.native("wrong");
    WriteFileText(wrongFile, "not it\n");
    const std::string missingFile = m_folder.native("no-such-file");
    const std::string longLine = m_folder.native("long-line");
    WriteFileText(longLine, std::string(5000, 'p'));
    const std::string longPassword = m_folder.native("long-password");
    WriteFileText(longPassword, std::string(256, 'p') + "\nsecond line");
    const std::string tooLong =
        "the password is longer than 255 characters, the most an office file's password can have";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        Environment environment;
        std::string message;
    };
    const Case cases[] = {
        {"none",
         {"convert", file, m_folder.native("o.csv")},
         {},
         "tessary: " + file +
             ": password needed (give it with --password-file F, TESSARY_PASSWORD or at the "
             "prompt on a terminal)\n"},
        {"wrong in file", {"cat", file, "--password-file", wrongFile}, {}, "tessary: " + file + ": wrong password\n"},
        {"wrong in environment", {"cat", file}, {{"TESSARY_PASSWORD", "x"}}, "tessary: " + file + ": wrong password\n"},
        {"empty option", {"cat", file, "--password="}, {}, "tessary: " + file + ": wrong password\n"},
        {"unreadable file",
         {"cat", file, "--password-file", missingFile},
         {},
         "tessary: " + missingFile + ": the password file cannot be read (No such file or directory)\n"},
        {"endless device",
         {"cat", file, "--password-file", "/dev/zero"},
         {},
         "tessary: /dev/zero: the password file's first line is longer than 1024 bytes\n"},
        {"long line",
         {"cat", file, "--password-file", longLine},
         {},
         "tessary: " + longLine + ": the password file's first line is longer than 1024 bytes\n"},
        {"long password in file",
         {"cat", file, "--password-file", longPassword},
         {},
         "tessary: " + longPassword + ": " + tooLong + "\n"},
        {"long in environment",
         {"cat", file},
         {{"TESSARY_PASSWORD", std::string(300, 'e')}},
         "tessary: TESSARY_PASSWORD: " + tooLong + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TessaryRun run = RunTessary(c.arguments, c.environment);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.native("o.csv")));
    // 255 characters (here two bytes each) are still a password: the file just does not open with it.
    const std::string longest = m_folder.native("longest");
    std::string umlauts;
    for (int i = 0; i < 255; ++i) umlauts += "\xC3\xA4";
    WriteFileText(longest, umlauts + "\n");
    EXPECT_EQ(RunTessary({"cat", file, "--password-file", longest}).err, "tessary: " + file + ": wrong password\n");
}

// The converted content of a protected file is for its owner alone; a stricter existing target
// keeps its stricter mode. Other outputs follow the umask as before.
TEST_F(TessaryProtected, DecryptedOutputsAreReadableByTheirOwnerOnly) {
    const std::string file = Fixture("values-protected.xls");
    const mode_t mask = ::umask(022);
    ::umask(mask);
    auto modeOf = [](const std::string& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 0777;
    };
    const std::string fresh = m_folder.native("fresh.csv");
    ASSERT_EQ(RunTessary({"convert", file, fresh, "--password-file", m_passwordFile}).status, 0);
    EXPECT_EQ(modeOf(fresh), 0600u & ~mask);
    const std::string stricter = m_folder.native("stricter.xls");
    WriteFileText(stricter, "earlier");
    ::chmod(stricter.c_str(), 0200);
    ASSERT_EQ(RunTessary({"convert", file, stricter, "--password-file", m_passwordFile}).status, 0);
    EXPECT_EQ(modeOf(stricter), 0200u);
    const std::string wider = m_folder.native("wider.csv");
    WriteFileText(wider, "earlier");
    ::chmod(wider.c_str(), 0664);
    ASSERT_EQ(RunTessary({"convert", file, wider, "--password-file", m_passwordFile}).status, 0);
    EXPECT_EQ(modeOf(wider), 0600u);
    const std::string plain = m_folder.native("plain.csv");
    ASSERT_EQ(RunTessary({"convert", Fixture("values.xls"), plain}).status, 0);
    EXPECT_EQ(modeOf(plain), 0666u & ~mask);
}

// Interrupted at the password prompt, the program gives the terminal its echo back.
TEST_F(TessaryProtected, AnInterruptedPromptRestoresTheEcho) {
    const TessaryRun run = RunTessaryOnTerminal({"cat", Fixture("values-protected.xls")}, "Password for ", "", true);
    EXPECT_EQ(run.status, -1) << "the program should end by the signal";
    EXPECT_TRUE(run.echoAfterExit) << run.out;
}

TEST_F(TessaryProtected, InfoNamesTheSchemeAndNeedsThePasswordForTheSheets) {
    const std::string file = Fixture("values-protected.xls");
    const std::string head = "file: " + file + "\nformat: binary workbook (XLS, BIFF8)\npassword protection: RC4\n";
    const TessaryRun locked = RunTessary({"info", file});
    EXPECT_EQ(locked.status, 1);
    EXPECT_EQ(locked.out, head);
    EXPECT_EQ(locked.err.rfind("tessary: " + file + ": password needed", 0), 0u) << locked.err;
    const TessaryRun open = RunTessary({"info", file}, {{"TESSARY_PASSWORD", kPassword}});
    EXPECT_EQ(open.status, 0) << open.err;
    EXPECT_EQ(open.out, head + "sheets: 2\n  1. Values: A1:D6\n  2. Second sheet: B1:B2\n");
}

}  // namespace
}  // namespace tsr::testing

namespace tsr::testing {
namespace {

// A workbook converted to a binary workbook keeps its drawings: the package's pictures and shapes
// and a binary workbook's groups and charts are handed over to the writer as the editor hands them
// over, and the line of what was not carried over names only the rest. LibreOffice (one start for
// both copies) finds each object where the source had it.
TEST(TessaryXLS, ConvertToXLSKeepsTheDrawings) {
    TemporaryFolder folder;
    const struct {
        const char* source;
        const char* out;
    } copies[] = {
        {"sheet-editor/sheets/shapes.xlsx", "shapes.xls"},
        {"sheet-editor/sheets/group-chart.xls", "group-chart.xls"},
    };
    for (const auto& c : copies) {
        const TessaryRun run = RunTessary({"convert", FixturePath(c.source), folder.native(c.out)});
        EXPECT_EQ(run.status, 0) << c.source << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.source;
    }
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    const ToolRun converted =
        RunShell("cd '" + folder.native("") +
                 "' && timeout -k 10 180 soffice --headless --norestore -env:UserInstallation=file://" +
                 folder.native("profile") + " --convert-to xlsx shapes.xls group-chart.xls 2>&1");
    ASSERT_EQ(converted.status, 0) << converted.output;
    const std::string checker = FixturePath("sheet-editor/sheets/check_sheet_objects.py");
    const struct {
        const char* package;
        const char* objects;
    } seen[] = {
        {"shapes.xlsx",
         "Shapes shape 2 2 rect:00A000\nShapes shape 7 2 ellipse:0000C0\nShapes shape 1 11 line:none\n"
         "Shapes picture 0 14\n"},
        {"group-chart.xlsx",
         "Data group 3 1 rect:00A000 ellipse:0000C0\nData chart 3 11 Data!$A$1:$A$6 Data!$B$1:$B$6\n"
         "Notes shape 2 2 rect:C02020\n"},
    };
    for (const auto& s : seen) {
        const ToolRun checked = RunPythonChecker(checker + " '" + folder.native(s.package) + "'");
        if (checked.status == kToolMissing) GTEST_SKIP() << checked.output;
        EXPECT_EQ(checked.status, 0) << checked.output;
        EXPECT_EQ(checked.output, s.objects) << s.package;
    }
}

}  // namespace
}  // namespace tsr::testing
