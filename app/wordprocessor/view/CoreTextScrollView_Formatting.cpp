// The document view's formatting commands and the queries the toolbars and style panels show their
// state by: character traits and values, paragraph alignment, spacing, indents and lists, section
// columns, named styles, and the header and footer counts of the table in the overlay. A character
// command is an undo step of its own; a paragraph command joins the open undo group. Values a
// panel sends are held within what the saved formats can store, so nothing is written that the
// file cannot keep.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

constexpr double kFormattingPointsPerInch = 72.0;
constexpr double kFormattingIndentStep = 0.5;
// Both writers keep sizes in half points, the binary one in 16 bits of which its readers take
// 1 to 1638 points.
constexpr double kFormattingLeastFontSize = 1.0;
constexpr double kFormattingMostFontSize = 1638.0;
// Indents are signed 16-bit twips in the binary format: 22 inches either way.
constexpr double kFormattingMostIndent = 22.0;
// Paragraph spacing is unsigned 16-bit twips there; the word processors offer 0 to 1584 points.
constexpr double kFormattingMostSpacingPoints = 1584.0;
// Line spacing as a multiple of single lines, in 240ths of a line in 16 bits.
constexpr double kFormattingLeastLineMultiple = 0.06;
constexpr double kFormattingMostLineMultiple = 132.0;
// Sections have 1 to 45 columns, list levels 0 to 8, in both formats.
constexpr uint32_t kFormattingMostColumns = 45;
constexpr uint32_t kFormattingMostListLevel = 8;

// A panel's value brought within [least, most]; none for a value that is not a number, which names
// no nearest value to store.
bool clampFormattingValue(double value, double least, double most, double* place) {
    if (std::isnan(value)) return false;
    *place = std::clamp(value, least, most);
    return true;
}

DocumentPosition* selectionStart(DocumentInfo* info) {
    DocumentRange* range = info ? info->GetSelectionRange() : nullptr;
    return range ? range->GetStart() : nullptr;
}

DocumentPosition* selectionEnd(DocumentInfo* info) {
    DocumentRange* range = info ? info->GetSelectionRange() : nullptr;
    return range ? range->GetEnd() : nullptr;
}

bool selectionIsEmpty(DocumentInfo* info) {
    DocumentRange* range = info ? info->GetSelectionRange() : nullptr;
    return !range || range->GetStart()->GetGlyphOffset() == range->GetEnd()->GetGlyphOffset();
}

// The style the size and font queries read: the character at the insertion point, or the first
// selected character.
CharacterStyle* styleForValueQuery(DocumentInfo* info) {
    DocumentPosition* start = selectionStart(info);
    if (!start) return nullptr;
    if (selectionIsEmpty(info)) return info->GetCharacterStyleAtDocumentPosition(start);
    Ref<DocumentPosition> next = start->copy();
    next->Move(1);
    return info->GetCharacterStyleAtDocumentPosition(next.get());
}

// The insertion point is the selection's start; the selection is asked, as a selection made by
// dragging its end leaves the caret there.
ParagraphStyle1* paragraphStyleAtInsertionPoint(DocumentInfo* info) {
    DocumentPosition* start = selectionStart(info);
    return start ? info->GetParagraphStyleAtDocumentPosition(start) : nullptr;
}

int32_t traitState(CharacterStyle* style, bool (CharacterStyle::*getter)(bool*) const) {
    bool on = false;
    if (style) (style->*getter)(&on);
    return on ? 1 : 0;
}

// The overlay's row frame and cell frame at the indexes; none for one the table lacks.
TableRowFrame* overlayRowFrame(TableFrame* table, int32_t row) {
    if (!table || row < 0 || size_t(row) >= table->rows().size()) return nullptr;
    return table->rows()[size_t(row)].get();
}

TableCellFrame* overlayCellFrame(TableRowFrame* row, int32_t col) {
    if (!row || col < 0 || size_t(col) >= row->cells().size()) return nullptr;
    return row->cells()[size_t(col)].get();
}

