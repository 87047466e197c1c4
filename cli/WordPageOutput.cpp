#include "cli/WordPageOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "cli/CommandContext.h"
#include "cli/PictureOutput.h"
#include "cli/TessaryCommands.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/graphics/DrawingImage.h"

namespace tsr::WordPageOutput {

using namespace TessaryCommands;

namespace {

constexpr double kDefaultPageDPI = 96;

// "N" from 1, or "all" where allowed; 0 for all.
bool pageOption(const CommandLine& commandLine, uint64_t& page) {
    page = 1;
    if (!commandLine.page) return true;
    const std::string& text = *commandLine.page;
    if (text == "all") {
        page = 0;
        return true;
    }
    char* end = nullptr;
    const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || text[0] == '-' || n == 0 || n > uint64_t(DocumentLayoutHelper::kMostPages)) {
        std::fprintf(stderr, "tessary: --page needs a page's number, counting from 1 (or all)\n");
        return false;
    }
    page = n;
    return true;
}

// OUT-N.png beside OUT.png.
std::string numberedPagePath(const std::string& out, int page) {
    const size_t dot = out.rfind('.');
    const size_t slash = out.rfind('/');
    const std::string stem =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? out : out.substr(0, dot);
    return stem + "-" + std::to_string(page) + ".png";
}

// One laid-out page drawn as it prints: white paper, the page view's painters in printing mode.
int drawPage(CoreTextScrollView* scrollView, CoreTextPageInfo* page, double dpi, const std::string& in,
             const std::string& out, int number) {
    const double pixelWidth = page->GetPaperWidth() * dpi, pixelHeight = page->GetPaperHeight() * dpi;
    const double sideCap = graphics::kMaximumImageSide;
    if (!(std::isfinite(pixelWidth) && std::isfinite(pixelHeight)) || pixelWidth < 1 || pixelHeight < 1 ||
        std::ceil(pixelWidth) > sideCap || std::ceil(pixelHeight) > sideCap ||
        std::ceil(pixelWidth) * std::ceil(pixelHeight) > double(graphics::kMaximumImagePixels))
        return Fail(in,
                    "page " + std::to_string(number) + " at " + std::to_string(int64_t(dpi)) +
                        " dpi would be larger than 16384 pixels a side or 64 M pixels in all: ask for a lower --dpi");
    const double w = std::ceil(pixelWidth), h = std::ceil(pixelHeight);
    Ref<CoreTextPageView> view = make<CoreTextPageView>(scrollView);
    view->setFrame({{0, 0}, {float(w), float(h)}});
    view->setPageInfo(page);
    const bool written = DrawMetafilePicture(out, WMFPictureFormat::PNG, w, h, Size{float(w), float(h)},
                                             [&](graphics::Context* context) {
                                                 context->setFillColor(graphics::Color::whiteColor());
                                                 context->fillRect({{0, 0}, {float(w), float(h)}});
                                                 view->drawLayer(view->layer(), context);
                                             });
    view->setPageInfo(nullptr);
    return written ? kExitSuccess : kExitFailure;
}

constexpr double kMostPDFPageInches = 200;

// Every page at its paper size, in points, as it prints: written beside the path and put in place
// only when whole, so that a failed write leaves nothing at the path.
int writePDF(CoreTextScrollView* scrollView, DocumentInfo* info, const std::string& in, const std::string& out) {
    FileReplacement file(String::createFromUTF8(out).get());
    if (!file.IsOpen()) return Fail(out, OutputFailure(out));
    auto writer = [&file](const uint8_t* bytes, size_t length) { return file.Write(bytes, uint32_t(length)); };
    graphics::PDFDocumentInfo about;
    about.creator = "Tessary";
    Ref<graphics::Context> context = graphics::CreatePDFDocumentContext(writer, about);
    if (!context) return Fail(out, "cannot be written (no PDF surface)");
    Ref<CoreTextPageView> view = make<CoreTextPageView>(scrollView);
    int number = 0;
    for (; number < DocumentLayoutHelper::kMostPages; ++number) {
        CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(number, info);
        if (!page) break;
        double w = page->GetPaperWidth(), h = page->GetPaperHeight();
        if (w > kMostPDFPageInches || h > kMostPDFPageInches) {
            std::fprintf(stderr,
                         "tessary: %s: page %d is larger than 200 inches a side: drawn on a page of at most that\n",
                         in.c_str(), number + 1);
            w = std::min(w, kMostPDFPageInches);
            h = std::min(h, kMostPDFPageInches);
        }
        if (!context->beginPage({{0, 0}, {float(w * 72), float(h * 72)}}))
            return Fail(out, "cannot be written (a page of that size)");
        view->setPageInfo(page);
        view->drawLayer(view->layer(), context.get());
        context->endPage();
    }
    view->setPageInfo(nullptr);
    const bool written = context->finish();
    context = nullptr;
    if (!written || !file.Commit()) return Fail(out, OutputFailure(out));
    return kExitSuccess;
}

}  // namespace

