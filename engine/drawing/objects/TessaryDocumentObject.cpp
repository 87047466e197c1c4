/*
 * Makes, copies, measures and streams the rich text a shape holds. Copying, measuring and writing
 * reach the document through GetDocument, which builds a postponed default text at that moment, so
 * even measuring a new shape's text brings it into being. Both copy routes share one helper: one
 * route goes through the shape's write-back interface and marks the shape changed, the other only
 * stores. GetLength, Write and Read have to agree on one record layout, so a field added to one
 * belongs in all three.
 */
#include "engine/drawing/objects/TessaryDocumentObject.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

// The byte length of the document's content record, 0 without a document.
uint32_t textObjectContentLength(Document1* document) {
    if (!document || !document->GetDocumentContent()) return 0;
    // The size is what is being worked out, so the helper gets 0 here, where Read and Write later
    // pass the real length.
    DocSerializeHelper sizing(false, 0);
    return document->GetDocumentContent()->GetLength(&sizing);
}

}  // namespace

TessaryDocumentObject::TessaryDocumentObject(Object* owner) : TessaryObjectBase(owner) {}
TessaryDocumentObject::~TessaryDocumentObject() = default;

Document1* TessaryDocumentObject::GetDocument() const {
    if (m_bDefaultDocumentPending) {
        // Cleared before the building starts, so a call back into this method meanwhile gets null
        // instead of starting a second document.
        m_bDefaultDocumentPending = false;
        auto document = make<Document1>();
        InternalCallsScope internalCalls(document.get());
        Section1* section = document->GetDocumentContent()->NewSection(static_cast<uint32_t>(-1));
        Paragraph1* paragraph = section->NewParagraph(0);
        paragraph->GetOrCreateParagraphStyle()->SetAlignment_(1);
        paragraph->NewTextRun(0)->GetOrCreateCharacterStyle()->SetFontSize_(22.0, 1.0);
        // Stored only once the paragraph and its run are in place.
        m_pDocument_ = std::move(document);
    }
    return m_pDocument_.get();
}

void TessaryDocumentObject::SetDefaultDocumentPending_() {
    // The old document is let go at once; with the flag set, GetDocument would replace it on the
    // next request anyway.
    m_pDocument_ = nullptr;
    m_bDefaultDocumentPending = true;
}

void TessaryDocumentObject::SetDocument_(Document1* document) {
    // Even a null document ends the pending state: after SetDocument_(nullptr), GetDocument
    // returns null and not the default text.
    m_bDefaultDocumentPending = false;
    if (m_pDocument_.get() != document) m_pDocument_ = document;
}

void TessaryDocumentObject::SetDocument(Document1* document) {
    auto* shape = cast<TessaryObjectBase>(m_pParent);
    // Without an owning shape or a write-back interface this step is skipped, but the document is
    // still stored and the parent still marked.
    if (OfficeProtocolInfo* info = shape ? shape->GetProtocolInfo() : nullptr)
        info->SetShapeText(shape, document, GetRootParent());
    SetDocument_(document);
    SetParentDirty();
}

void TessaryDocumentObject::SetTextFit_(double fontScale, double lineSpacingReduction) {
    // A scale outside (0, 1] or a reduction outside [0, 1) would hide the text or turn it over.
    m_dFitFontScale = std::isfinite(fontScale) && fontScale > 0 ? std::min(fontScale, 1.0) : 1.0;
    // For example, a font scale of 1.25, 0 or NaN becomes 1 and 0.625 stays; a reduction of 0.95
    // becomes 0.9 and -0.2 becomes 0.
    m_dFitLineSpacingReduction =
        std::isfinite(lineSpacingReduction) && lineSpacingReduction > 0 ? std::min(lineSpacingReduction, 0.9) : 0.0;
}

void TessaryDocumentObject::ApplyTextFitTo(Document1* document) const {
    // Only the first section is fitted.
    Section1* section = document ? document->GetSection(0) : nullptr;
    if (!section) return;
    const double scale = m_dFitFontScale, reduction = m_dFitLineSpacingReduction;
    for (uint32_t i = 0; i < section->GetObjectCount(); ++i) {
        auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObject(i));
        if (!paragraph) continue;
        for (uint32_t c = 0; c < paragraph->GetObjectCount(); ++c) {
            auto* run = dynamic_cast<TextRun*>(paragraph->GetObject(c));
            CharacterStyle* style = run ? run->GetStyle() : nullptr;
            // The size is handed back unchanged with the scale beside it: a 20-point run at 0.5 is
            // given (20, 0.5), not 10. Runs without a style or a positive size have nothing to
            // pair with the scale and are passed over.
            if (double size = 0; style && style->GetFontSize(&size) && size > 0) style->SetFontSize_(size, scale);
        }
        ParagraphStyle1* style = paragraph->GetParagraphStyle();
        // Only spacing given as a multiple of the line takes the reduction; other spacing stays as
        // it is.
        if (LineSpacing* spacing = style ? style->GetLineSpacing() : nullptr; spacing && spacing->IsMultiplier())
            spacing->SetLineSpacingMultiplier_(spacing->GetMultipler(), reduction);
    }
}

void TessaryDocumentObject::SetTextAlignment(int32_t alignment) {
    auto* shape = cast<TessaryObjectBase>(m_pParent);
    if (OfficeProtocolInfo* info = shape ? shape->GetProtocolInfo() : nullptr) info->SetTextAlignment(shape, alignment);
    SetTextAlignment_(alignment);
    SetParentDirty();
}

