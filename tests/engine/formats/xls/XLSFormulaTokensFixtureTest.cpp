// The formula token layer over workbooks other programs wrote: every token block of their FORMULA,
// ARRAY and SHRFMLA records parses into the token numbers an independent walker lists
// (tests/fixtures/xls/records/xls_tokens.py, olefile, struct and a table of body sizes) and is
// written back byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSFormulaTokens.h"
#include "engine/formats/xls/XLSGlobalSubstream.h"
#include "engine/formats/xls/XLSSheet.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/Hex.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

// Each line the walker prints is a record name, the block in hex and the token numbers in hex.
// Comparing the numbers catches a block split at the wrong places, and comparing the bytes catches
// a field or spare bit lost inside a token that still has the right number.
TEST(XLSFormulaTokensFixtures, EveryTokenBlockParsesAsTheWalkerListsAndWritesBack) {
    const char* const fixtures[] = {"xls/records/lo_records.xls", "xls/records/gnumeric_records.xls",
                                    "xls/records/xlwt_records.xls", "xls/formulas/formulas.lo.xls",
                                    "xls/formulas/formulas.xlwt.xls"};
    const std::string walker = std::string(TSR_FIXTURES_DIR) + "/xls/records/xls_tokens.py";
    uint32_t blocks = 0;
    for (const char* fixture : fixtures) {
        SCOPED_TRACE(fixture);
        const testing::ToolRun run = testing::RunPythonChecker(walker + " " + TSR_FIXTURES_DIR + "/" + fixture);
        // The skip leaves the whole test, not just this fixture, so the block count at the end is
        // not checked then.
        if (run.status == testing::kToolMissing) GTEST_SKIP() << "python3-olefile is not installed";
        ASSERT_EQ(run.status, 0) << run.output;
        std::istringstream lines(run.output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string record, hex, number;
            fields >> record >> hex;
            // Numbers are read in base 16, up to the first field that does not extract, which is
            // the end of the line.
            std::vector<uint32_t> expected;
            while (fields >> number) expected.push_back(static_cast<uint32_t>(std::stoul(number, nullptr, 16)));
            const std::vector<uint8_t> block = testing::HexBytes(hex);
            // The block starts with its two-byte token length and ends with any extra data, so the
            // comparison below covers these parts as well as the tokens.
            Ref<XLSParsedFormula> formula =
                XLSFormulaParser::ParseFormula(block.data(), static_cast<uint32_t>(block.size()));
            // A null formula has to end the test here, because the lines below dereference it.
            ASSERT_TRUE(formula) << record << " " << hex;
            std::vector<uint32_t> numbers;
            for (const auto& token : formula->GetRgce()) numbers.push_back(token->GetptgRecordNumber());
            EXPECT_EQ(numbers, expected) << record << " " << hex;
            MemoryOutputStream out;
            ASSERT_TRUE(formula->WriteToStream(nullptr, &out));
            EXPECT_EQ(testing::WrittenBytes(out), block) << record << " " << hex;
            ++blocks;
        }
    }
    // A walker that exits with 0 but prints nothing would pass the loop without one comparison;
    // this floor makes that a failure.
    EXPECT_GT(blocks, 100u);
}

// The formulas whose tokens all have a text form read as LibreOffice shows the same cells (its
// formulas of the fixtures, recorded beside them, without the leading "=").
TEST(XLSFormulaTokensFixtures, FormulaTextEqualsLibreOfficesFormula) {
    uint32_t compared = 0;
    for (const std::string name : {"formulas.lo", "formulas.xlwt"}) {
        SCOPED_TRACE(name);
        std::map<std::string, std::string> expected;  // "sheet row column" -> formula
        std::istringstream expectedLines(
            testing::ReadFileText(testing::FixturePath("xls/formulas/" + name + ".expected.txt")));
        for (std::string line; std::getline(expectedLines, line);) {
            std::istringstream fields(line);
            std::string sheet, row, column, formula;
            fields >> sheet >> row >> column;
            // The formula is the rest of the line, since it may contain spaces; reading it with >>
            // would cut it at the first one.
            std::getline(fields >> std::ws, formula);
            expected[sheet + " " + row + " " + column] = formula.substr(formula.starts_with("=") ? 1 : 0);
        }
        std::istringstream records(
            testing::ReadFileText(testing::FixturePath("xls/formulas/" + name + ".records.txt")));
        // The BOF record (0809) of the workbook globals comes before those of the sheets. Counting
        // from -2, it brings the number to -1 and the first sheet's BOF brings it to 0, the number
        // the expected file uses.
        int32_t sheet = -2;
        for (std::string line; std::getline(records, line);) {
            std::istringstream fields(line);
            std::string number, hex;
            fields >> number >> hex;
            if (number == "0809") ++sheet;
            if (number != "0006") continue;
            const std::vector<uint8_t> body = testing::HexBytes(hex);
            // A FORMULA body has 20 bytes before the parsed formula: row, column and format (2
            // each), the cached result (8), flags (2) and 4 more. Two bytes of token length
            // follow, so more than 22 means at least one byte of tokens.
            ASSERT_GT(body.size(), 22u);
            Ref<XLSParsedFormula> formula =
                XLSFormulaParser::ParseFormula(body.data() + 20, uint32_t(body.size() - 20));
            ASSERT_TRUE(formula) << hex;
            XLSFormulaTextStack stack;
            bool hasText = true;
            // Once one token has no text form the && stops asking the others, and the cell is left
            // out of the comparison.
            for (const auto& token : formula->GetRgce()) hasText = hasText && token->GetAsText(stack);
            if (!hasText) continue;
            std::u16string text;
            for (const auto& part : stack) text += part;
            // Row and column are little-endian words at offsets 0 and 2; the shift binds tighter
            // than the |, so bytes 04 01 give 0x0104 = 260.
            const std::string key = std::to_string(sheet) + " " + std::to_string(body[0] | body[1] << 8) + " " +
                                    std::to_string(body[2] | body[3] << 8);
            // Checked before the lookup below, because operator[] would add an empty formula for a
            // missing key and report a misleading mismatch.
            ASSERT_TRUE(expected.count(key)) << key;
            EXPECT_EQ(std::string(text.begin(), text.end()), expected[key]) << key;
            ++compared;
        }
    }
    EXPECT_GT(compared, 5u);
}

