// The DOC record readers on arbitrary bytes. The first byte picks the reader: 0 a modifier group
// (modifiers back to back up to the end), 1 to 3 a style exception (UPX) of that kind, 4 a plex
// whose element length is the second byte, 5 a file information block at the head of a
// WordDocument stream, 6 a piece table (CLX), 7 an LPXCharBuffer9, 8 a string table of the kind
// the second byte names (its low bit sets the 4-byte count), 9 a font table, 10 a counted string
// (Xst), 11 a character page, 12 a paragraph page (512 bytes, the rest its Data stream), 13 a
// modifier group folded into a fresh paragraph state, 14 an operand of the kind the second byte
// names, read with the size of the rest, 15 document properties whose stored length is the size of
// the rest, 16 a plex of the kind the second byte names (fields, bookmark starts and ends, comment
// references, text-box stories and breaks, proofing states, shape anchors), 17 revision threading
// tables, 18 comments' extended data, 19 toolbar customisations, 20 a saved selection, 21 an
// RgDofr list, the last four read with the size of the rest, 22 a style sheet, 23 a section table
// and its exceptions, 24 the list tables, with a file information block pointing the pair the
// second byte names (definitions or overrides) at the rest; the rest is its input. What reads is
// written, read again and must agree, and the second writing must equal the first.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOP.h"
#include "engine/formats/doc/DocFieldRecords.h"
#include "engine/formats/doc/DocHelper_Drawings.h"
#include "engine/formats/doc/DocHelper_FIB.h"
#include "engine/formats/doc/DocHelper_Lists.h"
#include "engine/formats/doc/DocHelper_Sections.h"
#include "engine/formats/doc/DocHelper_Styles.h"
#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/FontTable.h"
#include "engine/formats/doc/KeptRecords.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PICF.h"
#include "engine/formats/doc/PLC.h"
#include "engine/formats/doc/PX.h"
#include "engine/formats/doc/PieceTable.h"
#include "engine/formats/doc/ProofingPlexes.h"
#include "engine/formats/doc/PropertyRunPages.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/Spa.h"
#include "engine/formats/doc/StringTables.h"
#include "engine/formats/doc/TabOperands.h"
#include "engine/formats/doc/TextBoxPlexes.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "platform/foundation/Exception.h"

