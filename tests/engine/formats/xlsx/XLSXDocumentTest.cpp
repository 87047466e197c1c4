/*
 * Reads small packages given as lists of named parts and checks what the document, its workbook,
 * its string table and its colours make of them. The part texts go in through ReadXLSXPackage, and
 * the results are reached through the document's getters while the test holds the reference that
 * keeps it alive. Saving is judged by reading: the bytes from SaveToData go into a second
 * document, which is then asked for entry names or texts. The string table is filled in two steps,
 * texts first and the element tree on request, and a save makes that request, so the order of
 * calls matters in those tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/ooxml/Styles_.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"
#include "tests/support/EngineText.h"

namespace tsr {
namespace {

using tsr::testing::PackageEntry;

// Lists the entry paths in archive order by reading the bytes into a fresh document. Bytes that do
// not read give an empty list, so a comparison with the expected names fails in the test instead
// of going through a missing archive.
std::vector<std::string> ArchiveNames(const Data* data) {
    std::vector<std::string> names;
    auto package = make<XLSXDocument>();
    if (!package->ReadFromData(data)) return names;
    for (const auto& object : *package->m_pZipFile->m_pZippedFiles)
        names.push_back(static_cast<ZippedFile*>(object.get())->GetFilePath()->toUTF8());
    return names;
}

// A workbook without sheets and a shared-strings part holding these si elements.
Ref<XLSXDocument> sharedStringsPackage(const std::string& items) {
    // `items` is placed in the part as raw XML, so the caller escapes its own text. The string
    // table is declared by its content type, with no relationship listed for it.
    return tsr::testing::ReadXLSXPackage({
        {"[Content_Types].xml",
         tsr::testing::XLSXContentTypesXML(
             tsr::testing::XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml") +
             tsr::testing::XLSXOverride("/xl/sharedStrings.xml", "spreadsheetml.sharedStrings+xml"))},
        {"xl/workbook.xml", tsr::testing::XLSXWorkbookXML("")},
        {"xl/sharedStrings.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"") +
                                     tsr::testing::kXLSXMainNamespace + "\">" + items + "</sst>"},
    });
}

// The workbook has two `sheets` elements with three sheets between them. A count of 1 and the name
// Taken show that the first in document order is used and that the second is neither merged nor
// preferred.
TEST(XLSXDocumentRead, OnlyTheFirstSheetsElement) {
    Ref<XLSXDocument> package = tsr::testing::ReadXLSXPackage({
        {"[Content_Types].xml", tsr::testing::XLSXContentTypesXML(
                                    tsr::testing::XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml"))},
        {"xl/workbook.xml", tsr::testing::XLSXWorkbookXML("<sheet name=\"Later\"/><sheet name=\"Later2\"/>",
                                                          "<sheets><sheet name=\"Taken\"/></sheets>")},
    });
    ASSERT_TRUE(package);
    XLSXWorkbook* workbook = package->GetXLSXWorkbook();
    ASSERT_EQ(workbook->GetWorksheetCount(), 1u);
    EXPECT_EQ(
        tsr::testing::Text(static_cast<XLSXWorksheet*>(workbook->m_pWorksheets->objectAtIndex(0))->GetName().get()),
        u"Taken");
}

// Each child of `sheets` takes a place in the list whatever its name, so a worksheet's index is
// also its position in the XML. The child `other` lacks both ids, and they are null rather than
// empty.
TEST(XLSXDocumentRead, SheetAttributesAndAnyChildOfSheets) {
    const std::string sheets =
        "<sheet name=\"R&amp;D\" sheetId=\"4\" r:id=\"rId1\"/>"
        "<sheet xmlns:q=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" name=\"Q\" "
        "sheetId=\"5\" q:id=\"rId2\"/>"
        "<other name=\"Odd\"/>";
    Ref<XLSXDocument> package = tsr::testing::ReadXLSXPackage({
        {"[Content_Types].xml", tsr::testing::XLSXContentTypesXML(
                                    tsr::testing::XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml"))},
        {"xl/workbook.xml", tsr::testing::XLSXWorkbookXML(sheets)},
        {"xl/_rels/workbook.xml.rels", tsr::testing::XLSXWorksheetRelsXML({{"rId1", "worksheets/sheet1.xml"}})},
        {"xl/worksheets/sheet1.xml", tsr::testing::XLSXSheetXML("<dimension ref=\"A1:C7\"/>")},
    });
    ASSERT_TRUE(package);
    XLSXWorkbook* workbook = package->GetXLSXWorkbook();
    ASSERT_EQ(workbook->GetWorksheetCount(), 3u);
    struct Expected {
        const char16_t* name;
        const char16_t* sheetId;
        const char16_t* id;
    };
    // The relationship id is read by its namespace, whatever prefix names it.
    const Expected expected[] = {{u"R&D", u"4", u"rId1"}, {u"Q", u"5", u"rId2"}, {u"Odd", nullptr, nullptr}};
    // A null expectation is compared as "<null>", the text the helper gives for a null string,
    // which keeps it apart from an empty one.
    for (uint32_t i = 0; i < 3; ++i) {
        auto* sheet = static_cast<XLSXWorksheet*>(workbook->m_pWorksheets->objectAtIndex(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(tsr::testing::Text(sheet->GetName().get()), expected[i].name);
        EXPECT_EQ(tsr::testing::Text(sheet->m_psSheetId.get()), expected[i].sheetId ? expected[i].sheetId : u"<null>");
        EXPECT_EQ(tsr::testing::Text(sheet->m_psId.get()), expected[i].id ? expected[i].id : u"<null>");
    }
    // The relationship target is relative to the folder of the workbook part, so
    // "worksheets/sheet1.xml" becomes "/xl/worksheets/sheet1.xml". The counts come from the
    // dimension: A1:C7 spans 7 rows and 3 columns, though the part lists no rows.
    XLSXWorksheet* first = workbook->GetWorksheet(0);
    EXPECT_EQ(tsr::testing::Text(first->GetPath().get()), u"/xl/worksheets/sheet1.xml");
    ASSERT_TRUE(first->m_pXMLWorksheetDocument_);
    EXPECT_EQ(first->GetRowCount(), 7u);
    EXPECT_EQ(first->GetColumnCount(), 3u);
    // Three sheets have the indexes 0 to 2; an index equal to the count gives null.
    EXPECT_EQ(workbook->GetWorksheet(3), nullptr);
}

TEST(XLSXDocumentRead, WorkbookPartFoundByContentTypeOrDefaultName) {
    // Another name declared with the workbook content type is read; without relationships beside
    // it, they come from the usual name, and both are saved where they were.
    const std::vector<PackageEntry> renamed = {
        {"[Content_Types].xml",
         tsr::testing::XLSXContentTypesXML(tsr::testing::XLSXOverride("/xl/book.xml", "spreadsheetml.sheet.main+xml"))},
        {"xl/book.xml", tsr::testing::XLSXWorkbookXML("<sheet name=\"A\" sheetId=\"1\" r:id=\"rId7\"/>")},
        {"xl/_rels/workbook.xml.rels", tsr::testing::XLSXWorksheetRelsXML({{"rId7", "worksheets/s.xml"}})},
    };
    Ref<XLSXDocument> package = tsr::testing::ReadXLSXPackage(renamed);
    ASSERT_TRUE(package);
    // Part names start with a slash, while the archive entries listed further down have none.
    EXPECT_EQ(tsr::testing::Text(package->DetermineWorkbookPartName()), u"/xl/book.xml");
    ASSERT_EQ(package->GetXLSXWorkbook()->GetWorksheetCount(), 1u);
    // The target comes back as the relationship spells it, not yet resolved against the folder as
    // a worksheet's path is.
    EXPECT_EQ(tsr::testing::Text(package->GetWorksheetTargetForID(String::literal(u"rId7").get())),
              u"worksheets/s.xml");
    Ref<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    const std::vector<std::string> names = ArchiveNames(saved.get());
    // The relationships keep their usual name and do not become book.xml.rels. The sheet part they
    // point to has no entry in the package, and the save does not make one up.
    EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "xl/book.xml", "xl/_rels/workbook.xml.rels"}));

    // Neither a declared workbook part nor "/xl/workbook.xml": no worksheets, and nothing fails.
    Ref<XLSXDocument> empty =
        tsr::testing::ReadXLSXPackage({{"[Content_Types].xml", tsr::testing::XLSXContentTypesXML("")}});
    ASSERT_TRUE(empty);
    // The default name is an answer even when the package has no such entry, so getting a name
    // does not prove that the part exists.
    EXPECT_EQ(tsr::testing::Text(empty->DetermineWorkbookPartName()), u"/xl/workbook.xml");
    EXPECT_EQ(empty->GetXLSXWorkbook()->GetWorksheetCount(), 0u);
    // These two parts are optional, and a caller has to expect null for either.
    EXPECT_EQ(empty->GetStringTable(), nullptr);
    EXPECT_EQ(empty->GetCalcChainXMLDocument(), nullptr);
}

// Failure is reported by the return value, which is what ArchiveNames goes by.
TEST(XLSXDocumentRead, NotAnArchiveFails) {
    auto package = make<XLSXDocument>();
    const std::string bytes = "not a zip at all";
    Ref<Data> data = Data::create(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_FALSE(package->ReadFromData(data.get()));
}

TEST(XLSXStringTable, EntriesFromSharedStringsPart) {
    // Runs are concatenated, phonetic runs and properties add nothing, a child of another name
    // takes no index, an si without children has no text and an empty t the empty text.
    const std::string items =
        "<si><t>plain &amp; simple</t></si>"
        "<si><r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> and </t></r><r><t>more</t></r></si>"
        "<si><t>漢字</t><rPh sb=\"0\" eb=\"2\"><t>かんじ</t></rPh><phoneticPr fontId=\"1\"/></si>"
        "<count>not an entry</count>"
        "<si/>"
        "<si><t/></si>"
        "<si><rPh><t>only phonetic</t></rPh></si>";
    Ref<XLSXDocument> package = sharedStringsPackage(items);
    ASSERT_TRUE(package);
    XLSXStringTable* table = package->GetStringTable();
    ASSERT_TRUE(table);
    // A second call hands out the same table, so entries and pointers taken from the first remain
    // the current ones.
    EXPECT_EQ(package->GetStringTable(), table);
    const char16_t* expected[] = {u"plain & simple", u"Bold and more", u"漢字", nullptr, u"", u""};
    // Seven children less the `count` element. The last three entries differ in kind: `<si/>` has
    // a null text, while `<t/>` and the entry with nothing but a phonetic run have an empty one.
    ASSERT_EQ(table->GetEntryCount(), 6u);
    // The texts are kept and the tree is not, until something asks for it.
    EXPECT_EQ(table->m_pXMLDocument_, nullptr);
    for (uint32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        XLSXStringTableEntry* entry = table->GetEntry(i);
        EXPECT_EQ(entry->m_uiIndex, i);
        // With no tree loaded an entry has no element to point to, so code that needs the tag has
        // to ask for the tree first.
        EXPECT_EQ(entry->m_pXMLTag, nullptr);
        EXPECT_EQ(tsr::testing::Text(entry->m_psString.get()), expected[i] ? expected[i] : u"<null>");
    }
    EXPECT_EQ(table->GetEntry(6), nullptr);

    // Read again, each entry has its own si back, the element of another name taking none.
    XMLDocument* tree = package->GetStringTableXMLDocument();
    ASSERT_TRUE(tree);
    EXPECT_EQ(package->GetStringTableXMLDocument(), tree);
    EXPECT_EQ(table->m_pXMLDocument_.get(), tree);
    XMLTag* root = tree->GetRootTag();
    ASSERT_EQ(root->GetSubTagCount(), 7u);
    // Maps entry index to child position. Child 3 is the `count` element, so entry 3 belongs to
    // child 4 and the later ones are shifted likewise. Pairing by plain position would tie entry 3
    // to `count`.
    const uint32_t siAt[] = {0, 1, 2, 4, 5, 6};
    for (uint32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table->GetEntry(i)->m_pXMLTag, root->GetSubTag(siAt[i]));
        // Attaching the elements must leave the texts as they were, null ones included.
        EXPECT_EQ(tsr::testing::Text(table->GetEntry(i)->m_psString.get()), expected[i] ? expected[i] : u"<null>");
    }

    // A save of the package writes the part from that tree: read back, the same texts.
    Ref<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    auto reread = make<XLSXDocument>();
    ASSERT_TRUE(reread->ReadFromData(saved.get()));
    XLSXStringTable* again = reread->GetStringTable();
    ASSERT_TRUE(again);
    // The indexes survive the round trip, which matters because cells refer to their strings by
    // index. `count` must still take none, and the null text must not come back as an empty one.
    ASSERT_EQ(again->GetEntryCount(), 6u);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(tsr::testing::Text(again->GetEntry(i)->m_psString.get()), expected[i] ? expected[i] : u"<null>");
}

TEST(XLSXStringTable, SavedWithoutEverBeingRead) {
    // A save that is the first to ask for the table reads it and its tree at once.
    Ref<XLSXDocument> package = sharedStringsPackage("<si><t>one</t></si><si><t>two</t></si>");
    ASSERT_TRUE(package);
    Ref<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    // The member is looked at directly. GetStringTable could read the part itself and so hide
    // whether the save had done it.
    ASSERT_TRUE(package->m_pStringTable);
    EXPECT_FALSE(package->m_pStringTable->m_bXMLDocumentInPart);
    EXPECT_TRUE(package->m_pStringTable->GetEntry(1)->m_pXMLTag);
    auto reread = make<XLSXDocument>();
    ASSERT_TRUE(reread->ReadFromData(saved.get()));
    XLSXStringTable* table = reread->GetStringTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetEntryCount(), 2u);
    EXPECT_EQ(tsr::testing::Text(table->GetEntry(1)->m_psString.get()), u"two");
}

// AddEntry appends without looking for an equal text, so a, b, a fill the indexes 0, 1 and 2.
// FindOrAddEntry appends just when nothing equal is found: "A" differs from "a" by case and
// becomes 3, and asking again gives 3 once more. Both ways of finding must name the same entry, or
// equal texts would get different indexes.
TEST(XLSXStringTable, FindOrAddAgreesWithFindEntry) {
    XLSXStringTable table;
    table.AddEntry(String::literal(u"a").get());
    table.AddEntry(String::literal(u"b").get());
    table.AddEntry(String::literal(u"a").get());
    // The first of two equal texts, as the scan answers; case counts.
    EXPECT_EQ(table.FindOrAddEntry(String::literal(u"a").get())->m_uiIndex, 0u);
    EXPECT_EQ(table.FindEntry(String::literal(u"a").get())->m_uiIndex, 0u);
    EXPECT_EQ(table.FindOrAddEntry(String::literal(u"A").get())->m_uiIndex, 3u);
    EXPECT_EQ(table.FindOrAddEntry(String::literal(u"A").get())->m_uiIndex, 3u);
    // An entry added behind the index's back is found afterwards too.
    table.AddEntry(String::literal(u"late").get());
    // "late" was appended at 4 without going through FindOrAddEntry. If the lookup missed it, a
    // second "late" would be added at 5.
    EXPECT_EQ(table.FindOrAddEntry(String::literal(u"late").get())->m_uiIndex, 4u);
    EXPECT_EQ(table.GetEntryCount(), 5u);
    // 3000 calls bring 1000 different texts: the first round adds "0" to "999" and the next two
    // find them. The 5 entries from before make 1005, and "999" is the last, at 5 + 999 = 1004.
    for (uint32_t i = 0; i < 3000; ++i) table.FindOrAddEntry(String::fromUTF8(std::to_string(i % 1000)).get());
    EXPECT_EQ(table.GetEntryCount(), 1005u);
    EXPECT_EQ(table.FindEntry(String::literal(u"999").get())->m_uiIndex, 1004u);
}

TEST(XLSXDocumentColors, IndexedPaletteAndOverride) {
    // No package is read here, so the built-in palette has to answer without a styles part.
    auto package = make<XLSXDocument>();
    struct Case {
        uint32_t index;
        uint32_t color;
    };
    // Colours are packed as red, green, blue, alpha, with alpha in the lowest byte. 0x800000FF is
    // an opaque dark red, and entry 65 is white with alpha 0. An index past the palette, from 66
    // up to 0xFFFFFFFF, gives opaque black.
    const Case palette[] = {{0, 0x000000FF},  {1, 0xFFFFFFFF},  {8, 0x000000FF},         {9, 0xFFFFFFFF},
                            {16, 0x800000FF}, {62, 0x333399FF}, {63, 0x333333FF},        {64, 0x000000FF},
                            {65, 0xFFFFFF00}, {66, 0x000000FF}, {0xFFFFFFFF, 0x000000FF}};
    for (const Case& c : palette) EXPECT_EQ(package->GetIndexedColor(c.index), c.color) << c.index;

    // The list overrides by position; a shorter list leaves the rest to the palette, and an entry
    // that gives no colour falls back too.
    Ref<XLSXDocument> styled = tsr::testing::ReadXLSXPackage(tsr::testing::XLSXOneSheetEntries(
        "", {{"xl/styles.xml", std::string("<styleSheet xmlns=\"") + tsr::testing::kXLSXMainNamespace +
                                   "\"><colors><indexedColors><rgbColor rgb=\"FF123456\"/><other/>"
                                   "<rgbColor rgb=\"zz\"/><rgbColor rgb=\"FFABCDEF\"/></indexedColors></colors>"
                                   "</styleSheet>"}}));
    ASSERT_TRUE(styled);
    // The part writes alpha first, so "FF123456" becomes 0x123456FF. The element `other` takes no
    // position: "zz" is at 1 and falls back to the palette's white, and "FFABCDEF" is at 2. Index
    // 3 is past the list and comes from the palette, and 200 is past both.
    const Case overridden[] = {{0, 0x123456FF}, {1, 0xFFFFFFFF}, {2, 0xABCDEFFF}, {3, 0x00FF00FF}, {200, 0x000000FF}};
    for (const Case& c : overridden) EXPECT_EQ(styled->GetIndexedColor(c.index), c.color) << c.index;
}

// The parts are handed over in a different order from the one expected, and the content types
// declare them in yet another, so the saved order can come from neither.
TEST(XLSXDocumentSave, EntriesInFixedOrderThenUntouched) {
    std::vector<PackageEntry> entries = tsr::testing::XLSXOneSheetEntries(
        "<sheetData/>",
        {{"docProps/custom.xml", "<x/>"},
         {"xl/styles.xml", std::string("<styleSheet xmlns=\"") + tsr::testing::kXLSXMainNamespace + "\"/>"},
         {"xl/sharedStrings.xml", "<sst><si><t>x</t></si></sst>"},
         {"xl/calcChain.xml", "<calcChain><c r=\"A1\" i=\"1\"/></calcChain>"},
         {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>"}});
    // Relies on the helper putting the content types part first in its list; its bytes are
    // replaced to declare the added parts as well.
    entries[0].bytes = tsr::testing::XLSXContentTypesXML(
        tsr::testing::XLSXOverride("/xl/calcChain.xml", "spreadsheetml.calcChain+xml") +
        tsr::testing::XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml") +
        tsr::testing::XLSXOverride("/xl/worksheets/sheet1.xml", "spreadsheetml.worksheet+xml") +
        tsr::testing::XLSXOverride("/xl/styles.xml", "spreadsheetml.styles+xml") +
        tsr::testing::XLSXOverride("/xl/sharedStrings.xml", "spreadsheetml.sharedStrings+xml"));
    Ref<XLSXDocument> package = tsr::testing::ReadXLSXPackage(entries);
    ASSERT_TRUE(package);
    Ref<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    // The parts the document knows come first, in its own order: `_rels/.rels` moves up from the
    // end of the list to second place. `docProps/custom.xml`, given before the styles, is carried
    // over behind them all.
    EXPECT_EQ(ArchiveNames(saved.get()),
              (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "xl/styles.xml", "xl/sharedStrings.xml",
                                        "xl/calcChain.xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                        "xl/worksheets/sheet1.xml", "docProps/custom.xml"}));
}

TEST(XLSXDocumentSheets, MoveDeleteSelectByIndex) {
    Ref<XLSXDocument> package = tsr::testing::ReadXLSXPackage({
        {"[Content_Types].xml", tsr::testing::XLSXContentTypesXML(
                                    tsr::testing::XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml"))},
        {"xl/workbook.xml", tsr::testing::XLSXWorkbookXML("<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/>"
                                                          "<sheet name=\"B\" sheetId=\"2\" r:id=\"rId2\"/>"
                                                          "<sheet name=\"C\" sheetId=\"3\" r:id=\"rId3\"/>")},
    });
    ASSERT_TRUE(package);
    XLSXWorkbook* workbook = package->GetXLSXWorkbook();
    // Joins the names of the worksheet objects and, after the bar, those of the `sheet` elements
    // in the workbook XML. Every change has to reach both in the same order. If one lagged, an
    // index would mean one sheet in memory and another in the saved file.
    auto names = [&] {
        std::string list;
        for (const auto& object : *workbook->m_pWorksheets)
            list += static_cast<XLSXWorksheet*>(object.get())->GetName()->toUTF8();
        list += "|";
        XMLTag* sheets = workbook->m_pWorkbookXML_->GetRootTag()->FindSubTag(String::literal(u"sheets").get(), 0);
        for (uint32_t i = 0; i < sheets->GetSubTagCount(); ++i)
            list += sheets->GetSubTag(i)->GetUnquotedAttributeValue(String::literal(u"name").get())->toUTF8();
        return list;
    };
    // The target is the position the sheet has afterwards. A is taken out of ABC, which leaves BC,
    // and goes in at 2, giving BCA.
    EXPECT_TRUE(package->MoveWorksheetByIndex(0, 2));
    EXPECT_EQ(names(), "BCA|BCA");
    // Moving a sheet to its own place counts as success and changes nothing.
    EXPECT_TRUE(package->MoveWorksheetByIndex(1, 1));
    EXPECT_EQ(names(), "BCA|BCA");
    EXPECT_TRUE(package->MoveWorksheetByIndex(2, 0));
    EXPECT_EQ(names(), "ABC|ABC");
    // With three sheets, 3 is the first index out of range, and it is refused with false.
    EXPECT_FALSE(package->MoveWorksheetByIndex(3, 0));
    EXPECT_TRUE(package->DeleteWorksheetByIndex(1));
    EXPECT_EQ(names(), "AC|AC");
    // Index 2 was valid until the delete above left two sheets, so the range is checked against
    // the current count.
    EXPECT_FALSE(package->DeleteWorksheetByIndex(2));
    EXPECT_FALSE(package->SelectWorksheet(2));
    // The refused selection must leave the active tab alone; a tab of 2 would point past the last
    // sheet.
    EXPECT_EQ(workbook->GetActiveTab(), 0u);
    EXPECT_TRUE(package->SelectWorksheet(1));
    EXPECT_EQ(workbook->GetActiveTab(), 1u);
}

}  // namespace
}  // namespace tsr
