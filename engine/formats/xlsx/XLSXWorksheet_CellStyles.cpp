// One formatting property of one cell of a worksheet part. The cell's formatting is the index of a
// cell xf; an xf, font or border that other cells may share is never edited. The cell is pointed
// at the first xf that has the value asked for and matches its current xf in everything else,
// and only when there is none are a copy of the xf (and of its font or border) appended. An index
// that lies outside its list reads as no style at all.
#include <cstdint>
#include <map>
#include <tuple>

#include "engine/formats/xlsx/XLSXCell.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/foundation/ObjectRef.h"

namespace tsr {

namespace {

using XLSXHelper::kNoIndex;

// Masks of XLSXXfStyle::Match: every compared setting but the one a setter changes.
constexpr uint32_t kCellStyleHorizontalMask = 0x1BFFF;
constexpr uint32_t kCellStyleVerticalMask = 0x17FFF;
constexpr uint32_t kCellStyleWrapMask = 0xFFFF;
constexpr uint32_t kCellStyleBorderXfMask = 0x1FFFE;
constexpr uint32_t kCellStyleFontXfMask = 0x1FFFB;
// Every bit of the five sides of XLSXBorderStyle::Match.
constexpr uint32_t kCellStyleAllBorderBits = 0x3FFFFFFF;
// Masks of XLSXFontStyle::Match: every setting but bold, italic or underline.
constexpr uint32_t kCellStyleBoldMask = 0x3E;
constexpr uint32_t kCellStyleItalicMask = 0x3D;
constexpr uint32_t kCellStyleUnderlineMask = 0x3B;

XLSXStyles* cellStylesPartOf(XLSXWorksheet* worksheet) {
    XLSXDocument* package = worksheet->m_pXLSXWorkbook ? worksheet->m_pXLSXWorkbook->m_pXLSXDocument : nullptr;
    return package ? dynamic_cast<XLSXStyles*>(package->m_pStyles.get()) : nullptr;
}

// The cell's xf, or null for an index past cellXfs. A cell, row and column that name no xf show
// the first one, as every reader draws them: were they matched against a fresh entry instead,
// which no stored xf equals (a stored xf names font 0, a fresh one none), each such cell would
// append an xf and a font or border of its own, and a sheet formatted whole would grow its tables
// by a format per cell.
XLSXXfStyle* cellStyleCurrentXf(XLSXWorksheet* worksheet, uint32_t column, uint32_t row) {
    const uint32_t index = worksheet->GetCellStyleIndex(column, row);
    return worksheet->m_pXLSXWorkbook->GetXLSXXfStyle(index != kNoIndex ? index : 0);
}

// The choices the styles part keeps, emptied first when a list changed since they were made.
std::map<std::tuple<uint32_t, uint32_t, uint32_t, int32_t>, uint32_t>& cellStyleChoicesOf(XLSXStyles* styles) {
    XLSXStyles::CellStyleChoices& choices = styles->m_cellStyleChoices;
    MutableArray* lists[] = {styles->GetXLSXfStyles(), styles->GetXLSFontStyles(), styles->GetXLSBorderStyles()};
    bool same = true;
    for (size_t i = 0; i < 3; ++i)
        same = same && choices.lists[i] == lists[i] && choices.counts[i] == lists[i]->count();
    if (!same) {
        choices.found.clear();
        for (size_t i = 0; i < 3; ++i) {
            choices.lists[i] = lists[i];
            choices.counts[i] = lists[i]->count();
        }
    }
    return choices.found;
}

// Kinds of setting in the choices' keys.
enum : uint32_t { kCellStyleChoiceXf = 1, kCellStyleChoiceBorder = 2, kCellStyleChoiceFont = 3 };

uint32_t cellStyleIndexIn(MutableArray* list, const Object* entry) {
    const uint32_t index = list && entry ? list->indexOfObjectIdenticalTo(entry) : kNoIndex;
    return index < (list ? list->count() : 0) ? index : kNoIndex;
}

// The copy of an xf a setter appends carries its ids; its alignment is carried here as well (what
// the cell showed is kept, and the copy matches the next cell with the same xf, instead of every
// such cell appending a copy of its own). Settings at their defaults are left unwritten.
XLSXXfStyle* cellStyleCopyXf(XLSXWorksheet* worksheet, XLSXXfStyle* current) {
    XLSXXfStyle* added = worksheet->m_pXLSXWorkbook->CopyXLSXXfStyle(current);
    if (!added || !current) return added;
    if (current->GetHorizontalAlignment() != kXLSXHorizontalGeneral)
        added->SetHorizontalAlignment(current->GetHorizontalAlignment());
    if (current->GetVerticalAlignment() != kXLSXVerticalBottom)
        added->SetVerticalAlignment(current->GetVerticalAlignment());
    if (current->GetWrapText()) added->SetWrapText(true);
    return added;
}

// --- settings of the xf itself ----------------------------------------------------------------

struct CellStyleXfSetting {
    uint32_t mask;
    int32_t (*get)(XLSXXfStyle*);
    void (*set)(XLSXXfStyle*, int32_t);
};

void cellStyleSetXfSetting(XLSXWorksheet* worksheet, uint32_t column, uint32_t row, const CellStyleXfSetting& setting,
                           int32_t value) {
    XLSXStyles* styles = cellStylesPartOf(worksheet);
    if (!styles) return;
    XLSXXfStyle* current = cellStyleCurrentXf(worksheet, column, row);
    if ((current ? setting.get(current) : 0) == value) return;
    MutableArray* list = styles->GetXLSXfStyles();
    const uint32_t currentIndex = cellStyleIndexIn(list, current);
    auto& choices = cellStyleChoicesOf(styles);
    const auto key = std::make_tuple(uint32_t(kCellStyleChoiceXf), setting.mask, currentIndex, value);
    if (currentIndex != kNoIndex) {
        if (auto known = choices.find(key); known != choices.end()) {
            worksheet->SetCellStyleIndex(column, row, known->second);
            return;
        }
    }
    uint32_t found = kNoIndex;
    for (uint32_t i = 0; i < list->count() && found == kNoIndex; ++i) {
        auto* candidate = static_cast<XLSXXfStyle*>(list->objectAtIndex(i));
        if (candidate != current && candidate->Match(current, setting.mask) && setting.get(candidate) == value)
            found = i;
    }
    if (found == kNoIndex) {
        // Protection and the other alignment settings (indent, rotation …) are not carried.
        XLSXXfStyle* added = cellStyleCopyXf(worksheet, current);
        if (!added) return;
        setting.set(added, value);
        found = cellStyleIndexIn(list, added);
    } else if (currentIndex != kNoIndex) {
        choices.emplace(key, found);
    }
    if (found != kNoIndex) worksheet->SetCellStyleIndex(column, row, found);
}

// --- settings of the font or border an xf names ---------------------------------------------------

// A font or a border as an xf names it.
template <typename Part>
struct CellStylePartKind {
    uint32_t xfMask;
    int32_t (XLSXXfStyle::*getId)();
    void (XLSXXfStyle::*setId)(int32_t);
    Part* (XLSXWorkbook::*entry)(uint32_t) const;
    Part* (XLSXWorkbook::*copy)(Part*) const;
    MutableArray* (XLSXStyles::*list)();
};

const CellStylePartKind<XLSXBorderStyle> kCellStyleBorderKind{kCellStyleBorderXfMask,
                                                              &XLSXXfStyle::GetBorderId,
                                                              &XLSXXfStyle::SetBorderId,
                                                              &XLSXWorkbook::GetXLSXBorderStyle,
                                                              &XLSXWorkbook::CopyXLSXBorderStyle,
                                                              &XLSXStyles::GetXLSBorderStyles};
const CellStylePartKind<XLSXFontStyle> kCellStyleFontKind{kCellStyleFontXfMask,
                                                          &XLSXXfStyle::GetFontId,
                                                          &XLSXXfStyle::SetFontId,
                                                          &XLSXWorkbook::GetXLSXFontStyle,
                                                          &XLSXWorkbook::CopyXLSXFontStyle,
                                                          &XLSXStyles::GetXLSFontStyles};

// What a setter of a part setting asks for: the part's mask without that setting, how to read and
// write the setting, and the value.
template <typename Part>
struct CellStylePartRequest {
    uint32_t partMask;
    int32_t (*get)(Part*, uint32_t side);
    void (*set)(Part*, uint32_t side, int32_t value);
    uint32_t side;
    int32_t value;
};

template <typename Part>
uint32_t cellStylePartId(const CellStylePartKind<Part>& kind, XLSXXfStyle* xf) {
    return xf ? uint32_t((xf->*kind.getId)()) : kNoIndex;
}

template <typename Part>
Part* cellStylePartEntry(XLSXWorksheet* worksheet, const CellStylePartKind<Part>& kind, uint32_t id) {
    return id != kNoIndex ? (worksheet->m_pXLSXWorkbook->*kind.entry)(id) : nullptr;
}

// The first xf other than the current one that matches it but for the part, names another part
// than the current one, whose part matches the current part but for the setting, and whose part
// has the value asked for; kNoIndex for none.
template <typename Part>
uint32_t cellStyleFindXfWithPart(XLSXWorksheet* worksheet, const CellStylePartKind<Part>& kind, XLSXXfStyle* current,
                                 Part* currentPart, const CellStylePartRequest<Part>& request) {
    const uint32_t currentId = cellStylePartId(kind, current);
    MutableArray* list = cellStylesPartOf(worksheet)->GetXLSXfStyles();
    for (uint32_t i = 0; i < list->count(); ++i) {
        auto* candidate = static_cast<XLSXXfStyle*>(list->objectAtIndex(i));
        if (candidate == current || !candidate->Match(current, kind.xfMask)) continue;
        const uint32_t id = cellStylePartId(kind, candidate);
        if (id == currentId) continue;
        Part* part = cellStylePartEntry(worksheet, kind, id);
        // Without a part of its own the candidate is compared the other way round; with no part
        // on either side there is nothing to match.
        const bool matches = part          ? part->Match(currentPart, request.partMask)
                             : currentPart ? currentPart->Match(nullptr, request.partMask)
                                           : false;
        if (matches && (part ? request.get(part, request.side) : 0) == request.value) return i;
    }
    return kNoIndex;
}

// Appends a copy of the part and a copy of the xf naming it; the new part goes into the holder
// and the new xf's index is answered (kNoIndex when the package has no styles part).
template <typename Part>
uint32_t cellStyleCreatePartIndex(XLSXWorksheet* worksheet, const CellStylePartKind<Part>& kind, ObjectRef* newPart,
                                  XLSXXfStyle* xf, Part* part) {
    XLSXStyles* styles = cellStylesPartOf(worksheet);
    Part* added = styles ? (worksheet->m_pXLSXWorkbook->*kind.copy)(part) : nullptr;
    XLSXXfStyle* addedXf = added ? cellStyleCopyXf(worksheet, xf) : nullptr;
    if (!addedXf) return kNoIndex;
    (addedXf->*kind.setId)(int32_t(cellStyleIndexIn((styles->*kind.list)(), added)));
    if (newPart) newPart->SetRef(Ref<Object>(added));
    return cellStyleIndexIn(styles->GetXLSXfStyles(), addedXf);
}

// The cell takes the xf given, or, for kNoIndex, a new copy of its xf naming a new copy of its
// part; that new part is answered (null when an xf was given) so that the setting can be made on
// it.
template <typename Part>
Part* cellStyleSetPartIndex(XLSXWorksheet* worksheet, const CellStylePartKind<Part>& kind, uint32_t column,
                            uint32_t row, uint32_t index, XLSXXfStyle* xf, Part* part) {
    ObjectRef added;
    if (index == kNoIndex) index = cellStyleCreatePartIndex(worksheet, kind, &added, xf, part);
    if (index == kNoIndex) return nullptr;
    worksheet->SetCellStyleIndex(column, row, index);
    return dynamic_cast<Part*>(added.Object());
}

template <typename Part>
void cellStyleSetPartSetting(XLSXWorksheet* worksheet, const CellStylePartKind<Part>& kind, uint32_t choiceKind,
                             uint32_t column, uint32_t row, const CellStylePartRequest<Part>& request,
                             Part* (XLSXWorksheet::*setIndex)(uint32_t, uint32_t, uint32_t, XLSXXfStyle*, Part*)) {
    XLSXStyles* styles = cellStylesPartOf(worksheet);
    if (!styles) return;
    XLSXXfStyle* current = cellStyleCurrentXf(worksheet, column, row);
    Part* currentPart = cellStylePartEntry(worksheet, kind, cellStylePartId(kind, current));
    if ((currentPart ? request.get(currentPart, request.side) : 0) == request.value) return;
    const uint32_t currentIndex = cellStyleIndexIn(styles->GetXLSXfStyles(), current);
    auto& choices = cellStyleChoicesOf(styles);
    // The side is part of the mask: each side's setter leaves out its own bits.
    const auto key = std::make_tuple(choiceKind, request.partMask, currentIndex, request.value);
    uint32_t found = kNoIndex;
    if (auto known = currentIndex != kNoIndex ? choices.find(key) : choices.end(); known != choices.end())
        found = known->second;
    else if ((found = cellStyleFindXfWithPart(worksheet, kind, current, currentPart, request)) != kNoIndex &&
             currentIndex != kNoIndex)
        choices.emplace(key, found);
    if (Part* added = (worksheet->*setIndex)(column, row, found, current, currentPart))
        request.set(added, request.side, request.value);
}

int32_t cellStyleBorderSide(XLSXBorderStyle* border, uint32_t side) {
    XLSXBorderSettings* settings = border->GetBorderSettings(side);
    return settings ? int32_t(settings->GetStyle()) : 0;
}

void cellStyleSetBorderSide(XLSXBorderStyle* border, uint32_t side, int32_t style) {
    if (XLSXBorderSettings* settings = border->GetBorderSettings(side)) settings->SetStyle(uint32_t(style));
}

void cellStyleSetFontFlag(XLSXWorksheet* worksheet, uint32_t column, uint32_t row, uint32_t mask,
                          int32_t (*get)(XLSXFontStyle*, uint32_t), void (*set)(XLSXFontStyle*, uint32_t, int32_t),
                          int32_t value) {
    cellStyleSetPartSetting<XLSXFontStyle>(worksheet, kCellStyleFontKind, kCellStyleChoiceFont, column, row,
                                           {mask, get, set, 0, value}, &XLSXWorksheet::SetCellFontStyleIndex);
}

}  // namespace

uint32_t XLSXWorksheet::GetCellStyleIndex(uint32_t column, uint32_t row) {
    if (XLSXRow* wrapper = GetXLSXRow(row)) {
        XLSXCell* cell = wrapper->GetXLSXCell(column);
        const uint32_t cellIndex = cell ? cell->GetStyleIndex() : kNoIndex;
        if (cellIndex != kNoIndex) return cellIndex;
        const uint32_t rowIndex = wrapper->GetStyleIndex();
        if (rowIndex != kNoIndex) return rowIndex;
    }
    XLSXCol* col = GetXLSXCol(column);
    return col ? col->GetStyleIndex() : kNoIndex;
}

void XLSXWorksheet::SetCellStyleIndex(uint32_t column, uint32_t row, uint32_t index) {
    XLSXRow* wrapper = GetOrCreateXLSXRow(row);
    XLSXCell* cell = wrapper ? wrapper->GetOrCreateXLSXCell(column) : nullptr;
    if (cell) cell->SetStyleIndex(index);
}

void XLSXWorksheet::SetCellHorizontalAlignment(uint32_t column, uint32_t row, uint32_t alignment) {
    cellStyleSetXfSetting(
        this, column, row,
        {kCellStyleHorizontalMask, [](XLSXXfStyle* xf) { return int32_t(xf->GetHorizontalAlignment()); },
         [](XLSXXfStyle* xf, int32_t v) { xf->SetHorizontalAlignment(uint32_t(v)); }},
        int32_t(alignment));
}

void XLSXWorksheet::SetCellVerticalAlignment(uint32_t column, uint32_t row, uint32_t alignment) {
    cellStyleSetXfSetting(this, column, row,
                          {kCellStyleVerticalMask, [](XLSXXfStyle* xf) { return int32_t(xf->GetVerticalAlignment()); },
                           [](XLSXXfStyle* xf, int32_t v) { xf->SetVerticalAlignment(uint32_t(v)); }},
                          int32_t(alignment));
}

void XLSXWorksheet::SetCellWrap(uint32_t column, uint32_t row, bool wrap) {
    cellStyleSetXfSetting(this, column, row,
                          {kCellStyleWrapMask, [](XLSXXfStyle* xf) { return int32_t(xf->GetWrapText()); },
                           [](XLSXXfStyle* xf, int32_t v) { xf->SetWrapText(v != 0); }},
                          wrap ? 1 : 0);
}

uint32_t XLSXWorksheet::GetBorderMatchMaskStyle(uint32_t side) {
    switch (side) {
        case XLSXBorderStyle::kSideLeft: return 0x1;
        case XLSXBorderStyle::kSideRight: return 0x40;
        case XLSXBorderStyle::kSideBottom: return 0x40000;
        default: return 0x1000;
    }
}

void XLSXWorksheet::SetCellBorderStyle(uint32_t column, uint32_t row, uint32_t side, uint32_t style) {
    const CellStylePartRequest<XLSXBorderStyle> request{kCellStyleAllBorderBits ^ GetBorderMatchMaskStyle(side),
                                                        cellStyleBorderSide, cellStyleSetBorderSide, side,
                                                        int32_t(style)};
    cellStyleSetPartSetting(this, kCellStyleBorderKind, kCellStyleChoiceBorder, column, row, request,
                            &XLSXWorksheet::SetCellBorderStyleIndex);
}

void XLSXWorksheet::SetCellTopBorderStyle(uint32_t column, uint32_t row, uint32_t style) {
    SetCellBorderStyle(column, row, 0, style);
}
void XLSXWorksheet::SetCellLeftBorderStyle(uint32_t column, uint32_t row, uint32_t style) {
    SetCellBorderStyle(column, row, XLSXBorderStyle::kSideLeft, style);
}
void XLSXWorksheet::SetCellBottomBorderStyle(uint32_t column, uint32_t row, uint32_t style) {
    SetCellBorderStyle(column, row, XLSXBorderStyle::kSideBottom, style);
}
void XLSXWorksheet::SetCellRightBorderStyle(uint32_t column, uint32_t row, uint32_t style) {
    SetCellBorderStyle(column, row, XLSXBorderStyle::kSideRight, style);
}

XLSXBorderStyle* XLSXWorksheet::SetCellBorderStyleIndex(uint32_t column, uint32_t row, uint32_t index, XLSXXfStyle* xf,
                                                        XLSXBorderStyle* border) {
    return cellStyleSetPartIndex(this, kCellStyleBorderKind, column, row, index, xf, border);
}

uint32_t XLSXWorksheet::CreateBorderStyleIndex(ObjectRef* newBorder, XLSXXfStyle* xf, XLSXBorderStyle* border) {
    return cellStyleCreatePartIndex(this, kCellStyleBorderKind, newBorder, xf, border);
}

void XLSXWorksheet::SetCellBold(uint32_t column, uint32_t row, bool bold) {
    cellStyleSetFontFlag(
        this, column, row, kCellStyleBoldMask, [](XLSXFontStyle* font, uint32_t) { return int32_t(font->GetBold()); },
        [](XLSXFontStyle* font, uint32_t, int32_t v) { font->SetBold(v != 0); }, bold ? 1 : 0);
}

void XLSXWorksheet::SetCellItalic(uint32_t column, uint32_t row, bool italic) {
    cellStyleSetFontFlag(
        this, column, row, kCellStyleItalicMask,
        [](XLSXFontStyle* font, uint32_t) { return int32_t(font->GetItalic()); },
        [](XLSXFontStyle* font, uint32_t, int32_t v) { font->SetItalic(v != 0); }, italic ? 1 : 0);
}

void XLSXWorksheet::SetCellUnderline(uint32_t column, uint32_t row, int8_t underline) {
    // The code is compared by its low byte, as the flag that asks for it is one byte.
    cellStyleSetFontFlag(
        this, column, row, kCellStyleUnderlineMask,
        [](XLSXFontStyle* font, uint32_t) { return int32_t(int8_t(font->GetUnderline() & 0xFF)); },
        [](XLSXFontStyle* font, uint32_t, int32_t v) { font->SetUnderline(uint8_t(v)); }, underline);
}

XLSXFontStyle* XLSXWorksheet::SetCellFontStyleIndex(uint32_t column, uint32_t row, uint32_t index, XLSXXfStyle* xf,
                                                    XLSXFontStyle* font) {
    return cellStyleSetPartIndex(this, kCellStyleFontKind, column, row, index, xf, font);
}

}  // namespace tsr
