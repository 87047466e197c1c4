#include "engine/containers/ZipHelper_Inflate.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/containers/ZipRecords.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr::ZipHelper {

namespace {

// Table entries (32 bits):
//   bits 0-4    the bits the entry consumes: its code's length, and for a length or a distance its
//               extra bits too, so that a code and its extra bits go in one shift; bit 5 is always
//               clear, so that the low six bits are a shift count as they stand
//   bit 6       neither a literal, a length nor a distance: an end of block, a link or no code
//   bit 7       a literal
//   bits 8-15   a literal entry's number of literals (two where the first code leaves room in the
//               index for the whole second one); a length's or a distance's own code length, which
//               its extra bits follow; a link's subtable index bits (bits 8-11), with bit 12 for an
//               end of block and bit 13 for a link
//   bits 16-31  the value: the literal (the second one in bits 24-31), a length or distance base,
//               a code-length symbol, a subtable's start
constexpr uint32_t kExceptional = 0x40;
constexpr uint32_t kLiteral = 0x80;
constexpr uint32_t kEndOfBlock = 0x1000;
constexpr uint32_t kLink = 0x2000;
constexpr uint32_t kNoCode = kExceptional | 1;

constexpr unsigned kLitPrimaryBits = 11;
constexpr unsigned kDistPrimaryBits = 8;
constexpr unsigned kCodeLenPrimaryBits = 7;
constexpr unsigned kMaxCodeBits = 15;

// Generous bounds: each long code's prefix owns at most one subtable of at most 2^(15 - primary).
constexpr unsigned kLitTableSize = (1u << kLitPrimaryBits) + 288u * (1u << (kMaxCodeBits - kLitPrimaryBits));
constexpr unsigned kDistTableSize = (1u << kDistPrimaryBits) + 32u * (1u << (kMaxCodeBits - kDistPrimaryBits));
constexpr unsigned kCodeLenTableSize = 1u << kCodeLenPrimaryBits;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

enum class TableKind { LiteralLength, Distance, CodeLength };

inline uint32_t entryFor(TableKind kind, unsigned symbol, unsigned length) {
    switch (kind) {
        case TableKind::LiteralLength:
            if (symbol < 256) return (symbol << 16) | (1u << 8) | kLiteral | length;
            if (symbol == 256) return kEndOfBlock | kExceptional | length;
            if (symbol <= 285) {
                const unsigned i = symbol - 257;
                return (uint32_t(kLengthBase[i]) << 16) | (length << 8) | (length + kLengthExtra[i]);
            }
            return kExceptional | length;
        case TableKind::Distance:
            if (symbol < 30) return (uint32_t(kDistBase[symbol]) << 16) | (length << 8) | (length + kDistExtra[symbol]);
            return kExceptional | length;
        case TableKind::CodeLength: return (symbol << 16) | length;
    }
    return kNoCode;
}

struct ReversedBytes {
    uint8_t value[256] = {};
    constexpr ReversedBytes() {
        for (unsigned i = 0; i < 256; ++i) {
            unsigned r = 0;
            for (unsigned b = 0; b < 8; ++b)
                if (i & (1u << b)) r |= 0x80u >> b;
            value[i] = uint8_t(r);
        }
    }
};
constexpr ReversedBytes kReversedBytes;

// The low `length` bits of a code in the opposite order: codes are sent most significant bit
// first, and the tables are indexed by the bits as they arrive.
inline uint32_t reverseBits(uint32_t code, unsigned length) {
    const uint32_t reversed =
        (uint32_t(kReversedBytes.value[code & 0xFF]) << 8) | kReversedBytes.value[(code >> 8) & 0xFF];
    return reversed >> (16 - length);
}

// Where a literal's code leaves room in the primary index for the whole code of a literal after
// it, the entry gives both, so that runs of literals decode two at a time. Walked from the top:
// the second code's entry lies at a lower index and is still a single one when it is read. Which
// entries pair follows no pattern a branch would learn, so each entry is chosen without one.
void pairLiterals(uint32_t* table) {
    for (unsigned index = (1u << kLitPrimaryBits); index-- > 0;) {
        const uint32_t first = table[index];
        // Any entry's low five bits are at most 20 or the primary index bits: a non-literal's
        // shift reads an entry in the table, which the test below then leaves alone.
        const unsigned firstLength = first & 0x1F;
        const uint32_t second = table[index >> firstLength];
        const unsigned both = firstLength + (second & 0x1F);
        const uint32_t paired = (first & 0x00FF0000u) | ((second & 0x00FF0000u) << 8) | (2u << 8) | kLiteral | both;
        const uint32_t pairs = ((first & second) >> 7) & uint32_t(both <= kLitPrimaryBits) & 1u;
        table[index] = first ^ ((first ^ paired) & (0u - pairs));
    }
}

// Builds a decoding table for count code lengths. Codes that the set leaves unused decode as
// invalid. Only the single one-bit code that RFC 1951 allows for a lone distance (and that
// encoders also emit for a lone literal/length) may leave the code incomplete. A literal/length
// table has its literals paired where `pair` is set.
InflateStatus buildTable(const uint8_t* lengths, unsigned count, TableKind kind, unsigned primaryBits, uint32_t* table,
                         unsigned tableSize, bool pair = true) {
    if (kind == TableKind::LiteralLength && (count <= 256 || lengths[256] == 0))
        return InflateStatus::MissingEndOfBlock;
    unsigned lengthCount[kMaxCodeBits + 1] = {};
    for (unsigned s = 0; s < count; ++s) lengthCount[lengths[s]]++;
    lengthCount[0] = 0;

    unsigned maxLength = 0;
    int left = 1;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
        left <<= 1;
        left -= int(lengthCount[len]);
        if (left < 0) return InflateStatus::OverSubscribedCode;
        if (lengthCount[len]) maxLength = len;
    }

