// The presentation's write-back object routing drawing-object edits: into the shape record a shape
// was read with, into a package's DrawingML element, or nowhere for an object that keeps neither;
// the line colour converted from the client's order on both routes; a shape's text rewritten in
// the records of the slide that holds it; XML elements that cannot hold an edit left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/drawing/officeart/OfficeArtProperties.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTHelper_Setup.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/EngineDefaults.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/pptx/PPTXTestPackages.h"
#include "tests/support/Files.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;

namespace {

Ref<PresentationDocument> openRoutedDeck(const std::string& relative) {
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<String> path = String::fromUTF8(tsr::testing::FixturePath(relative));
    if (relative.size() > 5 && relative.substr(relative.size() - 5) == ".pptx")
        return PPTXReaderWriter::PresentationFromPPTXFile(path.get(), error.get(), nullptr);
    return PPTReaderWriter::PresentationFromPPTFile(path.get(), error.get(), nullptr);
}

TessaryObjectGroup* topGroupOf(SlideBase* slide) { return cast<TessaryObjectGroup>(slide->GetObjectAtIndex(0)); }

TessaryGraphicObjectBase* routedMember(SlideBase* slide, uint32_t index) {
    return cast<TessaryGraphicObjectBase>(topGroupOf(slide)->m_pSubObjects[index].get());
}

const OfficeArtFOPTE* propertyOf(TessaryGraphicObjectBase* shape, uint16_t id) {
    OfficeArtFOPT* options = shape->m_pShapeContainer->shapePrimaryOptions.get();
    return options ? options->GetProperty(id) : nullptr;
}

uint32_t propertyValue(TessaryGraphicObjectBase* shape, uint16_t id) {
    const OfficeArtFOPTE* entry = propertyOf(shape, id);
    return entry ? entry->op : 0xDEADBEEF;
}

// The colour a colour property holds, as 0xRRGGBB.
uint32_t propertyColor(TessaryGraphicObjectBase* shape, uint16_t id) {
    OfficeArtCOLORREF color;
    color.SetupFromOp(propertyValue(shape, id));
    return uint32_t(color.red) << 16 | uint32_t(color.green) << 8 | color.blue;
}

// The engine's client colour order for the test's length.
struct ClientColorOrder {
    explicit ClientColorOrder(int32_t type) : saved(EngineDefaults::GetEngineDefaults()->GetDefaultClientColorType()) {
        EngineDefaults::GetEngineDefaults()->SetDefaultClientColorType(type);
    }
    ~ClientColorOrder() { EngineDefaults::GetEngineDefaults()->SetDefaultClientColorType(saved); }
    int32_t saved;
};

std::vector<std::vector<uint8_t>> liveRecordBytesOf(PresentationDocument* document) {
    auto* state = cast<PPTReadWriteHelper>(document->m_pPPTInfo->m_pReadWriteHelper_.get());
    std::vector<std::vector<uint8_t>> records;
    for (const Ref<LiveRecordHolder>& holder : state->m_pLiveRecords)
        records.push_back(tsr::testing::PPTWrittenBytes(holder->m_pPPTRecord.get(), state));
    return records;
}

}  // namespace

// A fill colour set on a shape read from the file: fill type 0 (solid), the colour and the fill
// booleans into its property table, and the shape no longer a background fill.
TEST(PPTProtocolEdits, FillColourOfAReadShapeGoesIntoItsPropertyTable) {
    Ref<PresentationDocument> deck = openRoutedDeck("ppt/drawing.ppt");
    ASSERT_TRUE(deck);
    TessaryGraphicObjectBase* ellipse = routedMember(deck->FindSlideByIndex(0), 1);
    ASSERT_TRUE(ellipse && ellipse->m_pShapeContainer);
    deck->m_pPPTInfo->SetShapeFillColor(ellipse, 0x336699FF);
    EXPECT_EQ(propertyValue(ellipse, 0x0180), 0u);
    EXPECT_EQ(propertyColor(ellipse, 0x0181), 0x336699u);
    EXPECT_EQ(propertyValue(ellipse, 0x01BF), 0x00100010u);
    EXPECT_EQ(propertyValue(ellipse, 0x033F) & 0x00010001u, 0x00010000u);
    // No fill at all: the type and the colour go, the booleans say unfilled.
    deck->m_pPPTInfo->SetShapeFillType(ellipse, 0);
    EXPECT_EQ(propertyOf(ellipse, 0x0180), nullptr);
    EXPECT_EQ(propertyOf(ellipse, 0x0181), nullptr);
    EXPECT_EQ(propertyValue(ellipse, 0x01BF) & 0x00100010u, 0x00100000u);
}

