#include "engine/spreadsheet/formula/CalculatedCell.h"

#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/FormulaFileSyntax.h"
#include "engine/spreadsheet/formula/FormulaTreeRelease.h"
#include "engine/spreadsheet/functions/FunctionCatalogue.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

CellBase* AsValue(Object* entry) { return cast<CellBase>(entry); }

void AppendEditString(std::u16string& text, CellBase* value) {
    if (!value) return;
    // A plain reference, the commonest operand, writes into the formula's text: a formula's text
    // is made for every one pasted and saved, and a string made per operand cost more than its
    // letters and digits. Only the class itself is sure to write what its GetEditString gives.
    if (typeid(*value) == typeid(CellReference)) {
        static_cast<const CellReference*>(value)->AppendEditText(text);
        return;
    }
    Ref<String> part = value->GetEditString(false);
    if (part) text.append(part->view());
}

// GetOperatorString's text, empty for a kind that has none.
std::u16string_view calculatedOperatorText(int32_t kind) {
    switch (kind) {
        case CalculatedCell::NodeAdd: return u"+";
        case CalculatedCell::NodeSubtract: return u"-";
        case CalculatedCell::NodeMultiply: return u"*";
        case CalculatedCell::NodeDivide: return u"/";
        case CalculatedCell::NodeEqual: return u"=";
        case CalculatedCell::NodeNotEqual: return u"<>";
        case CalculatedCell::NodeLess: return u"<";
        case CalculatedCell::NodeGreater: return u">";
        case CalculatedCell::NodeGreaterEqual: return u">=";
        case CalculatedCell::NodeLessEqual: return u"<=";
        case CalculatedCell::NodePower: return u"^";
        case CalculatedCell::NodeNegate: return u"-";
        case CalculatedCell::NodeUnaryPlus: return u"+";
        case CalculatedCell::NodePercent: return u"%";
        case CalculatedCell::NodeConcatenate: return u"&";
        case CalculatedCell::NodeRangeOperator: return u":";
        default: return {};
    }
}

}  // namespace

// --- construction and release ------------------------------------------------------------------------

CalculatedCell::CalculatedCell(Worksheet* worksheet) : m_pParentWorksheet(worksheet) {}

CalculatedCell::CalculatedCell(Worksheet* worksheet, CalculatedCell* source) : m_pParentWorksheet(worksheet) {
    if (source) CopyFrom(source, worksheet);
}

void CalculatedCell::CopyFrom(CalculatedCell* source, Worksheet* worksheet) {
    m_eType = source->m_eType;
    if (source->m_pLHS) m_pLHS = source->m_pLHS->copy(worksheet);
    if (source->m_pRHS) m_pRHS = source->m_pRHS->copy(worksheet);
    if (const CalculatedCellExtra* extra = source->m_pExtra.get()) {
        CalculatedCellExtra& own = Extra();
        own.m_pRefWorksheet_ = extra->m_pRefWorksheet_;
        own.m_eFunction = extra->m_eFunction;
        own.mutableObjects().reserve(own.count() + extra->count());
        CloneCellBaseArray(&own, extra, worksheet);
    }
}

CalculatedCell::~CalculatedCell() {
    FormulaTreeRelease::ReleaseLater(std::move(m_pLHS));
    FormulaTreeRelease::ReleaseLater(std::move(m_pRHS));
    if (m_pExtra) FormulaTreeRelease::ReleaseEntriesLater(m_pExtra);
}

namespace {

// Copies of nested formulas wait here until the outermost copy gets to them, so that copying a
// tree takes a flat loop instead of one nested call per level.
struct PendingCopy {
    Ref<CalculatedCell> copy;
    Ref<CalculatedCell> source;
    Worksheet* worksheet;
};
thread_local std::vector<PendingCopy> t_pendingCopies;
thread_local bool t_copying = false;

}  // namespace

