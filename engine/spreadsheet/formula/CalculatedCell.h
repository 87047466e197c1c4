#pragma once
// A formula node. A formula cell owns one node, the root of its formula; the node is an operator,
// a function call, or a leaf wrapping one value. Operands are cell values (constant cells,
// references, ranges, array constants, or formula cells for nested expressions), so the tree
// alternates node -> operand cell -> node ...
//
// The node caches nothing: every value request walks its operands again, and the operand values
// cache their own answers until the workbook clears the caches after an edit.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class Cell;
class CellBase;
class CellContext;
class CellFormat;
class CellRange;
class FunctionHandler;
class ShiftReferencesContext;
class WBReadContext;
class Worksheet;
class WorksheetError;

// What only some formula nodes carry, kept apart so that operators and leaves, most of a
// workbook's nodes, go without it: a function node's id, the sheet a leaf was tied to by a stream
// or a move, and the argument list, which this object is, as the function handlers take one.
class CalculatedCellExtra final : public MutableArray {
public:
    CalculatedCellExtra() = default;
    explicit CalculatedCellExtra(std::vector<Ref<Object>> arguments) : MutableArray(std::move(arguments)) {}

    WeakRef<Worksheet> m_pRefWorksheet_;
    int32_t m_eFunction = -1;
};