    const unsigned primarySize = 1u << primaryBits;
    if (maxLength == 0) {  // nothing coded: every code is invalid
        for (unsigned i = 0; i < primarySize; ++i) table[i] = kNoCode;
        return InflateStatus::Ok;
    }
    if (left > 0 && (kind == TableKind::CodeLength || maxLength != 1)) return InflateStatus::IncompleteCode;

    // Symbols in canonical order: by length, then by value.
    unsigned offsets[kMaxCodeBits + 2] = {};
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) offsets[len + 1] = offsets[len] + lengthCount[len];
    uint16_t sorted[288];
    for (unsigned s = 0; s < count; ++s)
        if (lengths[s]) sorted[offsets[lengths[s]]++] = uint16_t(s);
    const unsigned coded = offsets[kMaxCodeBits];  // after the loop: the end of the last length

    // The codes that fit the primary index, shortest first. While codes of up to `filled` bits go
    // in, only the table's first 2^filled entries are written; before a longer code's turn those
    // entries are copied after themselves, so that each shorter code reaches every index that
    // begins with it by block copies rather than a store per index. The two entries the copies
    // start from stay invalid only where the code is incomplete; every other index is written.
    table[0] = table[1] = kNoCode;
    unsigned filled = 1;
    uint32_t code = 0;  // the next canonical code, most significant bit first
    unsigned i = 0;
    const unsigned longestInPrimary = maxLength < primaryBits ? maxLength : primaryBits;
    for (unsigned len = 1; len <= longestInPrimary; ++len) {
        if (len > filled) {
            std::memcpy(table + (1u << filled), table, sizeof(uint32_t) << filled);
            ++filled;
        }
        for (unsigned n = lengthCount[len]; n > 0; --n, ++i, ++code)
            table[reverseBits(code, len)] = entryFor(kind, sorted[i], len);
        code <<= 1;
    }
    for (; filled < primaryBits; ++filled) std::memcpy(table + (1u << filled), table, sizeof(uint32_t) << filled);

    // Longer codes go to subtables, linked from the primary entry of their first primaryBits bits.
    unsigned remaining[kMaxCodeBits + 1];
    std::memcpy(remaining, lengthCount, sizeof remaining);
    unsigned codeLength = primaryBits + 1;
    unsigned nextFree = primarySize;
    uint32_t currentPrefix = UINT32_MAX;
    unsigned subStart = 0, subBits = 0;
    for (; i < coded; ++i, ++code) {
        const unsigned symbol = sorted[i];
        const unsigned len = lengths[symbol];
        code <<= (len - codeLength);
        codeLength = len;
        const uint32_t reversed = reverseBits(code, len);
        const uint32_t prefix = reversed & (primarySize - 1);
        if (prefix != currentPrefix) {
            // A new subtable, sized to hold every remaining code that shares this prefix.
            unsigned bits = len - primaryBits;
            int room = 1 << bits;
            while (bits + primaryBits < maxLength) {
                room -= int(remaining[bits + primaryBits]);
                if (room <= 0) break;
                ++bits;
                room <<= 1;
            }
            if (nextFree + (1u << bits) > tableSize) return InflateStatus::OverSubscribedCode;
            currentPrefix = prefix;
            subStart = nextFree;
            subBits = bits;
            nextFree += 1u << bits;
            for (unsigned k = 0; k < (1u << bits); ++k) table[subStart + k] = kNoCode;
            table[prefix] = (uint32_t(subStart) << 16) | kLink | kExceptional | (uint32_t(subBits) << 8) | primaryBits;
        }
        const uint32_t entry = entryFor(kind, symbol, len - primaryBits);
        const unsigned subLen = len - primaryBits;
        for (uint32_t idx = reversed >> primaryBits; idx < (1u << subBits); idx += (1u << subLen))
            table[subStart + idx] = entry;
        remaining[len]--;
    }
    if (kind == TableKind::LiteralLength && pair) pairLiterals(table);
    return InflateStatus::Ok;
}

struct HuffmanTables {
    uint32_t lit[kLitTableSize];
    uint32_t dist[kDistTableSize];  // right after lit, as the fast loop reaches it
    uint32_t codeLen[kCodeLenTableSize];
};
static_assert(offsetof(HuffmanTables, dist) == sizeof(HuffmanTables::lit));

