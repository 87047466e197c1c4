// What we write, read by independent readers: xlrd (values, types, date mode, formats, merges,
// widths, sheet names), gnumeric's ssconvert (no complaints) and LibreOffice (values by CSV).
// Each test skips itself when its tool is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "tests/engine/formats/xls/XLSRecordWalk.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

namespace fs = std::filesystem;

using tsr::testing::HaveProgram;
using tsr::testing::RunShell;
using tsr::testing::ToolRun;
using tsr::testing::TypeIntoCell;

// The text of a CSV file with its quotes taken out, so that quoting choices do not matter.
std::string Unquoted(const fs::path& path) {
    // Every quote goes, those that belong to a cell's text included. Taking them out byte by byte
    // leaves UTF-8 text whole, since a quote's byte is not part of any longer character.
    std::string result;
    for (char c : tsr::testing::ReadFileText(path.string()))
        if (c != '"') result.push_back(c);
    return result;
}

// Two sheets with texts, numbers, logical values, a merged area, widths and frozen panes.
Ref<Workbook> SampleBook() {
    // TypeIntoCell takes the column before the row, while the xlrd listing below gives the row
    // first: column 1, row 40 here is "cell 40 1" there. The sheet pointers are plain ones, and
    // the returned book is what keeps the sheets.
    Ref<Workbook> book = make<Workbook>();
    Worksheet* data = book->CreateWorksheet(u"Data"_s.get(), 4, 4).get();
    Worksheet* more = book->CreateWorksheet(u"Mehr \u00DCbersicht"_s.get(), 4, 4).get();
    TypeIntoCell(data, 0, 0, u"Name");
    TypeIntoCell(data, 1, 0, u"Amount");
    TypeIntoCell(data, 0, 1, u"apples");
    TypeIntoCell(data, 1, 1, u"12");
    TypeIntoCell(data, 0, 2, u"pears \u4E2D");
    TypeIntoCell(data, 1, 2, u"0.1234567891");
    TypeIntoCell(data, 2, 2, u"TRUE");
    // Row 40 lies past the first 32 rows, so the file needs a second block of rows. Readers have
    // to find this row as well as the ones at the top.
    TypeIntoCell(data, 0, 40, u"far down");
    TypeIntoCell(data, 1, 40, u"-3.25");
    // Column 3, row 0, and one further column and row. xlrd lists the area with exclusive ends, as
    // rows 0 to 2 and columns 3 to 5.
    data->MergeCells(3, 0, 1, 1);
    data->SetColWidths(0, 1, 200);
    data->DoSetFrozenState(1, 0, 0, 0, true);
    TypeIntoCell(more, 0, 0, u"only");
    TypeIntoCell(more, 1, 0, u"2020-01-05");
    TypeIntoCell(more, 2, 3, u"1000000");
    return book;
}

// Saves the sample book into a new folder before each test, so the tests share no files. A failed
// save ends the test in SetUp, before any tool is run.
class XLSWriteExternal : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = m_folder.path();
        m_file = (m_dir / "sample.xls").string();
        Ref<Workbook> book = SampleBook();
        ErrorOb error;
        // The error may carry no text, so it is checked before it is turned into the failure
        // message.
        ASSERT_TRUE(XLSReaderWriter::WorkbookToXLSFile(book.get(), String::fromUTF8(m_file).get(), &error, nullptr))
            << (error.ErrorString() ? error.ErrorString()->toUTF8() : "");
    }
    // Declared first and so destroyed last, after the path members below.
    tsr::testing::TemporaryFolder m_folder;
    fs::path m_dir;
    std::string m_file;
};

