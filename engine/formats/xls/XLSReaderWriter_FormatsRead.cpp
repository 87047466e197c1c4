#include <cstdlib>
#include <string>

#include "engine/formats/xls/XFRecord.h"
#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Array.h"

namespace tsr::XLSReaderWriter {

namespace {

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A string of count characters whose option byte is at offset (BIFF8) or whose 8-bit characters
// start at offset (older versions). Only the characters that lie inside the body are taken.
Ref<String> ReadRecordString(const uint8_t* body, uint32_t length, uint32_t offset, uint32_t count, bool biff8) {
    std::u16string text;
    bool wide = false;
    if (biff8) {
        if (offset >= length) return String::create(text);
        const uint8_t options = body[offset++];
        wide = (options & 0x01) != 0;
        if (options & 0x08) offset += 2;  // run count; the runs follow the characters
        if (options & 0x04) offset += 4;  // phonetic size; the block follows the runs
    }
    const uint32_t width = wide ? 2 : 1;
    const uint32_t available = offset < length ? (length - offset) / width : 0;
    if (count > available) count = available;
    text.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = body + offset + i * width;
        text.push_back(wide ? static_cast<char16_t>(Word(p)) : static_cast<char16_t>(p[0]));
    }
    return String::create(text);
}

bool IsBiff8(const XLSInfo* info) { return info->GetBiffVersion() >= 0x0600; }

}  // namespace

// --- the globals records -------------------------------------------------------------------------

bool HandleFontRecord(XLSInfo* info, Workbook*, const uint8_t* body, uint32_t length) {
    if (!info || !body || length < 15) return true;
    Ref<FontRecord> font = make<FontRecord>();
    font->m_iFontSize = Word(body) / 20;
    const uint16_t options = Word(body + 2);
    font->m_bItalic = (options & 0x0002) != 0;
    font->m_bStrikethrough = (options & 0x0008) != 0;
    font->m_wColorIndex = Word(body + 4);
    font->m_bBold = Word(body + 6) >= 700;
    font->m_iUnderlineStyle = body[10];
    font->m_cbFamily = body[11];
    font->m_cbCharSet = body[12];
    font->m_psFontName_ = ReadRecordString(body, length, 15, body[14], IsBiff8(info));
    info->AddFontRecord(std::move(font));
    return true;
}

bool HandleFormat(XLSInfo* info, Workbook*, const uint8_t* body, uint32_t length) {
    if (!info || !body) return true;
    const bool biff8 = IsBiff8(info);
    if (length < (biff8 ? 5u : 3u)) return true;
    Ref<FormatRecord> format = make<FormatRecord>();
    format->m_wFormatIndexCode = Word(body);
    const uint32_t count = biff8 ? Word(body + 2) : body[2];
    format->m_psFormat = ReadRecordString(body, length, biff8 ? 4 : 3, count, biff8);
    std::vector<Ref<FormatRecord>>& table = info->m_pFormatTable;
    const uint16_t index = format->m_wFormatIndexCode;
    if (table.size() <= index) table.resize(size_t{index} + 1);
    table[index] = std::move(format);
    return true;
}

bool HandleXF(XLSInfo* info, Workbook*, uint8_t** body, uint32_t length) {
    if (!info || !body) return true;
    // XF indexes are 16-bit: records past that many can never be referred to.
    if (info->m_pXFTable.size() > 0xFFFF) return true;
    uint8_t* data = *body;
    *body = nullptr;
    const auto index = static_cast<uint32_t>(info->m_pXFTable.size());
    info->m_pXFTable.push_back(make<XFRecord>(index, data, data ? length : 0, IsBiff8(info)));
    return true;
}

bool HandleXFExt(XLSInfo* info, Workbook*, const uint8_t* body, uint32_t length) {
    if (!info || !body || length < 20) return true;
    Ref<XFExtRecord> record = make<XFExtRecord>();
    // A property cut short ends the list; the ones before it are kept.
    record->ReadFromData(body, length);
    info->m_pXFExtTable.push_back(std::move(record));
    return true;
}

// Named styles do not reach the model: cells carry complete XFs of their own.
bool HandleStyle(XLSInfo*, Workbook*, const uint8_t*, uint32_t) { return true; }
bool HandleBookExt(XLSInfo*, Workbook*, const uint8_t*, uint32_t) { return true; }
bool HandleTableStyles(XLSInfo*, Workbook*, const uint8_t*, uint32_t) { return true; }
bool HandleStyleExt(XLSInfo*, Workbook*, const uint8_t*, uint32_t) { return true; }

// --- colours of XFEXT records --------------------------------------------------------------------

