#include <cstdlib>
#include <string>
#include <vector>

#include "engine/formats/xls/XFRecord.h"
#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSRichStringHeader.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Array.h"

namespace tsr::XLSReaderWriter {

namespace {

// A string of count characters whose option byte is at offset (BIFF8) or whose 8-bit characters
// start at offset (older versions). Only the characters that lie inside the body are taken.
Ref<String> ReadRecordString(const uint8_t* body, uint32_t length, uint32_t offset, uint32_t count, bool biff8) {
    std::u16string text;
    LittleEndianReader record(body, length, offset);
    uint8_t options = 0;
    if (biff8) {
        if (!record.ReadByte(&options)) return String::create(text);
        // The runs and the phonetic block follow the characters; only their sizes come first.
        if (!record.Skip(XLSRichStringHeader::FieldsLength(options))) return String::create(text);
    }
    const bool wide = (options & XLSRichStringHeader::kWideCharacters) != 0;
    record.ReadCharacters(std::min(count, record.GetRemaining() / (wide ? 2 : 1)), wide, &text);
    return String::create(text);
}

bool IsBiff8(const XLSInfo* info) { return info->GetBiffVersion() >= kXLSBiff8Version; }

// A formatting record changes what an XF gives a cell.
void ForgetXFCellFormats(XLSInfo* info);

}  // namespace

// --- the globals records -------------------------------------------------------------------------

bool HandleFontRecord(XLSInfo* info, Workbook*, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!info || !record.Has(15)) return true;
    ForgetXFCellFormats(info);
    Ref<FontRecord> font = make<FontRecord>();
    font->m_iFontSize = record.WordAt(0) / 20;
    const uint16_t options = record.WordAt(2);
    font->m_bItalic = (options & 0x0002) != 0;
    font->m_bStrikethrough = (options & 0x0008) != 0;
    font->m_wColorIndex = record.WordAt(4);
    font->m_bBold = record.WordAt(6) >= 700;
    font->m_iUnderlineStyle = record.ByteAt(10);
    font->m_cbFamily = record.ByteAt(11);
    font->m_cbCharSet = record.ByteAt(12);
    font->m_psFontName_ = ReadRecordString(body, length, 15, record.ByteAt(14), IsBiff8(info));
    info->AddFontRecord(std::move(font));
    return true;
}

bool HandleFormat(XLSInfo* info, Workbook*, const uint8_t* body, uint32_t length) {
    if (!info || !body) return true;
    ForgetXFCellFormats(info);
    const bool biff8 = IsBiff8(info);
    const LittleEndianReader record(body, length);
    if (!record.Has(biff8 ? 5u : 3u)) return true;
    Ref<FormatRecord> format = make<FormatRecord>();
    format->m_wFormatIndexCode = record.WordAt(0);
    const uint32_t count = biff8 ? record.WordAt(2) : record.ByteAt(2);
    format->m_psFormat = ReadRecordString(body, length, biff8 ? 4 : 3, count, biff8);
    std::vector<Ref<FormatRecord>>& table = info->m_formats.m_pFormatTable;
    const uint16_t index = format->m_wFormatIndexCode;
    if (table.size() <= index) table.resize(size_t{index} + 1);
    table[index] = std::move(format);
    return true;
}

bool HandleXF(XLSInfo* info, Workbook*, uint8_t** body, uint32_t length) {
    if (!info || !body) return true;
    ForgetXFCellFormats(info);
    // XF indexes are 16-bit: records past that many can never be referred to.
    if (info->m_formats.m_pXFTable.size() > 0xFFFF) return true;
    uint8_t* data = *body;
    *body = nullptr;
    const auto index = static_cast<uint32_t>(info->m_formats.m_pXFTable.size());
    info->m_formats.m_pXFTable.push_back(make<XFRecord>(index, data, data ? length : 0, IsBiff8(info)));
    return true;
}

bool HandleXFExt(XLSInfo* info, Workbook*, const uint8_t* body, uint32_t length) {
    if (!info || !body || length < 20) return true;
    ForgetXFCellFormats(info);
    Ref<XFExtRecord> record = make<XFExtRecord>();
    // A property cut short ends the list; the ones before it are kept.
    record->ReadFromData(body, length);
    info->m_formats.m_pXFExtTable.push_back(std::move(record));
    return true;
}

