#include "engine/spreadsheet/formula/FormulaFileSyntax.h"

#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"

namespace tsr::FormulaFileSyntax {

namespace {
thread_local bool tFormulaFileSyntaxActive = false;
}  // namespace

Scope::Scope() : m_bOuter(tFormulaFileSyntaxActive) { tFormulaFileSyntaxActive = true; }
Scope::~Scope() { tFormulaFileSyntaxActive = m_bOuter; }

bool IsActive() { return tFormulaFileSyntaxActive; }

char16_t ListSeparator() { return tFormulaFileSyntaxActive ? u',' : RirizoReruzu::GetListSeparator(); }

Ref<String> GetFileFormulaString(CalculatedCell* node) {
    if (!node) return nullptr;
    Scope scope;
    return node->GetEditString(false);
}

}  // namespace tsr::FormulaFileSyntax
