// Collecting a sheet's formats into the workbook's style list before a save: formats that look
// the same share one style, and each format's cookie points at its style so that a writer finds
// a cell's style without searching.
#include <map>
#include <string>
#include <utility>

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/Worksheet_StoredCells.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

template <typename Visit>
void ForEachDefault(MutableArray* list, Visit visit) {
    for (uint32_t i = 0; i < list->count(); ++i) {
        Object* slot = list->objectAtIndex(i);
        if (slot != Null::null()) visit(static_cast<CellFormat*>(slot));
    }
}

template <typename Visit>
void ForEachCell(Worksheet* sheet, Visit visit) {
    ForEachStoredCell(sheet, [&](uint32_t, uint32_t, Cell* cell) { visit(cell); });
}

bool SameText(const String* a, const String* b) {
    if (!a || !b) return a == b;
    return a->view() == b->view();
}

}  // namespace

void Worksheet::ResetFormatCookies() {
    m_pDefaultFormat->SetCookie(nullptr);
    ForEachDefault(m_pColDefaults_, [](CellFormat* format) { format->SetCookie(nullptr); });
    ForEachDefault(m_pRowDefaults_, [](CellFormat* format) { format->SetCookie(nullptr); });
    ForEachCell(this, [](Cell* cell) {
        if (CellFormat* format = cell->GetFormat()) format->SetCookie(nullptr);
    });
}

void Worksheet::SetupWorksheetStyles(WorkbookStyles* styles) {
    if (!styles) return;
    ResetFormatCookies();
    uint32_t counter = 1;
    // A style is chosen for a format and a base type, and a format has one cookie: cells sharing a
    // format but holding values of another base type than the cell that set the cookie take one
    // shared copy per base type, with a cookie of its own.
    std::map<std::pair<CellFormat*, int32_t>, Ref<CellFormat>> byBaseType;
    ForEachCell(this, [&](Cell* cell) {
        CellFormat* format = cell->GetFormat();
        if (!format) return;
        Ref<MutableArray> stack = MutableArray::create();
        WorksheetError error;
        const int32_t baseType = cell->GetBaseType(stack, &error);
        if (format->IsShared_() && format->GetCookie() &&
            static_cast<WorkbookStyle*>(format->GetCookie())->m_eType != baseType) {
            Ref<CellFormat>& copy = byBaseType[{format, baseType}];
            if (!copy) {
                copy = format->CopyForEdit_();
                copy->SetCookie(nullptr);
                copy->SetShared_();
            }
            cell->SetFormat(copy);
            format = copy.get();
        }
        SetupFormatStyle(styles, baseType, format, &counter);
    });
    ForEachDefault(m_pRowDefaults_, [&](CellFormat* format) { SetupFormatStyle(styles, 0, format, &counter); });
    ForEachDefault(m_pColDefaults_, [&](CellFormat* format) { SetupFormatStyle(styles, 0, format, &counter); });
    SetupFormatStyle(styles, 0, m_pDefaultFormat, &counter);
}

void Worksheet::SetRowColStyleName_(bool columns, uint32_t first, uint32_t count, String* name, int32_t builtIn) {
    if (!name) return;
    MutableArray* defaults = columns ? m_pColDefaults_.get() : m_pRowDefaults_.get();
    const uint32_t limit = columns ? kMaxCols : kMaxRows;
    for (uint32_t i = 0; i < count && first < limit && i < limit - first; ++i)
        if (Ref<CellFormat> format = GetOrCreateRowColFormat(defaults, first + i))
            format->SetStyleName_(Ref<String>(name), builtIn);
}

void Worksheet::SetupFormatStyle(WorkbookStyles* styles, int32_t baseType, CellFormat* format, uint32_t* counter) {
    if (!styles || !format || format->GetCookie()) return;
    WorkbookStyle* style = FindMatchingStyle(styles, baseType, format);
    if (!style) {
        uint32_t number = counter ? (*counter)++ : styles->GetCount() + 1;
        Ref<WorkbookStyle> created = make<WorkbookStyle>(String::fromUTF8("s" + std::to_string(number)));
        created->m_eType = baseType;
        created->m_pCellFormat = Ref<CellFormat>(format);
        styles->AddStyle(created);
        style = created.get();
    }
    format->SetCookie(style);
}

