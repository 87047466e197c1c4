// Arbitrary bytes through the storage library's decoders (UTF-8 data, each string encoding, a
// byte string decoded as UTF-8), and what they give through its encoders and searches. Checks
// that what the encoders promise holds: UTF-8 written by us decodes back to the text before its
// first U+0000, escaped XML holds no raw markup, and percent-encoding leaves only safe bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Search.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "platform/foundation/Foundation.h"

namespace {

namespace CR = tsr::CloudRirizoReruzu;

// True when every surrogate in the text belongs to a high-low pair. A pair is skipped as two
// units, so D83D DE00 passes, while DE00 D83D fails on its first unit and a high surrogate at the
// very end fails too. A lone surrogate has no well-formed UTF-8 form, so the round trip below is
// demanded only of text that passes.
bool hasNoLoneSurrogate(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) return false;
    }
    return true;
}

// A null text returns at once, so callers can pass a decoder's result unchecked. data and size are
// the raw input: they supply the small numbers and the bytes searched at the end.
void exerciseCloudText(const tsr::String* text, const uint8_t* data, size_t size) {
    if (!text) return;
    const std::u16string_view units = text->view();

    const tsr::Ref<tsr::String> bytes = CR::UTF8Encode(text);
    // The encoded string carries one byte per 16-bit unit, so a unit above 0xFF is no byte, and a
    // zero would mean that encoding ran past the first U+0000.
    for (char16_t c : bytes->view())
        if (c > 0xFF || c == 0) std::abort();
    const tsr::Ref<tsr::String> back = CR::UTF8Decode(bytes);
    // Without a U+0000, find gives npos and substr keeps the whole text.
    const std::u16string_view beforeZero = units.substr(0, units.find(u'\0'));
    if (hasNoLoneSurrogate(beforeZero) && (!back || back->view() != beforeZero)) std::abort();

    for (bool keep : {false, true}) {
        const tsr::Ref<tsr::MutableString> xml = CR::XMLEncode(text, keep);
        if (!xml) {
            // Null is accepted only for a text that counts as empty; otherwise the encoder has
            // lost content.
            if (!CR::IsEmptySafe(text)) std::abort();
            continue;
        }
        // The ampersand is left out of the test because the escapes themselves contain it.
        for (char16_t c : xml->view())
            if (c == u'<' || c == u'>' || c == u'"' || (!keep && c >= 0x80)) std::abort();
    }

    const tsr::Ref<tsr::String> uri = CR::URIEncode(bytes);
    // The percent sign is exempt because it introduces each escape.
    for (char16_t c : uri->view())
        if (c != u'%' && CR::CHR_TO_BE_URI_ENCODED(c)) std::abort();

    const tsr::Ref<tsr::MutableArray> fields = CR::CreateArray();
    CR::SplitStringIntoArray(text, u',', fields);
    // A text without a comma, even an empty one, must still give one field.
    if (CR::CountSafe(fields) == 0) std::abort();

    const uint32_t start = size ? data[0] : 0;
    // start can be as high as 255 and so lie past the end of a short text; the answer must still
    // be negative or the index of a closing bracket.
    const int32_t bracket = CR::FindUnquotedClosingBracket(text, u'(', u')', start);
    if (bracket >= 0 && (static_cast<uint32_t>(bracket) >= units.size() || units[bracket] != u')')) std::abort();
    CR::HexValue(text);

    // The small remainders keep the pattern short and near the front, where a match is likelier: a
    // first byte of 100 takes 1 unit from position 2 and searches from byte 1.
    const tsr::Ref<tsr::String> pattern = CR::Mid(text, start % 7, 1 + start % 5);
    const int32_t found = CR::FindStringInBinrayFrom(data, static_cast<uint32_t>(size), pattern, start % 3);
    if (found >= 0) {
        const std::u16string_view sought = pattern->view();
        if (static_cast<uint64_t>(found) + sought.size() > size) std::abort();
        for (size_t k = 0; k < sought.size(); ++k)
            if (data[found + k] != sought[k]) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The cap bounds the work, since one input can pass through the checks 45 times: once here and
    // twice for each of 22 encodings.
    if (size > (1u << 16)) return 0;
    const auto length = static_cast<uint32_t>(size);
    exerciseCloudText(CR::UTF8DecodeData(data, length), data, size);
    namespace E = tsr::Encoding;
    for (tsr::StringEncoding encoding : {E::ASCII,          E::NEXTSTEP,         E::JapaneseEUC,       E::UTF8,
                                         E::ISOLatin1,      E::Symbol,           E::NonLossyASCII,     E::ShiftJIS,
                                         E::ISOLatin2,      E::Unicode,          E::WindowsCP1251,     E::WindowsCP1252,
                                         E::WindowsCP1253,  E::WindowsCP1254,    E::WindowsCP1250,     E::ISO2022JP,
                                         E::MacOSRoman,     E::UTF16BigEndian,   E::UTF16LittleEndian, E::UTF32,
                                         E::UTF32BigEndian, E::UTF32LittleEndian}) {
        const tsr::Ref<tsr::String> text = CR::StringWithBytes(data, 0, length, encoding);
        exerciseCloudText(text, data, size);
        // The decoded text is taken as a byte string and decoded again, so UTF8Decode also meets
        // units above 0xFF.
        exerciseCloudText(CR::UTF8Decode(text), data, size);
    }
    return 0;
}
