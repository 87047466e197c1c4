#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/xlsx/XLSXCell.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"
#include "tests/support/EngineText.h"

namespace tsr {
namespace {

// A package of two worksheets, "Data" then "Other", each with the sheetData rows given (the body
// is used as it stands when it holds no sheetData), and a calculation chain when one is given.
struct TwoSheets {
    TwoSheets(const std::string& dataRows, const std::string& otherRows, const std::string& calcChain = "",
              const std::string& dataName = "Data") {
        std::string overrides = tsr::testing::XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml") +
                                tsr::testing::XLSXOverride("/xl/worksheets/sheet1.xml", "spreadsheetml.worksheet+xml") +
                                tsr::testing::XLSXOverride("/xl/worksheets/sheet2.xml", "spreadsheetml.worksheet+xml");
        if (!calcChain.empty())
            overrides += tsr::testing::XLSXOverride("/xl/calcChain.xml", "spreadsheetml.calcChain+xml");
        std::vector<PackageEntry> entries = {
            {"[Content_Types].xml", tsr::testing::XLSXContentTypesXML(overrides)},
            {"xl/workbook.xml", tsr::testing::XLSXWorkbookXML("<sheet name=\"" + dataName +
                                                              "\" sheetId=\"1\" r:id=\"rId1\"/>"
                                                              "<sheet name=\"Other\" sheetId=\"2\" r:id=\"rId2\"/>")},
            {"xl/_rels/workbook.xml.rels", tsr::testing::XLSXWorksheetRelsXML(
                                               {{"rId1", "worksheets/sheet1.xml"}, {"rId2", "worksheets/sheet2.xml"}})},
            {"xl/worksheets/sheet1.xml", tsr::testing::XLSXSheetXML(sheetBody(dataRows))},
            {"xl/worksheets/sheet2.xml", tsr::testing::XLSXSheetXML(sheetBody(otherRows))},
        };
        if (!calcChain.empty())
            entries.push_back({"xl/calcChain.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><calcChain xmlns=\"" +
                                                       std::string(tsr::testing::kXLSXMainNamespace) + "\">" +
                                                       calcChain + "</calcChain>"});
        package = tsr::testing::ReadXLSXPackage(entries);
        data = package ? package->GetXLSXWorkbook()->GetWorksheet(0) : nullptr;
        other = package ? package->GetXLSXWorkbook()->GetWorksheet(1) : nullptr;
    }
    static std::string sheetBody(const std::string& rows) {
        if (rows.rfind("<row", 0) != 0) return rows;
        return "<dimension ref=\"A1\"/><sheetData>" + rows + "</sheetData>";
    }
    static std::string sheetDataText(XLSXWorksheet* sheet) {
        return tsr::testing::XLSXTreeText(sheet->GetSheetDataXMLTag(false));
    }
    std::string calcChainText() const {
        return tsr::testing::XLSXTreeText(package->GetCalcChainXMLDocument()->GetRootTag());
    }
    std::string dimension(XLSXWorksheet* sheet) const {
        XMLTag* root = sheet->m_pXMLWorksheetDocument_->GetRootTag();
        return tsr::testing::XLSXAttributeText(root->FindSubTag(String::literal(u"dimension").get(), 0), u"ref");
    }

