#pragma once
// How a page writes a new, deleted or reordered shape into its file structure, after the model has
// changed: into its record container through the record operations given, else into its package
// part; a page with neither keeps the edit in the model. A slide and a notes page differ only in
// the container (the slide's own, the notes page's notes container) and its record operations.
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/pptx/PPTXHelper.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"

namespace tsr {

// The write-back object of the page's document, none without one.
inline PPTInfo* pageDocumentPPTInfo(const SlideBase* page) {
    PresentationDocument* document = page->m_pDocument.get();
    return document ? document->m_pPPTInfo.get() : nullptr;
}

template <class Container>
class PageWriteThrough {
public:
    using AddBoxRecord = OfficeArtSpContainer* (*)(Container*, double, double, double, double, PPTInfo*);
    using AddPolygonRecord = OfficeArtSpContainer* (*)(Container*, double, double, double, double, uint32_t, PPTInfo*);
    using AddShapeRecord = OfficeArtSpContainer* (*)(Container*, double, double, double, double, int32_t, PPTInfo*);
    using AddImageRecord = OfficeArtSpContainer* (*)(Container*, double, double, double, double, PPTInfo*, ObjectRef*);
    using DeleteRecord = void (*)(Container*, OfficeArtSpContainer*, OfficeArtFBSE*, PPTInfo*);
    using IndexRecord = void (*)(Container*, OfficeArtSpContainer*, uint32_t, PPTInfo*);
    using AddBoxElement = XMLTag* (*)(PPTXSlideBase*, double, double, double, double);

    PageWriteThrough(const SlideBase* page, Container* container)
        : m_page(page), m_container(container), m_part(page->m_pPPTXSlideBase), m_info(pageDocumentPPTInfo(page)) {}

    void AddBox(TessaryGraphicObjectBase* shape, AddBoxRecord record, AddBoxElement element, double x1, double y1,
                double x2, double y2) const {
        if (m_container) shape->m_pShapeContainer = record(m_container, x1, y1, x2, y2, m_info);
        else if (m_part) shape->m_pXMLShapeTag = element(m_part, x1, y1, x2, y2);
    }

    void AddPolygon(QuilletPolygon* polygon, AddPolygonRecord record, double x1, double y1, double x2, double y2,
                    uint32_t sides) const {
        if (m_container) polygon->m_pShapeContainer = record(m_container, x1, y1, x2, y2, sides, m_info);
        else if (m_part) polygon->m_pXMLShapeTag = PPTXHelper::AddPolygon(m_part, x1, y1, x2, y2, sides);
    }

    // The records take the box only; the part's triangle then has its apex moved to the side.
    void AddRightAngledTriangle(QuilletTriangle* triangle, AddBoxRecord record, double x1, double y1, double x2,
                                double y2, bool apexAtLeft) const {
        if (m_container) {
            triangle->m_pShapeContainer = record(m_container, x1, y1, x2, y2, m_info);
        } else if (m_part) {
            triangle->m_pXMLShapeTag = PPTXHelper::AddTriangle(m_part, x1, y1, x2, y2);
            if (triangle->m_pXMLShapeTag)
                PPTXHelper::SetTriangleApexRatio(triangle->m_pXMLShapeTag, apexAtLeft ? 0.0 : 1.0);
        }
    }

    // The records know a preset by its shape type, 0 for a name they have none for.
    void AddComplexShape(TessaryComplexShape* shape, AddShapeRecord record, double x, double y, double width,
                         double height, const String* presetName) const {
        if (m_container) {
            int32_t shapeType = 0;
            OfficeDocumentHelper::MSOSPTFromPrst(presetName, &shapeType);
            shape->m_pShapeContainer = record(m_container, x, y, x + width, y + height, shapeType, m_info);
        } else if (m_part) {
            shape->m_pXMLShapeTag = PPTXHelper::AddComplexShape_(m_part, x, y, x + width, y + height, presetName);
        }
    }

    // A picture shape in the records, with the blip-store entry they made for it.
    void AddImageShapeRecord(TessaryImage* image, AddImageRecord record, double x, double y, double width,
                             double height) const {
        if (!m_container) return;
        ObjectRef entry;
        image->m_pShapeContainer = record(m_container, x, y, x + width, y + height, m_info, &entry);
        image->m_pOfficeArtFBSE = cast<OfficeArtFBSE>(entry.Object());
    }

