#pragma once
// The engine's deflate (RFC 1951) decoder. Every XML package passes through it, so it decodes
// with lookup tables, and since its input comes from files it checks every bit it reads and
// every byte it writes: a damaged stream is reported, never decoded as garbage.
#include <cstdint>

namespace tsr {

class ZipLocalFileHeader;
class ZipFileData;

namespace ZipHelper {

// Why a stream did not decode. Ok is the only success.
enum class InflateStatus : uint8_t {
    Ok = 0,
    InputEnded,  // the input ran out before the final block ended
    BadBlockType,  // block type 3
    StoredLengthMismatch,  // NLEN is not the one's complement of LEN
    TooManyLengthCodes,  // HLIT + 257 > 286
    TooManyDistanceCodes,  // HDIST + 1 > 30
    OverSubscribedCode,  // more codes than the lengths allow
    IncompleteCode,  // fewer codes than the lengths allow
    NoPreviousLength,  // repeat code 16 before any length
    CodeLengthOverrun,  // a repeat runs past HLIT + 257 + HDIST + 1 lengths
    MissingEndOfBlock,  // the literal/length code has no end-of-block symbol
    InvalidSymbol,  // a code that stands for no usable symbol
    DistanceTooFar,  // a back-reference before the first byte written
    OutputOverrun,  // more bytes than the declared size
    OutputShort,  // the final block ended before the declared size
    ImpossibleSize,  // the declared size is beyond what the input can expand to
};

const char* InflateStatusText(InflateStatus status);

// The largest expansion a deflate stream can reach: one 258-byte match per two bits.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Decodes the deflate stream in input[0, inputLength) into exactly outputSize bytes at output.
// On success *inputUsed (when given) receives the number of input bytes up to the end of the
// final block (its last partial byte included). On failure the output holds no promise.
InflateStatus InflateInto(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t outputSize,
                          uint32_t* inputUsed = nullptr);
// The same decoding with every bound checked per code: InflateInto decodes the bulk of a block in a
// loop that checks them once per round, and this, the road it takes near the ends of its buffers,
// lets tests hold the two to the same results.
InflateStatus InflateIntoCarefully(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t outputSize,
                                   uint32_t* inputUsed = nullptr);
// Where the processor has BMI2 and SSSE3, InflateInto's bulk loop is a variant that uses them:
// tests switch to the plain loop that other processors run.
void SetPlainInflateLoopForTesting(bool on);
// Dynamic blocks decode two literals an entry only where enough input lies behind them for the
// table work to pay: tests make every block do so, to hold those tables to the same results.
void SetLiteralPairsAlwaysForTesting(bool on);

// The stream starts at input + startOffset and runs for inputLength bytes. Returns a new
// buffer of exactly outputSize decoded bytes (release with free), or null when the stream does
// not decode to exactly that many bytes. Raises "Error" / "Out of memory" like SafeMalloc.
uint8_t* Inflate(uint32_t outputSize, const uint8_t* input, uint32_t startOffset, uint32_t inputLength);

// An entry's stored bytes decoded to its header's uncompressed size, or null.
uint8_t* Inflate(const ZipLocalFileHeader* header, const ZipFileData* data);

// The implode method is not supported: always null.
uint8_t* Explode(const ZipLocalFileHeader* header, const ZipFileData* data);

// The canonical codes (RFC 1951, 3.2.2) for count code lengths, right-aligned, 0 for length 0.
// A new array of count entries; release with free.
uint32_t* GenerateCodesFromBitLengths(const uint16_t* lengths, uint32_t count);

}  // namespace ZipHelper
}  // namespace tsr
