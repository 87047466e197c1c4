#include "cli/TextPrint.h"

#include <strings.h>
#include <cstdio>

#include "Classes/UI/OfficeDocumentPrintingProtocol.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "cli/CommandLine.h"
#include "cli/ExitRelease.h"
#include "cli/TessaryCommands.h"
#include "cli/TextFiles.h"
#include "engine/foundation/FileOutputStream.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr::TextPrint {

using namespace TessaryCommands;

namespace {

// Paper sizes in points.
constexpr double kA4Width = 595.2756, kA4Height = 841.8898;
constexpr double kLetterWidth = 612, kLetterHeight = 792;

// The view seen through the printing protocol the export drives.
class LightViewPrinting : public OfficeDocumentPrintingProtocol {
public:
    explicit LightViewPrinting(DocumentView* view) : m_view(view) {}
    void SetPageHeight(int32_t height) override { m_view->SetPageHeight(height); }
    void prepareForPrintRendering(const Rect& rect) override { m_view->prepareForPrintRendering(rect); }
    int32_t numberOfPrintPages() override { return m_view->numberOfPrintPages(); }
    void drawPageIntoRect(int32_t page, const Rect& rect) override { m_view->drawPage(page, rect); }
    bool newPageBeginsScrolledToTop() override { return m_view->newPageBeginsScrolledToTop(); }
    int32_t pageContentHeight() override { return m_view->pageContentHeight(); }
    void finishPrintRendering() override { m_view->finishPrintRendering(); }
    // The page count is asked before the lines are laid out for paper, and the pages lose the
    // part of a line that does not fit at their foot: the document may need more pages.
    bool morePrintRemains() const { return m_view->contentOffset().y + 1 < double(m_view->GetDocumentContentHeight()); }

private:
    DocumentView* m_view;
};

}  // namespace

bool PaperOption(const CommandLine& commandLine, Paper& paper) {
    paper = Paper::A4;
    if (!commandLine.paper) return true;
    if (strcasecmp(commandLine.paper->c_str(), "a4") == 0) return true;
    if (strcasecmp(commandLine.paper->c_str(), "letter") == 0) {
        paper = Paper::Letter;
        return true;
    }
    std::fprintf(stderr, "tessary: --paper takes a4 or letter, not '%s'\n", commandLine.paper->c_str());
    return false;
}

bool WritePDF(Document* document, const std::string& out, Paper paper) {
    const Rect page =
        paper == Paper::A4 ? RectMake(0, 0, kA4Width, kA4Height) : RectMake(0, 0, kLetterWidth, kLetterHeight);
    FileReplacement file(String::createFromUTF8(out).get());
    if (!file.IsOpen()) return false;
    auto writer = [&file](const uint8_t* bytes, size_t length) { return file.Write(bytes, uint32_t(length)); };
    graphics::PDFDocumentInfo info;
    info.creator = "tessary";
    Ref<graphics::Context> context = graphics::CreatePDFDocumentContext(writer, info);
    if (!context) return false;
    // The view only prints: it is the headless form, which leaves the laying out to printing.
    Ref<DocumentView> view = make<DocumentView>(1.0f);
    view->setFrame(page);
    view->setDocument(document);
    LightViewPrinting printing(view.get());
    printing.SetPageHeight(int32_t(page.size.height));
    printing.prepareForPrintRendering(page);
    const int32_t pages = printing.numberOfPrintPages();
    bool ok = true;
    for (int32_t index = 0; ok; ++index) {
        if (index >= pages && !printing.morePrintRemains()) break;
        const double before = view->contentOffset().y;
        ok = context->beginPage(page);
        if (!ok) break;
        graphics::PushContext(context.get());
        context->saveGState();
        printing.drawPageIntoRect(index, page);
        context->restoreGState();
        graphics::PopContext();
        ok = context->endPage();
        // A page past the count that took nothing of the document would be the first of many.
        if (index >= pages && view->contentOffset().y <= before) break;
    }
    // The document goes first: the view would lay it out again for a screen there is none of.
    view->setDocument(nullptr);
    printing.finishPrintRendering();
    ok = ok && context->finish();
    context = nullptr;
    return ok && file.Commit();
}

int Convert(const CommandLine& commandLine, const std::string& in, const std::string& out) {
    Paper paper = Paper::A4;
    if (!PaperOption(commandLine, paper)) return kExitUsage;
    Ref<Document> document = ExitRelease::Kept(TextFiles::Read(in));
    if (!document) return Fail(in, "cannot be read");
    if (!WritePDF(document.get(), out, paper)) return Fail(out, OutputFailure(out));
    return kExitSuccess;
}

}  // namespace tsr::TextPrint
