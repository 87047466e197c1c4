#pragma once
// The text inside a drawn shape: a rich-text document with its insets, wrapping and vertical
// alignment. Its owner is the shape; its size is the shape's less the insets. Its copies and its
// object stream come with the text-object work; here it is what the shape needs to hold text.
#include <cstdint>

#include "engine/drawing/objects/TessaryObjectBase.h"

namespace tsr {

class Document1;

class TessaryDocumentObject : public TessaryObjectBase {
public:
    explicit TessaryDocumentObject(Object* owner) : TessaryObjectBase(owner) {}
    ~TessaryDocumentObject() override;

    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryDocumentObject>(m_pParent); }

    Document1* GetDocument() const { return m_pDocument.get(); }
    void SetDocument_(Document1* document);
    // Tells the shape's write-back interface first (with the text's root owner), then stores and
    // marks the shape changed. The shape and this object share the document.
    void SetDocument(Document1* document);

    int32_t GetTextAlignment() const { return m_textAlignment; }
    void SetTextAlignment_(int32_t alignment) { m_textAlignment = alignment; }
    void SetTextAlignment(int32_t alignment);

    double GetTopInset() const { return m_dTopInset; }
    double GetBottomInset() const { return m_dBottomInset; }
    double GetLeftInset() const { return m_dLeftInset; }
    double GetRightInset() const { return m_dRightInset; }
    void SetTopInset_(double inches) { m_dTopInset = inches; }
    void SetBottomInset_(double inches) { m_dBottomInset = inches; }

    // The owner's size less the insets, never below 0.
    void GetSize(double* width, double* height) const override;

    Ref<Document1> m_pDocument;
    double m_dTopInset = 0.05;
    double m_dBottomInset = 0.05;
    double m_dLeftInset = 0.1;
    double m_dRightInset = 0.1;
    bool m_bWrap = true;
    int32_t m_textAlignment = 0;
};

}  // namespace tsr
