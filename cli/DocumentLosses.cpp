#include "cli/DocumentLosses.h"

#include <algorithm>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/docx/DOCXPlainText.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr::DocumentLosses {

namespace {

// Each header and footer a section has of its own (one it inherits is the earlier section's),
// with its slot's kind.
template <class Visit>
void forEachOwnHeaderFooter(Document1* model, Visit visit) {
    DocumentContent* content = model->GetDocumentContent();
    for (uint32_t i = 0; content && i < content->BaseChildObject1::GetObjectCount(); ++i) {
        auto* section = cast<Section1>(content->BaseChildObject1::GetObject(i));
        for (uint32_t kind = 0; section && kind < Section1::kHeaderFooterKindCount; ++kind) {
            HeaderFooter1* part = section->GetHeaderFooter(kind);
            if (part && !part->GetInheritFrom()) visit(kind, part);
        }
    }
}

void countHeaderFooterContent(BaseChildObject1* node, HeaderFooterContentCounts& counts) {
    if (!node) return;
    if (dynamic_cast<InlineItem*>(node) || dynamic_cast<ObjectAnchor*>(node)) {
        ++counts.pictures;
        if (dynamic_cast<ObjectAnchor*>(node)) ++counts.floating;
        return;
    }
    if (dynamic_cast<Tsr_Field*>(node)) ++counts.fields;
    if (dynamic_cast<Table1*>(node)) {
        ++counts.tables;
        if (node->GetTableLevel() > 1) ++counts.nestedTables;
    }
    for (uint32_t i = 0; i < node->GetObjectCount(); ++i) countHeaderFooterContent(node->GetObject(i), counts);
}

// The pictures and floating objects standing in a field's result (a linked picture), which a DOC
// file built from the model writes as a plain character.
uint32_t countFieldResultObjects(BaseChildObject1* node, bool inField) {
    if (!node) return 0;
    if (inField && (dynamic_cast<InlineItem*>(node) || dynamic_cast<ObjectAnchor*>(node))) return 1;
    inField = inField || dynamic_cast<Tsr_Field*>(node);
    uint32_t count = 0;
    for (uint32_t i = 0; i < node->GetObjectCount(); ++i) count += countFieldResultObjects(node->GetObject(i), inField);
    return count;
}

}  // namespace

HeaderFooterCounts CountHeadersFooters(Document1* model) {
    HeaderFooterCounts counts;
    forEachOwnHeaderFooter(model, [&counts](uint32_t kind, HeaderFooter1*) {
        const bool header = kind == Section1::kEvenHeaderKind || kind == Section1::kDefaultHeaderKind ||
                            kind == Section1::kFirstHeaderKind;
        ++(header ? counts.headers : counts.footers);
    });
    return counts;
}

HeaderFooterContentCounts CountHeaderFooterContent(Document1* model) {
    HeaderFooterContentCounts counts;
    forEachOwnHeaderFooter(model, [&counts](uint32_t, HeaderFooter1* part) { countHeaderFooterContent(part, counts); });
    return counts;
}

uint32_t CountComments(Document1* model) {
    uint32_t comments = 0;
    if (model->m_pReviewObjects) {
        for (const Ref<Object>& object : model->m_pReviewObjects->objects())
            if (cast<CommentX>(object.get())) ++comments;
    }
    return comments;
}

std::string JoinLosses(std::span<const LossItem> items) {
    std::string line;
    for (const LossItem& item : items) {
        if (item.count == 0) continue;
        if (!line.empty()) line += ", ";
        line += std::to_string(item.count) + " " + (item.count == 1 ? item.one : item.many);
    }
    return line;
}

std::string NotCarriedOver(Document1* model, Target target) {
    const DOCXPlainText::BodyCounts body =
        DOCXPlainText::GetBodyText(model, DOCXPlainText::BodyTextPurpose::Counting).counts;
    // Both writers carry headers, footers and notes; a package built from the model leaves the
    // headers' pictures out, a DOC file their floating ones, and holds a header's fields as their
    // results and a table nested in a header's table as the inner cells' paragraphs.
    const bool toDOC = target == Target::DOC;
    const HeaderFooterContentCounts inParts = CountHeaderFooterContent(model);
    const uint32_t headerPictures = toDOC ? inParts.floating : inParts.pictures;
    const uint32_t headerFields = toDOC ? inParts.fields : 0;
    const uint32_t headerTables = toDOC ? inParts.nestedTables : 0;
    const uint32_t comments = CountComments(model);
    // A shape with a text box is named once, for its text. A DOC file keeps a floating one's box
    // and text (as a text box) unless it stands in a field's result; an inline one it leaves out.
    const uint32_t shapes = body.drawingShapes - std::min(body.drawingShapes, body.drawingTextBoxes);
    const uint32_t textBoxes =
        body.drawingTextBoxes - (toDOC ? std::min(body.drawingTextBoxes, body.floatingTextBoxes) : 0);
    // Both writers keep a field's result; only a package built from the model leaves its code out.
    // A DOC file keeps tracked text marked as inserted or deleted; a package keeps the inserted
    // text as plain text and leaves the deleted out.
    const uint32_t fieldCodes = target == Target::DOCX ? body.fields : 0;
    const uint32_t trackedChanges = target == Target::DOCX ? body.trackedChanges : 0;
    const uint32_t fieldObjects = toDOC ? countFieldResultObjects(model->GetDocumentContent(), false) : 0;
    const LossItem items[] = {
        {headerPictures, "header or footer picture", "header or footer pictures"},
        {headerFields, "header or footer field code", "header or footer field codes"},
        {headerTables, "header or footer table layout", "header or footer table layouts"},
        {comments, "comment", "comments"},
        {textBoxes, "text-box text", "text-box texts"},
        {shapes, "shape", "shapes"},
        {body.drawingCharts, "chart", "charts"},
        {body.drawingDiagrams, "diagram", "diagrams"},
        {fieldCodes, "field code", "field codes"},
        {trackedChanges, "tracked change", "tracked changes"},
        {fieldObjects, "picture in a field's result", "pictures in fields' results"},
    };
    return JoinLosses(items);
}

