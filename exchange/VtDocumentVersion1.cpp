/*
 * Carries a document's bytes on a named pasteboard and puts only that pasteboard's name in the
 * URL. For a hand-over, openInAppURLString fills a fresh pasteboard and then forms the URL. On
 * receipt, retrieveData takes the name from the URL's path, copies the bytes out and keeps the
 * name in m_psPasteboardName. saveBack later writes to the pasteboard of that name, so it depends
 * on an earlier retrieveData having recorded it.
 */
#include "exchange/VtDocumentVersion1.h"

#include <sys/stat.h>

#include "platform/foundation/Log.h"
#include "platform/services/NamedPasteboard.h"

namespace tsr {

namespace {

constexpr std::u16string_view kVersion1Path = u"/v1/";
constexpr std::u16string_view kFileDataType = u"file_data";
constexpr std::u16string_view kRefIdType = u"ref_id";

bool versionOneNameIsSafe(std::string_view name) {
    // The two dots are refused anywhere in the name, so "a..b" fails as well as "../a".
    return name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           PasteboardStore::isValidPasteboardName(name);
}

// The pasteboard of that name in the user's store when it exists, is this user's and its file is
// within what a document may carry; a refusal is logged.
Ref<NamedPasteboard> versionOnePasteboard(const String* name, const char* operation) {
    PasteboardStore* store = PasteboardStore::shared();
    const std::string text = name ? name->toUTF8() : std::string();
    if (!store || !versionOneNameIsSafe(text)) {
        Log("%s: refused pasteboard name", operation);
        return nullptr;
    }
    Ref<NamedPasteboard> pasteboard = store->pasteboardWithName(text);
    if (!pasteboard) {
        Log("%s: no pasteboard %s of this user", operation, text.c_str());
        return nullptr;
    }
    // The size comes from the file itself, before retrieveData asks for the items. The limit is
    // 67108864 + 4096 = 67112960 bytes, and a file of exactly that size still passes.
    struct stat info {};
    // Room beside the bytes for the item's type names and lengths.
    if (::stat(pasteboard->path().c_str(), &info) != 0 ||
        uint64_t(info.st_size) > VtDocument::kMaximumDocumentBytes + 4096) {
        Log("%s: pasteboard %s is too large", operation, text.c_str());
        return nullptr;
    }
    return pasteboard;
}

}  // namespace

bool VtDocumentVersion1::retrieveData(const URL* url) {
    VtLog("retrieveData", "Loopway: Version 1 received");
    Ref<String> path = url ? url->path() : nullptr;
    if (!path || !path->hasPrefix(kVersion1Path)) return false;
    // For "/v1/abc" this is substring(4, 3), which gives "abc".
    Ref<String> name = path->substring(uint32_t(kVersion1Path.size()), path->length() - uint32_t(kVersion1Path.size()));
    // Decided before any lookup, so neither case needs a pasteboard to exist. The receipt succeeds
    // with null data and m_psPasteboardName stays as it was.
    if (name->view() == u"nodata" || m_bReleaseEdit) {
        m_pFileData = nullptr;
        return true;
    }
    Ref<NamedPasteboard> pasteboard = versionOnePasteboard(name.get(), "retrieveData");
    if (!pasteboard) return false;
    const std::vector<PasteboardItem> representations = pasteboard->items();
    if (representations.empty()) {
        m_pFileData = nullptr;
        return true;
    }
    m_psPasteboardName = name;
    // From here the data is non-null: items without a "file_data" entry give zero bytes, whereas a
    // pasteboard with no items gave null above.
    m_pFileData = MutableData::create();
    for (const PasteboardItem& representation : representations) {
        if (representation.type != kFileDataType) continue;
        if (representation.data) m_pFileData->mutableVector() = representation.data->vector();
        // The first "file_data" entry decides, even when it holds no data.
        break;
    }
    return true;
}

bool VtDocumentVersion1::saveBack() {
    Ref<NamedPasteboard> pasteboard = versionOnePasteboard(m_psPasteboardName.get(), "saveBack");
    // The pasteboard would still hold the bytes handed over: an answer now would return them as if
    // they were the edit.
    if (pasteboard &&
        !pasteboard->setRepresentations({PasteboardItem{
            std::u16string(kFileDataType), m_pFileData ? Data::create(m_pFileData->vector()) : Data::create()}})) {
        Log("saveBack: the pasteboard could not be written");
        return false;
    }
    // Reached only once no write has failed; the flag then stays false even if opening the URL is
    // refused.
    m_bReleaseEdit = false;
    Ref<String> text = makeURLString(m_psCallersURLScheme.get(), m_psPasteboardName.get(), nullptr, nullptr);
    return openURLText(text.get());
}

// The data and reference arguments are ignored, so a caller must have written the pasteboard
// before asking for the URL.
Ref<String> VtDocumentVersion1::makeURLString(const String* scheme, const String* pasteboardName, const Data*,
                                              const String*) {
    Ref<MutableDictionary> table = makeURLDictionary();
    return formURLString(scheme, kVersion1Path, pasteboardName, table.get(), "Loopway: Version 1 to be sent");
}

Ref<String> VtDocumentVersion1::openInAppURLString(const String* scheme, const Object* refId) {
    PasteboardStore* store = PasteboardStore::shared();
    Ref<NamedPasteboard> pasteboard = store ? store->pasteboardWithUniqueName() : nullptr;
    if (!pasteboard) {
        Log("openInAppURLString: no pasteboard could be made");
        return nullptr;
    }
    std::vector<PasteboardItem> item = {PasteboardItem{
        std::u16string(kFileDataType), m_pFileData ? Data::create(m_pFileData->vector()) : Data::create()}};
    // A key-value table fails this cast and adds no entry.
    if (const String* text = cast<const String>(refId)) {
        const std::string bytes = text->toUTF8();
        item.push_back(PasteboardItem{std::u16string(kRefIdType), Data::create(bytes.data(), bytes.size())});
    }
    if (!pasteboard->setRepresentations(item)) {
        Log("openInAppURLString: the pasteboard could not be written");
        return nullptr;
    }
    Ref<String> name = String::fromUTF8(pasteboard->name());
    return makeURLString(scheme, name.get(), nullptr, nullptr);
}

}  // namespace tsr
