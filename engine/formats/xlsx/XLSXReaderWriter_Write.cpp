#include "engine/formats/xlsx/XLSXReaderWriter_Write.h"

#include <algorithm>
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
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRefBase.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/formula/FormulaFileSyntax.h"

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

void appendXLSXEscapedUnit(std::u16string& out, char16_t unit) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    out += u"_x";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(unit >> shift) & 0xF]);
    out.push_back(u'_');
}

// The text as a file's string holds it: every unit XML cannot carry as _xHHHH_, and the "_" of
// a literal _xHHHH_ as _x005F_ so that a reader decoding escapes gets the text back unchanged.
Ref<String> xlsxStringText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        bool escape = false;
        if (unit < 0x20) escape = unit != u'\t' && unit != u'\n' && unit != u'\r';
        else if (unit == 0xFFFE || unit == 0xFFFF) escape = true;
        else if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                out.push_back(unit);
                out.push_back(text[++i]);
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
        } else {
            out.push_back(unit);
        }
    }
    return String::create(std::move(out));
}

// A t element with the text; white space at either end survives only with xml:space.
void appendWriteTextTag(XMLTag* parent, const String* text) {
    const std::u16string_view view = text ? text->view() : std::u16string_view();
    XMLTag* t = XLSXHelper::AppendWriteTag(parent, u"t");
    if (!view.empty() && (isXLSXSpaceUnit(view.front()) || isXLSXSpaceUnit(view.back())))
        setWriteAttribute(t, u"xml:space", u"preserve");
    t->SetCText(xlsxStringText(view));
}

Ref<String> xlsxNumberText(double value) {
    std::u16string text;
    if (!RirizoReruzu::AppendShortestDoubleString(text, value)) return nullptr;
    return String::create(std::move(text));
}

// The error texts a file knows; the engine's own errors (circular references, bad arguments,
// bad dates, general errors) have none and are written as #VALUE!.
const char16_t* xlsxErrorText(int32_t code) {
    switch (code) {
        case ErrorNull: return u"#NULL!";
        case ErrorDivZero: return u"#DIV/0!";
        case ErrorValue: return u"#VALUE!";
        case ErrorRef: return u"#REF!";
        case ErrorName: return u"#NAME?";
        case ErrorNum: return u"#NUM!";
        case ErrorNA:
        case ErrorGettingData: return u"#N/A";
        default: return u"#VALUE!";
    }
}

// The code of an error text a file knows; #VALUE! (3) for any other.
int32_t xlsxErrorCodeOfText(const String* text) {
    for (int32_t code = ErrorNull; text && code <= ErrorNA; ++code)
        if (text->view() == xlsxErrorText(code)) return code;
    return ErrorValue;
}

void writeXLSXErrorCell(XMLTag* cellTag, const char16_t* text) {
    setWriteAttribute(cellTag, u"t", u"e");
    appendWriteLiteralTag(cellTag, u"v", text);
}

// A number, or #NUM! for what no file can hold as a number.
void writeXLSXNumberCell(XMLTag* cellTag, double value) {
    Ref<String> text = xlsxNumberText(value);
    if (!text) return writeXLSXErrorCell(cellTag, u"#NUM!");
    appendWriteTag(cellTag, u"v", std::move(text));
}

