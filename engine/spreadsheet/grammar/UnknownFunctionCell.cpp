#include "engine/spreadsheet/grammar/UnknownFunctionCell.h"

#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/formula/FormulaFileSyntax.h"
#include "platform/foundation/Null.h"

namespace tsr {

UnknownFunctionCell::UnknownFunctionCell(Worksheet* worksheet, const String* name, const Array* arguments)
    : Cell(worksheet),
      m_psName(String::create(name ? name->view() : std::u16string_view())),
      m_pArgs(MutableArray::create()) {
    SetType(CellTypeFormula);
    if (arguments) {
        for (uint32_t i = 0; i < arguments->count(); ++i) m_pArgs->addObject(Ref<Object>(arguments->objectAtIndex(i)));
    }
}

template <typename F>
void UnknownFunctionCell::ForEachArgument(F&& visit) {
    for (uint32_t i = 0; i < m_pArgs->count(); ++i) {
        if (auto* argument = cast<CellBase>(m_pArgs->objectAtIndex(i))) visit(argument);
    }
}

Ref<CellBase> UnknownFunctionCell::copy(Worksheet* worksheet) {
    Ref<MutableArray> arguments = MutableArray::create();
    for (uint32_t i = 0; i < m_pArgs->count(); ++i) {
        auto* argument = cast<CellBase>(m_pArgs->objectAtIndex(i));
        if (argument) {
            arguments->addObject(argument->copy(worksheet));
        } else {
            arguments->addObject(Null::null());
        }
    }
    Ref<UnknownFunctionCell> twin = make<UnknownFunctionCell>(worksheet, m_psName, arguments);
    twin->SetBracketed(GetBracketed());
    return twin;
}

Ref<String> UnknownFunctionCell::GetEditString(bool topLevel) {
    std::u16string text = topLevel ? u"=" : u"";
    if (m_bBracketed) text += u'(';
    text += m_psName->view();
    text += u'(';
    for (uint32_t i = 0; i < m_pArgs->count(); ++i) {
        if (i > 0) text += FormulaFileSyntax::ListSeparator();
        if (auto* argument = cast<CellBase>(m_pArgs->objectAtIndex(i))) {
            if (Ref<String> part = argument->GetEditString(false)) text += part->view();
        }
    }
    text += u')';
    if (m_bBracketed) text += u')';
    return String::create(text);
}

void UnknownFunctionCell::ShiftReferences(ShiftReferencesContext* shift) {
    ForEachArgument([&](CellBase* argument) { argument->ShiftReferences(shift); });
}

void UnknownFunctionCell::InvalidateReferenceToWorksheet(Worksheet* worksheet) {
    ForEachArgument([&](CellBase* argument) { argument->InvalidateReferenceToWorksheet(worksheet); });
}

void UnknownFunctionCell::ClearCache() {
    Cell::ClearCache();
    ForEachArgument([](CellBase* argument) { argument->ClearCache(); });
}

int32_t UnknownFunctionCell::DoGetBaseType(MutableArray*, WorksheetError* error) {
    error->SetInvalidName();
    return BaseTypeUnset;
}

Ref<String> UnknownFunctionCell::newDoGetValue(CellFormat*, bool, MutableArray*, uint32_t, uint32_t,
                                               WorksheetError* error) {
    error->SetInvalidName();
    return error->GetErrorValue();
}

double UnknownFunctionCell::DoGetNumberValue(MutableArray*, uint32_t, uint32_t, bool, WorksheetError* error) {
    error->SetInvalidName();
    return 0.0;
}

Ref<Date> UnknownFunctionCell::DoGetDateValue(MutableArray*, uint32_t, uint32_t, WorksheetError* error) {
    error->SetInvalidName();
    return nullptr;
}

bool UnknownFunctionCell::DoGetLogicalValue(MutableArray*, uint32_t, uint32_t, WorksheetError* error) {
    error->SetInvalidName();
    return false;
}

}  // namespace tsr
