// The formats of a record-level worksheet's cells, rows and columns. They name XF records of the
// workbook by index; a change derives a cell format (and for a font attribute a font) that differs
// in the one attribute, reuses an equal record of the workbook, and appends one only when there is
// none, so that a shared record is never edited in place and setting a format back adds nothing.
#include <cmath>

#include "engine/formats/xls/XFRecordClasses.h"
#include "engine/formats/xls/XLSCellTable.h"
#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSFormatStructures.h"
#include "engine/formats/xls/XLSGlobalSubstream.h"
#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSheetRecords.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/foundation/RirizoReruzu_Compare.h"

namespace tsr {

namespace {

// Colours travel through these methods packed as RGBA, red in the top byte and alpha in the
// lowest, so opaque black is 0x000000FF and not 0. Black is also what an index with no known
// colour resolves to.
constexpr uint32_t kXLSFormatBlack = 0x000000FF;
constexpr uint32_t kXLSFormatWhite = 0xFFFFFFFF;
// In points, while the Font record counts twentieths: a stored height of 220 reads back as this
// same 11.0.
constexpr double kXLSFormatDefaultFontSize = 11.0;
// Given back where no cell or format supplies an alignment. It is a value of the callers'
// numbering, the one XLSVAlignToVAlignType produces, and must not be written to alcV unconverted.
constexpr int32_t kXLSFormatDefaultVerticalAlignment = 2;
// SetBold writes exactly 700 or 400, but reading is looser: a weight above 400 counts as bold, so
// a font of weight 600 from a loaded workbook is bold too.
constexpr uint16_t kXLSFormatBoldWeight = 700;
constexpr uint16_t kXLSFormatNormalWeight = 400;
// The one fill pattern under which icvFore is taken as the cell's background. Under another
// pattern the background reads as white, whatever icvFore holds.
constexpr int32_t kXLSFormatSolidFill = 1;
// Palette indexes past the palette that stand for the window's background colour.
constexpr uint16_t kXLSFormatWindowBackgroundIcv = 0x0041;
constexpr uint16_t kXLSFormatTooltipBackgroundIcv = 0x004E;
// Colour index 8 is entry 0 of the palette and index 63 is entry 55, so 56 entries can be named.
// The indexes below 8 go to the fixed colours instead.
constexpr uint16_t kXLSFormatFirstPaletteIcv = 8;
constexpr uint16_t kXLSFormatLastPaletteIcv = 63;
// A Row record keeps its default format's index in 12 bits; a cell or column in 16.
constexpr uint32_t kXLSFormatRowXFLimit = 0x0FFF;
constexpr uint32_t kXLSFormatXFLimit = 0xFFFF;
// fGhostDirty: the Row record's format applies to the row.
constexpr uint32_t kXLSFormatRowHasFormatFlag = 0x00000080;

// clang-format off
constexpr uint32_t kXLSFormatFixedColours[8] = {
    0x000000FF, 0xFFFFFFFF, 0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF, 0xFF00FFFF, 0x00FFFFFF,
};
// clang-format on

uint32_t rgbaOfPaletteEntry(const LongRGB* entry) {
    // Each byte is widened to 32 unsigned bits before its shift, so a red of 0x80 or more does not
    // run into the sign of an int. Red 0x12, green 0x34 and blue 0x56 give 0x123456FF; the alpha
    // is set to opaque because the result takes nothing but the three colours from the entry.
    return uint32_t{entry->red} << 24 | uint32_t{entry->green} << 16 | uint32_t{entry->blue} << 8 | 0xFF;
}

// Twentieths of a point, rounded half away from zero and kept within the field.
uint16_t fontHeightOfPoints(double points) {
    // 10.5 points become 210. 10.53 points give 210.6 and are stored as 211, so such a size reads
    // back as 10.55.
    const double twentieths = std::round(points * 20);
    // Written as a negated comparison so that NaN, for which every ordering test is false, ends
    // here with zero and negative sizes instead of reaching the integer cast.
    if (!(twentieths > 0)) return 0;
    // The largest height is 65535 twentieths, or 3276.75 points. A size of 4000 would need 80000
    // and is held at 65535, since a cast of a value outside the field's range is undefined.
    return twentieths >= 0xFFFF ? 0xFFFF : static_cast<uint16_t>(twentieths);
}

// Returns the workbook's own palette, or null when there is no document, no global substream or no
// Palette record. Callers take null to mean that the default palette applies. The pointer is
// borrowed from the record and must not be kept past it.
const Palette_XLS* workbookPalette(const XLSDocument* document) {
    const XLSGlobalSubstream* globals = document ? document->GetGlobalSubstream() : nullptr;
    XLSDocumentRecord* record = globals ? globals->GetRecord(kXLSRecordPalette) : nullptr;
    return record ? cast<Palette_XLS>(record->GetXLSRecord()) : nullptr;
}

}  // namespace

// --- colours -------------------------------------------------------------------------------------

uint32_t XLSWorksheet::GetIcvColor(uint16_t icv) const {
    // The ranges are tested from the lowest up, and each later test leans on the one before: the
    // subtraction of 8 below cannot wrap because the smaller indexes have already returned here.
    if (icv < kXLSFormatFirstPaletteIcv) return kXLSFormatFixedColours[icv];
    if (icv <= kXLSFormatLastPaletteIcv) {
        // Index 10, for instance, is entry 2. That entry is looked for in the workbook's palette
        // first; if the palette is too short or the entry is null, the default palette answers for
        // this one entry, and black if that is too short as well.
        const size_t entry = icv - kXLSFormatFirstPaletteIcv;
        if (const Palette_XLS* palette = workbookPalette(m_pDocument_)) {
            if (entry < palette->rgColor.size() && palette->rgColor[entry])
                return rgbaOfPaletteEntry(palette->rgColor[entry].get());
        }
        const std::vector<uint32_t>& defaults = *XLSInfo::GetDefaultColorPalette();
        return entry < defaults.size() ? defaults[entry] : kXLSFormatBlack;
    }
    // These two indexes lie past 63 and so have no palette entry. They are answered with white,
    // while the other indexes that get this far fall through to black.
    if (icv == kXLSFormatWindowBackgroundIcv || icv == kXLSFormatTooltipBackgroundIcv) return kXLSFormatWhite;
    return kXLSFormatBlack;
}

// The reverse of GetIcvColor: finds an index whose colour equals the given one exactly, with no
// search for the nearest. The icv pointer may be null when only the existence of the colour
// matters, and it is left untouched when the result is false.
bool XLSWorksheet::LookupColorIcv(uint32_t color, bool basic, uint16_t* icv) const {
    // 0xFFFF marks "not found yet" and also stops the loops, so the lowest matching index wins
    // when a colour occurs twice. An index found here is small enough not to be mistaken for the
    // mark.
    uint32_t found = 0xFFFF;
    // With basic set, the eight fixed colours come first, and red 0xFF0000FF gives index 2.
    // Without it the result starts at 8, even for a colour that is also one of the fixed ones.
    if (basic) {
        for (uint32_t i = 0; i < kXLSFormatFirstPaletteIcv && found == 0xFFFF; ++i)
            if (kXLSFormatFixedColours[i] == color) found = i;
    }
    if (found == 0xFFFF) {
        // A workbook with its own palette is searched in that palette alone. A default entry that
        // matched could name an index for which the workbook defines another colour, and
        // GetIcvColor would then give that other colour back.
        if (const Palette_XLS* palette = workbookPalette(m_pDocument_)) {
            // The comparison covers all four bytes, and rgbaOfPaletteEntry gives alpha 0xFF, so a
            // translucent colour such as 0xFF000080 matches no entry here. Null entries are
            // skipped but still counted, which keeps k + 8 the right index for those after them.
            for (size_t k = 0; k < palette->rgColor.size() && found == 0xFFFF; ++k)
                if (palette->rgColor[k] && rgbaOfPaletteEntry(palette->rgColor[k].get()) == color)
                    found = static_cast<uint32_t>(k + kXLSFormatFirstPaletteIcv);
        } else {
            const std::vector<uint32_t>& defaults = *XLSInfo::GetDefaultColorPalette();
            for (size_t k = 0; k < defaults.size() && found == 0xFFFF; ++k)
                if (defaults[k] == color) found = static_cast<uint32_t>(k + kXLSFormatFirstPaletteIcv);
        }
    }
    if (found == 0xFFFF) return false;
    if (icv) *icv = static_cast<uint16_t>(found);
    return true;
}

// --- deriving formats ----------------------------------------------------------------------------

BIFF::XF* XLSWorksheet::GetFormatXF(uint16_t ixfe) const {
    // The record belongs to the workbook and other cells, rows and columns may name it too. Change
    // a copy from DeriveCellXF, not what this returns. Without a document the result is null, and
    // the attribute methods built on it then give their standard or leave the index as it was.
    return m_pDocument_ ? m_pDocument_->GetXFRecord(ixfe) : nullptr;
}

// Follows the second step of the chain from format index to XF record to font index to Font
// record. A format without a font index gives null, like a missing document or format, so callers
// need one test for all of these.
Font* XLSWorksheet::GetFormatFont(const BIFF::XF* xf) const {
    return m_pDocument_ && xf && xf->ifnt ? m_pDocument_->GetFontRecord(xf->ifnt->ifnt) : nullptr;
}

// Gives the caller a new cell format that looks like the one at ixfe and is not yet in the
// workbook, or null when there is no source format. It is to be changed first and stored
// afterwards, since the search for an equal record compares its final contents.
Ref<BIFF::XF> XLSWorksheet::DeriveCellXF(uint16_t ixfe) const {
    const BIFF::XF* xf = GetFormatXF(ixfe);
    if (!xf) return nullptr;
    Ref<BIFF::XF> derived = xf->CreateCellXF();
    // A cell format made from a style names that style as its parent and looks as it does: a
    // parent of 0xFFF is a style's own mark, and the blank alignment would read as "distributed".
    if (derived && xf->fStyle) {
        derived->ixfParent = ixfe;
        // The qualified call picks the base's Copy, so just the part that cell formats and style
        // formats have in common is taken over, and the parent set above stays.
        if (derived->Data && xf->Data) derived->Data->CellOrStyleXFBase::Copy(xf->Data.get());
    }
    // SetFontAttribute writes through ifnt without testing it, so a derived format has to leave
    // here with a font index object even if its source had none.
    if (derived && !derived->ifnt) derived->ifnt = make<FontIndex>();
    return derived;
}

// An appended record takes the current count as its index, hence "<=" for the index limit but "<"
// for the number of records. With the row limit of 0x0FFF, a workbook of 4095 formats can still
// add one at index 4095, and one of 4096 cannot.
bool XLSWorksheet::HasRoomForXF() const {
    const uint32_t count = m_pDocument_ ? m_pDocument_->GetNumXFRecords() : 0;
    return count <= m_uiXFIndexLimit && count < XLSGlobalSubstream::kMaxFormatRecords;
}

// Turns a finished derived format into an index. Returning the given index is the one sign of
// failure, and callers such as SetTextColor depend on it. The document must exist, which holds
// because the format passed in was derived from one of its records.
uint16_t XLSWorksheet::StoreDerivedXF(Ref<BIFF::XF> xf, uint16_t given) {
    const uint32_t found = m_pDocument_->FindMatchingXFRecord(xf.get());
    // The search comes before the test for room, so a full workbook can still switch between
    // formats it already has. A match can lie too high for the present limit: during a row edit an
    // equal record at index 5000 is past 4095, and the given index is kept.
    if (found != XLSGlobalSubstream::kNoIndex) return found <= m_uiXFIndexLimit ? static_cast<uint16_t>(found) : given;
    if (!HasRoomForXF()) return given;
    const uint32_t added = m_pDocument_->InsertXFRecord(std::move(xf));
    return added == XLSGlobalSubstream::kNoIndex ? given : static_cast<uint16_t>(added);
}

// Takes the attribute as two functions: same tells whether a font already has the wanted value,
// change writes it into a copy. Making format 20 bold when it uses font 3 copies font 3, sets the
// weight, and looks for an equal font; if font 7 is equal, the derived format names 7 and is
// itself looked up. The result is the given index when nothing changes or something fails.
template <typename Same, typename Change>
uint16_t XLSWorksheet::SetFontAttribute(uint16_t ixfe, Same same, Change change) {
    const Font* font = GetFormatFont(GetFormatXF(ixfe));
    if (!font || same(*font)) return ixfe;
    // Both copies are made before either is changed or stored, so a failure up to here leaves the
    // workbook as it was.
    Ref<BIFF::XF> xf = DeriveCellXF(ixfe);
    Ref<Font> changed = cast<Font>(font->Clone());
    if (!xf || !changed) return ixfe;
    change(*changed);
    // The search needs the changed font, so it cannot move above the call of change.
    const uint32_t found = m_pDocument_->FindMatchingFontRecord(changed.get());
    if (found != XLSGlobalSubstream::kNoIndex) {
        xf->ifnt->ifnt = static_cast<uint16_t>(found);
        return StoreDerivedXF(std::move(xf), ixfe);
    }
    // No format can name a font that is new: the format is new too. Both must fit, or neither is
    // added.
    if (!HasRoomForXF() || m_pDocument_->GetNumFontRecords() >= XLSGlobalSubstream::kMaxFormatRecords) return ixfe;
    // The font goes in before the format because its index is known only then, and the format must
    // carry that index before it is handed over. After the move, changed no longer holds the font.
    const uint32_t added = m_pDocument_->InsertFontRecord(std::move(changed));
    if (added == XLSGlobalSubstream::kNoIndex) return ixfe;
    xf->ifnt->ifnt = static_cast<uint16_t>(added);
    const uint32_t xfIndex = m_pDocument_->InsertXFRecord(std::move(xf));
    return xfIndex == XLSGlobalSubstream::kNoIndex ? ixfe : static_cast<uint16_t>(xfIndex);
}

// The counterpart of SetFontAttribute for values kept in the format's own Data, such as alignment,
// wrap, borders and fill. The font index is carried over unchanged, so no Font record is searched
// or added.
template <typename Same, typename Change>
uint16_t XLSWorksheet::SetXFAttribute(uint16_t ixfe, Same same, Change change) {
    const BIFF::XF* source = GetFormatXF(ixfe);
    // The test runs on the stored record before anything is copied. Setting a value the format
    // already has therefore costs no copy and no search, and returns the same index.
    if (!source || !source->Data || same(*source->Data)) return ixfe;
    Ref<BIFF::XF> xf = DeriveCellXF(ixfe);
    if (!xf || !xf->Data) return ixfe;
    change(*xf->Data);
    return StoreDerivedXF(std::move(xf), ixfe);
}

// --- the formats of one XF index -----------------------------------------------------------------

template <typename Value, typename Read>
Value XLSWorksheet::GetFontAttribute(uint16_t ixfe, Value standard, Read read) const {
    // Index 0 is answered with the standard and record 0 is not read. The setters make no such
    // exception: they derive from record 0 as from the others, and the attribute is then read from
    // the record they return.
    if (ixfe == 0) return standard;
    const Font* font = GetFormatFont(GetFormatXF(ixfe));
    return font ? read(*font) : standard;
}

template <typename Value, typename Read>
Value XLSWorksheet::GetXFAttribute(uint16_t ixfe, Value standard, Read read) const {
    // The same rule as for fonts: index 0, a missing record and a record without Data all read as
    // the standard, so callers cannot tell them apart.
    if (ixfe == 0) return standard;
    const BIFF::XF* xf = GetFormatXF(ixfe);
    return xf && xf->Data ? read(*xf->Data) : standard;
}

// The font stores a colour index, not a colour, so the answer depends on the workbook's palette
// and changes with it.
uint32_t XLSWorksheet::GetTextColor(uint16_t ixfe) const {
    return GetFontAttribute(ixfe, kXLSFormatBlack, [&](const Font& font) { return GetIcvColor(font.icv); });
}

// A solid fill is painted in its foreground colour, which is why the background of the cell is
// read from icvFore. A cell with a hatched or other pattern reads as white.
uint32_t XLSWorksheet::GetBackgroundColor(uint16_t ixfe) const {
    return GetXFAttribute(ixfe, kXLSFormatWhite, [&](const BIFF::CellOrStyleXFBase& data) {
        return data.fls == kXLSFormatSolidFill && data.icvFore ? GetIcvColor(static_cast<uint16_t>(data.icvFore->icv))
                                                               : kXLSFormatWhite;
    });
}

// Null stands for "no name": it is returned for format 0, for an unresolved font and for a font
// without a name string alike.
Ref<String> XLSWorksheet::GetFontName(uint16_t ixfe) const {
    return GetFontAttribute(ixfe, Ref<String>(), [](const Font& font) {
        return font.fontName ? font.fontName->GetString() : Ref<String>();
    });
}

// Divided by 20.0 and not 20, so that half points survive: 210 gives 10.5, where an integer
// division would give 10.
double XLSWorksheet::GetFontSize(uint16_t ixfe) const {
    return GetFontAttribute(ixfe, kXLSFormatDefaultFontSize, [](const Font& font) { return font.dyHeight / 20.0; });
}

bool XLSWorksheet::GetBold(uint16_t ixfe) const {
    return GetFontAttribute(ixfe, false, [](const Font& font) { return font.bls > kXLSFormatNormalWeight; });
}

bool XLSWorksheet::GetItalic(uint16_t ixfe) const {
    return GetFontAttribute(ixfe, false, [](const Font& font) { return font.fItalic; });
}

// The record's underline codes differ from the callers' numbering, so they are converted here and
// converted back in SetUnderline. Vertical and horizontal alignment and the border styles are
// handled in the same way.
int32_t XLSWorksheet::GetUnderline(uint16_t ixfe) const {
    return GetFontAttribute(ixfe, 0, [](const Font& font) { return XLSHelper::XLSUnderlineToUnderlineType(font.uls); });
}

bool XLSWorksheet::GetWrap(uint16_t ixfe) const {
    return GetXFAttribute(ixfe, false, [](const BIFF::CellOrStyleXFBase& data) { return data.fWrap; });
}

int32_t XLSWorksheet::GetVerticalAlignment(uint16_t ixfe) const {
    return GetXFAttribute(ixfe, kXLSFormatDefaultVerticalAlignment, [](const BIFF::CellOrStyleXFBase& data) {
        return XLSHelper::XLSVAlignToVAlignType(static_cast<uint32_t>(data.alcV));
    });
}

int32_t XLSWorksheet::GetHorizontalAlignment(uint16_t ixfe) const {
    return GetXFAttribute(ixfe, 0, [](const BIFF::CellOrStyleXFBase& data) {
        return XLSHelper::XLSHAlignToHAlignType(static_cast<uint32_t>(data.alc));
    });
}

namespace {

// The four borders of a format, by the field that holds each.
using XLSFormatBorderField = int32_t BIFF::CellOrStyleXFBase::*;
// The four borders differ just in the field they live in. A pointer to that field lets one getter
// and one setter serve them all, and a new per-side method needs no conversion code of its own.
constexpr XLSFormatBorderField kXLSFormatTopBorder = &BIFF::CellOrStyleXFBase::dgTop;
constexpr XLSFormatBorderField kXLSFormatBottomBorder = &BIFF::CellOrStyleXFBase::dgBottom;
constexpr XLSFormatBorderField kXLSFormatLeftBorder = &BIFF::CellOrStyleXFBase::dgLeft;
constexpr XLSFormatBorderField kXLSFormatRightBorder = &BIFF::CellOrStyleXFBase::dgRight;

}  // namespace

// The field pointer is applied to the record found for ixfe. A result of 0 covers both the
// standard, for format 0 or a missing record, and whatever stored style converts to 0.
int32_t XLSWorksheet::GetBorderStyle(uint16_t ixfe, int32_t BIFF::CellOrStyleXFBase::*field) const {
    return GetXFAttribute(ixfe, 0, [&](const BIFF::CellOrStyleXFBase& data) {
        return XLSHelper::BorderTypeFromBorderStyle(data.*field);
    });
}

// The style is converted once, ahead of both functions, so that comparison and assignment use the
// record's code. Comparing the callers' number with the field would miss equal styles and derive
// formats for nothing.
uint16_t XLSWorksheet::SetBorderStyle(uint16_t ixfe, int32_t BIFF::CellOrStyleXFBase::*field, int32_t style) {
    const int32_t stored = XLSHelper::BorderStyleFromBorderType(style);
    return SetXFAttribute(
        ixfe, [&](const BIFF::CellOrStyleXFBase& data) { return data.*field == stored; },
        [&](BIFF::CellOrStyleXFBase& data) { data.*field = stored; });
}

int32_t XLSWorksheet::GetTopBorderStyle(uint16_t ixfe) const { return GetBorderStyle(ixfe, kXLSFormatTopBorder); }
int32_t XLSWorksheet::GetBottomBorderStyle(uint16_t ixfe) const { return GetBorderStyle(ixfe, kXLSFormatBottomBorder); }
int32_t XLSWorksheet::GetLeftBorderStyle(uint16_t ixfe) const { return GetBorderStyle(ixfe, kXLSFormatLeftBorder); }
int32_t XLSWorksheet::GetRightBorderStyle(uint16_t ixfe) const { return GetBorderStyle(ixfe, kXLSFormatRightBorder); }

// As in the other setters that return an index, the caller has to store the result. The format at
// ixfe is not altered, so dropping the return value loses the change.
uint16_t XLSWorksheet::SetTopBorderStyle(uint16_t ixfe, int32_t style) {
    return SetBorderStyle(ixfe, kXLSFormatTopBorder, style);
}
uint16_t XLSWorksheet::SetBottomBorderStyle(uint16_t ixfe, int32_t style) {
    return SetBorderStyle(ixfe, kXLSFormatBottomBorder, style);
}
uint16_t XLSWorksheet::SetLeftBorderStyle(uint16_t ixfe, int32_t style) {
    return SetBorderStyle(ixfe, kXLSFormatLeftBorder, style);
}
uint16_t XLSWorksheet::SetRightBorderStyle(uint16_t ixfe, int32_t style) {
    return SetBorderStyle(ixfe, kXLSFormatRightBorder, style);
}

// Unlike the setters that return an index, this one reports failure, and it writes *ixfe only on
// success. It fails for a null pointer, for a format without a font, for a colour the palette does
// not hold and for a lack of room. Colours are not added to the palette.
bool XLSWorksheet::SetTextColor(uint16_t* ixfe, uint32_t color) {
    if (!ixfe) return false;
    const Font* font = GetFormatFont(GetFormatXF(*ixfe));
    uint16_t icv = 0;
    // The lookup leaves out the eight fixed indexes, so a font that has its colour through index 2
    // is moved to the palette index of the same red, if there is one, by way of a derived format.
    if (!font || !LookupColorIcv(color, false, &icv)) return false;
    // This has to return before the derivation. SetFontAttribute would give back the same index
    // for a font that already has the colour, and the test further down would take that for a
    // failure.
    if (font->icv == icv) return true;
    const uint16_t derived = SetFontAttribute(
        *ixfe, [&](const Font& f) { return f.icv == icv; }, [&](Font& f) { f.icv = icv; });
    // The same index back means the workbook had no room for the new format.
    if (derived == *ixfe) return false;
    *ixfe = derived;
    return true;
}

// Works like SetTextColor, but on the fill: pattern and foreground index are changed together, as
// GetBackgroundColor reads the colour only under a solid pattern.
bool XLSWorksheet::SetBackgroundColor(uint16_t* ixfe, uint32_t color) {
    if (!ixfe) return false;
    const BIFF::XF* xf = GetFormatXF(*ixfe);
    uint16_t icv = 0;
    if (!xf || !xf->Data || !LookupColorIcv(color, false, &icv)) return false;
    // Used twice: first to return true for a format that already has the fill, then by
    // SetXFAttribute. Sharing it keeps both decisions alike, so an unchanged index after the
    // derivation can only mean that storing failed. The right index under another pattern is not
    // the same fill.
    const auto same = [&](const BIFF::CellOrStyleXFBase& data) {
        return data.fls == kXLSFormatSolidFill && data.icvFore && data.icvFore->icv == icv;
    };
    if (same(*xf->Data)) return true;
    const uint16_t derived = SetXFAttribute(*ixfe, same, [&](BIFF::CellOrStyleXFBase& data) {
        data.fls = kXLSFormatSolidFill;
        // A format may come without a foreground colour object, and the derived copy then lacks
        // one too. It is created here on the copy, so the source record stays without.
        if (!data.icvFore) data.icvFore = make<IcvXF>();
        data.icvFore->icv = icv;
    });
    if (derived == *ixfe) return false;
    *ixfe = derived;
    return true;
}

uint16_t XLSWorksheet::SetFontName(uint16_t ixfe, const String* name) {
    // Yields null for a font without a name, so the comparison below can be made without first
    // testing the font's name object.
    const auto nameOf = [](const Font& font) { return font.fontName ? font.fontName->GetString() : Ref<String>(); };
    return SetFontAttribute(
        ixfe, [&](const Font& font) { return RirizoReruzu::MatchString(nameOf(font).get(), name); },
        [&](Font& font) {
            // The string is written into the cloned font, so formats that share the source font
            // keep their name.
            if (!font.fontName) font.fontName = make<ShortXLUnicodeString>();
            font.fontName->SetString(name);
        });
}

uint16_t XLSWorksheet::SetFontSize(uint16_t ixfe, double size) {
    // Rounded before the comparison, so sizes that differ by less than the record can hold count
    // as equal: 11.02 points become 220, the same as 11, and no new font is derived.
    const uint16_t height = fontHeightOfPoints(size);
    return SetFontAttribute(
        ixfe, [&](const Font& font) { return font.dyHeight == height; }, [&](Font& font) { font.dyHeight = height; });
}

uint16_t XLSWorksheet::SetBold(uint16_t ixfe, bool bold) {
    // Compared as bold or not bold, not by weight. A font of weight 600 asked to be bold stays at
    // 600, and one of weight 300 asked not to be bold stays at 300; only a real switch writes 700
    // or 400.
    return SetFontAttribute(
        ixfe, [&](const Font& font) { return (font.bls > kXLSFormatNormalWeight) == bold; },
        [&](Font& font) { font.bls = bold ? kXLSFormatBoldWeight : kXLSFormatNormalWeight; });
}

uint16_t XLSWorksheet::SetItalic(uint16_t ixfe, bool italic) {
    return SetFontAttribute(
        ixfe, [&](const Font& font) { return font.fItalic == italic; }, [&](Font& font) { font.fItalic = italic; });
}

// Comparison and assignment both use the converted code, and a repeated call with the same
// underline returns its index unchanged.
uint16_t XLSWorksheet::SetUnderline(uint16_t ixfe, int32_t underline) {
    const uint8_t stored = XLSHelper::UnderlineTypeToXLSUnderline(underline);
    return SetFontAttribute(
        ixfe, [&](const Font& font) { return font.uls == stored; }, [&](Font& font) { font.uls = stored; });
}

uint16_t XLSWorksheet::SetWrap(uint16_t ixfe, bool wrap) {
    return SetXFAttribute(
        ixfe, [&](const BIFF::CellOrStyleXFBase& data) { return data.fWrap == wrap; },
        [&](BIFF::CellOrStyleXFBase& data) { data.fWrap = wrap; });
}

// The stored codes are compared, so two callers' values that convert to the same code count as the
// same alignment and add no format.
uint16_t XLSWorksheet::SetVerticalAlignment(uint16_t ixfe, int32_t alignment) {
    const auto stored = static_cast<int32_t>(XLSHelper::VAlignTypeToXLSVAlign(alignment));
    return SetXFAttribute(
        ixfe, [&](const BIFF::CellOrStyleXFBase& data) { return data.alcV == stored; },
        [&](BIFF::CellOrStyleXFBase& data) { data.alcV = stored; });
}

uint16_t XLSWorksheet::SetHorizontalAlignment(uint16_t ixfe, int32_t alignment) {
    const auto stored = static_cast<int32_t>(XLSHelper::HAlignTypeToXLSHAlign(alignment));
    return SetXFAttribute(
        ixfe, [&](const BIFF::CellOrStyleXFBase& data) { return data.alc == stored; },
        [&](BIFF::CellOrStyleXFBase& data) { data.alc = stored; });
}

bool XLSWorksheet::GetNumberFormat(uint16_t, uint32_t*, String*) const { return false; }
uint16_t XLSWorksheet::SetPredefinedNumberFormat(uint16_t ixfe, uint32_t) { return ixfe; }
uint16_t XLSWorksheet::SetCustomNumberFormat(uint16_t ixfe, const String*) { return ixfe; }
uint16_t XLSWorksheet::SetGeneralNumberFormat(uint16_t ixfe) { return ixfe; }

// --- cells ---------------------------------------------------------------------------------------

template <typename Value, typename Read>
Value XLSWorksheet::GetCellAttribute(uint32_t column, uint32_t row, Value standard, Read read) const {
    // Reading does not create the cell. A cell that does not exist gives the standard directly;
    // the default formats of its row and column are not consulted here.
    const XLSCell* cell = GetCell(column, row);
    return cell ? read(cell->GetIxfe()) : standard;
}

// Runs one of the setters that return an index over the cell's format and stores the result. The
// cell is created if it does not exist and stays even when the format does not change. A failed
// derivation gives the old index back, so storing it again does no harm but is not reported.
template <typename Apply>
void XLSWorksheet::SetCellFormat(uint32_t column, uint32_t row, Apply apply) {
    XLSCell* cell = GetOrCreateCell(column, row);
    cell->SetIxFe(apply(cell->GetIxfe()));
}

// The variant for setters that can fail. They work on a local copy of the index, so after a
// failure the cell still has its old format, though a cell created for the call remains.
template <typename Apply>
bool XLSWorksheet::SetCellColor(uint32_t column, uint32_t row, Apply apply) {
    XLSCell* cell = GetOrCreateCell(column, row);
    uint16_t ixfe = cell->GetIxfe();
    if (!apply(&ixfe)) return false;
    cell->SetIxFe(ixfe);
    return true;
}

// The standard given here for a missing cell is the one GetTextColor gives for format 0, so both
// cases look alike to the caller. The other cell getters pair their standards in the same way and
// have to be kept in step with the getter they call.
uint32_t XLSWorksheet::GetCellTextColor(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, uint32_t(kXLSFormatBlack), [&](uint16_t i) { return GetTextColor(i); });
}

