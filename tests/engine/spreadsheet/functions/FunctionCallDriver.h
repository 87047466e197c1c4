#pragma once
// Calls a registered function the way a formula's function node does: arity check, ranges
// flattened into their cells (an empty position as a missing argument), one call iterator, and one
// callback per value until an error is set. Arguments are constants, references and ranges over
// a sheet the test fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "platform/foundation/Null.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/engine/spreadsheet/functions/FunctionTestCells.h"
#include "tests/engine/spreadsheet/functions/KernelTestSupport.h"

namespace tsr::testing {

struct CallOutcome {
    double number = 0.0;
    std::u16string text;
    int32_t error = 0;
    int32_t baseType = 0;
};

class FunctionCallTest : public SpreadsheetTest {
protected:
    Ref<Worksheet> sheet = Worksheet::worksheet();

    // Stores the cell at column, row (0-based) and answers it.
    Ref<Cell> Put(uint32_t column, uint32_t row, Ref<Cell> cell) {
        sheet->SetCell(column, row, cell);
        return cell;
    }
    // Numbers down column `column` from row 0; NaN leaves the position empty.
    void PutColumn(uint32_t column, const std::vector<double>& values) {
        for (uint32_t i = 0; i < values.size(); ++i) {
            if (values[i] == values[i]) Put(column, i, NumberCell(values[i]));
        }
    }
    Ref<CellBase> Range(int32_t column1, int32_t row1, int32_t column2, int32_t row2) {
        return CellRange::cellRange(sheet, sheet, column1, row1, column2, row2, false, false, false, false);
    }
    Ref<CellBase> Reference(int32_t column, int32_t row) {
        return CellReference::cellReference(sheet, sheet, column, row, false, false);
    }
    static Ref<CellBase> N(double value) { return NumberCell(value); }
    static Ref<CellBase> T(const char16_t* text) { return TextCell(text); }
    static Ref<CellBase> B(bool value) { return LogicalCell(value); }

    CallOutcome Call(int32_t function, const std::vector<Ref<CellBase>>& written, bool wantText = false) {
        CallOutcome outcome;
        FunctionHandler* handler = FunctionHandler::FindFunctionHandler(function);
        if (!handler) {
            ADD_FAILURE() << "no handler for " << function;
            return outcome;
        }
        auto error = make<WorksheetError>();
        auto stack = MutableArray::create();
        auto args = MutableArray::create();
        for (const auto& arg : written) args->addObject(arg ? Ref<Object>(arg) : Ref<Object>(Null::null()));
        outcome.baseType = handler->GetType(args.get(), stack.get(), nullptr, nullptr, error.get());
        const bool text = wantText || outcome.baseType == CellBase::CellTypeText;
        if (!handler->AcceptsArgumentCount(static_cast<uint32_t>(written.size()))) {
            outcome.error = WorksheetError::ErrorArg;
            return outcome;
        }
        std::vector<Ref<CellBase>> values;
        for (const auto& arg : written) {
            if (arg && arg->GetType() == CellBase::ValueKindRange && !handler->GetPassRangesAsIs()) {
                auto* range = static_cast<CellRange*>(arg.get());
                for (uint64_t i = 0; i < range->GetPositionCount(); ++i) {
                    values.push_back(range->GetCellInRangeByIndex(i, error.get()));
                }
            } else {
                values.push_back(arg);
            }
        }
        const auto count = static_cast<int32_t>(values.size());
        Ref<ArgumentIterator> iterator = handler->newArgumentIterator(args.get(), count);
        auto result = MutableString::create();
        for (int32_t i = 0; i < std::max(count, 1); ++i) {
            if (error->HasError()) break;
            CellBase* value = count == 0 ? nullptr : values[i].get();
            if (text) {
                iterator->IterateString(value, nullptr, result.get(), i, count, stack.get(), kRow, kColumn,
                                        error.get());
            } else {
                iterator->IterateNumeric(value, &outcome.number, i, count, stack.get(), kRow, kColumn, false,
                                         error.get());
            }
        }
        outcome.error = error->GetErrorType();
        outcome.text = result->u16();
        return outcome;
    }

    // The number of the call, or its error.
    void Expect(int32_t function, const std::vector<Ref<CellBase>>& written, const Expected& expected,
                const std::string& label, double tolerance = 1e-12) {
        const CallOutcome outcome = Call(function, written);
        if (expected.error != ErrorNone) {
            EXPECT_EQ(outcome.error, expected.error) << label << " gave " << outcome.number;
            return;
        }
        EXPECT_EQ(outcome.error, ErrorNone) << label;
        EXPECT_NEAR(outcome.number, expected.value,
                    tolerance * (expected.value == 0.0 ? 1.0 : std::abs(expected.value)))
            << label;
    }

    static constexpr uint32_t kRow = 20;
    static constexpr uint32_t kColumn = 20;
};

}  // namespace tsr::testing
