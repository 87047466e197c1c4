/*
 * Declares the records a document's drawings share, each able to read, measure and write itself.
 * OfficeArtDggContainer holds at most one child of each known type; below it
 * OfficeArtBStoreContainer keeps a list of file blocks, which wrap OfficeArtFBSE entries or
 * OfficeArtBlip pictures. The small value types, such as MD4 and MSOCR, have no record header and
 * rely on the record around them to check the bytes left. Body lengths are computed from what a
 * record holds at that moment, so its contents must not change between measuring and writing.
 */
#pragma once
// The document-wide part of the drawings: the drawing-group container with the shape-id
// bookkeeping, the blip store and its entries, the pictures by kind with the metafile header,
// default properties, the colour containers, and the regroup container drawings carry.
#include <cstdint>
#include <vector>

#include "engine/drawing/officeart/OfficeArtProperties.h"

namespace tsr {

class OfficeArtFDGG : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 16; }
    bool Match(const OfficeArtFDGG* other) const;

    // cidcl is one more than the number of id clusters that follow the head. The other three
    // fields are carried through as read.
    uint32_t spidMax = 0, cidcl = 0, cspSaved = 0, cdgSaved = 0;
};

class OfficeArtIDCL : public Object {
public:
    OfficeArtIDCL() = default;
    OfficeArtIDCL(uint32_t drawingId, uint32_t used) : dgid(drawingId), cspidCur(used) {}
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 8; }
    bool Match(const OfficeArtIDCL* other) const;

    uint32_t dgid = 0, cspidCur = 0;
};

class OfficeArtFDGGBlock : public OfficeArtBase {
public:
    OfficeArtFDGGBlock() { SetupRecordHeader(0, 0, 0xF006); }
    bool ReadBody(BaseBinaryInputStream* stream) override;
    // Counts the list, not head.cidcl. The two must agree for the block to read back the same: two
    // clusters need a cidcl of 3 and give 16 + 16 = 32 bytes.
    uint32_t GetBodyLength() const override { return 16 + 8 * uint32_t(Rgidcl.size()); }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase* other) const override;
    // Leaves cidcl alone: callers that add clusters update it.
    void AddIDCL(uint32_t drawingId, uint32_t shapeIdsUsed) { Rgidcl.emplace_back(drawingId, shapeIdsUsed); }

    OfficeArtFDGG head;
    std::vector<OfficeArtIDCL> Rgidcl;
};

// Sixteen bytes kept and compared as they are; no digest is computed here.
class MD4 : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 16; }
    bool Match(const MD4* other) const;

    uint8_t data[16] = {};
};

class RECT_ : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    bool Match(const RECT_*) const { return true; }
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class POINT_ : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    bool Match(const POINT_*) const { return true; }
    int32_t x = 0, y = 0;
};

class OfficeArtMetafileHeader : public Object {
public:
    // The filter byte after compression is read and dropped, and always written as 0xFE.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    // The sum of 4 + 16 + 8 + 4 bytes and the two single bytes for compression and filter.
    // OfficeArtBlip::fixedLength adds it, so it has to equal what Read takes and Write puts out.
    static uint32_t GetLength() { return 34; }
    bool Match(const OfficeArtMetafileHeader*) const { return true; }

    uint32_t cbSize = 0;  // the metafile uncompressed
    RECT_ rcBounds;
    POINT_ ptSize;
    uint32_t cbSave = 0;  // the data as stored
    uint8_t compression = 0xFE;  // 0 deflate, 0xFE none
};

class OfficeArtFBSE;

// A picture record; the generic class is what the blip store makes of a picture it holds itself.
class OfficeArtBlip : public OfficeArtBase {
public:
    // Leaves the record header to whoever sets it up, and expects a tag byte and no metafile
    // header unless the flags are changed.
    OfficeArtBlip() = default;
    ~OfficeArtBlip() override;
    // The subclasses answer from the instance at the time of the call, so the header must be set
    // up before the body is read. Assigning rgbUid2 alone does not get it written: a PNG also
    // needs its instance changed from 0x6E0 to 0x6E1, which raises the body length by 16.
    virtual bool UsesUid2() const { return false; }
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    // Frees the bytes held when they are owned; copy says whether to take a copy of bytes.
    void SetData(const uint8_t* bytes, uint32_t length, bool copy);