uint32_t XLSWorksheet::GetCellBackgroundColor(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, uint32_t(kXLSFormatWhite), [&](uint16_t i) { return GetBackgroundColor(i); });
}

Ref<String> XLSWorksheet::GetCellFontName(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, Ref<String>(nullptr), [&](uint16_t i) { return GetFontName(i); });
}

// A missing cell reads as 11 points even if the workbook's own default font has another size.
double XLSWorksheet::GetCellFontSize(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, double(kXLSFormatDefaultFontSize), [&](uint16_t i) { return GetFontSize(i); });
}

bool XLSWorksheet::GetCellBold(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, bool(false), [&](uint16_t i) { return GetBold(i); });
}

bool XLSWorksheet::GetCellItalic(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, bool(false), [&](uint16_t i) { return GetItalic(i); });
}

int32_t XLSWorksheet::GetCellUnderline(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, int32_t(0), [&](uint16_t i) { return GetUnderline(i); });
}

bool XLSWorksheet::GetCellWrap(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, bool(false), [&](uint16_t i) { return GetWrap(i); });
}

// The standard is already in the callers' numbering and so skips the conversion that an alignment
// read from a format goes through.
int32_t XLSWorksheet::GetCellVerticalAlignment(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, int32_t(kXLSFormatDefaultVerticalAlignment),
                            [&](uint16_t i) { return GetVerticalAlignment(i); });
}

