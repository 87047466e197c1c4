// Formula token arrays (reverse Polish) into the model's formula trees. Every token becomes model
// objects on an operand stack at once; the bottom entry, when the tokens end, is the formula.
//
// The model holds a formula exactly or not at all: whatever it has no form for (intersections,
// unions, data tables, other workbooks, sheet spans, unknown functions, names that are not plain
// references) makes the whole formula undecodable, and the cell keeps the result the file cached.
// Every read stays inside the token array; a malformed array is undecodable, never a crash.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/formats/xls/PtgMemArea.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSRichStringHeader.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellArray.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "engine/spreadsheet/grammar/DefinedNameCell.h"
#include "platform/foundation/Null.h"

namespace tsr {
namespace XLSReaderWriter {

namespace {

// Raised inside the decoder for a token array the model cannot hold; never leaves this file.
struct Undecodable {};

// How deeply defined names and shared formulas may refer to further names while being decoded.
constexpr int32_t kMaxNesting = 8;
// How deeply operators and calls may nest in one formula.
constexpr uint32_t kMaxFormulaDepth = 256;

constexpr uint16_t kAddInSupBookMarker = 0x3A01;

// A formula's operand stack, made with room for the few entries a formula needs.
Ref<MutableArray> NewStack() {
    Ref<MutableArray> stack = MutableArray::create();
    stack->mutableObjects().reserve(8);
    return stack;
}

// Lists a decode needs only while it runs, kept per thread for the next formula: a sheet holds
// tens of thousands of formulas, and each would otherwise make and drop lists of its own. Decodes
// nest (shared formulas, defined names), so each takes its own list from the pool.
template <class T>
class ScratchPool {
public:
    static T Take() {
        std::vector<T>& pool = Pool();
        if (pool.empty()) return T();
        T item = std::move(pool.back());
        pool.pop_back();
        return item;
    }
    static void Give(T item) {
        std::vector<T>& pool = Pool();
        if (pool.size() < kKept) pool.push_back(std::move(item));
    }

private:
    static constexpr size_t kKept = 2 * 8 + 2;  // enough for the deepest nesting of decodes
    static std::vector<T>& Pool() {
        thread_local std::vector<T> pool;
        return pool;
    }
};

// An operand stack or extra-data list from the pool, emptied when given back.
class ScratchArray {
public:
    ScratchArray() : m_array(ScratchPool<Ref<MutableArray>>::Take()) {
        if (!m_array) m_array = NewStack();
    }
    ~ScratchArray() {
        // Emptied first: the entries may be whole formula trees, released here, not when the
        // thread ends.
        m_array->removeAllObjects();
        ScratchPool<Ref<MutableArray>>::Give(std::move(m_array));
    }
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;
    MutableArray* get() const { return m_array.get(); }
    MutableArray* operator->() const { return m_array.get(); }

private:
    Ref<MutableArray> m_array;
};

// The token array as the decoder reads it, at a position the decoder keeps: a read past the end makes
// the formula undecodable. Byte and Word are read for every token: inline, through Need.
class TokenReader {
public:
    TokenReader(const uint8_t* bytes, uint32_t end) : m_tokens(bytes, end) {}

    uint8_t Byte(uint32_t& position) const {
        Need(position, 1);
        return m_tokens.ByteAt(position++);
    }
    uint16_t Word(uint32_t& position) const {
        Need(position, 2);
        const uint16_t value = m_tokens.WordAt(position);
        position += 2;
        return value;
    }
    uint32_t DWord(uint32_t& position) const {
        Need(position, 4);
        const uint32_t value = m_tokens.DWordAt(position);
        position += 4;
        return value;
    }
    double Double(uint32_t& position) const {
        Need(position, 8);
        const double value = m_tokens.DoubleAt(position);
        position += 8;
        return value;
    }
    void Skip(uint32_t& position, uint64_t count) const {
        Need(position, count);
        position += static_cast<uint32_t>(count);
    }
    uint32_t End() const { return m_tokens.GetLength(); }
    void Need(uint32_t position, uint64_t count) const {
        if (!m_tokens.HasAt(position, count)) throw Undecodable{};
    }
    // count characters: 8-bit, or laid out as the file's unicode strings are, after an option byte
    // and the fields it calls for; the runs and the phonetic block after them are passed over.
    Ref<String> Characters(uint32_t& position, uint32_t count, bool withOptions) const {
        const uint8_t options = withOptions ? Byte(position) : 0;
        const XLSRichStringHeader header = XLSRichStringHeader::ReadFieldsAt(m_tokens, position, count, options);
        Skip(position, XLSRichStringHeader::FieldsLength(options));
        LittleEndianReader characters(m_tokens.GetBytes(), m_tokens.GetLength(), position);
        std::u16string text;
        if (!characters.ReadCharacters(count, header.IsWide(), &text)) throw Undecodable{};
        position = characters.GetPosition();
        Skip(position, header.TrailerLength());
        return String::create(std::move(text));
    }

private:
    LittleEndianReader m_tokens;
};

class FormulaDecoder {
public:
    FormulaDecoder(XLSInfo* context, Worksheet* worksheet, const uint8_t* bytes, uint32_t end, uint16_t baseRow,
                   uint16_t baseColumn, MutableArray* extra, MutableArray* stack, int32_t nesting)
        : m_context(context),
          m_worksheet(worksheet),
          m_reader(bytes, end),
          m_bytes(bytes),
          m_baseRow(baseRow),
          m_baseColumn(baseColumn),
          m_extra(extra),
          m_stack(stack),
          m_base(stack->count()),
          m_slots(ScratchPool<std::vector<Slot>>::Take()),
          m_nesting(nesting),
          m_sheetBiffVersion(context ? context->GetCurrentWorksheetBiffVersion() : kXLSBiff8Version),
          m_biff5(context && context->GetBiffVersion() < kXLSBiff8Version) {
        m_slots.reserve(16);
    }
    ~FormulaDecoder() {
        m_slots.clear();
        ScratchPool<std::vector<Slot>>::Give(std::move(m_slots));
    }
    FormulaDecoder(const FormulaDecoder&) = delete;
    FormulaDecoder& operator=(const FormulaDecoder&) = delete;

    // Decodes the tokens up to the end; the stack holds the result.
    void ParseTokens(uint32_t& position, uint32_t end) {
        while (position < end) ParsePTG(position);
        if (position != end) throw Undecodable{};
        // A name's text is an operand only as the first argument of a call by name.
        if (m_pendingNames != 0) throw Undecodable{};
    }

