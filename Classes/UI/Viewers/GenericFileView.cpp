/*
 * Decides what kind of file it is given and sends the bytes down one of two paths. Text and HTML
 * are decoded to Unicode and handed to the base class's text layer; PDF pages and pictures are
 * drawn by a page stack laid over that layer, which is then loaded empty. Loading from a path
 * checks and reads the file, then joins the path used for bytes already in memory. A load drops
 * the previous document first, and a failed one leaves no content behind before the delegate hears
 * of it. Scrolling, page rectangles and printing work from the state the last load left.
 */
#include "Classes/UI/Viewers/GenericFileView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>

#include "Classes/UI/Viewers/GenericFileViewController.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

// The last dot counts only when it comes after the last slash: "/a.b/readme" gives an empty
// string, while "x.tar.GZ" gives "gz". Only ASCII letters are folded, so the locale has no
// influence.
std::string lowerExtensionOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return extension;
}

// Lines of a text file end in LF, CR LF or CR: the view breaks lines at LF.
std::u16string withLineFeeds(std::u16string text) {
    // The string is rewritten in place: out never passes i, so a character is read before its slot
    // is overwritten. The six units of "a\r\nb\rc" become the five of "a\nb\nc", and the resize
    // cuts off the leftover tail.
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            text[out++] = u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            text[out++] = text[i];
        }
    }
    text.resize(out);
    return text;
}

}  // namespace

// The PDF's pages one under another at the view's width, each drawn only when it is on screen.
class GenericFileView::PageStackView : public UIView {
public:
    Ref<graphics::PDFPages> pages;
    Ref<UIImage> picture;
    std::vector<Rect> pageRects;

    // Stacks the pages downwards and makes the view as high as the stack, a height the owner then
    // copies into its content size. At width 316 the usable width is 300, so a 600 by 800 page is
    // scaled by 0.5 to 300 by 400. The first page starts at y 8 and the second at 416, and two
    // such pages give a height of 824.
    void layOut(double width) {
        pageRects.clear();
        double y = kPageGap;
        const double usable = std::max(1.0, width - 2 * kPageGap);
        if (pages) {
            for (int32_t i = 0; i < pages->pageCount(); ++i) {
                const Size size = pages->pageSize(i);
                const double scale = size.width > 0 ? usable / size.width : 0;
                // A page that reports no width cannot be scaled, so its height is derived from the
                // usable width instead of dividing by zero.
                const double height = size.width > 0 ? size.height * scale : usable * 1.294;
                pageRects.push_back(RectMake(kPageGap, y, usable, height));
                y += height + kPageGap;
            }
        } else if (picture) {
            const Size size = picture->size();
            // Smaller pictures keep their size; larger ones fit the width.
            const double scale = size.width > usable ? usable / size.width : 1;
            pageRects.push_back(RectMake(kPageGap, y, size.width * scale, size.height * scale));
            y += size.height * scale + kPageGap;
        }
        setFrame(RectMake(0, 0, width, y));
        setNeedsDisplay();
    }

    void drawRect(const Rect& dirty, graphics::Context* context) override {
        context->setFillColor({0.85, 0.85, 0.85, 1});
        context->fillRect(dirty);
        for (size_t i = 0; i < pageRects.size(); ++i) {
            const Rect& page = pageRects[i];
            // Pages wholly above or below the dirty area are skipped; one that just touches its
            // edge is still drawn.
            if (page.origin.y > dirty.origin.y + dirty.size.height || page.origin.y + page.size.height < dirty.origin.y)
                continue;
            if (pages) {
                pages->drawPage(int32_t(i), context, page);
            } else if (picture && picture->CGImage()) {
                // The picture's first row at the top: turned about its own rectangle.
                context->saveGState();
                // Together with the scale this maps y to 2 * top + height - y, which swaps the
                // rectangle's top and bottom without moving it: with top 8 and height 100, 8 goes
                // to 108 and 108 goes to 8. Swapping the two calls would break that sum.
                context->translateCTM(0, page.origin.y * 2 + page.size.height);
                context->scaleCTM(1, -1);
                context->drawImage(page, *picture->CGImage());
                context->restoreGState();
            }
        }
    }
};