// The line colour arrives in the client's order and is stored as the colour it names, whichever
// order the client uses; the fill colour arrives as the model holds it.
TEST(PPTProtocolEdits, LineColourIsTakenInTheClientsOrder) {
    struct Case {
        int32_t order;
        uint32_t given;
    };
    const Case cases[] = {{EngineDefaults::kClientColorTypeARGB, 0xFF112233},
                          {EngineDefaults::kClientColorTypeRGBA, 0x112233FF}};
    for (const Case& c : cases) {
        ClientColorOrder order(c.order);
        Ref<PresentationDocument> deck = openRoutedDeck("ppt/drawing.ppt");
        TessaryGraphicObjectBase* diamond = routedMember(deck->FindSlideByIndex(0), 2);
        diamond->SetLineColor(c.given);
        EXPECT_EQ(propertyColor(diamond, 0x01C0), 0x112233u) << c.order;
        deck->m_pPPTInfo->SetShapeFillColor(diamond, 0x445566FF);
        EXPECT_EQ(propertyColor(diamond, 0x0181), 0x445566u) << c.order;

        Ref<PresentationDocument> package = openRoutedDeck("pptx/lo_edits.pptx");
        ASSERT_TRUE(package);
        auto* ellipse = cast<QuilletEllipse>(package->FindSlideByIndex(0)->GetObjectAtIndex(3));
        ASSERT_TRUE(ellipse && ellipse->m_pXMLShapeTag);
        ellipse->SetLineColor(c.given);
        XMLTag* colour = ellipse->m_pXMLShapeTag->FindSubTag(String::literal(u"p:spPr").get(), 0)
                             ->FindSubTag(String::literal(u"a:ln").get(), 0)
                             ->FindSubTag(String::literal(u"a:solidFill").get(), 0)
                             ->FindSubTag(String::literal(u"a:srgbClr").get(), 0);
        ASSERT_TRUE(colour);
        Ref<String> value = colour->GetUnquotedAttributeValue(String::literal(u"val").get());
        ASSERT_TRUE(value);
        EXPECT_EQ(value->toUTF8(), "112233") << c.order;
    }
}

// An object that keeps neither a shape record nor an XML element writes nothing, whatever the
// edit.
TEST(PPTProtocolEdits, ObjectWithoutKeptSourcesWritesNothing) {
    Ref<PresentationDocument> deck = openRoutedDeck("ppt/drawing.ppt");
    SlideBase* slide = deck->FindSlideByIndex(0);
    const auto before = liveRecordBytesOf(deck.get());
    QuilletRectangle* loose = topGroupOf(slide)->NewRectangle(1, 1, 2, 2);
    ASSERT_TRUE(loose && !loose->m_pShapeContainer && !loose->m_pXMLShapeTag);
    PPTInfo* info = deck->m_pPPTInfo.get();
    info->SetShapeFillType(loose, 1);
    info->SetShapeFillColor(loose, 0xFF0000FF);
    info->SetShapeFillOpacity(loose, 0.5);
    info->SetShapeHasLine(loose, false);
    info->SetShapeLineColor(loose, 0x00FF00FF);
    info->SetShapeLineThickness(loose, 3);
    info->SetShapeLineStyle(loose, 2);
    info->SetShapeLineOpacity(loose, 0.5);
    info->SetLineStartArrow(loose, 1);
    info->SetLineEndArrowWidth(loose, 0.5);
    info->SetShapeText(loose, make<Document1>().get(), slide);
    info->SetShapeRotation(loose, 1);
    info->SetShapeAdjustedPosition(loose, 3, 3);
    info->SetShapeAdjustedExtent(loose, 1, 1);
    info->SetShapeFlipX(loose, true);
    info->SetShapeFlipY(loose, true);
    info->SetShapeType(loose, 1);
    info->SetLineConnectorType(loose, 2);
    info->SetLineConnectionPoint(loose, 0.3);
    info->SetTriangleApexRatio(loose, 0.2);
    info->SetRectangleRoundedCorners(loose, true);
    info->SetRectangleCornerRadiusRatio(loose, 0.2);
    info->SetRectangleTextBox(loose, true);
    info->SetShapeGeometryValue(loose, 7, 0x0147);
    info->SetShapePath(loose, 1);
    info->SetShapeVertices(loose, nullptr);
    info->SetTextAlignment(loose, 2);
    EXPECT_TRUE(liveRecordBytesOf(deck.get()) == before);
    EXPECT_FALSE(loose->m_pShapeContainer);
}

