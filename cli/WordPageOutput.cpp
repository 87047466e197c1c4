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
#include "cli/DocumentLosses.h"
#include "cli/ExitRelease.h"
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

// One page drawn as it prints, through the scroll view's printing protocol: laid out again for a
// rectangle of the page's paper at the resolution, on white.
int drawPage(CoreTextScrollView* scrollView, int32_t index, double dpi, const std::string& in, const std::string& out) {
    const Size paper = scrollView->GetPageSize(uint32_t(index));
    const double pixelWidth = double(paper.width) * dpi, pixelHeight = double(paper.height) * dpi;
    const double sideCap = graphics::kMaximumImageSide;
    if (!(std::isfinite(pixelWidth) && std::isfinite(pixelHeight)) || pixelWidth < 1 || pixelHeight < 1 ||
        std::ceil(pixelWidth) > sideCap || std::ceil(pixelHeight) > sideCap ||
        std::ceil(pixelWidth) * std::ceil(pixelHeight) > double(graphics::kMaximumImagePixels))
        return Fail(in,
                    "page " + std::to_string(index + 1) + " at " + std::to_string(int64_t(dpi)) +
                        " dpi would be larger than 16384 pixels a side or 64 M pixels in all: ask for a lower --dpi");
    const double w = std::ceil(pixelWidth), h = std::ceil(pixelHeight);
    const Rect target{{0, 0}, {float(pixelWidth), float(pixelHeight)}};
    scrollView->SetPageHeight(int32_t(pixelHeight));
    scrollView->prepareForPrintRendering(target);
    scrollView->prepareForPrintPage(index, target);
    const bool written = DrawMetafilePicture(out, WMFPictureFormat::PNG, w, h, Size{float(w), float(h)},
                                             [&](graphics::Context* context) {
                                                 context->setFillColor(graphics::Color::whiteColor());
                                                 context->fillRect({{0, 0}, {float(w), float(h)}});
                                                 scrollView->drawPage(index, target, context);
                                             });
    scrollView->finishPrintRendering();
    return written ? kExitSuccess : kExitFailure;
}

constexpr double kMostPDFPageInches = 200;

// Names on standard error what the layout left out of the pages; false (after saying why) where
// the pagination stopped before the end of the text, which no output of it may pass for whole.
bool reportLayout(const DocumentInfo* info, const std::string& in) {
    if (!info) return true;
    for (const std::string& what : info->layoutLeftOut())
        std::fprintf(stderr, "tessary: %s: left out: %s\n", in.c_str(), what.c_str());
    if (info->layoutStopped().empty()) return true;
    Fail(in, info->layoutStopped());
    return false;
}

// Every page at its paper size, in points, through the printing protocol in the order the
// editor's PDF export calls it; written beside the path and put in place only when whole, so that
// a failed write leaves nothing at the path.
// A page count the text shows (a "NUMPAGES" field) is known only once every page is laid out,
// and the pages laid out before that showed the count so far: where the text shows it, every page
// is laid out, and laid out again with the whole count. Answers the count.
int settlePageCount(DocumentInfo* info) {
    if (!info->pageCountShown()) return info->GetPageCount();
    int count = 0;
    while (count < DocumentLayoutHelper::kMostPages && DocumentLayoutHelper::EnsurePageSetup(count, info)) ++count;
    info->setKnownPageCount(count);
    if (CoreTextPageInfo* first = info->GetPageInfo(0, false)) info->invalidateLayoutFrom(first);
    return count;
}

