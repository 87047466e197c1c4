// A slide's drawing read as slide-show records, built byte by byte: the shape ids it reports, the
// master shapes its shapes find in the masters' drawings, their outlines, and the place of a
// shape inside groups.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/presentation/SlideBase.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::ConcatBytes;
using tsr::testing::LE32Bytes;
using tsr::testing::OfficeArtRecordBytes;

namespace {

// Small byte builders nest into one another, from shape record and properties to shape, group and
// whole drawing, and the reader turns the result into objects. Tests then pick shapes out by index
// path, hang drawings on hand-made pages where a lookup needs masters, and call one step of the
// shape container at a time. The placement test builds its containers directly and reads no bytes.
// Group shapes share the id 0x400, so tests give their own shapes other ids. Pages, containers and
// drawings are held in local references while bare pointers into them are in use.
constexpr uint32_t kDgHaveMasterFlag = 0x20;
constexpr uint32_t kDgGroupFlag = 0x1;

// The body is two little-endian 32-bit words, the id first and the flags after it, so each caller
// decides by the flags alone whether a shape is a group, has a master or is a background.
std::vector<uint8_t> dgShapeRecordBytes(uint32_t spid, uint32_t flags) {
    return OfficeArtRecordBytes(2, 1, 0xF00A, LE32Bytes({spid, flags}));
}

// Each entry takes six bytes, a 16-bit id and a 32-bit value, and the record's instance carries
// the number of entries. {{0x0301, 0x901}} gives instance 1 and the body 01 03 01 09 00 00.
std::vector<uint8_t> dgPropertiesBytes(std::initializer_list<std::pair<uint16_t, uint32_t>> entries) {
    std::vector<uint8_t> body;
    for (auto [id, value] : entries) {
        tsr::testing::AppendLE16(body, id);
        tsr::testing::AppendLE32(body, value);
    }
    return OfficeArtRecordBytes(3, uint16_t(entries.size()), 0xF00B, body);
}

std::vector<uint8_t> dgShapeBytes(const std::vector<uint8_t>& members) {
    return OfficeArtRecordBytes(0xF, 0, 0xF004, members);
}

// The group's own shape, with its rectangle and the group flag, is written as the first member.
// Index 0 of a group is therefore the group itself, and the members passed in start at index 1.
std::vector<uint8_t> dgGroupBytes(const std::vector<uint8_t>& rect, const std::vector<uint8_t>& members) {
    const std::vector<uint8_t> own =
        dgShapeBytes(ConcatBytes({OfficeArtRecordBytes(1, 0, 0xF009, rect), dgShapeRecordBytes(0x400, kDgGroupFlag)}));
    return OfficeArtRecordBytes(0xF, 0, 0xF003, ConcatBytes({own, members}));
}

// The 0xF008 record keeps the same two numbers whatever members are passed, so it does not
// describe them. A test that needs other numbers there builds the drawing itself.
std::vector<uint8_t> dgDrawingBytes(const std::vector<uint8_t>& members) {
    return OfficeArtRecordBytes(0xF, 0, 0xF002,
                                ConcatBytes({OfficeArtRecordBytes(0, 1, 0xF008, LE32Bytes({2, 0x401})),
                                             dgGroupBytes(LE32Bytes({0, 0, 0, 0}), members)}));
}

// EXPECT is used because gtest's ASSERT macros need a function returning void; after a failed read
// the drawing is still returned. The offset check makes a read that stops before the last byte
// fail too.
Ref<PPTOfficeArtDgContainer> readDgDrawing(const std::vector<uint8_t>& bytes) {
    auto drawing = make<PPTOfficeArtDgContainer>();
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    EXPECT_TRUE(drawing->Read(&stream));
    EXPECT_EQ(stream.GetOffset(), bytes.size());
    return drawing;
}

// The shape of the top group's member at index, descending into groups by the further indexes.
PPTOfficeArtSpContainer* dgMemberShape(OfficeArtDgContainer* drawing, std::initializer_list<size_t> path) {
    // The result is a bare pointer into the drawing, so the caller keeps the drawing referenced
    // while using it. An empty path gives null.
    OfficeArtSpgrContainer* group = drawing->groupShape.get();
    OfficeArtBase* member = nullptr;
    for (size_t index : path) {
        // An index past the end throws from at(), which fails the test instead of reading outside
        // the list.
        member = group->rgfb.at(index)->m_pContainedObject_.get();
        // Only a group moves the search one level down. With {2, 1} the second added member is a
        // group, so the 1 counts inside it; after a plain shape the next index would count in the
        // same group again.
        if (auto* inner = OfficeArtRecordCast<OfficeArtSpgrContainer>(member)) group = inner;
    }
    return dynamic_cast<PPTOfficeArtSpContainer*>(member);
}

// A model page whose record container holds the drawing.
template <class Page>
Ref<Page> dgPageWithDrawing(Ref<PPTOfficeArtDgContainer> drawing, Ref<SlideContainerBase>& container) {
    // The container goes back through the reference parameter because the page is given only its
    // bare pointer; the caller holds it for as long as the page is used. Layouts and masters both
    // get a MainMasterContainer here.
    auto page = make<Page>(nullptr);
    container = make<MainMasterContainer>();
    container->drawing->OfficeArtDg = std::move(drawing);
    page->m_pContainer = container.get();
    return page;
}

}  // namespace

