#pragma once
// Creators of constant cells: numbers (plain, with exponent, percentage, currency), logical values,
// error values, dates and times, and quoted strings. Each returns a new cell on the cookie's
// worksheet (none without a cookie).
#include "engine/spreadsheet/grammar/BNFNode.h"

namespace tsr {

class CellFormat;
class Worksheet;

// The context of the spreadsheet grammar's creators: the sheet the new value belongs to and the
// format of the cell being edited; both borrowed, either may be absent.
class SpreadsheetBNFCreateObjectCookie : public BNFCreateObjectCookie {
public:
    SpreadsheetBNFCreateObjectCookie(Worksheet* worksheet, CellFormat* format)
        : m_pWorksheet(worksheet), m_pFormat(format) {}
    Worksheet* m_pWorksheet;
    CellFormat* m_pFormat;

    static Worksheet* WorksheetOf(BNFCreateObjectCookie* cookie);
    static CellFormat* FormatOf(BNFCreateObjectCookie* cookie);
};

class ErrorCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

class LogicalConstantCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

class NumberConstantCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

class PercentageConstantCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

class CurrencyConstantCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

class DateCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

// As DateCellCreator, but the cell starts without a format.
class TimeCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

class QuotedStringConstantCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

class StringConstantCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

}  // namespace tsr
