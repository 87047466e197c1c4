// Diff trees built byte by byte: children chosen by flag and by the gmiTag read ahead of them,
// lists read to their length, the flags words' named bits, and everything inside its container.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/formats/ppt/records/PPTDiffRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::operator+;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTStringAtomBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// A diff container: its header, the diff atom (recLen 12: fIndex 1, the three reserved bytes
// filled with reserved, gmiTag and the flags word) and the children.
std::vector<uint8_t> diffBytes(int32_t gmiTag, uint32_t flags, const std::vector<uint8_t>& children = {},
                               uint8_t reserved = 0) {
    std::vector<uint8_t> atom = {1, reserved, reserved, reserved};
    AppendLE32(atom, uint32_t(gmiTag));
    AppendLE32(atom, flags);
    return PPTRecordBytes(0xF, 0, 0x2EED, ConcatBytes({PPTRecordBytes(0, 0, 0x2EEE, atom), children}));
}

// Reads bytes whole into a new T, which must read.
template <class T>
Ref<T> readDiff(const std::vector<uint8_t>& bytes) {
    auto diff = make<T>();
    uint32_t end = 0;
    EXPECT_TRUE(ReadPPTRecordFrom(diff.get(), bytes, &end));
    EXPECT_EQ(end, bytes.size());
    return diff;
}

// A document diff of the flags with its children, an empty master list and the slide list given.
std::vector<uint8_t> docDiffBytes(uint32_t flags, const std::vector<uint8_t>& before,
                                  const std::vector<uint8_t>& slides) {
    return diffBytes(0, flags, ConcatBytes({before, diffBytes(0, 0), diffBytes(0, 0, slides)}));
}

}  // namespace

TEST(PPTDiffRecords, DocumentDiffTakesItsChildrenByFlagAndItsListsAlways) {
    {
        auto doc = readDiff<DocDiff10Container>(docDiffBytes(0, {}, {}));
        EXPECT_EQ(doc->slideHFDiff, nullptr);
        EXPECT_EQ(doc->namedShowListDiff, nullptr);
        EXPECT_TRUE(doc->masterListDiff->rgChildRec.empty());
        EXPECT_TRUE(doc->slideListDiff->rgSlideDiff.empty());
    }
    const std::vector<uint8_t> bytes =
        docDiffBytes(0x7C, ConcatBytes({diffBytes(0, 0), diffBytes(0, 0), diffBytes(0, 0, diffBytes(0, 0))}), {});
    auto doc = readDiff<DocDiff10Container>(bytes);
    EXPECT_TRUE(doc->slideSize && doc->omitTitlePlace && doc->slideHeaderFooter && doc->notesHeaderFooter);
    ASSERT_NE(doc->slideHFDiff, nullptr);
    ASSERT_NE(doc->notesHFDiff, nullptr);
    ASSERT_NE(doc->namedShowListDiff, nullptr);
    EXPECT_EQ(doc->namedShowListDiff->rgNamedShowDiff.size(), 1u);
    EXPECT_EQ(PPTWrittenBytes(doc.get()), bytes);
    EXPECT_EQ(doc->GetLength(), bytes.size());
}

TEST(PPTDiffRecords, ChildrenChosenByGmiTagGiveBackTheBytesReadAheadOfThem) {
    // A slide diff whose only child is a notes diff, followed in its list by another slide diff.
    const std::vector<uint8_t> slides = ConcatBytes({diffBytes(2, 0, diffBytes(10, 0x2)), diffBytes(2, 0x20)});
    auto list = readDiff<SlideListDiffContainer>(diffBytes(0, 0, slides));
    ASSERT_EQ(list->rgSlideDiff.size(), 2u);
    const SlideDiffContainer* first = list->rgSlideDiff[0].get();
    ASSERT_NE(first->notesDiff, nullptr);
    EXPECT_TRUE(first->notesDiff->wordList);
    EXPECT_EQ(first->shapeListDiff, nullptr);
    EXPECT_EQ(first->hfDiff, nullptr);
    EXPECT_TRUE(list->rgSlideDiff[1]->deleteSlide);

    // A shape diff followed by two interactive-info diffs takes both, click first; with one, only
    // the click diff.
    const std::vector<uint8_t> shapes =
        ConcatBytes({diffBytes(0, 0, ConcatBytes({diffBytes(9, 0x4), diffBytes(23, 0), diffBytes(23, 0)})),
                     diffBytes(0, 0, diffBytes(23, 0))});
    auto shapeList = readDiff<ShapeListDiffContainer>(diffBytes(6, 0, shapes));
    ASSERT_EQ(shapeList->rgShapeDiff.size(), 2u);
    const ShapeDiffContainer* two = shapeList->rgShapeDiff[0].get();
    EXPECT_TRUE(two->textDiff && two->textDiff->wordList);
    EXPECT_TRUE(two->clickInteractiveInfoDiff && two->overInteractiveInfoDiff);
    EXPECT_TRUE(shapeList->rgShapeDiff[1]->clickInteractiveInfoDiff);
    EXPECT_EQ(shapeList->rgShapeDiff[1]->overInteractiveInfoDiff, nullptr);
    EXPECT_EQ(PPTWrittenBytes(shapeList.get()), diffBytes(6, 0, shapes));
}

