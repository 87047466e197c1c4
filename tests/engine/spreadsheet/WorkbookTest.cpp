/*
 * Checks the workbook's list of sheets and its list of named values. Sheets are created, renamed,
 * moved, selected, deleted and taken over from outside, and after most of these steps the tests
 * look at the order, the back link from sheet to workbook and the dirty flag. Named values are
 * looked up ignoring case, first in a sheet's own scope and then in the workbook's. Tests that
 * check the dirty flag depend on the workbook being marked clean just before the step they
 * examine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/UnitTestHelper.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

// Holds an empty workbook for each test. A test that runs a table of cases may put a new one in
// its place.
class WorkbookTest : public tsr::testing::SpreadsheetTest {
protected:
    Ref<Workbook> book = make<Workbook>();

    // Ends by marking the workbook clean, so a later dirty flag comes from the step under test and
    // not from the setup. ASSERT_NE leaves this helper alone on failure; the calling test carries
    // on.
    void AddSheets(std::initializer_list<const char16_t*> names) {
        for (const char16_t* name : names) ASSERT_NE(book->CreateEmptyWorksheet(String::literal(name)), nullptr);
        book->SetClean(true);
    }
    // Joins the names without a separator, so one-letter sheet names give an order that reads as
    // "BCA".
    std::u16string Order() const {
        std::u16string all;
        for (uint32_t i = 0; i < book->GetWorksheetCount(); ++i) all += Text(book->GetSheetName(i));
        return all;
    }
};

TEST_F(WorkbookTest, NewWorkbook) {
    EXPECT_EQ(book->GetWorksheetCount(), 0u);
    EXPECT_EQ(book->GetSelectedWorksheetIndex(), 0u);
    EXPECT_EQ(book->GetCountry(), WorkbookHelper::get_usDefaultCountryCode());
    EXPECT_EQ(book->GetDefaultFont(), nullptr);
    EXPECT_FALSE(book->Use1904DateSystem());
    EXPECT_FALSE(book->IsDirty());
    // With no sheets the selected index is still 0, yet no sheet stands there, so look-ups at
    // index 0 have to return null.
    EXPECT_EQ(book->FindWorksheetByIndex(0), nullptr);
    EXPECT_EQ(book->GetSheetName(0), nullptr);
}

TEST_F(WorkbookTest, CreateAppendsAndLinksTheSheet) {
    Ref<Worksheet> sheet = book->CreateWorksheet(u"Data"_s, 4, 2);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(book->IsDirty());
    EXPECT_FALSE(book->InternalCallsAllowed());  // restored after the edit
    EXPECT_EQ(sheet->GetWorkbook(), book.get());
    EXPECT_EQ(book->FindWorksheetByIndex(0), sheet.get());
    EXPECT_EQ(book->FindWorksheetIndex(sheet), 0);
    // Letter case is ignored, but the whole name must agree: "dATA" finds the sheet and the prefix
    // "Dat" does not.
    EXPECT_EQ(book->FindWorksheetByName(u"dATA"_s), sheet.get());
    EXPECT_EQ(book->FindWorksheetByName(u"Dat"_s), nullptr);
    EXPECT_NE(sheet->GetRow(1), nullptr);  // the hints pre-made the rows

    Ref<Workbook> other = make<Workbook>();
    // This sheet has the same name as the one in book, so the -1 below shows that the index
    // look-up goes by the sheet object and not by its name.
    Ref<Worksheet> foreign = other->CreateEmptyWorksheet(u"Data"_s);
    EXPECT_EQ(book->FindWorksheetIndex(foreign), -1);

    Ref<MutableArray> names = MutableArray::create();
    book->GetSheetNames(names);
    ASSERT_EQ(names->count(), 1u);
    EXPECT_EQ(Text(static_cast<String*>(names->objectAtIndex(0))), u"Data");
}

TEST_F(WorkbookTest, SheetNamesMustBeValidAndUnique) {
    AddSheets({u"Sales"});
    struct Case {
        const char16_t* name;
        bool accepted;
    };
    // Accepted names stay in the workbook for the later cases, so the table must not repeat one.
    // The count goes from 1 to 4 over the three accepted entries.
    const Case cases[] = {
        {u"", false},
        {u"sales", false},  // the same name in another letter case
        {u"SALES", false},
        {u"Sales 2", true},
        {u"1234567890123456789012345678901", true},  // 31 characters
        {u"12345678901234567890123456789012", false},  // 32
        {u"a[b", false},
        {u"a]b", false},
        {u"a:b", false},
        {u"a*b", false},
        {u"a?b", false},
        {u"a/b", false},
        {u"a\\b", false},
        {u"Q1 (Draft) - 'final'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tsr::testing::U8(c.name));
        const uint32_t before = book->GetWorksheetCount();
        // Accepted cases leave the workbook dirty. Cleaning it each time lets the check below show
        // that a refused name changes nothing.
        book->SetClean(true);
        Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(c.name));
        EXPECT_EQ(sheet != nullptr, c.accepted);
        EXPECT_EQ(book->GetWorksheetCount(), before + (c.accepted ? 1 : 0));
        EXPECT_EQ(book->IsDirty(), c.accepted);
    }
    // A null name is refused just like an empty one.
    EXPECT_EQ(book->CreateEmptyWorksheet(nullptr), nullptr);
}

TEST_F(WorkbookTest, RenameKeepsNamesValidAndUnique) {
    AddSheets({u"One", u"Two"});
    Worksheet* two = book->FindWorksheetByIndex(1);
    struct Case {
        const char16_t* name;
        const char16_t* after;
    };
    // The cases run in order on one sheet, and a refused name leaves the current one in place.
    // "TWO" is accepted because the uniqueness check must not count the sheet being renamed as a
    // rival.
    const Case cases[] = {
        {u"one", u"Two"},  // taken by the other sheet
        {u"", u"Two"},        {u"T/wo", u"Two"}, {u"12345678901234567890123456789012", u"Two"},
        {u"TWO", u"TWO"},  // its own name in another case
        {u"Three", u"Three"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tsr::testing::U8(c.name));
        two->SetName(String::literal(c.name));
        EXPECT_EQ(Text(two->GetName()), c.after);
    }
    EXPECT_TRUE(book->IsDirty());
    EXPECT_FALSE(book->InternalCallsAllowed());
}

TEST_F(WorkbookTest, MoveTakesAnInsertionPoint) {
    struct Case {
        uint32_t from, to;
        bool ok;
        const char16_t* order;
    };
    // The target is a gap in the order before the move, from 0 to the sheet count. Moving 0 to 3
    // puts A after C, giving BCA. Moving 0 to 1 names the gap right behind A: the order stays ABC,
    // but the move succeeds and marks the workbook dirty. Moving 1 to 1 is refused, as are gap 4
    // and sheet 3, which do not exist among three sheets.
    const Case cases[] = {
        {0, 3, true, u"BCA"},  {2, 0, true, u"CAB"},  {0, 1, true, u"ABC"},
        {1, 1, false, u"ABC"}, {0, 4, false, u"ABC"}, {3, 0, false, u"ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << "->" << c.to);
        // A new workbook per case makes each move start from a clean ABC.
        book = make<Workbook>();
        AddSheets({u"A", u"B", u"C"});
        EXPECT_EQ(book->MoveWorksheet(c.from, c.to), c.ok);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(book->IsDirty(), c.ok);
    }
}

TEST_F(WorkbookTest, DeleteUnlinksTheSheetAndClampsTheSelection) {
    AddSheets({u"A", u"B", u"C"});
    book->SelectWorksheet(2);
    EXPECT_TRUE(book->IsDirty());
    // This reference keeps the sheet alive after the workbook lets go of it, so its cleared back
    // link can be read.
    Ref<Worksheet> first(book->FindWorksheetByIndex(0));
    book->DeleteWorksheet(0);
    EXPECT_EQ(Order(), u"BC");
    EXPECT_EQ(first->GetWorkbook(), nullptr);
    // Index 2 was selected; two sheets remain after the deletion, so the selection drops to 1.
    // Once the last sheet is gone it rests at 0.
    EXPECT_EQ(book->GetSelectedWorksheetIndex(), 1u);  // never past the end
    book->DeleteWorksheet(5);  // out of range: nothing
    EXPECT_EQ(Order(), u"BC");
    book->DeleteWorksheet(1);
    book->DeleteWorksheet(0);
    EXPECT_EQ(book->GetWorksheetCount(), 0u);
    EXPECT_EQ(book->GetSelectedWorksheetIndex(), 0u);
}

TEST_F(WorkbookTest, SelectOutOfRangeDoesNothing) {
    AddSheets({u"A", u"B"});
    // Two sheets allow indexes 0 and 1, so 2 is the first one out of range. The refused call
    // leaves the workbook clean as well.
    book->SelectWorksheet(2);
    EXPECT_EQ(book->GetSelectedWorksheetIndex(), 0u);
    EXPECT_FALSE(book->IsDirty());
    book->SelectWorksheet(1);
    EXPECT_EQ(book->GetSelectedWorksheetIndex(), 1u);
    EXPECT_TRUE(book->IsDirty());
}

TEST_F(WorkbookTest, SheetOutlivingItsWorkbookHasNoDanglingLink) {
    Ref<Worksheet> sheet;
    {
        // The workbook dies at the closing brace while the outer reference keeps the sheet. The
        // sheet's link to its workbook therefore does not own it and must be cleared on
        // destruction.
        Ref<Workbook> temporary = make<Workbook>();
        sheet = temporary->CreateEmptyWorksheet(u"Kept"_s);
    }
    EXPECT_EQ(sheet->GetWorkbook(), nullptr);
    // Marking a sheet dirty has to work without a workbook to pass the change to. Such a sheet
    // also allows internal calls, unlike a workbook at rest.
    sheet->SetDirty();
    EXPECT_TRUE(sheet->InternalCallsAllowed());
}

TEST_F(WorkbookTest, NamedValuesReplaceIgnoringCase) {
    Ref<Cell> first = Cell::cell(nullptr), second = Cell::cell(nullptr), other = Cell::cell(nullptr);
    book->AddNamedValue(u"Rate"_s, first);
    book->AddNamedValue(u"Other"_s, other);
    // The old entry is removed and the new one appended: Rate 0, Other 1 becomes Other 0, RATE 1.
    // The count stays 2, and the entry takes the newest spelling as well as the new value.
    book->AddNamedValue(u"RATE"_s, second);
    EXPECT_EQ(book->GetNamedValueCount(), 2u);
    EXPECT_EQ(book->FindNamedValueIndex(u"rate"_s), 1);  // moved to the end
    NamedValue* entry = book->FindNamedValue(u"Rate"_s);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Text(entry->GetName()), u"RATE");
    EXPECT_EQ(entry->GetValue(), second.get());
    book->DeleteNamedValue(u"rAtE"_s);
    EXPECT_EQ(book->FindNamedValue(u"Rate"_s), nullptr);
    EXPECT_EQ(book->FindNamedValueIndex(u"Missing"_s), -1);
    EXPECT_EQ(book->GetNamedValueCount(), 1u);
}

// A sheet's own name is found by that sheet's formulas before the workbook's of the same spelling,
// by no other sheet, is replaced only by a name of its own scope, and goes with its sheet.
TEST_F(WorkbookTest, SheetNamesComeBeforeTheWorkbooksOnTheirOwnSheet) {
    AddSheets({u"One", u"Two", u"Three"});
    Worksheet* one = book->FindWorksheetByIndex(0);
    Worksheet* two = book->FindWorksheetByIndex(1);
    Ref<Cell> global = Cell::cell(nullptr), local = Cell::cell(nullptr), again = Cell::cell(nullptr);
    book->AddNamedValue(u"Rate"_s, global);
    // Same name, different scope: this is added beside the workbook's entry instead of replacing
    // it.
    book->AddNamedValue(u"RATE"_s, local, two);
    EXPECT_EQ(book->GetNamedValueCount(), 2u);
    EXPECT_EQ(book->FindNamedValue(u"rate"_s, two)->GetValue(), local.get());
    EXPECT_EQ(book->FindNamedValue(u"rate"_s, two)->GetScope(), two);
    EXPECT_EQ(book->FindNamedValue(u"rate"_s, one)->GetValue(), global.get());
    EXPECT_EQ(book->FindNamedValue(u"rate"_s)->GetValue(), global.get());
    book->AddNamedValue(u"Only"_s, again, two);
    EXPECT_EQ(book->FindNamedValue(u"Only"_s, one), nullptr);
    // Both scopes share one list and one numbering, so the third name added has index 2 even
    // though it belongs to a sheet.
    EXPECT_EQ(book->FindNamedValueIndex(u"only"_s, two), 2);
    book->AddNamedValue(u"rate"_s, again, two);  // replaces the sheet's own only
    EXPECT_EQ(book->FindNamedValue(u"Rate"_s, two)->GetValue(), again.get());
    EXPECT_EQ(book->FindNamedValue(u"Rate"_s)->GetValue(), global.get());
    book->DeleteNamedValue(u"Rate"_s, two);
    // With the sheet's own entry deleted, the same look-up falls back to the workbook's value.
    EXPECT_EQ(book->FindNamedValue(u"Rate"_s, two)->GetValue(), global.get());
    // Put back so that the sheet owns two names, Only and Rate, when it is deleted. The list then
    // shrinks from three entries to the workbook's one.
    book->AddNamedValue(u"Rate"_s, local, two);
    book->DeleteWorksheet(1);
    EXPECT_EQ(book->GetNamedValueCount(), 1u);
    EXPECT_EQ(book->FindNamedValue(u"Rate"_s)->GetValue(), global.get());
}

TEST_F(WorkbookTest, AddWorksheetTakesTheSheetOver) {
    // Made without a workbook, so the link checked below can come only from AddWorksheet_.
    Ref<Worksheet> loose = Worksheet::worksheetWithName(nullptr, u"Imported"_s, 0, 0);
    book->AddWorksheet_(loose);
    EXPECT_EQ(loose->GetWorkbook(), book.get());
    EXPECT_EQ(book->FindWorksheetByName(u"imported"_s), loose.get());
    EXPECT_TRUE(book->IsDirty());
}

TEST(WorkbookSelfTest, TheCatalogueChecksPass) {
    auto helper = make<UnitTestHelper>();
    // The checks report into the helper, so the counts confirm that all three ran and passed, not
    // merely that none failed.
    Workbook::Test(helper);
    EXPECT_EQ(helper->GetTestCount(), 3u);
    EXPECT_EQ(helper->GetSucceededCount(), 3u);
    EXPECT_FALSE(helper->AnyTestsFailed());
    // Nothing is read back from this call; it only has to complete.
    Workbook::testTest();
}

}  // namespace