    // One token; the result is its operand size.
    uint32_t ParsePTG(uint32_t& position) {
        const uint32_t start = position;
        const uint8_t token = m_reader.Byte(position);
        switch (token) {
            case 0x01: HandlePTGExpToken(position); break;
            case 0x03: HandlePTGBinaryOperator(CalculatedCell::NodeAdd); break;
            case 0x04: HandlePTGBinaryOperator(CalculatedCell::NodeSubtract); break;
            case 0x05: HandlePTGBinaryOperator(CalculatedCell::NodeMultiply); break;
            case 0x06: HandlePTGBinaryOperator(CalculatedCell::NodeDivide); break;
            case 0x07: HandlePTGBinaryOperator(CalculatedCell::NodePower); break;
            case 0x08: HandlePTGBinaryOperator(CalculatedCell::NodeConcatenate); break;
            case 0x09: HandlePTGBinaryOperator(CalculatedCell::NodeLess); break;
            case 0x0A: HandlePTGBinaryOperator(CalculatedCell::NodeLessEqual); break;
            case 0x0B: HandlePTGBinaryOperator(CalculatedCell::NodeEqual); break;
            case 0x0C: HandlePTGBinaryOperator(CalculatedCell::NodeGreaterEqual); break;
            case 0x0D: HandlePTGBinaryOperator(CalculatedCell::NodeGreater); break;
            case 0x0E: HandlePTGBinaryOperator(CalculatedCell::NodeNotEqual); break;
            case 0x11: HandlePTGRangeOperator(); break;
            case 0x12: ConvertTopOfStackToUnaryOp(CalculatedCell::NodeUnaryPlus); break;
            case 0x13: ConvertTopOfStackToUnaryOp(CalculatedCell::NodeNegate); break;
            case 0x14: ConvertTopOfStackToPercentage(); break;
            case 0x15: HandlePTGParen(); break;
            case 0x16: Push(Null::null(), EntryMissing); break;
            case 0x17: HandlePTGStr(position); break;
            case 0x19: HandlePTGAttr(position); break;
            case 0x1C: AddErrorValueToStack(ErrorCodeFromXLSError(m_reader.Byte(position))); break;
            case 0x1D: HandlePTGBool(position); break;
            case 0x1E: PushNumber(m_reader.Word(position)); break;
            case 0x1F: PushNumber(m_reader.Double(position)); break;
            default: ParseClassedPTG(token, position); break;
        }
        return position - start - 1;
    }

    // The versions of the workbook and of the sheet the formula was read in, for a formula
    // decoded after its read, without the reader's context.
    void SetBiffVersions(bool biff5, uint16_t sheetVersion) {
        m_biff5 = biff5;
        m_sheetBiffVersion = sheetVersion;
    }
    // Whether a token was resolved through what the reader holds only while it reads (the shared
    // formulas of the sheet, the sheet list, the defined names): such a formula is decoded now or
    // never. Without a context such a token is undecodable.
    bool UsedReadState() const { return m_usedReadState; }
    // Whether the formula calls a function that nothing computes (every call of it shows "#NAME?").
    bool CallsUnimplementedFunction() const { return m_callsUnimplemented; }

    // The cell the formula is read for: the cell a PtgExp token resolves its shared formula against.
    void SetCell(uint16_t row, uint16_t column) {
        m_hasCellPosition = true;
        m_cellRow = row;
        m_cellColumn = column;
    }

private:
    bool IsBiff5() const { return m_biff5; }
    // Marks the formula as one that needs the reader's tables, which a decoder without the
    // reader's context does not have.
    void UseReadState() {
        m_usedReadState = true;
        if (!m_context) throw Undecodable{};
    }

    // Tokens 0x20-0x7F come in three classes (reference, value, array) decoded alike.
    void ParseClassedPTG(uint8_t token, uint32_t& position) {
        if (token < 0x20 || token > 0x7F) throw Undecodable{};  // PtgTbl, PtgIsect, PtgUnion, extended tokens...
        switch (token & 0x1F) {
            case 0x00: HandlePTGArray(position); break;
            case 0x01: HandlePTGFunc(position); break;
            case 0x02: HandlePTGFuncVar(position); break;
            case 0x03: HandlePTGName(position); break;
            case 0x04: HandlePTGRef(position, false); break;
            case 0x05: HandlePTGArea(position, false); break;
            case 0x06: HandlePTGMemArea(position, token); break;
            // The memory tokens only say what their sub-expression came to when the file was
            // saved; the sub-expression's tokens follow and are decoded as they stand.
            case 0x07:  // PtgMemErr
            case 0x08:  // PtgMemNoMem
                m_reader.Skip(position, 6);
                break;
            case 0x09:  // PtgMemFunc
            case 0x0E:  // PtgMemAreaN
            case 0x0F:  // PtgMemNoMemN
                m_reader.Skip(position, 2);
                break;
            case 0x0A: HandlePTGRefErr(position); break;
            case 0x0B: HandlePTGAreaErr(position); break;
            case 0x0C: HandlePTGRef(position, true); break;
            case 0x0D: HandlePTGArea(position, true); break;
            case 0x19: HandlePTGNameX(position); break;
            case 0x1A: HandlePTGRef3d(position); break;
            case 0x1B: HandlePTGArea3d(position); break;
            case 0x1C:
            case 0x1D: HandlePTGErr3d(position, (token & 0x1F) == 0x1D); break;
            default: throw Undecodable{};
        }
    }

    // --- the stack ---------------------------------------------------------------------------------

    // What the decoder knows of each stack entry it pushed: whether it is a value or the missing
    // argument marker, and how deeply operators and calls nest in it (0 for a leaf). Entries the
    // caller's stack held before are unknown and looked at the slow way.
    enum EntryKind : uint8_t { EntryUnknown, EntryValue, EntryMissing };
    struct Slot {
        uint32_t depth = 0;
        EntryKind kind = EntryUnknown;
    };

    void Push(Ref<Object> entry, EntryKind kind = EntryValue, uint32_t depth = 0) {
        m_stack->addObject(std::move(entry));
        m_slots.push_back({depth, kind});
    }
    Slot SlotAt(uint32_t index) const { return index >= m_base ? m_slots[index - m_base] : Slot{}; }
    // The stack was cut back to count entries.
    void CutSlots(uint32_t count) {
        if (count <= m_base) {
            m_base = count;
            m_slots.clear();
        } else {
            m_slots.resize(count - m_base);
        }
    }
    void RemoveEntry(uint32_t index) {
        m_stack->removeObjectAtIndex(index);
        if (index >= m_base) m_slots.erase(m_slots.begin() + (index - m_base));
        else --m_base;
    }
    static CellBase* AsValue(Object* entry, EntryKind kind) {
        switch (kind) {
            case EntryValue: return static_cast<CellBase*>(entry);
            case EntryMissing: return nullptr;
            default: return cast<CellBase>(entry);
        }
    }

    // An operand of an operator: a missing argument is no operand, and the text of a name that
    // is not a reference has no value.
    Ref<CellBase> PopOperand(uint32_t* depth) {
        if (m_stack->empty()) throw Undecodable{};
        const uint32_t index = m_stack->count() - 1;
        const Slot slot = SlotAt(index);
        std::vector<Ref<Object>>& entries = m_stack->mutableObjects();
        CellBase* operand = AsValue(entries.back().get(), slot.kind);
        if (operand == nullptr || IsName(operand)) throw Undecodable{};
        Ref<CellBase> result = Ref<CellBase>::adopt(operand);
        (void)entries.back().detach();
        entries.pop_back();
        CutSlots(index);
        *depth = slot.depth;
        return result;
    }
    void ForgetName(const Object* entry) {
        for (auto it = m_names.begin(); it != m_names.end(); ++it) {
            if (*it != entry) continue;
            m_names.erase(it);
            --m_pendingNames;
            return;
        }
    }