namespace {

// The PDF's own pages as the print formatter of a PDF shown.
class GenericFilePDFPrintFormatter : public UIPrintFormatter {
public:
    explicit GenericFilePDFPrintFormatter(Ref<graphics::PDFPages> pages) : m_pages(std::move(pages)) {}
    int64_t pageCount() const override { return m_pages ? m_pages->pageCount() : 1; }
    void drawInRectForPageAtIndex(Rect rect, int64_t pageIndex) override {
        graphics::Context* context = graphics::GetCurrentContext();
        if (!context || !m_pages || pageIndex < 0 || pageIndex >= m_pages->pageCount()) return;
        m_pages->drawPage(int32_t(pageIndex), context, rect);
    }

private:
    // Held here as well as by the view, so a later load into the view does not take the pages from
    // a print job.
    Ref<graphics::PDFPages> m_pages;
};

// A picture shown prints on one page, fitted to it.
class GenericFilePicturePrintFormatter : public UIPrintFormatter {
public:
    explicit GenericFilePicturePrintFormatter(Ref<UIImage> picture) : m_picture(std::move(picture)) {}
    void drawInRectForPageAtIndex(Rect rect, int64_t pageIndex) override {
        graphics::Context* context = graphics::GetCurrentContext();
        if (!context || pageIndex != 0 || !m_picture || !m_picture->CGImage()) return;
        const Size size = m_picture->size();
        if (!(size.width > 0 && size.height > 0)) return;
        // The 1 in the minimum means a picture is shrunk but never enlarged. One of 1000 by 500 in
        // a rectangle of 500 by 700 gets min(1, 0.5, 1.4) = 0.5 and prints as 500 by 250 at the
        // rectangle's origin.
        const double scale =
            std::min({1.0, double(rect.size.width) / size.width, double(rect.size.height) / size.height});
        const Rect placed = RectMake(rect.origin.x, rect.origin.y, size.width * scale, size.height * scale);
        context->saveGState();
        context->translateCTM(0, placed.origin.y * 2 + placed.size.height);
        context->scaleCTM(1, -1);
        context->drawImage(placed, *m_picture->CGImage());
        context->restoreGState();
    }

private:
    Ref<UIImage> m_picture;
};

}  // namespace

GenericFileView::GenericFileView(const Rect& frame) : UIWebView(frame) {}

GenericFileView::~GenericFileView() {
    // Neither may hear of this view once it is gone.
    setViewController(nullptr);
    setWebDelegate(nullptr);
}


// Looks the lower-case extension up in a fixed table, so the name alone decides and the file is
// not opened. RTF and JSON count as plain text and appear as their raw characters.
std::string GenericFileView::MIMETypeForPath(const std::string& path) {
    const std::string extension = lowerExtensionOf(path);
    struct KindByExtension {
        const char* extension;
        const char* mime;
    };
    // clang-format off
    static constexpr KindByExtension kKinds[] = {
        {"pdf", "application/pdf"},
        {"png", "image/png"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"gif", "image/gif"},
        {"tif", "image/tiff"}, {"tiff", "image/tiff"}, {"bmp", "image/bmp"},
        {"html", "text/html"}, {"htm", "text/html"},
        {"txt", "text/plain"}, {"csv", "text/csv"}, {"xml", "text/xml"}, {"rtf", "text/plain"},
        {"m", "text/plain"}, {"h", "text/plain"}, {"c", "text/plain"}, {"java", "text/plain"},
        {"log", "text/plain"}, {"json", "text/plain"},
    };
    // clang-format on
    for (const KindByExtension& kind : kKinds)
        if (extension == kind.extension) return kind.mime;
    return {};
}

void GenericFileView::loadFileAtPath(const std::string& path) {
    const std::string mime = MIMETypeForPath(path);
    if (mime.empty()) return failLoad("this kind of file cannot be shown");
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || !std::filesystem::is_regular_file(path, error)) return failLoad("the file cannot be read");
    // Checked before the buffer is allocated; a file of exactly 256 MiB still passes.
    if (size > kMaximumFileBytes) return failLoad("the file is too large to show");
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size_t(size), '\0');
    // A file that could not be opened, or that has become shorter since it was measured, fails
    // here because read needs the full count. An empty file passes with zero bytes.
    if (!in.read(bytes.data(), std::streamsize(size))) return failLoad("the file cannot be read");
    // Text whose encoding nobody gives: the bytes decide (loadData with no label).
    loadData(std::move(bytes), mime, std::string());
}

