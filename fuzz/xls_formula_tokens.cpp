// The formula token layer on arbitrary bytes. The first four bytes describe one insertion or
// deletion (bit 0 of the first: columns rather than rows, bit 1: a deletion; then the 16-bit row or
// column and a count of 1 to 16); the rest are a formula's bytes. What parses is written, parsed
// again and must write the same bytes; it is then moved, written, and what that writes must parse
// and write the same again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/formats/xls/XLSFormulaTokens.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"

namespace {

void requireFormulaTokens(bool condition) {
    if (!condition) std::abort();
}

std::vector<uint8_t> formulaTokenBytesOf(const tsr::XLSParsedFormula& formula) {
    tsr::MemoryOutputStream out;
    requireFormulaTokens(formula.WriteToStream(nullptr, &out));
    uint32_t length = 0;
    const uint8_t* bytes = out.GetBytes(&length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

tsr::Ref<tsr::XLSParsedFormula> parseFormulaTokens(const uint8_t* data, size_t size) {
    try {
        return tsr::XLSFormulaParser::ParseFormula(data, static_cast<uint32_t>(size));
    } catch (const tsr::Exception&) {
        return nullptr;
    }
}

// Written bytes parse again and write the same.
void requireStableFormulaTokens(const std::vector<uint8_t>& once) {
    tsr::Ref<tsr::XLSParsedFormula> again = parseFormulaTokens(once.data(), once.size());
    requireFormulaTokens(again);
    requireFormulaTokens(formulaTokenBytesOf(*again) == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > (1u << 16)) return 0;
    tsr::XLSMoveCellReferences mover;
    const uint16_t at = static_cast<uint16_t>(data[1] | (data[2] << 8));
    const int32_t count = (data[3] & 0x0F) + 1;
    const bool columns = data[0] & 1, deletion = data[0] & 2;
    const uint16_t start = deletion ? static_cast<uint16_t>(at + count) : at;
    mover.SetusColEnd(0xFFFF);
    mover.SetusRowEnd(0xFFFF);
    if (columns) {
        mover.SetusColStart(start);
        mover.SetiMoveCols(deletion ? -count : count);
    } else {
        mover.SetusRowStart(start);
        mover.SetiMoveRows(deletion ? -count : count);
    }
    tsr::Ref<tsr::XLSParsedFormula> formula = parseFormulaTokens(data + 4, size - 4);
    if (!formula) return 0;
    tsr::XLSFormulaTextStack text;
    for (const auto& token : formula->GetRgce())
        if (!token->GetAsText(text)) break;
    const std::vector<uint8_t> once = formulaTokenBytesOf(*formula);
    requireStableFormulaTokens(once);
    formula->MoveReferences(&mover, 0, 0);
    formula->MoveReferences3d(&mover, 0, 0);
    requireStableFormulaTokens(formulaTokenBytesOf(*formula));
    return 0;
}
