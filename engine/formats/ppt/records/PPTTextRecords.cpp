// The members of the text records a table row cannot say: the style atom's runs, which cover the
// characters of the text read just before it and end at its body's end, the special-information
// runs, and the text of a bytes atom walked on its own.
#include "engine/formats/ppt/records/PPTTextRecords.h"

#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/officeart/OfficeTraverser.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

namespace {

// The characters the runs of a style atom cover: those of the text atom met last in its text,
// the bytes atom first. Without a read-write state, or a text atom, there are none.
uint32_t styleTextPropTextLength(Object* context) {
    auto* helper = dynamic_cast<PPTReadWriteHelper*>(context);
    if (!helper) return 0;
    if (helper->m_pCurrentTextBytesAtom) return helper->m_pCurrentTextBytesAtom->m_ulDataLength;
    if (helper->m_pCurrentTextCharsAtom) return helper->m_pCurrentTextCharsAtom->m_ulDataLength / 2;
    return 0;
}

// Runs until their counts pass the text's length, which leaves the last run covering the end of
// the last paragraph, or until the body is used up. The sum is wide so that a count near 2^32
// ends the list instead of wrapping back under the length.
template <class Run>
bool readStyleTextRuns(std::vector<Ref<Run>>& runs, PPTBodyWindow& window, uint32_t textLength, Object* context) {
    runs.clear();
    uint64_t start = 0;
    while (start <= textLength && window.GetRemaining() > 0) {
        const Ref<Run>& run = runs.emplace_back(make<Run>(uint32_t(start)));
        if (!run->ReadFromStream(window.GetStream(), context)) return false;
        start += run->count;
    }
    return true;
}

}  // namespace

bool StyleTextPropAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    const uint32_t textLength = styleTextPropTextLength(context);
    PPTBodyReader body(this, stream, context);
    bool ok = false;
    {
        PPTBodyWindow window(body);
        ok = readStyleTextRuns(rgTextPFRun, window, textLength, context) &&
             readStyleTextRuns(rgTextCFRun, window, textLength, context);
    }
    if (!ok) body.Fail();
    return body.Finish();
}

bool StyleTextPropAtom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const StyleTextPropAtom*>(other);
    return that && PPTRecordBase::Match(other) && PPTMatchValues(rgTextPFRun, that->rgTextPFRun) &&
           PPTMatchValues(rgTextCFRun, that->rgTextCFRun);
}

void StyleTextPropAtom::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    for (const Ref<TextPFRun>& run : rgTextPFRun) run->DoTraverse(traverser);
    for (const Ref<TextCFRun>& run : rgTextCFRun) run->DoTraverse(traverser);
}

bool TextSpecialInfoAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return PPTReadValuesToBodyEnd(this, rgSIRun, stream, context);
}

bool TextSpecialInfoAtom::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const TextSpecialInfoAtom*>(other);
    return that && PPTRecordBase::Match(other) && PPTMatchValues(rgSIRun, that->rgSIRun);
}

// A bytes atom met outside a text box (a slide list's text walked record by record) puts its text
// into the shape being built as one centred paragraph.
void TextBytesAtom::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    auto* drawing = dynamic_cast<OfficeTraverser*>(traverser);
    if (!drawing && traverser) drawing = dynamic_cast<OfficeTraverser*>(traverser->m_pParentTraverser);
    TessaryGraphicObjectBase* shape = drawing ? drawing->GetCurrentShape() : nullptr;
    if (!shape) return;
    Ref<TessaryDocumentObject> text = shape->GetEmbeddedText(true);
    if (!text) return;
    if (!text->GetDocument()) text->SetDocument_(make<Document1>().get());
    Document1* document = text->GetDocument();
    InternalCallsScope internalCalls(document);
    Section1* section = document->GetSection(0);
    if (!section) return;
    Paragraph1* paragraph = section->NewParagraph(static_cast<uint32_t>(-1));
    paragraph->GetOrCreateParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignCenter);
    TextRun* run = paragraph->NewTextRun(static_cast<uint32_t>(-1));
    run->SetText(GetDataAsString().get());
}

}  // namespace tsr
