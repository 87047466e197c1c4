// Pictures, data characters and drawn objects read into the rich-text model: small files built by
// hand (a picture record in the Data stream, shape anchors, drawings and text-box stories) for the
// sizes, the failures and the text boxes that must get no text, and LibreOffice's saves end to end
// for picture bytes, sizes, anchoring and text-box texts, the header's included.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletPosition.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/PICF.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocData.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/doc/DocEditFixture.h"
#include "tests/support/Files.h"

namespace {

using tsr::cast;
using tsr::make;
using tsr::Ref;
using tsr_doc_edit::EditDoc;

constexpr uint16_t kPdSpecial = 0x0855;  // sprmCFSpec
constexpr uint16_t kPdData = 0x0806;  // sprmCFData
constexpr uint16_t kPdPicLocation = 0x6A03;  // sprmCPicLocation
constexpr uint16_t kPdTextId = 0x0080;  // lTxid
// Where the goal sizes and scales lie in a picture record.
constexpr size_t kPdGoalWidthAt = 28, kPdGoalHeightAt = 30, kPdXRatioAt = 32, kPdYRatioAt = 34;

const uint8_t kPdPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3};

std::string pdUTF8(const tsr::String* text) {
    std::string out;
    if (text)
        for (char16_t c : text->view()) out += c < 0x80 ? char(c) : '?';
    return out;
}

void pdPut16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}

// A PNG picture record as the pictures of a converted document are written, its goal sizes and
// scales then set as the case gives them (the writer takes signed goal sizes).
std::vector<uint8_t> pdPictureRecord(uint16_t goalWidth, uint16_t goalHeight, uint16_t xRatio, uint16_t yRatio) {
    Ref<tsr::PICFAndOfficeArtData> record =
        tsr::DocHelper1::PictureFromImage(2, 100, 100, 1000, 1000, kPdPng, sizeof kPdPng, 1030, 1);
    tsr::MemoryOutputStream out(record->GetLength());
    EXPECT_TRUE(record->Write(&out));
    uint32_t length = 0;
    const uint8_t* written = out.GetBytes(&length);
    std::vector<uint8_t> bytes(written, written + length);
    pdPut16(bytes, kPdGoalWidthAt, goalWidth);
    pdPut16(bytes, kPdGoalHeightAt, goalHeight);
    pdPut16(bytes, kPdXRatioAt, xRatio);
    pdPut16(bytes, kPdYRatioAt, yRatio);
    return bytes;
}

// "a", the special character at CP 1, then a paragraph mark; the character's run points at
// location, and the Data stream holds stream (none: the file has no Data stream).
EditDoc pdSpecialFile(char16_t character, bool dataCharacter, uint32_t location, const std::vector<uint8_t>* stream) {
    EditDoc file(std::u16string(u"a") + character + u"\r", 3);
    file.paragraphPages({{{0, 3}}});
    file.characterPages({{{0, 1}, {1, 2, kPdSpecial}, {2, 3}}});
    file.doc->SetCharacterPropertyDWORD(1, 1, kPdPicLocation, location);
    if (dataCharacter) file.doc->SetCharacterPropertyByte(1, 1, kPdData, 1);
    if (stream) file.doc->m_dataStream = tsr::Data::create(stream->data(), stream->size());
    return file;
}

// Every paragraph leaf of the tree in order, fields' contents left out.
void pdLeaves(tsr::BaseChildObject1* node, std::vector<tsr::BaseChildObject1*>* out) {
    if (!node) return;
    for (uint32_t i = 0; i < node->BaseChildObject1::GetObjectCount(); ++i) {
        tsr::BaseChildObject1* child = node->BaseChildObject1::GetObject(i);
        if (cast<tsr::ParagraphObject>(child)) out->push_back(child);
        else pdLeaves(child, out);
    }
}

template <class Leaf>
std::vector<Leaf*> pdLeavesOf(tsr::Document1* model) {
    std::vector<tsr::BaseChildObject1*> leaves;
    pdLeaves(model->GetDocumentContent(), &leaves);
    std::vector<Leaf*> out;
    for (tsr::BaseChildObject1* leaf : leaves)
        if (auto* wanted = cast<Leaf>(leaf)) out.push_back(wanted);
    return out;
}

tsr::TessaryImage* pdPictureOf(tsr::InlineItem* item) { return cast<tsr::TessaryImage>(item->GetGraphic()); }

