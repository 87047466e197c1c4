#pragma once
// What a page lists besides its columns, so that drawing, hit testing and the removal of what did
// not fit find it again: page and column breaks, floating objects, inline images and notes. Each
// record holds its model object with a counted reference; the page that lists a record owns it.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/CTFramesetter.h"

namespace tsr {

class ColumnBreak;
class CoreTextPageInfo;
class DocumentInfo;
class FloatingItem;
class FootEndNote;
class InlineItem;
class ObjectAnchor;
class PageBreak;
class Tsr_Field;
class Paragraph1;

// A check-box form field on the page: the box its result's placeholder stands for, a square as
// high as its face's line (side, in points), from its descent under the baseline up. The face's
// ascent is all it takes of the line's height, as the face's text would.
class CheckBoxInfo : public Object {
public:
    CheckBoxInfo();
    ~CheckBoxInfo() override;
    Tsr_Field* field() const { return _field.get(); }
    void setField(Tsr_Field* field);

    double ascent = 0, descent = 0, side = 0;

private:
    Ref<Tsr_Field> _field;
};

class PageBreakInfo : public Object {
public:
    PageBreakInfo();
    ~PageBreakInfo() override;
    PageBreak* pageBreak() const { return _pageBreak.get(); }
    void setPageBreak(PageBreak* pageBreak);
    CoreTextPageInfo* pageInfo() const { return _pageInfo; }
    void setPageInfo(CoreTextPageInfo* page) { _pageInfo = page; }

private:
    Ref<PageBreak> _pageBreak;
    CoreTextPageInfo* _pageInfo = nullptr;
};

class ColumnBreakInfo : public Object {
public:
    ColumnBreakInfo();
    ~ColumnBreakInfo() override;
    ColumnBreak* columnBreak() const { return _columnBreak.get(); }
    void setColumnBreak(ColumnBreak* columnBreak);

private:
    Ref<ColumnBreak> _columnBreak;
};

// A floating picture or shape on the page. Its rectangle comes from the item's stored extent
// (inches), measured from the page (position mode 1) or from the text frame its anchor is laid out
// in (modes 0 and 2, from ptContainerOffset).
class FloatingItemInfo : public Object {
public:
    FloatingItemInfo();
    ~FloatingItemInfo() override;
    FloatingItem* floatingItem() const { return _floatingItem.get(); }
    void setFloatingItem(FloatingItem* item);
    ObjectAnchor* anchor() const { return _anchor.get(); }
    void setAnchor(ObjectAnchor* anchor);
    DocumentInfo* documentInfo() const { return _documentInfo; }
    void setDocumentInfo(DocumentInfo* info) { _documentInfo = info; }
    Point ptContainerOffset() const { return _ptContainerOffset; }
    void setPtContainerOffset(Point offset) {
        if (!_placeHeld) _ptContainerOffset = offset;
    }
    // Held, the record keeps the container offset it has when its anchor is laid out again.
    bool placeHeld() const { return _placeHeld; }
    void holdPlace() { _placeHeld = true; }

    // Points on the page. Computed in double from edges held to +-1,000 inches, so that no stored
    // extent gives an infinite or wrapped rectangle; keepOnPage holds its bottom on the page.
    Rect GetRect(CoreTextPageInfo* page, bool keepOnPage) const;
    // Writes a rectangle the user dragged back into the model, relative to the paragraph frame
    // that holds the anchor's new place. When the model refuses the anchor offset the record
    // keeps its item and anchor.
    void SetRect(const Rect& rect, uint32_t anchorGlyphOffset, CoreTextPageInfo* page, bool keepOnPage);

private:
    Ref<FloatingItem> _floatingItem;
    Ref<ObjectAnchor> _anchor;
    DocumentInfo* _documentInfo = nullptr;
    Point _ptContainerOffset;
    bool _placeHeld = false;
};

class InlineImageInfo : public Object {
public:
    InlineImageInfo();
    ~InlineImageInfo() override;
    InlineItem* image() const { return _image.get(); }
    void setImage(InlineItem* image);
    // The document view's rendering of the item, made once.
    graphics::Image* cachedImage() const { return _cachedImage.get(); }
    void setCachedImage(Ref<graphics::Image> image) { _cachedImage = std::move(image); }
    CoreTextPageInfo* pageInfo() const { return _pageInfo; }
    void setPageInfo(CoreTextPageInfo* page) { _pageInfo = page; }

private:
    Ref<InlineItem> _image;
    Ref<graphics::Image> _cachedImage;
    CoreTextPageInfo* _pageInfo = nullptr;
};

// A footnote or an endnote on the page, with its laid-out text.
class FootnoteInfo : public Object {
public:
    FootnoteInfo();
    ~FootnoteInfo() override;
    FootEndNote* footnote() const { return _footnote.get(); }
    void setFootnote(FootEndNote* note);
    CTFrame* frame() const { return _frame.get(); }
    void setFrame(Ref<CTFrame> frame) { _frame = std::move(frame); }
    void SetDrawRect(const Rect& rect) { m_drawRect = rect; }
    Rect GetDrawRect() const { return m_drawRect; }
    void SetInlineFontSize(float size) { m_fInlineFontSize = size; }
    // The size of the note's reference number: 0.6 of the text around it.
    float GetInlineFontSize() const { return float(double(m_fInlineFontSize) * 0.6); }
    bool IsEndnote() const;
    // The note's text paragraph, none when it has none (nothing is made).
    Paragraph1* GetParagraph() const;
    // That paragraph's text without hidden text.
    Ref<String> GetText() const;

    Rect m_drawRect;
    float m_fInlineFontSize = 0;

private:
    Ref<FootEndNote> _footnote;
    Ref<CTFrame> _frame;
};

}  // namespace tsr