    // Nesting of a node over operands of the given depths: a formula nested deeper than any
    // program writes is a hostile one, which would only exhaust the stack of whoever walks the
    // tree later.
    static uint32_t NodeDepth(uint32_t deepestOperand) {
        const uint32_t depth = deepestOperand + 1;
        if (depth > kMaxFormulaDepth) throw Undecodable{};
        return depth;
    }
    void PushNode(Ref<Cell> node, uint32_t depth) { Push(std::move(node), EntryValue, depth); }

    Ref<Cell> NewCell() { return Cell::cell(m_worksheet); }
    Ref<Cell> NewNumber(double value, int32_t displayType = 0) {
        Ref<Cell> cell = NewCell();
        cell->SetNumericValue(value, CellBase::CellTypeNumber, displayType);
        return cell;
    }
    Ref<Cell> NewText(Ref<String> text) {
        Ref<Cell> cell = NewCell();
        cell->SetType(CellBase::CellTypeText);
        cell->SetValueText_(std::move(text));
        return cell;
    }
    void PushNumber(double value) { Push(NewNumber(value)); }

    void AddErrorValueToStack(int32_t code) {
        Ref<Cell> cell = NewCell();
        cell->SetNumericValue(code, CellBase::CellTypeError, 0);
        Push(std::move(cell));
    }

    // --- operators ---------------------------------------------------------------------------------

    void HandlePTGBinaryOperator(int32_t kind) {
        uint32_t rightDepth = 0;
        uint32_t leftDepth = 0;
        Ref<CellBase> right = PopOperand(&rightDepth);
        Ref<CellBase> left = PopOperand(&leftDepth);
        const uint32_t depth = NodeDepth(std::max(leftDepth, rightDepth));
        Ref<Cell> node = NewCell();
        node->SetEquationValue(std::move(left), kind, std::move(right));
        PushNode(std::move(node), depth);
    }

    void ConvertTopOfStackToUnaryOp(int32_t kind) {
        uint32_t operandDepth = 0;
        Ref<CellBase> operand = PopOperand(&operandDepth);
        const uint32_t depth = NodeDepth(operandDepth);
        Ref<Cell> node = NewCell();
        node->SetUnaryEquationValue(kind, std::move(operand));
        PushNode(std::move(node), depth);
    }

    // A number folds into its hundredth (shown as a percentage, so that it is written back with
    // the sign); anything else becomes a percent node, which keeps following its operand and reads
    // back as it was written.
    void ConvertTopOfStackToPercentage() {
        uint32_t operandDepth = 0;
        Ref<CellBase> operand = PopOperand(&operandDepth);
        if (auto* cell = cast<Cell>(operand.get())) {
            const int32_t type = cell->GetCellType();
            if (type == CellBase::CellTypeNumber || type == CellBase::CellTypeLogical) {
                Push(NewNumber(cell->GetNumber_() / 100.0, CellFormat::DisplayTypePercentage));
                return;
            }
        }
        const uint32_t depth = NodeDepth(operandDepth);
        Ref<Cell> node = NewCell();
        node->SetUnaryEquationValue(CalculatedCell::NodePercent, std::move(operand));
        PushNode(std::move(node), depth);
    }

    void HandlePTGParen() {
        if (m_stack->empty()) throw Undecodable{};
        const uint32_t index = m_stack->count() - 1;
        CellBase* top = AsValue(m_stack->objectAtIndex(index), SlotAt(index).kind);
        if (top == nullptr) throw Undecodable{};
        top->SetBracketed(true);
    }

    // Two single references make one range; anything else (a range of ranges, corners on different
    // sheets) has no model form.
    // Two cells make a range; a side that is a formula (A1:OFFSET(A1,2,0)) makes a range operator,
    // whose area is known when it is evaluated.
    void HandlePTGRangeOperator() {
        uint32_t rightDepth = 0;
        uint32_t leftDepth = 0;
        Ref<CellBase> second = PopOperand(&rightDepth);
        Ref<CellBase> first = PopOperand(&leftDepth);
        auto* a = cast<CellReference>(first.get());
        auto* b = cast<CellReference>(second.get());
        if (a == nullptr || b == nullptr) {
            const auto isFormula = [](CellBase* side) {
                auto* cell = cast<Cell>(side);
                return cell && cell->GetCellType() == CellBase::CellTypeFormula;
            };
            if (!(a || isFormula(first.get())) || !(b || isFormula(second.get()))) throw Undecodable{};
            const uint32_t depth = NodeDepth(std::max(leftDepth, rightDepth));
            Ref<Cell> node = NewCell();
            node->SetEquationValue(std::move(first), CalculatedCell::NodeRangeOperator, std::move(second));
            PushNode(std::move(node), depth);
            return;
        }
        if (!a->GetValid() || !b->GetValid()) throw Undecodable{};
        if (a->GetRefWorksheet() != b->GetRefWorksheet()) throw Undecodable{};
        Push(CellRange::cellRange(m_worksheet, a->GetRefWorksheet(), a->GetCol(), a->GetRow(), b->GetCol(), b->GetRow(),
                                  a->GetColFixed(), a->GetRowFixed(), b->GetColFixed(), b->GetRowFixed()));
    }

    // --- constants ---------------------------------------------------------------------------------

    void HandlePTGStr(uint32_t& position) {
        const uint8_t count = m_reader.Byte(position);
        const bool withOptions = m_sheetBiffVersion >= kXLSBiff8Version;
        Push(NewText(m_reader.Characters(position, count, withOptions)));
    }

    void HandlePTGBool(uint32_t& position) {
        Ref<Cell> cell = NewCell();
        cell->SetNumericValue(m_reader.Byte(position) != 0 ? 1.0 : 0.0, CellBase::CellTypeLogical, 0);
        Push(std::move(cell));
    }

    void HandlePTGArray(uint32_t& position) {
        m_reader.Skip(position, 7);
        // Without extra data (a shared formula) the values are unknown.
        if (m_extra == nullptr) throw Undecodable{};
        Ref<CellArray> array = CellArray::cellArray(m_worksheet, MutableArray::create());
        m_extra->addObject(array);
        Push(std::move(array));
    }

    void HandlePTGMemArea(uint32_t& position, uint8_t token) {
        Ref<PtgMemArea> area = make<PtgMemArea>(token);
        if (!area->ReadBody(m_bytes, m_reader.End(), position)) throw Undecodable{};
        if (m_extra == nullptr) throw Undecodable{};
        m_extra->addObject(area);
    }

    // --- attributes and calls ----------------------------------------------------------------------

    void HandlePTGAttr(uint32_t& position) {
        const uint8_t attribute = m_reader.Byte(position);
        const uint16_t data = m_reader.Word(position);
        if ((attribute & 0x04) != 0) {
            // CHOOSE: a jump table of data + 1 offsets follows.
            m_reader.Skip(position, 2u * (static_cast<uint32_t>(data) + 1));
        } else if ((attribute & 0x10) != 0) {
            AddFunctionToStack(0, 1);
        }
    }

    void HandlePTGFunc(uint32_t& position) {
        const uint16_t number = m_reader.Word(position);
        int32_t count = 0;
        const int32_t function = GetFunctionFromExcelFunction(number, &count, nullptr);
        if (function < 0) throw Undecodable{};
        AddFunctionToStack(function, static_cast<uint32_t>(count));
    }

