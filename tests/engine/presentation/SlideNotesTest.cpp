// The notes of slides and masters: where the notes text is found, and the notes master, notes page
// and body placeholder that giving a slide its notes makes.
#include <gtest/gtest.h>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationHelper.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "tests/engine/presentation/PresentationTestSupport.h"

namespace tsr {
namespace {

using testing::notesText;
using testing::textOf;

// A notes page whose first top-level object is a shape holding the text.
Ref<NotesSlide> notesPageWithBody(PresentationDocument* document, std::u16string_view text) {
    auto page = make<NotesSlide>(document);
    // The temporary reference from notesText ends with this statement, so the embedded text must
    // itself keep the document alive for the later reads.
    page->NewRectangle(0, 0, 1, 1)->GetEmbeddedText(true)->SetDocument_(notesText(text).get());
    return page;
}

TEST(SlideNotesTest, TheNotesTextComesFromTheBodyOfTheNotesPageKeptLast) {
    auto document = make<PresentationDocument>();
    auto slide = make<Slide>(document.get());
    const Ref<NotesSlide> first = notesPageWithBody(document.get(), u"first");
    const Ref<NotesSlide> second = notesPageWithBody(document.get(), u"second");
    // The deck starts out clean so that the last check can show that the setters ending in an
    // underscore, and the getters, mark nothing.
    document->SetClean(true);
    SlideNotes* notes = slide->GetSlideNotes();
    EXPECT_EQ(nullptr, notes->GetNotesDocument());

    notes->SetNotesSlide_(first.get());
    // The text was given without a line end. The closing \r\n comes from the paragraph when its
    // text is read out.
    EXPECT_EQ(u"first\r\n", textOf(notes->GetNotesDocument()));
    // The same page again keeps the document; another page drops it.
    notes->SetNotesSlide_(notes->GetNotesSlide());
    // The field is read directly because GetNotesDocument would look the text up again and hide
    // whether it had been kept.
    EXPECT_EQ(u"first\r\n", textOf(notes->m_pNotesDocument.get()));
    notes->SetNotesSlide_(second.get());
    EXPECT_EQ(nullptr, notes->m_pNotesDocument.get());
    // With the kept document dropped, the getter finds the text anew, this time in the second
    // page's body.
    EXPECT_EQ(u"second\r\n", textOf(notes->GetNotesDocument()));

    // Setting no document also lets go of the notes page. Otherwise the next read would find the
    // page's text again.
    notes->SetNotesDocument_(nullptr);
    EXPECT_EQ(nullptr, notes->GetNotesSlide());
    EXPECT_EQ(nullptr, notes->GetNotesDocument());
    EXPECT_FALSE(document->IsDirty());
}

TEST(SlideNotesTest, GivingASlideNotesTwiceReusesItsNotesPageAndBody) {
    auto document = make<PresentationDocument>();
    MasterSlide* master = document->NewMasterSlide();
    Slide* slide = document->NewSlide();
    slide->m_pMasterSlide = master;

    // This one call makes a notes master for the slide's master, a notes page that follows it, and
    // a body placeholder in the page's control group.
    PresentationHelper::SetNotesDocument(slide, notesText(u"once").get());
    SlideBase* notesMaster = master->GetSlideNotes()->GetNotesSlide();
    ASSERT_NE(nullptr, cast<NotesMasterSlide>(notesMaster));
    SlideBase* notesPage = slide->GetSlideNotes()->GetNotesSlide();
    ASSERT_NE(nullptr, cast<NotesSlide>(notesPage));
    EXPECT_EQ(notesMaster, notesPage->GetMasterSlide());
    TessaryObjectGroup* control = notesPage->GetFirstTopLevelGroup();
    ASSERT_NE(nullptr, control);
    EXPECT_TRUE(control->m_bControlGroup);
    // The body of a notes page has kind 17, while that of a notes master has kind 11.
    QuilletRectangle* body = PresentationHelper::findNotesBodyPlaceholder(notesPage, 17);
    ASSERT_NE(nullptr, body);
    double left = 0, top = 0, right = 0, bottom = 0;
    body->GetExtent(&left, &top, &right, &bottom);
    // The default body runs from 0.75 to 6.75 across and from 4.75 to 9.25 down, so it is 6 wide
    // and 4.5 high.
    EXPECT_EQ((std::vector<double>{0.75, 4.75, 6.75, 9.25}), (std::vector<double>{left, top, right, bottom}));

    // The document is kept in a variable because the checks below compare identity: the body and
    // the slide's notes must both hold this very object.
    auto again = notesText(u"twice");
    PresentationHelper::SetNotesDocument(slide, again.get());
    EXPECT_EQ(notesMaster, master->GetSlideNotes()->GetNotesSlide());
    EXPECT_EQ(notesPage, slide->GetSlideNotes()->GetNotesSlide());
    // A second body would make this 2, so the placeholder was found and filled again, not added
    // again.
    EXPECT_EQ(1u, control->GetSubObjectCount());
    EXPECT_EQ(again.get(), body->GetEmbeddedText(false)->GetDocument());
    EXPECT_EQ(again.get(), slide->GetSlideNotes()->GetNotesDocument());
    EXPECT_TRUE(document->IsDirty());

    // No text clears the body and drops the notes page from the model.
    const Ref<SlideBase> droppedPage = notesPage;
    // The reference taken just above keeps the page, and with it the body, alive once the slide
    // lets go. Without it the next check could read a freed shape.
    PresentationHelper::SetNotesDocument(slide, nullptr);
    EXPECT_EQ(nullptr, body->GetEmbeddedText(false)->GetDocument());
    EXPECT_EQ(nullptr, slide->GetSlideNotes()->GetNotesSlide());
}

TEST(SlideNotesTest, ASecondSlideFollowsTheNotesMasterAlreadyMade) {
    auto document = make<PresentationDocument>();
    MasterSlide* first = document->NewMasterSlide();
    MasterSlide* second = document->NewMasterSlide();
    Slide* one = document->CreateSlide(0, first);
    Slide* two = document->CreateSlide(1, second);
    PresentationHelper::SetNotesDocument(one, notesText(u"one").get());
    PresentationHelper::SetNotesDocument(two, notesText(u"two").get());
    SlideBase* notesMaster = first->GetSlideNotes()->GetNotesSlide();
    // The second slide follows another master, yet its notes page shares the notes master made for
    // the first.
    EXPECT_EQ(notesMaster, two->GetSlideNotes()->GetNotesSlide()->GetMasterSlide());
    // The field is read directly to show that not even a notes object was made for the second
    // master.
    EXPECT_EQ(nullptr, second->m_pSlideNotes.get());
}

TEST(SlideNotesTest, APageWithNoMasterToFollowKeepsItsNotesTextOnly) {
    auto document = make<PresentationDocument>();
    Slide* slide = document->NewSlide();
    auto text = notesText(u"alone");
    // The slide has no master that could carry a notes master, so no notes page is made. The text
    // stays with the slide's notes, and the deck still counts as changed.
    slide->GetSlideNotes()->SetNotesDocument(text.get());
    EXPECT_EQ(nullptr, slide->GetSlideNotes()->GetNotesSlide());
    EXPECT_EQ(text.get(), slide->GetSlideNotes()->GetNotesDocument());
    EXPECT_TRUE(document->IsDirty());
}

TEST(SlideNotesTest, TheBodyPlaceholderIsAddedOnceAndOnlyWhereThereIsAGroup) {
    auto document = make<PresentationDocument>();
    auto bare = make<NotesMasterSlide>(document.get());
    // The body goes into an existing group. A page without one is left empty, and no group is made
    // for it.
    PPTHelper::AddBodyPlaceholderToNotesIfNeeded(bare.get());
    EXPECT_EQ(0u, bare->GetObjectCount());

    struct Case {
        Ref<NotesSlide> page;
        int32_t bodyType;
    };
    // A notes master fits in a NotesSlide reference, so both kinds of page go through the same
    // loop and only the expected kind differs.
    const Case cases[] = {{make<NotesMasterSlide>(document.get()), 11}, {make<NotesSlide>(document.get()), 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bodyType);
        TessaryObjectGroup* group = c.page->NewGroup();
        // A body of the other kind does not count.
        group->NewRectangle(0, 0, 1, 1)->SetShapeType_(28 - c.bodyType);
        PPTHelper::AddBodyPlaceholderToNotesIfNeeded(c.page.get());
        PPTHelper::AddBodyPlaceholderToNotesIfNeeded(c.page.get());
        // The box already in the group has the other kind, 28 - 11 = 17 or 28 - 17 = 11. With it,
        // two calls must leave two members: that box and one new body at index 1.
        ASSERT_EQ(2u, group->GetSubObjectCount());
        EXPECT_EQ(c.bodyType, cast<QuilletRectangle>(group->GetObjectAtIndex(1))->GetShapeType());
    }
}

}  // namespace
}  // namespace tsr
