// The drawing records of a DOC file: the DOC flavour of the OfficeArt containers (factories, the
// next shape id, the drawing object a shape record makes), the client records, the drawing
// content with its delay-stream pictures and its place in the table directory, and the picture
// records of the Data stream. Records are built byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeTraverser.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Drawings.h"
#include "engine/formats/doc/PICF.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "tests/engine/drawing/officeart/OfficeArtTestBytes.h"
#include "tests/support/ReadErrorExpectation.h"

namespace tsr {
namespace {

using tsr::testing::ConcatBytes;
using tsr::testing::LE32Bytes;
using tsr::testing::OfficeArtRecordBytes;
using Bytes = std::vector<uint8_t>;

// A shape container: its FSP (type as instance, spid, flags), then whatever else is given.
Bytes docShapeBytes(uint16_t type, uint32_t spid, uint32_t flags, const Bytes& rest = {}) {
    // The FSP must come first: the test drawings put client records, property tables and stray
    // records after it through `rest`. With no `rest` the container holds the FSP alone, an
    // eight-byte body of id and flags.
    return OfficeArtRecordBytes(0xF, 0, 0xF004,
                                ConcatBytes({OfficeArtRecordBytes(2, type, 0xF00A, LE32Bytes({spid, flags})), rest}));
}

// Members are joined in the order given and nothing is added, so a group gets a shape of its own
// only when the caller passes one first, as docShapeBytes(0, 1025, 5) does in several tests. Calls
// may be nested, since a finished group is itself a member.
Bytes docGroupBytes(std::initializer_list<Bytes> members) {
    Bytes body;
    for (const Bytes& member : members) body.insert(body.end(), member.begin(), member.end());
    return OfficeArtRecordBytes(0xF, 0, 0xF003, body);
}

// A drawing: its drawing record, the top group, and the drawing's own shape when given.
Bytes docDrawingBytes(const Bytes& group, const Bytes& background = {}) {
    // The drawing record is fixed at 2 and 1025 whatever the group holds. A test that expects an
    // id above 1025 therefore proves that the id came from a shape or from spidMax and not from
    // this record.
    return OfficeArtRecordBytes(
        0xF, 1, 0xF002, ConcatBytes({OfficeArtRecordBytes(0, 1, 0xF008, LE32Bytes({2, 1025})), group, background}));
}

// A drawing group with its FDGG block (spidMax) and, when given, a blip store of these entries.
Bytes docDrawingGroupBytes(uint32_t spidMax, const std::vector<Bytes>& entries = {}) {
    // Only the first of the six values varies. The other five stay fixed even when the shapes of a
    // test do not agree with them, so no expectation may rest on them.
    Bytes body = OfficeArtRecordBytes(0, 0, 0xF006, LE32Bytes({spidMax, 2, 2, 1, 1, 2}));
    if (!entries.empty()) {
        Bytes store;
        for (const Bytes& entry : entries) store.insert(store.end(), entry.begin(), entry.end());
        // The store's instance carries its number of entries, so two FBSEs give instance 2. With
        // no entries the store record is left out altogether, not written empty.
        body = ConcatBytes({body, OfficeArtRecordBytes(0xF, uint16_t(entries.size()), 0xF001, store)});
    }
    return OfficeArtRecordBytes(0xF, 0, 0xF000, body);
}

// An FBSE of a PNG whose picture lies in the delay stream.
Bytes docFbseBytes(uint32_t size, uint32_t foDelay) {
    // The body comes to 36 bytes: 2 here, 16 of uid filler, 2 after it, 12 for size, count and
    // delay offset, and 4 at the end. The size and offset are free arguments, so a test can name a
    // picture that the stream does not hold.
    Bytes body{6, 6};
    body.resize(18, 0xAB);  // uid
    body.push_back(0);  // tag
    body.push_back(0);
    const Bytes tail = LE32Bytes({size, 1, foDelay});
    body.insert(body.end(), tail.begin(), tail.end());
    body.insert(body.end(), {0, 0, 0, 0});  // unused, cbName, unused
    return OfficeArtRecordBytes(2, 6, 0xF007, body);
}

// A failed read is recorded but the drawing is still returned, because a gtest ASSERT cannot be
// used in a function that returns a value. Callers that look into the drawing check their pointers
// themselves.
Ref<DOCOfficeArtDgContainer> readDocDrawing(const Bytes& bytes) {
    // This stream ends with the function while the drawing lives on, so the drawing has to hold
    // its own copy of whatever it needs from the bytes.
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    auto drawing = make<DOCOfficeArtDgContainer>();
    EXPECT_TRUE(drawing->Read(&stream));
    return drawing;
}

// Each call starts from a fresh DocumentInfo_, so one case cannot raise the counter for the next.
// The number returned is the counter after the walk, which is the next id to hand out and not the
// highest id found.
uint32_t nextIdAfterWalk(const Bytes& drawingBytes) {
    auto info = make<DocumentInfo_>();
    readDocDrawing(drawingBytes)->UpdateNextContainerID(info.get());
    return info->m_pReadWriteHelper_->GetNextContainerID();
}

// The expected value is the larger of 2048 and the highest id plus one. Ids 1025 and 2047 give
// 2048, id 2048 gives 2049, and a lone 1030 leaves the counter at 2048.
TEST(DocDrawingContainers, TheNextShapeIdRisesAboveEveryIdInTheGroupTree) {
    struct Case {
        const char* what;
        Bytes drawing;
        uint32_t next;
    };
    // The cases stand on both sides of the 2048 floor, then cover the tree itself: a shape two
    // groups deep counts (4001 gives 4002), the 9000 outside the top group does not, and a
    // container without an FSP is passed over without stopping the walk (2100 after it gives
    // 2101).
    const Case cases[] = {
        {"1025 and 3000", docDrawingBytes(docGroupBytes({docShapeBytes(0, 1025, 5), docShapeBytes(1, 3000, 0)})), 3001},
        {"1025 and 2047", docDrawingBytes(docGroupBytes({docShapeBytes(0, 1025, 5), docShapeBytes(1, 2047, 0)})), 2048},
        {"2048", docDrawingBytes(docGroupBytes({docShapeBytes(1, 2048, 0)})), 2049},
        {"a nested group's shape",
         docDrawingBytes(docGroupBytes(
             {docShapeBytes(0, 1025, 5), docGroupBytes({docShapeBytes(0, 4000, 1), docShapeBytes(3, 4001, 0)})})),
         4002},
        {"the drawing's own shape is not walked",
         docDrawingBytes(docGroupBytes({docShapeBytes(1, 1030, 0)}), docShapeBytes(1, 9000, 0)), 2048},
        {"a shape without its record",
         docDrawingBytes(docGroupBytes({OfficeArtRecordBytes(0xF, 0, 0xF004, {}), docShapeBytes(1, 2100, 0)})), 2101},
    };
    for (const Case& c : cases) EXPECT_EQ(nextIdAfterWalk(c.drawing), c.next) << c.what;
}

// Checks that the DOC classes are made at every level of the tree: the top group, the file block,
// the nested group, the shape and its three client records. A base-class object anywhere would
// lose the DOC handling of what lies below it.
TEST(DocDrawingContainers, ADrawingReadsIntoTheDocFlavourThroughout) {
    const Bytes anchor = OfficeArtRecordBytes(0, 0, 0xF010, LE32Bytes({7}));
    const Bytes data = OfficeArtRecordBytes(0, 0, 0xF011, LE32Bytes({0x12345678}));
    const Bytes textbox = OfficeArtRecordBytes(0, 0, 0xF00D, LE32Bytes({0x00010000}));
    const Bytes bytes =
        docDrawingBytes(docGroupBytes({docShapeBytes(0, 1024, 5), docGroupBytes({docShapeBytes(0, 1026, 1)}),
                                       docShapeBytes(202, 1025, 0, ConcatBytes({anchor, data, textbox}))}));
    Ref<DOCOfficeArtDgContainer> drawing = readDocDrawing(bytes);
    auto* group = dynamic_cast<DOCOfficeArtSpgrContainer*>(drawing->groupShape.get());
    ASSERT_NE(group, nullptr);
    // The three children keep their file order: the group's own shape at 0, the nested group at 1
    // and the shape with the client records at 2. The checks below index by that order, which is
    // why a wrong count stops the test here.
    ASSERT_EQ(group->rgfb.size(), 3u);
    EXPECT_NE(dynamic_cast<DOCOfficeArtSpgrContainerFileBlock*>(group->rgfb[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<DOCOfficeArtSpgrContainer*>(group->rgfb[1]->m_pContainedObject_.get()), nullptr);
    // The contained object points back to the file block that holds it. Code that replaces the
    // contained object has to keep this link in step.
    EXPECT_EQ(group->rgfb[1]->m_pContainedObject_->m_pContainer, group->rgfb[1].get());
    auto* shape = dynamic_cast<DOCOfficeArtSpContainer*>(group->rgfb[2]->m_pContainedObject_.get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_pMasterShape, nullptr);
    auto* clientAnchor = dynamic_cast<DOCOfficeArtClientAnchor*>(shape->clientAnchor.get());
    ASSERT_NE(clientAnchor, nullptr);
    EXPECT_EQ(clientAnchor->clientanchor, 7u);
    EXPECT_NE(dynamic_cast<DOCOfficeArtClientData*>(shape->clientData.get()), nullptr);
    auto* clientTextbox = dynamic_cast<DOCOfficeArtClientTextbox*>(shape->clientTextbox.get());
    ASSERT_NE(clientTextbox, nullptr);
    EXPECT_EQ(clientTextbox->clienttextbox, 0x00010000u);
    // Written back, only the client data's value changes: it carries nothing and is written as 0.
    Bytes expected = bytes;
    const Bytes written = tsr::testing::OfficeArtWrittenBytes(drawing.get());
    // Finds the client data record in the input by its bytes. Its value starts 8 bytes further on,
    // after the record header, and is the only part set to zero; each other byte must come back as
    // it was read.
    const auto at = std::search(expected.begin(), expected.end(), data.begin(), data.end()) - expected.begin();
    tsr::testing::PutLE32At(expected, size_t(at) + 8, 0);
    EXPECT_EQ(written, expected);
}

// Both creators return the existing object on a second call. Were a new one made, the pointer a
// caller got first would no longer be the drawing's own, and what had been put into it would be
// lost.
TEST(DocDrawingContainers, TheGroupShapeIsMadeOnce) {
    DOCOfficeArtDgContainer drawing;
    OfficeArtSpgrContainer* first = drawing.CreateGroupShape();
    EXPECT_NE(dynamic_cast<DOCOfficeArtSpgrContainer*>(first), nullptr);
    EXPECT_EQ(drawing.CreateGroupShape(), first);
    OfficeArtSpContainer* shape = drawing.CreateShapeContainer();
    EXPECT_NE(dynamic_cast<DOCOfficeArtSpContainer*>(shape), nullptr);
    EXPECT_EQ(drawing.CreateShapeContainer(), shape);
}

// A child that is neither a shape nor a group still gets its file block, with an
// OfficeArtUnknownRecord inside. Dropping it would shift the children after it and change the
// bytes written back.
TEST(DocDrawingContainers, AFileBlockOfAnotherTypeIsKeptInItsGroup) {
    const Bytes bytes = docDrawingBytes(docGroupBytes({OfficeArtRecordBytes(0, 0, 0xF00B, {})}));
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    DOCOfficeArtDgContainer drawing;
    ASSERT_TRUE(drawing.Read(&stream));
    ASSERT_EQ(drawing.groupShape->rgfb.size(), 1u);
    EXPECT_NE(dynamic_cast<OfficeArtUnknownRecord*>(drawing.groupShape->rgfb[0]->m_pContainedObject_.get()), nullptr);
    EXPECT_EQ(tsr::testing::OfficeArtWrittenBytes(&drawing), bytes);
}

// The object a shape container makes, traversed alone or with a group open.
struct DocShapeMade {
    // The order of these members matters: the traverser is built from info.get(), so info has to
    // be declared, and so constructed, before it. It is also destroyed after it.
    Ref<OfficeProtocolInfo> info = make<DocumentInfo_>();
    OfficeTraverser traverser{info.get()};
    Ref<DOCOfficeArtSpContainer> container = make<DOCOfficeArtSpContainer>();
    Ref<TessaryGraphicObjectBase> shape;

    DocShapeMade(int type, bool group, uint32_t flags, TessaryObjectGroup* openGroup = nullptr) {
        // A negative type leaves the container with no FSP at all, which is not the same as type
        // 0: in the table below -1 makes a rectangle and 0 a preset shape.
        if (type >= 0) {
            OfficeArtFSP* fsp = container->GetOrCreateShapeProp(uint16_t(type));
            // `group` only adds bit 1 to the flags. Type 0 with `group` and flags 4 thus ends up
            // with 5, the flags the byte-built group shapes in this file carry.
            fsp->SetFlags(flags | (group ? 1u : 0u));
        }
        // The group has to be on the stack before the traversal, since the container looks there
        // to decide whether its object stands alone or joins a group.
        if (openGroup) traverser.PushGroupOntoStack(openGroup);
        container->Traverse(&traverser);
        // Null when the traversal left no current shape, as with an unknown type or when the
        // container was pushed as a group.
        shape = traverser.TakeCurrentShape();
    }
};

// Turns the made object into a short string, so that a table row can state its class and its
// telling property together. A null object reads "none", and a class not listed here reads
// "other".
std::string docShapeKind(TessaryObjectBase* shape) {
    if (!shape) return "none";
    if (auto* r = dynamic_cast<QuilletRectangle*>(shape)) return r->IsTextBox() ? "textbox" : "rectangle";
    if (dynamic_cast<QuilletEllipse*>(shape)) return "ellipse";
    if (auto* p = dynamic_cast<QuilletPolygon*>(shape)) return "polygon" + std::to_string(p->GetSides());
    // std::to_string prints a floating-point ratio with six decimals, hence "triangle0.500000" and
    // "triangle0.000000" in the table.
    if (auto* t = dynamic_cast<QuilletTriangle*>(shape)) return "triangle" + std::to_string(t->GetApexRatio());
    if (auto* l = dynamic_cast<TessaryLine*>(shape)) {
        std::string kind = "line" + std::to_string(l->GetConnectorType());
        // The suffix is what tells type 34 from types 33, 35 and 36, which all make connector type
        // 2. Comparing with == is exact here because 0.5 has an exact binary form.
        return l->GetConnectionPoint() == 0.5 ? kind + "@0.5" : kind;
    }
    if (dynamic_cast<TessaryImage*>(shape)) return "image";
    if (auto* c = dynamic_cast<TessaryComplexShape*>(shape))
        return "preset:" + (c->GetPresetShapeType() ? c->GetPresetShapeType()->toUTF8() : std::string());
    return "other";
}

// Each row runs twice, once alone and once with a group open, and must give the same kind of
// object both times. Type 203 stands for a type with no object of its own, and -1 for a container
// without an FSP, which still makes a rectangle.
TEST(DocDrawingContainers, EachShapeTypeMakesItsObject) {
    struct Case {
        int type;  // -1: no shape record
        bool group;
        const char* kind;
    };
    // clang-format off
    const Case cases[] = {
        {0, false, "preset:notPrimitive"}, {1, false, "rectangle"}, {2, false, "rectangle"}, {202, false, "textbox"},
        {3, false, "ellipse"}, {4, false, "polygon4"}, {9, false, "polygon6"}, {10, false, "polygon8"},
        {56, false, "polygon5"}, {5, false, "triangle0.500000"}, {6, false, "triangle0.000000"},
        {20, false, "line0"}, {32, false, "line0"}, {33, false, "line2"}, {34, false, "line2@0.5"},
        {35, false, "line2"}, {36, false, "line2"}, {37, false, "line1"}, {40, false, "line1"},
        {75, false, "image"}, {7, false, "preset:parallelogram"}, {203, false, "none"}, {-1, false, "rectangle"},
        {1, true, "rectangle"},  // only type 0 makes a group
    };
    // clang-format on
    for (const Case& c : cases) {
        DocShapeMade alone(c.type, c.group, 0);
        EXPECT_EQ(docShapeKind(alone.shape.get()), c.kind) << "type " << c.type;
        if (alone.shape) {
            // The object keeps a pointer to the container it was made from. Standing alone it has
            // no parent.
            EXPECT_EQ(alone.shape->m_pShapeContainer, alone.container.get()) << "type " << c.type;
            EXPECT_EQ(alone.shape->m_pParent, nullptr) << "type " << c.type;
        }
        // With a group open the same object is made as the group's member.
        auto open = make<TessaryObjectGroup>(nullptr, false);
        DocShapeMade member(c.type, c.group, 0, open.get());
        // An unknown type adds nothing to the open group, not even an empty member. The count is
        // asserted next because GetObjectAtIndex(0) is asked for only when there is a member to
        // return.
        const uint32_t members = c.type == 203 ? 0 : 1;
        ASSERT_EQ(open->GetSubObjectCount(), members) << "type " << c.type;
        if (members) {
            EXPECT_EQ(docShapeKind(open->GetObjectAtIndex(0)), c.kind) << "type " << c.type;
        }
    }
}

// Type 0 with the group bit does not make a current shape but a new group on the traverser's
// stack, which later shapes would then join. The stack grows from 1 to 2, with the pushed group at
// the back.
TEST(DocDrawingContainers, AGroupsOwnShapeIsPushedAsAGroup) {
    auto open = make<TessaryObjectGroup>(nullptr, false);
    DocShapeMade made(0, true, 4 /* fPatriarch */, open.get());
    EXPECT_EQ(made.shape, nullptr);
    ASSERT_EQ(made.traverser.m_pGroupStack.size(), 2u);
    TessaryObjectGroup* pushed = made.traverser.m_pGroupStack.back().get();
    EXPECT_EQ(pushed->m_pShapeContainer, made.container.get());
    EXPECT_TRUE(pushed->m_bControlGroup);
    // Although a group was already open, the pushed one has no parent and the open one gains no
    // member. The patriarch flag is set here, so this is the top group and not a nested one.
    EXPECT_EQ(pushed->m_pParent, nullptr);
    EXPECT_EQ(open->GetSubObjectCount(), 0u);
}

// 0x40 and 0x80 are the two flip bits of the FSP, and both are set at once. The second half covers
// a container without an FSP, whose rectangle must come out unflipped even though there is no
// record to ask.
TEST(DocDrawingContainers, FlipsComeFromTheShapeRecord) {
    DocShapeMade flipped(1, false, 0x40 | 0x80);
    ASSERT_NE(flipped.shape, nullptr);
    EXPECT_TRUE(flipped.shape->GetFlipX());
    EXPECT_TRUE(flipped.shape->GetFlipY());
    DocShapeMade bare(-1, false, 0);
    ASSERT_NE(bare.shape, nullptr);
    EXPECT_FALSE(bare.shape->GetFlipX());
    EXPECT_FALSE(bare.shape->GetFlipY());
}

// One traverser visits two containers in turn. The second makes no object, so the current shape is
// still the first container's, and the second must not apply its own container pointer or flips to
// it.
TEST(DocDrawingContainers, AnUnknownTypeLeavesTheEarlierObjectBoundToItsOwnContainer) {
    auto info = make<DocumentInfo_>();
    OfficeTraverser traverser(info.get());
    auto rectangle = make<DOCOfficeArtSpContainer>();
    rectangle->GetOrCreateShapeProp(1);
    auto unknown = make<DOCOfficeArtSpContainer>();
    // The flip is set on the unknown shape so that a leak would show: if the second traversal
    // touched the earlier rectangle, GetFlipX would turn true.
    unknown->GetOrCreateShapeProp(203)->fFlipH = true;
    rectangle->Traverse(&traverser);
    TessaryGraphicObjectBase* made = traverser.GetCurrentShape();
    ASSERT_NE(made, nullptr);
    unknown->Traverse(&traverser);
    EXPECT_EQ(traverser.GetCurrentShape(), made);
    EXPECT_EQ(made->m_pShapeContainer, rectangle.get());
    EXPECT_FALSE(made->GetFlipX());
}

// The same four-byte record is read and written through each class. Two classes share type 0xF011
// but differ on write: DOCOfficeArtClientData puts 0 in place of 0xDEADBEEF, while
// DocOfficeArtClientData_ keeps its 77.
TEST(DocClientRecords, ValuesRoundTripAndMatch) {
    struct Case {
        const char* what;
        // A factory and not an object, because each row needs two fresh records: one for the round
        // trip and one for the short body, so that the second read does not meet state left by the
        // first.
        std::function<Ref<OfficeArtBase>()> make;
        uint16_t type;
        uint32_t value;
        uint32_t written;
    };
    const Case cases[] = {
        {"anchor", [] { return Ref<OfficeArtBase>(make<DOCOfficeArtClientAnchor>()); }, 0xF010, 5, 5},
        {"data", [] { return Ref<OfficeArtBase>(make<DOCOfficeArtClientData>()); }, 0xF011, 0xDEADBEEF, 0},
        {"text box", [] { return Ref<OfficeArtBase>(make<DOCOfficeArtClientTextbox>()); }, 0xF00D, 0x20001, 0x20001},
        {"inline data", [] { return Ref<OfficeArtBase>(make<DocOfficeArtClientData_>()); }, 0xF011, 77, 77},
    };
    for (const Case& c : cases) {
        const Bytes bytes = OfficeArtRecordBytes(0, 0, c.type, LE32Bytes({c.value}));
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        Ref<OfficeArtBase> record = c.make();
        ASSERT_TRUE(record->Read(&stream)) << c.what;
        EXPECT_EQ(tsr::testing::OfficeArtWrittenBytes(record.get()),
                  OfficeArtRecordBytes(0, 0, c.type, LE32Bytes({c.written})))
            << c.what;
        // A body shorter than its value is malformed.
        const Bytes shortBody = OfficeArtRecordBytes(0, 0, c.type, {1, 2});
        MemoryInputStream shortStream(shortBody.data(), uint32_t(shortBody.size()));
        // Two bytes where four are needed must throw. A false result would not satisfy this check.
        EXPECT_ANY_THROW(c.make()->Read(&shortStream)) << c.what;
    }
    // Match compares the values. `a` is never assigned, so the second check also shows that a new
    // anchor starts at 0.
    DOCOfficeArtClientAnchor a, b;
    b.clientanchor = 1;
    EXPECT_FALSE(a.Match(&b));
    b.clientanchor = 0;
    EXPECT_TRUE(a.Match(&b));
}

// The drawing content read through the directory step, with the WordDocument stream given.
struct DocDrawingRead {
    // Reads on construction and keeps the document and its info for the checks. The two streams
    // exist only inside the constructor, so whatever a test looks at afterwards, pictures
    // included, must already be held by the document.
    Ref<DOCDocument> document = make<DOCDocument>();
    Ref<DocumentInfo_> info = make<DocumentInfo_>();
    bool result = false;

    DocDrawingRead(const Bytes& content, const Bytes& word, uint32_t lcb) {
        MemoryInputStream table(content.data(), uint32_t(content.size()));
        MemoryInputStream wordStream(word.data(), uint32_t(word.size()));
        // The content starts at offset 0 of the table stream, and its length is passed apart from
        // the bytes, so a test can give a length of its own. ReadDggInfo finds the content through
        // these two fields, so they have to be set before the call.
        document->m_pFIB->fcDggInfo = 0;
        document->m_pFIB->lcbDggInfo = lcb;
        result = DocHelper::ReadDggInfo(&wordStream, &table, document.get(), info.get());
    }
    DocDrawingRead(const Bytes& content, const Bytes& word) : DocDrawingRead(content, word, uint32_t(content.size())) {}

    // Writes the drawing content and returns the whole stream, the padding included. It also
    // changes the document: the offset and length fields of its FIB are set anew, and tests read
    // them after this call.
    Bytes written(bool* ok) {
        MemoryOutputStream stream;
        // Three bytes of padding move the content off offset 0, so an fcDggInfo of 3 can be told
        // from one that was never set. Expected results therefore begin with Bytes(3, 0).
        stream.Pad(3);
        *ok = DocHelper::WriteDggInfo(document.get(), &stream);
        return tsr::testing::WrittenBytes(stream);
    }
};

// A length of 0 counts as a successful read that leaves m_pOAContent null. Writing such a document
// adds no bytes but still fills in the pair: the offset is the current position, 3, and the length
// is 0.
TEST(DocDrawingContent, NoContentIsMadeForAnEmptyPairAndNoneIsWritten) {
    DocDrawingRead read({}, {}, 0);
    EXPECT_TRUE(read.result);
    EXPECT_EQ(read.document->m_pOAContent, nullptr);
    bool ok = false;
    EXPECT_EQ(read.written(&ok).size(), 3u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read.document->m_pFIB->fcDggInfo, 3u);
    EXPECT_EQ(read.document->m_pFIB->lcbDggInfo, 0u);
}

// The byte before each drawing gives its story kind and so its slot: 0 for the main text, 1 for
// headers. GetDrawing takes the same number, and the writer goes through the slots in that order
// whatever order the file had.
TEST(DocDrawingContent, DrawingsGoByStoryKindAndAreWrittenBackInThatOrder) {
    const Bytes group = docDrawingGroupBytes(1030);
    const Bytes header = ConcatBytes({Bytes{1}, docDrawingBytes(docGroupBytes({docShapeBytes(1, 2050, 0)}))});
    const Bytes firstMain = ConcatBytes({Bytes{0}, docDrawingBytes(docGroupBytes({docShapeBytes(1, 3000, 0)}))});
    const Bytes secondMain = ConcatBytes({Bytes{0}, docDrawingBytes(docGroupBytes({docShapeBytes(3, 1027, 0)}))});
    {
        // With a header drawing alone, the main slot stays null and nothing is written for it, so
        // the result equals the input and the length is the plain sum of the two parts.
        DocDrawingRead headerOnly(ConcatBytes({group, header}), {});
        ASSERT_NE(headerOnly.document->m_pOAContent, nullptr);
        EXPECT_EQ(headerOnly.document->m_pOAContent->GetDrawing(0), nullptr);
        ASSERT_NE(headerOnly.document->m_pOAContent->GetDrawing(1), nullptr);
        bool ok = false;
        EXPECT_EQ(headerOnly.written(&ok), ConcatBytes({Bytes(3, 0), group, header}));
        EXPECT_TRUE(ok);
        EXPECT_EQ(headerOnly.document->m_pFIB->lcbDggInfo, group.size() + header.size());
    }
    // A second main drawing replaces the first; the header drawing follows the main one on write.
    DocDrawingRead two(ConcatBytes({group, header, firstMain, secondMain}), {});
    bool ok = false;
    // Read as header, first main, second main; written as second main, header. The drawing group
    // comes back unchanged, with spidMax still 1030 although the shape ids read go up to 3000.
    EXPECT_EQ(two.written(&ok), ConcatBytes({Bytes(3, 0), group, secondMain, header}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(two.document->m_psDrawingsReadInPart_, nullptr);
    // Every drawing read raised the counter, the replaced one too; then spidMax did.
    EXPECT_EQ(two.info->GetNextContainerID(), 3001u);
}

// Records the reader does not model are kept where they stand and written back as read, so the
// document saves: a group child of another kind, a solver container's alignment rule (0xF013) and
// a record after its counted rules, a blip-store entry of another kind, and in a shape a record of
// another kind and a second tertiary property table after the client records (written after the
// members, where a later version puts it).
TEST(DocDrawingContent, RecordsTheReaderDoesNotModelAreWrittenBackAsRead) {
    // Version, instance and an uneven body length are all chosen to be noticeable, so a writer
    // that kept only the type, cleared the header or padded the body would fail the byte
    // comparison.
    const Bytes odd = OfficeArtRecordBytes(1, 7, 0xF150, {1, 2, 3, 4, 5});
    const Bytes tertiary = OfficeArtRecordBytes(3, 1, 0xF122, {0xBF, 0x03, 0x08, 0x00, 0x08, 0x00});
    // The first tertiary table goes to the shape's own member, so only the second one and the odd
    // record count as unknown, which gives the 2 checked below. The client data is 0 because this
    // class writes 0 whatever it read, and any other value would break the comparison.
    const Bytes shape = docShapeBytes(1, 1026, 0xA00,
                                      ConcatBytes({tertiary, OfficeArtRecordBytes(0, 0, 0xF010, LE32Bytes({0})),
                                                   OfficeArtRecordBytes(0, 0, 0xF011, LE32Bytes({0})), tertiary, odd}));
    const Bytes group = docGroupBytes({docShapeBytes(0, 1024, 5), odd, shape});
    const Bytes alignRule = OfficeArtRecordBytes(0, 0, 0xF013, LE32Bytes({2, 1, 0}));
    // The instance says one rule while two records follow. The odd one lies beyond the count but
    // inside the container's length, so a reader that stopped at the count would lose it.
    const Bytes solvers = OfficeArtRecordBytes(0xF, 1, 0xF005, ConcatBytes({alignRule, odd}));
    const Bytes drawing = ConcatBytes(
        {Bytes{0},
         OfficeArtRecordBytes(
             0xF, 1, 0xF002, ConcatBytes({OfficeArtRecordBytes(0, 1, 0xF008, LE32Bytes({2, 1026})), group, solvers}))});
    // The store's single entry is no FBSE, so code that casts each entry to OfficeArtFBSE has to
    // allow for a null result.
    const Bytes store = OfficeArtRecordBytes(0xF, 1, 0xF001, odd);
    const Bytes drawingGroup = OfficeArtRecordBytes(
        0xF, 0, 0xF000, ConcatBytes({OfficeArtRecordBytes(0, 0, 0xF006, LE32Bytes({1026, 2, 2, 1, 1, 2})), store}));
    DocDrawingRead read(ConcatBytes({drawingGroup, drawing}), {});
    EXPECT_TRUE(read.result);
    ASSERT_EQ(read.document->m_psDrawingsReadInPart_, nullptr);
    OfficeArtSpgrContainer* top = read.document->m_pOAContent->GetDrawing(0)->container->groupShape.get();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->rgfb.size(), 3u);
    EXPECT_NE(dynamic_cast<OfficeArtUnknownRecord*>(top->rgfb[1]->m_pContainedObject_.get()), nullptr);
    auto* shapeRead = dynamic_cast<DOCOfficeArtSpContainer*>(top->rgfb[2]->m_pContainedObject_.get());
    ASSERT_NE(shapeRead, nullptr);
    EXPECT_EQ(shapeRead->m_pUnknownOARecords.size(), 2u);
    bool ok = false;
    EXPECT_EQ(read.written(&ok), ConcatBytes({Bytes(3, 0), drawingGroup, drawing}));
    EXPECT_TRUE(ok);
}

// The shape's id alone would leave the counter at 2048, so 5001 can only come from spidMax.
TEST(DocDrawingContent, TheNextShapeIdRisesAboveSpidMax) {
    DocDrawingRead read(ConcatBytes({docDrawingGroupBytes(5000), Bytes{0},
                                     docDrawingBytes(docGroupBytes({docShapeBytes(1, 1026, 0)}))}),
                        {});
    EXPECT_EQ(read.info->GetNextContainerID(), 5001u);
}

// Entry 0 points at a 31-byte picture that starts at offset 10; entry 1 has a size but no delay
// offset. The second is a normal state and not damage: its slot stays null and the document is not
// marked as read in part.
TEST(DocDrawingContent, PicturesAreReadFromTheDelayStreamAndWrittenBack) {
    const Bytes blip = OfficeArtRecordBytes(0, 0x6E0, 0xF01E, Bytes(17 + 6, 0x5A));
    const Bytes word = ConcatBytes({Bytes(10, 0xEE), blip});
    const Bytes content = docDrawingGroupBytes(
        1025, {docFbseBytes(uint32_t(blip.size()), 10), docFbseBytes(40, OfficeArtContent::kNoDelayOffset)});
    DocDrawingRead read(content, word);
    OfficeArtContent* drawings = read.document->m_pOAContent.get();
    ASSERT_NE(drawings, nullptr);
    EXPECT_EQ(read.document->m_psDrawingsReadInPart_, nullptr);
    // Pictures and store entries run in parallel, index by index, so an entry without a picture
    // still takes a slot. Leaving out the null would tie each later picture to the wrong entry.
    ASSERT_EQ(drawings->m_imageData.size(), 2u);
    ASSERT_NE(drawings->m_imageData[0], nullptr);
    // The stored bytes are the whole record with its header, which is why they can be written back
    // without being rebuilt.
    EXPECT_EQ(drawings->m_imageData[0]->m_data, blip);
    EXPECT_EQ(drawings->m_imageData[1], nullptr);

    MemoryOutputStream out;
    out.Pad(100);
    // Besides writing the pictures, this call sets each entry's foDelay to where its picture went:
    // 10 becomes 100 after the padding. The entry without a picture keeps the no-offset value.
    // Until the call has run, the entries still hold the offsets of the stream they were read
    // from.
    ASSERT_TRUE(drawings->WriteImageData(&out));
    const Bytes written = tsr::testing::WrittenBytes(out);
    EXPECT_EQ(Bytes(written.begin() + 100, written.end()), blip);
    const auto* store = drawings->DrawingGroupData->blipStore.get();
    EXPECT_EQ(dynamic_cast<OfficeArtFBSE*>(store->rgfb[0]->m_pContainedObject_.get())->foDelay, 100u);
    EXPECT_EQ(dynamic_cast<OfficeArtFBSE*>(store->rgfb[1]->m_pContainedObject_.get())->foDelay,
              OfficeArtContent::kNoDelayOffset);
}

// Damage does not fail the read: the result stays true so that the document opens, and
// m_psDrawingsReadInPart_ is set to a message. That message is what marks the document, and
// WriteDggInfo then reports false, so an incomplete drawing does not replace the full one.
TEST(DocDrawingContent, DamagedDrawingsOpenButAreNotSaved) {
    struct Case {
        const char* what;
        Bytes content;
        Bytes word;
    };
    const Bytes drawing = ConcatBytes({Bytes{0}, docDrawingBytes(docGroupBytes({docShapeBytes(1, 1026, 0)}))});
    const Bytes whole = ConcatBytes({docDrawingGroupBytes(1026), drawing});
    const Case cases[] = {
        {"a drawing cut short", Bytes(whole.begin(), whole.end() - 3), {}},
        {"a drawing group of another type", OfficeArtRecordBytes(0xF, 0, 0xF002, {}), {}},
    };
    for (const Case& c : cases) {
        DocDrawingRead read(c.content, c.word);
        EXPECT_TRUE(read.result) << c.what;
        ASSERT_NE(read.document->m_psDrawingsReadInPart_, nullptr) << c.what;
        EXPECT_NE(read.document->m_psDrawingsReadInPart_->toUTF8().find("cannot be saved"), std::string::npos);
        // Starts as true so that the false checked below must come from the write itself.
        bool ok = true;
        read.written(&ok);
        EXPECT_FALSE(ok) << c.what;
    }
    // A picture that lies wholly inside the stream, ending at its last byte, reads.
    DocDrawingRead exact(docDrawingGroupBytes(1025, {docFbseBytes(20, 10)}), Bytes(30, 0));
    EXPECT_EQ(exact.document->m_psDrawingsReadInPart_, nullptr);
}

// A picture the WordDocument stream does not hold is missing from the file, not left unread: the
// document saves, that entry without a picture offset (where the save puts its pictures is no
// picture of it), and the pictures after it are read and written as ever.
TEST(DocDrawingContent, APictureTheStreamDoesNotHoldSavesAsAnEntryWithoutAPicture) {
    const Bytes blip = OfficeArtRecordBytes(0, 0x6E0, 0xF01E, Bytes(12, 0x5A));
    const Bytes word = ConcatBytes({Bytes(10, 0xEE), blip});
    // The stream is 30 bytes long. The first offset is 11, and 11 plus 20 ends one byte past it.
    // The second shows why the sum must not be taken in 32 bits: 0xFFFFFFF0 plus 20 wraps to 4,
    // which would look as if it fitted.
    for (const uint32_t offset : {uint32_t(word.size() - 19), 0xFFFFFFF0u}) {
        SCOPED_TRACE(offset);
        // The missing picture comes first and the good one second, so a reader that stopped at the
        // gap or closed it up would fail on slot 1.
        DocDrawingRead read(
            docDrawingGroupBytes(1025, {docFbseBytes(20, offset), docFbseBytes(uint32_t(blip.size()), 10)}), word);
        EXPECT_TRUE(read.result);
        EXPECT_EQ(read.document->m_psDrawingsReadInPart_, nullptr);
        const OfficeArtContent* drawings = read.document->m_pOAContent.get();
        ASSERT_EQ(drawings->m_imageData.size(), 2u);
        EXPECT_EQ(drawings->m_imageData[0], nullptr);
        ASSERT_NE(drawings->m_imageData[1], nullptr);
        EXPECT_EQ(drawings->m_imageData[1]->m_data, blip);
        MemoryOutputStream out;
        out.Pad(100);
        ASSERT_TRUE(read.document->m_pOAContent->WriteImageData(&out));
        const auto* store = drawings->DrawingGroupData->blipStore.get();
        EXPECT_EQ(dynamic_cast<OfficeArtFBSE*>(store->rgfb[0]->m_pContainedObject_.get())->foDelay,
                  OfficeArtContent::kNoDelayOffset);
        // The missing picture takes up no room in the output, so the good one starts right at the
        // padding's end, 100.
        EXPECT_EQ(dynamic_cast<OfficeArtFBSE*>(store->rgfb[1]->m_pContainedObject_.get())->foDelay, 100u);
        bool ok = false;
        read.written(&ok);
        EXPECT_TRUE(ok);
    }
}

// All pictures together may take no more bytes than the stream has. Of 64 bytes the first entry
// uses 40, leaving 24, so the second 40 is refused even though its own range lies inside the
// stream. Unlike a picture that the stream lacks, this marks the document as read in part.
TEST(DocDrawingContent, EntriesNamingOnePictureManyTimesReadNoMoreThanTheStream) {
    const Bytes word(64, 0x11);
    DocDrawingRead read(docDrawingGroupBytes(1025, {docFbseBytes(40, 0), docFbseBytes(40, 0)}), word);
    ASSERT_NE(read.document->m_pOAContent, nullptr);
    ASSERT_EQ(read.document->m_pOAContent->m_imageData.size(), 2u);
    EXPECT_NE(read.document->m_pOAContent->m_imageData[0], nullptr);
    EXPECT_EQ(read.document->m_pOAContent->m_imageData[1], nullptr);
    EXPECT_NE(read.document->m_psDrawingsReadInPart_, nullptr);
}

// The picture is pushed without a matching store entry, so there is nowhere to record its offset
// and the write must report failure. The blip store is present afterwards all the same.
TEST(DocDrawingContent, APictureWithoutItsEntryFailsTheSave) {
    OfficeArtContent content;
    content.m_imageData.push_back(make<ImageData>());
    MemoryOutputStream out;
    EXPECT_FALSE(content.WriteImageData(&out));
    ASSERT_NE(content.DrawingGroupData->blipStore, nullptr);
}

// A picture record: the header (lcb, mm, sizes and scales), an optional name, then what follows.
Bytes docPicfBytes(uint32_t lcb, uint16_t mm, uint16_t cbHeader = 0x44) {
    Bytes bytes = LE32Bytes({lcb});
    tsr::testing::AppendLE16(bytes, cbHeader);
    tsr::testing::AppendLE16(bytes, mm);
    bytes.resize(28, 0x77);  // MFPF extents and the inner header: dropped
    // These four words fill bytes 28 to 35. The crops follow up to 43, the reserved word takes 44
    // and 45, the borders 46 to 61, and the last filler runs to 67; the ranges cleared in the
    // named-record test are counted from this layout.
    for (uint16_t v : {1440, 720, 500, 2000}) tsr::testing::AppendLE16(bytes, v);
    bytes.resize(28 + 18, 0x66);  // the crops and the reserved fields
    const Bytes borders = LE32Bytes({0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10});
    bytes.insert(bytes.end(), borders.begin(), borders.end());
    bytes.resize(68, 0x55);  // reserved and cProps
    return bytes;
}

// A picture frame's shape container: its FSP, the records given, then its client data.
Bytes docInlineShapeBytes(const Bytes& rest = {}) {
    // The client data goes last with the value 9, so a test can tell that the inline class, which
    // keeps its value, was used.
    return docShapeBytes(75, 1025, 0xA00, ConcatBytes({rest, OfficeArtRecordBytes(0, 0, 0xF011, LE32Bytes({9}))}));
}

TEST(DocPictureRecords, ANamedRecordIsWrittenBackWithAnEmptyName) {
    const Bytes fbse = docFbseBytes(0, 0);
    const Bytes art = ConcatBytes({docInlineShapeBytes(), fbse});
    // The leading 9 is the length byte, so the name takes 10 bytes. Format 0x66 is the one that
    // has a name here; with 0x64 the shape follows the header at once.
    const Bytes name = {9, 'P', 'i', 'c', 't', 'u', 'r', 'e', ' ', '1'};
    const Bytes record = ConcatBytes({docPicfBytes(uint32_t(68 + name.size() + art.size()), 0x66), name, art});
    MemoryInputStream stream(record.data(), uint32_t(record.size()));
    PICFAndOfficeArtData picture;
    ASSERT_TRUE(picture.Read(&stream));
    ASSERT_NE(picture.psPicName, nullptr);
    EXPECT_EQ(picture.psPicName->toUTF8(), "Picture 1");
    EXPECT_EQ(picture.picf->picmid->dxaGoal, 1440);
    EXPECT_EQ(picture.picf->picmid->my, 2000);
    ASSERT_NE(picture.GetOfficeArtFBSE(), nullptr);
    auto* data = dynamic_cast<DocOfficeArtClientData_*>(picture.picture->shape->clientData.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->clientdata, 9u);

    const Bytes written = tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return picture.Write(s); });
    // An empty name is still written as its length byte, so 10 bytes shrink to 1 and the record
    // loses 9. The length at the start is worked out again from what is written and not copied
    // from the input.
    ASSERT_EQ(written.size(), record.size() - 9);
    EXPECT_EQ(tsr::testing::LE32At(written, 0), record.size() - 9);
    // The extents, the inner header and the reserved fields come back as zeros; the crops (the
    // four words after the scaling) and the rest are kept.
    EXPECT_EQ(picture.picf->picmid->dxaCropLeft, int16_t(0x6666));
    EXPECT_EQ(picture.picf->picmid->dyaCropBottom, int16_t(0x6666));
    Bytes expectedHeader = docPicfBytes(uint32_t(record.size() - 9), 0x66);
    // The header is built like the input but with the new length, then the three ranges that the
    // writer does not keep are cleared: 8 to 27, 44 to 45 and 62 to 67.
    std::fill(expectedHeader.begin() + 8, expectedHeader.begin() + 28, 0);
    std::fill(expectedHeader.begin() + 44, expectedHeader.begin() + 46, 0);
    std::fill(expectedHeader.begin() + 62, expectedHeader.end(), 0);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 68), expectedHeader);
    EXPECT_EQ(written[68], 0);
    // The art starts at 69, one byte after the header, because the empty name's length byte sits
    // at 68.
    EXPECT_EQ(Bytes(written.begin() + 69, written.end()), art);
}

// The records here carry a length of 0 and are read all the same, so the end is found from the
// type of each record after the shape and not from the length in the header.
TEST(DocPictureRecords, WhatFollowsTheShapeDecidesWhereTheRecordEnds) {
    const Bytes blip = OfficeArtRecordBytes(0, 0x6E0, 0xF01E, Bytes(17, 1));
    const Bytes next = OfficeArtRecordBytes(0, 0, 0xF00B, {});
    {
        // A picture right after the shape has no entry: an empty slot, and no FBSE.
        const Bytes record = ConcatBytes({docPicfBytes(0, 0x64), docInlineShapeBytes(), blip, next});
        MemoryInputStream stream(record.data(), uint32_t(record.size()));
        PICFAndOfficeArtData picture;
        ASSERT_TRUE(picture.Read(&stream));
        ASSERT_EQ(picture.picture->rgfb.size(), 1u);
        EXPECT_EQ(picture.picture->rgfb[0], nullptr);
        EXPECT_EQ(picture.GetOfficeArtFBSE(), nullptr);
        // The stream stands at the record that ended the picture.
        EXPECT_EQ(stream.GetOffset(), record.size() - next.size());
    }
    {
        // A client anchor is kept as bytes; a client text box has no record here and fails the read.
        const Bytes anchor = OfficeArtRecordBytes(0, 0, 0xF010, {1, 2, 3, 4, 5, 6, 7, 8});
        const Bytes withAnchor = ConcatBytes({docPicfBytes(0, 0x64), docInlineShapeBytes(anchor)});
        MemoryInputStream stream(withAnchor.data(), uint32_t(withAnchor.size()));
        PICFAndOfficeArtData picture;
        ASSERT_TRUE(picture.Read(&stream));
        const Bytes written = tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return picture.Write(s); });
        // Format 0x64 has no name, not even an empty one, so the shape follows directly at byte
        // 68.
        EXPECT_EQ(Bytes(written.begin() + 68, written.end()), docInlineShapeBytes(anchor));

