#pragma once
// The engineering worksheet functions: conversions between binary, octal, decimal and hexadecimal,
// and the Bessel functions.
#include <cstdint>

#include "engine/spreadsheet/functions/NumericFunctionHandlerSupport.h"

namespace tsr {

class BaseConversionArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
    double m_dValue = 0.0;  // the value to convert, read from the first cell
};

// BIN2DEC 305 ... OCT2BIN 316. The conversions to decimal give numbers, the others texts; those
// take an optional count of digits to pad to.
class BaseConversionFunctionHandler : public FunctionHandler {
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

    // The base of the function's argument and of its result (10 for decimal).
    int32_t SourceBase() const;
    int32_t TargetBase() const;
};

// BESSELI 1098, BESSELJ 1099, BESSELK 1100, BESSELY 1101 of x and a whole order n.
class BesselFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
    // By the function id; 0 for any other id.
    double CalculateBessel(int32_t function, double x, double n, WorksheetError* error) const;
};

}  // namespace tsr
