#include "engine/formats/xlsx/XLSXReaderWriter_ReadCells.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/formats/xls/XLSReaderWriter_Formats.h"
#include "engine/formats/xlsx/XLSXCell.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXIndexText.h"
#include "engine/formats/xlsx/XLSXReadNames.h"
#include "engine/formats/xlsx/XLSXReaderWriter_NumberFormats.h"
#include "engine/formats/xlsx/XLSXReaderWriter_ReadStyles.h"
#include "engine/formats/xlsx/XLSXSharedFormula.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/spreadsheet/ArrayFormulas.h"
#include "engine/spreadsheet/ConditionalNumberFormats.h"
#include "engine/spreadsheet/functions/DateOperations.h"
#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellRefBase.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/formula/PendingFormula.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "engine/spreadsheet/grammar/DefinedNameCell.h"

namespace tsr::XLSXReaderWriter {

namespace {

// The largest row height (points) and column width (characters) a sheet can hold.
constexpr double kXLSXReadMaxRowHeight = 409.0;
constexpr double kXLSXReadMaxColWidth = 255.0;
// A part's base column width when it names none, in characters without the cell margins.
constexpr double kXLSXDefaultBaseColWidth = 8.0;


std::u16string lowerXLSXName(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return lower;
}

// The definedName elements of the workbook part, each with its sheet (-1: the workbook's).
template <class Visit>
void visitXLSXDefinedNames(XLSXWorkbook* workbook, Visit&& visit) {
    XMLDocument* document = workbook ? workbook->m_pWorkbookXML_.get() : nullptr;
    const XMLTag* root = document ? document->GetRootTag() : nullptr;
    if (!root) return;
    const XLSXReadNames& names = xlsxReadNames();
    const Ref<String> prefix = root->GetNamespace();
    const XMLTag* list = root->FindSubTagEx(prefix.get(), names.definedNames.get(), 0);
    if (!list) return;
    for (uint32_t i = 0; i < list->GetSubTagCount(); ++i) {
        const XMLTag* entry = list->GetSubTag(i);
        if (!entry->MatchFullName(prefix.get(), names.definedName.get())) continue;
        const Ref<String> rawName = entry->GetUnquotedAttributeValue(names.name.get());
        if (!rawName) continue;
        const Ref<String> name = XMLHelper::XMLDecode(rawName.get());
        const Ref<String> text = DecodeXLSXEscapedText(entry->GetCText(true).get());
        if (!text || name->empty()) continue;
        int32_t sheet = -1;
        if (Ref<String> local = entry->GetUnquotedAttributeValue(names.localSheetId.get())) {
            uint32_t index = 0;
            if (!XLSXHelper::ParseUnsignedAttribute(local.get(), &index) || index > 0x7FFFFFFF) continue;
            sheet = int32_t(index);
        }
        visit(name->view(), text->view(), sheet);
    }
}

// A formula as the file wrote it, made ready for the model's parser: "_xlfn." and "_xlws."
// prefixes taken off function names. Defined names stay as written: the model keeps them and a
// formula evaluates through them. Text in quotes (strings, sheet names) and in brackets
// (structured references, external books) is left alone.
Ref<String> prepareXLSXFormulaText(Ref<String> formula) {
    if (!formula) return formula;
    const std::u16string_view text = formula->view();
    // Both prefixes start with "_": without one nothing changes (most formulas, each read once).
    if (text.find(u'_') == std::u16string_view::npos) return formula;
    const auto startsWithLowered = [](std::u16string_view token, std::u16string_view prefix) {
        if (token.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            const char16_t c = token[i];
            if ((c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c) != prefix[i]) return false;
        }
        return true;
    };
    std::u16string out;
    out.reserve(text.size());
    bool changed = false;
    XLSXFormulaText::CopyWithNames(text, out, [&](size_t at, size_t end) {
        std::u16string_view token = text.substr(at, end - at);
        const char16_t after = end < text.size() ? text[end] : u'\0';
        std::u16string_view bare = token;
        for (std::u16string_view prefix : {std::u16string_view(u"_xlfn."), std::u16string_view(u"_xlws.")}) {
            if (startsWithLowered(bare, prefix)) bare.remove_prefix(prefix.size());
        }
        // A function the engine does not know keeps its prefix: it is shown and written back as
        // the file named it.
        if (bare.size() != token.size() &&
            (after != u'(' || WorkbookHelper::IsFunctionName(String::create(std::u16string(bare)).get(), nullptr))) {
            token = bare;
            changed = true;
        }
        out.append(token);
        return end;
    });
    return changed ? String::create(std::move(out)) : formula;
}

// A real number as files write it ("1.5", "-2E-3", blanks around it), whatever the engine's
// separators; false for anything else and for numbers that are not finite.
bool xlsxFileNumber(std::u16string_view view, double* value) {
    while (!view.empty() && (view.front() == u' ' || view.front() == u'\t')) view.remove_prefix(1);
    while (!view.empty() && (view.back() == u' ' || view.back() == u'\t')) view.remove_suffix(1);
    if (!view.empty() && view.front() == u'+') view.remove_prefix(1);
    if (view.empty() || view.size() > 64) return false;
    // The commonest form, digits with at most one point and no more than 15 of them, is a whole
    // number over a power of ten that doubles both hold exactly: their one correctly rounded
    // division is the double nearest the decimal, which the general parse gives too.
    {
        const bool negative = view.front() == u'-';
        size_t i = negative ? 1 : 0;
        uint64_t whole = 0;
        int32_t digits = 0, places = 0;
        bool point = false, plain = i < view.size();
        for (; i < view.size() && plain; ++i) {
            const char16_t c = view[i];
            if (c >= u'0' && c <= u'9') {
                whole = whole * 10 + uint64_t(c - u'0');
                ++digits;
                places += point ? 1 : 0;
            } else if (c == u'.' && !point && digits > 0) {
                point = true;
            } else {
                plain = false;
            }
        }
        if (plain && digits > 0 && digits <= 15 && (!point || places > 0)) {
            static constexpr double kPowers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            const double magnitude = double(whole) / kPowers[places];
            *value = negative ? -magnitude : magnitude;
            return true;
        }
    }
    char ascii[64];
    for (size_t i = 0; i < view.size(); ++i) {
        if (view[i] > 0x7F) return false;
        ascii[i] = char(view[i]);
    }
    double number = 0.0;
    const auto [end, error] = std::from_chars(ascii, ascii + view.size(), number);
    if (error != std::errc() || end != ascii + view.size() || !std::isfinite(number)) return false;
    *value = number;
    return true;
}

bool xlsxFileNumber(const String* text, double* value) { return text && xlsxFileNumber(text->view(), value); }

double xlsxFiniteAttribute(const XMLTag* tag, const Ref<String>& name, double limit, bool* ok) {
    const Ref<String> text = tag->GetUnquotedAttributeValue(name.get());
    double value = 0.0;
    *ok = text && xlsxFileNumber(text.get(), &value) && value >= 0.0 && value <= limit;
    return value;
}

// A style index read from s or style: absent, empty or unreadable is no style.
bool xlsxStyleIndexAttribute(const XMLTag* tag, const Ref<String>& name, uint32_t* index) {
    std::u16string_view text;
    Ref<String> decoded;
    if (!XLSXHelper::AttributeText(tag, name.get(), &text, &decoded) || text.empty()) return false;
    return XLSXHelper::ParseUnsignedAttribute(text, index);
}

enum class XLSXStyleTargetKind { kCell, kRows, kCols };

struct XLSXStyleTarget {
    Worksheet* sheet;
    XLSXStyleTargetKind kind;
    uint32_t first;  // the column of a cell, the first row or column of a run
    uint32_t second;  // the row of a cell, the count of a run
};

template <class T>
using XLSXStyleSetter = void (Worksheet::*)(uint32_t, uint32_t, T, bool);

template <class T>
void setXLSXStyleValue(const XLSXStyleTarget& target, XLSXStyleSetter<T> cell, XLSXStyleSetter<T> rows,
                       XLSXStyleSetter<T> cols, T value) {
    XLSXStyleSetter<T> setter = target.kind == XLSXStyleTargetKind::kCell   ? cell
                                : target.kind == XLSXStyleTargetKind::kRows ? rows
                                                                            : cols;
    (target.sheet->*setter)(target.first, target.second, value, true);
}

// The formatting values of a style through the target's setters, in the model's order; the font
// name only when the style has one and the size only when it is at least 1.
void applyXLSXStyleValues(const XLSXStyleTarget& t, const CellFormat* f) {
    using W = Worksheet;
    setXLSXStyleValue<bool>(t, &W::DoSetCellBold, &W::DoSetRowsBold, &W::DoSetColsBold, f->GetBold());
    setXLSXStyleValue<bool>(t, &W::DoSetCellItalic, &W::DoSetRowsItalic, &W::DoSetColsItalic, f->GetItalic());
    setXLSXStyleValue<bool>(t, &W::DoSetCellUnderline, &W::DoSetRowsUnderline, &W::DoSetColsUnderline,
                            f->GetUnderlineStyle() != 0);
    setXLSXStyleValue<uint32_t>(t, &W::DoSetCellTextColor, &W::DoSetRowsTextColor, &W::DoSetColsTextColor,
                                f->GetTextColor_());
    if (f->GetFontName() && !f->GetFontName()->empty())
        setXLSXStyleValue<const String*>(t, &W::DoSetCellFontName, &W::DoSetRowsFontName, &W::DoSetColsFontName,
                                         f->GetFontName());
    if (f->GetFontSize_() >= 1)
        setXLSXStyleValue<int32_t>(t, &W::DoSetCellFontSize, &W::DoSetRowsFontSize, &W::DoSetColsFontSize,
                                   f->GetFontSize_());
    setXLSXStyleValue<uint32_t>(t, &W::DoSetCellBackgroundColor, &W::DoSetRowsBackgroundColor,
                                &W::DoSetColsBackgroundColor, f->GetBackgroundColor_());
    // The model keeps one line between two cells: a side this style leaves without a line must
    // not take away the line a neighbour's style drew there.
    struct BorderSide {
        int32_t style;
        uint32_t color;
        XLSXStyleSetter<int32_t> styleSetters[3];
        XLSXStyleSetter<uint32_t> colorSetters[3];
    };
    const BorderSide sides[] = {
        {f->GetTopBorderStyle(),
         f->GetTopBorderColor_(),
         {&W::DoSetCellTopBorderStyle, &W::DoSetRowsTopBorderStyle, &W::DoSetColsTopBorderStyle},
         {&W::DoSetCellTopBorderColor, &W::DoSetRowsTopBorderColor, &W::DoSetColsTopBorderColor}},
        {f->GetBottomBorderStyle(),
         f->GetBottomBorderColor_(),
         {&W::DoSetCellBottomBorderStyle, &W::DoSetRowsBottomBorderStyle, &W::DoSetColsBottomBorderStyle},
         {&W::DoSetCellBottomBorderColor, &W::DoSetRowsBottomBorderColor, &W::DoSetColsBottomBorderColor}},
        {f->GetLeftBorderStyle(),
         f->GetLeftBorderColor_(),
         {&W::DoSetCellLeftBorderStyle, &W::DoSetRowsLeftBorderStyle, &W::DoSetColsLeftBorderStyle},
         {&W::DoSetCellLeftBorderColor, &W::DoSetRowsLeftBorderColor, &W::DoSetColsLeftBorderColor}},
        {f->GetRightBorderStyle(),
         f->GetRightBorderColor_(),
         {&W::DoSetCellRightBorderStyle, &W::DoSetRowsRightBorderStyle, &W::DoSetColsRightBorderStyle},
         {&W::DoSetCellRightBorderColor, &W::DoSetRowsRightBorderColor, &W::DoSetColsRightBorderColor}},
    };
    for (const BorderSide& side : sides)
        if (side.style != 0)
            setXLSXStyleValue<int32_t>(t, side.styleSetters[0], side.styleSetters[1], side.styleSetters[2], side.style);
    for (const BorderSide& side : sides)
        if (side.style != 0)
            setXLSXStyleValue<uint32_t>(t, side.colorSetters[0], side.colorSetters[1], side.colorSetters[2],
                                        side.color);
    setXLSXStyleValue<int32_t>(t, &W::DoSetCellVAlign, &W::DoSetRowsVAlign, &W::DoSetColsVAlign, f->GetVAlign());
    setXLSXStyleValue<int32_t>(t, &W::DoSetCellHAlign, &W::DoSetRowsHAlign, &W::DoSetColsHAlign, f->GetHAlign());
    setXLSXStyleValue<bool>(t, &W::DoSetCellWrap, &W::DoSetRowsWrap, &W::DoSetColsWrap, f->GetWrap());
}

// The display type a style's number format asks for (0 without a code).
struct XLSXNumberTypes {
    XLSXStyles* styles = nullptr;
    std::unordered_map<uint32_t, int32_t> byIndex;

