// The secure exchange between this application and a partner in the same process: recognising
// URLs, both transports, the encrypted payload and each way it can be wrong.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "exchange/PayloadCrypto.h"
#include "exchange/URLDocument.h"
#include "exchange/URLDocumentTessary.h"
#include "exchange/URLQuery.h"
#include "platform/crypto/Crypto.h"
#include "tests/exchange/ExchangeRuntime.h"
#include "tests/exchange/ExchangeTestIdentities.h"

namespace tsr {
namespace {

// The partner's side: an identity of its own among the resources, and "partner" as its scheme.
class PartnerDocument : public URLDocument {
public:
    // Must be a scheme the runtime serves: it travels as callbackScheme, and our side sends its
    // answer to it.
    Ref<String> ourCallback() const override { return String::literal(u"partner"); }
    Ref<String> ourCertName() const override { return String::literal(u"Partner Test"); }
    // MakeExchangeIdentity forms the passphrase as "pass-" plus the name, so this text has to
    // follow the name given in provision().
    Ref<String> ourCertPassphrase() const override { return String::literal(u"pass-Partner Test"); }

    // Makes the partner's key pair once per process and writes it beside our own identity. The
    // order matters: ensureIdentity creates the folder the two files go into. The flag is set
    // last, so a failed assertion, which only returns from this function, leaves the next call to
    // try again.
    static void provision() {
        static bool made = false;
        if (made) return;
        const testing::ExchangeIdentity identity = testing::MakeExchangeIdentity("Partner Test");
        std::string error;
        ASSERT_TRUE(URLDocumentTessary::ensureIdentity(&error)) << error;  // makes the folder, 0700
        const std::string folder = NSData::exchangeResourceFolder();
        testing::WriteFileBytes(folder + "/Partner Test.p12", identity.pkcs12->vector());
        testing::WriteFileBytes(folder + "/Partner Test.der", identity.certificate->vector());
        made = true;
    }
    static Ref<Data> certificate() {
        return NSData::dataWithContentsOfBundleResource(String::literal(u"Partner Test.der").get());
    }
};

// Can be called as often as a test likes, since ensureIdentity keeps an identity that already
// exists. The certificate is what the partner encrypts to; the private key stays in the .p12 file.
Ref<Data> ourCertificate() {
    std::string error;
    EXPECT_TRUE(URLDocumentTessary::ensureIdentity(&error)) << error;
    return NSData::dataWithContentsOfBundleResource(String::literal(u"URLDocument Tessary.der").get());
}

Ref<MutableData> documentBytes(const std::string& text) {
    return MutableData::create(std::vector<uint8_t>(text.begin(), text.end()));
}

std::string textOf(const Data* data) {
    return data ? std::string(data->bytes(), data->bytes() + data->length()) : "<none>";
}

// Holds the version for one scope. It is static state that decides the transport, so the
// destructor passes null; otherwise an old version would stay in force and the tests of the URL
// transport would run under it.
class ScopedSystemVersion {
public:
    explicit ScopedSystemVersion(const char16_t* version) { URLDocument::setSystemVersion(String::literal(version)); }
    ~ScopedSystemVersion() { URLDocument::setSystemVersion(nullptr); }
};

Ref<URL> urlOf(const std::string& text) { return URL::URLWithString(std::string_view(text)); }

// The query's pairs in order, values as written.
std::vector<std::pair<std::string, std::string>> queryPairs(const URL* url) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string_view rest = url->rawQuery().value_or("");
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view component = rest.substr(0, amp);
        // Splits at the first "=", so the padding of a Base64 value stays in the value: "k=eA=="
        // gives "k" and "eA==".
        const size_t equals = component.find('=');
        pairs.emplace_back(std::string(component.substr(0, equals)), std::string(component.substr(equals + 1)));
        // Has to stop here after the last pair: npos + 1 wraps to 0, and the next substr would
        // start the same component again without end.
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    return pairs;
}

std::string prefixed(const char* suffix) { return SaveBackPartnerPrefix()->toUTF8() + suffix; }

// The scheme plays no part, but host and path are compared exactly: another letter case, version
// 2, a longer host, a missing slash after "pasteboard" or a single slash after the scheme each
// give false. An empty name after that last slash is still recognised.
TEST(URLDocument, RecognisesTheHostAndPathExactly) {
    struct Case {
        const char* url;
        bool secure;
    };
    // clang-format off
    const Case cases[] = {
        {"x://urldocument/v1/pasteboard/abc?title=Report", true},
        {"tessary-edit://urldocument/v1/pasteboard/", true},
        {"any-scheme.2://urldocument/v1/pasteboard/a%20b", true},
        {"x://URLDocument/v1/pasteboard/abc", false},
        {"x://urldocument/v2/pasteboard/abc", false},
        {"x://urldocument/v1/pasteboardabc", false},
        {"x://urldocument/v1/pasteboard", false},
        {"x://urldocument.example/v1/pasteboard/abc", false},
        {"x:/urldocument/v1/pasteboard/abc", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Ref<URL> url = urlOf(c.url);
        ASSERT_TRUE(url);
        EXPECT_EQ(URLDocument::IsSecureFileTransferURL(url.get()), c.secure);
    }
    EXPECT_FALSE(URLDocument::IsSecureFileTransferURL(nullptr));
    EXPECT_EQ(URLDocument::initWithURL(urlOf("x://URLDocument/v1/pasteboard/abc").get()), nullptr);
}

// Leading spaces, a sign and zeros are passed over, and the next character decides: "  +007"
// reaches 7 and is true, "000" reaches the end and is false. A letter such as x stops the reading,
// so the 1 in " x1" does not count. "%31" is false because the text is not unescaped here.
TEST(URLDocument, FlagsReadAsTheirTextsTruth) {
    struct Case {
        const char16_t* text;
        bool value;
    };
    // clang-format off
    const Case cases[] = {
        {u"1", true}, {u"yes", true}, {u"Y", true}, {u"true", true}, {u"T", true}, {u"  +007", true},
        {u"-9", true}, {u"0", false}, {u"no", false}, {u"false", false}, {u"", false}, {u"000", false},
        {u" x1", false}, {u"%31", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Traces the length, since the text is UTF-16 and does not print as an ordinary string;
        // two cases of equal length share a trace.
        SCOPED_TRACE(std::u16string_view(c.text).size());
        EXPECT_EQ(URLDocument::flagValue(String::literal(c.text).get()), c.value);
    }
    EXPECT_FALSE(URLDocument::flagValue(nullptr));
}

// Before version 7: the document on the named pasteboard, the URL carrying only the attributes.
TEST(URLDocument, OldTransportReadsThePasteboardNamedInThePath) {
    // Comes first because the pasteboard store used below is set up in its constructor, in this
    // test's own folder.
    testing::ExchangeRuntime runtime;
    ScopedSystemVersion old(u"6.1.3");
    Ref<NamedPasteboard> board = PasteboardStore::shared()->pasteboardWithUniqueName();
    ASSERT_TRUE(board);
    // The bytes are stored under a type, and a reader must name that same type in "UTI" to get
    // them back.
    board->setData(documentBytes("plain bytes").get(), u"org.openxmlformats.spreadsheetml.sheet");
    const std::string base = "tessary-edit://urldocument/v1/pasteboard/" + board->name();

    Ref<URLDocumentTessary> document = URLDocumentTessary::initWithURL(
        urlOf(base + "?title=A+B&UTI=org.openxmlformats.spreadsheetml.sheet&callbackScheme=partner"
                     "&allowEmail=yes&allowOpenIn=0&allowPrint=1")
            .get());
    ASSERT_TRUE(document);
    EXPECT_EQ(textOf(document->documentData()), "plain bytes");
    // Plain bytes on the pasteboard bring no certificate. The save-back below passes this null on,
    // and that is why it goes out unencrypted.
    EXPECT_EQ(document->theirCertificate(), nullptr);
    // An unescaped plus in the query stands for a space.
    EXPECT_EQ(document->title()->toUTF8(), "A B");
    EXPECT_EQ(document->theirCallback()->toUTF8(), "partner");
    EXPECT_TRUE(document->allowEmail());
    EXPECT_FALSE(document->allowOpenIn());
    EXPECT_TRUE(document->allowPrint());

    // The plus has to be turned into a space before the escapes are undone. In the other order
    // "A%2BB" would first become "A+B" and then "A B".
    Ref<URLDocumentTessary> escapedPlus =
        URLDocumentTessary::initWithURL(urlOf(base + "?title=A%2BB&UTI=org.openxmlformats.spreadsheetml.sheet").get());
    ASSERT_TRUE(escapedPlus);
    EXPECT_EQ(escapedPlus->title()->toUTF8(), "A+B");
    // This URL has no flags at all, and an absent flag reads as false.
    EXPECT_FALSE(escapedPlus->allowPrint());

    // Without "UTI", or for another type, or a pasteboard that is not there: no document.
    EXPECT_EQ(URLDocumentTessary::initWithURL(urlOf(base + "?title=x").get()), nullptr);
    EXPECT_EQ(URLDocumentTessary::initWithURL(urlOf(base + "?UTI=public.text").get()), nullptr);
    EXPECT_EQ(
        URLDocumentTessary::initWithURL(
            urlOf("tessary-edit://urldocument/v1/pasteboard/missing?UTI=org.openxmlformats.spreadsheetml.sheet").get()),
        nullptr);
    // Unescaped, the name would be "../../x", a path leading out of the pasteboard folder; it must
    // give no document.
    EXPECT_EQ(
        URLDocumentTessary::initWithURL(
            urlOf("tessary-edit://urldocument/v1/pasteboard/..%2F..%2Fx?UTI=org.openxmlformats.spreadsheetml.sheet")
                .get()),
        nullptr);

    // Its save-back goes unencrypted on a new pasteboard under the same type; flags as "1"/"0".
    const size_t before = runtime.pasteboardCount();
    // Changes the document's own buffer in place. sendPasteboard reads that buffer when called, so
    // no setter is needed in between.
    document->documentData()->mutableVector() = {'s', 'a', 'v', 'e', 'd'};
    EXPECT_TRUE(document->sendPasteboard(document->theirCallback(), document->theirCertificate()));
    ASSERT_EQ(runtime.partners().size(), 1u);
    EXPECT_EQ(runtime.pasteboardCount(), before + 1);
    Ref<URL> sent = urlOf(runtime.partners()[0]);
    const auto pairs = queryPairs(sent.get());
    // The title arrived as "A+B" and leaves as "A%20B": the sender escapes a space and does not
    // write a plus. callbackScheme now names our scheme, because the roles are reversed, and "yes"
    // has become "1".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"title", "A%20B"},
        {"callbackScheme", "tessary-edit"},
        {"UTI", "org.openxmlformats.spreadsheetml.sheet"},
        {"allowEmail", "1"},
        {"allowOpenIn", "0"},
        {"allowPrint", "1"}};
    EXPECT_EQ(pairs, expected);
    // What follows the fixed part of the path is the pasteboard's name, so "/v1/pasteboard/abc"
    // would give "abc".
    const std::string name = sent->path()->toUTF8().substr(std::string("/v1/pasteboard/").size());
    Ref<NamedPasteboard> answer = PasteboardStore::shared()->pasteboardWithName(name);
    ASSERT_TRUE(answer);
    EXPECT_EQ(textOf(answer->dataForPasteboardType(u"org.openxmlformats.spreadsheetml.sheet").get()), "saved");
}

TEST(URLDocument, OldTransportWithoutUTIIgnoresACompleteEncryptedPayload) {
    testing::ExchangeRuntime runtime;
    ScopedSystemVersion old(u"6.0");
    PartnerDocument::provision();
    Ref<PartnerDocument> partner = make<PartnerDocument>();
    partner->setTitle(String::literal(u"t"));
    partner->setDocumentData(documentBytes("secret"));
    partner->setContentUTI(String::literal(u"public.data"));
    // Builds the URL without dispatching it, so the test can alter a copy before anything receives
    // it.
    Ref<URL> url = partner->getOpenURL(String::literal(u"tessary-edit").get(), ourCertificate().get());
    ASSERT_TRUE(url);
    // The encrypted payload travels on the pasteboard, the URL holds only the attributes.
    EXPECT_EQ(queryPairs(url.get()).size(), 6u);
    Ref<URLDocumentTessary> received = URLDocumentTessary::initWithURL(url.get());
    ASSERT_TRUE(received);
    EXPECT_EQ(textOf(received->documentData()), "secret");
    ASSERT_TRUE(received->theirCertificate());
    // The certificate came with the payload, and it is the one an answer would be encrypted to.
    EXPECT_EQ(received->theirCertificate()->vector(), PartnerDocument::certificate()->vector());

    std::string withoutUTI = url->absoluteText();
    // Cuts from "&UTI=" up to the next "&", so "a&UTI=x&b" becomes "a&b". The second search starts
    // at at + 1, or it would find the same ampersand and erase nothing.
    const size_t at = withoutUTI.find("&UTI=");
    withoutUTI.erase(at, withoutUTI.find('&', at + 1) - at);
    EXPECT_EQ(URLDocumentTessary::initWithURL(urlOf(withoutUTI).get()), nullptr);
}

// From version 7: the encrypted payload in the URL, and the answer encrypted to the sender.
TEST(URLDocument, EncryptedRoundTripThroughTheURL) {
    // No version is set in this test, so the default applies, and with it the transport that
    // carries the payload in the URL.
    testing::ExchangeRuntime runtime;
    PartnerDocument::provision();
    const std::string documentText(5000, 'd');
    Ref<PartnerDocument> partner = make<PartnerDocument>();
    // The space and the percent sign both need escaping. An unescaped percent would be read as the
    // start of an escape on the other side.
    partner->setTitle(String::literal(u"Report 50%"));
    partner->setDocumentData(documentBytes(documentText));
    partner->setContentUTI(String::literal(u"org.openxmlformats.spreadsheetml.sheet"));
    partner->setAllowPrint(true);
    ASSERT_TRUE(partner->sendPasteboard(String::literal(u"tessary-edit").get(), ourCertificate().get()));
    ASSERT_EQ(runtime.ours().size(), 1u);
    Ref<URL> url = urlOf(runtime.ours()[0]);

    // Six attributes, then the six payload pairs in their order, unescaped Base64 of known sizes.
    const auto pairs = queryPairs(url.get());
    ASSERT_EQ(pairs.size(), 12u);
    const std::vector<std::string> keys = {"title",
                                           "callbackScheme",
                                           "UTI",
                                           "allowEmail",
                                           "allowOpenIn",
                                           "allowPrint",
                                           prefixed("URLDocument.cert.der"),
                                           prefixed("URLDocument.key"),
                                           prefixed("URLDocument.iv"),
                                           prefixed("URLDocument.sha1"),
                                           prefixed("URLDocument.signature"),
                                           prefixed("URLDocument.encrypted")};
    // The wrapped key and the signature are one 2048-bit RSA block each, the IV is one AES block
    // and a SHA-1 digest is 20 bytes. The 5000 bytes of text pad up to 313 * 16 = 5008. The
    // certificate is left out because its length is not fixed.
    const std::map<std::string, size_t> lengths = {{prefixed("URLDocument.key"), 256},
                                                   {prefixed("URLDocument.iv"), 16},
                                                   {prefixed("URLDocument.sha1"), 20},
                                                   {prefixed("URLDocument.signature"), 256},
                                                   {prefixed("URLDocument.encrypted"), 5008}};
    for (size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i].first, keys[i]);
        // The first six pairs are plain attributes; only the payload values after them are Base64.
        if (i < 6) continue;
        // The decoder takes UTF-16, so each character is widened. Base64 is plain ASCII, which
        // makes this exact.
        std::optional<std::vector<uint8_t>> value =
            DecodeExchangeBase64(std::u16string(pairs[i].second.begin(), pairs[i].second.end()));
        ASSERT_TRUE(value) << pairs[i].first;
        if (lengths.count(pairs[i].first)) EXPECT_EQ(value->size(), lengths.at(pairs[i].first)) << pairs[i].first;
    }
    EXPECT_EQ(pairs[0].second, "Report%2050%25");
    EXPECT_EQ(pairs[1].second, "partner");

