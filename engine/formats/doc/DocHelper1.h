#pragma once
// DocHelper1, what the rich-text model asks of the DOC format when it writes its edits into a
// kept DOC file: the tab-change operand of a paragraph's tab stops and the mapping of the
// model's tab codes to the file's.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"

namespace tsr::DocHelper1 {

// Centre, right, decimal and bar keep their codes; every other type is left (0).
uint8_t TypeToTabJC(int32_t type);
// Dots, hyphens and underscore keep their codes; every other leader is none (0).
uint8_t LeaderTypeToTabLC(int32_t leader);
// Reading: centre, right, decimal and bar keep their codes, every other alignment is left (0).
int32_t TabJCToType(uint8_t jc);
// Reading: dots, hyphens and underscore keep their codes; the heavy line shows as underscore, the
// middle dot as dots, anything else as none.
int32_t TabLCToLeaderType(uint8_t tlc);

// The tab-change operand that deletes no tab and adds every TabStop1 of the list, in order (none
// counts as empty): its byte count, 0 deleted tabs, the count of added ones, their positions as
// signed 16-bit twips (little-endian), then one descriptor byte each (justification in bits 0-2,
// leader in bits 3-5). The operand's count is one byte and the format allows 64 added tabs:
// stops past the 64th are left out. Owned by the caller.
Ref<Data> CreateTabsPapxOperand(const Array* tabStops);

// A floating item's wrap type and the shape anchor's wr code: none is 3, above and below is 1,
// around (and any other stored value) is 4. Reading, 1 and 3 keep their meaning and every other
// code wraps around.
uint8_t WrapTypeToWR(int32_t wrapType);
int32_t WRToWrapType(uint8_t wr);

}  // namespace tsr::DocHelper1