// Every node the overlay's selection names: the row, the cell at the column index of each row, or
// the one cell.
std::vector<BaseChildObject1*> overlayTargets(TableSelectionOverlayView* overlay) {
    std::vector<BaseChildObject1*> targets;
    TableFrame* table = overlay ? overlay->table() : nullptr;
    if (!table) return targets;
    const _table_region region = overlay->selectedRegion();
    if (region.rowSelected) {
        if (TableRowFrame* row = overlayRowFrame(table, region.row))
            if (row->row()) targets.push_back(row->row());
    } else if (region.colSelected) {
        for (const Ref<TableRowFrame>& row : table->rows())
            if (TableCellFrame* cell = overlayCellFrame(row.get(), region.col))
                if (cell->cell()) targets.push_back(cell->cell());
    } else if (TableCellFrame* cell = overlayCellFrame(overlayRowFrame(table, region.row), region.col)) {
        if (cell->cell()) targets.push_back(cell->cell());
    }
    return targets;
}

}  // namespace

// --- refreshing ----------------------------------------------------------------------------------

void CoreTextScrollView::invalidateAllPages() {
    if (DocumentInfo* info = documentInfo()) info->forgetEveryPagesLayout();
}

void CoreTextScrollView::ReLayOututVisiblePages() {
    DocumentInfo* info = documentInfo();
    if (!info) return;
    // Laying out one slot's page may end the text there and drop the later slots' pages: those are
    // passed over, and the slots take their pages anew.
    for (const Ref<CoreTextPageView>& slot : m_pageViews) {
        CoreTextPageInfo* page = slot ? slot->pageInfo() : nullptr;
        if (page && !page->IsSetup() && !page->markedForDeletion()) info->GetPageInfo(page->pageNumber(), true);
    }
    updateVisiblePages();
}

void CoreTextScrollView::characterStyleDidChange() {
    invalidateAllPages();
    ReLayOututVisiblePages();
    if (DocumentInfo* info = documentInfo()) SetCursorPosition(info->GetSelectionRange(), true, false);
    if (m_viewDelegate) m_viewDelegate->characterStyleDidChange();
}

void CoreTextScrollView::paragraphStyleDidChange() {
    invalidateAllPages();
    ReLayOututVisiblePages();
    updateCursorPosition();
}

// --- character commands --------------------------------------------------------------------------

void CoreTextScrollView::SetTextStyle(DocumentPosition* start, DocumentPosition* end, CharacterStyle* style) {
    DocumentInfo* info = documentInfo();
    Document1* document = info ? info->document() : nullptr;
    if (!document || !start || !end || !style) return;
    OfficeUndoManager* undo = document->GetUndoManager();
    // The group kept open between edits is closed first, so the change is a step of its own.
    if (undo && undo->GetTetherCount() > 0) undo->StopTethering(nullptr);
    document->SetTextStyle(start, end, style);
    if (undo) undo->StartTethering();
    if (start->GetGlyphOffset() == end->GetGlyphOffset()) info->SetNextCharacterStyle(style);
}

template <class Argument>
void CoreTextScrollView::PerformActionOnTable(void (TableRow1::*onRow)(Argument), void (TableCell1::*onCell)(Argument),
                                              Argument argument) {
    for (BaseChildObject1* target : overlayTargets(tableSelectionOverlay())) {
        if (auto* row = cast<TableRow1>(target)) (row->*onRow)(argument);
        else if (auto* cell = cast<TableCell1>(target)) (cell->*onCell)(argument);
    }
}

template void CoreTextScrollView::PerformActionOnTable<bool>(void (TableRow1::*)(bool), void (TableCell1::*)(bool),
                                                             bool);
template void CoreTextScrollView::PerformActionOnTable<uint32_t>(void (TableRow1::*)(uint32_t),
                                                                 void (TableCell1::*)(uint32_t), uint32_t);
template void CoreTextScrollView::PerformActionOnTable<CharacterStyle*>(void (TableRow1::*)(CharacterStyle*),
                                                                        void (TableCell1::*)(CharacterStyle*),
                                                                        CharacterStyle*);
template void CoreTextScrollView::PerformActionOnTable<String*>(void (TableRow1::*)(String*),
                                                                void (TableCell1::*)(String*), String*);

void CoreTextScrollView::SetTableOverlayStyle(CharacterStyle* style) {
    for (BaseChildObject1* target : overlayTargets(tableSelectionOverlay())) {
        Ref<DocumentPosition> first = target->newStartPosition();
        Ref<DocumentPosition> last = first->documentPosition(int32_t(target->GetGlyphLength()), 2);
        SetTextStyle(first.get(), last.get(), style);
    }
    ReLayOututVisiblePages();
}

