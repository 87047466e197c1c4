// Arbitrary bytes as the light pasteboard item, pasted into a small document in the light view,
// beside a plain-text item it falls back on. The paste must never crash or leave the document
// without a paragraph; undoing it must give back the document's text as it was before; and the
// result must lay out, draw and copy again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/LightByteFormat.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "fuzz/FuzzRunOptions.h"
#include "platform/foundation/Data.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/services/Pasteboard.h"

namespace {

[[noreturn]] void lightPasteFailure(const char* problem) {
    std::fprintf(stderr, "light_paste: %s\n", problem);
    std::abort();
}

std::u16string lightPasteText(tsr::Document* document) {
    std::u16string out;
    for (uint32_t k = 0; k < document->objects()->count(); ++k) {
        out += u'|';
        if (auto* paragraph = tsr::cast<tsr::Paragraph>(document->GetObjectAtIndex(int32_t(k))))
            out += std::u16string(paragraph->textFromDocumentObject()->view());
        else out += u"<object>";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    using namespace tsr;
    Pasteboard::setGeneralPasteboard(nullptr);
    Ref<Document> document = make<Document>();
    for (const char16_t* text : {u"first paragraph", u"second one"})
        document->addDocumentObject(Paragraph::initWithText(String::literal(text).get()));
    Ref<DocumentView> view = make<DocumentView>(RectMake(0, 0, 400, 600));
    view->setDocument(document);
    // The caret in the middle of the first paragraph, so a paste splits it.
    auto* first = cast<Paragraph>(document->GetObjectAtIndex(0));
    view->insertionPoint()->setParagraph(first);
    first->updateInsertionPointFromCharIndex(view->insertionPoint(), 5);
    view->selectedRange()->fromInsertionPoint(view->insertionPoint());
    view->selectedRange()->setSelected(false);
    const std::u16string before = lightPasteText(document.get());

    Pasteboard::generalPasteboard()->setData(Data::create(data, size).get(), kLightPasteboardType);
    const std::string plain = "fallback";
    Pasteboard::generalPasteboard()->addItem(Data::create(plain.data(), plain.size()).get(), kUTTypeUTF8PlainText);
    view->paste(nullptr);
    if (document->objects()->count() == 0) lightPasteFailure("the paste left no paragraph");
    Ref<graphics::Context> context = graphics::CreateRecordingContext(1024);
    view->drawRect(view->bounds(), context.get());
    view->selectDocument();
    view->performCopy();
    view->performUndo();
    view->performUndo();
    if (const std::u16string after = lightPasteText(document.get()); after != before) {
        std::fprintf(stderr, "  before %s\n  after  %s\n", String::create(before)->toUTF8().c_str(),
                     String::create(after)->toUTF8().c_str());
        lightPasteFailure("undoing the paste did not give the text back");
    }
    view->setDocument(nullptr);
    Pasteboard::setGeneralPasteboard(nullptr);
    return 0;
}
