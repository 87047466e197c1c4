#pragma once
// CRC-32 as zip archives use it (ISO 3309 / ITU-T V.42: polynomial 0x04C11DB7, reflected,
// initial value and final XOR 0xFFFFFFFF).
#include <cstddef>
#include <cstdint>

namespace tsr::ZipHelper {

// The CRC-32 of length bytes; 0 for no bytes.
uint32_t CalculteCRC(const uint8_t* bytes, uint32_t length);
// Continues a CRC-32 over more bytes: pass 0 to start, the previous result to go on.
uint32_t UpdateCRC(uint32_t crc, const uint8_t* bytes, size_t length);
// Tests: the table loop alone, where the processor could fold with carry-less multiplication.
void SetTableCRCForTesting(bool on);
bool CheckCRC(uint32_t expected, const uint8_t* bytes, uint32_t length);
// A new 256-entry table of the reflected CRC-32; release with free.
uint32_t* InitCRC32();
// The low bits of value in reverse order (bit 0 becomes bit bits-1); 0 for 0 bits.
uint32_t CRCReflect(uint32_t value, uint8_t bits);

}  // namespace tsr::ZipHelper
