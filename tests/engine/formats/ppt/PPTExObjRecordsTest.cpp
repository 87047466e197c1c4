// The external object list with its entries, and the stored bytes of OLE objects, controls and the
// VBA project, built byte by byte.
#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/ppt/records/PPTExObjRecords.h"
#include "engine/formats/ppt/records/PPTStorageRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE16;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTStringAtomBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// The body is eight bytes: a 32-bit id, 16 bits of flags and 16 unused bits. Leaving out the last
// argument gives the zero-filled form a writer is expected to produce, so one helper builds both
// dirty input and clean expected output.
std::vector<uint8_t> exMediaBytes(uint32_t id, uint16_t flags, uint16_t unused = 0) {
    std::vector<uint8_t> body;
    AppendLE32(body, id);
    AppendLE16(body, flags);
    AppendLE16(body, unused);
    return PPTRecordBytes(0, 0, 0x1004, body);
}

// Builds any atom whose body is one 32-bit word. The tests use it for the list's seed, for
// hyperlink ids and references, and for hyperlink flags, which differ only in record type.
std::vector<uint8_t> exWordAtomBytes(uint16_t type, uint32_t value) {
    std::vector<uint8_t> body;
    AppendLE32(body, value);
    return PPTRecordBytes(0, 0, type, body);
}

// The seed atom, with value 5, comes before the entries, so an empty argument still gives a valid
// list.
std::vector<uint8_t> exListBytes(const std::vector<uint8_t>& entries) {
    return PPTRecordBytes(0xF, 0, 0x0409, ConcatBytes({exWordAtomBytes(0x040A, 5), entries}));
}

// The two strings share a record type and are told apart by instance, 0 and then 1. No location
// string is written, which is why a reader must leave locationAtom null.
std::vector<uint8_t> exHyperlinkBytes(int32_t id) {
    return PPTRecordBytes(0xF, 0, 0x0FD7,
                          ConcatBytes({exWordAtomBytes(0x0FD3, uint32_t(id)), PPTStringAtomBytes(0, u"Site"),
                                       PPTStringAtomBytes(1, u"http://a")}));
}

// Six 32-bit words make the body. Only the fifth, persistIdRef, and the sixth vary, so a test can
// put garbage in the sixth and see whether it survives. The header carries version 1, where the
// other atoms here carry 0.
std::vector<uint8_t> exOleObjBytes(uint32_t persistIdRef, uint32_t last) {
    std::vector<uint8_t> body;
    for (uint32_t word : {1u, 0u, 7u, 3u, persistIdRef, last}) AppendLE32(body, word);
    return PPTRecordBytes(1, 0, 0x0FC3, body);
}

}  // namespace