int32_t XLSWorksheet::GetCellHorizontalAlignment(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, int32_t(0), [&](uint16_t i) { return GetHorizontalAlignment(i); });
}

int32_t XLSWorksheet::GetCellTopBorderStyle(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, int32_t(0), [&](uint16_t i) { return GetTopBorderStyle(i); });
}

int32_t XLSWorksheet::GetCellBottomBorderStyle(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, int32_t(0), [&](uint16_t i) { return GetBottomBorderStyle(i); });
}

int32_t XLSWorksheet::GetCellLeftBorderStyle(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, int32_t(0), [&](uint16_t i) { return GetLeftBorderStyle(i); });
}

int32_t XLSWorksheet::GetCellRightBorderStyle(uint32_t column, uint32_t row) const {
    return GetCellAttribute(column, row, int32_t(0), [&](uint16_t i) { return GetRightBorderStyle(i); });
}

bool XLSWorksheet::GetCellNumberFormat(uint32_t column, uint32_t row, uint32_t* format, String* custom) const {
    const XLSCell* cell = GetCell(column, row);
    return cell && GetNumberFormat(cell->GetIxfe(), format, custom);
}

// The setters of one attribute for a cell, for the default format of rows and of columns.

void XLSWorksheet::SetCellTopBorderStyle(uint32_t column, uint32_t row, int32_t value) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetTopBorderStyle(i, value); });
}