    int32_t DisplayTypeOf(uint32_t index) {
        auto found = byIndex.find(index);
        if (found != byIndex.end()) return found->second;
        int32_t type = 0;
        if (Ref<String> code = styles ? XLSXHelper::GetNumberFormatCode(styles, index) : nullptr) {
            const std::u16string_view view = code->view();
            Ref<String> positive = String::create(view.substr(0, std::min(view.find(u';'), view.size())));
            int32_t dateType = 0;
            int32_t timeType = 0;
            uint32_t currency = 1002;
            bool before = true;
            Ref<MutableString> cleaned = XLSReaderWriter::UnmodifyFormatPart(positive.get());
            type = XLSReaderWriter::GetFormatDisplayType(cleaned.get(), &dateType, &timeType, &currency, &before);
        }
        byIndex.emplace(index, type);
        return type;
    }
};

bool isXLSXDateDisplayType(int32_t type) {
    return type == CellFormat::DisplayTypeDate || type == CellFormat::DisplayTypeTime ||
           type == CellFormat::DisplayTypeDateTime;
}

// Value caching is off while a sheet is read and back on (clearing the caches) however it ends.
class XLSXSheetCachingOff {
public:
    explicit XLSXSheetCachingOff(Worksheet* sheet) : m_pSheet(sheet) { m_pSheet->EnableCaching(false); }
    ~XLSXSheetCachingOff() { m_pSheet->EnableCaching(true); }
    XLSXSheetCachingOff(const XLSXSheetCachingOff&) = delete;
    XLSXSheetCachingOff& operator=(const XLSXSheetCachingOff&) = delete;

private:
    Worksheet* m_pSheet;
};


// The format a style gives a cell that had none before, built once per style and shared by every
// such cell of the sheet (the model copies a shared format before it edits one). Styles with a
// border side are left out: their lines reach the neighbouring cells. Row and column styles
// change what a cell's format starts from, so once one is read the cells are formatted one by
// one again.
struct XLSXSharedStyleFormats {
    std::unordered_map<uint32_t, Ref<CellFormat>> byStyle;
    bool off = false;

    static bool hasBorderSide(const CellFormat* f) {
        return f->GetTopBorderStyle() != 0 || f->GetBottomBorderStyle() != 0 || f->GetLeftBorderStyle() != 0 ||
               f->GetRightBorderStyle() != 0;
    }
};

// A cell as the warnings tell of it: which ("XFE1") and what is wrong with it.
struct XLSXCellTold {
    std::string cell;
    std::string what;
};

struct XLSXCellsLeftOut {
    uint64_t count = 0;
    XLSXCellTold first;

    void Note(uint64_t cells, const std::function<XLSXCellTold()>& describe) {
        if (cells == 0) return;
        if (count == 0) first = describe();
        count += cells;
    }
    // "1 cell left out (XFE1 lies past ...)", "3 cells left out (the first, XFE1, lies past ...)".
    std::string Told(const char* outcome) const {
        if (count == 1) return "1 cell " + std::string(outcome) + " (" + first.cell + " " + first.what + ")";
        return std::to_string(count) + " cells " + outcome + " (the first, " + first.cell + ", " + first.what + ")";
    }
};

// Text from the file as a warning shows it: printable ASCII, and not much of it.
std::string xlsxShownText(const String* text) {
    std::string shown;
    for (char16_t unit : text ? text->view().substr(0, 24) : std::u16string_view())
        shown.push_back(unit > 0x20 && unit < 0x7F ? char(unit) : '?');
    return shown;
}

// Why a reference names no cell of the sheet: past its last column or row, or no reference.
XLSXCellTold describeXLSXPlacelessReference(const String* reference) {
    const std::u16string_view ref = reference ? reference->view() : std::u16string_view();
    const std::string shown = xlsxShownText(reference);
    size_t i = 0;
    uint64_t column = 0, row = 0;
    for (; i < ref.size() && ((ref[i] >= u'A' && ref[i] <= u'Z') || (ref[i] >= u'a' && ref[i] <= u'z')); ++i)
        column = std::min<uint64_t>(column * 26 + uint64_t((ref[i] | 0x20) - u'a' + 1), UINT32_MAX);
    const size_t letters = i;
    for (; i < ref.size() && ref[i] >= u'0' && ref[i] <= u'9'; ++i)
        row = std::min<uint64_t>(row * 10 + uint64_t(ref[i] - u'0'), UINT64_MAX / 20);
    if (letters > 0 && i > letters && i == ref.size()) {
        if (column > XLSXHelper::kMaxColumnCount) return {shown, "lies past the last column, XFD"};
        if (row > XLSXHelper::kMaxRowCount) return {shown, "lies past the last row, 1,048,576"};
    }
    return {"\"" + shown + "\"", "is no cell reference"};
}

// The tree of the first formula of a shape (xlsxFormulaShapeKey), as parsed where its cell stands.
// Every formula of the shape is that tree moved by its distance from there: a copy moved so costs
// a small part of a parse, and the shape's cells keep only their place.
class XLSXFormulaShapeTree final : public Object {
public:
    XLSXFormulaShapeTree(Ref<CalculatedCell> tree, uint32_t column, uint32_t row)
        : m_pTree(std::move(tree)), m_column(column), m_row(row) {}

