/*
 * Each record here sets one property of a floating item, such as its rotation, fill, border,
 * arrowheads or shape text, back to its old value or forward to its new one. The constructor takes
 * the new value; where a Setup is defined, it reads the old one from the item and so must run
 * before the change. Undo and redo write through the item's graphic wrapper, except for the flips,
 * which use the item's own setters. Most undos end by restoring the package markup kept before the
 * change. The on/off records work differently: undo writes the opposite of the recorded flag.
 */
#include "engine/richtext/undo/DocFloatingItemPropertyUndoActions.h"

#include "engine/drawing/objects/GraphicWrapper.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/FloatingItem.h"

namespace tsr {

// Holds the new angle only; the old one is unknown until Setup has run, so undo depends on Setup.
DocSetRotationUndoAction::DocSetRotationUndoAction(Document1* document, FloatingItem* item, double value)
    : DocFloatingItemUndoAction(document, item, u"Set Rotation"), m_rotation(value) {}
// Turning an item from 30 to 45 gives m_oldRotation 30 here and m_rotation 45 from the
// constructor. Run after the change, it would read 45 and undo would change nothing.
void DocSetRotationUndoAction::Setup() {
    if (m_pFloatingItem_) m_oldRotation = m_pFloatingItem_->GetRotation();
    // The markup is kept together with the old value, so both describe the item at the same
    // moment.
    KeepPackageMarkup();
}
// With 30 kept and 45 recorded, this writes 30. If the item was turned on to 90 by a second
// record, that one is undone first and gives 45, then this one gives 30.
bool DocSetRotationUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetRotation(m_oldRotation);
    // Comes after the setter, so the kept markup is what stands at the end, whatever the setter
    // did to it.
    RestorePackageMarkup();
    return true;
}
// Writes the constructor's value and does not read the old one again: redo starts from the state
// undo left, so the value Setup kept still holds for the next undo.
bool DocSetRotationUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetRotation(m_rotation);
    return true;
}

// The type is passed on as a plain int32_t with no range check, so a caller must give a value the
// wrapper accepts.
DocSetFillTypeUndoAction::DocSetFillTypeUndoAction(Document1* document, FloatingItem* item, int32_t value)
    : DocFloatingItemUndoAction(document, item, u"Set Fill Type"), m_fillType(value) {}
// Only the type is read here, not the colour; a change that touches both needs a record for each.
void DocSetFillTypeUndoAction::Setup() {
    if (m_pFloatingItem_) m_oldFillType = m_pFloatingItem_->GetFillType();
    KeepPackageMarkup();
}
// A missing item skips the setter, yet the markup call still runs and the step still counts as
// done.
bool DocSetFillTypeUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetFillType(m_oldFillType);
    RestorePackageMarkup();
    return true;
}
// Restores no markup: what was kept in Setup belongs to the old fill type, and putting it back
// here would contradict the new one.
bool DocSetFillTypeUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetFillType(m_fillType);
    return true;
}

// The colour travels as one uint32_t and is written back bit for bit, with no conversion on the
// way in or out.
DocSetFillColorUndoAction::DocSetFillColorUndoAction(Document1* document, FloatingItem* item, uint32_t value)
    : DocFloatingItemUndoAction(document, item, u"Set Fill Color"), m_color(value) {}
// Without an item the old colour keeps its initial value; undo makes the same check and does not
// write it while the item is missing.
void DocSetFillColorUndoAction::Setup() {
    if (m_pFloatingItem_) m_oldColor = m_pFloatingItem_->GetFillColor_();
    KeepPackageMarkup();
}
// Puts back the colour alone; a fill type changed along with it returns through its own record.
bool DocSetFillColorUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetFillColor(m_oldColor);
    RestorePackageMarkup();
    return true;
}
bool DocSetFillColorUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetFillColor(m_color);
    return true;
}

// Uses the same field names as the fill colour record but is tied to the border's getter and
// setter, so the two are not interchangeable.
DocSetBorderColorUndoAction::DocSetBorderColorUndoAction(Document1* document, FloatingItem* item, uint32_t value)
    : DocFloatingItemUndoAction(document, item, u"Set Border Color"), m_color(value) {}
