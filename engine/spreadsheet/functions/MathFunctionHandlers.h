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
    explicit MathFunctionHandler(int32_t function);
    TSR_NUMBER_FUNCTION_CALLBACK;
};

// ROUND, FLOOR, CEILING: a number and a significance (digits for ROUND).
class MathFunctionHandlerWithSignificance : public FunctionHandler {
public:
    explicit MathFunctionHandlerWithSignificance(int32_t function);
    TSR_NUMBER_FUNCTION_CALLBACK;
    // ROUND, FLOOR or CEILING of the number by this handler's id; 0 for any other id.
    double GetResult(double number, double significance, WorksheetError* error) const;
};

// SIN, COS, TAN, ASIN, ACOS, ATAN, SINH, COSH, TANH, ASINH, ACOSH, ATANH (radians).
class TrignometryFunctionHandler : public FunctionHandler {
public:
    explicit TrignometryFunctionHandler(int32_t function);
    TSR_NUMBER_FUNCTION_CALLBACK;
};

class ATan2ArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
    double m_dX = 0.0;
};

class ATan2FunctionHandler : public FunctionHandler {
public:
    ATan2FunctionHandler();
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    TSR_NUMBER_FUNCTION_CALLBACK;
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
    CombinFunctionHandler();
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    TSR_NUMBER_FUNCTION_CALLBACK;
};

class PermutFunctionHandler : public FunctionHandler {
public:
    PermutFunctionHandler();
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    TSR_NUMBER_FUNCTION_CALLBACK;
};

#define TSR_SIMPLE_NUMBER_HANDLER(ClassName)   \
    class ClassName : public FunctionHandler { \
    public:                                    \
        ClassName();                           \
        TSR_NUMBER_FUNCTION_CALLBACK;          \
    }

TSR_SIMPLE_NUMBER_HANDLER(DegreesFunctionHandler);
TSR_SIMPLE_NUMBER_HANDLER(RadiansFunctionHandler);
TSR_SIMPLE_NUMBER_HANDLER(IntFunctionHandler);
TSR_SIMPLE_NUMBER_HANDLER(TruncFunctionHandler);
TSR_SIMPLE_NUMBER_HANDLER(LogFunctionHandler);
TSR_SIMPLE_NUMBER_HANDLER(ModulusFunctionHandler);
TSR_SIMPLE_NUMBER_HANDLER(MRoundFunctionHandler);
TSR_SIMPLE_NUMBER_HANDLER(PowerFunctionHandler);
TSR_SIMPLE_NUMBER_HANDLER(RoundDownFunctionHandler);
TSR_SIMPLE_NUMBER_HANDLER(RoundUpFunctionHandler);
TSR_SIMPLE_NUMBER_HANDLER(SignFunctionHandler);
TSR_SIMPLE_NUMBER_HANDLER(SqrtPiFunctionHandler);
TSR_SIMPLE_NUMBER_HANDLER(RandFunctionHandler);

#undef TSR_SIMPLE_NUMBER_HANDLER

class ProductArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
    bool m_bSeeded = false;  // a number has been multiplied in
};

// PRODUCT: the numbers and dates among the values multiplied; 0 when there is none.
class ProductFunctionHandler : public FunctionHandler {
public:
    ProductFunctionHandler();
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    TSR_NUMBER_FUNCTION_CALLBACK;
};

// SUM: a number, or a date-time when the first value that is not empty is one.
class SumFunctionHandler : public FunctionHandler {
public:
    SumFunctionHandler();
    int32_t GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                    WorksheetError* error) override;
    TSR_NUMBER_FUNCTION_CALLBACK;
    void DateTimeFunctionCallback(CellBase* argument, ObjectRef* result, int32_t index, int32_t count,
                                  ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                  WorksheetError* error) override;
};

}  // namespace tsr
