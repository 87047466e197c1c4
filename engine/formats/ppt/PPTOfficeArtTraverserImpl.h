#pragma once
// The visitor of a slide's drawing: it makes the drawing object of each shape container in the
// page or group being built, places it from its anchor, ties it to its shape record and its
// placeholder, registers it under its shape id, and builds its text when the shape's text box
// ends. The state it changes (the group stack, the current shape, the id map, the paragraph
// count) is the reader's, its parent; the shape's properties reach the object through the
// parent's property handling between these events.
#include "engine/drawing/officeart/OfficeBinaryRecordHeaderBase.h"

namespace tsr {

class PPTOfficeArtClientAnchor;
class PPTOfficeArtClientTextbox;
class PPTOfficeArtSpContainer;
class PPTTraverser;

class PPTOfficeArtTraverser : public OfficeArtTraverser_ {
public:
    // Starts with the records its parent has open.
    explicit PPTOfficeArtTraverser(OfficeBinaryTraverserBase* parent) {
        m_pParentTraverser = parent;
        if (parent) m_pStack = parent->m_pStack;
    }
};

class PPTOfficeArtTraverserImpl : public PPTOfficeArtTraverser {
public:
    using PPTOfficeArtTraverser::PPTOfficeArtTraverser;
    void RecordStart(Object* record) override;
    void RecordEnd(Object* record) override;

    // A group container's first shape makes the group and opens it; any other shape makes its
    // drawing object in the innermost open group, or on the page, and makes it current.
    void HandlePPTOfficeArtSpContainerStart(PPTOfficeArtSpContainer* container);
    // Places the current shape, its box turned back by a quarter where its rotation stores it so.
    void HandlePPTOfficeArtClientAnchorStart(PPTOfficeArtClientAnchor* anchor);
    // Rebuilds the current shape's text from the box's text atoms, or from the slide list's where
    // the box refers to them.
    void HandlePPTOfficeArtClientTextboxEnd(PPTOfficeArtClientTextbox* textbox);

private:
    PPTTraverser* reader() const;
};

}  // namespace tsr