void DocSetBorderColorUndoAction::Setup() {
    if (m_pFloatingItem_) m_oldColor = m_pFloatingItem_->GetBorderColor_();
    KeepPackageMarkup();
}
// Leaves the border's width, style and on/off flag alone, as each has a record of its own.
bool DocSetBorderColorUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetBorderColor(m_oldColor);
    RestorePackageMarkup();
    return true;
}
bool DocSetBorderColorUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetBorderColor(m_color);
    return true;
}

// The width is a double and is stored and replayed without rounding, so repeated undo and redo do
// not make it drift.
DocSetBorderWidthUndoAction::DocSetBorderWidthUndoAction(Document1* document, FloatingItem* item, double value)
    : DocFloatingItemUndoAction(document, item, u"Set Border Width"), m_width(value) {}
void DocSetBorderWidthUndoAction::Setup() {
    if (m_pFloatingItem_) m_oldWidth = m_pFloatingItem_->GetBorderWidth();
    KeepPackageMarkup();
}
// A border widened from 1.5 to 3 goes back to exactly 1.5, the number Setup read.
bool DocSetBorderWidthUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetBorderWidth(m_oldWidth);
    RestorePackageMarkup();
    return true;
}
bool DocSetBorderWidthUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetBorderWidth(m_width);
    return true;
}

// Takes the style as a bare integer, like the fill type; the title passed on here is what tells
// this record from the others with an int32_t value.
DocSetBorderStyleUndoAction::DocSetBorderStyleUndoAction(Document1* document, FloatingItem* item, int32_t value)
    : DocFloatingItemUndoAction(document, item, u"Set Border Style"), m_style(value) {}
void DocSetBorderStyleUndoAction::Setup() {
    if (m_pFloatingItem_) m_oldStyle = m_pFloatingItem_->GetBorderStyle();
    KeepPackageMarkup();
}
// Writes the style read in Setup and not a default, so an item that had an unusual style gets that
// one back.
bool DocSetBorderStyleUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetBorderStyle(m_oldStyle);
    RestorePackageMarkup();
    return true;
}
bool DocSetBorderStyleUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetBorderStyle(m_style);
    return true;
}

// Concerns the border's opacity alone; the opacity of the item as a whole is handled by
// DocSetOpacityUndoAction through another getter and setter.
DocSetBorderOpacityUndoAction::DocSetBorderOpacityUndoAction(Document1* document, FloatingItem* item, double value)
    : DocFloatingItemUndoAction(document, item, u"Set Border Opacity"), m_dOpacity(value) {}
void DocSetBorderOpacityUndoAction::Setup() {
    if (m_pFloatingItem_) m_dOldOpacity = m_pFloatingItem_->GetBorderOpacity();
    KeepPackageMarkup();
}
// Must keep to the border setter: m_dOldOpacity has the same name and type in the whole-item
// record, so a mix-up would compile unnoticed.
bool DocSetBorderOpacityUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetBorderOpacity(m_dOldOpacity);
    RestorePackageMarkup();
    return true;
}
bool DocSetBorderOpacityUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetBorderOpacity(m_dOpacity);
    return true;
}

// For an item faded from 1.0 to 0.4, m_dOpacity is 0.4 and Setup keeps 1.0. The border's opacity
// is not read, so it is not part of what this record restores.
DocSetOpacityUndoAction::DocSetOpacityUndoAction(Document1* document, FloatingItem* item, double value)
    : DocFloatingItemUndoAction(document, item, u"Set Opacity"), m_dOpacity(value) {}
void DocSetOpacityUndoAction::Setup() {
    if (m_pFloatingItem_) m_dOldOpacity = m_pFloatingItem_->GetOpacity();
    KeepPackageMarkup();
}
bool DocSetOpacityUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetOpacity(m_dOldOpacity);
    RestorePackageMarkup();
    return true;
}
bool DocSetOpacityUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetOpacity(m_dOpacity);
    return true;
}

// The first of six arrow records: style, length and width for the start of a line, then the same
// for its end. Each holds one value, so changing all three at one end takes three records.
DocSetStartArrowheadStyleUndoAction::DocSetStartArrowheadStyleUndoAction(Document1* document, FloatingItem* item,
                                                                         int32_t value)
    : DocFloatingItemUndoAction(document, item, u"Set Start Arrowhead Style"), m_style(value) {}