        const Bytes withTextbox = ConcatBytes(
            {docPicfBytes(0, 0x64), docInlineShapeBytes(OfficeArtRecordBytes(0, 0, 0xF00D, LE32Bytes({0})))});
        MemoryInputStream textboxStream(withTextbox.data(), uint32_t(withTextbox.size()));
        PICFAndOfficeArtData textbox;
        EXPECT_FALSE(textbox.Read(&textboxStream));
    }
}

// Three ways for a read to fail, reported in two manners: a wrong header size or format gives
// false, while data that runs out raises the read error. Callers have to be ready for both.
TEST(DocPictureRecords, AHeaderOfAnotherLengthOrFormatIsNotRead) {
    const Bytes wrongHeader = ConcatBytes({docPicfBytes(0, 0x64, 0x45), docInlineShapeBytes()});
    MemoryInputStream stream(wrongHeader.data(), uint32_t(wrongHeader.size()));
    PICF header;
    EXPECT_FALSE(header.Read(&stream));
    // Only the length (4 bytes) and the header size (2) were taken before the read gave up, so
    // nothing was read on the strength of a size of 0x45.
    EXPECT_EQ(stream.GetOffset(), 6u);
    const Bytes wrongFormat = ConcatBytes({docPicfBytes(0, 0x65), docInlineShapeBytes()});
    MemoryInputStream formatStream(wrongFormat.data(), uint32_t(wrongFormat.size()));
    PICFAndOfficeArtData picture;
    EXPECT_FALSE(picture.Read(&formatStream));
    // A name longer than the stream raises the read error.
    const Bytes shortName = ConcatBytes({docPicfBytes(0, 0x66), Bytes{20, 'a', 'b'}});
    MemoryInputStream nameStream(shortName.data(), uint32_t(shortName.size()));
    PICFAndOfficeArtData named;
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { named.Read(&nameStream); }));
}

