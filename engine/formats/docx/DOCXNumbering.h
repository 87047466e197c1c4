#pragma once
// The numbering part and the font table of a word-processing package, the link a model list keeps
// to the instance it came from, and the record of the last level a numbered list was used at.
//
// The numbering part lists its abstract definitions ("w:abstractNum") and instances ("w:num") by
// their id texts; everything inside them (levels, overrides) stays in the elements and is read
// there by whoever needs it. New ids come from two counters kept above every id of the part.
#include <cstdint>

#include "engine/containers/XMLDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class DOCXNumbering;

class DOCXListAbstractNum : public Object {
public:
    DOCXListAbstractNum() = default;

    Ref<String> m_psAbstractNumId;
    // The element stays in the part's tree; the entry keeps it alive with it.
    Ref<XMLTag> m_pAbstractNum;
};

class DOCXListNum : public Object {
public:
    explicit DOCXListNum(DOCXNumbering* numbering = nullptr);

    WeakRef<DOCXNumbering> m_pNumbering;
    // The "w:val" of the instance's first "abstractNumId" child.
    Ref<String> m_psAbstractNumId;
    Ref<String> m_psNumId;
    Ref<XMLTag> m_pNum;
};

class DOCXNumbering : public Object {
public:
    DOCXNumbering();

    // Each answers its counter and moves it on, past any id an entry of the part already takes
    // (a part may carry ids the counter rule could not raise it over, such as one at the top of
    // the range or one written with leading zeros).
    uint32_t GetAndUpdateNextAbstractListNumber();
    uint32_t GetAndUpdateNextListNumber_();
    // Appends the entry and raises the counter above its id's leading digits.
    void AddListAbstractNum(Ref<DOCXListAbstractNum> abstractNum);
    void AddListNum(Ref<DOCXListNum> num);
    // The first entry whose id text equals the id (case counts; none equals only none or empty).
    DOCXListAbstractNum* FindListAbstractNum(const String* abstractNumId) const;
    DOCXListNum* FindListNum(const String* numId) const;

    Ref<MutableArray> m_pNums;
    Ref<MutableArray> m_pAbstractNums;
    uint32_t m_uiNextAbstractListNumber = 0;
    uint32_t m_uiNextListNumber_ = 1;
    Ref<XMLDocument> m_pXMLDocument;
};

class DOCXFontTable : public Object {
public:
    DOCXFontTable() : m_pFonts(MutableArray::create()) {}

    Ref<MutableArray> m_pFonts;
    Ref<XMLDocument> m_pXMLDocument;
};

// What a model list remembers of the package list it was made from; the numbering part owns both.
class LowLevelDOCXDocumentList : public LowLevelDocumentList {
public:
    explicit LowLevelDOCXDocumentList(DOCXListNum* num) : m_pDOCXListNum(num) {}

    WeakRef<DOCXListNum> m_pDOCXListNum;
    WeakRef<DOCXListAbstractNum> m_pDOCXListAbstractNum;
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
