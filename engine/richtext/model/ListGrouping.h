#pragma once
// One list definition of a word-processing file: the format of each of its levels, the
// paragraphs that belong to it, and the kept file-level list it was read from.
#include <cstdint>

#include "engine/richtext/model/ListStyle.h"
#include "platform/foundation/Array.h"

namespace tsr {

class Paragraph1;

class ListGrouping : public Object {
public:
    // Levels 0 to 8, as the word-processing formats define them.
    static constexpr uint32_t kMaxListLevel = 8;

    ListGrouping();
    ~ListGrouping() override;

    MutableArray* GetParagraphs() const { return m_pParagraphs.get(); }
    // By level; a level without a style holds the null marker.
    MutableArray* GetStyles() const { return m_pStyles.get(); }
    // The style of a level, none for a level without one.
    ListStyle* GetStyleAtLevel(uint32_t level) const;

    void AddParagraph(Paragraph1* paragraph);
    // Puts the style at its level, padding the levels before it, replacing what was there. A
    // file may give any level number, and the list would grow to it: a level above
    // kMaxListLevel is refused, and the answer says whether the style was put.
    bool SetStyle(ListStyle* style, uint32_t level);
    Object* GetLowLevelDocumentList() const { return m_pLowLevelDocumentList.get(); }
    void SetLowLevelDocumentList(Object* list) { m_pLowLevelDocumentList = list; }

private:
    Ref<MutableArray> m_pParagraphs;
    Ref<MutableArray> m_pStyles;
    Ref<Object> m_pLowLevelDocumentList;
};

}  // namespace tsr
