/*
 * Opens PDF files with poppler-glib, loaded at run time through dlopen, and draws their pages into
 * a context or a bitmap. popplerFunctions looks the library up once for the process; withBytes
 * makes an object only when every function was found, and the other methods then call through the
 * pointers unchecked. Each size query or drawing fetches its page afresh through HeldPdfPage and
 * releases it at the end. drawPage renders through the context's cairo when drawWithCairo succeeds
 * and otherwise draws the pixels renderPage gives.
 */
#include "platform/graphics/PDFPages.h"

#include <cairo.h>
#include <dlfcn.h>
#include <poppler.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tsr::graphics {

namespace {

Rect pdfRect(double x, double y, double width, double height) {
    return {{float(x), float(y)}, {float(width), float(height)}};
}

// decltype takes the signatures from the headers, so the compiler still checks the calls. A symbol
// missing from the library leaves its pointer null and loaded() false.
struct PopplerFunctions {
    decltype(&poppler_document_new_from_bytes) newFromBytes = nullptr;
    decltype(&g_bytes_new_static) newBytes = nullptr;
    decltype(&g_bytes_unref) unrefBytes = nullptr;
    decltype(&poppler_document_get_n_pages) pageCount = nullptr;
    decltype(&poppler_document_get_page) page = nullptr;
    decltype(&poppler_page_get_size) size = nullptr;
    decltype(&poppler_page_render_for_printing) render = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_error_free) freeError = nullptr;
    bool loaded() const {
        return newFromBytes && newBytes && unrefBytes && pageCount && page && size && render && unref && freeError;
    }
};

const PopplerFunctions& popplerFunctions() {
    // Runs once, on first use; a failed lookup is remembered as well, so installing the library
    // later takes effect only in a new process.
    static const PopplerFunctions functions = [] {
        PopplerFunctions found;
        // The handle is never closed, because the pointers have to stay good until the process
        // ends.
        void* library = ::dlopen("libpoppler-glib.so.8", RTLD_NOW | RTLD_LOCAL);
        if (!library) return found;
        // GLib's own functions come in as the library's dependencies; dlsym on the handle finds them.
        found.newFromBytes =
            reinterpret_cast<decltype(found.newFromBytes)>(::dlsym(library, "poppler_document_new_from_bytes"));
        found.newBytes = reinterpret_cast<decltype(found.newBytes)>(::dlsym(library, "g_bytes_new_static"));
        found.unrefBytes = reinterpret_cast<decltype(found.unrefBytes)>(::dlsym(library, "g_bytes_unref"));
        found.pageCount = reinterpret_cast<decltype(found.pageCount)>(::dlsym(library, "poppler_document_get_n_pages"));
        found.page = reinterpret_cast<decltype(found.page)>(::dlsym(library, "poppler_document_get_page"));
        found.size = reinterpret_cast<decltype(found.size)>(::dlsym(library, "poppler_page_get_size"));
        found.render = reinterpret_cast<decltype(found.render)>(::dlsym(library, "poppler_page_render_for_printing"));
        found.unref = reinterpret_cast<decltype(found.unref)>(::dlsym(library, "g_object_unref"));
        found.freeError = reinterpret_cast<decltype(found.freeError)>(::dlsym(library, "g_error_free"));
        return found;
    }();
    return functions;
}

// A page with its size; the page is released with the holder.
struct HeldPdfPage {
    PopplerPage* page = nullptr;
    double width = 0, height = 0;
    HeldPdfPage(void* document, int32_t index) {
        const PopplerFunctions& poppler = popplerFunctions();
        page = poppler.page(static_cast<PopplerDocument*>(document), index);
        if (page) poppler.size(page, &width, &height);
        // Written as a negated test so that NaN fails it too. The page is still held for release,
        // but width 0 marks it unusable.
        if (!(width > 0 && height > 0 && width <= PDFPages::kMaximumPageSide && height <= PDFPages::kMaximumPageSide))
            width = height = 0;
    }
    ~HeldPdfPage() {
        if (page) popplerFunctions().unref(page);
    }
    HeldPdfPage(const HeldPdfPage&) = delete;
    HeldPdfPage& operator=(const HeldPdfPage&) = delete;
    bool usable() const { return page && width > 0; }
};

}  // namespace

bool PDFPages::available() { return popplerFunctions().loaded(); }

