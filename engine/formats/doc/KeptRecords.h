#pragma once
// Tables the engine does not interpret but keeps so that they survive a save: the toolbar
// customisations, the saved selection and the RgDofr list with its list-style records; and the
// records that only size the elements of plexes kept as raw bytes.
#include <cstdint>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// The customisations after their version byte, kept as bytes.
class Tcg255 : public Object {
public:
    // A length beyond the bytes left fails before anything is allocated.
    bool Read(BaseBinaryInputStream* stream, uint32_t length);
    bool Write(BaseBinaryOutputStream* stream) const;

    std::vector<uint8_t> m_pData;
    uint32_t m_uiDataLength = 0;
};

class Tcg : public Object {
public:
    bool Read(BaseBinaryInputStream* stream, uint32_t length);
    // Nothing at all when there are no bytes after the version: a lone version byte is not kept.
    bool Write(BaseBinaryOutputStream* stream) const;

    uint8_t m_nTcgVer = 0;
    Ref<Tcg255> m_pCG = make<Tcg255>();
};

// The saved selection, 36 bytes. Bits 1, 5 and 14 of the first word and two spare fields are not
// kept.
class Selsf : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 36; }

    bool m_bRightward = false;
    bool m_bWithinCell = false;
    bool m_bTableAnchor = false;
    bool m_bTableSelNonShrink = false;
    bool m_bDiscontiguous = false;
    bool m_bPrefix = false;
    bool m_bShape = false;
    bool m_bFrame = false;
    bool m_bColumn = false;
    bool m_bTable = false;
    bool m_bGraphics = false;
    bool m_bBlock = false;
    bool m_bIns = false;
    uint16_t m_usForward = 0;  // 7 bits
    bool m_bPrefixW2007 = false;
    uint8_t m_cbInsEnd = 0;
    uint32_t m_cpFirst = 0;
    uint32_t m_cpLim = 0;
    uint32_t m_cbBlktblSel = 0;
    uint32_t m_cpAnchor = 0;
    uint16_t m_usSty = 0;
    uint32_t m_cpAnchorShrink = 0;
    uint16_t m_xaTableLeft = 0;
    uint16_t m_xaTableRight = 0;
};

// A list-style record: which list and which list style.
class Lstsf : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 4; }

    uint16_t ilst = 0;
    uint16_t istdList = 0;  // 12 bits
    bool fStyleDef = false;
};

// The base of the RgDofr records; an entry of a type the engine does not read is this placeholder.
class Dofr : public Object {
public:
    virtual bool Read(BaseBinaryInputStream*) { return false; }
    virtual bool Write(BaseBinaryOutputStream*) const { return false; }
    virtual uint32_t GetLength() const { return 0; }
};

class DofrRglstsf : public Dofr {
public:
    // Reads at most length ÷ 4 records whatever the stored count says, and stops at the first
    // that fails.
    bool Read(BaseBinaryInputStream* stream, uint32_t length);
    bool Read(BaseBinaryInputStream* stream) override;
    bool Write(BaseBinaryOutputStream* stream) const override;
    uint32_t GetLength() const override { return 4 + 4 * rglstsf->count(); }

    Ref<MutableArray> rglstsf = MutableArray::create();  // Lstsf
};

class DofrhList : public Object {
public:
    static constexpr uint32_t kListStyleType = 6;

    // An entry of another type than the list style ends the read with failure.
    bool Read(BaseBinaryInputStream* stream, uint32_t length);
    bool Write(BaseBinaryOutputStream* stream) const;

    Ref<MutableArray> m_pDofrhs = MutableArray::create();  // Dofr
};

// Records that only give the element length of a plex kept as raw bytes.
class ASUMY : public Object {
public:
    bool Read(BaseBinaryInputStream*) { return true; }
    bool Write(BaseBinaryOutputStream*) const { return true; }
    static uint32_t GetLength() { return 4; }
};

class FCKS : public Object {
public:
    bool Read(BaseBinaryInputStream*) { return true; }
    bool Write(BaseBinaryOutputStream*) const { return true; }
    static uint32_t GetLength() { return 10; }
};

class FCKSOLD : public Object {
public:
    bool Read(BaseBinaryInputStream*) { return true; }
    bool Write(BaseBinaryOutputStream*) const { return true; }
    static uint32_t GetLength() { return 16; }
};

class UIM : public Object {
public:
    bool Read(BaseBinaryInputStream*) { return true; }
    bool Write(BaseBinaryOutputStream*) const { return true; }
    static uint32_t GetLength() { return 20; }
};

class WKB : public Object {
public:
    bool Read(BaseBinaryInputStream*) { return true; }
    bool Write(BaseBinaryOutputStream*) const { return true; }
    static uint32_t GetLength() { return 12; }
};

class Tch : public Object {
public:
    bool Read(BaseBinaryInputStream*) { return true; }
    bool Write(BaseBinaryOutputStream*) const { return true; }
    static uint32_t GetLength() { return 4; }
};

// No table uses it; the byte after flego is not kept.
class LEGOXTR_V11 : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 4; }

    uint8_t flego = 0;
    int16_t ibst = 0;
};

}  // namespace tsr
