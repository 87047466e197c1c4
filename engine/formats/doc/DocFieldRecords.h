#pragma once
// The records that place fields, bookmarks and comments in the text and carry revision data: the
// field-character plexes, the bookmark plexes with their elements, the comment reference plex and
// the comments' extended data, the packed date-time, the revision threading tables and the
// revision-save ids. Several bookmark element classes exist only to size the elements of plexes
// that are kept as raw bytes.
#include <cstdint>
#include <vector>

#include "engine/formats/doc/GenericPLC.h"
#include "engine/formats/doc/PLC.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/STTB.h"
#include "engine/formats/doc/StringTables.h"

namespace tsr {

// One field character: its kind (0x13 begin, 0x14 separator, 0x15 end, in the low five bits) and
// the field type or flags; both bytes are kept whole.
class FLD : public PLCElement {
public:
    FLD() = default;
    FLD(uint8_t fldch, uint8_t grffld) : fldch_(fldch), grffld(grffld) {}
    bool Read(BaseBinaryInputStream* stream) override;
    bool Write(BaseBinaryOutputStream* stream) override;
    static uint32_t GetLength() { return 2; }

    uint8_t fldch_ = 0;
    uint8_t grffld = 0;
};

class PLC_FLD : public PLC {
public:
    uint32_t GetElementLength() override { return FLD::GetLength(); }
    Ref<PLCElement> CreateElement() override { return make<FLD>(); }
};

// The table cells a bookmark spans. Bit 7 is not kept.
class BKC : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 2; }

    uint16_t itcFirst = 0;  // 7 bits
    uint16_t itcLim = 0;  // 6 bits
    bool fNative = false;
    bool fCol = false;
};

// A bookmark start: the index of its end in the end plex and its cells.
class FBKF : public PLCElement {
public:
    bool Read(BaseBinaryInputStream* stream) override;
    bool Write(BaseBinaryOutputStream* stream) override;
    static uint32_t GetLength() { return BKC::GetLength() + 2; }

    uint16_t ibkl = 0;
    Ref<BKC> bkc = make<BKC>();
};

class Plcfbkf : public PLC {
public:
    uint32_t GetElementLength() override { return FBKF::GetLength(); }
    Ref<PLCElement> CreateElement() override { return make<FBKF>(); }
    // Deletes the start at index and lowers every later end index above its own, so that each
    // remaining start still names its end once the caller removes that end.
    uint32_t DeleteElementEx(uint32_t index, int32_t delta) override;
};

// Bookmark ends: positions only.
class Plcfbkl : public GenericPLC {
public:
    Plcfbkl() : GenericPLC(0) {}
};

// Elements known only by their length: they size bookmark plexes that are kept as raw bytes.
class BKF : public PLCElement {
public:
    bool Read(BaseBinaryInputStream*) override { return true; }
    bool Write(BaseBinaryOutputStream*) override { return true; }
    static uint32_t GetLength() { return 6; }
};

class BKFD : public PLCElement {
public:
    bool Read(BaseBinaryInputStream*) override { return true; }
    bool Write(BaseBinaryOutputStream*) override { return true; }
    static uint32_t GetLength() { return 10; }
};

class BKLD : public PLCElement {
public:
    bool Read(BaseBinaryInputStream*) override { return true; }
    bool Write(BaseBinaryOutputStream*) override { return true; }
    static uint32_t GetLength() { return 8; }
};

class FBKFD : public PLCElement {
public:
    bool Read(BaseBinaryInputStream*) override { return true; }
    bool Write(BaseBinaryOutputStream*) override { return true; }
    static uint32_t GetLength() { return 6; }
};

class FBKLD : public Object {
public:
    bool Read(BaseBinaryInputStream*) { return true; }
    bool Write(BaseBinaryOutputStream*) const { return true; }
    static uint32_t GetLength() { return 4; }
};

// A comment's reference record: the author's initials, the author index and the tag of the
// comment's bookmark. Two words between them are not kept.
class ATRDPre10 : public PLCElement {
public:
    bool Read(BaseBinaryInputStream* stream) override;
    bool Write(BaseBinaryOutputStream* stream) override;
    static uint32_t GetLength() { return LPXCharBuffer9::GetLength() + 10; }

    Ref<LPXCharBuffer9> xstUsrInitl = make<LPXCharBuffer9>();
    uint16_t ibst = 0;
    int32_t lTagBkmk = 0;
};

class PlcfandRef : public PLC {
public:
    uint32_t GetElementLength() override { return ATRDPre10::GetLength(); }
    Ref<PLCElement> CreateElement() override { return make<ATRDPre10>(); }
};

// A packed date and time. Dates the system makes carry weekday 0.
class DTTM : public Object {
public:
    DTTM() = default;  // init: all zero
    static Ref<DTTM> initFromDWORD(uint32_t value);
    static Ref<DTTM> initWithFields(uint16_t minute, uint16_t hour, uint16_t day, uint16_t month, uint16_t year);
    void SetupFromDWORD(uint32_t value);
    uint32_t ToDWORD() const;
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 4; }

    uint16_t mint = 0;
    uint16_t hr = 0;
    uint16_t dom = 0;
    uint16_t mon = 0;
    uint16_t yr = 0;  // since 1900
    uint16_t wdy = 0;
};

// The extended data of one comment: its date, its place in a reply thread and the ink flag.
class ATRDPost10 : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return DTTM::GetLength() + 14; }

    Ref<DTTM> dttm = make<DTTM>();
    uint32_t cDepth = 0;
    uint32_t diatrdParent = 0;
    bool fInkAtn = false;
};

class AtrdExtra : public Object {
public:
    // Records until count bytes are used; a count beyond the bytes left fails before any is read.
    bool Read(BaseBinaryInputStream* stream, uint32_t count);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const;

    Ref<MutableArray> commentTree = MutableArray::create();  // ATRDPost10
};

// The revision threading tables: messages and styles always, the attribution tables only when
// the stored count leaves room for them.
class RmdThreading : public Object {
public:
    // A count beyond the bytes left fails before anything is read.
    bool Read(BaseBinaryInputStream* stream, uint32_t count);
    bool Write(BaseBinaryOutputStream* stream) const;

    Ref<STTB_Message> m_pSTTBMessage = make<STTB_Message>();
    Ref<STTB> m_pSTTBStyle = make<STTB>();
    Ref<STTB_AuthorAttrib> m_pSTTBAuthorAttrib = make<STTB_AuthorAttrib>();
    Ref<STTB> m_pSTTBAuthorValue = make<STTB>();
    Ref<STTB_MessageAttrib> m_pSTTBMessageAttrib = make<STTB_MessageAttrib>();
    Ref<STTB> m_pSTTBMessageValue = make<STTB>();
};

// The revision-save ids, kept as bytes.
class PLRSID : public Object {
public:
    // A count beyond the bytes left fails before anything is allocated.
    bool Read(BaseBinaryInputStream* stream, uint32_t count);
    bool Write(BaseBinaryOutputStream* stream) const;

    std::vector<uint8_t> m_pData;
    uint32_t m_uiDataLength = 0;
};

}  // namespace tsr