void TessaryDocumentObject::GetSize(double* width, double* height) const {
    double ownerWidth = 0, ownerHeight = 0;
    if (auto* shape = cast<TessaryObjectBase>(m_pParent)) shape->GetSize(&ownerWidth, &ownerHeight);
    // A shape 2 wide with the default side insets gives 2 - 0.1 - 0.1 = 1.8; one 0.08 high gives
    // 0.08 - 0.05 - 0.05, which is below zero and so becomes 0.
    if (width) *width = std::max(0.0, ownerWidth - m_luLeftInset - m_luRightInset);
    if (height) *height = std::max(0.0, ownerHeight - m_luTopInset - m_luBottomInset);
}

void TessaryDocumentObject::copyTextInto(TessaryDocumentObject* target, bool writing) const {
    Document1* source = GetDocument();
    Ref<Document1> copied;
    {
        // The block ends the internal-calls scope on the source before any setter of the target
        // runs; the copy itself lives on in the reference declared outside.
        std::optional<InternalCallsScope> internalCalls;
        if (source) internalCalls.emplace(source);
        if (source) copied = source->copy(nullptr);
    }
    // Without a source document the target is given null, which drops the text it had.
    if (writing) target->SetDocument(copied.get());
    else target->SetDocument_(copied.get());
    target->SetTopInset_(m_luTopInset);
    target->SetBottomInset_(m_luBottomInset);
    target->SetLeftInset_(m_luLeftInset);
    target->SetRightInset_(m_luRightInset);
    target->SetWrapText_(m_bWrapText);
    target->SetShapeGrowsToText_(m_bShapeGrowsToText);
    target->SetSlideShowTextLayout_(m_bSlideShowTextLayout);
    target->SetShrinkTextOnOverflow_(m_bShrinkTextOnOverflow);
    target->SetTextFit_(m_dFitFontScale, m_dFitLineSpacingReduction);
    if (writing) target->SetTextAlignment(m_etat);
    else target->SetTextAlignment_(m_etat);
}

void TessaryDocumentObject::setContent(TessaryObjectBase* target) const {
    // The base content goes first; a target that is not a text object gets nothing more.
    TessaryObjectBase::setContent(target);
    if (auto* text = cast<TessaryDocumentObject>(target)) copyTextInto(text, true);
}

void TessaryDocumentObject::setContent_(TessaryObjectBase* target) const {
    TessaryObjectBase::setContent_(target);
    if (auto* text = cast<TessaryDocumentObject>(target)) copyTextInto(text, false);
}

uint32_t TessaryDocumentObject::GetLength() const {
    // After the base record come the 4-byte length, the content, four 8-byte insets, the wrap byte
    // and the 2-byte alignment: 100 bytes of content add 4 + 100 + 32 + 1 + 2 = 139. The fit
    // values and the grow, shrink and slide-show flags are not counted, and Read leaves them as
    // they are.
    return TessaryObjectBase::GetLength() + 4 + textObjectContentLength(GetDocument()) + 4 * 8 + 1 + 2;
}

bool TessaryDocumentObject::Read(BaseBinaryInputStream* stream, Object* context) {
    const bool ok = TessaryObjectBase::Read(stream, context);
    // This local reference keeps the document alive until the scope opened on it below has ended,
    // even when a failed parse installs another in its place.
    auto document = make<Document1>();
    SetDocument_(document.get());
    const uint32_t length = RirizoReruzu::ReadULongX(stream);
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    std::vector<uint8_t> record(length);
    RirizoReruzu::ReadData(stream, record.data(), 0, length, true);
    if (length > 0) {
        InternalCallsScope internalCalls(document.get());
        DocSerializeHelper reading(true, length);
        uint32_t offset = 0;
        try {
            document->GetDocumentContent()->Read(record.data(), offset, &reading);
        } catch (const Exception&) {
            // The record is outside input; the text object keeps an empty document of its own.
            m_pDocument_ = make<Document1>();
        }
    }
    // The whole content record has already been taken from the stream, so the insets start at the
    // right place even after a failed parse.
    m_luTopInset = RirizoReruzu::ReadDoubleX(stream);
    m_luBottomInset = RirizoReruzu::ReadDoubleX(stream);
    m_luLeftInset = RirizoReruzu::ReadDoubleX(stream);
    m_luRightInset = RirizoReruzu::ReadDoubleX(stream);
    m_bWrapText = RirizoReruzu::ReadBoolX(stream);
    m_etat = RirizoReruzu::ReadShortX(stream);
    return ok;
}

bool TessaryDocumentObject::Write(BaseBinaryOutputStream* stream, Object* context) const {
    if (!TessaryObjectBase::Write(stream, context)) return false;
    Document1* document = GetDocument();
    // One length serves as the buffer's size and as the prefix Read relies on, so the content has
    // to write exactly what it measured.
    const uint32_t length = textObjectContentLength(document);
    std::vector<uint8_t> record(length);
    if (length > 0) {
        InternalCallsScope internalCalls(document);
        DocSerializeHelper writing(false, length);
        uint32_t offset = 0;
        document->GetDocumentContent()->Write(record.data(), offset, &writing);
    }
    if (!RirizoReruzu::WriteULong(stream, length) || !RirizoReruzu::WriteData(stream, record.data(), 0, length))
        return false;
    for (double inset : {m_luTopInset, m_luBottomInset, m_luLeftInset, m_luRightInset})
        if (!RirizoReruzu::WriteDouble(stream, inset)) return false;
    // The alignment is held in 32 bits but travels in 16.
    return RirizoReruzu::WriteBool(stream, m_bWrapText) &&
           RirizoReruzu::WriteShort(stream, static_cast<int16_t>(m_etat));
}

}  // namespace tsr
