#pragma once
// UTF-8 <-> UTF-16 conversion. Strings are held as UTF-16 code units.
#include <optional>
#include <string>
#include <string_view>

namespace tsr::utf {

// Strict decoding: nothing for overlong forms, surrogates encoded in UTF-8,
// values above U+10FFFF, or truncated sequences.
std::optional<std::u16string> decodeUTF8(std::string_view bytes);
// The same decoding into a caller's block of at least bytes.size() units, which is all it can
// need: answers the units written. For a caller that hands the block on whole, it saves the
// string's zero fill and a copy.
std::optional<size_t> decodeUTF8Into(std::string_view bytes, char16_t* out);
// Lenient decoding: each bad byte becomes U+FFFD.
std::u16string decodeUTF8Lossy(std::string_view bytes);
// decodeUTF8 (or, when lossy, decodeUTF8Lossy) one character at a time. Where the processor allows,
// the two above decode text that mixes ASCII with short sequences in wide chunks, leaving to this
// road the ends and what the chunks do not take; tests hold the two roads to the same results.
std::optional<std::u16string> decodeUTF8Carefully(std::string_view bytes, bool lossy);
// Lone surrogates are written as U+FFFD, so the output is always valid UTF-8.
std::string encodeUTF8(std::u16string_view text);
// The same bytes, appended to `out`.
void appendUTF8(std::string& out, std::u16string_view text);

}  // namespace tsr::utf