std::vector<uint8_t> pdBytes(const tsr::Data* data) {
    return data ? std::vector<uint8_t>(data->bytes(), data->bytes() + data->length()) : std::vector<uint8_t>();
}

// The paragraphs' texts of a shape's text, each without its mark, joined by "|"; "<none>" when
// the shape has no text.
std::string pdShapeText(tsr::TessaryObjectBase* object) {
    auto* shape = cast<tsr::TessaryGraphicObjectBase>(object);
    Ref<tsr::TessaryDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    if (!text || !text->GetDocument()) return "<none>";
    std::string out;
    tsr::Section1* section = text->GetDocument()->GetSection(0);
    for (uint32_t i = 0; section && i < section->BaseChildObject1::GetObjectCount(); ++i) {
        auto* paragraph = cast<tsr::Paragraph1>(section->BaseChildObject1::GetObject(i));
        if (!paragraph) continue;
        std::string line;
        for (uint32_t j = 0; j < paragraph->BaseChildObject1::GetObjectCount(); ++j) {
            tsr::BaseChildObject1* leaf = paragraph->BaseChildObject1::GetObject(j);
            if (auto* run = cast<tsr::TextRunBase>(leaf)) line += pdUTF8(run->GetText());
            else if (cast<tsr::ObjectAnchor>(leaf)) line += "<float>";
        }
        out += (out.empty() ? "" : "|") + line;
    }
    return out;
}

}  // namespace