// The comma expression stores the returned index and then reports true, because this kind of
// setter has no separate sign of failure. A row that could not get the format therefore keeps its
// old index without notice, which fits the void result.
void XLSWorksheet::SetDefaultRowTopBorderStyle(uint32_t firstRow, uint32_t count, int32_t value) {
    SetRowsFormat(firstRow, count, [&](uint16_t* i) { return (*i = SetTopBorderStyle(*i, value)), true; });
}

// Columns run with the index limit as it stands, not the lower one that SetRowsFormat sets for
// rows, so a column can take a format that a row could not.
void XLSWorksheet::SetDefaultColTopBorderStyle(uint32_t firstColumn, uint32_t count, int32_t value) {
    SetColsFormat(firstColumn, count, [&](uint16_t* i) { return (*i = SetTopBorderStyle(*i, value)), true; });
}

void XLSWorksheet::SetCellBottomBorderStyle(uint32_t column, uint32_t row, int32_t value) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetBottomBorderStyle(i, value); });
}

void XLSWorksheet::SetDefaultRowBottomBorderStyle(uint32_t firstRow, uint32_t count, int32_t value) {
    SetRowsFormat(firstRow, count, [&](uint16_t* i) { return (*i = SetBottomBorderStyle(*i, value)), true; });
}

