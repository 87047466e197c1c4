// What a typed entry draws again in the worksheet editor as the shell shows it, on the headless
// host at tablet size: the window drawn in part after each entry equals the window drawn whole
// (every pixel, tolerance 0), for text that spills over its neighbours, is cut short by a new
// neighbour or shrinks, a formula on view that takes a new value, and the keyboard coming and
// going; and the region an entry damages lies within the cells it changes, their header
// highlights and the formula bar, taking in a neighbour only where its text spills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/ui/UIResponder.h"
#include "tests/Classes/UI/spreadsheet/SheetDocumentOnHost.h"
#include "tests/support/WindowDrawnInPart.h"

namespace tsr::testing {
namespace {

// A sheet whose texts spill: the heading in A2 over B2 to D2; a formula in C4 that follows B4; a
// word in G6 for a long text from F6 to run into; a number in A9, which never spills.
void writeDamageBook(const std::string& path) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(u"Entries"));
    const auto set = [&](uint32_t col, uint32_t row, const char16_t* text) {
        WorksheetError error;
        sheet->SetCellValue(col, row, String::literal(text).get(), &error);
    };
    set(0, 1, u"a long heading that spills over three columns");
    set(1, 3, u"20");
    set(2, 3, u"=B4*2");
    set(6, 5, u"right");
    set(0, 8, u"1234.5");
    Ref<ErrorOb> error = make<ErrorOb>();
    ASSERT_TRUE(XLSXReaderWriter::WorkbookToXLSXFile(book.get(), String::fromUTF8(path).get(), error.get(), nullptr));
}

// 400 rows of 14.4 points, every seventh 21.7, which single precision cannot add up exactly; a
// label and a number in each.
void writeTallRowsBook(const std::string& path) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(u"Rows"));
    for (uint32_t row = 0; row < 400; ++row) {
        WorksheetError error;
        sheet->SetCellValue(0, row, String::fromUTF8("row " + std::to_string(row + 1)).get(), &error);
        sheet->SetCellValue(1, row, String::fromUTF8(std::to_string(row * 3)).get(), &error);
        sheet->SetRowHeights(row, 1, row % 7 == 3 ? 21.7 : 14.4);
    }
    Ref<ErrorOb> error = make<ErrorOb>();
    ASSERT_TRUE(XLSXReaderWriter::WorkbookToXLSXFile(book.get(), String::fromUTF8(path).get(), error.get(), nullptr));
}

struct DamageEditor : SheetDocumentOnHost {
    explicit DamageEditor(const std::function<void(const std::string&)>& write = writeDamageBook, double scale = 1)
        : SheetDocumentOnHost(HeadlessHost::kTabletSize, scale) {
        write(folder.native("entries.xlsx"));
        open("entries.xlsx");
    }
    FormulaBar* bar() const { return sheet->formulaBarView(); }
    static Point centre(UIView* view) { return middleOf(view->convertRectToView(view->bounds(), nullptr)); }
    // Each input as the host delivers it, then the turns it causes; what they damaged, in window
    // points.
    std::vector<Rect> tapDamage(Point at) {
        std::vector<Rect> damaged = host.advance(1);
        host.window()->touchBegan(0, at);
        append(damaged, host.runUntilIdle());
        host.window()->touchEnded(0, at);
        append(damaged, host.runUntilIdle());
        return damaged;
    }
    std::vector<Rect> typeDamage(const std::u16string& text) {
        auto* input = dynamic_cast<UITextInput*>(UIResponder::currentFirstResponder());
        EXPECT_TRUE(input);
        if (!input) return {};
        input->insertText(text);
        return host.runUntilIdle();
    }
    std::vector<Rect> keyDamage(const std::string& key) {
        host.window()->sendKey(UIKey::named(key));
        return host.runUntilIdle();
    }
    // A person picks the cell, taps the bar's field, types and presses Return.
    std::vector<Rect> enter(int32_t row, int32_t col, const std::u16string& text) {
        std::vector<Rect> damaged = tapDamage(middleOf(cellInWindow(row, col)));
        append(damaged, tapDamage(centre(bar()->formulaField())));
        EXPECT_TRUE(bar()->hasFocus());
        UITextField* field = bar()->formulaField();
        if (field->text() && field->text()->length() != 0) {
            append(damaged, tapDamage(middleOf(field->convertRectToView(field->clearButtonRect(), nullptr))));
            EXPECT_EQ(field->text() ? field->text()->length() : 0u, 0u);
        }
        if (!text.empty()) append(damaged, typeDamage(text));
        append(damaged, keyDamage("Enter"));
        return damaged;
    }
    // The area of the damaged rectangles that lies in the rectangle (overlaps counted again).
    static double areaWithin(const std::vector<Rect>& damaged, const Rect& in) {
        double area = 0;
        for (const Rect& r : damaged) {
            const Rect part = RectIntersection(r, in);
            if (!RectIsEmpty(part)) area += double(part.size.width) * part.size.height;
        }
        return area;
    }
    static void append(std::vector<Rect>& to, const std::vector<Rect>& more) {
        to.insert(to.end(), more.begin(), more.end());
    }

