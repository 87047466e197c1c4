#pragma once
// The read/write context of one slide-show document, handed to every record read and write: the
// Current User atom and the user edits, the live top-level records, the id counters new slides,
// notes pages and placeholders take their ids from, and the text atoms a block of text met last.
#include <cstdint>
#include <vector>

#include "engine/drawing/officeart/OfficeBinaryRecordHeaderBase.h"

namespace tsr {

class CurrentUserAtom;
class PPTRecordBase;
class TextBytesAtom;
class TextCharsAtom;
class TextHeaderAtom;
class TextMasterStyleAtom;
class UserEditAtom;

// A top-level record with the persist id it is written under.
class LiveRecordHolder : public Object {
public:
    LiveRecordHolder(Ref<PPTRecordBase> record, uint32_t persistIdRef);
    ~LiveRecordHolder() override;

    Ref<PPTRecordBase> m_pPPTRecord;
    uint32_t m_persistIdRef = 0;
};

class PPTReadWriteHelper : public OfficeBinaryReadWriteHelper {
public:
    PPTReadWriteHelper();
    ~PPTReadWriteHelper() override;

    // Registers a top-level record under its persist id; ids handed out later lie above it.
    void AddLiveRecord(Ref<PPTRecordBase> record, uint32_t persistId);
    // Registers a new record under the next free persist id, which it answers.
    uint32_t AddNextLiveRecord(Ref<PPTRecordBase> record);
    int32_t GetNextPlaceholderPosition() { return m_nextPlaceholderPosition++; }
    uint32_t GetNextSlideId() { return m_nextSlideId++; }
    uint32_t GetNextNotesId() { return m_nextNotesId++; }
    // Keeps the counter above every id read, so ids handed out later never repeat one; unsigned
    // throughout, as the file's ids are.
    void UpdateNextSlideId(uint32_t id);
    void UpdateNextNotesId(uint32_t id);
    void UpdateNextPlaceholderPosition(int32_t position);

    Ref<CurrentUserAtom> m_pCurrentUserAtom;
    std::vector<Ref<UserEditAtom>> m_pUserEditAtoms;  // in file order, the oldest first
    std::vector<Ref<LiveRecordHolder>> m_pLiveRecords;  // in file order
    uint32_t m_nextPersistId = 1;
    uint32_t m_nextSlideId = 0x100;
    uint32_t m_nextNotesId = 0x100;
    int32_t m_nextPlaceholderPosition = 0;
    // Set when the user-edit chain or a persist object did not read, or the model build failed:
    // the live records then lack what the file holds, and saving them would lose it.
    bool m_bIncompletelyRead = false;
    // The text atoms met last while a block of text is read; not held.
    TextHeaderAtom* m_pCurrentTextHeaderAtom = nullptr;
    TextCharsAtom* m_pCurrentTextCharsAtom = nullptr;
    TextBytesAtom* m_pCurrentTextBytesAtom = nullptr;
    // The master style atom whose levels are being read or written; its levels of text type 5 or
    // more carry their level number. Set only while the atom reads or writes them.
    TextMasterStyleAtom* m_pCurrentTextMasterStyleAtom = nullptr;
};

}  // namespace tsr