CharacterStyle* CoreTextScrollView::GetCharacterStyleFromTableOverlaySelection() {
    TableSelectionOverlayView* overlay = tableSelectionOverlay();
    TableFrame* table = overlay ? overlay->table() : nullptr;
    DocumentInfo* info = documentInfo();
    if (!table || !info) return nullptr;
    const _table_region region = overlay->selectedRegion();
    BaseChildObject1* node = nullptr;
    if (region.rowSelected) {
        TableRowFrame* row = overlayRowFrame(table, region.row);
        node = row ? row->row() : nullptr;
    } else {
        // A selected column is read in the first row, under the column's x: merged cells make the
        // first row's index differ from the column's.
        const int32_t row = region.colSelected ? 0 : region.row;
        // Probed at the column's middle: at its very left edge the first row's cells and the grid
        // may round apart.
        const float middle = overlay->XFromCol(region.col) + 0.5f * GetColumnWidth(table, uint32_t(region.col));
        const int32_t col = region.colSelected ? overlay->colFromX(middle, 0) : region.col;
        TableCellFrame* cell = overlayCellFrame(overlayRowFrame(table, row), col);
        node = cell ? cell->cell() : nullptr;
    }
    if (!node) return nullptr;
    Ref<DocumentPosition> start = node->newStartPosition();
    return info->GetCharacterStyleAtDocumentPosition(start.get());
}

namespace {

struct FormattingToggle {
    bool (CharacterStyle::*getter)(bool*) const;
    void (CharacterStyle::*setter)(bool);
    void (TableRow1::*onRow)(bool);
    void (TableCell1::*onCell)(bool);
};

// clang-format off
const FormattingToggle kFormattingBold{&CharacterStyle::GetBold, &CharacterStyle::SetBold_,
                                       &TableRow1::SetTextBold, &TableCell1::SetTextBold};
const FormattingToggle kFormattingItalic{&CharacterStyle::GetItalic, &CharacterStyle::SetItalic_,
                                         &TableRow1::SetTextItalic, &TableCell1::SetTextItalic};
const FormattingToggle kFormattingUnderline{&CharacterStyle::GetUnderline, &CharacterStyle::SetUnderline_,
                                            &TableRow1::SetTextUnderline, &TableCell1::SetTextUnderline};
// clang-format on

}  // namespace

// The toggled trait goes off where it was on throughout, on otherwise; the other two traits are set
// on again where they were on throughout, and left as they are where they were off or mixed.
static void performFormattingToggle(CoreTextScrollView* view, const FormattingToggle& toggled,
                                    const FormattingToggle& other1, const FormattingToggle& other2) {
    DocumentInfo* info = view->documentInfo();
    if (!info || !info->GetSelectionRange()) return;
    if (view->TableSelectionOverlayVisible()) {
        const int32_t state = traitState(view->GetCharacterStyleFromTableOverlaySelection(), toggled.getter);
        view->PerformActionOnTable(toggled.onRow, toggled.onCell, state == 0);
        view->ReLayOututVisiblePages();
        return;
    }
    const int32_t state = view->CharacterTraitFromInsertionPoint(toggled.getter);
    const int32_t state1 = view->CharacterTraitFromInsertionPoint(other1.getter);
    const int32_t state2 = view->CharacterTraitFromInsertionPoint(other2.getter);
    Ref<CharacterStyle> style = make<CharacterStyle>();
    if (!style) return;
    (style.get()->*toggled.setter)(state != 1);
    if (state1 == 1) (style.get()->*other1.setter)(true);
    if (state2 == 1) (style.get()->*other2.setter)(true);
    view->SetTextStyle(selectionStart(info), selectionEnd(info), style.get());
    view->characterStyleDidChange();
}

void CoreTextScrollView::performBold() {
    performFormattingToggle(this, kFormattingBold, kFormattingItalic, kFormattingUnderline);
}

void CoreTextScrollView::performItalic() {
    performFormattingToggle(this, kFormattingItalic, kFormattingBold, kFormattingUnderline);
}

void CoreTextScrollView::performUnderline() {
    performFormattingToggle(this, kFormattingUnderline, kFormattingBold, kFormattingItalic);
}

// A value command: with the overlay its row or cell operation and a relayout; otherwise a fresh
// style holding the value over the selection, and the refresh, which runs even when no style was
// applied (an invalid value).
template <class Argument>
static void applyFormattingValue(CoreTextScrollView* view, bool valid, void (TableRow1::*onRow)(Argument),
                                 void (TableCell1::*onCell)(Argument), Argument argument,
                                 const std::function<void(CharacterStyle*)>& set) {
    if (view->TableSelectionOverlayVisible()) {
        if (!valid) return;
        view->PerformActionOnTable(onRow, onCell, argument);
        view->ReLayOututVisiblePages();
        return;
    }
    DocumentInfo* info = view->documentInfo();
    if (valid && info) {
        Ref<CharacterStyle> style = make<CharacterStyle>();
        set(style.get());
        view->SetTextStyle(selectionStart(info), selectionEnd(info), style.get());
    }
    view->characterStyleDidChange();
}

