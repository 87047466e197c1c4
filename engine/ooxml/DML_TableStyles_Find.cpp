// The search of the table-style list, beside the generated classes of DML_TableStyles.cpp.
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/DML_TableStyles.h"

namespace tsr {

// The first style in document order whose identifier matches: a later style with the same
// identifier is never answered, and the "def" style is no fall-back, so a table whose style is
// missing gets none rather than another one. A null or empty identifier finds the first style
// written without one.
DML_20_1_4_2_tblStyle* DML_20_1_4_2_tblStyleLst::FindTblStyle(const String* styleId) const {
    for (const Ref<DML_20_1_4_2_tblStyle>& style : m_pTblStyles) {
        if (RirizoReruzu::MatchString(style->m_psStyleId.get(), styleId)) return style.get();
    }
    return nullptr;
}

}  // namespace tsr