Ref<CalculatedCell> CalculatedCell::clone(Worksheet* worksheet, CalculatedCell* source) {
    Ref<CalculatedCell> copy = calculatedCell(worksheet);
    if (!source) return copy;
    t_pendingCopies.push_back({copy, source, worksheet});
    if (t_copying) return copy;
    struct Done {
        ~Done() {
            t_copying = false;
            t_pendingCopies.clear();
        }
    } done;
    t_copying = true;
    while (!t_pendingCopies.empty()) {
        PendingCopy next = std::move(t_pendingCopies.back());
        t_pendingCopies.pop_back();
        next.copy->CopyFrom(next.source, next.worksheet);
    }
    return copy;
}

void CalculatedCell::CloneCellBaseArray(MutableArray* destination, const Array* source, Worksheet* worksheet) {
    if (!destination || !source) return;
    for (const Ref<Object>& entry : source->objects()) {
        CellBase* value = AsValue(entry.get());
        Ref<CellBase> copy = value ? value->copy(worksheet) : nullptr;
        if (copy) destination->addObject(copy);
        else destination->addObject(Null::null());
    }
}

Worksheet* CalculatedCell::GetParentWorksheet() const { return m_pParentWorksheet.get(); }
Worksheet* CalculatedCell::GetRefWorksheet_() const { return m_pExtra ? m_pExtra->m_pRefWorksheet_.get() : nullptr; }
void CalculatedCell::SetRefWorksheet_(Worksheet* worksheet) {
    if (worksheet || m_pExtra) Extra().m_pRefWorksheet_ = worksheet;
}

CalculatedCellExtra& CalculatedCell::Extra() const {
    if (!m_pExtra) m_pExtra = make<CalculatedCellExtra>();
    return *m_pExtra;
}

MutableArray* CalculatedCell::GetArgs_() const { return &Extra(); }

CellBase* CalculatedCell::GetArgument(uint32_t index) const {
    if (index >= GetArgumentCount()) return nullptr;
    return AsValue(m_pExtra->objects()[index].get());
}

void CalculatedCell::RaiseError() { throw Exception("Error", "Error"); }

std::u16string_view CalculatedCell::OperatorTextOrRaise(int32_t kind) {
    const std::u16string_view text = calculatedOperatorText(kind);
    if (text.empty()) RaiseError();
    return text;
}

bool CalculatedCell::IsBinaryKind(int32_t kind) {
    return (kind >= NodeAdd && kind <= NodeDivide) || (kind >= NodeEqual && kind <= NodeLessEqual) ||
           kind == NodePower || kind == NodeConcatenate || kind == NodeRangeOperator;
}

bool CalculatedCell::IsBuiltInFunction(int32_t function) {
    switch (function) {
        case FunctionPI:
        case FunctionSUMPRODUCT:
        case FunctionT:
        case FunctionVLOOKUP:
        case FunctionHLOOKUP:
        case FunctionFIND:
        case FunctionSEARCH: return true;
        default: return false;
    }
}

// --- setters -----------------------------------------------------------------------------------------

void CalculatedCell::SetReference(Ref<CellBase> value) {
    m_eType = NodeReference;
    FormulaTreeRelease::ReleaseLater(std::exchange(m_pLHS, std::move(value)));
}

void CalculatedCell::SetRange(Ref<CellBase> value) {
    m_eType = NodeRange;
    FormulaTreeRelease::ReleaseLater(std::exchange(m_pLHS, std::move(value)));
}

void CalculatedCell::SetArray(Ref<CellBase> value) {
    m_eType = NodeArray;
    FormulaTreeRelease::ReleaseLater(std::exchange(m_pLHS, std::move(value)));
}

void CalculatedCell::SetConstant(Ref<CellBase> value) {
    m_eType = NodeConstant;
    FormulaTreeRelease::ReleaseLater(std::exchange(m_pLHS, std::move(value)));
}