// A 3-D reference moves in the 3-D pass only, and only when its sheet entry names the mover's sheet.
TEST(XLSFormulaTokensFixtures, ThreeDimensionalReferencesMoveOnlyOnTheirOwnSheet) {
    Ref<XLSDocument> document = make<XLSDocument>();
    ErrorOb error;
    ASSERT_TRUE(document->ReadFromFile(
        String::fromUTF8(std::string(TSR_FIXTURES_DIR) + "/xls/formulas/formulas.lo.xls").get(), &error));
    // The cases take their movers from sheets 0 and 1.
    ASSERT_GE(document->GetNumSheets(), 2u);
    const uint16_t firstSheetEntry = document->GetGlobalSubstream()->GetXTIIndexForBoundSheet(0);
    // The cases rely on this entry naming sheet 0, so it is resolved back before it is used.
    ASSERT_EQ(document->GetGlobalSubstream()->GetBoundSheetIndexForXTI(firstSheetEntry), 0u);
    struct Case {
        uint32_t moverSheet;
        bool threeD;
        uint16_t expectedRow;
    };
    // Rows from 2 on move down by 2. Only the 3-D pass with a mover on sheet 0 takes row 4 to 6; a
    // mover on sheet 1, or the 2-D pass, leaves it at 4.
    for (const Case& c : {Case{0, true, 6}, Case{1, true, 4}, Case{0, false, 4}}) {
        PtgRef3d reference(0x5A);
        reference.Setixti(firstSheetEntry);
        reference.Getloc()->row.rw = 4;
        PtgArea3d area;
        area.Setixti(firstSheetEntry);
        area.Getarea()->rowFirst.rw = 1;
        area.Getarea()->rowLast.rw = 4;
        XLSMoveCellReferences mover;
        mover.SetpSheet(document->GetSheet(c.moverSheet));
        mover.SetusRowStart(2);
        mover.SetusColEnd(0xFFFF);
        mover.SetusRowEnd(0xFFFF);
        mover.SetiMoveRows(2);
        if (c.threeD) {
            // True means that the reference still exists, whether or not it moved.
            EXPECT_TRUE(reference.MoveReferences3d(&mover, 0, 0));
            EXPECT_TRUE(area.MoveReferences3d(&mover, 0, 0));
        } else {
            EXPECT_TRUE(reference.MoveReferences(&mover, 0, 0));
            EXPECT_TRUE(area.MoveReferences(&mover, 0, 0));
        }
        EXPECT_EQ(reference.Getloc()->row.rw, c.expectedRow) << c.moverSheet << c.threeD;
        // Row 1 lies above the first moved row, so the area's start stays while its end follows:
        // rows 1 to 4 become 1 to 6.
        EXPECT_EQ(area.Getarea()->rowFirst.rw, 1);
        EXPECT_EQ(area.Getarea()->rowLast.rw, c.expectedRow) << c.moverSheet << c.threeD;
    }
    // Deleted on its own sheet, it becomes the 3-D error form of its class with its entry.
    PtgRef3d doomed(0x5A);
    doomed.Setixti(firstSheetEntry);
    doomed.Getloc()->row.rw = 4;
    XLSMoveCellReferences deletion;
    deletion.SetpSheet(document->GetSheet(0));
    // A deletion is described by the first row that survives below it and a negative shift: start
    // 5 with -1 deletes row 4, the row of the reference.
    deletion.SetusRowStart(5);
    deletion.SetusColEnd(0xFFFF);
    deletion.SetusRowEnd(0xFFFF);
    deletion.SetiMoveRows(-1);
    // False tells the caller that the token must be replaced; the replacement is a new token,
    // asked for separately.
    ASSERT_FALSE(doomed.MoveReferences3d(&deletion, 0, 0));
    Ref<PtgRecord> replaced = doomed.CreateRefError();
    ASSERT_TRUE(replaced);
    // 0x5C is the 3-D reference error 0x3C in the value class of 0x5A.
    EXPECT_EQ(replaced->GetptgRecordNumber(), 0x5Cu);
    auto* error3d = dynamic_cast<PtgRefErr3d*>(replaced.get());
    ASSERT_TRUE(error3d);
    // The error form keeps the sheet entry, so it still names the sheet the lost cell was on.
    EXPECT_EQ(error3d->Getixti(), firstSheetEntry);
}

}  // namespace
}  // namespace tsr
