#include "engine/richtext/model/ListGrouping.h"

#include "engine/richtext/model/Paragraph1.h"
#include "platform/foundation/Null.h"

namespace tsr {

ListGrouping::ListGrouping() : m_pParagraphs(MutableArray::create()), m_pStyles(MutableArray::create()) {}

ListGrouping::~ListGrouping() = default;

ListStyle* ListGrouping::GetStyleAtLevel(uint32_t level) const {
    if (level >= m_pStyles->count()) return nullptr;
    return cast<ListStyle>(m_pStyles->objectAtIndex(level));
}

void ListGrouping::AddParagraph(Paragraph1* paragraph) {
    if (paragraph) m_pParagraphs->addObject(paragraph);
}

bool ListGrouping::SetStyle(ListStyle* style, uint32_t level) {
    if (level > kMaxListLevel) return false;
    while (m_pStyles->count() <= level) m_pStyles->addObject(Null::null());
    Ref<Object> stored = style ? static_cast<Object*>(style) : static_cast<Object*>(Null::null());
    m_pStyles->replaceObjectAtIndex(level, stored);
    return true;
}

}  // namespace tsr
