/*
 * Workbooks are filled cell by cell, written into an empty package, and compared with the exact
 * markup or the list of entries to be saved. A test goes in three steps: put the content into the
 * book, call Write, then read the parts through the helpers, which serialise elements back to
 * text. Sheet rows exist as text until their element is asked for, and asking changes that state,
 * so the order matters where the text form is tested. Tests with a table of cases run SetUp and
 * TearDown inside the loop, which gives each case a new package.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/ZipFile.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper_EmptyPackage.h"
#include "engine/formats/xlsx/XLSXReaderWriter_Write.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"
#include "tests/engine/spreadsheet/FormattingTestSupport.h"
#include "tests/support/ZipEntryDates.h"

namespace tsr {
namespace {

// A missing attribute is reported as "<absent>", as the test of column styles relies on.
std::string writeWorkbookAttr(const XMLTag* tag, const char16_t* name) {
    return tsr::testing::XLSXAttributeText(tag, name);
}

// A workbook of one sheet ("Sheet1") written into a package made by SetupEmptyXLSXDocument.
class XLSXWriteWorkbookTest : public tsr::testing::FormattingTest {
protected:
    // Loops over cases call this by hand as well, so it has to replace the state of the last case:
    // the package is made anew, not emptied.
    void SetUp() override {
        FormattingTest::SetUp();
        package = make<XLSXDocument>();
        XLSXHelper::SetupEmptyXLSXDocument(package.get(), false);
    }

    // The target is the workbook the package already holds, so parts added by the writer belong to
    // that package and show up among its saved entries.
    void Write() { XLSXReaderWriter::SetupXLSXWorkbookFromWorkbook(book, package->GetXLSXWorkbook()); }
    // The writer leaves a sheet's rows as text until something asks the worksheet for its
    // sheetData element; these tests read the elements, so they ask first.
    XMLTag* SheetRoot(uint32_t index = 0) const {
        XLSXWorksheet* worksheet = package->GetXLSXWorkbook()->GetWorksheet(index);
        // The call is made for its side effect: it turns the row text into elements and empties
        // the text. A test that needs the text must look at it before using SheetRoot.
        if (worksheet) worksheet->GetSheetDataXMLTag(false);
        return worksheet ? worksheet->m_pXMLWorksheetDocument_->GetRootTag() : nullptr;
    }
    // A missing parent gives null, which lets lookups be nested from the sheet's root downwards.
    XMLTag* Child(const XMLTag* tag, const char16_t* name) const {
        return tag ? tag->FindSubTag(String::literal(name).get(), 0) : nullptr;
    }
    // The c element whose r is the reference, in the first sheet.
    std::string CellXML(const char* ref) const {
        // Goes through the rows and their cells and compares the r attribute. If nothing matches,
        // the marker text at the end makes the failed comparison readable.
        XMLTag* sheetData = Child(SheetRoot(), u"sheetData");
        for (uint32_t r = 0; sheetData && r < sheetData->GetSubTagCount(); ++r) {
            XMLTag* row = sheetData->GetSubTag(r);
            for (uint32_t c = 0; c < row->GetSubTagCount(); ++c)
                if (writeWorkbookAttr(row->GetSubTag(c), u"r") == ref)
                    return tsr::testing::XLSXTreeText(row->GetSubTag(c));
        }
        return "<no cell>";
    }
    std::string Text(const XMLTag* tag) const { return tsr::testing::XLSXTreeText(tag); }
    // A package without text cells has no string table, which is reported as a marker and not
    // treated as an error.
    std::string SstXML() const {
        XLSXStringTable* table = package->m_pStringTable.get();
        return table && table->m_pXMLDocument_ ? Text(table->m_pXMLDocument_->GetRootTag()) : "<no sst>";
    }
    // Paths are listed in the order in which the package hands over its entries, so expectations
    // fix the order too. A null list gives no names.
    std::vector<std::string> SavedEntries() {
        std::vector<std::string> names;
        Ref<MutableArray> list = package->GetSaveZipFiles();
        for (uint32_t i = 0; list && i < list->count(); ++i)
            names.push_back(static_cast<ZippedFile*>(list->objectAtIndex(i))->m_psFilePath->toUTF8());
        return names;
    }
    // Text goes in as a user would type it, so "50%" becomes a number with a format, "TRUE" a
    // logical value and "=A1" a formula. PutNumber and PutText set a value of a known type
    // instead.
    void Type(uint32_t column, uint32_t row, const char16_t* text) {
        tsr::testing::TypeIntoCell(sheet, column, row, text);
    }

    Ref<XLSXDocument> package;
};

TEST_F(XLSXWriteWorkbookTest, EmptyPackageTemplate) {
    // The two defaults cover parts by file extension; the workbook and styles parts need overrides
    // because their types are more specific than plain XML.
    EXPECT_EQ(Text(package->m_pContentTypes->m_pXMLDocument->GetRootTag()),
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
              "<Override PartName=\"/xl/styles.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>");
    EXPECT_EQ(Text(package->m_pRelationships->m_pXMLDocument->GetRootTag()),
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
              "Target=\"xl/workbook.xml\"/></Relationships>");
    // The template's relationship stands in the XML alone; the list of relationship objects starts
    // empty.
    EXPECT_EQ(package->m_pRelationships->m_pRelationships->count(), 0u);
    EXPECT_EQ(Text(package->GetXLSXWorkbook()->m_pWorkbookXML_->GetRootTag()),
              "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
              "<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4506\"/>"
              "<workbookPr defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"240\" yWindow=\"240\" "
              "windowWidth=\"25360\" windowHeight=\"18780\"/></bookViews><sheets/><calcPr calcId=\"125725\"/>"
              "</workbook>");
    // The styles part takes rId1, so parts added by the writer are numbered from rId2.
    EXPECT_EQ(Text(package->m_pWorkbookRelationships->m_pXMLDocument->GetRootTag()),
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" "
              "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
              "Target=\"styles.xml\"/></Relationships>");
    EXPECT_EQ(SavedEntries(), (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "xl/styles.xml",
                                                        "xl/workbook.xml", "xl/_rels/workbook.xml.rels"}));
}

// Shared strings come only with text cells; relationships and overrides keep their order.
TEST_F(XLSXWriteWorkbookTest, PartsRelationshipsAndOverridesInOrder) {
    // The last field joins each id with its target, so one comparison checks the ids, the targets
    // and their order.
    struct Case {
        bool text;
        std::vector<std::string> entries;
        std::string relationships;
    };
    // With a text cell the shared strings take rId2 and push the sheets to rId3 and rId4. The
    // sheets' file names do not move with the ids: they are sheet2.xml and sheet3.xml in both
    // cases.
    const Case cases[] = {
        {false,
         {"[Content_Types].xml", "_rels/.rels", "xl/styles.xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
          "xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml"},
         "rId1 styles.xml|rId2 worksheets/sheet2.xml|rId3 worksheets/sheet3.xml|"},
        {true,
         {"[Content_Types].xml", "_rels/.rels", "xl/styles.xml", "xl/sharedStrings.xml", "xl/workbook.xml",
          "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml"},
         "rId1 styles.xml|rId2 sharedStrings.xml|rId3 worksheets/sheet2.xml|rId4 worksheets/sheet3.xml|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Google Test has already called SetUp once and will call TearDown once more after the
        // body, so both must bear being run repeatedly. The other loops over cases in these tests
        // depend on this too.
        SetUp();
        // This sheet stays empty and still gets a part, a relationship and an override.
        Ref<Worksheet> second = book->CreateWorksheet(String::literal(u"Second"), 0, 0);
        PutNumber(0, 0, 1);
        if (c.text) PutText(1, 0, u"x");
        Write();
        EXPECT_EQ(SavedEntries(), c.entries);
        std::string relationships;
        // Relationships are read from the object list and overrides from the XML tree, so the two
        // are built up in different ways below.
        for (const auto& object : *package->m_pWorkbookRelationships->m_pRelationships) {
            auto* relationship = static_cast<Relationship*>(object.get());
            relationships += relationship->m_psId->toUTF8() + " " + relationship->m_psTarget->toUTF8() + "|";
        }
        EXPECT_EQ(relationships, c.relationships);
        std::string overrides;
        XMLTag* types = package->m_pContentTypes->m_pXMLDocument->GetRootTag();
        for (uint32_t i = 0; i < types->GetSubTagCount(); ++i)
            if (types->GetSubTag(i)->MatchName(u"Override"))
                overrides += writeWorkbookAttr(types->GetSubTag(i), u"PartName") + "|";
        // Override names are absolute within the package and start with a slash, while the
        // relationship targets above are relative to the xl folder.
        EXPECT_EQ(overrides, std::string("/xl/workbook.xml|/xl/styles.xml|") +
                                 (c.text ? "/xl/sharedStrings.xml|" : "") +
                                 "/xl/worksheets/sheet2.xml|/xl/worksheets/sheet3.xml|");
        TearDown();
    }
}

TEST_F(XLSXWriteWorkbookTest, SameTextInTwoSheetsIsOneSharedString) {
    Ref<Worksheet> second = book->CreateWorksheet(String::literal(u"Second"), 0, 0);
    PutText(0, 0, u"same");
    Ref<Cell> other = Cell::cell(second);
    WorksheetError error;
    other->SetValue(String::literal(u"same"), &error, CellBase::CellTypeText, 0);
    // Column 2, row 1, both counted from zero, is the C2 looked for below.
    second->SetCell(2, 1, other);
    Write();
    EXPECT_EQ(SstXML(),
              "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"1\" "
              "uniqueCount=\"1\"><si><t>same</t></si></sst>");
    // With t="s" the value is a zero-based index into the string table. Both sheets give index 0,
    // which shows that they share the one entry.
    EXPECT_EQ(CellXML("A1"), "<c r=\"A1\" t=\"s\"><v>0</v></c>");
    XMLTag* secondCell = Child(Child(SheetRoot(1), u"sheetData"), u"row")->GetSubTag(0);
    EXPECT_EQ(Text(secondCell), "<c r=\"C2\" t=\"s\"><v>0</v></c>");
    // The entries belong to the package: the cells no longer point at them once it is written.
    EXPECT_EQ(sheet->GetCell(0, 0)->GetCookie_(), nullptr);
}

// Texts keep every character: white space at the ends with xml:space, and what XML cannot carry
// (or a literal escape) as _xHHHH_.
TEST_F(XLSXWriteWorkbookTest, SharedStringTextsAreEscapedForTheFile) {
    struct Case {
        // Held as a std::u16string because it knows its length: one case ends in a zero character,
        // which would end a plain literal early.
        std::u16string text;
        std::string si;
    };
    // White space matters at the ends alone, so the tab inside a text needs no xml:space. A
    // surrogate without its partner is escaped, while a proper pair becomes one four-byte UTF-8
    // character. A text that looks like an escape has its underscore escaped: "_x0041_" is written
    // "_x005F_x0041_", so a reader gets the letters back and not "A". "_x12_" and "_xGGGG_" lack
    // four hex digits and stay as they are.
    const Case cases[] = {
        {u"plain", "<si><t>plain</t></si>"},
        {u"  padded  ", "<si><t xml:space=\"preserve\">  padded  </t></si>"},
        {u"   ", "<si><t xml:space=\"preserve\">   </t></si>"},
        {u"tab\tinside", "<si><t>tab\tinside</t></si>"},
        {u"\nline", "<si><t xml:space=\"preserve\">\nline</t></si>"},
        {std::u16string(u"a\u0001b\u001Fc") + char16_t(0), "<si><t>a_x0001_b_x001F_c_x0000_</t></si>"},
        {u"\uFFFE\uFFFF", "<si><t>_xFFFE__xFFFF_</t></si>"},
        {std::u16string(u"lone") + char16_t(0xD800) + u"x" + char16_t(0xDC00), "<si><t>lone_xD800_x_xDC00_</t></si>"},
        {u"pair \U0001F600", "<si><t>pair \xF0\x9F\x98\x80</t></si>"},
        {u"_x0041_ and _x00e9_", "<si><t>_x005F_x0041_ and _x005F_x00e9_</t></si>"},
        {u"_x12_ _xGGGG_ x0041_", "<si><t>_x12_ _xGGGG_ x0041_</t></si>"},
        {u"R&D <\"x\">", "<si><t>R&amp;D &lt;&quot;x&quot;&gt;</t></si>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.si);
        SetUp();
        Ref<Cell> cell = Cell::cell(sheet);
        WorksheetError error;
        cell->SetValue(String::create(c.text).get(), &error, CellBase::CellTypeText, 0);
        sheet->SetCell(0, 0, cell);
        Write();
        const std::string sst = SstXML();
        const size_t start = sst.find("<si>");
        // Cuts out the entry between the start of <si> and the closing </sst>, which is six
        // characters long. If there is no entry, the whole text is compared so that the failure
        // shows it.
        EXPECT_EQ(start == std::string::npos ? sst : sst.substr(start, sst.size() - start - 6), c.si);
        TearDown();
    }
}

TEST_F(XLSXWriteWorkbookTest, ValuesOfEachCellType) {
    struct Case {
        const char* name;
        // Run inside the loop after SetUp. The lambdas capture the fixture and not the sheet, so
        // they fill the sheet of the current case.
        std::function<void()> put;
        std::string xml;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The result is in C1 throughout, which leaves A1 and B1 free for operands. Numbers are
    // written with the digits needed to read back the same double, so 0.1 + 0.2 keeps its final 4.
    // The format has no notation for NaN or infinity, so these become #NUM! error cells. The t
    // attribute names the kind of value: b for logical, e for error, str for text from a formula,
    // and none for a number.
    const Case cases[] = {
        {"whole", [this] { PutNumber(2, 0, 5); }, "<c r=\"C1\"><v>5</v></c>"},
        {"sum", [this] { PutNumber(2, 0, 0.1 + 0.2); }, "<c r=\"C1\"><v>0.30000000000000004</v></c>"},
        {"third", [this] { PutNumber(2, 0, 1.0 / 3); }, "<c r=\"C1\"><v>0.3333333333333333</v></c>"},
        {"tiny", [this] { PutNumber(2, 0, 1e-15); }, "<c r=\"C1\"><v>1e-15</v></c>"},
        {"subnormal", [this] { PutNumber(2, 0, 5e-324); }, "<c r=\"C1\"><v>5e-324</v></c>"},
        {"negative", [this] { PutNumber(2, 0, -2.5); }, "<c r=\"C1\"><v>-2.5</v></c>"},
        {"minus zero", [this] { PutNumber(2, 0, -0.0); }, "<c r=\"C1\"><v>0</v></c>"},
        {"nan", [this, nan] { PutNumber(2, 0, nan); }, "<c r=\"C1\" t=\"e\"><v>#NUM!</v></c>"},
        {"infinity", [this, inf] { PutNumber(2, 0, -inf); }, "<c r=\"C1\" t=\"e\"><v>#NUM!</v></c>"},
        {"logical", [this] { Type(2, 0, u"TRUE"); }, "<c r=\"C1\" t=\"b\"><v>1</v></c>"},
        {"error constant", [this] { Type(2, 0, u"#DIV/0!"); }, "<c r=\"C1\" t=\"e\"><v>#DIV/0!</v></c>"},
        {"n/a constant", [this] { Type(2, 0, u"#N/A"); }, "<c r=\"C1\" t=\"e\"><v>#N/A</v></c>"},
        // A typed percentage or date has a format of its own, with an xf of its own.
        {"percentage", [this] { Type(2, 0, u"50%"); }, "<c r=\"C1\" s=\"3\"><v>0.5</v></c>"},
        {"typed date", [this] { Type(2, 0, u"1/2/2020"); }, "<c r=\"C1\" s=\"3\"><v>43832</v></c>"},
        // A date without a format takes the template's date xf.
        {"date",
         [this] {
             Ref<Cell> cell = Cell::cell(sheet);
             // Serial 43832 is 2 January 2020 and the half is noon. The cell is marked as a date
             // but has no format, so it takes xf 1 of the template, while a typed date brings a
             // format and gets the first free xf, 3.
             cell->SetNumericValue(43832.5, CellBase::CellTypeDateTime, 0);
             sheet->SetCell(2, 0, cell);
         },
         "<c r=\"C1\" s=\"1\"><v>43832.5</v></c>"},
        {"comparison",
         [this] {
             // Operands go in before the formula. Since 2 is greater than 1, the cached value is a
             // logical 1, and the greater-than sign is encoded in the markup.
             PutNumber(0, 0, 2);
             PutNumber(1, 0, 1);
             Type(2, 0, u"=A1>B1");
         },
         "<c r=\"C1\" t=\"b\"><f>A1&gt;B1</f><v>1</v></c>"},
        {"concatenation",
         [this] {
             // Joining "a" with the number 1 gives "a1", so the cell is a text result although one
             // operand is a number.
             PutText(0, 0, u"a");
             PutNumber(1, 0, 1);
             Type(2, 0, u"=A1&B1");
         },
         "<c r=\"C1\" t=\"str\"><f>A1&amp;B1</f><v>a1</v></c>"},
        {"function", [this] { Type(2, 0, u"=ROUND(10/3,2)"); }, "<c r=\"C1\"><f>ROUND(10/3,2)</f><v>3.33</v></c>"},
        {"division by zero", [this] { Type(2, 0, u"=1/0"); }, "<c r=\"C1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"},
        {"failing function", [this] { Type(2, 0, u"=SQRT(-1)"); },
         "<c r=\"C1\" t=\"e\"><f>SQRT(-1)</f><v>#NUM!</v></c>"},
        {"text constant formula", [this] { Type(2, 0, u"=\"abc\""); },
         "<c r=\"C1\" t=\"str\"><f>&quot;abc&quot;</f><v>abc</v></c>"},
        {"error formula", [this] { Type(2, 0, u"=#N/A"); }, "<c r=\"C1\" t=\"e\"><f>#N/A</f><v>#N/A</v></c>"},
        // An error handed on by a reference or a function caches that error, as the cell itself
        // is written (#GETTING_DATA as #N/A).
        {"#NULL! through a function",
         [this] {
             Type(0, 0, u"#NULL!");
             Type(2, 0, u"=IF(TRUE,A1,0)");
         },
         "<c r=\"C1\" t=\"e\"><f>IF(TRUE,A1,0)</f><v>#NULL!</v></c>"},
        {"#GETTING_DATA through a reference",
         [this] {
             Type(0, 0, u"#GETTING_DATA");
             Type(2, 0, u"=A1");
         },
         "<c r=\"C1\" t=\"e\"><f>A1</f><v>#N/A</v></c>"},
        {"number constant formula", [this] { Type(2, 0, u"=0.25"); }, "<c r=\"C1\"><f>0.25</f><v>0.25</v></c>"},
        {"exact result", [this] { Type(2, 0, u"=1/3"); }, "<c r=\"C1\"><f>1/3</f><v>0.3333333333333333</v></c>"},
        // An empty argument is written empty, whole columns and rows as typed.
        {"empty argument", [this] { Type(2, 0, u"=IF(0,1,)"); }, "<c r=\"C1\"><f>IF(0,1,)</f><v>0</v></c>"},
        {"whole column and row",
         [this] {
             // Column A contributes the 2 in A2 and row 3 the 3 in B3, which makes 5. C1 lies in
             // neither range, so the formula does not refer to itself.
             PutNumber(0, 1, 2);
             PutNumber(1, 2, 3);
             Type(2, 0, u"=SUM(A:A,$3:3)");
         },
         "<c r=\"C1\"><f>SUM(A:A,$3:3)</f><v>5</v></c>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The content has to go in after SetUp, which makes the sheet it is put into.
        c.put();
        Write();
        EXPECT_EQ(CellXML("C1"), c.xml);
        TearDown();
    }
}

// The rows go into the saved part as the text the writer made of them; made into elements first,
// they are saved as the same bytes.
TEST_F(XLSXWriteWorkbookTest, RowsSavedFromTheirTextAndFromTheirElementsAlike) {
    // Entries of a zip file carry a modification time, so the dates are held fixed to let two
    // saves be compared byte by byte.
    tsr::testing::FixedZipEntryDates fixed;
    PutText(0, 0, u"  padded  ");
    // One text combines a control character, markup, a literal escape, characters outside ASCII, a
    // surrogate pair and a line end, so both ways of saving have to treat them alike.
    PutText(1, 0, u"a\x01<b>&\"c\" _x0041_ caf\u00e9 \U0001F600\r\n");
    PutNumber(2, 0, 1.0 / 3);
    // Row 1 is left without cells and gets no row element, which is why two rows are expected
    // below and the second one has r="3".
    PutNumber(0, 2, -0.0);
    Type(1, 2, u"=\"  lead\"");
    Type(2, 2, u"=IF(1>0,\"a>b\",\"\")");
    Type(3, 2, u"=1/0");
    Type(4, 2, u"50%");
    // The height of 30 is written as 22.50, three quarters of the model's value.
    sheet->SetRowHeights(2, 1, 30);
    Write();
    XLSXWorksheet* worksheet = package->GetXLSXWorkbook()->GetWorksheet(0);
    // Without row text at this point the first save would not go the way it is meant to test, so
    // the test stops here if there is none.
    ASSERT_FALSE(worksheet->GetSheetDataText().empty());
    // The first save has to come before the element is asked for: the next step uses up the text,
    // and both saves would then take the same path.
    Ref<Data> fromText = package->SaveToData();
    ASSERT_TRUE(fromText);
    XMLTag* sheetData = worksheet->GetSheetDataXMLTag(false);
    EXPECT_TRUE(worksheet->GetSheetDataText().empty());
    ASSERT_EQ(sheetData->GetSubTagCount(), 2u);
    // The formula text in f has no leading equals sign, and its quotes and comparison signs are
    // encoded.
    EXPECT_EQ(Text(sheetData->GetSubTag(1)),
              "<row r=\"3\" ht=\"22.50\" customHeight=\"1\"><c r=\"A3\"><v>0</v></c>"
              "<c r=\"B3\" t=\"str\"><f>&quot;  lead&quot;</f><v>  lead</v></c>"
              "<c r=\"C3\" t=\"str\"><f>IF(1&gt;0,&quot;a&gt;b&quot;,&quot;&quot;)</f><v>a&gt;b</v></c>"
              "<c r=\"D3\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"E3\" s=\"3\"><v>0.5</v></c></row>");
    Ref<Data> fromElements = package->SaveToData();
    ASSERT_TRUE(fromElements);
    // Both buffers are compared with their lengths, so zero bytes inside the zip data count like
    // other bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fromText->bytes()), fromText->length()),
              std::string(reinterpret_cast<const char*>(fromElements->bytes()), fromElements->length()));
}

// A sheet written without the workbook's string table holds its texts inline: the sheet's rows,
// written as text, and one cell written into its element give the same markup.
TEST_F(XLSXWriteWorkbookTest, InlineTextsAlikeFromTheSheetAndFromOneCell) {
    struct Case {
        const char16_t* text;
        std::string xml;
    };
    // A text of nothing but a tab needs xml:space, since its white space is at the ends. In the
    // fourth case the control character and the underscore of the literal escape are handled one
    // after the other, giving "_x0001_" followed by "_x005F_" and the rest. The apostrophe is left
    // as it is.
    const Case cases[] = {
        {u"plain", "<c r=\"A1\" t=\"inlineStr\"><is><t>plain</t></is></c>"},
        {u"  padded  ", "<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">  padded  </t></is></c>"},
        {u"\t", "<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">\t</t></is></c>"},
        {u"a\x01_x0041_", "<c r=\"A1\" t=\"inlineStr\"><is><t>a_x0001__x005F_x0041_</t></is></c>"},
        {u"<&>\"'", "<c r=\"A1\" t=\"inlineStr\"><is><t>&lt;&amp;&gt;&quot;'</t></is></c>"},
        {u"caf\u00e9 \U0001F600 \xD800",
         "<c r=\"A1\" t=\"inlineStr\"><is><t>caf\xC3\xA9 \xF0\x9F\x98\x80 _xD800_</t></is></c>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        SetUp();
        Cell* cell = PutText(0, 0, c.text);
        XLSXWorksheet* worksheet = package->GetXLSXWorkbook()->NewWorksheet(String::literal(u"Inline").get(), 0);
        // The worksheet is filled directly and not by Write, so no string table is passed in and
        // the text goes into the cell itself.
        XLSXReaderWriter::SetupXLSXWorksheetFromWorksheet(sheet, worksheet);
        XMLTag* row = Child(worksheet->GetSheetDataXMLTag(false), u"row");
        ASSERT_TRUE(row);
        EXPECT_EQ(Text(row->GetSubTag(0)), c.xml);
        // A row element that belongs to no sheet receives the single cell, which keeps it apart
        // from the rows written above.
        Ref<XMLTag> alone = make<XMLTag>(String::literal(u"row").get(), false, false);
        // AppendCell adds the c element to that row, and the writer then fills it from the same
        // model cell.
        XLSXReaderWriter::SetupXLSXCellFromCell(cell, worksheet->AppendCell(alone.get(), 0, 0));
        EXPECT_EQ(Text(alone->GetSubTag(0)), c.xml);
        TearDown();
    }
}

// A user's separators change what the editor shows, never what the file holds.
TEST_F(XLSXWriteWorkbookTest, FormulasAreWrittenInFileSyntaxWhateverTheSeparators) {
    // The third character is the decimal mark and the fifth separates arguments, as the formula
    // typed below uses them. The settings are static and outlast this test.
    RirizoReruzu::SetLocaleSettings(u'/', u'-', u',', u'.', u';');
    // The reset follows each change of the separators and comes before the next formula is typed;
    // keep the two calls together.
    BNFHelper::Reset();
    Type(0, 0, u"=ROUND(10/3;2)+0,5");
    EXPECT_EQ(tsr::testing::Utf8(sheet->GetEditString(0, 0).get()), "=ROUND(10/3;2)+0,5");
    Write();
    // 10/3 rounded to two places is 3.33, and adding 0.5 gives 3.83. The file has a comma between
    // arguments and a point in the number.
    EXPECT_EQ(CellXML("A1"), "<c r=\"A1\"><f>ROUND(10/3,2)+0.5</f><v>3.83</v></c>");
    // The editor's text is unchanged by the save.
    EXPECT_EQ(tsr::testing::Utf8(sheet->GetEditString(0, 0).get()), "=ROUND(10/3;2)+0,5");
    // Puts the usual separators back for the tests that follow. The checks above are EXPECTs,
    // which do not leave the function, so this is reached even when one of them fails.
    RirizoReruzu::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
    BNFHelper::Reset();
}

TEST_F(XLSXWriteWorkbookTest, DimensionRowsAndLeadingEmptyRows) {
    // Fills column C in rows 4 to 10 as the file counts them, with a gap at row 7.
    for (uint32_t row = 3; row < 10; ++row)
        if (row != 6) PutNumber(2, row, row);
    Write();
    // The range begins at the first row in use but at column A, although the values are in column
    // C.
    EXPECT_EQ(writeWorkbookAttr(Child(SheetRoot(), u"dimension"), u"ref"), "A4:C10");
    std::string rows;
    XMLTag* sheetData = Child(SheetRoot(), u"sheetData");
    for (uint32_t i = 0; i < sheetData->GetSubTagCount(); ++i)
        rows += writeWorkbookAttr(sheetData->GetSubTag(i), u"r") + ",";
    // Neither the empty rows before the first value nor the gap at row 7 gets a row element.
    EXPECT_EQ(rows, "4,5,6,8,9,10,");
}

// A sheet without rows still gets its columns, default row height and pane.
TEST_F(XLSXWriteWorkbookTest, SheetWithoutRows) {
    // Column index 1 is B, written as min and max 2. A width of 200 becomes 20.00 in the file.
    sheet->SetColWidths(1, 1, 200);
    sheet->SetDefaultRowHeight(20);
    // The first argument is the number of frozen rows and the second that of columns, so the pane
    // has a ySplit and no xSplit.
    sheet->SetFrozenState(1, 0, 0, 0);
    Write();
    // Checked after writing, so it also shows that the writer added no rows to the model.
    ASSERT_EQ(sheet->GetRowCount(), 0u);
    // A new sheet's default width is written: a part without one is read as 8 characters and the
    // cell margins, which is wider.
    EXPECT_EQ(Text(SheetRoot()),
              "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
              "<dimension ref=\"A1\"/><sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" "
              "topLeftCell=\"A2\" state=\"frozen\"/></sheetView></sheetViews>"
              "<sheetFormatPr defaultRowHeight=\"15\" defaultColWidth=\"8.40\"/>"
              "<cols><col min=\"2\" max=\"2\" width=\"20.00\" customWidth=\"1\"/></cols><sheetData/>"
              "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
              "</worksheet>");
}

// Column formats become runs of equal width and style; widths stay within what a file holds.
TEST_F(XLSXWriteWorkbookTest, ColumnRuns) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> widths;  // NaN: no format for the column
        std::string cols;
    };
    // In the first case columns 1 and 2 share a run, column 3 has no format and ends it, and
    // column 4 starts another of the same width. In the last, 1e9 is cut to 255, and -5 is raised
    // to 0, which also marks the column hidden.
    const Case cases[] = {
        {{100, 100, nan, 100},
         "<cols><col min=\"1\" max=\"2\" width=\"10.00\" customWidth=\"1\"/>"
         "<col min=\"4\" max=\"4\" width=\"10.00\" customWidth=\"1\"/></cols>"},
        {{100, 120, nan},
         "<cols><col min=\"1\" max=\"1\" width=\"10.00\" customWidth=\"1\"/>"
         "<col min=\"2\" max=\"2\" width=\"12.00\" customWidth=\"1\"/></cols>"},
        {{1e9, -5},
         "<cols><col min=\"1\" max=\"1\" width=\"255.00\" customWidth=\"1\"/>"
         "<col min=\"2\" max=\"2\" width=\"0.00\" customWidth=\"1\" hidden=\"1\"/></cols>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cols);
        SetUp();
        // NaN is unequal to itself, so the columns to be skipped are recognised with std::isnan
        // and not by comparison.
        for (uint32_t i = 0; i < c.widths.size(); ++i)
            if (!std::isnan(c.widths[i])) sheet->SetColWidths(i, 1, c.widths[i]);
        PutNumber(0, 0, 1);
        Write();
        EXPECT_EQ(Text(Child(SheetRoot(), u"cols")), c.cols);
        TearDown();
    }
}

TEST_F(XLSXWriteWorkbookTest, ColumnsWithAStyleOfTheirOwn) {
    sheet->SetColWidths(0, 3, 100);
    // The three columns have the same width and the first two are bold, so the run is split
    // between columns 2 and 3 by style alone.
    sheet->SetColsBold(0, 2, true);
    PutNumber(0, 0, 1);
    Write();
    XMLTag* cols = Child(SheetRoot(), u"cols");
    ASSERT_EQ(cols->GetSubTagCount(), 2u);
    EXPECT_EQ(writeWorkbookAttr(cols->GetSubTag(0), u"max"), "2");
    // The bold style gets the first xf behind the template's three; the column that has a width
    // alone carries no style attribute.
    EXPECT_EQ(writeWorkbookAttr(cols->GetSubTag(0), u"style"), "3");
    EXPECT_EQ(writeWorkbookAttr(cols->GetSubTag(1), u"min"), "3");
    EXPECT_EQ(writeWorkbookAttr(cols->GetSubTag(1), u"style"), "<absent>");
}

TEST_F(XLSXWriteWorkbookTest, RowHeightsInPointsAndBounded) {
    struct Case {
        double height;
        std::string ht;
    };
    // Heights are multiplied by 0.75, so 20 gives 15.00. Results are kept between 0 and 409.5
    // points: 1e6 ends at the upper bound and -4 at the lower.
    const Case cases[] = {{20, "15.00"}, {30, "22.50"}, {1e6, "409.50"}, {-4, "0.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ht);
        SetUp();
        PutNumber(0, 0, 1);
        sheet->SetRowHeights(0, 1, c.height);
        Write();
        XMLTag* row = Child(Child(SheetRoot(), u"sheetData"), u"row");
        EXPECT_EQ(writeWorkbookAttr(row, u"ht"), c.ht);
        // The flag is set for the bounded heights as well as for the plain ones.
        EXPECT_EQ(writeWorkbookAttr(row, u"customHeight"), "1");
        TearDown();
    }
}

TEST_F(XLSXWriteWorkbookTest, DefaultRowHeight) {
    struct Case {
        double height;
        std::string written;
    };
    // The factor is 0.75 here as well, but without padding zeros: 27 gives 20.25 and 20 gives 15,
    // where a row's own height reads 15.00. NaN is written as 15, the same as a height of 20.
    const Case cases[] = {{20, "15"}, {27, "20.25"}, {21, "15.75"}, {1e7, "409.5"}, {-1, "0"}, {std::nan(""), "15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        SetUp();
        // No cell is put, since the default height is written for an empty sheet too.
        sheet->SetDefaultRowHeight(c.height);
        Write();
        EXPECT_EQ(writeWorkbookAttr(Child(SheetRoot(), u"sheetFormatPr"), u"defaultRowHeight"), c.written);
        TearDown();
    }
}

TEST_F(XLSXWriteWorkbookTest, MergesAndFrozenPane) {
    PutNumber(0, 0, 1);
    PutNumber(3, 4, 1);
    // The last two arguments count the columns and rows beyond the first cell: 2 and 1 from A1
    // reach C2, and 0 and 3 from D5 reach D8.
    sheet->MergeCells(0, 0, 2, 1);
    sheet->MergeCells(3, 4, 0, 3);
    // Two frozen rows and one column put the first scrolling cell at B3, which the pane names as
    // its top left cell.
    sheet->SetFrozenState(2, 1, 0, 0);
    Write();
    EXPECT_EQ(Text(Child(SheetRoot(), u"mergeCells")),
              "<mergeCells count=\"2\"><mergeCell ref=\"A1:C2\"/><mergeCell ref=\"D5:D8\"/></mergeCells>");
    EXPECT_EQ(Text(Child(Child(SheetRoot(), u"sheetViews"), u"sheetView")),
              "<sheetView workbookViewId=\"0\"><pane xSplit=\"1\" ySplit=\"2\" topLeftCell=\"B3\" "
              "state=\"frozen\"/></sheetView>");
}

TEST_F(XLSXWriteWorkbookTest, OwnXfReplacesTheTemplateDateStyle) {
    Type(0, 0, u"1/2/2020");
    // The typed date already has a format, and bold is added to it. Both go into a single new xf,
    // 3, and the template's date xf 1 is not used.
    sheet->SetCellBold(0, 0, true);
    Write();
    EXPECT_EQ(CellXML("A1"), "<c r=\"A1\" s=\"3\"><v>43832</v></c>");
}

TEST_F(XLSXWriteWorkbookTest, DefinedNamesCarryTheirSheet) {
    Ref<Worksheet> second = book->CreateWorksheet(String::literal(u"R&D x"), 0, 0);
    PutNumber(0, 0, 1);
    // Column 1 and row 2, both absolute, become $B$3. No target sheet is given, so the name refers
    // to the sheet of the reference, and Sheet1 is written out all the same.
    book->AddNamedValue(String::literal(u"Rate").get(),
                        CellReference::cellReference(sheet, nullptr, 1, 2, true, true).get());
    // The reference is relative, so there are no dollar signs. The sheet name has a space and an
    // ampersand: it is put in single quotes, and the ampersand is encoded in the markup.
    book->AddNamedValue(String::literal(u"Other").get(),
                        CellReference::cellReference(sheet, second, 0, 0, false, false).get());
    Write();
    EXPECT_EQ(Text(Child(package->GetXLSXWorkbook()->m_pWorkbookXML_->GetRootTag(), u"definedNames")),
              "<definedNames><definedName name=\"Rate\">Sheet1!$B$3</definedName>"
              "<definedName name=\"Other\">'R&amp;D x'!A1</definedName></definedNames>");
    XMLTag* root = package->GetXLSXWorkbook()->m_pWorkbookXML_->GetRootTag();
    // The workbook schema places definedNames after sheets and before calcPr, which the template
    // already contains, so appending the element at the end would break the sequence.
    EXPECT_EQ(root->GetSubTagIndex(Child(root, u"definedNames")), root->GetSubTagIndex(Child(root, u"sheets")) + 1);
}

}  // namespace
}  // namespace tsr
