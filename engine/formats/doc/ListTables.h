#pragma once
// The list tables of the table stream: the definitions (PlfLst, one LSTF per list, its levels
// following the table rather than counted in it) and the overrides (PlfLfo, one LFO per override
// then one LFOData each). Paragraphs name an override by its 1-based index; an override names a
// definition by its lsid. The list names sit beside them as a plain string table.
//
// Spare bits and bytes are dropped on reading and written as 0; the modifier counts of a level
// and the level-override counts of an override are recomputed on writing.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/formats/doc/STTB.h"
#include "engine/formats/doc/StringTables.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// The fixed 28 bytes at the head of a level.
class LVLF : public Object {
public:
    static uint32_t GetLength() { return 28; }
    bool Read(BaseBinaryInputStream* stream);
    // An absent rgbxchNums is written as nine zeros.
    bool Write(BaseBinaryOutputStream* stream) const;

    uint32_t iStartAt = 0;
    uint8_t nfc = 0;
    uint8_t jc = 0;  // 2 bits
    bool fLegal = false;
    bool fNoRestart = false;
    bool fIndentSav = false;
    bool fConverted = false;
    bool fTentative = false;
    std::vector<uint8_t> rgbxchNums;  // nine bytes once read, or none
    uint8_t ixchFollow = 0;
    uint32_t dxaIndentSav = 0;
    uint8_t cbGrpprlChpx = 0;
    uint8_t cbGrpprlPapx = 0;
    uint8_t ilvlRestartLim = 0;
    uint8_t grfhic_ = 0;
};

// One level: its LVLF, the paragraph modifiers, the modifiers of the number text, the number text.
class LVL : public Object {
public:
    static constexpr uint32_t kMaxGroupLength = 0xFF;

    // A modifier that overruns its group's count is kept whole; the next group starts where it
    // ended. False when a modifier is refused; a stream that ends early raises "Read Error".
    bool Read(BaseBinaryInputStream* stream);
    // Sets both modifier counts from the groups first. A group past 255 bytes, which its one-byte
    // count cannot state, fails before anything is written.
    bool Write(BaseBinaryOutputStream* stream);
    // The level's size on file with the groups as they are now.
    uint32_t GetLength() const;

    Ref<LVLF> pLvlf = make<LVLF>();
    Ref<MutableArray> grpprlPapx = MutableArray::create();  // SPRM
    Ref<MutableArray> grpprlChpx = MutableArray::create();  // SPRM
    Ref<Xst> pXst = make<Xst>();
};

// One list definition.
class LSTF : public Object {
public:
    static constexpr uint16_t kNoStyle = 0x0FFF;
    static constexpr uint32_t kLevelCount = 9;

    static uint32_t GetLength() { return 28; }
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    // 1 for a simple list, 9 otherwise: the levels the file holds after the table for this list.
    uint32_t GetLevelCount() const { return fSimpleList ? 1 : kLevelCount; }

    uint32_t lsid = 0;
    uint32_t tplc = 1;
    std::array<uint16_t, kLevelCount> rgistdPara = {kNoStyle, kNoStyle, kNoStyle, kNoStyle, kNoStyle,
                                                    kNoStyle, kNoStyle, kNoStyle, kNoStyle};
    bool fSimpleList = false;
    bool fAutoNum = false;
    bool fHybrid = false;
    uint8_t grfhic_ = 0;
    Ref<MutableArray> m_pLVLs = MutableArray::create();  // LVL
};

class PlfLst : public Object {
public:
    // The count and the definitions, without their levels. A count that 28-byte records cannot
    // fit into length fails before anything is created.
    bool Read(BaseBinaryInputStream* stream, uint32_t length);
    // The levels of every definition, from the stream's position, in definition order; stops and
    // fails at the first level that does.
    bool ReadLevels(BaseBinaryInputStream* stream);
    // Nothing at all without definitions; more than 65,535 fail.
    bool Write(BaseBinaryOutputStream* stream) const;
    // A definition whose level count is not GetLevelCount fails: the reader would misframe every
    // list after it.
    bool WriteLevels(BaseBinaryOutputStream* stream) const;
    // The first definition with the lsid (the table's), none without one.
    LSTF* FindLSTF(uint32_t lsid) const;
    LSTF* LSTFAt(uint32_t index) const { return static_cast<LSTF*>(rgLstf->objectAtIndex(index)); }

    Ref<MutableArray> rgLstf = MutableArray::create();  // LSTF, by list index
};

// One level override. The flag written says whether a level follows: it is the lvl's presence,
// so the bytes always frame as read.
class LFOLVL : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const;

    uint32_t iStartAt = 0;
    uint8_t iLvl = 0;  // 4 bits
    bool fStartAt = false;
    bool fFormatting = false;
    uint8_t grfhic_ = 0;
    Ref<LVL> lvl;  // present when the override carries a whole level
};

class LFOData : public Object {
public:
    LFOData() = default;  // init: cp 0
    static Ref<LFOData> initWithCP(uint32_t cp);

    // cp, then count level overrides; stops and fails at the first that does.
    bool Read(BaseBinaryInputStream* stream, uint32_t count);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const;

    uint32_t cp = 0;
    Ref<MutableArray> rgLfoLvl = MutableArray::create();  // LFOLVL
};

class LFO : public Object {
public:
    static uint32_t GetLength() { return 16; }
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    int32_t lsid = 0;
    uint8_t clfolvl = 0;
    uint8_t ibstFltAutoNum = 0;
    uint8_t grfhic_ = 0;
};

class PlfLfo : public Object {
public:
    // lfoMac, the LFOs and their data. An lfoMac that 16-byte records cannot fit into length
    // fails before anything is created; reading stops and fails at the first record that does.
    bool Read(BaseBinaryInputStream* stream, uint32_t length);
    // Nothing at all without overrides. Each LFO's clfolvl is set from its data first; an
    // override without data of its own, or with more than 255 level overrides, fails before
    // anything is written.
    bool Write(BaseBinaryOutputStream* stream) const;

    LFO* LFOAt(uint32_t index) const { return static_cast<LFO*>(rgLfo->objectAtIndex(index)); }
    LFOData* LFODataAt(uint32_t index) const { return static_cast<LFOData*>(rgLfoData->objectAtIndex(index)); }

    Ref<MutableArray> rgLfo = MutableArray::create();  // LFO
    Ref<MutableArray> rgLfoData = MutableArray::create();  // LFOData, the i-th the i-th LFO's
};

// The list names: a string table with nothing of its own.
class STTBListNames : public STTB {};

}  // namespace tsr
