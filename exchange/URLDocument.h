#pragma once
// A document handed over by a partner application through the secure exchange, and handed back.
// It arrives as a URL "<scheme>://urldocument/v1/pasteboard/<name>?<attributes>": from platform
// version 7 on the payload travels Base64-encoded in the query, before it on the named
// pasteboard. An encrypted payload is an AES-256-CBC document under a one-time key wrapped with
// this application's certificate, the sender's certificate, the IV, the document's SHA-1 and the
// sender's signature over that digest followed by the wrapped key. The signature is checked
// against the certificate that came with the payload, anchored on itself: it proves the payload
// whole, not who sent it. The save-back is encrypted to that same certificate.
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"
#include "platform/services/URL.h"

namespace tsr {

class URLDocument : public Object {
public:
    // A received URL longer than this is dropped before anything is decoded.
    static constexpr size_t kMaximumURLBytes = size_t(64) << 20;

    URLDocument() = default;

    // The document of class T (this class or a subclass) the URL carries; null when the URL is
    // not a secure-exchange URL or its payload cannot be read, verified and decrypted.
    template <class T = URLDocument>
    static Ref<T> initWithURL(const URL* url) {
        Ref<T> document = make<T>();
        return document->decodeV1URL(url) ? document : nullptr;
    }
    static Ref<URLDocument> initWithTitle(const String* title, MutableData* data, const String* contentUTI);

    // Host "urldocument" exactly, and a path beginning with "/v1/pasteboard/"; any scheme.
    static bool IsSecureFileTransferURL(const URL* url);
    static int32_t versionId() { return 101; }
    static Ref<String> version();

    // The URL that carries the document to the receiver (encrypted to its certificate when one is
    // given); null when no process serves the scheme or a step of the send fails.
    Ref<URL> getOpenURL(const String* scheme, const Data* certificate);
    bool sendPasteboard(const String* scheme, const Data* certificate);
    // Opens "<theirCallback>://launch"; false without a callback or when no process serves it.
    bool launchSendingApp();

    Ref<String> description() const override;

    // The values an application supplies: the scheme partners call it back by, the base name of
    // its identity files among its resources, and the passphrase of its ".p12" identity.
    virtual Ref<String> ourCallback() const { return String::literal(u""); }
    virtual Ref<String> ourCertName() const { return nullptr; }
    virtual Ref<String> ourCertPassphrase() const { return nullptr; }

    String* theirCallback() const { return m_theirCallback.get(); }
    void setTheirCallback(Ref<String> value) { m_theirCallback = std::move(value); }
    Data* theirCertificate() const { return m_theirCertificate.get(); }
    void setTheirCertificate(Ref<Data> value) { m_theirCertificate = std::move(value); }
    String* title() const { return m_title.get(); }
    void setTitle(Ref<String> value) { m_title = std::move(value); }
    // Shared with the document item, which saves into it in place; never copied.
    MutableData* documentData() const { return m_documentData.get(); }
    void setDocumentData(Ref<MutableData> value) { m_documentData = std::move(value); }
    String* contentUTI() const { return m_contentUTI.get(); }
    void setContentUTI(Ref<String> value) { m_contentUTI = std::move(value); }
    bool allowEmail() const { return m_allowEmail; }
    void setAllowEmail(bool value) { m_allowEmail = value; }
    bool allowOpenIn() const { return m_allowOpenIn; }
    void setAllowOpenIn(bool value) { m_allowOpenIn = value; }
    bool allowPrint() const { return m_allowPrint; }
    void setAllowPrint(bool value) { m_allowPrint = value; }

    // The device's system version text the transport is chosen by ("7.0" and later, or none:
    // the payload in the URL); for tests and for hosts that imitate an older device.
    static void setSystemVersion(Ref<String> version);
    static bool isIOS7OrLater();

    // The payload key of a suffix: the partner prefix followed by it.
    static Ref<String> payloadKey(std::u16string_view suffix);

    // How a raw query value reads as a flag: true when, after leading white space, a sign and
    // zeros, it begins with "Y", "y", "T", "t" or a digit 1 to 9.
    static bool flagValue(const String* text);

protected:
    bool isV1URL(const URL* url) const { return IsSecureFileTransferURL(url); }
    bool decodeV1URL(const URL* url);
    void readURLAttributes(const URL* url);
    bool readDataOfType(const String* type, const String* pasteboardName);
    bool decryptSentData(const Data* encrypted, const Data* certificate, const Data* wrappedKey, const Data* iv,
                         const Data* digest, const Data* signature);
    Ref<MutableDictionary> generateQueryAttributes() const;
    static std::string baseURLFor(const String* scheme, const std::string& location);
    static void appendToQueryString(std::string& text, const String* key, const Data* value);

private:
    bool m_allowEmail = false;
    bool m_allowOpenIn = false;
    bool m_allowPrint = false;
    Ref<String> m_theirCallback;
    Ref<Data> m_theirCertificate;
    Ref<String> m_title;
    Ref<MutableData> m_documentData;
    Ref<String> m_contentUTI;
};

// Base64 as the payload carries it: the standard alphabet, "=" padding, no line breaks. Decoding
// is strict: any other character (an escape left in the text, a line break) or a length that is
// not whole quartets gives nothing.
std::string EncodeExchangeBase64(const uint8_t* bytes, size_t length);
std::optional<std::vector<uint8_t>> DecodeExchangeBase64(std::u16string_view text);
std::optional<std::vector<uint8_t>> DecodeExchangeBase64(std::string_view text);

}  // namespace tsr
