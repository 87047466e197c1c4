#pragma once
// The mathematical and trigonometric worksheet functions. Each handler reads its cells through the
// call protocol and computes with the kernels of MathKernels; a pair function keeps its first
// value in the running result or in its call iterator until the second arrives.
#include <cstdint>

#include "engine/spreadsheet/functions/NumericFunctionHandlerSupport.h"

namespace tsr {

// SQRT, ABS, EVEN, ODD, LOG10, EXP, FACT, LN: the first cell only.
class MathFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

// ROUND, FLOOR, CEILING: a number and a significance (digits for ROUND).
class MathFunctionHandlerWithSignificance : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
    // ROUND, FLOOR or CEILING of the number by this handler's id; 0 for any other id.
    double GetResult(double number, double significance, WorksheetError* error) const;
};

// SIN, COS, TAN, ASIN, ACOS, ATAN, SINH, COSH, TANH, ASINH, ACOSH, ATANH (radians).
class TrignometryFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

class ATan2ArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
    double m_dX = 0.0;
};

class ATan2FunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

// COMBIN and PERMUT keep the population here. It is held as a double: populations beyond 2^31 are
// valid arguments.
class CombinArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
    double m_dNumber = 0.0;
};

class CombinFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

class PermutFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

class DegreesFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class RadiansFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class IntFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class TruncFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class LogFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class ModulusFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class MRoundFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class PowerFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class RoundDownFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class RoundUpFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class SignFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class SqrtPiFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class RandFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

class ProductArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
    bool m_bSeeded = false;  // a number has been multiplied in
};

// PRODUCT: the numbers and dates among the values multiplied; 0 when there is none.
class ProductFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

// SUM: a number, or a date-time when the first value that is not empty is one.
class SumFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    int32_t GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                    WorksheetError* error) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
    void DateTimeFunctionCallback(CellBase* argument, ObjectRef* result, int32_t index, int32_t count,
                                  ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                  WorksheetError* error) override;
};

}  // namespace tsr