void writeXLSXFormulaCell(Cell* cell, XMLTag* cellTag) {
    Ref<CalculatedCell> node = cell->GetFormulaNode();
    if (!node) return;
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
            number = WorkbookHelper::GetCellNumberValue(cell, kWriteNoIndex, kWriteNoIndex, &error);
            break;
        case CalculatedCell::NodeEqual:
        case CalculatedCell::NodeNotEqual:
        case CalculatedCell::NodeLess:
        case CalculatedCell::NodeGreater:
        case CalculatedCell::NodeGreaterEqual:
        case CalculatedCell::NodeLessEqual:
            result = Result::Logical;
            logical = WorkbookHelper::GetCellLogicalValue(cell, kWriteNoIndex, kWriteNoIndex, &error);
            break;
        // A constant may be a text or a logical as much as a number.
        case CalculatedCell::NodeConstant:
        case CalculatedCell::NodeReference:
        case CalculatedCell::NodeFunction:
        case CalculatedCell::NodeConcatenate:
        case CalculatedCell::NodeRange:
        case CalculatedCell::NodeArray: {
            const int32_t baseType = cell->GetBaseType(stack.get(), &error);
            if (error.HasError()) break;
            if (baseType == CellTypeLogical) {
                result = Result::Logical;
                logical = WorkbookHelper::GetCellLogicalValue(cell, kWriteNoIndex, kWriteNoIndex, &error);
            } else if (baseType == CellTypeNumber || baseType == CellTypeDateTime || baseType == CellTypeEmpty) {
                // A reference to an empty cell is 0 wherever it is used.
                result = Result::Number;
                number = WorkbookHelper::GetCellNumberValue(cell, kWriteNoIndex, kWriteNoIndex, &error);
            } else if (baseType == CellTypeError) {
                // An error value the formula hands on (=#N/A, a reference to an error) is its own.
                Ref<String> shown = WorkbookHelper::GetCellValue(cell, kWriteNoIndex, kWriteNoIndex, nullptr, &error);
                error.SetErrorType(xlsxErrorCodeOfText(shown.get()));
            } else {
                result = Result::Text;
                text = WorkbookHelper::GetCellValue(cell, kWriteNoIndex, kWriteNoIndex, nullptr, &error);
            }
            break;
        }
        default: break;
    }
    if (error.HasError()) {
        setWriteAttribute(cellTag, u"t", u"e");
    } else if (result == Result::Logical) {
        setWriteAttribute(cellTag, u"t", u"b");
    } else if (result == Result::Text) {
        setWriteAttribute(cellTag, u"t", u"str");
    } else if (result == Result::Number && !std::isfinite(number)) {
        setWriteAttribute(cellTag, u"t", u"e");
        error.SetInvalidNumber();
    }
    appendWriteTag(cellTag, u"f", formula ? xlsxStringText(formula->view()) : String::literal(u""));
    Ref<String> value;
    if (error.HasError()) value = xlsxWriteLiteral(xlsxErrorText(error.GetErrorType()));
    else if (result == Result::Number) value = xlsxNumberText(number);
    else if (result == Result::Logical) value = xlsxWriteLiteral(logical ? u"1" : u"0");
    else if (result == Result::Text) value = xlsxStringText(text ? text->view() : std::u16string_view());
    // A formula of a kind that has no value gets none, rather than an empty one a reader takes for 0.
    if (value) appendWriteTag(cellTag, u"v", std::move(value));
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

template <typename Visit>
void forEachWrittenCell(MutableArray* list, Visit visit) {
    if (!list) return;
    const uint32_t count = list->count();
    for (uint32_t c = 0; c < count; ++c) {
        if (Cell* cell = cast<Cell>(list->objectAtIndex(c))) visit(c, cell);
    }
}

// The reference text of a defined name: a reference carries its sheet, whichever sheet it
// stood on; any other value is its formula text.
Ref<String> xlsxDefinedNameText(CellBase* value) {
    FormulaFileSyntax::Scope scope;
    Ref<String> text = value->GetEditString(false);
    if (!text) return nullptr;
    auto* reference = cast<CellRefBase>(value);
    if (!reference) return text;
    Worksheet* referred = reference->GetRefWorksheet();
    Worksheet* parent = reference->GetParentWorksheet();
    // The edit text names the sheet only when it is not the one the value stands on.
    if (referred && referred != parent) return text;
    Worksheet* sheet = referred ? referred : parent;
    if (!sheet) return text;
    std::u16string full = CellRefBase::QuotedSheetName(sheet->GetName().get());
    full += u'!';
    full += text->view();
    return String::create(std::move(full));
}

