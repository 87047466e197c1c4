#pragma once
// The cursor and state of one story's conversion from the kept DOC file into the rich-text model:
// the paragraph and character runs handed out in order, the revision mark of the current run, the
// story's shape anchors, the numbering met so far in every list, and the fields being read.
#include <cstdint>

#include "engine/formats/doc/DocFieldRecords.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/richtext/model/ListInfo.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class DOCDocument;
class PlcfSpa;
class Spa;

// One field being read: its begin, separator and end CPs, the characters given to it, and the
// fields started directly inside it.
class DocParseField : public Object {
public:
    static constexpr uint32_t kNoCP = 0xFFFFFFFF;

    explicit DocParseField(uint32_t cpStart) : m_ulStart(cpStart) {}  // init

    // Each goes to the innermost open field of the chain below this one. The chain is walked, not
    // recursed, so a deep chain cannot exhaust the stack.
    void StartField(uint32_t cp);
    void FieldSeparator(uint32_t cp);
    // True when this field itself ended; a nested field's end is false.
    bool EndField(uint32_t cp);
    void AppendFieldCharacter(uint16_t character);
    // The innermost open field has no separator yet: its field code is being read.
    bool ParsingFieldData() const;
    // This field, or the open field nested deepest below it.
    DocParseField* InnermostOpenField();
    const DocParseField* InnermostOpenField() const;
    // How many open fields the chain from this one holds, this one included.
    uint32_t OpenDepth() const;

    uint32_t m_ulStart = 0;
    uint32_t m_ulSeparator = kNoCP;
    uint32_t m_ulEnd = kNoCP;
    Ref<MutableString> m_psFieldData;
    DocParseField* m_pCurrentSubField = nullptr;  // borrowed from m_pSubFields
    Ref<MutableArray> m_pSubFields = MutableArray::create();
};

class ListLevelInfo : public Object {
public:
    explicit ListLevelInfo(uint32_t level) : m_uiLevel(level) {}  // init

    uint32_t m_uiLevel = 0;
    uint32_t m_uiNumber = 0;
};

// The numbering state of one list.
class CurrentListInfo : public Object {
public:
    CurrentListInfo(int32_t listId, uint32_t level) : m_lListId(listId), m_uiLevel_(level) {}  // init

    // Counts a paragraph at the level: later paragraphs of a level met before answer 0 (they
    // continue the sequence), and deeper levels restart. A level met for the first time is
    // recorded with start and answers start.
    uint32_t GetParagraphNumberForLevel(uint32_t level, uint32_t start);

    int32_t m_lListId = 0;
    uint32_t m_uiLevel_ = 0;
    uint32_t m_uiIndex_ = 0;
    Ref<MutableArray> m_pLevelInfo = MutableArray::create();  // of ListLevelInfo
};

class DocParseState : public Object {
public:
    // Fields nested deeper than this are not tracked: their begins, separators and ends are
    // counted only so that the tracked fields still pair up.
    static constexpr uint32_t kMostNestedFields = 64;

    explicit DocParseState(DOCDocument* document) : m_pDOCDocument(document) {}  // init
    ~DocParseState() override;

    // Positions the runs at the FC of cpCurrent; plex (borrowed) is the story's anchor plex.
    void Setup(uint32_t cpStart, uint32_t cpCurrent, PlcfSpa* plex);
    // The first run with fcMin <= fc < fcMax; 0 when none holds it.
    static uint32_t FindPXIndex(uint32_t fc, const Array* runs);
    // Fetched from the file the first time and kept: one state serves one file.
    MutableArray* GetPAPXs(DOCDocument* document);
    MutableArray* GetCHPXs(DOCDocument* document);

    void StartField(uint32_t cp);
    void FieldSeparator(uint32_t cp);
    // The outermost field when this end closes it (the caller's from then on); none otherwise.
    Ref<DocParseField> EndField(uint32_t cp);
    void AppendFieldCharacter(uint16_t character);
    bool ParsingField() const;
    bool ParsingTopLevelFieldData() const;

    CurrentListInfo* GetOrCreateListInfo(int32_t listId);
    void RegisterListNumber(uint32_t level, uint32_t number);
    uint32_t GetNextNumberForListLevel(uint32_t level, uint8_t restartLimit) const;
    CurrentListInfo* GetCurrentListInfo() const;
    void SetCurrentListInfo(CurrentListInfo* info);
    void ReplaceCurrentListInfo(CurrentListInfo* info);
    void EmptyListInfoStack();

    // The anchor at the story-relative CP (borrowed); none when there is none.
    Spa* FindSpa(uint32_t cp);

    DOCDocument* m_pDOCDocument = nullptr;  // borrowed
    uint32_t m_cpDocumentStartOffset = 0;
    uint32_t m_cpCurrent = 0;
    Ref<MutableArray> m_pPAPXs;
    Ref<MutableArray> m_pCHPXs;
    uint32_t m_uiPAPXIndex = 0;
    uint32_t m_uiCHPXIndex = 0;
    Ref<DocParseField> m_pCurrentField;
    Ref<MutableArray> m_pListInfos = MutableArray::create();  // of CurrentListInfo
    // The model's own numbers of the list paragraphs, for levels that do not restart.
    DocPlainText::ListLevelHistory m_listHistory;
    PlcfSpa* m_pPlcSpa = nullptr;  // borrowed
    bool m_bInsertRevision_ = false;
    bool m_bDeleteRevision_ = false;
    uint32_t m_uiIbstMarkIns = 0;
    uint32_t m_uiIbstMarkDel = 0;
    Ref<DTTM> m_pDTTMIns;
    Ref<DTTM> m_pDTTMDel;
    // Begins met past kMostNestedFields whose ends have not come yet.
    uint32_t m_uiUntrackedFields_ = 0;
    // Fields a section break closed before their end marks: as many end marks still to come are
    // theirs, read as hidden characters.
    uint32_t m_uiFieldsCutBySections_ = 0;
    // The story's list counts as the file gives them, and what the model keeps of them.
    DocPlainText::DocListCounter m_listCounts{m_pDOCDocument};
    ListNumberKeeper m_listNumbers;
};

}  // namespace tsr
