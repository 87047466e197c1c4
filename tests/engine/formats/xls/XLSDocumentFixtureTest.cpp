// The record-level workbook over workbooks other programs wrote: read and written back, every record
// outside the worksheets' cell tables comes out as the file had it (its bytes, or what its class
// writes), in its place, with the shared strings in their order, the column records one per
// column, every stream position pointing at what it names and every other stream of the file
// untouched; written again, the same bytes. The record counts are what the walker says a write
// makes of the original, xlrd reads the same cells (value, type, format index), and LibreOffice and
// gnumeric make the same CSV of every sheet of the file written back as of the original. The records
// are listed by an independent walker (tests/fixtures/xls/records/xls_records.py, olefile and
// struct).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/xls/XLSCellTable.h"
#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSFormula.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/foundation/ErrorOb.h"
#include "tests/engine/formats/xls/XLSRecordWalk.h"
#include "tests/engine/formats/xls/XLSStreamCheck.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

namespace fs = std::filesystem;

const char* const kWrittenBackFixtures[] = {
    "xls/records/lo_records.xls", "xls/records/gnumeric_records.xls", "xls/records/xlwt_records.xls",
    "xls/xlsread/lo_mixed.xls",   "xls/xlsread/lo_chart.xls",         "xls/xlsread/xlwt_1904.xls",
    "xls/xlsread/lo_book.xls",
};

// The records the document keeps as objects of their classes.
const std::set<uint16_t> kClassRecordNumbers = {
    kXLSRecordExternSheet,      kXLSRecordFont,       kXLSRecordWindow1,
    kXLSRecordDefColWidth,      kXLSRecordWsBool,     kXLSRecordBoundSheet,
    kXLSRecordPalette,          kXLSRecordXF,         kXLSRecordTabID,
    kXLSRecordSupBook,          kXLSRecordDimensions, kXLSRecordIndex,
    kXLSRecordDefaultRowHeight, kXLSRecordWindow2,    kXLSRecordBOF,
};

// The records a worksheet takes into its cell table and writes afresh: rows, cells, the runs of
// cells, the records that follow a formula, the row-block records.
const std::set<uint16_t> kCellTableRecordNumbers = {
    kXLSRecordRow,      kXLSRecordFormula,    kXLSRecordFormulaBiff3, kXLSRecordFormulaBiff4, kXLSRecordLabelSST,
    kXLSRecordBlank,    kXLSRecordNumber,     kXLSRecordBoolErr,      kXLSRecordRK,           kXLSRecordMulRK,
    kXLSRecordMulBlank, kXLSRecordDBCell,     0x005E /* Uncalced */,  kXLSRecordArray,        kXLSRecordTable,
    kXLSRecordShrFmla,  kXLSRecordShrFmlaAlt, kXLSRecordString,
};

std::string baseName(const std::string& fixture) { return fs::path(fixture).stem().string(); }

// Reads a file into a document and writes it to out; false with the reason in the test's output.
bool writeBack(const std::string& in, const std::string& out) {
    Ref<XLSDocument> document = make<XLSDocument>();
    ErrorOb error;
    if (!document->ReadFromFile(String::fromUTF8(in).get(), &error)) {
        ADD_FAILURE() << in << " does not read";
        return false;
    }
    if (!document->WriteToFile(String::fromUTF8(out).get(), &error)) {
        ADD_FAILURE() << in << " is not written";
        return false;
    }
    return true;
}

struct WalkedSubstream {
    std::vector<testing::WalkedXLSRecord> records;
    // A worksheet's rows (those with a ROW record or a cell) and the columns its ROW records
    // claim: the range its Index and Dimensions records are written with.
    bool worksheet = false;
    std::set<uint32_t> rows;
    uint32_t firstColumn = 0xFFFF;
    uint32_t columnLimit = 0;
    // A worksheet's column records, one body per column: the original's ranges split up to column
    // 255 when splitColumns is set.
    std::vector<std::vector<uint8_t>> columns;
};

void addColumnRecord(WalkedSubstream& substream, const std::vector<uint8_t>& body, bool split) {
    const uint32_t first = testing::LE16At(body, 0);
    const uint32_t last = split ? std::max(first, std::min<uint32_t>(testing::LE16At(body, 2), 255)) : first;
    for (uint32_t column = first; column <= last; ++column) {
        std::vector<uint8_t> one = body;
        if (split) {
            testing::PutLE16At(one, 0, uint16_t(column));
            testing::PutLE16At(one, 2, uint16_t(column));
        }
        substream.columns.push_back(one);
    }
}