// Defined names go between sheets and calcPr; names of the model are workbook-wide.
void writeXLSXDefinedNames(Workbook* workbook, XLSXWorkbook* xlsxWorkbook) {
    XMLTag* root = xlsxWorkbook->m_pWorkbookXML_ ? xlsxWorkbook->m_pWorkbookXML_->GetRootTag() : nullptr;
    if (!root || workbook->GetNamedValueCount() == 0) return;
    XMLTag* sheets = root->FindSubTag(xlsxWriteLiteral(u"sheets").get(), 0);
    const int32_t at = sheets ? root->GetSubTagIndex(sheets) + 1 : int32_t(root->GetSubTagCount());
    XMLTag* names = nullptr;
    for (uint32_t i = 0; i < workbook->GetNamedValueCount(); ++i) {
        NamedValue* named = workbook->GetNamedValue(i);
        if (!named || !named->GetName() || !named->GetValue()) continue;
        Ref<String> text = xlsxDefinedNameText(named->GetValue());
        if (!text) continue;
        if (!names) names = root->CreateSubTagEx(xlsxWriteLiteral(u"definedNames").get(), false, uint32_t(at));
        XMLTag* name = appendWriteTag(names, u"definedName", xlsxStringText(text->view()));
        Ref<MutableString> encoded = RirizoReruzu::XMLEncode(named->GetName(), true);
        setWriteAttribute(name, u"name", encoded);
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

void SetupXLSXWorkbookFromWorkbook(Workbook* workbook, XLSXWorkbook* xlsxWorkbook) {
    if (!workbook || !xlsxWorkbook) return;
    SetXLSXWorkbookDefaultFont(workbook, xlsxWorkbook);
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
                if (cell->GetCellType() != CellTypeText) return;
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

void SetupXLSXWorksheetFromWorksheet(Worksheet* worksheet, XLSXWorksheet* xlsxWorksheet) {
    if (!worksheet || !xlsxWorksheet || !xlsxWorksheet->m_pXMLWorksheetDocument_) return;
    XMLTag* root = xlsxWorksheet->m_pXMLWorksheetDocument_->GetRootTag();
    if (XMLTag* format = root ? root->FindSubTag(xlsxWriteLiteral(u"sheetFormatPr").get(), 0) : nullptr) {
        double points = 0.0;
        if (boundedXLSXWriteSize(worksheet->GetDefaultRowHeight() / kWriteHeightUnitsPerPoint, kWriteMaxRowHeight,
                                 &points))
            format->SetAttribute(xlsxWriteLiteral(u"defaultRowHeight").get(), xlsxWriteDecimal(uint64_t(points)).get());
    }
    AddWorksheetColumnInfo(xlsxWorksheet, worksheet);
    uint32_t leadingEmptyRows = 0;
    bool anyRow = false;
    MutableArray* rowDefaults = worksheet->GetRowDefaults_();
    forEachWrittenRow(worksheet, [&](uint32_t r, MutableArray* list) {
        if (!list) {
            if (!anyRow) ++leadingEmptyRows;
            return;
        }
        anyRow = true;
        XMLTag* rowTag = xlsxWorksheet->InsertRowOld(r);
        if (!rowTag) return;
        auto* rowFormat =
            rowDefaults && r < rowDefaults->count() ? cast<CellFormat>(rowDefaults->objectAtIndex(r)) : nullptr;
        if (rowFormat) {
            double points = 0.0;
            if (boundedXLSXWriteSize(rowFormat->GetHeight_() / kWriteHeightUnitsPerPoint, kWriteMaxRowHeight,
                                     &points)) {
                setWriteAttribute(rowTag, u"ht", xlsxTwoDecimalsText(points));
                setWriteAttribute(rowTag, u"customHeight", u"1");
            }
            const uint32_t xfIndex = xlsxXfIndexOfFormat(rowFormat);
            if (rowFormat->GetBackgroundColor_() != kWriteNoFill && xfIndex != kWriteNoIndex) {
                setWriteAttribute(rowTag, u"s", xlsxWriteDecimal(xfIndex));
                setWriteAttribute(rowTag, u"customFormat", u"1");
            }
        }
        forEachWrittenCell(list, [&](uint32_t c, Cell* cell) {
            SetupXLSXCellFromCell(cell, xlsxWorksheet->AppendCell(rowTag, r, c));
        });
    });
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
    CellFormat* format = cell->GetFormat();
    uint32_t xfIndex = xlsxXfIndexOfFormat(format);
    const int32_t type = cell->GetCellType();
    // Dates and percentages without an xf of their own take the template's.
    if (xfIndex == kWriteNoIndex) {
        if (type == CellTypeDateTime) xfIndex = 1;
        else if (type == CellTypeNumber && format && format->GetDisplayType() == CellFormat::DisplayTypePercentage)
            xfIndex = 2;
    }
    if (xfIndex != kWriteNoIndex) setWriteAttribute(cellTag, u"s", xlsxWriteDecimal(xfIndex));
    switch (type) {
        case CellTypeEmpty: break;
        case CellTypeText: {
            if (auto* entry = static_cast<XLSXStringTableEntry*>(cell->GetCookie_())) {
                setWriteAttribute(cellTag, u"t", u"s");
                appendWriteTag(cellTag, u"v", xlsxWriteDecimal(entry->m_uiIndex));
                break;
            }
            // A cell written without the workbook's string table holds its text itself.
            WorksheetError error;
            Ref<String> text = WorkbookHelper::GetCellValue(cell, kWriteNoIndex, kWriteNoIndex, nullptr, &error);
            setWriteAttribute(cellTag, u"t", u"inlineStr");
            appendWriteTextTag(appendWriteTag(cellTag, u"is"), text.get());
            break;
        }
        case CellTypeNumber:
        case CellTypeDateTime: writeXLSXNumberCell(cellTag, cell->GetNumber_()); break;
        case CellTypeLogical:
            setWriteAttribute(cellTag, u"t", u"b");
            appendWriteLiteralTag(cellTag, u"v", cell->GetNumber_() != 0.0 ? u"1" : u"0");
            break;
        case CellTypeError: {
            const double code = cell->GetNumber_();
            writeXLSXErrorCell(cellTag, xlsxErrorText(code >= 1 && code <= 8 ? int32_t(code) : 0));
            break;
        }
        case CellTypeFormula: writeXLSXFormulaCell(cell, cellTag); break;
        default: writeXLSXNumberCell(cellTag, cell->GetNumber_()); break;
    }
}

}  // namespace tsr::XLSXReaderWriter