// The fixed codes of RFC 1951, 3.2.6, built once for every decoder.
const HuffmanTables& fixedTables() {
    static const HuffmanTables* const tables = [] {
        auto* t = new HuffmanTables;
        uint8_t lengths[288];
        std::memset(lengths, 8, 144);
        std::memset(lengths + 144, 9, 112);
        std::memset(lengths + 256, 7, 24);
        std::memset(lengths + 280, 8, 8);
        buildTable(lengths, 288, TableKind::LiteralLength, kLitPrimaryBits, t->lit, kLitTableSize);
        std::memset(lengths, 5, 32);
        buildTable(lengths, 32, TableKind::Distance, kDistPrimaryBits, t->dist, kDistTableSize);
        return t;
    }();
    return *tables;
}

inline uint64_t load64le(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

// Written so that BMI1's and-not takes the mask as the shift makes it.
inline uint64_t lowBits(uint64_t value, unsigned n) { return value & ~(~uint64_t(0) << n); }

// The value of a length or distance entry: its base plus the extra bits that follow its code in
// `bits`, the buffer as it was before the entry was consumed.
inline uint32_t entryValue(uint32_t entry, uint64_t bits) {
    return (entry >> 16) + uint32_t(lowBits(bits, entry & 0x1F) >> ((entry >> 8) & 0xFF));
}

// The state the fast loop works on, handed back when it stops.
struct FastRun {
    const uint32_t* lit;  // a HuffmanTables' lit, with its dist after it
    const uint8_t* in;
    const uint8_t* inFastEnd;  // while in is before it, two refills of eight bytes each are in reach
    uint64_t bits;
    unsigned bitCount;
    uint8_t* out;
    uint8_t* outBegin;
    uint8_t* outFastEnd;  // while out is before it, three literal entries and a match fit, with slack
    bool blockEnded;
};

// Copies a match whose distance is at least kWidth a word of kWidth bytes at a time, the first
// kFirst words whatever its length.
template <size_t kWidth, size_t kFirst>
__attribute__((always_inline)) inline void copyMatchWords(uint8_t* dst, const uint8_t* src, uint8_t* const stop) {
    for (size_t k = 0; k < kFirst; ++k) std::memcpy(dst + k * kWidth, src + k * kWidth, kWidth);
    dst += kFirst * kWidth;
    src += kFirst * kWidth;
    while (dst < stop) {
        std::memcpy(dst, src, kWidth);
        dst += kWidth;
        src += kWidth;
    }
}

// For a distance d under 16, the indexes that repeat a word's first d bytes across its 16, and the
// largest multiple of d that a store of the repeated word may advance by.
struct NearPatterns {
    alignas(16) uint8_t index[16][16] = {};
    uint8_t step[16] = {};
    constexpr NearPatterns() {
        for (unsigned d = 1; d < 16; ++d) {
            for (unsigned i = 0; i < 16; ++i) index[d][i] = uint8_t(i % d);
            step[d] = uint8_t(16 - 16 % d);
        }
    }
};
constexpr NearPatterns kNearPatterns;

// Copies a match whose distance is under 16: its bytes repeat the `distance` bytes before it, so
// one 16-byte word of them is stored again and again, each store independent of the others. Word
// copies from the match's own start instead waited on the store before each load (sheets of
// repeated cells are mostly such matches, many of them long). Reads 16 bytes at src, some of them
// not yet written, and may write 15 bytes past the match.
__attribute__((always_inline)) inline void copyNearMatch(uint8_t* dst, const uint8_t* src, uint8_t* const stop,
                                                         size_t distance) {
    typedef uint8_t Word __attribute__((vector_size(16)));
    Word word;
#if defined(__clang__)
    // No shuffle by a variable index here: the bytes are gathered one by one.
    uint8_t bytes[16];
    for (unsigned i = 0; i < 16; ++i) bytes[i] = src[kNearPatterns.index[distance][i]];
    std::memcpy(&word, bytes, 16);
#else
    Word index;
    std::memcpy(&word, src, 16);
    std::memcpy(&index, kNearPatterns.index[distance], 16);
    word = __builtin_shuffle(word, index);
#endif
    const size_t step = kNearPatterns.step[distance];
    do {
        std::memcpy(dst, &word, 16);
        dst += step;
    } while (dst < stop);
}

// Room the fast loop keeps behind it: two literals from each of three entries, a 258-byte match
// and the 39 bytes its word copies may write past the match's end.
constexpr size_t kFastOutputSlack = 6 + 258 + 40 + 8;
// A refill of at most seven bytes that reads a whole word, with room to spare.
constexpr size_t kFastInputSlack = 16;

// Decodes a Huffman block's symbols while the input and the output are far from their ends, with
// no bound checked per symbol: what the bounds allow is settled once per round (see FastRun). It
// stops at the end of the block, at an invalid code or distance, or where the careful loop must
// take over. A round starts with the next literal/length entry looked up and at least 28 bits in
// the buffer: enough for a length with its extra bits (at most 11 + 4 + 5) and the primary index
// of its distance (8). It refills once, after the look-up that follows the first literal entry or
// the length, so that the look-up does not wait for the refill: then up to two more literal
// entries (at most 11 bits each), or the distance (at most 8 + 7 + 13 bits), leave at least 28
// bits. Each round looks up the next entry as soon as its bits are there: for a match, the
// distance's entry before the length's value is worked out, and the next literal/length entry
// before the distance's value is and the match copied, so that the look-ups' waits overlap that
// work. (With the values worked out first, a decode took about a tenth longer.) Both look-ups
// that can follow a round's first entry are made before the test that tells a literal from a
// length: the next literal/length entry and the distance's entry, each at the bits after the
// first entry's, so that whichever path the test takes finds its look-up made, also after the
// test was mispredicted (where literals and matches follow no pattern, as in XML). A barrier
// keeps the compiler from sinking the next entry's look-up into the literal path (one on the
// distance's as well measured a few hundredths slower on the text).
//
// kNearStart: the output may still be within a distance's reach of its start, so each distance is
// checked against the bytes written; past that point none can reach before the start.
// kShuffle: the processor shuffles bytes (SSSE3), which copyNearMatch uses.
template <bool kNearStart, bool kShuffle>
__attribute__((always_inline)) inline InflateStatus fastHuffmanRounds(FastRun& run) {
    const uint32_t* const lit = run.lit;
    // The distance table follows the literal/length table: one base register reaches both, the
    // distance entries at a fixed displacement.
#define TSR_INFLATE_DIST(index) lit[kLitTableSize + (index)]
    const uint8_t* in = run.in;
    const uint8_t* const inFastEnd = run.inFastEnd;
    uint64_t bits = run.bits;
    // Only the low six bits are the count: entries are subtracted whole, their low six bits being
    // what they consume.
    uint32_t bitCount = run.bitCount;
    uint8_t* out = run.out;
    uint8_t* const outBegin = run.outBegin;
    uint8_t* const outFastEnd = run.outFastEnd;
    InflateStatus status = InflateStatus::Ok;
    constexpr uint64_t kLitMask = (1u << kLitPrimaryBits) - 1;
    constexpr uint64_t kDistMask = (1u << kDistPrimaryBits) - 1;
#define TSR_INFLATE_REFILL()                 \
    do {                                     \
        const uint32_t held = bitCount & 63; \
        bits |= load64le(in) << held;        \
        in += (63 - held) >> 3;              \
        bitCount = held | 56;                \
    } while (false)
#define TSR_INFLATE_CONSUME(entry) \
    do {                           \
        bits >>= (entry)&63;       \
        bitCount -= (entry);       \
    } while (false)
#define TSR_INFLATE_LITERALS(entry)                    \
    do {                                               \
        TSR_INFLATE_CONSUME(entry);                    \
        const uint16_t pair = uint16_t((entry) >> 16); \
        std::memcpy(out, &pair, 2);                    \
        out += ((entry) >> 8) & 0xFF;                  \
    } while (false)
    TSR_INFLATE_REFILL();
    uint32_t e = lit[bits & kLitMask];
    while (in < inFastEnd && out < outFastEnd) {
        const uint64_t afterFirst = bits >> (e & 63);
        const uint32_t nextEntry = lit[afterFirst & kLitMask];
        uint32_t d = TSR_INFLATE_DIST(afterFirst & kDistMask);
        asm volatile("" : : "r"(nextEntry));
        if (e & kLiteral) {
            TSR_INFLATE_LITERALS(e);
            e = nextEntry;
            TSR_INFLATE_REFILL();
            if (e & kLiteral) {
                TSR_INFLATE_LITERALS(e);
                e = lit[bits & kLitMask];
                if (e & kLiteral) {
                    TSR_INFLATE_LITERALS(e);
                    e = lit[bits & kLitMask];
                }
            }
            continue;
        }
        if (e & kExceptional) [[unlikely]] {
            TSR_INFLATE_REFILL();
            if (e & kLink) {
                bits >>= kLitPrimaryBits;
                bitCount -= kLitPrimaryBits;
                e = lit[(e >> 16) + lowBits(bits, (e >> 8) & 0xF)];
                d = TSR_INFLATE_DIST(lowBits(bits >> (e & 63), kDistPrimaryBits));  // past the longer code
                if (e & kLiteral) {
                    TSR_INFLATE_CONSUME(e);
                    *out++ = uint8_t(e >> 16);
                    e = lit[bits & kLitMask];
                    continue;
                }
            }
            if (e & kExceptional) {
                if (e & kEndOfBlock) {
                    TSR_INFLATE_CONSUME(e);
                    run.blockEnded = true;
                } else {
                    status = InflateStatus::InvalidSymbol;
                }
                break;
            }
        }
        const uint64_t lengthBits = bits;
        TSR_INFLATE_CONSUME(e);
        const uint32_t length = entryValue(e, lengthBits);
        TSR_INFLATE_REFILL();
        if (d & kExceptional) [[unlikely]] {
            if (!(d & kLink)) {
                status = InflateStatus::InvalidSymbol;
                break;
            }
            bits >>= kDistPrimaryBits;
            bitCount -= kDistPrimaryBits;
            d = TSR_INFLATE_DIST((d >> 16) + lowBits(bits, (d >> 8) & 0xF));
            if (d & kExceptional) {
                status = InflateStatus::InvalidSymbol;
                break;
            }
        }
        const uint64_t distanceBits = bits;
        TSR_INFLATE_CONSUME(d);
        e = lit[bits & kLitMask];
        const size_t distance = entryValue(d, distanceBits);
        if (kNearStart && distance > size_t(out - outBegin)) [[unlikely]] {
            status = InflateStatus::DistanceTooFar;
            break;
        }
        // Whole words, the first few whatever the length, as most matches are short: this may write
        // up to 39 bytes past the match, inside the slack, which later output overwrites.
        const uint8_t* src = out - distance;
        uint8_t* dst = out;
        uint8_t* const stop = out + length;
        if (distance >= 16) {
            copyMatchWords<16, 2>(dst, src, stop);
        } else if constexpr (kShuffle) {
            copyNearMatch(dst, src, stop, distance);
        } else if (distance >= 8) {
            copyMatchWords<8, 5>(dst, src, stop);
        } else if (distance == 1) {
            const uint64_t repeated = uint64_t(*src) * 0x0101010101010101u;
            do {
                std::memcpy(dst, &repeated, 8);
                dst += 8;
            } while (dst < stop);
        } else {
            // Each word's first `distance` bytes are whole; the rest is written again next step.
            // The word is read whole before it is written: the two ranges overlap.
            do {
                uint64_t word;
                std::memcpy(&word, src, 8);
                std::memcpy(dst, &word, 8);
                dst += distance;
                src += distance;
            } while (dst < stop);
        }
        out = stop;
    }
#undef TSR_INFLATE_REFILL
#undef TSR_INFLATE_CONSUME
#undef TSR_INFLATE_LITERALS
#undef TSR_INFLATE_DIST
    run.in = in;
    run.bits = bits;
    run.bitCount = bitCount & 63;
    run.out = out;
    return status;
}

// The largest distance a code can give.
constexpr size_t kWindowSize = kDistBase[29] + (1u << kDistExtra[29]) - 1;

// Most of a long output lies beyond a window's reach of its start, where the rounds need neither
// the check nor the register that holds the start.
template <bool kShuffle>
__attribute__((always_inline)) inline InflateStatus fastHuffmanLoop(FastRun& run) {
    if (size_t(run.out - run.outBegin) < kWindowSize) {
        uint8_t* const outFastEnd = run.outFastEnd;
        if (size_t(outFastEnd - run.outBegin) > kWindowSize) run.outFastEnd = run.outBegin + kWindowSize;
        const InflateStatus status = fastHuffmanRounds<true, kShuffle>(run);
        run.outFastEnd = outFastEnd;
        if (status != InflateStatus::Ok || run.blockEnded || size_t(run.out - run.outBegin) < kWindowSize)
            return status;
    }
    return fastHuffmanRounds<false, kShuffle>(run);
}

__attribute__((noinline)) InflateStatus fastHuffmanPlain(FastRun& run) { return fastHuffmanLoop<false>(run); }

#if defined(__x86_64__) && defined(__GNUC__)
// The same loop where the processor has the BMI2 shifts and masks, which take the bit counts
// the loop computes without moving them into the shift register first, and a byte shuffle for
// the matches of near distances.
__attribute__((noinline, target("bmi,bmi2,ssse3"))) InflateStatus fastHuffmanBmi2(FastRun& run) {
    return fastHuffmanLoop<true>(run);
}

std::atomic<bool> g_plainInflateLoop{false};

InflateStatus fastHuffman(FastRun& run) {
    static const bool haveBmi2AndShuffle =
        __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("ssse3");
    return haveBmi2AndShuffle && !g_plainInflateLoop.load(std::memory_order_relaxed) ? fastHuffmanBmi2(run)
                                                                                     : fastHuffmanPlain(run);
}
#else
InflateStatus fastHuffman(FastRun& run) { return fastHuffmanPlain(run); }
#endif

// The decoder state. The bit buffer holds bitCount valid bits, least significant first. Near the
// end of the input it is padded with zero bytes, counted in padding; consuming any padded bit
// is the "input ended" failure, checked whenever padding is added and at the end.
class Decoder {
public:
    Decoder(const uint8_t* in, uint32_t inLen, uint8_t* out, uint32_t outLen, bool fastLoop)
        : m_begin(in),
          m_in(in),
          m_end(in + inLen),
          m_outBegin(out),
          m_out(out),
          m_outEnd(out + outLen),
          m_bFastLoop(fastLoop) {}

    InflateStatus run(uint32_t* inputUsed);

private:
    // Guarantees at least 56 bits in the buffer.
    inline bool refill() {
        if (m_end - m_in >= 8) {
            m_bits |= load64le(m_in) << m_bitCount;
            m_in += (63 - m_bitCount) >> 3;
            m_bitCount |= 56;
            return true;
        }
        return refillSlow();
    }
    bool refillSlow() {
        while (m_bitCount <= 56) {
            if (m_in < m_end) {
                m_bits |= uint64_t(*m_in++) << m_bitCount;
            } else {
                ++m_padding;
            }
            m_bitCount += 8;
        }
        return !paddingConsumed();
    }
    bool paddingConsumed() const { return uint64_t(m_padding) * 8 > m_bitCount; }
    inline uint32_t peek(unsigned n) const { return uint32_t(lowBits(m_bits, n)); }
    inline void consume(unsigned n) {
        m_bits >>= n;
        m_bitCount -= n;
    }
    inline uint32_t take(unsigned n) {
        uint32_t v = peek(n);
        consume(n);
        return v;
    }
    // The entry of the next code, through its subtable when it has one (whose link's bits are
    // then consumed); the entry's own bits are left to the caller.
    inline uint32_t lookup(const uint32_t* table, unsigned primaryBits) {
        uint32_t e = table[peek(primaryBits)];
        if (e & kLink) {
            consume(primaryBits);
            e = table[(e >> 16) + peek((e >> 8) & 0xF)];
        }
        return e;
    }
    // A length or distance entry's value, its code and extra bits consumed.
    inline uint32_t takeValue(uint32_t entry) {
        const uint32_t value = entryValue(entry, m_bits);
        consume(entry & 0x1F);
        return value;
    }

    InflateStatus storedBlock();
    InflateStatus dynamicTables();
    InflateStatus huffmanBlock(const HuffmanTables& tables);
    InflateStatus carefulHuffman(const uint32_t* lit, const uint32_t* dist);

    const uint8_t* m_begin;
    const uint8_t* m_in;
    const uint8_t* m_end;
    uint8_t* m_outBegin;
    uint8_t* m_out;
    uint8_t* m_outEnd;
    uint64_t m_bits = 0;
    unsigned m_bitCount = 0;
    unsigned m_padding = 0;
    bool m_bFastLoop;
    HuffmanTables* m_tables = nullptr;
};

// Pairing literals walks the whole primary table, which costs as much as decoding a few kilobytes
// of input: most parts of a package are smaller than that, and decoded markedly slower with their
// tables paired. A block with this much input left behind it may be long enough to win it back.
constexpr size_t kPairLiteralsInput = 32 << 10;
std::atomic<bool> g_pairLiteralsAlways{false};

// The dynamic tables of the thread's decoders, made once and kept. A package of a thousand small
// parts otherwise took a new 43 KB block per part, whose pages the heap hands back and faults in
// again: most of a small part's table building went to those first touches. A decoder runs to its
// end within one call and never inside another, so one set per thread serves them all.
HuffmanTables* threadDynamicTables() {
    thread_local std::unique_ptr<HuffmanTables> tables;
    if (!tables) tables.reset(new HuffmanTables);  // left uninitialised: every entry used is written first
    return tables.get();
}

InflateStatus Decoder::storedBlock() {
    // Drop the rest of the current byte, then give the whole bytes still buffered back.
    consume(m_bitCount & 7);
    const unsigned buffered = m_bitCount >> 3;
    if (buffered < m_padding) return InflateStatus::InputEnded;
    m_in -= (buffered - m_padding);
    m_bits = 0;
    m_bitCount = 0;
    m_padding = 0;
    if (m_end - m_in < 4) return InflateStatus::InputEnded;
    const unsigned len = m_in[0] | (m_in[1] << 8);
    const unsigned nlen = m_in[2] | (m_in[3] << 8);
    m_in += 4;
    if ((len ^ 0xFFFFu) != nlen) return InflateStatus::StoredLengthMismatch;
    if (unsigned(m_end - m_in) < len) return InflateStatus::InputEnded;
    if (unsigned(m_outEnd - m_out) < len) return InflateStatus::OutputOverrun;
    if (len) std::memcpy(m_out, m_in, len);
    m_out += len;
    m_in += len;
    return InflateStatus::Ok;
}

InflateStatus Decoder::dynamicTables() {
    if (!m_tables) m_tables = threadDynamicTables();
    if (!refill()) return InflateStatus::InputEnded;
    const unsigned nlen = take(5) + 257;
    const unsigned ndist = take(5) + 1;
    const unsigned ncode = take(4) + 4;
    if (nlen > 286) return InflateStatus::TooManyLengthCodes;
    if (ndist > 30) return InflateStatus::TooManyDistanceCodes;

    uint8_t lengths[286 + 30];
    uint8_t codeLengthLengths[19] = {};
    for (unsigned i = 0; i < ncode; ++i) {
        if (m_bitCount < 3 && !refill()) return InflateStatus::InputEnded;
        codeLengthLengths[kCodeLengthOrder[i]] = uint8_t(take(3));
    }
    InflateStatus st = buildTable(codeLengthLengths, 19, TableKind::CodeLength, kCodeLenPrimaryBits, m_tables->codeLen,
                                  kCodeLenTableSize);
    if (st != InflateStatus::Ok) return st;

    const unsigned total = nlen + ndist;
    unsigned i = 0;
    while (i < total) {
        if (!refill()) return InflateStatus::InputEnded;
        const uint32_t e = m_tables->codeLen[peek(kCodeLenPrimaryBits)];
        if (e & kExceptional) return InflateStatus::InvalidSymbol;
        consume(e & 0x1F);
        const unsigned symbol = e >> 16;
        if (symbol < 16) {
            lengths[i++] = uint8_t(symbol);
            continue;
        }
        uint8_t value = 0;
        unsigned repeat;
        if (symbol == 16) {
            if (i == 0) return InflateStatus::NoPreviousLength;
            value = lengths[i - 1];
            repeat = 3 + take(2);
        } else if (symbol == 17) {
            repeat = 3 + take(3);
        } else {
            repeat = 11 + take(7);
        }
        if (repeat > total - i) return InflateStatus::CodeLengthOverrun;
        std::memset(lengths + i, value, repeat);
        i += repeat;
    }
    const bool pair =
        size_t(m_end - m_in) >= kPairLiteralsInput || g_pairLiteralsAlways.load(std::memory_order_relaxed);
    st = buildTable(lengths, nlen, TableKind::LiteralLength, kLitPrimaryBits, m_tables->lit, kLitTableSize, pair);
    if (st != InflateStatus::Ok) return st;
    return buildTable(lengths + nlen, ndist, TableKind::Distance, kDistPrimaryBits, m_tables->dist, kDistTableSize);
}

InflateStatus Decoder::huffmanBlock(const HuffmanTables& tables) {
    const uint32_t* const lit = tables.lit;
    const uint32_t* const dist = tables.dist;
    if (m_bFastLoop && m_padding == 0 && size_t(m_end - m_in) > kFastInputSlack &&
        size_t(m_outEnd - m_out) > kFastOutputSlack) {
        FastRun run{lit,   m_in,       m_end - kFastInputSlack,     m_bits, m_bitCount,
                    m_out, m_outBegin, m_outEnd - kFastOutputSlack, false};
        const InflateStatus status = fastHuffman(run);
        m_in = run.in;
        m_bits = run.bits;
        m_bitCount = run.bitCount;
        m_out = run.out;
        if (status != InflateStatus::Ok || run.blockEnded) return status;
    }
    return carefulHuffman(lit, dist);
}

// The rest of a block near the ends of the input or the output, every bound checked.
InflateStatus Decoder::carefulHuffman(const uint32_t* lit, const uint32_t* dist) {
    uint8_t* out = m_out;
    uint8_t* const outBegin = m_outBegin;
    uint8_t* const outEnd = m_outEnd;
    InflateStatus status = InflateStatus::Ok;
    for (;;) {
        if (!refill()) {
            status = InflateStatus::InputEnded;
            break;
        }
        const uint32_t e = lookup(lit, kLitPrimaryBits);
        if (e & kLiteral) {
            const size_t count = (e >> 8) & 0xFF;
            if (size_t(outEnd - out) < count) {
                status = InflateStatus::OutputOverrun;
                break;
            }
            consume(e & 0x1F);
            *out++ = uint8_t(e >> 16);
            if (count == 2) *out++ = uint8_t(e >> 24);
            continue;
        }
        if (e & kExceptional) {
            if (e & kEndOfBlock) consume(e & 0x1F);
            else status = InflateStatus::InvalidSymbol;
            break;
        }
        const unsigned length = takeValue(e);
        // A distance code and its extra bits need up to 28 bits.
        if (m_bitCount < 28 && !refill()) {
            status = InflateStatus::InputEnded;
            break;
        }
        const uint32_t d = lookup(dist, kDistPrimaryBits);
        if (d & kExceptional) {
            status = InflateStatus::InvalidSymbol;
            break;
        }
        const size_t distance = takeValue(d);
        if (distance > size_t(out - outBegin)) {
            status = InflateStatus::DistanceTooFar;
            break;
        }
        if (length > size_t(outEnd - out)) {
            status = InflateStatus::OutputOverrun;
            break;
        }
        const uint8_t* src = out - distance;
        for (unsigned k = 0; k < length; ++k) out[k] = src[k];
        out += length;
    }
    m_out = out;
    return status;
}

InflateStatus Decoder::run(uint32_t* inputUsed) {
    bool final = false;
    while (!final) {
        if (m_bitCount < 3 && !refill()) return InflateStatus::InputEnded;
        final = take(1) != 0;
        const unsigned type = take(2);
        InflateStatus st;
        switch (type) {
            case 0: st = storedBlock(); break;
            case 1: st = huffmanBlock(fixedTables()); break;
            case 2:
                st = dynamicTables();
                if (st == InflateStatus::Ok) st = huffmanBlock(*m_tables);
                break;
            default: return InflateStatus::BadBlockType;
        }
        if (st != InflateStatus::Ok) return st;
        if (paddingConsumed()) return InflateStatus::InputEnded;
    }
    if (m_out != m_outEnd) return InflateStatus::OutputShort;
    if (inputUsed) {
        const unsigned buffered = m_bitCount >> 3;  // whole unread bytes, padding included
        *inputUsed = uint32_t((m_in - m_begin) - (buffered - m_padding));
    }
    return InflateStatus::Ok;
}

InflateStatus inflateWith(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t outputSize,
                          uint32_t* inputUsed, bool fastLoop) {
    if (uint64_t(outputSize) > uint64_t(inputLength) * kMaxDeflateRatio + 258) return InflateStatus::ImpossibleSize;
    if (inputLength == 0) return InflateStatus::InputEnded;
    Decoder decoder(input, inputLength, output, outputSize, fastLoop);
    return decoder.run(inputUsed);
}

}  // namespace