    MD4 rgbUid1;
    Ref<MD4> rgbUid2;  // made when read with a second uid
    uint8_t tag = 0xFF;
    // This flag and the next describe the layout. They have to be right before the body is read,
    // measured or written, since all three go by them.
    bool m_bUseTag = true;
    bool m_bUseMetaFileHeader = false;
    Ref<OfficeArtMetafileHeader> metafileHeader;
    uint8_t* m_data = nullptr;
    uint32_t m_ulDataLength = 0;
    // True from the start although m_data is null, because freeing null does nothing. While it is
    // true, m_data must be a buffer that std::free can release.
    bool m_bOwnsData = true;
    OfficeArtFBSE* m_pOfficeArtFBSE = nullptr;  // not owned

protected:
    OfficeArtBlip(uint16_t type, uint16_t instance, bool tagged, bool metafile);
    uint32_t fixedLength() const;
};

class OfficeArtBlipEMF : public OfficeArtBlip {
public:
    OfficeArtBlipEMF() : OfficeArtBlip(0xF01A, 0x3D4, false, true) {}
    // Instance 0x3D5 carries two uids, which makes 66 fixed bytes instead of 50.
    bool UsesUid2() const override { return rh.recInstance == 0x3D5; }
};
class OfficeArtBlipWMF : public OfficeArtBlip {
public:
    OfficeArtBlipWMF() : OfficeArtBlip(0xF01B, 0x216, false, true) {}
    bool UsesUid2() const override { return rh.recInstance == 0x217; }
};
class OfficeArtBlipPICT : public OfficeArtBlip {
public:
    OfficeArtBlipPICT() : OfficeArtBlip(0xF01C, 0x542, true, false) {}
    bool UsesUid2() const override { return rh.recInstance == 0x543; }
};
class OfficeArtBlipJPEG : public OfficeArtBlip {
public:
    OfficeArtBlipJPEG() : OfficeArtBlip(0xF01D, 0x46A, true, false) {}
    // Two instances carry a second uid here, where the other kinds have one; the constructor's
    // 0x46A has a single uid.
    bool UsesUid2() const override { return rh.recInstance == 0x46B || rh.recInstance == 0x6E3; }
};
class OfficeArtBlipPNG : public OfficeArtBlip {
public:
    OfficeArtBlipPNG();
    bool UsesUid2() const override { return rh.recInstance == 0x6E1; }
};
class OfficeArtBlipDIB : public OfficeArtBlip {
public:
    // OfficeArtFBSE::ReadBody does not make this class: a 0xF01F record after an entry's fields is
    // left to the blip store.
    OfficeArtBlipDIB() : OfficeArtBlip(0xF01F, 0x7A8, true, false) {}
    bool UsesUid2() const override { return rh.recInstance == 0x7A9; }
};
class OfficeArtBlipTIFF : public OfficeArtBlip {
public:
    OfficeArtBlipTIFF() : OfficeArtBlip(0xF029, 0x6E4, true, false) {}
    bool UsesUid2() const override { return rh.recInstance == 0x6E5; }
};

class OfficeArtFBSE : public OfficeArtBase {
public:
    OfficeArtFBSE() { SetupRecordHeader(2, 0, 0xF007); }
    static Ref<OfficeArtFBSE> initWithBlipType(uint8_t type);
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase* other) const override;

    // Wider than the single byte stored in the file, so only values up to 255 survive a write.
    uint32_t btWin32 = 0;
    uint8_t btMacOS = 0;
    MD4 rgbUid;
    uint16_t tag = 0;
    // Replaced during a write when embeddedBlip is set. For a picture kept elsewhere the caller
    // sets it, and GetNextOffset relies on it.
    uint32_t size = 0;
    uint32_t cRef = 0;
    uint32_t foDelay = 0;
    Ref<String> nameData;  // an empty text when the file had a name: names are skipped
    // Null when no picture record follows the fields, or when the record there is not a kind an
    // entry takes. ReadBody also sets the picture's m_pOfficeArtFBSE; assigning a picture here by
    // hand does not.
    Ref<OfficeArtBlip> embeddedBlip;
};