int writePDF(CoreTextScrollView* scrollView, DocumentInfo* info, const std::string& in, const std::string& out) {
    FileReplacement file(String::createFromUTF8(out).get());
    if (!file.IsOpen()) return Fail(out, OutputFailure(out));
    auto writer = [&file](const uint8_t* bytes, size_t length) { return file.Write(bytes, uint32_t(length)); };
    graphics::PDFDocumentInfo about;
    about.creator = "Tessary";
    Ref<graphics::Context> context = graphics::CreatePDFDocumentContext(writer, about);
    if (!context) return Fail(out, "cannot be written (no PDF surface)");
    int32_t pages = 1;
    for (int32_t n = 0; n < pages; ++n) {
        Size size = scrollView->GetPageSize(uint32_t(n));
        if (size.width <= 0 || size.height <= 0) break;
        if (size.width > kMostPDFPageInches || size.height > kMostPDFPageInches) {
            std::fprintf(stderr,
                         "tessary: %s: page %d is larger than 200 inches a side: drawn on a page of at most that\n",
                         in.c_str(), int(n + 1));
            size = {std::min(size.width, float(kMostPDFPageInches)), std::min(size.height, float(kMostPDFPageInches))};
        }
        if (!context->beginPage({{0, 0}, {size.width * 72, size.height * 72}}))
            return Fail(out, "cannot be written (a page of that size)");
        const Rect clip = context->getClipBoundingBox();
        const Rect target{{0, 0}, {clip.size.width, float(int32_t(clip.size.height))}};
        // The export gives the printable height once, from the first page; each page's own keeps
        // a page of other paper from being laid out to the first one's height.
        scrollView->SetPageHeight(int32_t(clip.size.height));
        if (n == 0) {
            scrollView->prepareForPrintRendering(target);
            pages = scrollView->numberOfPrintPages();
            if (info->pageCountShown()) {
                settlePageCount(info);
                pages = scrollView->numberOfPrintPages();
            }
        }
        scrollView->prepareForPrintPage(n, target);
        scrollView->drawPage(n, target, context.get());
        context->endPage();
    }
    scrollView->finishPrintRendering();
    const bool written = context->finish();
    context = nullptr;
    if (!reportLayout(info, in)) return kExitFailure;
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
    // What the pages will not show is named once the output is written, as a conversion to the
    // other word-processing format names what its file cannot hold.
    const std::string leftOff = DocumentLosses::LeftOffPages(document.get());
    const auto written = [&](int status) {
        if (status == kExitSuccess && !leftOff.empty())
            std::fprintf(stderr, "tessary: %s: not carried over: %s\n", out.c_str(), leftOff.c_str());
        return status;
    };
    // The layout works in points; the view turns them into pixels at the resolution asked for.
    // The layout (every page's frames, lines and runs) lives as long as the document it was made
    // of, to the end of the process, and is not taken apart object by object on the way out.
    Ref<DocumentInfo> info = ExitRelease::Kept(DocumentLayoutHelper::documentInfoFromDocument(document.get(), 1));
    Ref<CoreTextScrollView> scrollView = ExitRelease::Kept(make<CoreTextScrollView>(Rect{}));
    scrollView->setDocumentInfo(info);
    scrollView->setPixelsPerLogicalUnit(float(dpi));
    if (pdf) return written(writePDF(scrollView.get(), info.get(), in, out));
    // The first page shows whether the text shows the page count.
    if (DocumentLayoutHelper::EnsurePageSetup(0, info.get())) settlePageCount(info.get());
    if (wanted == 0) {
        int32_t number = 0;
        for (; number < DocumentLayoutHelper::kMostPages; ++number) {
            if (!DocumentLayoutHelper::EnsurePageSetup(number, info.get())) break;
            if (int status = drawPage(scrollView.get(), number, dpi, in, numberedPagePath(out, number + 1));
                status != kExitSuccess)
                return status;
        }
        if (!reportLayout(info.get(), in)) return kExitFailure;
        return number ? written(kExitSuccess) : Fail(in, "has no pages");
    }
    int laid = 0;
    for (; laid < int(wanted); ++laid)
        if (!DocumentLayoutHelper::EnsurePageSetup(laid, info.get())) break;
    if (!reportLayout(info.get(), in)) return kExitFailure;
    if (laid < int(wanted))
        return Fail(in, "has no page " + std::to_string(wanted) + " (it has " + std::to_string(laid) + ")");
    return written(drawPage(scrollView.get(), int32_t(wanted - 1), dpi, in, out));
}

}  // namespace tsr::WordPageOutput
