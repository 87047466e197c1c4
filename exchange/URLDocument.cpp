/*
 * Turns a document with its title, type and permissions into a URL for another application, and
 * reads such a URL back. Sending goes from sendPasteboard to getOpenURL; receiving goes from
 * decodeV1URL to readURLAttributes and, for encrypted parts, to decryptSentData. The system
 * version set for the process picks the transport: from major version 7 on the payload is written
 * into the query, below that onto a pasteboard named in the URL's path, so both sides must agree
 * on it. Encrypted content reaches the document's fields after its signature and digest have both
 * been checked.
 */
#include "exchange/URLDocument.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "engine/foundation/Base64Helper.h"
#include "exchange/PayloadCrypto.h"
#include "exchange/URLQuery.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Number.h"
#include "platform/services/NamedPasteboard.h"
#include "platform/services/URLDispatcher.h"

namespace tsr {

namespace {

// These suffixes, behind the partner prefix added by payloadKey, serve both as pasteboard types
// and as query keys. Sender and receiver build them alike, so changing one breaks the exchange
// with applications that use the old name.
constexpr std::u16string_view kEncryptedSuffix = u"URLDocument.encrypted";
constexpr std::u16string_view kUnencryptedSuffix = u"URLDocument.unencrypted";
constexpr std::u16string_view kCertificateSuffix = u"URLDocument.cert.der";
constexpr std::u16string_view kKeySuffix = u"URLDocument.key";
constexpr std::u16string_view kIVSuffix = u"URLDocument.iv";
constexpr std::u16string_view kDigestSuffix = u"URLDocument.sha1";
constexpr std::u16string_view kSignatureSuffix = u"URLDocument.signature";
// What follows this prefix in the path is the pasteboard's name. It must stay in step with the
// path that baseURLFor and getOpenURL write.
constexpr std::u16string_view kPasteboardPathPrefix = u"/v1/pasteboard/";

// One value for the process, null until set; systemVersionAtLeastSeven takes null as the current
// platform.
Ref<String>& systemVersionSlot() {
    static Ref<String> version;
    return version;
}

// The value of each ASCII character in the alphabet; -1 for the others.
struct ExchangeBase64Table {
    int8_t value[128];
    // Filled at compile time: all entries start at -1, then 'A' gets 0, 'a' 26, '0' 52. '=' keeps
    // -1, and the decoder relies on that to refuse padding in the wrong place.
    constexpr ExchangeBase64Table() : value() {
        for (int8_t& v : value) v = -1;
        for (int i = 0; i < 26; ++i) {
            value['A' + i] = int8_t(i);
            value['a' + i] = int8_t(26 + i);
        }
        for (int i = 0; i < 10; ++i) value['0' + i] = int8_t(52 + i);
        value['+'] = 62;
        value['/'] = 63;
    }
};
constexpr ExchangeBase64Table kExchangeBase64Table;

template <class Char>
int exchangeBase64Value(Char c) {
    // The conversion to unsigned comes first, so a negative char becomes a large number and gets
    // -1 instead of indexing in front of the table.
    return uint32_t(c) < 128 ? kExchangeBase64Table.value[uint32_t(c)] : -1;
}

template <class Char>
std::optional<std::vector<uint8_t>> decodeExchangeBase64Text(std::basic_string_view<Char> text) {
    // Text without its padding, or with stray line breaks that upset the count, is refused, not
    // repaired.
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == Char('='))
        padding = text.size() >= 2 && text[text.size() - 2] == Char('=') ? 2 : 1;
    // Sized for no padding at all, three bytes for each quartet, and cut to the bytes really
    // written at the end.
    std::vector<uint8_t> out(text.size() / 4 * 3);
    uint8_t* at = out.data();
    // Every quartet but the last has no padding: four digits, three bytes.
    const size_t whole = text.empty() ? 0 : text.size() - 4;
    for (size_t i = 0; i < whole; i += 4) {
        const int a = exchangeBase64Value(text[i]), b = exchangeBase64Value(text[i + 1]),
                  c = exchangeBase64Value(text[i + 2]), d = exchangeBase64Value(text[i + 3]);
        // One -1 makes the combined value negative, so a single test covers four digits. A '='
        // before the last quartet fails here.
        if ((a | b | c | d) < 0) return std::nullopt;
        const uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
        at[0] = uint8_t(v >> 16);
        at[1] = uint8_t(v >> 8);
        at[2] = uint8_t(v);
        at += 3;
    }
    if (!text.empty()) {
        // The last quartet counts its padding as zero digits and writes fewer bytes: "TQ==" has
        // the digits 19 and 16 and gives the single byte 77, while one '=' gives two bytes. In
        // "A===" only two '=' count as padding, so the one at index 1 is refused.
        uint32_t v = 0;
        for (size_t j = 0; j < 4; ++j) {
            const bool pad = j >= 4 - padding;
            const int digit = pad ? 0 : exchangeBase64Value(text[whole + j]);
            if (digit < 0) return std::nullopt;
            v = (v << 6) | uint32_t(digit);
        }
        *at++ = uint8_t(v >> 16);
        if (padding < 2) *at++ = uint8_t(v >> 8);
        if (padding < 1) *at++ = uint8_t(v);
    }
    out.resize(size_t(at - out.data()));
    return out;
}

Ref<String> stringAttribute(const Dictionary* attributes, std::u16string_view key) {
    Ref<String> name = String::create(key);
    return Ref<String>(cast<String>(attributes->objectForKey(name.get())));
}

// Null stands both for an attribute that is no string and for text that does not decode;
// decryptSentData ends in failure for either.
Ref<Data> base64Attribute(const Dictionary* attributes, const String* key) {
    const String* text = cast<String>(attributes->objectForKey(key));
    if (!text) return nullptr;
    std::optional<std::vector<uint8_t>> bytes = DecodeExchangeBase64(text->view());
    return bytes ? Data::create(std::move(*bytes)) : nullptr;
}

// The order, digest first and wrapped key second, is part of the format: getOpenURL signs these
// bytes and decryptSentData rebuilds them for the check. Signing the wrapped key as well ties it
// to this document.
Ref<Data> joinedSignedBytes(const Data* digest, const Data* wrappedKey) {
    Ref<MutableData> joined = MutableData::create();
    joined->appendData(digest);
    joined->appendData(wrappedKey);
    return joined;
}

// Dotted parts compared as numbers with "7.0"; none or empty is the current platform.
bool systemVersionAtLeastSeven(const String* version) {
    if (!version || version->empty()) return true;
    const std::string text = version->toUTF8();
    long major = 0;
    size_t i = 0;
    // Only the leading digits count: "6.1.3" gives 6, "10.0" gives 10, which a comparison as text
    // would put before "7.0". Text without leading digits gives 0. The cap keeps a long run of
    // digits from overflowing.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        major = std::min(major * 10 + (text[i++] - '0'), 100000L);
    return major >= 7;
}

}  // namespace

