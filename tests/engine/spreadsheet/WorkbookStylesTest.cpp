/*
 * Checks how cell formats that look alike are grouped into styles, and how those styles are
 * compared, named and found. SetupWorksheetStyles walks a sheet and leaves in each format's cookie
 * a pointer to its style, which the tests read back through StyleOf. StyleMatchesFormat is the
 * comparison, and it is also tested alone, against styles built by hand with StyleFor. The style
 * list can take several sheets in turn, and repeated passes over one sheet reuse what is there.
 * The last two tests cover the starting values of a style and the progress counter of
 * WorkbookUIInfo.
 */
#include <gtest/gtest.h>

#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "tests/engine/spreadsheet/FormattingTestSupport.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

// GoogleTest builds a new fixture for each test, so the style list starts empty every time and
// exact counts and identifiers can be checked.
class WorkbookStylesTest : public tsr::testing::FormattingTest {
protected:
    Ref<WorkbookStyles> styles = make<WorkbookStyles>();

    // The cookie is an untyped pointer, so the cast holds only while styles are what was stored
    // there. The cell must exist and have a format. The result is null until SetupWorksheetStyles
    // has run, and again after ResetFormatCookies.
    WorkbookStyle* StyleOf(uint32_t column, uint32_t row) {
        return static_cast<WorkbookStyle*>(sheet->GetCell(column, row)->GetFormat()->GetCookie());
    }
    // The style points at the very format passed in, not at a copy, so a later change to that
    // format changes what the style matches.
    Ref<WorkbookStyle> StyleFor(CellFormat* format, int32_t type) {
        Ref<WorkbookStyle> style = make<WorkbookStyle>(String::literal(u"s1"));
        style->m_eType = type;
        style->m_pCellFormat = Ref<CellFormat>(format);
        return style;
    }
};

TEST_F(WorkbookStylesTest, LookAlikeFormatsOfOneValueTypeShareAStyle) {
    PutNumber(0, 0, 1);
    PutNumber(1, 0, 2);
    PutText(2, 0, u"x");
    for (uint32_t column = 0; column < 3; ++column) sheet->SetCellBold(column, 0, true);
    // The two number cells must have separate format objects, or sharing a style would follow from
    // sharing a cookie and prove nothing.
    ASSERT_NE(sheet->GetCell(0, 0)->GetFormat(), sheet->GetCell(1, 0)->GetFormat());
    sheet->SetupWorksheetStyles(styles);
    ASSERT_NE(StyleOf(0, 0), nullptr);
    EXPECT_EQ(StyleOf(0, 0), StyleOf(1, 0));
    EXPECT_NE(StyleOf(0, 0), StyleOf(2, 0));
    EXPECT_EQ(StyleOf(0, 0)->m_eType, CellBase::CellTypeNumber);
    EXPECT_EQ(StyleOf(2, 0)->m_eType, CellBase::CellTypeText);
    // Identifiers follow the order in which new looks are met: column 0 brings s1, column 1 reuses
    // it, and column 2 differs by its text type and brings s2.
    EXPECT_EQ(Text(StyleOf(0, 0)->m_psID), u"s1");
    EXPECT_EQ(Text(StyleOf(2, 0)->m_psID), u"s2");
    // The first format met is the style's own.
    EXPECT_EQ(StyleOf(0, 0)->m_pCellFormat.get(), sheet->GetCell(0, 0)->GetFormat());
    // The sheet default is a style of base type 0 (an unformatted look, not bold).
    EXPECT_EQ(styles->GetCount(), 3u);
    auto* sheetStyle = static_cast<WorkbookStyle*>(sheet->GetSheetDefaultFormat()->GetCookie());
    ASSERT_NE(sheetStyle, nullptr);
    EXPECT_EQ(sheetStyle->m_eType, 0);
}

