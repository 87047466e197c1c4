// The word-processing write-back object: the client records it makes for the shape builders, the
// owner dispatch (a floating or inline item's setter, else the records of the object's kept shape
// container, else nothing), and the values the record route leaves in the container.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/doc/DocOfficeArt.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocFloatingItemPropertyUndoActions.h"
#include "tests/engine/drawing/officeart/OfficeArtTestBytes.h"

namespace tsr {
namespace {

// A rectangle nested in a group, with a kept shape container that has a shape record and nothing
// else: the record route's object.
struct NestedShape {
    Ref<DocumentInfo_> info = make<DocumentInfo_>();
    Ref<TessaryObjectGroup> group = make<TessaryObjectGroup>(nullptr, false);
    Ref<DOCOfficeArtSpContainer> container = make<DOCOfficeArtSpContainer>();
    QuilletRectangle* shape = nullptr;

    NestedShape() {
        // The record has its id, 2050, before any edit runs, so a flip finds a record to change.
        // The test for a missing record has to drop this one first.
        container->GetOrCreateShapeProp(1)->spid = 2050;
        shape = group->NewRectangle(0, 0, 1, 1);
        // Only the rectangle gets a container. The group has none, so there is no child space to
        // place the rectangle in, and the end of the position test relies on that.
        shape->m_pShapeContainer = container.get();
    }
    OfficeArtFOPTE* property(uint16_t id) const {
        return container->shapePrimaryOptions ? container->shapePrimaryOptions->GetProperty(id) : nullptr;
    }
    // Each property of the primary table as id and value, in table order.
    std::vector<std::pair<uint16_t, uint32_t>> properties() const {
        // A container without a table gives an empty list, just as an empty table does. The
        // entries are not sorted, so the comparisons below also fail when a property lands in
        // another place or is listed twice.
        std::vector<std::pair<uint16_t, uint32_t>> all;
        if (container->shapePrimaryOptions)
            for (const auto& entry : container->shapePrimaryOptions->fopt)
                all.emplace_back(entry->opid.opid, entry->op);
        return all;
    }
};

// One paragraph with a floating rectangle and an inline rectangle, each with a kept container of
// its own, in a document with this write-back object.
struct ItemShapes {
    Ref<Document1> document = make<Document1>();
    Ref<DocumentInfo_> info = make<DocumentInfo_>();
    ObjectAnchor* anchor = nullptr;
    Ref<InlineItem> inlineItem = make<InlineItem>();
    Ref<DOCOfficeArtSpContainer> floatingContainer = make<DOCOfficeArtSpContainer>();
    Ref<DOCOfficeArtSpContainer> inlineContainer = make<DOCOfficeArtSpContainer>();

    ItemShapes() {
        document->m_pDocumentInfo = info;
        Paragraph1* paragraph = document->GetDocumentContent()->NewSection(0)->NewParagraph(0);
        paragraph->NewTextRun(0)->SetText(String::literal(u"ab").get());
        auto made = make<ObjectAnchor>();
        made->SetFloatingItem(make<FloatingItem>(made.get()));
        auto floatingShape = make<QuilletRectangle>(nullptr);
        made->GetFloatingItem()->SetGraphic(floatingShape.get());
        floatingShape->m_pShapeContainer = floatingContainer.get();
        paragraph->AddObject_(made.get(), 1);
        anchor = made.get();
        auto inlineShape = make<QuilletRectangle>(nullptr);
        inlineItem->SetGraphic(inlineShape.get());
        inlineShape->m_pShapeContainer = inlineContainer.get();
        document->GetDocumentContent()->ClearCache();
        // Comes last, after all the building above, so that a later IsDirty() answers for the edit
        // under test. Set any earlier, the building steps could leave the document dirty by
        // themselves.
        document->SetClean(true);
    }
    FloatingItem* floating() const { return anchor->GetFloatingItem(); }
    TessaryGraphicObjectBase* floatingShape() const { return cast<TessaryGraphicObjectBase>(floating()->GetGraphic()); }
    TessaryGraphicObjectBase* inlineShape() const { return cast<TessaryGraphicObjectBase>(inlineItem->GetGraphic()); }
    uint32_t undoRecords() const { return document->GetUndoManager()->GetUndoActionCount(); }
};

// Calls the three set-up methods on a container of the general type and looks at what they leave
// in it. The records are held there under general types, so a dynamic_cast that succeeds shows
// that the word-processing class was made, and the header values then show how the record is
// marked in the file.
TEST(DocumentInfoWriteBack, SetUpRecordsCarryThisFormatsHeaders) {
    auto info = make<DocumentInfo_>();
    auto container = make<OfficeArtSpContainer>();
    info->SetupClientAnchor(container.get());
    info->SetupClientTextBox(container.get());
    info->SetupClientData(container.get());
    struct Expected {
        const char* what;
        OfficeArtBase* record;
        uint8_t version;
        uint16_t type;
    };
    auto* anchor = dynamic_cast<DOCOfficeArtClientAnchor*>(container->clientAnchor.get());
    auto* textBox = dynamic_cast<DOCOfficeArtClientTextbox*>(container->clientTextbox.get());
    auto* data = dynamic_cast<DOCOfficeArtClientData*>(container->clientData.get());
    ASSERT_NE(anchor, nullptr);
    ASSERT_NE(textBox, nullptr);
    ASSERT_NE(data, nullptr);
    for (const Expected& e : {Expected{"anchor", anchor, 0, 0xF010}, Expected{"text box", textBox, 0xF, 0xF00D},
                              Expected{"data", data, 0xF, 0xF011}}) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(e.record->rh.recVer, e.version);
        EXPECT_EQ(e.record->rh.recInstance, 0);
        EXPECT_EQ(e.record->rh.recType, e.type);
    }
    EXPECT_EQ(anchor->clientanchor, 0u);
    EXPECT_EQ(textBox->clienttextbox, 0u);
    // The client data record is written as this format's 12 bytes: header and a zero value.
    EXPECT_EQ(tsr::testing::OfficeArtWrittenBytes(data),
              tsr::testing::OfficeArtRecordBytes(0xF, 0, 0xF011, tsr::testing::LE32Bytes({0})));

