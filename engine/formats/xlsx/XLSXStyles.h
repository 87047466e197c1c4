#pragma once
// The styles part of a workbook package ("/xl/styles.xml") over its element tree: the n-th
// element of each group (cell formats, fonts, fills, borders), the custom number format of an
// id, and entry objects for cell formats, fonts and borders that read their element on first use
// and write every change straight back into it.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "engine/ooxml/Styles_.h"

namespace tsr {

class XLSXColorSettings;
class XLSXBorderSettings;
class XLSXStyles;
struct XLSXStyleTagIndex;

// Alignment codes of the styles part (the engine's cell format has codes of its own).
enum : uint32_t {
    kXLSXHorizontalGeneral = 0,
    kXLSXHorizontalLeft = 1,
    kXLSXHorizontalCenter = 2,
    kXLSXHorizontalRight = 3,
    kXLSXHorizontalFill = 4,
    kXLSXHorizontalJustify = 5,
    kXLSXHorizontalCenterContinuous = 6,
    kXLSXHorizontalDistributed = 7,
    kXLSXVerticalTop = 0,
    kXLSXVerticalCenter = 1,
    kXLSXVerticalBottom = 2,
    kXLSXVerticalJustify = 3,
    kXLSXVerticalDistributed = 4,
};

// An xf element of cellXfs.
class XLSXXfStyle : public OXMLStyle_ {
public:
    explicit XLSXXfStyle(XLSXStyles* styles);

    void DoSetup() override;

    int32_t GetBorderId();
    int32_t GetFillId();
    int32_t GetFontId();
    int32_t GetNumberFormatId();
    int32_t GetXfId();
    // -1 when the protection child does not say, else 0 or 1.
    int32_t GetHidden();
    int32_t GetLocked();
    bool GetPivotButton();
    bool GetQuotePrefix();
    uint32_t GetIndent();
    bool GetJustifyLastLine();
    uint32_t GetReadingOrder();
    bool GetShrinkToFit();
    uint32_t GetTextRotation();
    uint32_t GetHorizontalAlignment();
    uint32_t GetVerticalAlignment();
    bool GetWrapText();

    // An id of -1 removes the apply flag and writes id 0.
    void SetBorderId(int32_t id);
    void SetFillId(int32_t id);
    void SetFontId(int32_t id);
    void SetNumberFormatId(int32_t id);
    void SetXfId(int32_t id);
    void SetHorizontalAlignment(uint32_t code);
    void SetVerticalAlignment(uint32_t code);
    void SetWrapText(bool wrap);
    void SetStyleId(const String* applyName, const String* idName, int32_t id);

    // The fields of the mask (0x1 border id … 0x10000 wrap text) equal those of the other entry,
    // or of a new entry when the other is null.
    bool Match(XLSXXfStyle* other, uint32_t mask);

    int32_t m_iBorderId = -1;
    int32_t m_b3ApplyBorder = 0;
    int32_t m_iFillId = -1;
    int32_t m_b3ApplyFill = 0;
    int32_t m_iFontId = -1;
    int32_t m_b3ApplyFont = 0;
    int32_t m_iNumberFormatId = -1;
    int32_t m_b3ApplyNumberFormat = 0;
    int32_t m_iXfId = 0;
    int32_t m_b3Hidden = -1;
    int32_t m_b3Locked = -1;
    bool m_bPivotButton = false;
    bool m_bQuotePrefix = false;
    uint32_t m_uiIndent = 0;
    bool m_bJustifyLastLine = false;
    uint32_t m_uiReadingOrder = 0;
    bool m_bShrinkToFit = false;
    uint32_t m_uiTextRotation = 0;
    uint32_t m_eHorizontalAlignment = kXLSXHorizontalGeneral;
    uint32_t m_eVerticalAlignment = kXLSXVerticalBottom;
    bool m_bWrapText = false;
};

// A font element of fonts. Underline codes: 0 none, 1 double, 2 doubleAccounting, 3 single,
// 4 singleAccounting.
class XLSXFontStyle : public OXMLStyle_ {
public:
    explicit XLSXFontStyle(XLSXStyles* styles);

    void DoSetup() override;

    bool GetBold();
    void SetBold(bool bold);
    bool GetItalic();
    void SetItalic(bool italic);
    uint32_t GetUnderline();
    void SetUnderline(uint32_t code);
    String* GetFontName();
    void SetFontName(const String* name);
    double GetFontSize();
    void SetFontSize(double size);
    // The colour is kept in the entry only: the color child is made sure of but not written.
    uint32_t GetTextColor();
    void SetTextColor(uint32_t color);

    // Mask 0x1 bold, 0x2 italic, 0x4 underline, 0x8 name, 0x10 size, 0x20 colour; a null other
    // stands for the default font (11 point Calibri, plain).
    bool Match(XLSXFontStyle* other, uint32_t mask);

    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bExtend = false;
    bool m_bCondense = false;
    uint32_t m_eUnderline = 0;
    Ref<String> m_psFontName;
    double m_dFontSize = 11.0;
    uint32_t m_dwTextColor = 0;
};

// A color element of a border side.
class XLSXColorSettings : public Object {
public:
    XLSXColorSettings() = default;

    void Setup();
    // Mask 0x2 auto, 0x4 indexed, 0x8 rgb, 0x10 theme, 0x20 tint; a null other stands for the
    // values of a new object.
    bool Match(const XLSXColorSettings* other, uint32_t mask) const;

