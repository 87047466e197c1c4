// The text of notes typed into a new slide show's slides, saved and read back: by our reader
// (which found no notes on a page read from the records) and by LibreOffice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "platform/foundation/Data.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/presentation/SlideNotesText.h"

namespace tsr {
namespace {

Ref<PresentationDocument> pptNotesSavedAndRead(PresentationDocument* deck, Ref<Data>* saved) {
    *saved = PPTReaderWriter::PresentationToPPTData(deck, make<ErrorOb>().get(), make<PresentationUIInfo>().get());
    if (!*saved) return nullptr;
    return PPTReaderWriter::PresentationFromPPTData(saved->get(), make<ErrorOb>().get(),
                                                    make<PresentationUIInfo>().get());
}

// Each case edits a new deck, saves it, reads it back and edits the deck read; the last save is
// read by both readers.
TEST(PPTNotesText, NotesTypedIntoANewDeckReadBackWhereTheyWereTyped) {
    struct Case {
        const char* name;
        void (*before)(PresentationDocument*);  // on the new deck
        void (*after)(PresentationDocument*);  // on the deck read back
        std::vector<std::u16string> expected;  // each slide's notes at the end
        const char* libreOffice;
    };
    const Case cases[] = {
        {"typed on the first slide",
         [](PresentationDocument* deck) { testing::TypeSlideNotes(deck, 0, u"Speaker notes"); },
         [](PresentationDocument*) {},
         {u"Speaker notes"},
         "slide 1: Speaker notes\n"},
        {"typed on a slide added, and again after the reading",
         [](PresentationDocument* deck) {
             deck->CreateSlide(1, nullptr);
             testing::TypeSlideNotes(deck, 1, u"First words");
         },
         [](PresentationDocument* deck) { testing::TypeSlideNotes(deck, 1, u"Second words"); },
         {u"", u"Second words"},
         "slide 1: -\nslide 2: Second words\n"},
        // The deleted slide's notes page stayed in the records naming its slide id, which the
        // slide added after the reading takes: its notes were the deleted slide's.
        {"on a slide deleted before the save, none on the slide added after it",
         [](PresentationDocument* deck) {
             deck->CreateSlide(1, nullptr);
             testing::TypeSlideNotes(deck, 1, u"Gone with it");
             deck->DeleteSlide(1);
         },
         [](PresentationDocument* deck) { deck->CreateSlide(1, nullptr); },
         {u"", u""},
         "slide 1: -\nslide 2: -\n"},
    };
    const bool haveLibreOffice = testing::HaveCommand("soffice") && testing::HavePythonModule("lxml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PresentationDocument> deck = PPTReaderWriter::NewPresentationForPPT();
        ASSERT_TRUE(deck);
        c.before(deck.get());
        Ref<Data> saved;
        deck = pptNotesSavedAndRead(deck.get(), &saved);
        ASSERT_TRUE(deck);
        c.after(deck.get());
        Ref<PresentationDocument> back = pptNotesSavedAndRead(deck.get(), &saved);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->GetSlideCount(), c.expected.size());
        for (uint32_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(testing::SlideNotesText(back.get(), i), c.expected[i]) << i;

        if (!haveLibreOffice) continue;
        testing::TemporaryFolder folder;
        ASSERT_TRUE(saved->writeToFile(folder.native("notes.ppt").c_str(), true));
        const testing::ToolRun listing = testing::RunPythonChecker("'" + testing::FixturePath("pptx/notes_texts.py") +
                                                                   "' '" + folder.native("notes.ppt") + "'");
        ASSERT_EQ(listing.status, 0) << listing.output;
        EXPECT_EQ(listing.output, c.libreOffice);
    }
    if (!haveLibreOffice) GTEST_SKIP() << "LibreOffice or python3-lxml is not installed: our reader only";
}

}  // namespace
}  // namespace tsr