    Ref<XLSXDocument> package;
    XLSXWorksheet* data;
    XLSXWorksheet* other;
};

constexpr const char* kCalcChainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

TEST(XLSXWorksheetInsertRows, MovesRowsCellsAndReferencesOfThisAndOtherSheets) {
    TwoSheets sheets(
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
        "<row r=\"5\"><c r=\"A5\"><f>A3+A1</f><v>2</v></c></row>",
        "<row r=\"1\"><c r=\"B1\"><f>Data!A3+A3</f></c><c r=\"C1\"><f>Data!A1</f></c></row>");
    ASSERT_TRUE(sheets.package);
    EXPECT_TRUE(sheets.data->InsertRows(2, 1));
    EXPECT_EQ(TwoSheets::sheetDataText(sheets.data),
              "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
              "<row r=\"6\"><c r=\"A6\"><f>A4+A1</f><v>2</v></c></row></sheetData>");
    // Only the qualified reference to the sheet moved: A3 there is the other sheet's own cell.
    EXPECT_EQ(TwoSheets::sheetDataText(sheets.other),
              "<sheetData><row r=\"1\"><c r=\"B1\"><f>Data!A4+A3</f></c><c r=\"C1\"><f>Data!A1</f></c></row>"
              "</sheetData>");
    EXPECT_EQ(sheets.dimension(sheets.data), "A1:A6");
}

TEST(XLSXWorksheetInsertRows, QualifiedReferencesFollowTheSheetNameOnly) {
    // The same formula in the other sheet, when the rows go into a sheet of another name.
    TwoSheets sheets("<row r=\"1\"><c r=\"A1\"/></row>", "<row r=\"1\"><c r=\"B1\"><f>Data!A3</f></c></row>", "",
                     "Elsewhere");
    ASSERT_TRUE(sheets.package);
    EXPECT_TRUE(sheets.data->InsertRows(2, 1));
    EXPECT_EQ(TwoSheets::sheetDataText(sheets.other),
              "<sheetData><row r=\"1\"><c r=\"B1\"><f>Data!A3</f></c></row></sheetData>");
}

TEST(XLSXWorksheetInsertRows, TokensMovedAndKept) {
    struct Case {
        const char* formula;
        const char* moved;
    };
    // Insert one row at index 0: every relative reference moves down by one.
    const Case cases[] = {
        {"A1", "A2"},
        {"$A$1", "$A$1"},  // an absolute reference is never moved
        {"$A1+A$1", "$A2+A$1"},  // a fixed column or row is a token of its own
        {"SUM(A1:B3)", "SUM(A2:B4)"},  // both ends of a range
        {"LOG10(A9)", "LOG11(A10)"},  // a function name of letters and digits reads as a reference
        {"\"A1\"&A1", "\"A1\"&A2"},  // text in quotes is no reference
        {"\"open&A1", "\"open&A1"},  // unbalanced quote: the rest is text
        {"A0+XFE1+A1", "A0+XFE1+A2"},  // texts that are no cell of the sheet are passed over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const std::string escaped = RirizoReruzu::XMLEncode(String::fromUTF8(c.formula).get(), true)->toUTF8();
        TwoSheets sheets("<row r=\"3\"><c r=\"C3\"><f>" + escaped + "</f></c></row>", "");
        ASSERT_TRUE(sheets.package);
        EXPECT_TRUE(sheets.data->InsertRows(0, 1));
        XLSXCell* cell = sheets.data->GetXLSXRow(3) ? sheets.data->GetXLSXRow(3)->GetXLSXCell(2) : nullptr;
        ASSERT_NE(cell, nullptr);
        // The element is written from the same text, escaped (the tests above read it).
        EXPECT_EQ(cell->GetFormulaInfo()->GetformulaText()->toUTF8(), c.moved);
    }
}

TEST(XLSXWorksheetDeleteRows, ReferencesIntoDeletedRowsBecomeErrors) {
    TwoSheets sheets(
        "<row r=\"2\"><c r=\"A2\"><v>7</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"/></row>"
        "<row r=\"5\"><c r=\"B5\"><f>A2+A4</f><v>9</v></c></row>",
        "<row r=\"1\"><c r=\"A1\" t=\"n\"><f>Data!A3*Data!A6</f><v>1</v></c></row>");
    ASSERT_TRUE(sheets.package);
    EXPECT_TRUE(sheets.data->DeleteRows(1, 2));
    EXPECT_EQ(TwoSheets::sheetDataText(sheets.data),
              "<sheetData><row r=\"3\"><c r=\"B3\" t=\"e\"><f>#REF!+A2</f><v>#REF!</v></c></row></sheetData>");
    EXPECT_EQ(TwoSheets::sheetDataText(sheets.other),
              "<sheetData><row r=\"1\"><c r=\"A1\" t=\"e\"><f>Data!#REF!*Data!A4</f><v>#REF!</v></c></row>"
              "</sheetData>");
    EXPECT_EQ(sheets.dimension(sheets.data), "B3");
}

TEST(XLSXWorksheetDeleteRows, CountsReachingPastTheSheetStopAtItsEnd) {
    TwoSheets sheets("<row r=\"1\"><c r=\"A1\"><f>A2</f></c></row><row r=\"1048576\"><c r=\"A1048576\"/></row>", "");
    ASSERT_TRUE(sheets.package);
    EXPECT_TRUE(sheets.data->DeleteRows(1, 0xFFFFFFFF));
    EXPECT_EQ(TwoSheets::sheetDataText(sheets.data),
              "<sheetData><row r=\"1\"><c r=\"A1\" t=\"e\"><f>#REF!</f></c></row></sheetData>");
    EXPECT_TRUE(sheets.data->DeleteRows(0xFFFFFFFF, 1));
}

TEST(XLSXWorksheetInsertRows, RowsPushedPastTheSheetFallOff) {
    TwoSheets sheets(
        "<row r=\"1\"><c r=\"A1\"><f>A1048575</f></c></row>"
        "<row r=\"1048575\"><c r=\"A1048575\"/></row>",
        "");
    ASSERT_TRUE(sheets.package);
    EXPECT_TRUE(sheets.data->InsertRows(0, 2));
    EXPECT_EQ(TwoSheets::sheetDataText(sheets.data),
              "<sheetData><row r=\"3\"><c r=\"A3\" t=\"e\"><f>#REF!</f></c></row></sheetData>");
    // A count reaching past the sheet: every row from the first one moved falls off.
    TwoSheets last("<row r=\"1048575\"><c r=\"A1048575\"/></row><row r=\"1048576\"/>", "");
    ASSERT_TRUE(last.package);
    EXPECT_TRUE(last.data->InsertRows(1048574, 3));
    EXPECT_EQ(TwoSheets::sheetDataText(last.data), "<sheetData/>");
}

TEST(XLSXWorksheetRows, UnreadableRowAndCellNumbersArePassedOver) {
    TwoSheets sheets(
        "<row r=\"x\"><c r=\"??\"/><c><f>A2</f></c></row><row><c r=\"A4\"/></row>"
        "<row r=\"4\"><c r=\"B4\"/></row>",
        "");
    ASSERT_TRUE(sheets.package);
    EXPECT_TRUE(sheets.data->InsertRows(1, 1));
    EXPECT_EQ(TwoSheets::sheetDataText(sheets.data),
              "<sheetData><row r=\"x\"><c r=\"??\"/><c><f>A3</f></c></row><row><c r=\"A5\"/></row>"
              "<row r=\"5\"><c r=\"B5\"/></row></sheetData>");
    EXPECT_TRUE(sheets.data->DeleteRows(0, 1));
    EXPECT_EQ(TwoSheets::sheetDataText(sheets.data),
              "<sheetData><row r=\"x\"><c r=\"??\"/><c><f>A2</f></c></row><row><c r=\"A4\"/></row>"
              "<row r=\"4\"><c r=\"B4\"/></row></sheetData>");
}

TEST(XLSXWorksheetRows, CellNumbersAsWrittenAreMoved) {
    struct Case {
        const char* cell;  // the c element as the file has it
        const char* moved;  // after one row inserted at row 3
    };
    const Case cases[] = {
        {"<c r=\"AB7\"/>", "<c r=\"AB8\"/>"},   {"<c r=\"XFD9\"/>", "<c r=\"XFD10\"/>"},
        {"<c r='C7'/>", "<c r=\"C8\"/>"},  // written again in double quotes
        {"<c r=\"c7\"/>", "<c r=\"C8\"/>"},  // read in either case, written in capitals
        {"<c r=\"&#67;7\"/>", "<c r=\"C8\"/>"},  // an entity is decoded before the number is read
        {"<c r=\"C2\"/>", "<c r=\"C2\"/>"},  // above the rows inserted: left as it is
        {"<c r=\"C 7\"/>", "<c r=\"C 7\"/>"},  // no reference of a cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        TwoSheets sheets(std::string("<row r=\"7\">") + c.cell + "</row>", "");
        ASSERT_TRUE(sheets.package);
        EXPECT_TRUE(sheets.data->InsertRows(2, 1));
        EXPECT_EQ(TwoSheets::sheetDataText(sheets.data),
                  std::string("<sheetData><row r=\"8\">") + c.moved + "</row></sheetData>");
    }
}

// Parts whose rows are still in the package take the edits when the rows are first asked for,
// and end as the parts whose rows were parsed before the edits: rows, formulas of both sheets,
// dimension and calculation chain, with the sheet's name as it was at each edit.
TEST(XLSXWorksheetRows, EditsWaitingForTheRowsEndAsEditsMadeOnThem) {
    const std::string data =
        "<row r=\"1\"><c r=\"A1\"><f>A3+B9</f><v>1</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"/><c r=\"C3\"><f>A1</f></c></row>"
        "<row r=\"9\"><c r=\"B9\"><v>9</v></c></row>";
    const std::string other = "<row r=\"2\"><c r=\"B2\"><f>Data!A3+Data!B9+A3</f></c></row>";
    const std::string chain = "<c r=\"A1\" i=\"1\"/><c r=\"C3\"/><c r=\"B2\" i=\"2\"/>";
    const auto edit = [](TwoSheets& sheets) {
        EXPECT_TRUE(sheets.data->InsertRows(1, 2));
        EXPECT_TRUE(sheets.other->InsertRows(0, 1));
        EXPECT_TRUE(sheets.data->DeleteRows(2, 1));
        sheets.data->SetName(String::literal(u"Renamed").get());
        EXPECT_TRUE(sheets.data->DeleteRows(0, 1));  // the other sheet's formulas name no "Renamed"
    };
    TwoSheets parsed(data, other, chain);
    TwoSheets waiting(data, other, chain);
    ASSERT_TRUE(parsed.package && waiting.package);
    ASSERT_TRUE(waiting.data->HasSheetDataRowsInPart() && waiting.other->HasSheetDataRowsInPart());
    parsed.data->GetSheetDataXMLTag(false);
    parsed.other->GetSheetDataXMLTag(false);
    edit(parsed);
    edit(waiting);
    EXPECT_TRUE(waiting.data->HasSheetDataRowsInPart());
    EXPECT_TRUE(waiting.other->HasSheetDataRowsInPart());
    // The dimension is asked for first: it asks for the rows.
    EXPECT_EQ(waiting.data->GetRowCount(), parsed.data->GetRowCount());
    EXPECT_EQ(waiting.dimension(waiting.data), parsed.dimension(parsed.data));
    EXPECT_EQ(TwoSheets::sheetDataText(waiting.data), TwoSheets::sheetDataText(parsed.data));
    EXPECT_EQ(TwoSheets::sheetDataText(waiting.other), TwoSheets::sheetDataText(parsed.other));
    EXPECT_EQ(waiting.dimension(waiting.other), parsed.dimension(parsed.other));
    EXPECT_EQ(waiting.calcChainText(), parsed.calcChainText());
    EXPECT_EQ(TwoSheets::sheetDataText(parsed.other),
              "<sheetData><row r=\"3\"><c r=\"B3\"><f>Data!A4+Data!B10+A4</f></c></row></sheetData>");
}

TEST(XLSXWorksheetRows, WithoutSheetDataNothingIsDone) {
    TwoSheets sheets("<dimension ref=\"A1\"/>",
                     "<sheetData><row r=\"1\"><c r=\"A1\"><f>Data!A1</f></c></row></sheetData>");
    ASSERT_TRUE(sheets.package);
    EXPECT_FALSE(sheets.data->InsertRows(0, 1));
    EXPECT_FALSE(sheets.data->DeleteRows(0, 1));
    EXPECT_EQ(TwoSheets::sheetDataText(sheets.other),
              "<sheetData><row r=\"1\"><c r=\"A1\"><f>Data!A1</f></c></row></sheetData>");
    EXPECT_EQ(TwoSheets::sheetDataText(sheets.data), "<null>");
}

TEST(XLSXWorksheetCalcChain, EntriesMoveAndRemovedOnesPassTheirSheetOn) {
    // C2 of sheet 1, then C5 and C6 inheriting sheet 1, then A1 of sheet 2 and its follower.
    TwoSheets sheets("<row r=\"2\"><c r=\"C2\"/></row>", "<row r=\"9\"/>",
                     "<c r=\"C2\" i=\"1\"/><c r=\"C5\"/><c r=\"C6\"/><c r=\"A2\" i=\"2\"/><c r=\"A3\"/><c i=\"1\"/>");
    ASSERT_TRUE(sheets.package);
    EXPECT_TRUE(sheets.data->DeleteRows(1, 1));
    const std::string head = std::string("<calcChain xmlns=\"") + kCalcChainNamespace + "\">";
    EXPECT_EQ(sheets.calcChainText(),
              head + "<c r=\"C4\" i=\"1\"/><c r=\"C5\"/><c r=\"A2\" i=\"2\"/><c r=\"A3\"/><c i=\"1\"/></calcChain>");
    EXPECT_TRUE(sheets.other->InsertRows(0, 1));
    EXPECT_EQ(sheets.calcChainText(),
              head + "<c r=\"C4\" i=\"1\"/><c r=\"C5\"/><c r=\"A3\" i=\"2\"/><c r=\"A4\"/><c i=\"1\"/></calcChain>");
}

TEST(XLSXWorksheetCalcChain, UnreadableSheetNumbersBelongToNoSheet) {
    TwoSheets sheets("<row r=\"2\"><c r=\"C2\"/></row>", "",
                     "<c r=\"C2\" i=\"x\"/><c r=\"C3\" i=\"4294967297\"/><c r=\"C4\" i=\"1\"/>");
    ASSERT_TRUE(sheets.package);
    EXPECT_TRUE(sheets.data->InsertRows(0, 1));
    EXPECT_EQ(sheets.calcChainText(), std::string("<calcChain xmlns=\"") + kCalcChainNamespace +
                                          "\"><c r=\"C2\" i=\"x\"/><c r=\"C3\" i=\"4294967297\"/><c r=\"C5\" "
                                          "i=\"1\"/></calcChain>");
}

TEST(XLSXWorksheetMoveReference, AreaAndSheetBounds) {
    struct Case {
        const char* reference;
        uint32_t firstRow;
        int32_t rowDelta;
        const char* moved;  // "" for null
    };
    const Case cases[] = {
        {"B3", 2, 1, "B4"},
        {"B2", 2, 1, ""},
        {"B3", 2, -2, "B1"},
        {"B3", 2, -3, ""},
        {"", 0, 1, ""},
        {"#REF!", 0, 1, ""},
        {"b3", 0, 1, "B4"},
        {"B3:C4", 0, 1, ""},
        {"XFD1", 0, 1, "XFD2"},
        {"Z9", 0, 1, "Z10"},
        {"AZ1048575", 0, 1, "AZ1048576"},
        {"ZZ10", 0, -9, "ZZ1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        Ref<String> moved = XLSXWorksheet::MoveReferenceToRange(String::fromUTF8(c.reference).get(), 0, c.firstRow,
                                                                0xFFFFFFFF, 0xFFFFFFFF, 0, c.rowDelta);
        EXPECT_EQ(moved ? moved->toUTF8() : std::string(), c.moved);
    }
}

}  // namespace
}  // namespace tsr
