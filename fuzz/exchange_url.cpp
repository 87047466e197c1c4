// The secure exchange's receiving side with a fixed identity (made once per process in a home of
// its own). The first byte chooses, modulo 3: 0, the rest is a URL through IsSecureFileTransferURL
// and initWithURL; 1, the rest is the bytes of the named pasteboard a URL of the older transport
// names, read as the document's type and as an encrypted payload; 2, the rest (after two bytes of
// position) is a document sent to ourselves encrypted in the URL, one character of which is then
// changed: the receipt must give no document or exactly the one sent, and the unchanged URL must
// give it back.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "exchange/PayloadCrypto.h"
#include "exchange/URLDocumentTessary.h"
#include "platform/services/NamedPasteboard.h"
#include "platform/services/URLDispatcher.h"

namespace {

struct ExchangeFuzzSetup {
    std::string home;
    std::string runtime;
    std::string pasteboardPath;
    tsr::Ref<tsr::Data> ourCertificate;

    ExchangeFuzzSetup() {
        char home[] = "/tmp/tsr-fuzz-home-XXXXXX";
        char runtime[] = "/tmp/tsr-fuzz-runtime-XXXXXX";
        if (!::mkdtemp(home) || !::mkdtemp(runtime)) abort();
        this->home = home;
        this->runtime = runtime;
        ::setenv("TESSARY_HOME", home, 1);
        ::setenv("XDG_RUNTIME_DIR", runtime, 1);
        if (!tsr::URLDocumentTessary::ensureIdentity()) abort();
        ourCertificate =
            tsr::NSData::dataWithContentsOfBundleResource(tsr::String::literal(u"URLDocument Tessary.der").get());
        tsr::URLDispatcher* dispatcher = tsr::URLDispatcher::shared();
        tsr::PasteboardStore* store = tsr::PasteboardStore::shared();
        if (!ourCertificate || !dispatcher || !store) abort();
        dispatcher->registerScheme("tessary-edit", [](const tsr::URL*) { return true; });
        pasteboardPath = store->folder() + "/fuzz-board";
    }
    ~ExchangeFuzzSetup() {
        tsr::URLDispatcher::resetShared();
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
        std::filesystem::remove_all(runtime, ignored);
    }
};

ExchangeFuzzSetup& exchangeFuzzSetup() {
    static ExchangeFuzzSetup setup;
    return setup;
}

void receiveExchangeURL(std::string_view text) {
    tsr::Ref<tsr::URL> url = tsr::URL::URLWithString(text);
    if (!url) return;
    tsr::URLDocument::IsSecureFileTransferURL(url.get());
    if (tsr::Ref<tsr::URLDocumentTessary> document = tsr::URLDocumentTessary::initWithURL(url.get())) {
        if (!document->documentData()) abort();
        document->description();
    }
}

void receiveFromPasteboard(const uint8_t* data, size_t size) {
    ExchangeFuzzSetup& setup = exchangeFuzzSetup();
    const int fd = ::open(setup.pasteboardPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) abort();
    if (size && ::write(fd, data, size) != ssize_t(size)) abort();
    ::close(fd);
    tsr::URLDocument::setSystemVersion(tsr::String::literal(u"6.0"));
    receiveExchangeURL("tessary-edit://urldocument/v1/pasteboard/fuzz-board?UTI=public.data");
    receiveExchangeURL("tessary-edit://urldocument/v1/pasteboard/fuzz-board?UTI=other.type&title=t");
    tsr::URLDocument::setSystemVersion(nullptr);
}

void sendChangeAndReceive(const uint8_t* data, size_t size) {
    if (size < 2 || size > (64 << 10)) return;
    const size_t position = size_t(data[0]) << 8 | data[1];
    tsr::Ref<tsr::MutableData> sent = tsr::MutableData::create(std::vector<uint8_t>(data + 2, data + size));
    tsr::Ref<tsr::URLDocumentTessary> sender = tsr::make<tsr::URLDocumentTessary>();
    sender->setDocumentData(sent);
    sender->setContentUTI(tsr::String::literal(u"public.data"));
    tsr::Ref<tsr::URL> url =
        sender->getOpenURL(tsr::String::literal(u"tessary-edit").get(), exchangeFuzzSetup().ourCertificate.get());
    if (!url) abort();
    tsr::Ref<tsr::URLDocumentTessary> whole = tsr::URLDocumentTessary::initWithURL(url.get());
    if (!whole || whole->documentData()->vector() != sent->vector()) abort();
    std::string text = url->absoluteText();
    const size_t at = position % text.size();
    text[at] = text[at] == 'A' ? 'B' : 'A';
    tsr::Ref<tsr::URL> changed = tsr::URL::URLWithString(text);
    if (!changed) return;
    tsr::Ref<tsr::URLDocumentTessary> received = tsr::URLDocumentTessary::initWithURL(changed.get());
    if (received && received->documentData()->vector() != sent->vector()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1 << 20)) return 0;
    exchangeFuzzSetup();
    switch (data[0] % 3) {
        case 0: receiveExchangeURL(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)); break;
        case 1: receiveFromPasteboard(data + 1, size - 1); break;
        default: sendChangeAndReceive(data + 1, size - 1); break;
    }
    return 0;
}
