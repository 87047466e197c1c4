/*
 * Declares the handlers as three small groups, split by the type of the result: text, number or
 * truth value. The base of each group overrides the one Compute method for its type, and the final
 * classes below the text and number bases only inherit constructors. They therefore behave alike,
 * and the function id held by the handler decides what is computed. A new function needs the base
 * that fits its result, and a case in the matching evaluator.
 */
#pragma once
// The handlers of the string functions and of TEXT. Each function has its class; the work is
// TextFunctions' (see there for what each computes).
#include "engine/spreadsheet/functions/FamilyFunctionHandler.h"

namespace tsr {

// The string functions that answer a text.
class TextResultFunctionHandler : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    // On failure the error is in call.error and the returned text is empty, which is also a valid
    // result, so the text alone does not show whether the call succeeded.
    std::u16string ComputeText(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// The using-declaration stands in the private part of the class, here and in the classes like it,
// but inherited constructors keep the access they have in the base, so factories can still call
// them.
class BaseFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
class CharFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
class CleanFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
// CONCATENATE is the one text function that EvaluateText still computes when the call reports an
// opened range.
class ConcatenateFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
class DollarFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
class FixedFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
class LeftFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
class LowerFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
class MidFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
class ProperFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
class ReplaceFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
// Also created for several other text functions that have no class of their own, so code must not
// take an object of this class as proof that the function is REPT.
class ReptFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
class RightFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
class SubstituteFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
class TrimFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
class UpperFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};
// TEXT(value, format_text).
class TextFunctionHandler final : public TextResultFunctionHandler {
    using TextResultFunctionHandler::TextResultFunctionHandler;
};

// LEN, CODE and VALUE.
class TextNumberFunctionHandler : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    // Answers 0.0 when the evaluation fails, the same number LEN gives for an empty text; only
    // call.error tells the two apart.
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// DECIMAL belongs here because it reads a text in a given radix and answers a number; BASE, the
// opposite direction, is a text handler.
class DecimalFunctionHandler final : public TextNumberFunctionHandler {
    using TextNumberFunctionHandler::TextNumberFunctionHandler;
};
class LenFunctionHandler final : public TextNumberFunctionHandler {
    using TextNumberFunctionHandler::TextNumberFunctionHandler;
};
class ValueFunctionHandler final : public TextNumberFunctionHandler {
    using TextNumberFunctionHandler::TextNumberFunctionHandler;
};
class CodeFunctionHandler final : public TextNumberFunctionHandler {
    using TextNumberFunctionHandler::TextNumberFunctionHandler;
};

class ExactFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    // False means either that the texts differ or that reading them failed, and call.error tells
    // which.
    bool ComputeLogical(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

}  // namespace tsr