// The inline picture's size: goal × scale / 1000 cut toward zero, in 64 bits, held to 16 bits.
TEST(DocPicturesDrawnObjectsReadingTest, PictureCharacterSizesAndBytes) {
    struct Case {
        const char* name;
        uint16_t goalWidth, goalHeight, xRatio, yRatio;
        int16_t originalWidth;  // as the picture keeps it
        double endX, endY;  // inches
    };
    const Case cases[] = {
        {"1440 at 1000 is an inch", 1440, 720, 1000, 1000, 1440, 1.0, 0.5},
        {"half the scale, half the size", 1440, 1440, 500, 250, 1440, 0.5, 0.25},
        {"1441 at 999 cuts to 1439 twips", 1441, 1440, 999, 1000, 1441, 1439 / 1440.0, 1.0},
        {"a product past 32 bits holds to 32767", 60000, 1440, 65535, 1000, 32767, 32767 / 1440.0, 1.0},
        {"a goal past 32767 is held, not negative", 40000, 100, 1000, 1000, 32767, 32767 / 1440.0, 100 / 1440.0},
        {"scale 0 gives no size", 1440, 1440, 0, 0, 1440, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> stream(8, 0xEE);  // the record does not start the stream
        const std::vector<uint8_t> record = pdPictureRecord(c.goalWidth, c.goalHeight, c.xRatio, c.yRatio);
        stream.insert(stream.end(), record.begin(), record.end());
        EditDoc file = pdSpecialFile(1, false, 8, &stream);
        Ref<tsr::Document1> model = tsr::DOCReaderWriter::DocumentFromDOCDocument(file.doc.get(), nullptr);
        ASSERT_TRUE(model);
        const auto items = pdLeavesOf<tsr::InlineItem>(model.get());
        ASSERT_EQ(items.size(), 1u);
        tsr::TessaryImage* picture = pdPictureOf(items[0]);
        ASSERT_TRUE(picture && picture->GetImage());
        const tsr::ImageAttributes1* image = picture->GetImage();
        EXPECT_EQ(image->m_uiOriginalWidth, c.originalWidth);
        EXPECT_EQ(image->m_usXRatio, c.xRatio);
        EXPECT_EQ(image->m_usYRatio, c.yRatio);
        EXPECT_EQ(image->m_type, tsr::ImageAttributes1::PNG);
        EXPECT_EQ(pdBytes(image->m_pData_.get()), std::vector<uint8_t>(kPdPng, kPdPng + sizeof kPdPng));
        EXPECT_DOUBLE_EQ(picture->GetEnd()->GetX(), c.endX);
        EXPECT_DOUBLE_EQ(picture->GetEnd()->GetY(), c.endY);
        // The picture's shape id and blip index are above the new ones' from now on.
        EXPECT_EQ(file.doc->m_highestSPID, 1030u);
        EXPECT_EQ(file.doc->m_uiHighestPIBIndex, 1u);
    }
}

// Picture and data characters whose records are missing, outside the stream or damaged.
TEST(DocPicturesDrawnObjectsReadingTest, PictureAndDataCharactersWithoutGoodRecords) {
    const std::vector<uint8_t> picture = pdPictureRecord(1440, 1440, 1000, 1000);
    std::vector<uint8_t> shortLcb = picture;
    pdPut16(shortLcb, 0, 10);  // shorter than the header
    std::vector<uint8_t> longLcb = picture;
    pdPut16(longLcb, 0, uint16_t(picture.size() + 1));  // runs past the stream
    // A data record: lcb, a 68-byte header (cbHeader 68), then its body.
    std::vector<uint8_t> data(68 + 5, 0);
    data[0] = uint8_t(data.size());
    data[4] = 68;
    struct Case {
        const char* name;
        bool dataCharacter;
        const std::vector<uint8_t>* stream;
        uint32_t location;
        const char* expected;  // the paragraph's leaves: i inline item with picture bytes, e without, d data
        size_t keptRecords;
    };
    const Case cases[] = {
        {"a picture without a Data stream adds nothing", false, nullptr, 0, "", 0},
        {"a picture past the stream's end is an empty item", false, &picture, 0xFFFFFFF0u, "e", 0},
        {"a picture whose length is below its header's", false, &shortLcb, 0, "e", 0},
        {"a picture whose length runs past the stream", false, &longLcb, 0, "e", 0},
        {"a picture that reads", false, &picture, 0, "i", 0},
        {"a data character is an anchor with its record kept", true, &data, 0, "d", 1},
        {"a data character past the stream adds nothing", true, &data, 0xFFFFFFFFu, "", 0},
        {"a data record that is not one adds nothing", true, &shortLcb, 0, "", 0},
        {"a data character without a Data stream adds nothing", true, nullptr, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditDoc file = pdSpecialFile(1, c.dataCharacter, c.location, c.stream);
        Ref<tsr::Document1> model = tsr::DOCReaderWriter::DocumentFromDOCDocument(file.doc.get(), nullptr);
        ASSERT_TRUE(model);
        std::string leaves;
        std::vector<tsr::BaseChildObject1*> all;
        pdLeaves(model->GetDocumentContent(), &all);
        for (tsr::BaseChildObject1* leaf : all) {
            if (auto* item = cast<tsr::InlineItem>(leaf)) {
                tsr::TessaryImage* image = pdPictureOf(item);
                leaves += image && image->GetImage() && image->GetImage()->m_pData_ ? "i" : "e";
            } else if (cast<tsr::DataAnchor>(leaf)) {
                leaves += "d";
            }
        }
        EXPECT_EQ(leaves, c.expected);
        EXPECT_EQ(file.doc->m_pBinaryData->count(), c.keptRecords);
        // The text around the character is read whatever happened to it.
        auto* paragraph = cast<tsr::Paragraph1>(model->GetSection(0)->BaseChildObject1::GetObject(0));
        ASSERT_TRUE(paragraph);
        EXPECT_EQ(pdUTF8(cast<tsr::TextRunBase>(paragraph->BaseChildObject1::GetObject(0))->GetText()), "a");
    }
}

namespace {

// A file of drawn objects: main text, then the main text-box story, then the headers' one; shapes
// in drawing 0 (main) or 1 (headers), their anchors in the main text or, for shapes inside
// text-box stories, in the headers' anchor plex by story-relative CP.
struct PdShape {
    uint32_t spid;
    size_t drawing;
    uint32_t textId;  // lTxid; 0 for none
};
struct PdBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct PdAnchor {
    uint32_t cp;
    uint32_t spid;
    bool inStory = false;  // in the headers' anchor plex
    PdBox box = {};
    uint8_t bx = 0, by = 0, wr = 0;
    bool belowText = false, docked = false;
};

struct PdDrawnFile {
    std::u16string main, boxStory, headerBoxStory;
    std::vector<uint32_t> boxCPs, headerBoxCPs;  // the text-box plexes, story-relative
    std::vector<PdShape> shapes;
    std::vector<PdAnchor> anchors;
};

Ref<tsr::PlcfSpa> pdAnchorPlex(const std::vector<PdAnchor>& anchors, bool inStory, uint32_t last) {
    Ref<tsr::PlcfSpa> plex = make<tsr::PlcfSpa>();
    for (const PdAnchor& a : anchors) {
        if (a.inStory != inStory) continue;
        Ref<tsr::Spa> spa = make<tsr::Spa>();
        spa->lid = a.spid;
        spa->rca->left = a.box.left;
        spa->rca->top = a.box.top;
        spa->rca->right = a.box.right;
        spa->rca->bottom = a.box.bottom;
        spa->bx = a.bx;
        spa->by = a.by;
        spa->wr = a.wr;
        spa->fBelowText = a.belowText;
        spa->fAnchorDock = a.docked;
        plex->AddElementEx(a.cp, spa, last, false, 0);
    }
    return plex;
}

// The plex's positions exactly as given, in whatever order a damaged file has them.
void pdTextBoxPlex(tsr::PLC* plex, const std::vector<uint32_t>& cps) {
    if (cps.empty()) return;
    tsr_doc_edit::fillEditPlex(plex, std::vector<uint32_t>(cps.size(), 0));
    ASSERT_EQ(plex->m_uiElements + 1, cps.size());
    std::copy(cps.begin(), cps.end(), plex->m_pCPs);
}

EditDoc pdDrawnFile(const PdDrawnFile& f) {
    const std::u16string text = f.main + f.boxStory + f.headerBoxStory;
    EditDoc file(text, uint32_t(f.main.size()));
    file.paragraphPages({{{0, uint32_t(text.size())}}});
    file.characterPages({{{0, uint32_t(text.size())}}});
    for (uint32_t cp = 0; cp < text.size(); ++cp)
        if (text[cp] == 8) file.doc->SetCharacterPropertyByte(cp, 1, kPdSpecial, 1);
    file.doc->m_pFIB->ccpTxbx = uint32_t(f.boxStory.size());
    file.doc->m_pFIB->ccpHdrTxbx = uint32_t(f.headerBoxStory.size());
    pdTextBoxPlex(file.doc->m_pPlcftxbxTxt.get(), f.boxCPs);
    pdTextBoxPlex(file.doc->m_pPlcfhdrtxbxTxt.get(), f.headerBoxCPs);
    file.doc->m_pPlcspaMom = pdAnchorPlex(f.anchors, false, uint32_t(f.main.size()));
    file.doc->m_pPlcspaHdr = pdAnchorPlex(f.anchors, true, uint32_t(text.size()));
    file.doc->m_pOAContent = make<tsr::OfficeArtContent>();
    auto& drawings = file.doc->m_pOAContent->Drawings;
    for (const PdShape& s : f.shapes) {
        if (drawings.size() <= s.drawing) drawings.resize(s.drawing + 1);
        if (!drawings[s.drawing]) drawings[s.drawing] = make<tsr::OfficeArtWordDrawing>();
        Ref<tsr::DOCOfficeArtSpContainer> shape = make<tsr::DOCOfficeArtSpContainer>();
        shape->GetOrCreateShapeProp(1)->spid = s.spid;  // a rectangle
        if (s.textId) shape->GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(kPdTextId, s.textId);
        Ref<tsr::DOCOfficeArtSpgrContainerFileBlock> block = make<tsr::DOCOfficeArtSpgrContainerFileBlock>();
        block->m_pContainedObject_ = shape;
        drawings[s.drawing]->container->CreateGroupShape()->rgfb.push_back(block);
    }
    return file;
}

}  // namespace

// The anchor decides between an inline and a floating item, and the floating item's box,
// references, wrap and layer; a character without anchor stands for nothing.
TEST(DocPicturesDrawnObjectsReadingTest, DrawnObjectAnchors) {
    const PdBox box = {720, -144, 40000, 1440};  // the right edge past 16 bits: held, not wrapped
    PdDrawnFile f;
    f.main = u"a\x08\x08\x08\x08\x08\x08\r";
    f.shapes = {{1025, 0, 0}, {1026, 0, 0}, {1027, 0, 0}, {1028, 0, 0}};
    f.anchors = {{1, 1025, false, box, 0, 2, 1, true, false},
                 {2, 1026, false, box, 1, 1, 3, false, false},
                 {3, 1027, false, box, 3, 0, 4, false, false},
                 {4, 1028, false, box, 2, 0, 0, false, true},
                 // 5 has no anchor; 6's shape id is in no drawing
                 {6, 9999, false, box}};
    EditDoc file = pdDrawnFile(f);
    Ref<tsr::Document1> model = tsr::DOCReaderWriter::DocumentFromDOCDocument(file.doc.get(), nullptr);
    ASSERT_TRUE(model);
    const auto anchors = pdLeavesOf<tsr::ObjectAnchor>(model.get());
    const auto inlines = pdLeavesOf<tsr::InlineItem>(model.get());
    ASSERT_EQ(anchors.size(), 4u);
    ASSERT_EQ(inlines.size(), 1u);
    struct Expected {
        int32_t horizontal, vertical, wrap;
        bool below;
    };
    const Expected expected[] = {{0, 2, tsr::DocHelper1::WRToWrapType(1), true},
                                 {1, 1, tsr::DocHelper1::WRToWrapType(3), false},
                                 {0, 0, tsr::DocHelper1::WRToWrapType(4), false}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        tsr::FloatingItem* item = anchors[i]->GetFloatingItem();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->m_leftTwips, 720);
        EXPECT_EQ(item->m_topTwips, -144);
        EXPECT_EQ(item->m_rightTwips, 32767);
        EXPECT_EQ(item->m_bottomTwips, 1440);
        EXPECT_EQ(item->m_iHorizontalPosition, expected[i].horizontal);
        EXPECT_EQ(item->m_iVerticalPosition, expected[i].vertical);
        EXPECT_EQ(item->m_eWrapType, expected[i].wrap);
        EXPECT_EQ(item->m_bBelowText, expected[i].below);
        auto* shape = cast<tsr::TessaryGraphicObjectBase>(item->GetGraphic());
        ASSERT_TRUE(shape);
        EXPECT_DOUBLE_EQ(shape->GetPosition()->GetX(), 0.5);
        EXPECT_DOUBLE_EQ(shape->GetPosition()->GetY(), -0.1);
        EXPECT_DOUBLE_EQ(shape->GetEnd()->GetX(), 32767 / 1440.0);
        EXPECT_DOUBLE_EQ(shape->GetEnd()->GetY(), 1.0);
        EXPECT_TRUE(shape->m_pShapeContainer);
    }
    // The docked anchor gives an inline item holding the shape; the character without an anchor
    // made nothing, and the shape id in no drawing gives a floating item without object.
    EXPECT_TRUE(cast<tsr::TessaryGraphicObjectBase>(inlines[0]->GetGraphic()));
    ASSERT_TRUE(anchors[3]->GetFloatingItem());
    EXPECT_EQ(anchors[3]->GetFloatingItem()->GetGraphic(), nullptr);
}

// A text box takes the story its lTxid names, without the story's two closing marks; the main
// drawing's shapes read the main text-box story, the header drawing's the headers' one.
TEST(DocPicturesDrawnObjectsReadingTest, TextBoxStories) {
    struct Case {
        const char* name;
        std::u16string boxStory, headerBoxStory;
        std::vector<uint32_t> boxCPs, headerBoxCPs;
        size_t drawing;
        uint32_t textId;
        std::string expected;
    };
    const Case cases[] = {
        {"the second story of the main text boxes", u"one\r\rBox two\r\r", u"", {0, 5, 14}, {}, 0, 0x20000, "Box two"},
        {"a story of only its closing marks has no text", u"\r\r", u"", {0, 2}, {}, 0, 0x10000, "<none>"},
        {"a header drawing's shape reads the headers' story",
         u"main\r\r",
         u"Head box\r\r",
         {0, 6},
         {0, 10},
         1,
         0x10000,
         "Head box"},
        {"an index past the plex has no text", u"one\r\r", u"", {0, 5}, {}, 0, 0x20000, "<none>"},
        {"an index of 0 has no text", u"one\r\r", u"", {0, 5}, {}, 0, 0x0000FFFF, "<none>"},
        {"a story running past its part of the text has no text", u"one\r\r", u"", {0, 9}, {}, 0, 0x10000, "<none>"},
        {"a story whose end comes before its start has no text",
         u"one\r\rtwo\r\r",
         u"",
         {5, 2, 10},
         {},
         0,
         0x10000,
         "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdDrawnFile f;
        f.main = u"a\x08\r";
        f.boxStory = c.boxStory;
        f.headerBoxStory = c.headerBoxStory;
        f.boxCPs = c.boxCPs;
        f.headerBoxCPs = c.headerBoxCPs;
        f.shapes = {{1025, c.drawing, c.textId}};
        f.anchors = {{1, 1025}};
        EditDoc file = pdDrawnFile(f);
        Ref<tsr::Document1> model = tsr::DOCReaderWriter::DocumentFromDOCDocument(file.doc.get(), nullptr);
        ASSERT_TRUE(model);
        const auto anchors = pdLeavesOf<tsr::ObjectAnchor>(model.get());
        ASSERT_EQ(anchors.size(), 1u);
        ASSERT_TRUE(anchors[0]->GetFloatingItem());
        EXPECT_EQ(pdShapeText(anchors[0]->GetFloatingItem()->GetGraphic()), c.expected);
        EXPECT_TRUE(file.doc->m_textBoxStoriesInConversion_.empty());
    }
}

// A text box whose story anchors the same shape again gets its text once, the inner one none;
// text boxes nested story in story get text down to the cap and none below it.
TEST(DocPicturesDrawnObjectsReadingTest, TextBoxesThatContainThemselvesOrNestTooDeep) {
    {
        PdDrawnFile f;
        f.main = u"a\x08\r";
        f.boxStory = u"B\x08x\r\r";
        f.boxCPs = {0, 5};
        f.shapes = {{1025, 0, 0x10000}};
        f.anchors = {{1, 1025}, {1, 1025, true}};
        EditDoc file = pdDrawnFile(f);
        Ref<tsr::Document1> model = tsr::DOCReaderWriter::DocumentFromDOCDocument(file.doc.get(), nullptr);
        ASSERT_TRUE(model);
        const auto anchors = pdLeavesOf<tsr::ObjectAnchor>(model.get());
        ASSERT_EQ(anchors.size(), 1u);
        tsr::TessaryObjectBase* outer = anchors[0]->GetFloatingItem()->GetGraphic();
        EXPECT_EQ(pdShapeText(outer), "B<float>x");
        auto* shape = cast<tsr::TessaryGraphicObjectBase>(outer);
        const auto innerAnchors = pdLeavesOf<tsr::ObjectAnchor>(shape->GetEmbeddedText(false)->GetDocument());
        ASSERT_EQ(innerAnchors.size(), 1u);
        EXPECT_EQ(pdShapeText(innerAnchors[0]->GetFloatingItem()->GetGraphic()), "<none>");
    }
    {
        // Story k holds "k", then the anchor of the shape whose text is story k + 1.
        const uint32_t stories = tsr::DocHelper1::kMostNestedTextBoxes + 2;
        PdDrawnFile f;
        f.main = u"a\x08\r";
        f.anchors = {{1, 1025}};
        for (uint32_t k = 0; k < stories; ++k) {
            f.boxCPs.push_back(uint32_t(f.boxStory.size()));
            f.boxStory += char16_t(u'0' + k);
            f.anchors.push_back({uint32_t(f.boxStory.size()), 1026 + k, true});
            f.boxStory += u"\x08\r\r";
            f.shapes.push_back({1025 + k, 0, (k + 1) << 16});
        }
        f.boxCPs.push_back(uint32_t(f.boxStory.size()));
        EditDoc file = pdDrawnFile(f);
        Ref<tsr::Document1> model = tsr::DOCReaderWriter::DocumentFromDOCDocument(file.doc.get(), nullptr);
        ASSERT_TRUE(model);
        std::vector<std::string> texts;
        tsr::Document1* level = model.get();
        while (level) {
            const auto anchors = pdLeavesOf<tsr::ObjectAnchor>(level);
            if (anchors.empty() || !anchors[0]->GetFloatingItem()) break;
            tsr::TessaryObjectBase* object = anchors[0]->GetFloatingItem()->GetGraphic();
            texts.push_back(pdShapeText(object));
            auto* shape = cast<tsr::TessaryGraphicObjectBase>(object);
            Ref<tsr::TessaryDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
            level = text ? text->GetDocument() : nullptr;
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"0<float>", "1<float>", "2<float>", "3<float>", "<none>"}));
    }
}

