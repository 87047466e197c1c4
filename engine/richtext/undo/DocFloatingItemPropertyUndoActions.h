/*
 * Declares one undo record class per drawing property of a floating item, each built on
 * DocFloatingItemUndoAction, so that one property can be reversed without touching the others. A
 * record is constructed with the new value; Setup then has to run while the item still shows its
 * former state, because that is the only moment the old value can be read. After that, undo and
 * redo can alternate without another Setup, since both values stay in the record. Numeric, colour
 * and style properties follow this pattern, as do shape text and its alignment, while the on/off
 * properties do without Setup.
 */
#pragma once
// Undo of the drawing-property edits of a floating item. A value record keeps the new value and,
// from Setup, the item's current one; undo and redo hand the value straight to the item's graphic
// wrapper, without the kind test, comparison or a new record. The flag records keep only the new
// value and apply its negation to undo.
#include <cstdint>

#include "engine/richtext/undo/DocFloatingItemUndoActions.h"

namespace tsr {

// Model for the value records below, which differ mainly in the type of the value they carry. For
// a change from 30 to 45, the constructor takes 45, Setup stores 30, undo applies 30 and redo
// applies 45.
class DocSetRotationUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetRotationUndoAction(Document1* document, FloatingItem* item, double value);
    // Must run before the edit reaches the item. Run afterwards, it would read the new value as
    // the old one, and undo would then change nothing.
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    double m_rotation;
    // Holds 0 until Setup fills it, and 0 is also a possible real value, so it can't serve as a
    // sign that Setup was skipped.
    double m_oldRotation = 0;
};

class DocSetFillTypeUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetFillTypeUndoAction(Document1* document, FloatingItem* item, int32_t value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    // Kept as a plain integer code, which lets this header compile without the definition of the
    // matching enumeration.
    int32_t m_fillType;
    int32_t m_oldFillType = 0;
};

class DocSetFillColorUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetFillColorUndoAction(Document1* document, FloatingItem* item, uint32_t value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    uint32_t m_color;
    // All 32 bits belong to the value, so no bit pattern is left over to mean "not captured yet";
    // the initial 0 counts only once Setup has replaced it.
    uint32_t m_oldColor = 0;
};

// Carries the same field names as the fill colour record but is a type of its own, so fill and
// border colour changes are undone independently, each against its own old value.
class DocSetBorderColorUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetBorderColorUndoAction(Document1* document, FloatingItem* item, uint32_t value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    uint32_t m_color;
    uint32_t m_oldColor = 0;
};

class DocSetBorderWidthUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetBorderWidthUndoAction(Document1* document, FloatingItem* item, double value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    double m_width;
    // A former width of 0 and an uncaptured width look alike here, which makes the Setup call a
    // precondition of undo.
    double m_oldWidth = 0;
};

class DocSetBorderStyleUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetBorderStyleUndoAction(Document1* document, FloatingItem* item, int32_t value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    int32_t m_style;
    int32_t m_oldStyle = 0;
};

// Separate from DocSetOpacityUndoAction although the fields match: an edit that changes both
// opacities needs two records, each with its own Setup.
class DocSetBorderOpacityUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetBorderOpacityUndoAction(Document1* document, FloatingItem* item, double value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    double m_dOpacity;
    double m_dOldOpacity = 0;
};

class DocSetOpacityUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetOpacityUndoAction(Document1* document, FloatingItem* item, double value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    double m_dOpacity;
    double m_dOldOpacity = 0;
};

// Style, length and width of an arrowhead have one record each, and the start and end of the line
// are separate again, giving six classes. Changing only the start length therefore leaves the
// other five values out of the undo step.
class DocSetStartArrowheadStyleUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetStartArrowheadStyleUndoAction(Document1* document, FloatingItem* item, int32_t value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    int32_t m_style;
    int32_t m_oldStyle = 0;
};

class DocSetStartArrowLengthUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetStartArrowLengthUndoAction(Document1* document, FloatingItem* item, double value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    double m_length;
    double m_oldLength = 0;
};

class DocSetStartArrowWidthUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetStartArrowWidthUndoAction(Document1* document, FloatingItem* item, double value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    double m_width;
    double m_oldWidth = 0;
};