// Cells carry complete XFs of their own; a named style gives its cells only its name, which a
// save writes again. The Normal style and the outline levels' styles name none.
bool HandleStyle(XLSInfo* info, Workbook*, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!info || !record.Has(4)) return true;
    ForgetXFCellFormats(info);
    const uint16_t head = record.WordAt(0);
    const auto xfIndex = static_cast<uint16_t>(head & 0x0FFF);
    info->m_formats.m_iLastStyleXF = -1;
    info->m_formats.m_bLastStyleNormal = (head & 0x8000) != 0 && record.ByteAt(2) == 0;
    XLSCellStyle style;
    style.xfIndex = xfIndex;
    if ((head & 0x8000) != 0) {
        style.builtIn = record.ByteAt(2);
        style.name = GetBuiltInCellStyleName(style.builtIn);
        if (style.builtIn == 0 || !style.name) return true;
    } else {
        const bool biff8 = IsBiff8(info);
        const uint32_t count = biff8 ? record.WordAt(2) : record.ByteAt(2);
        style.name = ReadRecordString(body, length, biff8 ? 4 : 3, count, biff8);
        if (style.name->empty() || style.name->view() == u"Normal") return true;
    }
    info->m_formats.m_iLastStyleXF = xfIndex;
    info->m_formats.m_cellStyles[xfIndex] = std::move(style);
    return true;
}

bool HandleBookExt(XLSInfo*, Workbook*, const uint8_t*, uint32_t) { return true; }
bool HandleTableStyles(XLSInfo*, Workbook*, const uint8_t*, uint32_t) { return true; }

// The STYLE record before it is of a built-in style: its name in the file and, where the STYLE
// record gave only a name (as for the styles added after the format's first built-in ten), its
// number. The body is a 12-byte future-record head, the flags (bit 0: built-in), the category,
// the built-in number and level, and a counted string of wide characters.
bool HandleStyleExt(XLSInfo* info, Workbook*, const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!info || !record.Has(18) || (record.ByteAt(12) & 0x01) == 0) return true;
    const int32_t builtIn = record.ByteAt(14);
    std::u16string name;
    LittleEndianReader text(body, length, 18);
    text.ReadCharacters(std::min<uint32_t>(record.WordAt(16), text.GetRemaining() / 2), true, &name);
    // Normal names no cell: its own name is the workbook's.
    if (builtIn == 0 && info->m_formats.m_bLastStyleNormal) {
        if (!name.empty() && name != u"Normal") info->m_formats.m_normalStyleName = String::create(name);
        return true;
    }
    if (info->m_formats.m_iLastStyleXF < 0) return true;
    const auto found = info->m_formats.m_cellStyles.find(static_cast<uint16_t>(info->m_formats.m_iLastStyleXF));
    if (found == info->m_formats.m_cellStyles.end()) return true;
    ForgetXFCellFormats(info);
    // Normal and the outline levels' styles name no cell.
    if (builtIn == 0 || builtIn == 1 || builtIn == 2) {
        info->m_formats.m_cellStyles.erase(found);
        return true;
    }
    if (builtIn <= kLastBuiltInCellStyle) found->second.builtIn = builtIn;
    if (!name.empty()) found->second.name = String::create(name);
    return true;
}

// --- colours of XFEXT records --------------------------------------------------------------------

