/*
 * Turns the 20-byte XF record body into objects and back, and lets records be copied, compared and
 * turned from style into cell formats. XF reads the font index, the number format index and a flag
 * word, and the style bit in that word decides whether the remaining 14 bytes go to a StyleXF or a
 * CellXF. Their shared base packs and unpacks the bit fields and hands the bits that differ
 * between the two to virtual hooks. Reading and writing must agree on each shift and mask, and a
 * field added to them also needs adding to Copy and Match.
 */
#include "engine/formats/xls/XFRecordClasses.h"

#include "engine/formats/xls/XLSRecordBody.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr::BIFF {

namespace {
constexpr uint32_t kXFBodyLength = 20;
constexpr uint32_t kXFDataLength = 14;

// The six fAtr flags of a cell format, bits 2 to 7 of byte 9.
constexpr uint8_t kAtrNum = 0x04, kAtrFnt = 0x08, kAtrAlc = 0x10, kAtrBdr = 0x20, kAtrPat = 0x40, kAtrProt = 0x80;

// Two missing parts count as equal, one missing part as a difference, so Match on a record without
// parts never dereferences null.
bool matchXFParts(const XLSRecord* mine, const XLSRecord* theirs) {
    if (!mine || !theirs) return !mine && !theirs;
    return mine->Match(theirs);
}

// Masks before it shifts, so a value too wide for its field loses its high bits instead of
// spilling into the neighbouring field: value 0x12 with mask 0x0F and shift 4 gives 0x20.
uint32_t xfBits(uint32_t value, uint32_t mask, uint32_t shift) { return (value & mask) << shift; }
uint32_t xfIcv(const Ref<IcvXF>& icv) { return icv ? icv->icv : 64; }
}  // namespace

// --- XFPropTextRotation -----------------------------------------------------------------------------

bool XFPropTextRotation::ReadFromStream(BaseBinaryInputStream* stream) {
    trot = RirizoReruzu::ReadByteX(stream);
    return true;
}
bool XFPropTextRotation::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteByte(stream, trot);
}
Ref<XLSRecord> XFPropTextRotation::CreateObject() const { return make<XFPropTextRotation>(); }
void XFPropTextRotation::Copy(const XLSRecord* other) {
    if (const auto* o = cast<const XFPropTextRotation>(other)) trot = o->trot;
}
bool XFPropTextRotation::Match(const XLSRecord* other) const {
    const auto* o = cast<const XFPropTextRotation>(other);
    return o && trot == o->trot;
}

// --- CellOrStyleXFBase ------------------------------------------------------------------------------

CellOrStyleXFBase::CellOrStyleXFBase()
    : trot(make<XFPropTextRotation>()),
      icvLeft(make<IcvXF>()),
      icvRight(make<IcvXF>()),
      icvTop(make<IcvXF>()),
      icvBottom(make<IcvXF>()),
      icvDiag(make<IcvXF>()),
      icvFore(make<IcvXF>()),
      icvBack(make<IcvXF>()) {}

// Loads the whole block first and then picks it apart, so index i in b is byte i + 6 of the XF
// body. The parts the constructor made are filled in place, and the cell-only bits go to the hooks
// of the actual class.
bool CellOrStyleXFBase::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream) {
    uint8_t b[kXFDataLength];
    RirizoReruzu::ReadData(stream, b, 0, kXFDataLength, true);
    alc = b[0] & 0x07;
    fWrap = (b[0] & 0x08) != 0;
    alcV = (b[0] >> 4) & 0x07;
    fJustLast = (b[0] & 0x80) != 0;
    trot->trot = b[1];
    cIndent = b[2] & 0x0F;
    fShrinkToFit = (b[2] & 0x10) != 0;
    iReadOrder = (b[2] >> 6) & 0x03;
    SetupFromByte1(b[3]);
    // Four line styles of 4 bits each, lowest first: 0x2113 gives left 3, right 1, top 1 and
    // bottom 2.
    const uint16_t borders = LittleEndian::LoadWord(b + 4);
    dgLeft = borders & 0x0F;
    dgRight = (borders >> 4) & 0x0F;
    dgTop = (borders >> 8) & 0x0F;
    dgBottom = (borders >> 12) & 0x0F;
    const uint16_t sides = LittleEndian::LoadWord(b + 6);
    icvLeft->icv = sides & 0x7F;
    icvRight->icv = (sides >> 7) & 0x7F;
    grbitDiag = (sides >> 14) & 0x03;
    const uint32_t edges = LittleEndian::LoadDWord(b + 8);
    icvTop->icv = edges & 0x7F;
    icvBottom->icv = (edges >> 7) & 0x7F;
    icvDiag->icv = (edges >> 14) & 0x7F;
    dgDiag = static_cast<int32_t>((edges >> 21) & 0x0F);
    SetupFromBit2(((edges >> 25) & 1) != 0);
    fls = static_cast<int32_t>((edges >> 26) & 0x3F);
    const uint16_t fill = LittleEndian::LoadWord(b + 12);
    icvFore->icv = fill & 0x7F;
    icvBack->icv = (fill >> 7) & 0x7F;
    SetupFromBits3(((fill >> 14) & 1) != 0, ((fill >> 15) & 1) != 0);
    return true;
}