    // The tree as the shape's formula at the column and row gives it; the first tree itself is
    // never handed out, so no edit of a cell reaches the others.
    Ref<CalculatedCell> TreeAt(Worksheet* worksheet, uint32_t column, uint32_t row) const {
        Ref<CalculatedCell> copy = CalculatedCell::clone(worksheet, m_pTree.get());
        if (!copy || (column == m_column && row == m_row)) return copy;
        // One copy context serves every tree moved on a sheet (the shift reads it, never
        // changes it): a formula is moved each time a conversion asks its value.
        thread_local Ref<ShiftReferencesContext> shift;
        if (!shift || shift->GetSrcWorksheet() != worksheet)
            shift = make<ShiftReferencesContext>(ShiftReferencesContext::ShiftCopyCells, worksheet, nullptr);
        // Both places lie on the sheet, so the distances fit.
        shift->SetShift(int32_t(column) - int32_t(m_column), int32_t(row) - int32_t(m_row));
        copy->ShiftReferences(shift.get());
        return copy;
    }

private:
    Ref<CalculatedCell> m_pTree;
    uint32_t m_column;
    uint32_t m_row;
};

struct XLSXSheetReadState {
    Worksheet* sheet = nullptr;
    // The editor reads formulas as files write them: a formula parsed again later, outside the
    // read, needs no change of separators (which rebuilds the grammar each time).
    bool editorSyntaxIsFiles = false;
    XLSXWorksheet* part = nullptr;
    XLSXDocument* package = nullptr;
    XLSXStyles* styles = nullptr;
    Ref<String> prefix;
    XLSXStyleCache cache;
    XLSXNumberTypes numberTypes;
    Ref<WorksheetError> error;
    Ref<MutableArray> sharedFormulas;
    XLSXSharedStyleFormats sharedFormats;
    // Where a row or cell written without its optional reference goes: the row after the last
    // one read, the column after the last cell read in the row.
    uint32_t lastRow = XLSXHelper::kNoIndex;
    uint32_t lastColumn = XLSXHelper::kNoIndex;
    // The part's name, for what reading it notes.
    Ref<String> partName;
    // Cells that could not be placed, and cells whose shared string the table does not hold: how
    // many, and what the first one was, for the one warning line the part gets.
    XLSXCellsLeftOut placeless;
    XLSXCellsLeftOut stringless;
    // The shapes of the formulas that wait as their text (xlsxFormulaShapeKey), by column: how the
    // first of each shape was made, for the formulas filled down after it, which are made the
    // same way without being parsed (see readXLSXFormula).
    struct FormulaShape {
        bool bracketed = false;
        Ref<CellFormat> format;
        Ref<XLSXFormulaShapeTree> tree;
    };
    std::unordered_map<std::u16string, FormulaShape> formulaShapes;
    bool formulaShapesOff = false;
    // A formula's text and its shape key, kept from cell to cell for their buffers.
    std::u16string formulaScratch;
    std::u16string shapeKeyScratch;
    // The array formulas over several cells read so far: the first cell's row and column, and the
    // range's rows and columns.
    struct ArrayFormulaRange {
        uint32_t row, column, rows, columns;
    };
    std::vector<ArrayFormulaRange> arrayFormulas;
};

std::atomic<bool> g_xlsxFormulaShapesOff{false};

// The position after the last one read, or none past the end of the sheet.
uint32_t nextXLSXIndex(uint32_t last, uint32_t count) {
    if (last == XLSXHelper::kNoIndex) return 0;
    return last + 1 < count ? last + 1 : XLSXHelper::kNoIndex;
}

const XMLTag* findXLSXSheetChild(const XLSXSheetReadState& state, const XMLTag* tag, const Ref<String>& name) {
    return tag ? tag->FindSubTagEx(state.prefix.get(), name.get(), 0) : nullptr;
}

struct XLSXCellPlace {
    uint32_t column;
    uint32_t row;
    int32_t displayType;  // of the cell's style, 0 without one
};

// A number read from the file into the cell: a date when its style shows one.
void setXLSXCellNumber(XLSXSheetReadState& state, const XLSXCellPlace& place, double number) {
    // Serials stay in the file's date system, which the workbook keeps (see WorkbookFromXLSXDocument).
    const bool date = isXLSXDateDisplayType(place.displayType);
    state.sheet->SetCellNumericValue(place.column, place.row, number,
                                     date ? CellBase::CellTypeDateTime : CellBase::CellTypeNumber, place.displayType);
}

// A value read from the file into the cell: a number (a date when its style shows one) without
// parsing, anything else through the model's setter with its kind.
void setXLSXCellValue(XLSXSheetReadState& state, const XLSXCellPlace& place, const String* text, int32_t kind) {
    if (kind != kXLSXValueKindNumber) {
        state.sheet->DoSetCellValue(place.column, place.row, text, state.error.get(), kind, 0, true);
        return;
    }
    double number = 0.0;
    if (xlsxFileNumber(text, &number)) setXLSXCellNumber(state, place, number);
}

// The result a formula's cell caches in v, as the text and value kind of a cell holding it; false
// when it caches none (no v, or an empty one where only a text may be empty).
bool xlsxCachedFormulaResult(const XLSXSheetReadState& state, const XMLTag* cellTag, Ref<String>* text, int32_t* kind) {
    const XLSXReadNames& names = xlsxReadNames();
    const XMLTag* value = cellTag->FindSubTagEx(state.prefix.get(), names.v.get(), 0);
    if (!value) return false;
    Ref<String> cached = value->GetCText(true);
    const Ref<String> type = cellTag->GetUnquotedAttributeValue(names.t.get());
    const std::u16string_view typeView = type ? type->view() : std::u16string_view();
    if (typeView == u"str") {
        *text = cached ? DecodeXLSXEscapedText(cached.get()) : String::literal(u"");
        *kind = kXLSXValueKindText;
        return true;
    }
    if (!cached || cached->empty()) return false;
    if (typeView == u"b") {
        *text = String::literal(OpenXMLHelper::BoolFromString(cached.get()) ? u"TRUE" : u"FALSE");
        *kind = kXLSXValueKindLogical;
    } else if (typeView == u"e") {
        *text = cached;
        *kind = kXLSXValueKindTyped;
    } else if (typeView.empty() || typeView == u"n") {
        *text = cached;
        *kind = kXLSXValueKindNumber;
    } else {
        return false;
    }
    return true;
}

// Whether the formula calls a function the engine knows by name but does not compute or does not
// know at all, or uses a name whose definition it cannot read (several areas) or that the workbook
// does not define.
bool xlsxFormulaCallsUncomputedFunction(const CalculatedCell* formula) {
    std::vector<const CalculatedCell*> pending{formula};
    bool unreadName = false;
    // Nesting is bounded by the grammar; the walk is bounded all the same.
    for (uint32_t visited = 0; !pending.empty() && visited < 100000; ++visited) {
        const CalculatedCell* node = pending.back();
        pending.pop_back();
        if (!node) continue;
        if (node->GetType() == CalculatedCell::NodeFunction &&
            FunctionHandler::IsUnimplementedFunction(node->GetFunction()))
            return true;
        // A formula operand without a tree is a call of a function the engine does not know.
        bool unknown = false;
        auto visit = [&pending, &unknown, &unreadName](CellBase* operand) {
            if (auto* name = cast<DefinedNameCell>(operand)) {
                NamedValue* named = name->FindNamedValue();
                unreadName = unreadName || !named || !named->GetValue();
                return;
            }
            if (const Cell* cell = cast<Cell>(operand)) {
                if (cell->GetCellType() != CellBase::CellTypeFormula) return;
                if (const CalculatedCell* tree = cell->GetCalculatedCell()) pending.push_back(tree);
                else unknown = true;
            }
        };
        visit(node->GetLHS());
        visit(node->GetRHS());
        for (uint32_t i = 0; i < node->GetArgumentCount(); ++i) visit(node->GetArgument(i));
        if (unknown) return true;
    }
    return unreadName;
}

// A formula as the file wrote it, parsed again whenever its node is asked for. A workbook read to
// be converted or shown asks for each tree only for a moment, and the trees of a sheet of formulas
// take several times the memory of their texts. Only formulas whose parse depends on nothing but
// the text and the worksheet are kept so (see xlsxFormulaMayWait): parsed later, they give the
// tree they gave when read.
class XLSXPendingFormulaText final : public PendingFormula {
public:
    TSR_SMALL_OBJECT_POOLED
    explicit XLSXPendingFormulaText(Ref<String> text) : m_psText(std::move(text)) {}

    Ref<CalculatedCell> Decode(Worksheet* worksheet) const override {
        if (!worksheet) return nullptr;
        // The text is the file's, whatever separators the editor uses where it is parsed again.
        XLSXFileSyntaxScope fileSyntax;
        const Ref<Cell> cell = cast<Cell>(BNFHelper::CellFromText(worksheet, m_psText.get(), nullptr));
        if (!cell || cell->GetCellType() != CellBase::CellTypeFormula) return nullptr;
        return Ref<CalculatedCell>(cell->GetDecodedFormulaNode_());
    }

private:
    Ref<String> m_psText;
};

// A formula of a shape read before, made again from the shape's first tree whenever its node is
// asked for: the cell's place is all it keeps.
class XLSXPendingShapedFormula final : public PendingFormula {
public:
    TSR_SMALL_OBJECT_POOLED
    XLSXPendingShapedFormula(Ref<XLSXFormulaShapeTree> shape, uint32_t column, uint32_t row)
        : m_column(column), m_row(row), m_pShape(std::move(shape)) {}