    void HandlePTGFuncVar(uint32_t& position) {
        const uint32_t count = m_reader.Byte(position) & 0x7F;
        const uint16_t field = m_reader.Word(position);
        // Bit 15 marks a macro command, which worksheet formulas cannot call.
        if ((field & 0x8000) != 0) throw Undecodable{};
        bool named = false;
        int32_t function = GetFunctionFromExcelFunction(field, nullptr, &named);
        if (function >= 0) {
            AddFunctionToStack(function, count);
            return;
        }
        if (!named || count == 0 || m_stack->count() < count) throw Undecodable{};
        // A call by name: the first argument is the name, from a PtgName or PtgNameX token.
        const uint32_t nameIndex = m_stack->count() - count;
        auto* name = cast<Cell>(m_stack->objectAtIndex(nameIndex));
        if (name == nullptr || !IsName(name)) throw Undecodable{};
        function = LookupNamedFunction(name->GetValueText_());
        if (function < 0) throw Undecodable{};
        ForgetName(name);
        AddFunctionToStack(function, count - 1);
        RemoveEntry(nameIndex);
    }

    bool IsName(const Object* entry) const {
        for (const Object* name : m_names)
            if (name == entry) return true;
        return false;
    }

    void AddFunctionToStack(int32_t function, uint32_t count) {
        if (m_stack->count() < count) throw Undecodable{};
        const uint32_t first = m_stack->count() - count;
        std::vector<Ref<Object>>& entries = m_stack->mutableObjects();
        uint32_t deepest = 0;
        for (uint32_t i = first; i < entries.size(); ++i) {
            if (IsName(entries[i].get())) throw Undecodable{};
            deepest = std::max(deepest, SlotAt(i).depth);
        }
        const uint32_t depth = NodeDepth(deepest);
        // The arguments move from the stack into a list of their exact size, which the node keeps.
        std::vector<Ref<Object>> arguments(std::make_move_iterator(entries.begin() + first),
                                           std::make_move_iterator(entries.end()));
        entries.resize(first);
        CutSlots(first);
        Ref<Cell> node = NewCell();
        node->SetFunctionValue(function, std::move(arguments));
        PushNode(std::move(node), depth);
        if (FunctionHandler::IsUnimplementedFunction(function)) m_callsUnimplemented = true;
    }

    // --- names -------------------------------------------------------------------------------------

    void PushName(Ref<String> text) {
        Ref<Cell> cell = NewText(std::move(text));
        m_names.push_back(cell.get());
        ++m_pendingNames;
        Push(std::move(cell));
    }

    void HandlePTGName(uint32_t& position) {
        UseReadState();
        const uint32_t index = m_reader.DWord(position);
        if (IsBiff5()) m_reader.Skip(position, 10);
        if (index == 0 || index > m_context->m_names.m_pNames.size()) throw Undecodable{};
        // A name the workbook holds is kept as the name; a sheet's own name used on another sheet
        // carries that sheet.
        if (Ref<CellBase> name = DefinedName(index - 1)) {
            Push(std::move(name));
            return;
        }
        // Else a name that is one reference or range stands for it.
        bool undecodable = false;
        if (Ref<CellBase> reference = NameReference(index - 1, &undecodable)) {
            Push(std::move(reference));
            return;
        }
        // A defined name whose definition cannot be read (a union of areas) leaves the formula
        // without a model form: the cell keeps its cached result.
        const XLSInfoNames& names = m_context->m_names;
        const bool special = index - 1 < names.m_nameIsSpecial.size() && names.m_nameIsSpecial[index - 1];
        if (undecodable && !special) throw Undecodable{};
        const Ref<String>& text = m_context->m_names.m_pNames[index - 1];
        PushName(text ? text : String::literal(u""));
    }

    Ref<CellBase> DefinedName(uint32_t index) {
        const XLSInfoNames& names = m_context->m_names;
        Workbook* book = m_worksheet ? m_worksheet->GetWorkbook() : nullptr;
        if (!book || index >= names.m_pNames.size() || !names.m_pNames[index]) return nullptr;
        if (index < names.m_nameIsSpecial.size() && names.m_nameIsSpecial[index]) return nullptr;
        const uint16_t itab = index < names.m_nameSheets.size() ? names.m_nameSheets[index] : 0;
        Worksheet* scope = itab > 0 ? book->FindWorksheetByIndex(itab - 1u) : nullptr;
        if ((itab > 0 && !scope) || book->FindNamedValueIndex(names.m_pNames[index].get(), scope) < 0) return nullptr;
        Worksheet* nameSheet = scope && scope != m_worksheet ? scope : nullptr;
        return make<DefinedNameCell>(m_worksheet, names.m_pNames[index].get(), nameSheet, nameSheet != nullptr);
    }

    // undecodable (when given) tells whether the name has tokens that do not decode.
    Ref<CellBase> NameReference(uint32_t index, bool* undecodable = nullptr) {
        if (index >= m_context->m_names.m_pNameFormulas.size()) return nullptr;
        const std::vector<uint8_t>& tokens = m_context->m_names.m_pNameFormulas[index];
        if (tokens.empty() || tokens.size() > 0xFFFF || m_nesting >= kMaxNesting) return nullptr;
        ScratchArray stack;
        FormulaDecoder names(m_context, m_worksheet, tokens.data(), static_cast<uint32_t>(tokens.size()), 0, 0, nullptr,
                             stack.get(), m_nesting + 1);
        try {
            uint32_t position = 0;
            names.ParseTokens(position, static_cast<uint32_t>(tokens.size()));
        } catch (const Undecodable&) {
            if (undecodable) *undecodable = true;
            return nullptr;
        }
        if (stack->count() != 1) return nullptr;
        auto* reference = cast<CellRefBase>(stack->firstObject());
        if (reference == nullptr || !reference->GetValid()) return nullptr;
        // A relative name moves with the cell that uses it, which the model cannot express.
        if (!reference->GetRowFixed() || !reference->GetColFixed()) return nullptr;
        if (auto* range = cast<CellRange>(reference); range && (!range->GetRowFixed2() || !range->GetColFixed2()))
            return nullptr;
        reference->SetBracketed(false);
        return Ref<CellBase>(reference);
    }

    void HandlePTGNameX(uint32_t& position) {
        UseReadState();
        const uint16_t xti = m_reader.Word(position);
        uint32_t index = 0;
        if (IsBiff5()) {
            m_reader.Skip(position, 8);
            index = m_reader.Word(position);
            m_reader.Skip(position, 12);
        } else {
            index = m_reader.DWord(position);
        }
        // Only the add-in function names of an add-in supporting workbook are kept.
        uint16_t supBook = 0;
        if (!m_context->GetXTI(xti, &supBook, nullptr, nullptr)) throw Undecodable{};
        if (supBook >= m_context->m_names.m_pSupportingWorkbooks.size()) throw Undecodable{};
        const Ref<SupportingWorkbook>& book = m_context->m_names.m_pSupportingWorkbooks[supBook];
        if (!book || book->m_wCCH != kAddInSupBookMarker) throw Undecodable{};
        if (index == 0 || index > m_context->m_names.m_pExternalNames.size()) throw Undecodable{};
        const Ref<String>& text = m_context->m_names.m_pExternalNames[index - 1];
        PushName(text ? text : String::literal(u""));
    }

    // --- references --------------------------------------------------------------------------------