const char* InflateStatusText(InflateStatus status) {
    switch (status) {
        case InflateStatus::Ok: return "no error";
        case InflateStatus::InputEnded: return "the compressed data ends before its final block";
        case InflateStatus::BadBlockType: return "a block of the reserved type 3";
        case InflateStatus::StoredLengthMismatch: return "a stored block whose lengths disagree";
        case InflateStatus::TooManyLengthCodes: return "too many literal/length codes";
        case InflateStatus::TooManyDistanceCodes: return "too many distance codes";
        case InflateStatus::OverSubscribedCode: return "an over-subscribed code";
        case InflateStatus::IncompleteCode: return "an incomplete code";
        case InflateStatus::NoPreviousLength: return "a repeated code length with nothing before it";
        case InflateStatus::CodeLengthOverrun: return "code lengths that run past their count";
        case InflateStatus::MissingEndOfBlock: return "no end-of-block code";
        case InflateStatus::InvalidSymbol: return "an invalid code";
        case InflateStatus::DistanceTooFar: return "a distance before the start of the data";
        case InflateStatus::OutputOverrun: return "more data than the declared size";
        case InflateStatus::OutputShort: return "less data than the declared size";
        case InflateStatus::ImpossibleSize: return "a declared size the compressed data cannot reach";
    }
    return "unknown";
}

