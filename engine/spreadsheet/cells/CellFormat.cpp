/*
 * Holds a cell's formatting and turns numbers and dates into the text to display. A number format
 * may wait as an unparsed format string; the number-format getters and setters call
 * SetupFormatProperties before touching their fields, and ResolvePendingFormat turns the string
 * into those fields. Display requests first try the parsed string when the display types cannot
 * reproduce it, then fall back to the separate settings. The fields can also be read, set and
 * compared by attribute code, and they travel through a versioned binary record whose field order
 * is shared by the writer and the reader.
 */
#include "engine/spreadsheet/cells/CellFormat.h"

#include <cmath>
#include <string>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Currency.h"
#include "engine/foundation/RirizoReruzu_DateText.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/WBReadContext.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/cells/CellType.h"
#include "engine/spreadsheet/functions/TextFunctionFormat.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace RR = RirizoReruzu;

namespace {

// From 2^52 on a double has no fraction, and adding one half to round it would itself round (an
// odd whole number would come back even), so such magnitudes are printed as they are.
constexpr double kWholeNumbersFrom = 4503599627370496.0;

Ref<String> NotANumberText() { return String::literal(u"#NUM!"); }

// The magnitude with exactly `decimals` decimals, rounded half away from zero.
void AppendFixed(std::u16string& target, double magnitude, int32_t decimals) {
    // The limit is tested on the scaled number because that is the one that would be rounded. 1e14
    // with 2 decimals scales to 1e16, past the limit, and is printed with "%.2f" instead. A scale
    // that overflows to infinity takes the same path, and the unscaled magnitude is still what
    // gets printed.
    const double scaled = decimals > 0 ? magnitude * std::pow(10.0, decimals) : magnitude;
    if (std::fabs(scaled) >= kWholeNumbersFrom) {
        const int32_t places = decimals > 0 ? decimals : 0;
        Ref<String> format = String::fromUTF8("%." + std::to_string(places) + "f");
        Ref<MutableString> text = MutableString::create();
        RR::FormatDoubleStringEx_(text, format, magnitude, true);
        target += text->view();
        return;
    }
    RR::AppendDoubleStringWithDecimalPlaces(target, magnitude, decimals, true);
}

// The general form of a number; "%.0f" of a whole number from 2^52 on is what rounding to no
// places writes too, as such a number is left as it is.
void AppendGeneralNumber(std::u16string& out, double value) {
    // This test must come first: NaN fails the magnitude comparison below and would otherwise be
    // handed to the ordinary number printer.
    if (!std::isfinite(value)) {
        out += u"#NUM!";
    } else if (std::fabs(value) >= kWholeNumbersFrom) {
        RR::AppendDoubleStringWithDecimalPlaces(out, value, 0, true);
    } else {
        RR::AppendDoubleString(out, value, true);
    }
}

// An immutable text, so that a cell's cache keeps this very object instead of copying it.
Ref<String> GeneralNumberText(double value) {
    std::u16string text;
    AppendGeneralNumber(text, value);
    return String::create(std::move(text));
}

// A number in a number, currency or percentage form; false (nothing written) when it is not finite.
bool AppendNumberText(std::u16string& out, double value, int32_t displayType, int32_t decimals, bool thousands,
                      bool showMinus, bool brackets, uint32_t currencyCode, int32_t currencyPosition,
                      bool showPercent) {
    // The sign is set aside and the digits are built from the magnitude, so that the minus, the
    // brackets and the currency symbol can be placed around finished digits.
    const bool negative = value < 0;
    double magnitude = std::fabs(value);
    if (displayType == CellFormat::DisplayTypePercentage) magnitude *= 100.0;
    // Checked after the percentage scaling, since that step can overflow by itself: 1e307 is
    // finite, but times 100 it is not.
    if (!std::isfinite(magnitude)) return false;
    std::u16string text;
    AppendFixed(text, magnitude, decimals);
    // Separators go in while the text is still bare digits, before a symbol, percent sign or minus
    // is attached.
    if (thousands) RR::AddThousandSeparators(text);
    // Currency code 0 means no symbol. A code for which no symbol is found also leaves the number
    // bare.
    if (displayType == CellFormat::DisplayTypeCurrency && currencyCode != 0) {
        bool before = true;
        String* symbol = RR::GetCurrencySymbol(currencyCode, &before);
        if (symbol) {
            // Position -1 leaves the side to the currency's own habit as reported by the lookup, 0
            // puts the symbol in front, and other values put it behind.
            const bool placeBefore = currencyPosition == -1 ? before : currencyPosition == 0;
            if (placeBefore) {
                text.insert(0, symbol->view());
            } else {
                text += symbol->view();
            }
        }
    } else if (displayType == CellFormat::DisplayTypePercentage && showPercent) {
        text.push_back(u'%');
    }
    // The minus goes outside the symbol, and the brackets outside both. With two decimals,
    // separators and "$" in front, -1234.5 grows from "1234.50" through "1,234.50" and "$1,234.50"
    // to "-$1,234.50". With brackets as well it becomes "(-$1,234.50)"; with brackets but no
    // minus, "($1,234.50)".
    if (negative && showMinus) text.insert(0, u"-");
    if (brackets && negative) {
        text.insert(0, u"(");
        text.push_back(u')');
    }
    // The caller's text is touched only now, so a false return leaves it exactly as it was.
    out += text;
    return true;
}

// Every format starts with no font name, and most keep it: one shared empty text instead of an
// allocation per cell. Never freed, so formats released during exit can still drop it.
const Ref<String>& cellFormatEmptyFontName() {
    static const Ref<String>* const empty = new Ref<String>(String::literal(u""));
    return *empty;
}

}  // namespace

CellFormat::CellFormat()
    : m_CurrencyCode(WorkbookHelper::get_uiDefaultCurrencyCode()), m_psFontName(cellFormatEmptyFontName()) {}