// The records of each substream, the Continue records of the shared string table left out (its
// strings are compared as strings: the table is split afresh), and the worksheets' cell tables
// and column records set apart (outside the charts embedded in them).
std::vector<WalkedSubstream> recordsBySubstream(const testing::XLSRecordWalk& walk, bool splitColumns) {
    std::vector<WalkedSubstream> substreams;
    bool inStringTable = false;
    bool worksheet = false;
    int depth = 0;
    for (const testing::WalkedXLSRecord& record : walk.records) {
        if (record.substream >= substreams.size()) {
            substreams.resize(record.substream + 1);
            worksheet = record.substream > 0 && testing::LE16At(record.body, 2) == kXLSSubstreamWorksheet;
            substreams[record.substream].worksheet = worksheet;
            depth = 0;
        }
        if (record.number == kXLSRecordContinue && inStringTable) continue;
        inStringTable = record.number == kXLSRecordSST;
        const bool ownLevel = depth == 1 && record.number != kXLSRecordBOF && record.number != kXLSRecordEOF;
        if (record.number == kXLSRecordBOF) ++depth;
        if (record.number == kXLSRecordEOF) --depth;
        if (worksheet && ownLevel && kCellTableRecordNumbers.count(record.number)) {
            WalkedSubstream& sheet = substreams[record.substream];
            const bool holdsRow = record.number != kXLSRecordDBCell && record.number != 0x005E &&
                                  record.number != kXLSRecordArray && record.number != kXLSRecordTable &&
                                  record.number != kXLSRecordShrFmla && record.number != kXLSRecordShrFmlaAlt &&
                                  record.number != kXLSRecordString;
            if (holdsRow && record.body.size() >= 2) sheet.rows.insert(testing::LE16At(record.body, 0));
            if (record.number == kXLSRecordRow && record.body.size() >= 6) {
                const uint32_t colMic = testing::LE16At(record.body, 2);
                const uint32_t colMac = testing::LE16At(record.body, 4);
                if (colMic < colMac) {
                    sheet.firstColumn = std::min(sheet.firstColumn, colMic);
                    sheet.columnLimit = std::max(sheet.columnLimit, colMac);
                }
            }
            continue;
        }
        if (worksheet && ownLevel && record.number == kXLSRecordColInfo) {
            addColumnRecord(substreams[record.substream], record.body, splitColumns);
            continue;
        }
        substreams[record.substream].records.push_back(record);
    }
    return substreams;
}

// The bytes of a record that must come back: a stream position inside it is checked on its own.
std::vector<uint8_t> comparedBody(uint16_t number, const std::vector<uint8_t>& body) {
    switch (number) {
        case kXLSRecordSST:
        case kXLSRecordExtSST: return {};
        case kXLSRecordBoundSheet:
            return std::vector<uint8_t>(body.begin() + std::min<size_t>(4, body.size()), body.end());
        case kXLSRecordIndex: {
            std::vector<uint8_t> fixed(body.begin(), body.begin() + std::min<size_t>(12, body.size()));
            fixed.resize(body.size());  // the positions after the row range: their number only
            return fixed;
        }
        default: return body;
    }
}

std::vector<uint8_t> workbookStreamOf(const std::string& path) {
    ErrorOb error;
    for (const char16_t* name : {u"\\Workbook", u"\\Book"}) {
        uint32_t length = 0;
        Ref<MutableData> data = CompoundFileHelper::ReadStreamFromCompoundFile(
            String::fromUTF8(path).get(), String::literal(name).get(), &length, &error);
        if (data) return std::vector<uint8_t>(data->bytes(), data->bytes() + length);
    }
    return {};
}