void DocSetStartArrowheadStyleUndoAction::Setup() {
    if (m_pFloatingItem_) m_oldStyle = m_pFloatingItem_->GetStartArrowheadStyle();
    KeepPackageMarkup();
}
// Start and end differ only in the getter and setter called, so Setup, undo and redo must all name
// the same end of the line.
bool DocSetStartArrowheadStyleUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetStartArrowheadStyle(m_oldStyle);
    RestorePackageMarkup();
    return true;
}
bool DocSetStartArrowheadStyleUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetStartArrowheadStyle(m_style);
    return true;
}

// The length is kept apart from the arrowhead style, so undoing a style change leaves a length set
// earlier as it is.
DocSetStartArrowLengthUndoAction::DocSetStartArrowLengthUndoAction(Document1* document, FloatingItem* item,
                                                                   double value)
    : DocFloatingItemUndoAction(document, item, u"Set Start Arrow Length"), m_length(value) {}
void DocSetStartArrowLengthUndoAction::Setup() {
    if (m_pFloatingItem_) m_oldLength = m_pFloatingItem_->GetStartArrowLength();
    KeepPackageMarkup();
}
// Writes the length back even if the line has no arrowhead at the time; no check is made on the
// style.
bool DocSetStartArrowLengthUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetStartArrowLength(m_oldLength);
    RestorePackageMarkup();
    return true;
}
bool DocSetStartArrowLengthUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetStartArrowLength(m_length);
    return true;
}

// m_width here is the arrow's width, not the border's, although the field has the same name as in
// the border width record.
DocSetStartArrowWidthUndoAction::DocSetStartArrowWidthUndoAction(Document1* document, FloatingItem* item, double value)
    : DocFloatingItemUndoAction(document, item, u"Set Start Arrow Width"), m_width(value) {}
void DocSetStartArrowWidthUndoAction::Setup() {
    if (m_pFloatingItem_) m_oldWidth = m_pFloatingItem_->GetStartArrowWidth();
    KeepPackageMarkup();
}
bool DocSetStartArrowWidthUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetStartArrowWidth(m_oldWidth);
    RestorePackageMarkup();
    return true;
}
bool DocSetStartArrowWidthUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetStartArrowWidth(m_width);
    return true;
}

// Mirrors the start arrowhead record for the other end of the line; a fix or addition made to one
// is likely to be needed in the other.
DocSetEndArrowheadStyleUndoAction::DocSetEndArrowheadStyleUndoAction(Document1* document, FloatingItem* item,
                                                                     int32_t value)
    : DocFloatingItemUndoAction(document, item, u"Set End Arrowhead Style"), m_style(value) {}
void DocSetEndArrowheadStyleUndoAction::Setup() {
    if (m_pFloatingItem_) m_oldStyle = m_pFloatingItem_->GetEndArrowheadStyle();
    KeepPackageMarkup();
}
// Changes the end arrowhead only, so a line with both ends styled keeps its start as it is.
bool DocSetEndArrowheadStyleUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetEndArrowheadStyle(m_oldStyle);
    RestorePackageMarkup();
    return true;
}
bool DocSetEndArrowheadStyleUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetEndArrowheadStyle(m_style);
    return true;
}

// If the end arrow's length goes from 2 to 5, Setup keeps 2, redo writes 5 and the start arrow's
// length is never read.
DocSetEndArrowLengthUndoAction::DocSetEndArrowLengthUndoAction(Document1* document, FloatingItem* item, double value)
    : DocFloatingItemUndoAction(document, item, u"Set End Arrow Length"), m_length(value) {}
void DocSetEndArrowLengthUndoAction::Setup() {
    if (m_pFloatingItem_) m_oldLength = m_pFloatingItem_->GetEndArrowLength();
    KeepPackageMarkup();
}
bool DocSetEndArrowLengthUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetEndArrowLength(m_oldLength);
    RestorePackageMarkup();
    return true;
}
bool DocSetEndArrowLengthUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetEndArrowLength(m_length);
    return true;
}

