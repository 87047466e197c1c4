// Slide ids in the range the format keeps for masters (tests/fixtures/ppt/make_master_range_ids.py:
// LibreOffice's six-slide deck with slide k given master k's id, 0x80000000 + k): every slide reads,
// on the master it names, with its own notes page; the notes master stays the master's it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "platform/foundation/Data.h"

namespace tsr {
namespace {

Ref<PresentationDocument> readIdRangeDeck(const std::string& path) {
    Ref<Data> data = Data::createWithContentsOfFile(path.c_str());
    if (!data) return nullptr;
    auto error = make<ErrorOb>();
    return PPTReaderWriter::PresentationFromPPTData(data.get(), error.get(), nullptr);
}

// Per slide: the index of its master, and whether its notes page is one of its own (a notes
// slide, not the notes master, not another slide's); then the index of the master holding the
// notes master, -1 for none.
struct SlideIdReading {
    std::vector<int> masters;
    std::vector<bool> ownNotes;
    int notesMaster = -1;
    bool operator==(const SlideIdReading&) const = default;
};

SlideIdReading readingOf(PresentationDocument* deck) {
    SlideIdReading out;
    std::vector<SlideBase*> seen;
    for (uint32_t i = 0; i < deck->GetSlideCount(); ++i) {
        SlideBase* slide = deck->FindSlideByIndex(i);
        int master = -1;
        for (uint32_t m = 0; m < deck->GetMasterSlideCount(); ++m)
            if (slide->GetMasterSlide() == deck->GetMasterSlides()[m].get()) master = int(m);
        out.masters.push_back(master);
        SlideBase* notes = slide->GetSlideNotes() ? slide->GetSlideNotes()->GetNotesSlide() : nullptr;
        const bool own = notes && cast<NotesSlide>(notes) && !cast<NotesMasterSlide>(notes) &&
                         std::find(seen.begin(), seen.end(), notes) == seen.end();
        out.ownNotes.push_back(own);
        seen.push_back(notes);
    }
    for (uint32_t m = 0; m < deck->GetMasterSlideCount(); ++m) {
        SlideBase* master = deck->GetMasterSlides()[m].get();
        SlideBase* notes = master->GetSlideNotes() ? master->GetSlideNotes()->GetNotesSlide() : nullptr;
        if (cast<NotesMasterSlide>(notes)) out.notesMaster = int(m);
    }
    return out;
}

TEST(PPTSlideIdRange, SlideIdsInTheMastersRangeNeverResolveToAMaster) {
    const std::string fixtures = TSR_FIXTURES_DIR;
    Ref<PresentationDocument> original = readIdRangeDeck(fixtures + "/presentation/editor/editor.ppt");
    Ref<PresentationDocument> moved = readIdRangeDeck(fixtures + "/ppt/master_range_ids.ppt");
    ASSERT_NE(original, nullptr);
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(original->GetSlideCount(), 6u);
    const SlideIdReading expected = readingOf(original.get());
    EXPECT_EQ(expected.masters, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(expected.ownNotes, std::vector<bool>(6, true));
    // LibreOffice's notes master names the second master.
    EXPECT_EQ(expected.notesMaster, 1);
    ASSERT_EQ(moved->GetSlideCount(), 6u);
    const SlideIdReading read = readingOf(moved.get());
    EXPECT_EQ(read.masters, expected.masters);
    EXPECT_EQ(read.ownNotes, expected.ownNotes);
    EXPECT_EQ(read.notesMaster, expected.notesMaster);
}

}  // namespace
}  // namespace tsr