std::string EncodeExchangeBase64(const uint8_t* bytes, size_t length) {
    std::string out;
    if (length == 0) return out;
    // Room for the encoder's worst case: 1 byte needs 4 characters and gets 2 * 1 + 2 = 4; longer
    // inputs have room to spare. The text is then cut to the count the encoder reports.
    out.resize(2 * length + 2);
    const uint32_t written =
        Base64Helper::EncodeBlockIntoBase64(bytes, reinterpret_cast<uint8_t*>(out.data()), uint32_t(length), false);
    out.resize(written);
    return out;
}

std::optional<std::vector<uint8_t>> DecodeExchangeBase64(std::u16string_view text) {
    return decodeExchangeBase64Text(text);
}

std::optional<std::vector<uint8_t>> DecodeExchangeBase64(std::string_view text) {
    return decodeExchangeBase64Text(text);
}

// The data buffer is taken on as it is, not duplicated, so later changes to it show in the
// document; title and type go through copy().
Ref<URLDocument> URLDocument::initWithTitle(const String* title, MutableData* data, const String* contentUTI) {
    Ref<URLDocument> document = make<URLDocument>();
    document->m_title = title ? title->copy() : nullptr;
    document->m_documentData = data;
    document->m_contentUTI = contentUTI ? contentUTI->copy() : nullptr;
    return document;
}

// The scheme is not looked at, since it belongs to the receiving application; host and path alone
// mark the exchange.
bool URLDocument::IsSecureFileTransferURL(const URL* url) {
    if (!url) return false;
    Ref<String> host = url->host();
    if (!host || host->view() != u"urldocument") return false;
    Ref<String> path = url->path();
    return path && path->hasPrefix(kPasteboardPathPrefix);
}