// The last of the arrow records. Its old value comes from GetEndArrowWidth and must go back
// through the matching end setter.
DocSetEndArrowWidthUndoAction::DocSetEndArrowWidthUndoAction(Document1* document, FloatingItem* item, double value)
    : DocFloatingItemUndoAction(document, item, u"Set End Arrow Width"), m_width(value) {}
void DocSetEndArrowWidthUndoAction::Setup() {
    if (m_pFloatingItem_) m_oldWidth = m_pFloatingItem_->GetEndArrowWidth();
    KeepPackageMarkup();
}
bool DocSetEndArrowWidthUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetEndArrowWidth(m_oldWidth);
    RestorePackageMarkup();
    return true;
}
bool DocSetEndArrowWidthUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetEndArrowWidth(m_width);
    return true;
}

// The connector type is an integer replayed as given. The connection point has its own record, so
// switching the type and back does not by itself restore a point that was changed too.
DocSetLineConnectorTypeUndoAction::DocSetLineConnectorTypeUndoAction(Document1* document, FloatingItem* item,
                                                                     int32_t value)
    : DocFloatingItemUndoAction(document, item, u"Set Line Connector Type"), m_eType(value) {}
void DocSetLineConnectorTypeUndoAction::Setup() {
    if (m_pFloatingItem_) m_eOldType = m_pFloatingItem_->GetLineConnectorType();
    KeepPackageMarkup();
}
// Restores the type before the markup, the same order as in the other records, so the kept markup
// has the last word.
bool DocSetLineConnectorTypeUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetLineConnectorType(m_eOldType);
    RestorePackageMarkup();
    return true;
}
bool DocSetLineConnectorTypeUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetLineConnectorType(m_eType);
    return true;
}

// The point is a single double and not a pair of coordinates, so one old and one new number are
// enough to go both ways.
DocSetLineConnectionPointUndoAction::DocSetLineConnectionPointUndoAction(Document1* document, FloatingItem* item,
                                                                         double value)
    : DocFloatingItemUndoAction(document, item, u"Set Line Connection Point"), m_dConnectionPoint(value) {}
void DocSetLineConnectionPointUndoAction::Setup() {
    if (m_pFloatingItem_) m_dOldConnectionPoint = m_pFloatingItem_->GetLineConnectionPoint();
    KeepPackageMarkup();
}
// No check is made that the item is a line; the record relies on having been made for an item that
// has such a point.
bool DocSetLineConnectionPointUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetLineConnectionPoint(m_dOldConnectionPoint);
    RestorePackageMarkup();
    return true;
}
bool DocSetLineConnectionPointUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetLineConnectionPoint(m_dConnectionPoint);
    return true;
}

// Holds a ratio and not a length, so nothing has to be recomputed here if the item's size differs
// when the step is applied.
DocSetTriangleApexRatioUndoAction::DocSetTriangleApexRatioUndoAction(Document1* document, FloatingItem* item,
                                                                     double value)
    : DocFloatingItemUndoAction(document, item, u"Set Apex"), m_dApexRatio(value) {}
// The getter is named without the triangle and the setter with it, but both deal with the same
// ratio.
void DocSetTriangleApexRatioUndoAction::Setup() {
    if (m_pFloatingItem_) m_dOldApexRatio = m_pFloatingItem_->GetApexRatio();
    KeepPackageMarkup();
}
bool DocSetTriangleApexRatioUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetTriangleApexRatio(m_dOldApexRatio);
    RestorePackageMarkup();
    return true;
}
bool DocSetTriangleApexRatioUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetTriangleApexRatio(m_dApexRatio);
    return true;
}

// The title speaks of a radius, but the value is the ratio of it, and must be passed as such.
DocSetRectangleCornerRadiusRatioUndoAction::DocSetRectangleCornerRadiusRatioUndoAction(Document1* document,
                                                                                       FloatingItem* item, double value)
    : DocFloatingItemUndoAction(document, item, u"Set Corner Radius"), m_dRadiusRatio(value) {}
