#pragma once
// The light word processor's editor on the headless host: pushed over a list screen, its item a
// file in a temporary folder (WordProcessorViewControllerTest.cpp, LightEditorEditCheckTest.cpp).
#include <fstream>
#include <string>

#include "Classes/UI/wordprocessor/WordProcessorViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

struct SavingClosingOpener : OfficeDocumentOpener {
    int closed = 0, saved = 0;
    void documentWasClosed(ZozuraVerazEzazed*) override { ++closed; }
    void documentWasSaved(ZozuraVerazEzazed*) override { ++saved; }
};

// The editor pushed over a list screen, its item a .txt file holding the text (none: no file).
struct TextEditorOnHost {
    HeadlessHost host;
    TemporaryFolder folder;
    std::string path;
    SavingClosingOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<WordProcessorViewController> editor = make<WordProcessorViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();

    explicit TextEditorOnHost(const char* text, Size window = HeadlessHost::kPhoneSize, bool showSave = true,
                              const char* name = "notes.txt")
        : host(window) {
        path = (folder.path() / name).string();
        if (text) std::ofstream(path, std::ios::binary) << text;
        item->setFilename(String::fromUTF8(path));
        item->setName(String::fromUTF8(name));
        editor->setSheet(item);
        editor->setShowSaveButton(showSave);
        editor->setRootViewController(&opener);
        editor->setSupportsAutoSave(false);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        UIAlertView::takeShownAlerts();
    }
    ~TextEditorOnHost() {
        // Every timer the editor left goes with its document, so none reaches the next test.
        editor->doCancelDocument();
        host.runUntilIdle();
        if (UIAlertView* alert = UIAlertView::currentAlert()) alert->dismissWithClickedButtonIndex(0);
        UIAlertView::takeShownAlerts();
    }
    // The base starts loading 0.1 s after the editor appeared; the fade-in follows.
    void load() {
        host.advance(1);
        host.runUntilIdle();
    }
    DocumentView* view() const { return editor->documentView(); }
    Document* document() const { return editor->lightDocument(); }
    std::u16string text() const {
        std::u16string out;
        for (uint32_t k = 0; document() && k < document()->objects()->count(); ++k) {
            if (k) out += u'\n';
            if (auto* p = cast<Paragraph>(document()->GetObjectAtIndex(int32_t(k))))
                out += std::u16string(p->textFromDocumentObject()->view());
        }
        return out;
    }
    void caretAtEnd() {
        auto* last = cast<Paragraph>(document()->GetObjectAtIndex(int32_t(document()->objects()->count() - 1)));
        view()->insertionPoint()->setParagraph(last);
        last->moveInsertionPointToEnd(view()->insertionPoint());
        view()->selectedRange()->fromInsertionPoint(view()->insertionPoint());
        view()->selectedRange()->setSelected(false);
    }
};

}  // namespace tsr::testing
