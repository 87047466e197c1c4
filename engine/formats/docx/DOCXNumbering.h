#pragma once
// The numbering part and the font table of a word-processing package, and the record of the last
// level a numbered list was used at.
//
// So far the numbering part and the font table only own their trees: the list entries are not
// read from them yet.
#include <cstdint>

#include "engine/containers/XMLDocument.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class DOCXNumbering : public Object {
public:
    DOCXNumbering() = default;

    Ref<XMLDocument> m_pXMLDocument;
};

class DOCXFontTable : public Object {
public:
    DOCXFontTable() : m_pFonts(MutableArray::create()) {}

    Ref<MutableArray> m_pFonts;
    Ref<XMLDocument> m_pXMLDocument;
};

// One numbering instance's last level used.
class NumberedListUsage : public Object {
public:
    explicit NumberedListUsage(Ref<String> id) : m_psId(std::move(id)) {}

    // Whether the previous use was at this level or deeper (never on the first use); the level
    // becomes the last one.
    bool LevelUsed(int32_t level) {
        const int32_t previous = m_iLevelsUsed;
        m_iLevelsUsed = level;
        return previous >= level;
    }

    Ref<String> m_psId;
    int32_t m_iLevelsUsed = -1;
};

}  // namespace tsr
