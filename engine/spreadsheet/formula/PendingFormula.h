#pragma once
// A formula kept as the file wrote it until its node is needed. A large workbook holds far more
// formula cells than anything asks the trees of at one time: reading and evaluating it need each
// tree only for a moment, and the file's form of a shared formula is a few bytes per cell.
#include "platform/foundation/Object.h"

namespace tsr {

class CalculatedCell;
class Worksheet;

class PendingFormula : public Object {
public:
    // The node the formula decodes to for a cell of the worksheet; null when it no longer can.
    // Decoding twice gives two equal, separate trees.
    virtual Ref<CalculatedCell> Decode(Worksheet* worksheet) const = 0;

    // The tree decoded last, while it is among the few a thread keeps (Cell::GetFormulaNode): a
    // formula is mostly asked several times in a row (for its text, then by the cells that refer
    // to it), and decoding costs more than evaluating.
    mutable Ref<CalculatedCell> m_pRecentTree_;
};

}  // namespace tsr
