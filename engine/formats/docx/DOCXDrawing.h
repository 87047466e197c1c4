#pragma once
// The drawing of a run: a DrawingML "w:drawing" or a legacy VML "w:pict". It only reads the
// tree; every change to a drawing is made by the package's edit operations.
//
// So far it holds its element, which tells whether the run is a drawing, and finds the
// relationship id of its picture; the kind tests, sizes and shape details are not read yet.
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class DOCXRun;
class XMLTag;

class DOCXDrawing : public Object {
public:
    DOCXDrawing(DOCXRun* run, bool inlineImage);

    // The "r:embed" of the picture's "a:blip" (inline first, else anchor), or none.
    Ref<String> GetBlipEmbedRefId() const;
    // The "v:shapetype" child of the drawing element that the reference ("#" and an id) names,
    // case ignored; none when there is none.
    XMLTag* DoGetShapeTypeXMLTag(const String* reference) const;

    // The run owns the drawing; a caller may keep the drawing longer.
    WeakRef<DOCXRun> m_pDOCXRun;
    // The drawing element in the run; none when the run turned out to hold no drawing.
    XMLTag* m_pXMLDrawingTag_ = nullptr;
    bool m_bInlineImage;
};

}  // namespace tsr
