#pragma once
// Creators of formula structure: the formula as a whole, values in brackets, unary and binary
// operators, function calls with their arguments, and array constants with their rows.
#include "engine/spreadsheet/grammar/BNFNode.h"
#include "platform/foundation/Array.h"

namespace tsr {

class FormulaCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

class BracketedCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

class UnaryEquationCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

// An operand followed by one or more percent signs: one percent node per sign.
class PercentEquationCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

class BinaryEquationCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

// Two sides with ":" between them, one made by a function, become a range operator node.
class RangeEquationCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
};

// A call of a registered function becomes a function node; a name the registry does not know
// keeps its name and arguments in an UnknownFunctionCell, which prints back as typed and
// evaluates to "#NAME?".
class FunctionCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
    // Appends the value of every argument of an ARGUMENT_LIST match, an empty entry (the null
    // marker) where an argument made nothing.
    static void AddArgumentListArgument(const String* text, BNFResult* argumentList, MutableArray* arguments,
                                        BNFCreateObjectCookie* cookie);
};

class ArrayCellCreator : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) override;
    // One row (a list of values) per ARRAY_ROW of an ARRAY_ROWS match.
    static void SetupArray(BNFResult* rows, MutableArray* rowList, const String* text, BNFCreateObjectCookie* cookie);
    // The value of each ARRAY_VALUE of an ARRAY_VALUES match.
    static void SetupRow(MutableArray* row, BNFResult* values, const String* text, BNFCreateObjectCookie* cookie);
};

}  // namespace tsr
