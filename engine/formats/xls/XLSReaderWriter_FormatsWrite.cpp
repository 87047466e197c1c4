/*
 * Turns a workbook's fonts, colours, cell looks and named styles into the XLS records that
 * describe them, with XLSInfo carrying the shared state between the steps. The steps feed one
 * another: SetupNamedCellStyles picks the named styles and their XF numbers,
 * SetupCustomColorPalette gathers the colours of what GetWrittenStyles returns, WriteFonts gives
 * each style that has a format a font index, and WriteXFs turns those results into XF records. The
 * order matters, because font and XF records hold palette positions, and XF records hold font
 * positions and parent numbers. The STYLE writers then tie names and built-in numbers to the XF
 * numbers chosen at the start. Most writers build a record body in a byte vector, hand it to
 * WriteRecordBody and pass a failure up as false.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/formats/xls/XFRecord.h"
#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/spreadsheet/SpreadsheetModifier.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr::XLSReaderWriter {

namespace {

constexpr uint32_t kPaletteSize = 56;
// These three stand for "no colour of its own" in a fill's foreground, a fill's background and a
// font. The first two fit the 7-bit colour fields of an XF; the font value needs the 16-bit field
// of a FONT record.
constexpr uint16_t kAutomaticForeground = 0x40;
constexpr uint16_t kAutomaticBackground = 0x41;
constexpr uint16_t kAutomaticFontColor = 0x7FFF;
// Colours are 0xRRGGBBAA, so this is white with zero alpha. GetColorIndexForOutput compares it
// whole: another colour with zero alpha does not count as "no colour" there.
constexpr uint32_t kNoColor = 0xFFFFFF00u;
// The largest length that fits the single count byte WriteFont puts before a name; the style
// records share the limit.
constexpr uint32_t kMaxNameLength = 255;
// The largest font size the format's readers accept, in points.
constexpr int32_t kMaxFontSize = 409;

// At most 255 characters, never ending inside a surrogate pair.
std::u16string_view ClampName(std::u16string_view name) {
    // The result is a view into the caller's string, so that string has to outlive it.
    if (name.size() <= kMaxNameLength) return name;
    size_t length = kMaxNameLength;
    // A high surrogate in the last kept place has lost its partner to the cut. A 300-character
    // name is cut to 255, or to 254 when character 255 is such a half.
    if (name[length - 1] >= 0xD800 && name[length - 1] <= 0xDBFF) --length;
    return name.substr(0, length);
}

// Palette entries are four bytes, red, green, blue and one ignored here; the alpha is forced to
// 0xFF. Bytes 33 66 99 00 give 0x336699FF. The caller guarantees that four bytes are readable.
uint32_t EntryColor(const uint8_t* entry) {
    return (static_cast<uint32_t>(entry[0]) << 24) | (static_cast<uint32_t>(entry[1]) << 16) |
           (static_cast<uint32_t>(entry[2]) << 8) | 0xFF;
}

// The palette the writer's colour indexes refer to, as opaque colours: the custom one when the
// context holds it, else the default one.
std::vector<uint32_t> CurrentPalette(const XLSInfo* info) {
    std::vector<uint32_t> colors;
    // The body is a 16-bit count followed by 4-byte entries, the layout SetupCustomColorPalette
    // builds.
    const LittleEndianReader body(info->m_formats.m_pColorPalette);
    if (info->m_formats.m_bHasColorPalette && body.Has(2)) {
        // The stored count is capped by the bytes really present, so a short body cannot cause a
        // read past its end. A full palette of 226 bytes gives (226 - 2) / 4 = 56. Has(2) above
        // keeps the subtraction from wrapping round.
        const uint32_t count = std::min<uint32_t>(body.WordAt(0), (body.GetLength() - 2) / 4);
        for (uint32_t i = 0; i < count; ++i) colors.push_back(EntryColor(body.GetBytes() + 2 + 4 * i));
    } else if (const std::vector<uint32_t>* defaults = XLSInfo::GetDefaultColorPalette()) {
        colors = *defaults;
    }
    return colors;
}

// Squared distance between two colours over red, green and blue. The shifts start at 8, which
// leaves alpha out: 0xFF0000FF against 0xF0000080 gives 15 * 15 = 225. The largest sum, 3 * 255 *
// 255 = 195075, is far from overflowing.
uint32_t Distance(uint32_t a, uint32_t b) {
    uint32_t sum = 0;
    for (int shift = 8; shift <= 24; shift += 8) {
        const int32_t d = static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
        sum += static_cast<uint32_t>(d * d);
    }
    return sum;
}

// The order of these calls is the order in which new colours claim palette places, which matters
// once there are more than 56 of them.
void CollectFormatColors(const CellFormat* f, std::vector<uint8_t>& entries, uint32_t& count) {
    AddColorToPalette(entries, count, f->GetTextColor_());
    AddColorToPalette(entries, count, f->GetBackgroundColor_());
    AddColorToPalette(entries, count, f->GetTopBorderColor_());
    AddColorToPalette(entries, count, f->GetBottomBorderColor_());
    AddColorToPalette(entries, count, f->GetLeftBorderColor_());
    AddColorToPalette(entries, count, f->GetRightBorderColor_());
}

}  // namespace

// --- palette ---------------------------------------------------------------------------------------

void AddColorToPalette(std::vector<uint8_t>& entries, uint32_t& count, uint32_t color) {
    // Alpha is dropped before the comparison, so a translucent colour and its opaque twin share
    // one entry, in line with GetColorIndexForOutput, which looks colours up as opaque.
    const uint8_t entry[4] = {static_cast<uint8_t>(color >> 24), static_cast<uint8_t>(color >> 16),
                              static_cast<uint8_t>(color >> 8), 0};
    // A linear search for an equal entry; a duplicate leaves both the vector and the count
    // untouched. The second condition stops the search at the end of a vector shorter than the
    // count claims.
    for (uint32_t i = 0; i < count && 4 * i + 3 < entries.size(); ++i) {
        if (std::equal(entry, entry + 4, entries.begin() + 4 * i)) return;
    }
    // Brings the vector to exactly count entries first, so the new one lands at index count even
    // if the two had drifted apart.
    entries.resize(size_t{4} * count);
    entries.insert(entries.end(), entry, entry + 4);
    ++count;
}

// True as soon as one entry has no exact index, which GetColorIndex reports as 0xFFFF. A null info
// or entry list gives false, so an empty colour list asks for no custom palette.
bool AnyColorsNotInDefaultPalette(const XLSInfo* info, const uint8_t* entries, uint32_t count) {
    if (!info || !entries) return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (info->GetColorIndex(EntryColor(entries + 4 * i)) == 0xFFFF) return true;
    }
    return false;
}

// Builds the PALETTE body in info, or leaves info as it is when the colours in use can already be
// indexed exactly. It has to run after SetupNamedCellStyles, so that the colours of named
// definitions are counted, and before WriteFonts and WriteXFs, which store positions in this
// palette.
void SetupCustomColorPalette(Workbook* workbook, XLSInfo* info) {
    if (!workbook || !info) return;
    std::vector<uint8_t> entries;
    uint32_t count = 0;
    // Sheet defaults are gathered before the styles, so they are the first to keep their exact
    // colour when places run out.
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        Worksheet* sheet = workbook->FindWorksheetByIndex(i);
        if (!sheet) continue;
        AddColorToPalette(entries, count, sheet->GetDefaultTextColor_());
        AddColorToPalette(entries, count, sheet->GetDefaultTopBorderColor_());
        AddColorToPalette(entries, count, sheet->GetDefaultBottomBorderColor_());
        AddColorToPalette(entries, count, sheet->GetDefaultLeftBorderColor_());
        AddColorToPalette(entries, count, sheet->GetDefaultRightBorderColor_());
        AddColorToPalette(entries, count, sheet->GetDefaultBackgroundColor_());
    }
    for (WorkbookStyle* style : GetWrittenStyles(info))
        if (style->m_pCellFormat) CollectFormatColors(style->m_pCellFormat, entries, count);
    if (!AnyColorsNotInDefaultPalette(info, entries.data(), count)) return;

    // A PALETTE record always holds 56 colours: the ones in use first (any beyond 56 are written
    // as their nearest entry), then default colours not yet listed.
    if (count > kPaletteSize) {
        // Keeps the first 56 colours in the order they were found. Count and vector have to shrink
        // together, since the body is written from both.
        count = kPaletteSize;
        entries.resize(size_t{4} * kPaletteSize);
    }
    const std::vector<uint32_t>* defaults = XLSInfo::GetDefaultColorPalette();
    if (defaults) {
        // A default colour already in the list adds nothing and leaves count alone, so the loop
        // can run out of defaults before the palette is full.
        for (size_t i = 0; i < defaults->size() && count < kPaletteSize; ++i)
            AddColorToPalette(entries, count, (*defaults)[i]);
    }
    // The default palette repeats a few colours; the last places repeat default ones too.
    for (uint32_t i = 0; count < kPaletteSize; ++i, ++count) {
        // This padding skips the duplicate check on purpose, as AddColorToPalette would refuse a
        // repeat and the count would never reach 56. Past the end of the defaults, or without any,
        // opaque black fills the place.
        const uint32_t color = defaults && i < defaults->size() ? (*defaults)[i] : 0x000000FFu;
        const uint8_t entry[4] = {static_cast<uint8_t>(color >> 24), static_cast<uint8_t>(color >> 16),
                                  static_cast<uint8_t>(color >> 8), 0};
        entries.insert(entries.end(), entry, entry + 4);
    }
    std::vector<uint8_t> body;
    LittleEndianAppender out(body);
    // With count at 56 here, the body comes to 2 + 4 * 56 = 226 bytes.
    out.AppendWord(static_cast<uint16_t>(count));
    out.AppendBytes(entries.data(), 4 * size_t{count});
    info->m_formats.m_pColorPalette = std::move(body);
    info->m_formats.m_bHasColorPalette = true;
}

// Maps a colour to the index a record stores: the caller's automatic value for "no colour", else
// an exact match, else the nearest palette entry. The automatic value is a parameter because
// fonts, fills and borders use different ones. It is also the answer when there is no info or no
// palette to search.
uint16_t GetColorIndexForOutput(const XLSInfo* info, uint32_t color, uint16_t automatic) {
    if (color == kNoColor) return automatic;
    if (!info) return automatic;
    // Translucent colours are written as their opaque selves.
    const uint16_t exact = info->GetColorIndex(color | 0xFF);
    if (exact != 0xFFFF) return exact;
    const std::vector<uint32_t> palette = CurrentPalette(info);
    if (palette.empty()) return automatic;
    size_t best = 0;
    for (size_t i = 1; i < palette.size(); ++i) {
        // The strict comparison keeps the earlier entry on a tie, so the result is stable for a
        // given palette.
        if (Distance(palette[i], color) < Distance(palette[best], color)) best = i;
    }
    // Indexes 0 to 7 are fixed colours in the format and the palette starts at 8: the third entry,
    // best = 2, is stored as 10.
    return static_cast<uint16_t>(8 + best);
}

// Having no custom palette is success, not failure: no record is written and readers use the
// default one.
bool WriteCustomColorPalette(BaseBinaryOutputStream* stream, XLSInfo* info) {
    if (!info || !info->m_formats.m_bHasColorPalette || info->m_formats.m_pColorPalette.empty()) return true;
    return WriteRecordBody(stream, kXLSRecordPalette, info->m_formats.m_pColorPalette);
}

// --- fonts -----------------------------------------------------------------------------------------

bool WriteFont(BaseBinaryOutputStream* stream, const String* name, uint16_t height, bool italic, bool strikethrough,
               bool outline, bool shadow, uint16_t colorIndex, uint16_t weight, uint16_t superSub, uint8_t underline,
               uint8_t family, uint8_t charSet) {
    // A null name becomes an empty one here; WriteFonts puts a fallback name in place before
    // calling.
    const std::u16string_view text = ClampName(name ? name->view() : std::u16string_view());
    std::vector<uint8_t> body;
    LittleEndianAppender out(body);
    // The height is in twentieths of a point, so 11 points arrive as 220.
    out.AppendWord(height);
    // The weight is what says bold; the option's lowest bit says it again, as the other writers of
    // the format set it, because some readers take bold from that bit alone.
    out.AppendWord(static_cast<uint16_t>((weight > 400 ? 0x01 : 0) | (italic ? 0x02 : 0) | (strikethrough ? 0x08 : 0) |
                                         (outline ? 0x10 : 0) | (shadow ? 0x20 : 0)));
    out.AppendWord(colorIndex);
    out.AppendWord(weight);
    out.AppendWord(superSub);
    out.AppendByte(underline);
    out.AppendByte(family);
    out.AppendByte(charSet);
    out.AppendByte(0x5D);
    // The count is in UTF-16 units and has a single byte, which is why the name was clamped to
    // 255. The byte after it says that the characters are stored two bytes wide.
    out.AppendByte(static_cast<uint8_t>(text.size()));
    out.AppendByte(1);
    out.AppendCharacters(text, true);
    return WriteRecordBody(stream, kXLSRecordFont, body);
}

// Fills the font table, points styles at it, then writes it. Colours are resolved to palette
// indexes on the way, so the palette must be settled first. The workbook may be null, in which
// case the fallback name and size 10 step in; a null stream or info fails.
bool WriteFonts(BaseBinaryOutputStream* stream, Workbook* workbook, XLSInfo* info) {
    if (!stream || !info) return false;
    const CellFormat* defaultFont = workbook ? workbook->GetDefaultFont() : nullptr;
    static const Ref<String> kFallbackName = String::literal(u"Helvetica");

    // Four fonts go in ahead of those the styles need, because the fixed XF table refers to fonts
    // 0, 1 and 2 by number. The first takes the workbook's default font; the other three get no
    // name here and are given one when they are written.
    for (int i = 0; i < 4; ++i) {
        Ref<FontRecord> font = make<FontRecord>();
        font->m_wColorIndex = kAutomaticFontColor;
        if (i == 0 && defaultFont) {
            font->m_psFontName_ =
                String::create(defaultFont->GetFontName() ? defaultFont->GetFontName()->view() : std::u16string_view());
            font->m_iFontSize = defaultFont->GetFontSize_();
            font->m_cbFamily = static_cast<uint8_t>(defaultFont->GetFontFamily_());
            font->m_cbCharSet = static_cast<uint8_t>(defaultFont->GetCharset());
        }
        // The raw pointer is taken before the move, since the local Ref can no longer be used
        // afterwards to store the index that AddFontRecord returns.
        FontRecord* kept = font.get();
        kept->m_wFontIndex = static_cast<uint16_t>(info->AddFontRecord(std::move(font)));
    }

    {
        for (WorkbookStyle* style : GetWrittenStyles(info)) {
            if (!style->m_pCellFormat) continue;
            const CellFormat* f = style->m_pCellFormat.get();
            Ref<String> name = f->GetFontName() ? Ref<String>(f->GetFontName()) : nullptr;
            auto family = static_cast<uint8_t>(f->GetFontFamily_());
            auto charSet = static_cast<uint8_t>(f->GetCharset());
            // A format without a font name takes name, family and character set together from the
            // default font, as the last two describe the first. Size, colour, bold and the rest
            // still come from the format.
            if (!name || name->empty()) {
                if (defaultFont) {
                    name = defaultFont->GetFontName() ? Ref<String>(defaultFont->GetFontName()) : nullptr;
                    family = static_cast<uint8_t>(defaultFont->GetFontFamily_());
                    charSet = static_cast<uint8_t>(defaultFont->GetCharset());
                } else {
                    name = kFallbackName;
                }
            }
            // Negative sizes become 0, which the next line reads as "not set"; a size of 500
            // becomes 409. Doing this before the lookup lets styles that end up with the same size
            // share one font record.
            int32_t size = std::clamp(f->GetFontSize_(), 0, kMaxFontSize);
            if (size == 0) size = defaultFont ? std::clamp(defaultFont->GetFontSize_(), 0, kMaxFontSize) : 10;
            const uint16_t color = GetColorIndexForOutput(info, f->GetTextColor_(), kAutomaticFontColor);
            // The search uses the adjusted values, not the format's raw ones, and they are the
            // same values stored in a new record below. If the two sets differed, later styles
            // would miss the record and add duplicates.
            FontRecord* found = info->FindFontRecord(name, size, family, charSet, f->GetBold(), f->GetItalic(),
                                                     f->GetUnderlineStyle(), f->GetStrikethrough(), color);
            if (!found) {
                Ref<FontRecord> font = make<FontRecord>();
                font->m_psFontName_ = name ? String::create(name->view()) : nullptr;
                font->m_iFontSize = size;
                font->m_cbFamily = family;
                font->m_cbCharSet = charSet;
                font->m_bBold = f->GetBold();
                font->m_bItalic = f->GetItalic();
                font->m_iUnderlineStyle = f->GetUnderlineStyle();
                font->m_bStrikethrough = f->GetStrikethrough();
                font->m_wColorIndex = color;
                found = font.get();
                found->m_wFontIndex = static_cast<uint16_t>(info->AddFontRecord(std::move(font)));
            }
            // SetupCellXFFromStyle copies this index into the XF, so XF records built before this
            // loop would point at the wrong font.
            style->m_wFontIndex = found->m_wFontIndex;
        }
    }

    // Records go out in table order, because XFs name a font by its place in the table.
    for (const Ref<FontRecord>& font : info->m_formats.m_pFontTable) {
        if (!font) continue;  // index 4 is never used
        const String* name = font->m_psFontName_;
        uint8_t family = font->m_cbFamily;
        uint8_t charSet = font->m_cbCharSet;
        // Gives a name to records that were stored without one, such as the three unnamed fonts at
        // the front.
        if (!name || name->empty()) {
            if (defaultFont && defaultFont->GetFontName() && !defaultFont->GetFontName()->empty()) {
                name = defaultFont->GetFontName();
                family = static_cast<uint8_t>(defaultFont->GetFontFamily_());
                charSet = static_cast<uint8_t>(defaultFont->GetCharset());
            } else {
                name = kFallbackName;
            }
        }
        int32_t size = std::clamp(font->m_iFontSize, 0, kMaxFontSize);
        if (size == 0) size = defaultFont ? std::clamp(defaultFont->GetFontSize_(), 0, kMaxFontSize) : 10;
        // The default font can itself have size 0, so 10 is the last resort and a height of 0 is
        // never written. The upper limit gives 409 * 20 = 8180, which fits the 16-bit height.
        if (size == 0) size = 10;
        const auto underline = static_cast<uint8_t>(font->m_iUnderlineStyle);
        if (!WriteFont(stream, name, static_cast<uint16_t>(size * 20), font->m_bItalic, font->m_bStrikethrough, false,
                       false, font->m_wColorIndex, font->m_bBold ? 700 : 400, 0, underline, family, charSet)) {
            return false;
        }
    }
    return true;
}

// --- XF records ------------------------------------------------------------------------------------

bool WriteXF(BaseBinaryOutputStream* stream, bool styleXF, const CellXFTmp& x) {
    // The top six bits tell which groups of attributes count, and they read in opposite ways. In a
    // cell XF a set bit means the cell has its own value: format and font give 0x0C00. In a style
    // XF a set bit means the style leaves that group alone, so 0xF400 and 0xF800 spare just the
    // number format or just the font, and 0 claims the whole look.
    uint16_t attributes = 0;
    if (styleXF) {
        if (x.bFormatChanged) attributes |= 0xF400;
        if (x.bFontChanged) attributes |= 0xF800;
    } else {
        attributes = static_cast<uint16_t>((x.bFormatChanged ? 0x0400 : 0) | (x.bFontChanged ? 0x0800 : 0) |
                                           (x.bAlignOrWrapChanged ? 0x1000 : 0) | (x.bBorderChanged ? 0x2000 : 0) |
                                           (x.bPatternChanged ? 0x4000 : 0) | (x.bProtectionChanged ? 0x8000 : 0));
    }
    std::vector<uint8_t> body;
    LittleEndianAppender out(body);
    out.AppendWord(x.wFontIndex);
    out.AppendWord(x.wFormatIndex);
    // The parent sits in the upper 12 bits. A locked style XF with parent 0x0FFF gives 0xFFF0 |
    // 0x0004 | 0x0001 = 0xFFF5.
    out.AppendWord(static_cast<uint16_t>((x.bLocked ? 0x0001 : 0) | (x.bHidden ? 0x0002 : 0) | (styleXF ? 0x0004 : 0) |
                                         (x.b123Prefix ? 0x0008 : 0) | ((x.wParentXFRecord & 0x0FFF) << 4)));
    // Horizontal alignment takes bits 0 to 2, wrapping bit 3 and vertical alignment bits 4 to 6.
    // The defaults of SetupCellXFFromStyle, 0 and 2, give 0x20.
    out.AppendByte(static_cast<uint8_t>((x.wHAlignment & 0x07) | (x.bWrap ? 0x08 : 0) | ((x.wVAlignment & 0x07) << 4) |
                                        (x.bJustLast ? 0x80 : 0)));
    out.AppendByte(static_cast<uint8_t>(x.wRotation & 0xFF));
    out.AppendWord(static_cast<uint16_t>((x.wIndent & 0x0F) | (x.bShrinkToFit ? 0x10 : 0) | (x.bMergeCells ? 0x20 : 0) |
                                         ((x.wReadOrder & 0x03) << 6) | attributes));
    out.AppendWord(static_cast<uint16_t>((x.wLeftBorderStyle & 0x0F) | ((x.wRightBorderStyle & 0x0F) << 4) |
                                         ((x.wTopBorderStyle & 0x0F) << 8) | ((x.wBottomBorderStyle & 0x0F) << 12)));
    out.AppendWord(static_cast<uint16_t>((x.wLeftBorderColor & 0x7F) | ((x.wRightBorderColor & 0x7F) << 7) |
                                         ((x.wDiag & 0x03) << 14)));
    // Top, bottom and diagonal colours take 7 bits each from bit 0, the diagonal line style 4 bits
    // from bit 21, and the fill pattern the top 6 bits. A solid fill, pattern 1, adds 0x04000000.
    out.AppendDWord((uint32_t{x.wTopBorderColor} & 0x7F) | ((uint32_t{x.wBottomBorderColor} & 0x7F) << 7) |
                    ((uint32_t{x.wDiagColor} & 0x7F) << 14) | ((uint32_t{x.wDiagLineStyle} & 0x0F) << 21) |
                    (x.bHasXFExt ? (1u << 25) : 0) | ((uint32_t{x.wFillPattern} & 0x3F) << 26));
    // The automatic pair 0x40 and 0x41 packs to 0x40 | 0x2080 = 0x20C0. Bit 14 is set for cell XFs
    // alone.
    out.AppendWord(static_cast<uint16_t>((x.wForgroundColor & 0x7F) | ((x.wBackgroundColor & 0x7F) << 7) |
                                         (!styleXF && x.bSxButton ? 0x4000 : 0)));
    return WriteRecordBody(stream, kXLSRecordXF, body);
}

bool WriteCellXF(BaseBinaryOutputStream* stream, const CellXFTmp& xf) { return WriteXF(stream, false, xf); }

bool WriteStyleXF(BaseBinaryOutputStream* stream, const CellXFTmp& xf) {
    // Works on a copy, so the caller's XF keeps its flags. What remains are the format and font
    // flags, the two that WriteXF looks at for a style.
    CellXFTmp style = xf;
    style.bHidden = false;
    style.bAlignOrWrapChanged = false;
    style.bBorderChanged = false;
    style.bPatternChanged = false;
    style.bProtectionChanged = false;
    style.bSxButton = false;
    return WriteXF(stream, true, style);
}

// Returns the position of the first match, or -1. The position is also the record's offset from
// the first custom XF, so the list must not be reordered once styles have been given an index.
int32_t FindCellXF(const std::vector<Ref<CellXFTmp>>& list, const CellXFTmp* xf) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->Match(xf)) return static_cast<int32_t>(i);
    }
    return -1;
}

// Rebuilds xf from scratch out of a style. The style's font and number format indexes must be
// assigned by then, the font index by WriteFonts. The change flags compare against plain defaults;
// for a cell under a named style, SetCellXFChangesFrom replaces them afterwards.
void SetupCellXFFromStyle(XLSInfo* info, WorkbookStyle* style, CellXFTmp* xf) {
    if (!style || !xf) return;
    *xf = CellXFTmp();
    xf->wFontIndex = style->m_wFontIndex;
    xf->wFormatIndex = style->m_wFormatIndex;
    xf->bFormatChanged = xf->wFormatIndex != 0;
    xf->bFontChanged = xf->wFontIndex != 0;
    xf->bLocked = true;
    xf->wForgroundColor = kAutomaticForeground;
    xf->wBackgroundColor = kAutomaticBackground;
    xf->wVAlignment = 2;
    CellFormat* f = style->m_pCellFormat.get();
    // A style without a format still yields a usable XF: locked, unfilled, with automatic colours
    // and vertical alignment 2.
    if (!f) return;
    xf->bMergeCells = f->GetMergeCols() > 0 || f->GetMergeRows() > 0;
    // Whatever has a colour is filled: the XF says it all, whatever the sheet's defaults are.
    const uint32_t background = f->GetBackgroundColor_();
    // The low byte is alpha, so a fully transparent background leaves the pattern at its initial
    // value and the automatic colours in place.
    if ((background & 0xFF) != 0) {
        const uint16_t index = GetColorIndexForOutput(info, background, kAutomaticBackground);
        // A solid pattern is painted in the foreground colour; the background gets the same index,
        // so both fields agree.
        xf->wForgroundColor = index;
        xf->wBackgroundColor = index;
        xf->wFillPattern = 1;
        xf->bPatternChanged = true;
    }
    xf->wHAlignment = XLSInfo::GetHAlignIndex(f->GetHAlign());
    xf->wVAlignment = XLSInfo::GetVAlignIndex(f->GetVAlign());
    xf->bWrap = f->GetWrap();
    // Text in a column, one character under another, is the rotation 255.
    xf->wRotation = f->GetStackedText_() ? 255 : 0;
    // Horizontal 0 and vertical 2 are the values taken as unchanged; any other value, wrapping or
    // stacked text marks the alignment as the cell's own.
    xf->bAlignOrWrapChanged = f->GetHAlign() != 0 || f->GetVAlign() != 2 || f->GetWrap() || f->GetStackedText_();
    xf->wLeftBorderStyle = static_cast<uint16_t>(XLSInfo::GetLineStyle(f->GetLeftBorderStyle()));
    xf->wRightBorderStyle = static_cast<uint16_t>(XLSInfo::GetLineStyle(f->GetRightBorderStyle()));
    xf->wTopBorderStyle = static_cast<uint16_t>(XLSInfo::GetLineStyle(f->GetTopBorderStyle()));
    xf->wBottomBorderStyle = static_cast<uint16_t>(XLSInfo::GetLineStyle(f->GetBottomBorderStyle()));
    xf->wLeftBorderColor = GetColorIndexForOutput(info, f->GetLeftBorderColor_(), kAutomaticForeground);
    xf->wRightBorderColor = GetColorIndexForOutput(info, f->GetRightBorderColor_(), kAutomaticForeground);
    xf->wTopBorderColor = GetColorIndexForOutput(info, f->GetTopBorderColor_(), kAutomaticForeground);
    xf->wBottomBorderColor = GetColorIndexForOutput(info, f->GetBottomBorderColor_(), kAutomaticForeground);
    // A border counts as changed for its colour alone, even with no line drawn: opaque black,
    // 0x000000FF, is the value taken as unchanged.
    xf->bBorderChanged = xf->wLeftBorderStyle || xf->wRightBorderStyle || xf->wTopBorderStyle ||
                         xf->wBottomBorderStyle || f->GetLeftBorderColor_() != 0x000000FFu ||
                         f->GetRightBorderColor_() != 0x000000FFu || f->GetTopBorderColor_() != 0x000000FFu ||
                         f->GetBottomBorderColor_() != 0x000000FFu;
}

namespace {

// One row of the table of XFs written at the front of every file. A row's position is its XF
// number, so rows cannot be moved or inserted without renumbering kFixedStyles, which names rows 0
// and 16 to 20. The table has 25 rows, so the first free number is 25.
struct FixedXF {
    bool style;
    uint16_t font;
    uint16_t format;
    bool formatFlag;
    bool fontFlag;
};
// clang-format off
constexpr FixedXF kFixedXFs[] = {
        {true, 0, 0, false, false},  {true, 1, 0, true, false},   {true, 1, 0, true, false},
        {true, 2, 0, true, false},   {true, 2, 0, true, false},   {true, 0, 0, true, false},
        {true, 0, 0, true, false},   {true, 0, 0, true, false},   {true, 0, 0, true, false},
        {true, 0, 0, true, false},   {true, 0, 0, true, false},   {true, 0, 0, true, false},
        {true, 0, 0, true, false},   {true, 0, 0, true, false},   {true, 0, 0, true, false},
        {false, 0, 0, false, false}, {true, 1, 43, false, true},  {true, 1, 41, false, true},
        {true, 1, 44, false, true},  {true, 1, 42, false, true},  {true, 1, 9, false, true},
        {false, 0, 14, false, false}, {false, 0, 22, false, false}, {false, 0, 20, false, false},
        {false, 0, 21, false, false},
};
// clang-format on
constexpr uint16_t kFixedXFCount = sizeof kFixedXFs / sizeof kFixedXFs[0];
// The built-in styles of the fixed style XFs, in the order their STYLE records go: Comma, Comma
// [0], Currency, Currency [0], Normal, Percent.
// clang-format off
constexpr struct { uint16_t xf; int32_t builtIn; } kFixedStyles[] = {
    {16, 3}, {17, 6}, {18, 4}, {19, 7}, {0, 0}, {20, 5},
};
// clang-format on
// An XF's parent is 12 bits wide, 0xFFF meaning none: the last style XF a cell can name.
constexpr uint16_t kLastParentXF = 0x0FFE;

// Expands a table row into a full XF. The index is not checked, so it must be below kFixedXFCount.
// Style rows get the parent 0x0FFF; cell rows hang under style XF 0.
CellXFTmp FixedXFAt(uint16_t index) {
    const FixedXF& fixed = kFixedXFs[index];
    CellXFTmp xf;
    xf.wFontIndex = fixed.font;
    xf.wFormatIndex = fixed.format;
    xf.bFormatChanged = fixed.formatFlag;
    xf.bFontChanged = fixed.fontFlag;
    xf.bLocked = true;
    xf.wForgroundColor = kAutomaticForeground;
    xf.wBackgroundColor = kAutomaticBackground;
    xf.wVAlignment = 2;
    xf.wParentXFRecord = fixed.style ? 0x0FFF : 0;
    return xf;
}

// A named style's XF: every part of its look belongs to the style.
CellXFTmp NamedStyleXF(XLSInfo* info, const XLSCellStyle& named) {
    // No definition means the style is one of the fixed ones, whose look is already in the table
    // at xfIndex.
    if (!named.definition) return FixedXFAt(named.xfIndex);
    CellXFTmp xf;
    SetupCellXFFromStyle(info, named.definition.get(), &xf);
    xf.wParentXFRecord = 0x0FFF;
    // SetupCellXFFromStyle sets these for any font or format index other than 0, and WriteXF would
    // then mark the other groups as not the style's. With both cleared the attribute bits are 0,
    // and the style claims its whole look.
    xf.bFormatChanged = false;
    xf.bFontChanged = false;
    return xf;
}

// A cell XF under a named style says which parts of its look are its own: those that differ
// from the style's, which another program otherwise takes from the style.
void SetCellXFChangesFrom(const CellXFTmp& style, CellXFTmp* xf) {
    // A cell with font 6 under a style with font 5, and nothing else different, ends up with the
    // font flag alone, 0x0800. The flags are assigned, not added to, so earlier values do not
    // linger.
    xf->bFormatChanged = xf->wFormatIndex != style.wFormatIndex;
    xf->bFontChanged = xf->wFontIndex != style.wFontIndex;
    xf->bAlignOrWrapChanged = xf->wHAlignment != style.wHAlignment || xf->wVAlignment != style.wVAlignment ||
                              xf->bWrap != style.bWrap || xf->wRotation != style.wRotation ||
                              xf->wIndent != style.wIndent || xf->bShrinkToFit != style.bShrinkToFit ||
                              xf->wReadOrder != style.wReadOrder || xf->bJustLast != style.bJustLast;
    xf->bBorderChanged =
        xf->wLeftBorderStyle != style.wLeftBorderStyle || xf->wRightBorderStyle != style.wRightBorderStyle ||
        xf->wTopBorderStyle != style.wTopBorderStyle || xf->wBottomBorderStyle != style.wBottomBorderStyle ||
        xf->wLeftBorderColor != style.wLeftBorderColor || xf->wRightBorderColor != style.wRightBorderColor ||
        xf->wTopBorderColor != style.wTopBorderColor || xf->wBottomBorderColor != style.wBottomBorderColor ||
        xf->wDiag != style.wDiag || xf->wDiagColor != style.wDiagColor || xf->wDiagLineStyle != style.wDiagLineStyle;
    xf->bPatternChanged = xf->wFillPattern != style.wFillPattern || xf->wForgroundColor != style.wForgroundColor ||
                          xf->wBackgroundColor != style.wBackgroundColor;
    xf->bProtectionChanged = xf->bLocked != style.bLocked || xf->bHidden != style.bHidden;
}

// Counts just the styles that need an XF of their own. WriteXFs relies on this matching the number
// of style XFs it writes: a mismatch would shift the index of every custom cell XF.
uint16_t DefinedNamedStyleCount(const XLSInfo* info) {
    uint16_t count = 0;
    for (const XLSCellStyle& named : info->m_formats.m_namedStyles)
        if (named.definition) ++count;
    return count;
}

}  // namespace

// Gives each collected style its XF index and writes the distinct XFs. firstXFIndex has to equal
// the number of XF records already written, as indexes are counted from it. With no collected
// styles nothing is written and the result is true.
bool WriteCustomCellFormats(BaseBinaryOutputStream* stream, Workbook*, XLSInfo* info, uint16_t firstXFIndex) {
    if (!stream || !info) return false;
    std::vector<Ref<CellXFTmp>> list;
    if (info->m_formats.m_pStyles) {
        for (uint32_t i = 0; i < info->m_formats.m_pStyles->GetCount(); ++i) {
            WorkbookStyle* style = info->m_formats.m_pStyles->GetStyleAt(i);
            if (!style) continue;
            Ref<CellXFTmp> xf = make<CellXFTmp>();
            SetupCellXFFromStyle(info, style, xf.get());
            if (const XLSCellStyle* named = FindNamedCellStyle(info, style->m_pCellFormat.get())) {
                xf->wParentXFRecord = named->xfIndex;
                // The style's XF is built the same way NamedStyleXF builds it for writing, so the
                // cell is compared with exactly what its parent record says.
                SetCellXFChangesFrom(NamedStyleXF(info, *named), xf.get());
            }
            // Styles that come out as equal XFs share one record. With firstXFIndex at 25, a match
            // at position 3 gives index 28.
            int32_t position = FindCellXF(list, xf.get());
            if (position < 0) {
                // XF indexes are 16-bit: a surplus style falls back on the default cell XF.
                if (size_t{firstXFIndex} + list.size() > 0xFFFE) {
                    style->m_wXFIndex = kDefaultCellXF;
                    continue;
                }
                position = static_cast<int32_t>(list.size());
                list.push_back(std::move(xf));
            }
            style->m_wXFIndex = static_cast<uint16_t>(firstXFIndex + position);
        }
    }
    // Writing in list order is what makes the indexes assigned above come true in the file.
    for (const Ref<CellXFTmp>& xf : list) {
        if (!WriteCellXF(stream, *xf)) return false;
    }
    return true;
}

// Writes the fixed XFs, then the named styles' XFs, then the cells' own. This must stay the order
// in which SetupNamedCellStyles numbers them: with two defined styles, they are 25 and 26 and the
// first custom cell XF is 27. The fixed ones need no info, so they are written before a null info
// fails the call.
bool WriteXFs(BaseBinaryOutputStream* stream, XLSInfo* info, Workbook* workbook) {
    for (uint16_t i = 0; i < kFixedXFCount; ++i) {
        const CellXFTmp xf = FixedXFAt(i);
        if (!(kFixedXFs[i].style ? WriteStyleXF(stream, xf) : WriteCellXF(stream, xf))) return false;
    }
    if (!info) return false;
    for (const XLSCellStyle& named : info->m_formats.m_namedStyles)
        if (named.definition && !WriteStyleXF(stream, NamedStyleXF(info, named))) return false;
    return WriteCustomCellFormats(stream, workbook, info, uint16_t(kFixedXFCount + DefinedNamedStyleCount(info)));
}

// Lists the collected styles followed by the definitions of named ones, so that both have their
// colours in the palette and a font index before XFs are built. The pointers are borrowed from
// info and last only as long as it holds those styles.
std::vector<WorkbookStyle*> GetWrittenStyles(const XLSInfo* info) {
    std::vector<WorkbookStyle*> styles;
    if (!info) return styles;
    if (const WorkbookStyles* collected = info->m_formats.m_pStyles.get())
        for (uint32_t i = 0; i < collected->GetCount(); ++i)
            if (WorkbookStyle* style = collected->GetStyleAt(i)) styles.push_back(style);
    for (const XLSCellStyle& named : info->m_formats.m_namedStyles)
        if (named.definition) styles.push_back(named.definition.get());
    return styles;
}

// Finds the named style a format belongs to, or null when the format carries no style name,
// whatever its built-in number. The pointer refers into m_namedStyles and is no longer valid once
// that vector grows or is cleared.
const XLSCellStyle* FindNamedCellStyle(const XLSInfo* info, const CellFormat* format) {
    const String* name = format ? format->GetStyleName_() : nullptr;
    if (!info || !name) return nullptr;
    const int32_t builtIn = format->GetStyleBuiltIn_();
    for (const XLSCellStyle& named : info->m_formats.m_namedStyles) {
        // A built-in style is one whatever the file called it; the others are told by name.
        if (builtIn >= 0 ? named.builtIn == builtIn : named.builtIn < 0 && named.name->view() == name->view())
            return &named;
    }
    return nullptr;
}

// Derives the list of named styles from the collected cell styles and reserves an XF number for
// those the fixed table does not cover. WriteXFs and the STYLE writers rely on these numbers, so
// the list must not be reordered or shortened in between.
void SetupNamedCellStyles(Workbook* workbook, XLSInfo* info) {
    if (!workbook || !info || !info->m_formats.m_pStyles) return;
    info->m_formats.m_namedStyles.clear();
    // The file the workbook came from defines the styles it had.
    SpreadsheetModifier* source = workbook->GetSpreadsheetModifier();
    uint16_t next = kFixedXFCount;
    const WorkbookStyles* styles = info->m_formats.m_pStyles.get();
    for (uint32_t i = 0; i < styles->GetCount(); ++i) {
        WorkbookStyle* style = styles->GetStyleAt(i);
        CellFormat* format = style ? style->m_pCellFormat.get() : nullptr;
        // The lookup runs against the list being built, so the first format that uses a style adds
        // it and later ones are skipped.
        if (!format || !format->GetStyleName_() || FindNamedCellStyle(info, format)) continue;
        XLSCellStyle named;
        named.name = Ref<String>(format->GetStyleName_());
        named.builtIn = format->GetStyleBuiltIn_();
        bool fixed = false;
        // A style with a fixed XF reuses it and gets no definition. Built-in 5, Percent, takes XF
        // 20, whose row holds number format 9.
        for (const auto& entry : kFixedStyles)
            if (entry.builtIn != 0 && entry.builtIn == named.builtIn) {
                named.xfIndex = entry.xf;
                fixed = true;
            }
        if (!fixed) {
            // When the parent numbers run out, from 25 to 0x0FFE for 4070 styles, further ones are
            // left off the list. Cells that use them still get their own XF, but
            // FindNamedCellStyle finds them no parent.
            if (next > kLastParentXF) continue;
            Ref<CellFormat> look = source ? source->GetNamedCellStyleFormat(named.name.get(), named.builtIn) : nullptr;
            // With no look available from the source, the first format seen with this style stands
            // in for its definition, copied because it is edited below.
            if (!look) look = format->CopyForEdit_();
            // The definition is the style itself, not a cell under it; without a name,
            // FindNamedCellStyle finds no parent for it.
            look->SetStyleName_(nullptr);
            look->SetCookie(nullptr);
            // The key uses the XF number, as in "n25" for the first, so it differs between
            // definitions.
            named.definition = make<WorkbookStyle>(String::fromUTF8("n" + std::to_string(next)));
            named.definition->m_eType = 0;
            named.definition->m_pCellFormat = std::move(look);
            // The number is used up only here, so styles with a fixed XF or left off the list
            // leave no gaps.
            named.xfIndex = next++;
        }
        info->m_formats.m_namedStyles.push_back(std::move(named));
    }
}

namespace {

// The largest number a STYLE record gives a built-in style by: the later ones go by their name
// with a STYLEEXT that numbers them, as readers that know only the first ten expect.
constexpr int32_t kLastNumberedBuiltInStyle = 9;

// Gives the category byte of a STYLEEXT record. Ranges are tried in turn and whatever none of them
// covers ends up as 2: 25 is a heading like 15 to 19, but 20 falls through to the last line.
uint8_t BuiltInStyleCategory(int32_t builtIn) {
    if (builtIn >= 3 && builtIn <= 7) return 5;  // number formats: Comma, Currency, Percent
    if (builtIn >= 26 && builtIn <= 28) return 1;  // good, bad and neutral
    if ((builtIn >= 15 && builtIn <= 19) || builtIn == 25) return 3;  // titles and headings
    if (builtIn >= 29 && builtIn <= 52) return 4;  // themed
    return 2;  // data and model
}

bool WriteStyleExt(BaseBinaryOutputStream* stream, int32_t builtIn, const String* name) {
    const std::u16string_view text = ClampName(name ? name->view() : std::u16string_view());
    std::vector<uint8_t> body;
    LittleEndianAppender out(body);
    // The record repeats its own number at the start of a 12-byte header: 2 + 2 + 8 bytes.
    out.AppendWord(kXLSRecordStyleExt);
    out.AppendWord(0);
    out.AppendZeros(8);
    out.AppendByte(0x01);
    out.AppendByte(BuiltInStyleCategory(builtIn));
    out.AppendByte(static_cast<uint8_t>(builtIn));
    out.AppendByte(0xFF);
    // Here the count is 16 bits wide, unlike in a FONT record, but the name is kept to the same
    // 255 characters.
    out.AppendWord(static_cast<uint16_t>(text.size()));
    out.AppendCharacters(text, true);
    // No properties: the style XF holds the look.
    out.AppendWord(0);
    out.AppendWord(0);
    return WriteRecordBody(stream, kXLSRecordStyleExt, body);
}

// A built-in style by its number, and the file's own name for it ("Währung" for Currency) in a
// STYLEEXT after it where that is not the English one: the STYLE record has no room for a name.
bool WriteNumberedBuiltInStyle(BaseBinaryOutputStream* stream, uint16_t xfIndex, int32_t builtIn, const String* name) {
    if (!WriteBuiltInStyle(stream, xfIndex, uint8_t(builtIn), 0xFF)) return false;
    const Ref<String> english = GetBuiltInCellStyleName(builtIn);
    // The name is worth a second record only if it tells a reader something: a missing, empty or
    // plain English name ends here, and the STYLE record is enough.
    if (!name || name->empty() || (english && english->view() == name->view())) return true;
    return WriteStyleExt(stream, builtIn, name);
}

}  // namespace

bool WriteFixedCellStyles(BaseBinaryOutputStream* stream, const XLSInfo* info, Workbook* workbook) {
    // Normal's name is not the cells': the file the workbook came from knows it.
    SpreadsheetModifier* source = workbook ? workbook->GetSpreadsheetModifier() : nullptr;
    const Ref<String> normal = source ? source->GetNormalCellStyleName() : nullptr;
    // The six records go out whether or not a cell uses the styles.
    for (const auto& fixed : kFixedStyles) {
        const String* name = fixed.builtIn == 0 ? normal.get() : nullptr;
        // A name found on a cell's style wins over the one set above. Entries without a definition
        // are exactly those that SetupNamedCellStyles matched to a fixed XF.
        if (info)
            for (const XLSCellStyle& named : info->m_formats.m_namedStyles)
                if (!named.definition && named.builtIn == fixed.builtIn) name = named.name.get();
        if (!WriteNumberedBuiltInStyle(stream, fixed.xf, fixed.builtIn, name)) return false;
    }
    return true;
}

// Covers the styles with their own XF; those without a definition belong to WriteFixedCellStyles,
// and writing them here too would repeat them.
bool WriteNamedCellStyles(BaseBinaryOutputStream* stream, const XLSInfo* info) {
    if (!info) return true;
    for (const XLSCellStyle& named : info->m_formats.m_namedStyles) {
        if (!named.definition) continue;
        // Numbers 0 to 9 go out as numbered styles. Number 26 is written as a user-defined style
        // and then a STYLEEXT that carries the 26, in that order, while a negative number gets the
        // user-defined record alone.
        if (named.builtIn >= 0 && named.builtIn <= kLastNumberedBuiltInStyle) {
            if (!WriteNumberedBuiltInStyle(stream, named.xfIndex, named.builtIn, named.name.get())) return false;
            continue;
        }
        if (!WriteUserDefinedStyle(stream, named.xfIndex, named.name.get())) return false;
        if (named.builtIn >= 0 && !WriteStyleExt(stream, named.builtIn, named.name.get())) return false;
    }
    return true;
}

// --- STYLE and XFCRC -------------------------------------------------------------------------------

bool WriteStyle(BaseBinaryOutputStream* stream, bool builtIn, uint16_t xfIndex, uint8_t builtInStyle,
                uint8_t outlineLevel, const String* name) {
    std::vector<uint8_t> body;
    LittleEndianAppender out(body);
    if (builtIn) {
        // The top bit marks a built-in style and the low 12 bits hold the XF number: XF 16 becomes
        // 0x8010. The mask is the reason style XFs have to stay below 0x1000.
        out.AppendWord(static_cast<uint16_t>((xfIndex & 0x0FFF) | 0x8000));
        out.AppendByte(builtInStyle);
        out.AppendByte(outlineLevel);
    } else {
        const std::u16string_view text = ClampName(name ? name->view() : std::u16string_view());
        // One byte per character is enough while no character reaches 0x0100. "Währung" stays
        // narrow, since ä is 0xE4, and its body takes 2 + 2 + 1 + 7 = 12 bytes; a single Greek
        // letter would make the whole name wide.
        const bool wide = std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x0100; });
        out.AppendWord(static_cast<uint16_t>(xfIndex & 0x0FFF));
        out.AppendWord(static_cast<uint16_t>(text.size()));
        out.AppendByte(wide ? 1 : 0);
        out.AppendCharacters(text, wide);
    }
    return WriteRecordBody(stream, kXLSRecordStyle, body);
}

bool WriteBuiltInStyle(BaseBinaryOutputStream* stream, uint16_t xfIndex, uint8_t builtInStyle, uint8_t outlineLevel) {
    return WriteStyle(stream, true, xfIndex, builtInStyle, outlineLevel, nullptr);
}

// The two zeros fill the built-in number and outline level, which WriteStyle ignores for a
// user-defined style.
bool WriteUserDefinedStyle(BaseBinaryOutputStream* stream, uint16_t xfIndex, const String* name) {
    return WriteStyle(stream, false, xfIndex, 0, 0, name);
}

// Writes the count and checksum as given; neither is computed or checked here, so the caller has
// to pass values that agree with the XF records written. The body is 20 bytes long: 2 + 2 + 10 + 2
// + 4.
bool WriteXFCRC(BaseBinaryOutputStream* stream, uint16_t xfCount, uint32_t checksum) {
    std::vector<uint8_t> body;
    LittleEndianAppender out(body);
    out.AppendWord(kXLSRecordXFCRC);
    out.AppendWord(0);
    out.AppendZeros(10);
    out.AppendWord(xfCount);
    out.AppendDWord(checksum);
    return WriteRecordBody(stream, kXLSRecordXFCRC, body);
}

}  // namespace tsr::XLSReaderWriter
