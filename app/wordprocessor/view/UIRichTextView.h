#pragma once
// A box of rich text inside another screen: the document view over an empty document of its own
// with no page margins, wrapped to the view's width at creation, its page views in itself rather
// than in a content view, able to take its height from its text.
#include "app/wordprocessor/view/CoreTextScrollView.h"

namespace tsr {

class Document1;
class String;

class UIRichTextView : public CoreTextScrollView {
public:
    explicit UIRichTextView(const Rect& frame);
    ~UIRichTextView() override;

    void layoutSubviews() override;
    UIView* GetContentWrapperView() const override;
    void AddPageToWrapperView(CoreTextPageView* view) override;
    void recalculateContentSize() override;
    // Where the loupe follows a touch from.
    Point GetLoupeOffset() const;
    // The frame's height becomes the counted pages' with their gaps; origin and width kept.
    void sizeHeightToFit();
    Size GetContentSize() const { return contentSize(); }
    // Typed in at the insertion point; the caret stays hidden.
    void SetText(const String* text);
    Document1* document() const { return m_document.get(); }

private:
    Ref<Document1> m_document;
};

}  // namespace tsr
