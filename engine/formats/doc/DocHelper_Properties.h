#pragma once
// DocHelper, the shared operations of the DOC format: reading, setting and deleting one property
// of a property exception by opcode, toggle operands, and the 16-entry colour index (ico).
// Every operation acts on the first modifier with the opcode, in list order.
#include <cstdint>

namespace tsr {

class MutableArray;
class PX;

namespace DocHelper {

// An absent PX answers false; the out value may be null.
bool GetPropertyByte(const PX* px, uint16_t opCode, uint8_t* value);
bool GetPropertyWORD(const PX* px, uint16_t opCode, uint16_t* value);
bool GetPropertyDWORD(const PX* px, uint16_t opCode, uint32_t* value);
// *data receives a SafeMalloc copy of the operand, which the caller frees; size may be null.
bool GetPropertyData(const PX* px, uint16_t opCode, uint8_t** data, uint16_t* size);

// A match keeps its size and gets the value; without one a new modifier is appended.
void SetPropertyByte(PX* px, uint16_t opCode, uint8_t value);
void DoSetPropertyByte(MutableArray* sprms, uint16_t opCode, uint8_t value);
void SetPropertyWORD(PX* px, uint16_t opCode, uint16_t value);
void DoSetPropertyWORD(MutableArray* sprms, uint16_t opCode, uint16_t value);
void SetPropertyDWORD(PX* px, uint16_t opCode, uint32_t value);
void SetPropertyBytes(PX* px, uint16_t opCode, uint8_t b0, uint8_t b1, uint8_t b2);
void SetPropertyData(PX* px, uint16_t opCode, const uint8_t* data, uint16_t size);
void DeleteProperty(PX* px, uint16_t opCode);

// A toggle operand: 0x80 keeps the current value, 0x81 flips it, 1 is true, anything else false.
bool BoolFromSPRMBYTE(uint8_t operand, bool current);
int GetContextualSpacingBefore(const PX* px);
int GetContextualSpacingAfter(const PX* px);

// Colours are 0xRRGGBBAA. Ico 0 and 17 to 31 (of the low five bits) give the auto colour.
uint32_t ColorFromIco(uint8_t ico, uint32_t autoColor);
// Exact matches only; the auto colour and unknown colours give 0.
uint8_t IcoFromColor(uint32_t color, uint32_t autoColor);

}  // namespace DocHelper

// 0xRRGGBBAA as a COLORREF (red in the lowest byte, the fourth byte 0).
inline uint32_t docColorRef(uint32_t rgba) {
    return ((rgba >> 24) & 0xFF) | (((rgba >> 16) & 0xFF) << 8) | (((rgba >> 8) & 0xFF) << 16);
}

// A double truncated toward zero and held to [low, high]; not a number gives low, so no value out
// of the operand's range reaches a narrowing conversion.
inline uint32_t docClampTruncated(double value, uint32_t low, uint32_t high) {
    if (!(value >= double(low))) return low;
    if (value >= double(high)) return high;
    return uint32_t(value);
}

}  // namespace tsr
