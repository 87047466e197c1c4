// The deleting and replacing entry points of the document.
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"

namespace tsr {

void Document1::DeleteContent(DocumentPosition* start, DocumentPosition* end) {
    // The records are registered further down, one per stretch and mark the deletion takes.
    RunEditProtocol(
        start, end, [&] { return start && end; }, u"Delete Content", [] { return Ref<UndoAction>(); },
        [&] { m_pDocumentContent->DoDeleteContent(start, end); });
}

void Document1::DeleteContent(DocumentRange* range) {
    if (range) DeleteContent(range->GetStart(), range->GetEnd());
}

void Document1::DeleteImage(DocumentPosition* position) {
    if (!position) return;
    Ref<DocumentPosition> end = position->copy();
    end->Move(1);
    DeleteContent(position, end.get());
}

void Document1::ReplaceContent(DocumentPosition* start, DocumentPosition* end, const String* text) {
    if (!start || !end) return;
    // Heard as one change: the text in place of the stretch.
    EditNoticeScope notice(this, start, end);
    {
        UndoGroupScope group(this, u"Replace Text");
        DeleteContent(start, end);
        if (text && !text->empty()) InsertText(end, text);
    }
    notice.Done();
}

void Document1::ReplaceContent(DocumentRange* range, const String* text) {
    if (range) ReplaceContent(range->GetStart(), range->GetEnd(), text);
}

}  // namespace tsr
