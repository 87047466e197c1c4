#pragma once
// The text inside a drawn shape: a rich-text document with its insets, wrapping and vertical
// alignment. Its owner is the shape; its size is the shape's less the insets. A copy always gets a
// document of its own.
#include <cstdint>

#include "engine/drawing/objects/TessaryObjectBase.h"

namespace tsr {

class Document1;

class TessaryDocumentObject : public TessaryObjectBase {
public:
    // Out of line: the document is an incomplete type here.
    explicit TessaryDocumentObject(Object* owner);
    ~TessaryDocumentObject() override;

    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryDocumentObject>(m_pParent); }
    void setContent(TessaryObjectBase* target) const override;
    void setContent_(TessaryObjectBase* target) const override;

    // A pending default text is made here, on the first request.
    Document1* GetDocument() const;
    // The application's name for GetDocument (Classes/TsrAdaptors.cpp).
    Document1* document123() const;
    void SetDocument_(Document1* document);
    // Holds the default text of a new shape (one centred paragraph with one empty 22-point run)
    // without making it yet: most shapes read from a file never have their text asked for, and the
    // document is by far the largest part of a shape. Any document installed before it is asked
    // for replaces it.
    void SetDefaultDocumentPending_();
    // Tells the shape's write-back interface first (with the text's root owner), then stores and
    // marks the shape changed.
    void SetDocument(Document1* document);

    int32_t GetTextAlignment() const { return m_etat; }
    void SetTextAlignment_(int32_t alignment) { m_etat = alignment; }
    void SetTextAlignment(int32_t alignment);

    // The insets and the wrap flag are only stored: nothing is written back or marked changed.
    double GetTopInset() const { return m_luTopInset; }
    double GetBottomInset() const { return m_luBottomInset; }
    double GetLeftInset() const { return m_luLeftInset; }
    double GetRightInset() const { return m_luRightInset; }
    void SetTopInset_(double inches) { m_luTopInset = inches; }
    void SetBottomInset_(double inches) { m_luBottomInset = inches; }
    void SetLeftInset_(double inches) { m_luLeftInset = inches; }
    void SetRightInset_(double inches) { m_luRightInset = inches; }
    bool GetWrapText() const { return m_bWrapText; }
    void SetWrapText_(bool wrap) { m_bWrapText = wrap; }
    // The file's shape grows to fit its text (.pptx a:spAutoFit, .ppt fFitShapeToText): text
    // taller than the stored frame is placed as the grown shape holds it, about its anchoring.
    bool GetShapeGrowsToText() const { return m_bShapeGrowsToText; }
    void SetShapeGrowsToText_(bool grows) { m_bShapeGrowsToText = grows; }
    // A slide show's text (.ppt) is laid out as LibreOffice lays it out: each line 1.2 times its
    // size high whatever the face (before its line spacing), and no space drawn above the first
    // paragraph (the paragraph keeps its space, to be saved).
    bool GetSlideShowTextLayout() const { return m_bSlideShowTextLayout; }
    void SetSlideShowTextLayout_(bool slideShow) { m_bSlideShowTextLayout = slideShow; }

    // Shrink on overflow: text too tall for its frame is drawn at a smaller font scale with its
    // lines closer (the reduction, a share of each line), and fitted again as it is edited. The
    // scale and the reduction are those last fitted, 1 and 0 for text drawn as it stands.
    bool GetShrinkTextOnOverflow() const { return m_bShrinkTextOnOverflow; }
    void SetShrinkTextOnOverflow_(bool shrink) { m_bShrinkTextOnOverflow = shrink; }
    double GetFitFontScale() const { return m_dFitFontScale; }
    double GetFitLineSpacingReduction() const { return m_dFitLineSpacingReduction; }
    void SetTextFit_(double fontScale, double lineSpacingReduction);
    // The fit given to a document of the text at its unscaled sizes and spacings: each run keeps
    // its size, drawn at the scale, and each multiple line spacing is given the reduction.
    void ApplyTextFitTo(Document1* document) const;

    // The owner's size less the insets, never below 0.
    void GetSize(double* width, double* height) const override;

    uint32_t GetLength() const override;
    // Always installs a new document; the record length is checked against the bytes left before
    // a buffer is made for it, and a record the content cannot parse leaves the document empty.
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    // Read through GetDocument(): while the default text is pending this is still null.
    mutable Ref<Document1> m_pDocument_;
    double m_luTopInset = 0.05;
    double m_luBottomInset = 0.05;
    double m_luLeftInset = 0.1;
    double m_luRightInset = 0.1;
    bool m_bWrapText = true;
    bool m_bShapeGrowsToText = false;
    bool m_bSlideShowTextLayout = false;
    int32_t m_etat = 0;
    bool m_bShrinkTextOnOverflow = false;
    double m_dFitFontScale = 1.0;
    double m_dFitLineSpacingReduction = 0.0;

private:
    mutable bool m_bDefaultDocumentPending = false;
    void copyTextInto(TessaryDocumentObject* target, bool writing) const;
};

}  // namespace tsr
