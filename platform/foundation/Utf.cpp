#include "platform/foundation/Utf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TSR_UTF8_WIDE_BLOCKS 1
#endif

namespace tsr::utf {
namespace {

// Decodes one sequence at bytes[i]; returns the code point and advances i, or -1 on a bad sequence
// (i then advances past the first byte only).
int32_t decodeOne(std::string_view bytes, size_t& i) {
    const auto b0 = static_cast<uint8_t>(bytes[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    uint32_t cp;
    uint32_t minimum;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return -1;
    }
    if (i + static_cast<size_t>(extra) >= bytes.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<uint8_t>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += extra + 1;
    return static_cast<int32_t>(cp);
}

// The sequence of two or three bytes at src, whose first byte is 0xC0 or above, decoded with no
// branch between the two lengths, which text mixes at random: *unit receives it and the answer
// is its length, or 0 for anything decodeOne would not take as such a sequence (overlong forms,
// encoded surrogates, four-byte forms, bytes off the pattern), left to it. Reads four bytes.
inline unsigned decodeShortForm(const unsigned char* src, char16_t* unit) {
    uint32_t w;
    std::memcpy(&w, src, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap32(w);
#endif
    // Bit 5 of a first byte from 0xC0 up tells three bytes (0xE0 and up) from two.
    const uint32_t three = (w >> 5) & 1;
    const uint32_t pick = 0u - three;
    const uint32_t pattern = 0xC0E0u ^ (pick & 0xC00010u);
    const uint32_t expected = 0x80C0u ^ (pick & 0x800020u);
    const uint32_t cp2 = ((w & 0x1F) << 6) | ((w >> 8) & 0x3F);
    const uint32_t cp3 = ((w & 0x0F) << 12) | ((w >> 2) & 0xFC0) | ((w >> 16) & 0x3F);
    const uint32_t cp = cp2 ^ (pick & (cp2 ^ cp3));
    // Off the pattern; below the least value of its length (overlong: 0x80 for two bytes, 0x800
    // for three); or an encoded surrogate (0xD800-0xDFFF, whose top five of sixteen bits are 0x1B).
    const uint32_t bad =
        ((w & pattern) ^ expected) | uint32_t(cp < (0x80u << (three << 2))) | uint32_t((cp >> 11) == 0x1B);
    *unit = static_cast<char16_t>(cp);
    return (2 + three) & (uint32_t(bad == 0) * 0xFF);
}

#ifdef TSR_UTF8_WIDE_BLOCKS
// Room a block's reads and stores need past its start: the block, a sequence of three bytes
// starting at its last byte, and the 64 bytes widened after that.
constexpr size_t kBlockReach = 64 + 2 + 64;
// A block with more sequences than this is left to the careful road, which is faster there: each
// sequence costs the blocks a widening of the 64 bytes after it.
constexpr int kMostSequencesInABlock = 8;

__attribute__((target("avx2"), always_inline)) inline void widen64(const unsigned char* src, char16_t* dst) {
    for (int k = 0; k < 4; ++k)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 16 * k),
                            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16 * k))));
}

// Text that mixes ASCII with sequences of two and three bytes (accented words, dashes, quotes),
// 64 bytes a block. The careful road below pays for every sequence with a branch that the data
// decide (is the next sixteen bytes' chunk all ASCII, does the sequence take two bytes or three),
// mispredicted about once a sequence. Here a block is widened whole, then its sequences are
// visited by their first bytes (from the block's masks), each decoded by decodeShortForm and the
// ASCII run after it widened in place behind it; where each unit lands follows from the lengths
// before it by additions alone. The continuation bytes that no sequence claims are stray. A block
// with a stray byte, a sequence decodeShortForm does not take (four-byte forms among them), or
// many sequences is left to the careful road: answers the bytes decoded up to it, dst moved past
// their units.
__attribute__((target("avx2,bmi,bmi2,popcnt"), noinline)) size_t decodeBlocks(const unsigned char* src, size_t n,
                                                                              char16_t*& out) {
    char16_t* dst = out;
    size_t i = 0;
    while (n - i >= kBlockReach) {
        const unsigned char* block = src + i;
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
        const uint64_t beyond =
            uint64_t(uint32_t(_mm256_movemask_epi8(a))) | (uint64_t(uint32_t(_mm256_movemask_epi8(b))) << 32);
        widen64(block, dst);
        if (beyond == 0) {
            i += 64;
            dst += 64;
            continue;
        }
        // Bytes 0xC0 and up start sequences (decodeShortForm leaves those of 0xF0 and up).
        const uint64_t high = uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_add_epi8(a, a)))) |
                              (uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_add_epi8(b, b)))) << 32);
        const uint64_t leads = beyond & high;
        if (_mm_popcnt_u64(leads) > kMostSequencesInABlock) break;
        uint64_t claimed = 0;
        unsigned bad = 0;
        size_t unit = 0, end = 0;  // from the block's start: the next unit, the byte after the last sequence
        for (uint64_t l = leads; l; l = _blsr_u64(l)) {
            const size_t at = size_t(_tzcnt_u64(l));
            unit += at - end;
            const unsigned len = decodeShortForm(block + at, dst + unit);
            bad |= unsigned(len == 0);
            // Its continuation bytes: one for two bytes, two for three.
            claimed |= (uint64_t((len >> 1) | ((len & 1) << 1)) << at) << 1;
            end = at + len;
            ++unit;
            widen64(block + end, dst + unit);
        }
        if (bad | (beyond & ~high & ~claimed)) break;
        if (end < 64) {
            unit += 64 - end;
            end = 64;
        }
        i += end;  // past a sequence that runs into the next block
        dst += unit;
    }
    out = dst;
    return i;
}