namespace {

Ref<tsr::Document1> pdReadFixture(const char* name) {
    tsr::ErrorOb error;
    Ref<tsr::String> path = tsr::String::fromUTF8(tsr::testing::FixturePath(std::string("doc/") + name));
    return tsr::DOCReaderWriter::DocumentFromDOCFile(path.get(), &error, nullptr);
}

std::vector<uint8_t> pdFixtureBytes(const char* name) {
    return tsr::testing::ReadFileBytes(tsr::testing::FixturePath(std::string("doc/") + name));
}

// The number after "key": on the line; -1 when the line has none.
int64_t pdJsonNumber(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : std::stoll(line.substr(at + key.size() + 4));
}

tsr::ImageAttributes1* pdImageOf(tsr::TessaryObjectBase* object) {
    auto* picture = cast<tsr::TessaryImage>(object);
    return picture ? picture->GetImage() : nullptr;
}

}  // namespace

// LibreOffice's drawings: the inline picture's bytes and scaled size from its Data-stream record,
// the floating pictures' bytes from the blip store, and every anchor's box as oart_walk.py lists
// it on its own (lo_drawings.json).
TEST(DocPicturesDrawnObjectsReadingTest, LibreOfficeDrawingsEndToEnd) {
    Ref<tsr::Document1> model = pdReadFixture("lo_drawings.doc");
    ASSERT_TRUE(model);
    const auto inlines = pdLeavesOf<tsr::InlineItem>(model.get());
    ASSERT_EQ(inlines.size(), 1u);
    tsr::TessaryImage* blue = pdPictureOf(inlines[0]);
    ASSERT_TRUE(blue && blue->GetImage());
    EXPECT_EQ(pdBytes(blue->GetImage()->m_pData_.get()), pdFixtureBytes("lo_drawings_blue.png"));
    EXPECT_EQ(blue->GetImage()->m_uiOriginalWidth, 45);
    EXPECT_EQ(blue->GetImage()->m_usXRatio, 19200);
    EXPECT_DOUBLE_EQ(blue->GetEnd()->GetX(), 0.6);  // 45 x 19200 / 1000 = 864 twips
    EXPECT_DOUBLE_EQ(blue->GetEnd()->GetY(), 0.6);

    std::vector<std::string> anchorLines;
    std::istringstream json(tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/lo_drawings.json")));
    for (std::string line; std::getline(json, line);)
        if (line.find("\"anchor\"") != std::string::npos) anchorLines.push_back(line);
    const auto anchors = pdLeavesOf<tsr::ObjectAnchor>(model.get());
    ASSERT_EQ(anchors.size(), anchorLines.size());
    for (size_t i = 0; i < anchors.size(); ++i) {
        SCOPED_TRACE(anchorLines[i]);
        tsr::FloatingItem* item = anchors[i]->GetFloatingItem();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->m_leftTwips, pdJsonNumber(anchorLines[i], "left"));
        EXPECT_EQ(item->m_topTwips, pdJsonNumber(anchorLines[i], "top"));
        EXPECT_EQ(item->m_rightTwips, pdJsonNumber(anchorLines[i], "right"));
        EXPECT_EQ(item->m_bottomTwips, pdJsonNumber(anchorLines[i], "bottom"));
    }
    // The first two anchors hold the red and the green picture, framed by their anchors.
    const char* const pictures[] = {"lo_drawings_red.png", "lo_drawings_green.png"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(pictures[i]);
        tsr::FloatingItem* item = anchors[i]->GetFloatingItem();
        tsr::ImageAttributes1* image = pdImageOf(item->GetGraphic());
        ASSERT_TRUE(image);
        EXPECT_EQ(pdBytes(image->m_pData_.get()), pdFixtureBytes(pictures[i]));
        EXPECT_EQ(image->m_uiOriginalWidth, item->m_rightTwips - item->m_leftTwips);
        EXPECT_EQ(image->m_uiOriginalHeight, item->m_bottomTwips - item->m_topTwips);
        EXPECT_DOUBLE_EQ(item->GetGraphic()->GetWidth(), (item->m_rightTwips - item->m_leftTwips) / 1440.0);
    }
    // The rectangle, the ellipse and the line are drawing objects built from their shapes.
    for (size_t i = 2; i < 5; ++i) {
        auto* shape = cast<tsr::TessaryGraphicObjectBase>(anchors[i]->GetFloatingItem()->GetGraphic());
        ASSERT_TRUE(shape) << i;
        EXPECT_TRUE(shape->m_pShapeContainer) << i;
    }
}