bool IsWordPagePicture(const InputProbe& probe, const std::string& in, const std::string& out) {
    if (OutputFormatOf(out) != OutputFormat::PNG && OutputFormatOf(out) != OutputFormat::PDF) return false;
    return probe.kind == InputProbe::Kind::DOCX || probe.kind == InputProbe::Kind::DOC ||
           (probe.kind == InputProbe::Kind::EncryptedPackage && InputProbe::Extension(in) == ".docx");
}

int Convert(const CommandLine& commandLine, const std::string& in, const std::string& out, const InputProbe& given) {
    bool ok = true;
    const std::optional<double> dpiOption = PictureSizeOption(commandLine.dpi, "--dpi", ok);
    uint64_t wanted = 1;
    if (!ok || !pageOption(commandLine, wanted)) return kExitUsage;
    if (commandLine.width || commandLine.height) {
        std::fprintf(stderr, "tessary: a page's picture is sized by --dpi: its paper gives the rest\n");
        return kExitUsage;
    }
    const bool pdf = OutputFormatOf(out) == OutputFormat::PDF;
    if (pdf && (commandLine.page || commandLine.dpi)) {
        std::fprintf(stderr, "tessary: --page and --dpi pick and size one page's .png; a .pdf holds every page\n");
        return kExitUsage;
    }
    const double dpi = pdf ? 72 : dpiOption.value_or(kDefaultPageDPI);
    CommandContext session(commandLine);
    InputProbe probe = given;
    if (!session.ResolveEncryptedPackage(in, probe, false)) return kExitFailure;
    if (probe.kind != InputProbe::Kind::DOCX && probe.kind != InputProbe::Kind::DOC)
        return Fail(in, "is not a word-processing document");
    Ref<Document1> document = probe.kind == InputProbe::Kind::DOCX ? session.OpenWordPackage(in, probe)
                                                                   : session.OpenDocumentModel(in, probe);
    if (!document) return kExitFailure;
    // The layout works in points; the view turns them into pixels at the resolution asked for.
    Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(document.get(), 1);
    Ref<CoreTextScrollView> scrollView = make<CoreTextScrollView>(Rect{});
    scrollView->setDocumentInfo(info);
    scrollView->setPixelsPerLogicalUnit(float(dpi));
    scrollView->SetPrinting(true);
    if (pdf) return writePDF(scrollView.get(), info.get(), in, out);
    if (wanted == 0) {
        int number = 0;
        while (number < DocumentLayoutHelper::kMostPages) {
            CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(number, info.get());
            if (!page) break;
            ++number;
            if (int status = drawPage(scrollView.get(), page, dpi, in, numberedPagePath(out, number), number);
                status != kExitSuccess)
                return status;
        }
        return number ? kExitSuccess : Fail(in, "has no pages");
    }
    CoreTextPageInfo* page = nullptr;
    int laid = 0;
    for (; laid < int(wanted); ++laid) {
        page = DocumentLayoutHelper::EnsurePageSetup(laid, info.get());
        if (!page) break;
    }
    if (!page) return Fail(in, "has no page " + std::to_string(wanted) + " (it has " + std::to_string(laid) + ")");
    return drawPage(scrollView.get(), page, dpi, in, out, int(wanted));
}

}  // namespace tsr::WordPageOutput