// Text kept in the slide list: a title whose box names its text by an outline reference gets a
// text box of its own, a header of the title's type first, from the records of the slide that
// holds it; the slide list keeps the old text.
TEST(PPTProtocolEdits, ShapeTextOfTheSlideThatHoldsTheShape) {
    Ref<PresentationDocument> deck = openRoutedDeck("ppt/patched-text.ppt");
    ASSERT_TRUE(deck);
    TessaryGraphicObjectBase* title = routedMember(deck->FindSlideByIndex(0), 0);
    auto* box = cast<PPTOfficeArtClientTextbox>(title->m_pShapeContainer->clientTextbox.get());
    ASSERT_TRUE(box);
    auto hasReference = [&] {
        for (const auto& child : box->rgChildRec_)
            if (cast<OutlineTextRefAtom>(child->m_pContainedItem_.get())) return true;
        return false;
    };
    DocumentContainer* document = PPTHelper::GetDocumentContainer(deck->m_pPPTInfo.get());
    const TextHeaderAtom* listedHeader = nullptr;
    for (const auto& child : box->rgChildRec_)
        if (auto* reference = cast<OutlineTextRefAtom>(child->m_pContainedItem_.get()))
            listedHeader = PPTHelper::GetTextAtomsByRefEx(document, deck->FindSlideByIndex(0)->m_persistIdRef,
                                                          reference, nullptr, nullptr, nullptr);
    ASSERT_TRUE(listedHeader);
    const size_t listed = document->slideList->rgChildRec.size();

    auto text = make<Document1>();
    TextRun* run = text->GetSection(0)->NewParagraph(0xFFFFFFFFu)->NewTextRun(0xFFFFFFFFu);
    run->SetText(String::literal(u"Own title").get());
    title->GetEmbeddedText(true)->SetDocument(text.get());

    EXPECT_FALSE(hasReference());
    ASSERT_FALSE(box->rgChildRec_.empty());
    auto* header = cast<TextHeaderAtom>(box->rgChildRec_[0]->m_pContainedItem_.get());
    ASSERT_TRUE(header);
    EXPECT_NE(header, listedHeader);
    EXPECT_EQ(header->textType, listedHeader->textType);
    EXPECT_EQ(document->slideList->rgChildRec.size(), listed);

    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<Data> saved = PPTReaderWriter::PresentationToPPTData(deck.get(), error.get(), nullptr);
    ASSERT_TRUE(saved);
    Ref<PresentationDocument> again = PPTReaderWriter::PresentationFromPPTData(saved.get(), error.get(), nullptr);
    ASSERT_TRUE(again);
    Document1* reread = routedMember(again->FindSlideByIndex(0), 0)->GetEmbeddedText(false)->GetDocument();
    EXPECT_EQ(cast<TextRun>(reread->GetSection(0)->GetObject(0)->GetObject(0))->GetText()->toUTF8(), "Own title");
}

// Square corners set on a rounded rectangle drop its adjust value with its kind: the reader would
// take one left behind as rounding.
TEST(PPTProtocolEdits, SquareCornersDropTheCornerSize) {
    Ref<PresentationDocument> deck = openRoutedDeck("ppt/drawing.ppt");
    auto* rounded = cast<QuilletRectangle>(routedMember(deck->FindSlideByIndex(0), 10));
    ASSERT_TRUE(rounded && rounded->GetHasCornerRadius());
    ASSERT_TRUE(propertyOf(rounded, 0x0147));
    rounded->SetCornerRadiusRatio(false, 0);
    EXPECT_EQ(rounded->m_pShapeContainer->shapeProp->rh.recInstance, 1);
    EXPECT_EQ(propertyOf(rounded, 0x0147), nullptr);
    rounded->SetCornerRadiusRatio(true, 0.25);
    EXPECT_EQ(rounded->m_pShapeContainer->shapeProp->rh.recInstance, 2);
    EXPECT_EQ(propertyValue(rounded, 0x0147), 5400u);
}

