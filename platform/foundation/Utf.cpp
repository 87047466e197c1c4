#include "platform/foundation/Utf.h"

#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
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

// Decodes into a buffer sized for the worst case (one unit per byte), with a fast path for runs of
// ASCII, which is nearly all of the markup that passes through here. A bad sequence fails the
// decode, or becomes U+FFFD when lossy. Answers the units written. The first `start` bytes are
// ASCII already widened in place by the caller.
std::optional<size_t> decodeInto(std::string_view bytes, char16_t* const begin, bool lossy, size_t start = 0) {
    char16_t* dst = begin + start;
    const size_t n = bytes.size();
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = start;
    while (i < n) {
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
            if (!lossy) return std::nullopt;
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
std::optional<std::u16string> decodeToString(std::string_view bytes, bool lossy) {
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    std::u16string out(src, src + bytes.size());
    const size_t ascii = asciiPrefix(src, bytes.size());
    if (ascii == bytes.size()) return out;
    const std::optional<size_t> count = decodeInto(bytes, out.data(), lossy, ascii);
    if (!count) return std::nullopt;
    out.resize(*count);
    return out;
}

}  // namespace

std::optional<std::u16string> decodeUTF8(std::string_view bytes) { return decodeToString(bytes, false); }

std::optional<size_t> decodeUTF8Into(std::string_view bytes, char16_t* out) { return decodeInto(bytes, out, false); }

std::u16string decodeUTF8Lossy(std::string_view bytes) { return *decodeToString(bytes, true); }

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