namespace {

struct PageLossCounts {
    uint32_t unread = 0, diagrams = 0, pictures = 0, groupShapes = 0, textBoxObjects = 0;
};

// Nested deeper than this (groups in groups, text boxes in text boxes) a drawing is not looked
// into: the readers keep far less.
constexpr uint32_t kMostPageLossDepth = 64;

void countPageLossesIn(BaseChildObject1* node, PageLossCounts& counts, bool inTextBox, uint32_t depth);

bool hasDrawnBox(TessaryObjectBase* object) {
    double left = 0, top = 0, right = 0, bottom = 0;
    object->GetExtent(&left, &top, &right, &bottom);
    return right > left || bottom > top;
}

void countGraphicLosses(TessaryObjectBase* graphic, PageLossCounts& counts, uint32_t depth) {
    if (!graphic || depth > kMostPageLossDepth) return;
    if (auto* group = cast<TessaryObjectGroup>(graphic)) {
        for (const Ref<TessaryObjectBase>& member : group->GetSubObjects()) {
            if (!member) continue;
            if (!cast<TessaryObjectGroup>(member.get()) && !hasDrawnBox(member.get())) ++counts.groupShapes;
            else countGraphicLosses(member.get(), counts, depth + 1);
        }
        return;
    }
    if (auto* diagram = cast<TessaryDiagram>(graphic)) {
        if (!diagram->m_pShapes || diagram->m_pShapes->GetSubObjectCount() == 0) ++counts.diagrams;
        return;
    }
    if (auto* image = cast<TessaryImage>(graphic)) {
        const ImageAttributes1* data = image->GetImage();
        if (!data || !data->m_pData_ || data->m_pData_->length() == 0) ++counts.pictures;
        return;
    }
    auto* shape = cast<TessaryGraphicObjectBase>(graphic);
    const Ref<TessaryDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    if (Document1* document = text ? text->GetDocument() : nullptr)
        countPageLossesIn(document->GetDocumentContent(), counts, true, depth + 1);
}

void countPageLossesIn(BaseChildObject1* node, PageLossCounts& counts, bool inTextBox, uint32_t depth) {
    if (!node || depth > kMostPageLossDepth) return;
    if (auto* anchor = dynamic_cast<ObjectAnchor*>(node)) {
        FloatingItem* item = anchor->GetFloatingItem();
        // A text box's text shows only its inline pictures.
        if (inTextBox) ++counts.textBoxObjects;
        else if (TessaryObjectBase* graphic = item ? item->GetGraphic() : nullptr)
            countGraphicLosses(graphic, counts, depth + 1);
        else if (item) ++counts.unread;
        return;
    }
    if (auto* item = dynamic_cast<InlineItem*>(node)) {
        TessaryObjectBase* graphic = item->GetGraphic();
        if (inTextBox && !cast<TessaryImage>(graphic)) ++counts.textBoxObjects;
        else if (graphic) countGraphicLosses(graphic, counts, depth + 1);
        else ++counts.unread;
        return;
    }
    if (auto* section = dynamic_cast<Section1*>(node)) {
        for (uint32_t kind = 0; kind < Section1::kHeaderFooterKindCount; ++kind) {
            HeaderFooter1* part = section->GetHeaderFooter(kind);
            if (part && !part->GetInheritFrom()) countPageLossesIn(part, counts, inTextBox, depth + 1);
        }
    }
    for (uint32_t i = 0; i < node->GetObjectCount(); ++i)
        countPageLossesIn(node->GetObject(i), counts, inTextBox, depth);
}

}  // namespace

std::string LeftOffPages(Document1* model) {
    if (!model) return {};
    PageLossCounts counts;
    DocumentContent* content = model->GetDocumentContent();
    for (uint32_t i = 0; content && i < content->BaseChildObject1::GetObjectCount(); ++i)
        countPageLossesIn(content->BaseChildObject1::GetObject(i), counts, false, 0);
    const LossItem items[] = {
        {model->m_uiUnreadObjectPreviews, "OLE object preview", "OLE object previews"},
        {counts.unread, "drawing not read", "drawings not read"},
        {counts.diagrams, "diagram", "diagrams"},
        {counts.pictures, "picture", "pictures"},
        {counts.groupShapes, "group member", "group members"},
        {counts.textBoxObjects, "text-box object", "text-box objects"},
    };
    return JoinLosses(items);
}

}  // namespace tsr::DocumentLosses
