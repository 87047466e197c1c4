#pragma once
// Function calls as the grid reads them: a table of formulas with the text each shows and the
// error that comes with it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/engine/spreadsheet/FormulaTestSupport.h"

namespace tsr::testing {

class FunctionTest : public FormulaTest {
protected:
    struct Case {
        const char* what;
        std::function<Ref<Cell>()> formula;
        const char16_t* shown;
        int32_t error;
    };
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            int32_t error = -1;
            EXPECT_EQ(Show(c.formula(), &error), c.shown) << c.what;
            EXPECT_EQ(error, c.error) << c.what;
        }
    }
    Ref<Cell> DivZero() { return Op(Num(1), CalculatedCell::NodeDivide, Num(0)); }
};

}  // namespace tsr::testing