bool GetXFExtRecordColor(const XFExtRecord* record, const XLSInfo* info, int32_t type, uint32_t* color) {
    if (!record) return false;
    const XFExtRecord::Property* property = record->FindProperty(type);
    // A colour property needs kind, tint and value; a shorter one says nothing.
    if (!property || property->size() < 12) return false;
    if (!color) return true;
    const LittleEndianReader fields(*property);
    const uint16_t kind = fields.WordAt(4);
    const auto tint = static_cast<int16_t>(fields.WordAt(6));
    const uint32_t value = fields.DWordAt(8);
    switch (kind) {
        case 1:
            if (info) *color = info->GetColor(static_cast<uint16_t>(value & 0xFFFF));
            break;
        case 2:
            *color = (static_cast<uint32_t>(fields.ByteAt(8)) << 24) | (static_cast<uint32_t>(fields.ByteAt(9)) << 16) |
                     (static_cast<uint32_t>(fields.ByteAt(10)) << 8) | 0xFF;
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

namespace {

// One format property as a cell setter writes it: at the cell itself (offset 0, 0) or, for a
// border, at the neighbour that holds the same line.
struct PropertyWrite {
    enum class Kind { Int, UInt, Bool, Text };
    int8_t dc = 0;
    int8_t dr = 0;
    int32_t property = 0;
    Kind kind = Kind::Int;
    int32_t i = 0;
    uint32_t u = 0;
    bool b = false;
    Ref<String> text;

    bool own() const { return dc == 0 && dr == 0; }
    const void* buffer() const {
        switch (kind) {
            case Kind::Int: return &i;
            case Kind::UInt: return &u;
            case Kind::Bool: return &b;
            case Kind::Text: return text.get();
        }
        return nullptr;
    }
};

// What an XF gives a cell on one sheet: the property writes in the order the setters make them,
// and the number-format string left pending, if any.
struct XFCellFormat {
    bool made = false;
    bool ownWrites = false;
    std::vector<PropertyWrite> writes;
    Ref<String> pending;
    // The XF stacks its text (rotation 255): not one of the cell setters, set on the format itself.
    bool stacked = false;
    // The named style of the XF's parent, null for Normal.
    Ref<String> styleName;
    int32_t styleBuiltIn = -1;
    // A fresh format with the cell's own writes and the pending string, for every cell that has
    // no format yet: they all share it.
    Ref<CellFormat> shared;
    // The blank cell with the shared format that every blank of this XF on the sheet stands for.
    Ref<Cell> blank;
    // A number cell comes with a format that holds only its display type (the value is stored
    // before its XF is applied): per such starting format, the shared result.
    struct Variant {
        Ref<CellFormat> start;
        Ref<CellFormat> shared;
    };
    std::vector<Variant> variants;

    // The shared format for a cell whose format is `start`, or null where it has no variant.
    CellFormat* SharedOver(CellFormat* start) {
        if (!shared || start->IsShared_() || start->GetXLSFormat_()) return nullptr;
        const int32_t display = start->GetDisplayType();
        for (const Variant& v : variants) {
            if (v.start->GetDisplayType() == display) return v.start->HasSameFields_(*start) ? v.shared.get() : nullptr;
        }
        Variant v;
        v.start = make<CellFormat>();
        v.start->SetDisplayType(display);
        if (!v.start->HasSameFields_(*start)) return nullptr;
        v.shared = make<CellFormat>();
        v.shared->SetDisplayType(display);
        Build(v.shared.get());
        variants.push_back(std::move(v));
        return variants.back().shared.get();
    }
    // The cell's own writes and the pending string on top of a format; it becomes shared.
    void Build(CellFormat* format) const {
        for (const PropertyWrite& write : writes) {
            if (write.own()) format->SetFormatValue(write.buffer(), write.property);
        }
        if (pending) format->SetXLSFormat_(pending);
        if (stacked) format->SetStackedText_(true);
        if (styleName) format->SetStyleName_(styleName, styleBuiltIn);
        format->SetShared_();
    }
};

class XFWrites {
public:
    explicit XFWrites(std::vector<PropertyWrite>& writes) : m_writes(writes) {}
    void Int(int32_t property, int32_t value, int8_t dc = 0, int8_t dr = 0) {
        PropertyWrite& w = Add(property, dc, dr, PropertyWrite::Kind::Int);
        w.i = value;
    }
    void UInt(int32_t property, uint32_t value, int8_t dc = 0, int8_t dr = 0) {
        PropertyWrite& w = Add(property, dc, dr, PropertyWrite::Kind::UInt);
        w.u = value;
    }
    void Bool(int32_t property, bool value) { Add(property, 0, 0, PropertyWrite::Kind::Bool).b = value; }
    void Text(int32_t property, Ref<String> value) {
        Add(property, 0, 0, PropertyWrite::Kind::Text).text = std::move(value);
    }
    // A border side: the cell's own side, then the facing side of the neighbour across the line.
    void BorderInt(int32_t own, int32_t facing, int8_t dc, int8_t dr, int32_t value) {
        Int(own, value);
        Int(facing, value, dc, dr);
    }
    void BorderUInt(int32_t own, int32_t facing, int8_t dc, int8_t dr, uint32_t value) {
        UInt(own, value);
        UInt(facing, value, dc, dr);
    }

private:
    PropertyWrite& Add(int32_t property, int8_t dc, int8_t dr, PropertyWrite::Kind kind) {
        PropertyWrite& w = m_writes.emplace_back();
        w.property = property;
        w.dc = dc;
        w.dr = dr;
        w.kind = kind;
        return w;
    }
    std::vector<PropertyWrite>& m_writes;
};

using Attr = CellFormat::AttributeCode;

// The XF rotation that stacks a text one character under another.
constexpr uint16_t kXLSStackedRotation = 255;

// The writes of the cell setters the XF calls for, each only where it differs from the sheet's
// default, in the order those setters run.
void CollectXFWrites(XLSInfo* info, Worksheet* sheet, uint16_t xfIndex, const XFRecord* xf, XFCellFormat* out) {
    XFWrites w(out->writes);
    const XFExtRecord* ext = xf->m_bHasXFExt ? info->FindXFExtRecord(xfIndex) : nullptr;
    const FontRecord* font = info->FindFontRecordByIndex(xf->m_wFontIndex);

    const uint32_t defaultText = sheet->GetDefaultTextColor_();
    const uint32_t defaultBackground = sheet->GetDefaultBackgroundColor_();

    if (font) {
        w.Text(Attr::AttrFontName, font->m_psFontName_);
        w.Int(Attr::AttrFontSize, font->m_iFontSize);
        w.Int(Attr::AttrFontFamily, font->m_cbFamily);
        w.Int(Attr::AttrCharset, font->m_cbCharSet);
    }

    uint32_t text = defaultText;
    if (!GetXFExtRecordTextColor(ext, info, &text) && font) text = info->GetColor(font->m_wColorIndex);
    if (text != defaultText) w.UInt(Attr::AttrTextColor, text);

    if (font) {
        if (font->m_bBold != sheet->GetDefaultBold()) w.Bool(Attr::AttrBold, font->m_bBold);
        if (font->m_bItalic != sheet->GetDefaultItalic()) w.Bool(Attr::AttrItalic, font->m_bItalic);
        if (font->m_bStrikethrough != sheet->GetDefaultStrikethrough()) {
            w.Bool(Attr::AttrStrikethrough, font->m_bStrikethrough);
        }
        if (font->m_iUnderlineStyle != (sheet->GetDefaultUnderline() ? 1 : 0)) {
            w.Int(Attr::AttrUnderlineStyle, font->m_iUnderlineStyle != 0 ? 1 : 0);
        }
    }

    if (xf->m_eFillPattern != 0) {
        uint32_t background = defaultBackground;
        if (!GetXFExtRecordForegroundColor(ext, info, &background)) background = info->GetColor(xf->m_wForgroundColor);
        if (background != defaultBackground) w.UInt(Attr::AttrBackgroundColor, background);
    }

    if (xf->m_bWrap != sheet->GetDefaultWrap()) w.Bool(Attr::AttrWrap, xf->m_bWrap);
    const int32_t vAlign = XLSInfo::GetVAlign(xf->m_wVAlignment);
    if (vAlign != sheet->GetDefaultVAlign()) w.Int(Attr::AttrVAlign, vAlign);
    const int32_t hAlign = XLSInfo::GetHAlign(xf->m_wHAlignment);
    if (hAlign != sheet->GetDefaultHAlign()) w.Int(Attr::AttrHAlign, hAlign);

    const int32_t left = XLSInfo::GetBorderStyle(xf->m_eLeftBorderStyle);
    const int32_t right = XLSInfo::GetBorderStyle(xf->m_eRightBorderStyle);
    const int32_t top = XLSInfo::GetBorderStyle(xf->m_eTopBorderStyle);
    const int32_t bottom = XLSInfo::GetBorderStyle(xf->m_eBottomBorderStyle);
    if (left != sheet->GetDefaultLeftBorderStyle()) {
        w.BorderInt(Attr::AttrLeftBorderStyle, Attr::AttrRightBorderStyle, -1, 0, left);
    }
    if (right != sheet->GetDefaultRightBorderStyle()) {
        w.BorderInt(Attr::AttrRightBorderStyle, Attr::AttrLeftBorderStyle, 1, 0, right);
    }
    if (top != sheet->GetDefaultTopBorderStyle()) {
        w.BorderInt(Attr::AttrTopBorderStyle, Attr::AttrBottomBorderStyle, 0, -1, top);
    }
    if (bottom != sheet->GetDefaultBottomBorderStyle()) {
        w.BorderInt(Attr::AttrBottomBorderStyle, Attr::AttrTopBorderStyle, 0, 1, bottom);
    }
    const uint32_t leftColor = info->GetColor(xf->m_wLeftBorderColor);
    const uint32_t rightColor = info->GetColor(xf->m_wRightBorderColor);
    const uint32_t topColor = info->GetColor(xf->m_wTopBorderColor);
    const uint32_t bottomColor = info->GetColor(xf->m_wBottomBorderColor);
    if (leftColor != sheet->GetDefaultLeftBorderColor_()) {
        w.BorderUInt(Attr::AttrLeftBorderColor, Attr::AttrRightBorderColor, -1, 0, leftColor);
    }
    if (rightColor != sheet->GetDefaultRightBorderColor_()) {
        w.BorderUInt(Attr::AttrRightBorderColor, Attr::AttrLeftBorderColor, 1, 0, rightColor);
    }
    if (topColor != sheet->GetDefaultTopBorderColor_()) {
        w.BorderUInt(Attr::AttrTopBorderColor, Attr::AttrBottomBorderColor, 0, -1, topColor);
    }
    if (bottomColor != sheet->GetDefaultBottomBorderColor_()) {
        w.BorderUInt(Attr::AttrBottomBorderColor, Attr::AttrTopBorderColor, 0, 1, bottomColor);
    }

    NumberFormatSettings number;
    out->pending = GetCellNumberFormatSettings(info, sheet, xf->m_wFormatIndex, &number);
    if (number.display >= 0) w.Int(Attr::AttrDisplayType, number.display);
    if (number.dateType >= 0) w.Int(Attr::AttrDateFormatType, number.dateType);
    if (number.timeType >= 0) w.Int(Attr::AttrTimeFormatType, number.timeType);
    if (number.decimals >= 0) w.Int(Attr::AttrDecimalPlaces, number.decimals);
    if (number.thousands >= 0) w.Bool(Attr::AttrThousandSeparator, number.thousands != 0);
    if (number.red >= 0) w.Bool(Attr::AttrRedNegatives, number.red != 0);

    for (const PropertyWrite& write : out->writes) {
        if (write.own()) out->ownWrites = true;
    }
    out->stacked = xf->m_wRotation == kXLSStackedRotation;
    if (!xf->m_bStyleXF) {
        const auto parent = info->m_formats.m_cellStyles.find(xf->m_wParentXFRecord);
        if (parent != info->m_formats.m_cellStyles.end()) {
            out->styleName = parent->second.name;
            out->styleBuiltIn = parent->second.builtIn;
        }
    }
    if (!out->ownWrites && !out->pending && !out->stacked && !out->styleName) return;
    out->shared = make<CellFormat>();
    out->Build(out->shared.get());
}

// The per-read cache of the cell formatter, kept by the read context. Cell formats are worked out
// against one sheet's defaults, which its cell records never change; a new sheet, or a formatting
// record arriving after the cache was filled, starts it again.
class XFCellFormats : public Object {
public:
    static XFCellFormats* Of(XLSInfo* info) {
        auto* cache = static_cast<XFCellFormats*>(info->m_formats.m_pXFCellFormats.get());
        if (!cache || !cache->Matches(info)) {
            info->m_formats.m_pXFCellFormats = make<XFCellFormats>(info);
            cache = static_cast<XFCellFormats*>(info->m_formats.m_pXFCellFormats.get());
        }
        return cache;
    }

    explicit XFCellFormats(const XLSInfo* info)
        : m_xfCount(info->m_formats.m_pXFTable.size()),
          m_extCount(info->m_formats.m_pXFExtTable.size()),
          m_fontCount(info->m_formats.m_pFontTable.size()),
          m_formatCount(info->m_formats.m_pFormatTable.size()),
          m_paletteSize(info->m_formats.m_pColorPalette.size()),
          m_hasPalette(info->m_formats.m_bHasColorPalette) {}

    XFCellFormat* CellFormatOf(XLSInfo* info, Worksheet* sheet, uint16_t xfIndex, const XFRecord* xf) {
        if (m_sheet.get() != sheet) {
            m_sheet = sheet;
            m_cells.clear();
        }
        if (xfIndex >= m_xfCount) return nullptr;
        if (m_cells.empty()) m_cells.resize(m_xfCount);
        XFCellFormat& entry = m_cells[xfIndex];
        if (!entry.made) {
            CollectXFWrites(info, sheet, xfIndex, xf, &entry);
            entry.made = true;
        }
        return &entry;
    }

    // GetNumberType of an XF, worked out once.
    int32_t NumberTypeOf(XLSInfo* info, uint16_t xfIndex, int32_t* displayType) {
        if (xfIndex >= m_xfCount) return GetNumberType(info, info->FindXFRecordByIndex(xfIndex), displayType);
        if (m_numberTypes.empty()) m_numberTypes.assign(m_xfCount, NumberType{});
        NumberType& entry = m_numberTypes[xfIndex];
        if (!entry.made) {
            entry.baseType = GetNumberType(info, info->FindXFRecordByIndex(xfIndex), &entry.displayType);
            entry.made = true;
        }
        if (displayType) *displayType = entry.displayType;
        return entry.baseType;
    }

private:
    bool Matches(const XLSInfo* info) const {
        return m_xfCount == info->m_formats.m_pXFTable.size() && m_extCount == info->m_formats.m_pXFExtTable.size() &&
               m_fontCount == info->m_formats.m_pFontTable.size() &&
               m_formatCount == info->m_formats.m_pFormatTable.size() &&
               m_paletteSize == info->m_formats.m_pColorPalette.size() &&
               m_hasPalette == info->m_formats.m_bHasColorPalette;
    }

    struct NumberType {
        bool made = false;
        int32_t baseType = 0;
        int32_t displayType = 0;
    };

    size_t m_xfCount, m_extCount, m_fontCount, m_formatCount, m_paletteSize;
    bool m_hasPalette;
    WeakRef<Worksheet> m_sheet;
    std::vector<XFCellFormat> m_cells;
    std::vector<NumberType> m_numberTypes;
};

void ForgetXFCellFormats(XLSInfo* info) {
    if (info) info->m_formats.m_pXFCellFormats = nullptr;
}

// A neighbour's write is dropped where the neighbour lies off the sheet, as the border setters do.
bool Target(uint32_t column, uint32_t row, const PropertyWrite& w, uint32_t* c, uint32_t* r) {
    const int64_t tc = int64_t(column) + w.dc;
    const int64_t tr = int64_t(row) + w.dr;
    if (tc < 0 || tr < 0 || tc >= int64_t(Worksheet::kMaxCols) || tr >= int64_t(Worksheet::kMaxRows)) return false;
    *c = uint32_t(tc);
    *r = uint32_t(tr);
    return true;
}

// The XF's writes one by one: the neighbours' border lines always, the cell's own ones only where
// the cell did not take the shared format that holds them.
void ApplyXFWrites(Worksheet* sheet, const XFCellFormat& entry, uint32_t column, uint32_t row, bool shared) {
    if (shared && entry.ownWrites) {
        sheet->SetDirty();
        sheet->ClearCache();
    }
    for (const PropertyWrite& w : entry.writes) {
        if (shared && w.own()) continue;
        uint32_t c = column;
        uint32_t r = row;
        if (!w.own() && !Target(column, row, w, &c, &r)) continue;
        sheet->DoSetRangeFormat_(-1, c, r, c, r, w.property, w.buffer(), true);
    }
}

}  // namespace

int32_t GetXFNumberType(XLSInfo* info, uint16_t xfIndex, int32_t* displayType) {
    if (!info) return GetNumberType(nullptr, nullptr, displayType);
    return XFCellFormats::Of(info)->NumberTypeOf(info, xfIndex, displayType);
}

void SetupCellFromXFIndex(XLSInfo* info, Worksheet* sheet, uint32_t column, uint32_t row, uint16_t xfIndex) {
    if (!info || !sheet) return;
    const XFRecord* xf = info->FindXFRecordByIndex(xfIndex);
    if (!xf) return;
    XFCellFormat* entry = XFCellFormats::Of(info)->CellFormatOf(info, sheet, xfIndex, xf);
    if (!entry || (entry->writes.empty() && !entry->pending && !entry->stacked && !entry->styleName)) return;

    // A cell without a format, or with only the display type its value came with, takes the XF's
    // shared one; only the neighbours' border lines are written one by one.
    bool shared = entry->shared && sheet->DoShareCellFormat_(column, row, entry->shared);
    if (!shared && entry->shared) {
        Ref<Cell> cell = sheet->GetCellForEdit_(column, row);
        if (cell && cell->HasFormat_() && !cell->HasPendingXLSFormat_()) {
            if (CellFormat* over = entry->SharedOver(cell->GetFormat())) {
                cell->SetFormat(over);
                shared = true;
            }
        }
    }
    ApplyXFWrites(sheet, *entry, column, row, shared);
    if (!shared && entry->pending) {
        if (Ref<Cell> cell = sheet->GetOrCreateCell(column, row)) cell->SetXLSFormat(entry->pending);
    }
    if (!shared && entry->stacked) {
        if (Ref<Cell> cell = sheet->GetCellForEdit_(column, row)) cell->GetOrCreateFormat()->SetStackedText_(true);
    }
    if (!shared && entry->styleName) {
        if (Ref<Cell> cell = sheet->GetOrCreateCell(column, row))
            cell->GetOrCreateFormat()->SetStyleName_(entry->styleName, entry->styleBuiltIn);
    }
}

bool ShareBlankCellFromXFIndex(XLSInfo* info, Worksheet* sheet, uint32_t column, uint32_t row, uint16_t xfIndex) {
    if (!info || !sheet || !Worksheet::IsInsideSheet(column, row) || sheet->GetCell(column, row)) return false;
    const XFRecord* xf = info->FindXFRecordByIndex(xfIndex);
    if (!xf) return false;
    XFCellFormat* entry = XFCellFormats::Of(info)->CellFormatOf(info, sheet, xfIndex, xf);
    if (!entry || !entry->shared) return false;
    if (!entry->blank) entry->blank = Cell::sharedBlank(sheet, entry->shared);
    sheet->SetCell(column, row, entry->blank);
    ApplyXFWrites(sheet, *entry, column, row, true);
    return true;
}

Ref<CellFormat> GetStyleXFCellFormat(XLSInfo* info, Worksheet* sheet, uint16_t xfIndex) {
    const XFRecord* xf = info && sheet ? info->FindXFRecordByIndex(xfIndex) : nullptr;
    if (!xf) return nullptr;
    XFCellFormat entry;
    CollectXFWrites(info, sheet, xfIndex, xf, &entry);
    Ref<CellFormat> look = make<CellFormat>();
    entry.Build(look.get());
    return look;
}

namespace {

struct RowColNumberFormat {
    uint16_t index;
    int32_t display;
    int32_t decimals;
    bool thousands;
    bool red;
};

// clang-format off
constexpr RowColNumberFormat kRowColNumberFormats[] = {
    {1, 1, 0, false, false},  {2, 1, 2, false, false},  {3, 1, 0, true, false},   {37, 1, 0, true, false},
    {4, 1, 2, true, false},   {39, 1, 2, true, false},  {38, 1, 0, true, true},    {40, 1, 2, true, true},
    {9, 3, 0, false, false},  {10, 3, 2, false, false}, {11, 8, 2, false, false},  {48, 8, 1, false, false},
};
// clang-format on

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
    if (const auto parent = info->m_formats.m_cellStyles.find(xf->m_wParentXFRecord);
        !xf->m_bStyleXF && parent != info->m_formats.m_cellStyles.end())
        sheet->SetRowColStyleName_(columns, first, count, parent->second.name.get(), parent->second.builtIn);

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
