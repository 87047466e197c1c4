#pragma once
// Cell formats on their way between XF records and the workbook model: the XF record as read,
// its XFEXT extension, and the scratch description of one XF to be written.
#include <cstdint>
#include <vector>

#include "platform/foundation/Object.h"

namespace tsr {

class XFRecord : public Object {
public:
    // Takes over body (from SafeMalloc or malloc; released with free()) and decodes it at once.
    // A body too short for its layout keeps the preset fields: a short record from a file is
    // never read past its end.
    XFRecord(uint32_t xfIndex, uint8_t* body, uint32_t length, bool biff8);
    ~XFRecord() override;
    XFRecord(const XFRecord&) = delete;
    XFRecord& operator=(const XFRecord&) = delete;

    void SetupFromData(bool biff8);

    uint32_t m_uiXFIndex = 0;
    uint8_t* m_pData = nullptr;
    uint32_t m_uiDataLength = 0;
    bool m_bStyleXF = false;
    uint16_t m_wFormatIndex = 0xFFFF;
    uint16_t m_wFontIndex = 0;
    uint16_t m_wParentXFRecord = 0xFFFF;
    bool m_bHasXFExt = false;
    bool m_bFormatChanged = false;
    int32_t m_eFillPattern = 0;
    uint16_t m_wForgroundColor = 0xFFFF;
    uint16_t m_wBackgroundColor = 0xFFFF;
    uint16_t m_wHAlignment = 0;
    uint16_t m_wVAlignment = 2;
    bool m_bWrap = false;
    // The text rotation (BIFF8): 255 stacks the text one character under another.
    uint16_t m_wRotation = 0;
    int32_t m_eLeftBorderStyle = 0;
    int32_t m_eRightBorderStyle = 0;
    int32_t m_eTopBorderStyle = 0;
    int32_t m_eBottomBorderStyle = 0;
    uint16_t m_wLeftBorderColor = 0xFFFF;
    uint16_t m_wRightBorderColor = 0xFFFF;
    uint16_t m_wTopBorderColor = 0xFFFF;
    uint16_t m_wBottomBorderColor = 0xFFFF;
};

class XFExtRecord : public Object {
public:
    // One whole extension property as stored: type, size (counting these four bytes), data.
    using Property = std::vector<uint8_t>;

    XFExtRecord() = default;

    // Fills the record from an XFEXT body. Parsing stops at a property whose size is below 4 or
    // runs past the body; the properties before it are kept. False when the body is too short
    // for its header or a property was cut off.
    bool ReadFromData(const uint8_t* body, uint32_t length);

    // The first property whose type word equals type, or null.
    const Property* FindProperty(int32_t type) const;
    // RGBA (alpha 0xFF in the low byte) of a theme colour lightened or darkened by tint.
    static uint32_t GetThemeColor(uint32_t themeIndex, int16_t tint);

    uint16_t m_wXFIndex = 0;
    uint16_t m_wExtensionProperties = 0;
    std::vector<Property> m_paExtensionProperties;
};

struct CellXFTmp : public Object {
    uint16_t wFontIndex = 0;
    uint16_t wFormatIndex = 0;
    bool b123Prefix = false;
    uint16_t wParentXFRecord = 0;
    uint16_t wIndent = 0;
    bool bShrinkToFit = false;
    bool bMergeCells = false;
    uint16_t wReadOrder = 0;
    uint16_t wForgroundColor = 0;
    uint16_t wBackgroundColor = 0;
    bool bLocked = false;
    bool bHidden = false;
    bool bFormatChanged = false;
    bool bFontChanged = false;
    bool bAlignOrWrapChanged = false;
    bool bBorderChanged = false;
    bool bPatternChanged = false;
    bool bProtectionChanged = false;
    bool bSxButton = false;
    uint16_t wHAlignment = 0;
    bool bWrap = false;
    uint16_t wVAlignment = 0;
    bool bJustLast = false;
    uint16_t wRotation = 0;
    uint16_t wLeftBorderStyle = 0;
    uint16_t wRightBorderStyle = 0;
    uint16_t wTopBorderStyle = 0;
    uint16_t wBottomBorderStyle = 0;
    uint16_t wLeftBorderColor = 0;
    uint16_t wRightBorderColor = 0;
    uint16_t wDiag = 0;
    uint16_t wTopBorderColor = 0;
    uint16_t wBottomBorderColor = 0;
    uint16_t wDiagColor = 0;
    uint16_t wDiagLineStyle = 0;
    bool bHasXFExt = false;
    uint16_t wFillPattern = 0;

    // Field equality: how the writer finds an equal description and reuses it.
    bool Match(const CellXFTmp* other) const;
};

}  // namespace tsr