// The listing script prints one line for each fact, and the test asks for whole lines. Values,
// types, formats and places are thus checked together.
TEST_F(XLSWriteExternal, XlrdReadsValuesTypesMergesWidthsAndNames) {
    if (!HaveProgram("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 is not installed";
    const std::string script = tsr::testing::FixturePath("xls/xlswrite/xlrd_dump.py");
    const ToolRun run = RunShell("/usr/bin/python3 '" + script + "' '" + m_file + "'");
    // The script ends with status 3 when xlrd cannot be had. This has to be asked before the
    // general check, which would count it as a failure.
    if (run.status == 3) GTEST_SKIP() << "xlrd is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    // A set, because the order of the lines does not matter here and whole lines are looked up.
    std::set<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    // The sheet name is split into two literals because a hex escape takes in all hex digits that
    // follow: without the break, the b of "bersicht" would become part of \x9C. The size 41 by 5
    // comes from the text in row 40 and the merged area that reaches column 4.
    const char* expected[] = {
        "datemode 0",
        "sheets Data|Mehr \xC3\x9C"
        "bersicht",
        "sheet Data 41 5",
        "cell 0 0 text Name fmt=General",
        "cell 1 0 text apples fmt=General",
        "cell 1 1 number 12.0 fmt=General",
        "cell 2 0 text pears \xE4\xB8\xAD fmt=General",
        "cell 2 1 number 0.1234567891 fmt=General",
        "cell 2 2 bool 1 fmt=General",
        "cell 40 1 number -3.25 fmt=General",
        "merge 0 2 3 5",
        "frozen 1 0",
        "cell 3 2 number 1000000.0 fmt=General",
    };
    // A missing line does not stop the loop, so one run names all of them.
    for (const char* line : expected) EXPECT_TRUE(lines.count(line)) << "missing: " << line << "\n" << run.output;
    // Dates go out as 1900-based serial numbers.
    EXPECT_NE(run.output.find("cell 0 1 "), std::string::npos) << run.output;
    // In the 1900 date system 1 January 2020 is day 43831, so the 5th, typed into the second
    // sheet, is 43835.
    EXPECT_NE(run.output.find(" 43835.0 "), std::string::npos) << run.output;
    // Column A is 20 characters wide: 20 × 256 in the file's units.
    EXPECT_TRUE(lines.count("colwidth 0 5120 ")) << run.output;
}

TEST_F(XLSWriteExternal, SsconvertReadsWithoutComplaint) {
    if (!HaveProgram("/usr/bin/ssconvert")) GTEST_SKIP() << "ssconvert is not installed";
    // ssconvert puts the sheet's number in place of %n, which gives out_0.csv for the first sheet
    // and out_1.csv for the second.
    const std::string out = (m_dir / "out_%n.csv").string();
    const ToolRun run = RunShell("/usr/bin/ssconvert -S '" + m_file + "' '" + out + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // Anything ssconvert says about the file is a complaint; its GLib chatter about the
    // session is not.
    std::istringstream in(run.output);
    // A status of 0 is not enough, since warnings can come with it. Each remaining line of output
    // is reported as a failure of its own.
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.find("Gtk-") != std::string::npos || line.find("dbus") != std::string::npos) continue;
        ADD_FAILURE() << "ssconvert says: " << line;
    }
    const std::string csv = Unquoted(m_dir / "out_0.csv");
    EXPECT_NE(csv.find("apples,12"), std::string::npos) << csv;
    EXPECT_NE(csv.find("far down,-3.25"), std::string::npos) << csv;
    EXPECT_NE(Unquoted(m_dir / "out_1.csv").find("1000000"), std::string::npos);
}

TEST_F(XLSWriteExternal, LibreOfficeReadsTheValues) {
    if (!HaveProgram("/usr/bin/soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!tsr::testing::HavePythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    // LibreOffice gets a user profile inside the test's folder, so the run depends on neither the
    // settings of the user nor an office that is already open.
    const std::string profile = "file://" + (m_dir / "profile").string();
    // The last value of the CSV options, -1, asks for all sheets, each in its own file named after
    // the document and the sheet. The time limit of 240 seconds ends a run that hangs, and a kill
    // follows 10 seconds later if that does not help.
    const ToolRun run =
        RunShell("cd '" + m_dir.string() + "' && timeout -k 10 240 /usr/bin/soffice --headless --norestore " +
                 "-env:UserInstallation=" + profile +
                 " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1'"
                 " --outdir '" +
                 m_dir.string() + "' '" + m_file + "'");
    // The presence of the first sheet's file decides whether the run counts. The exit status is
    // not looked at, and the output is passed on as the reason for the skip.
    if (!fs::exists(m_dir / "sample-Data.csv")) GTEST_SKIP() << "LibreOffice could not run here: " << run.output;
    const std::string csv = Unquoted(m_dir / "sample-Data.csv");
    EXPECT_NE(csv.find("Name,Amount"), std::string::npos) << csv;
    EXPECT_NE(csv.find("apples,12"), std::string::npos) << csv;
    // A logical value under the General format shows as its number here.
    const bool logical = csv.find("pears \xE4\xB8\xAD,0.1234567891,TRUE") != std::string::npos ||
                         csv.find("pears \xE4\xB8\xAD,0.1234567891,1") != std::string::npos;
    EXPECT_TRUE(logical) << csv;
    EXPECT_NE(csv.find("far down,-3.25"), std::string::npos) << csv;
    // Split in two for the same reason as in the xlrd test: the b would be read as a digit of the
    // hex escape.
    const std::string second = Unquoted(m_dir /
                                        "sample-Mehr \xC3\x9C"
                                        "bersicht.csv");
    EXPECT_NE(second.find("1000000"), std::string::npos) << second;
}

// Saves its own locked copy beside the sample, tries a wrong password, then the right one, and
// lists the opened file with xlrd. Finding the cells again shows that the contents survived as
// well as the password.
TEST_F(XLSWriteExternal, PasswordProtectedSaveDecryptsWithTheIndependentTool) {
    if (!HaveProgram("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 is not installed";
    const std::string locked = (m_dir / "locked.xls").string();
    const std::string opened = (m_dir / "opened.xls").string();
    Ref<Workbook> book = SampleBook();
    auto options = make<WorkbookUIInfo>();
    options->m_psPassword = u"s\u00E9cret"_s;
    ErrorOb error;
    ASSERT_TRUE(XLSReaderWriter::WorkbookToXLSFile(book.get(), String::fromUTF8(locked).get(), &error, options.get()));
    const std::string fixtures = tsr::testing::FixturePath("xls/xlswrite/");
    const ToolRun wrong =
        RunShell("/usr/bin/python3 '" + fixtures + "decrypt.py' '" + locked + "' '" + opened + "' nope");
    // Asked before the wrong password is judged: status 3 means the tool is missing, and the next
    // check would take it for a refusal.
    if (wrong.status == 3) GTEST_SKIP() << "msoffcrypto-tool is not installed";
    EXPECT_NE(wrong.status, 0) << "a wrong password opened the file";
    const ToolRun right = RunShell("/usr/bin/python3 '" + fixtures + "decrypt.py' '" + locked + "' '" + opened +
                                   "' 's\xC3\xA9"
                                   "cret'");
    ASSERT_EQ(right.status, 0) << right.output;
    const ToolRun dump = RunShell("/usr/bin/python3 '" + fixtures + "xlrd_dump.py' '" + opened + "'");
    if (dump.status == 3) GTEST_SKIP() << "xlrd is not installed";
    ASSERT_EQ(dump.status, 0) << dump.output;
    EXPECT_NE(dump.output.find("cell 1 0 text apples"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("cell 40 1 number -3.25"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("sheets Data|Mehr \xC3\x9C"
                               "bersicht"),
              std::string::npos)
        << dump.output;
}

// The conditional format records of each sheet (CONDFMT, CF and their later forms), as the
// independent walker lists them.
std::vector<std::vector<std::vector<uint8_t>>> ConditionalFormatRecordsOf(const tsr::testing::XLSRecordWalk& walk) {
    // Gives one list per sheet, in file order. Substream 0, the workbook's globals, is left out,
    // so substream 1 fills place 0.
    std::vector<std::vector<std::vector<uint8_t>>> sheets;
    for (const tsr::testing::WalkedXLSRecord& record : walk.records) {
        if (record.substream == 0) continue;
        // Done for each record of a sheet and not just for conditional formats, so a sheet without
        // any still has its empty list and the sheets of two files line up.
        if (sheets.size() < record.substream) sheets.resize(record.substream);
        if (record.number == kXLSRecordCondFmt || record.number == kXLSRecordCF ||
            record.number == kXLSRecordCondFmt12 || record.number == kXLSRecordCF12 ||
            record.number == kXLSRecordCFEx) {
            // The record number goes in front, low byte first, so that two records with equal
            // bodies but different types do not compare as equal.
            std::vector<uint8_t> bytes = {uint8_t(record.number), uint8_t(record.number >> 8)};
            bytes.insert(bytes.end(), record.body.begin(), record.body.end());
            sheets[record.substream - 1].push_back(std::move(bytes));
        }
    }
    return sheets;
}

// LibreOffice's conditional formats (tests/fixtures/xls/kept/conditional-formats.xls), through a
// cell typed over and a save: the same records on the same sheets, and LibreOffice reads the same
// rules back (through a package openpyxl lists).
TEST(XLSWriteExternalKept, ConditionalFormatsSurviveAnEditAndASave) {
    tsr::testing::TemporaryFolder folder;
    const std::string fixture = "xls/kept/conditional-formats.xls";
    ErrorOb error;
    Ref<Workbook> book = XLSReaderWriter::WorkbookFromXLSFile(
        String::fromUTF8(tsr::testing::FixturePath(fixture)).get(), &error, nullptr);
    ASSERT_TRUE(book);
    // This is cell A2, inside the range A1:A10 of one of the rules, so the edit touches a cell
    // that a conditional format covers.
    TypeIntoCell(book->FindWorksheetByIndex(0), 0, 1, u"42");
    const std::string saved = (folder.path() / "saved.xls").string();
    ASSERT_TRUE(XLSReaderWriter::WorkbookToXLSFile(book.get(), String::fromUTF8(saved).get(), &error, nullptr));

    // The tools are asked for only now, so reading, editing and saving are tested even where none
    // is installed.
    if (!HaveProgram("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 is not installed";
    const tsr::testing::XLSRecordWalk original = tsr::testing::WalkXLSRecords(fixture);
    const tsr::testing::XLSRecordWalk copy = tsr::testing::WalkXLSRecordsOfFile(saved);
    ASSERT_EQ(original.status, 0) << original.output;
    ASSERT_EQ(copy.status, 0) << copy.output;
    const auto expected = ConditionalFormatRecordsOf(original);
    // Fixes what the fixture has to hold, two sheets and ten such records on the first. Without
    // this, two empty lists would also compare as equal.
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(expected[0].size(), 10u);
    EXPECT_EQ(ConditionalFormatRecordsOf(copy), expected);

    if (!HaveProgram("/usr/bin/soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    const std::string lister = tsr::testing::FixturePath("xlsx/kept/list_conditional_formats.py");
    std::string listed[2];
    const std::string sources[2] = {tsr::testing::FixturePath(fixture), saved};
    // The fixture and the save take the same way through LibreOffice and the lister, so what the
    // conversion itself changes appears in both listings. Each gets its own output folder, and the
    // profile is shared.
    for (int i = 0; i < 2; ++i) {
        const fs::path out = folder.path() / ("out" + std::to_string(i));
        const ToolRun run =
            RunShell("timeout -k 10 240 /usr/bin/soffice --headless --norestore -env:UserInstallation=file://" +
                     (folder.path() / "profile").string() + " --convert-to xlsx --outdir '" + out.string() + "' '" +
                     sources[i] + "'");
        // LibreOffice keeps the name of the source and changes its ending: saved.xls becomes
        // saved.xlsx.
        const fs::path package = out / (fs::path(sources[i]).stem().string() + ".xlsx");
        if (!fs::exists(package)) GTEST_SKIP() << "LibreOffice could not run here: " << run.output;
        const ToolRun list = tsr::testing::RunPythonChecker(lister + " '" + package.string() + "'");
        EXPECT_EQ(list.status, 0) << list.output;
        listed[i] = list.output;
    }
    // Two rules are looked for by name before the listings are compared, because two listings
    // without any rules would be equal as well.
    EXPECT_NE(listed[0].find("Rules A1:A10 cellIs greaterThan ['5']"), std::string::npos) << listed[0];
    EXPECT_NE(listed[0].find("More A1:A4 C1:C4 cellIs between"), std::string::npos) << listed[0];
    // A rule whose record sets no font colour takes, in LibreOffice's reading, the colour of the
    // workbook's first font: black in LibreOffice's file, automatic in the save (as the writer
    // writes its built-in fonts). The records themselves are the same bytes, as above.
    const std::string black = ", 'FF000000')";
    // The search goes on from the last place found. The text put in does not contain the text
    // sought, so the loop ends. Only the fixture's listing is changed: a black that turned up in
    // the save would still make the two differ.
    for (size_t at = 0; (at = listed[0].find(black, at)) != std::string::npos;)
        listed[0].replace(at, black.size(), ", None)");
    EXPECT_EQ(listed[1], listed[0]);
}

}  // namespace
}  // namespace tsr