void XLSWorksheet::SetDefaultColBottomBorderStyle(uint32_t firstColumn, uint32_t count, int32_t value) {
    SetColsFormat(firstColumn, count, [&](uint16_t* i) { return (*i = SetBottomBorderStyle(*i, value)), true; });
}

void XLSWorksheet::SetCellLeftBorderStyle(uint32_t column, uint32_t row, int32_t value) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetLeftBorderStyle(i, value); });
}

// Each row starts from its own format, so rows that looked different before still differ in
// everything but this border.
void XLSWorksheet::SetDefaultRowLeftBorderStyle(uint32_t firstRow, uint32_t count, int32_t value) {
    SetRowsFormat(firstRow, count, [&](uint16_t* i) { return (*i = SetLeftBorderStyle(*i, value)), true; });
}

void XLSWorksheet::SetDefaultColLeftBorderStyle(uint32_t firstColumn, uint32_t count, int32_t value) {
    SetColsFormat(firstColumn, count, [&](uint16_t* i) { return (*i = SetLeftBorderStyle(*i, value)), true; });
}

void XLSWorksheet::SetCellRightBorderStyle(uint32_t column, uint32_t row, int32_t value) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetRightBorderStyle(i, value); });
}

void XLSWorksheet::SetDefaultRowRightBorderStyle(uint32_t firstRow, uint32_t count, int32_t value) {
    SetRowsFormat(firstRow, count, [&](uint16_t* i) { return (*i = SetRightBorderStyle(*i, value)), true; });
}

