#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Lists.h"
#include "engine/formats/doc/ListTables.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using tsr::testing::AppendLE16;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;

// sprmPDxaLeft 720 and sprmPDxaLeft1 -360; sprmCRgFtc0 1 and sprmCFBold.
const std::vector<uint8_t> kListLevelPapx = {0x5E, 0x84, 0xD0, 0x02, 0x60, 0x84, 0x98, 0xFE};
const std::vector<uint8_t> kListLevelChpx = {0x4F, 0x4A, 0x01, 0x00, 0x35, 0x08, 0x01};

std::vector<uint8_t> lstfListBytes(uint32_t lsid, uint8_t flags, uint8_t grfhic) {
    std::vector<uint8_t> bytes;
    AppendLE32(bytes, lsid);
    AppendLE32(bytes, 0x00001234);
    for (uint32_t level = 0; level < 9; ++level) AppendLE16(bytes, level == 0 ? 15 : 0x0FFF);
    bytes.push_back(flags);
    bytes.push_back(grfhic);
    return bytes;
}

struct ListLevelFields {
    uint32_t startAt = 1;
    uint8_t nfc = 0;
    uint8_t flags = 0;
    std::vector<uint8_t> papx;
    std::vector<uint8_t> chpx;
    std::u16string text;
    uint32_t spare = 0;
    uint8_t grfhic = 0;
};