// Comes to 14 with or without trot, as WriteToStream puts a 0 byte in place of a missing one.
uint32_t CellOrStyleXFBase::GetDataLength(XLSRecordReadWriteHelper*) const {
    return (trot ? trot->GetDataLength() : 1) + 13;
}

// Mirror of ReadFromStream. Each value is masked on the way out, so one that is out of range comes
// back changed: the initial alc of 0xFF is written as 7.
bool CellOrStyleXFBase::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) const {
    uint8_t b[kXFDataLength] = {};
    b[0] = static_cast<uint8_t>(xfBits(alc, 0x07, 0) | (fWrap ? 0x08 : 0) | xfBits(alcV, 0x07, 4) |
                                (fJustLast ? 0x80 : 0));
    b[1] = trot ? trot->trot : 0;
    b[2] = static_cast<uint8_t>(xfBits(cIndent, 0x0F, 0) | (fShrinkToFit ? 0x10 : 0) | xfBits(iReadOrder, 0x03, 6));
    b[3] = static_cast<uint8_t>(GetFromByte1() & 0xFC);
    LittleEndian::StoreWord(b + 4, static_cast<uint16_t>(xfBits(dgLeft, 0x0F, 0) | xfBits(dgRight, 0x0F, 4) |
                                                         xfBits(dgTop, 0x0F, 8) | xfBits(dgBottom, 0x0F, 12)));
    LittleEndian::StoreWord(b + 6,
                            static_cast<uint16_t>(xfBits(xfIcv(icvLeft), 0x7F, 0) | xfBits(xfIcv(icvRight), 0x7F, 7) |
                                                  xfBits(grbitDiag, 0x03, 14)));
    LittleEndian::StoreDWord(b + 8, xfBits(xfIcv(icvTop), 0x7F, 0) | xfBits(xfIcv(icvBottom), 0x7F, 7) |
                                        xfBits(xfIcv(icvDiag), 0x7F, 14) | xfBits(dgDiag, 0x0F, 21) |
                                        xfBits(GetFromBit2(), 0x01, 25) | xfBits(fls, 0x3F, 26));
    LittleEndian::StoreWord(b + 12,
                            static_cast<uint16_t>(xfBits(xfIcv(icvFore), 0x7F, 0) | xfBits(xfIcv(icvBack), 0x7F, 7) |
                                                  xfBits(GetFromBit3(), 0x01, 14) | xfBits(GetFromBit4(), 0x01, 15)));
    return XLSBody::WriteBytes(stream, b, kXFDataLength);
}

// Copies values into the parts this object already has, so the two objects do not come to share
// them. A record of another kind changes nothing, but a cell and a style can copy from each other
// here, as only the common base is asked for.
void CellOrStyleXFBase::Copy(const XLSRecord* other) {
    const auto* o = cast<const CellOrStyleXFBase>(other);
    if (!o) return;
    alc = o->alc;
    fWrap = o->fWrap;
    alcV = o->alcV;
    fJustLast = o->fJustLast;
    trot->Copy(o->trot.get());
    cIndent = o->cIndent;
    fShrinkToFit = o->fShrinkToFit;
    iReadOrder = o->iReadOrder;
    dgLeft = o->dgLeft;
    dgRight = o->dgRight;
    dgTop = o->dgTop;
    dgBottom = o->dgBottom;
    icvLeft->Copy(o->icvLeft.get());
    icvRight->Copy(o->icvRight.get());
    grbitDiag = o->grbitDiag;
    icvTop->Copy(o->icvTop.get());
    icvBottom->Copy(o->icvBottom.get());
    icvDiag->Copy(o->icvDiag.get());
    dgDiag = o->dgDiag;
    fls = o->fls;
    icvFore->Copy(o->icvFore.get());
    icvBack->Copy(o->icvBack.get());
}