    Ref<URLDocumentTessary> received = URLDocumentTessary::initWithURL(url.get());
    ASSERT_TRUE(received);
    EXPECT_EQ(textOf(received->documentData()), documentText);
    EXPECT_EQ(received->title()->toUTF8(), "Report 50%");
    EXPECT_EQ(received->contentUTI()->toUTF8(), "org.openxmlformats.spreadsheetml.sheet");
    EXPECT_TRUE(received->allowPrint());
    EXPECT_FALSE(received->allowEmail());
    EXPECT_EQ(received->theirCertificate()->vector(), PartnerDocument::certificate()->vector());

    // A save writes into the shared buffer; the answer carries those bytes, encrypted to the sender.
    MutableData* shared = received->documentData();
    // Writes through the pointer that the document handed out. The text becomes shorter than
    // before, so the answer also shows that the new length is used and not the old 5000.
    shared->mutableVector().assign({'e', 'd', 'i', 't', 'e', 'd'});
    // Scheme and certificate both come from what was received, so the answer goes to whoever sent
    // the document.
    ASSERT_TRUE(received->sendPasteboard(received->theirCallback(), received->theirCertificate()));
    ASSERT_EQ(runtime.partners().size(), 1u);
    // Read as a PartnerDocument, because only the partner's identity can unwrap a key encrypted to
    // the partner's certificate.
    Ref<PartnerDocument> back = URLDocument::initWithURL<PartnerDocument>(urlOf(runtime.partners()[0]).get());
    ASSERT_TRUE(back);
    EXPECT_EQ(textOf(back->documentData()), "edited");
    EXPECT_EQ(back->theirCallback()->toUTF8(), "tessary-edit");
    EXPECT_EQ(back->theirCertificate()->vector(), ourCertificate()->vector());

