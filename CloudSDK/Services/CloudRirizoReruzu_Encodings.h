#pragma once
// CloudRirizoReruzu: the storage library's text encodings: hexadecimal values, UTF-8 held as
// byte strings (one byte per character, U+0000..U+00FF), XML escaping and the percent-encoding
// of URI paths.
//
// Differences from the engine's family that the WebDAV client and server rely on:
//  - HexValue reads every letter as a digit (g is 16 .. z is 35), as servers' listings were
//    always read;
//  - XMLEncode escapes each code unit on its own, so a surrogate pair becomes two references;
//  - UTF-8 byte strings and percent-encoding exist only here.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr::CloudRirizoReruzu {

uint32_t HexValue(const String* string);

bool NeedsUTF8Encoding(const String* string);
bool NeedsUTF8Encoding(const char16_t* units, uint32_t start, uint32_t count);
// The byte string of the text's UTF-8 form, ending before its first U+0000; a lone surrogate is
// written as U+FFFD. A null or empty text gives a new empty string.
Ref<String> UTF8Encode(const String* string);
Ref<String> UTF8Encode(const char16_t* units, uint32_t count);
// The text itself when it is ASCII.
Ref<String> UTF8EncodeTakingOwnership(Ref<String> string);
Ref<String> UTF8EncodeWithAutoRelease(const String* string);
// A byte string's low bytes up to the first zero, decoded; null when they are not UTF-8.
Ref<String> UTF8Decode(const String* byteString);
Ref<String> UTF8DecodeData(const uint8_t* bytes, uint32_t length);

// Escapes < > & and " (never the apostrophe) and, without keepNonASCII, every unit from 0x80 as
// a decimal reference. Null for a null or empty text.
Ref<MutableString> XMLEncode(const String* string, bool keepNonASCII);
bool NeedsXMLEncoding(const String* string, bool keepNonASCII);
Ref<String> XMLEncodeTakingOwnership(Ref<String> string, bool keepNonASCII);
Ref<String> XMLEncodeWithAutoRelease(const String* string, bool keepNonASCII);

// False for A-Z, a-z, 0-9 and - . _ ~ /.
bool CHR_TO_BE_URI_ENCODED(char16_t character);
bool NeedsURIEncoding(const String* string);
// Percent-encodes a byte string with lower-case digits of each unit's low byte.
Ref<String> DoURIEncode(const String* byteString);
// A new copy (the shared empty string for null or empty) when nothing needs encoding.
Ref<String> URIEncode(const String* string);
Ref<String> URIEncodeTakingOwnership(Ref<String> string);

}  // namespace tsr::CloudRirizoReruzu