void CoreTextScrollView::setFontSize(float size) {
    double points = 0;
    const bool valid = clampFormattingValue(size, kFormattingLeastFontSize, kFormattingMostFontSize, &points);
    Ref<CharacterStyle> sized = make<CharacterStyle>();
    sized->SetFontSize(points);
    applyFormattingValue(this, valid, &TableRow1::SetTextCharacterStyle, &TableCell1::SetTextCharacterStyle,
                         sized.get(), [points](CharacterStyle* style) { style->SetFontSize(points); });
}

void CoreTextScrollView::setFontFace(const String* name) {
    Ref<CharacterStyle> style = make<CharacterStyle>();
    const bool valid = name && !name->view().empty();
    if (valid) style->SetFontName_(String::create(name->view()).get());
    if (TableSelectionOverlayVisible()) {
        if (valid) SetTableOverlayStyle(style.get());
        return;
    }
    DocumentInfo* info = documentInfo();
    if (valid && info) SetTextStyle(selectionStart(info), selectionEnd(info), style.get());
    characterStyleDidChange();
}

void CoreTextScrollView::setFontIndex(int32_t index) {
    Ref<String> name = FontManager::FontFamilyNameFromIndex(index);
    applyFormattingValue(this, name != nullptr, &TableRow1::SetTextFontName, &TableCell1::SetTextFontName, name.get(),
                         [&name](CharacterStyle* style) { style->SetFontName_(name.get()); });
}

void CoreTextScrollView::setTextColor(uint32_t color) {
    applyFormattingValue(this, true, &TableRow1::SetTextColor, &TableCell1::SetTextColor, color,
                         [color](CharacterStyle* style) { style->SetTextColor(color); });
}

// In a table the colour shades the selected rows or cells rather than highlighting their text.
void CoreTextScrollView::setTextBackgroundColor(uint32_t color) {
    applyFormattingValue(this, true, &TableRow1::SetBackgroundColor, &TableCell1::SetBackgroundColor, color,
                         [color](CharacterStyle* style) { style->SetHighlightColor(color); });
}

// --- character queries ---------------------------------------------------------------------------

int32_t CoreTextScrollView::CharacterTraitFromInsertionPoint(bool (CharacterStyle::*getter)(bool*) const) {
    DocumentInfo* info = documentInfo();
    DocumentPosition* start = selectionStart(info);
    if (!start) return 0;
    if (selectionIsEmpty(info)) {
        CharacterStyle* style = info->GetNextCharacterStyle();
        if (!style) style = info->GetCharacterStyleAtDocumentPosition(start);
        return traitState(style, getter);
    }
    const uint32_t end = selectionEnd(info)->GetGlyphOffset();
    Ref<DocumentPosition> at = start->copy();
    at->Move(1);
    CharacterStyle* style = info->GetCharacterStyleAtDocumentPosition(at.get());
    while (!style && at->GetGlyphOffset() < end && !at->IsAtEndOfDocument()) {
        const uint32_t before = at->GetGlyphOffset();
        at->Move(1);
        if (at->GetGlyphOffset() == before) break;
        style = info->GetCharacterStyleAtDocumentPosition(at.get());
    }
    const int32_t first = style ? traitState(style, getter) : -1;
    // Only the objects of the first styled character's paragraph are compared.
    for (BaseChildObject1* object = at->GetTextRunAtDocumentPosition(); object && object->GetGlyphOffset() < end;
         object = object->GetNextPeerObject()) {
        CharacterStyle* each = object->GetCharacterStyle();
        if (each && traitState(each, getter) != first) return -1;
    }
    return first;
}

int32_t CoreTextScrollView::boldFromInsertionPoint() {
    if (TableSelectionOverlayVisible())
        return traitState(GetCharacterStyleFromTableOverlaySelection(), &CharacterStyle::GetBold);
    return CharacterTraitFromInsertionPoint(&CharacterStyle::GetBold);
}

int32_t CoreTextScrollView::italicFromInsertionPoint() {
    if (TableSelectionOverlayVisible())
        return traitState(GetCharacterStyleFromTableOverlaySelection(), &CharacterStyle::GetItalic);
    return CharacterTraitFromInsertionPoint(&CharacterStyle::GetItalic);
}

