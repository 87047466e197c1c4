// A page's background, placeholders, object edits and copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/EngineDefaults.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "tests/support/presentation/PresentationDump.h"

namespace tsr {
namespace {

// A slide that notes what its own shape operations were asked, so a test sees which of them a
// page operation went through.
class OperationLoggingSlide : public Slide {
public:
    using Slide::Slide;
    // The call is noted before it goes on to Slide, which still makes the shape, so logging
    // changes nothing about the page. Only calls that reach this page's own virtual method are
    // noted; a shape made by a group leaves no entry.
    QuilletRectangle* NewRectangle(double x1, double y1, double x2, double y2) override {
        log.push_back("NewRectangle");
        return Slide::NewRectangle(x1, y1, x2, y2);
    }
    // The side count is part of the entry because the copy test checks that value; the coordinates
    // are left out.
    QuilletPolygon* NewPolygon(double x1, double y1, double x2, double y2, uint32_t sides) override {
        log.push_back("NewPolygon(" + std::to_string(sides) + ")");
        return Slide::NewPolygon(x1, y1, x2, y2, sides);
    }
    std::vector<std::string> log;
};

// Turns the page's objects into indented text, so that one string comparison covers kind, bounds,
// order and nesting together. The 0 is the starting depth: a page's own objects come out indented
// by two spaces and a group's members by four.
std::string pageObjects(SlideBase* page) {
    std::string out;
    testing::dumpPresentationPageObjects(out, page, 0);
    return out;
}

TEST(SlideTest, AColourThatConvertsToNoColourLeavesTheBackgroundEmpty) {
    // The stored colour has its alpha in the lowest byte whichever client order is set. ARGB
    // 0x44112233 has its colour bytes moved up and its alpha replaced, giving 0x112233FF. ARGB
    // 0x00FFFFFF becomes 0xFFFFFF00, which counts as no colour, so the fill type is none although
    // that value is still stored.
    struct Case {
        int32_t clientColorType;
        uint32_t clientColor;
        int32_t fillType;
        uint32_t storedColor;
    };
    const Case cases[] = {
        {EngineDefaults::kClientColorTypeRGBA, 0xFFFFFF00, kTessaryFillNone, 0xFFFFFF00},
        {EngineDefaults::kClientColorTypeARGB, 0x00FFFFFF, kTessaryFillNone, 0xFFFFFF00},
        {EngineDefaults::kClientColorTypeRGBA, 0x11223344, kTessaryFillSolid, 0x112233FF},
        {EngineDefaults::kClientColorTypeARGB, 0x44112233, kTessaryFillSolid, 0x112233FF},
    };
    EngineDefaults* defaults = EngineDefaults::GetEngineDefaults();
    // The colour type belongs to the engine-wide defaults and outlives this test, so the old value
    // is kept here to be put back after the loop.
    const int32_t previous = defaults->GetDefaultClientColorType();
    for (const auto& c : cases) {
        // The trace shows the colour in decimal: 0xFFFFFF00 appears as 4294967040.
        SCOPED_TRACE(std::to_string(c.clientColor));
        defaults->SetDefaultClientColorType(c.clientColorType);
        // Each case has its own document, so the dirty flag and the internal-call flag cannot
        // carry over from the case before.
        auto document = make<PresentationDocument>();
        auto slide = make<Slide>(document.get());
        slide->SetBackgroundColor(c.clientColor);
        EXPECT_EQ(c.fillType, slide->GetBackground()->GetFillType());
        EXPECT_EQ(c.storedColor, slide->GetBackground()->m_color);
        EXPECT_TRUE(document->IsDirty());
        // Setting the colour must not leave the document open to internal calls once it returns.
        EXPECT_FALSE(document->InternalCallsAllowed());
    }
    // This line is reached even after a failed case because the loop uses EXPECT and not ASSERT.
    // An ASSERT there would return early and leave later tests with another colour order.
    defaults->SetDefaultClientColorType(previous);
}

// Covers both paths of NewRectanglePlaceholder in turn: first a page with no group, then the same
// page once it has two.
TEST(SlideTest, APlaceholderGoesIntoTheFirstGroupElseThroughThePagesOwnRectangle) {
    auto document = make<PresentationDocument>();
    auto slide = make<OperationLoggingSlide>(document.get());
    QuilletRectangle* alone = slide->NewRectanglePlaceholder(0, 0, 1, 1, 13);
    // With no group on the page, the rectangle is made through the page's own virtual
    // NewRectangle, so a subclass sees the call.
    EXPECT_EQ((std::vector<std::string>{"NewRectangle"}), slide->log);
    EXPECT_EQ(alone, slide->GetObjectAtIndex(0));
    EXPECT_EQ(13, alone->GetShapeType());

    // The ellipse stands ahead of the groups, so the search has to pass over objects that are not
    // groups.
    slide->NewEllipse(0, 0, 1, 1);
    TessaryObjectGroup* first = slide->NewGroup();
    // A second group shows that the first one is chosen and not the latest.
    slide->NewGroup();
    QuilletRectangle* grouped = slide->NewRectanglePlaceholder(1, 2, 3, 4, 14);
    // The log still holds just the entry from the first placeholder: the grouped one did not pass
    // through the page's NewRectangle.
    EXPECT_EQ(1u, slide->log.size());
    // Four objects are the lone rectangle, the ellipse and the two groups. The new rectangle is
    // not among them because it is a member of the first group.
    EXPECT_EQ(4u, slide->GetObjectCount());
    ASSERT_EQ(1u, first->GetSubObjectCount());
    EXPECT_EQ(grouped, first->GetObjectAtIndex(0));
    EXPECT_EQ(14, grouped->GetShapeType());
}

TEST(SlideTest, DeletingOrMovingFindsMembersAtAnyDepthButNeverAGroup) {
    auto document = make<PresentationDocument>();
    auto slide = make<Slide>(document.get());
    QuilletRectangle* top = slide->NewRectangle(0, 0, 1, 1);
    TessaryObjectGroup* group = slide->NewGroup();
    // The ellipse starts as member 0 and the rectangle added after it is member 1, so moving the
    // ellipse up changes the order visibly.
    QuilletEllipse* inner = group->NewEllipse(0, 0, 1, 1);
    group->NewRectangle(1, 1, 2, 2);
    // Made without a parent and never added to the page, so no search of the page can find it.
    auto stranger = make<QuilletEllipse>(nullptr);

    // The flag is cleared first, so that the dirty check below speaks for the reordering and not
    // for the shapes made above.
    document->SetClean(true);
    // An index past the end is brought back to the last place: the group has two members, so 5
    // puts the ellipse at 1. The page call finds it although it is inside a group.
    slide->SetObjectZOrder(inner, 5);
    EXPECT_EQ(inner, group->GetObjectAtIndex(1));
    EXPECT_TRUE(document->IsDirty());

    // Taken after the reordering, so it is the state that the calls without effect have to
    // preserve.
    const std::string before = pageObjects(slide.get());
    // Neither the group, which is on the page, nor the stranger, which is not, is found as a
    // member. Both calls leave the objects as they were, yet the document is marked changed.
    for (TessaryObjectBase* object :
         {static_cast<TessaryObjectBase*>(group), static_cast<TessaryObjectBase*>(stranger.get())}) {
        document->SetClean(true);
        slide->DeleteObject(object);
        slide->SetObjectZOrder(object, 0);
        EXPECT_EQ(before, pageObjects(slide.get()));
        EXPECT_TRUE(document->IsDirty());
    }

    // The page's delete reaches into the group and leaves just the rectangle there.
    slide->DeleteObject(inner);
    EXPECT_EQ(1u, group->GetSubObjectCount());
    // The page has two objects, the rectangle at 0 and the group at 1, so this swaps them.
    slide->SetObjectZOrder(top, 1);
    EXPECT_EQ(top, slide->GetObjectAtIndex(1));
}

TEST(SlideTest, CopyRecreatesGroupsEmptyAndFlattensTheirMembersIntoTheTargetPage) {
    auto document = make<PresentationDocument>();
    auto source = make<Slide>(document.get());
    TessaryObjectGroup* group = source->NewGroup();
    group->NewRectangle(0, 0, 1, 1);
    group->NewRectangle(2, 2, 3, 4);
    const std::string sourceObjects = pageObjects(source.get());

    // The target is another page of the same document and starts without objects.
    auto target = make<Slide>(document.get());
    source->Copy(target.get());
    // The group arrives with no members and so with empty bounds. Its two rectangles follow it at
    // page level, which their indent of two spaces shows, in the order they had inside the group.
    EXPECT_EQ(
        "  TessaryObjectGroup 0,0-0,0 control=0\n"
        "  QuilletRectangle 0,0-1,1 type=0\n"
        "  QuilletRectangle 2,2-3,4 type=0\n",
        pageObjects(target.get()));
    // Members are made anew in the target and not moved there, so the source must look as it did
    // before.
    EXPECT_EQ(sourceObjects, pageObjects(source.get()));
}

TEST(SlideTest, CopyGroupMakesPolygonsWithTheirSidesAndSkipsTextAndParallelograms) {
    auto document = make<PresentationDocument>();
    auto source = make<Slide>(document.get());
    TessaryObjectGroup* group = source->NewGroup();
    // Six sides inside the group and eight on the page tell the two paths through the copy apart
    // in the log.
    group->NewPolygon(0, 0, 1, 1, 6);
    // Both objects are put straight into the member list and so bypass the group's own methods for
    // making shapes.
    group->m_pSubObjects.push_back(make<QuilletParallelogram>(group));
    group->m_pSubObjects.push_back(make<TessaryDocumentObject>(group));
    source->NewPolygon(1, 1, 2, 2, 8);

    auto target = make<OperationLoggingSlide>(document.get());
    source->Copy(target.get());
    // The file structures make no shape for a polygon of 0 sides, so the copy is asked for the
    // source's own.
    EXPECT_EQ((std::vector<std::string>{"NewPolygon(6)", "NewPolygon(8)"}), target->log);
    // The parallelogram and the text object leave no line at all, and skipping them does not stop
    // the copy: the page's own polygon after the group still arrives.
    EXPECT_EQ(
        "  TessaryObjectGroup 0,0-0,0 control=0\n"
        "  QuilletPolygon 0,0-1,1 type=0 sides=6\n"
        "  QuilletPolygon 1,1-2,2 type=0 sides=8\n",
        pageObjects(target.get()));
}

TEST(SlideTest, CopyIntoItselfCopiesWhatWasThereOnce) {
    auto document = make<PresentationDocument>();
    auto slide = make<Slide>(document.get());
    slide->NewEllipse(0, 0, 1, 1);
    slide->NewGroup()->NewRectangle(0, 0, 1, 1);
    // Source and target share one object list here, which grows while it is copied. The copy has
    // to stop at the objects present at the start, or it would go on to copy its own results.
    slide->Copy(slide.get());
    // The first three lines are the originals, with the rectangle still inside its group. The last
    // three are the copies: the ellipse, an empty group and the rectangle at page level.
    EXPECT_EQ(
        "  QuilletEllipse 0,0-1,1 type=0\n"
        "  TessaryObjectGroup 0,0-1,1 control=0\n"
        "    QuilletRectangle 0,0-1,1 type=0\n"
        "  QuilletEllipse 0,0-1,1 type=0\n"
        "  TessaryObjectGroup 0,0-0,0 control=0\n"
        "  QuilletRectangle 0,0-1,1 type=0\n",
        pageObjects(slide.get()));
}

// The same edits on a slide and a notes page, each with or without a package part: a part must
// not change what the model keeps, pictures with their bytes included.
std::string editedPages(PPTXSlideBase* part) {
    auto document = make<PresentationDocument>();
    auto slide = make<Slide>(document.get());
    auto notes = make<NotesSlide>(document.get());
    // The part is set before the first edit, so the whole sequence below runs with it or, for
    // null, without it.
    slide->m_pPPTXSlideBase = part;
    notes->m_pPPTXSlideBase = part;
    const uint8_t bytes[] = {0x89, 'P', 'N', 'G'};
    for (SlideBase* page : {static_cast<SlideBase*>(slide.get()), static_cast<SlideBase*>(notes.get())}) {
        page->NewLine(0, 0, 1, 1);
        page->NewRectangle(1, 1, 2, 2);
        page->NewEllipse(2, 2, 3, 3);
        page->NewPolygon(3, 3, 4, 4, 7);
        page->NewIsoscelesTriangle(4, 4, 5, 5);
        // Kept because the reordering below needs a shape from the middle of the list.
        QuilletTriangle* right = page->NewRightAngledTriangle(5, 5, 6, 6, false);
        page->NewComplexShape_(6, 6, 1, 1, String::literal(u"heart").get());
        page->NewImage(0, 7, 1, 1);
        // The triangle moves ahead of the line, so the line is now at index 1 and is what the next
        // call deletes.
        page->SetObjectZOrder(right, 0);
        page->DeleteObject(page->GetObjectAtIndex(1));
        page->SetHideBackgroundGraphics(true);
        page->SetBackgroundColor(0x10203040);
    }
    // The temporary Data lives until the end of this statement. The image has to keep the bytes
    // itself for the count below to find them.
    TessaryImage* withData = slide->NewImageWithDataEx(1, 7, 1, 1, Data::create(bytes, sizeof bytes).get(), 0);
    TessaryImage* notesWithData = notes->NewImageWithDataEx(2, 7, 1, 1, Data::create(bytes, sizeof bytes).get(), 0);
    slide->NewRectanglePlaceholder(3, 7, 4, 8, 15);
    notes->NewRectanglePlaceholder(3, 7, 4, 8, 17, 2);
    // Set before the copy is made, because the dump of the copy is expected to show this flag as
    // well.
    slide->SetHidden(true);
    auto copy = make<Slide>(document.get());
    // The copy has the same part before Copy runs, so its shapes are also made with a part
    // present.
    copy->m_pPPTXSlideBase = part;
    slide->Copy(copy.get());

    std::string out;
    testing::dumpPresentationPage(out, document.get(), "slide", slide.get());
    testing::dumpPresentationPage(out, document.get(), "notes", notes.get());
    testing::dumpPresentationPage(out, document.get(), "copy", copy.get());
    // An image without picture data counts as 0 bytes, so a lost picture shows up as a difference
    // in the text.
    for (TessaryImage* image : {withData, notesWithData})
        out += "picture bytes " + std::to_string(image->GetImage() ? image->GetImage()->m_pData_->length() : 0) + "\n";
    return out;
}

TEST(SlideTest, APackagePartLeavesTheModelsEditsAsTheyAreWithoutOne) {
    auto part = make<PPTXSlideBase>();
    const std::string withoutPart = editedPages(nullptr);
    // The comparison covers both pages, the copy and the byte counts in one string.
    EXPECT_EQ(withoutPart, editedPages(part.get()));
    // Without a file structure the picture stays in the model.
    EXPECT_NE(std::string::npos, withoutPart.find("picture bytes 4\npicture bytes 4\n"));
    // Equality would also hold if both runs lost the flags, so the copy's hidden state and hidden
    // background graphics are looked for by name.
    EXPECT_NE(std::string::npos, withoutPart.find("copy Slide master=none hidden=1 hide-background-graphics=1"));
}

}  // namespace
}  // namespace tsr
