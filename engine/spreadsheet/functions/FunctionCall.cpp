/*
 * Decides from the arguments as written, not the iterated ones, whether a range or an array is
 * among them; null entries are passed over.
 */
#include "engine/spreadsheet/functions/FunctionCall.h"

#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/cells/CellBase.h"

namespace tsr {

bool FunctionCall::RangeWasOpened() const {
    for (CellBase* w : written) {
        if (RirizoReruzu::IsNull(w)) continue;
        const int32_t kind = w->GetType();
        if (kind == CellBase::ValueKindRange || kind == CellBase::ValueKindArray) return true;
    }
    return false;
}

}  // namespace tsr