Ref<PDFPages> PDFPages::withBytes(std::string bytes, std::string* error) {
    const PopplerFunctions& poppler = popplerFunctions();
    auto fail = [&](std::string reason) -> Ref<PDFPages> {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    if (!poppler.loaded()) return fail("the PDF library (poppler-glib) is not installed");
    if (bytes.size() < 5 || bytes.compare(0, 5, "%PDF-") != 0) return fail("not a PDF file");
    if (bytes.size() > size_t(INT32_MAX)) return fail("the PDF file is too large");
    GError* problem = nullptr;
    // An empty password: a file that needs one is refused rather than asked for.
    // The bytes stay with the pages object for as long as poppler reads them.
    GBytes* held = poppler.newBytes(bytes.data(), bytes.size());
    // g_bytes_new_static points at the string's own buffer without copying it. From here on the
    // string may be moved into the object but not copied, or the document would read a freed
    // buffer.
    PopplerDocument* document = poppler.newFromBytes(held, "", &problem);
    // The document keeps its own reference, so this one goes at once, whether opening worked or
    // not.
    poppler.unrefBytes(held);
    if (!document) {
        std::string reason = problem && problem->message ? problem->message : "the PDF file cannot be read";
        if (problem) poppler.freeError(problem);
        return fail(reason);
    }
    const int count = poppler.pageCount(document);
    if (count <= 0) {
        poppler.unref(document);
        return fail("the PDF file has no pages");
    }
    return make<PDFPages>(std::move(bytes), document, int32_t(count));
}

PDFPages::PDFPages(std::string bytes, void* document, int32_t pageCount)
    : m_bytes(std::move(bytes)), m_document(document), m_pageCount(pageCount) {}

PDFPages::~PDFPages() {
    // The body runs before the members are destroyed, so the document goes while m_bytes, which it
    // reads from, is still there.
    if (m_document) popplerFunctions().unref(static_cast<PopplerDocument*>(m_document));
}

Size PDFPages::pageSize(int32_t index) const {
    if (index < 0 || index >= m_pageCount) return {0, 0};
    HeldPdfPage held(m_document, index);
    return {float(held.width), float(held.height)};
}

bool PDFPages::drawPage(int32_t index, Context* context, const Rect& rect) const {
    if (!context || index < 0 || index >= m_pageCount || !(rect.size.width > 0 && rect.size.height > 0)) return false;
    HeldPdfPage held(m_document, index);
    if (!held.usable()) return false;
    // The smaller ratio fits the whole page: 600 by 800 in a 300 by 300 rectangle gives 0.375, a
    // sheet of 225 by 300 set 37.5 in from the left.
    const double scale = std::min(rect.size.width / held.width, rect.size.height / held.height);
    const Rect sheet =
        pdfRect(rect.origin.x + (rect.size.width - held.width * scale) / 2,
                rect.origin.y + (rect.size.height - held.height * scale) / 2, held.width * scale, held.height * scale);
    context->saveGState();
    // A PDF page need not paint its own paper, so the white goes down first.
    context->setFillColor({1, 1, 1, 1});
    context->fillRect(sheet);
    const bool drawn = context->drawWithCairo([&](void* native) {
        auto* cairo = static_cast<cairo_t*>(native);
        // The clip is set before the move and the scale, while coordinates are still the
        // context's; it keeps content beyond the page's edge off the rest of the drawing.
        cairo_rectangle(cairo, sheet.origin.x, sheet.origin.y, sheet.size.width, sheet.size.height);
        cairo_clip(cairo);
        cairo_translate(cairo, sheet.origin.x, sheet.origin.y);
        cairo_scale(cairo, scale, scale);
        popplerFunctions().render(held.page, cairo);
    });
    if (!drawn) {
        // Pixels at the context's own scale, so that a screen shows them sharp.
        const Transform& ctm = context->getCTM();
        // The length of a unit x step on the device: 2 where a unit is two pixels, so a scale of
        // 0.375 renders at 0.75. It is held to at least 1, so a shrinking context does not lower
        // the resolution.
        const double device = std::max(1.0, std::hypot(ctm.a, ctm.b));
        if (Ref<Image> pixels = renderPage(index, scale * device)) {
            // drawImage stands the first row at the rectangle's larger y: flip about the sheet.
            context->translateCTM(0, sheet.origin.y * 2 + sheet.size.height);
            // Together the two map y to 2 * origin + height - y: for a sheet from 10 to 110, 10
            // goes to 110 and 110 to 10.
            context->scaleCTM(1, -1);
            context->drawImage(sheet, *pixels);
        }
    }
    context->restoreGState();
    return true;
}

Ref<Image> PDFPages::renderPage(int32_t index, double scale) const {
    if (index < 0 || index >= m_pageCount || !(scale > 0) || !std::isfinite(scale)) return nullptr;
    HeldPdfPage held(m_document, index);
    if (!held.usable()) return nullptr;
    double fit = scale;
    fit = std::min(fit, kMaximumPixelSide / held.width);
    fit = std::min(fit, kMaximumPixelSide / held.height);
    const double pixels = held.width * fit * held.height * fit;
    // Pixels grow with the square of the scale, so four times too many halve it.
    if (pixels > double(kMaximumImagePixels)) fit *= std::sqrt(double(kMaximumImagePixels) / pixels);
    const int width = std::max(1, int(std::floor(held.width * fit)));
    const int height = std::max(1, int(std::floor(held.height * fit)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    // Scaled by the rounded sizes rather than by fit, so the page reaches every edge: a page 100.5
    // wide on 100 pixels is drawn at 100 / 100.5.
    cairo_scale(cairo, double(width) / held.width, double(height) / held.height);
    popplerFunctions().render(held.page, cairo);
    cairo_destroy(cairo);
    // Pending drawing has to reach memory before the bytes are read.
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Image::create copies the rows without cairo's padding, so the surface can be released right
    // after.
    Ref<Image> image = Image::create(uint32_t(width), uint32_t(height), ImageFormat::ARGB32, uint32_t(stride),
                                     cairo_image_surface_get_data(surface), size_t(stride) * size_t(height));
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace tsr::graphics