    // A row of a relative PtgRefN / PtgAreaN: an offset from the base row, modulo the sheet's rows.
    uint16_t RelativeRow(uint16_t row) const { return static_cast<uint16_t>(row + m_baseRow); }
    // A column of a relative PtgRefN / PtgAreaN: a signed 8-bit offset from the base column,
    // modulo the sheet's 256 columns.
    uint16_t RelativeColumn(uint16_t field) const {
        return static_cast<uint16_t>((m_baseColumn + static_cast<int8_t>(field & 0xFF)) & 0xFF);
    }

    struct Corner {
        uint16_t row = 0;
        uint16_t column = 0;
        bool rowFixed = true;
        bool columnFixed = true;
    };

    // BIFF8: row (2) and a column field with the relative bits; BIFF5: a row field with the
    // relative bits and a column byte, read apart because the two halves of an area are apart.
    Corner Biff8Corner(uint16_t row, uint16_t field, bool offsets) const {
        Corner corner;
        corner.rowFixed = (field & 0x8000) == 0;
        corner.columnFixed = (field & 0x4000) == 0;
        corner.row = row;
        corner.column = field & 0x3FFF;
        if (offsets && !corner.rowFixed) corner.row = RelativeRow(row);
        if (offsets && !corner.columnFixed) corner.column = RelativeColumn(field);
        return corner;
    }
    Corner Biff5Corner(uint16_t rowField, uint8_t column, bool offsets) const {
        Corner corner;
        corner.rowFixed = (rowField & 0x8000) == 0;
        corner.columnFixed = (rowField & 0x4000) == 0;
        corner.row = rowField & 0x3FFF;
        corner.column = column;
        if (offsets && !corner.rowFixed) corner.row = static_cast<uint16_t>((rowField + m_baseRow) & 0x3FFF);
        if (offsets && !corner.columnFixed) corner.column = static_cast<uint16_t>((column + m_baseColumn) & 0xFF);
        return corner;
    }

    void PushReference(Worksheet* sheet, const Corner& c) {
        Push(CellReference::cellReference(m_worksheet, sheet, c.column, c.row, c.columnFixed, c.rowFixed));
    }
    // The format's whole column is every one of its rows, its whole row every one of its columns:
    // such an area becomes the model's whole columns or rows, which reach past the format's grid.
    void PushRange(Worksheet* sheet, Corner a, Corner b) {
        int32_t lastRow = b.row;
        int32_t lastColumn = b.column;
        const uint16_t fileLastRow = IsBiff5() ? 0x3FFF : 0xFFFF;
        if (a.row == 0 && b.row == fileLastRow) {
            lastRow = CellRefBase::kMaxRows - 1;
            a.rowFixed = b.rowFixed = true;
        }
        if (a.column == 0 && b.column == 0xFF) {
            lastColumn = CellRefBase::kMaxColumns - 1;
            a.columnFixed = b.columnFixed = true;
        }
        Push(CellRange::cellRange(m_worksheet, sheet, a.column, a.row, lastColumn, lastRow, a.columnFixed, a.rowFixed,
                                  b.columnFixed, b.rowFixed));
    }

    // Plain PtgRef / PtgArea hold the cell itself; only the N forms are offsets from the base cell.
    void HandlePTGRef(uint32_t& position, bool offsets) {
        if (IsBiff5()) {
            const uint16_t rowField = m_reader.Word(position);
            PushReference(m_worksheet, Biff5Corner(rowField, m_reader.Byte(position), offsets));
            return;
        }
        const uint16_t row = m_reader.Word(position);
        PushReference(m_worksheet, Biff8Corner(row, m_reader.Word(position), offsets));
    }

    void HandlePTGArea(uint32_t& position, bool offsets) {
        if (IsBiff5()) {
            const uint16_t firstRow = m_reader.Word(position);
            const uint16_t lastRow = m_reader.Word(position);
            const uint8_t firstColumn = m_reader.Byte(position);
            const uint8_t lastColumn = m_reader.Byte(position);
            PushRange(m_worksheet, Biff5Corner(firstRow, firstColumn, offsets),
                      Biff5Corner(lastRow, lastColumn, offsets));
            return;
        }
        const uint16_t firstRow = m_reader.Word(position);
        const uint16_t lastRow = m_reader.Word(position);
        const uint16_t firstColumn = m_reader.Word(position);
        const uint16_t lastColumn = m_reader.Word(position);
        PushRange(m_worksheet, Biff8Corner(firstRow, firstColumn, offsets), Biff8Corner(lastRow, lastColumn, offsets));
    }

    void HandlePTGRefErr(uint32_t& position) {
        m_reader.Skip(position, IsBiff5() ? 3 : 4);
        DoAddInvalidRefToStack(m_worksheet);
    }
    void HandlePTGAreaErr(uint32_t& position) {
        m_reader.Skip(position, IsBiff5() ? 6 : 8);
        Ref<CellRange> range = CellRange::cellRange(m_worksheet, m_worksheet, 0, 0, 0, 0, false, false, false, false);
        range->SetValid(false);
        Push(std::move(range));
    }

    void DoAddInvalidRefToStack(Worksheet* sheet) {
        Ref<CellReference> reference = CellReference::cellReference(m_worksheet, sheet, 0, 0, true, true);
        reference->SetValid(false);
        Push(std::move(reference));
    }

    // The sheet of this workbook an XTI entry names. References into other workbooks and spans of
    // several sheets have no model form; a sheet that does not exist is "#REF!" (null here).
    Worksheet* SheetOfXTI(uint16_t xti, bool* exists) {
        UseReadState();
        uint16_t supBook = 0;
        uint16_t firstSheet = 0;
        uint16_t lastSheet = 0;
        if (IsBiff5() || !m_context->GetXTI(xti, &supBook, &firstSheet, &lastSheet)) throw Undecodable{};
        if (!m_context->IsSupBookThis(supBook) || firstSheet != lastSheet) throw Undecodable{};
        Workbook* workbook = m_context->m_pWorkbook;
        *exists = workbook != nullptr && firstSheet < workbook->GetWorksheetCount();
        return *exists ? workbook->FindWorksheetByIndex(firstSheet) : nullptr;
    }

    void HandlePTGRef3d(uint32_t& position) {
        const uint16_t xti = m_reader.Word(position);
        const uint16_t row = m_reader.Word(position);
        const uint16_t field = m_reader.Word(position);
        bool exists = false;
        Worksheet* sheet = SheetOfXTI(xti, &exists);
        if (!exists) return DoAddInvalidRefToStack(nullptr);
        PushReference(sheet, Biff8Corner(row, field, false));
    }

    void HandlePTGArea3d(uint32_t& position) {
        const uint16_t xti = m_reader.Word(position);
        const uint16_t firstRow = m_reader.Word(position);
        const uint16_t lastRow = m_reader.Word(position);
        const uint16_t firstColumn = m_reader.Word(position);
        const uint16_t lastColumn = m_reader.Word(position);
        bool exists = false;
        Worksheet* sheet = SheetOfXTI(xti, &exists);
        if (!exists) return DoAddInvalidRefToStack(nullptr);
        PushRange(sheet, Biff8Corner(firstRow, firstColumn, false), Biff8Corner(lastRow, lastColumn, false));
    }