InflateStatus InflateInto(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t outputSize,
                          uint32_t* inputUsed) {
    return inflateWith(input, inputLength, output, outputSize, inputUsed, true);
}

void SetPlainInflateLoopForTesting(bool on) {
#if defined(__x86_64__) && defined(__GNUC__)
    g_plainInflateLoop.store(on, std::memory_order_relaxed);
#else
    static_cast<void>(on);
#endif
}

void SetLiteralPairsAlwaysForTesting(bool on) { g_pairLiteralsAlways.store(on, std::memory_order_relaxed); }

InflateStatus InflateIntoCarefully(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t outputSize,
                                   uint32_t* inputUsed) {
    return inflateWith(input, inputLength, output, outputSize, inputUsed, false);
}

uint8_t* Inflate(uint32_t outputSize, const uint8_t* input, uint32_t startOffset, uint32_t inputLength) {
    if (!input) return nullptr;
    if (uint64_t(outputSize) > uint64_t(inputLength) * kMaxDeflateRatio + 258) return nullptr;
    auto* output = static_cast<uint8_t*>(SafeMalloc(outputSize));
    const InflateStatus st = InflateInto(input + startOffset, inputLength, output, outputSize);
    if (st != InflateStatus::Ok) {
        std::free(output);
        return nullptr;
    }
    return output;
}

uint8_t* Inflate(const ZipLocalFileHeader* header, const ZipFileData* data) {
    if (!header || !data) return nullptr;
    return Inflate(header->m_ulUncompressedSize, data->m_pData, 0, data->m_ulDataLength);
}

uint8_t* Explode(const ZipLocalFileHeader*, const ZipFileData*) { return nullptr; }

uint32_t* GenerateCodesFromBitLengths(const uint16_t* lengths, uint32_t count) {
    auto* codes = static_cast<uint32_t*>(SafeMalloc(sizeof(uint32_t) * size_t(count)));
    uint32_t lengthCount[kMaxCodeBits + 1] = {};
    for (uint32_t s = 0; s < count; ++s)
        if (lengths[s] <= kMaxCodeBits) lengthCount[lengths[s]]++;
    lengthCount[0] = 0;
    uint32_t next[kMaxCodeBits + 1] = {};
    uint32_t code = 0;
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) {
        code = (code + lengthCount[len - 1]) << 1;
        next[len] = code;
    }
    for (uint32_t s = 0; s < count; ++s) {
        const unsigned len = lengths[s];
        codes[s] = (len && len <= kMaxCodeBits) ? next[len]++ : 0;
    }
    return codes;
}

}  // namespace tsr::ZipHelper
