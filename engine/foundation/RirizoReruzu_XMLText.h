#pragma once
// Text between the engine's UTF-16 strings and the byte encodings of its
// files: escaping for XML output, the tests that say whether escaping or
// UTF-8 output is needed at all, UTF-8 decoding, and hexadecimal values.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr::RirizoReruzu {

// Escapes < > & and " (never the apostrophe). With keepNonASCII clear, every
// character from U+0080 on becomes a decimal character reference, so the
// result is pure ASCII; a surrogate pair becomes one reference to its
// character, a lone surrogate a reference to U+FFFD (a reference to a
// surrogate is not well-formed XML). Null for a null or empty text.
Ref<MutableString> XMLEncode(const String* text, bool keepNonASCII);
// Whether XMLEncode with the same flag would change the text.
bool NeedsXMLEncoding(const String* text, bool keepNonASCII);
// The encoded text, or the argument itself when nothing needs escaping.
Ref<String> XMLEncodeTakingOwnership(Ref<String> text, bool keepNonASCII);
// The same for a borrowed text (there is no autorelease: the caller gets a
// reference either way).
Ref<String> XMLEncodeWithAutoRelease(const String* text, bool keepNonASCII);

// Whether some code unit is U+0080 or above.
bool NeedsUTF8Encoding(const String* text);
bool NeedsUTF8Encoding(const char16_t* units, uint32_t offset, uint32_t length);

// Text read one byte per character although it holds UTF-8: the low byte of
// each code unit, up to the first zero, decoded as UTF-8. Null when the bytes
// are not valid UTF-8.
Ref<String> UTF8Decode(const String* text);
// Null when the bytes are not valid UTF-8.
Ref<String> UTF8DecodeData(const uint8_t* bytes, uint32_t length);

// The leading hexadecimal digits as a number (wrapping beyond eight digits);
// no prefix is skipped, so "#FF" is 0.
uint32_t HexValue(const String* text);

}  // namespace tsr::RirizoReruzu