namespace {

// Elements of any fixed length, kept as their bytes.
class FuzzPlcBytes : public tsr::PLCElement {
public:
    explicit FuzzPlcBytes(uint32_t length) : m_bytes(length) {}
    bool Read(tsr::BaseBinaryInputStream* stream) override {
        return stream->ReadData(m_bytes.data(), 0, uint32_t(m_bytes.size())) == int32_t(m_bytes.size());
    }
    bool Write(tsr::BaseBinaryOutputStream* stream) override {
        return stream->WriteData(m_bytes.data(), 0, uint32_t(m_bytes.size())) == int32_t(m_bytes.size());
    }
    std::vector<uint8_t> m_bytes;
};

class FuzzPlcOfBytes : public tsr::PLC {
public:
    explicit FuzzPlcOfBytes(uint32_t length) : m_length(length) {}
    uint32_t GetElementLength() override { return m_length; }
    uint32_t GetElementCount() override { return m_length ? PLC::GetElementCount() : m_uiElements; }
    tsr::Ref<tsr::PLCElement> CreateElement() override { return tsr::make<FuzzPlcBytes>(m_length); }
    uint32_t m_length;
};

std::vector<uint8_t> takeFuzzBytes(tsr::MemoryOutputStream& stream) {
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    return bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
}

// A group of modifiers filling the bytes; none when one is refused.
tsr::Ref<tsr::MutableArray> readFuzzGroup(const std::vector<uint8_t>& bytes) {
    tsr::MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    tsr::Ref<tsr::MutableArray> sprms = tsr::MutableArray::create();
    while (stream.GetOffset() < bytes.size()) {
        tsr::Ref<tsr::SPRM> sprm = tsr::make<tsr::SPRM>();
        if (sprm->Read(&stream) == 0) return nullptr;
        sprms->addObject(std::move(sprm));
    }
    return sprms;
}

std::vector<uint8_t> writeFuzzGroup(const tsr::Array* sprms) {
    tsr::MemoryOutputStream stream;
    for (const tsr::Ref<tsr::Object>& sprm : sprms->objects()) {
        if (!static_cast<tsr::SPRM*>(sprm.get())->Write(&stream)) __builtin_trap();
    }
    return takeFuzzBytes(stream);
}

void roundTripFuzzGroup(const std::vector<uint8_t>& input) {
    tsr::Ref<tsr::MutableArray> first = readFuzzGroup(input);
    if (!first) return;
    const std::vector<uint8_t> written = writeFuzzGroup(first.get());
    tsr::Ref<tsr::MutableArray> second = readFuzzGroup(written);
    if (!second || !tsr::MatchSPRMLists(first.get(), second.get())) __builtin_trap();
    if (writeFuzzGroup(second.get()) != written) __builtin_trap();
}

std::vector<uint8_t> writeFuzzUPX(const tsr::UPX* upx, int kind) {
    tsr::MemoryOutputStream stream;
    if (!upx->Write(&stream, kind)) __builtin_trap();
    std::vector<uint8_t> bytes = takeFuzzBytes(stream);
    if (bytes.size() != upx->GetSize(kind)) __builtin_trap();
    return bytes;
}

void roundTripFuzzUPX(const std::vector<uint8_t>& input, int kind) {
    tsr::MemoryInputStream stream(input.data(), uint32_t(input.size()));
    tsr::Ref<tsr::UPX> first = tsr::make<tsr::UPX>();
    if (!first->Read(&stream, kind)) return;
    // Modifiers past 16 bits of bytes cannot be written back under one count.
    uint32_t length = 0;
    for (const tsr::Ref<tsr::Object>& sprm : first->m_sprms->objects())
        length += static_cast<tsr::SPRM*>(sprm.get())->GetLength();
    if (length > 0xFFFFu - 4) return;
    const std::vector<uint8_t> written = writeFuzzUPX(first.get(), kind);
    tsr::MemoryInputStream again(written.data(), uint32_t(written.size()));
    tsr::Ref<tsr::UPX> second = tsr::make<tsr::UPX>();
    if (!second->Read(&again, kind) || again.GetOffset() != written.size()) __builtin_trap();
    if (!first->Match(second.get()) || writeFuzzUPX(second.get(), kind) != written) __builtin_trap();
}

std::vector<uint8_t> writeFuzzPlc(tsr::PLC* plc) {
    tsr::MemoryOutputStream stream;
    if (!plc->Write(&stream)) __builtin_trap();
    return takeFuzzBytes(stream);
}

// A plex made by makePlex: what reads is written, read again to as many elements and written
// again to the same bytes. Fields a plex does not keep come back as 0, so the first writing may
// differ from the input.
void roundTripFuzzPlcOf(const std::vector<uint8_t>& input, const std::function<tsr::Ref<tsr::PLC>()>& makePlex) {
    tsr::MemoryInputStream stream(input.data(), uint32_t(input.size()));
    tsr::Ref<tsr::PLC> first = makePlex();
    if (!first->Read(&stream, uint32_t(input.size()))) return;
    const std::vector<uint8_t> written = writeFuzzPlc(first.get());
    if (first->GetElementCount() == 0) {
        if (!written.empty()) __builtin_trap();
        return;
    }
    if (written.size() != first->GetLength()) __builtin_trap();
    tsr::MemoryInputStream again(written.data(), uint32_t(written.size()));
    tsr::Ref<tsr::PLC> second = makePlex();
    if (!second->Read(&again, uint32_t(written.size())) || second->m_uiElements != first->m_uiElements)
        __builtin_trap();
    if (writeFuzzPlc(second.get()) != written) __builtin_trap();
}

void roundTripFuzzPlc(const std::vector<uint8_t>& input, uint32_t elementLength) {
    roundTripFuzzPlcOf(input, [&] { return tsr::make<FuzzPlcOfBytes>(elementLength); });
}

std::vector<uint8_t> writeFuzzFib(tsr::DOCDocument* document) {
    tsr::MemoryOutputStream stream;
    if (!tsr::DocHelper::WriteFIB(document, &stream)) __builtin_trap();
    std::vector<uint8_t> bytes = takeFuzzBytes(stream);
    if (bytes.size() % 512 != 0) __builtin_trap();
    return bytes;
}

// A FIB that reads is written in the form of its version, and that form reads again to the same.
void roundTripFuzzFib(const std::vector<uint8_t>& input) {
    tsr::MemoryInputStream stream(input.data(), uint32_t(input.size()));
    tsr::Ref<tsr::DOCDocument> first = tsr::make<tsr::DOCDocument>();
    if (!tsr::DocHelper::ReadFIB(&stream, nullptr, nullptr, first.get(), nullptr, nullptr)) return;
    const std::vector<uint8_t> written = writeFuzzFib(first.get());
    tsr::MemoryInputStream again(written.data(), uint32_t(written.size()));
    tsr::Ref<tsr::DOCDocument> second = tsr::make<tsr::DOCDocument>();
    if (!tsr::DocHelper::ReadFIB(&again, nullptr, nullptr, second.get(), nullptr, nullptr)) __builtin_trap();
    if (second->m_pFIB->GetnFib() != first->m_pFIB->GetnFib()) __builtin_trap();
    if (writeFuzzFib(second.get()) != written) __builtin_trap();
}

// Every kind of string table, chosen by a byte.
tsr::Ref<tsr::STTB> makeFuzzSttb(uint8_t kind) {
    switch ((kind >> 1) % 8) {
        case 0: return tsr::make<tsr::GenericSTTB>((kind & 1) != 0);
        case 1: return tsr::make<tsr::SttbfBkmk>();
        case 2: return tsr::make<tsr::SttbfAtnBkmk>();
        case 3: return tsr::make<tsr::SttbRgtplc>();
        case 4: return tsr::make<tsr::STTB_Message>();
        case 5: return tsr::make<tsr::STTB_AuthorAttrib>();
        case 6: return tsr::make<tsr::STTB_MessageAttrib>();
        default: return tsr::make<tsr::STTB_FontTable>();
    }
}

void roundTripFuzzSttb(const std::vector<uint8_t>& input, uint8_t kind) {
    tsr::MemoryInputStream stream(input.data(), uint32_t(input.size()));
    tsr::Ref<tsr::STTB> first = makeFuzzSttb(kind);
    first->m_b4ByteCDataSize = (kind & 1) != 0;
    if (!first->Read(&stream)) return;
    // Strings that the file counted in one byte can be too long to count again once their
    // terminator is added: that table is refused, not written wrong.
    tsr::MemoryOutputStream out;
    if (!first->Write(&out)) return;
    const std::vector<uint8_t> written = takeFuzzBytes(out);
    tsr::MemoryInputStream again(written.data(), uint32_t(written.size()));
    tsr::Ref<tsr::STTB> second = makeFuzzSttb(kind);
    second->m_b4ByteCDataSize = first->m_b4ByteCDataSize;
    if (!second->Read(&again) || again.GetOffset() != written.size()) __builtin_trap();
    if (second->GetEntryCount() != first->GetEntryCount()) __builtin_trap();
    tsr::MemoryOutputStream out2;
    if (!second->Write(&out2) || takeFuzzBytes(out2) != written) __builtin_trap();
}

void roundTripFuzzXst(const std::vector<uint8_t>& input) {
    tsr::MemoryInputStream stream(input.data(), uint32_t(input.size()));
    tsr::Xst xst;
    if (!xst.Read(&stream)) return;
    tsr::MemoryOutputStream out;
    if (!xst.Write(&out)) __builtin_trap();
    const std::vector<uint8_t> written = takeFuzzBytes(out);
    if (written != std::vector<uint8_t>(input.begin(), input.begin() + stream.GetOffset())) __builtin_trap();
}

// Bits the piece table does not keep come back as 0, so the first writing may differ from the
// input; from there on it is stable.
void roundTripFuzzClx(const std::vector<uint8_t>& input) {
    tsr::MemoryInputStream stream(input.data(), uint32_t(input.size()));
    tsr::CLX first;
    if (!first.Read(&stream)) return;
    // A group whose last modifier overran a 16-bit count cannot be counted again.
    tsr::MemoryOutputStream out;
    if (!first.Write(&out)) return;
    const std::vector<uint8_t> written = takeFuzzBytes(out);
    tsr::MemoryInputStream again(written.data(), uint32_t(written.size()));
    tsr::CLX second;
    if (!second.Read(&again) || again.GetOffset() != written.size()) __builtin_trap();
    if (second.m_pPRCs->count() != first.m_pPRCs->count()) __builtin_trap();
    if (second.m_pPCDT->m_pPlcPcd->GetElementCount() != first.m_pPCDT->m_pPlcPcd->GetElementCount()) __builtin_trap();
    tsr::MemoryOutputStream out2;
    if (!second.Write(&out2) || takeFuzzBytes(out2) != written) __builtin_trap();
}

void roundTripFuzzLpxCharBuffer(const std::vector<uint8_t>& input) {
    tsr::MemoryInputStream stream(input.data(), uint32_t(input.size()));
    tsr::LPXCharBuffer9 first;
    if (!first.Read(&stream)) return;
    if (first.cch > 9) __builtin_trap();
    tsr::MemoryOutputStream out;
    if (!first.Write(&out)) __builtin_trap();
    const std::vector<uint8_t> written = takeFuzzBytes(out);
    if (written.size() != tsr::LPXCharBuffer9::GetLength()) __builtin_trap();
    tsr::MemoryInputStream again(written.data(), uint32_t(written.size()));
    tsr::LPXCharBuffer9 second;
    if (!second.Read(&again) || second.cch != first.cch) __builtin_trap();
    tsr::MemoryOutputStream out2;
    if (!second.Write(&out2) || takeFuzzBytes(out2) != written) __builtin_trap();
}

tsr::Ref<tsr::FKP> makeFuzzPage(bool paragraph) {
    if (paragraph) return tsr::make<tsr::PAPX_FKP>(0, 0);
    return tsr::make<tsr::CHPX_FKP>(0, 0);
}

// Whether every run of the page has a size its body can state: a character run's count is one
// byte, a paragraph run's page-form size stays under 512.
bool fuzzPageRunsEncodable(tsr::FKP* page, bool paragraph) {
    for (const tsr::Ref<tsr::Object>& entry : page->m_pPXs->objects()) {
        tsr::PX* run = static_cast<tsr::PX*>(entry.get());
        if (paragraph ? static_cast<tsr::PAPX*>(run)->GetLength(false) >= 512 : run->GetSPRMsLength() > 255)
            return false;
    }
    return true;
}

std::vector<uint8_t> writeFuzzPage(tsr::FKP* page) {
    tsr::MemoryOutputStream stream;
    if (!page->Write(&stream)) __builtin_trap();
    std::vector<uint8_t> bytes = takeFuzzBytes(stream);
    if (bytes.size() != tsr::FKP::kPageSize) __builtin_trap();
    return bytes;
}

void roundTripFuzzPage(const std::vector<uint8_t>& input, bool paragraph) {
    if (input.size() < tsr::FKP::kPageSize) return;
    tsr::Ref<tsr::Data> data =
        tsr::Data::create(input.data() + tsr::FKP::kPageSize, input.size() - tsr::FKP::kPageSize);
    tsr::MemoryInputStream stream(input.data(), tsr::FKP::kPageSize);
    tsr::Ref<tsr::FKP> first = makeFuzzPage(paragraph);
    if (!first->Read(&stream, data.get()) || first->m_pPXs->count() == 0) return;
    // Runs moved out to the Data stream can be too large to come back into one page.
    if (first->GetRequiredSpace() > tsr::FKP::kPageSize || !fuzzPageRunsEncodable(first.get(), paragraph)) return;
    const std::vector<uint8_t> written = writeFuzzPage(first.get());
    tsr::MemoryInputStream again(written.data(), uint32_t(written.size()));
    tsr::Ref<tsr::FKP> second = makeFuzzPage(paragraph);
    if (!second->Read(&again, nullptr) || !second->Match(first.get())) __builtin_trap();
    if (writeFuzzPage(second.get()) != written) __builtin_trap();
}

// Folding keeps at most one form of each paired property, and every operand it kept writes back
// into exactly its length.
void foldFuzzGroup(const std::vector<uint8_t>& input) {
    tsr::Ref<tsr::MutableArray> sprms = readFuzzGroup(input);
    if (!sprms) return;
    tsr::Ref<tsr::PAP> pap = tsr::make<tsr::PAP>();
    pap->AdjustWithSPRMs(sprms.get());
    if ((pap->m_pBrcTop && pap->m_pBrcTop80) || (pap->m_pBrcLeft && pap->m_pBrcLeft80) ||
        (pap->m_pBrcBottom && pap->m_pBrcBottom80) || (pap->m_pBrcRight && pap->m_pBrcRight80) ||
        (pap->m_pParagraphShd && pap->m_pParagraphShd80))
        __builtin_trap();
    if (pap->m_pDefTableShd80Operand &&
        (pap->m_pDefTableShdOperand1 || pap->m_pDefTableShdOperand2 || pap->m_pDefTableShdOperand3))
        __builtin_trap();
    if (pap->m_bDepthSet == 0 && pap->m_itap != 0 && pap->m_itap != 1) __builtin_trap();
    if (const tsr::TDefTableOperand* cells = pap->m_pTap->m_pTDefTableOperand.get()) {
        std::vector<uint8_t> bytes(cells->GetLength());
        if (!cells->Write(bytes.data())) __builtin_trap();
        tsr::Ref<tsr::TDefTableOperand> again = tsr::make<tsr::TDefTableOperand>();
        if (!again->Read(bytes.data(), uint32_t(bytes.size())) || again->m_pXASs != cells->m_pXASs) __builtin_trap();
    }
    if (const tsr::PChgTabsPapxOperand* tabs = pap->m_pPChgTabsPapxOperand.get()) {
        std::vector<uint8_t> bytes(tabs->GetLength());
        tabs->Write(bytes.data());
        tsr::Ref<tsr::PChgTabsPapxOperand> again = tsr::make<tsr::PChgTabsPapxOperand>();
        if (!again->Read(bytes.data(), uint32_t(bytes.size()))) __builtin_trap();
    }
}

// Reads the operand of one kind with its size, writes it into its length, reads that back and
// writes it again: both writings must agree.
template <class Operand>
void roundTripFuzzOperand(const std::vector<uint8_t>& input) {
    tsr::Ref<Operand> first = tsr::make<Operand>();
    if (!first->Read(input.data(), uint32_t(input.size()))) return;
    std::vector<uint8_t> written(first->GetLength());
    if (!first->Write(written.data())) __builtin_trap();
    tsr::Ref<Operand> second = tsr::make<Operand>();
    if (!second->Read(written.data(), uint32_t(written.size()))) __builtin_trap();
    std::vector<uint8_t> again(second->GetLength());
    if (!second->Write(again.data()) || again != written) __builtin_trap();
}

// The fixed-size structures read at an offset: a read that fits ends its length further on.
template <class Structure>
void roundTripFuzzStructure(const std::vector<uint8_t>& input) {
    tsr::Ref<Structure> first = tsr::make<Structure>();
    const uint32_t offset = input.empty() ? 0 : input[0] % 4;
    const uint32_t end = first->Read(input.data(), uint32_t(input.size()), offset);
    if (end == tsr::kOperandReadRefused) {
        if (tsr::OperandBytesFit(uint32_t(input.size()), offset, Structure::GetLength())) __builtin_trap();
        return;
    }
    if (end != offset + Structure::GetLength()) __builtin_trap();
    std::vector<uint8_t> written(Structure::GetLength());
    first->Write(written.data(), 0);
    tsr::Ref<Structure> second = tsr::make<Structure>();
    second->Read(written.data(), uint32_t(written.size()), 0);
    std::vector<uint8_t> again(Structure::GetLength());
    second->Write(again.data(), 0);
    if (again != written) __builtin_trap();
}

// Operands whose length is a class constant, given to the generic round trip.
template <class Operand, uint16_t Length>
class FuzzFixedOperand : public Operand {
public:
    uint16_t GetLength() const { return Length; }
};

void roundTripFuzzOperandKind(const std::vector<uint8_t>& input, uint8_t kind) {
    switch (kind % 12) {
        case 0: return roundTripFuzzOperand<tsr::TDefTableOperand>(input);
        case 1: return roundTripFuzzOperand<tsr::PChgTabsPapxOperand>(input);
        case 2: return roundTripFuzzOperand<tsr::DefTableShdOperand>(input);
        case 3: return roundTripFuzzOperand<tsr::DefTableShd80Operand>(input);
        case 4: return roundTripFuzzOperand<FuzzFixedOperand<tsr::BrcOperand, 8>>(input);
        case 5: return roundTripFuzzOperand<FuzzFixedOperand<tsr::SHDOperand, 10>>(input);
        case 6: return roundTripFuzzOperand<FuzzFixedOperand<tsr::TLP, 4>>(input);
        case 7: return roundTripFuzzStructure<tsr::Brc80MayBeNil>(input);
        case 8: return roundTripFuzzStructure<tsr::Shd>(input);
        case 9: return roundTripFuzzStructure<tsr::TC80>(input);
        case 10: return roundTripFuzzStructure<tsr::TCGRF>(input);
        default: return roundTripFuzzStructure<tsr::Shd80>(input);
    }
}


// A record read with a byte count from the rest: written, read again with the count written, and
// written again to the same bytes.
template <class Record, class Write>
void roundTripFuzzCounted(const std::vector<uint8_t>& input, Write write) {
    tsr::MemoryInputStream stream(input.data(), uint32_t(input.size()));
    tsr::Ref<Record> first = tsr::make<Record>();
    if (!first->Read(&stream, uint32_t(input.size()))) return;
    tsr::MemoryOutputStream out;
    if (!write(first.get(), &out)) return;
    const std::vector<uint8_t> written = takeFuzzBytes(out);
    tsr::MemoryInputStream again(written.data(), uint32_t(written.size()));
    tsr::Ref<Record> second = tsr::make<Record>();
    if (!second->Read(&again, uint32_t(written.size())) || again.GetOffset() != written.size()) __builtin_trap();
    tsr::MemoryOutputStream out2;
    if (!write(second.get(), &out2) || takeFuzzBytes(out2) != written) __builtin_trap();
}

void roundTripFuzzDop(const std::vector<uint8_t>& input) {
    // A stored length of 0 means no record: nothing to compare with what a new one writes.
    if (input.empty()) return;
    tsr::MemoryInputStream stream(input.data(), uint32_t(input.size()));
    tsr::DOP first;
    if (!first.Read(&stream, uint32_t(input.size()))) return;
    tsr::MemoryOutputStream out;
    if (!first.Write(&out)) __builtin_trap();
    const std::vector<uint8_t> written = takeFuzzBytes(out);
    // The version read is the version written: 600 bytes come back as a 594-byte Dop2002.
    if (written.size() > input.size() || written.size() < tsr::DOP::kDop97Length) __builtin_trap();
    tsr::MemoryInputStream again(written.data(), uint32_t(written.size()));
    tsr::DOP second;
    if (!second.Read(&again, uint32_t(written.size())) || !second.Match(first)) __builtin_trap();
    tsr::MemoryOutputStream out2;
    if (!second.Write(&out2) || takeFuzzBytes(out2) != written) __builtin_trap();
}

tsr::Ref<tsr::PLC> makeFuzzTypedPlc(uint8_t kind) {
    switch (kind % 12) {
        case 0: return tsr::make<tsr::PLC_FLD>();
        case 1: return tsr::make<tsr::Plcfbkf>();
        case 2: return tsr::make<tsr::Plcfbkl>();
        case 3: return tsr::make<tsr::PlcfandRef>();
        case 4: return tsr::make<tsr::PlcftxbxTxt>();
        case 5: return tsr::make<tsr::PlcfHdrtxbxTxt>();
        case 6: return tsr::make<tsr::PlcfTxbxBkd>();
        case 7: return tsr::make<tsr::PlcfTxbxHdrBkd>();
        case 8: return tsr::make<tsr::PLC_SPL>();
        case 9: return tsr::make<tsr::PLC_GRM>();
        case 10: return tsr::make<tsr::Plcffactoid>();
        default: return tsr::make<tsr::PlcfSpa>();
    }
}

void roundTripFuzzTypedPlc(const std::vector<uint8_t>& input, uint8_t kind) {
    roundTripFuzzPlcOf(input, [kind] { return makeFuzzTypedPlc(kind); });
}

void roundTripFuzzSelsf(const std::vector<uint8_t>& input) {
    tsr::MemoryInputStream stream(input.data(), uint32_t(input.size()));
    tsr::Selsf first;
    if (!first.Read(&stream)) return;
    tsr::MemoryOutputStream out;
    if (!first.Write(&out)) __builtin_trap();
    const std::vector<uint8_t> written = takeFuzzBytes(out);
    if (written.size() != tsr::Selsf::GetLength()) __builtin_trap();
    tsr::MemoryInputStream again(written.data(), uint32_t(written.size()));
    tsr::Selsf second;
    second.Read(&again);
    tsr::MemoryOutputStream out2;
    if (!second.Write(&out2) || takeFuzzBytes(out2) != written) __builtin_trap();
}

void roundTripFuzzKept(const std::vector<uint8_t>& input, uint8_t reader) {
    switch (reader) {
        case 17:
            return roundTripFuzzCounted<tsr::RmdThreading>(
                input, [](tsr::RmdThreading* r, tsr::BaseBinaryOutputStream* s) { return r->Write(s); });
        case 18:
            return roundTripFuzzCounted<tsr::AtrdExtra>(
                input, [](tsr::AtrdExtra* r, tsr::BaseBinaryOutputStream* s) { return r->Write(s); });
        case 19:
            return roundTripFuzzCounted<tsr::Tcg>(
                input, [](tsr::Tcg* r, tsr::BaseBinaryOutputStream* s) { return r->Write(s); });
        case 20: return roundTripFuzzSelsf(input);
        default:
            return roundTripFuzzCounted<tsr::DofrhList>(
                input, [](tsr::DofrhList* r, tsr::BaseBinaryOutputStream* s) { return r->Write(s); });
    }
}

// The list tables as a table stream: what reads writes (unless a level's modifiers passed what its
// one-byte counts can state), what was written reads again with the pairs the writer set, and
// writes the same bytes again.
std::vector<uint8_t> writeFuzzListTables(tsr::DOCDocument* document, bool* written) {
    tsr::MemoryOutputStream stream;
    *written = tsr::DocHelper::WriteListFormatInfo(document, &stream);
    return takeFuzzBytes(stream);
}

void roundTripFuzzListTables(const std::vector<uint8_t>& input, uint8_t pair) {
    tsr::Ref<tsr::DOCDocument> first = tsr::make<tsr::DOCDocument>();
    if (pair % 2 == 0) first->m_pFIB->lcbPlfLst = uint32_t(input.size());
    else first->m_pFIB->lcbPlfLfo = uint32_t(input.size());
    tsr::MemoryInputStream stream(input.data(), uint32_t(input.size()));
    if (!tsr::DocHelper::ReadListFormatInfo(&stream, first.get())) return;
    bool ok = false;
    const std::vector<uint8_t> written = writeFuzzListTables(first.get(), &ok);
    if (!ok) return;
    tsr::Ref<tsr::DOCDocument> second = tsr::make<tsr::DOCDocument>();
    const tsr::FIB* fib = first->m_pFIB.get();
    second->m_pFIB->fcPlfLst = fib->fcPlfLst;
    second->m_pFIB->lcbPlfLst = fib->lcbPlfLst;
    second->m_pFIB->fcPlfLfo = fib->fcPlfLfo;
    second->m_pFIB->lcbPlfLfo = fib->lcbPlfLfo;
    tsr::MemoryInputStream again(written.data(), uint32_t(written.size()));
    if (!tsr::DocHelper::ReadListFormatInfo(&again, second.get())) __builtin_trap();
    if (second->m_pPlfLst->rgLstf->count() != first->m_pPlfLst->rgLstf->count() ||
        second->m_pListInfo->rgLfo->count() != first->m_pListInfo->rgLfo->count())
        __builtin_trap();
    if (writeFuzzListTables(second.get(), &ok) != written || !ok) __builtin_trap();
}

// Readers 22 and 23: the style sheet, and the section table with its exceptions, each where a
// harness information block points: the style sheet over the whole input; the section table over
// the input's first n bytes (n its first 16-bit word, bounded by the rest) with the exceptions in
// the bytes after them. What reads and writes is read again to the same and written again to the
// same bytes; a write may refuse only what cannot be laid out (a size past its 16-bit field).
std::vector<uint8_t> writeFuzzStyleSheet(tsr::DOCDocument* document) {
    tsr::MemoryOutputStream stream;
    if (!tsr::DocHelper::WriteStyleSheet(document, &stream)) return {};
    return takeFuzzBytes(stream);
}

void roundTripFuzzStyleSheet(const std::vector<uint8_t>& input) {
    if (input.empty()) return;
    tsr::Ref<tsr::DOCDocument> first = tsr::make<tsr::DOCDocument>();
    first->m_pFIB->lcbStshf = uint32_t(input.size());
    tsr::MemoryInputStream stream(input.data(), uint32_t(input.size()));
    if (!tsr::DocHelper::ReadStyleSheet(&stream, first.get())) return;
    const std::vector<uint8_t> written = writeFuzzStyleSheet(first.get());
    if (written.empty()) return;
    tsr::Ref<tsr::DOCDocument> second = tsr::make<tsr::DOCDocument>();
    second->m_pFIB->lcbStshf = uint32_t(written.size());
    tsr::MemoryInputStream again(written.data(), uint32_t(written.size()));
    if (!tsr::DocHelper::ReadStyleSheet(&again, second.get())) __builtin_trap();
    if (!second->m_pSTSHI->Match(first->m_pSTSHI.get())) __builtin_trap();
    if (second->m_pSTDs->count() != first->m_pSTDs->count()) __builtin_trap();
    for (uint32_t i = 0; i < first->m_pSTDs->count(); ++i) {
        const auto* a = dynamic_cast<const tsr::DOC_STD*>(first->m_pSTDs->objectAtIndex(i));
        const auto* b = dynamic_cast<const tsr::DOC_STD*>(second->m_pSTDs->objectAtIndex(i));
        if ((a == nullptr) != (b == nullptr) || (a && !a->Match(b))) __builtin_trap();
    }
    if (writeFuzzStyleSheet(second.get()) != written) __builtin_trap();
}

struct FuzzSectionStreams {
    std::vector<uint8_t> table;
    std::vector<uint8_t> word;
};

// Empty streams when a write refuses.
FuzzSectionStreams writeFuzzSections(tsr::DOCDocument* document) {
    tsr::MemoryOutputStream table;
    tsr::MemoryOutputStream word;
    if (!tsr::DocHelper::WriteSectionTable(document, &table) ||
        !tsr::DocHelper::WriteSectionInfo(document, &word, &table))
        return {};
    return {takeFuzzBytes(table), takeFuzzBytes(word)};
}

bool readFuzzSections(const FuzzSectionStreams& streams, tsr::DOCDocument* document) {
    tsr::MemoryInputStream table(streams.table.data(), uint32_t(streams.table.size()));
    tsr::MemoryInputStream word(streams.word.data(), uint32_t(streams.word.size()));
    if (!tsr::DocHelper::ReadSectionTable(&table, document)) __builtin_trap();
    return tsr::DocHelper::ReadSectionInfo(&word, document);
}

void roundTripFuzzSections(const std::vector<uint8_t>& input) {
    if (input.size() < 2) return;
    const size_t tableLength = std::min<size_t>(input[0] | (input[1] << 8), input.size() - 2);
    const FuzzSectionStreams source{std::vector<uint8_t>(input.begin() + 2, input.begin() + 2 + tableLength),
                                    std::vector<uint8_t>(input.begin() + 2 + tableLength, input.end())};
    tsr::Ref<tsr::DOCDocument> first = tsr::make<tsr::DOCDocument>();
    first->m_pFIB->lcbPlcfsed = uint32_t(tableLength);
    if (!readFuzzSections(source, first.get())) return;
    const FuzzSectionStreams written = writeFuzzSections(first.get());
    if (written.table.empty() && first->m_pSections->count() != 0) return;
    tsr::Ref<tsr::DOCDocument> second = tsr::make<tsr::DOCDocument>();
    second->m_pFIB->fcPlcfsed = first->m_pFIB->fcPlcfsed;
    second->m_pFIB->lcbPlcfsed = first->m_pFIB->lcbPlcfsed;
    if (!readFuzzSections(written, second.get())) __builtin_trap();
    const uint32_t count = first->m_pSections->count();
    if (second->m_pSections->count() != count) __builtin_trap();
    for (uint32_t i = 0; i < count; ++i) {
        const auto* a = static_cast<const tsr::SEPX*>(first->m_pSections->objectAtIndex(i));
        const auto* b = static_cast<const tsr::SEPX*>(second->m_pSections->objectAtIndex(i));
        if (a->m_cpMin_ != b->m_cpMin_ || a->m_cpMax_ != b->m_cpMax_ ||
            !tsr::MatchSPRMLists(a->m_pPRLs.get(), b->m_pPRLs.get()))
            __builtin_trap();
    }
    const FuzzSectionStreams rewritten = writeFuzzSections(second.get());
    if (rewritten.table != written.table || rewritten.word != written.word) __builtin_trap();
}

// Two bytes give the table stream's length; its bytes are the drawing content, the rest the
// WordDocument stream. Whatever the bytes, reading answers true; content read whole writes back
// to bytes that read again to the same bytes.
void roundTripFuzzDggInfo(const std::vector<uint8_t>& input) {
    if (input.size() < 2) return;
    const size_t tableLength = std::min<size_t>(input[0] | (input[1] << 8), input.size() - 2);
    const std::vector<uint8_t> table(input.begin() + 2, input.begin() + 2 + tableLength);
    const std::vector<uint8_t> word(input.begin() + 2 + tableLength, input.end());
    tsr::MemoryInputStream tableStream(table.data(), uint32_t(table.size()));
    tsr::MemoryInputStream wordStream(word.data(), uint32_t(word.size()));
    tsr::Ref<tsr::DOCDocument> document = tsr::make<tsr::DOCDocument>();
    document->m_pFIB->lcbDggInfo = uint32_t(tableLength);
    auto info = tsr::make<tsr::DocumentInfo_>();
    if (!tsr::DocHelper::ReadDggInfo(&wordStream, &tableStream, document.get(), info.get())) __builtin_trap();
    tsr::MemoryOutputStream out;
    const bool written = tsr::DocHelper::WriteDggInfo(document.get(), &out);
    if (written == bool(document->m_psDrawingsReadInPart_)) __builtin_trap();
    if (!written || !document->m_pOAContent) return;
    const std::vector<uint8_t> first = takeFuzzBytes(out);
    if (first.size() != document->m_pFIB->lcbDggInfo) __builtin_trap();
    tsr::MemoryInputStream again(first.data(), uint32_t(first.size()));
    auto second = tsr::make<tsr::OfficeArtContent>();
    if (!second->Read(&again, uint32_t(first.size()), nullptr)) __builtin_trap();
    tsr::MemoryOutputStream out2;
    if (!second->Write(&out2) || takeFuzzBytes(out2) != first) __builtin_trap();
}

// A record that reads writes back to bytes that read again to the same bytes.
template <class Record>
void roundTripFuzzDataRecord(const std::vector<uint8_t>& input) {
    tsr::MemoryInputStream stream(input.data(), uint32_t(input.size()));
    auto first = tsr::make<Record>();
    if (!first->Read(&stream)) return;
    tsr::MemoryOutputStream out;
    // An inline picture whose skipped picture record left an empty entry is not written.
    if (!first->Write(&out)) return;
    const std::vector<uint8_t> written = takeFuzzBytes(out);
    if (written.size() != first->GetLength()) __builtin_trap();
    tsr::MemoryInputStream again(written.data(), uint32_t(written.size()));
    auto second = tsr::make<Record>();
    if (!second->Read(&again)) __builtin_trap();
    tsr::MemoryOutputStream out2;
    if (!second->Write(&out2) || takeFuzzBytes(out2) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const uint8_t reader = data[0] % 28;
    try {
        if (reader >= 25) {
            const std::vector<uint8_t> input(data + 1, data + size);
            if (reader == 25) roundTripFuzzDggInfo(input);
            else if (reader == 26) roundTripFuzzDataRecord<tsr::PICFAndOfficeArtData>(input);
            else roundTripFuzzDataRecord<tsr::NilPICFAndBinData>(input);
            return 0;
        }
        if (reader == 22 || reader == 23) {
            const std::vector<uint8_t> input(data + 1, data + size);
            reader == 22 ? roundTripFuzzStyleSheet(input) : roundTripFuzzSections(input);
            return 0;
        }
        if (reader == 24) {
            if (size < 2) return 0;
            roundTripFuzzListTables(std::vector<uint8_t>(data + 2, data + size), data[1]);
            return 0;
        }
        if (reader == 15) {
            roundTripFuzzDop(std::vector<uint8_t>(data + 1, data + size));
            return 0;
        }
        if (reader == 16) {
            if (size < 2) return 0;
            roundTripFuzzTypedPlc(std::vector<uint8_t>(data + 2, data + size), data[1]);
            return 0;
        }
        if (reader >= 17) {
            roundTripFuzzKept(std::vector<uint8_t>(data + 1, data + size), reader);
            return 0;
        }
        if (reader == 13) {
            foldFuzzGroup(std::vector<uint8_t>(data + 1, data + size));
        } else if (reader == 14) {
            if (size < 2) return 0;
            roundTripFuzzOperandKind(std::vector<uint8_t>(data + 2, data + size), data[1]);
        } else if (reader == 5) {
            roundTripFuzzFib(std::vector<uint8_t>(data + 1, data + size));
        } else if (reader == 8) {
            if (size < 2) return 0;
            roundTripFuzzSttb(std::vector<uint8_t>(data + 2, data + size), data[1]);
        } else if (reader == 9) {
            roundTripFuzzSttb(std::vector<uint8_t>(data + 1, data + size), 14);
        } else if (reader == 10) {
            roundTripFuzzXst(std::vector<uint8_t>(data + 1, data + size));
        } else if (reader == 6) {
            roundTripFuzzClx(std::vector<uint8_t>(data + 1, data + size));
        } else if (reader == 7) {
            roundTripFuzzLpxCharBuffer(std::vector<uint8_t>(data + 1, data + size));
        } else if (reader == 11 || reader == 12) {
            roundTripFuzzPage(std::vector<uint8_t>(data + 1, data + size), reader == 12);
        } else if (reader == 4) {
            if (size < 2) return 0;
            roundTripFuzzPlc(std::vector<uint8_t>(data + 2, data + size), data[1]);
        } else if (reader == 0) {
            roundTripFuzzGroup(std::vector<uint8_t>(data + 1, data + size));
        } else {
            roundTripFuzzUPX(std::vector<uint8_t>(data + 1, data + size), reader);
        }
    } catch (const tsr::Exception&) {
        // A stream that ends inside a record raises "Read Error": a refused input, not a fault.
    }
    return 0;
}
