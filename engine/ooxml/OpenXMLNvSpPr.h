#pragma once
// What the non-visual properties of a shape say (its placeholder element, whether it is a text
// box), read once on first use. A second object (the matching shape of a layout or master) may
// stand in for what the shape itself does not say; for the text-box flag it decides whenever it
// states one.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class XMLTag;

class OpenXMLNvSpPr : public Object {
public:
    // The drawing reader makes one for every shape it reads.
    TSR_SMALL_OBJECT_POOLED
    // init (shape element) and init (shape element, overriding object). Neither is owned: the
    // shape's tree and the overriding object must outlive this one.
    explicit OpenXMLNvSpPr(XMLTag* shapeTag, OpenXMLNvSpPr* overriding = nullptr)
        : m_pOverridingOpenXMLNvSpPr(overriding), m_pXMLShapeTag(shapeTag) {}

    // As if made anew for the shape element (none overriding): the reader sets up one object
    // again for shape after shape while nothing else holds it.
    void Reset(XMLTag* shapeTag) {
        m_pOverridingOpenXMLNvSpPr = nullptr;
        m_pXMLShapeTag = shapeTag;
        m_bSetup = false;
        m_pXMLPlaceholderTag_ = nullptr;
        m_b3TxBox = -1;
    }
    // Reads the shape element the first time; later calls do nothing.
    void Setup();
    // The shape's own ph element, else the overriding object's; null when neither has one.
    XMLTag* GetPlaceholderTag();
    // -1 not stated, 0 not a text box, 1 a text box.
    int32_t DoIsTextBox();
    bool IsTextBox() { return DoIsTextBox() == 1; }
    // Whether a shape element stands behind it, its own or the overriding object's: a table
    // cell's text has none.
    bool HasShape() const {
        return m_pXMLShapeTag || (m_pOverridingOpenXMLNvSpPr && m_pOverridingOpenXMLNvSpPr->HasShape());
    }

    OpenXMLNvSpPr* m_pOverridingOpenXMLNvSpPr = nullptr;
    XMLTag* m_pXMLShapeTag = nullptr;
    bool m_bSetup = false;
    XMLTag* m_pXMLPlaceholderTag_ = nullptr;
    int32_t m_b3TxBox = -1;
};

}  // namespace tsr