int32_t CoreTextScrollView::underlineFromInsertionPoint() {
    if (TableSelectionOverlayVisible())
        return traitState(GetCharacterStyleFromTableOverlaySelection(), &CharacterStyle::GetUnderline);
    return CharacterTraitFromInsertionPoint(&CharacterStyle::GetUnderline);
}

int32_t CoreTextScrollView::fontSizeFromInsertionPoint() {
    CharacterStyle* style = TableSelectionOverlayVisible() ? GetCharacterStyleFromTableOverlaySelection()
                                                           : styleForValueQuery(documentInfo());
    // Text no style sizes is drawn at the layout's own size, which the toolbar shows too: also
    // where there is no text yet, as in a new document, whose first letters take that size.
    if (!style) return int32_t(DocumentInfo::kDefaultFontSize);
    double size = DocumentInfo::kDefaultFontSize;
    style->GetFontSize(&size);
    if (!std::isfinite(size)) return 0;
    return int32_t(std::trunc(std::clamp(size, -kFormattingMostFontSize, kFormattingMostFontSize)));
}

int32_t CoreTextScrollView::fontIndexFromInsertionPoint() {
    CharacterStyle* style = TableSelectionOverlayVisible() ? GetCharacterStyleFromTableOverlaySelection()
                                                           : styleForValueQuery(documentInfo());
    if (!style) return FontManager::GetDefaultFontIndex();
    ObjectRef name;
    style->GetFontName(&name);
    return FontManager::IndexOfFontFamilyName(name.Str());
}

static uint32_t formattingColourQuery(CoreTextScrollView* view, bool (CharacterStyle::*getter)(uint32_t*) const) {
    DocumentInfo* info = view->documentInfo();
    CharacterStyle* style = nullptr;
    if (view->TableSelectionOverlayVisible()) style = view->GetCharacterStyleFromTableOverlaySelection();
    else if (DocumentPosition* start = selectionStart(info)) style = info->GetCharacterStyleAtDocumentPosition(start);
    uint32_t colour = 255;
    if (style) (style->*getter)(&colour);
    return colour;
}

uint32_t CoreTextScrollView::textColorFromInsertionPoint() {
    return formattingColourQuery(this, &CharacterStyle::GetTextColor);
}

uint32_t CoreTextScrollView::backgroundColorFromInsertionPoint() {
    return formattingColourQuery(this, &CharacterStyle::GetHighlightColor);
}

// --- paragraph commands --------------------------------------------------------------------------

static void applyFormattingParagraphStyle(CoreTextScrollView* view, ParagraphStyle1* style) {
    DocumentInfo* info = view->documentInfo();
    Document1* document = info ? info->document() : nullptr;
    if (document && style && selectionStart(info))
        document->SetParagraphStyleEx(selectionStart(info), selectionEnd(info), style);
    view->paragraphStyleDidChange();
}

static void applyFormattingAlignment(CoreTextScrollView* view, int32_t alignment) {
    Ref<ParagraphStyle1> style = make<ParagraphStyle1>();
    style->SetAlignment_(alignment);
    applyFormattingParagraphStyle(view, style.get());
}

void CoreTextScrollView::leftAlign() { applyFormattingAlignment(this, ParagraphStyle1::kAlignLeft); }
void CoreTextScrollView::centerAlign() { applyFormattingAlignment(this, ParagraphStyle1::kAlignCenter); }
void CoreTextScrollView::rightAlign() { applyFormattingAlignment(this, ParagraphStyle1::kAlignRight); }
void CoreTextScrollView::justifyAlign() { applyFormattingAlignment(this, ParagraphStyle1::kAlignJustified); }

void CoreTextScrollView::setLineSpacingMultiplier(float multiplier) {
    Ref<ParagraphStyle1> style = make<ParagraphStyle1>();
    double lines = 0;
    if (clampFormattingValue(multiplier, kFormattingLeastLineMultiple, kFormattingMostLineMultiple, &lines))
        if (LineSpacing* spacing = style->GetOrCreateLineSpacing()) spacing->SetLineSpacingMultiplier_(lines, 0.0);
    applyFormattingParagraphStyle(this, style.get());
}

