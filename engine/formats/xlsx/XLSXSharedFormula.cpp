#include "engine/formats/xlsx/XLSXSharedFormula.h"

#include <string>

#include "engine/containers/XMLTag.h"
#include "engine/formats/xlsx/XLSXCell.h"
#include "engine/formats/xlsx/XLSXIndexText.h"
#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "platform/foundation/Array.h"

namespace tsr {

namespace {

// "=" followed by the formula text.
Ref<String> xlsxFormulaInputText(const FormulaInfo* info) {
    std::u16string text = u"=";
    if (const String* formula = info->GetformulaText()) text += formula->view();
    return String::create(std::move(text));
}

// The group index of a shared formula's `f`; a missing `si` reads 0, as a missing integer does.
uint32_t readXlsxSharedIndex(const XMLTag* formulaTag) {
    static const Ref<String> si = String::literal(u"si");
    const Ref<String> text = formulaTag ? formulaTag->GetUnquotedAttributeValue(si.get()) : nullptr;
    return text ? XLSXIndexFromText(text.get()) : 0;
}

const Ref<String>& xlsxSharedRefName() {
    static const Ref<String> ref = String::literal(u"ref");
    return ref;
}

}  // namespace

XLSXSharedFormula::XLSXSharedFormula() = default;
XLSXSharedFormula::~XLSXSharedFormula() = default;

Ref<String> XLSXSharedFormula::GetCellFormulaText(Worksheet* worksheet, MutableArray* sharedFormulas, XLSXCell* cell,
                                                  uint32_t row,
                                                  const std::function<Ref<String>(Ref<String>)>& prepare) {
    FormulaInfo* info = cell ? cell->GetFormulaInfo() : nullptr;
    if (!info) return nullptr;
    Ref<String> ownText = xlsxFormulaInputText(info);
    if (prepare) ownText = prepare(std::move(ownText));
    if (info->Gettype() != FormulaInfo::kFormulaShared || !sharedFormulas) return ownText;
    const uint32_t column = cell->GetColumnIndex();
    const uint32_t id = readXlsxSharedIndex(cell->GetFormulaXMLTag());
    // A cell that cannot be placed on the sheet has no distance to its master.
    if (id == kXLSXNoIndex || !Worksheet::IsInsideSheet(column, row)) return ownText;

    if (cell->GetFormulaXMLTag()->GetUnquotedAttributeValue(xlsxSharedRefName().get())) {
        Ref<XLSXSharedFormula> master = make<XLSXSharedFormula>();
        master->m_uiId = id;
        master->m_uiRow = row;
        master->m_uiCol = column;
        master->m_pCell = cast<Cell>(BNFHelper::CellFromText(worksheet, ownText.get(), nullptr));
        sharedFormulas->addObject(master);
        return ownText;
    }

    XLSXSharedFormula* master = nullptr;
    for (Object* object : *sharedFormulas) {
        XLSXSharedFormula* record = cast<XLSXSharedFormula>(object);
        if (record && record->m_uiId == id) {
            master = record;
            break;
        }
    }
    if (!master || !master->m_pCell) return ownText;
    Ref<Cell> copy = make<Cell>(worksheet, master->m_pCell.get(), true);
    if (copy->GetCellType() != CellTypeFormula || !copy->GetCalculatedCell()) return ownText;
    Ref<ShiftReferencesContext> shift =
        make<ShiftReferencesContext>(ShiftReferencesContext::ShiftCopyCells, worksheet, nullptr);
    // Both positions lie on the sheet, so the distances fit.
    shift->SetShift(static_cast<int32_t>(column) - static_cast<int32_t>(master->m_uiCol),
                    static_cast<int32_t>(row) - static_cast<int32_t>(master->m_uiRow));
    copy->GetCalculatedCell()->ShiftReferences(shift.get());
    return copy->GetCalculatedCell()->GetEditString(true);
}

}  // namespace tsr
