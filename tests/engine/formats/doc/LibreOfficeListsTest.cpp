#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/doc/DocHelper_Lists.h"
#include "engine/formats/doc/ListTables.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/engine/formats/doc/LibreOfficeDocFiles.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

// The source of lo_lists.doc (make_fixtures.py): a numbered list whose three levels each start at
// 5 as "1.", "a)" and "i.", and a bulleted list.
struct LibreOfficeSourceLevel {
    uint8_t nfc;
    std::u16string text;  // the number text, level placeholders as units 0 to 8
};

const LibreOfficeSourceLevel kLibreOfficeNumberedLevels[] = {
    {0, std::u16string(u"\x0000.", 2)},  // decimal
    {4, u"\x01)"},  // lower-case letter
    {2, u"\x02."},  // lower-case roman
};

std::u16string listLevelText(const LVL* level) {
    return std::u16string(level->pXst->rgtchar.begin(), level->pXst->rgtchar.end());
}

const LVL* listLevelAt(const LSTF* lstf, uint32_t index) {
    return static_cast<const LVL*>(lstf->m_pLVLs->objectAtIndex(index));
}

// The first definition whose first level has the number format, none without one.
const LSTF* findListByFirstFormat(const PlfLst* lists, uint8_t nfc) {
    for (const Ref<Object>& entry : lists->rgLstf->objects()) {
        const LSTF* lstf = static_cast<LSTF*>(entry.get());
        if (lstf->m_pLVLs->count() > 0 && listLevelAt(lstf, 0)->pLvlf->nfc == nfc) return lstf;
    }
    return nullptr;
}

bool hasOverrideOf(const PlfLfo* overrides, uint32_t lsid) {
    for (const Ref<Object>& lfo : overrides->rgLfo->objects()) {
        if (uint32_t(static_cast<LFO*>(lfo.get())->lsid) == lsid) return true;
    }
    return false;
}

void checkLibreOfficeLists(const DOCDocument* document) {
    const LSTF* numbered = findListByFirstFormat(document->m_pPlfLst.get(), 0);
    ASSERT_NE(numbered, nullptr);
    ASSERT_EQ(numbered->m_pLVLs->count(), 9u);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const LVL* level = listLevelAt(numbered, i);
        EXPECT_EQ(level->pLvlf->iStartAt, 5u);
        EXPECT_EQ(level->pLvlf->nfc, kLibreOfficeNumberedLevels[i].nfc);
        EXPECT_EQ(listLevelText(level), kLibreOfficeNumberedLevels[i].text);
    }
    EXPECT_TRUE(hasOverrideOf(document->m_pListInfo.get(), numbered->lsid));

    const LSTF* bulleted = findListByFirstFormat(document->m_pPlfLst.get(), 23);
    ASSERT_NE(bulleted, nullptr);
    // LibreOffice stores the source's bullet U+2022 as the symbol font's bullet U+F0B7.
    EXPECT_EQ(listLevelText(listLevelAt(bulleted, 0)), u"\uF0B7");
    EXPECT_TRUE(hasOverrideOf(document->m_pListInfo.get(), bulleted->lsid));
}

TEST(LibreOfficeDocLists, ListsHaveTheSourcesLevelsAndWriteBackByteForByte) {
    tsr::testing::LibreOfficeDocFile doc;
    ASSERT_NO_FATAL_FAILURE(tsr::testing::ReadLibreOfficeDocFib("lo_lists", doc));
    MemoryInputStream table(doc.table.data(), uint32_t(doc.table.size()));
    ASSERT_TRUE(DocHelper::ReadListFormatInfo(&table, doc.document.get()));
    ASSERT_NO_FATAL_FAILURE(checkLibreOfficeLists(doc.document.get()));

    // LibreOffice puts the overrides right after the levels: the tables from fcPlfLst to the
    // overrides' end are what we write, at offset 0.
    const FIB* source = doc.document->m_pFIB.get();
    const uint32_t listsAt = source->fcPlfLst;
    const std::vector<uint8_t> original =
        tsr::testing::TableSlice(doc.table, listsAt, source->fcPlfLfo + source->lcbPlfLfo - listsAt);
    const uint32_t sourceLcbPlfLst = source->lcbPlfLst;
    const uint32_t sourceLfoOffset = source->fcPlfLfo - listsAt;
    const std::vector<uint8_t> written = tsr::testing::BytesWrittenBy(
        [&](BaseBinaryOutputStream* s) { return DocHelper::WriteListFormatInfo(doc.document.get(), s); });
    EXPECT_EQ(doc.document->m_pFIB->lcbPlfLst, sourceLcbPlfLst);
    EXPECT_EQ(doc.document->m_pFIB->fcPlfLfo, sourceLfoOffset);
    ASSERT_GE(written.size(), original.size());
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + original.size()), original);

    // What we wrote reads again to the same lists.
    Ref<DOCDocument> again = make<DOCDocument>();
    FIB* fib = again->m_pFIB.get();
    fib->lcbPlfLst = doc.document->m_pFIB->lcbPlfLst;
    fib->fcPlfLfo = doc.document->m_pFIB->fcPlfLfo;
    fib->lcbPlfLfo = doc.document->m_pFIB->lcbPlfLfo;
    fib->m_sttbListNames->m_fc = doc.document->m_pFIB->m_sttbListNames->m_fc;
    fib->m_sttbListNames->m_lcb = doc.document->m_pFIB->m_sttbListNames->m_lcb;
    MemoryInputStream writtenStream(written.data(), uint32_t(written.size()));
    ASSERT_TRUE(DocHelper::ReadListFormatInfo(&writtenStream, again.get()));
    EXPECT_EQ(again->m_pPlfLst->rgLstf->count(), doc.document->m_pPlfLst->rgLstf->count());
    EXPECT_EQ(again->m_pListNames->GetEntryCount(), doc.document->m_pListNames->GetEntryCount());
    checkLibreOfficeLists(again.get());
}

}  // namespace
}  // namespace tsr