// Starts from the defaults and then takes over the source's settings; a null source yields a plain
// default format. The fields are assigned directly, not through the setters, because a setter
// would drop the parsed format string.
CellFormat::CellFormat(CellFormat* source) : CellFormat() {
    if (!source) return;
    // This first getter makes the source settle a waiting format string. The string is then
    // already spread over the source's fields, which is why m_psXLSFormat_ itself is not taken
    // over.
    m_DisplayType = source->GetDisplayType();
    m_DateFormatType = source->GetDateFormatType();
    m_TimeFormatType = source->GetTimeFormatType();
    m_HAlign = source->GetHAlign();
    m_VAlign = source->GetVAlign();
    m_DecimalPlaces = source->GetDecimalPlaces();
    m_ThousandSeparator = source->GetThousandSeparator();
    m_ShowNegativeSymbol = source->GetShowNegativeSymbol();
    m_BracketNegatives = source->GetBracketNegatives();
    m_RedNegatives = source->GetRedNegatives();
    m_CurrencyCode = source->GetCurrencyCode();
    m_CurrencySymbolPosition = source->GetCurrencySymbolPosition();
    m_ShowPercentageSymbol = source->GetShowPercentageSymbol();
    // The getters ending in an underscore give the stored colour, without the conversion the plain
    // colour getters apply. Copying through the plain ones would store converted values.
    m_BackgroundColor_ = source->GetBackgroundColor_();
    m_TextColor_ = source->GetTextColor_();
    m_TopBorderColor_ = source->GetTopBorderColor_();
    m_BottomBorderColor_ = source->GetBottomBorderColor_();
    m_LeftBorderColor_ = source->GetLeftBorderColor_();
    m_RightBorderColor_ = source->GetRightBorderColor_();
    m_TopBorderStyle = source->GetTopBorderStyle();
    m_BottomBorderStyle = source->GetBottomBorderStyle();
    m_LeftBorderStyle = source->GetLeftBorderStyle();
    m_RightBorderStyle = source->GetRightBorderStyle();
    SetFontName(source->GetFontName());
    m_FontSize_ = source->GetFontSize_();
    m_FontFamily_ = source->GetFontFamily_();
    m_Charset = source->GetCharset();
    m_Bold = source->GetBold();
    m_Italic = source->GetItalic();
    m_UnderlineStyle = source->GetUnderlineStyle();
    m_Strikethrough = source->GetStrikethrough();
    m_Wrap = source->GetWrap();
    m_Width_ = source->GetWidth_();
    m_Height_ = source->GetHeight_();
    m_Locked = source->GetLocked();
    m_MergeCols = source->GetMergeCols();
    m_MergeRows = source->GetMergeRows();
    // The parsed string and its flag belong together: the flag says whether the string must be
    // used for rendering, so copying one without the other would change how numbers look.
    m_psParsedXLSFormat_ = source->m_psParsedXLSFormat_;
    m_bParsedFormatRendered_ = source->m_bParsedFormatRendered_;
    m_psStyleName_ = source->m_psStyleName_;
    m_iStyleBuiltIn_ = source->m_iStyleBuiltIn_;
    m_bStackedText_ = source->m_bStackedText_;
}

// The copy may be changed freely, so it must not carry the shared mark over from the format it
// came from.
Ref<CellFormat> CellFormat::CopyForEdit_() const {
    Ref<CellFormat> copy = make<CellFormat>(*this);
    copy->m_bShared_ = false;
    return copy;
}

// Compares the stored fields as they are, without settling a waiting format string. Two formats
// that would display alike therefore count as different when one is still unparsed. A field added
// to the class belongs in this chain too, or formats that differ in it alone would be taken for
// equal.
bool CellFormat::HasSameFields_(const CellFormat& o) const {
    // The pointer test answers quickly when both share one text and also covers two nulls. A null
    // and an empty text count as different.
    auto same = [](const String* a, const String* b) { return a == b || (a && b && a->view() == b->view()); };
    return m_DisplayType == o.m_DisplayType && m_DateFormatType == o.m_DateFormatType &&
           m_TimeFormatType == o.m_TimeFormatType && m_HAlign == o.m_HAlign && m_VAlign == o.m_VAlign &&
           m_DecimalPlaces == o.m_DecimalPlaces && m_ThousandSeparator == o.m_ThousandSeparator &&
           m_ShowNegativeSymbol == o.m_ShowNegativeSymbol && m_BracketNegatives == o.m_BracketNegatives &&
           m_RedNegatives == o.m_RedNegatives && m_CurrencyCode == o.m_CurrencyCode &&
           m_CurrencySymbolPosition == o.m_CurrencySymbolPosition &&
           m_ShowPercentageSymbol == o.m_ShowPercentageSymbol && m_BackgroundColor_ == o.m_BackgroundColor_ &&
           m_TextColor_ == o.m_TextColor_ && m_TopBorderColor_ == o.m_TopBorderColor_ &&
           m_BottomBorderColor_ == o.m_BottomBorderColor_ && m_LeftBorderColor_ == o.m_LeftBorderColor_ &&
           m_RightBorderColor_ == o.m_RightBorderColor_ && m_TopBorderStyle == o.m_TopBorderStyle &&
           m_BottomBorderStyle == o.m_BottomBorderStyle && m_LeftBorderStyle == o.m_LeftBorderStyle &&
           m_RightBorderStyle == o.m_RightBorderStyle && same(m_psFontName, o.m_psFontName) &&
           m_FontSize_ == o.m_FontSize_ && m_FontFamily_ == o.m_FontFamily_ && m_Charset == o.m_Charset &&
           m_Bold == o.m_Bold && m_Italic == o.m_Italic && m_UnderlineStyle == o.m_UnderlineStyle &&
           m_Strikethrough == o.m_Strikethrough && m_Wrap == o.m_Wrap && m_Width_ == o.m_Width_ &&
           m_Height_ == o.m_Height_ && m_Locked == o.m_Locked && m_MergeCols == o.m_MergeCols &&
           m_MergeRows == o.m_MergeRows && same(m_psStyleName_, o.m_psStyleName_) &&
           m_iStyleBuiltIn_ == o.m_iStyleBuiltIn_ && m_bStackedText_ == o.m_bStackedText_ &&
           same(m_psXLSFormat_, o.m_psXLSFormat_) && same(m_psParsedXLSFormat_, o.m_psParsedXLSFormat_) &&
           m_bParsedFormatRendered_ == o.m_bParsedFormatRendered_ && m_pCookie == o.m_pCookie;
}