    // A set-up replaces what was there.
    OfficeArtBase* first = container->clientAnchor.get();
    info->SetupClientAnchor(container.get());
    EXPECT_NE(container->clientAnchor.get(), first);

    Ref<OfficeArtSpgrContainerFileBlock> one = info->CreateOfficeArtSpgrContainerFileBlock();
    Ref<OfficeArtSpgrContainerFileBlock> two = info->CreateOfficeArtSpgrContainerFileBlock();
    EXPECT_NE(dynamic_cast<DOCOfficeArtSpgrContainerFileBlock*>(one.get()), nullptr);
    EXPECT_NE(dynamic_cast<DOCOfficeArtSpgrContainerFileBlock*>(two.get()), nullptr);
    EXPECT_NE(one, two);
}

// Sends one edit down each route in order of precedence. An item's setter wins even when the shape
// keeps a container, so the item blocks expect the container to have no property table still.
// Without an item, the kept container's records take the value. With neither, the edit is dropped
// and nothing is created.
TEST(DocumentInfoWriteBack, EachOwnerTakesTheEditItsOwnWay) {
    // A fill colour of red with alpha 0x80 sent to each kind of owner.
    constexpr uint32_t kRed = 0xFF000080;
    {
        SCOPED_TRACE("floating item with a kept container");
        ItemShapes items;
        items.info->SetShapeFillColor(items.floatingShape(), kRed);
        // The argument's bytes are red FF, green 00, blue 00, alpha 80. The item ends up with the
        // same red but alpha FF, so the 0x80 does not survive in the colour.
        EXPECT_EQ(items.floating()->GetFillColor_(), 0xFF0000FFu);
        EXPECT_EQ(items.undoRecords(), 1u);
        EXPECT_EQ(items.floatingContainer->shapePrimaryOptions, nullptr);
    }
    {
        SCOPED_TRACE("inline item with a kept container");
        ItemShapes items;
        const uint32_t before = items.floatingShape()->GetFillStyle()->GetColor_();
        items.info->SetShapeFillColor(items.inlineShape(), kRed);
        EXPECT_EQ(items.inlineShape()->GetFillStyle()->GetColor_(), 0xFF0000FFu);
        EXPECT_EQ(items.undoRecords(), 0u);  // inline items record no undo step
        EXPECT_EQ(items.inlineContainer->shapePrimaryOptions, nullptr);
        EXPECT_EQ(items.floatingShape()->GetFillStyle()->GetColor_(), before);
    }
    {
        SCOPED_TRACE("group member whose container has no property table");
        NestedShape nested;
        const uint32_t before = nested.shape->GetFillStyle()->GetColor_();
        nested.info->SetShapeFillColor(nested.shape, kRed);
        ASSERT_NE(nested.property(0x181), nullptr);
        // The record has the bytes the other way round: red in the lowest byte, then green and
        // blue, and 04 on top where no alpha is kept. So 0xFF000080 becomes 0x040000FF.
        EXPECT_EQ(nested.property(0x181)->op, 0x040000FFu);
        EXPECT_EQ(nested.shape->GetFillStyle()->GetColor_(), before);  // the model is the caller's to store
    }
    {
        SCOPED_TRACE("no owner, with a container");
        NestedShape loose;
        // This rectangle is in no group and no item and just borrows the fixture's container,
        // which shows that the record route needs the container and not a place in a group.
        auto alone = make<QuilletRectangle>(nullptr);
        alone->m_pShapeContainer = loose.container.get();
        loose.info->SetShapeFillColor(alone.get(), kRed);
        EXPECT_NE(loose.property(0x181), nullptr);
    }
    {
        SCOPED_TRACE("no owner and no container");
        auto info = make<DocumentInfo_>();
        auto alone = make<QuilletRectangle>(nullptr);
        info->SetShapeFillColor(alone.get(), kRed);
        info->SetShapeRotation(alone.get(), 1.0);
        info->SetShapeFlipX(alone.get(), true);
        EXPECT_EQ(alone->m_pShapeContainer, nullptr);
    }
}

// Each case compares the whole table, so it also proves which properties are not written: the edit
// to no colour sets 0x180 to 9 and adds no 0x181, while red sets 0x180 to 0 and adds 0x181. In the
// boolean properties a bit in the upper half marks the same bit in the lower half as set:
// 0x00100010 turns bit 0x10 on, and 0x00100000 states that it is off.
TEST(DocumentInfoWriteBack, TheRecordRouteWritesEachValueAsTheFileHoldsIt) {
    using Props = std::vector<std::pair<uint16_t, uint32_t>>;
    using Info = DocumentInfo_;
    // Thickness is written at 12,700 units to 1, so 0.75 gives 9,525. This input lands midway
    // between two whole units and so shows the rounding: 1.5 is written as 2 and -1.5 as -2, where
    // cutting off the fraction would give 1 and -1.
    const double halfEMU = 1.5 / 12700;
    ASSERT_EQ(halfEMU * 12700, 1.5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Opacity is written as the value times 65,536: 0.5 is 0x8000, and 1.5 is 0x18000 with no cap
    // at 1. Values too large for the field stop at the end of its range. For fill opacity the
    // range is signed, so -1e30 gives 0x80000000; for line opacity it is unsigned, so -3 gives 0
    // and 1e30 gives 0xFFFFFFFF. NaN gives 0 in both.
    struct Case {
        const char* what;
        // Rotation comes in as radians and is written as degrees times 65,536, so pi / 2 puts 90
        // in the upper half and 0 in the lower. A full turn stays 360 and is not brought back to
        // 0. Arrowheads 3 and 5 pass through as they are, while 6 and -1 become 0.
        std::function<void(Info*, TessaryObjectBase*)> edit;
        // A dash style sets two properties together: style 0 gives 0x1CE 0 and 0x1D7 2, style 4
        // gives 5 and 0. If style 4 left 0x1D7 out, a change from style 0 would keep the old 2.
        Props expected;  // the whole primary table afterwards, from an empty one
    };
    // clang-format off
    const Case cases[] = {
        {"no fill colour", [](Info* i, auto* s) { i->SetShapeFillColor(s, 0xFFFFFF00); },
         {{0x180, 9}, {0x1BF, 0x00100000}, {0x33F, 0x00010000}}},
        {"red with alpha 0x80", [](Info* i, auto* s) { i->SetShapeFillColor(s, 0xFF000080); },
         {{0x180, 0}, {0x181, 0x040000FF}, {0x1BF, 0x00100010}, {0x33F, 0x00010000}}},
        {"fill type solid", [](Info* i, auto* s) { i->SetShapeFillType(s, 1); }, {{0x180, 0}, {0x33F, 0x00010000}}},
        {"fill type picture", [](Info* i, auto* s) { i->SetShapeFillType(s, 2); }, {{0x180, 3}, {0x33F, 0x00010000}}},
        {"fill type gradient", [](Info* i, auto* s) { i->SetShapeFillType(s, 3); }, {{0x33F, 0x00010000}}},
        {"fill opacity 0.5", [](Info* i, auto* s) { i->SetShapeFillOpacity(s, 0.5); }, {{0x182, 0x8000}}},
        {"fill opacity 1.0", [](Info* i, auto* s) { i->SetShapeFillOpacity(s, 1.0); }, {{0x182, 0x10000}}},
        {"fill opacity 1.5", [](Info* i, auto* s) { i->SetShapeFillOpacity(s, 1.5); }, {{0x182, 0x18000}}},
        {"fill opacity NaN", [=](Info* i, auto* s) { i->SetShapeFillOpacity(s, nan); }, {{0x182, 0}}},
        {"fill opacity 1e30", [](Info* i, auto* s) { i->SetShapeFillOpacity(s, 1e30); }, {{0x182, 0x7FFFFFFF}}},
        {"fill opacity -1e30", [](Info* i, auto* s) { i->SetShapeFillOpacity(s, -1e30); }, {{0x182, 0x80000000}}},
        {"line opacity 0.5", [](Info* i, auto* s) { i->SetShapeLineOpacity(s, 0.5); }, {{0x1C1, 0x8000}}},
        {"line opacity NaN", [=](Info* i, auto* s) { i->SetShapeLineOpacity(s, nan); }, {{0x1C1, 0}}},
        {"line opacity 1e30", [](Info* i, auto* s) { i->SetShapeLineOpacity(s, 1e30); }, {{0x1C1, 0xFFFFFFFF}}},
        {"line opacity -3", [](Info* i, auto* s) { i->SetShapeLineOpacity(s, -3); }, {{0x1C1, 0}}},
        {"thickness 0.75", [](Info* i, auto* s) { i->SetShapeLineThickness(s, 0.75); }, {{0x1CB, 9525}}},
        {"thickness 1", [](Info* i, auto* s) { i->SetShapeLineThickness(s, 1); }, {{0x1CB, 12700}}},
        {"thickness of 1.5 EMU", [=](Info* i, auto* s) { i->SetShapeLineThickness(s, halfEMU); }, {{0x1CB, 2}}},
        {"thickness of -1.5 EMU", [=](Info* i, auto* s) { i->SetShapeLineThickness(s, -halfEMU); },
         {{0x1CB, uint32_t(-2)}}},
        {"thickness NaN", [=](Info* i, auto* s) { i->SetShapeLineThickness(s, nan); }, {{0x1CB, 0}}},
        {"thickness 1e30", [](Info* i, auto* s) { i->SetShapeLineThickness(s, 1e30); }, {{0x1CB, 0x7FFFFFFF}}},
        {"thickness -1e30", [](Info* i, auto* s) { i->SetShapeLineThickness(s, -1e30); }, {{0x1CB, 0x80000000}}},
        {"line colour", [](Info* i, auto* s) { i->SetShapeLineColor(s, ColorTransformHelper::RGBAToClientColor(0x11223344)); },
         {{0x1C0, 0x04332211}}},
        {"has line", [](Info* i, auto* s) { i->SetShapeHasLine(s, true); }, {{0x1FF, 0x00080008}}},
        {"dash style 4", [](Info* i, auto* s) { i->SetShapeLineStyle(s, 4); }, {{0x1CE, 5}, {0x1D7, 0}}},
        {"dash style 0", [](Info* i, auto* s) { i->SetShapeLineStyle(s, 0); }, {{0x1CE, 0}, {0x1D7, 2}}},
        {"start arrowhead 5", [](Info* i, auto* s) { i->SetLineStartArrow(s, 5); }, {{0x1D0, 5}}},
        {"start arrowhead 6", [](Info* i, auto* s) { i->SetLineStartArrow(s, 6); }, {{0x1D0, 0}}},
        {"end arrowhead -1", [](Info* i, auto* s) { i->SetLineEndArrow(s, -1); }, {{0x1D1, 0}}},
        {"end arrowhead 3", [](Info* i, auto* s) { i->SetLineEndArrow(s, 3); }, {{0x1D1, 3}}},
        {"rotation pi/2", [](Info* i, auto* s) { i->SetShapeRotation(s, std::numbers::pi / 2); }, {{0x4, 90u << 16}}},
        {"rotation pi/4", [](Info* i, auto* s) { i->SetShapeRotation(s, std::numbers::pi / 4); }, {{0x4, 45u << 16}}},
        {"rotation 0", [](Info* i, auto* s) { i->SetShapeRotation(s, 0); }, {{0x4, 0}}},
        // -57.2958 degrees: -58 and 0.7042 of a degree (46152 / 65536), read back as the angle.
        {"rotation -1 radian", [](Info* i, auto* s) { i->SetShapeRotation(s, -1); }, {{0x4, 0xFFC6B448}}},
        {"rotation 2 pi", [](Info* i, auto* s) { i->SetShapeRotation(s, 2 * std::numbers::pi); }, {{0x4, 360u << 16}}},
        {"rotation NaN", [=](Info* i, auto* s) { i->SetShapeRotation(s, nan); }, {{0x4, 0}}},
        {"rotation 1e30", [](Info* i, auto* s) { i->SetShapeRotation(s, 1e30); }, {{0x4, 0x7FFFFFFF}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NestedShape nested;
        c.edit(nested.info.get(), nested.shape);
        EXPECT_EQ(nested.properties(), c.expected);
        // The same value again is written again, and changes nothing further.
        c.edit(nested.info.get(), nested.shape);
        // The table has to match in full a second time. If an edit appended an entry instead of
        // finding the one with its id, that id would be listed twice here.
        EXPECT_EQ(nested.properties(), c.expected);
    }
}

// The setters turn a size into class 0, 1 or 2. The sizes test each border from both sides: 0.1 is
// still 0 and 0.15 is already 1, 0.2 is still 1 and 0.25 is already 2. Width and length at either
// end of the line share these borders.
TEST(DocumentInfoWriteBack, ArrowSizesFallIntoThreeClasses) {
    const std::pair<double, uint32_t> sizes[] = {{0.1, 0}, {0.15, 1}, {0.2, 1}, {0.25, 2}, {0.3, 2}};
    using Setter = void (DocumentInfo_::*)(TessaryObjectBase*, double);
    const std::pair<Setter, uint16_t> setters[] = {{&DocumentInfo_::SetLineStartArrowWidth, 0x1D2},
                                                   {&DocumentInfo_::SetLineStartArrowLength, 0x1D3},
                                                   {&DocumentInfo_::SetLineEndArrowWidth, 0x1D4},
                                                   {&DocumentInfo_::SetLineEndArrowLength, 0x1D5}};
    for (auto [setter, id] : setters) {
        for (auto [size, sizeClass] : sizes) {
            NestedShape nested;
            (nested.info.get()->*setter)(nested.shape, size);
            using Props = std::vector<std::pair<uint16_t, uint32_t>>;
            EXPECT_EQ(nested.properties(), (Props{{id, sizeClass}})) << id << " " << size;
        }
    }
}

// In 0x00081008, 0x8 is the line bit, 0x00080000 is its mark and 0x1000 is another flag. Turning
// the line off takes away 0x8 alone and leaves 0x00081000. Writing a fresh 0x00080000 instead
// would lose the other flag.
TEST(DocumentInfoWriteBack, HasLineFalseClearsOnlyTheLineBit) {
    NestedShape nested;
    nested.container->GetOrCreateShapePrimaryOptions()->AddProperty(0x1FF, false, false, 0x00081008);
    nested.info->SetShapeHasLine(nested.shape, false);
    EXPECT_EQ(nested.property(0x1FF)->op, 0x00081000u);
}

// Types 1 and 2 write 0x180, but type 3 does not, so the old type 0 and the old colour stay. In
// 0x33F the low bit is cleared and its mark in the upper half is set, which takes 0x00000001 to
// 0x00010000. The table is filled first because an empty one could show only that nothing was
// added, not that old values are kept.
TEST(DocumentInfoWriteBack, FillTypeThreeChangesOnlyTheShapeBooleans) {
    NestedShape nested;
    OfficeArtFOPT* table = nested.container->GetOrCreateShapePrimaryOptions();
    table->AddProperty(0x180, false, false, 0);
    table->AddProperty(0x181, false, false, 0x080000FF);
    table->AddProperty(0x1BF, false, false, 0x00100010);
    table->AddProperty(0x33F, false, false, 0x00000001);
    nested.info->SetShapeFillType(nested.shape, 3);
    using Props = std::vector<std::pair<uint16_t, uint32_t>>;
    EXPECT_EQ(nested.properties(), (Props{{0x180, 0}, {0x181, 0x080000FF}, {0x1BF, 0x00100010}, {0x33F, 0x00010000}}));
}

// A flip is stored in the shape record and not in the property table, so the container needs a
// record before it can take one. Each direction runs on a fixture of its own, to show that a flip
// sets its own flag and leaves the other one off.
TEST(DocumentInfoWriteBack, AFlipOnAContainerWithoutAShapeRecordMakesOneWithTheNextId) {
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "x" : "y");
        NestedShape nested;
        nested.container->shapeProp = nullptr;
        // Reading the next id does not use it up: the new record still gets this number, and
        // making that record moves the counter on by one.
        const uint32_t next = nested.info->m_pReadWriteHelper_->GetNextContainerID();
        if (horizontal) nested.info->SetShapeFlipX(nested.shape, true);
        else nested.info->SetShapeFlipY(nested.shape, true);
        // Kept for the check after the second edit, which must change this same record in place. A
        // new record would take a further id.
        const OfficeArtFSP* fsp = nested.container->shapeProp.get();
        ASSERT_NE(fsp, nullptr);
        EXPECT_EQ(fsp->rh.recType, 0xF00A);
        EXPECT_EQ(fsp->rh.recVer, 2);
        EXPECT_EQ(fsp->rh.recInstance, 1);
        EXPECT_EQ(fsp->spid, next);
        EXPECT_TRUE(fsp->fBackground);
        EXPECT_TRUE(fsp->fHaveSpt);
        EXPECT_EQ(fsp->fFlipH, horizontal);
        EXPECT_EQ(fsp->fFlipV, !horizontal);
        EXPECT_EQ(nested.info->m_pReadWriteHelper_->GetNextContainerID(), next + 1);
        // A record that exists keeps its id; the flip is cleared as asked.
        if (horizontal) nested.info->SetShapeFlipX(nested.shape, false);
        else nested.info->SetShapeFlipY(nested.shape, false);
        EXPECT_EQ(nested.container->shapeProp.get(), fsp);
        EXPECT_FALSE(fsp->fFlipH || fsp->fFlipV);
        EXPECT_EQ(nested.info->m_pReadWriteHelper_->GetNextContainerID(), next + 1);
    }
}

// The item keeps the angle in radians just as it was given, so the test can ask for exact
// equality. The conversion to degrees belongs to the record route, which this edit does not take.
TEST(DocumentInfoWriteBack, RotationReachesTheFloatingItemUnchangedAndTouchesNoRecord) {
    ItemShapes items;
    items.info->SetShapeRotation(items.floatingShape(), std::numbers::pi / 2);
    EXPECT_EQ(items.floating()->GetRotation(), std::numbers::pi / 2);
    auto* record =
        dynamic_cast<DocSetRotationUndoAction*>(items.document->GetUndoManager()->GetUndoList()->lastObject());
    EXPECT_NE(record, nullptr);
    EXPECT_EQ(items.floatingContainer->shapePrimaryOptions, nullptr);
    // The same angle again changes nothing and records nothing.
    items.info->SetShapeRotation(items.floatingShape(), std::numbers::pi / 2);
    EXPECT_EQ(items.undoRecords(), 1u);
}

// The written bytes of a container: what "nothing changed" is checked against.
std::vector<uint8_t> docContainerBytes(OfficeArtSpContainer* container) {
    return tsr::testing::OfficeArtWrittenBytes(container);
}

// A group's container whose child space runs from 0, 0 to the given corner.
Ref<DOCOfficeArtSpContainer> docGroupContainer(int32_t right, int32_t bottom) {
    auto container = make<DOCOfficeArtSpContainer>();
    // Only the right and bottom are set below. The left and top of the child space rely on
    // starting at 0.
    container->shapeGroup = make<OfficeArtFSPGR>();
    container->shapeGroup->xRight = right;
    container->shapeGroup->yBottom = bottom;
    return container;
}

// Gives a shape's box inside its group. The numbers are units of that group's child space, so
// their size on the page depends on the group: 20 units across are 28.8 twips in the outer group
// of the test below and 144 twips in the inner one.
Ref<OfficeArtChildAnchor> docChildAnchor(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    auto anchor = make<OfficeArtChildAnchor>();
    anchor->xLeft_ = left, anchor->yTop_ = top, anchor->xRight_ = right, anchor->yBottom_ = bottom;
    return anchor;
}

// Edits come in inches on the page, and the result is read from the child anchor. Inches become
// twips (times 1,440), the shown left or top of the holding group is taken off a position, and the
// rest is divided by the group's twips per child unit. A position keeps the anchor's width and
// height, and an extent keeps its left and top. In the sized case, 0.5 inch is 720 twips or 500
// units, so the right side goes to 100 + 500 = 600.
TEST(DocumentInfoWriteBack, PositionAndExtentTakeTheBoxIntoTheGroupsChildSpace) {
    // A floating group shown at 1-2 inches across and 0.5-1 inch down (twips), its child space
    // 1,000 by 500: 1.44 twips a child unit either way. Inside it, in some cases, a group placed at
    // 0, 0 - 500, 250 of that space whose own child space is 100 by 100.
    struct Case {
        const char* what;
        bool nested;
        void (*edit)(DocumentInfo_* info, TessaryObjectBase* shape);
        std::vector<int32_t> anchor;  // left, top, right, bottom after the edit
    };
    const Case cases[] = {
        // 1.5 inches is 2,160 twips, 720 past the group's left side: child 500. The size shown stays.
        {"moved",
         false,
         [](DocumentInfo_* i, TessaryObjectBase* s) { i->SetShapeAdjustedPosition(s, 1.5, 0.75); },
         {500, 250, 700, 350}},
        {"sized",
         false,
         [](DocumentInfo_* i, TessaryObjectBase* s) { i->SetShapeAdjustedExtent(s, 0.5, 0.25); },
         {100, 100, 600, 350}},
        // The inner group is shown at 1,440-2,160 by 720-1,080 twips: 7.2 and 3.6 twips a unit.
        {"moved in a nested group",
         true,
         [](DocumentInfo_* i, TessaryObjectBase* s) { i->SetShapeAdjustedPosition(s, 1.25, 0.625); },
         {50, 50, 70, 60}},
        {"sized in a nested group",
         true,
         [](DocumentInfo_* i, TessaryObjectBase* s) { i->SetShapeAdjustedExtent(s, 0.1, 0.05); },
         {10, 10, 30, 30}},
        {"no number moves nothing",
         false,
         [](DocumentInfo_* i, TessaryObjectBase* s) {
             // Each axis is handled by itself. Left and right keep 100 and 300, while 0.75 inch
             // still moves the top to (1,080 - 720) / 1.44 = 250.
             i->SetShapeAdjustedPosition(s, std::numeric_limits<double>::quiet_NaN(), 0.75);
         },
         {100, 250, 300, 350}},
        // As the slide show's edit does: an infinite place or extent writes nothing, rather than
        // the farthest coordinate the group can show.
        {"an infinite place moves nothing",
         false,
         [](DocumentInfo_* i, TessaryObjectBase* s) {
             i->SetShapeAdjustedPosition(s, std::numeric_limits<double>::infinity(), 0.75);
         },
         {100, 250, 300, 350}},
        {"an infinite extent sizes nothing",
         false,
         [](DocumentInfo_* i, TessaryObjectBase* s) {
             // Here the height is the value that is refused. The width still becomes 500 units, so
             // the right side is 600, and the bottom stays at 200.
             i->SetShapeAdjustedExtent(s, 0.5, -std::numeric_limits<double>::infinity());
         },
         {100, 100, 600, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto info = make<DocumentInfo_>();
        auto item = make<FloatingItem>(nullptr);
        // This box is the one absolute place in the setup. Where the groups are shown is worked
        // out from it, level by level, so it has to be set before the edit.
        item->m_leftTwips = 1440, item->m_topTwips = 720, item->m_rightTwips = 2880, item->m_bottomTwips = 1440;
        auto outer = make<TessaryObjectGroup>(nullptr, false);
        Ref<DOCOfficeArtSpContainer> outerContainer = docGroupContainer(1000, 500);
        outer->m_pShapeContainer = outerContainer.get();
        // The item's graphic is the outer group and not the rectangle. That makes the rectangle a
        // group member, whose edit goes to its own records and not to the item's setter.
        item->SetGraphic(outer.get());
        Ref<DOCOfficeArtSpContainer> innerContainer = docGroupContainer(100, 100);
        // The inner group's own box is in units of the outer group, while its shapeGroup gives the
        // space for its members. Both are needed to step from one space to the next: 500 units of
        // 1.44 twips spread over 100 units make 7.2 twips each.
        innerContainer->childAnchor = docChildAnchor(0, 0, 500, 250);
        TessaryObjectGroup* holder = outer.get();
        if (c.nested) {
            holder = outer->NewGroup();
            holder->m_pShapeContainer = innerContainer.get();
        }
        auto container = make<DOCOfficeArtSpContainer>();
        container->childAnchor = c.nested ? docChildAnchor(10, 10, 30, 20) : docChildAnchor(100, 100, 300, 200);
        QuilletRectangle* shape = holder->NewRectangle(0, 0, 1, 1);
        shape->m_pShapeContainer = container.get();
        c.edit(info.get(), shape);
        const OfficeArtChildAnchor* a = container->childAnchor.get();
        EXPECT_EQ((std::vector<int32_t>{a->xLeft_, a->yTop_, a->xRight_, a->yBottom_}), c.anchor);
    }

    // Without a child space, or a box to show it in, no coordinate is nearer than another.
    NestedShape nested;
    // The fixture's group has no container, so it has no child space, and no item around it gives
    // a box. The anchor must come through both edits as it is and not be set from a guessed scale.
    nested.container->childAnchor = docChildAnchor(1, 2, 3, 4);
    const std::vector<uint8_t> before = docContainerBytes(nested.container.get());
    nested.info->SetShapeAdjustedPosition(nested.shape, 1.0, 0.5);
    nested.info->SetShapeAdjustedExtent(nested.shape, 2.0, 0.25);
    EXPECT_EQ(docContainerBytes(nested.container.get()), before);
}

// Each case first goes to a nested shape, whose container must be written out byte for byte as
// before. Cases not marked itemOnly then go to a floating item's shape too, where the document
// must also stay clean and the undo count at 0.
TEST(DocumentInfoWriteBack, EditsWithoutARouteChangeNothing) {
    using Info = DocumentInfo_;
    struct Case {
        const char* what;
        std::function<void(Info*, TessaryObjectBase*)> edit;
        bool itemOnly;  // an item takes it; a nested object's records do not
    };
    auto vertices = make<Object>();
    // clang-format off
    const Case cases[] = {
        {"shape type", [](Info* i, auto* s) { i->SetShapeType(s, 3); }, false},
        {"geometry value", [](Info* i, auto* s) { i->SetShapeGeometryValue(s, 500, 0x142); }, false},
        {"path", [](Info* i, auto* s) { i->SetShapePath(s, 4); }, false},
        {"vertices", [&](Info* i, auto* s) { i->SetShapeVertices(s, vertices.get()); }, false},
        {"output", [](Info* i, auto*) { i->Output(); }, false},
        {"position", [](Info* i, auto* s) { i->SetShapeAdjustedPosition(s, 1.0, 0.5); }, false},
        {"extent", [](Info* i, auto* s) { i->SetShapeAdjustedExtent(s, 2.0, 0.25); }, false},
        {"text alignment", [](Info* i, auto* s) { i->SetTextAlignment(s, 2); }, true},
        {"connector type", [](Info* i, auto* s) { i->SetLineConnectorType(s, 2); }, true},
        {"connection point", [](Info* i, auto* s) { i->SetLineConnectionPoint(s, 0.5); }, true},
        {"apex ratio", [](Info* i, auto* s) { i->SetTriangleApexRatio(s, 0.25); }, true},
        {"rounded corners", [](Info* i, auto* s) { i->SetRectangleRoundedCorners(s, true); }, true},
        {"corner radius", [](Info* i, auto* s) { i->SetRectangleCornerRadiusRatio(s, 0.2); }, true},
        {"text box", [](Info* i, auto* s) { i->SetRectangleTextBox(s, true); }, true},
        {"text", [](Info* i, auto* s) { i->SetShapeText(s, make<Document1>().get(), nullptr); }, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NestedShape nested;
        nested.container->childAnchor = make<OfficeArtChildAnchor>();
        // A value other than 0, so that an edit that put a fresh anchor in place of this one would
        // show in the bytes.
        nested.container->childAnchor->xLeft_ = 100;
        // With a client anchor too, a position or extent is not the child anchor's.
        nested.container->clientAnchor = make<DOCOfficeArtClientAnchor>();
        const std::vector<uint8_t> before = docContainerBytes(nested.container.get());
        c.edit(nested.info.get(), nested.shape);
        EXPECT_EQ(docContainerBytes(nested.container.get()), before);

        if (c.itemOnly) continue;
        // On a floating item's object neither the item nor its container moves.
        ItemShapes items;
        // Read from the model, because the container's bytes alone would not show that the graphic
        // had moved.
        const double left = items.floating()->GetGraphic()->GetPosition()->GetX();
        const std::vector<uint8_t> itemBefore = docContainerBytes(items.floatingContainer.get());
        c.edit(items.info.get(), items.floatingShape());
        EXPECT_EQ(items.undoRecords(), 0u);
        EXPECT_FALSE(items.document->IsDirty());
        EXPECT_EQ(items.floating()->GetGraphic()->GetPosition()->GetX(), left);
        EXPECT_EQ(docContainerBytes(items.floatingContainer.get()), itemBefore);
    }
}

}  // namespace
}  // namespace tsr