void CoreTextScrollView::setParagraphTopMargin(float points) {
    Ref<ParagraphStyle1> style = make<ParagraphStyle1>();
    double space = 0;
    if (clampFormattingValue(points, 0, kFormattingMostSpacingPoints, &space))
        style->GetOrCreateMarginInfo()->SetTopMargin_(space / kFormattingPointsPerInch);
    applyFormattingParagraphStyle(this, style.get());
}

void CoreTextScrollView::setParagraphBottomMargin(float points) {
    Ref<ParagraphStyle1> style = make<ParagraphStyle1>();
    double space = 0;
    if (clampFormattingValue(points, 0, kFormattingMostSpacingPoints, &space))
        style->GetOrCreateMarginInfo()->SetBottomMargin_(space / kFormattingPointsPerInch);
    applyFormattingParagraphStyle(this, style.get());
}

void CoreTextScrollView::resetIndent() {
    Ref<ParagraphStyle1> style = make<ParagraphStyle1>();
    style->GetOrCreateMarginInfo()->SetLeftMargin_(0.0);
    style->SetFirstLineOffset_(0.0);
    style->SetIndentLevel_(0);
    applyFormattingParagraphStyle(this, style.get());
}

// The insertion-point paragraph's style, copied with its left indent moved one step and, with
// changeLevel, its list level one further; applied to every paragraph of the selection.
static void formattingIndent(CoreTextScrollView* view, int32_t direction, bool changeLevel) {
    view->SetUndoBoundary();
    DocumentInfo* info = view->documentInfo();
    ParagraphStyle1* current = paragraphStyleAtInsertionPoint(info);
    if (!current) return;
    const MarginInfo* margins = current->GetMarginInfo();
    const double indent = (margins ? margins->GetLeftMargin() : 0.0) + direction * kFormattingIndentStep;
    Ref<ParagraphStyle1> copy = cast<ParagraphStyle1>(current->copy());
    if (!copy) return;
    copy->GetOrCreateMarginInfo()->SetLeftMargin_(std::clamp(indent, -kFormattingMostIndent, kFormattingMostIndent));
    if (changeLevel) {
        uint32_t level = 0;
        current->GetIndentLevel(&level);
        // Levels are 0 to 8 in the saved formats: a step past either end stays there.
        const int64_t next = std::clamp<int64_t>(int64_t(std::min(level, kFormattingMostListLevel)) + direction, 0,
                                                 kFormattingMostListLevel);
        copy->SetIndentLevel_(uint32_t(next));
    }
    applyFormattingParagraphStyle(view, copy.get());
}

void CoreTextScrollView::indentLeft(bool changeLevel) { formattingIndent(this, -1, changeLevel); }
void CoreTextScrollView::indentRight(bool changeLevel) { formattingIndent(this, +1, changeLevel); }

static void formattingList(CoreTextScrollView* view, bool numbered, bool toggle) {
    view->SetUndoBoundary();
    ParagraphStyle1* current = paragraphStyleAtInsertionPoint(view->documentInfo());
    bool inList = false;
    if (current) current->GetList(&inList);
    Ref<ParagraphStyle1> style = make<ParagraphStyle1>();
    if (toggle && inList) {
        style->SetList_(false);
        style->SetNumbered_(false);
        view->indentLeft(false);
    } else {
        style->SetList_(true);
        style->SetNumbered_(numbered);
        if (!inList) view->indentRight(false);
    }
    applyFormattingParagraphStyle(view, style.get());
}

void CoreTextScrollView::bulletWithToggle(bool toggle) { formattingList(this, false, toggle); }
void CoreTextScrollView::numberingWithToggle(bool toggle) { formattingList(this, true, toggle); }

void CoreTextScrollView::clearBulleting() {
    Ref<ParagraphStyle1> style = make<ParagraphStyle1>();
    style->SetList_(false);
    style->SetNumbered_(false);
    resetIndent();
    applyFormattingParagraphStyle(this, style.get());
}

// --- paragraph queries ---------------------------------------------------------------------------

int32_t CoreTextScrollView::textAlignmentFromInsertionPoint() {
    ParagraphStyle1* style = paragraphStyleAtInsertionPoint(documentInfo());
    int32_t alignment = 0;
    if (style) style->GetAlignment(&alignment);
    return alignment;
}

float CoreTextScrollView::lineSpacingMultiplierFromInsertionPoint() {
    ParagraphStyle1* style = paragraphStyleAtInsertionPoint(documentInfo());
    const LineSpacing* spacing = style ? style->GetLineSpacing() : nullptr;
    if (!spacing || !spacing->IsMultiplier()) return 1.0f;
    return float(spacing->GetMultipler());
}

