#include "engine/containers/ZipHelper_Inflate.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/containers/ZipRecords.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr::ZipHelper {

namespace {

// Table entries (32 bits): bits 0-4 the number of bits the entry consumes, bits 8-11 the number
// of extra bits (or, for a link, the subtable's index bits), the flags below, and bits 16-31
// the value: a literal byte, a length or distance base, a code-length symbol or a subtable start.
constexpr uint32_t kLiteral = 0x8000;
constexpr uint32_t kEndOfBlock = 0x4000;
constexpr uint32_t kLink = 0x2000;
constexpr uint32_t kInvalid = 0x1000;

constexpr unsigned kLitPrimaryBits = 10;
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
            if (symbol < 256) return (symbol << 16) | kLiteral | length;
            if (symbol == 256) return kEndOfBlock | length;
            if (symbol <= 285) {
                unsigned i = symbol - 257;
                return (uint32_t(kLengthBase[i]) << 16) | (uint32_t(kLengthExtra[i]) << 8) | length;
            }
            return kInvalid | length;
        case TableKind::Distance:
            if (symbol < 30) return (uint32_t(kDistBase[symbol]) << 16) | (uint32_t(kDistExtra[symbol]) << 8) | length;
            return kInvalid | length;
        case TableKind::CodeLength: return (symbol << 16) | length;
    }
    return kInvalid;
}

inline uint32_t reverseBits(uint32_t code, unsigned length) {
    uint32_t r = 0;
    for (unsigned i = 0; i < length; ++i) {
        r = (r << 1) | (code & 1);
        code >>= 1;
    }
    return r;
}

// Builds a decoding table for count code lengths. Codes that the set leaves unused decode as
// invalid. Only the single one-bit code that RFC 1951 allows for a lone distance (and that
// encoders also emit for a lone literal/length) may leave the code incomplete.
InflateStatus buildTable(const uint8_t* lengths, unsigned count, TableKind kind, unsigned primaryBits, uint32_t* table,
                         unsigned tableSize) {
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
    for (unsigned i = 0; i < primarySize; ++i) table[i] = kInvalid | 1;
    if (maxLength == 0) return InflateStatus::Ok;  // nothing coded: every code is invalid
    if (left > 0 && (kind == TableKind::CodeLength || maxLength != 1)) return InflateStatus::IncompleteCode;

    // Symbols in canonical order: by length, then by value.
    unsigned offsets[kMaxCodeBits + 2] = {};
    for (unsigned len = 1; len <= kMaxCodeBits; ++len) offsets[len + 1] = offsets[len] + lengthCount[len];
    uint16_t sorted[288];
    for (unsigned s = 0; s < count; ++s)
        if (lengths[s]) sorted[offsets[lengths[s]]++] = uint16_t(s);
    const unsigned coded = offsets[kMaxCodeBits];  // after the loop: the end of the last length

    unsigned remaining[kMaxCodeBits + 1];
    std::memcpy(remaining, lengthCount, sizeof remaining);

    uint32_t code = 0;  // the canonical code of the current symbol, most significant bit first
    unsigned previousLength = 0;
    unsigned nextFree = primarySize;
    uint32_t currentPrefix = UINT32_MAX;
    unsigned subStart = 0, subBits = 0;
    for (unsigned i = 0; i < coded; ++i) {
        const unsigned symbol = sorted[i];
        const unsigned len = lengths[symbol];
        if (i > 0) {
            code += 1;
            code <<= (len - previousLength);
        }
        previousLength = len;
        const uint32_t reversed = reverseBits(code, len);
        if (len <= primaryBits) {
            const uint32_t entry = entryFor(kind, symbol, len);
            for (uint32_t idx = reversed; idx < primarySize; idx += (1u << len)) table[idx] = entry;
        } else {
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
                for (unsigned k = 0; k < (1u << bits); ++k) table[subStart + k] = kInvalid | 1;
                table[prefix] = (uint32_t(subStart) << 16) | kLink | (uint32_t(subBits) << 8) | primaryBits;
            }
            const uint32_t entry = entryFor(kind, symbol, len - primaryBits);
            const unsigned subLen = len - primaryBits;
            for (uint32_t idx = reversed >> primaryBits; idx < (1u << subBits); idx += (1u << subLen))
                table[subStart + idx] = entry;
        }
        remaining[len]--;
    }
    return InflateStatus::Ok;
}

struct HuffmanTables {
    uint32_t lit[kLitTableSize];
    uint32_t dist[kDistTableSize];
    uint32_t codeLen[kCodeLenTableSize];
};

