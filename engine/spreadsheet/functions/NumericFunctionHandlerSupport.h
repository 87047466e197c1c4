#pragma once
// Shared by the numeric function families: the number callback's declaration, and the reader of
// one callback's evaluation context.
#include <span>

#include "engine/spreadsheet/functions/FunctionArgumentReader.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"

// Declares the override of FunctionHandler::NumberFunctionCallback.
#define TSR_NUMBER_FUNCTION_CALLBACK                                                                            \
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,               \
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column, \
                                bool textIsInvalid, WorksheetError* error) override

namespace tsr {

// One row of a family's registration table.
struct FunctionRegistration {
    int32_t function;
    const char16_t* name;
    int32_t group;
    uint32_t minArgs;
    uint32_t maxArgs;
    const char16_t* description;
    int32_t displayType = 0;
};

// What a handler's base is built from: the table's row for the id, or for an id the table lacks
// the fallback group, one argument and no name or description.
struct FunctionHandlerInit {
    int32_t group = 0;
    int32_t function = 0;
    int32_t baseType = 0;
    int32_t displayType = 0;
    uint32_t minArgs = 1;
    uint32_t maxArgs = 1;
    Ref<String> name;
    Ref<String> description;
};
FunctionHandlerInit InitFromRegistrations(std::span<const FunctionRegistration> table, int32_t function,
                                          int32_t baseType, int32_t fallbackGroup);

#define TSR_HANDLER_BASE(init)                                                                             \
    FunctionHandler((init).group, (init).function, (init).name.get(), (init).baseType, (init).displayType, \
                    (init).minArgs, (init).maxArgs, (init).description.get())

inline FunctionArgumentReader ReaderFor(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                        WorksheetError* error) {
    return FunctionArgumentReader{stack, row, column, textIsInvalid, error};
}

// How many values the written argument at index contributes once flattened: the cells of a range
// or an array constant, 1 for anything else (a missing argument included); 0 past the end.
uint32_t WrittenValueCount(Array* args, uint32_t index);

}  // namespace tsr
