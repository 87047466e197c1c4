#include "engine/richtext/undo/DocFloatingItemPropertyUndoActions.h"

#include "engine/drawing/objects/GraphicWrapper.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/FloatingItem.h"

namespace tsr {

// Title key, the getter Setup reads the old value with, the wrapper operation undo and redo call.
#define TSR_FLOATING_VALUE_UNDO_ACTION_BODY(Class, Type, NewField, OldField, Title, Getter, WrapperOperation) \
    Class::Class(Document1* document, FloatingItem* item, Type value)                                         \
        : DocFloatingItemUndoAction(document, item, Title), NewField(value) {}                                \
    void Class::Setup() {                                                                                     \
        if (m_pFloatingItem_) OldField = m_pFloatingItem_->Getter();                                          \
        KeepPackageMarkup();                                                                                  \
    }                                                                                                         \
    bool Class::DoApplyUndo(DocUndoCookie*) {                                                                 \
        if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->WrapperOperation(OldField);              \
        RestorePackageMarkup();                                                                               \
        return true;                                                                                          \
    }                                                                                                         \
    bool Class::DoApplyRedo(DocUndoCookie*) {                                                                 \
        if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->WrapperOperation(NewField);              \
        return true;                                                                                          \
    }

// clang-format off
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetRotationUndoAction, double, m_rotation, m_oldRotation, u"Set Rotation", GetRotation, InternalSetRotation)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetFillTypeUndoAction, int32_t, m_fillType, m_oldFillType, u"Set Fill Type", GetFillType, InternalSetFillType)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetFillColorUndoAction, uint32_t, m_color, m_oldColor, u"Set Fill Color", GetFillColor_, InternalSetFillColor)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetBorderColorUndoAction, uint32_t, m_color, m_oldColor, u"Set Border Color", GetBorderColor_, InternalSetBorderColor)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetBorderWidthUndoAction, double, m_width, m_oldWidth, u"Set Border Width", GetBorderWidth, InternalSetBorderWidth)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetBorderStyleUndoAction, int32_t, m_style, m_oldStyle, u"Set Border Style", GetBorderStyle, InternalSetBorderStyle)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetBorderOpacityUndoAction, double, m_dOpacity, m_dOldOpacity, u"Set Border Opacity", GetBorderOpacity, InternalSetBorderOpacity)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetOpacityUndoAction, double, m_dOpacity, m_dOldOpacity, u"Set Opacity", GetOpacity, InternalSetOpacity)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetStartArrowheadStyleUndoAction, int32_t, m_style, m_oldStyle, u"Set Start Arrowhead Style", GetStartArrowheadStyle, InternalSetStartArrowheadStyle)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetStartArrowLengthUndoAction, double, m_length, m_oldLength, u"Set Start Arrow Length", GetStartArrowLength, InternalSetStartArrowLength)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetStartArrowWidthUndoAction, double, m_width, m_oldWidth, u"Set Start Arrow Width", GetStartArrowWidth, InternalSetStartArrowWidth)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetEndArrowheadStyleUndoAction, int32_t, m_style, m_oldStyle, u"Set End Arrowhead Style", GetEndArrowheadStyle, InternalSetEndArrowheadStyle)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetEndArrowLengthUndoAction, double, m_length, m_oldLength, u"Set End Arrow Length", GetEndArrowLength, InternalSetEndArrowLength)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetEndArrowWidthUndoAction, double, m_width, m_oldWidth, u"Set End Arrow Width", GetEndArrowWidth, InternalSetEndArrowWidth)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetLineConnectorTypeUndoAction, int32_t, m_eType, m_eOldType, u"Set Line Connector Type", GetLineConnectorType, InternalSetLineConnectorType)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetLineConnectionPointUndoAction, double, m_dConnectionPoint, m_dOldConnectionPoint, u"Set Line Connection Point", GetLineConnectionPoint, InternalSetLineConnectionPoint)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetTriangleApexRatioUndoAction, double, m_dApexRatio, m_dOldApexRatio, u"Set Apex", GetApexRatio, InternalSetTriangleApexRatio)
TSR_FLOATING_VALUE_UNDO_ACTION_BODY(DocSetRectangleCornerRadiusRatioUndoAction, double, m_dRadiusRatio, m_dOldRadiusRatio, u"Set Corner Radius", GetCornerRadiusRatio, InternalSetRectangleCornerRadiusRatio)
// clang-format on
#undef TSR_FLOATING_VALUE_UNDO_ACTION_BODY

