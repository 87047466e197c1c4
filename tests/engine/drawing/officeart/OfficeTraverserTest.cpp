// The format-neutral traverser: property tables built byte by byte applied to drawing objects
// through the small format traverser of tests/support/drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/engine/drawing/officeart/OfficeArtTestBytes.h"
#include "tests/engine/drawing/officeart/OfficeArtTestTables.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/drawing/MetroBlob.h"
#include "tests/support/drawing/ShapeMakingTraverser.h"

using namespace tsr;

namespace {

using TraverserEntry = tsr::testing::OfficeArtTestEntry;

// The area holds the data of the entries whose id has bit 15 set, one after another in entry
// order; op then tells a length instead of a value. Entries without that bit carry their value in
// op itself and use nothing from the area.
Ref<OfficeArtFOPT> traverserTable(const std::vector<TraverserEntry>& entries, const std::vector<uint8_t>& area = {}) {
    return tsr::testing::OfficeArtTestTable(entries, area);
}

// Applies the table to the shape as the shape being built; answers the traverser for its notes.
std::unique_ptr<tsr::testing::ShapeMakingTraverser> applyTraverserTable(
    TessaryGraphicObjectBase* shape, OfficeArtFOPT* table, const OfficeArtPictureList* pictures = nullptr) {
    // The returned traverser outlives the call, but its m_tableEnds is looked up by the table's
    // address. A test that reads an end must therefore hold the table in a Ref of its own; a
    // temporary table will do for tests that look only at the shape or at m_texts.
    auto traverser = std::make_unique<tsr::testing::ShapeMakingTraverser>(nullptr, pictures);
    // The shape has to be in place before the traversal starts, because the properties are applied
    // to the current shape while the table is being walked.
    traverser->m_pCurrentShape = shape;
    table->Traverse(traverser.get());
    return traverser;
}

// Gives two bytes per unit, low byte first, and a two-byte zero at the end. The length is thus 2 *
// units + 2: 14 for "Shape1" and 4 for "a". The tests write these lengths into op by hand, so
// changing a name means changing its op too.
std::vector<uint8_t> utf16WithZero(const std::u16string& text) {
    std::vector<uint8_t> bytes;
    for (char16_t unit : text) tsr::testing::AppendLE16(bytes, unit);
    tsr::testing::AppendLE16(bytes, 0);
    return bytes;
}

// The first paragraph is split into two runs and the second has one, so the expected text "AbCd"
// shows both joins: run to run inside a paragraph, and paragraph to paragraph with no separator
// between them.
const char* const kTwoParagraphShapeXml =
    "<p:sp xmlns:p=\"urn:p\" xmlns:a=\"urn:a\"><p:txBody><a:bodyPr/>"
    "<a:p><a:r><a:t>A</a:t></a:r><a:r><a:t>b</a:t></a:r></a:p><a:p><a:r><a:t>Cd</a:t></a:r></a:p>"
    "</p:txBody></p:sp>";

// Three kinds have classes of their own; whatever else is passed becomes a complex shape with that
// text as its preset name. The empty string is used on purpose by the tests of custom geometry,
// and a misspelt "triangle" would quietly give a complex shape instead of failing.
Ref<TessaryGraphicObjectBase> traverserShape(const char* kind) {
    const std::string name = kind;
    if (name == "triangle") return make<QuilletTriangle>(nullptr);
    if (name == "rectangle") return make<QuilletRectangle>(nullptr);
    if (name == "line") return make<TessaryLine>(nullptr);
    return make<TessaryComplexShape>(nullptr, String::fromUTF8(kind).get());
}

}  // namespace

