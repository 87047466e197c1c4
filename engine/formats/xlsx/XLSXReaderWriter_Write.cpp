#include "engine/formats/xlsx/XLSXReaderWriter_Write.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/containers/XMLDocument.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXHelper_WriteTags.h"
#include "engine/formats/xlsx/XLSXReaderWriter_Styles.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/spreadsheet/ArrayFormulas.h"
#include "engine/spreadsheet/PageHeaderFooter.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRefBase.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/formula/FormulaFileSyntax.h"
#include "platform/foundation/Null.h"

namespace tsr::XLSXReaderWriter {

namespace {

constexpr uint32_t kWriteNoIndex = 0xFFFFFFFFu;
constexpr uint32_t kWriteNoFill = 0xFFFFFF00u;
// Row heights of the model are points times 4/3, column widths tenths of the file's unit.
constexpr double kWriteHeightUnitsPerPoint = 1.3333333333333333;
constexpr double kWriteMaxRowHeight = 409.5;
constexpr double kWriteMaxColumnWidth = 255.0;

Ref<String> xlsxWriteLiteral(const char16_t* text) { return String::literal(text); }

Ref<String> xlsxWriteDecimal(uint64_t value) { return XLSXHelper::WriteDecimalText(value); }

void setWriteAttribute(XMLTag* tag, const char16_t* name, Ref<String> value) {
    XLSXHelper::AddWriteAttribute(tag, name, std::move(value));
}

void setWriteAttribute(XMLTag* tag, const char16_t* name, const char16_t* value) {
    XLSXHelper::AddWriteAttribute(tag, name, std::u16string_view(value));
}

XMLTag* appendWriteTag(XMLTag* parent, const char16_t* name, Ref<String> text = nullptr) {
    return XLSXHelper::AppendWriteTag(parent, name, std::move(text));
}

// A text of static storage, held as a slice of it.
XMLTag* appendWriteLiteralTag(XMLTag* parent, const char16_t* name, std::u16string_view text) {
    XMLTag* tag = XLSXHelper::AppendWriteTag(parent, name);
    tag->SetCText(text.data(), uint32_t(text.size()));
    return tag;
}

// A size of the model in the file's unit, within what the file can hold; NaN has no size.
bool boundedXLSXWriteSize(double value, double maximum, double* size) {
    if (std::isnan(value)) return false;
    *size = std::clamp(value, 0.0, maximum);
    return true;
}

Ref<String> xlsxTwoDecimalsText(double value) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", value);
    return String::fromUTF8(digits);
}

uint32_t xlsxXfIndexOfFormat(const CellFormat* format) {
    const auto* style = format ? static_cast<const WorkbookStyle*>(format->GetCookie()) : nullptr;
    return style ? style->m_uiXFIndex : kWriteNoIndex;
}

bool isXLSXSpaceUnit(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r'; }

bool isXLSXEscapeHexUnit(char16_t unit) {
    return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F');
}

// Text as UTF-16, or as the UTF-8 of a part.
void appendXLSXCodePoint(std::u16string& out, uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(char16_t(cp));
        return;
    }
    out.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
    out.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
}

void appendXLSXCodePoint(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// ASCII text (names, escapes, references) in either.
template <typename Out>
void appendXLSXAscii(Out& out, std::string_view text) {
    out.append(text.begin(), text.end());
}

template <typename Out>
void appendXLSXEscapedUnit(Out& out, char16_t unit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    char escape[7] = {'_', 'x', 0, 0, 0, 0, '_'};
    for (int digit = 0; digit < 4; ++digit) escape[2 + digit] = kHex[(unit >> (12 - 4 * digit)) & 0xF];
    appendXLSXAscii(out, std::string_view(escape, sizeof escape));
}

// Whether a unit goes out as it is in a part's text: plain ASCII that is no markup.
bool isXLSXPlainTextUnit(char16_t unit) {
    return unit >= 0x20 && unit < 0x80 && unit != u'_' && unit != u'&' && unit != u'<' && unit != u'>' && unit != u'"';
}

// The text as a file's string holds it: every unit XML cannot carry as _xHHHH_, and the "_" of
// a literal _xHHHH_ as _x005F_ so that a reader decoding escapes gets the text back unchanged.
// As markup, the characters that would break it are references, as the tree's writer puts them.
template <typename Out>
void appendXLSXStringText(Out& out, std::u16string_view text, bool markup) {
    for (size_t i = 0; i < text.size(); ++i) {
        size_t plain = i;
        while (plain < text.size() && isXLSXPlainTextUnit(text[plain])) ++plain;
        if (plain > i) {
            out.append(text.begin() + i, text.begin() + plain);
            i = plain;
            if (i == text.size()) break;
        }
        const char16_t unit = text[i];
        bool escape = false;
        // A carriage return as it is would come back as a line feed: XML readers end lines so.
        if (unit < 0x20) escape = unit != u'\t' && unit != u'\n';
        else if (unit == 0xFFFE || unit == 0xFFFF) escape = true;
        else if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                appendXLSXCodePoint(out, 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
                ++i;
                continue;
            }
            escape = true;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) escape = true;
        else if (unit == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && isXLSXEscapeHexUnit(text[i + 2]) &&
                 isXLSXEscapeHexUnit(text[i + 3]) && isXLSXEscapeHexUnit(text[i + 4]) &&
                 isXLSXEscapeHexUnit(text[i + 5]) && text[i + 6] == u'_')
            escape = true;
        if (escape) {
            appendXLSXEscapedUnit(out, unit);
            continue;
        }
        if (markup) {
            switch (unit) {
                case u'&': appendXLSXAscii(out, "&amp;"); continue;
                case u'<': appendXLSXAscii(out, "&lt;"); continue;
                case u'>': appendXLSXAscii(out, "&gt;"); continue;
                case u'"': appendXLSXAscii(out, "&quot;"); continue;
                default: break;
            }
        }
        appendXLSXCodePoint(out, unit);
    }
}

Ref<String> xlsxStringText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    appendXLSXStringText(out, text, false);
    return String::create(std::move(out));
}

