#pragma once
// The format of a cell, a row, a column or a sheet: the number settings that turn a value into
// display text, alignment, colours, borders, font, wrap, width and height, protection and merge
// extents. A number-format string taken over from a binary workbook stays pending until the first
// read of a number setting, so opening a large file parses only the formats that are used.
#include <cstdint>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class WBReadContext;

class CellFormat : public Object {
public:
    // Display types.
    static constexpr int32_t DisplayTypeGeneral = 0;
    static constexpr int32_t DisplayTypeNumber = 1;
    static constexpr int32_t DisplayTypeCurrency = 2;
    static constexpr int32_t DisplayTypePercentage = 3;
    static constexpr int32_t DisplayTypeDate = 4;
    static constexpr int32_t DisplayTypeTime = 5;
    static constexpr int32_t DisplayTypeDateTime = 6;
    static constexpr int32_t DisplayTypeText = 7;
    static constexpr int32_t DisplayTypeEngineering = 8;

    // Attribute codes of GetFormatValue / SetFormatValue / MatchFormat.
    enum AttributeCode : int32_t {
        AttrDisplayType = 0,
        AttrDateFormatType,
        AttrTimeFormatType,
        AttrDecimalPlaces,
        AttrThousandSeparator,
        AttrShowNegativeSymbol,
        AttrBracketNegatives,
        AttrRedNegatives,
        AttrCurrencyCode,
        AttrCurrencySymbolPosition,
        AttrShowPercentageSymbol,
        AttrBackgroundColor,
        AttrTextColor,
        AttrTopBorderColor,
        AttrBottomBorderColor,
        AttrLeftBorderColor,
        AttrRightBorderColor,
        AttrTopBorderStyle,
        AttrBottomBorderStyle,
        AttrLeftBorderStyle,
        AttrRightBorderStyle,
        AttrVAlign,
        AttrHAlign,
        AttrFontName,
        AttrFontSize,
        AttrFontFamily,
        AttrCharset,
        AttrBold,
        AttrItalic,
        AttrUnderlineStyle,
        AttrStrikethrough,
        AttrWidth,
        AttrHeight,
        AttrWrap,
        AttrMergeCols,
        AttrMergeRows,
        AttrLocked
    };

    CellFormat();
    // A copy: every attribute read through the source's getters (which resolves a pending
    // number-format string of the source first).
    explicit CellFormat(CellFormat* source);
    static Ref<CellFormat> cellFormat() { return make<CellFormat>(); }

    // --- number settings (their getters and setters resolve a pending number-format string first;
    // a setter that changes a value lets go of the file's format string) -------------------------
    int32_t GetDisplayType();
    void SetDisplayType(int32_t v);
    int32_t GetDateFormatType();
    void SetDateFormatType(int32_t v);
    int32_t GetTimeFormatType();
    void SetTimeFormatType(int32_t v);
    int32_t GetDecimalPlaces();
    void SetDecimalPlaces(int32_t v);
    bool GetThousandSeparator();
    void SetThousandSeparator(bool v);
    bool GetShowNegativeSymbol();
    void SetShowNegativeSymbol(bool v);
    bool GetBracketNegatives();
    void SetBracketNegatives(bool v);
    bool GetRedNegatives();
    void SetRedNegatives(bool v);
    uint32_t GetCurrencyCode();
    void SetCurrencyCode(uint32_t v);
    int32_t GetCurrencySymbolPosition();
    void SetCurrencySymbolPosition(int32_t v);
    bool GetShowPercentageSymbol();
    void SetShowPercentageSymbol(bool v);