TEST(PPTDiffRecords, FlagsWordsKeepTheirNamedBitsAndTheReservedBytesGoToZero) {
    struct Case {
        const char* what;
        std::function<Ref<DiffContainerBase>()> make;
        uint32_t written;
    };
    const Case cases[] = {
        {"table", [] { return make<TableDiffContainer>(); }, 0x0000000F},
        {"shape", [] { return make<ShapeDiffContainer>(); }, 0x0057FEFF},
        {"text", [] { return make<TextDiffContainer>(); }, 0x4},
        {"notes", [] { return make<NotesDiffContainer>(); }, 0x2},
        {"slide", [] { return make<SlideDiffContainer>(); }, 0x1DF3},
        {"main master", [] { return make<MainMasterDiffContainer>(); }, 0xF003},
        {"document", [] { return make<DocDiff10Container>(); }, 0x0C},
        {"slide show, no flags", [] { return make<SlideShowDiffContainer>(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Flags that ask for no child: the document diff's three child flags are left out.
        const uint32_t flags = std::string(c.what) == "document" ? 0xFFFFFF8F : 0xFFFFFFFF;
        const std::vector<uint8_t> children = std::string(c.what) == "document"
                                                  ? ConcatBytes({diffBytes(0, 0), diffBytes(0, 0)})
                                                  : std::vector<uint8_t>();
        Ref<DiffContainerBase> diff = c.make();
        ASSERT_TRUE(ReadPPTRecordFrom(diff.get(), diffBytes(-5, flags, children, 0xAA)));
        EXPECT_EQ(diff->rhs->gmiTag, -5);
        EXPECT_EQ(diff->rhs->fIndex, 1);
        EXPECT_EQ(diff->rhs->rhAtom.recType, 0x2EEE);
        EXPECT_EQ(PPTWrittenBytes(diff.get()), diffBytes(-5, c.written, children));
    }
}

TEST(PPTDiffRecords, ListsReadToTheirLengthAndElementsStayInside) {
    {
        // A children length of 0: no element, and none written.
        auto list = readDiff<TableListDiffContainer>(diffBytes(21, 0));
        EXPECT_TRUE(list->rgTableDiff.empty());
        EXPECT_EQ(PPTWrittenBytes(list.get()), diffBytes(21, 0));
    }
    // An element whose recLen runs past its list fails the list.
    std::vector<uint8_t> bytes = diffBytes(0, 0, diffBytes(0, 0x1));
    tsr::testing::PutLE32At(bytes, 8 + 20 + 4, 40);
    auto list = make<TableListDiffContainer>();
    EXPECT_FALSE(ReadPPTRecordFrom(list.get(), bytes + std::vector<uint8_t>(64, 0)));
    // A child chosen by gmiTag whose recLen runs past its parent fails the parent.
    bytes = diffBytes(2, 0, diffBytes(10, 0));
    tsr::testing::PutLE32At(bytes, 8 + 20 + 4, 200);
    EXPECT_FALSE(ReadPPTRecordFrom(make<SlideDiffContainer>().get(), bytes + std::vector<uint8_t>(256, 0)));
}

TEST(PPTDiffRecords, BytesAContainerLeavesAreKeptInside) {
    // A notes diff's body runs on after its flags word; a slide diff's after its last child.
    const std::vector<uint8_t> notes = diffBytes(10, 0x2, {0x01, 0x02, 0x03});
    auto read = readDiff<NotesDiffContainer>(notes);
    EXPECT_EQ(read->m_unreadBytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(PPTWrittenBytes(read.get()), notes);
    const std::vector<uint8_t> slide = diffBytes(2, 0, ConcatBytes({diffBytes(10, 0), std::vector<uint8_t>(30, 0x7)}));
    auto slideDiff = readDiff<SlideDiffContainer>(slide);
    EXPECT_NE(slideDiff->notesDiff, nullptr);
    EXPECT_EQ(slideDiff->m_unreadBytes.size(), 30u);
    EXPECT_EQ(PPTWrittenBytes(slideDiff.get()), slide);
    EXPECT_EQ(slideDiff->GetLength(), slide.size());
}

TEST(PPTDiffRecords, MasterListElementsAreMainMastersOrSlidesByGmiTag) {
    const std::vector<uint8_t> elements =
        ConcatBytes({diffBytes(3, 0x8000, diffBytes(6, 0)), diffBytes(2, 0x1, diffBytes(10, 0))});
    auto list = readDiff<MasterListDiffContainer>(diffBytes(0, 0, elements));
    ASSERT_EQ(list->rgChildRec.size(), 2u);
    auto* master = dynamic_cast<MainMasterDiffContainer*>(list->rgChildRec[0]->m_pContainedItem_.get());
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(master->locked);
    EXPECT_NE(master->shapeListDiff, nullptr);
    auto* slide = dynamic_cast<SlideDiffContainer*>(list->rgChildRec[1]->m_pContainedItem_.get());
    ASSERT_NE(slide, nullptr);
    EXPECT_NE(slide->notesDiff, nullptr);
    EXPECT_EQ(PPTWrittenBytes(list.get()), diffBytes(0, 0, elements));
    EXPECT_EQ(list->GetLength(), diffBytes(0, 0, elements).size());

    EXPECT_FALSE(ReadPPTRecordFrom(make<MasterListDiffContainer>().get(), diffBytes(0, 0, diffBytes(5, 0))));
}

TEST(PPTDiffRecords, AWrittenTreeReadsBackWithEveryRecLenTheBytesAfterItsHeader) {
    const std::vector<uint8_t> tree = PPTRecordBytes(
        0xF, 0, 0x2EEC,
        ConcatBytes({PPTStringAtomBytes(0, u"Reviewer"),
                     docDiffBytes(0x20, diffBytes(12, 0), diffBytes(2, 0, diffBytes(6, 0, diffBytes(0, 0x8))))}));
    auto read = make<DiffTree10Container>();
    ASSERT_TRUE(ReadPPTRecordFrom(read.get(), tree));
    EXPECT_EQ(PPTWrittenBytes(read.get()), tree);

    // Grown in memory: a shape diff with a text diff, a table list, and the slide's headers and
    // footers; written, every length follows.
    SlideDiffContainer* slide = read->docDiff->slideListDiff->rgSlideDiff.at(0).get();
    auto text = make<TextDiffContainer>();
    text->rhs->gmiTag = 9;
    text->wordList = true;
    slide->shapeListDiff->rgShapeDiff.at(0)->textDiff = text;
    auto tables = make<TableListDiffContainer>();
    tables->rhs->gmiTag = 21;
    slide->tableListDiff = tables;
    slide->headerFooter = true;
    const std::vector<uint8_t> written = PPTWrittenBytes(read.get());
    EXPECT_EQ(read->GetLength(), written.size());

    auto again = make<DiffTree10Container>();
    ASSERT_TRUE(ReadPPTRecordFrom(again.get(), written));
    EXPECT_EQ(PPTWrittenBytes(again.get()), written);
    const SlideDiffContainer* slideAgain = again->docDiff->slideListDiff->rgSlideDiff.at(0).get();
    EXPECT_TRUE(slideAgain->headerFooter);
    ASSERT_NE(slideAgain->tableListDiff, nullptr);
    EXPECT_EQ(slideAgain->tableListDiff->rhs->gmiTag, 21);
    ASSERT_NE(slideAgain->shapeListDiff->rgShapeDiff.at(0)->textDiff, nullptr);
    EXPECT_TRUE(slideAgain->shapeListDiff->rgShapeDiff.at(0)->textDiff->wordList);
    EXPECT_TRUE(again->docDiff->slideHeaderFooter);
    for (DiffContainerBase* diff : std::vector<DiffContainerBase*>{
             again->docDiff.get(), again->docDiff->slideListDiff.get(), slideAgain->shapeListDiff.get(),
             slideAgain->tableListDiff.get(), slideAgain->shapeListDiff->rgShapeDiff.at(0)->textDiff.get()})
        EXPECT_EQ(diff->rhs->rh_.recLen + 8, diff->GetLength());
}