bool xlsxTextNeedsPreserve(std::u16string_view text) {
    return !text.empty() && (isXLSXSpaceUnit(text.front()) || isXLSXSpaceUnit(text.back()));
}

// A t element with the text; white space at either end survives only with xml:space.
void appendWriteTextTag(XMLTag* parent, const String* text) {
    const std::u16string_view view = text ? text->view() : std::u16string_view();
    XMLTag* t = XLSXHelper::AppendWriteTag(parent, u"t");
    if (xlsxTextNeedsPreserve(view)) setWriteAttribute(t, u"xml:space", u"preserve");
    t->SetCText(xlsxStringText(view));
}

Ref<String> xlsxNumberText(double value) {
    std::u16string text;
    if (!RirizoReruzu::AppendShortestDoubleString(text, value)) return nullptr;
    return String::create(std::move(text));
}

// A cell's or a row's markup as elements of the tree: attributes and children of one tag.
class XLSXTagMarkup {
public:
    explicit XLSXTagMarkup(XMLTag* tag) : m_pTag(tag) {}
    void LiteralAttribute(const char16_t* name, const char16_t* value) { setWriteAttribute(m_pTag, name, value); }
    void DecimalAttribute(const char16_t* name, uint64_t value) {
        setWriteAttribute(m_pTag, name, xlsxWriteDecimal(value));
    }
    void TextAttribute(const char16_t* name, Ref<String> value) { setWriteAttribute(m_pTag, name, std::move(value)); }
    void LiteralLeaf(const char16_t* name, const char16_t* text) { appendWriteLiteralTag(m_pTag, name, text); }
    void DecimalLeaf(const char16_t* name, uint64_t value) { appendWriteTag(m_pTag, name, xlsxWriteDecimal(value)); }
    // A finite number.
    void NumberLeaf(const char16_t* name, double value) { appendWriteTag(m_pTag, name, xlsxNumberText(value)); }
    void StringLeaf(const char16_t* name, std::u16string_view text) {
        appendWriteTag(m_pTag, name, xlsxStringText(text));
    }
    void InlineString(const String* text) { appendWriteTextTag(appendWriteTag(m_pTag, u"is"), text); }
    // An array formula entered over the range ref ("A1" or "A1:B3").
    void ArrayFormulaLeaf(std::u16string_view text, const Ref<String>& ref) {
        XMLTag* formula = appendWriteTag(m_pTag, u"f", xlsxStringText(text));
        setWriteAttribute(formula, u"t", u"array");
        setWriteAttribute(formula, u"ref", ref);
    }

private:
    XMLTag* m_pTag;
};

// The same markup as the UTF-8 text the tree's writer makes of those elements, for a sheet's rows
// written as the part's text: a cell made as elements costs a handful of objects and strings, far
// more than its text. Names and attribute values are the writer's own and need no escaping;
// leaf texts do.
struct XLSXTextOut {
    std::string text;
    std::u16string numberScratch;
};

class XLSXTextMarkup {
public:
    XLSXTextMarkup(XLSXTextOut& out, const char16_t* name) : m_text(out), m_out(out.text), m_name(name) {
        m_out.push_back('<');
        appendName(name);
    }
    XLSXTextMarkup(const XLSXTextMarkup&) = delete;
    XLSXTextMarkup& operator=(const XLSXTextMarkup&) = delete;
    ~XLSXTextMarkup() {
        if (m_bStartOpen) {
            m_out += "/>";
            return;
        }
        endElement(m_name);
    }