// Apply(item, value) sets the flag: through the wrapper, or for the flips through the item's own
// setter (the undo manager is off while undoing, so it records nothing).
#define TSR_FLOATING_FLAG_UNDO_ACTION_BODY(Class, Field, Title, Apply)        \
    Class::Class(Document1* document, FloatingItem* item, bool value)         \
        : DocFloatingItemUndoAction(document, item, Title), Field(value) {}   \
    bool Class::DoApplyUndo(DocUndoCookie*) {                                 \
        if (FloatingItem* item = m_pFloatingItem_.get()) Apply(item, !Field); \
        RestorePackageMarkup();                                               \
        return true;                                                          \
    }                                                                         \
    bool Class::DoApplyRedo(DocUndoCookie*) {                                 \
        if (FloatingItem* item = m_pFloatingItem_.get()) Apply(item, Field);  \
        return true;                                                          \
    }

namespace {
void applyFloatingBorder(FloatingItem* item, bool on) { item->GetGraphicWrapper()->InternalSetBorder(on); }
void applyFloatingFlipX(FloatingItem* item, bool flip) { item->SetFlipX(flip); }
void applyFloatingFlipY(FloatingItem* item, bool flip) { item->SetFlipY(flip); }
void applyFloatingRoundedCorners(FloatingItem* item, bool rounded) {
    item->GetGraphicWrapper()->InternalSetRectangleRoundedCorners(rounded);
}
void applyFloatingTextBox(FloatingItem* item, bool textBox) {
    item->GetGraphicWrapper()->InternalSetRectangleTextBox(textBox);
}
}  // namespace

TSR_FLOATING_FLAG_UNDO_ACTION_BODY(DocSetBorderUndoAction, m_bBorder, u"Set Border", applyFloatingBorder)
TSR_FLOATING_FLAG_UNDO_ACTION_BODY(DocSetFlipXUndoAction, m_bFlipX, u"Set Flip X", applyFloatingFlipX)
TSR_FLOATING_FLAG_UNDO_ACTION_BODY(DocSetFlipYUndoAction, m_bFlipY, u"Set Flip Y", applyFloatingFlipY)
TSR_FLOATING_FLAG_UNDO_ACTION_BODY(DocSetRectangleRoundedCornersUndoAction, m_bRoundedCorners, u"Set Rounded Corners",
                                   applyFloatingRoundedCorners)
TSR_FLOATING_FLAG_UNDO_ACTION_BODY(DocSetRectangleTextBoxUndoAction, m_bTextBox, u"Set Text Box", applyFloatingTextBox)
#undef TSR_FLOATING_FLAG_UNDO_ACTION_BODY

namespace {
// The shape's text object, made when the shape has none; none for another kind of object.
Ref<TessaryDocumentObject> floatingItemShapeText(FloatingItem* item) {
    auto* shape = item ? cast<TessaryGraphicObjectBase>(item->GetGraphic()) : nullptr;
    return shape ? shape->GetEmbeddedText(true) : nullptr;
}
}  // namespace

DocSetShapeTextUndoAction::DocSetShapeTextUndoAction(Document1* document, FloatingItem* item, Document1* text)
    : DocFloatingItemUndoAction(document, item, u"Set Shape Text"), m_pTextDocument(text) {}

DocSetShapeTextUndoAction::~DocSetShapeTextUndoAction() = default;

void DocSetShapeTextUndoAction::Setup() {
    if (Ref<TessaryDocumentObject> body = floatingItemShapeText(m_pFloatingItem_.get()))
        m_pOldTextDocument = body->GetDocument();
}

bool DocSetShapeTextUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    if (!m_pFloatingItem_) return true;
    m_pFloatingItem_->GetGraphicWrapper()->InternalSetShapeText(m_pOldTextDocument.get());
    if (cookie) cookie->m_pFloatingItem = m_pFloatingItem_;
    return true;
}

bool DocSetShapeTextUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    if (!m_pFloatingItem_) return true;
    m_pFloatingItem_->GetGraphicWrapper()->InternalSetShapeText(m_pTextDocument.get());
    if (cookie) cookie->m_pFloatingItem = m_pFloatingItem_;
    return true;
}

DocSetShapeTextAlignmentUndoAction::DocSetShapeTextAlignmentUndoAction(Document1* document, FloatingItem* item,
                                                                       int32_t alignment)
    : DocFloatingItemUndoAction(document, item, u"Set Shape Text Alignment"), m_etat(alignment) {}

void DocSetShapeTextAlignmentUndoAction::Setup() {
    if (Ref<TessaryDocumentObject> body = floatingItemShapeText(m_pFloatingItem_.get()))
        m_originalEtat = body->GetTextAlignment();
    KeepPackageMarkup();
}

bool DocSetShapeTextAlignmentUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetEmbeddedTextAlignment(m_originalEtat);
    RestorePackageMarkup();
    return true;
}

bool DocSetShapeTextAlignmentUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetEmbeddedTextAlignment(m_etat);
    return true;
}

}  // namespace tsr