void XLSWorksheet::SetDefaultColRightBorderStyle(uint32_t firstColumn, uint32_t count, int32_t value) {
    SetColsFormat(firstColumn, count, [&](uint16_t* i) { return (*i = SetRightBorderStyle(*i, value)), true; });
}

void XLSWorksheet::SetCellVerticalAlignment(uint32_t column, uint32_t row, int32_t value) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetVerticalAlignment(i, value); });
}

void XLSWorksheet::SetDefaultRowVerticalAlignment(uint32_t firstRow, uint32_t count, int32_t value) {
    SetRowsFormat(firstRow, count, [&](uint16_t* i) { return (*i = SetVerticalAlignment(*i, value)), true; });
}

// Sets the format of the column entries only. Cells that already exist in these columns keep the
// format index they have.
void XLSWorksheet::SetDefaultColVerticalAlignment(uint32_t firstColumn, uint32_t count, int32_t value) {
    SetColsFormat(firstColumn, count, [&](uint16_t* i) { return (*i = SetVerticalAlignment(*i, value)), true; });
}

void XLSWorksheet::SetCellHorizontalAlignment(uint32_t column, uint32_t row, int32_t value) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetHorizontalAlignment(i, value); });
}

void XLSWorksheet::SetDefaultRowHorizontalAlignment(uint32_t firstRow, uint32_t count, int32_t value) {
    SetRowsFormat(firstRow, count, [&](uint16_t* i) { return (*i = SetHorizontalAlignment(*i, value)), true; });
}

