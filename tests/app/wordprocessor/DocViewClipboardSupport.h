#pragma once
// A document from tests/fixtures/docview/clipboard bound to the document view on the headless
// host, with an owner that does what the editor will do for the insert commands: the tab typed,
// the breaks, notes and comment made with fixed texts, the pages laid out again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/app/wordprocessor/DocViewTestSupport.h"
#include "tests/support/Files.h"

namespace tsr::testing {

struct ClipboardDocOwner : RecordingDocViewOwner {
    Document1* document = nullptr;
    void relayout() {
        DocumentInfo* info = view->documentInfo();
        if (CoreTextPageInfo* first = info->GetPageInfo(0, false)) info->invalidateLayoutFrom(first);
        view->CalculatePageCount();
        view->updateVisiblePages();
    }
    void InsertBreakOfType(int32_t kind) override {
        heard.push_back("break" + std::to_string(kind));
        DocumentPosition* at = view->documentInfo()->insertionPoint();
        if (kind == 0) {
            view->insertTextAtCurrentInsertionPoint(String::literal(u"\t").get());
            return;
        }
        if (kind == 2) document->AddPageBreak(at);
        if (kind == 3) document->AddColumnBreak(at);
        if (kind == 4) document->AddSectionBreak(at, 2);
        relayout();
    }
    void showInsertEndFootnoteAt(DocumentPosition* position, bool endnote) override {
        heard.push_back(std::string(endnote ? "endnote@" : "footnote@") + std::to_string(position->GetGlyphOffset()));
        Ref<DocumentPosition> at = position->copy();
        if (endnote) document->AddEndnote(at.get(), String::literal(u"Endnote made here").get());
        else document->AddFootnote(at.get(), String::literal(u"Footnote made here").get());
        relayout();
    }
    void showInsertCommentAt(DocumentRange* range) override {
        heard.push_back("comment@" + std::to_string(range->GetStart()->GetGlyphOffset()) + "-" +
                        std::to_string(range->GetEnd()->GetGlyphOffset()));
        Ref<DocumentRange> r = range->copy();
        document->AddComment(r.get(), String::literal(u"Comment made here").get());
        relayout();
    }
};

struct ClipboardDocSession {
    HeadlessHost host;
    Ref<Document1> document;
    Ref<CoreTextScrollView> view;
    ClipboardDocOwner owner;
    // A name of tests/fixtures/docview/clipboard, or a path under tests/fixtures/docview.
    explicit ClipboardDocSession(const std::string& fixture) {
        const std::string under = fixture.find('/') == std::string::npos ? "docview/clipboard/" : "docview/";
        const Ref<String> path = String::fromUTF8(FixturePath(under + fixture));
        document = fixture.ends_with(".docx") ? DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr)
                                              : DOCReaderWriter::DocumentFromDOCFile(path.get(), nullptr, nullptr);
        if (!document) return;
        owner.document = document.get();
        view = ShowDocumentInTabletView(host, document.get(), owner);
        // As the editor does once the document is loaded: one undo level open from here on.
        document->GetUndoManager()->StartTethering();
        owner.heard.clear();
    }
    ~ClipboardDocSession() {
        if (!view) return;
        view->setViewDelegate(nullptr);
        view->setDelegate(nullptr);
        view->resignFirstResponder();
    }
    DocumentInfo* info() const { return view->documentInfo(); }
    std::u16string text() const {
        std::u16string all;
        for (uint32_t i = 0; i < document->GetGlyphLength(); ++i) all.push_back(document->GetCharacterAtOffset(i));
        return all;
    }
    // The offset of the text's first occurrence (after `skip` characters), or the end.
    uint32_t find(const std::u16string& what, uint32_t skip = 0) const {
        const size_t at = text().find(what, skip);
        EXPECT_NE(at, std::u16string::npos) << "no such text in the document";
        return at == std::u16string::npos ? document->GetGlyphLength() - 1 : uint32_t(at);
    }
    bool has(const std::u16string& what) const { return text().find(what) != std::u16string::npos; }
    void caretAt(uint32_t offset) { select(offset, offset); }
    void select(uint32_t from, uint32_t to) {
        Ref<CoreTextRange> r = make<CoreTextRange>(document->newRange(from, to).get());
        view->setSelectedTextRange(r.get());
    }
    CoreTextPageInfo* pageOf(uint32_t offset) {
        Ref<DocumentPosition> at = document->newOffsetPosition(offset);
        CoreTextPageInfo* page = info()->GetPageContainingDocumentPosition(at.get(), false);
        return page ? info()->GetPageInfo(page->pageNumber(), true) : nullptr;
    }
    // A tap at the offset: the caret placed there and the object there selected, as a touch's end
    // does; the touched point is just inside the glyph's top left.
    bool tap(uint32_t offset) {
        caretAt(offset);
        CoreTextPageInfo* page = pageOf(offset);
        if (!page) return false;
        Ref<DocumentPosition> at = document->newOffsetPosition(offset);
        Point p = info()->GetPointFromDocumentPosition(at.get(), false, true);
        p.x += 2;
        p.y += 2 + view->PixelsToTextUnits(view->YFromPage(page->pageNumber()));
        view->SetLastTouchedPoint(p);
        return view->SelectObjectAtDocumentPosition(info()->insertionPoint(), page);
    }
    // The table at the offset selected in the overlay, then the region in it.
    TableSelectionOverlayView* selectInTable(uint32_t offset, _table_region region) {
        tap(offset);
        TableSelectionOverlayView* overlay = view->tableSelectionOverlay();
        EXPECT_TRUE(overlay && view->TableSelectionOverlayVisible());
        if (overlay) overlay->setSelectedRegion(region);
        return overlay;
    }
};

// The pasteboard's items as "type:bytes" for comparisons.
inline std::vector<std::string> pasteboardSummary() {
    std::vector<std::string> out;
    for (const PasteboardItem& item : Pasteboard::generalPasteboard()->items())
        out.push_back(String::create(item.type)->toUTF8() + ":" + std::to_string(item.data ? item.data->length() : 0));
    return out;
}

}  // namespace tsr::testing