    XMLTag* m_pXMLStyleTag = nullptr;
    bool m_bAuto = false;
    uint32_t m_uiIndexed = 64;
    // Alpha in the high byte, as the part writes it.
    uint32_t m_argbColor = 0;
    uint32_t m_uiTheme = 0;
    double m_dTint = 0.0;
};

// One side element of a border: left, right, top, bottom or diagonal. Side style codes follow
// the alphabetical order of the names: 0 none, 1 dashDot, 2 dashDotDot, 3 dashed, 4 dotted,
// 5 double, 6 hair, 7 medium, 8 mediumDashDot, 9 mediumDashDotDot, 10 mediumDashed,
// 11 slantDashDot, 12 thick, 13 thin.
class XLSXBorderSettings : public Object {
public:
    XLSXBorderSettings() = default;

    void Setup();
    uint32_t GetStyle() const { return m_eStyle; }
    // Code 0 or a code above 13 removes the style attribute.
    void SetStyle(uint32_t code);
    // Mask 0x1 style; 0x2 to 0x20 compare the colours. A null other is a side with no style.
    bool Match(const XLSXBorderSettings* other, uint32_t mask) const;
    // The style code only; a null other changes nothing.
    void Copy(const XLSXBorderSettings* other);

    XMLTag* m_pXMLStyleTag = nullptr;
    uint32_t m_eStyle = 0;
    Ref<XLSXColorSettings> m_pXLSXColorSettings;
};

// A border element of borders.
class XLSXBorderStyle : public OXMLStyle_ {
public:
    // Side codes of GetBorderSettings; any other value is the top.
    enum : uint32_t { kSideLeft = 1, kSideBottom = 2, kSideRight = 3, kSideDiagonal = 4, kSideTop = 5 };

    explicit XLSXBorderStyle(XLSXStyles* styles);

    void DoSetup() override;

    // Null when the element has no such side.
    XLSXBorderSettings* GetLeftBorderSettings();
    XLSXBorderSettings* GetRightBorderSettings();
    XLSXBorderSettings* GetTopBorderSettings();
    XLSXBorderSettings* GetBottomBorderSettings();
    XLSXBorderSettings* GetDiagonalBorderSettings();
    XLSXBorderSettings* GetBorderSettings(uint32_t side);

    // Six bits a side, from bit 0: left, right, top, bottom, diagonal; each side whose bits are
    // not all clear is matched by XLSXBorderSettings::Match with its bits moved down to 0-5.
    bool Match(XLSXBorderStyle* other, uint32_t mask);

    Ref<XLSXBorderSettings> m_pLeftBorderSettings;
    Ref<XLSXBorderSettings> m_pRightBorderSettings;
    Ref<XLSXBorderSettings> m_pTopBorderSettings;
    Ref<XLSXBorderSettings> m_pBottomBorderSettings;
    Ref<XLSXBorderSettings> m_pDiagonalBorderSettings;
};

class XLSXStyles : public Styles_ {
public:
    explicit XLSXStyles(OpenXMLDocument* document);
    ~XLSXStyles() override;

    // The index-th (from 0) child named item of the first child of the root named group; null
    // when either is missing. Each group's children are indexed once, and again only after the
    // tree was replaced or the group changed other than by appending.
    XMLTag* GetStyleXMLTag(const String* group, const String* item, uint32_t index);
    XMLTag* GetCellXF(uint32_t index);
    XMLTag* GetCellStyleXF(uint32_t index);
    XMLTag* GetFont(uint32_t index);
    XMLTag* GetFill(uint32_t index);
    XMLTag* GetBorder(uint32_t index);
    // The first numFmt of numFmts whose numFmtId (0 when absent) is the id, or null. An element's
    // id is read when the index first meets the element.
    XMLTag* GetNumFmt(int32_t formatId);

    // The entry lists, built on first use from the children of cellXfs, fonts and borders; they
    // grow only through the create operations below.
    MutableArray* GetXLSXfStyles();
    MutableArray* GetXLSFontStyles();
    MutableArray* GetXLSBorderStyles();
    // Null past the end of the list.
    XLSXXfStyle* GetXLSXXfStyle(uint32_t index);
    XLSXFontStyle* GetXLSXFontStyle(uint32_t index);
    XLSXBorderStyle* GetXLSXBorderStyle(uint32_t index);

    // A new entry with a new element appended to its group (the group made when missing), kept
    // by its list. Null when the part has no tree.
    XLSXXfStyle* CreateXLSXXfStyle();
    XLSXFontStyle* CreateXLSXFontStyle();
    XLSXBorderStyle* CreateXLSXBorderStyle();
    // A created entry given the source's ids (xf), its bold, italic, name, size and colour (font,
    // not the underline) or its side styles (border, not the colours). A null source gives the
    // created entry as it is.
    XLSXXfStyle* CopyXLSXXfStyle(XLSXXfStyle* source);
    XLSXFontStyle* CopyXLSXFontStyle(XLSXFontStyle* source);
    XLSXBorderStyle* CopyXLSXBorderStyle(XLSXBorderStyle* source);

    Ref<MutableArray> m_pXLSXXfStyles;
    Ref<MutableArray> m_pXLSXFontStyles;
    Ref<MutableArray> m_pXLSXBorderStyles;

    // The xf a worksheet's cell-style setter chose for a cell's xf and a setting's value, by
    // (setting kind, setting mask, the cell's xf, the value). Kept only while the three lists are
    // as they were when it was filled: entries are edited only just after they are created, which
    // grows their list, so the same search would find the same xf.
    struct CellStyleChoices {
        const MutableArray* lists[3] = {};
        uint32_t counts[3] = {};
        std::map<std::tuple<uint32_t, uint32_t, uint32_t, int32_t>, uint32_t> found;
    };
    CellStyleChoices m_cellStyleChoices;

private:
    XMLTag* findStyleGroup(const String* group);
    XMLTag* findOrCreateStyleGroup(const String* group);
    XLSXStyleTagIndex& tagIndex();

    std::unique_ptr<XLSXStyleTagIndex> m_pTagIndex;
};

}  // namespace tsr