Ref<String> URLDocument::version() {
    char text[64];
    // The id counts in hundredths, so 150 prints as V1.50.
    std::snprintf(text, sizeof(text), "V%.2f 26/06/13 (%s)", versionId() / 100.0, "Debug");
    return String::fromUTF8(text);
}

// Affects sending and receiving of all documents in the process, so it belongs before the first
// exchange.
void URLDocument::setSystemVersion(Ref<String> version) { systemVersionSlot() = std::move(version); }

bool URLDocument::isIOS7OrLater() { return systemVersionAtLeastSeven(systemVersionSlot().get()); }

Ref<String> URLDocument::payloadKey(std::u16string_view suffix) {
    Ref<String> prefix = SaveBackPartnerPrefix();
    // Without a configured prefix the key is the bare suffix.
    std::u16string key = prefix ? prefix->u16() : std::u16string();
    key += suffix;
    return String::create(std::move(key));
}

// Skips blanks, one sign and leading zeros, then judges a single character: " +01" and "true" are
// true, while "00" runs out of text and "no" starts with the wrong letter, so both are false. Null
// is false, so a permission the sender leaves out is not granted.
bool URLDocument::flagValue(const String* text) {
    if (!text) return false;
    const std::u16string_view v = text->view();
    size_t i = 0;
    while (i < v.size() && (v[i] == u' ' || v[i] == u'\t' || v[i] == u'\n' || v[i] == u'\r')) ++i;
    if (i < v.size() && (v[i] == u'+' || v[i] == u'-')) ++i;
    while (i < v.size() && v[i] == u'0') ++i;
    if (i >= v.size()) return false;
    const char16_t c = v[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

bool URLDocument::decodeV1URL(const URL* url) {
    // The length limit comes before any parsing, so an oversized URL costs no decoding.
    if (!url || url->absoluteText().size() > kMaximumURLBytes || !isV1URL(url)) return false;
    readURLAttributes(url);
    // On the older transport the query has given the title and flags, and the document itself is
    // fetched now. This needs the UTI that readURLAttributes has just stored, as it is the first
    // pasteboard type asked for.
    if (!isIOS7OrLater()) {
        if (!m_contentUTI) return false;
        Ref<String> path = url->path();
        // For "/v1/pasteboard/abc" the prefix is 15 of 18 characters, which leaves "abc".
        Ref<String> name = path->substring(uint32_t(kPasteboardPathPrefix.size()),
                                           path->length() - uint32_t(kPasteboardPathPrefix.size()));
        return readDataOfType(m_contentUTI.get(), name.get());
    }
    // readURLAttributes returns nothing, so success is read from the field that decryptSentData
    // fills.
    return m_documentData != nullptr;
}

// Exceptions are logged and end the reading; fields assigned before the throw keep their new
// values.
void URLDocument::readURLAttributes(const URL* url) {
    try {
        Ref<MutableDictionary> attributes = NSURL::extractQueryAttributes(url, false);
        m_title = NSURL::urlDecode(stringAttribute(attributes.get(), u"title").get());
        m_theirCallback = NSURL::urlDecode(stringAttribute(attributes.get(), u"callbackScheme").get());
        m_contentUTI = NSURL::urlDecode(stringAttribute(attributes.get(), u"UTI").get());
        m_allowEmail = flagValue(stringAttribute(attributes.get(), u"allowEmail").get());
        m_allowOpenIn = flagValue(stringAttribute(attributes.get(), u"allowOpenIn").get());
        m_allowPrint = flagValue(stringAttribute(attributes.get(), u"allowPrint").get());
        // Below version 7 the payload is not in the query; decodeV1URL goes on to the pasteboard.
        if (!isIOS7OrLater()) return;
        // The lines below pick the keys by index, so the order here must not change without them:
        // 0 is the encrypted document, 1 the certificate, 2 the key, 3 the IV, 4 the digest and 5
        // the signature.
        const Ref<String> keys[] = {payloadKey(kEncryptedSuffix), payloadKey(kCertificateSuffix),
                                    payloadKey(kKeySuffix),       payloadKey(kIVSuffix),
                                    payloadKey(kDigestSuffix),    payloadKey(kSignatureSuffix)};
        // One absent part makes decryption pointless, so it is not tried; the title, callback and
        // flags read above stay.
        for (const Ref<String>& key : keys)
            if (!attributes->objectForKey(key.get())) return;
        // These values skip urlDecode, matching appendToQueryString, which writes the base64 text
        // without escaping.
        Ref<Data> certificate = base64Attribute(attributes.get(), keys[1].get());
        Ref<Data> wrappedKey = base64Attribute(attributes.get(), keys[2].get());
        Ref<Data> iv = base64Attribute(attributes.get(), keys[3].get());
        Ref<Data> digest = base64Attribute(attributes.get(), keys[4].get());
        Ref<Data> signature = base64Attribute(attributes.get(), keys[5].get());
        Ref<Data> encrypted = base64Attribute(attributes.get(), keys[0].get());
        decryptSentData(encrypted.get(), certificate.get(), wrappedKey.get(), iv.get(), digest.get(), signature.get());
    } catch (const Exception& exception) {
        Log("Unexpected exception in readURLAttributes: %s: %s", exception.name().c_str(), exception.reason().c_str());
    } catch (const std::exception& exception) {
        Log("Unexpected exception in readURLAttributes: %s", exception.what());
    }
}

// Looks for plain content under the document's own type first and turns to the encrypted parts
// when there is none. Both transports then share decryptSentData, so the same checks apply.
bool URLDocument::readDataOfType(const String* type, const String* pasteboardName) {
    PasteboardStore* store = PasteboardStore::shared();
    if (!store || !type || !pasteboardName) return false;
    Ref<NamedPasteboard> pasteboard = store->pasteboardWithName(pasteboardName->toUTF8());
    if (!pasteboard) return false;
    if (Ref<Data> plain = pasteboard->dataForPasteboardType(type->view())) {
        m_documentData = MutableData::create(plain->vector());
        // Plain content comes with no certificate, so one from an earlier message must not stay
        // attached to it.
        m_theirCertificate = nullptr;
        return true;
    }
    Ref<Data> encrypted = pasteboard->dataForPasteboardType(payloadKey(kEncryptedSuffix)->view());
    if (!encrypted) return false;
    Ref<Data> certificate = pasteboard->dataForPasteboardType(payloadKey(kCertificateSuffix)->view());
    Ref<Data> wrappedKey = pasteboard->dataForPasteboardType(payloadKey(kKeySuffix)->view());
    Ref<Data> iv = pasteboard->dataForPasteboardType(payloadKey(kIVSuffix)->view());
    Ref<Data> digest = pasteboard->dataForPasteboardType(payloadKey(kDigestSuffix)->view());
    Ref<Data> signature = pasteboard->dataForPasteboardType(payloadKey(kSignatureSuffix)->view());
    return decryptSentData(encrypted.get(), certificate.get(), wrappedKey.get(), iv.get(), digest.get(),
                           signature.get());
}

bool URLDocument::decryptSentData(const Data* encrypted, const Data* certificate, const Data* wrappedKey,
                                  const Data* iv, const Data* digest, const Data* signature) {
    // The signature and the encrypted bytes are not tested here: verifySignature answers false for
    // a null signature, and without encrypted bytes there is no document for the digest check.
    if (!certificate || !wrappedKey || !iv || !digest) return false;
    Ref<String> name = ourCertName();
    Ref<String> identityName = name ? String::create(name->u16() + u".p12") : nullptr;
    Ref<Data> identity = NSData::dataWithContentsOfBundleResource(identityName.get());
    // A missing name or identity file passes through as null, and loadPrivateKey then gives no
    // key, so such cases end in the one failure below.
    Ref<Data> oneTimeKey = NSData::decryptWithCertificate(wrappedKey, identity.get(), ourCertPassphrase().get());
    if (!oneTimeKey) {
        Log("URLDocument: Could not decrypt key");
        return false;
    }
    Ref<MutableData> document = encrypted ? NSData::decryptWithSymmetricKey(encrypted, oneTimeKey.get(), iv) : nullptr;
    // The key has done its work once the document is decrypted. The cast is needed because
    // decryptWithCertificate builds a mutable buffer but returns it as Data.
    NSData::clearSecret(cast<MutableData>(oneTimeKey.get()));
    Ref<Data> signedBytes = joinedSignedBytes(digest, wrappedKey);
    // Both checks are needed: the signature covers the digest and the wrapped key, not the
    // document, and the digest ties the decrypted document to what was signed. They are worked out
    // before either is judged, and the caller gets the same false for both.
    const bool signatureHolds = NSData::verifySignature(signedBytes.get(), signature, certificate);
    const bool digestHolds = document && NSData::getSHA1(document.get())->isEqual(digest);
    if (!signatureHolds || !digestHolds) {
        NSData::clearSecret(document.get());
        return false;
    }
    // The fields change at this point and not before, so a refused message leaves the document as
    // it was.
    m_documentData = document;
    m_theirCertificate = Data::create(certificate->vector());
    return true;
}

// Null texts are left out, while the three flags are always written. The callback sent is this
// application's own scheme; the receiver stores it as theirCallback.
Ref<MutableDictionary> URLDocument::generateQueryAttributes() const {
    Ref<MutableDictionary> attributes = MutableDictionary::create();
    if (m_title) attributes->setObjectForKey(m_title, String::literal(u"title"));
    if (Ref<String> callback = ourCallback()) attributes->setObjectForKey(callback, String::literal(u"callbackScheme"));
    if (m_contentUTI) attributes->setObjectForKey(m_contentUTI, String::literal(u"UTI"));
    attributes->setObjectForKey(Number::withBool(m_allowEmail), String::literal(u"allowEmail"));
    attributes->setObjectForKey(Number::withBool(m_allowOpenIn), String::literal(u"allowOpenIn"));
    attributes->setObjectForKey(Number::withBool(m_allowPrint), String::literal(u"allowPrint"));
    return attributes;
}

std::string URLDocument::baseURLFor(const String* scheme, const std::string& location) {
    return (scheme ? scheme->toUTF8() : std::string("(null)")) + "://urldocument/v1/" + location;
}

// Begins with "&", so the text must already hold a first attribute; the flags from
// generateQueryAttributes provide it.
void URLDocument::appendToQueryString(std::string& text, const String* key, const Data* value) {
    text += "&";
    text += key->toUTF8();
    text += "=";
    text += EncodeExchangeBase64(value->bytes(), value->length());
}

// Builds the URL and, on the older transport, fills the pasteboard as well, so a call has effects
// even if the URL is never opened. Any step that fails gives null.
Ref<URL> URLDocument::getOpenURL(const String* scheme, const Data* certificate) {
    URLDispatcher* dispatcher = URLDispatcher::shared();
    // The receiver is probed with the bare scheme before any key is made or pasteboard taken, so a
    // missing application costs nothing.
    Ref<URL> probe = scheme ? URL::URLWithString(scheme->toUTF8() + "://") : nullptr;
    if (!dispatcher || !probe || !dispatcher->canOpenURL(probe.get())) return nullptr;
    PasteboardStore* store = PasteboardStore::shared();
    // Needed on both transports, because its name forms the URL's path; from version 7 on nothing
    // is put on it.
    Ref<NamedPasteboard> pasteboard = store ? store->pasteboardWithUniqueName() : nullptr;
    if (!pasteboard) return nullptr;
    const bool modern = isIOS7OrLater();
    // No receiver would take a payload beyond the caps; it is not built.
    if (m_documentData && m_documentData->length() > PasteboardStore::kMaximumPasteboardBytes) return nullptr;
    Ref<Data> emptyDocument = m_documentData ? nullptr : Data::create();
    const Data* document = m_documentData ? static_cast<const Data*>(m_documentData.get()) : emptyDocument.get();

    Ref<MutableDictionary> attributes = generateQueryAttributes();
    // The plain payload must join the attributes before the query string is made from them;
    // encrypted parts are appended to the finished text instead.
    if (modern && !certificate) {
        Ref<String> payload = String::fromUTF8(EncodeExchangeBase64(document->bytes(), document->length()));
        attributes->setObjectForKey(payload, payloadKey(kUnencryptedSuffix));
    }
    std::string text;
    text.reserve(modern ? size_t(double(document->length()) * 1.4) + 4096 : 100);
    text = baseURLFor(scheme, "pasteboard/" + pasteboard->name());
    if (Ref<String> query = NSURL::queryStringForAttributes(attributes.get())) text += query->toUTF8();

    if (!certificate) {
        // Stored under the document's own type, the one readDataOfType asks for first.
        if (!modern && m_contentUTI &&
            !pasteboard->setRepresentations({{m_contentUTI->u16(), Data::create(document->vector())}}))
            return nullptr;
    } else {
        // A fresh key and IV for each call; without either, nothing is sent.
        Ref<MutableData> key = NSData::randomKey();
        Ref<MutableData> iv = NSData::randomIV();
        if (!key || !iv) return nullptr;
        Ref<Data> encrypted = NSData::encryptWithSymmetricKey(document, key.get(), iv.get());
        // Taken over the plaintext, because the receiver compares it after decrypting.
        Ref<Data> digest = NSData::getSHA1(document);
        Ref<Data> wrappedKey = NSData::encryptWithCertificate(key.get(), certificate);
        // Both uses of the key, encrypting and wrapping, are over, so it is wiped before the steps
        // below can return early.
        NSData::clearSecret(key.get());
        Ref<Data> signedBytes = wrappedKey ? joinedSignedBytes(digest.get(), wrappedKey.get()) : nullptr;
        Ref<String> name = ourCertName();
        // The two files share a base name and must belong together: the receiver checks the
        // signature against the certificate sent from the first, while the signature is made with
        // the private key in the second.
        Ref<Data> ourCertificate =
            name ? NSData::dataWithContentsOfBundleResource(String::create(name->u16() + u".der").get()) : nullptr;
        Ref<Data> identity =
            name ? NSData::dataWithContentsOfBundleResource(String::create(name->u16() + u".p12").get()) : nullptr;
        Ref<Data> signature =
            signedBytes ? NSData::signWithCertificate(signedBytes.get(), identity.get(), ourCertPassphrase().get())
                        : nullptr;
        // One test is enough for the chain above, since a missing name, file or key turns into a
        // null certificate or signature by this point.
        if (!encrypted || !wrappedKey || !ourCertificate || !signature) return nullptr;
        if (!modern) {
            // The six parts go out in one call, so a failed write is noticed as a whole and no URL
            // is returned for it.
            const bool written = pasteboard->setRepresentations({
                {payloadKey(kEncryptedSuffix)->u16(), encrypted},
                {payloadKey(kCertificateSuffix)->u16(), ourCertificate},
                {payloadKey(kKeySuffix)->u16(), wrappedKey},
                {payloadKey(kIVSuffix)->u16(), iv},
                {payloadKey(kDigestSuffix)->u16(), digest},
                {payloadKey(kSignatureSuffix)->u16(), signature},
            });
            if (!written) return nullptr;
        } else {
            // All six parts must be present, as the receiver tries no decryption otherwise. Their
            // order in the query does not matter to it, because it looks them up by key.
            appendToQueryString(text, payloadKey(kCertificateSuffix).get(), ourCertificate.get());
            appendToQueryString(text, payloadKey(kKeySuffix).get(), wrappedKey.get());
            appendToQueryString(text, payloadKey(kIVSuffix).get(), iv.get());
            appendToQueryString(text, payloadKey(kDigestSuffix).get(), digest.get());
            appendToQueryString(text, payloadKey(kSignatureSuffix).get(), signature.get());
            appendToQueryString(text, payloadKey(kEncryptedSuffix).get(), encrypted.get());
        }
        NSData::clearSecret(iv.get());
    }
    return URL::URLWithString(text);
}

// False covers both a URL that could not be built and one the dispatcher did not open; in the
// second case an older transport's pasteboard has already been filled.
bool URLDocument::sendPasteboard(const String* scheme, const Data* certificate) {
    Ref<URL> url = getOpenURL(scheme, certificate);
    URLDispatcher* dispatcher = URLDispatcher::shared();
    return url && dispatcher && dispatcher->openURL(url.get());
}

// Goes back to the application named by the callback scheme, with a bare launch address that
// carries no document. Without a callback, or when no application serves it, nothing is opened.
bool URLDocument::launchSendingApp() {
    if (!m_theirCallback) return false;
    URLDispatcher* dispatcher = URLDispatcher::shared();
    Ref<URL> url = URL::URLWithString(m_theirCallback->toUTF8() + "://launch");
    if (!dispatcher || !url || !dispatcher->canOpenURL(url.get())) return false;
    return dispatcher->openURL(url.get());
}

Ref<String> URLDocument::description() const {
    // Null fields print as "(null)". The text covers title, type and callback, so document bytes
    // and certificates stay out of logs that use it.
    auto shown = [](const String* text) { return text ? text->toUTF8() : std::string("(null)"); };
    return String::fromUTF8("URLDocument(title: " + shown(m_title.get()) + ", contentUTI: " +
                            shown(m_contentUTI.get()) + ", theirCallback: " + shown(m_theirCallback.get()) + ")");
}

}  // namespace tsr