float CoreTextScrollView::paragraphTopMarginFromInsertionPoint() {
    ParagraphStyle1* style = paragraphStyleAtInsertionPoint(documentInfo());
    const MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    return margins ? float(margins->GetTopMargin() * kFormattingPointsPerInch) : 0.0f;
}

float CoreTextScrollView::paragraphBottomMarginFromInsertionPoint() {
    ParagraphStyle1* style = paragraphStyleAtInsertionPoint(documentInfo());
    const MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    return margins ? float(margins->GetBottomMargin() * kFormattingPointsPerInch) : 0.0f;
}

int32_t CoreTextScrollView::GetListType() {
    ParagraphStyle1* style = paragraphStyleAtInsertionPoint(documentInfo());
    bool inList = false;
    if (!style || !style->GetList(&inList) || !inList) return 1;
    return style->GetNumberedList() ? 3 : 2;
}

// --- columns and named styles --------------------------------------------------------------------

uint32_t CoreTextScrollView::columnCountAtInsertionPoint() {
    DocumentInfo* info = documentInfo();
    Document1* document = info ? info->document() : nullptr;
    DocumentPosition* at = selectionStart(info);
    Section1* section = document && at ? document->GetSectionAtOffset(at->GetGlyphOffset()) : nullptr;
    return section ? section->GetColumnCount() : 1;
}

void CoreTextScrollView::setColumnCountAtInsertionPoint(uint32_t count) {
    DocumentInfo* info = documentInfo();
    Document1* document = info ? info->document() : nullptr;
    DocumentPosition* at = selectionStart(info);
    if (!document || !at) return;
    SetUndoBoundary();
    document->SetSectionColumns(at, at, std::clamp<uint32_t>(count, 1, kFormattingMostColumns));
    invalidateAllPages();
    paragraphStyleDidChange();
}

namespace {

bool isDocumentStyle(Document1* document, const NamedStyle* named) {
    for (uint32_t i = 0; document && i < document->GetStyleCount(); ++i)
        if (document->GetStyle(i) == named) return true;
    return false;
}

// What the named style gives text through its bases, as a partial style that sets just that.
Ref<CharacterStyle> resolvedCharacterStyleOf(const NamedStyle* named) {
    Ref<CharacterStyle> partial = make<CharacterStyle>();
    const CharacterStyle* style = named->m_pCharacterStyle.get();
    bool flag = false;
    if (style->GetBold(&flag)) partial->SetBold_(flag);
    if (style->GetItalic(&flag)) partial->SetItalic_(flag);
    int32_t underline = 0;
    if (style->GetUnderlineStyle(&underline)) partial->SetUnderlineStyle_(underline);
    uint32_t color = 0;
    if (style->GetTextColorInternal(&color)) partial->SetTextColor_(color);
    double size = 0;
    if (style->GetFontSize(&size) && size > 0) partial->SetFontSize_(size, 1.0);
    ObjectRef font;
    if (style->GetFontName(&font) && font.Str()) partial->SetFontName_(font.Str());
    return partial;
}

}  // namespace

void CoreTextScrollView::paragraphStyleChooserViewDidChooseNamedStyle(NamedStyle* named) {
    DocumentInfo* info = documentInfo();
    if (!info || !named || !named->m_pCharacterStyle || !selectionStart(info)) return;
    Ref<DocumentPosition> start = selectionStart(info)->copy();
    Ref<DocumentPosition> end = selectionEnd(info)->copy();
    if (selectionIsEmpty(info)) {
        if (Paragraph1* paragraph = start->GetParagraph()) {
            start = paragraph->newStartPosition();
            end = start->documentPosition(int32_t(paragraph->GetGlyphLength()), 2);
        }
    }
    if (!isDocumentStyle(info->document(), named)) {
        SetTextStyle(start.get(), end.get(), named->m_pCharacterStyle.get());
        characterStyleDidChange();
        return;
    }
    // One of the document's own styles: its paragraphs take it by name, so that a save names it
    // on them, and its text the formatting it gives through the styles it is based on.
    Document1* document = info->document();
    Paragraph1* first = nullptr;
    Paragraph1* last = nullptr;
    document->GetDocumentContent()->GetParagraphsOfRange(start.get(), end.get(), &first, &last);
    if (!first || !last) return;
    start = first->newStartPosition();
    end = last->newStartPosition()->documentPosition(int32_t(last->GetGlyphLength()), 2);
    OfficeUndoManager* undo = document->GetUndoManager();
    // The name and the formatting are one step to undo.
    if (undo && undo->GetTetherCount() > 0) undo->StopTethering(nullptr);
    if (undo) undo->StartTethering();
    document->SetNamedStyle(start.get(), end.get(), named);
    document->SetTextStyle(start.get(), end.get(), resolvedCharacterStyleOf(named).get());
    if (undo) {
        undo->StopTethering(nullptr);
        undo->StartTethering();
    }
    characterStyleDidChange();
}

