#pragma once
// CELL(info type, [reference]) and INFO(type): what the engine knows of a cell and of the
// workbook it is computed in. Each answers a number or a text by its type, so the result's kind is
// decided per call. CELL without a reference describes the formula's own cell; with a range, its
// top-left cell; with anything else it is "#REF!". A type either function does not know is
// "#VALUE!" (types are read without regard to letter case).
#include "engine/spreadsheet/functions/FamilyFunctionHandler.h"

namespace tsr {

// CELL's types: "address" ("$A$1", the sheet named first when it is another), "col", "row",
// "contents" (the cell's value, in its kind), "type" ("b" empty, "l" a text, "v" anything else),
// "prefix" ("'" a text aligned left or by default, "\"" right, "^" centred, "" any other cell),
// "format" ("G", "F2", ",0", "C2", "P0", "S2", "D4" a date, "D6" to "D9" a time; "-" after it where negative
// numbers show in red), "color" (1 where they do), "parentheses" (0: no format here puts positive
// numbers in parentheses), "protect" (1: the engine reads no cell
// protection, so every cell is locked, as cells are by default), "width" (the column's width in whole
// characters) and "filename" (the empty text: a workbook knows no path of its own).
class CellFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

    int32_t GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                    WorksheetError* error) override;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
    std::u16string ComputeText(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
    Ref<Date> ComputeDate(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
    bool ComputeLogical(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// INFO's types: "numfile" (the workbook's sheets), "recalc" ("Automatic"), "release" (the engine's
// version), "system" ("LINUX", "mac" or "pcdos" by the system it runs on) and "osversion" (the
// system's name and release). "directory", "origin", "memavail", "memused" and "totmem" are
// "#N/A": a workbook has no folder of its own, the grid's scroll position is not the engine's,
// and the memory figures belong to systems long gone.
class InfoFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

    int32_t GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                    WorksheetError* error) override;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
    std::u16string ComputeText(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

}  // namespace tsr