// Counterpart of the start arrowhead records for the other end of the line. The fields are named
// alike, so the class alone tells which end a record changes.
class DocSetEndArrowheadStyleUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetEndArrowheadStyleUndoAction(Document1* document, FloatingItem* item, int32_t value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    int32_t m_style;
    int32_t m_oldStyle = 0;
};

class DocSetEndArrowLengthUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetEndArrowLengthUndoAction(Document1* document, FloatingItem* item, double value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    double m_length;
    double m_oldLength = 0;
};

class DocSetEndArrowWidthUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetEndArrowWidthUndoAction(Document1* document, FloatingItem* item, double value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    double m_width;
    double m_oldWidth = 0;
};

class DocSetLineConnectorTypeUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetLineConnectorTypeUndoAction(Document1* document, FloatingItem* item, int32_t value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    int32_t m_eType;
    // Filled by Setup with the type in force before the edit; the 0 given here is just a defined
    // starting value.
    int32_t m_eOldType = 0;
};

class DocSetLineConnectionPointUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetLineConnectionPointUndoAction(Document1* document, FloatingItem* item, double value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    double m_dConnectionPoint;
    // Stored as a double, like the other measured values, so undo gives back the captured number
    // without rounding it to an integer.
    double m_dOldConnectionPoint = 0;
};

class DocSetTriangleApexRatioUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetTriangleApexRatioUndoAction(Document1* document, FloatingItem* item, double value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    double m_dApexRatio;
    double m_dOldApexRatio = 0;
};

class DocSetRectangleCornerRadiusRatioUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetRectangleCornerRadiusRatioUndoAction(Document1* document, FloatingItem* item, double value);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    double m_dRadiusRatio;
    double m_dOldRadiusRatio = 0;
};

// First of the flag records. There is no Setup and no old field, because the former value is taken
// to be the opposite of the new one. That holds only when the edit really flips the flag:
// recording true over false undoes to false correctly, but recording true over true would also
// undo to false. Create such a record only for an actual change.
class DocSetBorderUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetBorderUndoAction(Document1* document, FloatingItem* item, bool value);
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    bool m_bBorder;
};

// Horizontal and vertical flips are recorded apart, so undoing one leaves the other as it is.
class DocSetFlipXUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetFlipXUndoAction(Document1* document, FloatingItem* item, bool value);
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    bool m_bFlipX;
};

class DocSetFlipYUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetFlipYUndoAction(Document1* document, FloatingItem* item, bool value);
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    bool m_bFlipY;
};

class DocSetRectangleRoundedCornersUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetRectangleRoundedCornersUndoAction(Document1* document, FloatingItem* item, bool value);
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    // The new state only; undo derives the former one by negation, so the value must differ from
    // what the item had when the record was made.
    bool m_bRoundedCorners;
};

class DocSetRectangleTextBoxUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetRectangleTextBoxUndoAction(Document1* document, FloatingItem* item, bool value);
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    bool m_bTextBox;
};

// Keeps the shape's text document before the edit (the text object is made when the shape has
// none); undo and redo hand the item to the cookie so that the editor reloads its text view.
class DocSetShapeTextUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetShapeTextUndoAction(Document1* document, FloatingItem* item, Document1* text);
    ~DocSetShapeTextUndoAction() override;
    // Has to run before the new text is put into the shape, as the former text document can be
    // reached only until then.
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    // Both documents are held by counted references, so whichever one the shape isn't using at the
    // moment stays alive for the next undo or redo. They are released when the record is
    // destroyed.
    Ref<Document1> m_pTextDocument;
    Ref<Document1> m_pOldTextDocument;
};

// Follows the value pattern for the alignment of the shape's text; it stores only the alignment
// code and leaves the text documents to the record above.
class DocSetShapeTextAlignmentUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetShapeTextAlignmentUndoAction(Document1* document, FloatingItem* item, int32_t alignment);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    int32_t m_etat;
    // The alignment before the edit, valid once Setup has run; m_etat holds the one that redo
    // applies.
    int32_t m_originalEtat = 0;
};

}  // namespace tsr