bool haveWideBlocks() {
    static const bool have = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                             __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    return have;
}
#endif

// The careful road: decodes the characters that start at bytes[i] before `stop` (the last may run
// past it) into dst, with a fast path for runs of ASCII, which is nearly all of the markup that
// passes through here. A bad sequence fails the decode (false), or becomes U+FFFD when lossy.
bool decodeCarefully(std::string_view bytes, size_t& at, size_t stop, char16_t*& out, bool lossy) {
    char16_t* dst = out;
    const size_t n = bytes.size();
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = at;
    while (i < stop) {
#ifdef __SSE2__
        // Sixteen bytes at a time while they are ASCII, each widened to its unit.
        if (n - i >= 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const int beyondAscii = _mm_movemask_epi8(chunk);
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(chunk, zero));
            // Up to the first byte beyond ASCII, what was stored stands; the rest is written again.
            const size_t ascii = beyondAscii ? size_t(__builtin_ctz(unsigned(beyondAscii))) : 16;
            i += ascii;
            dst += ascii;
            if (ascii == 16) continue;
        }
#endif
        if (src[i] < 0x80) {
            *dst++ = src[i++];
            continue;
        }
        const int32_t cp = decodeOne(bytes, i);
        if (cp < 0) {
            if (!lossy) return false;
            *dst++ = 0xFFFD;
        } else if (cp < 0x10000) {
            *dst++ = static_cast<char16_t>(cp);
        } else {
            // Four bytes in, two units out: the buffer cannot overflow.
            const uint32_t v = static_cast<uint32_t>(cp) - 0x10000;
            *dst++ = static_cast<char16_t>(0xD800 + (v >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    at = i;
    out = dst;
    return true;
}

// Decodes into a buffer sized for the worst case (one unit per byte): where the processor has them
// and `blocks` asks for them, in the wide blocks, and the careful road takes what they leave: a
// stretch after each block they leave, as such a block is likely followed by more like it (a
// script beyond ASCII, bad data), and the end. Answers the units written. The first `start` bytes
// are ASCII already widened in place by the caller.
std::optional<size_t> decodeInto(std::string_view bytes, char16_t* const begin, bool lossy, bool blocks,
                                 size_t start = 0) {
    char16_t* dst = begin + start;
    const size_t n = bytes.size();
    size_t i = start;
#ifdef TSR_UTF8_WIDE_BLOCKS
    if (blocks && haveWideBlocks()) {
        const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
        while (n - i >= kBlockReach) {
            i += decodeBlocks(src + i, n - i, dst);
            if (n - i < kBlockReach) break;
            if (!decodeCarefully(bytes, i, std::min(n, i + 4096), dst, lossy)) return std::nullopt;
        }
    }
#else
    (void)blocks;
#endif
    if (!decodeCarefully(bytes, i, n, dst, lossy)) return std::nullopt;
    return static_cast<size_t>(dst - begin);
}

// How many bytes from the start are ASCII.
size_t asciiPrefix(const unsigned char* src, size_t n) {
    size_t i = 0;
#ifdef __SSE2__
    for (; n - i >= 32; i += 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16));
        if (_mm_movemask_epi8(_mm_or_si128(a, b))) break;
    }
#endif
    while (i < n && src[i] < 0x80) ++i;
    return i;
}

// The string is made with every byte widened to a unit, which is the decoded text up to the first
// byte beyond ASCII (for markup, mostly the whole text): that spares zero-filling the string and
// writing it again. The decoding takes over from that byte.
std::optional<std::u16string> decodeToString(std::string_view bytes, bool lossy, bool blocks) {
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    std::u16string out(src, src + bytes.size());
    const size_t ascii = asciiPrefix(src, bytes.size());
    if (ascii == bytes.size()) return out;
    const std::optional<size_t> count = decodeInto(bytes, out.data(), lossy, blocks, ascii);
    if (!count) return std::nullopt;
    out.resize(*count);
    return out;
}

}  // namespace

std::optional<std::u16string> decodeUTF8(std::string_view bytes) { return decodeToString(bytes, false, true); }

std::optional<size_t> decodeUTF8Into(std::string_view bytes, char16_t* out) {
    return decodeInto(bytes, out, false, true);
}

std::u16string decodeUTF8Lossy(std::string_view bytes) { return *decodeToString(bytes, true, true); }

std::optional<std::u16string> decodeUTF8Carefully(std::string_view bytes, bool lossy) {
    return decodeToString(bytes, lossy, false);
}

std::string encodeUTF8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    appendUTF8(out, text);
    return out;
}

void appendUTF8(std::string& out, std::u16string_view text) {
    // A leading plain ASCII run, often the whole text, goes across without the tests below.
    size_t i = 0;
    while (i < text.size() && text[i] < 0x80) ++i;
    if (i > 0) {
        const size_t before = out.size();
        out.resize(before + i);
        char* to = out.data() + before;
        for (size_t k = 0; k < i; ++k) to[k] = static_cast<char>(text[k]);
    }
    for (; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

}  // namespace tsr::utf

#undef TSR_UTF8_WIDE_BLOCKS