// --- table styles --------------------------------------------------------------------------------

static TableFrame* overlayTableFrame(const CoreTextScrollView* view) {
    TableSelectionOverlayView* overlay = view->tableSelectionOverlay();
    return overlay ? overlay->table() : nullptr;
}

uint32_t CoreTextScrollView::GetHeaderRowCount() {
    TableFrame* frame = overlayTableFrame(this);
    Ref<TableProperties> properties = frame ? frame->GetCalculatedTableProperties() : nullptr;
    return properties ? uint32_t(std::max(0, properties->numberOfHeaderRows)) : 0;
}

uint32_t CoreTextScrollView::GetHeaderColumnCount() {
    TableFrame* frame = overlayTableFrame(this);
    Ref<TableProperties> properties = frame ? frame->GetCalculatedTableProperties() : nullptr;
    return properties ? uint32_t(std::max(0, properties->numberOfHeaderColumns)) : 0;
}

uint32_t CoreTextScrollView::GetFooterRowCount() {
    TableFrame* frame = overlayTableFrame(this);
    Ref<TableProperties> properties = frame ? frame->GetCalculatedTableProperties() : nullptr;
    return properties ? uint32_t(std::max(0, properties->numberOfFooterRows)) : 0;
}

uint32_t CoreTextScrollView::GetTableRowCount() {
    TableFrame* frame = overlayTableFrame(this);
    return frame && frame->table() ? frame->table()->GetRowCount() : 0;
}

// The most cells a row of the table has.
uint32_t CoreTextScrollView::GetTableColumnCount() {
    TableFrame* frame = overlayTableFrame(this);
    Table1* table = frame ? frame->table() : nullptr;
    uint32_t most = 0;
    for (uint32_t i = 0, rows = table ? table->GetRowCount() : 0; i < rows; ++i)
        if (TableRow1* row = table->GetRow(i)) most = std::max(most, row->GetObjectCount());
    return most;
}

// The counts are held to the table's size: the layout indexes header rows and columns by them.
static void setFormattingTableCount(CoreTextScrollView* view, int32_t TableProperties::*field, uint32_t count,
                                    uint32_t most) {
    TableFrame* frame = overlayTableFrame(view);
    DocumentInfo* info = view->documentInfo();
    Ref<TableProperties> properties = frame ? frame->GetCalculatedTableProperties() : nullptr;
    if (frame && frame->table() && info && properties) {
        (*properties).*field = int32_t(std::min(count, most));
        info->updateTable(frame->table(), properties.get());
    }
    view->ReLayOututVisiblePages();
}

void CoreTextScrollView::SetHeaderRowCount(uint32_t count) {
    setFormattingTableCount(this, &TableProperties::numberOfHeaderRows, count, GetTableRowCount());
}

void CoreTextScrollView::SetHeaderColumnCount(uint32_t count) {
    setFormattingTableCount(this, &TableProperties::numberOfHeaderColumns, count, GetTableColumnCount());
}

void CoreTextScrollView::SetFooterRowCount(uint32_t count) {
    setFormattingTableCount(this, &TableProperties::numberOfFooterRows, count, GetTableRowCount());
}

void CoreTextScrollView::tableWasSelected(TableProperties* chosen) {
    TableFrame* frame = overlayTableFrame(this);
    DocumentInfo* info = documentInfo();
    if (frame && frame->table() && info && chosen) {
        Ref<TableProperties> properties = make<TableProperties>();
        properties->fromTableProperties(chosen);
        const int32_t rows = int32_t(GetTableRowCount()), columns = int32_t(GetTableColumnCount());
        properties->numberOfHeaderRows = std::clamp(properties->numberOfHeaderRows, 0, rows);
        properties->numberOfFooterRows = std::clamp(properties->numberOfFooterRows, 0, rows);
        properties->numberOfHeaderColumns = std::clamp(properties->numberOfHeaderColumns, 0, columns);
        info->updateTable(frame->table(), properties.get());
    }
    ReLayOututVisiblePages();
}

}  // namespace tsr
