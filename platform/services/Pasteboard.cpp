#include "platform/services/Pasteboard.h"

namespace tsr {

namespace {

Ref<Pasteboard>& sharedPasteboardSlot() {
    static Ref<Pasteboard> shared = make<InProcessPasteboard>();
    return shared;
}

// The pasteboard keeps its own bytes: a caller's mutable buffer may change after the copy.
Ref<Data> pasteboardCopyOf(const Data* data) { return data ? Data::create(data->vector()) : Data::create(); }

}  // namespace

Pasteboard* Pasteboard::generalPasteboard() { return sharedPasteboardSlot().get(); }

void Pasteboard::setGeneralPasteboard(Ref<Pasteboard> pasteboard) {
    sharedPasteboardSlot() = pasteboard ? std::move(pasteboard) : make<InProcessPasteboard>();
}

void InProcessPasteboard::setData(const Data* data, std::u16string_view type) {
    m_items.clear();
    addItem(data, type);
}

void InProcessPasteboard::addItem(const Data* data, std::u16string_view type) {
    m_items.push_back(PasteboardItem{std::u16string(type), pasteboardCopyOf(data)});
}

Ref<Data> InProcessPasteboard::dataForPasteboardType(std::u16string_view type) const {
    for (const PasteboardItem& item : m_items)
        if (item.type == type) return item.data;
    return nullptr;
}

}  // namespace tsr