    // --- everything else ---------------------------------------------------------------------------
    int32_t GetHAlign() const { return m_HAlign; }
    void SetHAlign(int32_t v) { m_HAlign = v; }
    int32_t GetVAlign() const { return m_VAlign; }
    void SetVAlign(int32_t v) { m_VAlign = v; }
    uint32_t GetBackgroundColor_() const { return m_BackgroundColor_; }
    void SetBackgroundColor_(uint32_t v) { m_BackgroundColor_ = v; }
    uint32_t GetTextColor_() const { return m_TextColor_; }
    void SetTextColor_(uint32_t v) { m_TextColor_ = v; }
    uint32_t GetTopBorderColor_() const { return m_TopBorderColor_; }
    void SetTopBorderColor_(uint32_t v) { m_TopBorderColor_ = v; }
    uint32_t GetBottomBorderColor_() const { return m_BottomBorderColor_; }
    void SetBottomBorderColor_(uint32_t v) { m_BottomBorderColor_ = v; }
    uint32_t GetLeftBorderColor_() const { return m_LeftBorderColor_; }
    void SetLeftBorderColor_(uint32_t v) { m_LeftBorderColor_ = v; }
    uint32_t GetRightBorderColor_() const { return m_RightBorderColor_; }
    void SetRightBorderColor_(uint32_t v) { m_RightBorderColor_ = v; }
    // The stored colours in the client's colour layout.
    uint32_t GetBackgroundColor() const;
    uint32_t GetTextColor() const;
    uint32_t GetTopBorderColor() const;
    uint32_t GetBottomBorderColor() const;
    uint32_t GetLeftBorderColor() const;
    uint32_t GetRightBorderColor() const;
    int32_t GetTopBorderStyle() const { return m_TopBorderStyle; }
    void SetTopBorderStyle(int32_t v) { m_TopBorderStyle = v; }
    int32_t GetBottomBorderStyle() const { return m_BottomBorderStyle; }
    void SetBottomBorderStyle(int32_t v) { m_BottomBorderStyle = v; }
    int32_t GetLeftBorderStyle() const { return m_LeftBorderStyle; }
    void SetLeftBorderStyle(int32_t v) { m_LeftBorderStyle = v; }
    int32_t GetRightBorderStyle() const { return m_RightBorderStyle; }
    void SetRightBorderStyle(int32_t v) { m_RightBorderStyle = v; }
    String* GetFontName() const { return m_psFontName.get(); }
    // Keeps its own copy; null counts as the empty name.
    void SetFontName(const String* name);
    int32_t GetFontSize_() const { return m_FontSize_; }
    void SetFontSize_(int32_t v) { m_FontSize_ = v; }
    int32_t GetFontFamily_() const { return m_FontFamily_; }
    void SetFontFamily_(int32_t v) { m_FontFamily_ = v; }
    int32_t GetCharset() const { return m_Charset; }
    void SetCharset(int32_t v) { m_Charset = v; }
    bool GetBold() const { return m_Bold; }
    void SetBold(bool v) { m_Bold = v; }
    bool GetItalic() const { return m_Italic; }
    void SetItalic(bool v) { m_Italic = v; }
    int32_t GetUnderlineStyle() const { return m_UnderlineStyle; }
    void SetUnderlineStyle(int32_t v) { m_UnderlineStyle = v; }
    bool GetStrikethrough() const { return m_Strikethrough; }
    void SetStrikethrough(bool v) { m_Strikethrough = v; }
    bool GetWrap() const { return m_Wrap; }
    void SetWrap(bool v) { m_Wrap = v; }
    double GetWidth_() const { return m_Width_; }
    void SetWidth_(double v) { m_Width_ = v; }
    double GetHeight_() const { return m_Height_; }
    void SetHeight_(double v) { m_Height_ = v; }
    bool GetLocked() const { return m_Locked; }
    void SetLocked(bool v) { m_Locked = v; }
    int32_t GetMergeCols() const { return m_MergeCols; }
    void SetMergeCols(int32_t v) { m_MergeCols = v; }
    int32_t GetMergeRows() const { return m_MergeRows; }
    void SetMergeRows(int32_t v) { m_MergeRows = v; }

    // The named cell style the format was given in its file ("Heading 1", a style of the file's
    // own), null for the Normal style. The format's own settings are its whole look; the name is
    // kept so that a save names the style again and another program's style gallery still finds
    // the cell in it. An edited copy keeps it: the edit lies on top of the style.
    String* GetStyleName_() const { return m_psStyleName_.get(); }
    // A built-in style goes with its number (16 "Heading 1", 26 "Good" …, as both workbook formats
    // number them; -1 for a style of the file's own), which a binary workbook writes in place of
    // the name and another program translates.
    int32_t GetStyleBuiltIn_() const { return m_iStyleBuiltIn_; }
    void SetStyleName_(Ref<String> name, int32_t builtIn = -1) {
        m_psStyleName_ = std::move(name);
        m_iStyleBuiltIn_ = m_psStyleName_ ? builtIn : -1;
    }

