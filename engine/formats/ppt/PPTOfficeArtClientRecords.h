#pragma once
// The client records of a slide's shapes: what the slide-show format keeps in an OfficeArt shape
// container beside the records every drawing shares. The anchor is the shape's rectangle on the
// slide; the client data holds the shape's slide-show properties as slide-show records; the text
// box holds the shape's text.
//
// These are OfficeArt records, whose recLen is fixed from their measure before anything is
// written: every slide-show child they hold measures exactly what it writes.
#include <cstdint>
#include <vector>

#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class AnimationInfoContainer;
class Document1;
class ObjectRef;
class Paragraph1;
class PPTTraverser;
class StyleTextPropAtom;
class TextClientDataSubContainerOrAtom;
class TextPFRun;
class TextRuler;
class ExObjRefAtom;
class MouseClickInteractiveInfoContainer;
class MouseOverInteractiveInfoContainer;
class PlaceholderAtom;
class PPTRecordBase;
class RecolorInfoAtom;
class RectStruct;
class ShapeClientRoundtripDataSubContainerOrAtom;
class ShapeFlags10Atom;
class ShapeFlagsAtom;
class SmallRectStruct;

// The anchor's rectangle: 8 bytes of 16-bit corners or 16 of 32-bit ones, kept in the kind read.
// A body of another length is kept as its bytes: the shape's next record starts after it.
class OfficeArtClientAnchorData : public Object {
public:
    // Made by the thousand as a deck is read (runs, tab stops, colours, anchors), and freed
    // together: from the small-object pool.
    TSR_SMALL_OBJECT_POOLED
    OfficeArtClientAnchorData();
    ~OfficeArtClientAnchorData() override;
    bool ReadFromStream(BaseBinaryInputStream* stream, uint32_t length);
    uint32_t GetLength() const;
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    bool Match(const OfficeArtClientAnchorData* other) const;
    // The corners widened to 32 bits; false without a rectangle.
    bool GetRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;

    Ref<Object> m_pContainedItem_;  // a RectStruct, a SmallRectStruct or none
    std::vector<uint8_t> m_otherBody;  // the body of another length, when there is no rectangle
};

class PPTOfficeArtClientAnchor : public OfficeArtClientAnchor {
public:
    PPTOfficeArtClientAnchor();
    ~PPTOfficeArtClientAnchor() override;
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase* other) const override;

    Ref<OfficeArtClientAnchorData> clientAnchorData;
};

// The shape's slide-show properties. Children are recognised by type in any order and written
// back in a fixed one: the single children, the round-trip entries, then what was not recognised,
// byte for byte. Of a single child met twice the later is kept.
class PPTOfficeArtClientData : public OfficeArtClientData {
public:
    PPTOfficeArtClientData();
    ~PPTOfficeArtClientData() override;
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    // The single children and the round-trip entries; what was not recognised is not walked.
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    // The single children present here must be in the other record too and match; both round-trip
    // lists match element by element.
    bool Match(const OfficeArtBase* other) const override;
    // The present single children and the round-trip entries, in the order they are written.
    std::vector<PPTRecordBase*> GetChildRecords() const;

    Ref<ShapeFlagsAtom> shapeFlagsAtom;
    Ref<ShapeFlags10Atom> shapeFlags10Atom;
    Ref<ExObjRefAtom> exObjRefAtom;
    Ref<AnimationInfoContainer> animationInfo;
    Ref<MouseClickInteractiveInfoContainer> mouseClickInteractiveInfo;
    Ref<MouseOverInteractiveInfoContainer> mouseOverInteractiveInfo;
    Ref<PlaceholderAtom> placeholderAtom;
    Ref<RecolorInfoAtom> recolorInfoAtom;
    std::vector<Ref<ShapeClientRoundtripDataSubContainerOrAtom>> rgShapeClientRoundtripData;
};

// The shape's text: slide-show text records, each a whole record inside the body. They read with
// a read-write state of the box's own, so that a style atom counts the characters of this box's
// text and never those of an earlier shape. A child of a type the box does not hold fails the box.
class PPTOfficeArtClientTextbox : public OfficeArtClientTextbox {
public:
    PPTOfficeArtClientTextbox();
    ~PPTOfficeArtClientTextbox() override;
    // False after the first child that fails; a child whose header or body would run past the box
    // fails the box rather than take the next shape's records.
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase* other) const override;

    // A new paragraph at the end of the document's first section, formatted from the paragraph
    // run as the traverser finds its values, the margins the run does not give from the shape's
    // ruler (none without one). Space after is always applied, space before only when asked for.
    static Paragraph1* CreateParagraph(int32_t textType, Document1* document, const TextRuler* ruler,
                                       TextPFRun* paragraphRun, PPTTraverser* traverser, bool applySpaceBefore);
    // Sets again the spacings the paragraph run gives in hundredths of a line, with the line of
    // the paragraph's first run, of the size in points.
    static void SetupParagraphSpacing(Paragraph1* paragraph, int32_t textType, TextPFRun* paragraphRun,
                                      PPTTraverser* traverser, double fontSize, bool applySpaceBefore);
    // Ends the paragraph being filled: with clearSpaceAfter its bottom margin becomes 0; both
    // references are emptied.
    static void ResetParagraph(ObjectRef* paragraphRef, ObjectRef* runRef, bool clearSpaceAfter);

    std::vector<Ref<TextClientDataSubContainerOrAtom>> rgChildRec_;
};

}  // namespace tsr