    Ref<CalculatedCell> Decode(Worksheet* worksheet) const override {
        return worksheet ? m_pShape->TreeAt(worksheet, m_column, m_row) : nullptr;
    }

private:
    uint32_t m_column;
    uint32_t m_row;
    Ref<XLSXFormulaShapeTree> m_pShape;
};

// Whether a formula just read may wait as its text: a plain formula of the cell alone (no array
// formula's range, no data table), naming no other sheet, no external book and no table, whose
// tree is made of what parsing the text alone decides, read where the editor's separators are
// the file's.
bool xlsxFormulaTextMayWait(std::u16string_view formula) {
    for (const char16_t c : formula)
        if (c == u'!' || c == u'[' || c == u'\'') return false;
    return true;
}

bool xlsxFormulaMayWait(const XLSXSheetReadState& state, const XMLTag* cellTag, std::u16string_view formula) {
    if (!state.editorSyntaxIsFiles) return false;
    const XLSXReadNames& names = xlsxReadNames();
    const XMLTag* tag = cellTag->FindSubTagEx(state.prefix.get(), names.f.get(), 0);
    if (!tag) return false;
    const Ref<String> type = tag->GetUnquotedAttributeValue(names.t.get());
    if (type && type->view() != u"shared") return false;
    return xlsxFormulaTextMayWait(formula);
}

// The shape of a formula at a column and row: its text with the relative part of each cell
// reference written as its distance from the cell, the rest as it stands. Two texts of one shape
// differ only where a relative reference moves with its cell, so they parse to the same tree
// moved by their distance, and either both wait or neither. Only what is surely a reference is
// rewritten: an uppercase column of at most XFD and a row of at most 1,048,576 standing alone (not
// in a string, not part of a longer name or number, not a function's name before its "("); any
// other text stays, so an unsure case only gives two shapes where one would do. False for a text
// of more than 1,024 units, never worth keeping.
bool xlsxFormulaShapeKey(std::u16string_view text, uint32_t column, uint32_t row, std::u16string* key) {
    constexpr size_t kLongest = 1024;
    if (text.size() > kLongest) return false;
    // Written into a buffer that fits the longest key: a unit of the text gives at most one of
    // the key, a reference of two units or more at most two numbers of 11 and five marks.
    char16_t buffer[kLongest * 14 + 32];
    char16_t* out = buffer;
    // The units of a name or number: ASCII letters, digits and "_.$\\", and everything past ASCII.
    struct NameUnits {
        bool ascii[128] = {};
        constexpr NameUnits() {
            for (int c = 0; c < 128; ++c)
                ascii[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '.' || c == '$' || c == '\\';
        }
    };
    static constexpr NameUnits kNameUnits;
    const auto nameUnit = [](char16_t c) { return c >= 0x80 || kNameUnits.ascii[c]; };
    const auto appendNumber = [&out](int64_t value) {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        for (const char* d = digits; d < written.ptr; ++d) *out++ = char16_t(*d);
    };
    const auto append = [&out](std::u16string_view part) {
        std::copy(part.begin(), part.end(), out);
        out += part.size();
    };
    appendNumber(column);
    *out++ = u'|';
    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == u'"') {
            size_t end = i + 1;
            while (end < text.size() && (text[end] != u'"' || (end + 1 < text.size() && text[end + 1] == u'"')))
                end += text[end] == u'"' ? 2 : 1;
            end = std::min(end + 1, text.size());
            append(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (!nameUnit(c)) {
            *out++ = c;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && nameUnit(text[end])) ++end;
        const std::u16string_view run = text.substr(i, end - i);
        size_t at = 0;
        const bool fixedColumn = at < run.size() && run[at] == u'$';
        if (fixedColumn) ++at;
        uint32_t refColumn = 0;
        const size_t letters = at;
        while (at < run.size() && run[at] >= u'A' && run[at] <= u'Z' && at - letters < 3)
            refColumn = refColumn * 26 + uint32_t(run[at++] - u'A' + 1);
        const size_t letterCount = at - letters;
        const bool fixedRow = at < run.size() && run[at] == u'$';
        if (fixedRow) ++at;
        uint64_t refRow = 0;
        const size_t digits = at;
        while (at < run.size() && run[at] >= u'0' && run[at] <= u'9' && at - digits < 8)
            refRow = refRow * 10 + uint64_t(run[at++] - u'0');
        const bool reference = letterCount > 0 && at > digits && at == run.size() && run[digits] != u'0' &&
                               refColumn <= XLSXHelper::kMaxColumnCount && refRow <= XLSXHelper::kMaxRowCount &&
                               (end >= text.size() || text[end] != u'(');
        if (!reference) {
            append(run);
            i = end;
            continue;
        }
        *out++ = u'\x01';
        if (fixedColumn) *out++ = u'$', appendNumber(refColumn);
        else appendNumber(int64_t(refColumn) - 1 - int64_t(column));
        *out++ = u'\x02';
        if (fixedRow) *out++ = u'$', appendNumber(int64_t(refRow));
        else appendNumber(int64_t(refRow) - 1 - int64_t(row));
        *out++ = u'\x03';
        i = end;
    }
    key->assign(buffer, size_t(out - buffer));
    return true;
}

// A formula cell. What the model parses and computes is stored as a formula. One that calls a
// function the engine does not compute shows the result the file cached for it, as the binary
// reader's do. Text the formula grammar does not take (structured, 3-D and external references,
// whole columns and rows) stays a constant holding the cached result, with the formula's text
// kept beside it, so that the cell shows the author's value and a save writes both back.
// The range of an array formula (t="array") whose first cell is place: its rows and columns, one
// by one where ref is missing or names the cell alone. False for any other formula, and for a
// range that does not start at the cell.
bool xlsxArrayFormulaRange(const XLSXSheetReadState& state, const XMLTag* cellTag, const XLSXCellPlace& place,
                           uint32_t* rows, uint32_t* columns) {
    const XLSXReadNames& names = xlsxReadNames();
    const XMLTag* formulaTag = cellTag->FindSubTagEx(state.prefix.get(), names.f.get(), 0);
    const Ref<String> type = formulaTag ? formulaTag->GetUnquotedAttributeValue(names.t.get()) : nullptr;
    if (!type || type->view() != u"array") return false;
    *rows = *columns = 1;
    const Ref<String> range = formulaTag->GetUnquotedAttributeValue(names.ref.get());
    if (!range) return true;
    const std::u16string_view text = range->view();
    const size_t colon = text.find(u':');
    uint32_t row = 0, column = 0;
    if (!XLSXHelper::CellPositionFromRef(text.substr(0, colon), &row, &column) || row != place.row ||
        column != place.column)
        return false;
    if (colon == std::u16string_view::npos) return true;
    uint32_t lastRow = 0, lastColumn = 0;
    if (!XLSXHelper::CellPositionFromRef(text.substr(colon + 1), &lastRow, &lastColumn) || lastRow < row ||
        lastColumn < column)
        return false;
    *rows = lastRow - row + 1;
    *columns = lastColumn - column + 1;
    return true;
}

// A formula (its text with the "=") whose shape key was read before in its column, made as the
// first of its shape was: a new cell waiting as that shape's tree moved to its place. False, with
// nothing done, where the place holds a cell already or the formula may not wait. plainTag: the
// caller saw the syntax is the file's and the f element has no t attribute.
bool placeXLSXFormulaOfShape(XLSXSheetReadState& state, const XLSXCellPlace& place, const XMLTag* cellTag,
                             std::u16string_view formula, const std::u16string& shapeKey, bool plainTag) {
    if (state.sheet->GetCell(place.column, place.row)) return false;
    auto found = state.formulaShapes.find(shapeKey);
    if (found == state.formulaShapes.end()) return false;
    if (!(plainTag ? xlsxFormulaTextMayWait(formula) : xlsxFormulaMayWait(state, cellTag, formula))) return false;
    Ref<Cell> made = Cell::cell(state.sheet);
    made->SetBracketed(found->second.bracketed);
    made->SetPendingFormula(make<XLSXPendingShapedFormula>(found->second.tree, place.column, place.row));
    if (found->second.format) made->SetFormat(found->second.format.get());
    state.sheet->AddOrReplaceCell(place.column, place.row, made.get());
    state.sheet->SetDirty();
    return true;
}

// A shared string as a cell shows it. Cells that name one shared string one after another (a
// column of one label, or a package built to repeat a megabyte string thousands of times) decode
// it once.
Ref<String> decodedXLSXSharedString(Ref<String> text) {
    struct LastSharedString {
        Ref<String> source;
        Ref<String> decoded;
    };
    thread_local LastSharedString last;
    if (last.source.get() != text.get()) last = {text, DecodeXLSXEscapedText(text.get())};
    return last.decoded;
}

// The formula cell of a shape read before, read straight from its f element: what DoGetCellValue
// and readXLSXFormula would make of it, without the cell's reading objects and copies of its
// text. Only a plain formula (no t attribute) with no file prefix to take off, where the sheet has
// no names, in the namespace the cell reads its f by; false, with nothing done, for the rest.
bool readXLSXFormulaOfShape(XLSXSheetReadState& state, const XLSXCellPlace& place, const XMLTag* cellTag) {
    if (state.formulaShapes.empty() || state.formulaShapesOff || !state.editorSyntaxIsFiles) return false;
    const XLSXReadNames& names = xlsxReadNames();
    const XMLTag* tag = cellTag->FindSubTagEx(state.prefix.get(), names.f.get(), 0);
    if (!tag || tag->GetUnquotedAttributeValue(names.t.get())) return false;
    const Ref<String> own = cellTag->GetNamespace();
    const std::u16string_view ownPrefix = own ? own->view() : std::u16string_view();
    if (ownPrefix != (state.prefix ? state.prefix->view() : std::u16string_view())) return false;
    const Ref<String> text = tag->GetCText(true);
    if (!text || text->empty() || text->view().find(u'_') != std::u16string_view::npos) return false;
    std::u16string& formula = state.formulaScratch;
    formula.assign(u"=");
    formula += text->view();
    return xlsxFormulaShapeKey(formula, place.column, place.row, &state.shapeKeyScratch) &&
           placeXLSXFormulaOfShape(state, place, cellTag, formula, state.shapeKeyScratch, true);
}

void readXLSXFormula(XLSXSheetReadState& state, const XLSXCellPlace& place, const XMLTag* cellTag,
                     const Ref<String>& formula) {
    // A formula of a shape read before in this column waits as its text at once: parsing it here
    // would only give a tree that is let go of again. It is made as the first of its shape was.
    std::u16string shapeKey;
    const bool shaped = !state.formulaShapesOff && state.editorSyntaxIsFiles &&
                        xlsxFormulaShapeKey(formula->view(), place.column, place.row, &shapeKey);
    if (shaped && placeXLSXFormulaOfShape(state, place, cellTag, formula->view(), shapeKey, false)) return;
    const bool wasEmpty = !state.sheet->GetCell(place.column, place.row);
    state.sheet->DoSetCellValue(place.column, place.row, formula.get(), state.error.get(), kXLSXValueKindTyped, 0,
                                true);
    Ref<Cell> cell = state.sheet->GetCell(place.column, place.row);
    Ref<String> cachedText;
    int32_t cachedKind = kXLSXValueKindTyped;
    const bool cached = xlsxCachedFormulaResult(state, cellTag, &cachedText, &cachedKind);
    // A call of a function the engine does not know, as the whole formula, has no tree: it is
    // kept as its text below, with its cached result.
    CalculatedCell* node =
        cell && cell->GetCellType() == CellBase::CellTypeFormula ? cell->GetCalculatedCell() : nullptr;
    if (node) {
        const bool callsUncomputed = xlsxFormulaCallsUncomputedFunction(node);
        if (!cached || !callsUncomputed) {
            if (xlsxFormulaMayWait(state, cellTag, formula->view())) {
                // A shape is kept only where nothing but the text made the cell: no cell was there
                // before, the cell's format is the shared one every such formula takes, and the
                // formula is no lone reference (which shows its cell's format).
                CellFormat* format = cell->GetFormat();
                if (shaped && wasEmpty && !callsUncomputed && (!format || format->IsShared_()) &&
                    node->GetType() != CalculatedCell::NodeReference && state.formulaShapes.size() < 4096) {
                    auto tree = make<XLSXFormulaShapeTree>(Ref<CalculatedCell>(node), place.column, place.row);
                    state.formulaShapes.emplace(
                        std::move(shapeKey),
                        XLSXSheetReadState::FormulaShape{cell->GetBracketed(), Ref<CellFormat>(format), tree});
                    cell->SetPendingFormula(make<XLSXPendingShapedFormula>(std::move(tree), place.column, place.row));
                } else {
                    cell->SetPendingFormula(make<XLSXPendingFormulaText>(formula));
                }
            }
            uint32_t rows = 0, columns = 0;
            if (xlsxArrayFormulaRange(state, cellTag, place, &rows, &columns)) {
                cell->SetArrayFormula_(true);
                // The range's other cells come later in the part, holding their cached elements:
                // the formula is spread over them once the rows are read.
                if (rows > 1 || columns > 1) state.arrayFormulas.push_back({place.row, place.column, rows, columns});
            }
            return;
        }
        // The cached result takes the place for a moment, so that it is read as any value is.
        state.sheet->SetCell(place.column, place.row, nullptr);
        setXLSXCellValue(state, place, cachedText.get(), cachedKind);
        Ref<Cell> result = state.sheet->GetCell(place.column, place.row);
        if (result && result != cell) cell->KeepFileResult_(result.get());
        state.sheet->SetCell(place.column, place.row, cell.get());
        return;
    }
    const std::u16string_view text = formula->view();
    if (text.size() < 2 || text[0] != u'=') return;
    if (cell && cell->GetCellType() == CellBase::CellTypeFormula)
        state.sheet->SetCell(place.column, place.row, nullptr);
    if (cached) setXLSXCellValue(state, place, cachedText.get(), cachedKind);
    else
        state.sheet->DoSetCellValue(place.column, place.row, String::literal(u"#NAME?").get(), state.error.get(),
                                    kXLSXValueKindTyped, 0, true);
    if (Ref<Cell> kept = state.sheet->GetCell(place.column, place.row))
        kept->KeepFileFormulaText_(String::create(text.substr(1)));
}

// A cell of the shared-string type whose index is past the table (or no index) reads empty; it
// is counted, so that the user hears of it. An empty value (<v/>) is an empty cell by intent.
void noteXLSXMissingSharedString(XLSXSheetReadState& state, const XMLTag* cellTag, uint32_t row, uint32_t column) {
    const XLSXReadNames& names = xlsxReadNames();
    const Ref<String> type = cellTag->GetUnquotedAttributeValue(names.t.get());
    if (!type || type->view() != u"s" || cellTag->FindSubTagEx(state.prefix.get(), names.f.get(), 0)) return;
    const XMLTag* value = cellTag->FindSubTagEx(state.prefix.get(), names.v.get(), 0);
    const Ref<String> digits = value ? value->GetCText(true) : nullptr;
    if (!digits || digits->view().find_first_of(u"0123456789") == std::u16string_view::npos) return;
    const uint32_t index = XLSXIndexFromText(digits.get());
    XLSXStringTable* table = state.package ? state.package->GetStringTable() : nullptr;
    const uint32_t entries = table ? table->GetEntryCount() : 0;
    if (index != kXLSXNoIndex && index < entries) return;
    state.stringless.Note(1, [&] {
        const std::string cell = SpreadsheetBaseHelper::GetReferenceString(row, column, false, false)->toUTF8();
        if (index == kXLSXNoIndex)
            return XLSXCellTold{cell, "names no shared string (\"" + xlsxShownText(digits.get()) + "\")"};
        return XLSXCellTold{
            cell, "names shared string " + std::to_string(index) + " of a table of " + std::to_string(entries)};
    });
}

// A number cell (no t, or t="n") or a shared string's cell (t="s") without a formula, read
// straight from its v element: what DoGetCellValue and setXLSXCellValue would make of it, without
// the cell's reading objects and copies of its text. Only where the value's text holds no entity
// and reads as a number or as an index of a string the table holds, in the namespace the cell
// reads its children by; false, with nothing done, for the rest, which go the general way.
bool readXLSXPlainValue(XLSXSheetReadState& state, const XLSXCellPlace& place, const XMLTag* cellTag) {
    const XLSXReadNames& names = xlsxReadNames();
    std::u16string_view type;
    Ref<String> typeDecoded;
    const bool typed = XLSXHelper::AttributeText(cellTag, names.t.get(), &type, &typeDecoded);
    const bool number = !typed || type == u"n";
    if (!number && type != u"s") return false;
    if (cellTag->FindSubTagEx(state.prefix.get(), names.f.get(), 0)) return false;
    const XMLTag* value = cellTag->FindSubTagEx(state.prefix.get(), names.v.get(), 0);
    if (!value) return false;
    const Ref<String> own = cellTag->GetNamespace();
    const std::u16string_view ownPrefix = own ? own->view() : std::u16string_view();
    if (ownPrefix != (state.prefix ? state.prefix->view() : std::u16string_view())) return false;
    const std::u16string_view text = value->CTextView();
    if (text.empty() || text.find(u'&') != std::u16string_view::npos) return false;
    if (number) {
        double read = 0.0;
        if (!xlsxFileNumber(text, &read)) return false;
        setXLSXCellNumber(state, place, read);
        return true;
    }
    if (text.find_first_of(u"0123456789") == std::u16string_view::npos || !state.part) return false;
    const uint32_t index = XLSXIndexFromText(text);
    String* shared = index == kXLSXNoIndex ? nullptr : state.part->LookupString(index);
    if (!shared) return false;
    const Ref<String> shown = decodedXLSXSharedString(Ref<String>(shared));
    if (!shown) return false;
    setXLSXCellValue(state, place, shown.get(), kXLSXValueKindText);
    return true;
}

void readXLSXCell(XLSXSheetReadState& state, const XMLTag* cellTag) {
    const XLSXReadNames& names = xlsxReadNames();
    std::u16string_view reference;
    Ref<String> referenceDecoded;
    const bool placed = XLSXHelper::AttributeText(cellTag, names.r.get(), &reference, &referenceDecoded);
    uint32_t row = XLSXHelper::kNoIndex;
    uint32_t column = XLSXHelper::kNoIndex;
    if (!placed) {
        row = state.lastRow;
        column = nextXLSXIndex(state.lastColumn, XLSXHelper::kMaxColumnCount);
        if (row == XLSXHelper::kNoIndex) return;
        if (column == XLSXHelper::kNoIndex) {
            state.placeless.Note(1, [] { return XLSXCellTold{"a cell after XFD", "lies past the last column"}; });
            return;
        }
    } else if (!XLSXHelper::CellPositionFromRef(reference, &row, &column)) {
        state.placeless.Note(1, [&] { return describeXLSXPlacelessReference(String::create(reference).get()); });
        return;
    }
    state.lastColumn = column;

    uint32_t styleIndex = XLSXHelper::kNoIndex;
    const bool styled = state.styles && xlsxStyleIndexAttribute(cellTag, names.s, &styleIndex);
    const XLSXCellPlace place{column, row, styled ? state.numberTypes.DisplayTypeOf(styleIndex) : 0};
    if (!readXLSXPlainValue(state, place, cellTag) && !readXLSXFormulaOfShape(state, place, cellTag)) {
        int32_t kind = kXLSXValueKindTyped;
        Ref<String> text = DoGetCellValue(state.part, state.sheet, state.prefix.get(), cellTag, row, column,
                                          state.sharedFormulas.get(), &kind);
        if (!text) noteXLSXMissingSharedString(state, cellTag, row, column);
        if (text && cellTag->FindSubTagEx(state.prefix.get(), names.f.get(), 0))
            readXLSXFormula(state, place, cellTag, text);
        else if (text) setXLSXCellValue(state, place, text.get(), kind);
    }
    if (!styled) return;
    const CellFormat* format = GetXLSXStylesStyleFormat(state.styles, &state.cache, styleIndex);
    if (!format) return;
    XLSXSharedStyleFormats& shared = state.sharedFormats;
    const Ref<Cell> before = state.sheet->GetCell(column, row);
    const bool fresh = !shared.off && (!before || !before->HasFormat_());
    if (fresh) {
        auto found = shared.byStyle.find(styleIndex);
        if (found != shared.byStyle.end() && state.sheet->DoShareCellFormat_(column, row, found->second.get())) return;
    }
    applyXLSXStyleValues({state.sheet, XLSXStyleTargetKind::kCell, column, row}, format);
    SetupCellNumberFormat(state.styles, state.sheet, row, column, styleIndex);
    if (String* styleName = format->GetStyleName_()) {
        if (const Ref<Cell> named = state.sheet->GetCell(column, row))
            named->GetOrCreateFormat()->SetStyleName_(Ref<String>(styleName), format->GetStyleBuiltIn_());
    }
    if (format->GetStackedText_()) {
        if (const Ref<Cell> stacked = state.sheet->GetCell(column, row))
            stacked->GetOrCreateFormat()->SetStackedText_(true);
    }
    if (!fresh || XLSXSharedStyleFormats::hasBorderSide(format) || shared.byStyle.count(styleIndex)) return;
    const Ref<Cell> cell = state.sheet->GetCell(column, row);
    CellFormat* made = cell ? cell->GetFormat() : nullptr;
    if (!made || made->IsShared_()) return;
    made->SetShared_();
    shared.byStyle.emplace(styleIndex, Ref<CellFormat>(made));
}

void readXLSXRow(XLSXSheetReadState& state, const XMLTag* rowTag) {
    const XLSXReadNames& names = xlsxReadNames();
    const Ref<String> number = rowTag->GetUnquotedAttributeValue(names.r.get());
    const uint32_t row = number ? XLSXHelper::OneBasedIndexFromText(number.get(), XLSXHelper::kMaxRowCount)
                                : nextXLSXIndex(state.lastRow, XLSXHelper::kMaxRowCount);
    if (row == XLSXHelper::kNoIndex) {
        uint64_t cells = 0;
        for (uint32_t i = 0; i < rowTag->GetSubTagCount(); ++i)
            if (rowTag->GetSubTag(i)->MatchFullName(state.prefix.get(), names.c.get())) ++cells;
        state.placeless.Note(cells, [&] {
            uint32_t value = 0;
            if (!number) return XLSXCellTold{"a cell after row 1,048,576", "lies past the last row"};
            if (XLSXHelper::ParseUnsignedAttribute(number.get(), &value) && value > 0)
                return XLSXCellTold{"a cell of row " + xlsxShownText(number.get()),
                                    "lies past the last row, 1,048,576"};
            return XLSXCellTold{"a cell of row \"" + xlsxShownText(number.get()) + "\"", "has no row number"};
        });
        return;
    }
    state.lastRow = row;
    state.lastColumn = XLSXHelper::kNoIndex;
    // A hidden row is one of no height in the model, as a binary workbook's is and as a hidden
    // column is one of no width.
    if (OpenXMLHelper::GetAttributeBoolean(rowTag, names.hidden.get())) {
        state.sheet->SetRowHeights(row, 1, 0.0);
    } else {
        // A row's ht is the height its author saw, customHeight or not (without it the writing
        // program had sized the row to its text, and every reader shows it so); a height that is
        // the sheet's default makes no row of its own, as in a binary workbook.
        bool ok = false;
        const double height = xlsxFiniteAttribute(rowTag, names.ht, kXLSXReadMaxRowHeight, &ok) * 4.0 / 3.0;
        if (ok && (height != state.sheet->GetDefaultRowHeight() ||
                   OpenXMLHelper::GetAttributeBoolean(rowTag, names.customHeight.get())))
            state.sheet->SetRowHeights(row, 1, height);
    }
    uint32_t styleIndex = 0;
    if (state.styles && OpenXMLHelper::GetAttributeBoolean(rowTag, names.customFormat.get())) {
        if (!rowTag->GetUnquotedAttributeValue(names.s.get()) ||
            xlsxStyleIndexAttribute(rowTag, names.s, &styleIndex)) {
            if (const CellFormat* format = GetXLSXStylesStyleFormat(state.styles, &state.cache, styleIndex)) {
                state.sharedFormats.off = true;
                applyXLSXStyleValues({state.sheet, XLSXStyleTargetKind::kRows, row, 1}, format);
                state.sheet->SetRowColStyleName_(false, row, 1, format->GetStyleName_(), format->GetStyleBuiltIn_());
                SetupRowsNumberFormat(state.styles, state.sheet, row, 1, styleIndex);
            }
        }
    }
    for (uint32_t i = 0; i < rowTag->GetSubTagCount(); ++i) {
        const XMLTag* child = rowTag->GetSubTag(i);
        if (child->MatchFullName(state.prefix.get(), names.c.get())) readXLSXCell(state, child);
    }
}

// Whether a part the sheet needs (the shared strings, say) turned out unreadable: the workbook is
// refused then, and reading on would only ask for that part again cell by cell.
bool xlsxPackageRefused(const XLSXSheetReadState& state) { return state.package && state.package->GetReadProblem(); }

void readXLSXRows(XLSXSheetReadState& state, const XMLTag* sheetData) {
    const XLSXReadNames& names = xlsxReadNames();
    for (uint32_t i = 0; i < sheetData->GetSubTagCount() && !xlsxPackageRefused(state); ++i) {
        const XMLTag* child = sheetData->GetSubTag(i);
        if (child->MatchFullName(state.prefix.get(), names.row.get())) readXLSXRow(state, child);
    }
}

// The rows a part's loading left out of its tree, a run at a time from the first one taken: each
// run is parsed (as the part would have been) into elements of its own, read as the whole
// element's rows would be, and let go before the next.
void readXLSXRowRuns(XLSXSheetReadState& state, std::string_view run) {
    do {
        Ref<XMLDocument> parsed = state.package->XMLDocumentFromPartBytes(reinterpret_cast<const uint8_t*>(run.data()),
                                                                          uint32_t(run.size()), state.partName.get());
        // The run is the part's kept text, which reading its rows may let go of.
        run = std::string_view();
        // A run that does not parse (elements nested too deep inside a row, a reference to no
        // character) has been noted as the package's problem: the sheet is not read on.
        const XMLTag* sheetData = parsed ? parsed->GetRootTag() : nullptr;
        if (!sheetData) return;
        readXLSXRows(state, sheetData);
    } while (!xlsxPackageRefused(state) && state.part->TakeSheetDataRowRun(&run));
}

// The printed page's settings: the headings, the page headers and footers, and the margins they
// stand in.
void readXLSXPagePrint(const XLSXSheetReadState& state, const XMLTag* root) {
    using PagePrint = Worksheet::PagePrint;
    static const Ref<String> printOptions = String::literal(u"printOptions");
    static const Ref<String> headings = String::literal(u"headings");
    static const Ref<String> pageMargins = String::literal(u"pageMargins");
    static const Ref<String> headerFooter = String::literal(u"headerFooter");
    static const Ref<String> differentOddEven = String::literal(u"differentOddEven");
    static const Ref<String> differentFirst = String::literal(u"differentFirst");
    static const std::array<std::pair<Ref<String>, double PagePrint::*>, 6> margins = {{
        {String::literal(u"top"), &PagePrint::topMargin},
        {String::literal(u"bottom"), &PagePrint::bottomMargin},
        {String::literal(u"left"), &PagePrint::leftMargin},
        {String::literal(u"right"), &PagePrint::rightMargin},
        {String::literal(u"header"), &PagePrint::headerMargin},
        {String::literal(u"footer"), &PagePrint::footerMargin},
    }};
    static const std::array<std::pair<Ref<String>, std::u16string PagePrint::*>, 6> codes = {{
        {String::literal(u"oddHeader"), &PagePrint::header},
        {String::literal(u"oddFooter"), &PagePrint::footer},
        {String::literal(u"evenHeader"), &PagePrint::evenHeader},
        {String::literal(u"evenFooter"), &PagePrint::evenFooter},
        {String::literal(u"firstHeader"), &PagePrint::firstHeader},
        {String::literal(u"firstFooter"), &PagePrint::firstFooter},
    }};
    // A margin past the page's own size is no margin a page can have.
    constexpr double kMostMarginInches = 50;
    PagePrint print;
    if (const XMLTag* options = findXLSXSheetChild(state, root, printOptions))
        print.headings = OpenXMLHelper::GetAttributeBoolean(options, headings.get());
    if (const XMLTag* tag = findXLSXSheetChild(state, root, pageMargins)) {
        for (const auto& [name, field] : margins) {
            bool ok = false;
            const double inches = xlsxFiniteAttribute(tag, name, kMostMarginInches, &ok);
            if (ok) print.*field = inches;
        }
    }
    if (const XMLTag* tag = findXLSXSheetChild(state, root, headerFooter)) {
        for (const auto& [name, field] : codes) {
            const XMLTag* part = findXLSXSheetChild(state, tag, name);
            if (const Ref<String> code = part ? part->GetCText(true) : nullptr)
                print.*field = std::u16string(code->view());
        }
        print.differentOddEven = OpenXMLHelper::GetAttributeBoolean(tag, differentOddEven.get());
        print.differentFirst = OpenXMLHelper::GetAttributeBoolean(tag, differentFirst.get());
    }
    state.sheet->SetPagePrint_(std::move(print));
}

void readXLSXMerges(XLSXSheetReadState& state, const XMLTag* root) {
    const XLSXReadNames& names = xlsxReadNames();
    const XMLTag* merges = findXLSXSheetChild(state, root, names.mergeCells);
    if (!merges) return;
    for (uint32_t i = 0; i < merges->GetSubTagCount(); ++i) {
        const XMLTag* merge = merges->GetSubTag(i);
        if (!merge->MatchFullName(state.prefix.get(), names.mergeCell.get())) continue;
        const Ref<String> ref = merge->GetUnquotedAttributeValue(names.ref.get());
        if (!ref) continue;
        const std::u16string_view text = ref->view();
        const size_t colon = text.find(u':');
        uint32_t row1 = 0, column1 = 0, row2 = 0, column2 = 0;
        if (!XLSXHelper::CellPositionFromRef(text.substr(0, colon), &row1, &column1)) continue;
        if (colon == std::u16string_view::npos) {
            row2 = row1;
            column2 = column1;
        } else if (!XLSXHelper::CellPositionFromRef(text.substr(colon + 1), &row2, &column2)) {
            continue;
        }
        if (row2 < row1) std::swap(row1, row2);
        if (column2 < column1) std::swap(column1, column2);
        state.sheet->DoMergeCells(column1, row1, column2 - column1, row2 - row1, true);
    }
}

// A number constant a conditional format's rule compares with; false for anything else (a
// text, a reference, a formula).
bool readXLSXRuleOperand(const XMLTag* formula, double* number) {
    const Ref<String> text = formula ? formula->GetCText(true) : nullptr;
    return text && xlsxFileNumber(text.get(), number);
}

// The cells a sqref names ("A1 C3:D9"), at most kMaxAreas of them.
std::vector<ConditionalNumberFormats::Area> readXLSXSqref(const String* sqref) {
    constexpr size_t kMaxAreas = 1024;
    std::vector<ConditionalNumberFormats::Area> areas;
    std::u16string_view rest = sqref ? sqref->view() : std::u16string_view();
    while (!rest.empty() && areas.size() < kMaxAreas) {
        const size_t space = rest.find(u' ');
        const std::u16string_view piece = rest.substr(0, space);
        rest = space == std::u16string_view::npos ? std::u16string_view() : rest.substr(space + 1);
        if (piece.empty()) continue;
        const size_t colon = piece.find(u':');
        ConditionalNumberFormats::Area a;
        if (!XLSXHelper::CellPositionFromRef(piece.substr(0, colon), &a.firstRow, &a.firstColumn)) continue;
        a.lastRow = a.firstRow;
        a.lastColumn = a.firstColumn;
        if (colon != std::u16string_view::npos &&
            !XLSXHelper::CellPositionFromRef(piece.substr(colon + 1), &a.lastRow, &a.lastColumn))
            continue;
        if (a.lastRow < a.firstRow) std::swap(a.firstRow, a.lastRow);
        if (a.lastColumn < a.firstColumn) std::swap(a.firstColumn, a.lastColumn);
        areas.push_back(a);
    }
    return areas;
}

// The number formats the sheet's conditional formats give where a "cell is" rule comparing the
// cell with number constants holds; other rules, and the fonts, fills and borders of every rule,
// are not read.
void readXLSXConditionalNumberFormats(XLSXSheetReadState& state, const XMLTag* root) {
    if (!state.styles) return;
    using Comparison = ConditionalNumberFormats::Comparison;
    static const std::pair<std::u16string_view, Comparison> kComparisons[] = {
        {u"between", Comparison::Between},
        {u"notBetween", Comparison::NotBetween},
        {u"equal", Comparison::Equal},
        {u"notEqual", Comparison::NotEqual},
        {u"greaterThan", Comparison::Greater},
        {u"lessThan", Comparison::Less},
        {u"greaterThanOrEqual", Comparison::GreaterOrEqual},
        {u"lessThanOrEqual", Comparison::LessOrEqual},
    };
    const Ref<String> groupName = String::literal(u"conditionalFormatting"), ruleName = String::literal(u"cfRule"),
                      formulaName = String::literal(u"formula"), sqrefName = String::literal(u"sqref"),
                      typeName = String::literal(u"type"), operatorName = String::literal(u"operator"),
                      dxfName = String::literal(u"dxfId"), priorityName = String::literal(u"priority");
    Ref<ConditionalNumberFormats> formats;
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        const XMLTag* group = root->GetSubTag(i);
        if (!group->MatchFullName(state.prefix.get(), groupName.get())) continue;
        const std::vector<ConditionalNumberFormats::Area> areas =
            readXLSXSqref(group->GetUnquotedAttributeValue(sqrefName.get()).get());
        if (areas.empty()) continue;
        for (uint32_t j = 0; j < group->GetSubTagCount(); ++j) {
            const XMLTag* rule = group->GetSubTag(j);
            if (!rule->MatchFullName(state.prefix.get(), ruleName.get())) continue;
            const Ref<String> type = rule->GetUnquotedAttributeValue(typeName.get());
            const Ref<String> comparison = rule->GetUnquotedAttributeValue(operatorName.get());
            const int32_t dxf = OpenXMLHelper::GetAttributeNumberEx(rule, dxfName.get(), -1);
            if (!type || type->view() != u"cellIs" || !comparison || dxf < 0) continue;
            ConditionalNumberFormats::Rule made;
            const auto known = std::find_if(std::begin(kComparisons), std::end(kComparisons),
                                            [&](const auto& entry) { return entry.first == comparison->view(); });
            if (known == std::end(kComparisons)) continue;
            made.comparison = known->second;
            const bool two = made.comparison == Comparison::Between || made.comparison == Comparison::NotBetween;
            if (!readXLSXRuleOperand(rule->FindSubTagEx(state.prefix.get(), formulaName.get(), 0), &made.first) ||
                (two &&
                 !readXLSXRuleOperand(rule->FindSubTagEx(state.prefix.get(), formulaName.get(), 1), &made.second)))
                continue;
            // A range given high end first is the same range.
            if (two && made.first > made.second) std::swap(made.first, made.second);
            made.formatCode = XLSXHelper::GetDifferentialNumberFormatCode(state.styles, uint32_t(dxf));
            if (!made.formatCode) continue;
            made.priority = OpenXMLHelper::GetAttributeNumberEx(rule, priorityName.get(), 0);
            made.areas = areas;
            if (!formats) formats = make<ConditionalNumberFormats>();
            formats->Add(std::move(made));
        }
    }
    if (formats && !formats->empty()) state.sheet->SetConditionalNumberFormats_(std::move(formats));
}

void readXLSXColumns(XLSXSheetReadState& state, const XMLTag* root) {
    const XLSXReadNames& names = xlsxReadNames();
    const XMLTag* cols = findXLSXSheetChild(state, root, names.cols);
    if (!cols) return;
    for (uint32_t i = 0; i < cols->GetSubTagCount(); ++i) {
        const XMLTag* col = cols->GetSubTag(i);
        if (!col->MatchFullName(state.prefix.get(), names.col.get())) continue;
        const uint32_t first = XLSXHelper::OneBasedIndexFromText(col->GetUnquotedAttributeValue(names.min.get()).get(),
                                                                 XLSXHelper::kMaxColumnCount);
        uint32_t last = XLSXHelper::OneBasedIndexFromText(col->GetUnquotedAttributeValue(names.max.get()).get(),
                                                          XLSXHelper::kMaxColumnCount);
        if (first == XLSXHelper::kNoIndex || last == XLSXHelper::kNoIndex || last < first) continue;
        const uint32_t count = last - first + 1;
        // A hidden column is one of no width in the model, as a binary workbook's is.
        if (OpenXMLHelper::GetAttributeBoolean(col, names.hidden.get())) {
            state.sheet->SetColWidths(first, count, 0.0);
        } else if (OpenXMLHelper::GetAttributeBoolean(col, names.customWidth.get())) {
            bool ok = false;
            const double width = xlsxFiniteAttribute(col, names.width, kXLSXReadMaxColWidth, &ok);
            if (ok) state.sheet->SetColWidths(first, count, width * 10.0);
        }
        uint32_t styleIndex = 0;
        if (state.styles && xlsxStyleIndexAttribute(col, names.style, &styleIndex)) {
            if (const CellFormat* format = GetXLSXStylesStyleFormat(state.styles, &state.cache, styleIndex)) {
                state.sharedFormats.off = true;
                applyXLSXStyleValues({state.sheet, XLSXStyleTargetKind::kCols, first, count}, format);
                state.sheet->SetRowColStyleName_(true, first, count, format->GetStyleName_(),
                                                 format->GetStyleBuiltIn_());
                SetupColsNumberFormat(state.styles, state.sheet, first, count, styleIndex);
            }
        }
    }
}

// One line for the part: what it held that the sheet does not show.
void noteXLSXCellsLeftOut(const XLSXSheetReadState& state) {
    if (!state.package || (state.placeless.count == 0 && state.stringless.count == 0)) return;
    std::u16string_view name = state.partName ? state.partName->view() : std::u16string_view(u"a sheet part");
    if (!name.empty() && name.front() == u'/') name.remove_prefix(1);
    std::string line = String::create(name)->toUTF8() + ": ";
    if (state.placeless.count) line += state.placeless.Told("left out");
    if (state.placeless.count && state.stringless.count) line += "; ";
    if (state.stringless.count) line += state.stringless.Told("left empty");
    state.package->NoteReadWarning(std::move(line));
}

}  // namespace

XLSXFileSyntaxScope::XLSXFileSyntaxScope() {
    m_cDecimal = RirizoReruzu::get_cDecimalSeparator();
    m_cThousand = RirizoReruzu::get_cThousandSeparator();
    m_cList = RirizoReruzu::get_cListSeparator();
    if (m_cDecimal == u'.' && m_cList == u',' && m_cThousand != u'.') return;
    m_bChanged = true;
    RirizoReruzu::set_cDecimalSeparator(u'.');
    RirizoReruzu::set_cThousandSeparator(u',');
    RirizoReruzu::set_cListSeparator(u',');
    BNFHelper::Reset();
}

XLSXFileSyntaxScope::~XLSXFileSyntaxScope() {
    if (!m_bChanged) return;
    RirizoReruzu::set_cDecimalSeparator(m_cDecimal);
    RirizoReruzu::set_cThousandSeparator(m_cThousand);
    RirizoReruzu::set_cListSeparator(m_cList);
    BNFHelper::Reset();
}

Ref<String> DecodeXLSXEscapedText(const String* text) {
    if (!text) return nullptr;
    const std::u16string_view view = text->view();
    if (view.find(u"_x") == std::u16string_view::npos && view.find(u'\r') == std::u16string_view::npos)
        return Ref<String>(const_cast<String*>(text));
    auto hexValue = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
    };
    std::u16string out;
    out.reserve(view.size());
    for (size_t at = 0; at < view.size();) {
        if (at + 7 <= view.size() && view[at] == u'_' && view[at + 1] == u'x' && view[at + 6] == u'_') {
            int value = 0;
            bool hex = true;
            for (size_t k = 2; k < 6 && hex; ++k) {
                const int digit = hexValue(view[at + k]);
                hex = digit >= 0;
                value = value * 16 + digit;
            }
            if (hex) {
                out += char16_t(value);
                at += 7;
                continue;
            }
        }
        out += view[at++];
    }
    // A line break written as carriage return and line feed (escaped, as files from systems that
    // end lines so hold it) is the one line feed other programs show.
    size_t kept = 0;
    for (size_t at = 0; at < out.size(); ++at)
        if (out[at] != u'\r' || at + 1 == out.size() || out[at + 1] != u'\n') out[kept++] = out[at];
    out.resize(kept);
    return String::create(std::move(out));
}