void DocSetRectangleCornerRadiusRatioUndoAction::Setup() {
    if (m_pFloatingItem_) m_dOldRadiusRatio = m_pFloatingItem_->GetCornerRadiusRatio();
    KeepPackageMarkup();
}
// Restores the ratio only. Whether the corners are rounded at all is a flag with a record of its
// own, further down.
bool DocSetRectangleCornerRadiusRatioUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_)
        m_pFloatingItem_->GetGraphicWrapper()->InternalSetRectangleCornerRadiusRatio(m_dOldRadiusRatio);
    RestorePackageMarkup();
    return true;
}
bool DocSetRectangleCornerRadiusRatioUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetRectangleCornerRadiusRatio(m_dRadiusRatio);
    return true;
}


// Apply(item, value) sets the flag: through the wrapper, or for the flips through the item's own
// setter (the undo manager is off while undoing, so it records nothing).

namespace {
// These helpers use the item without a null check, so callers test it first. Undo and redo share
// one helper per flag and differ only in the value passed.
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

// Stores the flag the change sets; the old state is taken to be its opposite, so a record is right
// only for a change that really flips the border.
DocSetBorderUndoAction::DocSetBorderUndoAction(Document1* document, FloatingItem* item, bool value)
    : DocFloatingItemUndoAction(document, item, u"Set Border"), m_bBorder(value) {}
// Turning the border on records true, so undo writes false. Made for a border that was already on,
// the record would switch it off.
bool DocSetBorderUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (FloatingItem* item = m_pFloatingItem_.get()) applyFloatingBorder(item, !m_bBorder);
    RestorePackageMarkup();
    return true;
}

// Writes the flag as recorded, so applying it twice gives the same result as once; it does not
// toggle the current state.
bool DocSetBorderUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (FloatingItem* item = m_pFloatingItem_.get()) applyFloatingBorder(item, m_bBorder);
    return true;
}

// Records the flip wanted, not a request to toggle: an item that is being unflipped is recorded as
// false.
DocSetFlipXUndoAction::DocSetFlipXUndoAction(Document1* document, FloatingItem* item, bool value)
    : DocFloatingItemUndoAction(document, item, u"Set Flip X"), m_bFlipX(value) {}
// Going through the item's own setter is fine only while recording is off; otherwise the undo
// would itself add a record.
bool DocSetFlipXUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (FloatingItem* item = m_pFloatingItem_.get()) applyFloatingFlipX(item, !m_bFlipX);
    RestorePackageMarkup();
    return true;
}

bool DocSetFlipXUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (FloatingItem* item = m_pFloatingItem_.get()) applyFloatingFlipX(item, m_bFlipX);
    return true;
}

DocSetFlipYUndoAction::DocSetFlipYUndoAction(Document1* document, FloatingItem* item, bool value)
    : DocFloatingItemUndoAction(document, item, u"Set Flip Y"), m_bFlipY(value) {}
// Works on the vertical flag alone, so an item flipped both ways and undone once here stays
// flipped in X.
bool DocSetFlipYUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (FloatingItem* item = m_pFloatingItem_.get()) applyFloatingFlipY(item, !m_bFlipY);
    RestorePackageMarkup();
    return true;
}

bool DocSetFlipYUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (FloatingItem* item = m_pFloatingItem_.get()) applyFloatingFlipY(item, m_bFlipY);
    return true;
}

// Covers the on/off flag; the size of the rounding is kept by the corner radius ratio record.
DocSetRectangleRoundedCornersUndoAction::DocSetRectangleRoundedCornersUndoAction(Document1* document,
                                                                                 FloatingItem* item, bool value)
    : DocFloatingItemUndoAction(document, item, u"Set Rounded Corners"), m_bRoundedCorners(value) {}
// Squaring off a rounded rectangle records false, so undo writes true; the ratio is not written
// here.
bool DocSetRectangleRoundedCornersUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (FloatingItem* item = m_pFloatingItem_.get()) applyFloatingRoundedCorners(item, !m_bRoundedCorners);
    RestorePackageMarkup();
    return true;
}

bool DocSetRectangleRoundedCornersUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (FloatingItem* item = m_pFloatingItem_.get()) applyFloatingRoundedCorners(item, m_bRoundedCorners);
    return true;
}

// Says whether a rectangle counts as a text box. The text itself is not held here but in the shape
// text record.
DocSetRectangleTextBoxUndoAction::DocSetRectangleTextBoxUndoAction(Document1* document, FloatingItem* item, bool value)
    : DocFloatingItemUndoAction(document, item, u"Set Text Box"), m_bTextBox(value) {}