// A LibreOffice save with an inline and a floating picture and text boxes in the body and in the
// header. Headers are not read into the model here: the header story is converted the way the
// reading of headers does, with a fresh state on the headers' anchors.
TEST(DocPicturesDrawnObjectsReadingTest, LibreOfficeTextBoxesAndPicturesEndToEnd) {
    Ref<tsr::Document1> model = pdReadFixture("lo_header_textbox.doc");
    ASSERT_TRUE(model);
    const auto inlines = pdLeavesOf<tsr::InlineItem>(model.get());
    ASSERT_EQ(inlines.size(), 1u);
    tsr::TessaryImage* red = pdPictureOf(inlines[0]);
    ASSERT_TRUE(red && red->GetImage());
    EXPECT_EQ(pdBytes(red->GetImage()->m_pData_.get()), pdFixtureBytes("lo_drawings_red.png"));
    EXPECT_DOUBLE_EQ(red->GetEnd()->GetX(), 1.0);  // 60 x 24000 / 1000 = 1440 twips
    EXPECT_DOUBLE_EQ(red->GetEnd()->GetY(), 0.75);

    const auto anchors = pdLeavesOf<tsr::ObjectAnchor>(model.get());
    ASSERT_EQ(anchors.size(), 2u);
    ASSERT_TRUE(anchors[0]->GetFloatingItem() && anchors[1]->GetFloatingItem());
    EXPECT_EQ(pdShapeText(anchors[0]->GetFloatingItem()->GetGraphic()), "Body box text.");
    tsr::FloatingItem* green = anchors[1]->GetFloatingItem();
    tsr::ImageAttributes1* image = pdImageOf(green->GetGraphic());
    ASSERT_TRUE(image);
    EXPECT_EQ(pdBytes(image->m_pData_.get()), pdFixtureBytes("lo_drawings_green.png"));
    // LibreOffice's anchor for the 2in by 1in picture (oart_walk.py): 3240, 0 to 6119, 1439.
    EXPECT_EQ(green->m_leftTwips, 3240);
    EXPECT_EQ(green->m_bottomTwips, 1439);
    EXPECT_EQ(image->m_uiOriginalWidth, 6119 - 3240);

    tsr::DOCDocument* document = model->m_pDOCDocument.get();
    ASSERT_TRUE(document);
    Ref<tsr::Document1> header = make<tsr::Document1>();
    tsr::Section1* section = header->GetDocumentContent()->NewSection(0);
    const uint32_t headerStart = document->GetHeaderDocumentOffset();
    tsr::DocHelper1::ParseDocumentObjectContainer(document, model.get(), section, headerStart, headerStart,
                                                  headerStart + document->GetHeaderDocumentSize());
    const auto headerAnchors = pdLeavesOf<tsr::ObjectAnchor>(header.get());
    ASSERT_EQ(headerAnchors.size(), 1u);
    ASSERT_TRUE(headerAnchors[0]->GetFloatingItem());
    EXPECT_EQ(pdShapeText(headerAnchors[0]->GetFloatingItem()->GetGraphic()), "Header box text.");
}