    // Whether the text stands in a column, one character under another (a file's text rotation
    // 255), read from files and written back to them; the grid and the print draw it so.
    bool GetStackedText_() const { return m_bStackedText_; }
    void SetStackedText_(bool stacked) { m_bStackedText_ = stacked; }

    // The pending number-format string of a binary workbook (the format takes it over).
    String* GetXLSFormat_() const { return m_psXLSFormat_.get(); }
    void SetXLSFormat_(Ref<String> format) {
        m_psXLSFormat_ = std::move(format);
        m_psParsedXLSFormat_ = nullptr;
    }
    // Resolves a pending number-format string into the number settings, once. Every number
    // setting read asks first, so the test is inline.
    void SetupFormatProperties() {
        if (m_psXLSFormat_) ResolvePendingFormat();
    }
    // The file's number-format string, pending or already resolved, for as long as no number
    // setting has been changed since: a writer puts it back unchanged, because the settings
    // cannot say everything a format string can ("mm:ss", a quoted currency text).
    String* GetFileXLSFormat_() const { return m_psXLSFormat_ ? m_psXLSFormat_.get() : m_psParsedXLSFormat_.get(); }
    // The file's number-format string while it still stands and the display types cannot show it
    // exactly ("yyyymmdd", "\"USD \"#,##0.00", "#,##0.00_);(#,##0.00)"): the display text of a
    // number or date under this format then comes from the TEXT function's renderer. Null otherwise.
    String* GetRenderedFileFormat_();

    // --- attribute access by code -------------------------------------------------------------
    // The value points to the attribute's type (int32_t, uint32_t, bool, double; for the font name
    // a MutableString that receives the name). Codes outside the table do nothing.
    void GetFormatValue(void* value, int32_t code);
    // Null stores the attribute's default.
    void SetFormatValue(const void* value, int32_t code);
    bool MatchFormat(const void* value, int32_t code);
    bool GetFormatBooleanValue(int32_t code);
    int32_t GetFormatIntValue(int32_t code);
    double GetFormatDoubleValue(int32_t code);
    String* GetFormatStringValue(int32_t code);

    // --- display text ---------------------------------------------------------------------------
    // A display type, date or time format type of 0 means the format's own.
    Ref<String> GetNumberValue(int32_t baseType, double value, const String* text, int32_t displayType,
                               int32_t dateFormatType, int32_t timeFormatType, bool date1904);
    static Ref<String> DoGetNumberAsText(int32_t baseType, double value, const String* text, int32_t displayType,
                                         int32_t decimals, bool thousands, bool showMinus, bool brackets,
                                         uint32_t currencyCode, int32_t currencyPosition, bool showPercent,
                                         int32_t dateFormatType, int32_t timeFormatType, bool date1904);
    static void DoGetNumberValue(MutableString* result, double value, int32_t displayType, int32_t decimals,
                                 bool thousands, bool showMinus, bool brackets, uint32_t currencyCode,
                                 int32_t currencyPosition, bool showPercent);
    Ref<String> GetDateTimeValue(const Date* date, int32_t displayType, int32_t dateFormatType, int32_t timeFormatType,
                                 bool gmt, bool date1904);
    // Raises "Unrecognised display type" for a display type above 8.
    static Ref<String> DoGetDateTimeValue(const Date* date, int32_t displayType, int32_t dateFormatType,
                                          int32_t timeFormatType, int32_t decimals, bool thousands, bool showMinus,
                                          bool brackets, uint32_t currencyCode, int32_t currencyPosition,
                                          bool showPercent, bool gmt, bool date1904);
    Ref<String> GetLogicalValue(bool value) const;
    // A number in general form, or "#NUM!" for a value that is not finite.
    static Ref<MutableString> newGeneralNumberString(double value);

    bool NonStandardFont() const;
    bool NonStandardNumberFormat();