std::vector<uint8_t> lvlListBytes(const ListLevelFields& level) {
    std::vector<uint8_t> bytes;
    AppendLE32(bytes, level.startAt);
    bytes.push_back(level.nfc);
    bytes.push_back(level.flags);
    for (uint8_t place : {1, 3, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(place);
    bytes.push_back(0);  // ixchFollow
    AppendLE32(bytes, 0x11223344);
    AppendLE32(bytes, level.spare);
    bytes.push_back(uint8_t(level.chpx.size()));
    bytes.push_back(uint8_t(level.papx.size()));
    bytes.push_back(2);  // ilvlRestartLim
    bytes.push_back(level.grfhic);
    bytes.insert(bytes.end(), level.papx.begin(), level.papx.end());
    bytes.insert(bytes.end(), level.chpx.begin(), level.chpx.end());
    AppendLE16(bytes, uint32_t(level.text.size()));
    for (char16_t unit : level.text) AppendLE16(bytes, unit);
    return bytes;
}

// The level of the simple list: the number of level 1 and a dot, indented, in font 1 and bold.
std::vector<uint8_t> simpleListLevelBytes() {
    return lvlListBytes({5, 0, 0x01, kListLevelPapx, kListLevelChpx, std::u16string(u"\x0000.", 2)});
}

std::vector<uint8_t> nineListLevelBytes() {
    std::vector<uint8_t> bytes;
    for (uint32_t level = 0; level < 9; ++level)
        bytes = ConcatBytes({bytes, lvlListBytes({level + 1, uint8_t(level), 0, {}, {}, u"*"})});
    return bytes;
}

std::vector<uint8_t> lfoListBytes(int32_t lsid, uint8_t clfolvl, uint8_t grfhic, uint32_t spare = 0) {
    std::vector<uint8_t> bytes;
    AppendLE32(bytes, uint32_t(lsid));
    AppendLE32(bytes, spare);
    AppendLE32(bytes, spare);
    bytes.push_back(clfolvl);
    bytes.push_back(7);  // ibstFltAutoNum
    bytes.push_back(grfhic);
    bytes.push_back(uint8_t(spare));
    return bytes;
}

std::vector<uint8_t> le32ListBytes(uint32_t value) {
    std::vector<uint8_t> bytes;
    AppendLE32(bytes, value);
    return bytes;
}

std::vector<uint8_t> le16ListBytes(uint32_t value) {
    std::vector<uint8_t> bytes;
    AppendLE16(bytes, value);
    return bytes;
}

// A document whose information block points at the list definitions (lcb given, levels after
// them) and at the overrides right after those.
Ref<DOCDocument> listDocumentOver(const std::vector<uint8_t>& plfLst, uint32_t lcbPlfLst,
                                  const std::vector<uint8_t>& plfLfo) {
    Ref<DOCDocument> document = make<DOCDocument>();
    FIB* fib = document->m_pFIB.get();
    fib->fcPlfLst = 0;
    fib->lcbPlfLst = lcbPlfLst;
    fib->fcPlfLfo = uint32_t(plfLst.size());
    fib->lcbPlfLfo = uint32_t(plfLfo.size());
    return document;
}

bool readListTables(const std::vector<uint8_t>& table, DOCDocument* document) {
    MemoryInputStream stream(table.data(), uint32_t(table.size()));
    return DocHelper::ReadListFormatInfo(&stream, document);
}

std::vector<uint8_t> writeListTables(DOCDocument* document) {
    return tsr::testing::BytesWrittenBy(
        [&](BaseBinaryOutputStream* s) { return DocHelper::WriteListFormatInfo(document, s); });
}

// Nine definitions' worth of the simple list's header, then its level: one definition.
const std::vector<uint8_t> kSimpleListTable =
    ConcatBytes({le16ListBytes(1), lstfListBytes(0x0A0B0C0D, 0x01, 0x5A), simpleListLevelBytes()});

TEST(ListFormatInfo, TablesReadAndWriteBackAtTheirNewPlaces) {
    struct ListCase {
        const char* name;
        std::vector<uint8_t> plfLst;  // count, definitions, levels
        uint32_t lcbPlfLst;
        std::vector<uint8_t> plfLfo;
        std::vector<uint8_t> written;  // the input again when empty
        uint32_t definitions;
        uint32_t overrides;
    };
    // An override of level 0 starting at 5 without a level; one of level 3 that carries a whole
    // level, with grfhic 0xA5 in bits 6-13 of its flag word.
    const std::vector<uint8_t> overridesWithAndWithoutLevel =
        ConcatBytes({le32ListBytes(2), lfoListBytes(0x0A0B0C0D, 0, 0x11), lfoListBytes(-2, 2, 0), le32ListBytes(0),
                     le32ListBytes(17), le32ListBytes(5), le32ListBytes(0x10), le32ListBytes(9),
                     le32ListBytes(3 | 0x20 | 0xA5 << 6), lvlListBytes({9, 4, 0, kListLevelPapx, {}, u"\x03)"})});
    const ListCase cases[] = {
        {"no lists", {}, 0, {}, {}, 0, 0},
        {"one simple list, one override of 4 bytes of data",
         kSimpleListTable,
         2 + 28,
         ConcatBytes({le32ListBytes(1), lfoListBytes(0x0A0B0C0D, 0, 0), le32ListBytes(0)}),
         {},
         1,
         1},
        {"a list of nine levels and a simple one: lcb 2 + 28 x 2",
         ConcatBytes({le16ListBytes(2), lstfListBytes(1, 0x04 | 0x10, 0), lstfListBytes(2, 0x01, 0),
                      nineListLevelBytes(), simpleListLevelBytes()}),
         2 + 28 * 2,
         {},
         {},
         2,
         0},
        {"overrides with and without a level", kSimpleListTable, 2 + 28, overridesWithAndWithoutLevel, {}, 1, 2},
        {"spare bits and bytes come back as 0",
         ConcatBytes({le16ListBytes(1), lstfListBytes(7, 0x01 | 0x02 | 0x08 | 0xE0, 0),
                      lvlListBytes({1, 0, 0x01 | 0x40, {}, {}, u"", 0xDEADBEEF})}),
         2 + 28,
         ConcatBytes({le32ListBytes(1), lfoListBytes(7, 1, 0, 0x99), le32ListBytes(0), le32ListBytes(0),
                      le32ListBytes(0xFFFFC000 | 0x12)}),
         ConcatBytes({le16ListBytes(1), lstfListBytes(7, 0x01, 0), lvlListBytes({1, 0, 0x01, {}, {}, u""}),
                      le32ListBytes(1), lfoListBytes(7, 1, 0), le32ListBytes(0), le32ListBytes(0),
                      le32ListBytes(0x12)}),
         1, 1},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> table = ConcatBytes({c.plfLst, c.plfLfo});
        Ref<DOCDocument> document = listDocumentOver(c.plfLst, c.lcbPlfLst, c.plfLfo);
        ASSERT_TRUE(readListTables(table, document.get()));
        EXPECT_EQ(document->m_pPlfLst->rgLstf->count(), c.definitions);
        EXPECT_EQ(document->m_pListInfo->rgLfo->count(), c.overrides);
        EXPECT_EQ(document->m_pListInfo->rgLfoData->count(), c.overrides);

        const std::vector<uint8_t> written = writeListTables(document.get());
        const std::vector<uint8_t>& expected = c.written.empty() ? table : c.written;
        EXPECT_EQ(written, expected);
        const FIB* fib = document->m_pFIB.get();
        EXPECT_EQ(fib->fcPlfLst, 0u);
        EXPECT_EQ(fib->lcbPlfLst, c.definitions ? 2 + 28 * c.definitions : 0);
        EXPECT_EQ(fib->fcPlfLfo, c.plfLst.size());
        EXPECT_EQ(fib->fcPlfLfo + fib->lcbPlfLfo, written.size());
        EXPECT_EQ(fib->m_sttbListNames->m_lcb, 0u);
        EXPECT_EQ(fib->m_sttbRgtplc->m_lcb, 0u);
        EXPECT_EQ(fib->lcbRgdofr, 0u);

        // What was written reads again and writes the same bytes.
        Ref<DOCDocument> again = make<DOCDocument>();
        again->m_pFIB->fcPlfLst = fib->fcPlfLst;
        again->m_pFIB->lcbPlfLst = fib->lcbPlfLst;
        again->m_pFIB->fcPlfLfo = fib->fcPlfLfo;
        again->m_pFIB->lcbPlfLfo = fib->lcbPlfLfo;
        ASSERT_TRUE(readListTables(written, again.get()));
        EXPECT_EQ(writeListTables(again.get()), written);
    }
}

TEST(ListFormatInfo, FieldsComeFromTheirPlaces) {
    const std::vector<uint8_t> plfLfo = ConcatBytes(
        {le32ListBytes(1), lfoListBytes(-2, 2, 0x3C), le32ListBytes(44), le32ListBytes(5), le32ListBytes(0x10),
         le32ListBytes(9), le32ListBytes(3 | 0x20 | 0xA5 << 6), lvlListBytes({9, 4, 0, kListLevelPapx, {}, u"\x03)"})});
    Ref<DOCDocument> document = listDocumentOver(kSimpleListTable, 2 + 28, plfLfo);
    ASSERT_TRUE(readListTables(ConcatBytes({kSimpleListTable, plfLfo}), document.get()));

    const LSTF* lstf = document->m_pPlfLst->LSTFAt(0);
    EXPECT_EQ(lstf->lsid, 0x0A0B0C0Du);
    EXPECT_EQ(lstf->tplc, 0x1234u);
    EXPECT_EQ(lstf->rgistdPara[0], 15);
    EXPECT_EQ(lstf->rgistdPara[8], LSTF::kNoStyle);
    EXPECT_TRUE(lstf->fSimpleList);
    EXPECT_FALSE(lstf->fAutoNum);
    EXPECT_EQ(lstf->grfhic_, 0x5A);
    ASSERT_EQ(lstf->m_pLVLs->count(), 1u);
    const LVL* level = static_cast<LVL*>(lstf->m_pLVLs->objectAtIndex(0));
    EXPECT_EQ(level->pLvlf->iStartAt, 5u);
    EXPECT_EQ(level->pLvlf->jc, 1);
    EXPECT_EQ(level->pLvlf->dxaIndentSav, 0x11223344u);
    EXPECT_EQ(level->pLvlf->ilvlRestartLim, 2);
    EXPECT_EQ(level->pLvlf->rgbxchNums, (std::vector<uint8_t>{1, 3, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(level->grpprlPapx->count(), 2u);
    ASSERT_EQ(level->grpprlChpx->count(), 2u);
    EXPECT_EQ(static_cast<SPRM*>(level->grpprlPapx->objectAtIndex(1))->m_usOpCode, 0x8460);
    EXPECT_EQ(static_cast<SPRM*>(level->grpprlChpx->objectAtIndex(1))->m_usOpCode, 0x0835);
    EXPECT_EQ(level->pXst->rgtchar, (std::vector<char16_t>{0, u'.'}));
    EXPECT_EQ(document->m_pPlfLst->FindLSTF(0x0A0B0C0D), lstf);
    EXPECT_EQ(document->m_pPlfLst->FindLSTF(1), nullptr);

    const LFO* lfo = document->m_pListInfo->LFOAt(0);
    EXPECT_EQ(lfo->lsid, -2);
    EXPECT_EQ(lfo->clfolvl, 2);
    EXPECT_EQ(lfo->ibstFltAutoNum, 7);
    EXPECT_EQ(lfo->grfhic_, 0x3C);
    const LFOData* data = document->m_pListInfo->LFODataAt(0);
    EXPECT_EQ(data->cp, 44u);
    ASSERT_EQ(data->rgLfoLvl->count(), 2u);
    const LFOLVL* plain = static_cast<LFOLVL*>(data->rgLfoLvl->objectAtIndex(0));
    EXPECT_EQ(plain->iStartAt, 5u);
    EXPECT_TRUE(plain->fStartAt);
    EXPECT_FALSE(plain->fFormatting);
    EXPECT_EQ(plain->lvl, nullptr);
    EXPECT_EQ(plain->GetLength(), 8u);
    const LFOLVL* formatted = static_cast<LFOLVL*>(data->rgLfoLvl->objectAtIndex(1));
    EXPECT_EQ(formatted->iLvl, 3);
    EXPECT_FALSE(formatted->fStartAt);
    EXPECT_TRUE(formatted->fFormatting);
    EXPECT_EQ(formatted->grfhic_, 0xA5);
    ASSERT_NE(formatted->lvl, nullptr);
    EXPECT_EQ(formatted->lvl->pLvlf->nfc, 4);
    // The lengths count the level the override carries: they are the bytes on file.
    EXPECT_EQ(formatted->GetLength(), 8 + lvlListBytes({9, 4, 0, kListLevelPapx, {}, u"\x03)"}).size());
    EXPECT_EQ(data->GetLength(), plfLfo.size() - 4 - 16);
}

TEST(ListFormatInfo, HostileOrBrokenTablesFailTheRead) {
    // A level paragraph group opening with a table definition of size 0, which is refused.
    const std::vector<uint8_t> refusedLevel = lvlListBytes({1, 0, 0, {0x08, 0xD6, 0x00, 0x00}, {}, u""});
    struct BrokenCase {
        const char* name;
        std::vector<uint8_t> plfLst;
        uint32_t lcbPlfLst;
        std::vector<uint8_t> plfLfo;
        bool countRefused = false;  // a count its lcb cannot hold fails before any record is made
    };
    const BrokenCase cases[] = {
        {"cLst more than lcb / 28",
         ConcatBytes({le16ListBytes(2), lstfListBytes(1, 1, 0), simpleListLevelBytes()}),
         2 + 28,
         {},
         true},
        {"an lcb shorter than the count", le16ListBytes(0), 1, {}},
        {"a huge lfoMac",
         {},
         0,
         ConcatBytes({le32ListBytes(0xFFFFFFFF), lfoListBytes(1, 0, 0), le32ListBytes(0)}),
         true},
        {"an lfoMac of two with room for one",
         {},
         0,
         ConcatBytes({le32ListBytes(2), lfoListBytes(1, 0, 0), le32ListBytes(0)}),
         true},
        {"a nine-level list whose levels end early",
         ConcatBytes({le16ListBytes(1), lstfListBytes(1, 0, 0), simpleListLevelBytes()}),
         2 + 28,
         {}},
        {"a refused modifier in a level",
         ConcatBytes({le16ListBytes(1), lstfListBytes(1, 1, 0), refusedLevel}),
         2 + 28,
         {}},
        {"a refused modifier in an override's level",
         {},
         0,
         ConcatBytes({le32ListBytes(1), lfoListBytes(1, 1, 0), le32ListBytes(0), le32ListBytes(0), le32ListBytes(0x20),
                      refusedLevel})},
        {"an override's data past the stream",
         {},
         0,
         ConcatBytes({le32ListBytes(1), lfoListBytes(1, 3, 0), le32ListBytes(0), le32ListBytes(0)})},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DOCDocument> document = listDocumentOver(c.plfLst, c.lcbPlfLst, c.plfLfo);
        EXPECT_FALSE(readListTables(ConcatBytes({c.plfLst, c.plfLfo}), document.get()));
        if (c.countRefused) {
            EXPECT_EQ(document->m_pPlfLst->rgLstf->count(), 0u);
            EXPECT_EQ(document->m_pListInfo->rgLfo->count(), 0u);
        }
    }

    // A table recorded past the end of the stream is not read at all.
    Ref<DOCDocument> document = listDocumentOver(kSimpleListTable, 2 + 28, {});
    document->m_pFIB->fcPlfLst = 1;
    document->m_pFIB->lcbPlfLst = uint32_t(kSimpleListTable.size());
    EXPECT_FALSE(readListTables(kSimpleListTable, document.get()));
    EXPECT_EQ(document->m_pPlfLst->rgLstf->count(), 0u);
}

TEST(ListFormatInfo, CountsAreRecomputedFromTheEditedRecords) {
    const std::vector<uint8_t> plfLfo = ConcatBytes({le32ListBytes(1), lfoListBytes(1, 0, 0), le32ListBytes(0)});
    Ref<DOCDocument> document = listDocumentOver(kSimpleListTable, 2 + 28, plfLfo);
    ASSERT_TRUE(readListTables(ConcatBytes({kSimpleListTable, plfLfo}), document.get()));

    LVL* level = static_cast<LVL*>(document->m_pPlfLst->LSTFAt(0)->m_pLVLs->objectAtIndex(0));
    level->grpprlPapx->removeObjectAtIndex(0);
    level->grpprlChpx->addObject(SPRM::initWithByte(0x0836, 1));
    Ref<LFOLVL> levelOverride = make<LFOLVL>();
    levelOverride->lvl = make<LVL>();  // a level without the flag set: the level decides
    document->m_pListInfo->LFODataAt(0)->rgLfoLvl->addObject(levelOverride);

    const std::vector<uint8_t> written = writeListTables(document.get());
    const uint32_t levelAt = 2 + 28;
    EXPECT_EQ(written[levelAt + 24], kListLevelChpx.size() + 3);  // cbGrpprlChpx
    EXPECT_EQ(written[levelAt + 25], 4);  // cbGrpprlPapx
    Ref<DOCDocument> again = make<DOCDocument>();
    again->m_pFIB->lcbPlfLst = document->m_pFIB->lcbPlfLst;
    again->m_pFIB->fcPlfLfo = document->m_pFIB->fcPlfLfo;
    again->m_pFIB->lcbPlfLfo = document->m_pFIB->lcbPlfLfo;
    ASSERT_TRUE(readListTables(written, again.get()));
    EXPECT_EQ(again->m_pListInfo->LFOAt(0)->clfolvl, 1);
    const LFOLVL* readOverride = static_cast<LFOLVL*>(again->m_pListInfo->LFODataAt(0)->rgLfoLvl->objectAtIndex(0));
    EXPECT_TRUE(readOverride->fFormatting);
    ASSERT_NE(readOverride->lvl, nullptr);
    const LVL* readLevel = static_cast<LVL*>(again->m_pPlfLst->LSTFAt(0)->m_pLVLs->objectAtIndex(0));
    EXPECT_EQ(readLevel->grpprlPapx->count(), 1u);
    EXPECT_EQ(readLevel->grpprlChpx->count(), 3u);
}

TEST(ListFormatInfo, WritesThatCannotFrameTheTablesFailTheSave) {
    struct UnwritableCase {
        const char* name;
        std::function<void(DOCDocument*)> edit;
    };
    const UnwritableCase cases[] = {
        {"paragraph modifiers past 255 bytes",
         [](DOCDocument* document) {
             LVL* level = static_cast<LVL*>(document->m_pPlfLst->LSTFAt(0)->m_pLVLs->objectAtIndex(0));
             for (int i = 0; i < 64; ++i) level->grpprlPapx->addObject(SPRM::initWithWord(0x845E, 1));
         }},
        {"a simple list with a second level",
         [](DOCDocument* document) { document->m_pPlfLst->LSTFAt(0)->m_pLVLs->addObject(make<LVL>()); }},
        {"an override without its data",
         [](DOCDocument* document) { document->m_pListInfo->rgLfo->addObject(make<LFO>()); }},
    };
    for (const UnwritableCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DOCDocument> document = listDocumentOver(kSimpleListTable, 2 + 28, {});
        ASSERT_TRUE(readListTables(kSimpleListTable, document.get()));
        c.edit(document.get());
        MemoryOutputStream stream;
        EXPECT_FALSE(DocHelper::WriteListFormatInfo(document.get(), &stream));
    }
}

TEST(ListRecords, NewRecordsHaveTheirDefaults) {
    LSTF lstf;
    EXPECT_EQ(lstf.lsid, 0u);
    EXPECT_EQ(lstf.tplc, 1u);
    for (uint16_t style : lstf.rgistdPara) EXPECT_EQ(style, 0x0FFF);
    EXPECT_FALSE(lstf.fSimpleList || lstf.fAutoNum || lstf.fHybrid);
    EXPECT_EQ(lstf.m_pLVLs->count(), 0u);
    EXPECT_EQ(LSTF::GetLength(), 28u);
    EXPECT_EQ(LFO::GetLength(), 16u);

    // A level never read has no number places: they are written as zeros, 30 bytes in all.
    LVL level;
    EXPECT_TRUE(level.pLvlf->rgbxchNums.empty());
    const std::vector<uint8_t> bytes =
        tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return level.Write(s); });
    EXPECT_EQ(bytes, std::vector<uint8_t>(30, 0));
    EXPECT_EQ(level.GetLength(), 30u);
    EXPECT_EQ(LFOData::initWithCP(9)->cp, 9u);
}

}  // namespace
}  // namespace tsr