TEST_F(WorkbookStylesTest, WhatAStyleTellsApart) {
    Ref<CellFormat> g = make<CellFormat>(), f = make<CellFormat>();
    // Both formats are fresh and equal, so the two checks below differ in the value type alone: 2
    // against 2 matches, 2 against 1 does not.
    Ref<WorkbookStyle> style = StyleFor(g, 2);
    EXPECT_TRUE(Worksheet::StyleMatchesFormat(style, 2, f));
    EXPECT_FALSE(Worksheet::StyleMatchesFormat(style, 1, f));

    // Not compared: protection, merge extents and sizes.
    f->SetLocked(true);
    f->SetMergeCols(3);
    f->SetWidth_(10.0);
    f->SetHeight_(99.0);
    EXPECT_TRUE(Worksheet::StyleMatchesFormat(style, 2, f));
    // Font names compare ignoring case.
    g->SetFontName(String::literal(u"Arial"));
    f->SetFontName(String::literal(u"ARIAL"));
    EXPECT_TRUE(Worksheet::StyleMatchesFormat(style, 2, f));

    struct Case {
        const char* what;
        void (*change)(CellFormat*);
    };
    // Each entry makes one change, to a value that must differ from what f already has; otherwise
    // the formats would still match and the case would fail.
    const Case differences[] = {
        {"display type", [](CellFormat* x) { x->SetDisplayType(2); }},
        {"decimals", [](CellFormat* x) { x->SetDecimalPlaces(0); }},
        {"currency", [](CellFormat* x) { x->SetCurrencyCode(1000); }},
        {"currency position", [](CellFormat* x) { x->SetCurrencySymbolPosition(1); }},
        {"font size", [](CellFormat* x) { x->SetFontSize_(20); }},
        {"font family", [](CellFormat* x) { x->SetFontFamily_(2); }},
        {"charset", [](CellFormat* x) { x->SetCharset(1); }},
        {"underline", [](CellFormat* x) { x->SetUnderlineStyle(1); }},
        {"text colour", [](CellFormat* x) { x->SetTextColor_(0xFF0000FFu); }},
        {"background", [](CellFormat* x) { x->SetBackgroundColor_(0xFF0000FFu); }},
        {"valign", [](CellFormat* x) { x->SetVAlign(0); }},
        {"left border", [](CellFormat* x) { x->SetLeftBorderStyle(1); }},
        {"right border colour", [](CellFormat* x) { x->SetRightBorderColor_(0xFF0000FFu); }},
        {"wrap", [](CellFormat* x) { x->SetWrap(true); }},
    };
    for (const Case& c : differences) {
        // A new format made from f for each case keeps changes from piling up. As f itself matches
        // the style, the one change is the sole cause of the mismatch.
        Ref<CellFormat> changed = make<CellFormat>(f.get());
        c.change(changed);
        EXPECT_FALSE(Worksheet::StyleMatchesFormat(style, 2, changed)) << c.what;
    }
}

TEST_F(WorkbookStylesTest, NumberFormatStringsDecideTheNumberLook) {
    Ref<CellFormat> g = make<CellFormat>(), f = make<CellFormat>();
    g->SetXLSFormat_(String::literal(u"0.00"));
    f->SetXLSFormat_(String::literal(u"0.00"));
    Ref<WorkbookStyle> style = StyleFor(g, 2);
    EXPECT_TRUE(Worksheet::StyleMatchesFormat(style, 2, f));
    // Reading the settings keeps the file's string, and so the match.
    EXPECT_EQ(g->GetDisplayType(), 1);
    EXPECT_TRUE(Worksheet::StyleMatchesFormat(style, 2, f));
    f->SetXLSFormat_(String::literal(u"0.00%"));
    EXPECT_FALSE(Worksheet::StyleMatchesFormat(style, 2, f));
    // A string on one side and none on the other is a mismatch too, not a wildcard.
    f->SetXLSFormat_(nullptr);
    EXPECT_FALSE(Worksheet::StyleMatchesFormat(style, 2, f));
    // Changing a number setting lets go of the string: the format no longer looks like "0.00".
    f->SetXLSFormat_(String::literal(u"0.00"));
    f->SetDisplayType(3);
    EXPECT_FALSE(Worksheet::StyleMatchesFormat(style, 2, f));
}

TEST_F(WorkbookStylesTest, SettingUpAgainMakesNoNewStyles) {
    PutNumber(0, 0, 1);
    sheet->SetCellItalic(0, 0, true);
    sheet->SetRowHeights(4, 1, 30.0);  // a row default that looks like the sheet default
    // Height is not part of the comparison, so the row default can share the sheet default's
    // style. Bold is, so this column default needs a style of its own.
    sheet->SetColsBold(2, 1, true);
    sheet->SetupWorksheetStyles(styles);
    // Taken after the first pass, so the check is that a second pass adds nothing, whatever the
    // first one made.
    const uint32_t count = styles->GetCount();
    WorkbookStyle* first = StyleOf(0, 0);
    EXPECT_EQ(sheet->GetRowDefaultFormat(4)->GetCookie(), sheet->GetSheetDefaultFormat()->GetCookie());
    EXPECT_NE(sheet->GetColDefaultFormat(2)->GetCookie(), sheet->GetSheetDefaultFormat()->GetCookie());
    sheet->SetupWorksheetStyles(styles);
    EXPECT_EQ(styles->GetCount(), count);
    EXPECT_EQ(StyleOf(0, 0), first);

    // Clears the links held by cell, column default and sheet default alike, so a later pass has
    // to match the formats afresh.
    sheet->ResetFormatCookies();
    EXPECT_EQ(sheet->GetCell(0, 0)->GetFormat()->GetCookie(), nullptr);
    EXPECT_EQ(sheet->GetColDefaultFormat(2)->GetCookie(), nullptr);
    EXPECT_EQ(sheet->GetSheetDefaultFormat()->GetCookie(), nullptr);
}