void XLSWorksheet::SetDefaultColHorizontalAlignment(uint32_t firstColumn, uint32_t count, int32_t value) {
    SetColsFormat(firstColumn, count, [&](uint16_t* i) { return (*i = SetHorizontalAlignment(*i, value)), true; });
}

void XLSWorksheet::SetCellFontName(uint32_t column, uint32_t row, const String* value) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetFontName(i, value); });
}

// Rows that share a format end up sharing the new one: for 100 rows of format 15 the first may
// append a record, and the other 99 find it as an equal record and add nothing.
void XLSWorksheet::SetDefaultRowFontName(uint32_t firstRow, uint32_t count, const String* value) {
    SetRowsFormat(firstRow, count, [&](uint16_t* i) { return (*i = SetFontName(*i, value)), true; });
}

void XLSWorksheet::SetDefaultColFontName(uint32_t firstColumn, uint32_t count, const String* value) {
    SetColsFormat(firstColumn, count, [&](uint16_t* i) { return (*i = SetFontName(*i, value)), true; });
}

void XLSWorksheet::SetCellFontSize(uint32_t column, uint32_t row, double value) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetFontSize(i, value); });
}

void XLSWorksheet::SetDefaultRowFontSize(uint32_t firstRow, uint32_t count, double value) {
    SetRowsFormat(firstRow, count, [&](uint16_t* i) { return (*i = SetFontSize(*i, value)), true; });
}

// The conversion to twentieths is repeated per column inside SetFontSize, so the columns all
// compare and store the same rounded height.
void XLSWorksheet::SetDefaultColFontSize(uint32_t firstColumn, uint32_t count, double value) {
    SetColsFormat(firstColumn, count, [&](uint16_t* i) { return (*i = SetFontSize(*i, value)), true; });
}

void XLSWorksheet::SetCellBold(uint32_t column, uint32_t row, bool value) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetBold(i, value); });
}

// Changes the row's default format and no cell: GetCellBold of an existing cell in the row answers
// as before.
void XLSWorksheet::SetDefaultRowBold(uint32_t firstRow, uint32_t count, bool value) {
    SetRowsFormat(firstRow, count, [&](uint16_t* i) { return (*i = SetBold(*i, value)), true; });
}

void XLSWorksheet::SetDefaultColBold(uint32_t firstColumn, uint32_t count, bool value) {
    SetColsFormat(firstColumn, count, [&](uint16_t* i) { return (*i = SetBold(*i, value)), true; });
}

void XLSWorksheet::SetCellItalic(uint32_t column, uint32_t row, bool value) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetItalic(i, value); });
}

void XLSWorksheet::SetDefaultRowItalic(uint32_t firstRow, uint32_t count, bool value) {
    SetRowsFormat(firstRow, count, [&](uint16_t* i) { return (*i = SetItalic(*i, value)), true; });
}

void XLSWorksheet::SetDefaultColItalic(uint32_t firstColumn, uint32_t count, bool value) {
    SetColsFormat(firstColumn, count, [&](uint16_t* i) { return (*i = SetItalic(*i, value)), true; });
}

// The value is in the callers' numbering; SetUnderline converts it, so it must not be converted
// here as well.
void XLSWorksheet::SetCellUnderline(uint32_t column, uint32_t row, int32_t value) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetUnderline(i, value); });
}

void XLSWorksheet::SetDefaultRowUnderline(uint32_t firstRow, uint32_t count, int32_t value) {
    SetRowsFormat(firstRow, count, [&](uint16_t* i) { return (*i = SetUnderline(*i, value)), true; });
}

void XLSWorksheet::SetDefaultColUnderline(uint32_t firstColumn, uint32_t count, int32_t value) {
    SetColsFormat(firstColumn, count, [&](uint16_t* i) { return (*i = SetUnderline(*i, value)), true; });
}

void XLSWorksheet::SetCellWrap(uint32_t column, uint32_t row, bool value) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetWrap(i, value); });
}

void XLSWorksheet::SetDefaultRowWrap(uint32_t firstRow, uint32_t count, bool value) {
    SetRowsFormat(firstRow, count, [&](uint16_t* i) { return (*i = SetWrap(*i, value)), true; });
}

void XLSWorksheet::SetDefaultColWrap(uint32_t firstColumn, uint32_t count, bool value) {
    SetColsFormat(firstColumn, count, [&](uint16_t* i) { return (*i = SetWrap(*i, value)), true; });
}

// False means the colour is not in the palette or the format could not be stored, and the cell
// then keeps its colour. Callers that want a near match have to choose a palette colour
// beforehand.
bool XLSWorksheet::SetCellTextColor(uint32_t column, uint32_t row, uint32_t color) {
    return SetCellColor(column, row, [&](uint16_t* i) { return SetTextColor(i, color); });
}

// The result is true only if all the rows took the colour. On false some of them may have changed
// already, since a failing row does not stop the loop and nothing is undone.
bool XLSWorksheet::SetDefaultRowTextColor(uint32_t firstRow, uint32_t count, uint32_t color) {
    return SetRowsFormat(firstRow, count, [&](uint16_t* i) { return SetTextColor(i, color); });
}

bool XLSWorksheet::SetDefaultColTextColor(uint32_t firstColumn, uint32_t count, uint32_t color) {
    return SetColsFormat(firstColumn, count, [&](uint16_t* i) { return SetTextColor(i, color); });
}

bool XLSWorksheet::SetCellBackgroundColor(uint32_t column, uint32_t row, uint32_t color) {
    return SetCellColor(column, row, [&](uint16_t* i) { return SetBackgroundColor(i, color); });
}