    void HandlePTGErr3d(uint32_t& position, bool area) {
        const uint16_t xti = m_reader.Word(position);
        m_reader.Skip(position, area ? 8 : 4);
        bool exists = false;
        Worksheet* sheet = SheetOfXTI(xti, &exists);
        DoAddInvalidRefToStack(sheet);
    }

    // --- shared formulas ---------------------------------------------------------------------------

    // The shared formula of a cell whose own tokens only point at its master cell. It is decoded
    // for the cell being read, whose relative references it resolves against.
    void HandlePTGExpToken(uint32_t& position) {
        UseReadState();
        const uint16_t masterRow = m_reader.Word(position);
        const uint16_t masterColumn = m_reader.Word(position);
        if (!m_hasCellPosition || m_nesting >= kMaxNesting) throw Undecodable{};
        SharedExpression* shared = m_context->FindSharedExpression(masterRow, masterColumn);
        if (shared == nullptr || shared->m_pSharedExpression.empty()) throw Undecodable{};
        ScratchArray stack;
        FormulaDecoder expression(m_context, m_worksheet, shared->m_pSharedExpression.data(),
                                  static_cast<uint32_t>(shared->m_pSharedExpression.size()), m_cellRow, m_cellColumn,
                                  nullptr, stack.get(), m_nesting + 1);
        uint32_t inner = 0;
        const uint32_t length = std::min<uint32_t>(shared->m_wSharedExpressionLength,
                                                   static_cast<uint32_t>(shared->m_pSharedExpression.size()));
        expression.ParseTokens(inner, length);
        if (stack->count() != 1) throw Undecodable{};
        if (expression.CallsUnimplementedFunction()) m_callsUnimplemented = true;
        Object* result = stack->firstObject();
        Push(Ref<Object>(result), EntryUnknown);
    }

    XLSInfo* m_context;
    Worksheet* m_worksheet;
    TokenReader m_reader;
    const uint8_t* m_bytes;
    uint16_t m_baseRow;
    uint16_t m_baseColumn;
    MutableArray* m_extra;
    MutableArray* m_stack;
    uint32_t m_base;  // the stack entries below were there before the decoder
    std::vector<Slot> m_slots;  // one per stack entry from m_base up
    int32_t m_nesting;
    bool m_hasCellPosition = false;
    uint16_t m_cellRow = 0;
    uint16_t m_cellColumn = 0;
    // Texts pushed for PtgName / PtgNameX tokens not yet taken by a call by name.
    std::vector<const Object*> m_names;
    int32_t m_pendingNames = 0;
    uint16_t m_sheetBiffVersion;
    bool m_biff5;
    bool m_usedReadState = false;
    bool m_callsUnimplemented = false;
};

// The cell at a position, holding its format over a replacement; with keepResult the formula
// shows the value the replaced cell held (the file's cached result) instead of computing it.
void StoreCell(Worksheet* worksheet, uint32_t column, uint32_t row, Ref<Cell> cell, bool keepFormat,
               bool keepResult = false) {
    if (keepFormat || keepResult) {
        if (Ref<Cell> old = worksheet->GetCell(column, row)) {
            if (keepResult) cell->KeepFileResult_(old.get());
            CellFormat* format = keepFormat ? old->GetFormat() : nullptr;
            if (format) {
                cell->SetFormat(format);
                // A shared formatted blank is never changed; it leaves the position all the same.
                if (!old->IsSharedBlank_()) old->SetFormat(nullptr);
            }
        }
    }
    worksheet->SetCell(column, row, cell.get());
}

FormulaReadResult DecodedResult(bool callsUnimplemented) {
    return callsUnimplemented ? FormulaReadResult::DecodedShowingCached : FormulaReadResult::Decoded;
}

// Decodes a whole token array of a record (tokens, then their extra data up to the record's end)
// into the formula's value; null when it cannot be decoded.
// callsUnimplemented (when given) tells whether the formula calls a function nothing computes.
Ref<CellBase> DecodeRecordFormula(XLSInfo* context, Worksheet* worksheet, const uint8_t* body, uint32_t length,
                                  uint32_t position, uint16_t tokenLength, uint16_t row, uint16_t column,
                                  bool* callsUnimplemented = nullptr) {
    if (position > length || length - position < tokenLength) return nullptr;
    ScratchArray extra;
    ScratchArray stack;
    const uint32_t end = position + tokenLength;
    FormulaDecoder decoder(context, worksheet, body, end, 0, 0, extra.get(), stack.get(), 0);
    decoder.SetCell(row, column);
    try {
        decoder.ParseTokens(position, end);
    } catch (const Undecodable&) {
        return nullptr;
    }
    if (!extra->empty() && ParseRgbExtra(body, length, end, extra.get()) < 0) return nullptr;
    // One value makes a formula; a lone missing argument does not.
    if (stack->count() != 1) return nullptr;
    if (callsUnimplemented) *callsUnimplemented = decoder.CallsUnimplementedFunction();
    return Ref<CellBase>(cast<CellBase>(stack->firstObject()));
}

// A shared formula decoded for one of its cells: the one entry it comes to (which need not be a
// value), or null when it cannot be decoded. usedReadState (when given) tells whether the decoding
// went through what the reader holds only while it reads, and callsUnimplemented (when given)
// whether the tokens call a function nothing computes.
Ref<Object> DecodeSharedTokens(XLSInfo* context, Worksheet* worksheet, const SharedExpression* shared, uint16_t row,
                               uint16_t column, bool biff5, uint16_t sheetBiffVersion, bool* usedReadState,
                               bool* callsUnimplemented = nullptr) {
    const uint32_t stored = static_cast<uint32_t>(shared->m_pSharedExpression.size());
    const uint16_t length = static_cast<uint16_t>(std::min<uint32_t>(shared->m_wSharedExpressionLength, stored));
    if (stored == 0 && length != 0) return nullptr;
    ScratchArray stack;
    FormulaDecoder decoder(context, worksheet, shared->m_pSharedExpression.data(), length, row, column, nullptr,
                           stack.get(), 0);
    decoder.SetBiffVersions(biff5, sheetBiffVersion);
    decoder.SetCell(row, column);
    uint32_t position = 0;
    try {
        decoder.ParseTokens(position, length);
    } catch (const Undecodable&) {
        return nullptr;
    }
    if (stack->count() != 1) return nullptr;
    if (usedReadState) *usedReadState = decoder.UsedReadState();
    if (callsUnimplemented) *callsUnimplemented = decoder.CallsUnimplementedFunction();
    return Ref<Object>(stack->firstObject());
}

Ref<Object> DecodeSharedExpression(XLSInfo* context, Worksheet* worksheet, SharedExpression* shared, uint16_t row,
                                   uint16_t column, bool* callsUnimplemented = nullptr) {
    return DecodeSharedTokens(context, worksheet, shared, row, column, context->GetBiffVersion() < kXLSBiff8Version,
                              context->GetCurrentWorksheetBiffVersion(), nullptr, callsUnimplemented);
}

// A cell's share of a shared formula, decoded whenever its node is asked for. It holds the shared
// tokens and the two versions they are read by, not the reading context: decoding it later needs
// nothing else (see UsedReadState), and a thread's recently decoded trees must not keep a closed
// workbook's tables alive.
class XLSPendingFormula final : public PendingFormula {
public:
    TSR_SMALL_OBJECT_POOLED
    XLSPendingFormula(SharedExpression* shared, uint16_t row, uint8_t column, bool biff5, bool wideStrings)
        : m_row(row), m_column(column), m_biff5(biff5), m_wideStrings(wideStrings), m_pShared(shared) {}

