/*
 * Passes a document between apps by putting its bytes on the general pasteboard, while the URL
 * that opens the other app carries none of them. Both sending paths append an item typed with
 * m_psCallersURLScheme before building the URL; receiving searches for that same type and keeps
 * the bytes in m_pFileData. Each pasteboard change reads the whole item list, edits that copy and
 * writes it back.
 */
#include "exchange/VtDocumentVersion3.h"

#include "platform/foundation/Log.h"
#include "platform/services/NamedPasteboard.h"

namespace tsr {

namespace {

constexpr std::u16string_view kVersion3Path = u"/v3/";
constexpr std::u16string_view kVersion3RefIdType = u"ref_id";

// Appends one item holding the bytes under the scheme's type (and the reference id) to the general
// pasteboard; false when it cannot be read or written.
bool addVersionThreeItem(const String* scheme, const MutableData* bytes, const String* refId, const char* operation) {
    PasteboardStore* store = PasteboardStore::shared();
    std::optional<std::vector<std::vector<PasteboardItem>>> items =
        store ? store->generalPasteboardItems() : std::nullopt;
    // An empty list is usable and simply gains its first item; only a failed read stops here. The
    // scheme is required because the receiver finds the item by it.
    if (!items || !scheme) {
        Log("%s: the general pasteboard cannot be used", operation);
        return false;
    }
    // Null bytes still produce an item, with empty data, so the receiver finds a match.
    std::vector<PasteboardItem> item = {
        PasteboardItem{std::u16string(scheme->view()), bytes ? Data::create(bytes->vector()) : Data::create()}};
    // The id is a second representation of the same item, so a receipt removes both together.
    if (refId) {
        const std::string text = refId->toUTF8();
        item.push_back(PasteboardItem{std::u16string(kVersion3RefIdType), Data::create(text.data(), text.size())});
    }
    items->push_back(std::move(item));
    if (!store->setGeneralPasteboardItems(*items)) {
        Log("%s: the general pasteboard could not be written", operation);
        return false;
    }
    return true;
}

}  // namespace

bool VtDocumentVersion3::retrieveData(const URL*) {
    VtLog("retrieveData", "Loopway: Version 3 received");
    m_bUseGeneralPasteboard = true;
    // Cleared before the first possible failure, so a failed receipt cannot leave an earlier
    // document's bytes behind.
    m_pFileData = nullptr;
    PasteboardStore* store = PasteboardStore::shared();
    std::optional<std::vector<std::vector<PasteboardItem>>> items =
        store ? store->generalPasteboardItems() : std::nullopt;
    if (!items) {
        Log("retrieveData: the general pasteboard cannot be read");
        return false;
    }
    // A release carries no bytes, and the editor took the hand-over's item: an empty pasteboard
    // must not make the initiator miss that its edit was released.
    if (items->empty()) return m_bReleaseEdit;
    for (auto item = items->begin(); m_psCallersURLScheme && item != items->end(); ++item) {
        for (const PasteboardItem& representation : *item) {
            if (representation.type != m_psCallersURLScheme->view()) continue;
            // Checked before the erase, so an oversized item stays on the pasteboard; exactly
            // kMaximumDocumentBytes is accepted.
            if (representation.data && representation.data->length() > kMaximumDocumentBytes) {
                Log("retrieveData: the item is too large");
                return false;
            }
            m_pFileData =
                MutableData::create(representation.data ? representation.data->vector() : std::vector<uint8_t>{});
            // Erasing invalidates both loop references, so the bytes are taken first and the loop
            // is left right after.
            items->erase(item);
            if (!store->setGeneralPasteboardItems(*items))
                Log("retrieveData: the general pasteboard could not be written");
            return true;
        }
    }
    // Reached with a null scheme or no matching type: the receipt succeeds with an empty document.
    m_pFileData = MutableData::create();
    return true;
}

bool VtDocumentVersion3::saveBack() {
    // An answer without its item would read as an empty document at the initiator.
    if (!addVersionThreeItem(m_psCallersURLScheme.get(), m_pFileData.get(), nullptr, "saveBack")) return false;
    // Cleared only once the item is written, so a failed write keeps a pending release.
    m_bReleaseEdit = false;
    Ref<String> general = String::literal(u"general");
    Ref<String> text = makeURLString(m_psCallersURLScheme.get(), general.get(), nullptr, nullptr);
    return openURLText(text.get());
}

Ref<String> VtDocumentVersion3::makeURLString(const String* scheme, const String*, const Data*, const String*) {
    Ref<MutableDictionary> table = makeURLDictionary();
    Ref<String> segment = String::literal(u"x");
    return formURLString(scheme, kVersion3Path, segment.get(), table.get(), "Loopway: Version 3 to be sent");
}

// The item is typed with the caller's scheme, but the URL is addressed to the scheme argument.
Ref<String> VtDocumentVersion3::openInAppURLString(const String* scheme, const Object* refId) {
    if (!addVersionThreeItem(m_psCallersURLScheme.get(), m_pFileData.get(), cast<const String>(refId),
                             "openInAppURLString"))
        return nullptr;
    Ref<String> general = String::literal(u"general");
    return makeURLString(scheme, general.get(), nullptr, nullptr);
}

}  // namespace tsr
