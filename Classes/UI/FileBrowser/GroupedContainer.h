#pragma once
// One section of the grouped file list: its label and the items in it, in the list's order.
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class GroupedContainer : public Object {
public:
    explicit GroupedContainer(Ref<String> label) : m_label(std::move(label)), m_items(MutableArray::create()) {}
    String* label() const { return m_label.get(); }
    MutableArray* items() const { return m_items.get(); }
    uint32_t count() const { return m_items->count(); }

private:
    Ref<String> m_label;
    Ref<MutableArray> m_items;
};

}  // namespace tsr