bool GetXFExtRecordColor(const XFExtRecord* record, const XLSInfo* info, int32_t type, uint32_t* color) {
    if (!record) return false;
    const XFExtRecord::Property* property = record->FindProperty(type);
    // A colour property needs kind, tint and value; a shorter one says nothing.
    if (!property || property->size() < 12) return false;
    if (!color) return true;
    const uint8_t* p = property->data();
    const uint16_t kind = Word(p + 4);
    const auto tint = static_cast<int16_t>(Word(p + 6));
    const uint32_t value = static_cast<uint32_t>(Word(p + 8)) | (static_cast<uint32_t>(Word(p + 10)) << 16);
    switch (kind) {
        case 1:
            if (info) *color = info->GetColor(static_cast<uint16_t>(value & 0xFFFF));
            break;
        case 2:
            *color = (static_cast<uint32_t>(p[8]) << 24) | (static_cast<uint32_t>(p[9]) << 16) |
                     (static_cast<uint32_t>(p[10]) << 8) | 0xFF;
            break;
        case 3: *color = XFExtRecord::GetThemeColor(value, tint); break;
        default: break;  // automatic: the caller's preset, the sheet default, stands
    }
    return true;
}

bool GetXFExtRecordTextColor(const XFExtRecord* record, const XLSInfo* info, uint32_t* color) {
    return GetXFExtRecordColor(record, info, 13, color);
}

bool GetXFExtRecordForegroundColor(const XFExtRecord* record, const XLSInfo* info, uint32_t* color) {
    return GetXFExtRecordColor(record, info, 4, color);
}

// --- cells, rows and columns ---------------------------------------------------------------------

void SetupCellFromXFIndex(XLSInfo* info, Worksheet* sheet, uint32_t column, uint32_t row, uint16_t xfIndex) {
    if (!info || !sheet) return;
    const XFRecord* xf = info->FindXFRecordByIndex(xfIndex);
    if (!xf) return;
    const XFExtRecord* ext = xf->m_bHasXFExt ? info->FindXFExtRecord(xfIndex) : nullptr;
    const FontRecord* font = info->FindFontRecordByIndex(xf->m_wFontIndex);

    const uint32_t defaultText = sheet->GetDefaultTextColor_();
    const uint32_t defaultBackground = sheet->GetDefaultBackgroundColor_();
    const bool defaultBold = sheet->GetDefaultBold();
    const bool defaultItalic = sheet->GetDefaultItalic();
    const bool defaultUnderline = sheet->GetDefaultUnderline();
    const bool defaultStrikethrough = sheet->GetDefaultStrikethrough();
    const bool defaultWrap = sheet->GetDefaultWrap();

    if (font) {
        sheet->DoSetCellFontInfo(column, row, font->m_psFontName_, font->m_iFontSize, font->m_cbFamily,
                                 font->m_cbCharSet, true);
    }

    uint32_t text = defaultText;
    if (!GetXFExtRecordTextColor(ext, info, &text) && font) text = info->GetColor(font->m_wColorIndex);
    if (text != defaultText) sheet->DoSetCellTextColor(column, row, text, true);

    if (font) {
        if (font->m_bBold != defaultBold) sheet->DoSetCellBold(column, row, font->m_bBold, true);
        if (font->m_bItalic != defaultItalic) sheet->DoSetCellItalic(column, row, font->m_bItalic, true);
        if (font->m_bStrikethrough != defaultStrikethrough) {
            sheet->DoSetCellStrikethrough(column, row, font->m_bStrikethrough, true);
        }
        if (font->m_iUnderlineStyle != (defaultUnderline ? 1 : 0)) {
            sheet->DoSetCellUnderline(column, row, font->m_iUnderlineStyle != 0, true);
        }
    }

    if (xf->m_eFillPattern != 0) {
        uint32_t background = defaultBackground;
        if (!GetXFExtRecordForegroundColor(ext, info, &background)) background = info->GetColor(xf->m_wForgroundColor);
        if (background != defaultBackground) sheet->DoSetCellBackgroundColor(column, row, background, true);
    }

    if (xf->m_bWrap != defaultWrap) sheet->DoSetCellWrap(column, row, xf->m_bWrap, true);
    const int32_t vAlign = XLSInfo::GetVAlign(xf->m_wVAlignment);
    if (vAlign != sheet->GetDefaultVAlign()) sheet->DoSetCellVAlign(column, row, vAlign, true);
    const int32_t hAlign = XLSInfo::GetHAlign(xf->m_wHAlignment);
    if (hAlign != sheet->GetDefaultHAlign()) sheet->DoSetCellHAlign(column, row, hAlign, true);

    const int32_t left = XLSInfo::GetBorderStyle(xf->m_eLeftBorderStyle);
    const int32_t right = XLSInfo::GetBorderStyle(xf->m_eRightBorderStyle);
    const int32_t top = XLSInfo::GetBorderStyle(xf->m_eTopBorderStyle);
    const int32_t bottom = XLSInfo::GetBorderStyle(xf->m_eBottomBorderStyle);
    if (left != sheet->GetDefaultLeftBorderStyle()) sheet->DoSetCellLeftBorderStyle(column, row, left, true);
    if (right != sheet->GetDefaultRightBorderStyle()) sheet->DoSetCellRightBorderStyle(column, row, right, true);
    if (top != sheet->GetDefaultTopBorderStyle()) sheet->DoSetCellTopBorderStyle(column, row, top, true);
    if (bottom != sheet->GetDefaultBottomBorderStyle()) sheet->DoSetCellBottomBorderStyle(column, row, bottom, true);
    const uint32_t leftColor = info->GetColor(xf->m_wLeftBorderColor);
    const uint32_t rightColor = info->GetColor(xf->m_wRightBorderColor);
    const uint32_t topColor = info->GetColor(xf->m_wTopBorderColor);
    const uint32_t bottomColor = info->GetColor(xf->m_wBottomBorderColor);
    if (leftColor != sheet->GetDefaultLeftBorderColor_()) sheet->DoSetCellLeftBorderColor(column, row, leftColor, true);
    if (rightColor != sheet->GetDefaultRightBorderColor_()) {
        sheet->DoSetCellRightBorderColor(column, row, rightColor, true);
    }
    if (topColor != sheet->GetDefaultTopBorderColor_()) sheet->DoSetCellTopBorderColor(column, row, topColor, true);
    if (bottomColor != sheet->GetDefaultBottomBorderColor_()) {
        sheet->DoSetCellBottomBorderColor(column, row, bottomColor, true);
    }

    SetupCellNumberFormatFromIndex(info, sheet, column, row, xf->m_wFormatIndex);
}

