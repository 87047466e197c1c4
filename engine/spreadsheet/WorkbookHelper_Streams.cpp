// Value records on the engine's binary streams (clipboard data and the workbook stream): the value
// kind in front of every value, and the links to the sheets that references name.
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/WBReadContext.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellArray.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/grammar/DefinedNameCell.h"
#include "platform/foundation/Exception.h"

namespace tsr::WorkbookHelper {

namespace RR = RirizoReruzu;

namespace {

// Values nest through formula cells and array constants; both directions count the levels so that
// neither a hostile stream nor an absurd tree can run the machine stack out.
thread_local uint32_t t_readDepth = 0;
thread_local uint32_t t_writeDepth = 0;

struct StreamNesting {
    explicit StreamNesting(uint32_t& depth) : m_depth(depth) { ++m_depth; }
    ~StreamNesting() { --m_depth; }
    uint32_t& m_depth;
};

// The record kind of a formula's use of a defined name: its name, then the sheet written before it.
constexpr int32_t kStreamKindDefinedName = 4;

}  // namespace

bool WriteCellBaseToStream(CellBase* value, BaseBinaryOutputStream* stream) {
    if (auto* name = cast<DefinedNameCell>(value)) {
        return RR::WriteInt(stream, kStreamKindDefinedName) && RR::WriteBool(stream, name->GetBracketed()) &&
               RR::WriteString_(stream, name->GetDefinedName()) && RR::WriteBool(stream, name->HasNameSheet()) &&
               WriteWorksheetLink(stream, name->GetNameSheet());
    }
    if (!RR::WriteInt(stream, value ? value->GetType() : CellBase::ValueKindNone)) return false;
    if (!value) return true;
    StreamNesting level(t_writeDepth);
    if (t_writeDepth > CalculatedCell::kMaxStreamNesting) return false;
    return value->WriteToStream_(stream);
}

bool ReadCellBaseFromStream(Worksheet* worksheet, BaseBinaryInputStream* stream, WBReadContext* context,
                            Ref<CellBase>* value) {
    if (!value) return false;
    StreamNesting level(t_readDepth);
    if (t_readDepth > CalculatedCell::kMaxStreamNesting) return false;
    const bool outermost = t_readDepth == 1;
    try {
        int32_t kind = 0;
        if (!RR::ReadInt(stream, &kind)) return false;
        Ref<CellBase> created;
        switch (kind) {
            case CellBase::ValueKindCell: created = Cell::cell(worksheet); break;
            case CellBase::ValueKindReference:
                created = CellReference::cellReference(worksheet, nullptr, -1, -1, false, false);
                break;
            case CellBase::ValueKindRange:
                created = CellRange::cellRange(worksheet, nullptr, -1, -1, -1, -1, false, false, false, false);
                break;
            case CellBase::ValueKindArray: created = CellArray::cellArray(worksheet, nullptr); break;
            case kStreamKindDefinedName: {
                if (WBReadContext::VersionOf(context) < WBReadContext::kFirstVersionWithNames) return false;
                bool bracketed = false, sheetWritten = false;
                Ref<ObjectRef> name = make<ObjectRef>();
                WeakRef<Worksheet> sheet;
                if (!RR::ReadBool(stream, &bracketed) || !RR::ReadString_(stream, name, true) ||
                    !RR::ReadBool(stream, &sheetWritten) || !ReadWorksheetReferenceFromStream(stream, context, &sheet))
                    return false;
                const Ref<Object> held = name->Dereference();
                auto* text = cast<String>(held.get());
                if (!text || text->empty()) return false;
                Ref<DefinedNameCell> use = make<DefinedNameCell>(worksheet, text, sheet.get(), sheetWritten);
                use->SetBracketed(bracketed);
                *value = use;
                return true;
            }
            default: *value = nullptr; return true;
        }
        *value = created;
        return created->ReadFromStream_(stream, context);
    } catch (const Exception& exception) {
        // A stream that ends early is a failed read like any other malformed record.
        if (!outermost || exception.name() != "Read Error") throw;
        return false;
    }
}

bool WriteWorksheetLink(BaseBinaryOutputStream* stream, Worksheet* worksheet) {
    if (!RR::WriteBool(stream, worksheet != nullptr)) return false;
    if (!worksheet) return true;
    return RR::WriteString_(stream, worksheet->GetNameBorrowed());
}

bool ReadWorksheetReferenceFromStream(BaseBinaryInputStream* stream, WBReadContext* context,
                                      WeakRef<Worksheet>* holder) {
    bool present = false;
    if (!RR::ReadBool(stream, &present)) return false;
    if (!present) return true;
    const int32_t version = context ? context->GetVersion() : 20;
    // Read where it is compared: a block names its sheet in every reference.
    std::u16string withoutContext;
    std::u16string& name = context ? context->NameUnits() : withoutContext;
    bool named = false;
    if (!RR::ReadStringUnits_(stream, &name, &named, version > 17)) return false;
    Worksheet* sheet = named && context ? context->FindWorksheetByNameUnits(name) : nullptr;
    if (holder) *holder = sheet;
    return true;
}

}  // namespace tsr::WorkbookHelper
