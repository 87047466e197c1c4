// The drawing properties of floating items: the kind each belongs to, what records undo, and
// undo and redo through the graphic wrapper.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocFloatingItemPropertyUndoActions.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"

namespace tsr {
namespace {

// One paragraph "ab" and an anchor at its end holding the drawing object made by makeGraphic.
struct FloatingPropertiesFixture {
    Ref<Document1> document = make<Document1>();
    ObjectAnchor* anchor = nullptr;

    // The item and its drawing object are attached before the anchor joins the paragraph, and the
    // dirty flag is cleared at the end. The tests rely on this state: they count undo records from
    // zero and read IsDirty as the effect of their own edit. Index 1 puts the anchor behind the
    // text run.
    explicit FloatingPropertiesFixture(const std::function<Ref<TessaryObjectBase>()>& makeGraphic) {
        Paragraph1* paragraph = document->GetDocumentContent()->NewSection(0)->NewParagraph(0);
        paragraph->NewTextRun(0)->SetText(String::literal(u"ab").get());
        auto made = make<ObjectAnchor>();
        made->SetFloatingItem(make<FloatingItem>(made.get()));
        Ref<TessaryObjectBase> graphic = makeGraphic();
        made->GetFloatingItem()->SetGraphic(graphic.get());
        paragraph->AddObject_(made.get(), 1);
        document->GetDocumentContent()->ClearCache();
        document->SetClean(true);
        // The paragraph keeps the anchor after the local reference ends, so this plain pointer
        // lasts as long as the anchor stays in the document.
        anchor = made.get();
    }
    FloatingItem* item() const { return anchor->GetFloatingItem(); }
    OfficeUndoManager* undo() const { return document->GetUndoManager(); }
    uint32_t records() const { return undo()->GetUndoActionCount(); }
    // Gives the newest record, or null when the list is empty or that record is of another type,
    // so a check for non-null also checks the kind of record. The pointer is plain: the undo
    // manager has to go on holding the record while it is used.
    template <class Action>
    Action* lastRecord() const {
        Ref<Array> list = undo()->GetUndoList();
        return list->count() ? dynamic_cast<Action*>(list->lastObject()) : nullptr;
    }
};

Ref<TessaryObjectBase> newRectangle() { return make<QuilletRectangle>(nullptr); }
// Starts with a ratio of 0.1, so that setting 0.3 later is a real change.
Ref<TessaryObjectBase> roundedRectangle() {
    auto rectangle = make<QuilletRectangle>(nullptr);
    rectangle->SetCornerRadiusRatio_(true, 0.1);
    return rectangle;
}
Ref<TessaryObjectBase> newTriangle() { return make<QuilletTriangle>(nullptr); }
Ref<TessaryObjectBase> newLine() { return make<TessaryLine>(nullptr); }
Ref<TessaryObjectBase> newPicture() { return make<TessaryImage>(nullptr); }

// The value is brought into the range 0 to 1 before it is compared with the present one. On an
// opaque fill 1.5 becomes 1 and equals it, so nothing is recorded and the document stays
// unchanged. Not a number ends as 1 too; compared raw, it would differ from every value and record
// an edit that changes nothing.
TEST(FloatingItemProperties, OpacityIsClampedBeforeItIsCompared) {
    struct Case {
        const char* name;
        double given;
        bool records;
        double applied;
    };
    const Case cases[] = {
        {"above 1 on an opaque fill", 1.5, false, 1.0},
        {"not a number on an opaque fill", std::nan(""), false, 1.0},
        {"below 0", -0.2, true, 0.0},
        {"inside", 0.25, true, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingPropertiesFixture f(newRectangle);
        ASSERT_EQ(f.item()->GetOpacity(), 1.0);
        f.item()->SetOpacity(c.given);
        EXPECT_EQ(f.records(), c.records ? 1u : 0u);
        EXPECT_EQ(f.item()->GetOpacity(), c.applied);
        EXPECT_EQ(f.document->IsDirty(), c.records);
        if (!c.records) continue;
        EXPECT_EQ(f.lastRecord<DocSetOpacityUndoAction>()->m_dOldOpacity, 1.0);
        EXPECT_TRUE(f.undo()->Undo(nullptr));
        EXPECT_EQ(f.item()->GetOpacity(), 1.0);
        // Redo brings back the limited value, not the one given: for -0.2 that is 0.
        EXPECT_TRUE(f.undo()->Redo(nullptr));
        EXPECT_EQ(f.item()->GetOpacity(), c.applied);
    }
}

TEST(FloatingItemProperties, EachValueUndoesToTheOldAndRedoesToTheNew) {
    struct Case {
        const char* name;
        std::function<Ref<TessaryObjectBase>()> graphic;
        std::function<void(FloatingItem*)> set;
        std::function<double(FloatingItem*)> get;
        // A negative before means that the starting value is not fixed by the table; it is only
        // read and compared again after the undo.
        double before, after;
    };
    // A setter acts only on a kind of object that has the property, so each row brings its own:
    // arrowheads and connectors on a line, the apex on a triangle, the corner radius on a
    // rectangle already rounded. The getters go through double, which holds a 32-bit colour
    // exactly, so the values can be compared for equality.
    const Case cases[] = {
        {"rotation", newRectangle, [](FloatingItem* i) { i->SetRotation(1.25); },
         [](FloatingItem* i) { return i->GetRotation(); }, 0.0, 1.25},
        {"border width", newPicture, [](FloatingItem* i) { i->SetBorderWidth(3.5); },
         [](FloatingItem* i) { return i->GetBorderWidth(); }, -1, 3.5},
        {"border style", newRectangle, [](FloatingItem* i) { i->SetBorderStyle(2); },
         [](FloatingItem* i) { return double(i->GetBorderStyle()); }, -1, 2},
        {"border colour", newRectangle, [](FloatingItem* i) { i->SetBorderColor_(0x112233FF); },
         [](FloatingItem* i) { return double(i->GetBorderColor_()); }, -1, double(0x112233FF)},
        {"fill colour", newRectangle, [](FloatingItem* i) { i->SetFillColor_(0x556677FF); },
         [](FloatingItem* i) { return double(i->GetFillColor_()); }, -1, double(0x556677FF)},
        {"fill type", newRectangle, [](FloatingItem* i) { i->SetFillType(4); },
         [](FloatingItem* i) { return double(i->GetFillType()); }, -1, 4},
        {"border opacity", newRectangle, [](FloatingItem* i) { i->SetBorderOpacity(0.5); },
         [](FloatingItem* i) { return i->GetBorderOpacity(); }, -1, 0.5},
        {"start arrowhead", newLine, [](FloatingItem* i) { i->SetStartArrowheadStyle(3); },
         [](FloatingItem* i) { return double(i->GetStartArrowheadStyle()); }, -1, 3},
        {"end arrow length", newLine, [](FloatingItem* i) { i->SetEndArrowLength(0.3); },
         [](FloatingItem* i) { return i->GetEndArrowLength(); }, -1, 0.3},
        {"connector type", newLine, [](FloatingItem* i) { i->SetLineConnectorType(2); },
         [](FloatingItem* i) { return double(i->GetLineConnectorType()); }, -1, 2},
        {"connection point", newLine, [](FloatingItem* i) { i->SetLineConnectionPoint(0.75); },
         [](FloatingItem* i) { return i->GetLineConnectionPoint(); }, -1, 0.75},
        {"apex", newTriangle, [](FloatingItem* i) { i->SetTriangleApexRatio(0.2); },
         [](FloatingItem* i) { return i->GetApexRatio(); }, -1, 0.2},
        {"corner radius", roundedRectangle, [](FloatingItem* i) { i->SetRectangleCornerRadiusRatio(0.3); },
         [](FloatingItem* i) { return i->GetCornerRadiusRatio(); }, -1, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingPropertiesFixture f(c.graphic);
        const double before = c.get(f.item());
        if (c.before >= 0) {
            EXPECT_EQ(before, c.before);
        }
        c.set(f.item());
        EXPECT_EQ(c.get(f.item()), c.after);
        EXPECT_EQ(f.records(), 1u);
        EXPECT_TRUE(f.document->IsDirty());
        // The same value again records nothing.
        c.set(f.item());
        EXPECT_EQ(f.records(), 1u);
        EXPECT_TRUE(f.undo()->Undo(nullptr));
        EXPECT_EQ(c.get(f.item()), before);
        EXPECT_TRUE(f.undo()->Redo(nullptr));
        EXPECT_EQ(c.get(f.item()), c.after);
    }
}

// Each case sets the opposite of what it read, so the edit is a real change whatever the default,
// and undo has to come back to the negated value.
TEST(FloatingItemProperties, FlagsUndoToTheirNegation) {
    struct Case {
        const char* name;
        std::function<Ref<TessaryObjectBase>()> graphic;
        std::function<void(FloatingItem*, bool)> set;
        std::function<bool(FloatingItem*)> get;
    };
    // Reads the flag from the drawing object itself. The cast expects a rectangle, so this getter
    // fits only rows that make one.
    auto rectangleTextBox = [](FloatingItem* i) { return cast<QuilletRectangle>(i->GetGraphic())->IsTextBox(); };
    const Case cases[] = {
        {"border", newRectangle, [](FloatingItem* i, bool v) { i->SetBorder(v); },
         [](FloatingItem* i) { return i->GetBorder(); }},
        {"rounded corners", newRectangle, [](FloatingItem* i, bool v) { i->SetRectangleRoundedCorners(v); },
         [](FloatingItem* i) { return i->GetRoundedCorners(); }},
        {"text box", newRectangle, [](FloatingItem* i, bool v) { i->SetRectangleTextBox(v); }, rectangleTextBox},
        {"flip x", newRectangle, [](FloatingItem* i, bool v) { i->SetFlipX(v); },
         [](FloatingItem* i) { return i->GetFlipX(); }},
        {"flip y", newRectangle, [](FloatingItem* i, bool v) { i->SetFlipY(v); },
         [](FloatingItem* i) { return i->GetFlipY(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingPropertiesFixture f(c.graphic);
        const bool before = c.get(f.item());
        // Both flips are noted in each case: an undo of one axis that also wrote the other would
        // pass the check on its own getter.
        const bool flipXBefore = f.item()->GetFlipX(), flipYBefore = f.item()->GetFlipY();
        c.set(f.item(), !before);
        EXPECT_EQ(c.get(f.item()), !before);
        EXPECT_EQ(f.records(), 1u);
        EXPECT_TRUE(f.undo()->Undo(nullptr));
        EXPECT_EQ(c.get(f.item()), before);
        // Undoing one flip leaves the other alone.
        EXPECT_EQ(f.item()->GetFlipX(), flipXBefore);
        EXPECT_EQ(f.item()->GetFlipY(), flipYBefore);
        EXPECT_EQ(f.undo()->GetRedoActionCount(), 1u);
        EXPECT_TRUE(f.undo()->Redo(nullptr));
        EXPECT_EQ(c.get(f.item()), !before);
        // The record only travels between the undo and redo lists. If undo or redo recorded their
        // own changes, the count would not be 1 here.
        EXPECT_EQ(f.undo()->GetUndoActionCount(), 1u) << "undo and redo record nothing new";
    }
}

// A rectangle has no arrowhead, apex or connector, and a picture takes no shape text, text
// alignment or rounded corners. Such a call must leave neither a record nor a dirty flag, so a
// caller may use a setter without first asking for the kind of object.
TEST(FloatingItemProperties, ASetterForAnotherKindDoesNothing) {
    FloatingPropertiesFixture rectangle(newRectangle);
    rectangle.item()->SetStartArrowheadStyle(2);
    rectangle.item()->SetTriangleApexRatio(0.1);
    rectangle.item()->SetLineConnectorType(1);
    FloatingPropertiesFixture picture(newPicture);
    picture.item()->SetShapeText(make<Document1>().get());
    picture.item()->SetTextAlignment(2);
    picture.item()->SetRectangleRoundedCorners(true);
    for (FloatingPropertiesFixture* f : {&rectangle, &picture}) {
        EXPECT_EQ(f->records(), 0u);
        EXPECT_FALSE(f->document->IsDirty());
    }
    // An item without drawing object answers the defaults.
    auto bare = make<FloatingItem>(nullptr);
    EXPECT_EQ(bare->GetBorderColor_(), 0x000000FFu);
    EXPECT_EQ(bare->GetFillColor_(), 0xFFFFFF00u);
    EXPECT_EQ(bare->GetOpacity(), 1.0);
    EXPECT_EQ(bare->GetBorderOpacity(), 1.0);
    EXPECT_EQ(bare->GetComplexShapeType(), nullptr);
    // Without a drawing object there is nothing to hold the angle, so the setter is ignored and
    // the getter keeps answering 0.
    bare->SetRotation(1.0);
    EXPECT_EQ(bare->GetRotation(), 0.0);
}

// The shape takes the given document itself, not a copy, so the documents are compared by address.
// Undo and redo swap the whole document back and forth.
TEST(FloatingItemProperties, ShapeTextRecordsTheOldDocumentAndHandsTheItemToTheCookie) {
    FloatingPropertiesFixture f(newRectangle);
    auto text = make<Document1>();
    f.item()->SetShapeText(text.get());
    auto* record = f.lastRecord<DocSetShapeTextUndoAction>();
    ASSERT_NE(record, nullptr);
    auto* shape = cast<TessaryGraphicObjectBase>(f.item()->GetGraphic());
    EXPECT_EQ(shape->GetEmbeddedText(false)->GetDocument(), text.get());
    // The shape had no text: the old one is the document of the text object made for it.
    Ref<Document1> old = record->m_pOldTextDocument;
    EXPECT_NE(old.get(), text.get());

    // Undo and redo put the item they touched into the cookie they are given. The redo gets a new
    // cookie, so its answer cannot be left over from the undo.
    auto cookie = make<DocUndoCookie>();
    EXPECT_TRUE(f.undo()->Undo(cookie.get()));
    EXPECT_EQ(shape->GetEmbeddedText(false)->GetDocument(), old.get());
    EXPECT_EQ(cookie->m_pFloatingItem.get(), f.item());
    auto redoCookie = make<DocUndoCookie>();
    EXPECT_TRUE(f.undo()->Redo(redoCookie.get()));
    EXPECT_EQ(shape->GetEmbeddedText(false)->GetDocument(), text.get());
    EXPECT_EQ(redoCookie->m_pFloatingItem.get(), f.item());

    // Text and alignment record even when nothing changes.
    f.item()->SetShapeText(text.get());
    f.item()->SetTextAlignment(shape->GetEmbeddedText(false)->GetTextAlignment());
    EXPECT_EQ(f.records(), 3u);
    f.item()->SetTextAlignment(4);
    EXPECT_EQ(shape->GetEmbeddedText(false)->GetTextAlignment(), 4);
    EXPECT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_NE(shape->GetEmbeddedText(false)->GetTextAlignment(), 4);
}

// Border, colour, width and style are set together, and one undo takes back all four. Unlike the
// single setters tested above, a call with only unchanged values still marks the document dirty,
// though it records nothing.
TEST(FloatingItemProperties, BorderDetailsAreOneStepAndUnchangedValuesOnlyMarkDirty) {
    FloatingPropertiesFixture f(newRectangle);
    FloatingItem* item = f.item();
    const uint32_t color = item->GetBorderColor_();
    // SetBorderDetails takes the colour in client form while GetBorderColor_ gives RGBA, so the
    // value is converted first. Only then does it compare as the colour the item already has.
    item->SetBorderDetails(item->GetBorder(), ColorTransformHelper::RGBAToClientColor(color), item->GetBorderWidth(),
                           item->GetBorderStyle());
    EXPECT_EQ(f.records(), 0u);
    EXPECT_TRUE(f.document->IsDirty());

    const bool border = item->GetBorder();
    const double width = item->GetBorderWidth();
    // Border and width are derived from the present values, so both surely change, whatever the
    // defaults are.
    item->SetBorderDetails(!border, 0x00FF00, width + 2.0, 3);
    EXPECT_EQ(item->GetBorder(), !border);
    EXPECT_EQ(item->GetBorderWidth(), width + 2.0);
    EXPECT_EQ(item->GetBorderStyle(), 3);
    EXPECT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_EQ(item->GetBorder(), border);
    EXPECT_EQ(item->GetBorderWidth(), width);
    EXPECT_EQ(item->GetBorderStyle(), 0);
    EXPECT_EQ(item->GetBorderColor_(), color);
    EXPECT_FALSE(f.undo()->CanUndo()) << "the four changes were one step";
}

// Names are compared without regard to case, and a match keeps the stored spelling: "STAR5" leaves
// "star5" as it is. Another name replaces it and marks the document dirty but adds no record, so
// undo cannot take it back.
TEST(FloatingItemProperties, ComplexShapeTypeChangesOnlyForAnotherNameAndRecordsNothing) {
    FloatingPropertiesFixture f(
        [] { return Ref<TessaryObjectBase>(make<TessaryComplexShape>(nullptr, String::literal(u"star5").get())); });
    f.item()->SetComplexShapeType(String::literal(u"STAR5").get());
    EXPECT_FALSE(f.document->IsDirty());
    EXPECT_EQ(f.item()->GetComplexShapeType()->view(), u"star5");
    f.item()->SetComplexShapeType(String::literal(u"heart").get());
    EXPECT_EQ(f.item()->GetComplexShapeType()->view(), u"heart");
    EXPECT_TRUE(f.document->IsDirty());
    EXPECT_EQ(f.records(), 0u);
}

TEST(FloatingItemProperties, EditsAndTheirUndoReachTheKeptDOCXDrawing) {
    FloatingPropertiesFixture f(newRectangle);
    auto package = make<tsr::testing::RecordingDOCXDocument>();
    auto paragraph = make<DOCXParagraph>();
    package->log().nameObject(paragraph.get(), "p1");
    // Connects the document to the package and, on the next line, its paragraph to the DOCX
    // paragraph. Both are in place before the first edit, since the log is expected to show that
    // edit as well.
    f.document->GetDocumentModifier()->m_pDOCXDocument = package;
    cast<Paragraph1>(f.anchor->GetParent())->SetDOCXDocumentObject(paragraph.get());
    f.item()->SetRotation(0.5);
    f.item()->SetFlipX(true);
    // Undo runs newest first, so the log shows the flip taken back before the rotation, each as a
    // further call on the package with the old value. The 2 in every line agrees with the anchor's
    // place behind the two glyphs of "ab".
    EXPECT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_EQ(package->log().lines(),
              (std::vector<std::string>{"SetFloatingItemRotation(p1, 2, 0.5)", "SetFloatingItemFlipX(p1, 2, true)",
                                        "SetFloatingItemFlipX(p1, 2, false)", "SetFloatingItemRotation(p1, 2, 0)"}));
}

TEST(FloatingItemProperties, EditsOnTheDrawingObjectReachTheItemThroughTheWriteBackObject) {
    FloatingPropertiesFixture f(newRectangle);
    // Installed before the drawing object is edited. The tests that go through the item's own
    // setters run without it.
    f.document->m_pDocumentInfo = make<DocumentInfo_>();
    auto* rectangle = cast<QuilletRectangle>(f.item()->GetGraphic());
    // The edit starts at the drawing object, not at the item, yet it has to arrive as the item's
    // own kind of record, and just once: two edits make two records. The undos must then reach
    // back to the drawing object.
    rectangle->SetFlipY(true);
    EXPECT_TRUE(rectangle->GetFlipY());
    EXPECT_NE(f.lastRecord<DocSetFlipYUndoAction>(), nullptr);
    rectangle->SetRotation(0.75);
    EXPECT_NE(f.lastRecord<DocSetRotationUndoAction>(), nullptr);
    EXPECT_EQ(f.records(), 2u);
    EXPECT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_FALSE(rectangle->GetFlipY());
    EXPECT_EQ(rectangle->GetRotation(), 0.0);
}

}  // namespace
}  // namespace tsr