TEST_F(WorkbookStylesTest, AFormatSharedByCellsIsMatchedOnceWithTheFirstCellsType) {
    Cell* number = PutNumber(0, 0, 1);
    Cell* text = PutText(1, 0, u"a");
    // A format has one cookie and so can point to one style. The number cell in column 0 is met
    // first and settles the type; the text cell then finds the cookie set and ends up with a
    // number style.
    Ref<CellFormat> shared = make<CellFormat>();
    shared->SetBold(true);
    number->SetFormat(shared);
    text->SetFormat(shared);
    sheet->SetupWorksheetStyles(styles);
    EXPECT_EQ(StyleOf(0, 0), StyleOf(1, 0));
    EXPECT_EQ(StyleOf(1, 0)->m_eType, CellBase::CellTypeNumber);
}

TEST_F(WorkbookStylesTest, EachSheetCountsItsIdentifiersFromOne) {
    PutNumber(0, 0, 1);
    sheet->SetCellBold(0, 0, true);
    sheet->SetupWorksheetStyles(styles);
    Ref<Worksheet> second = book->CreateWorksheet(String::literal(u"Sheet2"), 0, 0);
    Ref<Cell> cell = Cell::cell(second);
    cell->SetNumericValue(1, CellBase::CellTypeNumber, 0);
    second->SetCell(0, 0, cell);
    // Italic here against bold on the first sheet, so the existing style cannot be reused and a
    // new one has to be numbered.
    second->SetCellItalic(0, 0, true);
    second->SetupWorksheetStyles(styles);
    // StyleOf looks at the fixture's first sheet, so the second sheet's cookie is read directly.
    // Its style is s1 again, which means an identifier is not unique within a list that serves
    // several sheets.
    auto* italic = static_cast<WorkbookStyle*>(second->GetCell(0, 0)->GetFormat()->GetCookie());
    EXPECT_EQ(Text(italic->m_psID), u"s1");
    // Look-up by identifier ignores case and finds the earlier one.
    EXPECT_EQ(styles->FindStyleByID(String::literal(u"S1")), StyleOf(0, 0));
    EXPECT_EQ(styles->FindStyleByID(String::literal(u"s9")), nullptr);
}

TEST(WorkbookStyleTest, NewStyleAndItsFormat) {
    Ref<MutableString> id = MutableString::create();
    id->setString(u"s7");
    Ref<WorkbookStyle> style = make<WorkbookStyle>(id);
    // Changing the string after the style was made shows that the style keeps its own text and not
    // the caller's mutable object.
    id->setString(u"changed");
    EXPECT_EQ(Text(style->m_psID), u"s7");
    // Type and the two wider indexes start at values that mean "not set", while m_wXFIndex starts
    // at plain 0 and cannot be told from a real index 0.
    EXPECT_EQ(style->m_eType, -1);
    EXPECT_EQ(style->m_uiXFIndex, 0xFFFFFFFFu);
    EXPECT_EQ(style->m_uiNumFmtIndex, 0xFFFFFFFFu);
    EXPECT_EQ(style->m_wXFIndex, 0u);
    EXPECT_EQ(style->m_pCellFormat, nullptr);
    // The format is made on the first call and kept, so the second call returns the same object.
    CellFormat* format = style->GetOrCreateFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(style->GetOrCreateFormat(), format);
    EXPECT_EQ(format->GetVAlign(), 2);
}

TEST(WorkbookUIInfoTest, StartsEmptyAndStepsThroughProgress) {
    struct Recording : WorkbookUIInfo {
        std::vector<int32_t> seen;
        void Progress(int32_t progress) override {
            // The base call stores the value in m_iProgress; without it the recording would work
            // but the count would stand still.
            WorkbookUIInfo::Progress(progress);
            seen.push_back(progress);
        }
    };
    Ref<Recording> info = make<Recording>();
    EXPECT_TRUE(info->m_bSupportPasswordProtection);
    EXPECT_TRUE(info->m_bSetCleanOnSave);
    EXPECT_FALSE(info->m_bForGoogle);
    EXPECT_EQ(info->m_psPassword, nullptr);
    EXPECT_EQ(info->m_uiSelectedTab, 0u);
    EXPECT_EQ(info->m_iProgress, 0);
    info->SetExtent(4);
    info->StepProgress();
    info->StepProgress();
    info->Progress(10);
    EXPECT_EQ(info->m_iProgressExtent, 4);
    EXPECT_EQ(info->m_iProgress, 10);
    // StepProgress goes through the virtual Progress with the next value, so the steps from 0 are
    // recorded as 1 and 2. The direct jump to 10 is kept as given, though the extent is 4.
    EXPECT_EQ(info->seen, (std::vector<int32_t>{1, 2, 10}));
}

}  // namespace
