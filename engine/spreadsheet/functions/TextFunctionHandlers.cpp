#include "engine/spreadsheet/functions/TextFunctionHandlers.h"

#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"
#include "engine/spreadsheet/functions/TextFunctions.h"

namespace tsr {

namespace {

constexpr int32_t kText = CellBase::CellTypeText;
constexpr int32_t kNumber = CellBase::CellTypeNumber;
constexpr int32_t kLogical = CellBase::CellTypeLogical;
constexpr uint32_t kAny = FunctionHandler::UnlimitedArgs;
constexpr int32_t kGroup = FunctionHandler::GroupString;

struct Entry {
    FunctionRegistration registration;
    Ref<FunctionHandler> (*create)(const FunctionRegistration&);
};

template <class Handler>
Ref<FunctionHandler> Create(const FunctionRegistration& registration) {
    return make<Handler>(registration);
}

const Entry kEntries[] = {
    {{kGroup, 111, u"CHAR", kText, 0, 1, 1, false,
      u"The CHAR() function returns a text that is the character of the ASCII code argument."},
     Create<CharFunctionHandler>},
    {{kGroup, 108, u"CLEAN", kText, 0, 1, 1, false, u"The CLEAN() function removes non-printable characters."},
     Create<CleanFunctionHandler>},
    {{kGroup, 116, u"CODE", kNumber, 0, 1, 1, false,
      u"The CODE() function returns the ASCII code of the first character of the text argument."},
     Create<CodeFunctionHandler>},
    {{kGroup, 105, u"CONCATENATE", kText, 0, 1, kAny, false, u"The CONCATENATE() function joins text together."},
     Create<ConcatenateFunctionHandler>},
    {{kGroup, 62, u"DOLLAR", kText, 0, 1, 2, false,
      u"The DOLLAR() function returns the number argument formatted as a currency text string."},
     Create<DollarFunctionHandler>},
    {{kGroup, 72, u"EXACT", kLogical, 0, 2, 2, false,
      u"The EXACT() function returns TRUE if the two text arguments are identical (case-sensitive)."},
     Create<ExactFunctionHandler>},
    {{kGroup, 42, u"FIXED", kText, 0, 1, 3, false,
      u"The FIXED() function rounds a number to the specified number of decimals, formats the number in decimal "
      u"format using a period and commas, and returns the result as text."},
     Create<FixedFunctionHandler>},
    {{kGroup, 100, u"LEFT", kText, 0, 1, 2, false,
      u"The LEFT() function returns the specified number of characters from the start of a text string."},
     Create<LeftFunctionHandler>},
    {{kGroup, 113, u"LEN", kNumber, 0, 1, 1, false, u"The LEN() function returns the length of the text argument."},
     Create<LenFunctionHandler>},
    {{kGroup, 106, u"LOWER", kText, 0, 1, 1, false,
      u"The LOWER() function converts all the letters in a text string to lower case."},
     Create<LowerFunctionHandler>},
    {{kGroup, 102, u"MID", kText, 0, 2, 3, false,
      u"The MID() function returns the characters from the middle of a text string, given a starting position and "
      u"length."},
     Create<MidFunctionHandler>},
    {{kGroup, 112, u"PROPER", kText, 0, 1, 1, false,
      u"The PROPER() function converts the first letter of each word to upper case and the rest to lower case."},
     Create<ProperFunctionHandler>},
    {{kGroup, 114, u"REPLACE", kText, 0, 4, 4, false,
      u"The REPLACE() function replaces specified characters with a text string."},
     Create<ReplaceFunctionHandler>},
    {{kGroup, 110, u"REPT", kText, 0, 2, 2, false, u"The REPT() function repeats the text argument a number of times."},
     Create<ReptFunctionHandler>},
    {{kGroup, 101, u"RIGHT", kText, 0, 1, 2, false,
      u"The RIGHT() function returns the specified number of characters from the end of a text string."},
     Create<RightFunctionHandler>},
    {{kGroup, 115, u"SUBSTITUTE", kText, 0, 3, 4, false,
      u"The SUBSTITUTE() function replaces an occurrence of one string with another."},
     Create<SubstituteFunctionHandler>},
    {{kGroup, 109, u"TRIM", kText, 0, 1, 1, false,
      u"The TRIM() function removes all spaces from a text string except single spaces between words."},
     Create<TrimFunctionHandler>},
    {{kGroup, 107, u"UPPER", kText, 0, 1, 1, false,
      u"The UPPER() function converts all the letters in a text string to upper case."},
     Create<UpperFunctionHandler>},
};

const Entry kTextEntry = {{kGroup, 58, u"TEXT", kText, 0, 2, 2, false,
                           u"The TEXT() function converts a value to text in a specific number format."},
                          Create<TextFunctionHandler>};

}  // namespace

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

Ref<FunctionHandler> newTextFunctionHandler(int32_t function) {
    for (const Entry& entry : kEntries) {
        if (entry.registration.function == function) return entry.create(entry.registration);
    }
    return nullptr;
}

Ref<FunctionHandler> newTextFormatFunctionHandler(int32_t function) {
    return function == kTextEntry.registration.function ? kTextEntry.create(kTextEntry.registration) : nullptr;
}

}  // namespace FunctionFamilies

}  // namespace tsr