    // A tampered byte anywhere in the payload gives no document.
    for (const char* suffix :
         {"URLDocument.encrypted", "URLDocument.key", "URLDocument.sha1", "URLDocument.signature"}) {
        SCOPED_TRACE(suffix);
        std::string text = url->absoluteText();
        // Skips the name, the "=" and four more characters, and so lands on the fifth Base64
        // character of the value.
        const size_t at = text.find(prefixed(suffix) + "=") + prefixed(suffix).size() + 5;
        // The new character is always different and still in the Base64 alphabet, so the value
        // decodes and it is the cryptographic checks that must reject it.
        text[at] = text[at] == 'A' ? 'B' : 'A';
        EXPECT_EQ(URLDocumentTessary::initWithURL(urlOf(text).get()), nullptr);
    }
}

// A payload built by hand, so that each part can be left out or made wrong.
struct HandMadePayload {
    // A map orders its keys, so url() writes the parts alphabetically, from cert.der to signature,
    // and not in the sender's order. The receiver must therefore find them by name.
    std::map<std::string, Ref<Data>> parts;  // by suffix

    // The first flag takes the digest of the document with "!" added but signs it properly. The
    // second leaves the digest right and signs it without the wrapped key. Each breaks one rule
    // and keeps the others, so a refusal points at the check concerned.
    explicit HandMadePayload(const std::string& document, bool digestOfOtherBytes = false,
                             bool signDigestOnly = false) {
        PartnerDocument::provision();
        // Made only to supply the passphrase for signing; this payload does not go through the
        // class's own sending code.
        PartnerDocument partner;
        Ref<Data> plain = documentBytes(document);
        Ref<MutableData> key = NSData::randomKey();
        Ref<MutableData> iv = NSData::randomIV();
        Ref<Data> wrapped = NSData::encryptWithCertificate(key.get(), ourCertificate().get());
        Ref<Data> digest = NSData::getSHA1(digestOfOtherBytes ? documentBytes(document + "!").get() : plain.get());
        // The signed message is the digest followed by the wrapped key, 20 + 256 = 276 bytes in
        // that order. Including the key ties it to the document, so neither can be exchanged
        // alone.
        Ref<MutableData> signedBytes = MutableData::create(digest->vector());
        if (!signDigestOnly) signedBytes->appendData(wrapped.get());
        Ref<Data> identity = NSData::dataWithContentsOfBundleResource(String::literal(u"Partner Test.p12").get());
        parts["URLDocument.encrypted"] = NSData::encryptWithSymmetricKey(plain.get(), key.get(), iv.get());
        parts["URLDocument.cert.der"] = PartnerDocument::certificate();
        parts["URLDocument.key"] = wrapped;
        parts["URLDocument.iv"] = iv;
        parts["URLDocument.sha1"] = digest;
        parts["URLDocument.signature"] =
            NSData::signWithCertificate(signedBytes.get(), identity.get(), partner.ourCertPassphrase().get());
        for (const auto& [suffix, data] : parts) EXPECT_TRUE(data) << suffix;
    }