// This getter and the number-format getters after it settle a waiting format string before they
// read. Reading the field directly could return the value from before that string was applied, so
// code that bypasses them must call SetupFormatProperties itself.
int32_t CellFormat::GetDisplayType() {
    SetupFormatProperties();
    return m_DisplayType;
}
int32_t CellFormat::GetDateFormatType() {
    SetupFormatProperties();
    return m_DateFormatType;
}
int32_t CellFormat::GetTimeFormatType() {
    SetupFormatProperties();
    return m_TimeFormatType;
}
int32_t CellFormat::GetDecimalPlaces() {
    SetupFormatProperties();
    return m_DecimalPlaces;
}
bool CellFormat::GetThousandSeparator() {
    SetupFormatProperties();
    return m_ThousandSeparator;
}
bool CellFormat::GetShowNegativeSymbol() {
    SetupFormatProperties();
    return m_ShowNegativeSymbol;
}
bool CellFormat::GetBracketNegatives() {
    SetupFormatProperties();
    return m_BracketNegatives;
}
bool CellFormat::GetRedNegatives() {
    SetupFormatProperties();
    return m_RedNegatives;
}
uint32_t CellFormat::GetCurrencyCode() {
    SetupFormatProperties();
    return m_CurrencyCode;
}
int32_t CellFormat::GetCurrencySymbolPosition() {
    SetupFormatProperties();
    return m_CurrencySymbolPosition;
}
bool CellFormat::GetShowPercentageSymbol() {
    SetupFormatProperties();
    return m_ShowPercentageSymbol;
}