WorkbookStyle* Worksheet::FindMatchingStyle(WorkbookStyles* styles, int32_t baseType, CellFormat* format) {
    if (!styles) return nullptr;
    for (uint32_t i = 0; i < styles->GetCount(); ++i) {
        WorkbookStyle* style = styles->GetStyleAt(i);
        if (StyleMatchesFormat(style, baseType, format)) return style;
    }
    return nullptr;
}

// What a style record can tell apart. The locked flag, merge extents, widths and heights are not
// compared: formats differing only in those share a style.
bool Worksheet::StyleMatchesFormat(WorkbookStyle* style, int32_t baseType, CellFormat* f) {
    if (!style || !f || style->m_eType != baseType) return false;
    CellFormat* g = style->m_pCellFormat.get();
    if (!g) return false;
    if (g == f) return true;
    // A style record names one cell style.
    if (!SameText(g->GetStyleName_(), f->GetStyleName_()) || g->GetStyleBuiltIn_() != f->GetStyleBuiltIn_())
        return false;
    if (g->GetStackedText_() != f->GetStackedText_()) return false;
    // Formats that keep their file's number-format string are written with it, so only an equal
    // string lets two of them share a style.
    if (!SameText(g->GetFileXLSFormat_(), f->GetFileXLSFormat_())) return false;
    if (!f->GetFileXLSFormat_()) {
        if (g->GetDisplayType() != f->GetDisplayType() || g->GetDateFormatType() != f->GetDateFormatType() ||
            g->GetTimeFormatType() != f->GetTimeFormatType() || g->GetDecimalPlaces() != f->GetDecimalPlaces() ||
            g->GetThousandSeparator() != f->GetThousandSeparator() ||
            g->GetShowNegativeSymbol() != f->GetShowNegativeSymbol() ||
            g->GetBracketNegatives() != f->GetBracketNegatives() || g->GetRedNegatives() != f->GetRedNegatives() ||
            g->GetCurrencySymbolPosition() != f->GetCurrencySymbolPosition() ||
            g->GetShowPercentageSymbol() != f->GetShowPercentageSymbol() ||
            g->GetCurrencyCode() != f->GetCurrencyCode()) {
            return false;
        }
    }
    return RirizoReruzu::MatchStringNoCase(g->GetFontName(), f->GetFontName()) &&
           g->GetFontFamily_() == f->GetFontFamily_() && g->GetFontSize_() == f->GetFontSize_() &&
           g->GetCharset() == f->GetCharset() && g->GetBold() == f->GetBold() && g->GetItalic() == f->GetItalic() &&
           g->GetUnderlineStyle() == f->GetUnderlineStyle() && g->GetStrikethrough() == f->GetStrikethrough() &&
           g->GetTextColor_() == f->GetTextColor_() && g->GetBackgroundColor_() == f->GetBackgroundColor_() &&
           g->GetVAlign() == f->GetVAlign() && g->GetHAlign() == f->GetHAlign() &&
           g->GetBottomBorderStyle() == f->GetBottomBorderStyle() && g->GetTopBorderStyle() == f->GetTopBorderStyle() &&
           g->GetLeftBorderStyle() == f->GetLeftBorderStyle() && g->GetRightBorderStyle() == f->GetRightBorderStyle() &&
           g->GetBottomBorderColor_() == f->GetBottomBorderColor_() &&
           g->GetTopBorderColor_() == f->GetTopBorderColor_() && g->GetLeftBorderColor_() == f->GetLeftBorderColor_() &&
           g->GetRightBorderColor_() == f->GetRightBorderColor_() && g->GetWrap() == f->GetWrap();
}

}  // namespace tsr
