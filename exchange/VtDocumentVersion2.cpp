#include "exchange/VtDocumentVersion2.h"

#include "exchange/URLDocument.h"

namespace tsr {

namespace {

constexpr std::u16string_view kVersion2Path = u"/v2/";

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
    Ref<MutableDictionary> attributes = getURLAttributes(url);
    Ref<String> key = String::literal(u"file_data");
    const String* text = cast<String>(attributes->objectForKey(key.get()));
    // A quartet of characters carries three bytes; anything longer is refused undecoded.
    const bool withinCap = text && text->length() / 4 * 3 <= kMaximumDocumentBytes;
    Ref<Data> bytes = withinCap ? decodeBase64(text) : nullptr;
    m_pFileData = bytes ? MutableData::create(bytes->vector()) : nullptr;
    return true;
}

bool VtDocumentVersion2::saveBack() {
    Ref<String> text = makeURLString(m_psCallersURLScheme.get(), nullptr, m_pFileData.get(), nullptr);
    return openURLText(text.get());
}

Ref<String> VtDocumentVersion2::makeURLString(const String* scheme, const String*, const Data*, const String* refId) {
    Ref<MutableDictionary> table = makeURLDictionary();
    if (refId) table->setObjectForKey(refId->copy(), String::literal(u"ref_id"));
    if (Ref<String> encoded = encodeBase64(m_pFileData.get()))
        table->setObjectForKey(encoded, String::literal(u"file_data"));
    Ref<String> segment = String::literal(u"x");
    return formURLString(scheme, kVersion2Path, segment.get(), table.get(), "Loopway: Version 2 to be sent");
}

Ref<String> VtDocumentVersion2::openInAppURLString(const String* scheme, const Object* refId) {
    return makeURLString(scheme, nullptr, m_pFileData.get(), cast<const String>(refId));
}

}  // namespace tsr
