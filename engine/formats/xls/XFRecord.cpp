/*
 * Decodes XF bodies of two layouts, BIFF8 and the shorter BIFF5, into one set of fields, so that
 * later code need not know which layout a format came from. It also splits an XFEXT body into raw
 * properties that are looked up by type, computes tinted theme colours, and compares the
 * descriptions of formats to be written. Decoding works on bounded readers, and a length check
 * comes before the fields are read.
 */
#include "engine/formats/xls/XFRecord.h"

#include <cstdlib>

#include "engine/foundation/LittleEndian.h"

namespace tsr {

namespace {
// Minimum lengths: the last reads end exactly at byte 20 and byte 16. Longer bodies are accepted
// and their tail is ignored.
constexpr uint32_t kBiff8Length = 20;
constexpr uint32_t kBiff5Length = 16;
}  // namespace

// A null body forces the length to 0, so decoding stops at its length check and the preset fields
// stay.
XFRecord::XFRecord(uint32_t xfIndex, uint8_t* body, uint32_t length, bool biff8)
    : m_uiXFIndex(xfIndex), m_pData(body), m_uiDataLength(body ? length : 0) {
    SetupFromData(biff8);
}

XFRecord::~XFRecord() { std::free(m_pData); }

void XFRecord::SetupFromData(bool biff8) {
    const LittleEndianReader d(m_pData, m_uiDataLength);
    if (!d.Has(biff8 ? kBiff8Length : kBiff5Length)) return;

    m_wFontIndex = d.WordAt(0);
    m_wFormatIndex = d.WordAt(2);
    // Bit 2 marks a style and the upper 12 bits are the parent: 0xFFF4 is a style with parent
    // 0xFFF.
    const uint16_t type = d.WordAt(4);
    m_bStyleXF = (type & 0x0004) != 0;
    m_wParentXFRecord = static_cast<uint16_t>(type >> 4);
    // Three values share byte 6: 0x2A gives horizontal alignment 2, wrap on and vertical alignment
    // 2.
    m_wHAlignment = d.ByteAt(6) & 0x07;
    m_bWrap = (d.ByteAt(6) & 0x08) != 0;
    m_wVAlignment = (d.ByteAt(6) >> 4) & 0x07;

    if (biff8) {
        m_wRotation = d.ByteAt(7);
        // The bit is honoured only for cell formats; for a style the flag is forced to false.
        m_bFormatChanged = !m_bStyleXF && (d.ByteAt(9) & 0x04) != 0;
        m_eLeftBorderStyle = d.ByteAt(10) & 0x0F;
        m_eRightBorderStyle = d.ByteAt(10) >> 4;
        m_eTopBorderStyle = d.ByteAt(11) & 0x0F;
        m_eBottomBorderStyle = d.ByteAt(11) >> 4;
        // Two 7-bit colour indexes share each word, the first in the low bits: 0x0508 is left 8
        // and right 10. The mask drops the top two bits.
        const uint16_t leftRight = d.WordAt(12);
        m_wLeftBorderColor = leftRight & 0x7F;
        m_wRightBorderColor = (leftRight >> 7) & 0x7F;
        const uint16_t topBottom = d.WordAt(14);
        m_wTopBorderColor = topBottom & 0x7F;
        m_wBottomBorderColor = (topBottom >> 7) & 0x7F;
        // Byte 17 holds both the extension flag and, in its upper six bits, the pattern: 0x06
        // means flag set, pattern 1.
        m_bHasXFExt = (d.ByteAt(17) & 0x02) != 0;
        m_eFillPattern = d.ByteAt(17) >> 2;
        const uint16_t colors = d.WordAt(18);
        m_wForgroundColor = colors & 0x7F;
        m_wBackgroundColor = (colors >> 7) & 0x7F;
    } else {
        m_bHasXFExt = false;
        m_bFormatChanged = !m_bStyleXF && (d.ByteAt(7) & 0x04) != 0;
        // In this layout the bottom border sits with the fill: 0x14410000 gives pattern 1, bottom
        // style 1 and bottom colour 10. Border styles have 3 bits here, against 4 in BIFF8, and
        // the rotation is left as it was.
        const uint32_t fill = d.DWordAt(8);
        m_wForgroundColor = fill & 0x7F;
        m_wBackgroundColor = (fill >> 7) & 0x7F;
        m_eFillPattern = static_cast<int32_t>((fill >> 16) & 0x3F);
        m_eBottomBorderStyle = static_cast<int32_t>((fill >> 22) & 0x07);
        m_wBottomBorderColor = static_cast<uint16_t>((fill >> 25) & 0x7F);
        // The other three borders, styles first and then colours: low bits 0x51 give top 1, left 2
        // and right 1.
        const uint32_t border = d.DWordAt(12);
        m_eTopBorderStyle = static_cast<int32_t>(border & 0x07);
        m_eLeftBorderStyle = static_cast<int32_t>((border >> 3) & 0x07);
        m_eRightBorderStyle = static_cast<int32_t>((border >> 6) & 0x07);
        m_wTopBorderColor = static_cast<uint16_t>((border >> 9) & 0x7F);
        m_wLeftBorderColor = static_cast<uint16_t>((border >> 16) & 0x7F);
        m_wRightBorderColor = static_cast<uint16_t>((border >> 23) & 0x7F);
    }
}

bool XFExtRecord::ReadFromData(const uint8_t* body, uint32_t length) {
    m_paExtensionProperties.clear();
    m_wExtensionProperties = 0;
    const LittleEndianReader record(body, length);
    if (!record.Has(20)) return false;
    m_wXFIndex = record.WordAt(14);
    const uint16_t declared = record.WordAt(18);
    uint32_t position = 20;
    for (uint16_t i = 0; i < declared; ++i) {
        if (!record.HasAt(position, 4)) return false;
        const uint16_t size = record.WordAt(position + 2);
        // The size counts its own 4-byte header, so a smaller one is malformed, and 0 would never
        // advance. In a 40-byte body, a first property of size 8 leads to position 28; a second of
        // size 16 would end at 44, so only the first is kept.
        if (size < 4 || !record.HasAt(position, size)) return false;
        m_paExtensionProperties.emplace_back(body + position, body + position + size);
        // Counts the properties stored, not those declared, so it holds after an early stop too.
        m_wExtensionProperties = static_cast<uint16_t>(m_paExtensionProperties.size());
        position += size;
    }
    return true;
}

// The pointer leads into the property list and is invalid once ReadFromData runs again or the list
// changes.
const XFExtRecord::Property* XFExtRecord::FindProperty(int32_t type) const {
    for (const Property& property : m_paExtensionProperties) {
        const LittleEndianReader fields(property);
        if (fields.Has(2) && static_cast<int32_t>(fields.WordAt(0)) == type) return &property;
    }
    return nullptr;
}

uint32_t XFExtRecord::GetThemeColor(uint32_t themeIndex, int16_t tint) {
    static constexpr uint32_t kTheme[10] = {0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD,
                                            0xC0504D, 0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646};
    // An index of 10 or more falls back to white, which the tint then still applies to.
    const uint32_t rgb = themeIndex < 10 ? kTheme[themeIndex] : 0xFFFFFF;
    int32_t channels[3] = {static_cast<int32_t>((rgb >> 16) & 0xFF), static_cast<int32_t>((rgb >> 8) & 0xFF),
                           static_cast<int32_t>(rgb & 0xFF)};
    if (tint != 0) {
        // The tint becomes a fraction of the way to 255 or to 0: index 1 with tint 16384 turns
        // each channel from 0 to 127. At -32768 the fraction is just above 1, but truncation still
        // brings a channel to exactly 0, not below.
        const double f = (tint > 0 ? tint : -static_cast<double>(tint)) / 32767.0;
        for (int32_t& c : channels) {
            if (tint > 0) c = c + static_cast<int32_t>((255 - c) * f);
            else c = c - static_cast<int32_t>(c * f);
        }
    }
    return (static_cast<uint32_t>(channels[0] & 0xFF) << 24) | (static_cast<uint32_t>(channels[1] & 0xFF) << 16) |
           (static_cast<uint32_t>(channels[2] & 0xFF) << 8) | 0xFF;
}

// A field added to CellXFTmp must be compared here as well; otherwise two formats that differ only
// in it count as equal and the writer reuses one for both.
bool CellXFTmp::Match(const CellXFTmp* o) const {
    if (!o) return false;
    return wFontIndex == o->wFontIndex && wFormatIndex == o->wFormatIndex && b123Prefix == o->b123Prefix &&
           wParentXFRecord == o->wParentXFRecord && wIndent == o->wIndent && bShrinkToFit == o->bShrinkToFit &&
           bMergeCells == o->bMergeCells && wReadOrder == o->wReadOrder && wForgroundColor == o->wForgroundColor &&
           wBackgroundColor == o->wBackgroundColor && bLocked == o->bLocked && bHidden == o->bHidden &&
           bFormatChanged == o->bFormatChanged && bFontChanged == o->bFontChanged &&
           bAlignOrWrapChanged == o->bAlignOrWrapChanged && bBorderChanged == o->bBorderChanged &&
           bPatternChanged == o->bPatternChanged && bProtectionChanged == o->bProtectionChanged &&
           bSxButton == o->bSxButton && wHAlignment == o->wHAlignment && bWrap == o->bWrap &&
           wVAlignment == o->wVAlignment && bJustLast == o->bJustLast && wRotation == o->wRotation &&
           wLeftBorderStyle == o->wLeftBorderStyle && wRightBorderStyle == o->wRightBorderStyle &&
           wTopBorderStyle == o->wTopBorderStyle && wBottomBorderStyle == o->wBottomBorderStyle &&
           wLeftBorderColor == o->wLeftBorderColor && wRightBorderColor == o->wRightBorderColor && wDiag == o->wDiag &&
           wTopBorderColor == o->wTopBorderColor && wBottomBorderColor == o->wBottomBorderColor &&
           wDiagColor == o->wDiagColor && wDiagLineStyle == o->wDiagLineStyle && bHasXFExt == o->bHasXFExt &&
           wFillPattern == o->wFillPattern;
}

}  // namespace tsr