void CalculatedCell::SetEquationValue(Ref<CellBase> left, int32_t kind, Ref<CellBase> right) {
    m_eType = kind;
    if (left.get() != m_pLHS.get()) FormulaTreeRelease::ReleaseLater(std::exchange(m_pLHS, std::move(left)));
    if (right.get() != m_pRHS.get()) FormulaTreeRelease::ReleaseLater(std::exchange(m_pRHS, std::move(right)));
}

void CalculatedCell::SetUnaryEquationValue(int32_t kind, Ref<CellBase> operand) {
    m_eType = kind;
    FormulaTreeRelease::ReleaseLater(std::move(m_pLHS));
    m_pLHS = nullptr;
    if (operand.get() != m_pRHS.get()) FormulaTreeRelease::ReleaseLater(std::exchange(m_pRHS, std::move(operand)));
}

void CalculatedCell::SetFunctionValue(int32_t function, const Array* arguments) {
    m_eType = NodeFunction;
    SetFunctionId(function);
    MutableArray* list = GetArgs_();
    if (!arguments) return;
    list->mutableObjects().reserve(list->count() + arguments->count());
    for (const Ref<Object>& entry : arguments->objects()) {
        if (AsValue(entry.get())) list->addObject(entry);
        else list->addObject(Null::null());
    }
}

void CalculatedCell::SetFunctionValue(int32_t function, std::vector<Ref<Object>> arguments) {
    Object* missing = Null::null();
    for (Ref<Object>& entry : arguments) {
        if (entry.get() != missing && !AsValue(entry.get())) entry = missing;
    }
    if (m_pExtra && !m_pExtra->empty()) {
        SetFunctionValue(function, Array::create(std::move(arguments)).get());
        return;
    }
    m_eType = NodeFunction;
    if (m_pExtra) m_pExtra->mutableObjects() = std::move(arguments);
    else m_pExtra = make<CalculatedCellExtra>(std::move(arguments));
    m_pExtra->m_eFunction = function;
}

// --- texts -------------------------------------------------------------------------------------------

Ref<String> CalculatedCell::GetOperatorString(int32_t kind) {
    return String::literal(OperatorTextOrRaise(kind).data());
}

Ref<String> CalculatedCell::GetFunctionString(int32_t function) {
    // The functions the node computes itself have no handler to ask.
    const FunctionRegistration* registration = FunctionCatalogue::Find(function);
    if (registration && registration->kind == FunctionKind::FormulaNode) return String::literal(registration->name);
    Ref<String> name = FindHandlerFunctionName(function);
    if (!name) RaiseError();
    return String::create(name->u16());
}

Ref<String> CalculatedCell::GetEditString(bool withEquals) {
    std::u16string text = withEquals ? u"=" : u"";
    switch (m_eType) {
        case NodeReference:
        case NodeConstant:
        case NodeRange:
        case NodeArray: AppendEditString(text, m_pLHS); break;
        case NodeNegate:
        case NodeUnaryPlus:
            text += OperatorTextOrRaise(m_eType);
            AppendEditString(text, m_pRHS);
            break;
        case NodePercent:
            AppendEditString(text, m_pRHS);
            text += OperatorTextOrRaise(m_eType);
            break;
        case NodeFunction: {
            // A package names the functions newer than its format with a prefix, which readers
            // that lack them keep and older readers show as unknown names.
            if (FormulaFileSyntax::IsActive()) {
                const FunctionRegistration* registration = FunctionCatalogue::Find(GetFunction());
                if (registration && registration->packagePrefixed) text += u"_xlfn.";
            }
            text.append(GetFunctionString(GetFunction())->view());
            text.push_back(u'(');
            const char16_t separator = FormulaFileSyntax::ListSeparator();
            const uint32_t count = GetArgumentCount();
            for (uint32_t i = 0; i < count; ++i) {
                if (i > 0) text.push_back(separator);
                // A missing argument is written as typed: empty between its separators.
                if (CellBase* argument = GetArgument(i)) AppendEditString(text, argument);
            }
            text.push_back(u')');
            break;
        }
        default:
            if (!IsBinaryKind(m_eType)) RaiseError();
            AppendEditString(text, m_pLHS);
            text += OperatorTextOrRaise(m_eType);
            AppendEditString(text, m_pRHS);
            break;
    }
    return String::create(std::move(text));
}