    // Writes the Base64 values without escaping, as the encrypted sender does. A part named in
    // leaveOut is skipped entirely, name included, so it is absent and not merely empty. No
    // pasteboard "p" is made, since the payload is in the URL itself.
    std::string url(const std::string& leaveOut = "", const std::string& extra = "") const {
        std::string text = "tessary-edit://urldocument/v1/pasteboard/p?title=t&UTI=public.data" + extra;
        for (const auto& [suffix, data] : parts) {
            if (suffix == leaveOut || !data) continue;
            text += "&" + prefixed(suffix.c_str()) + "=" + EncodeExchangeBase64(data->bytes(), data->length());
        }
        return text;
    }
};

TEST(URLDocument, EveryPayloadPartMustBePresentAndRight) {
    testing::ExchangeRuntime runtime;
    const HandMadePayload payload("hand-made document");
    Ref<URLDocumentTessary> whole = URLDocumentTessary::initWithURL(urlOf(payload.url()).get());
    // The control for this test: the complete payload is accepted, so each refusal below comes
    // from the one thing that was changed.
    ASSERT_TRUE(whole);
    EXPECT_EQ(textOf(whole->documentData()), "hand-made document");

    for (const auto& [suffix, data] : payload.parts) {
        SCOPED_TRACE(suffix);
        EXPECT_EQ(URLDocumentTessary::initWithURL(urlOf(payload.url(suffix)).get()), nullptr);
    }
    // The unencrypted form is never read on receipt.
    const std::string unencryptedOnly = "tessary-edit://urldocument/v1/pasteboard/p?UTI=public.data&" +
                                        prefixed("URLDocument.unencrypted") + "=" +
                                        EncodeExchangeBase64(reinterpret_cast<const uint8_t*>("abc"), 3);
    EXPECT_EQ(URLDocumentTessary::initWithURL(urlOf(unencryptedOnly).get()), nullptr);
    // An escape left in a Base64 value makes it undecodable (the pairs are not unescaped).
    std::string escaped = payload.url();
    // Points just past the "=", at the first Base64 character of the IV.
    const size_t ivAt = escaped.find(prefixed("URLDocument.iv") + "=") + prefixed("URLDocument.iv").size() + 1;
    // "%41" is the escape for "A". Undoing escapes first would give a decodable value, so null
    // shows that the value is read as written.
    escaped.replace(ivAt, 1, "%41");
    EXPECT_EQ(URLDocumentTessary::initWithURL(urlOf(escaped).get()), nullptr);

    // A valid signature over a digest that is not the document's; a signature over the digest alone.
    const HandMadePayload wrongDigest("hand-made document", true);
    // Signature, key and ciphertext are all in order here. Only comparing the digest with that of
    // the decrypted document can reveal the mismatch.
    EXPECT_EQ(URLDocumentTessary::initWithURL(urlOf(wrongDigest.url()).get()), nullptr);
    const HandMadePayload digestOnly("hand-made document", false, true);
    // The digest fits the document, but the signature says nothing about the wrapped key, so it
    // does not match the digest and key together.
    EXPECT_EQ(URLDocumentTessary::initWithURL(urlOf(digestOnly.url()).get()), nullptr);
}

