/*
 * Connects the string functions and TEXT to the formula engine. Two tables pair function ids with
 * factories for their handlers, and the FunctionFamilies entry points pick from them through
 * NewMemberHandler. A handler computes nothing itself: it passes its m_eFunction and the call to
 * EvaluateText, EvaluateNumber or EvaluateLogical, depending on the type of its result.
 */
#include "engine/spreadsheet/functions/TextFunctionHandlers.h"

#include "engine/spreadsheet/functions/FunctionFamilies.h"
#include "engine/spreadsheet/functions/TextFunctions.h"

namespace tsr {

namespace {

// The id, not the class, selects the calculation, so ROMAN, HYPERLINK, ASC, PHONETIC and BAHTTEXT
// can share ReptFunctionHandler, which adds nothing to its base. What must match is the base: LEN
// under a text handler would reach EvaluateText, which has no case for it and answers an
// invalid-name error.
constexpr FamilyMember kTextFamily[] = {
    {TextFunctions::kBASE, NewFamilyHandler<BaseFunctionHandler>},
    {TextFunctions::kCHAR, NewFamilyHandler<CharFunctionHandler>},
    {TextFunctions::kCLEAN, NewFamilyHandler<CleanFunctionHandler>},
    {TextFunctions::kCODE, NewFamilyHandler<CodeFunctionHandler>},
    {TextFunctions::kDECIMAL, NewFamilyHandler<DecimalFunctionHandler>},
    {TextFunctions::kCONCATENATE, NewFamilyHandler<ConcatenateFunctionHandler>},
    {TextFunctions::kDOLLAR, NewFamilyHandler<DollarFunctionHandler>},
    {TextFunctions::kEXACT, NewFamilyHandler<ExactFunctionHandler>},
    {TextFunctions::kFIXED, NewFamilyHandler<FixedFunctionHandler>},
    {TextFunctions::kLEFT, NewFamilyHandler<LeftFunctionHandler>},
    {TextFunctions::kLEN, NewFamilyHandler<LenFunctionHandler>},
    {TextFunctions::kVALUE, NewFamilyHandler<ValueFunctionHandler>},
    {TextFunctions::kLOWER, NewFamilyHandler<LowerFunctionHandler>},
    {TextFunctions::kMID, NewFamilyHandler<MidFunctionHandler>},
    {TextFunctions::kPROPER, NewFamilyHandler<ProperFunctionHandler>},
    {TextFunctions::kREPLACE, NewFamilyHandler<ReplaceFunctionHandler>},
    {TextFunctions::kREPT, NewFamilyHandler<ReptFunctionHandler>},
    {TextFunctions::kRIGHT, NewFamilyHandler<RightFunctionHandler>},
    {TextFunctions::kROMAN, NewFamilyHandler<ReptFunctionHandler>},
    {TextFunctions::kHYPERLINK, NewFamilyHandler<ReptFunctionHandler>},
    {TextFunctions::kASC, NewFamilyHandler<ReptFunctionHandler>},
    {TextFunctions::kPHONETIC, NewFamilyHandler<ReptFunctionHandler>},
    {TextFunctions::kBAHTTEXT, NewFamilyHandler<ReptFunctionHandler>},
    {TextFunctions::kSUBSTITUTE, NewFamilyHandler<SubstituteFunctionHandler>},
    {TextFunctions::kTRIM, NewFamilyHandler<TrimFunctionHandler>},
    {TextFunctions::kUPPER, NewFamilyHandler<UpperFunctionHandler>},
};

// TEXT has its own table because it is served by its own entry point,
// newTextFormatFunctionHandler; at evaluation it joins the others in EvaluateText.
constexpr FamilyMember kTextFormatFamily[] = {
    {TextFunctions::kTEXT, NewFamilyHandler<TextFunctionHandler>},
};

}  // namespace

// The iterator goes unused, as EvaluateText reads the arguments from the call by position.
std::u16string TextResultFunctionHandler::ComputeText(const FunctionCall& call, CollectedArgumentIterator*) {
    return TextFunctions::EvaluateText(m_eFunction, call);
}

double TextNumberFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    return TextFunctions::EvaluateNumber(m_eFunction, call);
}

bool ExactFunctionHandler::ComputeLogical(const FunctionCall& call, CollectedArgumentIterator*) {
    return TextFunctions::EvaluateLogical(m_eFunction, call);
}

namespace FunctionFamilies {

Ref<FunctionHandler> newTextFunctionHandler(const FunctionRegistration& registration) {
    return NewMemberHandler(kTextFamily, registration);
}

Ref<FunctionHandler> newTextFormatFunctionHandler(const FunctionRegistration& registration) {
    return NewMemberHandler(kTextFormatFamily, registration);
}

}  // namespace FunctionFamilies

}  // namespace tsr
