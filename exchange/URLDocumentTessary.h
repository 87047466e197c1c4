#pragma once
// The application's secure-exchange document: its callback scheme and its identity. The identity
// (a PKCS #12 file and its DER certificate, "URLDocument Tessary.p12" and ".der") lives in
// Library/Exchange of the application's home. Where none was provisioned there, the first use
// makes one for the install (RSA 2048, self-signed); its passphrase is kept in the key store,
// never beside the files.
#include "exchange/URLDocument.h"

namespace tsr {

class URLDocumentTessary : public URLDocument {
public:
    static Ref<URLDocumentTessary> initWithURL(const URL* url) {
        return URLDocument::initWithURL<URLDocumentTessary>(url);
    }

    Ref<String> ourCallback() const override { return String::literal(u"tessary-edit"); }
    Ref<String> ourCertName() const override;
    Ref<String> ourCertPassphrase() const override;

    // Makes the identity when neither of its files is there; false with the reason when there is no
    // home, the files cannot be written, or a provisioned identity lacks a file or its passphrase
    // (it is then left as it is).
    static bool ensureIdentity(std::string* error = nullptr);
    // The key-store entry that holds the identity's passphrase.
    static constexpr const char* kPassphraseService = "tessary.exchange";
    static constexpr const char* kPassphraseAccount = "URLDocument Tessary";
};

}  // namespace tsr