class CalculatedCell : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    // Node kinds. 6 and 13 are not kinds: 6 appears only in old streams.
    static constexpr int32_t NodeReference = 0;
    static constexpr int32_t NodeFunction = 1;
    static constexpr int32_t NodeAdd = 2;
    static constexpr int32_t NodeSubtract = 3;
    static constexpr int32_t NodeMultiply = 4;
    static constexpr int32_t NodeDivide = 5;
    static constexpr int32_t NodeOldRemainder = 6;
    static constexpr int32_t NodeEqual = 7;
    static constexpr int32_t NodeNotEqual = 8;
    static constexpr int32_t NodeLess = 9;
    static constexpr int32_t NodeGreater = 10;
    static constexpr int32_t NodeGreaterEqual = 11;
    static constexpr int32_t NodeLessEqual = 12;
    static constexpr int32_t NodePower = 14;
    static constexpr int32_t NodeConstant = 15;
    static constexpr int32_t NodeNegate = 16;
    static constexpr int32_t NodeUnaryPlus = 17;
    static constexpr int32_t NodeConcatenate = 18;
    static constexpr int32_t NodeRange = 19;
    static constexpr int32_t NodeArray = 20;
    // The operand divided by 100, written after it ("(1+10)%").
    static constexpr int32_t NodePercent = 21;
    // The area between two references, one of them made by a function (A1:OFFSET(A1,2,0)): what
    // the two span, found when the formula is evaluated. Two written cells make a range leaf.
    static constexpr int32_t NodeRangeOperator = 22;

    // The functions the node computes itself.
    static constexpr int32_t FunctionPI = 27;
    static constexpr int32_t FunctionSUMPRODUCT = 31;
    static constexpr int32_t FunctionT = 54;
    static constexpr int32_t FunctionVLOOKUP = 55;
    static constexpr int32_t FunctionHLOOKUP = 56;
    static constexpr int32_t FunctionFIND = 103;
    static constexpr int32_t FunctionSEARCH = 104;
    static bool IsBuiltInFunction(int32_t function);

    // How deeply a stream may nest formulas inside formulas before its reader refuses it.
    static constexpr uint32_t kMaxStreamNesting = 256;

    // CalculatedCell::init (worksheet): kind 0, no operands, function -1, no arguments.
    explicit CalculatedCell(Worksheet* worksheet);
    // A deep copy made for the worksheet: operands and arguments are copied for it.
    CalculatedCell(Worksheet* worksheet, CalculatedCell* source);
    // Releases the operands without recursing once per level, so any depth of tree can go.
    ~CalculatedCell() override;

    static Ref<CalculatedCell> calculatedCell(Worksheet* worksheet) { return make<CalculatedCell>(worksheet); }
    static Ref<CalculatedCell> clone(Worksheet* worksheet, CalculatedCell* source);
    // Appends a copy for the worksheet of every source entry (the null marker stays null).
    static void CloneCellBaseArray(MutableArray* destination, const Array* source, Worksheet* worksheet);

    // --- setters: each takes over the caller's reference to what it stores -------------------------
    void SetReference(Ref<CellBase> value);
    void SetRange(Ref<CellBase> value);
    void SetArray(Ref<CellBase> value);
    void SetConstant(Ref<CellBase> value);
    void SetEquationValue(Ref<CellBase> left, int32_t kind, Ref<CellBase> right);
    void SetUnaryEquationValue(int32_t kind, Ref<CellBase> operand);
    // The node takes its own reference to each argument; a null list appends nothing, a null
    // entry (the null marker) stands for an omitted argument.
    void SetFunctionValue(int32_t function, const Array* arguments);
    // The same, taking over the caller's list as the node's own.
    void SetFunctionValue(int32_t function, std::vector<Ref<Object>> arguments);

    // --- accessors ---------------------------------------------------------------------------------
    int32_t GetType() const { return m_eType; }
    int32_t GetFunction() const { return m_pExtra ? m_pExtra->m_eFunction : -1; }
    CellBase* GetLHS() const { return m_pLHS.get(); }
    CellBase* GetRHS() const { return m_pRHS.get(); }
    // The written arguments; entries are the null marker where an argument was omitted. Only
    // function nodes have arguments, so the list is made on first use.
    MutableArray* GetArgs_() const;
    // The argument at index, null for an omitted one or an index past the end.
    CellBase* GetArgument(uint32_t index) const;
    uint32_t GetArgumentCount() const { return m_pExtra ? m_pExtra->count() : 0; }
    Worksheet* GetParentWorksheet() const;
    Worksheet* GetRefWorksheet_() const;
    void SetRefWorksheet_(Worksheet* worksheet);

    // --- texts -------------------------------------------------------------------------------------
    // Raises "Error" for a kind that is not an operator.
    static Ref<String> GetOperatorString(int32_t kind);
    // Raises "Error" for an id with neither a built-in name nor a handler.
    static Ref<String> GetFunctionString(int32_t function);
    Ref<String> GetEditString(bool withEquals);

    // --- maintenance -------------------------------------------------------------------------------
    void ShiftReferences(ShiftReferencesContext* shift);
    void ShiftFunctionReferences(ShiftReferencesContext* shift);
    void InvalidateReferenceToWorksheet(Worksheet* worksheet);
    void ClearCache();

    // --- stream record -----------------------------------------------------------------------------
    bool WriteToStream_(BaseBinaryOutputStream* stream);
    bool ReadFromStream_(BaseBinaryInputStream* stream, WBReadContext* context);
    void PostProcessReadEquationFromStream(WBReadContext* context);
    void PostProcessReadFunctionFromStream(WBReadContext* context);

    // --- evaluation --------------------------------------------------------------------------------
    Ref<String> GetValue(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    double GetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                          WorksheetError* error);
    Ref<Date> GetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    bool GetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    int32_t GetBaseType(MutableArray* stack, WorksheetError* error);

    // Renderings of the node's typed value as text; a 0 in a type argument means the format's own.
    Ref<String> GetNumberValueAsText(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                     bool textIsInvalid, WorksheetError* error, int32_t displayType,
                                     int32_t dateFormatType, int32_t timeFormatType);
    Ref<String> GetDateTimeValueAsText(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                       WorksheetError* error, int32_t displayType, int32_t dateFormatType,
                                       int32_t timeFormatType);
    Ref<String> GetLogicalValueAsText(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                      WorksheetError* error);
    Ref<String> GetAddValue(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                            WorksheetError* error);
    Ref<String> GetSubtractValue(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error);
    bool GetComparisonLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);

    // --- function nodes: the function call side, defined with the function handlers ----------------
    int32_t GetFunctionBaseType(MutableArray* stack, CellContext* context, WorksheetError* error);
    Ref<String> GetFunctionTextValue(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                     WorksheetError* error);
    double GetFunctionNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                  WorksheetError* error);
    Ref<Date> GetFunctionDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    bool GetFunctionLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    double IterateNumberFunctionArgs(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                     FunctionHandler* handler, WorksheetError* error);
    Ref<String> IterateStringFunctionArgs(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                          FunctionHandler* handler, WorksheetError* error);
    Ref<Date> IterateDateFunctionArgs(MutableArray* stack, uint32_t row, uint32_t column, FunctionHandler* handler,
                                      WorksheetError* error);
    bool IterateLogicalFunctionArgs(MutableArray* stack, uint32_t row, uint32_t column, FunctionHandler* handler,
                                    WorksheetError* error);
    bool GetArgumentCells(MutableArray* destination, WorksheetError* error);
    // The arguments as a function reads them, for the formula at (row, column): the written ones,
    // each that yields a reference (INDIRECT, OFFSET, a range operator) replaced by the reference it
    // makes, so that every function that takes a range takes the one such a call names
    // (VLOOKUP(5,OFFSET(A1,0,0,9,2),2) as VLOOKUP(5,A1:B9,2)), and each call of a function whose
    // value is an array (MMULT, TRANSPOSE ...) by that array. A call that makes neither stays as
    // written: read as a value it is its error, which IFERROR takes as any other. The node's own
    // list when there is none.
    Ref<Array> GetCallArguments(MutableArray* stack, uint32_t row, uint32_t column);
    // Whether the formula being evaluated on this thread is an array formula: its functions read
    // an argument that is an operator over ranges element by element. Each formula cell's
    // evaluation sets it for itself (FormulaEvaluation), so a cell an array formula refers to is
    // evaluated as the plain formula it is.
    static bool EvaluatesArrayFormula();
    class ArrayFormulaScope {
    public:
        explicit ArrayFormulaScope(bool arrayFormula);
        ~ArrayFormulaScope();
        ArrayFormulaScope(const ArrayFormulaScope&) = delete;
        ArrayFormulaScope& operator=(const ArrayFormulaScope&) = delete;

    private:
        bool m_bPrevious;
    };
    // The registered name of a function that has a handler, or null when no handler has that id.
    static Ref<String> FindHandlerFunctionName(int32_t function);

    // A range operator's value as a reference or range leaf over the area its sides span (its
    // request answered by that leaf); null, the holder set, when they span none.
    Ref<CalculatedCell> GetRangeOperatorLeaf(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);

    // --- the functions the node computes itself (CalculatedCell_Functions.cpp) ---------------------
    double CalculateSumProduct(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    Ref<String> GetTextValueAsText(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                   WorksheetError* error);
    // The cell VLOOKUP / HLOOKUP finds, null when there is none or the lookup fails.
    Ref<Cell> GetVLookupValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    Ref<Cell> GetHLookupValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    // The row (column) of the key that matches; "#N/A" when none does.
    uint32_t GetVLookupRow(CellBase* lookup, CellRange* table, bool sorted, MutableArray* stack, uint32_t row,
                           uint32_t column, WorksheetError* error);
    uint32_t GetHLookupCol(CellBase* lookup, CellRange* table, bool sorted, MutableArray* stack, uint32_t row,
                           uint32_t column, WorksheetError* error);
    Ref<String> GetVLookupValueAsText(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                      WorksheetError* error);
    Ref<String> GetHLookupValueAsText(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                      WorksheetError* error);
    double GetVLookupValueAsNumber(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    double GetHLookupValueAsNumber(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    Ref<Date> GetVLookupValueAsDate(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    Ref<Date> GetHLookupValueAsDate(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    bool GetVLookupValueAsLogical(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    bool GetHLookupValueAsLogical(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    int32_t GetVLookupBaseType(MutableArray* stack, CellContext* context, WorksheetError* error);
    int32_t GetHLookupBaseType(MutableArray* stack, CellContext* context, WorksheetError* error);
    double DoGetSearchValueAsNumber(bool caseSensitive, MutableArray* stack, uint32_t row, uint32_t column,
                                    WorksheetError* error);
    double GetFindValueAsNumber(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);
    double GetSearchValueAsNumber(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error);

private:
    // Raises the exception named "Error" with the reason "Error".
    [[noreturn]] static void RaiseError();
    // The operator's text; RaiseError for a kind that has none.
    static std::u16string_view OperatorTextOrRaise(int32_t kind);
    static bool IsBinaryKind(int32_t kind);
    static bool IsUnaryKind(int32_t kind) { return kind == NodeNegate || kind == NodeUnaryPlus || kind == NodePercent; }
    // Copies the source's kind, links and function, and copies of its operands and arguments.
    void CopyFrom(CalculatedCell* source, Worksheet* worksheet);

    // Made on first use of the arguments, the function id or the referred sheet.
    CalculatedCellExtra& Extra() const;
    void SetFunctionId(int32_t function) { Extra().m_eFunction = function; }

    // First: it fills the word in which the object's count ends.
    int32_t m_eType = NodeReference;
    // Not owned: the sheet is held weakly so that a node outliving its sheet never dangles.
    WeakRef<Worksheet> m_pParentWorksheet;
    Ref<CellBase> m_pLHS;
    Ref<CellBase> m_pRHS;
    mutable Ref<CalculatedCellExtra> m_pExtra;
};

}  // namespace tsr
