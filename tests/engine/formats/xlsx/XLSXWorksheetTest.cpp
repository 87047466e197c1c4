/*
 * Drives the XLSX workbook and worksheet classes on small packages held in memory and compares the
 * XML they leave behind with literal text. Most tests hand a sheet body to OneSheet, which reads
 * it through the package reader, then call the sheet's methods and look at attributes, row numbers
 * or the whole tree. Method arguments count rows and columns from 0 while the XML counts from 1,
 * so index 4 shows up as row 5 or column E. Table-driven tests build a new sheet or workbook for
 * each case; the others keep working on one object, so their later expectations depend on the
 * order of the earlier calls.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/formats/xlsx/XLSXCell.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"
#include "tests/support/EngineText.h"

namespace tsr {
namespace {

// One worksheet read from a package whose sheet part has the body given.
struct OneSheet {
    // A package that cannot be read leaves sheet null instead of crashing here, which is why tests
    // assert on sheet before they use the helpers below.
    explicit OneSheet(const std::string& body)
        : package(tsr::testing::ReadXLSXPackage(tsr::testing::XLSXOneSheetEntries(body))),
          sheet(package ? package->GetXLSXWorkbook()->GetWorksheet(0) : nullptr) {}
    // Dereferences sheet unchecked, and child, text, dimension and rowNumbers go through it, so
    // all of them need a sheet that was read.
    XMLTag* root() const { return sheet->m_pXMLWorksheetDocument_->GetRootTag(); }
    // Null when the root has no such child; tests rely on that to show that an element was not
    // created or was removed.
    XMLTag* child(const char16_t* name) const { return root()->FindSubTag(String::literal(name).get(), 0); }
    std::string text() const { return tsr::testing::XLSXTreeText(root()); }
    std::string dimension() const {
        XMLTag* tag = child(u"dimension");
        return tag ? tsr::testing::Utf8(tag->GetUnquotedAttributeValue(String::literal(u"ref").get()).get()) : "<none>";
    }
    // The r of every child of sheetData, in order ("-" for none).
    std::string rowNumbers() const {
        std::string list;
        XMLTag* sheetData = child(u"sheetData");
        // The null test sits in the loop condition, so a sheet without sheetData gives an empty
        // list, the same as an empty sheetData. Rows 2, unnumbered and 7 give "2,-,7".
        for (uint32_t i = 0; sheetData && i < sheetData->GetSubTagCount(); ++i) {
            Ref<String> r = sheetData->GetSubTag(i)->GetUnquotedAttributeValue(String::literal(u"r").get());
            list += (list.empty() ? "" : ",") + (r ? r->toUTF8() : std::string("-"));
        }
        return list;
    }

    // Must stay declared before sheet: members are initialised in declaration order and sheet is
    // looked up through package. It also keeps the package alive for as long as the raw sheet
    // pointer is used.
    Ref<XLSXDocument> package;
    XLSXWorksheet* sheet;
};

// A missing element gives "<no element>" and a missing attribute gives "<null>", so a test
// expecting "<null>" also proves that the element itself is there.
std::string Attribute(const XMLTag* tag, const char16_t* name) {
    if (!tag) return "<no element>";
    return tsr::testing::Utf8(tag->GetUnquotedAttributeValue(String::literal(name).get()).get());
}

TEST(XLSXWorkbookNewWorksheet, IdsPartsOverridesAndEncodedName) {
    Ref<XLSXDocument> package = tsr::testing::EmptyWorkbookPackage();
    ASSERT_TRUE(package);
    XLSXWorkbook* workbook = package->GetXLSXWorkbook();
    const char16_t* names[] = {u"First", u"R&D<\"x\">", u"Третий"};
    // Position 99 is past the end of the list, so each sheet is appended and the order of names is
    // also the order of the sheets.
    for (const char16_t* name : names) workbook->NewWorksheet(String::literal(name).get(), 99);
    ASSERT_EQ(workbook->GetWorksheetCount(), 3u);
    // Creating a sheet has to register its part here too. The list must run parallel to the
    // workbook's sheets, because the loop compares both at the same index.
    auto* contentTypes = package->GetXLSXContentTypes();
    ASSERT_EQ(contentTypes->m_pWorksheets->count(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        XLSXWorksheet* sheet = workbook->GetWorksheet(i);
        EXPECT_EQ(tsr::testing::Text(sheet->GetName().get()), names[i]);
        EXPECT_EQ(sheet->m_psSheetId->toUTF8(), std::to_string(i + 1));
        // Part numbers and sheet ids are counted separately: the first sheet has id 1 but lives in
        // sheet2.xml, the third has id 3 and lives in sheet4.xml.
        const std::string path = "/xl/worksheets/sheet" + std::to_string(i + 2) + ".xml";
        EXPECT_EQ(tsr::testing::Utf8(sheet->GetPath().get()), path);
        EXPECT_EQ(tsr::testing::Utf8(
                      static_cast<ContentTypePart*>(contentTypes->m_pWorksheets->objectAtIndex(i))->m_psPath.get()),
                  path);
        // The whole skeleton is compared, so adding, dropping or reordering an element or
        // attribute of a new sheet shows up here.
        EXPECT_EQ(tsr::testing::XLSXTreeText(sheet->m_pXMLWorksheetDocument_->GetRootTag()),
                  std::string("<worksheet xmlns=\"") + tsr::testing::kXLSXMainNamespace + "\" xmlns:r=\"" +
                      tsr::testing::kXLSXRelNamespace +
                      "\"><dimension ref=\"A1\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
                      "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData/><pageMargins left=\"0.7\" right=\"0.7\" "
                      "top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>");
    }
    // The sheet name is escaped once in the workbook part, and the part reads back well-formed.
    const std::string workbookText = tsr::testing::XLSXTreeText(workbook->m_pWorkbookXML_->GetRootTag());
    // A second round of escaping would turn &amp; into &amp;amp; and the search would fail. The
    // second sheet has sheetId 2 and relationship rId2.
    EXPECT_NE(workbookText.find("<sheet name=\"R&amp;D&lt;&quot;x&quot;&gt;\" sheetId=\"2\" r:id=\"rId2\"/>"),
              std::string::npos)
        << workbookText;

    // Names go through a full save and read, so escaping on the way out and decoding on the way in
    // must cancel out, for the Cyrillic name as well.
    Ref<Data> saved = package->SaveToData();
    ASSERT_TRUE(saved);
    auto reread = make<XLSXDocument>();
    ASSERT_TRUE(reread->ReadFromData(saved.get()));
    ASSERT_EQ(reread->GetXLSXWorkbook()->GetWorksheetCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        XLSXWorksheet* sheet = reread->GetXLSXWorkbook()->GetWorksheet(i);
        EXPECT_EQ(tsr::testing::Text(sheet->GetName().get()), names[i]);
        EXPECT_TRUE(sheet->m_pXMLWorksheetDocument_) << i;
    }
    // Renaming a sheet that came from a file must rewrite only the name on its existing sheet
    // element; sheetId and r:id have to stay, since they tie the element to its part.
    reread->GetXLSXWorkbook()->GetWorksheet(1)->SetName(String::literal(u"A&B").get());
    EXPECT_EQ(tsr::testing::XLSXTreeText(reread->GetXLSXWorkbook()->GetWorksheet(1)->m_pXMLSheetTag),
              "<sheet name=\"A&amp;B\" sheetId=\"2\" r:id=\"rId2\"/>");
    EXPECT_EQ(tsr::testing::Text(reread->GetXLSXWorkbook()->GetWorksheet(1)->GetName().get()), u"A&B");
}

TEST(XLSXWorkbookNewWorksheet, InsertedAtIndex) {
    Ref<XLSXDocument> package = tsr::testing::EmptyWorkbookPackage();
    ASSERT_TRUE(package);
    XLSXWorkbook* workbook = package->GetXLSXWorkbook();
    workbook->NewWorksheet(String::literal(u"B").get(), 0);
    // Inserting at 0 pushes B to index 1 instead of replacing it.
    workbook->NewWorksheet(String::literal(u"A").get(), 0);
    EXPECT_EQ(tsr::testing::Text(workbook->GetWorksheet(0)->GetName().get()), u"A");
    // The id follows the largest id in use and not the position: B already took 1, so A gets 2
    // although it comes first.
    EXPECT_EQ(tsr::testing::Text(workbook->GetWorksheet(0)->m_psSheetId.get()), u"2");
    // The sheet element has to be inserted at the same place in the workbook XML as in the list of
    // sheets, or the order would change after a save.
    EXPECT_EQ(
        Attribute(
            workbook->m_pWorkbookXML_->GetRootTag()->FindSubTag(String::literal(u"sheets").get(), 0)->GetSubTag(0),
            u"name"),
        "A");
}

// The next id is the largest readable id plus one, and 1 when no id can be read. Text such as abc
// is skipped, so abc and 2 give 3. The step after 4294967295 must not be computed in 32 bits,
// where it would wrap to 0.
TEST(XLSXWorkbookSheetIds, UniqueSheetID) {
    struct Case {
        std::vector<const char16_t*> ids;
        const char16_t* next;
    };
    const Case cases[] = {
        {{}, u"1"},
        {{u"3", u"7"}, u"8"},
        {{u"abc", u"2"}, u"3"},
        {{u"abc"}, u"1"},
        {{u"4294967295"}, u"4294967296"},
        // Too large for 32 bits: read as absent, not wrapped.
        {{u"99999999999", u"5"}, u"6"},
    };
    for (const Case& c : cases) {
        // The sheets are put straight into the list of a bare workbook, so the answer can come
        // only from their id strings and not from any XML.
        XLSXWorkbook workbook;
        for (const char16_t* id : c.ids) {
            auto sheet = make<XLSXWorksheet>(&workbook);
            sheet->m_psSheetId = String::literal(id);
            workbook.m_pWorksheets->addObject(sheet);
        }
        EXPECT_EQ(tsr::testing::Text(workbook.GetUniqueSheetID().get()), c.next);
    }
}

// The largest id is kept between new sheets: it must still be the largest of the sheets there are
// once a sheet is inserted before others, moved or deleted.
TEST(XLSXWorkbookSheetIds, NewIdsFollowInsertedMovedAndDeletedSheets) {
    Ref<XLSXDocument> package = tsr::testing::EmptyWorkbookPackage();
    ASSERT_TRUE(package);
    XLSXWorkbook* workbook = package->GetXLSXWorkbook();
    const auto ids = [&] {
        std::u16string all;
        for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
            if (!all.empty()) all += u',';
            all += tsr::testing::Text(workbook->GetWorksheet(i)->m_psSheetId.get());
        }
        return all;
    };
    // Sheets already in the package are counted first, so that C is found at first + 2 whatever
    // the package starts with.
    const uint32_t first = workbook->GetWorksheetCount();
    for (const char16_t* name : {u"A", u"B", u"C"}) workbook->NewWorksheet(String::literal(name).get(), 99);
    const std::u16string before = ids();
    XLSXWorksheet* last = workbook->GetWorksheet(first + 2);
    // Inserted before the others, a sheet (its id set by hand) counts all the same.
    XLSXWorksheet* inserted = workbook->NewWorksheet(String::literal(u"D").get(), 0);
    // Setting the id directly bypasses NewWorksheet, so a largest id remembered from the last
    // creation would be stale: the answer has to be 41, not one more than the ids handed out so
    // far.
    inserted->m_psSheetId = String::literal(u"40");
    EXPECT_EQ(tsr::testing::Text(workbook->GetUniqueSheetID().get()), u"41");
    EXPECT_TRUE(workbook->DeleteWorksheet(inserted));
    EXPECT_EQ(ids(), before);
    // Moving the holder of the largest id to the front means it is no longer the last sheet when
    // it is deleted, so looking only at the end of the list would not notice the change.
    EXPECT_TRUE(workbook->MoveWorksheet(last, 0));
    // Taken before the deletion, which releases the sheet.
    const std::u16string largest = tsr::testing::Text(last->m_psSheetId.get());
    EXPECT_TRUE(workbook->DeleteWorksheet(last));
    // The deleted sheet held the largest id: it is free again.
    EXPECT_EQ(tsr::testing::Text(workbook->GetUniqueSheetID().get()), largest);
    // Asking for the unique id does not reserve it: the query above and this creation both yield
    // the same value.
    EXPECT_EQ(tsr::testing::Text(workbook->NewWorksheet(String::literal(u"E").get(), 99)->m_psSheetId.get()), largest);
}

TEST(XLSXWorkbookSheets, MoveAndSelectBounds) {
    Ref<XLSXDocument> package = tsr::testing::EmptyWorkbookPackage();
    ASSERT_TRUE(package);
    XLSXWorkbook* workbook = package->GetXLSXWorkbook();
    for (const char16_t* name : {u"A", u"B", u"C"}) workbook->NewWorksheet(String::literal(name).get(), 9);
    XLSXWorksheet* b = workbook->GetWorksheet(1);
    // Moving a sheet to the place it already has counts as success and changes nothing.
    EXPECT_TRUE(workbook->MoveWorksheet(b, 1));
    EXPECT_EQ(workbook->GetWorksheet(1), b);
    // Built for this workbook but never added to its list. Move and delete must go by membership
    // in the list, not by which workbook the sheet was constructed with.
    XLSXWorksheet stranger(workbook);
    EXPECT_FALSE(workbook->MoveWorksheet(&stranger, 0));
    EXPECT_FALSE(workbook->DeleteWorksheet(&stranger));

    const std::string before = tsr::testing::XLSXTreeText(workbook->m_pWorkbookXML_->GetRootTag());
    // With three sheets, index 3 is the first invalid one. The call must fail before it touches
    // anything, so the workbook tree is compared with its earlier text and each sheet is searched
    // for a stray tabSelected.
    EXPECT_FALSE(workbook->SelectWorksheet(3));
    EXPECT_EQ(tsr::testing::XLSXTreeText(workbook->m_pWorkbookXML_->GetRootTag()), before);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(tsr::testing::XLSXTreeText(workbook->GetWorksheet(i)->m_pXMLWorksheetDocument_->GetRootTag())
                      .find("tabSelected"),
                  std::string::npos);

    EXPECT_TRUE(workbook->SelectWorksheet(2));
    EXPECT_EQ(workbook->GetActiveTab(), 2u);
    for (uint32_t i = 0; i < 3; ++i) {
        XMLTag* view = workbook->GetWorksheet(i)
                           ->m_pXMLWorksheetDocument_->GetRootTag()
                           ->FindSubTag(String::literal(u"sheetViews").get(), 0)
                           ->GetSubTag(0);
        // The sheets that are not selected must have no tabSelected attribute at all; a written
        // "0" would fail here.
        EXPECT_EQ(Attribute(view, u"tabSelected"), i == 2 ? "1" : "<null>") << i;
    }
}

TEST(XLSXWorksheetViews, TabSelectedCreatesOnlyWhenSet) {
    OneSheet sheet("<sheetData/>");
    ASSERT_TRUE(sheet.sheet);
    // Clearing the flag on a sheet without views is already true by default, so nothing may be
    // created; only setting it builds the sheetViews and sheetView elements.
    sheet.sheet->SetTabSelected(false);
    EXPECT_EQ(sheet.child(u"sheetViews"), nullptr);
    sheet.sheet->SetTabSelected(true);
    ASSERT_EQ(sheet.root()->GetSubTagCount(), 2u);
    EXPECT_EQ(Attribute(sheet.root()->GetSubTag(1)->GetSubTag(0), u"tabSelected"), "1");
}

TEST(XLSXWorksheetRows, InsertRowOldPlacesByNumber) {
    struct Case {
        const char* rows;
        uint32_t row;
        const char* after;
    };
    // The new row is written one higher than the index given, so index 3 becomes row 4 and lands
    // between 2 and 9. It goes in front of the first row that has an equal or larger number or no
    // usable one, else at the end.
    const Case cases[] = {
        {"<row r=\"2\"/><row r=\"9\"/>", 3, "2,4,9"},
        // The same number is not detected: the new row goes in front of it.
        {"<row r=\"2\"/><row r=\"5\"/>", 4, "2,5,5"},
        {"<row r=\"2\"/><row r=\"5\"/>", 6, "2,5,7"},
        {"", 0, "1"},
        // A row without a usable number takes the new row in front of it.
        {"<row r=\"2\"/><row/><row r=\"7\"/>", 5, "2,6,-,7"},
        {"<row r=\"2\"/><row r=\"0\"/>", 5, "2,6,0"},
        // Rows out of order: the first one at or after the new row is found, never the end.
        {"<row r=\"5\"/><row r=\"2\"/>", 2, "3,5,2"},
    };
    for (const Case& c : cases) {
        OneSheet sheet(std::string("<dimension ref=\"A1\"/><sheetData>") + c.rows + "</sheetData>");
        ASSERT_TRUE(sheet.sheet);
        EXPECT_TRUE(sheet.sheet->InsertRowOld(c.row));
        EXPECT_EQ(sheet.rowNumbers(), c.after) << c.rows << " + " << c.row;
    }
}

TEST(XLSXWorksheetRows, InsertRowOldInOrderThenInFront) {
    OneSheet sheet("<sheetData/>");
    ASSERT_TRUE(sheet.sheet);
    // Ascending inserts each land at the end. The body has no dimension element, so the inserts
    // also have to create one and stretch it down to row 9.
    for (uint32_t row : {0u, 1u, 4u, 8u}) sheet.sheet->InsertRowOld(row);
    EXPECT_EQ(sheet.rowNumbers(), "1,2,5,9");
    EXPECT_EQ(sheet.dimension(), "A1:A9");
    // Steps back after the run of appends: index 2 must be placed in front of row 5, and index 20
    // must then find the end again.
    sheet.sheet->InsertRowOld(2);
    sheet.sheet->InsertRowOld(20);
    EXPECT_EQ(sheet.rowNumbers(), "1,2,3,5,9,21");
    // Rows changed by another road are seen again.
    XMLTag* sheetData = sheet.child(u"sheetData");
    // Changes row 21 to 40 behind the sheet's back. An insert that trusted a remembered last
    // number of 21 would put row 31 after row 40.
    sheetData->GetSubTag(5)->SetAttribute(String::literal(u"r").get(), String::literal(u"40").get());
    sheet.sheet->InsertRowOld(30);
    EXPECT_EQ(sheet.rowNumbers(), "1,2,3,5,9,31,40");

    OneSheet noData("<dimension ref=\"A1:B2\"/>");
    ASSERT_TRUE(noData.sheet);
    // Without sheetData there is nowhere to put the row, so the result is null, yet the dimension
    // still grows from B2 to B6. Callers have to check the returned element.
    EXPECT_EQ(noData.sheet->InsertRowOld(5), nullptr);
    EXPECT_EQ(noData.dimension(), "A1:B6");
}

TEST(XLSXWorksheetRows, RowWrappersAndCreation) {
    OneSheet sheet(
        "<sheetData><row r=\"2\"/><row r=\"6\" s=\"3\" customFormat=\"1\"/><row r=\"1048577\"/></sheetData>");
    ASSERT_TRUE(sheet.sheet);
    // The row numbered 1048577 still gets a wrapper, so the list of wrappers stays in step with
    // the children of sheetData.
    ASSERT_EQ(sheet.sheet->GetXLSXRows()->count(), 3u);
    EXPECT_EQ(sheet.sheet->GetXLSXRow(1)->GetStyleIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(sheet.sheet->GetXLSXRow(5)->GetStyleIndex(), 3u);
    EXPECT_EQ(sheet.sheet->GetXLSXRow(3), nullptr);
    // A number beyond the sheet reads as absent, never as a wrapped index.
    EXPECT_EQ(static_cast<XLSXRow*>(sheet.sheet->GetXLSXRows()->objectAtIndex(2))->GetRowIndex(), 0xFFFFFFFFu);
    XLSXRow* created = sheet.sheet->GetOrCreateXLSXRow(3);
    EXPECT_EQ(created->GetRowIndex(), 3u);
    // A second request must return the same wrapper instead of adding another row 4.
    EXPECT_EQ(sheet.sheet->GetOrCreateXLSXRow(3), created);
    EXPECT_EQ(sheet.rowNumbers(), "2,4,6,1048577");
    // The wrapper has to go to the same position as its element, between rows 2 and 6; lookups and
    // deletions work by position in this list.
    EXPECT_EQ(sheet.sheet->GetXLSXRows()->objectAtIndex(1), created);
}

// Rows a file left out of order: a look-up answers what a walk from the first row gives, which
// stops at the first row numbered at or past the one asked for, also after rows were added,
// renumbered and deleted.
TEST(XLSXWorksheetRows, LookUpsInRowsOutOfOrder) {
    OneSheet sheet(
        "<sheetData><row r=\"1\"/><row r=\"4\"/><row r=\"2\"/><row r=\"7\"/><row r=\"5\"/>"
        "</sheetData>");
    ASSERT_TRUE(sheet.sheet);
    // Gives the position in the list instead of the wrapper, so the expectations can tell two rows
    // with the same number apart; -1 means not found.
    const auto found = [&](uint32_t row) {
        XLSXRow* wrapper = sheet.sheet->GetXLSXRow(row);
        return wrapper ? int(sheet.sheet->GetXLSXRows()->indexOfObjectIdenticalTo(wrapper)) : -1;
    };
    // 1 (row 2) lies behind row 4, 4 (row 5) behind row 7: neither is reached.
    const int before[] = {0, -1, -1, 1, -1, -1, 3, -1};
    for (uint32_t row = 0; row < std::size(before); ++row) EXPECT_EQ(found(row), before[row]) << row;
    // Renumbers row 4 to 1, so the sheet now reads 1, 1, 2, 7, 5. Row 1 is then found at its first
    // holder, row 2 becomes reachable at position 2, and row 4 is gone because the walk stops at
    // 7.
    static_cast<XLSXRow*>(sheet.sheet->GetXLSXRows()->objectAtIndex(1))->SetRowIndex(0);
    EXPECT_EQ(found(0), 0);
    EXPECT_EQ(found(1), 2);
    EXPECT_EQ(found(3), -1);
    // Both rows numbered 1 go, not just the first. The remaining rows keep their numbers 2, 7 and
    // 5 and are not shifted up, so row 2 is now at position 0 and row 7 at position 1.
    sheet.sheet->DoDeleteRows(0, 1);
    EXPECT_EQ(found(0), -1);
    EXPECT_EQ(found(1), 0);
    EXPECT_EQ(found(6), 1);
    // Row 10 is larger than every number present, so a walk passes all rows and reaches it. Row 5
    // stays hidden behind row 7.
    XLSXRow* created = sheet.sheet->CreateXLSXRow(9);
    EXPECT_EQ(sheet.sheet->GetXLSXRow(9), created);
    EXPECT_EQ(found(4), -1);
}

TEST(XLSXWorksheetRows, RowNumbersOutsideTheSheet) {
    // Zero, one past the last row, a number too large for 32 bits, a negative number, letters and
    // empty text must all give the same "no index" value.
    const char* texts[] = {"0", "1048577", "99999999999999999999", "-3", "x", ""};
    for (const char* r : texts) {
        OneSheet sheet(std::string("<sheetData><row r=\"") + r + "\"/></sheetData>");
        ASSERT_TRUE(sheet.sheet);
        EXPECT_EQ(static_cast<XLSXRow*>(sheet.sheet->GetXLSXRows()->objectAtIndex(0))->GetRowIndex(), 0xFFFFFFFFu) << r;
    }
    // The last valid row number, to pin the upper limit from the inside: 1048576 is index 1048575.
    OneSheet last("<sheetData><row r=\"1048576\"/></sheetData>");
    EXPECT_EQ(static_cast<XLSXRow*>(last.sheet->GetXLSXRows()->objectAtIndex(0))->GetRowIndex(), 1048575u);
}

TEST(XLSXWorksheetDimensions, CountsFromRef) {
    struct Case {
        const char* dimension;
        uint32_t rows;
        uint32_t columns;
    };
    // The counts reach from A1 to the far corner, not across the range itself: B2:D10 gives 10
    // rows and 4 columns, not 9 and 3.
    const Case cases[] = {
        {"<dimension ref=\"A1\"/>", 1, 1},
        {"<dimension ref=\"B2:D10\"/>", 10, 4},
        {"<dimension ref=\"A1:XFD1048576\"/>", 1048576, 16384},
        // A corner outside the sheet makes the whole corner unreadable.
        {"<dimension ref=\"A1:XFE5\"/>", 0, 0},
        {"<dimension ref=\"A1:D1048577\"/>", 0, 0},
        {"<dimension ref=\"A0\"/>", 0, 0},
        {"<dimension/>", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        OneSheet sheet(c.dimension);
        ASSERT_TRUE(sheet.sheet);
        EXPECT_EQ(sheet.sheet->GetRowCount(), c.rows) << c.dimension;
        EXPECT_EQ(sheet.sheet->GetColumnCount(), c.columns) << c.dimension;
    }
}

TEST(XLSXWorksheetDimensions, IncreaseAndUpdate) {
    struct Case {
        const char* dimension;
        uint32_t row;
        uint32_t count;
        const char* after;
    };
    // Rows added inside the range lengthen it by the count: 10 + 2 = 12. Past its end they start
    // from the insertion row: 20 + 1 = 21. Above its top they also pull the top up, so C5 with a
    // row at index 1 becomes C2:C6. A missing element is created, while one without a ref becomes
    // A1.
    const Case heights[] = {
        {"<dimension ref=\"A1:D10\"/>", 3, 2, "A1:D12"},
        {"<dimension ref=\"A1:D10\"/>", 20, 1, "A1:D21"},
        {"<dimension ref=\"C5\"/>", 1, 1, "C2:C6"},
        {"<dimension/>", 7, 1, "A1"},
        {"", 4, 2, "A1:A6"},
    };
    for (const Case& c : heights) {
        OneSheet sheet(std::string(c.dimension) + "<sheetData/>");
        ASSERT_TRUE(sheet.sheet);
        sheet.sheet->IncreaseWorksheetHeight(c.row, c.count);
        EXPECT_EQ(sheet.dimension(), c.after) << c.dimension;
        // A dimension that had to be created must go in front of sheetData, not after it.
        EXPECT_TRUE(sheet.root()->GetSubTag(0)->MatchName(u"dimension"));
    }

    OneSheet widen("<dimension ref=\"A1:C3\"/>");
    // The arguments are first row, last row, first column and last column, so this is B3:D6. With
    // false it is merged with A1:C3 into A1:D6; with true, as below, it takes the old range's
    // place.
    widen.sheet->UpdateWorksheetDimensions(2, 5, 1, 3, false);
    EXPECT_EQ(widen.dimension(), "A1:D6");
    OneSheet replace("<dimension ref=\"A1:C3\"/>");
    replace.sheet->UpdateWorksheetDimensions(2, 5, 1, 3, true);
    EXPECT_EQ(replace.dimension(), "B3:D6");
    OneSheet none("<sheetData/>");
    none.sheet->UpdateWorksheetDimensions(0, 0, 0, 0, false);
    EXPECT_EQ(none.dimension(), "A1");
}

TEST(XLSXWorksheetPanes, FreezeWritesPaneAndDropsSelections) {
    OneSheet sheet(
        "<sheetViews><sheetView workbookViewId=\"0\" topLeftCell=\"B2\"><selection activeCell=\"A1\"/>"
        "<selection pane=\"bottomRight\"/></sheetView></sheetViews><sheetData/>");
    ASSERT_TRUE(sheet.sheet);
    // Two columns and three rows are frozen, so the pane's topLeftCell is the first cell past
    // them, C4. Both selections must go, leaving the pane as the only child of the view.
    sheet.sheet->FreezePane(2, 3, 0, 0);
    XMLTag* view = sheet.child(u"sheetViews")->GetSubTag(0);
    EXPECT_EQ(Attribute(view, u"topLeftCell"), "B2");
    ASSERT_EQ(view->GetSubTagCount(), 1u);
    XMLTag* pane = view->GetSubTag(0);
    EXPECT_EQ(Attribute(pane, u"xSplit"), "2");
    EXPECT_EQ(Attribute(pane, u"ySplit"), "3");
    EXPECT_EQ(Attribute(pane, u"topLeftCell"), "C4");
    EXPECT_EQ(Attribute(pane, u"state"), "frozen");
    // Left and top start at values that cannot be the answer, so an output that is never written
    // would be noticed.
    uint32_t column = 0, row = 0, left = 7, top = 9;
    // The view's own topLeftCell (B2) is where the panes start.
    EXPECT_TRUE(sheet.sheet->GetFrozenPaneInfo(&column, &row, &left, &top));
    // The results are positions on the sheet, not the split counts: start column 1 plus 2 frozen
    // columns is 3, and start row 1 plus 3 frozen rows is 4.
    EXPECT_EQ(column, 3u);
    EXPECT_EQ(row, 4u);
    EXPECT_EQ(left, 1u);
    EXPECT_EQ(top, 1u);
    // Unfreezing clears the view's own topLeftCell as well as the pane, so the B2 that freezing
    // left alone is gone afterwards.
    sheet.sheet->UnfreezePane();
    EXPECT_EQ(view->GetSubTagCount(), 0u);
    EXPECT_EQ(Attribute(view, u"topLeftCell"), "<null>");
    EXPECT_FALSE(sheet.sheet->GetFrozenPaneInfo(&column, &row, nullptr, nullptr));
}

TEST(XLSXWorksheetPanes, FrozenPaneInfoByState) {
    struct Case {
        const char* pane;
        bool frozen;
        uint32_t column;
        uint32_t row;
    };
    // Only the states frozen and frozenSplit count; split or no state does not, whatever the split
    // values are. A split too large for 32 bits reads as 0 without spoiling the other direction.
    const Case cases[] = {
        {"<pane xSplit=\"2\" ySplit=\"3\" topLeftCell=\"C4\" state=\"frozen\"/>", true, 2, 3},
        {"<pane ySplit=\"1\" state=\"frozenSplit\"/>", true, 0, 1},
        {"<pane xSplit=\"2000\" ySplit=\"3000\" state=\"split\"/>", false, 0, 0},
        {"<pane xSplit=\"2\"/>", false, 0, 0},
        {"", false, 0, 0},
        {"<pane xSplit=\"99999999999\" ySplit=\"2\" state=\"frozen\"/>", true, 0, 2},
    };
    for (const Case& c : cases) {
        OneSheet sheet(std::string("<sheetViews><sheetView>") + c.pane + "</sheetView></sheetViews>");
        ASSERT_TRUE(sheet.sheet);
        uint32_t column = 0, row = 0, left = 0, top = 0;
        EXPECT_EQ(sheet.sheet->GetFrozenPaneInfo(&column, &row, &left, &top), c.frozen) << c.pane;
        if (!c.frozen) continue;
        EXPECT_EQ(column, c.column) << c.pane;
        EXPECT_EQ(row, c.row) << c.pane;
    }
    // All outputs may be null, and a sheet without any view simply is not frozen.
    OneSheet noView("<sheetData/>");
    EXPECT_FALSE(noView.sheet->GetFrozenPaneInfo(nullptr, nullptr, nullptr, nullptr));
}

TEST(XLSXWorksheetMerges, MergeCellsCreatedAfterSheetData) {
    OneSheet sheet("<dimension ref=\"A1\"/><sheetData/><pageMargins left=\"0.7\"/>");
    ASSERT_TRUE(sheet.sheet);
    // The order is column, row, column, row: columns 1 to 3 and rows 2 to 4 make B3:D5.
    sheet.sheet->MergeCells(1, 2, 3, 4, true);
    ASSERT_EQ(sheet.root()->GetSubTagCount(), 4u);
    XMLTag* merges = sheet.root()->GetSubTag(2);
    EXPECT_TRUE(merges->MatchName(u"mergeCells"));
    EXPECT_EQ(Attribute(merges, u"count"), "1");
    ASSERT_EQ(merges->GetSubTagCount(), 1u);
    EXPECT_EQ(Attribute(merges->GetSubTag(0), u"ref"), "B3:D5");
    // The last argument decides whether count is brought up to date. With false it stays at 1
    // although there are now two children, so a caller adding many merges has to finish with
    // SetupMergeCellsCount. A merge of one cell is written as A1, not A1:A1.
    sheet.sheet->MergeCells(0, 0, 0, 0, false);
    EXPECT_EQ(Attribute(merges->GetSubTag(1), u"ref"), "A1");
    EXPECT_EQ(Attribute(merges, u"count"), "1");
    sheet.sheet->SetupMergeCellsCount();
    EXPECT_EQ(Attribute(merges, u"count"), "2");
    sheet.sheet->UnmergeAllCells();
    EXPECT_EQ(sheet.child(u"mergeCells"), nullptr);
    // A sheet without sheetData gets the merges as the first child; sheetData made later goes
    // in front of them.
    OneSheet bare("<pageMargins/>");
    bare.sheet->MergeCells(0, 0, 1, 1, true);
    EXPECT_TRUE(bare.root()->GetSubTag(0)->MatchName(u"mergeCells"));
    bare.sheet->GetSheetDataXMLTag(true);
    EXPECT_TRUE(bare.root()->GetSubTag(0)->MatchName(u"sheetData"));
}

TEST(XLSXWorksheetColumns, ColumnRangesAndBounds) {
    OneSheet sheet(
        "<cols><col min=\"1\" max=\"3\" width=\"9\"/><col min=\"5\" max=\"6\" style=\"4\"/>"
        "<col min=\"0\" max=\"8\"/><col min=\"9\" max=\"16385\"/><col min=\"12\" max=\"10\"/>"
        "<col min=\"11\" max=\"11\" style=\"99999999999\"/></cols>");
    ASSERT_TRUE(sheet.sheet);
    // Each col element gets a wrapper, even one with an unusable range, so positions here match
    // the children of cols.
    ASSERT_EQ(sheet.sheet->GetXLSXCols()->count(), 6u);
    XLSXCol* second = static_cast<XLSXCol*>(sheet.sheet->GetXLSXCols()->objectAtIndex(1));
    EXPECT_EQ(sheet.sheet->GetXLSXCol(4), second);
    EXPECT_EQ(second->GetMin(), 4u);
    EXPECT_EQ(second->GetMax(), 5u);
    EXPECT_EQ(second->GetStyleIndex(), 4u);
    EXPECT_EQ(sheet.sheet->GetXLSXCol(3), nullptr);
    // Ranges starting at 0, reaching past XFD or reversed cover nothing.
    EXPECT_EQ(sheet.sheet->GetXLSXCol(7), nullptr);
    // Column number 10 lies between 9 and 16385, but that range is dropped whole rather than cut
    // off at the last column.
    EXPECT_EQ(sheet.sheet->GetXLSXCol(9), nullptr);
    EXPECT_EQ(sheet.sheet->GetXLSXCol(10)->GetStyleIndex(), 0xFFFFFFFFu);

    XMLTag* cols = sheet.sheet->GetColsXMLTag();
    // Indexes 2 to 4 become 3 to 5, and the width is written with two decimals. A style of
    // 0xFFFFFFFF means none, so the attribute is left out; the next call passes 7 and gets one.
    sheet.sheet->DoAddColumnInfo(cols, 2, 4, 12.345, 0xFFFFFFFF);
    sheet.sheet->DoAddColumnInfo(cols, 0, 0, 8, 7);
    EXPECT_EQ(tsr::testing::XLSXTreeText(cols->GetSubTag(6)),
              "<col min=\"3\" max=\"5\" width=\"12.35\" customWidth=\"1\"/>");
    EXPECT_EQ(tsr::testing::XLSXTreeText(cols->GetSubTag(7)),
              "<col min=\"1\" max=\"1\" width=\"8.00\" customWidth=\"1\" style=\"7\"/>");
}

TEST(XLSXWorksheetCells, AppendCellWritesReference) {
    OneSheet sheet("<sheetData/>");
    ASSERT_TRUE(sheet.sheet);
    XMLTag* row = sheet.sheet->InsertRowOld(4);
    // Column 27 follows Z (25) and AA (26), which makes it AB. The row index is passed along with
    // the row element, so the two have to agree.
    sheet.sheet->AppendCell(row, 4, 27);
    EXPECT_EQ(tsr::testing::XLSXTreeText(row), "<row r=\"5\"><c r=\"AB5\"/></row>");
}

// The save spells references itself; the letters roll over at Z, ZZ and stop at the last column.
TEST(XLSXWorksheetCells, AppendCellReferenceAtLetterBoundaries) {
    struct Case {
        uint32_t row;
        uint32_t column;
        const char* reference;
    };
    // One and two letters cover 26 + 26 * 26 = 702 columns, so index 701 is ZZ and 702 is the
    // first with three letters. The row 9 case checks the step to a second digit.
    const Case cases[] = {
        {0, 0, "A1"},   {0, 25, "Z1"},   {9, 26, "AA10"},  {0, 51, "AZ1"},
        {0, 52, "BA1"}, {0, 701, "ZZ1"}, {0, 702, "AAA1"}, {1048575, 16383, "XFD1048576"},
    };
    for (const Case& c : cases) {
        OneSheet sheet("<sheetData/>");
        ASSERT_TRUE(sheet.sheet);
        XMLTag* cell = sheet.sheet->AppendCell(sheet.sheet->InsertRowOld(c.row), c.row, c.column);
        ASSERT_TRUE(cell);
        EXPECT_EQ(tsr::testing::XLSXTreeText(cell), std::string("<c r=\"") + c.reference + "\"/>") << c.reference;
    }
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

TEST(XLSXWorksheetCells, CreateXLSXCellBetweenTwoCells) {
    OneSheet sheet("<sheetData><row r=\"5\"><c r=\"A5\"/><c r=\"F5\"/></row></sheetData>");
    ASSERT_TRUE(sheet.sheet);
    XLSXRow* row = sheet.sheet->GetXLSXRow(4);
    ASSERT_TRUE(row);
    XLSXCell* created = row->CreateXLSXCell(2);
    ASSERT_TRUE(created);
    // The wrapper list must receive the cell at the same position as the XML, between A5 and F5.
    EXPECT_EQ(row->GetXLSXCells()->objectAtIndex(1), created);
    EXPECT_EQ(tsr::testing::XLSXTreeText(row->m_pXMLRowTag),
              "<row r=\"5\"><c r=\"A5\"/><c r=\"C5\"/><c r=\"F5\"/></row>");
    EXPECT_EQ(row->GetOrCreateXLSXCell(2), created);
    EXPECT_EQ(row->GetXLSXCell(5)->GetColumnIndex(), 5u);
    // A plain lookup in the gap between C5 and F5 gives null and does not create a cell.
    EXPECT_EQ(row->GetXLSXCell(3), nullptr);
}

TEST(XLSXWorksheetDimensions, CalculatedFromRowsCellsAndColumns) {
    struct Case {
        const char* body;
        const char* dimension;
    };
    // The range is the union over all rows: B comes from row 7 and E from row 2. Column
    // definitions widen it sideways only, so columns 1 to 9 with one cell in row 3 give A3:I3.
    const Case cases[] = {
        {"<sheetData><row r=\"2\"><c r=\"C2\"/><c r=\"E2\"/></row><row r=\"7\"><c r=\"B7\"/></row></sheetData>",
         "B2:E7"},
        {"<cols><col min=\"1\" max=\"9\"/></cols><sheetData><row r=\"3\"><c r=\"C3\"/></row></sheetData>", "A3:I3"},
        {"<sheetData/>", "A1"},
    };
    for (const Case& c : cases) {
        OneSheet sheet(c.body);
        ASSERT_TRUE(sheet.sheet);
        // None of the bodies has a dimension element, so the calculation has to create it as well
        // as fill it in.
        sheet.sheet->CalculateWorksheetDimensions();
        EXPECT_EQ(sheet.dimension(), c.dimension) << c.body;
    }
}

}  // namespace
}  // namespace tsr