// --- maintenance -------------------------------------------------------------------------------------

void CalculatedCell::ShiftReferences(ShiftReferencesContext* shift) {
    if (!shift) return;
    switch (m_eType) {
        // A range leaf follows its cells like a range operand does; constants and array constants
        // have nothing that could move.
        case NodeReference:
        case NodeRange:
            if (m_pLHS) m_pLHS->ShiftReferences(shift);
            break;
        case NodeFunction: ShiftFunctionReferences(shift); break;
        case NodeNegate:
        case NodeUnaryPlus:
        case NodePercent:
            if (m_pRHS) m_pRHS->ShiftReferences(shift);
            break;
        default:
            if (IsBinaryKind(m_eType)) {
                if (m_pLHS) m_pLHS->ShiftReferences(shift);
                if (m_pRHS) m_pRHS->ShiftReferences(shift);
            }
            break;
    }
    Worksheet* source = shift->GetSrcWorksheet();
    Worksheet* destination = shift->GetDestWorksheet();
    if (destination && source && m_pExtra && m_pExtra->m_pRefWorksheet_.get() == source)
        m_pExtra->m_pRefWorksheet_ = destination;
}

void CalculatedCell::ShiftFunctionReferences(ShiftReferencesContext* shift) {
    const uint32_t count = GetArgumentCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (CellBase* argument = GetArgument(i)) argument->ShiftReferences(shift);
    }
}

void CalculatedCell::InvalidateReferenceToWorksheet(Worksheet* worksheet) {
    switch (m_eType) {
        // A range leaf reads its sheet like a range operand does, so it loses a deleted sheet too.
        case NodeReference:
        case NodeConstant:
        case NodeRange:
            if (m_pLHS) m_pLHS->InvalidateReferenceToWorksheet(worksheet);
            break;
        case NodeArray: break;
        case NodeFunction: {
            const uint32_t count = GetArgumentCount();
            for (uint32_t i = 0; i < count; ++i) {
                if (CellBase* argument = GetArgument(i)) argument->InvalidateReferenceToWorksheet(worksheet);
            }
            break;
        }
        case NodeNegate:
        case NodeUnaryPlus:
        case NodePercent:
            if (m_pRHS) m_pRHS->InvalidateReferenceToWorksheet(worksheet);
            break;
        default:
            if (!IsBinaryKind(m_eType)) RaiseError();
            if (m_pLHS) m_pLHS->InvalidateReferenceToWorksheet(worksheet);
            if (m_pRHS) m_pRHS->InvalidateReferenceToWorksheet(worksheet);
            break;
    }
}

void CalculatedCell::ClearCache() {
    switch (m_eType) {
        case NodeReference:
        case NodeConstant:
        case NodeRange:
        case NodeArray:
            if (m_pLHS) m_pLHS->ClearCache();
            break;
        case NodeFunction: {
            const uint32_t count = GetArgumentCount();
            for (uint32_t i = 0; i < count; ++i) {
                if (CellBase* argument = GetArgument(i)) argument->ClearCache();
            }
            break;
        }
        case NodeNegate:
        case NodeUnaryPlus:
        case NodePercent:
            if (m_pRHS) m_pRHS->ClearCache();
            break;
        default:
            if (!IsBinaryKind(m_eType)) RaiseError();
            if (m_pLHS) m_pLHS->ClearCache();
            if (m_pRHS) m_pRHS->ClearCache();
            break;
    }
}

}  // namespace tsr