    // --- currency symbols -------------------------------------------------------------------------
    static uint32_t CurrencySymbolToCurrencyCode(char16_t symbol);
    void SetCurrencySymbol(char16_t symbol) { SetCurrencyCode(CurrencySymbolToCurrencyCode(symbol)); }
    String* GetCurrencyString(bool* symbolBefore);
    bool MatchCurrencySymbol(char16_t symbol);

    // --- sharing: one format object may stand for many cells (every cell read with one XF) -------
    // A shared format is never edited in place: a cell that edits its format first takes its own
    // copy, so the edit reaches no other cell. Reading a setting resolves a pending number-format
    // string, which changes no value anyone can see.
    bool IsShared_() const { return m_bShared_; }
    void SetShared_() { m_bShared_ = true; }
    // A row's format that holds only the row's height: where its column has a format, its cells
    // take the column's, as in a row without one (see Worksheet::GetDefaultFormat).
    bool IsSizeOnly_() const { return m_bSizeOnly_; }
    void SetSizeOnly_(bool sizeOnly) { m_bSizeOnly_ = sizeOnly; }
    // An exact, unshared copy: every field as it stands (a pending number-format string stays
    // pending), the cookie included.
    Ref<CellFormat> CopyForEdit_() const;
    // Every field equal as it stands, texts by content (sharing is not compared; nothing is resolved).
    bool HasSameFields_(const CellFormat& other) const;

    // --- output cookie: a non-owning link to the format's style while a workbook is saved --------
    void* GetCookie() const { return m_pCookie; }
    void SetCookie(void* cookie) { m_pCookie = cookie; }

    // --- stream record ----------------------------------------------------------------------------
    bool ReadFromStream_(BaseBinaryInputStream* stream, WBReadContext* context);
    bool WriteToStream_(BaseBinaryOutputStream* stream);

private:
    void ResolvePendingFormat();
    int32_t m_DisplayType = 0;
    int32_t m_DateFormatType = 0;
    int32_t m_TimeFormatType = 0;
    int32_t m_HAlign = 0;
    int32_t m_VAlign = 2;
    int32_t m_DecimalPlaces = 2;
    bool m_ThousandSeparator = false;
    bool m_ShowNegativeSymbol = true;
    bool m_BracketNegatives = false;
    bool m_RedNegatives = false;
    uint32_t m_CurrencyCode;
    int32_t m_CurrencySymbolPosition = 0;
    bool m_ShowPercentageSymbol = true;
    uint32_t m_BackgroundColor_ = 0xFFFFFF00u;
    uint32_t m_TextColor_ = 0x000000FFu;
    uint32_t m_TopBorderColor_ = 0x000000FFu;
    uint32_t m_BottomBorderColor_ = 0x000000FFu;
    uint32_t m_LeftBorderColor_ = 0x000000FFu;
    uint32_t m_RightBorderColor_ = 0x000000FFu;
    int32_t m_TopBorderStyle = 0;
    int32_t m_BottomBorderStyle = 0;
    int32_t m_LeftBorderStyle = 0;
    int32_t m_RightBorderStyle = 0;
    Ref<String> m_psFontName;
    int32_t m_FontSize_ = 11;
    int32_t m_FontFamily_ = 0;
    int32_t m_Charset = 0;
    bool m_Bold = false;
    bool m_Italic = false;
    int32_t m_UnderlineStyle = 0;
    bool m_Strikethrough = false;
    bool m_Wrap = false;
    double m_Width_ = 84.0;
    double m_Height_ = 20.0;
    bool m_Locked = false;
    int32_t m_MergeCols = 0;
    int32_t m_MergeRows = 0;
    Ref<String> m_psStyleName_;
    int32_t m_iStyleBuiltIn_ = -1;
    bool m_bStackedText_ = false;
    Ref<String> m_psXLSFormat_;
    Ref<String> m_psParsedXLSFormat_;
    // Whether m_psParsedXLSFormat_ is shown through the TEXT function's renderer.
    bool m_bParsedFormatRendered_ = false;
    void* m_pCookie = nullptr;
    bool m_bShared_ = false;
    bool m_bSizeOnly_ = false;
};

}  // namespace tsr