// A data character's anchor is one glyph and one DOC character, and copying it through the
// engine's byte format (the clipboard's) keeps its kind.
TEST(DocPicturesDrawnObjectsReadingTest, DataAnchorThroughTheByteFormat) {
    auto paragraph = make<tsr::Paragraph1>(true);
    paragraph->NewTextRun(0)->SetText(tsr::String::literal(u"a").get());
    paragraph->AddObject_(make<tsr::DataAnchor>().get(), 0xFFFFFFFFu);
    EXPECT_EQ(paragraph->GetObject(1)->GetGlyphLength(), 1u);
    EXPECT_EQ(paragraph->GetObject(1)->GetDOCLength(), 1u);
    auto content = make<tsr::DocData>(nullptr, 0);
    content->AddDataObject(paragraph.get());
    Ref<tsr::Data> data = content->ConvertToDocumentNSData();
    ASSERT_TRUE(data);
    Ref<tsr::DocData> back = tsr::DocData::ConvertFromDocumentNSData(nullptr, data.get());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetData()->count(), 1u);
    auto* read = cast<tsr::Paragraph1>(back->GetData()->objectAtIndex(0));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->BaseChildObject1::GetObjectCount(), 2u);
    EXPECT_TRUE(cast<tsr::DataAnchor>(read->BaseChildObject1::GetObject(1)));
}