// The type is compared exactly as given, in lower case. "text/html; charset=utf-8" would not match
// as HTML and would be shown as plain text through the "text/" prefix, so callers pass the bare
// type.
void GenericFileView::loadData(std::string bytes, const std::string& mimeType, const std::string& textEncodingName) {
    clearOwnContent();
    if (mimeType == "application/pdf") {
        std::string reason;
        m_pdf = graphics::PDFPages::withBytes(std::move(bytes), &reason);
        if (!m_pdf) return failLoad(reason);
        m_content = Content::PDF;
        return finishLoad();
    }
    if (mimeType.rfind("image/", 0) == 0) {
        Ref<Data> data = Data::create(bytes.data(), bytes.size());
        m_picture = UIImage::imageWithData(data.get());
        if (!m_picture || !m_picture->CGImage()) return failLoad("the picture cannot be read");
        m_content = Content::Picture;
        return finishLoad();
    }
    const bool html = mimeType == "text/html";
    if (!html && mimeType.rfind("text/", 0) != 0) return failLoad("this kind of file cannot be shown");
    // As a browser reads text: a byte-order mark wins over the label; without a label bytes that
    // are UTF-8 read as UTF-8; anything else (and a label nobody knows) as windows-1252, where
    // every byte is a character, so that any file shows.
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
    std::optional<std::u16string> text = DecodeDetectingEncoding(raw, bytes.size());
    const StringEncoding labelled = EncodingForWebLabel(textEncodingName);
    const std::string_view head(bytes.data(), std::min<size_t>(bytes.size(), 3));
    const bool marked =
        head.rfind("\xEF\xBB\xBF", 0) == 0 || head.rfind("\xFF\xFE", 0) == 0 || head.rfind("\xFE\xFF", 0) == 0;
    // A label other than UTF-8 overrules the detected text unless a byte-order mark is present.
    // Unlabelled, the bytes C3 A9 read as the single character é; labelled windows-1252 they read
    // as the two characters Ã©. A label that resolves to nothing drops the detected text too,
    // which leaves the windows-1252 fallback.
    if (!textEncodingName.empty() && labelled != Encoding::UTF8 && !marked) text.reset();
    if (!text && labelled) text = DecodeBytes(raw, bytes.size(), labelled);
    if (!text) text = DecodeBytes(raw, bytes.size(), Encoding::WindowsCP1252);
    if (!text) return failLoad("the text cannot be read");
    m_content = html ? Content::HTML : Content::Text;
    // The page's own folder would let a page name local pictures; the viewer shows none of them.
    if (html) loadHTMLString(utf::encodeUTF8(*text));
    else loadPlainText(withLineFeeds(std::move(*text)));
}

// The page stack goes together with the document because it holds its own references to the pages
// and the picture. The base class's text stays until the next load replaces it.
void GenericFileView::clearOwnContent() {
    m_pdf = nullptr;
    m_picture = nullptr;
    m_content = Content::None;
    if (m_pageStack) {
        m_pageStack->removeFromSuperview();
        m_pageStack = nullptr;
    }
}

void GenericFileView::finishLoad() {
    // The text layer shows nothing beneath the pages; its own load is no load of the document.
    UIWebViewDelegate* delegate = webDelegate();
    setWebDelegate(nullptr);
    loadHTMLString("");
    setWebDelegate(delegate);
    m_pageStack = make<PageStackView>();
    m_pageStack->pages = m_pdf;
    m_pageStack->picture = m_picture;
    m_pageStack->setUserInteractionEnabled(false);
    addSubview(m_pageStack);
    // The pages are laid out before the delegate is called, since it may scroll at once and
    // scrollTo clamps to the content size set here.
    layOutPages();
    if (delegate) delegate->webViewDidFinishLoad(this);
}

void GenericFileView::failLoad(const std::string& reason) {
    clearOwnContent();
    if (UIWebViewDelegate* delegate = webDelegate()) delegate->webViewDidFailLoadWithError(this, reason);
}

void GenericFileView::layOutPages() {
    if (!m_pageStack) return;
    m_pageStack->layOut(bounds().size.width);
    setContentSize(Size{bounds().size.width, m_pageStack->frame().size.height});
}

void GenericFileView::layoutSubviews() {
    UIWebView::layoutSubviews();
    // Pages are laid out again only when the width differs by more than half a point, which
    // absorbs rounding. Otherwise the content size is set once more, so that the pages' height
    // holds whatever the base class's layout did.
    if (m_pageStack && std::abs(m_pageStack->frame().size.width - bounds().size.width) > 0.5) layOutPages();
    else if (m_pageStack) setContentSize(Size{bounds().size.width, m_pageStack->frame().size.height});
}

Rect GenericFileView::pageRect(int32_t index) const {
    // The sign is tested before the cast, since -1 as a size_t would be a huge index. A picture
    // has one rectangle, at index 0.
    if (!m_pageStack || index < 0 || size_t(index) >= m_pageStack->pageRects.size()) return {};
    return m_pageStack->convertRectToView(m_pageStack->pageRects[size_t(index)], this);
}

int32_t GenericFileView::scrollY() const { return int32_t(std::lround(contentOffset().y)); }

int32_t GenericFileView::scrollHeight() const {
    // The page's own height: a short page answers less than the view shows.
    const double height = std::max(0.0, double(contentSize().height));
    // Capped before the cast, as converting a double beyond the range of int32_t is undefined.
    return int32_t(std::min(height, double(INT32_MAX)));
}

void GenericFileView::scrollTo(int32_t y) {
    // As a page does: never past its end, never above its top.
    const double most = std::max(0.0, double(contentSize().height) - bounds().size.height);
    setContentOffset({contentOffset().x, std::clamp(double(y), 0.0, most)});
}

Ref<UIPrintFormatter> GenericFileView::viewPrintFormatter() const {
    if (m_content == Content::PDF) return make<GenericFilePDFPrintFormatter>(m_pdf);
    if (m_content == Content::Picture) return make<GenericFilePicturePrintFormatter>(m_picture);
    return UIWebView::viewPrintFormatter();
}

}  // namespace tsr