TEST(URLDocument, SendingNeedsAServedSchemeAndLaunchNeedsACallback) {
    // Passing false leaves "partner" without a handler, while our own scheme is still served.
    testing::ExchangeRuntime runtime(false);
    Ref<URLDocument> document = URLDocument::initWithTitle(String::literal(u"t").get(), documentBytes("x").get(),
                                                           String::literal(u"public.data").get());
    const size_t before = runtime.pasteboardCount();
    EXPECT_EQ(document->getOpenURL(String::literal(u"partner").get(), nullptr), nullptr);
    EXPECT_FALSE(document->sendPasteboard(String::literal(u"partner").get(), nullptr));
    // The scheme is checked before anything is stored, so a refused send leaves no pasteboard
    // behind.
    EXPECT_EQ(runtime.pasteboardCount(), before);
    // No callback has been set yet, so there is no application to go back to.
    EXPECT_FALSE(document->launchSendingApp());

    document->setTheirCallback(String::literal(u"tessary-edit"));
    EXPECT_TRUE(document->launchSendingApp());
    ASSERT_EQ(runtime.ours().size(), 1u);
    EXPECT_EQ(runtime.ours()[0], "tessary-edit://launch");
    document->setTheirCallback(String::literal(u"partner"));
    // A callback alone is not enough: its scheme must also have a handler.
    EXPECT_FALSE(document->launchSendingApp());

    // The base class has no identity: an encrypted send gives nothing, an unencrypted one carries
    // the document in the URL.
    Ref<URL> plain = document->getOpenURL(String::literal(u"tessary-edit").get(), nullptr);
    ASSERT_TRUE(plain);
    // The byte of "x" is 0x78, which is "eA==" in Base64, and the padding is then escaped as
    // "%3D". This value is escaped, unlike those of an encrypted payload.
    EXPECT_NE(plain->absoluteText().find("&" + prefixed("URLDocument.unencrypted") + "=eA%3D%3D"), std::string::npos);
    // An encrypted send must also sign, and without an identity there is no private key to sign
    // with.
    EXPECT_EQ(document->getOpenURL(String::literal(u"tessary-edit").get(), ourCertificate().get()), nullptr);
}

