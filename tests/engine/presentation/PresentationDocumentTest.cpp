// The slide and master lists of a presentation: where new, cloned and moved slides go, what counts
// as a change, and pages that outlive their place in the document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"

namespace tsr {
namespace {

// A document with the given number of slides made by the loading operation, so nothing is marked
// changed.
Ref<PresentationDocument> presentationWithSlides(uint32_t count) {
    auto document = make<PresentationDocument>();
    for (uint32_t i = 0; i < count; ++i) document->NewSlide();
    return document;
}

// The pointers are borrowed: they stay good only while the document keeps the slides. The tests
// compare them by address to follow each slide through an edit.
std::vector<Slide*> slidesOf(PresentationDocument* document) {
    std::vector<Slide*> slides;
    for (const auto& slide : document->GetSlides()) slides.push_back(slide.get());
    return slides;
}

TEST(PresentationDocumentTest, CreateSlidePastTheEndAppendsAModelOnlySlideWithoutMaster) {
    auto document = presentationWithSlides(2);
    // With two slides in the list, index 7 is not an error: the slide lands at index 2, right
    // after the last. No master exists either, so the null argument leaves the slide without one.
    Slide* slide = document->CreateSlide(7, nullptr);
    EXPECT_EQ(3u, document->GetSlideCount());
    EXPECT_EQ(slide, document->FindSlideByIndex(2));
    EXPECT_EQ(nullptr, slide->GetMasterSlide());
    EXPECT_EQ(nullptr, slide->m_pContainer);
    EXPECT_EQ(nullptr, slide->m_pPPTXSlideBase);
    EXPECT_TRUE(document->IsDirty());
}

TEST(PresentationDocumentTest, CreateSlideFollowsTheFirstMasterUnlessGivenOne) {
    auto document = make<PresentationDocument>();
    MasterSlide* first = document->NewMasterSlide();
    MasterSlide* second = document->NewMasterSlide();
    // Both slides go in at index 0, so the second call pushes the first slide back. The master is
    // chosen from the argument and the master list, not from the slide's position.
    EXPECT_EQ(first, document->CreateSlide(0, nullptr)->GetMasterSlide());
    EXPECT_EQ(second, document->CreateSlide(0, second)->GetMasterSlide());
}

// The target index counts places in the order before the move, with the moving slide still in it.
// It may equal the slide count, which means the end.
TEST(PresentationDocumentTest, MoveSlidePutsTheSlideBeforeTheOneThatStoodAtTheTarget) {
    struct Case {
        uint32_t from, to;
        bool answer;
        std::vector<int> order;  // the original positions, in their new order
        // This is kept apart from the order because the two can differ: moving 0 to 1 leaves the
        // order as it was and still counts as a change.
        bool dirty;
    };
    // With slides 0, 1, 2, moving 0 to 3 puts it after the last and gives 1, 2, 0, while moving 0
    // to 2 puts it before slide 2 and gives 1, 0, 2. Moving 1 to 1 succeeds without marking a
    // change. A source of 3 or a target of 4 is out of range: the answer is false and nothing
    // changes.
    const Case cases[] = {
        {0, 3, true, {1, 2, 0}, true},   {0, 2, true, {1, 0, 2}, true}, {2, 0, true, {2, 0, 1}, true},
        {1, 1, true, {0, 1, 2}, false},  {0, 1, true, {0, 1, 2}, true}, {3, 0, false, {0, 1, 2}, false},
        {0, 4, false, {0, 1, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("MoveSlide(" + std::to_string(c.from) + ", " + std::to_string(c.to) + ")");
        // Each case gets a fresh document, since a change mark or a new order left by one case
        // would spoil the next.
        auto document = presentationWithSlides(3);
        const std::vector<Slide*> before = slidesOf(document.get());
        EXPECT_EQ(c.answer, document->MoveSlide(c.from, c.to));
        std::vector<Slide*> expected;
        for (int index : c.order) expected.push_back(before[index]);
        EXPECT_EQ(expected, slidesOf(document.get()));
        EXPECT_EQ(c.dirty, document->IsDirty());
    }
}

// Every background edit of a slide marks its deck changed, so that it is saved.
TEST(PresentationDocumentTest, BackgroundEditsMarkTheDeckChanged) {
    // The lambdas capture nothing, so they convert to plain function pointers and fit in one table
    // with their names.
    const std::pair<const char*, void (*)(Slide*)> edits[] = {
        {"SetNoBackground", [](Slide* slide) { slide->SetNoBackground(); }},
        {"SetBackgroundColor", [](Slide* slide) { slide->SetBackgroundColor(0x112233FF); }},
        {"SetHideBackgroundGraphics", [](Slide* slide) { slide->SetHideBackgroundGraphics(true); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        auto document = presentationWithSlides(1);
        Slide* slide = document->FindSlideByIndex(0);
        // A first colour gives SetNoBackground something to take away and makes the colour edit a
        // real change of value.
        slide->SetBackgroundColor(0x445566FF);
        // The setup colour has itself marked the deck, so the mark is cleared here. Without this
        // the final check would pass whatever the edit did.
        document->SetClean(true);
        ASSERT_FALSE(document->IsDirty());
        edit(slide);
        EXPECT_TRUE(document->IsDirty());
    }
}

TEST(PresentationDocumentTest, DeleteSlidePastTheLastChangesNothing) {
    auto document = presentationWithSlides(5);
    const std::vector<Slide*> before = slidesOf(document.get());
    // Five slides have the indexes 0 to 4, so 5 is the first index that names no slide.
    document->DeleteSlide(5);
    EXPECT_EQ(before, slidesOf(document.get()));
    EXPECT_FALSE(document->IsDirty());

    document->DeleteSlide(1);
    // The slides behind the deleted one close up by one place. The old pointers are compared by
    // address only, so the deleted slide is not read.
    EXPECT_EQ((std::vector<Slide*>{before[0], before[2], before[3], before[4]}), slidesOf(document.get()));
    EXPECT_TRUE(document->IsDirty());
}

TEST(PresentationDocumentTest, AShallowCloneIsInNoListAndOutlivesItsDocument) {
    auto document = presentationWithSlides(1);
    Slide* source = document->FindSlideByIndex(0);
    source->NewRectangle(0, 0, 1, 1);
    // Drawing the rectangle is setup, so its mark is cleared to let the later check see what
    // cloning alone does.
    document->SetClean(true);

    // No list of the document holds the clone, so this reference is what keeps it alive.
    Ref<Slide> clone = document->ShallowCloneSlide(source);
    EXPECT_EQ(-1, document->FindSlideIndex(clone.get()));
    EXPECT_EQ(0, document->FindSlideIndex(source));
    EXPECT_EQ(1u, document->GetSlideCount());
    EXPECT_EQ(1u, clone->GetObjectCount());
    // Making the clone counts as a change although the slide list is the same as before.
    EXPECT_TRUE(document->IsDirty());

    // The editor may keep the clone after the document is gone: its edits then reach no document.
    document = nullptr;
    // The test's only reference to the document is gone, so these edits must work without reaching
    // for it. The source pointer was borrowed from that document and must not be used from here
    // on.
    clone->NewEllipse(0, 0, 1, 1);
    clone->SetBackgroundColor(0x112233FF);
    // The rectangle carried over from the source and the new ellipse make two.
    EXPECT_EQ(2u, clone->GetObjectCount());
    EXPECT_TRUE(clone->InternalCallsAllowed());
}

TEST(PresentationDocumentTest, CloneSlideRefusesASourceThatFollowsAnotherSlide) {
    auto document = presentationWithSlides(2);
    Slide* source = document->FindSlideByIndex(0);
    // The link is set through the field itself, which lets a plain slide stand where a master
    // belongs.
    source->m_pMasterSlide = document->FindSlideByIndex(1);
    // A refusal answers null and happens before anything is touched, so the count and the clean
    // state both hold.
    EXPECT_EQ(nullptr, document->CloneSlide(source, 0));
    EXPECT_EQ(2u, document->GetSlideCount());
    EXPECT_FALSE(document->IsDirty());

    // A layout is a master the clone can follow.
    Ref<LayoutSlide> layout = document->NewLayoutSlide();
    source->m_pMasterSlide = layout.get();
    Slide* clone = document->CloneSlide(source, 0);
    ASSERT_NE(nullptr, clone);
    // The clone takes index 0, which moves its source to index 1.
    EXPECT_EQ(clone, document->FindSlideByIndex(0));
    EXPECT_EQ(layout.get(), clone->GetMasterSlide());
}

TEST(PresentationDocumentTest, DeletingAMasterMarksChangedEvenWhenAbsentAndLeavesNoDanglingLink) {
    auto document = make<PresentationDocument>();
    MasterSlide* master = document->NewMasterSlide();
    // The null master argument makes the slide follow the one master in the list, which the end of
    // the test relies on.
    Slide* slide = document->CreateSlide(0, nullptr);
    document->SetClean(true);

    // This master is made for the document but never added to its list, so there is nothing for
    // the deletion to remove.
    auto stranger = make<MasterSlide>(document.get());
    document->DeleteMasterSlide(stranger.get());
    EXPECT_EQ(1u, document->GetMasterSlideCount());
    EXPECT_TRUE(document->IsDirty());

    document->DeleteMasterSlide(master);
    EXPECT_EQ(0u, document->GetMasterSlideCount());
    // The master may already be freed here. The pointer serves only as an address to look up, and
    // -1 means it was not found.
    EXPECT_EQ(-1, document->FindMasterSlideIndex(master));
    // The document held the only reference: the slide's link reads as none rather than pointing
    // at a freed page.
    EXPECT_EQ(nullptr, slide->GetMasterSlide());
}

TEST(PresentationDocumentTest, CompanionsAnswerAsTheyShould) {
    struct ProgressLog : PresentationUIInfo {
        // The value is recorded first and then handed to the base class, so the base's own
        // handling still runs.
        void Progress(int32_t value) override {
            steps.push_back(value);
            PresentationUIInfo::Progress(value);
        }
        std::vector<int32_t> steps;
    };
    auto info = make<ProgressLog>();
    info->SetExtent(10);
    for (int i = 0; i < 3; ++i) info->StepProgress();
    EXPECT_EQ(3, info->m_iProgress);
    EXPECT_EQ(10, info->m_iProgressExtent);
    // Each step reports the running total and not the size of the step, hence 1, 2, 3 for three
    // single steps.
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), info->steps);
    EXPECT_TRUE(info->m_bSetCleanOnSave);

    struct Case {
        Ref<String> text;
        std::u16string expected;
    };
    // A null text is allowed and answers an empty string, never null, so a caller can use the
    // answer without a check.
    const Case cases[] = {{nullptr, u""}, {String::literal(u""), u""}, {String::literal(u"Bad file"), u"Bad file"}};
    for (const auto& c : cases) {
        Ref<String> answer = PresentationError::GetErrorString(c.text.get());
        ASSERT_NE(nullptr, answer);
        EXPECT_EQ(c.expected, answer->u16());
        if (c.text) {
            // The answer must be a string object of its own, even when the text is the same. The
            // null case has no argument to compare with.
            EXPECT_NE(c.text.get(), answer.get());
        }
    }
}

}  // namespace
}  // namespace tsr
