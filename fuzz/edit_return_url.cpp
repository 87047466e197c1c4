// The edit-and-return exchange's receiving side, in a runtime folder of its own. The first byte
// chooses, modulo 4: 0, the rest is a URL through IsNonSecureFileTransferURL and initWithURL; 1,
// the rest is the file of the named pasteboard a version 1 URL names; 2, the rest is the general
// pasteboard's file, read by a version 3 receipt, which must take at most one item off it and
// leave the others in order; 3, the rest is a document sent to ourselves in a version 2 URL, which
// must give back exactly those bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/BuildConfiguration.h"
#include "exchange/VtDocument.h"
#include "exchange/VtDocumentVersion2.h"
#include "platform/foundation/Log.h"
#include "platform/services/NamedPasteboard.h"

namespace {

struct EditReturnFuzzSetup {
    std::string runtime;
    tsr::PasteboardStore* store = nullptr;

    EditReturnFuzzSetup() {
        char folder[] = "/tmp/tsr-fuzz-edit-XXXXXX";
        if (!::mkdtemp(folder)) abort();
        runtime = folder;
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        tsr::PasteboardStore::resetShared();
        store = tsr::PasteboardStore::shared();
        if (!store) abort();
        tsr::SetLogEnabled(false);
    }
    ~EditReturnFuzzSetup() {
        tsr::PasteboardStore::resetShared();
        std::error_code ignored;
        std::filesystem::remove_all(runtime, ignored);
    }
};

EditReturnFuzzSetup& editReturnFuzzSetup() {
    static EditReturnFuzzSetup setup;
    return setup;
}

void writeEditReturnFile(const std::string& path, const uint8_t* data, size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) abort();
    if (size && ::write(fd, data, size) != ssize_t(size)) abort();
    ::close(fd);
}

tsr::Ref<tsr::VtDocument> receiveEditReturnURL(std::string_view text) {
    tsr::Ref<tsr::URL> url = tsr::URL::URLWithString(text);
    if (!url) return nullptr;
    tsr::VtDocument::IsNonSecureFileTransferURL(url.get());
    tsr::Ref<tsr::VtDocument> document = tsr::VtDocument::initWithURL(url.get(), nullptr);
    if (document && document->getFileData() &&
        document->getFileData()->length() > tsr::VtDocument::kMaximumDocumentBytes)
        abort();
    return document;
}

void receiveGeneralPasteboard(const uint8_t* data, size_t size) {
    EditReturnFuzzSetup& setup = editReturnFuzzSetup();
    writeEditReturnFile(setup.store->generalPasteboardPath(), data, size);
    const auto before = setup.store->generalPasteboardItems();
    tsr::Ref<tsr::VtDocument> document =
        receiveEditReturnURL("tessary-edit://vtdocument/v3/x?callbackScheme=partner&name=n");
    const auto after = setup.store->generalPasteboardItems();
    if (!before) {
        if (document) abort();
        return;
    }
    if (before->empty() != !document) abort();
    if (!document) return;
    // The first item with the callback scheme's type leaves; the rest stay as they were, in order.
    std::vector<std::vector<tsr::PasteboardItem>> expected = *before;
    for (auto item = expected.begin(); item != expected.end(); ++item) {
        bool matches = false;
        for (const tsr::PasteboardItem& representation : *item) matches = matches || representation.type == u"partner";
        if (matches) {
            expected.erase(item);
            break;
        }
    }
    if (!after || after->size() != expected.size()) abort();
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].size() != (*after)[i].size()) abort();
        for (size_t j = 0; j < expected[i].size(); ++j)
            if (expected[i][j].type != (*after)[i][j].type ||
                expected[i][j].data->vector() != (*after)[i][j].data->vector())
                abort();
    }
}

void sendVersionTwoToOurselves(const uint8_t* data, size_t size) {
    if (size > (256 << 10)) return;
    tsr::Ref<tsr::Data> sent = tsr::Data::create(data, size);
    tsr::Ref<tsr::MutableDictionary> query = tsr::MutableDictionary::create();
    query->setObjectForKey(tsr::VtDocumentVersion2::encodeBase64(sent.get()), tsr::String::literal(u"file_data"));
    tsr::Ref<tsr::VtDocument> document =
        receiveEditReturnURL("tessary-edit://vtdocument/v2/x" + tsr::VtDocument::makeURLQuery(query.get())->toUTF8());
    if (!document || !document->getFileData() || document->getFileData()->vector() != sent->vector()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1 << 20)) return 0;
    EditReturnFuzzSetup& setup = editReturnFuzzSetup();
    tsr::ScopedConfigurationOverride scheme(tsr::ConfigurationValue::EditAndReturnURLScheme,
                                            std::string("tessary-edit"));
    switch (data[0] % 4) {
        case 0: receiveEditReturnURL(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)); break;
        case 1:
            writeEditReturnFile(setup.store->folder() + "/fuzz-board", data + 1, size - 1);
            receiveEditReturnURL("tessary-edit://vtdocument/v1/fuzz-board?callbackScheme=partner");
            break;
        case 2: receiveGeneralPasteboard(data + 1, size - 1); break;
        default: sendVersionTwoToOurselves(data + 1, size - 1); break;
    }
    return 0;
}