namespace {

struct RowColNumberFormat {
    uint16_t index;
    int32_t display;
    int32_t decimals;
    bool thousands;
    bool red;
};

constexpr RowColNumberFormat kRowColNumberFormats[] = {
    {1, 1, 0, false, false},  {2, 1, 2, false, false},  {3, 1, 0, true, false},   {37, 1, 0, true, false},
    {4, 1, 2, true, false},   {39, 1, 2, true, false},  {38, 1, 0, true, true},    {40, 1, 2, true, true},
    {9, 3, 0, false, false},  {10, 3, 2, false, false}, {11, 8, 2, false, false},  {48, 8, 1, false, false},
};

}  // namespace

void SetupRowColFromXFIndex(XLSInfo* info, Worksheet* sheet, uint32_t first, uint32_t count, bool columns,
                            uint16_t xfIndex) {
    if (!info || !sheet || count == 0) return;
    const XFRecord* xf = info->FindXFRecordByIndex(xfIndex);
    if (!xf) return;
    // The setters refuse a run that leaves the sheet; cut it to the sheet instead.
    const uint32_t limit = columns ? Worksheet::kMaxCols : Worksheet::kMaxRows;
    if (first >= limit) return;
    if (count > limit - first) count = limit - first;

    auto set = [&](auto rowsSetter, auto colsSetter, auto value) {
        if (columns) {
            (sheet->*colsSetter)(first, count, value, true);
        } else {
            (sheet->*rowsSetter)(first, count, value, true);
        }
    };

    if (xf->m_eFillPattern != 0) {
        const uint32_t background = info->GetColor(xf->m_wForgroundColor);
        if (background != sheet->GetDefaultBackgroundColor_()) {
            set(&Worksheet::DoSetRowsBackgroundColor, &Worksheet::DoSetColsBackgroundColor, background);
        }
    }

    const uint16_t index = xf->m_wFormatIndex;
    for (const RowColNumberFormat& f : kRowColNumberFormats) {
        if (f.index != index) continue;
        set(&Worksheet::DoSetRowsDisplayType, &Worksheet::DoSetColsDisplayType, f.display);
        set(&Worksheet::DoSetRowsDecimalPlaces, &Worksheet::DoSetColsDecimalPlaces, f.decimals);
        set(&Worksheet::DoSetRowsThousandSeparator, &Worksheet::DoSetColsThousandSeparator, f.thousands);
        set(&Worksheet::DoSetRowsRedNegatives, &Worksheet::DoSetColsRedNegatives, f.red);
        set(&Worksheet::DoSetRowsCurrencyCode, &Worksheet::DoSetColsCurrencyCode, uint32_t{1002});
        set(&Worksheet::DoSetRowsShowNegativeSymbol, &Worksheet::DoSetColsShowNegativeSymbol, true);
        set(&Worksheet::DoSetRowsBracketNegatives, &Worksheet::DoSetColsBracketNegatives, false);
        return;
    }
    if (index == 49) {
        set(&Worksheet::DoSetRowsDisplayType, &Worksheet::DoSetColsDisplayType, int32_t{7});
        return;
    }
    Ref<String> format;
    if (const FormatRecord* record = info->FindFormatRecordByIndex(index)) format = record->m_psFormat;
    // Formats without settings of their own keep their built-in string, so that they are written back.
    if (!format && (index == 12 || index == 13 || index == 45 || index == 47)) {
        format = Ref<String>(GetStandardFormat(index));
    }
    if (!format) return;
    MutableArray* defaults = columns ? sheet->GetColDefaults_() : sheet->GetRowDefaults_();
    for (uint32_t i = 0; i < count; ++i) {
        if (Ref<CellFormat> target = sheet->GetOrCreateRowColFormat(defaults, first + i)) target->SetXLSFormat_(format);
    }
}

}  // namespace tsr::XLSReaderWriter
