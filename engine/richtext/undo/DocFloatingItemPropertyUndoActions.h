#pragma once
// Undo of the drawing-property edits of a floating item. A value record keeps the new value and,
// from Setup, the item's current one; undo and redo hand the value straight to the item's graphic
// wrapper, without the kind test, comparison or a new record. The flag records keep only the new
// value and apply its negation to undo.
#include <cstdint>

#include "engine/richtext/undo/DocFloatingItemUndoActions.h"

namespace tsr {

#define TSR_FLOATING_VALUE_UNDO_ACTION(Class, Type, NewField, OldField) \
    class Class : public DocFloatingItemUndoAction {                    \
    public:                                                             \
        Class(Document1* document, FloatingItem* item, Type value);     \
        void Setup() override;                                          \
        bool DoApplyUndo(DocUndoCookie* cookie) override;               \
        bool DoApplyRedo(DocUndoCookie* cookie) override;               \
        Type NewField;                                                  \
        Type OldField = 0;                                              \
    };

TSR_FLOATING_VALUE_UNDO_ACTION(DocSetRotationUndoAction, double, m_rotation, m_oldRotation)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetFillTypeUndoAction, int32_t, m_fillType, m_oldFillType)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetFillColorUndoAction, uint32_t, m_color, m_oldColor)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetBorderColorUndoAction, uint32_t, m_color, m_oldColor)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetBorderWidthUndoAction, double, m_width, m_oldWidth)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetBorderStyleUndoAction, int32_t, m_style, m_oldStyle)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetBorderOpacityUndoAction, double, m_dOpacity, m_dOldOpacity)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetOpacityUndoAction, double, m_dOpacity, m_dOldOpacity)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetStartArrowheadStyleUndoAction, int32_t, m_style, m_oldStyle)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetStartArrowLengthUndoAction, double, m_length, m_oldLength)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetStartArrowWidthUndoAction, double, m_width, m_oldWidth)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetEndArrowheadStyleUndoAction, int32_t, m_style, m_oldStyle)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetEndArrowLengthUndoAction, double, m_length, m_oldLength)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetEndArrowWidthUndoAction, double, m_width, m_oldWidth)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetLineConnectorTypeUndoAction, int32_t, m_eType, m_eOldType)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetLineConnectionPointUndoAction, double, m_dConnectionPoint, m_dOldConnectionPoint)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetTriangleApexRatioUndoAction, double, m_dApexRatio, m_dOldApexRatio)
TSR_FLOATING_VALUE_UNDO_ACTION(DocSetRectangleCornerRadiusRatioUndoAction, double, m_dRadiusRatio, m_dOldRadiusRatio)
#undef TSR_FLOATING_VALUE_UNDO_ACTION

#define TSR_FLOATING_FLAG_UNDO_ACTION(Class, Field)                 \
    class Class : public DocFloatingItemUndoAction {                \
    public:                                                         \
        Class(Document1* document, FloatingItem* item, bool value); \
        bool DoApplyUndo(DocUndoCookie* cookie) override;           \
        bool DoApplyRedo(DocUndoCookie* cookie) override;           \
        bool Field;                                                 \
    };

TSR_FLOATING_FLAG_UNDO_ACTION(DocSetBorderUndoAction, m_bBorder)
TSR_FLOATING_FLAG_UNDO_ACTION(DocSetFlipXUndoAction, m_bFlipX)
TSR_FLOATING_FLAG_UNDO_ACTION(DocSetFlipYUndoAction, m_bFlipY)
TSR_FLOATING_FLAG_UNDO_ACTION(DocSetRectangleRoundedCornersUndoAction, m_bRoundedCorners)
TSR_FLOATING_FLAG_UNDO_ACTION(DocSetRectangleTextBoxUndoAction, m_bTextBox)
#undef TSR_FLOATING_FLAG_UNDO_ACTION

// Keeps the shape's text document before the edit (the text object is made when the shape has
// none); undo and redo hand the item to the cookie so that the editor reloads its text view.
class DocSetShapeTextUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetShapeTextUndoAction(Document1* document, FloatingItem* item, Document1* text);
    ~DocSetShapeTextUndoAction() override;
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    Ref<Document1> m_pTextDocument;
    Ref<Document1> m_pOldTextDocument;
};

class DocSetShapeTextAlignmentUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetShapeTextAlignmentUndoAction(Document1* document, FloatingItem* item, int32_t alignment);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    int32_t m_etat;
    int32_t m_originalEtat = 0;
};

}  // namespace tsr
