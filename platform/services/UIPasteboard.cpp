#include "platform/services/UIPasteboard.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/foundation/Utf.h"

namespace tsr {

namespace {

std::mutex& pasteboardCountLock() {
    static std::mutex lock;
    return lock;
}

// Changes made through UIPasteboard, by pasteboard name.
std::map<std::string, int64_t>& pasteboardChangeCounts() {
    static std::map<std::string, int64_t> counts;
    return counts;
}

constexpr const char* kGeneralPasteboardName = "com.tessary.pasteboard.general";

Ref<Data> utf8DataOf(const String* string) {
    const std::string utf8 = string ? string->toUTF8() : std::string();
    return Data::create(utf8.data(), utf8.size());
}

Ref<String> stringOfUTF8Data(const Data* data) {
    if (!data) return nullptr;
    const std::optional<std::u16string> text =
        utf::decodeUTF8(std::string_view(reinterpret_cast<const char*>(data->bytes()), data->length()));
    return text ? String::create(*text) : nullptr;
}

}  // namespace

UIPasteboard::UIPasteboard(Ref<Pasteboard> pasteboard, std::string name)
    : m_pasteboard(std::move(pasteboard)), m_name(std::move(name)) {}

UIPasteboard* UIPasteboard::generalPasteboard() {
    // A new wrapper whenever the process's general pasteboard was replaced.
    static Ref<UIPasteboard> shared;
    Pasteboard* general = Pasteboard::generalPasteboard();
    if (!shared || shared->m_pasteboard.get() != general)
        shared = make<UIPasteboard>(Ref<Pasteboard>(general), kGeneralPasteboardName);
    return shared.get();
}

Ref<UIPasteboard> UIPasteboard::pasteboardWithUniqueName() {
    PasteboardStore* store = PasteboardStore::shared();
    if (!store) return nullptr;
    Ref<NamedPasteboard> named = store->pasteboardWithUniqueName();
    if (!named) return nullptr;
    return make<UIPasteboard>(named, named->name());
}

Ref<UIPasteboard> UIPasteboard::pasteboardWithName(std::string_view name, bool create) {
    PasteboardStore* store = PasteboardStore::shared();
    if (!store || !PasteboardStore::isValidPasteboardName(name)) return nullptr;
    if (Ref<NamedPasteboard> named = store->pasteboardWithName(name)) return make<UIPasteboard>(named, named->name());
    if (!create) return nullptr;
    Ref<NamedPasteboard> made = make<NamedPasteboard>(std::string(name), store->folder() + "/" + std::string(name));
    if (!made->setRepresentations({})) return nullptr;
    return make<UIPasteboard>(made, made->name());
}

bool UIPasteboard::removePasteboardWithName(std::string_view name) {
    PasteboardStore* store = PasteboardStore::shared();
    return store && store->removePasteboardWithName(name);
}

std::vector<std::vector<PasteboardItem>> UIPasteboard::items() const {
    std::vector<std::vector<PasteboardItem>> items;
    for (const PasteboardItem& representation : m_pasteboard->items()) items.push_back({representation});
    return items;
}

void UIPasteboard::setItems(const std::vector<std::vector<PasteboardItem>>& items) {
    m_pasteboard->clear();
    for (const std::vector<PasteboardItem>& item : items)
        for (const PasteboardItem& representation : item)
            m_pasteboard->addItem(representation.data.get(), representation.type);
    changed();
}

void UIPasteboard::addItems(const std::vector<std::vector<PasteboardItem>>& items) {
    for (const std::vector<PasteboardItem>& item : items)
        for (const PasteboardItem& representation : item)
            m_pasteboard->addItem(representation.data.get(), representation.type);
    changed();
}

size_t UIPasteboard::numberOfItems() const { return m_pasteboard->items().size(); }

std::vector<std::u16string> UIPasteboard::pasteboardTypes() const {
    std::vector<std::u16string> types;
    for (const PasteboardItem& item : m_pasteboard->items())
        if (std::find(types.begin(), types.end(), item.type) == types.end()) types.push_back(item.type);
    return types;
}

bool UIPasteboard::containsPasteboardTypes(const std::vector<std::u16string>& types) const {
    const std::vector<std::u16string> present = pasteboardTypes();
    for (const std::u16string& type : types)
        if (std::find(present.begin(), present.end(), type) != present.end()) return true;
    return false;
}

Ref<Data> UIPasteboard::dataForPasteboardType(std::u16string_view type) const {
    return m_pasteboard->dataForPasteboardType(type);
}

void UIPasteboard::setDataForPasteboardType(const Data* data, std::u16string_view type) {
    if (!data) return;
    m_pasteboard->setData(data, type);
    changed();
}

Ref<String> UIPasteboard::string() const { return stringOfUTF8Data(dataForPasteboardType(kUTTypeUTF8PlainText).get()); }

void UIPasteboard::setString(const String* string) {
    if (!string) return;
    setDataForPasteboardType(utf8DataOf(string).get(), kUTTypeUTF8PlainText);
}

std::vector<Ref<String>> UIPasteboard::strings() const {
    std::vector<Ref<String>> strings;
    for (const PasteboardItem& item : m_pasteboard->items())
        if (item.type == kUTTypeUTF8PlainText)
            if (Ref<String> s = stringOfUTF8Data(item.data.get())) strings.push_back(std::move(s));
    return strings;
}

void UIPasteboard::setStrings(const std::vector<Ref<String>>& strings) {
    m_pasteboard->clear();
    for (const Ref<String>& s : strings)
        if (s) m_pasteboard->addItem(utf8DataOf(s.get()).get(), kUTTypeUTF8PlainText);
    changed();
}

int64_t UIPasteboard::changeCount() const {
    std::lock_guard<std::mutex> guard(pasteboardCountLock());
    const auto it = pasteboardChangeCounts().find(m_name);
    return it == pasteboardChangeCounts().end() ? 0 : it->second;
}

void UIPasteboard::changed() {
    std::lock_guard<std::mutex> guard(pasteboardCountLock());
    ++pasteboardChangeCounts()[m_name];
}

}  // namespace tsr