// Compares the common fields only; the overrides in CellXF and StyleXF first make sure that both
// sides are of the same class.
bool CellOrStyleXFBase::Match(const XLSRecord* other) const {
    const auto* o = cast<const CellOrStyleXFBase>(other);
    return o && alc == o->alc && fWrap == o->fWrap && alcV == o->alcV && fJustLast == o->fJustLast &&
           matchXFParts(trot.get(), o->trot.get()) && cIndent == o->cIndent && fShrinkToFit == o->fShrinkToFit &&
           iReadOrder == o->iReadOrder && dgLeft == o->dgLeft && dgRight == o->dgRight && dgTop == o->dgTop &&
           dgBottom == o->dgBottom && matchXFParts(icvLeft.get(), o->icvLeft.get()) &&
           matchXFParts(icvRight.get(), o->icvRight.get()) && grbitDiag == o->grbitDiag &&
           matchXFParts(icvTop.get(), o->icvTop.get()) && matchXFParts(icvBottom.get(), o->icvBottom.get()) &&
           matchXFParts(icvDiag.get(), o->icvDiag.get()) && dgDiag == o->dgDiag && fls == o->fls &&
           matchXFParts(icvFore.get(), o->icvFore.get()) && matchXFParts(icvBack.get(), o->icvBack.get());
}

void CellOrStyleXFBase::SetupFromByte1(uint8_t) {}
void CellOrStyleXFBase::SetupFromBit2(bool) {}
void CellOrStyleXFBase::SetupFromBits3(bool, bool) {}
uint8_t CellOrStyleXFBase::GetFromByte1() const { return 0; }
bool CellOrStyleXFBase::GetFromBit2() const { return false; }
bool CellOrStyleXFBase::GetFromBit3() const { return false; }
bool CellOrStyleXFBase::GetFromBit4() const { return false; }

// --- CellXF, StyleXF --------------------------------------------------------------------------------

void CellXF::SetupFromByte1(uint8_t byte) {
    // Bits 0 and 1 of the byte are ignored. For example, 0x14 sets fAtrNum and fAtrAlc and clears
    // the other four.
    fAtrNum = (byte & kAtrNum) != 0;
    fAtrFnt = (byte & kAtrFnt) != 0;
    fAtrAlc = (byte & kAtrAlc) != 0;
    fAtrBdr = (byte & kAtrBdr) != 0;
    fAtrPat = (byte & kAtrPat) != 0;
    fAtrProt = (byte & kAtrProt) != 0;
}

uint8_t CellXF::GetFromByte1() const {
    return static_cast<uint8_t>((fAtrNum ? kAtrNum : 0) | (fAtrFnt ? kAtrFnt : 0) | (fAtrAlc ? kAtrAlc : 0) |
                                (fAtrBdr ? kAtrBdr : 0) | (fAtrPat ? kAtrPat : 0) | (fAtrProt ? kAtrProt : 0));
}

Ref<XLSRecord> CellXF::CreateObject() const { return make<CellXF>(); }

// The common fields come over from either kind of format, the flags below only from another
// CellXF; after copying a StyleXF this object's own flags stay as they were.
void CellXF::Copy(const XLSRecord* other) {
    CellOrStyleXFBase::Copy(other);
    if (const auto* o = cast<const CellXF>(other)) {
        fAtrNum = o->fAtrNum;
        fAtrFnt = o->fAtrFnt;
        fAtrAlc = o->fAtrAlc;
        fAtrBdr = o->fAtrBdr;
        fAtrPat = o->fAtrPat;
        fAtrProt = o->fAtrProt;
        fHasXFExt = o->fHasXFExt;
        fsxButton = o->fsxButton;
    }
}

bool CellXF::Match(const XLSRecord* other) const {
    const auto* o = cast<const CellXF>(other);
    return o && CellOrStyleXFBase::Match(other) && fAtrNum == o->fAtrNum && fAtrFnt == o->fAtrFnt &&
           fAtrAlc == o->fAtrAlc && fAtrBdr == o->fAtrBdr && fAtrPat == o->fAtrPat && fAtrProt == o->fAtrProt &&
           fHasXFExt == o->fHasXFExt && fsxButton == o->fsxButton;
}

Ref<XLSRecord> StyleXF::CreateObject() const { return make<StyleXF>(); }

bool StyleXF::Match(const XLSRecord* other) const {
    return cast<const StyleXF>(other) && CellOrStyleXFBase::Match(other);
}

// --- XF ---------------------------------------------------------------------------------------------