    void LiteralAttribute(const char16_t* name, const char16_t* value) {
        startAttribute(name);
        appendName(value);
        m_out.push_back('"');
    }
    void DecimalAttribute(const char16_t* name, uint64_t value) {
        startAttribute(name);
        appendDecimal(value);
        m_out.push_back('"');
    }
    void TextAttribute(const char16_t* name, Ref<String> value) {
        startAttribute(name);
        if (value) appendXLSXStringText(m_out, value->view(), true);
        m_out.push_back('"');
    }
    void ReferenceAttribute(const char16_t* name, uint32_t row, uint32_t column) {
        startAttribute(name);
        char letters[8];
        char* start = letters + sizeof letters;
        for (uint64_t n = uint64_t(column) + 1; n > 0; n = (n - 1) / 26) *--start = char('A' + (n - 1) % 26);
        m_out.append(start, letters + sizeof letters);
        appendDecimal(uint64_t(row) + 1);
        m_out.push_back('"');
    }
    void LiteralLeaf(const char16_t* name, const char16_t* text) {
        startLeaf(name);
        appendName(text);
        endElement(name);
    }
    void DecimalLeaf(const char16_t* name, uint64_t value) {
        startLeaf(name);
        appendDecimal(value);
        endElement(name);
    }
    void NumberLeaf(const char16_t* name, double value) {
        startLeaf(name);
        std::u16string& digits = m_text.numberScratch;
        digits.clear();
        RirizoReruzu::AppendShortestDoubleString(digits, value);
        m_out.append(digits.begin(), digits.end());
        endElement(name);
    }
    // An empty text makes an empty element, as an element without text is written.
    void StringLeaf(const char16_t* name, std::u16string_view text) {
        if (text.empty()) return emptyLeaf(name);
        startLeaf(name);
        appendXLSXStringText(m_out, text, true);
        endElement(name);
    }
    void InlineString(const String* text) {
        const std::u16string_view view = text ? text->view() : std::u16string_view();
        OpenContent();
        XLSXTextMarkup is(m_text, u"is");
        is.OpenContent();
        XLSXTextMarkup t(m_text, u"t");
        if (xlsxTextNeedsPreserve(view)) t.LiteralAttribute(u"xml:space", u"preserve");
        if (view.empty()) return;
        t.OpenContent();
        appendXLSXStringText(m_out, view, true);
    }
    void ArrayFormulaLeaf(std::u16string_view text, const Ref<String>& ref) {
        OpenContent();
        XLSXTextMarkup formula(m_text, u"f");
        formula.LiteralAttribute(u"t", u"array");
        formula.TextAttribute(u"ref", ref);
        if (text.empty()) return;
        formula.OpenContent();
        appendXLSXStringText(m_out, text, true);
    }
    // Ends the start tag before a child.
    void OpenContent() {
        if (!m_bStartOpen) return;
        m_out.push_back('>');
        m_bStartOpen = false;
    }

private:
    // An ASCII literal.
    void appendName(const char16_t* name) {
        for (; *name; ++name) m_out.push_back(char(*name));
    }
    void appendDecimal(uint64_t value) {
        char digits[24];
        m_out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
    void startAttribute(const char16_t* name) {
        m_out.push_back(' ');
        appendName(name);
        m_out += "=\"";
    }
    void startLeaf(const char16_t* name) {
        OpenContent();
        m_out.push_back('<');
        appendName(name);
        m_out.push_back('>');
    }
    void endElement(const char16_t* name) {
        m_out += "</";
        appendName(name);
        m_out.push_back('>');
    }
    void emptyLeaf(const char16_t* name) {
        OpenContent();
        m_out.push_back('<');
        appendName(name);
        m_out += "/>";
    }

    XLSXTextOut& m_text;
    std::string& m_out;
    const char16_t* m_name;
    bool m_bStartOpen = true;
};

// The error texts a file knows; the engine's own errors are written as #VALUE!.
const char16_t* xlsxErrorText(int32_t code) { return WorksheetError::GetStandardErrorText(code); }

// The code of an error text a file knows, or that an error cell of the workbook shows
// (#GETTING_DATA, written as #N/A); #VALUE! (3) for any other.
int32_t xlsxErrorCodeOfText(const String* text) {
    for (int32_t code = ErrorNull; text && code <= ErrorGettingData; ++code) {
        if (text->view() == xlsxErrorText(code)) return code;
        if (Ref<String> shown = WorkbookHelper::GetErrorValue(code); shown && text->view() == shown->view())
            return code;
    }
    return ErrorValue;
}

template <typename Markup>
void writeXLSXErrorCell(Markup& markup, const char16_t* text) {
    markup.LiteralAttribute(u"t", u"e");
    markup.LiteralLeaf(u"v", text);
}

// A number, or #NUM! for what no file can hold as a number.
template <typename Markup>
void writeXLSXNumberCell(Markup& markup, double value) {
    if (!std::isfinite(value)) return writeXLSXErrorCell(markup, u"#NUM!");
    markup.NumberLeaf(u"v", value);
}

// The cached result is the formula's value at its own position (row, column), where a range it
// uses where one value is wanted takes the cell of that row or column: the value the text export
// and the binary workbook writer give the same cell.
template <typename Markup>
void writeXLSXFormulaCell(Cell* cell, Markup& markup, uint32_t row, uint32_t column) {
    Ref<CalculatedCell> node = cell->GetFormulaNode();
    if (!node) {
        // A call of a function the engine does not know, typed as the whole formula: its text,
        // and the error it shows.
        FormulaFileSyntax::Scope scope;
        Ref<String> text = cell->GetEditString(false);
        if (!text || text->empty()) return;
        markup.LiteralAttribute(u"t", u"e");
        markup.StringLeaf(u"f", text->view());
        markup.LiteralLeaf(u"v", u"#NAME?");
        return;
    }
    Ref<String> formula = FormulaFileSyntax::GetFileFormulaString(node.get());
    WorksheetError error;
    Ref<MutableArray> stack = MutableArray::create();
    enum class Result { None, Number, Logical, Text };
    Result result = Result::None;
    double number = 0.0;
    bool logical = false;
    Ref<String> text;
    switch (node->GetType()) {
        case CalculatedCell::NodeAdd:
        case CalculatedCell::NodeSubtract:
        case CalculatedCell::NodeMultiply:
        case CalculatedCell::NodeDivide:
        case CalculatedCell::NodePower:
        case CalculatedCell::NodeNegate:
        case CalculatedCell::NodeUnaryPlus:
        case CalculatedCell::NodePercent:
            result = Result::Number;
            number = WorkbookHelper::GetCellNumberValue(cell, row, column, &error);
            break;
        case CalculatedCell::NodeEqual:
        case CalculatedCell::NodeNotEqual:
        case CalculatedCell::NodeLess:
        case CalculatedCell::NodeGreater:
        case CalculatedCell::NodeGreaterEqual:
        case CalculatedCell::NodeLessEqual:
            result = Result::Logical;
            logical = WorkbookHelper::GetCellLogicalValue(cell, row, column, &error);
            break;
        // A constant may be a text or a logical as much as a number.
        case CalculatedCell::NodeConstant:
        case CalculatedCell::NodeReference:
        case CalculatedCell::NodeFunction:
        case CalculatedCell::NodeConcatenate:
        case CalculatedCell::NodeRange:
        case CalculatedCell::NodeRangeOperator:
        case CalculatedCell::NodeArray: {
            const int32_t baseType = cell->GetBaseType(stack.get(), &error);
            if (error.HasError()) break;
            if (baseType == CellTypeLogical) {
                result = Result::Logical;
                logical = WorkbookHelper::GetCellLogicalValue(cell, row, column, &error);
            } else if (baseType == CellTypeNumber || baseType == CellTypeDateTime || baseType == CellTypeEmpty) {
                // A reference to an empty cell is 0 wherever it is used.
                result = Result::Number;
                number = WorkbookHelper::GetCellNumberValue(cell, row, column, &error);
            } else if (baseType == CellTypeError) {
                // An error value the formula hands on (=#N/A, a reference to an error) is its own.
                Ref<String> shown = WorkbookHelper::GetCellValue(cell, row, column, nullptr, &error);
                error.SetErrorType(xlsxErrorCodeOfText(shown.get()));
            } else {
                result = Result::Text;
                text = WorkbookHelper::GetCellValue(cell, row, column, nullptr, &error);
            }
            break;
        }
        default: break;
    }
    if (error.HasError()) {
        markup.LiteralAttribute(u"t", u"e");
    } else if (result == Result::Logical) {
        markup.LiteralAttribute(u"t", u"b");
    } else if (result == Result::Text) {
        markup.LiteralAttribute(u"t", u"str");
    } else if (result == Result::Number && !std::isfinite(number)) {
        markup.LiteralAttribute(u"t", u"e");
        error.SetInvalidNumber();
    }
    const std::u16string_view formulaText = formula ? formula->view() : std::u16string_view();
    // An array formula spread over several cells is written by its first cell with the range;
    // the others hold only their elements. The cells of a range an edit broke are written as
    // the plain formulas they each hold.
    const Cell::ArrayFormulaPlace place = cell->GetArrayFormulaPlace_();
    const bool spread = cell->IsArrayFormula_() && place.IsSpread();
    if (spread && ArrayFormulas::IsInWholeRange(cell->GetParentWorksheet(), row, column, cell)) {
        if (place.IsAnchor()) {
            markup.ArrayFormulaLeaf(formulaText, SpreadsheetBaseHelper::GetRangeString(
                                                     row, column, row + place.rows - 1, column + place.columns - 1));
        }
    } else if (cell->IsArrayFormula_() && !spread) {
        markup.ArrayFormulaLeaf(formulaText, SpreadsheetBaseHelper::GetReferenceString(row, column, false, false));
    } else {
        markup.StringLeaf(u"f", formulaText);
    }
    // A formula of a kind that has no value gets none, rather than an empty one a reader takes for 0.
    if (error.HasError()) markup.LiteralLeaf(u"v", xlsxErrorText(error.GetErrorType()));
    else if (result == Result::Number) markup.NumberLeaf(u"v", number);
    else if (result == Result::Logical) markup.LiteralLeaf(u"v", logical ? u"1" : u"0");
    else if (result == Result::Text) markup.StringLeaf(u"v", text ? text->view() : std::u16string_view());
}

// A formula kept as its file's text (Cell::KeepFileFormulaText_): that text, and the value the
// cell holds for it as the formula's cached result.
template <typename Markup>
void writeXLSXKeptFormulaCell(Cell* cell, const String* formula, Markup& markup) {
    const int32_t type = cell->GetCellType();
    const double number = cell->GetNumber_();
    const bool numeric = type == CellTypeNumber || type == CellTypeDateTime;
    if (type == CellTypeText) markup.LiteralAttribute(u"t", u"str");
    else if (type == CellTypeLogical) markup.LiteralAttribute(u"t", u"b");
    else if (type == CellTypeError || (numeric && !std::isfinite(number))) markup.LiteralAttribute(u"t", u"e");
    markup.StringLeaf(u"f", formula->view());
    if (type == CellTypeText) {
        WorksheetError error;
        Ref<String> text = WorkbookHelper::GetCellValue(cell, kWriteNoIndex, kWriteNoIndex, nullptr, &error);
        markup.StringLeaf(u"v", text ? text->view() : std::u16string_view());
    } else if (type == CellTypeLogical) {
        markup.LiteralLeaf(u"v", number != 0.0 ? u"1" : u"0");
    } else if (type == CellTypeError) {
        markup.LiteralLeaf(u"v", xlsxErrorText(number >= 1 && number <= 8 ? int32_t(number) : 0));
    } else if (numeric) {
        writeXLSXNumberCell(markup, number);
    }
}

template <typename Markup>
void writeXLSXCell(Cell* cell, Markup& markup, uint32_t row, uint32_t column) {
    CellFormat* format = cell->GetFormat();
    uint32_t xfIndex = xlsxXfIndexOfFormat(format);
    const int32_t type = cell->GetCellType();
    // Dates and percentages without an xf of their own take the template's.
    if (xfIndex == kWriteNoIndex) {
        if (type == CellTypeDateTime) xfIndex = 1;
        else if (type == CellTypeNumber && format && format->GetDisplayType() == CellFormat::DisplayTypePercentage)
            xfIndex = 2;
    }
    if (xfIndex != kWriteNoIndex) markup.DecimalAttribute(u"s", xfIndex);
    if (String* kept = cell->GetFileFormulaText_()) return writeXLSXKeptFormulaCell(cell, kept, markup);
    switch (type) {
        case CellTypeEmpty: break;
        case CellTypeText: {
            if (auto* entry = static_cast<XLSXStringTableEntry*>(cell->GetCookie_())) {
                markup.LiteralAttribute(u"t", u"s");
                markup.DecimalLeaf(u"v", entry->m_uiIndex);
                break;
            }
            // A cell written without the workbook's string table holds its text itself.
            WorksheetError error;
            Ref<String> text = WorkbookHelper::GetCellValue(cell, kWriteNoIndex, kWriteNoIndex, nullptr, &error);
            markup.LiteralAttribute(u"t", u"inlineStr");
            markup.InlineString(text.get());
            break;
        }
        case CellTypeNumber:
        case CellTypeDateTime: writeXLSXNumberCell(markup, cell->GetNumber_()); break;
        case CellTypeLogical:
            markup.LiteralAttribute(u"t", u"b");
            markup.LiteralLeaf(u"v", cell->GetNumber_() != 0.0 ? u"1" : u"0");
            break;
        case CellTypeError: {
            const double code = cell->GetNumber_();
            writeXLSXErrorCell(markup, xlsxErrorText(code >= 1 && code <= 8 ? int32_t(code) : 0));
            break;
        }
        case CellTypeFormula: writeXLSXFormulaCell(cell, markup, row, column); break;
        default: writeXLSXNumberCell(markup, cell->GetNumber_()); break;
    }
}

// Each cell of each row list of a sheet with rows and columns, with its column.
template <typename Visit>
void forEachWrittenRow(Worksheet* worksheet, Visit visit) {
    const uint32_t rows = worksheet->GetRowCount();
    if (rows == 0 || worksheet->GetColCount() == 0) return;
    for (uint32_t r = 0; r < rows; ++r) {
        Ref<MutableArray> list = worksheet->GetRow(r);
        visit(r, list.get());
    }
}

// A row's empty slots (one for every column before its last cell) are passed over by identity:
// the checked cast asks each object's type, which a row of a cell in the last column made 16,384
// times a walk, and a save walks each row several times.
template <typename Visit>
void forEachWrittenCell(MutableArray* list, Visit visit) {
    if (!list) return;
    const Object* const empty = Null::null();
    const std::vector<Ref<Object>>& slots = list->objects();
    const uint32_t count = uint32_t(slots.size());
    for (uint32_t c = 0; c < count; ++c) {
        Object* slot = slots[c].get();
        if (slot == empty) continue;
        if (Cell* cell = cast<Cell>(slot)) visit(c, cell);
    }
}

CellFormat* xlsxRowFormat(MutableArray* rowDefaults, uint32_t row) {
    return rowDefaults && row < rowDefaults->count() ? cast<CellFormat>(rowDefaults->objectAtIndex(row)) : nullptr;
}

template <typename Markup>
void writeXLSXRowFormat(Markup& markup, CellFormat* rowFormat) {
    if (!rowFormat) return;
    double points = 0.0;
    if (boundedXLSXWriteSize(rowFormat->GetHeight_() / kWriteHeightUnitsPerPoint, kWriteMaxRowHeight, &points)) {
        markup.TextAttribute(u"ht", xlsxTwoDecimalsText(points));
        markup.LiteralAttribute(u"customHeight", u"1");
        // The model holds a hidden row as one of no height.
        if (points == 0.0) markup.LiteralAttribute(u"hidden", u"1");
    }
    const uint32_t xfIndex = xlsxXfIndexOfFormat(rowFormat);
    // A row in a named style names it, as the file it came from did.
    if ((rowFormat->GetBackgroundColor_() != kWriteNoFill || rowFormat->GetStyleName_()) && xfIndex != kWriteNoIndex) {
        markup.DecimalAttribute(u"s", xfIndex);
        markup.LiteralAttribute(u"customFormat", u"1");
    }
}

// The rows of a sheet, for its empty sheetData, as the text the tree's writer would make of their
// elements: the worksheet part holds it until a save copies it or something asks for the element.
// The dimension is left to the caller, which replaces it once there is a row.
void writeXLSXRowsAsText(Worksheet* worksheet, XLSXWorksheet* xlsxWorksheet, uint32_t* leadingEmptyRows, bool* anyRow) {
    XLSXTextOut out;
    // About what a cell of numbers, texts and formulas takes, so that the text seldom grows; by
    // the cells the rows hold, not by the sheet's size, which a file may give as the whole grid.
    uint64_t slots = 0;
    forEachWrittenRow(worksheet, [&slots](uint32_t, MutableArray* list) { slots += list ? list->count() : 0; });
    out.text.reserve(size_t(slots) * 40 + 32);
    {
        XLSXTextMarkup data(out, u"sheetData");
        MutableArray* rowDefaults = worksheet->GetRowDefaults_();
        forEachWrittenRow(worksheet, [&](uint32_t r, MutableArray* list) {
            if (!list) {
                if (!*anyRow) ++*leadingEmptyRows;
                return;
            }
            *anyRow = true;
            data.OpenContent();
            XLSXTextMarkup row(out, u"row");
            row.DecimalAttribute(u"r", uint64_t(r) + 1);
            writeXLSXRowFormat(row, xlsxRowFormat(rowDefaults, r));
            forEachWrittenCell(list, [&](uint32_t c, Cell* cell) {
                row.OpenContent();
                XLSXTextMarkup cellMarkup(out, u"c");
                cellMarkup.ReferenceAttribute(u"r", r, c);
                writeXLSXCell(cell, cellMarkup, r, c);
            });
        });
    }
    if (*anyRow) xlsxWorksheet->SetSheetDataText(std::move(out.text));
}

// The text of a defined name's definition: every reference carries its sheet, whichever sheet the
// definition stood on; a constant or formula is its formula text.
Ref<String> xlsxDefinedNameText(CellBase* value) {
    FormulaFileSyntax::Scope scope;
    CellRefBase::EverySheetNamedScope everySheet;
    return value->GetEditString(false);
}

// Defined names go between sheets and calcPr; a sheet's own name carries its sheet's index.
void writeXLSXDefinedNames(Workbook* workbook, XLSXWorkbook* xlsxWorkbook) {
    XMLTag* root = xlsxWorkbook->m_pWorkbookXML_ ? xlsxWorkbook->m_pWorkbookXML_->GetRootTag() : nullptr;
    if (!root || workbook->GetNamedValueCount() == 0) return;
    XMLTag* sheets = root->FindSubTag(xlsxWriteLiteral(u"sheets").get(), 0);
    const int32_t at = sheets ? root->GetSubTagIndex(sheets) + 1 : int32_t(root->GetSubTagCount());
    XMLTag* names = nullptr;
    for (uint32_t i = 0; i < workbook->GetNamedValueCount(); ++i) {
        NamedValue* named = workbook->GetNamedValue(i);
        if (!named || !named->GetName() || (!named->GetValue() && !named->GetUnreadDefinition())) continue;
        const int32_t scope = named->GetScope() ? workbook->FindWorksheetIndex(named->GetScope()) : -1;
        if (named->GetScope() && scope < 0) continue;
        Ref<String> text =
            named->GetValue() ? xlsxDefinedNameText(named->GetValue()) : Ref<String>(named->GetUnreadDefinition());
        if (!text) continue;
        if (!names) names = root->CreateSubTagEx(xlsxWriteLiteral(u"definedNames").get(), false, uint32_t(at));
        XMLTag* name = appendWriteTag(names, u"definedName", xlsxStringText(text->view()));
        Ref<MutableString> encoded = RirizoReruzu::XMLEncode(named->GetName(), true);
        setWriteAttribute(name, u"name", encoded);
        if (scope >= 0) setWriteAttribute(name, u"localSheetId", String::fromUTF8(std::to_string(scope)));
    }
}

// The links the writer left in the model point into the package and the style list; neither
// outlives the save, so they go before the save returns.
void clearXLSXWriteLinks(Workbook* workbook) {
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        Worksheet* worksheet = workbook->FindWorksheetByIndex(i);
        if (!worksheet) continue;
        forEachWrittenRow(worksheet, [](uint32_t, MutableArray* list) {
            forEachWrittenCell(list, [](uint32_t, Cell* cell) {
                if (cell->GetCellType() == CellTypeText && cell->GetCookie_()) cell->SetCookie_(nullptr);
            });
        });
        worksheet->ResetFormatCookies();
    }
}

}  // namespace