// A package's connectors: a point set on a straight one changes nothing; a bent one rewritten as
// curved keeps its point, and as straight drops it.
TEST(PPTProtocolEdits, PackageConnectorsTakeTheirKindAndPoint) {
    Ref<PresentationDocument> package = openRoutedDeck("pptx/lo_edits.pptx");
    ASSERT_TRUE(package);
    SlideBase* slide = package->FindSlideByIndex(0);
    auto* straight = cast<TessaryLine>(slide->GetObjectAtIndex(5));
    auto* bent = cast<TessaryLine>(slide->GetObjectAtIndex(6));
    ASSERT_TRUE(straight && bent && straight->GetConnectorType() == 0 && bent->GetConnectorType() == 2);
    const std::string before = tsr::testing::SerializedTag(straight->m_pXMLShapeTag);
    straight->SetConnectionPoint(0.3);
    EXPECT_EQ(tsr::testing::SerializedTag(straight->m_pXMLShapeTag), before);

    auto geometry = [&] {
        XMLTag* preset = bent->m_pXMLShapeTag->FindSubTag(String::literal(u"p:spPr").get(), 0)
                             ->FindSubTag(String::literal(u"a:prstGeom").get(), 0);
        XMLTag* guide = preset->FindSubTag(String::literal(u"a:avLst").get(), 0)
                            ? preset->FindSubTag(String::literal(u"a:avLst").get(), 0)
                                  ->FindSubTag(String::literal(u"a:gd").get(), 0)
                            : nullptr;
        return tsr::testing::AttributeOf(preset, u"prst") + " " + tsr::testing::AttributeOf(guide, u"fmla");
    };
    bent->SetConnectorType(1);
    EXPECT_EQ(geometry(), "curvedConnector3 val 50000");
    bent->SetConnectionPoint(0.25);
    EXPECT_EQ(geometry(), "curvedConnector3 val 25000");
    bent->SetConnectorType(0);
    EXPECT_EQ(geometry(), "line <none>");
}

// A table keeps an a:tbl and its cells their a:tc, which hold no shape properties: only the place
// and size reach the XML, and those go to the table's graphic frame.
TEST(PPTProtocolEdits, TableAndCellsTakeOnlyTheFramesPlaceAndSize) {
    Ref<PresentationDocument> package = openRoutedDeck("pptx/lo_edits.pptx");
    auto* table = cast<TessaryTable>(package->FindSlideByIndex(0)->GetObjectAtIndex(4));
    ASSERT_TRUE(table && table->m_pXMLGraphicFrameTag);
    QuilletRectangle* cell = table->GetRow(0)->GetCell(0)->GetRectangle();
    ASSERT_TRUE(cell && cell->m_pXMLShapeTag);
    const std::string frameBefore = tsr::testing::SerializedTag(table->m_pXMLGraphicFrameTag);
    PPTInfo* info = package->m_pPPTInfo.get();
    for (TessaryGraphicObjectBase* object :
         {static_cast<TessaryGraphicObjectBase*>(table), static_cast<TessaryGraphicObjectBase*>(cell)}) {
        info->SetShapeFillColor(object, 0xFF0000FF);
        info->SetShapeFillType(object, 1);
        info->SetShapeHasLine(object, true);
        info->SetShapeRotation(object, 1);
        info->SetShapeFlipX(object, true);
        info->SetTextAlignment(object, 2);
        info->SetShapeText(object, make<Document1>().get(), nullptr);
    }
    info->SetShapeAdjustedPosition(cell, 5, 5);
    info->SetShapeAdjustedExtent(cell, 1, 1);
    EXPECT_EQ(tsr::testing::SerializedTag(table->m_pXMLGraphicFrameTag), frameBefore);

    info->SetShapeAdjustedExtent(table, 4, 1.5);
    XMLTag* transform = table->m_pXMLGraphicFrameTag->FindSubTag(String::literal(u"p:xfrm").get(), 0);
    XMLTag* extent = transform->FindSubTag(String::literal(u"a:ext").get(), 0);
    EXPECT_EQ(tsr::testing::AttributeOf(extent, u"cx") + "," + tsr::testing::AttributeOf(extent, u"cy"),
              "3657600,1371600");
    EXPECT_EQ(table->m_pXMLShapeTag->FindSubTag(String::literal(u"p:spPr").get(), 0), nullptr);
}