bool XF::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) {
    if (!stream) return false;
    // Checked before anything is consumed, so a record that claims more than the stream holds
    // raises an error and no field is changed.
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    const uint32_t start = stream->GetOffset();
    if (length < kXFBodyLength) {
        stream->Skip(length);
        return false;
    }
    Ref<FontIndex> font = make<FontIndex>();
    Ref<IFmt> format = make<IFmt>();
    bool ok = font->ReadFromStream(stream);
    // The read stands before && ok so that it runs even after an earlier failure and the stream
    // stays in step with the layout.
    ok = format->ReadFromStream(helper, stream) && ok;
    // Four flags in the low bits and a 12-bit parent index above them: 0xFFF5 means locked, style
    // and parent 0xFFF.
    const uint16_t flags = RirizoReruzu::ReadUShortX(stream);
    fLocked = (flags & 0x0001) != 0;
    fHidden = (flags & 0x0002) != 0;
    fStyle = (flags & 0x0004) != 0;
    f123Prefix = (flags & 0x0008) != 0;
    ixfParent = flags >> 4;
    Ref<CellOrStyleXFBase> data;
    if (fStyle) data = make<StyleXF>();
    else data = make<CellXF>();
    ok = data->ReadFromStream(helper, stream) && ok;
    ifnt = std::move(font);
    ifmt = std::move(format);
    Data = std::move(data);
    // Needs start from before the first read: with length 24 the 4 bytes after the known body are
    // passed over.
    XLSBody::PassOverRest(stream, start, length);
    return ok;
}

// Missing parts count with their fixed sizes, so an empty XF still answers 2 + 2 + 14 + 2 = 20,
// although WriteToStream refuses to write it.
uint32_t XF::GetDataLength(XLSRecordReadWriteHelper* helper) const {
    const uint32_t font = ifnt ? ifnt->GetDataLength() : 2;
    const uint32_t format = ifmt ? ifmt->GetDataLength(helper) : 2;
    return font + format + (Data ? Data->GetDataLength(helper) : kXFDataLength) + 2;
}

// The style bit comes from fStyle and the cell-only bits from the class of Data, so code that
// changes one must change the other. A parent index above 0xFFF loses its high bits.
bool XF::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const {
    if (!ifnt || !ifmt || !Data) return false;
    const uint16_t flags =
        static_cast<uint16_t>((fLocked ? 0x0001 : 0) | (fHidden ? 0x0002 : 0) | (fStyle ? 0x0004 : 0) |
                              (f123Prefix ? 0x0008 : 0) | xfBits(ixfParent, 0x0FFF, 4));
    return ifnt->WriteToStream(stream) && ifmt->WriteToStream(helper, stream) &&
           RirizoReruzu::WriteUShort(stream, flags) && Data->WriteToStream(helper, stream);
}

Ref<XLSRecord> XF::CreateObject() const { return make<XF>(); }

// Parts are cloned, so later edits to one XF do not reach the other, and a part missing in the
// source is also dropped here.
void XF::Copy(const XLSRecord* other) {
    const auto* o = cast<const XF>(other);
    if (!o) return;
    ifnt = o->ifnt ? cast<FontIndex>(o->ifnt->Clone()) : nullptr;
    ifmt = o->ifmt ? cast<IFmt>(o->ifmt->Clone()) : nullptr;
    Data = o->Data ? cast<CellOrStyleXFBase>(o->Data->Clone()) : nullptr;
    fLocked = o->fLocked;
    fHidden = o->fHidden;
    fStyle = o->fStyle;
    f123Prefix = o->f123Prefix;
    ixfParent = o->ixfParent;
}

bool XF::Match(const XLSRecord* other) const {
    const auto* o = cast<const XF>(other);
    return o && matchXFParts(ifnt.get(), o->ifnt.get()) && matchXFParts(ifmt.get(), o->ifmt.get()) &&
           fLocked == o->fLocked && fHidden == o->fHidden && fStyle == o->fStyle && f123Prefix == o->f123Prefix &&
           ixfParent == o->ixfParent && matchXFParts(Data.get(), o->Data.get());
}

// Works on the clone, so the style itself is untouched. Data and fStyle change together, because a
// CellXF under a set style bit would be read back as a StyleXF and lose its flags.
Ref<XF> XF::CreateCellXF() const {
    Ref<XF> cell = cast<XF>(Clone());
    if (cell && fStyle) {
        cell->Data = make<CellXF>();
        cell->fStyle = false;
    }
    return cell;
}

}  // namespace tsr::BIFF