namespace {

// The cells are written with the serials the model holds, which count in the workbook's date
// system: the package declares it.
void writeXLSXDateSystem(Workbook* workbook, XLSXWorkbook* xlsxWorkbook) {
    if (!workbook->Use1904DateSystem()) return;
    XMLDocument* document = xlsxWorkbook->m_pWorkbookXML_.get();
    XMLTag* root = document ? document->GetRootTag() : nullptr;
    XMLTag* properties = root ? root->FindSubTag(xlsxWriteLiteral(u"workbookPr").get(), 0) : nullptr;
    if (properties) properties->SetAttribute(xlsxWriteLiteral(u"date1904").get(), xlsxWriteLiteral(u"1").get());
}

}  // namespace

void SetupXLSXWorkbookFromWorkbook(Workbook* workbook, XLSXWorkbook* xlsxWorkbook) {
    if (!workbook || !xlsxWorkbook) return;
    const ArrayFormulas::SaveScope arrayFormulas;
    SetXLSXWorkbookDefaultFont(workbook, xlsxWorkbook);
    writeXLSXDateSystem(workbook, xlsxWorkbook);
    auto styles = make<WorkbookStyles>();
    SetupWorkbookStyles(styles.get(), workbook, xlsxWorkbook);
    SetupWorkbookStringTable(workbook, xlsxWorkbook);
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        Worksheet* worksheet = workbook->FindWorksheetByIndex(i);
        if (!worksheet) continue;
        Ref<String> name = worksheet->GetName();
        XLSXWorksheet* xlsxWorksheet = xlsxWorkbook->NewWorksheet(name.get(), i);
        SetupXLSXWorksheetFromWorksheet(worksheet, xlsxWorksheet);
    }
    writeXLSXDefinedNames(workbook, xlsxWorkbook);
    clearXLSXWriteLinks(workbook);
}

