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

#ifdef TSR_UTF8_WIDE_BLOCKS
// Every window of two bytes (the one before, this one) that the chunks below do not take as part
// of a sequence of one to three bytes has a bit here, given by three tables indexed by the first
// byte's high and low nibble and the second byte's high nibble, whose bits are ANDed: each kind of
// window is a product of conditions on those nibbles. Four-byte forms and bytes that start no
// sequence are among them: the careful road decides what they are.
enum : uint8_t {
    kUtf8LeadWithoutContinuation = 0x01,  // 0xC0 and up, then no continuation byte
    kUtf8ContinuationAfterAscii = 0x02,  // a continuation byte with no lead
    kUtf8OverlongTwo = 0x04,  // 0xC0, 0xC1
    kUtf8OverlongThree = 0x08,  // 0xE0 then 0x80-0x9F
    kUtf8Surrogate = 0x10,  // 0xED then 0xA0-0xBF
    kUtf8FourOrNone = 0x20,  // 0xF0 and up
    kUtf8TwoContinuations = 0x80,  // right only as the third byte of a sequence of three
};
struct Utf8WindowTables {
    alignas(16) uint8_t firstHigh[16] = {}, firstLow[16] = {}, secondHigh[16] = {};
    constexpr Utf8WindowTables() {
        for (unsigned nibble = 0; nibble < 16; ++nibble) {
            const bool ascii = nibble < 8, continuation = nibble >= 8 && nibble < 12, lead = nibble >= 12;
            firstHigh[nibble] = uint8_t(
                (lead ? kUtf8LeadWithoutContinuation : 0) | (ascii ? kUtf8ContinuationAfterAscii : 0) |
                (nibble == 0xC ? kUtf8OverlongTwo : 0) | (nibble == 0xE ? kUtf8OverlongThree | kUtf8Surrogate : 0) |
                (nibble == 0xF ? kUtf8FourOrNone : 0) | (continuation ? kUtf8TwoContinuations : 0));
            firstLow[nibble] = uint8_t(kUtf8LeadWithoutContinuation | kUtf8ContinuationAfterAscii | kUtf8FourOrNone |
                                       kUtf8TwoContinuations | (nibble < 2 ? kUtf8OverlongTwo : 0) |
                                       (nibble == 0 ? kUtf8OverlongThree : 0) | (nibble == 0xD ? kUtf8Surrogate : 0));
            secondHigh[nibble] =
                uint8_t((continuation ? 0 : kUtf8LeadWithoutContinuation) |
                        (continuation ? kUtf8ContinuationAfterAscii | kUtf8TwoContinuations : 0) | kUtf8OverlongTwo |
                        kUtf8FourOrNone | (nibble == 8 || nibble == 9 ? kUtf8OverlongThree : 0) |
                        (nibble == 0xA || nibble == 0xB ? kUtf8Surrogate : 0));
        }
    }
};
constexpr Utf8WindowTables kUtf8Windows;

// For each set of eight 16-bit lanes (a bit a lane), the byte shuffle that moves those lanes, in
// their order, to the front.
struct Utf8LanePacking {
    alignas(16) uint8_t shuffle[256][16] = {};
    constexpr Utf8LanePacking() {
        for (unsigned lanes = 0; lanes < 256; ++lanes) {
            unsigned k = 0;
            for (unsigned lane = 0; lane < 8; ++lane) {
                if (!((lanes >> lane) & 1)) continue;
                shuffle[lanes][2 * k] = uint8_t(2 * lane);
                shuffle[lanes][2 * k + 1] = uint8_t(2 * lane + 1);
                ++k;
            }
            for (unsigned b = 2 * k; b < 16; ++b) shuffle[lanes][b] = 0x80;
        }
    }
};
constexpr Utf8LanePacking kUtf8Packing;

// Stores the lanes of `units` that `lanes` marks at dst, in their order, and moves dst past them.
__attribute__((target("avx2,popcnt"), always_inline)) inline void packUtf8Lanes(__m128i units, unsigned lanes,
                                                                                char16_t*& dst) {
    const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(kUtf8Packing.shuffle[lanes]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_shuffle_epi8(units, shuffle));
    dst += __builtin_popcount(lanes);
}