TEST(PPTExObjRecords, ListReadsItsEntriesAndKeepsUnknownOnesAsBytes) {
    const std::vector<uint8_t> unknown = PPTRecordBytes(0xF, 0, 0x1008, {1, 2, 3, 4, 5});
    // The first atom holds four zero bytes and then the flag bytes 1, 0, 1, 0, read below as
    // fCantLockServer 1, fNoSizeToServer 0 and fIsTable 1. The only string has instance 2 and must
    // not be taken for the menu name. In the metafile, 100 is xExt and the byte after the three
    // 16-bit fields, 0xAB, is its data.
    const std::vector<uint8_t> embed = PPTRecordBytes(
        0xF, 0, 0x0FCC,
        ConcatBytes({PPTRecordBytes(0, 0, 0x0FCD, {0, 0, 0, 0, 1, 0, 1, 0}), exOleObjBytes(9, 0),
                     PPTStringAtomBytes(2, u"Equation"), PPTRecordBytes(0, 0, 0x0FC1, {8, 0, 100, 0, 50, 0, 0xAB})}));
    struct Case {
        const char* what;
        std::vector<uint8_t> entries;
        size_t count;
    };
    const Case cases[] = {
        {"the atom alone", {}, 0},
        {"hyperlinks, an unknown entry and an embedded object",
         ConcatBytes({exHyperlinkBytes(1), unknown, exHyperlinkBytes(2), embed}), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = exListBytes(c.entries);
        auto list = make<ExObjListContainer>();
        ASSERT_TRUE(ReadPPTRecordFrom(list.get(), bytes));
        EXPECT_EQ(list->exObjListAtom->exObjIdSeed, 5);
        ASSERT_EQ(list->rgChildRec.size(), c.count);
        // The fixed indexes below follow the order of the second case: link 1, the unknown record,
        // link 2, the embedded object. The empty case has nothing to index.
        if (c.count) {
            auto* link = dynamic_cast<ExHyperlinkContainer*>(list->rgChildRec[2]->m_pContainedItem_.get());
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->exHyperlinkAtom->exHyperlinkId, 2);
            EXPECT_NE(link->targetAtom, nullptr);
            EXPECT_EQ(link->locationAtom, nullptr);
            // An entry of unrecognised type must keep its header as well as its body, or the list
            // could not be written back unchanged.
            auto* raw = dynamic_cast<PPTBlobRecordBase*>(list->rgChildRec[1]->m_pContainedItem_.get());
            ASSERT_NE(raw, nullptr);
            EXPECT_EQ(raw->rh_.recType, 0x1008);
            auto* object = dynamic_cast<ExOleEmbedContainer*>(list->rgChildRec[3]->m_pContainedItem_.get());
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->exOleObjAtom->persistIdRef, 9u);
            EXPECT_EQ(object->exOleEmbedAtom->fCantLockServer, 1);
            EXPECT_EQ(object->exOleEmbedAtom->fNoSizeToServer, 0);
            EXPECT_EQ(object->exOleEmbedAtom->fIsTable, 1);
            ASSERT_NE(object->metafile, nullptr);
            EXPECT_EQ(object->metafile->xExt, 100);
            EXPECT_EQ(object->metafile->data, (std::vector<uint8_t>{0xAB}));
            EXPECT_EQ(object->menuNameAtom, nullptr);
        }
        EXPECT_EQ(PPTWrittenBytes(list.get()), bytes);
        EXPECT_EQ(list->GetLength(), bytes.size());
    }
}

TEST(PPTExObjRecords, ListAndMetafileStayInsideTheirBodies) {
    // The list's length ends inside its last entry: the entry is not read on into what follows.
    std::vector<uint8_t> list = exListBytes(ConcatBytes({exHyperlinkBytes(1), exHyperlinkBytes(2)}));
    // Byte 4 is the low byte of the little-endian length in the record header. The body is 132
    // bytes, a 12-byte seed atom and two 60-byte links, so this makes it 126 with no borrow from
    // the next byte. The second link then claims six bytes more than the list owns.
    list[4] = uint8_t(list[4] - 6);
    auto overrun = make<ExObjListContainer>();
    bool read = true;
    std::string reason = PPTReadErrorReason([&] {
        // A third link follows the list, so the bytes past its end do exist. Only a check against
        // the list's own length can stop the read, not the end of the input.
        read = ReadPPTRecordFrom(overrun.get(), ConcatBytes({list, exHyperlinkBytes(3)}));
    });
    // Either way of refusing passes, a false return or an error with a reason. If the read throws,
    // the flag keeps its initial true and the reason decides.
    EXPECT_TRUE(!read || !reason.empty());

    // A metafile of five bytes has no room for its three extents.
    auto metafile = make<MetafileBlob>();
    // Three 16-bit fields need six bytes. The return value is ignored, so this case must fail with
    // an error reason.
    reason = PPTReadErrorReason([&] {
        ReadPPTRecordFrom(metafile.get(), PPTRecordBytes(0, 0, 0x0FC1, {1, 2, 3, 4, 5}));
    });
    EXPECT_NE(reason, "");
}