// The compound file's streams other than the workbook stream, one line each.
std::string otherStreams(const std::string& path) {
    const testing::ToolRun run =
        testing::RunPythonChecker(testing::FixturePath("xls/records/ole_streams.py") + " '" + path + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Workbook ", 0) != 0 && line.rfind("Book ", 0) != 0) kept += line + "\n";
    return kept;
}

TEST(XLSDocumentFixtures, EveryRecordIsWrittenBackInItsPlace) {
    testing::TemporaryFolder folder;
    for (const char* fixture : kWrittenBackFixtures) {
        SCOPED_TRACE(fixture);
        const testing::XLSRecordWalk original = testing::WalkXLSRecords(fixture);
        if (original.status == testing::kToolMissing) GTEST_SKIP() << "python3-olefile is not installed";
        ASSERT_EQ(original.status, 0) << original.output;
        const std::string once = folder.native(baseName(fixture) + "-once.xls");
        ASSERT_TRUE(writeBack(testing::FixturePath(fixture), once));
        const testing::XLSRecordWalk written = testing::WalkXLSRecordsOfFile(once);
        ASSERT_EQ(written.status, 0) << written.output;

        const auto before = recordsBySubstream(original, true);
        const auto after = recordsBySubstream(written, false);
        ASSERT_EQ(after.size(), before.size());
        for (size_t s = 0; s < before.size(); ++s) {
            const std::vector<testing::WalkedXLSRecord>& was = before[s].records;
            const std::vector<testing::WalkedXLSRecord>& is = after[s].records;
            ASSERT_EQ(is.size(), was.size()) << "substream " << s;
            for (size_t i = 0; i < was.size(); ++i) {
                const uint16_t number = was[i].number;
                ASSERT_EQ(is[i].number, number) << "substream " << s << " record " << i;
                std::vector<uint8_t> expected =
                    kClassRecordNumbers.count(number) ? testing::ExpectedRewrite(number, was[i].body) : was[i].body;
                // The row range is the rows', the columns those their ROW records claim.
                const WalkedSubstream& sheet = before[s];
                const bool ownRange = sheet.worksheet;
                const uint32_t firstRow = sheet.rows.empty() ? 0 : *sheet.rows.begin();
                const uint32_t rowLimit = sheet.rows.empty() ? 0 : *sheet.rows.rbegin() + 1;
                const uint32_t firstColumn = sheet.columnLimit ? sheet.firstColumn : 0;
                const uint32_t columnLimit = sheet.columnLimit ? sheet.columnLimit : (sheet.rows.empty() ? 0 : 1);
                if (ownRange && number == kXLSRecordIndex && expected.size() >= 12) {
                    testing::PutLE32At(expected, 4, firstRow);
                    testing::PutLE32At(expected, 8, rowLimit);
                    expected.resize(16 + 4 * size_t((rowLimit - firstRow + 31) / 32));
                }
                if (ownRange && number == kXLSRecordDimensions && expected.size() >= 12) {
                    testing::PutLE32At(expected, 0, firstRow);
                    testing::PutLE32At(expected, 4, rowLimit);
                    testing::PutLE16At(expected, 8, uint16_t(firstColumn));
                    testing::PutLE16At(expected, 10, uint16_t(columnLimit));
                }
                EXPECT_EQ(testing::HexText(comparedBody(number, is[i].body)),
                          testing::HexText(comparedBody(number, expected)))
                    << "substream " << s << " record " << i << " (" << std::hex << number << ")";
            }
            EXPECT_EQ(after[s].columns, before[s].columns) << "substream " << s;
        }

        // The counts are those the walker expects of a write, and xlrd reads the same cells.
        const testing::ToolRun expectedCounts = testing::RunPythonChecker(
            testing::FixturePath("xls/records/xls_records.py") + " --written '" + testing::FixturePath(fixture) + "'");
        const testing::ToolRun writtenCounts =
            testing::RunPythonChecker(testing::FixturePath("xls/records/xls_records.py") + " --counts '" + once + "'");
        EXPECT_EQ(writtenCounts.output, expectedCounts.output);
        const testing::ToolRun cellsBefore = testing::RunPythonChecker(
            testing::FixturePath("xls/records/xlrd_cells.py") + " '" + testing::FixturePath(fixture) + "'");
        if (cellsBefore.status != testing::kToolMissing) {
            ASSERT_EQ(cellsBefore.status, 0) << cellsBefore.output;
            const testing::ToolRun cellsAfter =
                testing::RunPythonChecker(testing::FixturePath("xls/records/xlrd_cells.py") + " '" + once + "'");
            EXPECT_EQ(cellsAfter.output, cellsBefore.output);
        }

        // Written back, the stream holds no fault the original did not, and its sheet and string
        // positions are right.
        const std::vector<uint8_t> stream = workbookStreamOf(once);
        const std::vector<uint8_t> originalStream = workbookStreamOf(testing::FixturePath(fixture));
        const std::vector<std::string> originalProblems = xlstest::CheckStream(originalStream, false);
        for (const std::string& problem : xlstest::CheckStream(stream, false)) {
            EXPECT_NE(std::find(originalProblems.begin(), originalProblems.end(), problem), originalProblems.end())
                << problem;
        }
        std::vector<std::string> problems;
        const xlstest::SharedStrings strings =
            xlstest::ReadSharedStrings(xlstest::Records(originalStream), &problems, false);
        const xlstest::SharedStrings writtenStrings =
            xlstest::ReadSharedStrings(xlstest::Records(stream), &problems, false);
        EXPECT_EQ(problems, std::vector<std::string>());
        EXPECT_EQ(writtenStrings.strings, strings.strings);
        EXPECT_EQ(writtenStrings.total, strings.total);

        // A workbook read from "Book" comes back as the one stream "Workbook".
        const bool book = std::string(fixture).find("lo_book") != std::string::npos;
        EXPECT_EQ(otherStreams(once), book ? std::string() : otherStreams(testing::FixturePath(fixture)));

        const std::string twice = folder.native(baseName(fixture) + "-twice.xls");
        ASSERT_TRUE(writeBack(once, twice));
        EXPECT_TRUE(testing::ReadFileBytes(twice) == testing::ReadFileBytes(once));
    }
}

// Every CSV file a tool wrote into a folder, by name.
std::vector<std::pair<std::string, std::string>> csvFilesIn(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".csv")
            files.emplace_back(entry.path().filename().string(), testing::ReadFileText(entry.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

// The originals and the files written back, side by side under the same names.
struct WrittenBackFolders {
    testing::TemporaryFolder folder;
    fs::path originals = fs::path(folder.native("originals"));
    fs::path written = fs::path(folder.native("written"));
    std::vector<std::string> names;

    WrittenBackFolders() {
        fs::create_directories(originals);
        fs::create_directories(written);
        for (const char* fixture : kWrittenBackFixtures) {
            const std::string name = baseName(fixture) + ".xls";
            fs::copy_file(testing::FixturePath(fixture), originals / name);
            if (writeBack(testing::FixturePath(fixture), (written / name).string())) names.push_back(name);
        }
    }
};

TEST(XLSDocumentFixtures, GnumericReadsTheSameSheetsWrittenBack) {
    if (!testing::HaveProgram("/usr/bin/ssconvert")) GTEST_SKIP() << "ssconvert is not installed";
    WrittenBackFolders folders;
    for (const std::string& name : folders.names) {
        SCOPED_TRACE(name);
        const std::string stem = fs::path(name).stem().string();
        for (const fs::path& side : {folders.originals, folders.written}) {
            const fs::path out = side / stem;
            fs::create_directories(out);
            const testing::ToolRun run = testing::RunShell("/usr/bin/ssconvert -S --recalc '" + (side / name).string() +
                                                           "' '" + (out / "sheet_%n.csv").string() + "'");
            ASSERT_EQ(run.status, 0) << run.output;
        }
        const auto before = csvFilesIn(folders.originals / stem);
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(csvFilesIn(folders.written / stem), before);
    }
}

TEST(XLSDocumentFixtures, LibreOfficeReadsTheSameSheetsWrittenBack) {
    if (!testing::HaveProgram("/usr/bin/soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    WrittenBackFolders folders;
    std::string files;
    for (const std::string& name : folders.names) files += " '" + name + "'";
    for (const fs::path& side : {folders.originals, folders.written}) {
        // One run converts every file: a cold start costs seconds.
        const testing::ToolRun run = testing::RunShell(
            "cd '" + side.string() +
            "' && timeout -k 10 300 /usr/bin/soffice --headless --norestore -env:UserInstallation=file://" +
            folders.folder.native("profile") +
            " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1' --outdir '" +
            (side / "csv").string() + "'" + files);
        if (!fs::exists(side / "csv")) GTEST_SKIP() << "LibreOffice could not run here: " << run.output;
    }
    const auto before = csvFilesIn(folders.originals / "csv");
    EXPECT_GE(before.size(), folders.names.size());
    EXPECT_EQ(csvFilesIn(folders.written / "csv"), before);
}

TEST(XLSDocumentFixtures, LibreOfficeOpensASheetAddedToItsWorkbook) {
    if (!testing::HaveProgram("/usr/bin/soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    testing::TemporaryFolder folder;
    Ref<XLSDocument> document = make<XLSDocument>();
    ErrorOb error;
    ASSERT_TRUE(
        document->ReadFromFile(String::fromUTF8(testing::FixturePath("xls/records/lo_records.xls")).get(), &error));
    ASSERT_NE(document->NewWorksheet(String::fromUTF8("Added").get(), 1), nullptr);
    ASSERT_TRUE(document->WriteToFile(String::fromUTF8(folder.native("added.xls")).get(), &error));
    const testing::ToolRun run = testing::RunShell(
        "cd '" + folder.native("") +
        "' && timeout -k 10 300 /usr/bin/soffice --headless --norestore -env:UserInstallation=file://" +
        folder.native("profile") +
        " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1' --outdir '" +
        folder.native("csv") + "' added.xls");
    if (!fs::exists(folder.native("csv"))) GTEST_SKIP() << "LibreOffice could not run here: " << run.output;
    const auto sheets = csvFilesIn(fs::path(folder.native("csv")));
    std::vector<std::string> names;
    for (const auto& [name, text] : sheets) names.push_back(name);
    EXPECT_NE(std::find(names.begin(), names.end(), "added-Added.csv"), names.end()) << run.output;
    EXPECT_NE(std::find(names.begin(), names.end(), "added-Values.csv"), names.end());
    for (const auto& [name, text] : sheets)
        if (name == "added-Added.csv") {
            EXPECT_EQ(text.find_first_not_of("\r\n"), std::string::npos) << text;
        }
}

// LibreOffice's formula of a cell ("of:=[.A1]*2") as the record model writes a formula's text:
// without "=" and without the brackets and dots around references.
std::string recordModelFormulaText(std::string formula) {
    if (formula.rfind("of:=", 0) == 0) formula.erase(0, 4);
    std::string text;
    for (size_t i = 0; i < formula.size(); ++i) {
        if (formula[i] == '[' || formula[i] == ']') continue;
        if (formula[i] == '.' && i > 0 && (formula[i - 1] == '[' || formula[i - 1] == ':')) continue;
        text += formula[i];
    }
    return text;
}

TEST(XLSDocumentFixtures, FormulaTextsAreLibreOfficesWithoutTheirEqualsSign) {
    if (!testing::HaveProgram("/usr/bin/soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    testing::TemporaryFolder folder;
    const char* const fixtures[] = {"xls/records/lo_records.xls", "xls/records/gnumeric_records.xls"};
    std::string files;
    for (const char* fixture : fixtures) files += " '" + testing::FixturePath(fixture) + "'";
    const testing::ToolRun run = testing::RunShell(
        "cd '" + folder.native("") +
        "' && timeout -k 10 300 /usr/bin/soffice --headless --norestore -env:UserInstallation=file://" +
        folder.native("profile") + " --convert-to fods --outdir '" + folder.native("fods") + "'" + files);
    uint32_t compared = 0;
    for (const char* fixture : fixtures) {
        SCOPED_TRACE(fixture);
        const std::string fods = folder.native("fods/" + baseName(fixture) + ".fods");
        if (!fs::exists(fods)) GTEST_SKIP() << "LibreOffice could not run here: " << run.output;
        const testing::ToolRun cells =
            testing::RunPythonChecker(testing::FixturePath("xls/records/fods_formulas.py") + " '" + fods + "'");
        ASSERT_EQ(cells.status, 0) << cells.output;
        std::map<std::vector<uint32_t>, std::string> expected;
        std::istringstream lines(cells.output);
        uint32_t sheet = 0, row = 0, column = 0;
        std::string formula;
        while (lines >> sheet >> row >> column >> formula)
            expected[{sheet, row, column}] = recordModelFormulaText(formula);

        Ref<XLSDocument> document = make<XLSDocument>();
        ErrorOb error;
        ASSERT_TRUE(document->ReadFromFile(String::fromUTF8(testing::FixturePath(fixture)).get(), &error));
        for (uint32_t i = 0; i < document->GetNumSheets(); ++i) {
            auto* worksheet = dynamic_cast<XLSWorksheet*>(document->GetSheet(i));
            if (!worksheet) continue;
            for (const Ref<XLSRow>& xlsRow : worksheet->GetRows()) {
                for (const Ref<XLSCell>& cell : xlsRow->GetCells()) {
                    XLSFormula* xlsFormula = cell->GetXLSFormula();
                    if (!xlsFormula) continue;
                    // Only references, numbers and arithmetic have a text; any other token empties it.
                    const std::string text = XLSFormula::GetAsText(xlsFormula->GetParsedFormula())->toUTF8();
                    if (text.empty()) continue;
                    const std::vector<uint32_t> at = {i, cell->GetRow(), cell->GetCol()};
                    ASSERT_TRUE(expected.count(at)) << text;
                    EXPECT_EQ(text, expected[at]) << "sheet " << i << " row " << at[1] << " column " << at[2];
                    ++compared;
                }
            }
        }
    }
    EXPECT_GE(compared, 10u);
}

}  // namespace
}  // namespace tsr
