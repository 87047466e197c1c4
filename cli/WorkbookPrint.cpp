#include "cli/WorkbookPrint.h"

#include <cstdio>

#include "Classes/UI/ShapeTextView.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "app/drawing/PictureMetafilePlayer.h"
#include "cli/PictureOutput.h"
#include "cli/TessaryCommands.h"
#include "cli/XLSXFiles.h"
#include "engine/formats/InputProbe.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr::WorkbookPrint {

using namespace TessaryCommands;

namespace {

// The PDF context's own page size: Letter, as the export gives a printable object that names no
// size of its own.
constexpr float kPrintPageWidth = 612;
constexpr float kPrintPageHeight = 792;

// The grid the editor would print through, over the workbook.
struct PrintingGrid {
    Ref<GridController> controller = make<GridController>();
    Ref<WorkSheetViewController> viewController = make<WorkSheetViewController>();
    Ref<GridView> grid = make<GridView>(RectMake(0, 0, 1024, 768));
    PrintingGrid(Workbook* workbook, const std::string& path) {
        controller->setWorkbook(workbook);
        // The file's charts, pictures and shapes, which each sheet's page draws at their anchors.
        viewController->setFloatingDrawingsFromFile(String::createFromUTF8(path).get(), workbook);
        grid->setViewController(viewController.get());
        viewController->setGridView(grid.get());
        grid->setController(controller.get());
        // A single selected cell prints every sheet.
        grid->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    }
};

// One page drawn as the printing callers draw it: the page's preparation and drawing into the
// context made current.
void drawPrintPage(OfficeDocumentPrintingProtocol* printable, graphics::Context* context, int32_t page,
                   const Rect& rect) {
    graphics::PushContext(context);
    context->saveGState();
    printable->prepareForPrintPageIntoRect(page, rect);
    printable->drawPageIntoRect(page, rect);
    context->restoreGState();
    graphics::PopContext();
}

std::string PageTextRefusal() {
    static_assert(GridView::kPrintPageTextMost == 16'000'000, "the text below names the limit");
    return "too large: a printed page would hold more than 16,000,000 characters of cell text";
}

int writePDF(PrintingGrid& printing, const std::string& in, const std::string& out) {
    FileReplacement file(String::createFromUTF8(out).get());
    if (!file.IsOpen()) return Fail(out, OutputFailure(out));
    auto writer = [&file](const uint8_t* bytes, size_t length) { return file.Write(bytes, uint32_t(length)); };
    graphics::PDFDocumentInfo info;
    info.creator = "tessary";
    Ref<graphics::Context> context = graphics::CreatePDFDocumentContext(writer, info);
    if (!context) return Fail(out, "cannot be written (no PDF surface)");
    OfficeDocumentPrintingProtocol* printable = printing.viewController->printableObject();
    const Rect page = RectMake(0, 0, kPrintPageWidth, kPrintPageHeight);
    printable->SetPageHeight(int32_t(kPrintPageHeight));
    printable->prepareForPrintRendering(page);
    const int32_t pages = printable->numberOfPrintPages();
    bool ok = true;
    bool tooMuchText = false;
    for (int32_t i = 0; i < pages && ok && !tooMuchText; ++i) {
        ok = context->beginPage(page);
        if (ok) drawPrintPage(printable, context.get(), i, page);
        // A page past the text a page may hold is not finished: the file is not written.
        tooMuchText = printing.grid->printPageTextLeftOut();
        ok = ok && (tooMuchText || context->endPage());
    }
    printable->finishPrintRendering();
    if (tooMuchText) return Fail(in, PageTextRefusal());
    ok = ok && context->finish();
    context = nullptr;
    if (!ok || !file.Commit()) return Fail(out, OutputFailure(out));
    return kExitSuccess;
}

// The sheet --sheet names: by name first, then by its 1-based position; the first without one.
bool sheetToPrint(Workbook* workbook, const CommandLine& commandLine, int32_t* index) {
    *index = 0;
    if (!commandLine.sheet) return workbook->GetWorksheetCount() > 0;
    const std::string& wanted = *commandLine.sheet;
    if (Worksheet* byName = workbook->FindWorksheetByName(String::createFromUTF8(wanted))) {
        *index = workbook->FindWorksheetIndex(byName);
        return *index >= 0;
    }
    if (wanted.empty() || wanted.size() > 9 || wanted.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long position = std::stoul(wanted);
    if (position == 0 || position > workbook->GetWorksheetCount()) return false;
    *index = int32_t(position - 1);
    return true;
}

int writePNG(PrintingGrid& printing, Workbook* workbook, const CommandLine& commandLine, const std::string& in,
             const std::string& out) {
    bool ok = true;
    const std::optional<double> dpi = PictureSizeOption(commandLine.dpi, "--dpi", ok);
    if (!ok) return kExitUsage;
    int32_t index = 0;
    if (!sheetToPrint(workbook, commandLine, &index))
        return Fail(in, commandLine.sheet ? "has no sheet '" + *commandLine.sheet + "'" : std::string("has no sheet"));
    const double scale = (dpi ? *dpi : 96.0) / 72.0;
    OfficeDocumentPrintingProtocol* printable = printing.viewController->printableObject();
    const Rect page = RectMake(0, 0, kPrintPageWidth, kPrintPageHeight);
    bool tooMuchText = false;
    const bool written =
        DrawMetafilePicture(out, WMFPictureFormat::PNG, kPrintPageWidth * scale, kPrintPageHeight * scale,
                            Size{kPrintPageWidth, kPrintPageHeight}, [&](graphics::Context* context) {
                                context->setFillColor(graphics::Color::whiteColor());
                                context->fillRect(page);
                                printable->SetPageHeight(int32_t(kPrintPageHeight));
                                printable->prepareForPrintRendering(page);
                                drawPrintPage(printable, context, index, page);
                                tooMuchText = printing.grid->printPageTextLeftOut();
                                printable->finishPrintRendering();
                            });
    if (tooMuchText) {
        // The picture holds only part of the page's text: it is not left as if it were the page.
        if (written) std::remove(out.c_str());
        return Fail(in, PageTextRefusal());
    }
    return written ? kExitSuccess : kExitFailure;
}

bool hasWorkbookPackageExtension(const std::string& path) {
    const std::string extension = InputProbe::Extension(path);
    return extension == ".xlsx" || extension == ".xlsm" || extension == ".xltx" || extension == ".xltm";
}

}  // namespace

bool IsPrintableWorkbook(const InputProbe& probe, const std::string& in) {
    switch (probe.kind) {
        case InputProbe::Kind::CSV: return !IsPlainTextFile(in);
        case InputProbe::Kind::XLS: return true;
        case InputProbe::Kind::Zip: return XLSXFiles::ZipFileContent(in) == XLSXFiles::PackageContent::Workbook;
        // What a sealed package holds shows only once it is opened, which asks for its password:
        // its name tells, as it does for a sealed document or presentation.
        case InputProbe::Kind::EncryptedPackage: return hasWorkbookPackageExtension(in);
        default: return false;
    }
}

int Convert(const CommandLine& commandLine, const std::string& in, const std::string& out, OutputFormat format) {
    if (format != OutputFormat::PDF && format != OutputFormat::PNG)
        return Fail(in, ConversionRefusal(in, InputProbe::Extension(out)));
    if (commandLine.width || commandLine.height) {
        std::fprintf(stderr, "tessary: --width and --height size a metafile's picture; a sheet's page takes --dpi\n");
        return kExitUsage;
    }
    if (format == OutputFormat::PDF && (commandLine.dpi || commandLine.sheet)) {
        std::fprintf(stderr, "tessary: --sheet and --dpi pick and size one sheet's page: OUT must be .png\n");
        return kExitUsage;
    }
    CommandContext session(commandLine);
    InputProbe probe;
    Ref<Workbook> workbook = session.OpenToConvert(in, out, probe);
    if (!workbook) return kExitFailure;
    // A sheet's text boxes and metafile pictures draw as a slide's do.
    RegisterPictureMetafilePlayer();
    RegisterShapeTextView();
    PrintingGrid printing(workbook.get(), in);
    // A page header's file field shows the workbook's own name, without its folder.
    const size_t slash = in.find_last_of('/');
    printing.grid->setPrintDocumentName(
        std::u16string(String::createFromUTF8(slash == std::string::npos ? in : in.substr(slash + 1))->view()));
    return format == OutputFormat::PDF ? writePDF(printing, in, out)
                                       : writePNG(printing, workbook.get(), commandLine, in, out);
}

}  // namespace tsr::WorkbookPrint