class OfficeArtBStoreContainer : public OfficeArtBase {
public:
    OfficeArtBStoreContainer() { SetupRecordHeader(0xF, 0, 0xF001); }
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase* other) const override;
    // Where the next picture goes in the separate picture stream.
    uint32_t GetNextOffset() const;

    // In file order. A picture that follows an entry without being taken into it has a block of
    // its own here.
    std::vector<Ref<OfficeArtBStoreContainerFileBlock>> rgfb;
};

class OfficeArtFRIT : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 4; }
    bool Match(const OfficeArtFRIT* other) const {
        return other && fridNew == other->fridNew && fridOld == other->fridOld;
    }
    uint16_t fridNew = 0, fridOld = 0;
};

class OfficeArtFRITContainer : public OfficeArtBase {
public:
    // The instance is not set here, because SetupHeaderForWrite derives it from rgfrit.
    OfficeArtFRITContainer() { rh.recType = 0xF118; }
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override { return 4 * uint32_t(rgfrit.size()); }
    void SetupHeaderForWrite() override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;

    std::vector<OfficeArtFRIT> rgfrit;
};

class MSOCR : public Object {
public:
    MSOCR() = default;
    MSOCR(uint8_t r, uint8_t g, uint8_t b, bool scheme) : red(r), green(g), blue(b), fSchemeIndex(scheme) {}
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 4; }
    bool Match(const MSOCR* other) const {
        return other && red == other->red && green == other->green && blue == other->blue &&
               fSchemeIndex == other->fSchemeIndex;
    }
    uint8_t red = 0, green = 0, blue = 0;
    bool fSchemeIndex = false;
};

// The colour containers: the recently used colours (read while the body lasts) and the four
// split-menu colours.
class OfficeArtColorListContainer : public OfficeArtBase {
public:
    uint32_t GetBodyLength() const override { return 4 * uint32_t(colors().size()); }
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase* other) const override;

protected:
    // Gives the base the subclass's own list, so that measuring, writing and comparing are written
    // once. Reading stays in the subclasses, as they find the number of colours differently.
    virtual std::vector<MSOCR>& colors() = 0;
    // The cast lets const methods reach the one virtual accessor. The list comes back as const, so
    // nothing is changed through it.
    const std::vector<MSOCR>& colors() const { return const_cast<OfficeArtColorListContainer*>(this)->colors(); }
};

class OfficeArtColorMRUContainer : public OfficeArtColorListContainer {
public:
    OfficeArtColorMRUContainer() { rh.recType = 0xF11A; }
    bool ReadBody(BaseBinaryInputStream* stream) override;
    std::vector<MSOCR> rgmsocr;

protected:
    std::vector<MSOCR>& colors() override { return rgmsocr; }
};

class OfficeArtSplitMenuColorContainer : public OfficeArtColorListContainer {
public:
    OfficeArtSplitMenuColorContainer() { rh.recType = 0xF11E; }
    bool ReadBody(BaseBinaryInputStream* stream) override;
    // Appends, even after a read. ReadBody requires 16 bytes, so a new container needs four calls
    // before it is written; with three it would hold 12 bytes and fail to read back.
    void AddMSOCR(uint8_t red, uint8_t green, uint8_t blue, bool schemeIndex) {
        smca.emplace_back(red, green, blue, schemeIndex);
    }
    std::vector<MSOCR> smca;

protected:
    std::vector<MSOCR>& colors() override { return smca; }
};

class OfficeArtDggContainer : public OfficeArtBase {
public:
    OfficeArtDggContainer() { SetupRecordHeader(0xF, 0, 0xF000); }
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    // The members in a fixed order whatever the file's, then the unknown records.
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase* other) const override;

    // This and the members below are null until read or set, and each may stay null.
    Ref<OfficeArtFDGGBlock> drawingGroup;
    Ref<OfficeArtBStoreContainer> blipStore;
    Ref<OfficeArtFOPT> drawingPrimaryOptions;
    Ref<OfficeArtTertiaryFOPT> drawingTertiaryOptions;
    Ref<OfficeArtColorMRUContainer> colorMRU;
    Ref<OfficeArtSplitMenuColorContainer> splitColors;

private:
    // Absent members keep their place as null, so that the same kind stands at the same index when
    // two containers are matched.
    RecordList members() const;
};

}  // namespace tsr
