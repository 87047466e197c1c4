#include "exchange/VtDocumentVersion2.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "exchange/URLDocument.h"

namespace tsr {

namespace {

constexpr std::u16string_view kVersion2Path = u"/v2/";

int versionTwoHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Each Base64 digit as a query value carries it: "+", "/" and "=" (the pad) are the characters of
// the alphabet urlEncode escapes.
struct VersionTwoDigit {
    char16_t text[3];
    uint8_t length;
};

constexpr std::array<VersionTwoDigit, 65> versionTwoDigits() {
    std::array<VersionTwoDigit, 65> digits{};
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int i = 0; i < 62; ++i) digits[size_t(i)] = {{char16_t(alphabet[i]), 0, 0}, 1};
    digits[62] = {{u'%', u'2', u'B'}, 3};
    digits[63] = {{u'%', u'2', u'F'}, 3};
    digits[64] = {{u'%', u'3', u'D'}, 3};
    return digits;
}
constexpr std::array<VersionTwoDigit, 65> kVersionTwoDigits = versionTwoDigits();

// Appends the bytes as escaped Base64 ("=" padded): each digit's three characters are written
// whatever its length, and the end moves on by the length.
void appendEscapedVersionTwoBase64(std::u16string& out, const uint8_t* bytes, size_t length) {
    const size_t start = out.size();
    out.resize(start + (length + 2) / 3 * 12 + 3);
    char16_t* at = out.data() + start;
    auto put = [&at](unsigned digit) {
        const VersionTwoDigit& d = kVersionTwoDigits[digit];
        at[0] = d.text[0];
        at[1] = d.text[1];
        at[2] = d.text[2];
        at += d.length;
    };
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        put(v >> 18);
        put((v >> 12) & 63);
        put((v >> 6) & 63);
        put(v & 63);
    }
    if (length - i == 1) {
        const uint32_t v = uint32_t(bytes[i]) << 16;
        put(v >> 18);
        put((v >> 12) & 63);
        put(64);
        put(64);
    } else if (length - i == 2) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8;
        put(v >> 18);
        put((v >> 12) & 63);
        put((v >> 6) & 63);
        put(64);
    }
    out.resize(size_t(at - out.data()));
}

// The escapes of a query value undone, as PercentDecodeBytes does, in one pass over long runs of
// unescaped text; nothing for a malformed escape.
std::optional<std::string> unescapeVersionTwoData(std::string_view raw) {
    std::string out(raw.size(), '\0');
    size_t length = 0;
    for (size_t i = 0; i < raw.size();) {
        const size_t escape = raw.find('%', i);
        const size_t run = (escape == std::string_view::npos ? raw.size() : escape) - i;
        std::memcpy(out.data() + length, raw.data() + i, run);
        length += run;
        i += run;
        if (i == raw.size()) break;
        const int high = i + 2 < raw.size() ? versionTwoHexDigit(raw[i + 1]) : -1;
        const int low = high >= 0 ? versionTwoHexDigit(raw[i + 2]) : -1;
        if (low < 0) return std::nullopt;
        out[length++] = char(high << 4 | low);
        i += 3;
    }
    out.resize(length);
    return out;
}

}  // namespace

Ref<String> VtDocumentVersion2::encodeBase64(const Data* bytes) {
    if (!bytes) return nullptr;
    return String::fromUTF8(EncodeExchangeBase64(bytes->bytes(), bytes->length()));
}

Ref<Data> VtDocumentVersion2::decodeBase64(const String* text) {
    if (!text) return nullptr;
    std::optional<std::vector<uint8_t>> bytes = DecodeExchangeBase64(text->view());
    return bytes ? Data::create(std::move(*bytes)) : nullptr;
}

bool VtDocumentVersion2::retrieveData(const URL* url) {
    VtLog("retrieveData", "Loopway: Version 2 received");
    // The value as written, the last of the key; it is decoded here straight from the URL's bytes:
    // Base64 is ASCII, so what urlDecode would make of it is its escapes undone ("+", a blank
    // there, is outside the alphabet either way).
    std::optional<std::string_view> raw;
    forEachQueryPiece(url, [&](const String* key, std::string_view value) {
        if (key->view() == u"file_data") raw = value;
    });
    m_pFileData = nullptr;
    // A quartet of characters carries three bytes; anything longer is refused undecoded.
    if (!raw || raw->size() / 4 * 3 > kMaximumDocumentBytes || raw->find('+') != std::string_view::npos) return true;
    std::optional<std::string> text = unescapeVersionTwoData(*raw);
    std::optional<std::vector<uint8_t>> bytes = text ? DecodeExchangeBase64(std::string_view(*text)) : std::nullopt;
    if (bytes) m_pFileData = MutableData::create(std::move(*bytes));
    return true;
}

bool VtDocumentVersion2::saveBack() {
    Ref<String> text = makeURLString(m_psCallersURLScheme.get(), nullptr, m_pFileData.get(), nullptr);
    return openURLText(text.get());
}

Ref<String> VtDocumentVersion2::makeURLString(const String* scheme, const String*, const Data*, const String* refId) {
    Ref<MutableDictionary> table = makeURLDictionary();
    if (refId) table->setObjectForKey(refId->copy(), String::literal(u"ref_id"));
    Ref<String> segment = String::literal(u"x");
    Ref<String> text =
        formURLString(scheme, kVersion2Path, segment.get(), table.get(), "Loopway: Version 2 to be sent");
    if (!text || !m_pFileData) return text;
    // The bytes last, as Base64 escaped the way urlEncode escapes it, written in one pass without a
    // detour through the query table.
    std::u16string url(text->view());
    url += table->count() ? u"&file_data=" : u"?file_data=";
    appendEscapedVersionTwoBase64(url, m_pFileData->bytes(), m_pFileData->length());
    return String::create(std::move(url));
}

Ref<String> VtDocumentVersion2::openInAppURLString(const String* scheme, const Object* refId) {
    return makeURLString(scheme, nullptr, m_pFileData.get(), cast<const String>(refId));
}

}  // namespace tsr
