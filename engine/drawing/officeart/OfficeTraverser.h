#pragma once
// The format-neutral part of the visitor that turns a document's kept OfficeArt drawings into
// drawing objects: the stack of open groups, the shape being built, the properties of its property
// tables applied to it, its fill colour, its picture and the text of its metro blob. The word-
// processing and slide-show formats derive their traversers from it: they make the drawing object
// of each shape container, push and pop groups, handle client records and convert colours.
//
// Complex data are read only inside the table's complex-data area, wherever the running offset
// and the entries' lengths point: a property whose data would pass the area's end is skipped.
#include <cstdint>
#include <vector>

#include "engine/drawing/officeart/OfficeBinaryRecordHeaderBase.h"

namespace tsr {

class OfficeArtBlip;
class OfficeArtCOLORREF;
class OfficeArtPropertyBase;
class OfficeProtocolInfo;
class String;
class TessaryDocumentObject;
class TessaryGraphicObjectBase;
class TessaryObjectBase;
class TessaryObjectGroup;
class XMLDocument;

using OfficeArtPictureList = std::vector<Ref<OfficeArtBlip>>;

class OfficeTraverser : public OfficeBinaryTraverserBase {
public:
    // Out of line, as the destructor is: the group stack's element type is only declared here.
    explicit OfficeTraverser(OfficeProtocolInfo* info);
    ~OfficeTraverser() override;

    // Keep the property table being visited at hand, so each of its entries finds its complex-data
    // area without a search through the open records.
    void RecordStart(Object* record) override;
    void RecordEnd(Object* record) override;

    void PushGroupOntoStack(TessaryObjectGroup* group);
    void PopGroupFromStack();
    // The innermost open group, else the nearest ancestor OfficeTraverser's answer.
    TessaryObjectGroup* GetCurrentGroup() const;
    // The shape being built, else the grandparent traverser's: the parent level is the OfficeArt
    // visitor of CreateOfficeArtTraverser, which holds no shape.
    TessaryGraphicObjectBase* GetCurrentShape() const;
    // A shape made outside any group has no owner yet: the traverser holds it as the current shape
    // until the caller takes it over.
    void SetCurrentShapeHeld(Ref<TessaryGraphicObjectBase> shape);
    Ref<TessaryGraphicObjectBase> TakeCurrentShape();

    // Applies one entry to the current shape, or to the current group when there is none, and
    // advances *offset past the entry's complex data. pictures resolves a picture reference
    // (value n is the n-th); it may be none.
    bool DoHandleProperty(OfficeArtFOPTE* entry, const uint8_t* complexData, uint32_t* offset,
                          const OfficeArtPictureList* pictures);
    bool HandleFillProperty(TessaryObjectBase* target, OfficeArtFOPTE* entry, const uint8_t* complexData,
                            uint32_t* offset);
    bool HandleLineProperty(TessaryObjectBase* target, OfficeArtFOPTE* entry, const uint8_t* complexData,
                            uint32_t* offset);
    bool HandleShapeProperty(TessaryObjectBase* target, OfficeArtFOPTE* entry, const uint8_t* complexData,
                             uint32_t* offset);

    // Only plain and ignored colours are known here; fill types 2 and 3 (pictures) and those above
    // 9 give no colour.
    // filledUnlessSaid: a table that names a fill type or colour but whose fill booleans do not say
    // whether the shape is filled (or that has none) fills it, as a slide show's shapes are.
    bool GetFillColor(const OfficeArtPropertyBase* table, uint32_t* color, bool filledUnlessSaid = false);
    void SetupShapeFillColor(const OfficeArtPropertyBase* table, bool filledUnlessSaid = false);
    // A shaded fill (types 4 to 8) of a shape that GetFillColor fills becomes a gradient of its
    // two colours, as LibreOffice reads it: linear, or axial for a focus about half way, or a
    // rectangle around the centre or a corner; true when it made one.
    bool SetupShapeShadedFill(const OfficeArtPropertyBase* table, bool filledUnlessSaid = false);
    // 0xFFFFFF00 here: the formats know their colour schemes.
    virtual uint32_t GetColorFromOfficeArtCOLORREF(const OfficeArtCOLORREF* color);
    virtual bool SetCurrentItemImage(TessaryObjectBase* object, OfficeArtBlip* picture);
    // blob holds entry->op bytes.
    void HandleMetroBlob(const OfficeArtFOPTE* entry, const uint8_t* blob, TessaryObjectBase* object);
    // The runs' texts of the shape's text body joined with nothing between them; none without any.
    Ref<String> StringFromShapeXML(const XMLDocument* document);
    virtual void AddText(TessaryDocumentObject*, const String*) {}

    OfficeProtocolInfo* m_pInfo;  // not held
    TessaryGraphicObjectBase* m_pCurrentShape = nullptr;  // not held
    std::vector<Ref<TessaryObjectGroup>> m_pGroupStack;  // innermost last
    int32_t m_currentLineDashing = 0;
    int32_t m_currentLineCap = 0;
    const TessaryGraphicObjectBase* m_pLineStylesShape = nullptr;  // whose dashing and cap those are; not held

private:
    // The length of the area complexData starts: that of the buffer the entry was read into, else
    // the open property table's, else that of a table open in this traverser or an ancestor; 0
    // when none is found, so nothing is read.
    uint32_t complexAreaLength(const OfficeArtFOPTE* entry, const uint8_t* complexData) const;
    bool applyGeometryProperty(TessaryObjectBase* target, const OfficeArtFOPTE* entry, const uint8_t* complexData,
                               uint32_t areaLength, uint32_t offset);

    const OfficeArtPropertyBase* m_pOpenTable = nullptr;  // not held; the innermost table being visited
    Ref<TessaryGraphicObjectBase> m_pHeldShape;  // the standalone current shape, until taken
};

}  // namespace tsr