bool XLSXWorkbookUses1904DateSystem(XLSXWorkbook* xlsxWorkbook) {
    XMLDocument* document = xlsxWorkbook ? xlsxWorkbook->m_pWorkbookXML_.get() : nullptr;
    const XMLTag* root = document ? document->GetRootTag() : nullptr;
    if (!root) return false;
    const Ref<String> prefix = root->GetNamespace();
    const XMLTag* properties = root->FindSubTagEx(prefix.get(), xlsxReadNames().workbookPr.get(), 0);
    return properties && OpenXMLHelper::GetAttributeBoolean(properties, xlsxReadNames().date1904.get());
}

void SetupWorkbookNamesFromXLSXWorkbook(Workbook* workbook, XLSXWorkbook* xlsxWorkbook) {
    if (!workbook || workbook->GetWorksheetCount() == 0) return;
    XLSXFileSyntaxScope fileSyntax;
    // The first of a spelling in each scope counts: the workbook's, or one sheet's own.
    std::set<std::pair<int32_t, std::u16string>> added;
    visitXLSXDefinedNames(xlsxWorkbook, [&](std::u16string_view name, std::u16string_view text, int32_t sheet) {
        Worksheet* scope = sheet >= 0 ? workbook->FindWorksheetByIndex(uint32_t(sheet)) : nullptr;
        if (sheet >= 0 && !scope) return;
        std::pair<int32_t, std::u16string> key(sheet, lowerXLSXName(name));
        if (added.count(key)) return;
        Ref<String> definition = prepareXLSXFormulaText(String::create(text));
        Ref<String> nameText = String::create(name);
        if (workbook->AddNamedValueFromText(nameText.get(), definition.get(), scope)) added.insert(std::move(key));
    });
}


