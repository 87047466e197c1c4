#pragma once
// The logical functions AND, OR, NOT, TRUE, FALSE, IF and IFERROR.
#include "engine/spreadsheet/functions/FunctionHandler.h"

namespace tsr {

// AND and OR: whether an argument that counts as a logical has been seen.
class LogicalArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
    bool m_bAnyLogical = false;
};

// IF: the condition's value.
class IfArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
    bool m_bCondition = false;
};

// IFERROR: whether the first argument failed.
class IfErrorArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
    bool m_bError = false;
};

// AND (251): TRUE when every argument that counts as a logical is TRUE.
class AndFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// OR (252): TRUE when any argument that counts as a logical is TRUE.
class OrFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// XOR (2012): TRUE when an odd number of the arguments that count as logicals are TRUE; its
// arguments are read as OR's are.
class XorFunctionHandler final : public OrFunctionHandler {
public:
    using OrFunctionHandler::OrFunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// NOT (253).
class NotFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// TRUE (254).
class TrueFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// FALSE (255).
class FalseFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

// IF (250): the second argument when the condition holds, else the third; only the chosen one is evaluated.
class IfFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    int32_t GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                    WorksheetError* error) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
    void StringFunctionCallback(CellBase* argument, CellFormat* format, MutableString* result, int32_t index,
                                int32_t count, ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                uint32_t column, WorksheetError* error) override;
    void DateTimeFunctionCallback(CellBase* argument, ObjectRef* result, int32_t index, int32_t count,
                                  ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                  WorksheetError* error) override;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
    // The written argument IF answers with (null for a missing third argument); keep holds a cell
    // taken out of a one-cell range. An error leaves it null.
    CellBase* GetResultArgument(Array* args, MutableArray* stack, CellContext* context, Ref<CellBase>& keep,
                                WorksheetError* error);
};

// IFERROR (256): the first argument unless it fails, else the second.
class IfErrorFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    int32_t GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                    WorksheetError* error) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
    void StringFunctionCallback(CellBase* argument, CellFormat* format, MutableString* result, int32_t index,
                                int32_t count, ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                uint32_t column, WorksheetError* error) override;
    void DateTimeFunctionCallback(CellBase* argument, ObjectRef* result, int32_t index, int32_t count,
                                  ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                  WorksheetError* error) override;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;
};

}  // namespace tsr
