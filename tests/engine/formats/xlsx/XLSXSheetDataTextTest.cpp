// A worksheet part's rows kept as text and read a run at a time: where the walk finds the
// sheetData element and where it declines, how rows are cut into runs, and that a sheet read so
// gives the same cells, the same element tree on demand and the same saved part as a sheet whose
// part was parsed whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXSheetDataText.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/formats/xlsx/XLSXReadTestSupport.h"
#include "tests/support/ZipEntryDates.h"

namespace tsr {
namespace {

using XLSXSheetDataText::XLSXSheetDataSpan;

const std::string kRowsText = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"/>";

struct SheetDataFindCase {
    const char* what;
    std::string part;
    bool found;
};

std::string sheetPart(const std::string& rootAttributes, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet xmlns=\"" +
           std::string(testing::kXLSXMainNamespace) + "\"" + rootAttributes + ">" + body + "</worksheet>";
}

TEST(XLSXSheetDataText, FindsTheRowsOrDeclines) {
    const std::string mainURI = testing::kXLSXMainNamespace;
    std::string deep;
    for (size_t i = 0; i <= XLSXSheetDataText::kMaxRowDepth; ++i) deep = "<a>" + deep + "</a>";
    // clang-format off
    const SheetDataFindCase cases[] = {
        {"plain", sheetPart("", "<dimension ref=\"A1\"/><sheetData>" + kRowsText + "</sheetData><pageMargins/>"), true},
        {"markup that looks like an end in comments, CDATA and values",
         sheetPart("", "<sheetData><!-- </sheetData> --><row r=\"1\" x=\"a>b\"><c r=\"A1\" t=\"str\"><f>1</f>"
                       "<v><![CDATA[</sheetData>]]></v></c></row></sheetData>"), true},
        {"white space between rows", sheetPart("", "<sheetData>\n  " + kRowsText + "\n</sheetData>"), true},
        {"an xml:space setting closed by text", sheetPart("", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>"
                       "<t xml:space=\"preserve\"> a</t></is></c></row></sheetData>"), true},
        {"byte order mark", "\xEF\xBB\xBF" + sheetPart("", "<sheetData>" + kRowsText + "</sheetData>"), true},
        {"a prefix bound to the main namespace",
         sheetPart(" xmlns:x=\"" + mainURI + "\"", "<sheetData>" + kRowsText + "</sheetData>"), false},
        {"the same in other letter case",
         sheetPart(" xmlns:x=\"HTTP://schemas.openxmlformats.org/spreadsheetml/2006/main\"",
                   "<sheetData>" + kRowsText + "</sheetData>"), false},
        {"an empty sheetData", sheetPart("", "<sheetData/>"), false},
        {"no sheetData", sheetPart("", "<dimension ref=\"A1\"/>"), false},
        {"sheetData deeper than the root's children",
         sheetPart("", "<extLst><sheetData>" + kRowsText + "</sheetData></extLst>"), false},
        {"text of its own between rows", sheetPart("", "<sheetData>x" + kRowsText + "</sheetData>"), false},
        {"an xml:space setting open at its end",
         sheetPart("", "<sheetData><row r=\"1\" xml:space=\"preserve\"/></sheetData> <pageMargins/>"), false},
        {"an xml:space setting open at its start",
         sheetPart(" xml:space=\"preserve\"", "<sheetData>" + kRowsText + "</sheetData>"), false},
        {"a document type", "<!DOCTYPE w><worksheet><sheetData>" + kRowsText + "</sheetData></worksheet>", false},
        {"attributes without a space between them",
         sheetPart("", "<sheetData><row r=\"1\"s=\"2\"/></sheetData>"), false},
        {"an attribute without a value", sheetPart("", "<sheetData><row hidden/></sheetData>"), false},
        {"an unclosed row", sheetPart("", "<sheetData><row r=\"1\"></sheetData>"), false},
        {"an end tag of another name", sheetPart("", "<sheetData>" + kRowsText + "</sheetDatum>"), false},
        {"an unterminated comment", sheetPart("", "<sheetData><!-- " + kRowsText + "</sheetData>"), false},
        {"bytes that are no UTF-8", sheetPart("", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v>\xC0\xAF</v>"
                                                  "</c></row></sheetData>"), false},
        {"an encoded surrogate", sheetPart("", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v>\xED\xA0\x80</v>"
                                               "</c></row></sheetData>"), false},
        {"a truncated sequence", sheetPart("", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v>\xE6\xBC</v>"
                                               "</c></row></sheetData>"), false},
        {"nesting past the bound", sheetPart("", "<sheetData>" + deep + "</sheetData>"), false},
    };
    // clang-format on
    for (const SheetDataFindCase& c : cases) {
        const std::string& part = c.part;
        XLSXSheetDataSpan span;
        const bool found = XLSXSheetDataText::FindSheetData(part, &span);
        EXPECT_EQ(found, c.found) << c.what;
        if (!found || !c.found) continue;
        const std::string element = part.substr(span.startTag, span.endTagEnd - span.startTag);
        EXPECT_TRUE(element.starts_with("<sheetData>")) << c.what;
        EXPECT_TRUE(element.ends_with("</sheetData>")) << c.what;
        EXPECT_EQ(part.substr(span.contentBegin, span.contentEnd - span.contentBegin),
                  element.substr(11, element.size() - 23))
            << c.what;
    }
}

// Runs hold whole rows, join to the content, and never end where an xml:space setting is open.
TEST(XLSXSheetDataText, RowRunsHoldWholeRows) {
    const std::string rows =
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>\n"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\"/></is></c></row>"
        "<row r=\"3\"/><row r=\"4\"><c r=\"A4\"><v>4</v></c></row><!-- between --><row r=\"5\"/>";
    const std::string element = "<sheetData>" + rows + "</sheetData>";
    std::vector<std::string> runs;
    ASSERT_TRUE(XLSXSheetDataText::ForEachRowRun(
        element, 1, [&](std::string_view startTag, std::string_view run, std::string_view endTag) {
            EXPECT_EQ(startTag, "<sheetData>");
            EXPECT_EQ(endTag, "</sheetData>");
            runs.emplace_back(run);
            return true;
        }));
    // Row 2 leaves its setting open (its t has no text), and so does row 3 (no text at all): the
    // text of row 4 closes it.
    const std::vector<std::string> expected = {
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
        "\n<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\"/></is></c></row><row r=\"3\"/>"
        "<row r=\"4\"><c r=\"A4\"><v>4</v></c></row>",
        "<!-- between --><row r=\"5\"/>"};
    EXPECT_EQ(runs, expected);

    runs.clear();
    ASSERT_TRUE(XLSXSheetDataText::ForEachRowRun(element, 1 << 20, [&](auto, std::string_view run, auto) {
        runs.emplace_back(run);
        return true;
    }));
    EXPECT_EQ(runs, std::vector<std::string>{rows});

    int visits = 0;
    EXPECT_FALSE(XLSXSheetDataText::ForEachRowRun(element, 1, [&](auto, auto, auto) { return ++visits < 2; }));
    EXPECT_EQ(visits, 2);
}

TEST(XLSXSheetDataText, RunsTakenFromALoadedPartAreTheWalksRunsInOrder) {
    // Rows past a few of the blocks the runs are kept in, so that runs are taken across blocks.
    std::string rows;
    for (int r = 1; rows.size() < 3 * 1024 * 1024; ++r) {
        const std::string n = std::to_string(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c></row>";
    }
    testing::XLSXReadPackage parts;
    parts.sheets = {"<sheetData>" + rows + "</sheetData>"};
    const std::vector<testing::PackageEntry> entries = testing::XLSXReadPackageEntries(parts);
    XLSXSheetDataSpan span;
    ASSERT_TRUE(XLSXSheetDataText::FindSheetData(entries[0].bytes, &span));
    std::vector<std::string> walked;
    ASSERT_TRUE(XLSXSheetDataText::ForEachRowRun(
        std::string_view(entries[0].bytes).substr(span.startTag, span.endTagEnd - span.startTag),
        XLSXSheetDataText::kRowRunBytes, [&](std::string_view startTag, std::string_view run, std::string_view endTag) {
            walked.push_back(std::string(startTag) + std::string(run) + std::string(endTag));
            return true;
        }));
    ASSERT_GT(walked.size(), 40u);

    Ref<XLSXDocument> package = testing::ReadXLSXPackage(entries);
    ASSERT_NE(package, nullptr);
    XLSXWorksheet* part = package->GetXLSXWorkbook()->GetWorksheet(0);
    ASSERT_TRUE(part->HasSheetDataRowsInPart());
    std::vector<std::string> taken;
    for (std::string_view run; part->TakeSheetDataRowRun(&run);) taken.push_back(std::string(run));
    EXPECT_EQ(taken.size(), walked.size());
    EXPECT_TRUE(taken == walked);
    std::string_view none = "left alone";
    EXPECT_FALSE(part->TakeSheetDataRowRun(&none));
    EXPECT_EQ(none, "left alone");
}

// The package read with each worksheet part parsed whole first: the reading before rows were kept
// as text.
testing::XLSXReadResult readXLSXPartsWhole(const std::vector<testing::PackageEntry>& entries) {
    testing::XLSXReadResult result;
    result.package = testing::ReadXLSXPackage(entries);
    XLSXWorkbook* book = result.package ? result.package->GetXLSXWorkbook() : nullptr;
    if (!book) return result;
    for (const auto& object : *book->m_pWorksheets) {
        auto* part = static_cast<XLSXWorksheet*>(object.get());
        part->m_pXMLWorksheetDocument_ = result.package->GetXMLDocumentFromZippedFile(part->GetPath().get());
    }
    result.workbook = testing::ReadXLSXDocumentIntoWorkbook(result.package.get());
    return result;
}

// Every cell of the sheet as its position, type and shown value.
std::string xlsxSheetCellsText(Worksheet* sheet) {
    std::string text;
    for (uint32_t row = 0; row < 4000; ++row) {
        for (uint32_t column = 0; column < 8; ++column) {
            Ref<Cell> cell = sheet->GetCell(column, row);
            if (!cell) continue;
            text += std::to_string(column) + "," + std::to_string(row) + ":" + std::to_string(cell->GetCellType()) +
                    "=" + sheet->GetCellValue(column, row)->toUTF8() + "\n";
        }
    }
    return text;
}

// A sheet past one run of rows: shared formulas whose dependents fall in later runs, a cell
// beyond the dimension, rows and cells without r, inline strings with kept spaces and escapes,
// white space between rows and a comment.
std::vector<testing::PackageEntry> xlsxManyRowsEntries() {
    std::string body = "<dimension ref=\"A1:B2\"/><sheetData>\n";
    body +=
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><f t=\"shared\" ref=\"B1:B3000\" si=\"0\">A1*2</f></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">  lead_x0041_</t></is></c></row>\n";
    for (int r = 2; r <= 3000; ++r) {
        const std::string n = std::to_string(r);
        body += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + ".5</v></c><c r=\"B" + n +
                "\"><f t=\"shared\" si=\"0\"/></c>";
        if (r % 500 == 0)
            body += "<c r=\"D" + n +
                    "\" t=\"inlineStr\"><is><r><t>x_x0042_</t></r><r><t xml:space=\"preserve\"> y"
                    "</t></r></is></c><c><v>7</v></c>";
        if (r % 777 == 0) body += "<c r=\"E" + n + "\" t=\"b\"><v>1</v></c><!-- note -->";
        body += "</row>\n";
        if (r % 1100 == 0) body += "<row><c r=\"F" + n + "\"><v>9</v></c></row>";
    }
    body +=
        "<row r=\"4000\"><c r=\"H4000\" t=\"e\"><v>#N/A</v></c></row></sheetData>"
        "<mergeCells count=\"1\"><mergeCell ref=\"G1:H2\"/></mergeCells>";
    testing::XLSXReadPackage parts;
    parts.sheets = {body, "<sheetData><row r=\"1\"><c r=\"A1\"><f>One!B3000+1</f></c></row></sheetData>"};
    return testing::XLSXReadPackageEntries(parts);
}

TEST(XLSXSheetDataText, RowsReadARunAtATimeEqualTheWholePartsReading) {
    const std::vector<testing::PackageEntry> entries = xlsxManyRowsEntries();
    // The rows make several runs, so shared formulas and names reach from one run into others.
    ASSERT_EQ(entries[0].name, "xl/worksheets/sheet1.xml");
    const std::string& sheetXML = entries[0].bytes;
    XLSXSheetDataSpan span;
    ASSERT_TRUE(XLSXSheetDataText::FindSheetData(sheetXML, &span));
    int runCount = 0;
    ASSERT_TRUE(XLSXSheetDataText::ForEachRowRun(sheetXML.substr(span.startTag, span.endTagEnd - span.startTag),
                                                 XLSXSheetDataText::kRowRunBytes, [&](auto, auto, auto) {
                                                     ++runCount;
                                                     return true;
                                                 }));
    EXPECT_GE(runCount, 3);
    testing::XLSXReadResult kept;
    kept.package = testing::ReadXLSXPackage(entries);
    ASSERT_NE(kept.package, nullptr);
    XLSXWorksheet* part = kept.package->GetXLSXWorkbook()->GetWorksheet(0);
    ASSERT_TRUE(part->HasSheetDataRowsInPart());
    kept.workbook = testing::ReadXLSXDocumentIntoWorkbook(kept.package.get());
    // The read leaves no row elements behind; they are made when asked for.
    EXPECT_TRUE(part->HasSheetDataRowsInPart());
    const XMLTag* emptySheetData =
        part->m_pXMLWorksheetDocument_->GetRootTag()->FindSubTag(String::literal(u"sheetData").get(), 0);
    ASSERT_NE(emptySheetData, nullptr);
    EXPECT_EQ(emptySheetData->GetSubTagCount(), 0u);

    testing::XLSXReadResult whole = readXLSXPartsWhole(entries);
    ASSERT_NE(whole.workbook, nullptr);
    XLSXWorksheet* wholePart = whole.package->GetXLSXWorkbook()->GetWorksheet(0);
    EXPECT_FALSE(wholePart->HasSheetDataRowsInPart());
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_EQ(xlsxSheetCellsText(kept.Sheet(i)), xlsxSheetCellsText(whole.Sheet(i))) << i;
    EXPECT_EQ(kept.Sheet(0)->GetCellValue(1, 2999)->toUTF8(), "6001");
    EXPECT_EQ(kept.Sheet(0)->GetCellValue(2, 0)->toUTF8(), "  leadA");
    EXPECT_EQ(kept.Sheet(0)->GetCellValue(3, 499)->toUTF8(), "xB y");
    EXPECT_EQ(kept.Sheet(0)->GetCellValue(7, 3999)->toUTF8(), "#N/A");
    EXPECT_EQ(kept.Sheet(1)->GetCellValue(0, 0)->toUTF8(), "6002");
    EXPECT_EQ(testing::XLSXTreeText(part->GetSheetDataXMLTag(false)),
              testing::XLSXTreeText(wholePart->GetSheetDataXMLTag(false)));
    EXPECT_FALSE(part->HasSheetDataRowsInPart());
    // A second read of the part takes its rows from the elements.
    Ref<Workbook> again = testing::ReadXLSXDocumentIntoWorkbook(kept.package.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(xlsxSheetCellsText(again->FindWorksheetByIndex(0)), xlsxSheetCellsText(whole.Sheet(0)));
}

// The element tree made on demand, an edit of it and the saved package are those of the part
// parsed whole.
TEST(XLSXSheetDataText, TreeOnDemandEditsAndSavesEqualTheWholePartsOnes) {
    testing::FixedZipEntryDates fixed;  // the saves are compared byte for byte
    const std::vector<testing::PackageEntry> entries = xlsxManyRowsEntries();
    Ref<XLSXDocument> kept = testing::ReadXLSXPackage(entries);
    testing::XLSXReadResult whole = readXLSXPartsWhole(entries);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(whole.package, nullptr);
    Ref<Data> keptSaved = kept->SaveToData();
    Ref<Data> wholeSaved = whole.package->SaveToData();
    ASSERT_NE(keptSaved, nullptr);
    ASSERT_NE(wholeSaved, nullptr);
    EXPECT_TRUE(keptSaved->isEqual(wholeSaved.get()));

    kept = testing::ReadXLSXPackage(entries);
    whole = readXLSXPartsWhole(entries);
    XLSXWorksheet* keptPart = kept->GetXLSXWorkbook()->GetWorksheet(0);
    XLSXWorksheet* wholePart = whole.package->GetXLSXWorkbook()->GetWorksheet(0);
    EXPECT_EQ(testing::XLSXTreeText(keptPart->GetSheetDataXMLTag(false)),
              testing::XLSXTreeText(wholePart->GetSheetDataXMLTag(false)));
    EXPECT_FALSE(keptPart->HasSheetDataRowsInPart());
    ASSERT_TRUE(keptPart->InsertRows(4, 2));
    ASSERT_TRUE(wholePart->InsertRows(4, 2));
    EXPECT_EQ(testing::XLSXTreeText(keptPart->m_pXMLWorksheetDocument_->GetRootTag()),
              testing::XLSXTreeText(wholePart->m_pXMLWorksheetDocument_->GetRootTag()));
    keptSaved = kept->SaveToData();
    wholeSaved = whole.package->SaveToData();
    ASSERT_NE(keptSaved, nullptr);
    EXPECT_TRUE(keptSaved->isEqual(wholeSaved.get()));
}

}  // namespace
}  // namespace tsr