TEST(PPTDrawingContainers, ReadsEveryRecordAsTheSlideShowClassesAndWritesItBack) {
    const std::vector<uint8_t> anchor = OfficeArtRecordBytes(0, 0, 0xF010, {1, 0, 2, 0, 3, 0, 4, 0});
    const std::vector<uint8_t> data =
        OfficeArtRecordBytes(0xF, 0, 0xF011, OfficeArtRecordBytes(0, 0, 0x0BC3, {1, 0, 0, 0, 0x0D, 0, 0, 0}));
    const std::vector<uint8_t> text =
        OfficeArtRecordBytes(0xF, 0, 0xF00D, OfficeArtRecordBytes(0, 0, 0x0F9F, {0, 0, 0, 0}));
    // The top group holds a shape with all three client records at index 1 and a nested group at
    // index 2. The nested shape shows that the slide-show classes are chosen below the first level
    // as well.
    const std::vector<uint8_t> bytes = dgDrawingBytes(ConcatBytes(
        {dgShapeBytes(ConcatBytes({dgShapeRecordBytes(0x402, 0), anchor, data, text})),
         dgGroupBytes(LE32Bytes({0, 0, 10, 10}), dgShapeBytes(ConcatBytes({dgShapeRecordBytes(0x403, 0), data})))}));
    auto drawing = readDgDrawing(bytes);
    PPTOfficeArtSpContainer* shape = dgMemberShape(drawing.get(), {1});
    ASSERT_TRUE(shape);
    EXPECT_TRUE(dynamic_cast<PPTOfficeArtClientAnchor*>(shape->clientAnchor.get()));
    EXPECT_TRUE(dynamic_cast<PPTOfficeArtClientData*>(shape->clientData.get()));
    EXPECT_TRUE(dynamic_cast<PPTOfficeArtClientTextbox*>(shape->clientTextbox.get()));
    PPTOfficeArtSpContainer* inner = dgMemberShape(drawing.get(), {2, 1});
    ASSERT_TRUE(inner);
    EXPECT_TRUE(dynamic_cast<PPTOfficeArtClientData*>(inner->clientData.get()));
    EXPECT_TRUE(dynamic_cast<PPTOfficeArtSpgrContainer*>(drawing->groupShape.get()));
    // Comparing whole byte strings covers record headers, lengths and order at once, so a member
    // that is dropped, moved or written with another size shows up here.
    EXPECT_EQ(tsr::testing::OfficeArtWrittenBytes(drawing.get()), bytes);
}