bool XLSWorksheet::SetDefaultRowBackgroundColor(uint32_t firstRow, uint32_t count, uint32_t color) {
    return SetRowsFormat(firstRow, count, [&](uint16_t* i) { return SetBackgroundColor(i, color); });
}

// A colour missing from the palette fails for all the columns alike, yet their entries have been
// created by then.
bool XLSWorksheet::SetDefaultColBackgroundColor(uint32_t firstColumn, uint32_t count, uint32_t color) {
    return SetColsFormat(firstColumn, count, [&](uint16_t* i) { return SetBackgroundColor(i, color); });
}

void XLSWorksheet::SetCellPredefinedNumberFormat(uint32_t column, uint32_t row, uint32_t format) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetPredefinedNumberFormat(i, format); });
}
void XLSWorksheet::SetCellCustomNumberFormat(uint32_t column, uint32_t row, const String* format) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetCustomNumberFormat(i, format); });
}
void XLSWorksheet::SetCellGeneralNumberFormat(uint32_t column, uint32_t row) {
    SetCellFormat(column, row, [&](uint16_t i) { return SetGeneralNumberFormat(i); });
}

// --- rows and columns ----------------------------------------------------------------------------

template <typename Apply>
bool XLSWorksheet::SetRowsFormat(uint32_t firstRow, uint32_t count, Apply apply) {
    // The Row record's 12 bits: a derived format must not be given an index past them.
    const uint32_t limit = m_uiXFIndexLimit;
    // StoreDerivedXF and HasRoomForXF read this member, so lowering it reaches them through
    // whatever apply calls. It has to be put back below: a return from inside the loop would leave
    // later cell and column edits bound to 4095. Leave an iteration with continue.
    m_uiXFIndexLimit = kXLSFormatRowXFLimit;
    // An empty range counts as not applied, so the colour setters return false for a count of 0.
    bool applied = count > 0;
    for (uint32_t i = 0; i < count; ++i) {
        XLSRow* row = GetOrCreateRow(static_cast<uint16_t>(firstRow + i));
        uint16_t ixfe = row->GetIxfe();
        // The second test covers an index that apply left as it was or took from elsewhere.
        // Anything above 4095 would not fit the 12 bits, so the row keeps its old format and the
        // result turns false, while the remaining rows are still tried.
        if (!apply(&ixfe) || ixfe > kXLSFormatRowXFLimit) {
            applied = false;
            continue;
        }
        // A row whose format does not change is left alone, its flag included, so a call without
        // effect does not turn on a default format that was not in force.
        if (ixfe == row->GetIxfe()) continue;
        row->SetIxfe(ixfe);
        // The index alone is not enough: the flag makes it count for the row, so both are set
        // together.
        if (BIFF::Row* record = row->GetRowInfo()) record->SetFlag(kXLSFormatRowHasFormatFlag, true);
    }
    // Restores the value found on entry instead of a constant, so a limit set further out stays in
    // force.
    m_uiXFIndexLimit = limit;
    return applied;
}

// The same loop for columns without a lowered limit or a flag: a column entry holds 16 bits, which
// a uint16_t index cannot exceed, so there is no range test and an unchanged index is simply
// stored again.
template <typename Apply>
bool XLSWorksheet::SetColsFormat(uint32_t firstColumn, uint32_t count, Apply apply) {
    bool applied = count > 0;
    for (uint32_t i = 0; i < count; ++i) {
        XLSCol* column = GetOrCreateCol(firstColumn + i);
        uint16_t ixfe = column->GetIxfe();
        if (!apply(&ixfe)) {
            // As with rows, a failure is remembered but does not end the loop; this column keeps
            // its index and those after it are still tried.
            applied = false;
            continue;
        }
        column->SetIxfe(ixfe);
    }
    return applied;
}

void XLSWorksheet::SetDefaultRowPredefinedNumberFormat(uint32_t row, uint32_t) {
    GetOrCreateRow(static_cast<uint16_t>(row));
}
void XLSWorksheet::SetDefaultRowCustomNumberFormat(uint32_t row, const String*) {
    GetOrCreateRow(static_cast<uint16_t>(row));
}
void XLSWorksheet::SetDefaultRowGeneralNumberFormat(uint32_t row) { GetOrCreateRow(static_cast<uint16_t>(row)); }
void XLSWorksheet::SetDefaultColPredefinedNumberFormat(uint32_t column, uint32_t) { GetOrCreateCol(column); }
void XLSWorksheet::SetDefaultColCustomNumberFormat(uint32_t column, const String*) { GetOrCreateCol(column); }
void XLSWorksheet::SetDefaultColGeneralNumberFormat(uint32_t column) { GetOrCreateCol(column); }

// Looks the row up without creating it, and a row that does not exist is not bold. The answer
// concerns the row's default format and says nothing of the cells in it.
bool XLSWorksheet::GetDefaultRowBold(uint32_t row) const {
    const XLSRow* found = GetRow(static_cast<uint16_t>(row));
    return found && GetBold(found->GetIxfe());
}
bool XLSWorksheet::GetDefaultRowItalic(uint32_t row) const {
    const XLSRow* found = GetRow(static_cast<uint16_t>(row));
    return found && GetItalic(found->GetIxfe());
}
// The 0 for a missing row is the same value GetUnderline gives for format 0.
int32_t XLSWorksheet::GetDefaultRowUnderline(uint32_t row) const {
    const XLSRow* found = GetRow(static_cast<uint16_t>(row));
    return found ? GetUnderline(found->GetIxfe()) : 0;
}
// Reads the column's entry alone. Nothing here combines it with a row's format, so a caller that
// wants the look of an empty cell has to decide between the two.
bool XLSWorksheet::GetDefaultColBold(uint32_t column) const {
    const XLSCol* found = GetCol(column);
    return found && GetBold(found->GetIxfe());
}
bool XLSWorksheet::GetDefaultColItalic(uint32_t column) const {
    const XLSCol* found = GetCol(column);
    return found && GetItalic(found->GetIxfe());
}
// Goes through GetUnderline, so the value is in the callers' numbering and can be passed back to
// SetDefaultColUnderline as it is.
int32_t XLSWorksheet::GetDefaultColUnderline(uint32_t column) const {
    const XLSCol* found = GetCol(column);
    return found ? GetUnderline(found->GetIxfe()) : 0;
}

}  // namespace tsr
