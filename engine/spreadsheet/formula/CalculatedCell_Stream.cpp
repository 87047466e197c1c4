// The stream record of a formula node: its kind, then per kind the worksheet link, the operand
// records or the function id and arguments. Old streams are migrated as they are read.
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/WBReadContext.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace RR = RirizoReruzu;

namespace {

constexpr int32_t kFunctionMOD = 29;
constexpr int32_t kFunctionROW = 51;
constexpr int32_t kFunctionCOLUMN = 52;

}  // namespace

bool CalculatedCell::WriteToStream_(BaseBinaryOutputStream* stream) {
    if (!RR::WriteInt(stream, m_eType)) return false;
    switch (m_eType) {
        case NodeReference:
        case NodeRange:
            return WorkbookHelper::WriteWorksheetLink(stream, GetRefWorksheet_()) &&
                   WorkbookHelper::WriteCellBaseToStream(m_pLHS, stream);
        case NodeConstant:
        case NodeArray: return WorkbookHelper::WriteCellBaseToStream(m_pLHS, stream);
        case NodeNegate:
        case NodeUnaryPlus:
        case NodePercent: return WorkbookHelper::WriteCellBaseToStream(m_pRHS, stream);
        case NodeFunction: {
            const uint32_t count = GetArgumentCount();
            if (!RR::WriteInt(stream, GetFunction()) || !RR::WriteUInt(stream, count)) return false;
            for (uint32_t i = 0; i < count; ++i) {
                if (!WorkbookHelper::WriteCellBaseToStream(GetArgument(i), stream)) return false;
            }
            return true;
        }
        default:
            if (!IsBinaryKind(m_eType)) return false;
            return WorkbookHelper::WriteCellBaseToStream(m_pLHS, stream) &&
                   WorkbookHelper::WriteCellBaseToStream(m_pRHS, stream);
    }
}

bool CalculatedCell::ReadFromStream_(BaseBinaryInputStream* stream, WBReadContext* context) {
    Worksheet* sheet = GetParentWorksheet();
    if (!RR::ReadInt(stream, &m_eType)) return false;
    switch (m_eType) {
        case NodeReference:
        case NodeRange: {
            // Range leaves are written like references, so they read back the same way.
            WeakRef<Worksheet> referred;
            if (!WorkbookHelper::ReadWorksheetReferenceFromStream(stream, context, &referred)) return false;
            SetRefWorksheet_(referred.get());
            return WorkbookHelper::ReadCellBaseFromStream(sheet, stream, context, &m_pLHS);
        }
        case NodeConstant:
        case NodeArray: return WorkbookHelper::ReadCellBaseFromStream(sheet, stream, context, &m_pLHS);
        case NodeNegate:
        case NodeUnaryPlus:
        case NodePercent: return WorkbookHelper::ReadCellBaseFromStream(sheet, stream, context, &m_pRHS);
        case NodeFunction: {
            int32_t count = 0;
            if (!RR::ReadInt(stream, &Extra().m_eFunction) || !RR::ReadInt(stream, &count)) return false;
            // Each argument record takes at least its 4-byte kind.
            if (count > 0 && static_cast<uint64_t>(count) > stream->GetBytesRemaining() / 4) return false;
            for (int32_t i = 0; i < count; ++i) {
                Ref<CellBase> argument;
                if (!WorkbookHelper::ReadCellBaseFromStream(sheet, stream, context, &argument)) return false;
                if (argument) GetArgs_()->addObject(argument);
                else GetArgs_()->addObject(Null::null());
            }
            PostProcessReadFunctionFromStream(context);
            return true;
        }
        case NodeOldRemainder:
            // Only the oldest streams had a remainder operator; it becomes MOD() below. In any
            // later stream the kind means nothing and is refused here rather than failing on use.
            if (WBReadContext::VersionOf(context) > 1) return false;
            [[fallthrough]];
        default:
            if (m_eType != NodeOldRemainder && !IsBinaryKind(m_eType)) return false;
            if (!WorkbookHelper::ReadCellBaseFromStream(sheet, stream, context, &m_pLHS)) return false;
            if (!WorkbookHelper::ReadCellBaseFromStream(sheet, stream, context, &m_pRHS)) return false;
            PostProcessReadEquationFromStream(context);
            return true;
    }
}

void CalculatedCell::PostProcessReadEquationFromStream(WBReadContext* context) {
    if (m_eType != NodeOldRemainder || WBReadContext::VersionOf(context) > 1) return;
    m_eType = NodeFunction;
    SetFunctionId(kFunctionMOD);
    GetArgs_()->addObject(m_pLHS ? Ref<Object>(m_pLHS) : Ref<Object>(Null::null()));
    GetArgs_()->addObject(m_pRHS ? Ref<Object>(m_pRHS) : Ref<Object>(Null::null()));
    m_pLHS = nullptr;
    m_pRHS = nullptr;
}

void CalculatedCell::PostProcessReadFunctionFromStream(WBReadContext* context) {
    if (WBReadContext::VersionOf(context) > 0) return;
    const int32_t function = GetFunction();
    if (function != kFunctionROW && function != kFunctionCOLUMN) return;
    // ROW(A5) of the oldest streams meant ROW()-1; the arguments read stay but are not used.
    Worksheet* sheet = GetParentWorksheet();
    Ref<Cell> call = Cell::cell(sheet);
    call->SetFunctionValue(function, nullptr);
    Ref<Cell> one = Cell::cell(sheet);
    WorksheetError error;
    one->SetValue(String::literal(u"1").get(), &error, CellBase::CellTypeNumber, 0);
    m_eType = NodeSubtract;
    m_pLHS = call;
    m_pRHS = one;
}

}  // namespace tsr
