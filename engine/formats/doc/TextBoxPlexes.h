#pragma once
// The plexes that cut the two text-box stories into the texts of single text boxes, and those that
// mark where the text of a chain of linked boxes breaks from one box to the next.
#include <cstdint>

#include "engine/formats/doc/PLC.h"

namespace tsr {

// A story free for reuse: the next free story (−1 at the end) and how many are free.
class FTXBXSReusable : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 8; }

    int32_t iNextReuse = 0;
    uint32_t cReusable = 0;
};

// A story in use: how many linked boxes show it. The word after the count is not kept.
class FTXBXNonReusable : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 8; }

    int32_t cTxbx = 0;
};

class FTXBXS : public PLCElement {
public:
    // The variant follows the stored fReusable word, except that a plex's last element is always
    // read as reusable: it is the terminator, whose first word is −1.
    bool Read(BaseBinaryInputStream* stream, bool isLast);
    bool Read(BaseBinaryInputStream* stream) override { return Read(stream, false); }
    // itxbxsDest and txidUndo are written as 0.
    bool Write(BaseBinaryOutputStream* stream) override;
    static uint32_t GetLength() { return 22; }

    Ref<Object> ftxbxsunion;  // FTXBXSReusable or FTXBXNonReusable; none in a new element
    bool fReusable = false;
    uint32_t lid = 0;  // spid of the first shape showing the story
};

// A break in a chain of linked boxes; dcpDepend and the flags are not kept.
class Tbkd : public PLCElement {
public:
    bool Read(BaseBinaryInputStream* stream) override;
    bool Write(BaseBinaryOutputStream* stream) override;
    static uint32_t GetLength() { return 6; }

    int16_t itxbxs = 0;  // −1 in the terminator
};

class PlcfTxbxTxtBase : public PLC {
public:
    uint32_t GetElementLength() override { return FTXBXS::GetLength(); }
    Ref<PLCElement> CreateElement() override { return make<FTXBXS>(); }
    Ref<PLCElement> ReadElement(BaseBinaryInputStream* stream) override;
};

class PlcftxbxTxt : public PlcfTxbxTxtBase {};
class PlcfHdrtxbxTxt : public PlcfTxbxTxtBase {};

class PlcfTxbxBkdBase : public PLC {
public:
    uint32_t GetElementLength() override { return Tbkd::GetLength(); }
    Ref<PLCElement> CreateElement() override { return make<Tbkd>(); }
};

class PlcfTxbxBkd : public PlcfTxbxBkdBase {};
class PlcfTxbxHdrBkd : public PlcfTxbxBkdBase {};

}  // namespace tsr