TEST(PPTDrawingContainers, NextShapeIdIsAboveEveryIdOfTheDrawing) {
    struct Case {
        const char* what;
        std::vector<uint8_t> members;
        uint32_t next;
    };
    // The first case needs the descent into the nested group: without it the answer would be
    // 0xC02, not 0xC06. The other two expect 0x800, the counter's start, which lower ids such as
    // the group's 0x400 do not pull down.
    const Case cases[] = {
        {"0x0C01 and 0x0C05, the second in a nested group",
         ConcatBytes({dgShapeBytes(dgShapeRecordBytes(0xC01, 0)),
                      dgGroupBytes(LE32Bytes({0, 0, 1, 1}), dgShapeBytes(dgShapeRecordBytes(0xC05, 0)))}),
         0xC06},
        {"ids below the counter's start", dgShapeBytes(dgShapeRecordBytes(0x7FF, 0)), 0x800},
        {"a shape without a shape record", dgShapeBytes({}), 0x800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto drawing = readDgDrawing(dgDrawingBytes(c.members));
        // A new helper for each case keeps the ids of one drawing from raising the result of the
        // next.
        auto context = make<OfficeBinaryReadWriteHelper>();
        drawing->UpdateNextContainerID(context.get());
        EXPECT_EQ(context->GetNextContainerID(), c.next);
    }
    // The drawing's own shape, its background, holds an id of the drawing as well.
    const std::vector<uint8_t> withBackground = OfficeArtRecordBytes(
        0xF, 0, 0xF002,
        ConcatBytes({OfficeArtRecordBytes(0, 1, 0xF008, LE32Bytes({2, 0xC10})),
                     dgGroupBytes(LE32Bytes({0, 0, 0, 0}), dgShapeBytes(dgShapeRecordBytes(0xC01, 0))),
                     dgShapeBytes(dgShapeRecordBytes(0xC0F, 0x400))}));
    auto drawing = readDgDrawing(withBackground);
    // The background sits beside the top group, in the drawing's shape field, so a walk over group
    // members alone does not meet it. Its 0xC0F is higher than the member's 0xC01 and has to
    // decide the result.
    ASSERT_TRUE(dynamic_cast<PPTOfficeArtSpContainer*>(drawing->shape.get()));
    auto context = make<OfficeBinaryReadWriteHelper>();
    drawing->UpdateNextContainerID(context.get());
    EXPECT_EQ(context->GetNextContainerID(), 0xC10u);
}

TEST(PPTDrawingContainers, MasterShapeIsFoundInTheMastersAndTheChainEnds) {
    // The layout: two groups, the master shape 0x801 in the second; the master: 0x901 at the top.
    auto layoutDrawing = readDgDrawing(dgDrawingBytes(ConcatBytes(
        {dgGroupBytes(LE32Bytes({0, 0, 1, 1}), dgShapeBytes(dgShapeRecordBytes(0x800, 0))),
         dgGroupBytes(LE32Bytes({0, 0, 1, 1}), dgShapeBytes(ConcatBytes({dgShapeRecordBytes(0x801, kDgHaveMasterFlag),
                                                                         dgPropertiesBytes({{0x0301, 0x901}})})))})));
    // 0x902 names itself; 0x903 and 0x904 name each other.
    auto masterDrawing = readDgDrawing(dgDrawingBytes(ConcatBytes(
        {dgShapeBytes(dgShapeRecordBytes(0x901, 0)),
         dgShapeBytes(
             ConcatBytes({dgShapeRecordBytes(0x902, kDgHaveMasterFlag), dgPropertiesBytes({{0x0301, 0x902}})})),
         dgShapeBytes(
             ConcatBytes({dgShapeRecordBytes(0x903, kDgHaveMasterFlag), dgPropertiesBytes({{0x0301, 0x904}})})),
         dgShapeBytes(
             ConcatBytes({dgShapeRecordBytes(0x904, kDgHaveMasterFlag), dgPropertiesBytes({{0x0301, 0x903}})}))})));
    // These two references keep the containers alive until the end of the test, as the pages
    // receive them as bare pointers.
    Ref<SlideContainerBase> layoutContainer, masterContainer;
    auto layout = dgPageWithDrawing<LayoutSlide>(layoutDrawing, layoutContainer);
    auto master = dgPageWithDrawing<MasterSlide>(masterDrawing, masterContainer);
    layout->m_pMasterSlide = master.get();
    auto slide = make<Slide>(nullptr);
    // The lookup path is now slide, layout, master, each page naming the next through
    // m_pMasterSlide. The reader is given only the slide, so everything else has to be reached
    // along that path.
    slide->m_pMasterSlide = layout.get();
    PPTTraverser reader(nullptr);
    reader.m_pCurrentSlide = slide.get();

    struct Case {
        const char* what;
        uint32_t masterId;
        PPTOfficeArtSpContainer* found;
    };
    // Expected shapes are pointers into the two drawings, so the lookup has to return the very
    // object there and not an equal one. Index 0 is the group's own shape, which puts 0x901 to
    // 0x904 at indexes 1 to 4.
    const Case cases[] = {
        {"in the second group of the layout", 0x801, dgMemberShape(layoutDrawing.get(), {2, 1})},
        {"in the first group of the layout", 0x800, dgMemberShape(layoutDrawing.get(), {1, 1})},
        {"in the layout's master", 0x901, dgMemberShape(masterDrawing.get(), {1})},
        {"nowhere", 0x999, nullptr},
        {"a shape naming itself", 0x902, dgMemberShape(masterDrawing.get(), {2})},
        {"two shapes naming each other", 0x903, dgMemberShape(masterDrawing.get(), {3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shape = readDgDrawing(dgDrawingBytes(dgShapeBytes(
            ConcatBytes({dgShapeRecordBytes(0xC01, kDgHaveMasterFlag), dgPropertiesBytes({{0x0301, c.masterId}})}))));
        PPTOfficeArtSpContainer* own = dgMemberShape(shape.get(), {1});
        // For the self-naming shape and the pair, returning at all is part of the check: setting
        // up the master goes on to the master's own master, and that chain has no natural end.
        own->SetupShapeMaster(&reader);
        EXPECT_EQ(own->m_pMasterShape, c.found);
    }
    // The chain is linked to its end: the layout's shape found its own master in the master.
    EXPECT_EQ(dgMemberShape(layoutDrawing.get(), {2, 1})->m_pMasterShape, dgMemberShape(masterDrawing.get(), {1}));
    // The two shapes now point at each other, so code that follows m_pMasterShape cannot count on
    // reaching null.
    EXPECT_EQ(dgMemberShape(masterDrawing.get(), {3})->m_pMasterShape, dgMemberShape(masterDrawing.get(), {4}));
    EXPECT_EQ(dgMemberShape(masterDrawing.get(), {4})->m_pMasterShape, dgMemberShape(masterDrawing.get(), {3}));

    // Without the flag nothing is looked up; masters that lead back to a page met ends the search.
    auto unflagged = readDgDrawing(dgDrawingBytes(
        dgShapeBytes(ConcatBytes({dgShapeRecordBytes(0xC01, 0), dgPropertiesBytes({{0x0301, 0x901}})}))));
    // The id 0x901 does exist in the master, so the missing flag is the only reason for the null
    // result.
    dgMemberShape(unflagged.get(), {1})->SetupShapeMaster(&reader);
    EXPECT_FALSE(dgMemberShape(unflagged.get(), {1})->m_pMasterShape);
    // The master now leads back to the layout. An id that no page holds, 0x999, sends the search
    // through every page, so it has to notice the repeat to stop. The link is removed afterwards
    // to leave the pages without a loop.
    master->m_pMasterSlide = layout.get();
    EXPECT_FALSE(PPTOfficeArtSpContainer::DoGetMasterShapeContainer(0x999, slide.get()));
    master->m_pMasterSlide = nullptr;
}

TEST(PPTDrawingContainers, OutlineComesFromTheShapeThenItsMaster) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, uint32_t>> own, master;
        bool haveMaster;
        bool hasLine;
        double thickness;
    };
    // In property 0x01FF bit 19 says whether bit 3 counts, and bit 3 says whether there is a line:
    // 0x80000 is a definite no that hides the master's yes, while 0x8 alone settles nothing. With
    // no answer from either shape there is no line. Widths in 0x01CB are divided by 12700 to give
    // points, with 0.75 when absent; 0xFFFFFFFF must be taken as unsigned, about 338186 points,
    // not as -1.
    const Case cases[] = {
        {"bits 19 and 3", {{0x01FF, 0x80008}}, {}, false, true, 0.75},
        {"bit 19 without bit 3", {{0x01FF, 0x80000}}, {{0x01FF, 0x80008}}, true, false, 0.75},
        {"bit 3 alone takes the master's", {{0x01FF, 0x8}}, {{0x01FF, 0x80008}}, true, true, 0.75},
        {"bit 3 alone without a master", {{0x01FF, 0x8}}, {{0x01FF, 0x80008}}, false, false, 0.75},
        {"25400 is 2 points", {{0x01CB, 25400}}, {}, false, false, 2.0},
        {"the master's width", {}, {{0x01CB, 12700}}, true, false, 1.0},
        {"a width above the signed range", {{0x01CB, 0xFFFFFFFF}}, {}, false, false, 4294967295.0 / 12700.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> masterProps, ownProps;
        {
            std::vector<uint8_t> body;
            for (auto [id, value] : c.master) {
                tsr::testing::AppendLE16(body, id);
                tsr::testing::AppendLE32(body, value);
            }
            masterProps = OfficeArtRecordBytes(3, uint16_t(c.master.size()), 0xF00B, body);
            body.clear();
            for (auto [id, value] : c.own) {
                tsr::testing::AppendLE16(body, id);
                tsr::testing::AppendLE32(body, value);
            }
            // The shape names master 0x901 in every case, even with the flag off, hence the extra
            // one in the entry count below.
            tsr::testing::AppendLE16(body, 0x0301);
            tsr::testing::AppendLE32(body, 0x901);
            ownProps = OfficeArtRecordBytes(3, uint16_t(c.own.size() + 1), 0xF00B, body);
        }
        auto masterDrawing =
            readDgDrawing(dgDrawingBytes(dgShapeBytes(ConcatBytes({dgShapeRecordBytes(0x901, 0), masterProps}))));
        Ref<SlideContainerBase> container;
        auto master = dgPageWithDrawing<MasterSlide>(masterDrawing, container);
        auto slide = make<Slide>(nullptr);
        slide->m_pMasterSlide = master.get();
        auto drawing = readDgDrawing(dgDrawingBytes(
            dgShapeBytes(ConcatBytes({dgShapeRecordBytes(0xC01, c.haveMaster ? kDgHaveMasterFlag : 0), ownProps}))));
        PPTOfficeArtSpContainer* shape = dgMemberShape(drawing.get(), {1});
        PPTTraverser reader(nullptr);
        reader.m_pCurrentSlide = slide.get();
        // Linked by hand where the flag is off: the flag alone says whether the master counts.
        shape->m_pMasterShape = dgMemberShape(masterDrawing.get(), {1});
        auto object = make<QuilletRectangle>(nullptr);
        // The object starts with the opposite of the expected answer, so a setup that leaves the
        // line setting untouched fails for both true and false.
        object->SetHasLine_(!c.hasLine);
        reader.m_pCurrentShape = object.get();
        shape->SetupShapeLine(&reader);
        EXPECT_EQ(object->GetLineStyle()->GetHasLine(), c.hasLine);
        EXPECT_DOUBLE_EQ(object->GetLineStyle()->GetThickness(), c.thickness);
    }
}

TEST(PPTDrawingContainers, ChildAnchorIsPlacedThroughTheGroups) {
    // The outer group: rectangle (0, 0)-(1000, 2000) anchored at (100, 200)-(300, 600) on the slide;
    // the inner group inside it at (500, 1000)-(1000, 2000), its own rectangle (0, 0)-(10, 10).
    auto outerShape = make<PPTOfficeArtSpContainer>();
    outerShape->shapeGroup = make<OfficeArtFSPGR>();
    outerShape->shapeGroup->xRight = 1000;
    outerShape->shapeGroup->yBottom = 2000;
    auto anchor = make<PPTOfficeArtClientAnchor>();
    auto rect = make<RectStruct>();
    rect->left = 100, rect->top = 200, rect->right = 300, rect->bottom = 600;
    anchor->clientAnchorData->m_pContainedItem_ = rect;
    // The same anchor is reused for the zero-width and tiny groups below, so their results also
    // start from (100, 200).
    outerShape->clientAnchor = anchor;
    auto innerShape = make<PPTOfficeArtSpContainer>();
    innerShape->shapeGroup = make<OfficeArtFSPGR>();
    innerShape->shapeGroup->xRight = 10;
    innerShape->shapeGroup->yBottom = 10;
    innerShape->childAnchor = make<OfficeArtChildAnchor>();
    innerShape->childAnchor->xLeft_ = 500, innerShape->childAnchor->yTop_ = 1000;
    innerShape->childAnchor->xRight_ = 1000, innerShape->childAnchor->yBottom_ = 2000;
    auto outer = make<TessaryObjectGroup>(nullptr, false);
    outer->m_pShapeContainer = outerShape.get();
    // The outer group is passed as the parent, which is how the inner group's coordinates can be
    // carried on to the slide.
    auto inner = make<TessaryObjectGroup>(outer.get(), false);
    inner->m_pShapeContainer = innerShape.get();
    auto zeroWidthShape = make<PPTOfficeArtSpContainer>();
    zeroWidthShape->shapeGroup = make<OfficeArtFSPGR>();
    // Equal left and right edges leave no width to divide by. The expected result puts both sides
    // on the anchor's left edge, 100, while the height is still scaled from 200 to 600.
    zeroWidthShape->shapeGroup->xLeft = zeroWidthShape->shapeGroup->xRight = 50;
    zeroWidthShape->shapeGroup->yBottom = 2000;
    zeroWidthShape->clientAnchor = anchor;
    auto zeroWidth = make<TessaryObjectGroup>(nullptr, false);
    zeroWidth->m_pShapeContainer = zeroWidthShape.get();
    auto unanchored = make<TessaryObjectGroup>(nullptr, false);
    auto tinyShape = make<PPTOfficeArtSpContainer>();
    tinyShape->shapeGroup = make<OfficeArtFSPGR>();
    tinyShape->shapeGroup->xRight = tinyShape->shapeGroup->yBottom = 1;
    tinyShape->clientAnchor = anchor;
    auto tiny = make<TessaryObjectGroup>(nullptr, false);
    tiny->m_pShapeContainer = tinyShape.get();

    struct Case {
        const char* what;
        TessaryObjectGroup* group;
        int32_t l, t, r, b;
        int32_t left, top, right, bottom;
    };
    // The outer scale is 200/1000 across and 400/2000 down, so 250 becomes 100 + 50 = 150. Two
    // deep, 5 of 10 is first 750 in the outer group, then 100 + 150 = 250. In the tiny group one
    // unit is 200 wide, which takes 2147483647 far past 32 bits. The lowest value is written as a
    // subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {"the group's own rectangle", outer.get(), 0, 0, 1000, 2000, 100, 200, 300, 600},
        {"a quarter inside", outer.get(), 250, 500, 500, 1000, 150, 300, 200, 400},
        {"two groups deep", inner.get(), 0, 0, 5, 5, 200, 400, 250, 500},
        {"a group of zero width", zeroWidth.get(), 10, 0, 40, 2000, 100, 200, 100, 600},
        {"a group without a shape container", unanchored.get(), 10, 10, 40, 40, 0, 0, 0, 0},
        {"results past the signed range are held at its ends", tiny.get(), 0, -2147483647, 2147483647, 0, 100,
         -2147483647 - 1, 2147483647, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfficeArtChildAnchor child;
        child.xLeft_ = c.l, child.yTop_ = c.t, child.xRight_ = c.r, child.yBottom_ = c.b;
        // Starting at -1 shows that the group without a container really writes zeros.
        int32_t left = -1, top = -1, right = -1, bottom = -1;
        // The destinations go left, right, top, bottom, unlike the left, top, right, bottom order
        // of the cases; all are int32_t pointers, so a swap would still compile.
        PPTOfficeArtSpContainer::GetClientMasterUnitsFromChildAnchor(&child, c.group, &left, &right, &top, &bottom);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(bottom, c.bottom);
    }
    // Only the destinations given are written.
    OfficeArtChildAnchor child;
    int32_t right = -1;
    PPTOfficeArtSpContainer::GetClientMasterUnitsFromChildAnchor(&child, outer.get(), nullptr, &right, nullptr,
                                                                 nullptr);
    // The child anchor is left at its defaults, and a right edge of 0 lands on the outer anchor's
    // left side, 100.
    EXPECT_EQ(right, 100);
}