TEST(URLDocument, IdentityIsMadeOnceAndItsPassphraseIsNotBesideIt) {
    testing::ExchangeRuntime runtime;
    std::string error;
    ASSERT_TRUE(URLDocumentTessary::ensureIdentity(&error)) << error;
    const std::string folder = NSData::exchangeResourceFolder();
    // A second key pair would give a different certificate, so equal bytes after the next call
    // show that the first identity was kept. Partners that encrypt to the old certificate depend
    // on this.
    const std::vector<uint8_t> first = testing::ReadFileBytes(folder + "/URLDocument Tessary.der");
    ASSERT_TRUE(URLDocumentTessary::ensureIdentity(&error)) << error;
    EXPECT_EQ(testing::ReadFileBytes(folder + "/URLDocument Tessary.der"), first);
    struct stat info {};
    ASSERT_EQ(::stat((folder + "/URLDocument Tessary.p12").c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type. 0600 lets the owner read and
    // write and nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    Ref<String> passphrase = URLDocumentTessary().ourCertPassphrase();
    ASSERT_TRUE(passphrase);
    EXPECT_EQ(passphrase->length(), 16u);
    // Looks through the raw bytes of each entry in the folder. A copy of the folder alone must not
    // be enough to open the identity.
    for (const std::string& name : testing::FolderEntries(folder)) {
        const std::string bytes = testing::ReadFileText(folder + "/" + name);
        EXPECT_EQ(bytes.find(passphrase->toUTF8()), std::string::npos) << name;
    }
    // Shows that the passphrase really opens the stored file; the checks above would also pass for
    // an unrelated text of 16 characters.
    std::unique_ptr<crypto::RSAKey> key = NSData::loadPrivateKey(
        NSData::dataWithContentsOfBundleResource(String::literal(u"URLDocument Tessary.p12").get()).get(),
        passphrase.get());
    ASSERT_TRUE(key);
    EXPECT_EQ(key->modulusBytes(), 256u);
}

TEST(URLDocument, AProvisionedIdentityIsNeverReplaced) {
    testing::TemporaryFolder home;
    const char* previous = std::getenv("TESSARY_HOME");
    // Copies the value before setenv is called, because the pointer from getenv may no longer be
    // valid once the environment changes.
    const std::string kept = previous ? previous : "";
    ::setenv("TESSARY_HOME", home.path().c_str(), 1);
    std::filesystem::create_directories(home.native("Library/Exchange"));
    std::filesystem::permissions(home.native("Library/Exchange"), std::filesystem::perms::owner_all);
    // Neither file needs to be a real identity, since they only have to come through unchanged.
    // They are present without a passphrase, which is the state under test.
    home.write("Library/Exchange/URLDocument Tessary.p12", std::string("provisioned identity"));
    home.write("Library/Exchange/URLDocument Tessary.der", std::string("provisioned certificate"));
    std::string error;
    // The call must fail and say why, not make a new pair over the old files. The checks from here
    // on use EXPECT, so a failure still reaches the setenv at the end and later tests do not stay
    // in this folder.
    EXPECT_FALSE(URLDocumentTessary::ensureIdentity(&error));
    EXPECT_NE(error.find("no passphrase"), std::string::npos) << error;
    EXPECT_EQ(home.read("Library/Exchange/URLDocument Tessary.p12"), "provisioned identity");
    EXPECT_EQ(home.read("Library/Exchange/URLDocument Tessary.der"), "provisioned certificate");
    ::setenv("TESSARY_HOME", kept.c_str(), 1);
}

}  // namespace
}  // namespace tsr
