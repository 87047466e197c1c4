#pragma once
// What the document view's benchmarks share: their document, built in memory (paragraphs of about
// 450 characters, "N. " and 70 of the benchmark words, about ten a page), bound to a view filling
// a tablet window on a headless host of its own. Nothing is laid out yet.
#include <memory>
#include <string>

#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "bench/BenchTextDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/String.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::bench {

// The text of paragraph n.
inline std::string DocViewBenchParagraph(int n) { return std::to_string(n) + ". " + BenchTextWords(n, 70) + "."; }

struct DocViewBenchDocument {
    Ref<Document1> document;
    std::unique_ptr<HeadlessHost> host;
    Ref<CoreTextScrollView> view;
};

inline DocViewBenchDocument ShowDocViewBenchDocument(int paragraphs) {
    DocViewBenchDocument built;
    built.document = make<Document1>();
    Section1* section = built.document->GetSection(0);
    for (int n = 0; n < paragraphs; ++n)
        section->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(String::fromUTF8(DocViewBenchParagraph(n)).get());
    built.document->GetDocumentContent()->ClearCache();
    built.host = std::make_unique<HeadlessHost>(HeadlessHost::kTabletSize);
    built.view = make<CoreTextScrollView>(Rect{{0, 0}, HeadlessHost::kTabletSize});
    built.host->window()->addSubview(built.view);
    built.view->SetDocument(built.document.get());
    built.view->setPixelsPerLogicalUnit(HeadlessHost::kTabletSize.width / 8.5f);
    return built;
}

}  // namespace tsr::bench