// Runs one-entry tables through a traverser and reads the result back from the shape, so a failing
// row points at the conversion of a single property.
TEST(OfficeTraverserTest, SimplePropertiesReachTheShapeInTheModelsUnits) {
    struct Case {
        const char* what;
        const char* shape;
        TraverserEntry entry;
        // The readers cast with static_cast and no check, so the kind named in the row's shape
        // field must give the very class its reader casts to; a mismatch is undefined behaviour,
        // not a failed expectation.
        std::function<double(TessaryGraphicObjectBase*)> read;
        double expected;
    };
    // Angles and opacities are 16.16 fixed point: 90 << 16 is 90 degrees, 0x8000 is 0.5, and
    // 0x18000 is 1.5 before it is held to 1. Adjust values are signed and divided by 21600, so
    // 5400 gives 0.25 and uint32_t(-5400) gives -0.25; their index is the id less 0x0147, which
    // puts 0x014E at 7. Line widths are divided by 12700, the EMU in a point. Geometry edges such
    // as 8002 are kept unscaled.
    const Case cases[] = {
        {"rotation 90 degrees",
         "rectangle",
         {0x0004, 90u << 16},
         [](auto* s) { return s->GetRotation(); },
         3.14159265358979 / 2},
        {"adjustValue on a triangle is its apex",
         "triangle",
         {0x0147, 10800},
         [](auto* s) { return static_cast<QuilletTriangle*>(s)->GetApexRatio(); },
         0.5},
        {"adjustValue on a rectangle rounds its corners",
         "rectangle",
         {0x0147, 10800},
         [](auto* s) { return static_cast<QuilletRectangle*>(s)->GetCornerRadiusRatio(); },
         0.5},
        {"adjustValue on a line is its connection point",
         "line",
         {0x0147, 5400},
         [](auto* s) { return static_cast<TessaryLine*>(s)->GetConnectionPoint(); },
         0.25},
        {"negative adjust2Value on a preset",
         "rightArrow",
         {0x0148, uint32_t(-5400)},
         [](auto* s) { return static_cast<TessaryComplexShape*>(s)->GetAdjustValue(1); },
         -0.25},
        {"adjust10Value is the tenth",
         "rightArrow",
         {0x014E, 2160},
         [](auto* s) { return static_cast<TessaryComplexShape*>(s)->GetAdjustValue(7); },
         0.1},
        {"lineWidth in EMU",
         "rectangle",
         {0x01CB, 12700},
         [](auto* s) { return s->GetLineStyle()->GetThickness(); },
         1.0},
        {"lineOpacity above 1 is held to 1",
         "rectangle",
         {0x01C1, 0x18000},
         [](auto* s) { return s->GetLineStyle()->GetOpacity(); },
         1.0},
        {"fillOpacity a half",
         "rectangle",
         {0x0182, 0x8000},
         [](auto* s) { return s->GetFillStyle()->GetOpacity(); },
         0.5},
        {"anchorText 7 is bottom",
         "rectangle",
         {0x0087, 7},
         [](auto* s) { return double(s->GetEmbeddedText(false)->GetTextAlignment()); },
         2},
        {"anchorText 9 is bottom centred",
         "rectangle",
         {0x0087, 9},
         [](auto* s) { return double(s->GetEmbeddedText(false)->GetTextAlignment()); },
         5},
        {"anchorText out of range is top",
         "rectangle",
         {0x0087, 12},
         [](auto* s) { return double(s->GetEmbeddedText(false)->GetTextAlignment()); },
         0},
        {"line booleans with bit 19 turn the line off",
         "rectangle",
         {0x01FF, 0x80000},
         [](auto* s) { return double(s->GetLineStyle()->GetHasLine()); },
         0},
        {"cxstyle bent",
         "line",
         {0x0303, 1},
         [](auto* s) { return double(static_cast<TessaryLine*>(s)->GetConnectorType()); },
         2},
        {"geoRight of a custom shape",
         "",
         {0x0142, 8002},
         [](auto* s) {
             // The box is returned through four pointers, and null is passed for the three edges
             // this row does not ask about.
             int32_t right = 0;
             static_cast<TessaryComplexShape*>(s)->GetGeometryBox(nullptr, nullptr, &right, nullptr);
             return double(right);
         },
         8002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new shape for each row keeps a value set by one property from hiding that the next one
        // had no effect.
        Ref<TessaryGraphicObjectBase> shape = traverserShape(c.shape);
        // The temporary table lives until the end of this full expression, which is long enough:
        // the traversal is over by then, and what follows reads the shape alone.
        applyTraverserTable(shape.get(), traverserTable({c.entry}).get());
        EXPECT_NEAR(c.read(shape.get()), c.expected, 1e-12);
    }
}

TEST(OfficeTraverserTest, PropertiesOfAnotherKindOfShapeAreIgnored) {
    // An adjust value beyond the first means nothing to a triangle; arrowheads only to lines.
    auto triangle = make<QuilletTriangle>(nullptr);
    // Taken as the apex, 10800 would give 0.5, so the 0 expected below shows that the second
    // adjust value was passed over. The arrowhead entry in the same table must be harmless on a
    // triangle as well.
    applyTraverserTable(triangle.get(), traverserTable({{0x0148, 10800}, {0x01D1, 2}}).get());
    EXPECT_EQ(triangle->GetApexRatio(), 0);
    auto line = make<TessaryLine>(nullptr);
    applyTraverserTable(line.get(), traverserTable({{0x01D1, 2}}).get());
    EXPECT_EQ(line->GetEndArrowheadStyle(), OfficeBinaryHelper::ArrowheadStyleMSOLINEEND(2));
    // Guards the comparison above: if the conversion of 2 gave 0, an arrowhead that was never set
    // could pass for the right one.
    EXPECT_NE(line->GetEndArrowheadStyle(), 0);
}

// Checks the colour decision twice for each table: first as the answer of GetFillColor, which
// looks at the whole table without a traversal, then as the fill type that SetupShapeFillColor
// leaves on a shape.
TEST(OfficeTraverserTest, FillColourFollowsTheFillBooleansAndTheFillType) {
    struct Case {
        const char* what;
        std::vector<TraverserEntry> entries;
        bool filled;
        // Compared only in rows where filled is true; the 0 in the other rows is not an expected
        // colour.
        uint32_t color;
    };
    // In the fill booleans a value bit counts only together with its use bit 16 places higher:
    // 0x100010 is bits 20 and 4, 0x20002 is bits 17 and 1, and 0x10 alone fills nothing. Stored
    // colours have red in the low byte while results are RGBA, so 0x123456 becomes 0x563412FF. A
    // stored 0xFF000000 means the colour is ignored: for fillColor the extended colour is used,
    // and for the back colour of type 9 the result is 0xFFFFFF00, with alpha 0.
    const Case cases[] = {
        {"fUsefFilled and fFilled", {{0x0181, 0x0000FF}, {0x01BF, 0x100010}}, true, 0xFF0000FF},
        {"fUsefFilled without fFilled", {{0x0181, 0x0000FF}, {0x01BF, 0x100000}}, false, 0},
        {"the older pair, bits 17 and 1", {{0x0181, 0x00FF00}, {0x01BF, 0x20002}}, true, 0x00FF00FF},
        {"fFilled without its use bit", {{0x0181, 0x0000FF}, {0x01BF, 0x10}}, false, 0},
        {"no fill booleans at all", {{0x0181, 0x0000FF}}, false, 0},
        {"fillType 3, a picture", {{0x0180, 3}, {0x0181, 0x0000FF}, {0x01BF, 0x100010}}, false, 0},
        {"fillType 2, a texture", {{0x0180, 2}, {0x0181, 0x0000FF}, {0x01BF, 0x100010}}, false, 0},
        {"fillType 9 takes the back colour",
         {{0x0180, 9}, {0x0181, 0x0000FF}, {0x0183, 0xFF0000}, {0x01BF, 0x100010}},
         true,
         0x0000FFFF},
        {"fillType 9 with the back colour ignored",
         {{0x0180, 9}, {0x0183, 0xFF000000}, {0x01BF, 0x100010}},
         true,
         0xFFFFFF00},
        {"fillColor ignored gives fillColorExt",
         {{0x0181, 0xFF000000}, {0x019E, 0x123456}, {0x01BF, 0x100010}},
         true,
         0x563412FF},
        {"no fillColor gives white", {{0x01BF, 0x100010}}, true, 0xFFFFFFFF},
        {"fillType above 9", {{0x0180, 10}, {0x01BF, 0x100010}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<OfficeArtFOPT> table = traverserTable(c.entries);
        tsr::testing::ShapeMakingTraverser traverser;
        uint32_t color = 0;
        EXPECT_EQ(traverser.GetFillColor(table.get(), &color), c.filled);
        if (c.filled) {
            EXPECT_EQ(color, c.color);
        }
        auto shape = make<QuilletRectangle>(nullptr);
        traverser.m_pCurrentShape = shape.get();
        traverser.SetupShapeFillColor(table.get());
        // The fill type follows the returned bool and not the colour, so the row whose colour has
        // alpha 0 still ends with fill type 1.
        EXPECT_EQ(shape->GetFillStyle()->GetFillType(), c.filled ? 1 : 0);
    }
    // The class itself knows no colour model: every colour is "none" there.
    OfficeTraverser bare(nullptr);
    uint32_t color = 0;
    // The table asks for a red fill and the answer is still true: "filled" is decided by the
    // booleans, and just the colour falls back to the one with alpha 0.
    EXPECT_TRUE(bare.GetFillColor(traverserTable({{0x0181, 0x0000FF}, {0x01BF, 0x100010}}).get(), &color));
    EXPECT_EQ(color, 0xFFFFFF00u);
}

// Puts a name in front of the blob, so the text can be found only if the running offset has first
// stepped over the name's 14 bytes.
TEST(OfficeTraverserTest, MetroBlobTextJoinsTheRunsOfEveryParagraph) {
    const std::vector<uint8_t> blob = tsr::testing::MetroBlobWith(kTwoParagraphShapeXml);
    // wzName of 14 bytes first: the blob is read 14 bytes into the area.
    std::vector<uint8_t> area = utf16WithZero(u"Shape1");
    // The name's op is written as 14 in the table below. Were the area to start with another
    // length, the blob would be read from the wrong place and the test would fail for a misleading
    // reason.
    ASSERT_EQ(area.size(), 14u);
    area.insert(area.end(), blob.begin(), blob.end());
    auto shape = make<TessaryComplexShape>(nullptr, String::literal(u"rect").get());
    // The order of the two entries must be that of their data in the area, as nothing in an entry
    // says where its data begins. The table is kept in a Ref because its address is the key for
    // the end checked below.
    Ref<OfficeArtFOPT> table = traverserTable({{0xC380, 14}, {0xC3A9, uint32_t(blob.size())}}, area);
    auto traverser = applyTraverserTable(shape.get(), table.get());
    ASSERT_EQ(traverser->m_texts.size(), 1u);
    EXPECT_EQ(traverser->m_texts[0], u"AbCd");
    EXPECT_EQ(std::u16string(shape->GetName()->view()), u"Shape1");
    EXPECT_NE(shape->GetEmbeddedText(false), nullptr);
    EXPECT_EQ(traverser->m_tableEnds[table.get()], area.size());
}

// A format traverser may open a record itself rather than through the record's Traverse: the
// table is still told from other records, its complex data read and its end noted.
TEST(OfficeTraverserTest, TablesOpenedOutsideTraverseAreStillTold) {
    auto shape = make<TessaryComplexShape>(nullptr, String::literal(u"rect").get());
    const std::vector<uint8_t> area = utf16WithZero(u"Shape1");
    Ref<OfficeArtFOPT> table = traverserTable({{0xC380, uint32_t(area.size())}}, area);
    tsr::testing::ShapeMakingTraverser traverser;
    traverser.m_pCurrentShape = shape.get();
    // These calls stand for what the table's Traverse would do, in the same order: start,
    // properties, end. The running offset belongs to the caller here and starts at 0 for the
    // table; of the three calls just HandleProperty is given it, yet the end must still be noted
    // in m_tableEnds.
    traverser.RecordStart(table.get());
    uint32_t offset = 0;
    traverser.HandleProperty(table->fopt[0], table->GetComplexData(), &offset);
    traverser.RecordEnd(table.get());
    ASSERT_NE(shape->GetName(), nullptr);
    EXPECT_EQ(std::u16string(shape->GetName()->view()), u"Shape1");
    EXPECT_EQ(traverser.m_tableEnds[table.get()], area.size());
}

TEST(OfficeTraverserTest, MetroBlobsThatGiveNoTextAddNone) {
    struct Case {
        const char* what;
        std::vector<uint8_t> blob;
        // The last row uses the good blob with an op one byte longer than the area, so a read that
        // ignored the bound could still find its text; the row passes only if the length is
        // checked.
        uint32_t opExtra;  // added to op: data said to run past the area
    };
    const std::vector<uint8_t> good = tsr::testing::MetroBlobWith(kTwoParagraphShapeXml);
    // The rows stop at different stages: the package cannot be opened, the XML holds no text body,
    // the XML cannot be parsed, or the data does not fit in the area. In all four the traversal
    // must finish without an exception and simply add no text.
    const Case cases[] = {
        {"not a zip", {1, 2, 3, 4, 5, 6, 7, 8}, 0},
        {"no text body", tsr::testing::MetroBlobWith("<p:sp xmlns:p=\"urn:p\"/>"), 0},
        {"not XML", tsr::testing::MetroBlobWith("<p:sp"), 0},
        {"runs past the area", good, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shape = make<QuilletRectangle>(nullptr);
        auto traverser = applyTraverserTable(
            shape.get(), traverserTable({{0xC3A9, uint32_t(c.blob.size()) + c.opExtra}}, c.blob).get());
        EXPECT_TRUE(traverser->m_texts.empty());
    }
    // A picture never takes a blob's text.
    auto picture = make<TessaryImage>(nullptr);
    // This is the blob and length that give "AbCd" on a complex shape, so the missing text is due
    // to the picture and not to the data.
    auto traverser = applyTraverserTable(picture.get(), traverserTable({{0xC3A9, uint32_t(good.size())}}, good).get());
    EXPECT_TRUE(traverser->m_texts.empty());
}

// The data of a complex entry starts where the previous entry's ended, so one wrong step spoils
// all entries after it. The rows check the final offset, and the end of the test checks that the
// arrays themselves were read from the right places.
TEST(OfficeTraverserTest, RunningOffsetStepsOverEachComplexEntry) {
    // Vertices as LibreOffice writes them: op counts only the elements (2 of 4 bytes), the area
    // holds the 6-byte header too; the segments after them are written the same way.
    std::vector<uint8_t> area = {2, 0, 2, 0, 0xF0, 0xFF, 0, 0, 0, 0, 10, 0, 10, 0};
    // The 6-byte header says one element of 2 bytes, and the element 01 40 follows: 8 bytes in
    // all, though op will say 2.
    const std::vector<uint8_t> segments = {1, 0, 1, 0, 2, 0, 0x01, 0x40};
    area.insert(area.end(), segments.begin(), segments.end());
    struct Case {
        const char* what;
        const char* shape;
        std::vector<TraverserEntry> entries;
        std::vector<uint8_t> area;
        // The offset expected after the last entry. It can lie beyond the area, as in the row that
        // ends at 40 with 8 bytes of data, so it must not be used as an index without a check.
        uint32_t end;
    };
    // In the first two rows the steps are 8 + 6 = 14 and 2 + 6 = 8, together 22; the rectangle has
    // no use for the arrays but must step over them alike. An op of 1 is too short for a UTF-16
    // unit and still moves the offset by 1, giving 1 + 4 = 5. The scalar row counts just the
    // name's 2 bytes, not the 5 and 7 held as values.
    const Case cases[] = {
        {"arrays without their header, on a custom shape", "", {{0xC145, 8}, {0xC146, 2}}, area, 22},
        {"the same arrays on a rectangle", "rectangle", {{0xC145, 8}, {0xC146, 2}}, area, 22},
        {"an array that does not fit steps by op", "", {{0xC145, 40}}, {2, 0, 2, 0, 0xF0, 0xFF, 0, 0}, 40},
        {"pibName with op 0 does not underflow", "", {{0xC105, 0}, {0xC380, 4}}, utf16WithZero(u"a"), 4},
        {"wzName with op 1", "", {{0xC380, 1}, {0xC381, 4}}, {0, 'b', 0, 0, 0}, 5},
        {"scalar entries leave it alone", "rectangle", {{0x0004, 5}, {0x01CB, 7}, {0xC380, 2}}, {0, 0}, 2},
        {"skipped complex ids step by op", "rectangle", {{0xC17F, 3}, {0xC1C5, 2}, {0xC306, 1}}, {0, 0, 0, 0, 0, 0}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TessaryGraphicObjectBase> shape = traverserShape(c.shape);
        Ref<OfficeArtFOPT> table = traverserTable(c.entries, c.area);
        auto traverser = applyTraverserTable(shape.get(), table.get());
        EXPECT_EQ(traverser->m_tableEnds[table.get()], c.end);
    }
    // The right end alone would not show where the arrays were read. A step of op's 8 bytes over
    // the vertices would put the segment header inside them; the correct step of 14 finds it, and
    // the stored data is the element without its header.
    auto custom = make<TessaryComplexShape>(nullptr, String::literal(u"").get());
    applyTraverserTable(custom.get(), traverserTable({{0xC145, 8}, {0xC146, 2}}, area).get());
    ASSERT_NE(custom->GetVertices(), nullptr);
    EXPECT_EQ(custom->GetVertices()->nElems, 2);
    ASSERT_NE(custom->GetSegmentInfo(), nullptr);
    EXPECT_EQ(custom->GetSegmentInfo()->data, std::vector<uint8_t>({0x01, 0x40}));
}

TEST(OfficeTraverserTest, PicturesComeFromThePictureListOrTheTable) {
    auto png = make<OfficeArtBlipPNG>();
    const uint8_t bytes[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    png->SetData(bytes, sizeof bytes, true);
    auto entry = make<OfficeArtFBSE>();
    png->m_pOfficeArtFBSE = entry.get();
    // References count from 1: 2 names the PNG at index 1, 1 names the empty slot, 3 lies past the
    // end, and 0 names no picture. The last three are the missing ones tried below.
    const OfficeArtPictureList pictures = {nullptr, png};

    auto image = make<TessaryImage>(nullptr);
    // Without bit 15 in the id, op is a reference into the picture list. The 0xC104 used further
    // down has that bit, which makes op the length of a picture record lying in the table's own
    // area.
    applyTraverserTable(image.get(), traverserTable({{0x4104, 2}}).get(), &pictures);
    ASSERT_NE(image->GetImage(), nullptr);
    EXPECT_EQ(image->GetImage()->m_type, 2);
    // The image also takes over the picture's store entry, which links the drawing object back to
    // the entry its picture came from.
    EXPECT_EQ(image->m_pOfficeArtFBSE, entry.get());

    // A rectangle takes the picture as its fill; a reference to a missing picture attaches nothing.
    auto rectangle = make<QuilletRectangle>(nullptr);
    applyTraverserTable(rectangle.get(), traverserTable({{0x4104, 2}}).get(), &pictures);
    EXPECT_NE(rectangle->GetFillStyle()->GetImage(), nullptr);
    for (uint32_t reference : {0u, 1u, 3u}) {
        auto other = make<TessaryImage>(nullptr);
        applyTraverserTable(other.get(), traverserTable({{0x4104, reference}}).get(), &pictures);
        // A new picture object holds empty attributes of its own.
        EXPECT_TRUE(!other->GetImage() || !other->GetImage()->m_pData_) << reference;
    }

    // A picture record in the complex data, read as a JPEG record whatever its type.
    std::vector<uint8_t> body(17, 0);  // the uid and the tag
    body.insert(body.end(), {0xFF, 0xD8, 0xFF});
    const std::vector<uint8_t> record = tsr::testing::OfficeArtRecordBytes(0, 0x46A, 0xF01D, body);
    auto inTable = make<TessaryImage>(nullptr);
    applyTraverserTable(inTable.get(), traverserTable({{0xC104, uint32_t(record.size())}}, record).get());
    ASSERT_NE(inTable->GetImage(), nullptr);
    EXPECT_EQ(inTable->GetImage()->m_type, 1);
    ASSERT_NE(inTable->GetImage()->m_pData_, nullptr);
    // The body has 20 bytes, 17 of them before the picture data, so a length of 3 shows that the
    // uid and the tag were left out.
    EXPECT_EQ(inTable->GetImage()->m_pData_->length(), 3u);
}

TEST(OfficeTraverserTest, CropsApplyToPicturesOnly) {
    auto image = make<TessaryImage>(nullptr);
    // The crops are 16.16 fractions, so 0x4000 is 0.25 and 0x10000 is 1. The four values differ,
    // which would expose two swapped edges, and they are exact in binary, so they can be compared
    // without a tolerance.
    applyTraverserTable(
        image.get(), traverserTable({{0x0100, 0x4000}, {0x0101, 0x8000}, {0x0102, 0x10000}, {0x0103, 0x2000}}).get());
    EXPECT_EQ(image->m_cropTopPercentage, 0.25);
    EXPECT_EQ(image->m_cropBottomPercentage, 0.5);
    EXPECT_EQ(image->m_cropLeftPercentage, 1.0);
    EXPECT_EQ(image->m_cropRightPercentage, 0.125);
}

TEST(OfficeTraverserTest, GroupsAndShapesAreFoundThroughTheTraverserChain) {
    OfficeTraverser format(nullptr), visitor(nullptr), inner(nullptr);
    // The chain is inner, then visitor, then format, and the group and shape are set on format
    // alone. What the other two answer must therefore come from looking up through
    // m_pParentTraverser.
    visitor.m_pParentTraverser = &format;
    inner.m_pParentTraverser = &visitor;
    auto group = make<TessaryObjectGroup>(nullptr, false);
    auto shape = make<QuilletRectangle>(nullptr);
    EXPECT_EQ(inner.GetCurrentGroup(), nullptr);
    format.PushGroupOntoStack(group.get());
    format.m_pCurrentShape = shape.get();
    EXPECT_EQ(inner.GetCurrentGroup(), group.get());
    EXPECT_EQ(inner.GetCurrentShape(), shape.get());  // through the grandparent
    EXPECT_EQ(visitor.GetCurrentShape(), nullptr);  // its parent has no parent
    // Opening a group drops the shape being built, so that later properties are not applied to a
    // shape outside it. The same group now lies on the stack twice and needs two pops before the
    // chain has no group again.
    format.PushGroupOntoStack(group.get());
    EXPECT_EQ(format.GetCurrentShape(), nullptr);
    format.PopGroupFromStack();
    format.PopGroupFromStack();
    EXPECT_EQ(inner.GetCurrentGroup(), nullptr);

    // Without a shape the properties apply to the open group.
    tsr::testing::ShapeMakingTraverser traverser;
    traverser.PushGroupOntoStack(group.get());
    // The upper half 0xFFA6 is -90 as a signed 16-bit number. Read as unsigned it would be 65446
    // degrees, so this also checks the sign of the angle.
    traverserTable({{0x0004, 0xFFA60000}})->Traverse(&traverser);  // -90 degrees
    EXPECT_NEAR(group->GetRotation(), -3.14159265358979 / 2, 1e-12);
}

// A shape's dashing combines with its cap whichever comes first, and stays with that shape: the
// next shape stating only its cap keeps the format's solid line (a file saved by LibreOffice
// writes the cap on every shape, and read so, each shape after a dashed line came out dashed).
TEST(OfficeTraverserTest, LineDashingAndCapCombineWithinAShapeOnly) {
    // One traverser serves all three tables on purpose: with a new one for each shape, a dashing
    // carried over from the first could not show up in the second.
    tsr::testing::ShapeMakingTraverser traverser;
    auto first = make<QuilletRectangle>(nullptr), second = make<QuilletRectangle>(nullptr),
         third = make<QuilletRectangle>(nullptr);
    traverser.m_pCurrentShape = first.get();
    // The cap comes before the dashing here and after it in the third table. Both must give the
    // same style, so whichever entry is handled second has to take the first into account.
    traverserTable({{0x01D7, 0}, {0x01CE, 2}})->Traverse(&traverser);
    traverser.m_pCurrentShape = second.get();
    traverserTable({{0x01D7, 0}})->Traverse(&traverser);
    traverser.m_pCurrentShape = third.get();
    traverserTable({{0x01CE, 2}, {0x01D7, 0}})->Traverse(&traverser);
    EXPECT_EQ(first->GetLineStyle()->GetStyle(), OfficeBinaryHelper::MSOLineStylesToLineStyle(2, 0));
    EXPECT_EQ(second->GetLineStyle()->GetStyle(), OfficeBinaryHelper::MSOLineStylesToLineStyle(0, 0));
    EXPECT_EQ(third->GetLineStyle()->GetStyle(), first->GetLineStyle()->GetStyle());
}
