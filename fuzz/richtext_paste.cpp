// Clipboard content read from arbitrary bytes as document data, pasted into a small document read
// from DOC (two paragraphs and a table, kept with the recording DOC double of the tests): the
// first byte chooses the glyph offset of the paste, the rest is the data. After the paste the
// tree keeps its invariants and, while the double could follow every call, its text is the
// model's DOC projection; undoing the paste gives back the document's first text.
#include <cstdint>
#include <string>

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocData.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace {

namespace rt = tsr::testing::richtext;

struct PasteTarget {
    tsr::Ref<tsr::Document1> document = tsr::make<tsr::Document1>();
    tsr::Ref<tsr::testing::RecordingDOCDocument> doc;

    PasteTarget() {
        tsr::Section1* section = document->GetDocumentContent()->NewSection(0);
        rt::appendTextRun(section->NewParagraph(0), u"alpha");
        rt::appendTextRun(section->NewParagraph(1), u"beta");
        doc = rt::attachRecordingDOCDocument(document.get());
        tsr::Ref<tsr::DocumentPosition> end = document->newOffsetPosition(6);
        document->CreateTable(end.get(), 2, 2);
        document->GetUndoManager()->RemoveAllActions();
    }
    tsr::DocumentContent* content() const { return document->GetDocumentContent(); }
    // The double's text agrees with the model; only where it followed every call.
    bool fileFollowsModel() const {
        if (doc->unprojectedCalls() != 0) return true;
        return rt::escapeForDump(doc->shadowMainText()) == rt::docProjection(content());
    }
};

void trapOnBrokenTree(tsr::DocumentContent* content) {
    if (!rt::checkTreeInvariants(content).empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    PasteTarget target;
    tsr::Ref<tsr::DocData> content =
        tsr::DocData::ConvertFromDocumentNSData(target.document.get(), tsr::Data::create(data + 1, size - 1).get());
    if (!content) return 0;
    const std::string before = rt::docProjection(target.content());
    const uint32_t at = data[0] % target.content()->GetGlyphLength();
    tsr::Ref<tsr::DocumentPosition> position = target.document->newOffsetPosition(at);
    target.document->PasteData(position.get(), content.get());
    trapOnBrokenTree(target.content());
    if (!target.fileFollowsModel()) __builtin_trap();
    tsr::OfficeUndoManager* undo = target.document->GetUndoManager();
    if (undo->GetUndoActionCount() > 1) __builtin_trap();  // a paste is one step at most
    if (undo->CanUndo()) {
        undo->Undo(nullptr);
        trapOnBrokenTree(target.content());
        if (rt::docProjection(target.content()) != before || !target.fileFollowsModel()) __builtin_trap();
        undo->Redo(nullptr);
        trapOnBrokenTree(target.content());
        if (!target.fileFollowsModel()) __builtin_trap();
    }
    return 0;
}
