#pragma once
// The one table of the worksheet functions the library knows: for each its id, name, limits and
// description, how it is computed, and how binary workbook formulas write it. The registry, the
// families that build the handlers, the function picker and the binary workbook reader and writer
// all read it; nothing else spells a function's id and name together.
//
// Ids are stored in formulas and formula streams and never change.
#include <cstdint>
#include <span>

namespace tsr {

// How a function is computed.
enum class FunctionKind : uint8_t {
    // By a handler that one of the families builds from the row.
    Working,
    // Not at all: the name is accepted in formulas and the call shows "#NAME?".
    Unimplemented,
    // By the formula node itself, without a handler in the registry.
    FormulaNode,
};

// How a function without a function number of its own travels in binary workbook formulas.
enum class BiffNameKind : uint8_t {
    None,
    // A NAME record "_xlfn." followed by the name, a dot written as an underscore.
    Future,
    // An EXTERNNAME record of the add-in supporting workbook, under the name itself.
    AddIn,
};

// A function in binary workbook formulas.
struct BiffFunction {
    static constexpr uint16_t kNoNumber = 0xFFFF;
    // The number of the function tokens; kNoNumber for a function the format has no number for.
    uint16_t number = kNoNumber;
    // The argument count a token with a fixed count of arguments stands for.
    uint8_t fixedArguments = 0;
    // An older number that reads as this function and is never written.
    uint16_t olderNumber = kNoNumber;
    // The name the function is also known under, and the 1-based position of its record among
    // the records of that kind the writer emits (0: no record).
    BiffNameKind nameKind = BiffNameKind::None;
    uint16_t namePosition = 0;
};

// One row of the table: a function's registration.
struct FunctionRegistration {
    int32_t function = 0;
    const char16_t* name = nullptr;
    FunctionKind kind = FunctionKind::Working;
    int32_t group = 0;
    int32_t baseType = 0;
    int32_t displayType = 0;
    int32_t timeFormatType = 0;
    uint32_t minArgs = 0;
    uint32_t maxArgs = 0;
    bool passRangesAsIs = false;
    // Whether workbook packages name the function with the "_xlfn." prefix, as they do every
    // function newer than their format's first version; the prefix is taken off when read and put
    // back when written.
    bool packagePrefixed = false;
    BiffFunction biff;
    const char16_t* description = nullptr;
};

namespace FunctionCatalogue {

// Every row of the table.
std::span<const FunctionRegistration> All();
// The rows the registry is built from, in registration order: the working and the unimplemented
// functions. FIXED, ADDRESS and CORREL have a second, unimplemented row after their working one.
std::span<const FunctionRegistration> Registrations();
// The rows of the functions the formula node computes itself.
std::span<const FunctionRegistration> FormulaNodeFunctions();
// The first row of the id; null when the table has none.
const FunctionRegistration* Find(int32_t function);
// The row whose number or older number is the given one; null when none.
const FunctionRegistration* FindBiffNumber(uint16_t number);

}  // namespace FunctionCatalogue

}  // namespace tsr
