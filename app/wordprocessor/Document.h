#pragma once
// The root of a light model tree: it holds the default style of text without a style of its own,
// the one registered view through which the tree learns its zoom and measures text, and the
// entry of the tree walk.
#include "app/wordprocessor/DocumentObjectContainer.h"
#include "app/wordprocessor/DocumentView.h"
#include "app/wordprocessor/StyleObject.h"

namespace tsr {

class Document : public DocumentObjectContainer {
public:
    // No view; a default paragraph style of 10 points in the default family, black on no
    // background, nothing else set, mask 0.
    Document();
    ~Document() override;

    // The document does not own the view; a view that goes away reads as none.
    void registerView(DocumentView* view) { m_pDocumentView = view; }
    // Only the registered view unregisters itself.
    void unregisterView(DocumentView* view);
    // The view's zoom; 0.0 while none is registered.
    float GetViewScaleFactor() const override;
    // The view's font for the style; none while no view is registered.
    Ref<text::TextFont> FontFromStyle(const StyleObject* style) const override;

    // Walks the whole tree from the document (depth 0, index 0, count 1). False when the walk
    // stopped early: the children of a node being walked changed, or a handler failed. What the
    // walk changed before stays.
    bool Iterate(DocumentIterator* iterator);

    StyleChange* defaultParagraphStyle() const { return _defaultParagraphStyle.get(); }
    void setDefaultParagraphStyle(Ref<StyleChange> style) { _defaultParagraphStyle = std::move(style); }

private:
    WeakRef<DocumentView> m_pDocumentView;
    Ref<StyleChange> _defaultParagraphStyle;
};

}  // namespace tsr