    Ref<CalculatedCell> Decode(Worksheet* worksheet) const override {
        if (!worksheet) return nullptr;
        Ref<Object> value = DecodeSharedTokens(nullptr, worksheet, m_pShared.get(), m_row, m_column, m_biff5,
                                               m_wideStrings ? kXLSBiff8Version : 0x0500, nullptr);
        Ref<Cell> cell = value ? FormulaCellOf(worksheet, value.get()) : nullptr;
        return cell ? Ref<CalculatedCell>(cell->GetDecodedFormulaNode_()) : nullptr;
    }

private:
    // First: they fill the word in which the object's count ends.
    uint16_t m_row;
    uint8_t m_column;
    bool m_biff5 : 1;
    bool m_wideStrings : 1;
    Ref<SharedExpression> m_pShared;
};

// What the file cached for a formula that stays undecoded: the cell already holds that result (the
// worksheet reader stores it, with the number type its XF calls for, before decoding); a text result
// comes in the STRING record that follows, which the worksheet reader also takes.
FormulaReadResult CachedResultKind(const uint8_t* body, uint32_t length) {
    const LittleEndianReader record(body, length);
    if (!record.Has(14) || record.ByteAt(12) != 0xFF || record.ByteAt(13) != 0xFF || record.ByteAt(6) != 0)
        return FormulaReadResult::Cached;
    return FormulaReadResult::CachedTextPending;
}

}  // namespace

int32_t ParsePTG(XLSInfo* context, Worksheet* worksheet, const uint8_t* bytes, uint32_t length, uint32_t& position,
                 uint16_t baseRow, uint16_t baseColumn, MutableArray* extra, MutableArray* stack) {
    if (context == nullptr || bytes == nullptr || stack == nullptr) return -1;
    FormulaDecoder decoder(context, worksheet, bytes, length, baseRow, baseColumn, extra, stack, 0);
    uint32_t next = position;
    try {
        const uint32_t size = decoder.ParsePTG(next);
        position = next;
        return static_cast<int32_t>(size);
    } catch (const Undecodable&) {
        return -1;
    }
}

Ref<MutableArray> ParseExpression(XLSInfo* context, Worksheet* worksheet, const uint8_t* bytes, uint32_t length,
                                  uint32_t& position, uint16_t tokenLength, uint16_t baseRow, uint16_t baseColumn,
                                  MutableArray* extra, bool* callsUnimplemented) {
    if (context == nullptr || (bytes == nullptr && tokenLength != 0)) return nullptr;
    if (position > length || length - position < tokenLength) return nullptr;
    Ref<MutableArray> stack = NewStack();
    const uint32_t end = position + tokenLength;
    FormulaDecoder decoder(context, worksheet, bytes, end, baseRow, baseColumn, extra, stack.get(), 0);
    decoder.SetCell(baseRow, baseColumn);
    uint32_t next = position;
    try {
        decoder.ParseTokens(next, end);
    } catch (const Undecodable&) {
        return nullptr;
    }
    position = next;
    if (callsUnimplemented) *callsUnimplemented = decoder.CallsUnimplementedFunction();
    return stack;
}

int64_t ParseRgbExtra(const uint8_t* bytes, uint32_t length, uint32_t position, MutableArray* extra) {
    if (extra == nullptr) return position;
    TokenReader reader(bytes, length);
    try {
        for (Object* entry : *extra) {
            if (auto* area = cast<PtgMemArea>(entry)) {
                Ref<PtgExtraMem> areas = make<PtgExtraMem>();
                if (!areas->Read(bytes, length, position)) return -1;
                area->SetpExtraMem(areas);
                continue;
            }
            auto* array = cast<CellArray>(entry);
            if (array == nullptr) return -1;
            const uint32_t columns = reader.Byte(position) + 1u;
            const uint32_t rows = reader.Word(position) + 1u;
            MutableArray* rowList = array->GetRows_();
            rowList->removeAllObjects();
            for (uint32_t r = 0; r < rows; ++r) {
                Ref<MutableArray> values = MutableArray::create();
                for (uint32_t c = 0; c < columns; ++c) {
                    const uint8_t type = reader.Byte(position);
                    Ref<Cell> value = Cell::cell(nullptr);
                    switch (type) {
                        case 0x00:
                            reader.Skip(position, 8);
                            values->addObject(Null::null());
                            continue;
                        case 0x01: value->SetNumericValue(reader.Double(position), CellBase::CellTypeNumber, 0); break;
                        case 0x02: {
                            const uint16_t count = reader.Word(position);
                            value->SetType(CellBase::CellTypeText);
                            value->SetValueText_(reader.Characters(position, count, true));
                            break;
                        }
                        case 0x04: {
                            uint32_t at = position;
                            const uint8_t flag = reader.Byte(at);
                            reader.Skip(position, 8);
                            value->SetNumericValue(flag != 0 ? 1.0 : 0.0, CellBase::CellTypeLogical, 0);
                            break;
                        }
                        case 0x10: {
                            uint32_t at = position;
                            const uint8_t code = reader.Byte(at);
                            reader.Skip(position, 8);
                            value->SetNumericValue(ErrorCodeFromXLSError(code), CellBase::CellTypeError, 0);
                            break;
                        }
                        default: return -1;
                    }
                    values->addObject(value);
                }
                rowList->addObject(values);
            }
        }
    } catch (const Undecodable&) {
        return -1;
    }
    return position;
}

Ref<Cell> FormulaCellOf(Worksheet* worksheet, Object* value) {
    auto* operand = cast<CellBase>(value);
    if (operand == nullptr) return nullptr;
    if (auto* formula = cast<Cell>(operand); formula != nullptr && formula->GetCellType() == CellBase::CellTypeFormula)
        return Ref<Cell>(formula);
    Ref<Cell> cell = Cell::cell(worksheet);
    switch (operand->GetType()) {
        case CellBase::ValueKindReference: cell->SetReferenceValue(Ref<CellBase>(operand)); break;
        case CellBase::ValueKindRange: cell->SetRangeValue(Ref<CellBase>(operand)); break;
        case CellBase::ValueKindArray: cell->SetArrayValue(Ref<CellBase>(operand)); break;
        default: cell->SetConstantValue(Ref<CellBase>(operand)); break;
    }
    return cell;
}

namespace {

void StoreFormulaValue(Worksheet* worksheet, Object* value, uint32_t row, uint32_t column, bool keepFormat,
                       bool keepResult = false) {
    Ref<Cell> cell = FormulaCellOf(worksheet, value);
    if (!cell) {
        worksheet->SetCell(column, row, nullptr);
        return;
    }
    StoreCell(worksheet, column, row, std::move(cell), keepFormat, keepResult);
}

}  // namespace

void SetupCellValueFromExpressionStack(XLSInfo* context, Worksheet* worksheet, MutableArray* stack, uint32_t row,
                                       uint32_t column, bool keepFormat, bool keepResult) {
    (void)context;
    if (worksheet == nullptr || stack == nullptr || stack->empty()) return;
    StoreFormulaValue(worksheet, stack->firstObject(), row, column, keepFormat, keepResult);
}

Ref<MutableArray> ExpressionStackFromSharedExpression(XLSInfo* context, Worksheet* worksheet, uint16_t row,
                                                      uint16_t column) {
    if (context == nullptr) return nullptr;
    SharedExpression* shared = context->FindSharedExpression(row, column);
    if (shared == nullptr) return nullptr;
    Ref<Object> value = DecodeSharedExpression(context, worksheet, shared, row, column);
    if (!value) return nullptr;
    return MutableArray::create({std::move(value)});
}

FormulaReadResult DecodeFormulaRecord(XLSInfo* context, Worksheet* worksheet, const uint8_t* body, uint32_t length,
                                      Ref<Object>* value) {
    *value = nullptr;
    const LittleEndianReader record(body, length);
    if (context == nullptr || worksheet == nullptr || !record.Has(6)) return FormulaReadResult::Cached;
    const uint16_t row = record.WordAt(0);
    const uint16_t column = record.WordAt(2);
    if (!record.Has(22)) return CachedResultKind(body, length);
    const uint16_t options = record.WordAt(14);
    const uint16_t tokenLength = record.WordAt(20);

    bool callsUnimplemented = false;
    if ((options & 0x0008) != 0) {
        SharedExpression* shared = context->FindSharedExpression(row, column);
        if (Ref<Object> decoded =
                shared ? DecodeSharedExpression(context, worksheet, shared, row, column, &callsUnimplemented)
                       : nullptr) {
            *value = std::move(decoded);
            if (--shared->m_iSharedFormulaRecords <= 0) context->DeleteSharedExpression(shared);
            return DecodedResult(callsUnimplemented);
        }
    }
    Ref<CellBase> decoded =
        DecodeRecordFormula(context, worksheet, body, length, 22, tokenLength, row, column, &callsUnimplemented);
    if (!decoded) return CachedResultKind(body, length);
    // A formula is recalculated, a lone error constant too: =#N/A over a cached #NULL! (as
    // LibreOffice writes an error typed into a cell) shows #N/A, as LibreOffice shows it again.
    *value = std::move(decoded);
    return DecodedResult(callsUnimplemented);
}

FormulaReadResult DecodeFormulaCell(XLSInfo* context, Worksheet* worksheet, const uint8_t* body, uint32_t length,
                                    Ref<Cell>* cell) {
    *cell = nullptr;
    const LittleEndianReader record(body, length);
    const bool sharedFlag = record.Has(22) && (record.ByteAt(14) & 0x08) != 0;
    const uint16_t row = sharedFlag ? record.WordAt(0) : 0;
    const uint16_t column = sharedFlag ? record.WordAt(2) : 0;
    // Anything but a cell of a known shared formula goes the way of DecodeFormulaRecord.
    auto decodeRecord = [&]() {
        Ref<Object> value;
        const FormulaReadResult result = DecodeFormulaRecord(context, worksheet, body, length, &value);
        if (IsDecoded(result)) *cell = FormulaCellOf(worksheet, value.get());
        return result;
    };
    Ref<SharedExpression> shared;
    if (sharedFlag && context && worksheet && column <= 0xFF)
        shared = Ref<SharedExpression>(context->FindSharedExpression(row, column));
    if (!shared) return decodeRecord();
    const bool biff5 = context->GetBiffVersion() < kXLSBiff8Version;
    const uint16_t version = context->GetCurrentWorksheetBiffVersion();
    Ref<Cell> made;
    if (shared->m_iPendingRoot == SharedExpression::kPendingRoot ||
        shared->m_iPendingRoot == SharedExpression::kPendingBracketedRoot) {
        // The tokens decoded for an earlier cell of the group without reaching anything that
        // depends on the cell (relative references wrap around the sheet), so they decode for
        // this one too, to a cell of the same shape.
        made = Cell::cell(worksheet);
        made->SetBracketed(shared->m_iPendingRoot == SharedExpression::kPendingBracketedRoot);
    } else {
        bool usedReadState = true;
        Ref<Object> value = DecodeSharedTokens(context, worksheet, shared.get(), row, column, biff5, version,
                                               &usedReadState, &shared->m_bCallsUnimplemented);
        if (!value) return decodeRecord();  // which goes on to the record's own tokens
        made = FormulaCellOf(worksheet, value.get());
        if (shared->m_iPendingRoot == SharedExpression::kPendingUnknown) {
            if (usedReadState || !made) shared->m_iPendingRoot = SharedExpression::kPendingNever;
            else
                shared->m_iPendingRoot =
                    made->GetBracketed() ? SharedExpression::kPendingBracketedRoot : SharedExpression::kPendingRoot;
        }
    }
    if (made && shared->m_iPendingRoot != SharedExpression::kPendingNever)
        made->SetPendingFormula(make<XLSPendingFormula>(shared.get(), row, static_cast<uint8_t>(column), biff5,
                                                        version >= kXLSBiff8Version));
    const bool callsUnimplemented = shared->m_bCallsUnimplemented;
    if (--shared->m_iSharedFormulaRecords <= 0) context->DeleteSharedExpression(shared.get());
    *cell = std::move(made);
    return DecodedResult(callsUnimplemented);
}

FormulaReadResult ParseFormula(XLSInfo* context, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    Ref<Object> value;
    const FormulaReadResult result = DecodeFormulaRecord(context, worksheet, body, length, &value);
    if (!IsDecoded(result)) return result;
    const LittleEndianReader record(body, length);
    const uint16_t row = record.WordAt(0);
    const uint16_t column = record.WordAt(2);
    StoreFormulaValue(worksheet, value.get(), row, column, true, result == FormulaReadResult::DecodedShowingCached);
    return result;
}

bool ParseArrayFormula(XLSInfo* context, Worksheet* worksheet, const uint8_t* body, uint32_t length) {
    // first row (2), last row (2), first column (1), last column (1), options (2), unused (4),
    // token length (2), tokens, extra data.
    const LittleEndianReader record(body, length);
    if (context == nullptr || worksheet == nullptr || !record.Has(14)) return false;
    const uint16_t firstRow = record.WordAt(0);
    const uint16_t lastRow = record.WordAt(2);
    const uint8_t firstColumn = record.ByteAt(4);
    const uint8_t lastColumn = record.ByteAt(5);
    if (lastRow < firstRow || lastColumn < firstColumn) return false;
    const uint16_t tokenLength = record.WordAt(12);
    bool callsUnimplemented = false;
    Ref<CellBase> value = DecodeRecordFormula(context, worksheet, body, length, 14, tokenLength, firstRow, firstColumn,
                                              &callsUnimplemented);
    if (!value) return false;
    StoreFormulaValue(worksheet, value.get(), firstRow, firstColumn, true, callsUnimplemented);
    if (Ref<Cell> cell = worksheet->GetCell(firstColumn, firstRow);
        cell && cell->GetCellType() == CellBase::CellTypeFormula) {
        cell->SetArrayFormula_(true);
        if (lastRow > firstRow || lastColumn > firstColumn)
            context->m_currentSheet.m_ArrayFormulas.push_back(
                {firstRow, firstColumn, uint32_t{lastRow} - firstRow + 1u, uint32_t{lastColumn} - firstColumn + 1u});
    }
    return true;
}

}  // namespace XLSReaderWriter
}  // namespace tsr
