// The dictionary between the function numbers of binary workbook formulas and the engine's
// function identifiers, in both directions, and the names under which the functions the format
// has no number for travel (future functions through NAME records, add-in functions through
// EXTERNNAME records of the add-in supporting workbook). The facts themselves are the function
// table's (FunctionCatalogue); this file reads them the way the format asks.
#include <string>
#include <string_view>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/spreadsheet/functions/FunctionCatalogue.h"

namespace tsr {
namespace XLSReaderWriter {

namespace {

struct UnsupportedFixedFunction {
    uint16_t number;
    int32_t fixedArguments;
};

// Numbers the format defines as fixed-argument calls but the engine has no function for: the
// decoder needs their argument count to tell a well-formed formula from a broken one.
constexpr UnsupportedFixedFunction kUnsupportedFixedFunctions[] = {
    {189, 3},  // DPRODUCT
    {235, 3},  // DGET
};

constexpr uint16_t kLastFunctionNumber = 367;
constexpr std::u16string_view kFutureFunctionPrefix = u"_xlfn.";

// The name a function is written under: a future function's with the prefix and a dot written as
// an underscore, an add-in function's as it is.
bool SpellsBiffFunctionName(std::u16string_view text, const FunctionRegistration& row) {
    const bool future = row.biff.nameKind == BiffNameKind::Future;
    if (future) {
        if (!text.starts_with(kFutureFunctionPrefix)) return false;
        text.remove_prefix(kFutureFunctionPrefix.size());
    }
    const std::u16string_view name(row.name);
    if (text.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t expected = future && name[i] == u'.' ? u'_' : name[i];
        if (text[i] != expected) return false;
    }
    return true;
}

char16_t FoldBiffFunctionNameChar(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

Ref<String> BiffFunctionName(const FunctionRegistration& row) {
    std::u16string text(row.name);
    if (row.biff.nameKind == BiffNameKind::Future) {
        for (char16_t& c : text)
            if (c == u'.') c = u'_';
        text.insert(0, kFutureFunctionPrefix);
    }
    return String::create(std::move(text));
}

// Other writers put the prefix before any function they are unsure older readers know, numbered
// ones (ERROR.TYPE) and add-in ones (WEEKNUM) alike: the name after it is what identifies the
// function, in any letter case, a dot in the name written either as a dot or as an underscore.
int32_t LookupPrefixedFunctionName(std::u16string_view text) {
    if (text.size() <= kFutureFunctionPrefix.size()) return -1;
    for (size_t i = 0; i < kFutureFunctionPrefix.size(); ++i) {
        if (FoldBiffFunctionNameChar(text[i]) != FoldBiffFunctionNameChar(kFutureFunctionPrefix[i])) return -1;
    }
    text.remove_prefix(kFutureFunctionPrefix.size());
    for (const FunctionRegistration& row : FunctionCatalogue::All()) {
        const std::u16string_view name(row.name);
        if (name.size() != text.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < name.size(); ++i) {
            const char16_t wanted = name[i] == u'.' && text[i] == u'_' ? u'_' : name[i];
            same = FoldBiffFunctionNameChar(text[i]) == FoldBiffFunctionNameChar(wanted);
        }
        if (same) return row.function;
    }
    return -1;
}

}  // namespace

int32_t GetFunctionFromExcelFunction(uint16_t number, int32_t* fixedArguments, bool* namedFunction) {
    if (fixedArguments != nullptr) *fixedArguments = 0;
    if (namedFunction != nullptr) *namedFunction = false;
    if (number > kLastFunctionNumber) return -1;
    if (number == kXLSNamedFunctionNumber) {
        if (namedFunction != nullptr) *namedFunction = true;
        return -1;
    }
    const FunctionRegistration* row = FunctionCatalogue::FindBiffNumber(number);
    if (row == nullptr) {
        for (const UnsupportedFixedFunction& unsupported : kUnsupportedFixedFunctions)
            if (unsupported.number == number && fixedArguments != nullptr) *fixedArguments = unsupported.fixedArguments;
        return -1;
    }
    if (fixedArguments != nullptr) *fixedArguments = row->biff.fixedArguments;
    return row->function;
}

int32_t LookupNamedFunction(const String* name) {
    if (name == nullptr) return -1;
    for (const FunctionRegistration& row : FunctionCatalogue::All()) {
        if (row.biff.nameKind != BiffNameKind::None && SpellsBiffFunctionName(name->view(), row)) return row.function;
    }
    return LookupPrefixedFunctionName(name->view());
}

uint16_t GetFunctionIndex(int32_t function) {
    const FunctionRegistration* row = FunctionCatalogue::Find(function);
    if (row == nullptr) return 0xFFFF;
    if (row->biff.number != BiffFunction::kNoNumber) return row->biff.number;
    return row->biff.nameKind != BiffNameKind::None ? kXLSNamedFunctionNumber : 0xFFFF;
}

uint32_t GetNamedFunctionPosition(int32_t function, bool* externalName) {
    if (externalName != nullptr) *externalName = false;
    const FunctionRegistration* row = FunctionCatalogue::Find(function);
    // A function with a number of its own is written by the number, whatever name it also has.
    if (row == nullptr || row->biff.number != BiffFunction::kNoNumber || row->biff.nameKind == BiffNameKind::None)
        return 0;
    if (externalName != nullptr) *externalName = row->biff.nameKind == BiffNameKind::AddIn;
    return row->biff.namePosition;
}

Ref<String> GetNamedFunctionName(uint32_t position, bool externalName) {
    if (position == 0) return nullptr;
    const BiffNameKind wanted = externalName ? BiffNameKind::AddIn : BiffNameKind::Future;
    for (const FunctionRegistration& row : FunctionCatalogue::All()) {
        if (row.biff.nameKind == wanted && row.biff.namePosition == position) return BiffFunctionName(row);
    }
    return nullptr;
}

}  // namespace XLSReaderWriter
}  // namespace tsr