void SetupWorkbookStringTable(Workbook* workbook, XLSXWorkbook* xlsxWorkbook) {
    XLSXDocument* package = xlsxWorkbook ? xlsxWorkbook->m_pXLSXDocument : nullptr;
    if (!workbook || !package) return;
    auto table = make<XLSXStringTable>();
    package->m_pStringTable = table;
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        Worksheet* worksheet = workbook->FindWorksheetByIndex(i);
        if (!worksheet) continue;
        forEachWrittenRow(worksheet, [&](uint32_t, MutableArray* list) {
            forEachWrittenCell(list, [&](uint32_t, Cell* cell) {
                // A kept formula's text result is written in its cell.
                if (cell->GetCellType() != CellTypeText || cell->GetFileFormulaText_()) return;
                WorksheetError error;
                Ref<String> text = WorkbookHelper::GetCellValue(cell, kWriteNoIndex, kWriteNoIndex, nullptr, &error);
                if (!text) text = String::literal(u"");
                cell->SetCookie_(table->FindOrAddEntry(text.get()));
            });
        });
    }
    const uint32_t count = table->GetEntryCount();
    if (count == 0) return;
    if (XLSXContentTypes* contentTypes = package->GetXLSXContentTypes()) {
        contentTypes->m_pSharedStrings = make<ContentTypePart>(
            xlsxWriteLiteral(u"/xl/sharedStrings.xml"),
            xlsxWriteLiteral(u"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"));
        contentTypes->CreateOverrideTag(contentTypes->m_pSharedStrings.get());
    }
    if (!package->m_pWorkbookRelationships) package->m_pWorkbookRelationships = make<XLSXRelationships>();
    package->m_pWorkbookRelationships->GetOrCreateXMLDocument();
    package->m_pWorkbookRelationships->AddRelationship(
        xlsxWriteLiteral(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings").get(),
        xlsxWriteLiteral(u"sharedStrings.xml").get());
    auto document = make<XMLDocument>();
    OpenXMLHelper::SetupXMLHeaderTag(document->GetHeaderTag());
    XMLTag* root = document->GetRootTag();
    root->SetName(xlsxWriteLiteral(u"sst"));
    setWriteAttribute(root, u"xmlns", u"http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    setWriteAttribute(root, u"count", xlsxWriteDecimal(count));
    setWriteAttribute(root, u"uniqueCount", xlsxWriteDecimal(count));
    for (uint32_t i = 0; i < count; ++i)
        appendWriteTextTag(appendWriteTag(root, u"si"), table->GetEntry(i)->m_psString.get());
    table->m_pXMLDocument_ = std::move(document);
}

namespace {

// The printed page's settings around the new part's pageMargins: printOptions before it, the
// margins the sheet has on it, headerFooter after it.
void writeXLSXPagePrint(XMLTag* root, const Worksheet::PagePrint& print) {
    XMLTag* margins = root ? root->FindSubTag(xlsxWriteLiteral(u"pageMargins").get(), 0) : nullptr;
    if (!margins) return;
    const std::pair<const char16_t*, double> given[] = {
        {u"left", print.leftMargin},     {u"right", print.rightMargin},   {u"top", print.topMargin},
        {u"bottom", print.bottomMargin}, {u"header", print.headerMargin}, {u"footer", print.footerMargin}};
    for (const auto& [name, inches] : given)
        if (inches >= 0) margins->SetAttribute(xlsxWriteLiteral(name).get(), xlsxNumberText(inches).get());
    if (print.headings) {
        XMLTag* options = root->CreateSubTagEx(xlsxWriteLiteral(u"printOptions").get(), false,
                                               uint32_t(std::max(root->GetSubTagIndex(margins), 0)));
        setWriteAttribute(options, u"headings", u"1");
    }
    const std::pair<const char16_t*, const std::u16string*> codes[] = {
        {u"oddHeader", &print.header},      {u"oddFooter", &print.footer},        {u"evenHeader", &print.evenHeader},
        {u"evenFooter", &print.evenFooter}, {u"firstHeader", &print.firstHeader}, {u"firstFooter", &print.firstFooter}};
    const bool any = std::any_of(std::begin(codes), std::end(codes), [](const auto& c) { return !c.second->empty(); });
    if (!any && !print.differentOddEven && !print.differentFirst) return;
    XMLTag* headerFooter = root->CreateSubTagEx(xlsxWriteLiteral(u"headerFooter").get(), false,
                                                uint32_t(std::max(root->GetSubTagIndex(margins), 0) + 1));
    if (print.differentOddEven) setWriteAttribute(headerFooter, u"differentOddEven", u"1");
    if (print.differentFirst) setWriteAttribute(headerFooter, u"differentFirst", u"1");
    // A binary workbook's "&P" is written "&C&P": some readers take no text outside a section.
    for (const auto& [name, code] : codes)
        if (!code->empty())
            appendWriteTag(headerFooter, name, xlsxStringText(PageHeaderFooter::WithNamedSections(*code)));
}

}  // namespace

void SetupXLSXWorksheetFromWorksheet(Worksheet* worksheet, XLSXWorksheet* xlsxWorksheet) {
    if (!worksheet || !xlsxWorksheet || !xlsxWorksheet->m_pXMLWorksheetDocument_) return;
    XMLTag* root = xlsxWorksheet->m_pXMLWorksheetDocument_->GetRootTag();
    if (XMLTag* format = root ? root->FindSubTag(xlsxWriteLiteral(u"sheetFormatPr").get(), 0) : nullptr) {
        double points = 0.0;
        if (boundedXLSXWriteSize(worksheet->GetDefaultRowHeight() / kWriteHeightUnitsPerPoint, kWriteMaxRowHeight,
                                 &points))
            // Hundredths of a point, as rows' own heights are written: 15.75 read back as 15 shrank every row.
            format->SetAttribute(xlsxWriteLiteral(u"defaultRowHeight").get(),
                                 xlsxNumberText(std::round(points * 100.0) / 100.0).get());
        // Columns without a width of their own are as wide as the sheet's default: written unless
        // it is what a reader takes for a part that gives none (8 characters and the margins).
        static const double kUnwrittenWidth = Worksheet::DefaultColWidthFromBaseCharacters(8.0);
        const double characters = worksheet->GetDefaultColWidth() / 10.0;
        if (std::fabs(worksheet->GetDefaultColWidth() - kUnwrittenWidth) > 1e-9 && std::isfinite(characters) &&
            characters > 0 && characters <= 255) {
            char digits[32];
            std::snprintf(digits, sizeof digits, "%.2f", characters);
            format->SetAttribute(xlsxWriteLiteral(u"defaultColWidth").get(), String::fromUTF8(digits).get());
        }
    }
    AddWorksheetColumnInfo(xlsxWorksheet, worksheet);
    uint32_t leadingEmptyRows = 0;
    bool anyRow = false;
    XMLTag* sheetData = xlsxWorksheet->GetSheetDataXMLTag(false);
    if (sheetData && sheetData->GetSubTagCount() == 0) {
        writeXLSXRowsAsText(worksheet, xlsxWorksheet, &leadingEmptyRows, &anyRow);
    } else {
        MutableArray* rowDefaults = worksheet->GetRowDefaults_();
        forEachWrittenRow(worksheet, [&](uint32_t r, MutableArray* list) {
            if (!list) {
                if (!anyRow) ++leadingEmptyRows;
                return;
            }
            anyRow = true;
            XMLTag* rowTag = xlsxWorksheet->InsertRowOld(r);
            if (!rowTag) return;
            XLSXTagMarkup rowMarkup(rowTag);
            writeXLSXRowFormat(rowMarkup, xlsxRowFormat(rowDefaults, r));
            forEachWrittenCell(list, [&](uint32_t c, Cell* cell) {
                SetupXLSXCellFromCell(cell, xlsxWorksheet->AppendCell(rowTag, r, c));
            });
        });
    }
    const uint32_t rows = worksheet->GetRowCount();
    const uint32_t columns = worksheet->GetColCount();
    if (anyRow) {
        xlsxWorksheet->UpdateWorksheetDimensions(leadingEmptyRows, rows - 1, 0, columns - 1, true);
        MutableArray* merges = worksheet->GetMergeInfo();
        bool anyMerge = false;
        for (uint32_t i = 0; merges && i < merges->count(); ++i) {
            auto* holder = cast<CellHolder>(merges->objectAtIndex(i));
            if (!holder || !holder->m_pCell) continue;
            CellFormat* format = holder->m_pCell->GetFormat();
            const int64_t mergeRows = format ? std::max(0, format->GetMergeRows()) : 0;
            const int64_t mergeCols = format ? std::max(0, format->GetMergeCols()) : 0;
            if (mergeRows == 0 && mergeCols == 0) continue;
            const auto lastRow = uint32_t(std::min<int64_t>(holder->m_uiRow + mergeRows, XLSXHelper::kMaxRowCount - 1));
            const auto lastColumn =
                uint32_t(std::min<int64_t>(holder->m_uiCol + mergeCols, XLSXHelper::kMaxColumnCount - 1));
            xlsxWorksheet->MergeCells(holder->m_uiCol, holder->m_uiRow, lastColumn, lastRow, false);
            anyMerge = true;
        }
        if (anyMerge) xlsxWorksheet->SetupMergeCellsCount();
    }
    if (worksheet->GetFrozenRows() != 0 || worksheet->GetFrozenCols() != 0)
        xlsxWorksheet->FreezePane(worksheet->GetFrozenCols(), worksheet->GetFrozenRows(),
                                  worksheet->GetFrozenColStart(), worksheet->GetFrozenRowStart());
    writeXLSXPagePrint(root, worksheet->GetPagePrint_());
}

void AddWorksheetColumnInfo(XLSXWorksheet* xlsxWorksheet, Worksheet* worksheet) {
    MutableArray* formats = worksheet ? worksheet->GetColDefaults_() : nullptr;
    if (!xlsxWorksheet || !formats || formats->count() == 0 || !xlsxWorksheet->m_pXMLWorksheetDocument_) return;
    XMLTag* root = xlsxWorksheet->m_pXMLWorksheetDocument_->GetRootTag();
    XMLTag* sheetData = xlsxWorksheet->GetSheetDataXMLTag(false);
    const int32_t at = sheetData ? root->GetSubTagIndex(sheetData) : 0;
    XMLTag* cols = root->CreateSubTagEx(xlsxWriteLiteral(u"cols").get(), false, uint32_t(std::max(at, 0)));
    xlsxWorksheet->m_pXMLColsTag = cols;
    struct Run {
        uint32_t first = 0;
        uint32_t last = 0;
        double width = 0.0;
        uint32_t style = kWriteNoIndex;
    };
    bool open = false;
    Run run;
    const uint32_t count = std::min(formats->count(), XLSXHelper::kMaxColumnCount);
    for (uint32_t i = 0; i < count; ++i) {
        auto* format = cast<CellFormat>(formats->objectAtIndex(i));
        double width = 0.0;
        // A column whose width is no number has nothing to write.
        if (!format || !boundedXLSXWriteSize(format->GetWidth_() / 10.0, kWriteMaxColumnWidth, &width)) {
            if (open) xlsxWorksheet->DoAddColumnInfo(cols, run.first, run.last, run.width, run.style);
            open = false;
            continue;
        }
        const uint32_t style = xlsxXfIndexOfFormat(format);
        if (open && width == run.width && style == run.style) {
            run.last = i;
            continue;
        }
        if (open) xlsxWorksheet->DoAddColumnInfo(cols, run.first, run.last, run.width, run.style);
        run = Run{i, i, width, style};
        open = true;
    }
    if (open) xlsxWorksheet->DoAddColumnInfo(cols, run.first, run.last, run.width, run.style);
}

void SetupXLSXCellFromCell(Cell* cell, XMLTag* cellTag) {
    if (!cell || !cellTag) return;
    XLSXTagMarkup markup(cellTag);
    writeXLSXCell(cell, markup, kWriteNoIndex, kWriteNoIndex);
}

}  // namespace tsr::XLSXReaderWriter