inline uint64_t load64le(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

// The decoder state. The bit buffer holds bitCount valid bits, least significant first. Near the
// end of the input it is padded with zero bytes, counted in padding; consuming any padded bit
// is the "input ended" failure, checked whenever padding is added and at the end.
class Decoder {
public:
    Decoder(const uint8_t* in, uint32_t inLen, uint8_t* out, uint32_t outLen)
        : m_begin(in), m_in(in), m_end(in + inLen), m_outBegin(out), m_out(out), m_outEnd(out + outLen) {}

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
    inline uint32_t peek(unsigned n) const { return uint32_t(m_bits & ((uint64_t(1) << n) - 1)); }
    inline void consume(unsigned n) {
        m_bits >>= n;
        m_bitCount -= n;
    }
    inline uint32_t take(unsigned n) {
        uint32_t v = peek(n);
        consume(n);
        return v;
    }
    inline uint32_t lookup(const uint32_t* table, unsigned primaryBits) {
        uint32_t e = table[peek(primaryBits)];
        if (e & kLink) {
            consume(primaryBits);
            e = table[(e >> 16) + peek((e >> 8) & 0xF)];
        }
        consume(e & 0x1F);
        return e;
    }

    InflateStatus storedBlock();
    InflateStatus dynamicTables();
    InflateStatus huffmanBlock();
    void buildFixedTables();

    const uint8_t* m_begin;
    const uint8_t* m_in;
    const uint8_t* m_end;
    uint8_t* m_outBegin;
    uint8_t* m_out;
    uint8_t* m_outEnd;
    uint64_t m_bits = 0;
    unsigned m_bitCount = 0;
    unsigned m_padding = 0;
    std::unique_ptr<HuffmanTables> m_tables;
};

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

void Decoder::buildFixedTables() {
    uint8_t lengths[288];
    std::memset(lengths, 8, 144);
    std::memset(lengths + 144, 9, 112);
    std::memset(lengths + 256, 7, 24);
    std::memset(lengths + 280, 8, 8);
    buildTable(lengths, 288, TableKind::LiteralLength, kLitPrimaryBits, m_tables->lit, kLitTableSize);
    std::memset(lengths, 5, 32);
    buildTable(lengths, 32, TableKind::Distance, kDistPrimaryBits, m_tables->dist, kDistTableSize);
}

InflateStatus Decoder::dynamicTables() {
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
        const uint32_t e = lookup(m_tables->codeLen, kCodeLenPrimaryBits);
        if (e & kInvalid) return InflateStatus::InvalidSymbol;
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
    st = buildTable(lengths, nlen, TableKind::LiteralLength, kLitPrimaryBits, m_tables->lit, kLitTableSize);
    if (st != InflateStatus::Ok) return st;
    return buildTable(lengths + nlen, ndist, TableKind::Distance, kDistPrimaryBits, m_tables->dist, kDistTableSize);
}

InflateStatus Decoder::huffmanBlock() {
    const uint32_t* lit = m_tables->lit;
    const uint32_t* dist = m_tables->dist;
    uint8_t* out = m_out;
    uint8_t* const outBegin = m_outBegin;
    uint8_t* const outEnd = m_outEnd;
    InflateStatus status = InflateStatus::Ok;
    for (;;) {
        if (!refill()) {
            status = InflateStatus::InputEnded;
            break;
        }
        uint32_t e = lookup(lit, kLitPrimaryBits);
        if (e & kLiteral) {
            if (out == outEnd) {
                status = InflateStatus::OutputOverrun;
                break;
            }
            *out++ = uint8_t(e >> 16);
            // At least 41 bits remain after a literal: one more code fits without a refill.
            e = lookup(lit, kLitPrimaryBits);
            if (e & kLiteral) {
                if (out == outEnd) {
                    status = InflateStatus::OutputOverrun;
                    break;
                }
                *out++ = uint8_t(e >> 16);
                continue;
            }
            if (!(e & (kEndOfBlock | kInvalid))) {
                // A length: its extra bits, a distance code and its extra bits need up to 48 bits.
                if (m_bitCount < 48 && !refill()) {
                    status = InflateStatus::InputEnded;
                    break;
                }
            }
        }
        if (e & kEndOfBlock) break;
        if (e & kInvalid) {
            status = InflateStatus::InvalidSymbol;
            break;
        }
        const unsigned length = (e >> 16) + take((e >> 8) & 0xF);
        const uint32_t d = lookup(dist, kDistPrimaryBits);
        if (d & kInvalid) {
            status = InflateStatus::InvalidSymbol;
            break;
        }
        const size_t distance = (d >> 16) + take((d >> 8) & 0xF);
        if (distance > size_t(out - outBegin)) {
            status = InflateStatus::DistanceTooFar;
            break;
        }
        const size_t room = size_t(outEnd - out);
        if (length > room) {
            status = InflateStatus::OutputOverrun;
            break;
        }
        const uint8_t* src = out - distance;
        if (room >= length + 8) {
            if (distance >= 8) {
                // Whole words; may write up to 7 bytes past the match, inside the buffer, which
                // later output overwrites.
                uint8_t* dst = out;
                uint8_t* const stop = out + length;
                do {
                    std::memcpy(dst, src, 8);
                    dst += 8;
                    src += 8;
                } while (dst < stop);
            } else if (distance == 1) {
                std::memset(out, *src, length);
            } else {
                for (unsigned k = 0; k < length; ++k) out[k] = src[k];
            }
        } else {
            for (unsigned k = 0; k < length; ++k) out[k] = src[k];
        }
        out += length;
    }
    m_out = out;
    return status;
}

InflateStatus Decoder::run(uint32_t* inputUsed) {
    m_tables.reset(new HuffmanTables);  // left uninitialised: every entry used is written first
    bool fixedBuilt = false;
    bool final = false;
    while (!final) {
        if (m_bitCount < 3 && !refill()) return InflateStatus::InputEnded;
        final = take(1) != 0;
        const unsigned type = take(2);
        InflateStatus st;
        switch (type) {
            case 0: st = storedBlock(); break;
            case 1:
                if (!fixedBuilt) {
                    buildFixedTables();
                    fixedBuilt = true;
                }
                st = huffmanBlock();
                break;
            case 2:
                fixedBuilt = false;
                st = dynamicTables();
                if (st == InflateStatus::Ok) st = huffmanBlock();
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
    if (uint64_t(outputSize) > uint64_t(inputLength) * kMaxDeflateRatio + 258) return InflateStatus::ImpossibleSize;
    if (inputLength == 0) return InflateStatus::InputEnded;
    Decoder decoder(input, inputLength, output, outputSize);
    return decoder.run(inputUsed);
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