namespace {

// Stores the value; true when it differs from the one it replaces.
template <typename T>
bool ChangeNumberFormatField(T& field, T value) {
    // Storing the value already present reports no change, so the setters keep the parsed format
    // string and the cell goes on being shown exactly as the file's format asks. Both arguments
    // share one template type, so a setter's parameter must have the type of its field.
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

// The number-format setters: a change makes the parsed format string stale.
void CellFormat::SetDisplayType(int32_t v) {
    // Settling comes before the write, here and in the setters below. Done the other way round, a
    // string still waiting would be parsed later and overwrite the value just set.
    SetupFormatProperties();
    if (ChangeNumberFormatField(m_DisplayType, v)) m_psParsedXLSFormat_ = nullptr;
}
void CellFormat::SetDateFormatType(int32_t v) {
    SetupFormatProperties();
    if (ChangeNumberFormatField(m_DateFormatType, v)) m_psParsedXLSFormat_ = nullptr;
}
void CellFormat::SetTimeFormatType(int32_t v) {
    SetupFormatProperties();
    if (ChangeNumberFormatField(m_TimeFormatType, v)) m_psParsedXLSFormat_ = nullptr;
}
void CellFormat::SetDecimalPlaces(int32_t v) {
    SetupFormatProperties();
    if (ChangeNumberFormatField(m_DecimalPlaces, v)) m_psParsedXLSFormat_ = nullptr;
}
void CellFormat::SetThousandSeparator(bool v) {
    SetupFormatProperties();
    if (ChangeNumberFormatField(m_ThousandSeparator, v)) m_psParsedXLSFormat_ = nullptr;
}
void CellFormat::SetShowNegativeSymbol(bool v) {
    SetupFormatProperties();
    if (ChangeNumberFormatField(m_ShowNegativeSymbol, v)) m_psParsedXLSFormat_ = nullptr;
}
void CellFormat::SetBracketNegatives(bool v) {
    SetupFormatProperties();
    if (ChangeNumberFormatField(m_BracketNegatives, v)) m_psParsedXLSFormat_ = nullptr;
}
void CellFormat::SetRedNegatives(bool v) {
    SetupFormatProperties();
    if (ChangeNumberFormatField(m_RedNegatives, v)) m_psParsedXLSFormat_ = nullptr;
}
void CellFormat::SetCurrencyCode(uint32_t v) {
    SetupFormatProperties();
    if (ChangeNumberFormatField(m_CurrencyCode, v)) m_psParsedXLSFormat_ = nullptr;
}
void CellFormat::SetCurrencySymbolPosition(int32_t v) {
    SetupFormatProperties();
    if (ChangeNumberFormatField(m_CurrencySymbolPosition, v)) m_psParsedXLSFormat_ = nullptr;
}
void CellFormat::SetShowPercentageSymbol(bool v) {
    SetupFormatProperties();
    if (ChangeNumberFormatField(m_ShowPercentageSymbol, v)) m_psParsedXLSFormat_ = nullptr;
}

// Colours are stored in RGBA form and converted on each read. The stream record, the copying
// constructor and the access by attribute code work on the stored form, so a value from these
// getters must not be fed back into them.
uint32_t CellFormat::GetBackgroundColor() const { return ColorTransformHelper::RGBAToClientColor(m_BackgroundColor_); }
uint32_t CellFormat::GetTextColor() const { return ColorTransformHelper::RGBAToClientColor(m_TextColor_); }
uint32_t CellFormat::GetTopBorderColor() const { return ColorTransformHelper::RGBAToClientColor(m_TopBorderColor_); }
uint32_t CellFormat::GetBottomBorderColor() const {
    return ColorTransformHelper::RGBAToClientColor(m_BottomBorderColor_);
}
uint32_t CellFormat::GetLeftBorderColor() const { return ColorTransformHelper::RGBAToClientColor(m_LeftBorderColor_); }
uint32_t CellFormat::GetRightBorderColor() const {
    return ColorTransformHelper::RGBAToClientColor(m_RightBorderColor_);
}

// Null stands for no font name and selects the shared empty text, so the field does not become
// null through this call.
void CellFormat::SetFontName(const String* name) {
    // A text that cannot change is shared as it is; only a mutable one is copied.
    m_psFontName = name ? name->copy() : cellFormatEmptyFontName();
}

// Needs a waiting string: the text is dereferenced below without a null check.
void CellFormat::ResolvePendingFormat() {
    // Cleared before the parse so that the setters it calls can never come back here.
    Ref<String> format = std::move(m_psXLSFormat_);
    m_psXLSFormat_ = nullptr;
    m_psParsedXLSFormat_ = nullptr;
    // Runs before the parsed string is stored, because number-format setters that change a field
    // clear m_psParsedXLSFormat_. Stored earlier, the string would be lost again during its own
    // parse.
    XLSReaderWriter::SetupCellFormatFromXLSFormat(this, format);
    // Must be worked out while `format` still holds the text, as the next statement moves it away.
    // The flag is true when the display types alone cannot show what the string describes.
    m_bParsedFormatRendered_ = !XLSReaderWriter::DisplayTypesRenderFormat(format->view());
    m_psParsedXLSFormat_ = std::move(format);
}

// Returns the string numbers have to be rendered with, or null when the display types suffice. It
// is also null after a setter has changed a field: the flag may still be true then, but the string
// is gone. The pointer is borrowed from this format and is good only until the string is replaced
// or dropped.
String* CellFormat::GetRenderedFileFormat_() {
    SetupFormatProperties();
    return m_bParsedFormatRendered_ ? m_psParsedXLSFormat_.get() : nullptr;
}

// --- attribute access by code --------------------------------------------------------------------

namespace {

// The C++ type an untyped attribute pointer refers to.
enum class Kind { None, Bool, Int, UInt, Double, Text };

// GetFormatValue and MatchFormat cast their void pointers by this answer, and SetFormatValue makes
// the same choice through its own helpers. The two must agree, or a value would be written as one
// type and read as another.
Kind KindOf(int32_t code) {
    switch (code) {
        case CellFormat::AttrThousandSeparator:
        case CellFormat::AttrShowNegativeSymbol:
        case CellFormat::AttrBracketNegatives:
        case CellFormat::AttrRedNegatives:
        case CellFormat::AttrShowPercentageSymbol:
        case CellFormat::AttrBold:
        case CellFormat::AttrItalic:
        case CellFormat::AttrStrikethrough:
        case CellFormat::AttrWrap:
        case CellFormat::AttrLocked: return Kind::Bool;
        case CellFormat::AttrCurrencyCode:
        case CellFormat::AttrBackgroundColor:
        case CellFormat::AttrTextColor:
        case CellFormat::AttrTopBorderColor:
        case CellFormat::AttrBottomBorderColor:
        case CellFormat::AttrLeftBorderColor:
        case CellFormat::AttrRightBorderColor: return Kind::UInt;
        case CellFormat::AttrWidth:
        case CellFormat::AttrHeight: return Kind::Double;
        case CellFormat::AttrFontName: return Kind::Text;
        // Codes not listed above count as integers up to AttrLocked. A new attribute of another
        // type therefore needs its own case, and one numbered past AttrLocked would be treated as
        // unknown.
        default: return code >= 0 && code <= CellFormat::AttrLocked ? Kind::Int : Kind::None;
    }
}

}  // namespace

// The caller's pointer must refer to a variable of the attribute's type, and for the font name to
// a MutableString. An unknown code leaves the target untouched.
void CellFormat::GetFormatValue(void* value, int32_t code) {
    if (!value) return;
    switch (KindOf(code)) {
        case Kind::Bool: *static_cast<bool*>(value) = GetFormatBooleanValue(code); break;
        case Kind::Int: *static_cast<int32_t*>(value) = GetFormatIntValue(code); break;
        // The trip through the signed result loses nothing: 0xFFFFFF00 comes back as -256 and the
        // cast restores 0xFFFFFF00.
        case Kind::UInt: *static_cast<uint32_t*>(value) = static_cast<uint32_t>(GetFormatIntValue(code)); break;
        case Kind::Double: *static_cast<double*>(value) = GetFormatDoubleValue(code); break;
        case Kind::Text:
            static_cast<MutableString*>(value)->setString(m_psFontName ? m_psFontName->view() : u"");
            break;
        case Kind::None: break;
    }
}

// The number-format attributes go through their getters, so that a waiting format string is
// settled first; the others are independent of it and are read directly. A code that is not
// boolean gives false, which looks the same as a real false.
bool CellFormat::GetFormatBooleanValue(int32_t code) {
    switch (code) {
        case AttrThousandSeparator: return GetThousandSeparator();
        case AttrShowNegativeSymbol: return GetShowNegativeSymbol();
        case AttrBracketNegatives: return GetBracketNegatives();
        case AttrRedNegatives: return GetRedNegatives();
        case AttrShowPercentageSymbol: return GetShowPercentageSymbol();
        case AttrBold: return m_Bold;
        case AttrItalic: return m_Italic;
        case AttrStrikethrough: return m_Strikethrough;
        case AttrWrap: return m_Wrap;
        case AttrLocked: return m_Locked;
        default: return false;
    }
}

// The unsigned attributes (currency code, colours) travel bit for bit through the signed result.
int32_t CellFormat::GetFormatIntValue(int32_t code) {
    switch (code) {
        case AttrDisplayType: return GetDisplayType();
        case AttrDateFormatType: return GetDateFormatType();
        case AttrTimeFormatType: return GetTimeFormatType();
        case AttrDecimalPlaces: return GetDecimalPlaces();
        case AttrCurrencyCode: return static_cast<int32_t>(GetCurrencyCode());
        case AttrCurrencySymbolPosition: return GetCurrencySymbolPosition();
        // Colours are handed out in their stored form, unlike the result of GetBackgroundColor and
        // its siblings.
        case AttrBackgroundColor: return static_cast<int32_t>(m_BackgroundColor_);
        case AttrTextColor: return static_cast<int32_t>(m_TextColor_);
        case AttrTopBorderColor: return static_cast<int32_t>(m_TopBorderColor_);
        case AttrBottomBorderColor: return static_cast<int32_t>(m_BottomBorderColor_);
        case AttrLeftBorderColor: return static_cast<int32_t>(m_LeftBorderColor_);
        case AttrRightBorderColor: return static_cast<int32_t>(m_RightBorderColor_);
        case AttrTopBorderStyle: return m_TopBorderStyle;
        case AttrBottomBorderStyle: return m_BottomBorderStyle;
        case AttrLeftBorderStyle: return m_LeftBorderStyle;
        case AttrRightBorderStyle: return m_RightBorderStyle;
        case AttrVAlign: return m_VAlign;
        case AttrHAlign: return m_HAlign;
        case AttrFontSize: return m_FontSize_;
        case AttrFontFamily: return m_FontFamily_;
        case AttrCharset: return m_Charset;
        case AttrUnderlineStyle: return m_UnderlineStyle;
        case AttrMergeCols: return m_MergeCols;
        case AttrMergeRows: return m_MergeRows;
        default: return 0;
    }
}

double CellFormat::GetFormatDoubleValue(int32_t code) {
    if (code == AttrWidth) return m_Width_;
    if (code == AttrHeight) return m_Height_;
    return 0.0;
}

// The pointer is borrowed from this format; the caller does not own it, and a later SetFontName
// can replace the text behind it.
String* CellFormat::GetFormatStringValue(int32_t code) { return code == AttrFontName ? m_psFontName.get() : nullptr; }

// A null value resets the attribute to a default, and an unknown code does nothing. The
// number-format codes go through the setters, so they also drop a parsed format string when the
// value really changes.
void CellFormat::SetFormatValue(const void* value, int32_t code) {
    // Each helper reads the pointer as one fixed type and falls back to its argument on null. The
    // letter chosen in a case must fit the type KindOf gives for that code.
    auto b = [&](bool def) { return value ? *static_cast<const bool*>(value) : def; };
    auto i = [&](int32_t def) { return value ? *static_cast<const int32_t*>(value) : def; };
    auto u = [&](uint32_t def) { return value ? *static_cast<const uint32_t*>(value) : def; };
    auto d = [&](double def) { return value ? *static_cast<const double*>(value) : def; };
    switch (code) {
        case AttrDisplayType: SetDisplayType(i(0)); break;
        case AttrDateFormatType: SetDateFormatType(i(0)); break;
        case AttrTimeFormatType: SetTimeFormatType(i(0)); break;
        // With null the places return to 2, the count NonStandardNumberFormat regards as standard.
        // The defaults for the text colour and the font size agree with NonStandardFont in the
        // same way.
        case AttrDecimalPlaces: SetDecimalPlaces(i(2)); break;
        case AttrThousandSeparator: SetThousandSeparator(b(false)); break;
        case AttrShowNegativeSymbol: SetShowNegativeSymbol(b(true)); break;
        case AttrBracketNegatives: SetBracketNegatives(b(false)); break;
        case AttrRedNegatives: SetRedNegatives(b(false)); break;
        case AttrCurrencyCode: SetCurrencyCode(u(WorkbookHelper::get_uiDefaultCurrencyCode())); break;
        case AttrCurrencySymbolPosition: SetCurrencySymbolPosition(i(0)); break;
        case AttrShowPercentageSymbol: SetShowPercentageSymbol(b(true)); break;
        case AttrBackgroundColor: SetBackgroundColor_(u(0xFFFFFF00u)); break;
        case AttrTextColor: SetTextColor_(u(0x000000FFu)); break;
        case AttrTopBorderColor: SetTopBorderColor_(u(0x000000FFu)); break;
        case AttrBottomBorderColor: SetBottomBorderColor_(u(0x000000FFu)); break;
        case AttrLeftBorderColor: SetLeftBorderColor_(u(0x000000FFu)); break;
        case AttrRightBorderColor: SetRightBorderColor_(u(0x000000FFu)); break;
        case AttrTopBorderStyle: SetTopBorderStyle(i(0)); break;
        case AttrBottomBorderStyle: SetBottomBorderStyle(i(0)); break;
        case AttrLeftBorderStyle: SetLeftBorderStyle(i(0)); break;
        case AttrRightBorderStyle: SetRightBorderStyle(i(0)); break;
        case AttrVAlign: SetVAlign(i(2)); break;
        case AttrHAlign: SetHAlign(i(0)); break;
        // No helper is needed here: the pointer is the text itself, and SetFontName deals with
        // null.
        case AttrFontName: SetFontName(static_cast<const String*>(value)); break;
        case AttrFontSize: SetFontSize_(i(11)); break;
        case AttrFontFamily: SetFontFamily_(i(0)); break;
        case AttrCharset: SetCharset(i(0)); break;
        case AttrBold: SetBold(b(false)); break;
        case AttrItalic: SetItalic(b(false)); break;
        case AttrUnderlineStyle: SetUnderlineStyle(i(0)); break;
        case AttrStrikethrough: SetStrikethrough(b(false)); break;
        case AttrWidth: SetWidth_(d(84.0)); break;
        case AttrHeight: SetHeight_(d(20.0)); break;
        case AttrWrap: SetWrap(b(false)); break;
        case AttrMergeCols: SetMergeCols(i(0)); break;
        case AttrMergeRows: SetMergeRows(i(0)); break;
        case AttrLocked: SetLocked(b(false)); break;
        default: break;
    }
}

// A null value matches no boolean, integer, colour or double attribute; for the font name the
// decision is left to MatchString. Doubles are compared exactly, so a width that went through
// rounding elsewhere may fail to match.
bool CellFormat::MatchFormat(const void* value, int32_t code) {
    switch (KindOf(code)) {
        case Kind::Bool: return value && *static_cast<const bool*>(value) == GetFormatBooleanValue(code);
        case Kind::Int: return value && *static_cast<const int32_t*>(value) == GetFormatIntValue(code);
        case Kind::UInt:
            return value && *static_cast<const uint32_t*>(value) == static_cast<uint32_t>(GetFormatIntValue(code));
        case Kind::Double: return value && *static_cast<const double*>(value) == GetFormatDoubleValue(code);
        case Kind::Text: return RR::MatchString(static_cast<const String*>(value), m_psFontName.get());
        case Kind::None: return false;
    }
    return false;
}

// --- display text --------------------------------------------------------------------------------

Ref<MutableString> CellFormat::newGeneralNumberString(double value) {
    std::u16string text;
    AppendGeneralNumber(text, value);
    // Unlike GeneralNumberText this makes a fresh mutable text, which the caller can go on
    // changing.
    return make<MutableString>(std::move(text));
}

namespace {

// A number through the file's format string as the TEXT function renders it; null where that
// renderer refuses the value (a negative date, a serial past the calendar), so the display types
// show it their way.
Ref<String> TextOfRenderedFileFormat(const String* format, double value, bool date1904) {
    std::u16string text;
    // A result other than 0 means the renderer refused the value, and whatever it may have put
    // into the text is dropped.
    if (TextFunctionFormat::FormatNumber(value, format->view(), date1904, &text) != 0) return nullptr;
    return String::create(std::move(text));
}

}  // namespace

Ref<String> CellFormat::GetNumberValue(int32_t baseType, double value, const String* text, int32_t displayType,
                                       int32_t dateFormatType, int32_t timeFormatType, bool date1904) {
    // A display type of 0 asks for the cell's own format, and only then does the file's string get
    // the first try. An explicit display type bypasses it, and so does a text value, since the
    // renderer takes a number.
    if (displayType == 0 && baseType != CellTypeText) {
        if (const String* format = GetRenderedFileFormat_()) {
            if (Ref<String> rendered = TextOfRenderedFileFormat(format, value, date1904)) return rendered;
        }
    }
    // Zeros are filled in only after the file's string was tried, because the test above relies on
    // seeing the caller's 0. The three codes are replaced independently, so a caller can force a
    // date form and leave the rest to the cell.
    if (displayType == 0) displayType = GetDisplayType();
    if (dateFormatType == 0) dateFormatType = GetDateFormatType();
    if (timeFormatType == 0) timeFormatType = GetTimeFormatType();
    return DoGetNumberAsText(baseType, value, text, displayType, GetDecimalPlaces(), GetThousandSeparator(),
                             GetShowNegativeSymbol(), GetBracketNegatives(), GetCurrencyCode(),
                             GetCurrencySymbolPosition(), GetShowPercentageSymbol(), dateFormatType, timeFormatType,
                             date1904);
}

Ref<String> CellFormat::DoGetNumberAsText(int32_t baseType, double value, const String* text, int32_t displayType,
                                          int32_t decimals, bool thousands, bool showMinus, bool brackets,
                                          uint32_t currencyCode, int32_t currencyPosition, bool showPercent,
                                          int32_t dateFormatType, int32_t timeFormatType, bool date1904) {
    // Works from its arguments alone, so it can show a value under settings the format does not
    // hold. It and DoGetDateTimeValue call each other: date types go over there, and number types
    // come back from there as general. Neither of those calls is passed on again, so the exchange
    // ends after one step.
    switch (displayType) {
        case DisplayTypeText:
            // A number or date is written in general form even in a text cell. Other base types
            // get back the very text object passed in, uncopied, and null stays null.
            if (WorkbookHelper::IsNumericOrDate(baseType)) return GeneralNumberText(value);
            return Ref<String>(const_cast<String*>(text));
        case DisplayTypeGeneral:
            // A text that was supplied wins over the number; the number is formatted only when
            // there is none.
            if (text) return Ref<String>(const_cast<String*>(text));
            return GeneralNumberText(value);
        case DisplayTypeDate:
        case DisplayTypeTime:
        case DisplayTypeDateTime: {
            // Infinities and NaN are filtered out before the sign test. NaN is not below zero and
            // would otherwise reach the date conversion.
            if (!std::isfinite(value)) return NotANumberText();
            // A serial below zero has no date to show, so the cell is filled with hash signs.
            if (value < 0) return String::literal(u"##########");
            Ref<Date> date = RR::NumberAsDate(value, date1904);
            // The values from 2 to the third true only fill parameters that DoGetDateTimeValue
            // ignores. The fourth true asks for GMT, so the fields of the date built from the
            // serial are read without a shift to local time.
            return DoGetDateTimeValue(date, displayType, dateFormatType, timeFormatType, 2, false, true, false, 1002, 0,
                                      true, true, date1904);
        }
        case DisplayTypeEngineering: {
            if (!std::isfinite(value)) return NotANumberText();
            Ref<MutableString> result = MutableString::create();
            RR::FormatDoubleAsEngineeringString(result, value);
            return result;
        }
        // Number, currency and percentage end up here, and so does an unlisted code, which is
        // printed as a plain number because AppendNumberText adds a symbol or percent sign only
        // for its own two types. As a percentage with no decimals, 0.25 becomes "25%".
        default: {
            std::u16string result;
            if (!AppendNumberText(result, value, displayType, decimals, thousands, showMinus, brackets, currencyCode,
                                  currencyPosition, showPercent)) {
                return NotANumberText();
            }
            return String::create(std::move(result));
        }
    }
}

void CellFormat::DoGetNumberValue(MutableString* result, double value, int32_t displayType, int32_t decimals,
                                  bool thousands, bool showMinus, bool brackets, uint32_t currencyCode,
                                  int32_t currencyPosition, bool showPercent) {
    // On success the number is added behind what the result already holds, whereas a value that is
    // not finite replaces the whole content with "#NUM!". A caller that collects several pieces in
    // one text has to allow for that.
    if (!result) return;
    std::u16string text;
    if (!AppendNumberText(text, value, displayType, decimals, thousands, showMinus, brackets, currencyCode,
                          currencyPosition, showPercent)) {
        result->setString(u"#NUM!");
        return;
    }
    result->append(text);
}

Ref<String> CellFormat::GetDateTimeValue(const Date* date, int32_t displayType, int32_t dateFormatType,
                                         int32_t timeFormatType, bool gmt, bool date1904) {
    // The file's string is used only for a GMT request under the cell's own format. The renderer
    // receives a bare serial number, which has no room for a choice between GMT and local time.
    if (displayType == 0 && date && gmt) {
        if (const String* format = GetRenderedFileFormat_()) {
            const double serial = RR::DateAsNumber(date, date1904);
            if (Ref<String> rendered = TextOfRenderedFileFormat(format, serial, date1904)) return rendered;
        }
    }
    if (displayType == 0) displayType = GetDisplayType();
    if (dateFormatType == 0) dateFormatType = GetDateFormatType();
    if (timeFormatType == 0) timeFormatType = GetTimeFormatType();
    // A number format on the cell shows a date's serial as it shows any number, places and
    // all (a stored 0.00 over DATE(2020,1,31) is 43861.00), as a date cell under it does.
    if (date && (displayType == DisplayTypeNumber || displayType == DisplayTypeCurrency ||
                 displayType == DisplayTypePercentage || displayType == DisplayTypeEngineering)) {
        // The display type handed on is the one already settled above. Going through
        // GetNumberValue applies the cell's places, separators, signs and currency, which
        // DoGetDateTimeValue would ignore.
        return GetNumberValue(CellTypeDateTime, RR::DateAsNumber(date, date1904), nullptr, displayType, dateFormatType,
                              timeFormatType, date1904);
    }
    return DoGetDateTimeValue(date, displayType, dateFormatType, timeFormatType, GetDecimalPlaces(),
                              GetThousandSeparator(), GetShowNegativeSymbol(), GetBracketNegatives(), GetCurrencyCode(),
                              GetCurrencySymbolPosition(), GetShowPercentageSymbol(), gmt, date1904);
}

Ref<String> CellFormat::DoGetDateTimeValue(const Date* date, int32_t displayType, int32_t dateFormatType,
                                           int32_t timeFormatType, int32_t /*decimals*/, bool /*thousands*/,
                                           bool /*showMinus*/, bool /*brackets*/, uint32_t /*currencyCode*/,
                                           int32_t /*currencyPosition*/, bool /*showPercent*/, bool gmt,
                                           bool date1904) {
    // A missing date gives an empty text, and does so before the display type is checked, so an
    // invalid code together with a null date does not throw.
    if (!date) return String::literal(u"");
    // Only codes above the highest known type are rejected here. Negative ones pass and are shown
    // in the default form below.
    if (displayType > DisplayTypeEngineering) {
        throw Exception("Unrecognised display type", "Unrecognised display type");
    }
    switch (displayType) {
        case DisplayTypeDate: return RR::GetDateString(date, dateFormatType, gmt);
        case DisplayTypeTime: return RR::GetTimeString(date, timeFormatType, gmt);
        case DisplayTypeDateTime: return RR::GetDateTimeString(date, dateFormatType, timeFormatType, gmt);
        // GetDateTimeValue sends a date with one of these types to GetNumberValue before it gets
        // this far, so this case answers calls made here directly. They get the serial without
        // places or symbols.
        case DisplayTypeNumber:
        case DisplayTypeCurrency:
        case DisplayTypePercentage:
        case DisplayTypeEngineering:
            // Whatever the number settings: the serial number in general form.
            return DoGetNumberAsText(2, RR::DateAsNumber(date, date1904), nullptr, DisplayTypeGeneral, 2, false, true,
                                     false, 1002, 0, true, 0, 0, date1904);
        default:  // general, text, and negative codes
            return RR::GetDateTimeStringEx(date, dateFormatType, timeFormatType, gmt);
    }
}

Ref<String> CellFormat::GetLogicalValue(bool value) const { return WorkbookHelper::GetLogicalValueText(value); }

// True as soon as one font setting differs from the defaults. An empty font name counts as
// standard, as do size 11 and the text colour 0x000000FF, the values a null resets them to in
// SetFormatValue.
bool CellFormat::NonStandardFont() const {
    return m_Bold || m_Italic || m_UnderlineStyle != 0 || m_Strikethrough || m_TextColor_ != 0x000000FFu ||
           !RR::IsEmptySafe(m_psFontName) || m_FontSize_ != 11 || m_FontFamily_ != 0 || m_Charset != 0;
}

bool CellFormat::NonStandardNumberFormat() {
    // The fields are read directly below, so a waiting format string has to be settled first;
    // otherwise a cell whose format is still unparsed could be reported as standard.
    SetupFormatProperties();
    return m_DisplayType != 0 || m_DateFormatType != 0 || m_TimeFormatType != 0 || m_DecimalPlaces != 2 ||
           m_ThousandSeparator || !m_ShowNegativeSymbol || m_BracketNegatives || m_RedNegatives ||
           m_CurrencyCode != 1002 || m_CurrencySymbolPosition != 0 || !m_ShowPercentageSymbol;
}

// --- currency ------------------------------------------------------------------------------------

uint32_t CellFormat::CurrencySymbolToCurrencyCode(char16_t symbol) {
    // Both forms of the yen sign lead to one code. An unknown symbol gives 0, which
    // AppendNumberText takes as no currency symbol at all.
    switch (symbol) {
        case u'\u20AC': return 1000;
        case u'\u00A3': return 1001;
        case u'$': return 1002;
        case u'\u00A5':
        case u'\uFFE5': return 1003;
        default: return 0;
    }
}

String* CellFormat::GetCurrencyString(bool* symbolBefore) {
    // The flag filled in is the currency's usual side as the lookup reports it. It does not
    // reflect m_CurrencySymbolPosition, which a caller placing the symbol has to weigh separately.
    return RR::GetCurrencySymbol(GetCurrencyCode(), symbolBefore);
}

bool CellFormat::MatchCurrencySymbol(char16_t symbol) {
    // An unlisted symbol turns into code 0 and so matches only a format whose own currency code is
    // 0.
    return CurrencySymbolToCurrencyCode(symbol) == GetCurrencyCode();
}

// --- stream record -------------------------------------------------------------------------------

bool CellFormat::WriteToStream_(BaseBinaryOutputStream* s) {
    // The stored fields are written directly, so a waiting format string is settled first or its
    // effect would be missing from the record.
    SetupFormatProperties();
    // The order of these calls is the file layout, and ReadFromStream_ must take the fields in the
    // same order. The chain stops at the first failed write and returns false, leaving a partial
    // record in the stream. The format string, the style name and the stacked text flag are not
    // part of the record, so they do not survive a round trip.
    return RR::WriteInt(s, m_DisplayType) && RR::WriteInt(s, m_DateFormatType) && RR::WriteInt(s, m_TimeFormatType) &&
           RR::WriteInt(s, m_HAlign) && RR::WriteInt(s, m_VAlign) && RR::WriteInt(s, m_DecimalPlaces) &&
           RR::WriteBool(s, m_ThousandSeparator) && RR::WriteBool(s, m_ShowNegativeSymbol) &&
           RR::WriteBool(s, m_BracketNegatives) && RR::WriteBool(s, m_RedNegatives) &&
           RR::WriteUInt(s, m_CurrencyCode) && RR::WriteInt(s, m_CurrencySymbolPosition) &&
           RR::WriteBool(s, m_ShowPercentageSymbol) && RR::WriteColor(s, m_BackgroundColor_) &&
           RR::WriteColor(s, m_TextColor_) && RR::WriteString_(s, m_psFontName) && RR::WriteInt(s, m_FontFamily_) &&
           RR::WriteInt(s, m_FontSize_) && RR::WriteInt(s, m_Charset) && RR::WriteBool(s, m_Bold) &&
           RR::WriteBool(s, m_Italic) && RR::WriteInt(s, m_UnderlineStyle) && RR::WriteBool(s, m_Strikethrough) &&
           RR::WriteBool(s, m_Wrap) && RR::WriteDouble(s, m_Width_) && RR::WriteDouble(s, m_Height_) &&
           RR::WriteColor(s, m_TopBorderColor_) && RR::WriteColor(s, m_BottomBorderColor_) &&
           RR::WriteColor(s, m_LeftBorderColor_) && RR::WriteColor(s, m_RightBorderColor_) &&
           RR::WriteInt(s, m_TopBorderStyle) && RR::WriteInt(s, m_BottomBorderStyle) &&
           RR::WriteInt(s, m_LeftBorderStyle) && RR::WriteInt(s, m_RightBorderStyle) && RR::WriteBool(s, m_Locked) &&
           RR::WriteInt(s, m_MergeCols) && RR::WriteInt(s, m_MergeRows);
}

bool CellFormat::ReadFromStream_(BaseBinaryInputStream* s, WBReadContext* context) {
    // Without a context the record is read in the layout WriteToStream_ produces. Lower versions
    // lack some fields or store them in another form, and a field the record lacks keeps the value
    // the object had before the call. After a false return the fields read so far remain changed.
    const int32_t v = context ? context->GetVersion() : 20;
    m_psFontName = cellFormatEmptyFontName();
    // Both strings must go before the fields are read. A string still waiting would be parsed at
    // the next number-format getter and overwrite what the record supplied.
    m_psXLSFormat_ = nullptr;
    m_psParsedXLSFormat_ = nullptr;
    if (!RR::ReadInt(s, &m_DisplayType)) return false;
    if (v >= 14 && !(RR::ReadInt(s, &m_DateFormatType) && RR::ReadInt(s, &m_TimeFormatType))) return false;
    if (!(RR::ReadInt(s, &m_HAlign) && RR::ReadInt(s, &m_VAlign) && RR::ReadInt(s, &m_DecimalPlaces) &&
          RR::ReadBool(s, &m_ThousandSeparator) && RR::ReadBool(s, &m_ShowNegativeSymbol) &&
          RR::ReadBool(s, &m_BracketNegatives) && RR::ReadBool(s, &m_RedNegatives))) {
        return false;
    }
    // Up to version 16 the currency is a single symbol character, which has to be turned into a
    // code; from 17 on the code itself is stored.
    if (v <= 16) {
        char16_t symbol = 0;
        if (!RR::ReadTChar(s, &symbol)) return false;
        SetCurrencySymbol(symbol);
    } else if (!RR::ReadUInt(s, &m_CurrencyCode)) {
        return false;
    }
    if (v <= 18) {
        bool before = true;
        if (!RR::ReadBool(s, &before)) return false;
        // Up to version 18 there is only a flag for the side. It maps to 0 for in front and 1 for
        // behind, the meaning AppendNumberText gives these numbers, so such records cannot yield
        // the -1 that leaves the side to the currency.
        m_CurrencySymbolPosition = before ? 0 : 1;
    } else if (!RR::ReadInt(s, &m_CurrencySymbolPosition)) {
        return false;
    }
    if (!(RR::ReadBool(s, &m_ShowPercentageSymbol) && RR::ReadColor(s, &m_BackgroundColor_) &&
          RR::ReadColor(s, &m_TextColor_))) {
        return false;
    }
    ObjectRef name;
    // The last argument switches the string layout at version 18. The old family name below has to
    // use the same condition, or the stream would be read out of step.
    if (!RR::ReadString_(s, &name, v >= 18)) return false;
    // When the record holds no name, the shared empty text set at the start stays in place.
    if (name.Str()) m_psFontName = String::create(name.Str()->u16());
    // There are three layouts: from version 20 a family code, from 10 to 19 a family name that is
    // read only to move the stream past it, and before 10 nothing. Skipping the name without
    // reading it would misplace every field after it.
    if (v >= 20) {
        if (!RR::ReadInt(s, &m_FontFamily_)) return false;
    } else if (v >= 10) {
        ObjectRef discarded;  // an old family name, which nothing maps to a code
        if (!RR::ReadString_(s, &discarded, v >= 18)) return false;
    }
    if (!RR::ReadInt(s, &m_FontSize_)) return false;
    if (v >= 20 && !RR::ReadInt(s, &m_Charset)) return false;
    if (!(RR::ReadBool(s, &m_Bold) && RR::ReadBool(s, &m_Italic))) return false;
    if (v <= 16) {
        bool underline = false;
        if (!RR::ReadBool(s, &underline)) return false;
        // Up to version 16 underlining is only on or off, and on becomes style 1.
        m_UnderlineStyle = underline ? 1 : 0;
    } else if (!RR::ReadInt(s, &m_UnderlineStyle)) {
        return false;
    }
    if (!(RR::ReadBool(s, &m_Strikethrough) && RR::ReadBool(s, &m_Wrap) && RR::ReadDouble(s, &m_Width_) &&
          RR::ReadDouble(s, &m_Height_))) {
        return false;
    }
    // Border colours and styles arrive together from version 7 on, with the four colours ahead of
    // the four styles, as the writer puts them.
    if (v >= 7 && !(RR::ReadColor(s, &m_TopBorderColor_) && RR::ReadColor(s, &m_BottomBorderColor_) &&
                    RR::ReadColor(s, &m_LeftBorderColor_) && RR::ReadColor(s, &m_RightBorderColor_) &&
                    RR::ReadInt(s, &m_TopBorderStyle) && RR::ReadInt(s, &m_BottomBorderStyle) &&
                    RR::ReadInt(s, &m_LeftBorderStyle) && RR::ReadInt(s, &m_RightBorderStyle))) {
        return false;
    }
    // The newer fields sit at the end, each behind its own version test. A version 12 record ends
    // after the lock flag, and its merge counts are left alone; from 13 on both counts follow.
    if (v >= 12 && !RR::ReadBool(s, &m_Locked)) return false;
    if (v >= 13 && !(RR::ReadInt(s, &m_MergeCols) && RR::ReadInt(s, &m_MergeRows))) return false;
    return true;
}

}  // namespace tsr
