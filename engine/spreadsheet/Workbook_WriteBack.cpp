// The workbook's side of the write-back to file-level structures, and the workbook-wide walks
// that every sheet and named value take part in.
#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/cells/CellBase.h"

namespace tsr {

// The modifier is kept in a field of a more general type, and the cast relies on
// SetSpreadsheetModifier accepting nothing but a SpreadsheetModifier. The result is null when none
// is set, so the callers here test it before use.
SpreadsheetModifier* Workbook::GetSpreadsheetModifier() const {
    return static_cast<SpreadsheetModifier*>(m_pOfficeDocumentModifier.get());
}

void Workbook::SetSpreadsheetModifier(Ref<SpreadsheetModifier> modifier) {
    m_pOfficeDocumentModifier = std::move(modifier);
}

bool Workbook::Use1904DateSystem() const {
    SpreadsheetModifier* modifier = GetSpreadsheetModifier();
    // Either source is enough: the workbook's own flag, or the modifier's answer when one is
    // attached.
    return m_bUse1904DateSystem || (modifier && modifier->Use1904DateSystem());
}

// Returns null when no modifier is attached; the other LowLevel calls below do nothing in that
// case, so callers need not check first.
Ref<LowLevelWorksheet> Workbook::LowLevelCreateWorksheet(Worksheet* worksheet) {
    SpreadsheetModifier* modifier = GetSpreadsheetModifier();
    return modifier ? modifier->CreateEmptyWorksheet(worksheet) : nullptr;
}

void Workbook::LowLevelDeleteWorksheet(uint32_t index) {
    if (SpreadsheetModifier* modifier = GetSpreadsheetModifier()) modifier->DeleteWorksheet(index);
}

void Workbook::LowLevelMoveWorksheet(uint32_t from, uint32_t to) {
    if (SpreadsheetModifier* modifier = GetSpreadsheetModifier()) modifier->MoveWorksheet(from, to);
}

void Workbook::LowLevelSelectWorksheet(uint32_t index) {
    if (SpreadsheetModifier* modifier = GetSpreadsheetModifier()) modifier->SelectWorksheet(index);
}

void Workbook::DetachLowLevelWorkbook() {
    if (!GetSpreadsheetModifier()) return;
    const uint32_t count = GetWorksheetCount();
    // The sheets let go of their file-level counterparts while the modifier is still held; it is
    // released only after the last of them. From then on the LowLevel calls have no effect.
    for (uint32_t i = 0; i < count; ++i) FindWorksheetByIndex(i)->DetachLowLevelWorksheet();
    m_pOfficeDocumentModifier = nullptr;
}

void Workbook::ShiftReferences(ShiftReferencesContext* context) {
    if (!context) return;
    const uint32_t count = GetWorksheetCount();
    for (uint32_t i = 0; i < count; ++i) FindWorksheetByIndex(i)->DoShiftReferences(context);
    for (uint32_t i = 0; i < m_pNamedValues->count(); ++i) {
        // A named value may hold no cell value, and such an entry has no references to shift.
        if (CellBase* value = static_cast<NamedValue*>(m_pNamedValues->objectAtIndex(i))->GetValue()) {
            value->ShiftReferences(context);
        }
    }
}

std::vector<int32_t> Workbook::GetFunctionsUsed(uint32_t* count) const {
    std::vector<int32_t> list;
    const uint32_t sheets = GetWorksheetCount();
    // Each sheet is handed the same list, so the count below covers the whole workbook and not the
    // last sheet alone.
    for (uint32_t i = 0; i < sheets; ++i) FindWorksheetByIndex(i)->GetFunctionsUsed(list);
    if (count) *count = static_cast<uint32_t>(list.size());
    return list;
}

}  // namespace tsr

#include "engine/foundation/UnitTestHelper.h"

namespace tsr {

void Workbook::Test(UnitTestHelper* helper) {
    uint32_t group = 0;
    // The group number filled in here is needed again by GroupComplete, so nothing runs if the
    // group is not registered.
    if (!helper || !helper->RegisterGroup(String::literal(u"TestWorkbook"), &group)) return;
    if (helper->RegisterTest(String::literal(u"FunctionGroups"), nullptr)) {
        Ref<MutableArray> groups = MutableArray::create();
        GetFunctionGroups(groups);
        // The checks ask only for non-empty results, so adding a function or a group does not
        // break them. Group 0 must keep a name and at least one function, as the next two tests
        // use it.
        helper->CurrentTestComplete(groups->count() > 0);
    }
    if (helper->RegisterTest(String::literal(u"FunctionGroupName"), nullptr)) {
        Ref<String> name = GetFunctionGroupName(0);
        helper->CurrentTestComplete(name && name->length() > 0);
    }
    if (helper->RegisterTest(String::literal(u"GroupFunctions"), nullptr)) {
        Ref<MutableArray> functions = MutableArray::create();
        GetGroupFunctions(0, functions);
        helper->CurrentTestComplete(functions->count() > 0);
    }
    helper->GroupComplete(group);
}

// The temporary helper lives until the end of the full expression, and so for the whole run of
// Test.
void Workbook::testTest() { Test(make<UnitTestHelper>()); }

}  // namespace tsr