Ref<String> DoGetCellValue(XLSXWorksheet* xlsxWorksheet, Worksheet* worksheet, const String* prefix,
                           const XMLTag* cellTag, uint32_t row, uint32_t column, MutableArray* sharedFormulas,
                           int32_t* valueKind) {
    if (!cellTag) return nullptr;
    const XLSXReadNames& names = xlsxReadNames();
    Ref<XLSXCell> cell = make<XLSXCell>(nullptr);
    cell->SetXMLCellTag(const_cast<XMLTag*>(cellTag));
    cell->SetColumnIndex_(column);
    if (cell->GetFormulaInfo()) {
        return XLSXSharedFormula::GetCellFormulaText(worksheet, sharedFormulas, cell.get(), row, [&](Ref<String> text) {
            return prepareXLSXFormulaText(std::move(text));
        });
    }
    std::u16string_view typeView;
    Ref<String> typeDecoded;
    const bool typed = cell->GetValueTypeText(&typeView, &typeDecoded);
    const bool hasValue = cellTag->FindSubTagEx(prefix, names.v.get(), 0) != nullptr;
    if (typeView == u"inlineStr") {
        if (valueKind) *valueKind = kXLSXValueKindText;
        return DecodeXLSXEscapedText(cell->GetValueText(nullptr).get());
    }
    if (!hasValue) return nullptr;
    if (typeView == u"s") {
        Ref<String> text = cell->GetValueText([xlsxWorksheet](uint32_t index) -> Ref<String> {
            return Ref<String>(xlsxWorksheet ? xlsxWorksheet->LookupString(index) : nullptr);
        });
        if (!text) return nullptr;
        if (valueKind) *valueKind = kXLSXValueKindText;
        return decodedXLSXSharedString(std::move(text));
    }
    if (typeView == u"b") {
        if (valueKind) *valueKind = kXLSXValueKindLogical;
        return cell->GetValueText(nullptr);
    }
    Ref<String> text = cell->GetValueText(nullptr);
    // A date written as its ISO text is the day it names, a number its format shows: handed to the
    // cell parser as text, "2021-01-01T10:10:10" stayed that text.
    double serial = 0.0;
    if (typeView == u"d" && text && DateOperations::SerialFromISOText(text->view(), &serial)) {
        if (serial >= 1.0 && worksheet && worksheet->GetWorkbook() && worksheet->GetWorkbook()->Use1904DateSystem())
            serial -= 1462.0;
        char buffer[32];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, serial);
        if (valueKind) *valueKind = kXLSXValueKindNumber;
        return String::create(std::u16string(buffer, written.ptr));
    }
    // Numbers are file text whatever the engine's separators; a formula's string result without
    // its formula is a text.
    if (!typed || typeView == u"n") {
        if (valueKind) *valueKind = kXLSXValueKindNumber;
    } else if (typeView == u"str") {
        if (valueKind) *valueKind = kXLSXValueKindText;
        return DecodeXLSXEscapedText(text.get());
    }
    return text;
}

