// A presentation made and edited through the model's operations alone, checked against a dump
// written by hand (tests/fixtures/presentation/NOTE).
#include <gtest/gtest.h>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationHelper.h"
#include "engine/presentation/SlideBase.h"
#include "tests/engine/presentation/PresentationTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/presentation/PresentationDump.h"

namespace tsr {
namespace {

TEST(PresentationScenario, AShowBuiltAndEditedThroughTheModelMatchesTheHandWrittenDump) {
    auto document = make<PresentationDocument>();
    auto defaultBackground = make<TessaryFillStyle>(nullptr);
    defaultBackground->SetFillType_(kTessaryFillSolid);
    defaultBackground->SetColor_(0xEEEEEEFF);
    document->SetDefaultBackground(defaultBackground.get());

    // The master has to come before the slides: they are created with a null master and so follow
    // the first one in the list.
    MasterSlide* master = document->CreateMasterSlide();
    master->SetBackgroundColor(0x336699FF);
    Slide* a = document->CreateSlide(0, nullptr);
    Slide* b = document->CreateSlide(7, nullptr);
    // Index 7 appended b after a, and index 1 now puts c between them, so the order is a, c, b.
    Slide* c = document->CreateSlide(1, nullptr);

    a->NewLine(1, 1, 3, 2);
    a->NewRectangle(4, 3, 2, 1);
    QuilletEllipse* ellipse = a->NewEllipse(0.5, 0.5, 1.5, 1);
    a->NewPolygon(5, 1, 7, 3, 5);
    a->NewIsoscelesTriangle(1, 4, 3, 6);
    a->NewRightAngledTriangle(4, 4, 6, 6, true);
    a->NewImage(7, 4, 2, 1.5);
    a->NewComplexShape_(0, 6, 2, 1, String::literal(u"star5").get());
    TessaryObjectGroup* group = a->NewGroup();
    group->NewRectangle(1, 1, 2, 2);
    group->NewRectangle(3, 3, 4, 4);
    group->NewPolygon(5, 5, 6, 6, 6);
    a->NewRectanglePlaceholder(0, 0, 1, 1, 13);
    // This line is made only to be deleted at once, so the dump must show no trace of it.
    a->DeleteObject(a->NewLine(9, 0, 10, 1));
    // The ellipse was added third. Moving it to 0 makes the object order differ from the order of
    // creation.
    a->SetObjectZOrder(ellipse, 0);
    a->SetBackgroundColor(0xCC0000FF);

    b->SetHideBackgroundGraphics(true);
    b->SetNoBackground();
    b->NewEllipse(2, 2, 3, 3);

    Slide* e = document->CreateSlide(3, nullptr);
    a->Copy(e);
    // Hiding comes after the copy, so the mark falls on a and not on e.
    a->SetHidden(true);
    Slide* d = document->CloneSlide(b, 4);
    ASSERT_NE(nullptr, d);

    // The order before this is a, c, b, e, d. Target 3 is where e stands, so a goes right before
    // e.
    ASSERT_TRUE(document->MoveSlide(0, 3));
    // The next move takes the slide back, so the order in between is checked here.
    EXPECT_EQ((std::vector<Slide*>{c, b, a, e, d}),
              (std::vector<Slide*>{document->FindSlideByIndex(0), document->FindSlideByIndex(1),
                                   document->FindSlideByIndex(2), document->FindSlideByIndex(3),
                                   document->FindSlideByIndex(4)}));
    ASSERT_TRUE(document->MoveSlide(2, 0));
    // Moving a slide onto its own place must succeed and leave the order a, c, b, e, d.
    ASSERT_TRUE(document->MoveSlide(1, 1));
    // Five slides end at index 4, so this deletes nothing. The next call removes c and leaves a,
    // b, e, d.
    document->DeleteSlide(5);
    document->DeleteSlide(1);

    PresentationHelper::SetNotesDocument(e, testing::notesText(u"Speaker notes").get());
    PresentationHelper::SetNotesDocument(master, testing::notesText(u"Master notes").get());
    // The clone is taken after e has its notes, so they are in place when it is made.
    Ref<Slide> clone = document->ShallowCloneSlide(e);

    std::string dump = testing::dumpPresentation(document.get());
    // The document's lists do not hold the clone, so it is dumped separately under its own label.
    testing::dumpPresentationPage(dump, document.get(), "clone", clone.get());
    EXPECT_EQ(testing::ReadFileText(testing::FixturePath("presentation/scenario.dump")), dump);
    EXPECT_TRUE(document->IsDirty());
}

}  // namespace
}  // namespace tsr