TEST(PPTExObjRecords, MediaContainersTakeAPathOnlyWhenTheirBodyHoldsOne) {
    const std::vector<uint8_t> media = exMediaBytes(4, 1);
    // Five bytes hold two UTF-16 characters, "c:", and one left-over byte, 'x'.
    const std::vector<uint8_t> path = PPTRecordBytes(0, 0, 0x0FBA, {'c', 0, ':', 0, 'x'});
    struct Case {
        uint16_t type;
        std::vector<uint8_t> body;
        bool hasPath;
    };
    const Case cases[] = {
        {0x1005, media, false}, {0x1005, ConcatBytes({media, path}), true},
        {0x100D, media, false}, {0x100D, ConcatBytes({media, path}), true},
        {0x1010, media, false}, {0x1010, ConcatBytes({media, path}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each type appears twice, so the body size is what tells the two cases apart in a failure
        // message.
        SCOPED_TRACE(c.body.size());
        const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, c.type, c.body);
        Ref<PPTRecordBase> record;
        // A plain pointer into the container read below. It is used after the branch's own
        // reference is gone, so record has to hold the container until the end of the pass.
        const UncOrLocalPathAtom* taken = nullptr;
        bool ok = false;
        if (c.type == 0x1005) {
            auto video = make<ExVideoContainer>();
            ok = ReadPPTRecordFrom(video.get(), bytes);
            taken = video->videoFilePathAtom.get();
            record = video;
        } else if (c.type == 0x100D) {
            auto midi = make<ExMIDIAudioContainer>();
            ok = ReadPPTRecordFrom(midi.get(), bytes);
            taken = midi->audioFilePathAtom.get();
            record = midi;
        } else {
            auto wav = make<ExWAVAudioLinkContainer>();
            ok = ReadPPTRecordFrom(wav.get(), bytes);
            taken = wav->audioFilePathAtom.get();
            record = wav;
        }
        ASSERT_TRUE(ok);
        EXPECT_EQ(taken != nullptr, c.hasPath);
        // An odd path keeps its last byte after its characters.
        if (taken) {
            EXPECT_EQ(taken->path, u"c:");
        }
        EXPECT_EQ(PPTWrittenBytes(record.get()), bytes);
    }
}

// Unlike the round trips elsewhere, the output here must differ from the input. Flags of 0xFFFF
// come back as 7, the three low bits, and the unused bits come back as zero.
TEST(PPTExObjRecords, AtomsWriteOnlyTheirNamedFlagsAndZeroUnusedBytes) {
    auto media = make<ExMediaAtom>();
    ASSERT_TRUE(ReadPPTRecordFrom(media.get(), exMediaBytes(4, 0xFFFF, 0xFFFF)));
    EXPECT_EQ(PPTWrittenBytes(media.get()), exMediaBytes(4, 7));

    auto flags = make<ExHyperlinkFlagsAtom>();
    ASSERT_TRUE(ReadPPTRecordFrom(flags.get(), exWordAtomBytes(0x1018, 0xFFFFFFFF)));
    EXPECT_EQ(PPTWrittenBytes(flags.get()), exWordAtomBytes(0x1018, 7));

    auto object = make<ExOleObjAtom>();
    ASSERT_TRUE(ReadPPTRecordFrom(object.get(), exOleObjBytes(3, 0xDEADBEEF)));
    // The persist reference 3 survives while the sixth word, 0xDEADBEEF, is written as 0.
    EXPECT_EQ(PPTWrittenBytes(object.get()), exOleObjBytes(3, 0));
}

TEST(PPTExObjRecords, Hyperlink9TakesItsFlagsWithOrWithoutAScreenTip) {
    const std::vector<uint8_t> ref = exWordAtomBytes(0x0FD3, 2);
    const std::vector<uint8_t> flags = exWordAtomBytes(0x1018, 1);
    // The tip sits between the reference and the flags, so the reader has to decide from the
    // second child whether it is a tip or already the flags. Without a tip, the flags must not be
    // swallowed or lost.
    for (bool tip : {false, true}) {
        SCOPED_TRACE(tip);
        const std::vector<uint8_t> bytes = PPTRecordBytes(
            0xF, 0, 0x0FE4, tip ? ConcatBytes({ref, PPTStringAtomBytes(0, u"Tip"), flags}) : ConcatBytes({ref, flags}));
        auto link = make<ExHyperlink9Container>();
        ASSERT_TRUE(ReadPPTRecordFrom(link.get(), bytes));
        EXPECT_EQ(link->screenTipAtom != nullptr, tip);
        EXPECT_EQ(link->exHyperlinkRefAtom->exHyperlinkIdRef, 2u);
        EXPECT_TRUE(link->exHyperlinkFlagsAtom->fInsertHyperlinkDialog);
        EXPECT_EQ(PPTWrittenBytes(link.get()), bytes);
    }
}

TEST(PPTStorageRecords, StoragesChooseTheirAtomByInstanceAndKeepTheirBytes) {
    const std::vector<uint8_t> compressed = {0x00, 0x0E, 0, 0, 0x78, 0x9C, 1, 2};
    struct Case {
        const char* what;
        Ref<VariableTypePPTRecord> storage;
        uint16_t instance;
        std::vector<uint8_t> body;
        bool reads;
        bool isCompressed;
    };
    // Instance 0 means plain bytes and 1 compressed. Instance 2 separates the types: the OLE
    // storage refuses it, while the control and VBA storages take it as compressed. A compressed
    // body of exactly four bytes is valid, with a size and no data.
    const Case cases[] = {
        {"OLE, uncompressed, empty", make<ExOleObjStg>(), 0, {}, true, false},
        {"OLE, compressed", make<ExOleObjStg>(), 1, compressed, true, true},
        {"OLE, compressed, the size alone", make<ExOleObjStg>(), 1, {1, 2, 3, 4}, true, true},
        {"OLE, instance 2", make<ExOleObjStg>(), 2, compressed, false, false},
        {"control, instance 2", make<ExControlStg>(), 2, compressed, true, true},
        {"VBA, instance 2", make<VbaProjectStg>(), 2, compressed, true, true},
        {"VBA, uncompressed", make<VbaProjectStg>(), 0, {0xD0, 0xCF}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0, c.instance, 0x1011, c.body);
        // An instance that is not accepted is reported by a false return, and such a row has no
        // contained atom to examine.
        ASSERT_EQ(ReadPPTRecordFrom(c.storage.get(), bytes), c.reads);
        if (!c.reads) continue;
        MSOfficeRecordBase* atom = c.storage->m_pContainedItem_.get();
        // The storages have separate compressed atom types, so a match with any of them counts as
        // compressed.
        const bool isCompressed = dynamic_cast<ExOleObjStgCompressedAtom*>(atom) ||
                                  dynamic_cast<ExControlStgCompressedAtom*>(atom) ||
                                  dynamic_cast<VbaProjectStgCompressedAtom*>(atom);
        EXPECT_EQ(isCompressed, c.isCompressed);
        EXPECT_EQ(PPTWrittenBytes(c.storage.get()), bytes);
        EXPECT_EQ(c.storage->GetLength(), bytes.size());
    }
    auto ole = make<ExOleObjStg>();
    ASSERT_TRUE(ReadPPTRecordFrom(ole.get(), PPTRecordBytes(0, 1, 0x1011, compressed)));
    auto* atom = dynamic_cast<ExOleObjStgCompressedAtom*>(ole->m_pContainedItem_.get());
    ASSERT_NE(atom, nullptr);
    // The first four bytes, 00 0E 00 00, are the little-endian size 0x0E00, or 3584. The other
    // four stay as stored, since reading does not inflate them.
    EXPECT_EQ(atom->decompressedSize, 3584u);
    EXPECT_EQ(atom->oleStgCompressed.size(), 4u);
}

TEST(PPTStorageRecords, ACompressedStorageShorterThanItsSizeFailsBeforeAnyAllocation) {
    auto storage = make<VbaProjectStg>();
    // Instance 1 selects the compressed form, which needs four bytes for its size, but the body
    // has two. Taking 4 from 2 in unsigned arithmetic would wrap to a huge data length, so the
    // length must be checked first.
    EXPECT_NE(PPTReadErrorReason([&] { ReadPPTRecordFrom(storage.get(), PPTRecordBytes(0, 1, 0x1011, {1, 2})); }), "");
}