// Flips the flag back and then restores the markup, and does not touch the shape's text.
bool DocSetRectangleTextBoxUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (FloatingItem* item = m_pFloatingItem_.get()) applyFloatingTextBox(item, !m_bTextBox);
    RestorePackageMarkup();
    return true;
}

bool DocSetRectangleTextBoxUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (FloatingItem* item = m_pFloatingItem_.get()) applyFloatingTextBox(item, m_bTextBox);
    return true;
}

namespace {
// The shape's text object, made when the shape has none; none for another kind of object.
Ref<TessaryDocumentObject> floatingItemShapeText(FloatingItem* item) {
    // The cast gives null for other graphics as well as for an item without one, so callers must
    // test the result. Passing true means that a mere look-up can add an empty text object to the
    // shape.
    auto* shape = item ? cast<TessaryGraphicObjectBase>(item->GetGraphic()) : nullptr;
    return shape ? shape->GetEmbeddedText(true) : nullptr;
}
}  // namespace

// The new text is a whole document and not a string, so its formatting can go with it on redo.
DocSetShapeTextUndoAction::DocSetShapeTextUndoAction(Document1* document, FloatingItem* item, Document1* text)
    : DocFloatingItemUndoAction(document, item, u"Set Shape Text"), m_pTextDocument(text) {}

DocSetShapeTextUndoAction::~DocSetShapeTextUndoAction() = default;

// Takes the shape's text document before it is replaced. No package markup is kept, and undo
// accordingly restores none. For an item that is not such a shape the old document is left unset.
void DocSetShapeTextUndoAction::Setup() {
    if (Ref<TessaryDocumentObject> body = floatingItemShapeText(m_pFloatingItem_.get()))
        m_pOldTextDocument = body->GetDocument();
}

bool DocSetShapeTextUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    // Returning early leaves the cookie untouched, so the caller is not told of an item that is no
    // longer there.
    if (!m_pFloatingItem_) return true;
    m_pFloatingItem_->GetGraphicWrapper()->InternalSetShapeText(m_pOldTextDocument.get());
    // Names the item in the cookie so that whoever runs the undo knows which one was changed; the
    // property records above ignore the cookie.
    if (cookie) cookie->m_pFloatingItem = m_pFloatingItem_;
    return true;
}

// Sets the document given to the constructor, the same object each time, so edits made to it in
// between would show up in the redo.
bool DocSetShapeTextUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    if (!m_pFloatingItem_) return true;
    m_pFloatingItem_->GetGraphicWrapper()->InternalSetShapeText(m_pTextDocument.get());
    if (cookie) cookie->m_pFloatingItem = m_pFloatingItem_;
    return true;
}

// m_etat is the new alignment and m_originalEtat the old one, both replayed as plain integers.
DocSetShapeTextAlignmentUndoAction::DocSetShapeTextAlignmentUndoAction(Document1* document, FloatingItem* item,
                                                                       int32_t alignment)
    : DocFloatingItemUndoAction(document, item, u"Set Shape Text Alignment"), m_etat(alignment) {}

// The old alignment is read from the shape's text object, while undo and redo write it through the
// wrapper. If there is no text object, m_originalEtat keeps its initial value.
void DocSetShapeTextAlignmentUndoAction::Setup() {
    if (Ref<TessaryDocumentObject> body = floatingItemShapeText(m_pFloatingItem_.get()))
        m_originalEtat = body->GetTextAlignment();
    // Runs after the look-up, which may have given the shape a text object, so the markup is kept
    // with that object already in place.
    KeepPackageMarkup();
}

// Unlike the text record, this one restores package markup, since its Setup kept some, and does
// not report the item in the cookie.
bool DocSetShapeTextAlignmentUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetEmbeddedTextAlignment(m_originalEtat);
    RestorePackageMarkup();
    return true;
}

// Sets the alignment alone; the shape's text document is left as it is.
bool DocSetShapeTextAlignmentUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->GetGraphicWrapper()->InternalSetEmbeddedTextAlignment(m_etat);
    return true;
}

}  // namespace tsr
