#pragma once
// A shared formula of a worksheet part: the master cell's `f` carries the formula and the range
// it covers, and each dependent cell only the group index `si`. The dependents' formulas are the
// master's, its references moved as a copy of the master to the dependent would move them.
//
// A reader keeps one list of these records for the cells of one worksheet, met in document order.
#include <cstdint>
#include <functional>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class Cell;
class MutableArray;
class Worksheet;
class XLSXCell;

class XLSXSharedFormula : public Object {
public:
    // init: all fields zero.
    XLSXSharedFormula();
    ~XLSXSharedFormula() override;

    // The text a cell with a formula gives the model's cell parser ("=" and the formula), null
    // for a cell without one. A shared formula's master (with `ref`) adds a record to the list;
    // a dependent takes the first record with its `si` and gets the master's formula shifted by
    // its distance from the master. A dependent met before its master, or whose master's formula
    // is no formula to the model, keeps its own formula text; so do cells whose position, or a
    // `si` that does not read as a number, cannot place them in a group. Array and data-table
    // formulas read as written. prepare, when given, rewrites each formula text before the model
    // sees it (a reader taking file-only prefixes off, say); a master is parsed as rewritten.
    static Ref<String> GetCellFormulaText(Worksheet* worksheet, MutableArray* sharedFormulas, XLSXCell* cell,
                                          uint32_t row,
                                          const std::function<Ref<String>(Ref<String>)>& prepare = nullptr);

    uint32_t m_uiId = 0;
    uint32_t m_uiRow = 0;
    uint32_t m_uiCol = 0;
    Ref<Cell> m_pCell;
};

}  // namespace tsr