void SetFormulaShapesForTesting(bool on) { g_xlsxFormulaShapesOff.store(!on, std::memory_order_relaxed); }

void SetupWorksheetFromXLSXWorksheet(Worksheet* worksheet, XLSXWorksheet* xlsxWorksheet) {
    if (!worksheet || !xlsxWorksheet) return;
    XMLDocument* document = xlsxWorksheet->m_pXMLWorksheetDocument_.get();
    const XMLTag* root = document ? document->GetRootTag() : nullptr;
    if (!root) return;
    XLSXFileSyntaxScope fileSyntax;
    XLSXSheetCachingOff cachingOff(worksheet);
    const XLSXReadNames& names = xlsxReadNames();

    XLSXSheetReadState state;
    state.sheet = worksheet;
    state.editorSyntaxIsFiles = !fileSyntax.changed();
    state.part = xlsxWorksheet;
    XLSXWorkbook* book = xlsxWorksheet->m_pXLSXWorkbook;
    state.package = book ? book->m_pXLSXDocument : nullptr;
    state.styles = state.package ? cast<XLSXStyles>(state.package->m_pStyles.get()) : nullptr;
    state.numberTypes.styles = state.styles;
    state.prefix = root->GetTagAttributeNamespaceForURI(names.mainURI.get());
    if (state.prefix && state.prefix->empty()) state.prefix = nullptr;
    // Cells keep the serials the file holds: the workbook counts in the file's date system, so
    // every number computed from a date is the one the file's author saw.
    if (Workbook* workbook = worksheet->GetWorkbook())
        workbook->SetUse1904DateSystem(XLSXWorkbookUses1904DateSystem(book));
    state.error = make<WorksheetError>();
    // A defined name may look like a cell reference ("TAX2023"), and then one row's text names it
    // where the next row's names a cell: with names about, every formula is parsed.
    Workbook* namesBook = worksheet->GetWorkbook();
    state.formulaShapesOff =
        g_xlsxFormulaShapesOff.load(std::memory_order_relaxed) || (namesBook && namesBook->GetNamedValueCount() > 0);

    // The width of every column the part gives none of its own, in characters as a column's; a
    // part without one has its base width of 8 characters (or the one it names) and the margins.
    double baseCharacters = kXLSXDefaultBaseColWidth;
    bool defaultWidthGiven = false;
    if (const XMLTag* format = findXLSXSheetChild(state, root, names.sheetFormatPr)) {
        bool ok = false;
        const double height = xlsxFiniteAttribute(format, names.defaultRowHeight, kXLSXReadMaxRowHeight, &ok);
        if (ok) worksheet->SetDefaultRowHeight(height * (4.0 / 3.0));
        const double base = xlsxFiniteAttribute(format, names.baseColWidth, kXLSXReadMaxColWidth, &ok);
        if (ok && base > 0) baseCharacters = base;
        const double width = xlsxFiniteAttribute(format, names.defaultColWidth, kXLSXReadMaxColWidth, &ok);
        if (ok) worksheet->SetDefaultColWidth(width * 10.0);
        defaultWidthGiven = ok;
    }
    if (!defaultWidthGiven) worksheet->SetDefaultColWidth(Worksheet::DefaultColWidthFromBaseCharacters(baseCharacters));

    // Columns come before the cells, as in a binary workbook: the model's column setters reach
    // every cell of the column, so a column style read last would undo the cells' own styles.
    readXLSXColumns(state, root);

    state.partName = xlsxWorksheet->GetPath();
    state.sharedFormulas = MutableArray::create();
    std::string_view firstRun;
    if (state.package && xlsxWorksheet->HasSheetDataRowsInPart() && xlsxWorksheet->TakeSheetDataRowRun(&firstRun))
        readXLSXRowRuns(state, firstRun);
    else if (const XMLTag* sheetData = xlsxWorksheet->GetSheetDataXMLTag(false)) readXLSXRows(state, sheetData);
    state.sharedFormulas = nullptr;
    for (const XLSXSheetReadState::ArrayFormulaRange& range : state.arrayFormulas)
        ArrayFormulas::Spread(worksheet, range.row, range.column, range.rows, range.columns);

    readXLSXMerges(state, root);
    readXLSXConditionalNumberFormats(state, root);
    readXLSXPagePrint(state, root);

    uint32_t column = 0, row = 0, leftColumn = 0, topRow = 0;
    if (xlsxWorksheet->GetFrozenPaneInfo(&column, &row, &leftColumn, &topRow) &&
        Worksheet::IsInsideSheet(column, row) && Worksheet::IsInsideSheet(leftColumn, topRow))
        worksheet->DoSetFrozenState(row, column, topRow, leftColumn, true);

    noteXLSXCellsLeftOut(state);
}

}  // namespace tsr::XLSXReaderWriter