// Text that mixes ASCII with sequences of two and three bytes (accented words, dashes, quotes,
// Greek, Cyrillic, CJK), 32 bytes a chunk and no branch that the text decides. Each byte's unit is
// worked out as though the byte ended a character, from it and the two bytes before it (which is
// why a chunk reads two bytes back), and the units of the bytes that do end one are packed to the
// front eight lanes at a time. Every two-byte window of the chunk is checked first; a chunk with a
// window the chunks do not take is left, with what follows the last character they decoded, to
// the careful road. `start` starts a character. Answers where the decoded
// characters end, dst moved past their units; writes at most 32 units past dst a chunk, never
// past the unit of the chunk's last byte.
__attribute__((target("avx2,popcnt"), noinline)) size_t decodeChunks(const unsigned char* src, size_t start, size_t n,
                                                                     char16_t*& out) {
    char16_t* dst = out;
    size_t i = start;
    // The ends of characters in the last chunk decoded, a bit a byte: the byte before `start` ends one.
    uint32_t ends = 0x80000000u;
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i firstHigh =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kUtf8Windows.firstHigh)));
    const __m256i firstLow =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kUtf8Windows.firstLow)));
    const __m256i secondHigh =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kUtf8Windows.secondHigh)));
    const __m256i zero = _mm256_setzero_si256();
    // The first chunk takes the two bytes before `start` as ASCII: after bytes the lenient road
    // replaced, they need not end a character.
    alignas(32) unsigned char head[34] = {};
    if (n - i >= 32) std::memcpy(head + 2, src + i, 32);
    const unsigned char* at = head + 2;
    while (n - i >= 32) {
        const __m256i cur = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
        const __m256i before2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 2));
        if (n - i >= 64) {
            const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 32));
            if (_mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(cur, before2), next)) == 0) {
                for (int k = 0; k < 4; ++k)
                    _mm256_storeu_si256(
                        reinterpret_cast<__m256i*>(dst + 16 * k),
                        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16 * k))));
                dst += 64;
                i += 64;
                at = src + i;
                ends = ~0u;
                continue;
            }
        }
        const __m256i windows = _mm256_and_si256(
            _mm256_and_si256(_mm256_shuffle_epi8(firstHigh, _mm256_and_si256(_mm256_srli_epi16(before, 4), nibble)),
                             _mm256_shuffle_epi8(firstLow, _mm256_and_si256(before, nibble))),
            _mm256_shuffle_epi8(secondHigh, _mm256_and_si256(_mm256_srli_epi16(cur, 4), nibble)));
        // Two continuation bytes in a row are right exactly where a lead of three (0xE0 and up) is
        // two bytes back: the difference from 0x60 has its top bit set there and only there.
        const __m256i third = _mm256_and_si256(_mm256_subs_epu8(before2, _mm256_set1_epi8(0x60)),
                                               _mm256_set1_epi8(char(kUtf8TwoContinuations)));
        const __m256i wrong = _mm256_xor_si256(windows, third);
        if (!_mm256_testz_si256(wrong, wrong)) break;
        // A byte ends a character where the next is not a continuation that a lead before it asks
        // for (the next chunk checks that it is what is asked for).
        const __m256i dueNext = _mm256_or_si256(_mm256_subs_epu8(cur, _mm256_set1_epi8(char(0xBF))),
                                                _mm256_subs_epu8(before, _mm256_set1_epi8(char(0xDF))));
        ends = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(dueNext, zero)));
        // Each byte's unit, low and high byte, as if it ended a character: ASCII as it is; a
        // continuation byte's six bits, the two below them from the byte before, and above them the
        // rest of that byte (a lead of two or a continuation: its bit 5 is clear in a lead of two)
        // and, after two continuation bytes, the four bits of the lead of three.
        const __m256i limit = _mm256_set1_epi8(-64);  // continuation bytes are the signed bytes below -64
        const __m256i cont = _mm256_cmpgt_epi8(limit, cur);
        const __m256i contBefore = _mm256_cmpgt_epi8(limit, before);
        const __m256i low = _mm256_blendv_epi8(
            cur,
            _mm256_or_si256(_mm256_and_si256(cur, _mm256_set1_epi8(0x3F)),
                            _mm256_and_si256(_mm256_slli_epi16(before, 6), _mm256_set1_epi8(char(0xC0)))),
            cont);
        const __m256i high = _mm256_and_si256(
            _mm256_or_si256(
                _mm256_srli_epi16(_mm256_and_si256(before, _mm256_set1_epi8(0x3C)), 2),
                _mm256_and_si256(_mm256_and_si256(_mm256_slli_epi16(before2, 4), _mm256_set1_epi8(char(0xF0))),
                                 contBefore)),
            cont);
        // Units 0-7 and 16-23, then 8-15 and 24-31.
        const __m256i first = _mm256_unpacklo_epi8(low, high);
        const __m256i second = _mm256_unpackhi_epi8(low, high);
        packUtf8Lanes(_mm256_castsi256_si128(first), ends & 0xFF, dst);
        packUtf8Lanes(_mm256_castsi256_si128(second), (ends >> 8) & 0xFF, dst);
        packUtf8Lanes(_mm256_extracti128_si256(first, 1), (ends >> 16) & 0xFF, dst);
        packUtf8Lanes(_mm256_extracti128_si256(second, 1), ends >> 24, dst);
        i += 32;
        at = src + i;
    }
    out = dst;
    // Back to the byte after the last character that ended.
    return i - size_t(__builtin_clz(ends));
}

bool haveWideBlocks() {
    static const bool have = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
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
// and `blocks` asks for them, in the wide chunks, and the careful road takes what they leave: a
// stretch after each chunk they leave, as such a chunk is likely followed by more like it (four-byte
// forms, bad data), and the end. Answers the units written. The first `start` bytes are ASCII
// already widened in place by the caller.
std::optional<size_t> decodeInto(std::string_view bytes, char16_t* const begin, bool lossy, bool blocks,
                                 size_t start = 0) {
    char16_t* dst = begin + start;
    const size_t n = bytes.size();
    size_t i = start;
#ifdef TSR_UTF8_WIDE_BLOCKS
    if (blocks && haveWideBlocks()) {
        const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
        while (n - i >= 32) {
            i = decodeChunks(src, i, n, dst);
            if (n - i < 32) break;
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
// writing it again. The decoding takes over from that byte. (Decoding a stretch at a time into a
// block on the stack and appending it, which writes each unit of the string once, took as long.)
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