    // The window as drawn so far, then drawn whole: the first pixel that differs, or none.
    ::testing::AssertionResult drawnInPartEqualsWhole() { return WindowDrawnInPartEqualsWhole(host); }
    // The grid's part of this window and of another's of the same size: the first pixel that
    // differs, or none.
    ::testing::AssertionResult gridShowsWhatGridOf(DamageEditor& other) {
        const graphics::Image* mine = host.image();
        const graphics::Image* theirs = other.host.image();
        if (!mine || !theirs || mine->width() != theirs->width() || mine->height() != theirs->height() ||
            mine->bytesPerRow() != theirs->bytesPerRow())
            return ::testing::AssertionFailure() << "no pictures of one size";
        const Rect r = RectIntersection(grid()->convertRectToView(grid()->bounds(), nullptr),
                                        RectMake(0, 0, float(mine->width()), float(mine->height())));
        const size_t row = size_t(mine->bytesPerRow()), pixel = 4;
        uint32_t differing = 0, firstX = 0, firstY = 0;
        for (uint32_t y = uint32_t(RectGetMinY(r)); y < uint32_t(RectGetMaxY(r)); ++y)
            for (uint32_t x = uint32_t(RectGetMinX(r)); x < uint32_t(RectGetMaxX(r)); ++x) {
                const size_t at = y * row + x * pixel;
                if (std::memcmp(mine->bytes() + at, theirs->bytes() + at, pixel) != 0 && differing++ == 0)
                    firstX = x, firstY = y;
            }
        if (differing == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << differing << " pixels differ, the first at (" << firstX << ", " << firstY << ")";
    }
};

TEST(GridDamage, EntriesDrawnInPartShowWhatTheWholeWindowDrawnAgainShows) {
    DamageEditor on;
    ASSERT_TRUE(on.item->isLoaded());
    ASSERT_TRUE(on.host.image());
    // Drawn whole once, the grid knows no merged block is on view.
    ASSERT_TRUE(on.grid()->drawsChangesInPart());
    struct Step {
        const char* what;
        int32_t row, col;
        const char16_t* text;
    };
    const Step steps[] = {
        {"a number cuts the heading short at B2", 1, 1, u"7"},
        {"emptied, the heading spills over B2 again", 1, 1, u""},
        {"a long text spills right from F6", 5, 5, u"a second long text that spills right"},
        {"up to the right-aligned word in G6", 5, 5, u"a second long text that spills right and further"},
        {"and shrinks", 5, 5, u"x"},
        {"B4 changes the formula in C4", 3, 1, u"21"},
        {"a text in B9 beside a number", 8, 1, u"beside"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        on.enter(step.row, step.col, step.text);
        EXPECT_TRUE(on.drawnInPartEqualsWhole());
    }
    EXPECT_EQ(on.worksheet()->cellValueForColumn(2, 3)->toUTF8(), "42");
    EXPECT_EQ(on.worksheet()->GetEditString(5, 5)->toUTF8(), "x");
    // The keyboard shown and taken away with no entry.
    on.tapDamage(DamageEditor::centre(on.bar()->formulaField()));
    ASSERT_TRUE(on.bar()->hasFocus());
    on.sheet->hideKeyboard();
    on.host.runUntilIdle();
    EXPECT_FALSE(on.bar()->hasFocus());
    EXPECT_TRUE(on.drawnInPartEqualsWhole());
}

TEST(GridDamage, AnEntryDamagesTheCellsItChangesAndNotTheGrid) {
    DamageEditor on;
    ASSERT_TRUE(on.item->isLoaded());
    on.host.image();
    const Rect gridInWindow = on.grid()->convertRectToView(on.grid()->bounds(), nullptr);
    const Rect barInWindow = on.bar()->convertRectToView(on.bar()->bounds(), nullptr);
    // What may be drawn again for an entry in F6 (Return then selects F7): the two rows from F's
    // left edge on (the text spills right, and nothing on view to the right stops it) with room
    // for the selection's outline, their highlights in the header column, and the bar. The
    // selection stays in F, so F's highlight in the header row stays as it was drawn.
    const Rect f6 = on.cellInWindow(5, 5), f7 = on.cellInWindow(6, 5);
    const double slack = 12;
    const Rect rows =
        RectMake(f6.origin.x - slack, f6.origin.y - slack, RectGetMaxX(gridInWindow) - f6.origin.x + slack,
                 RectGetMaxY(f7) - f6.origin.y + 2 * slack);
    const Rect rowHeaders = RectMake(gridInWindow.origin.x, f6.origin.y - 2, on.grid()->getHeaderColumnWidth() + 2,
                                     RectGetMaxY(f7) - f6.origin.y + 4);
    const auto allowed = [&](const Rect& r) {
        return RectContainsRect(rows, r) || RectContainsRect(rowHeaders, r) || RectContainsRect(barInWindow, r) ||
               !RectIntersectsRect(r, gridInWindow);
    };
    // F6 is picked first: its outline and highlights only.
    on.tapDamage(DamageEditor::middleOf(f6));
    std::vector<Rect> damaged = on.tapDamage(DamageEditor::centre(on.bar()->formulaField()));
    DamageEditor::append(damaged, on.typeDamage(u"spilling over the empty cells to the right"));
    DamageEditor::append(damaged, on.keyDamage("Enter"));
    EXPECT_EQ(on.grid()->selectedRegion().row, 6);
    bool gridDamaged = false;
    for (const Rect& r : damaged) {
        EXPECT_TRUE(allowed(r)) << "damaged " << r.origin.x << ", " << r.origin.y << " " << r.size.width << " x "
                                << r.size.height;
        gridDamaged = gridDamaged || RectIntersectsRect(r, gridInWindow);
    }
    EXPECT_TRUE(gridDamaged);
    EXPECT_TRUE(on.drawnInPartEqualsWhole());

    // The keyboard coming and going with no entry changes nothing the grid shows.
    damaged = on.tapDamage(DamageEditor::centre(on.bar()->formulaField()));
    ASSERT_TRUE(on.bar()->hasFocus());
    on.sheet->hideKeyboard();
    DamageEditor::append(damaged, on.host.runUntilIdle());
    ASSERT_FALSE(on.bar()->hasFocus());
    for (const Rect& r : damaged)
        EXPECT_FALSE(RectIntersectsRect(r, gridInWindow))
            << "damaged " << r.origin.x << ", " << r.origin.y << " " << r.size.width << " x " << r.size.height;
}

// A neighbour is drawn again with an entry only where its own drawing goes past its cell: the
// number in A9 beside an entry in B9 keeps to its cell and is not, the heading in A2 that spills
// over B2 is (the entry cuts it short).
TEST(GridDamage, AnEntryDrawsANeighbourAgainOnlyWhereItsTextSpills) {
    struct Case {
        const char* what;
        int32_t row, col;
        bool neighbourDrawn;
    };
    const Case cases[] = {
        {"a number in A9 keeps to its cell", 8, 1, false},
        {"the heading in A2 spills over B2", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageEditor on;
        ASSERT_TRUE(on.item->isLoaded());
        on.host.image();
        ASSERT_TRUE(on.grid()->drawsChangesInPart());
        const Point middle = DamageEditor::middleOf(on.cellInWindow(c.row, c.col - 1));
        bool drawn = false;
        for (const Rect& r : on.enter(c.row, c.col, u"7")) drawn = drawn || RectContainsPoint(r, middle);
        EXPECT_EQ(drawn, c.neighbourDrawn);
        EXPECT_TRUE(on.drawnInPartEqualsWhole());
    }
}

// Entries typed one after another as a person keeps to the bar (the field keeps the keyboard
// between them, and each begins with a tap on it): numbers and formulas by turns down column D,
// each Return taking the selection down a row and, past the rows the keyboard leaves in view,
// scrolling the sheet; then an entry in a cell made bold, its text in another face. After each
// the window drawn in part equals the window drawn whole.
TEST(GridDamage, ARunOfEntriesDownAColumnDrawsWhatTheWholeWindowShows) {
    DamageEditor on;
    ASSERT_TRUE(on.item->isLoaded());
    on.host.image();
    ASSERT_TRUE(on.grid()->drawsChangesInPart());
    on.tapDamage(DamageEditor::middleOf(on.cellInWindow(1, 3)));
    const Point field = DamageEditor::centre(on.bar()->formulaField());
    const int32_t entries = 20;
    for (int32_t i = 0; i < entries; ++i) {
        SCOPED_TRACE(i);
        const std::string typed = i % 2 ? "=B4*" + std::to_string(i) : std::to_string(i * 7);
        on.tapDamage(field);
        ASSERT_TRUE(on.bar()->hasFocus());
        on.typeDamage(std::u16string(typed.begin(), typed.end()));
        on.keyDamage("Enter");
        EXPECT_EQ(on.grid()->selectedRegion().row, i + 2);
        EXPECT_EQ(on.worksheet()->GetEditString(3, uint32_t(i + 1))->toUTF8(), typed);
        EXPECT_TRUE(on.drawnInPartEqualsWhole());
    }
    EXPECT_GT(on.grid()->GetContentOffset().y, 0);
    EXPECT_EQ(on.worksheet()->cellValueForColumn(3, entries)->toUTF8(), std::to_string(20 * (entries - 1)));
    // The row before the selection, bold, then typed into again.
    on.sheet->setSelectedRegion(GridRegionMake(entries, 3, 1, 1, false, false));
    on.host.runUntilIdle();
    on.sheet->setBoldStyle();
    on.host.runUntilIdle();
    EXPECT_TRUE(on.drawnInPartEqualsWhole());
    on.tapDamage(field);
    on.typeDamage(u"bold now");
    on.keyDamage("Enter");
    EXPECT_TRUE(on.worksheet()->GetCellFormat(3, uint32_t(entries))->GetBold());
    EXPECT_TRUE(on.drawnInPartEqualsWhole());
}

// A scroll moves the cells already drawn with the scroll view's content: what is drawn again is
// the header that does not move that way and what comes into view, and the window still shows
// what it shows drawn whole (the heading in A2 spilling in from a column scrolled out of view, a
// move back, one past the view's size).
TEST(GridDamage, AScrollDrawsTheHeadersAndWhatComesIntoViewNotTheGrid) {
    DamageEditor on;
    ASSERT_TRUE(on.item->isLoaded());
    on.host.image();
    ASSERT_TRUE(on.grid()->drawsChangesInPart());
    const Rect gridInWindow = on.grid()->convertRectToView(on.grid()->bounds(), nullptr);
    const float rowHeight = on.grid()->YFromRow(1) - on.grid()->YFromRow(0);
    const float colWidth = on.grid()->XFromCol(1) - on.grid()->XFromCol(0);
    struct Step {
        const char* what;
        float x, y;
        bool inPart;
    };
    const Step steps[] = {
        {"down a row", 0, rowHeight, true},
        {"down three more", 0, 4 * rowHeight, true},
        {"across part of a column, A2's heading spilling in from the left", colWidth / 2, 4 * rowHeight, true},
        {"both ways at once", colWidth * 1.5f, 2 * rowHeight, true},
        {"back to the top left", 0, 0, true},
        {"right by a whole column", colWidth, 0, true},
        {"further than the view is high", 0, float(gridInWindow.size.height) * 2, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        on.grid()->SetContentOffset({step.x, step.y});
        const std::vector<Rect> damaged = on.host.runUntilIdle();
        ASSERT_EQ(on.grid()->GetContentOffset().y, step.y);
        double area = 0;
        for (const Rect& r : damaged) {
            const Rect shown = RectIntersection(r, gridInWindow);
            if (!RectIsEmpty(shown)) area += double(shown.size.width) * shown.size.height;
        }
        const double whole = double(gridInWindow.size.width) * gridInWindow.size.height;
        if (step.inPart) EXPECT_LT(area, whole / 2);
        else EXPECT_GE(area, whole);
        EXPECT_TRUE(on.drawnInPartEqualsWhole());
    }
    // An entry whose Return scrolls the sheet, the keyboard up: in the last row on view above it.
    on.grid()->SetContentOffset({0, 0});
    on.host.runUntilIdle();
    on.host.image();
    int32_t row = 1;
    on.tapDamage(DamageEditor::centre(on.bar()->formulaField()));
    const float keyboardTop = float(RectGetMaxY(gridInWindow)) - on.grid()->keyboardHeight();
    on.sheet->hideKeyboard();
    on.host.runUntilIdle();
    while (RectGetMaxY(on.cellInWindow(row + 1, 3)) < keyboardTop) ++row;
    on.enter(row, 3, u"last row above the keyboard");
    EXPECT_GT(on.grid()->GetContentOffset().y, 0);
    EXPECT_EQ(on.worksheet()->GetEditString(3, uint32_t(row))->toUTF8(), "last row above the keyboard");
    EXPECT_TRUE(on.drawnInPartEqualsWhole());
}

// A vertical scroll draws the header row again, and the cells below it only as far as the row's
// pixels reach: at one pixel a point not at all (the first row of pixels below the band comes
// along with the cells, and the texts of the row half hidden under the headers are not drawn for
// it), at two the lower half of the band's edge line. The window drawn in part shows what it
// shows drawn whole at both, the row under the headers cut at different heights.
TEST(GridDamage, AVerticalScrollDrawsTheHeaderRowAsFarAsItsPixelsReach) {
    struct Case {
        double scale;
        float below;  // points below the band that the damage over the header row takes in
    };
    for (const Case& c : {Case{1, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.scale);
        DamageEditor on(writeDamageBook, c.scale);
        ASSERT_TRUE(on.item->isLoaded());
        on.host.image();
        ASSERT_TRUE(on.grid()->drawsChangesInPart());
        const Rect gridInWindow = on.grid()->convertRectToView(on.grid()->bounds(), nullptr);
        const float band = float(RectGetMinY(gridInWindow)) + on.grid()->getHeaderRowHeight();
        on.grid()->SetContentOffset({0, 1});
        on.host.runUntilIdle();
        EXPECT_TRUE(on.drawnInPartEqualsWhole());
        for (const float y : {8.0f, 20.0f, 33.0f, 61.0f, 100.0f}) {
            SCOPED_TRACE(y);
            on.grid()->SetContentOffset({0, y});
            float reach = 0;
            for (const Rect& r : on.host.runUntilIdle())
                if (RectGetMinY(r) < band) reach = std::max(reach, float(RectGetMaxY(r)));
            EXPECT_EQ(reach, band + c.below);
            EXPECT_TRUE(on.drawnInPartEqualsWhole());
        }
    }
}

// The header row kept from one vertical scroll to the next must follow what changes it between
// them: the offset across, the selection's column highlight. Each step is drawn in part only, one
// after the other, and the window is drawn whole at the end, at one and two pixels a point.
TEST(GridDamage, TheHeaderRowKeptOverScrollsFollowsItsColumns) {
    struct Case {
        const char* change;
        std::function<void(DamageEditor&)> apply;
    };
    const std::vector<Case> cases = {
        {"a scroll across",
         [](DamageEditor& on) {
             on.grid()->SetContentOffset({23, 40});
         }},
        {"a selection in another column",
         [](DamageEditor& on) { on.tapDamage(DamageEditor::middleOf(on.cellInWindow(4, 3))); }},
    };
    for (const double scale : {1.0, 2.0})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.change << " at " << scale);
            DamageEditor on(writeDamageBook, scale);
            ASSERT_TRUE(on.item->isLoaded());
            on.tapDamage(DamageEditor::middleOf(on.cellInWindow(3, 1)));
            on.host.image();
            ASSERT_TRUE(on.grid()->drawsChangesInPart());
            on.grid()->SetContentOffset({60, 20});
            on.host.runUntilIdle();
            on.host.image();
            on.grid()->SetContentOffset({60, 40});
            on.host.runUntilIdle();
            on.host.image();
            c.apply(on);
            on.host.runUntilIdle();
            on.host.image();
            const Point o = on.grid()->GetContentOffset();
            on.grid()->SetContentOffset({o.x, o.y + 20});
            on.host.runUntilIdle();
            EXPECT_TRUE(on.drawnInPartEqualsWhole());
        }
}

// A session far down a sheet whose row edges single precision cannot add exactly: entries typed
// through the bar, each Return scrolling past the rows the keyboard leaves, a row above the view
// made taller on the way as the sizing handle makes it. After each step the window drawn in part
// equals the window drawn whole; at the end its grid equals that of a fresh editor opened on the
// saved file at the same scroll and selection, which has summed none of the rows before.
TEST(GridDamage, AFarScrolledSessionShowsWhatAFreshEditorShows) {
    DamageEditor on(writeTallRowsBook);
    ASSERT_TRUE(on.item->isLoaded());
    on.host.image();
    ASSERT_TRUE(on.grid()->drawsChangesInPart());
    on.grid()->SetContentOffset({0, on.grid()->YFromRow(296) - on.grid()->YFromRow(0)});
    on.host.runUntilIdle();
    EXPECT_TRUE(on.drawnInPartEqualsWhole());
    const float startedAt = on.grid()->GetContentOffset().y;
    on.tapDamage(DamageEditor::middleOf(on.cellInWindow(299, 3)));
    const Point field = DamageEditor::centre(on.bar()->formulaField());
    const int32_t entries = 24;
    for (int32_t i = 0; i < entries; ++i) {
        SCOPED_TRACE(i);
        if (i == entries / 2) {
            on.sheet->gridController()->SetRowHeightsAtRegion(GridRegionMake(20, 0, 1, 1, false, false), 33);
            on.grid()->recalculateContentSize();
            on.grid()->redraw();
            on.host.runUntilIdle();
            EXPECT_TRUE(on.drawnInPartEqualsWhole());
        }
        const std::string typed = i % 2 ? "=B" + std::to_string(300 + i) + "*2" : std::to_string(i * 7);
        on.tapDamage(field);
        ASSERT_TRUE(on.bar()->hasFocus());
        on.typeDamage(std::u16string(typed.begin(), typed.end()));
        on.keyDamage("Enter");
        EXPECT_EQ(on.grid()->selectedRegion().row, 300 + i);
        EXPECT_TRUE(on.drawnInPartEqualsWhole());
    }
    EXPECT_GT(on.grid()->GetContentOffset().y, startedAt);
    on.sheet->hideKeyboard();
    on.host.runUntilIdle();
    EXPECT_TRUE(on.drawnInPartEqualsWhole());
    const Point offset = on.grid()->GetContentOffset();
    const GridRegion selected = on.grid()->selectedRegion();
    ASSERT_TRUE(on.editor->save());

    DamageEditor fresh(
        [&](const std::string& path) { std::filesystem::copy_file(on.folder.native("entries.xlsx"), path); });
    ASSERT_TRUE(fresh.item->isLoaded());
    EXPECT_EQ(fresh.worksheet()->GetRowHeight(20), 33);
    EXPECT_EQ(fresh.worksheet()->GetEditString(3, 300)->toUTF8(), "=B301*2");
    fresh.sheet->setSelectedRegion(selected);
    fresh.host.runUntilIdle();
    fresh.grid()->SetContentOffset(offset);
    fresh.host.runUntilIdle();
    ASSERT_EQ(fresh.grid()->GetContentOffset().y, offset.y);
    fresh.host.composeAll();
    EXPECT_TRUE(on.gridShowsWhatGridOf(fresh));
}


// The commands that move the selection or mark a block draw again only what they move: the old and
// the new selection's outlines and header highlights, the marked block's outline; the window drawn
// in part after each equals the window drawn whole. A move that scrolls draws the grid again by
// itself, and the insert's question comes up over the window, so for those only the pictures are
// compared.
TEST(GridDamage, SelectionCommandsDrawOnlyWhatTheyMove) {
    DamageEditor on;
    ASSERT_TRUE(on.item->isLoaded());
    on.host.image();
    ASSERT_TRUE(on.grid()->drawsChangesInPart());
    const Rect gridInWindow = on.grid()->convertRectToView(on.grid()->bounds(), nullptr);
    const double gridArea = double(gridInWindow.size.width) * gridInWindow.size.height;
    on.tapDamage(DamageEditor::middleOf(on.cellInWindow(2, 2)));
    ASSERT_EQ(on.grid()->selectedRegion().row, 2);
    struct Step {
        const char* what;
        std::function<void(WorkSheetViewController*)> run;
        bool picturesOnly;
        int32_t row, col;  // the selection after it
    };
    const Step steps[] = {
        {"a key moves the cursor down", [](WorkSheetViewController* c) { c->cursorDown(); }, false, 3, 2},
        {"and right", [](WorkSheetViewController* c) { c->cursorRight(); }, false, 3, 3},
        {"shift and right extends it", [](WorkSheetViewController* c) { c->cursorShiftRight(); }, false, 3, 3},
        {"copy marks the block", [](WorkSheetViewController* c) { c->copyCells(); }, false, 3, 3},
        {"up again, the mark stays", [](WorkSheetViewController* c) { c->cursorUp(); }, false, 2, 3},
        {"the mark let go", [](WorkSheetViewController* c) { c->collapseFormulaRegion(); }, false, 2, 3},
        {"page down scrolls", [](WorkSheetViewController* c) { c->pageDown(); }, true, -1, 3},
        {"page up scrolls back", [](WorkSheetViewController* c) { c->pageUp(); }, true, -1, 3},
        {"insert marks the block it asks about under its sheet", [](WorkSheetViewController* c) { c->insertCells(); },
         true, -1, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        std::vector<Rect> damaged = on.host.advance(1);
        step.run(on.sheet);
        DamageEditor::append(damaged, on.host.runUntilIdle());
        if (step.row >= 0) EXPECT_EQ(on.grid()->selectedRegion().row, step.row);
        EXPECT_EQ(on.grid()->selectedRegion().col, step.col);
        EXPECT_TRUE(on.drawnInPartEqualsWhole());
        if (step.picturesOnly) continue;
        const double onGrid = DamageEditor::areaWithin(damaged, gridInWindow);
        EXPECT_GT(onGrid, 0) << "nothing on the grid drawn again";
        EXPECT_LT(onGrid, gridArea / 4) << "the grid drawn again as good as whole";
    }
}


// The commands that change cells through the grid controller draw what they change once, from the
// controller's notice: a look (bold, a border, an alignment, a fill) along the rows it changed,
// blocks of cells emptied, pasted or inserted and AutoSum's range with the view whole where they
// must; the window drawn in part after each equals the window drawn whole.
TEST(GridDamage, CommandsThroughTheControllerDrawWhatTheyChange) {
    DamageEditor on;
    ASSERT_TRUE(on.item->isLoaded());
    on.host.image();
    ASSERT_TRUE(on.grid()->drawsChangesInPart());
    const Rect gridInWindow = on.grid()->convertRectToView(on.grid()->bounds(), nullptr);
    const double gridArea = double(gridInWindow.size.width) * gridInWindow.size.height;
    using Run = std::function<void(WorkSheetViewController*)>;
    struct Step {
        const char* what;
        GridRegion select;
        Run run;
        bool inPart;  // only the region's rows drawn again
    };
    const GridRegion heading = GridRegionMake(1, 0, 1, 2, false, false);
    const GridRegion numbers = GridRegionMake(3, 1, 1, 2, false, false);
    const Step steps[] = {
        {"bold over the spilling heading", heading, [](WorkSheetViewController* c) { c->setBoldStyle(); }, true},
        {"italic", heading, [](WorkSheetViewController* c) { c->setItalicStyle(); }, true},
        {"centred", numbers, [](WorkSheetViewController* c) { c->centerAlign(); }, true},
        {"a bottom border", numbers, [](WorkSheetViewController* c) { c->borderBottom(); }, true},
        {"every border, thin", numbers, [](WorkSheetViewController* c) { c->borderAll(); }, true},
        {"every border, medium", numbers, [](WorkSheetViewController* c) { c->borderAll(); }, true},
        {"a fill", numbers,
         [](WorkSheetViewController* c) {
             c->gridController()->SetCellBackgroundColorAtRegionColor(c->worksheetView()->selectedRegion(), 0xFFCC00u);
         },
         true},
        {"copied and pasted below", numbers,
         [](WorkSheetViewController* c) {
             c->copyCells();
             c->worksheetView()->selectRegion(GridRegionMake(10, 1, 1, 1, false, false));
             c->pasteCells();
             Ref<String> pasted = c->gridController()->currentWorksheet()->GetEditString(1, 10);
             EXPECT_EQ(pasted ? pasted->toUTF8() : "", "20");
         },
         false},
        {"emptied", GridRegionMake(10, 1, 1, 2, false, false),
         [](WorkSheetViewController* c) { c->clearCellsAtRegion(c->worksheetView()->selectedRegion()); }, false},
        {"AutoSum under the numbers", GridRegionMake(4, 1, 1, 1, false, false),
         [](WorkSheetViewController* c) { c->sumCells(); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        on.sheet->setSelectedRegion(step.select);
        on.host.runUntilIdle();
        ASSERT_TRUE(on.drawnInPartEqualsWhole());
        std::vector<Rect> damaged = on.host.advance(1);
        step.run(on.sheet);
        DamageEditor::append(damaged, on.host.runUntilIdle());
        EXPECT_TRUE(on.drawnInPartEqualsWhole());
        if (!step.inPart) continue;
        const double onGrid = DamageEditor::areaWithin(damaged, gridInWindow);
        EXPECT_GT(onGrid, 0) << "nothing on the grid drawn again";
        EXPECT_LT(onGrid, gridArea / 4) << "the grid drawn again as good as whole";
    }
    EXPECT_TRUE(on.worksheet()->GetCellBold(0, 1));
    Ref<String> emptied = on.worksheet()->GetEditString(1, 10);
    EXPECT_TRUE(!emptied || emptied->empty());
}

}  // namespace
}  // namespace tsr::testing