    // A picture shape with the file's or the data's bytes. The records take the bytes through the
    // image's writing setter once their shape exists; the part takes the picture with its new
    // element, so the image only stores them. A page with neither keeps the picture in the model.
    void AddImageWithFile(TessaryImage* image, AddImageRecord record, double x, double y, double width, double height,
                          const String* path, int32_t imageType) const {
        addImageWithBytes(image, record, x, y, width, height, [&](bool writing) {
            if (writing) image->SetDataFromFile(path, imageType);
            else image->SetDataFromFile_(path, imageType);
        });
    }

    void AddImageWithData(TessaryImage* image, AddImageRecord record, double x, double y, double width, double height,
                          Data* data, int32_t imageType) const {
        addImageWithBytes(image, record, x, y, width, height, [&](bool writing) {
            if (writing) image->SetDataFromFileEx(data, imageType);
            else image->SetDataFromFileEx_(data, imageType);
        });
    }

    // Only drawn shapes are in the file structures; in a part a table is its graphic frame.
    void DeleteShape(TessaryObjectBase* object, DeleteRecord record) const {
        auto* shape = cast<TessaryGraphicObjectBase>(object);
        if (!shape) return;
        if (m_container) {
            auto* image = cast<TessaryImage>(shape);
            record(m_container, shape->m_pShapeContainer, image ? image->m_pOfficeArtFBSE : nullptr, m_info);
        } else if (m_part) {
            if (XMLTag* element = partElementOf(object)) PPTXHelper::DeleteShape(m_part, element);
        }
    }

    void SetShapeIndex(TessaryObjectBase* object, uint32_t index, IndexRecord record) const {
        auto* shape = cast<TessaryGraphicObjectBase>(object);
        if (m_container) {
            if (shape) record(m_container, shape->m_pShapeContainer, index, m_info);
        } else if (m_part) {
            // A table or a group moves as its frame or group element, as it was read.
            if (XMLTag* element = partElementOf(object))
                PPTXHelper::SetShapeIndex(m_part, element, index - lentObjectsBefore(object, index));
        }
    }

private:
    // How many of the first index objects of the page's order, the moved one left out, are the
    // layout's and master's shapes the page shows among its own: the model's order holds them,
    // the part's tree does not.
    uint32_t lentObjectsBefore(const TessaryObjectBase* object, uint32_t index) const {
        uint32_t lent = 0, seen = 0;
        for (const Ref<TessaryObjectBase>& member : m_page->m_pTopLevelObjects->m_pSubObjects) {
            if (member.get() == object) continue;
            if (seen++ >= index) break;
            if (auto* shape = cast<TessaryGraphicObjectBase>(member.get()); shape && shape->m_bBackground_) ++lent;
        }
        return lent;
    }

    // The element of the part an object was read from or written as: a table's graphic frame, a
    // group's group element, a shape's own element.
    static XMLTag* partElementOf(TessaryObjectBase* object) {
        if (auto* group = cast<TessaryObjectGroup>(object)) return group->m_pXMLGroupTag;
        auto* shape = cast<TessaryGraphicObjectBase>(object);
        if (!shape) return nullptr;
        auto* table = cast<TessaryTable>(shape);
        return table && table->m_pXMLGraphicFrameTag ? table->m_pXMLGraphicFrameTag : shape->m_pXMLShapeTag;
    }

    template <class Load>
    void addImageWithBytes(TessaryImage* image, AddImageRecord record, double x, double y, double width, double height,
                           Load load) const {
        if (m_container) {
            AddImageShapeRecord(image, record, x, y, width, height);
            load(true);
            return;
        }
        load(false);
        if (m_part)
            image->m_pXMLShapeTag = PPTXHelper::AddImage(m_part, x, y, x + width, y + height, image->GetImage());
    }

    const SlideBase* m_page;
    Container* m_container;
    PPTXSlideBase* m_part;
    PPTInfo* m_info;
};

}  // namespace tsr
