/*
 * Starts both texts as the empty string, so the getters of a fresh object have a text to return
 * instead of null.
 */
#include "engine/formats/xlsx/FormulaInfo.h"

#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

FormulaInfo::FormulaInfo() : m_psref(RirizoReruzu::GetEmptyString()), m_psformulaText(RirizoReruzu::GetEmptyString()) {}

void FormulaInfo::SetformulaText(const String* text) {
    m_psformulaText = RirizoReruzu::newStringWithString(text, true, -1);
}

void FormulaInfo::Setref(const String* ref) { m_psref = RirizoReruzu::newStringWithString(ref, true, -1); }

}  // namespace tsr
