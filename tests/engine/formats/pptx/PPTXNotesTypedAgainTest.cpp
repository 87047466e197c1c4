// Notes typed into a slide, saved, read back and typed again: the second save must hold the
// second notes, for our reader and for LibreOffice, whether the deck was new or a package another
// program wrote.
#include <gtest/gtest.h>

#include <string>

#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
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

Ref<Data> notesAgainSave(PresentationDocument* deck) {
    ErrorOb error;
    return PPTXReaderWriter::PresentationToPPTXData(deck, &error, make<PresentationUIInfo>().get());
}

Ref<PresentationDocument> notesAgainRead(const Data* bytes) {
    ErrorOb error;
    return PPTXReaderWriter::PresentationFromPPTXData(bytes, &error, make<PresentationUIInfo>().get());
}

std::string notesAgainQuoted(const std::string& path) { return "'" + path + "'"; }

// The notes page read from a package holds its body as a shape of the package, not as the notes
// body placeholder a page the model makes has: notes given again found no body to write into, so
// the package kept the notes it had and the save brought them back.
TEST(PPTXNotesTypedAgain, TheSecondNotesReachTheSaveOfADeckReadBack) {
    struct Case {
        const char* fixture;  // empty: a new deck
        const char* expectedOthers;  // LibreOffice's reading of the other slides' notes
    };
    const Case cases[] = {
        {"", ""},
        {"pptx/pptxgenjs.pptx", "slide 2: -\nslide 3: -\nslide 4: A picture on slide 4\nslide 5: -\nslide 6: -\n"},
        {"pptx/lo_deck.pptx", "slide 2: -\nslide 3: -\nslide 4: A picture on slide 4\nslide 5: -\nslide 6: -\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.fixture ? c.fixture : "new deck");
        Ref<PresentationDocument> deck;
        if (*c.fixture) {
            const std::vector<uint8_t> bytes = testing::ReadFileBytes(testing::FixturePath(c.fixture));
            deck = notesAgainRead(Data::create(bytes.data(), bytes.size()).get());
        } else {
            deck = PPTXReaderWriter::NewPresentationForPPTX();
            testing::TypeSlideNotes(deck.get(), 0, u"First words");
            Ref<Data> first = notesAgainSave(deck.get());
            ASSERT_TRUE(first);
            deck = notesAgainRead(first.get());
            ASSERT_TRUE(deck);
            ASSERT_EQ(testing::SlideNotesText(deck.get(), 0), u"First words");
        }
        ASSERT_TRUE(deck);
        testing::TypeSlideNotes(deck.get(), 0, u"Second words");
        EXPECT_EQ(testing::SlideNotesText(deck.get(), 0), u"Second words");
        Ref<Data> saved = notesAgainSave(deck.get());
        ASSERT_TRUE(saved);
        Ref<PresentationDocument> back = notesAgainRead(saved.get());
        ASSERT_TRUE(back);
        EXPECT_EQ(testing::SlideNotesText(back.get(), 0), u"Second words");

        if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
        if (!testing::HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
        testing::TemporaryFolder folder;
        ASSERT_TRUE(saved->writeToFile(folder.native("notes.pptx").c_str(), true));
        const testing::ToolRun listing =
            testing::RunPythonChecker(notesAgainQuoted(testing::FixturePath("pptx/notes_texts.py")) + " " +
                                      notesAgainQuoted(folder.native("notes.pptx")));
        ASSERT_EQ(listing.status, 0) << listing.output;
        EXPECT_EQ(listing.output, std::string("slide 1: Second words\n") + c.expectedOthers);
    }
}

}  // namespace
}  // namespace tsr
