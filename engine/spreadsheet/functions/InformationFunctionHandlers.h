#pragma once
// The information functions: the IS family, ERROR.TYPE, NA, N and TYPE.
#include "engine/spreadsheet/functions/FunctionHandler.h"

namespace tsr {

// ISBLANK (600).
class IsBlankFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// ISERR (601).
class IsErrFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// ISERROR (602).
class IsErrorFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// ISLOGICAL (603).
class IsLogicalFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// ISNA (604).
class IsNAFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// ISNONTEXT (605).
class IsNonTextFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// ISNUMBER (606).
class IsNumberFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// ISREF (607).
class IsRefFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// ISTEXT (608).
class IsTextFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// ISEVEN (609).
class IsEvenFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// ISODD (610).
class IsOddFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// ERROR.TYPE (59): the code of the error the argument raises or carries.
class ErrorTypeFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

// NA (60): the error value "#N/A", as the code 7 of an error-typed result.
class NAFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

// N (53): numbers, dates and logicals as numbers, anything else 0.
class NFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

// TYPE (61): 1 number, 2 text, 4 logical, 16 error, 64 array.
class TypeFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

}  // namespace tsr