// The length field and the real number of bytes are separate arguments, so they can disagree. Each
// body byte holds its own offset, 68 for the first, so a body read from the wrong place shows up
// in the comparison.
Bytes docRawRecordBytes(int32_t lcb, uint16_t cbHeader, size_t total) {
    Bytes bytes = LE32Bytes({uint32_t(lcb)});
    tsr::testing::AppendLE16(bytes, cbHeader);
    bytes.resize(68, 0x33);
    for (size_t i = 68; i < total; ++i) bytes.push_back(uint8_t(i));
    return bytes;
}

// A length of 100 less the 68 of the header gives a body of 32, and the stream stops at 100 with
// the last 10 bytes left alone. On write only the length and the header size are filled in; the 62
// other header bytes become zeros.
TEST(DocPictureRecords, ARawRecordKeepsItsBodyAndIsWrittenWithItsOwnLength) {
    const Bytes record = docRawRecordBytes(100, 0x44, 110);
    MemoryInputStream stream(record.data(), uint32_t(record.size()));
    NilPICFAndBinData raw;
    ASSERT_TRUE(raw.Read(&stream));
    EXPECT_EQ(raw.binData.size(), 32u);
    EXPECT_EQ(stream.GetOffset(), 100u);
    const Bytes written = tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return raw.Write(s); });
    ASSERT_EQ(written.size(), 100u);
    EXPECT_EQ(tsr::testing::LE32At(written, 0), 100u);
    EXPECT_EQ(tsr::testing::LE16At(written, 4), 0x44);
    EXPECT_EQ(Bytes(written.begin() + 6, written.begin() + 68), Bytes(62, 0));
    EXPECT_EQ(Bytes(written.begin() + 68, written.end()), Bytes(record.begin() + 68, record.begin() + 100));

    struct Case {
        const char* what;
        int32_t lcb;
        uint16_t cbHeader;
    };
    // A length below 68 has to be refused before the body is sized: 67 less 68 is -1, which as an
    // unsigned size would be enormous. The other header sizes are refused although their length of
    // 100 is good.
    const Case refused[] = {
        {"a negative length", -1, 0x44},     {"a length inside the header", 67, 0x44}, {"no length", 0, 0x44},
        {"a header of 69 bytes", 100, 0x45}, {"a header of 0 bytes", 100, 0},
    };
    for (const Case& c : refused) {
        const Bytes bytes = docRawRecordBytes(c.lcb, c.cbHeader, 110);
        MemoryInputStream hostile(bytes.data(), uint32_t(bytes.size()));
        NilPICFAndBinData record;
        EXPECT_FALSE(record.Read(&hostile)) << c.what;
    }
    // The length claims 111 bytes where 110 exist. It passes the header checks, so the failure
    // comes while the body is read and is raised, not returned as false.
    const Bytes pastTheEnd = docRawRecordBytes(111, 0x44, 110);
    MemoryInputStream past(pastTheEnd.data(), uint32_t(pastTheEnd.size()));
    NilPICFAndBinData tooLong;
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { tooLong.Read(&past); }));
    // Exactly the header reads with an empty body.
    const Bytes headerOnly = docRawRecordBytes(68, 0x44, 68);
    MemoryInputStream exact(headerOnly.data(), uint32_t(headerOnly.size()));
    NilPICFAndBinData empty;
    EXPECT_TRUE(empty.Read(&exact));
    EXPECT_TRUE(empty.binData.empty());
}

}  // namespace
}  // namespace tsr
