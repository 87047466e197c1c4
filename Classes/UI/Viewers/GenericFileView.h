#pragma once
// The read-only viewer's web view. It shows a file as a browser would without running or fetching
// anything the file refers to: text as text (its encoding found from the bytes), HTML as styled
// text (scripts, frames and remote pictures are not loaded), pictures through the picture codec
// and PDF pages drawn one under another. What the viewer asks of the page (its scroll position and
// height) is asked of the view directly, there being no script engine to ask.
#include <cstdint>
#include <string>

#include "platform/graphics/PDFPages.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIWebView.h"

namespace tsr {

class GenericFileViewController;

class GenericFileView : public UIWebView {
public:
    // A file larger than this is refused rather than read: the largest document the store opens.
    static constexpr uint64_t kMaximumFileBytes = uint64_t(256) << 20;
    // Points between PDF pages drawn one under another.
    static constexpr double kPageGap = 8;

    enum class Content : uint8_t { None, Text, HTML, Picture, PDF };

    explicit GenericFileView(const Rect& frame);
    ~GenericFileView() override;

    // Not held: the controller holds this view, and clears this when its screen goes away.
    GenericFileViewController* viewController() const { return m_viewController; }
    void setViewController(GenericFileViewController* controller) { m_viewController = controller; }

    // The bytes as the MIME type says, text decoded by the encoding's label ("utf-8", "us-ascii").
    // The delegate hears that the load finished, or failed for a type the view does not show.
    void loadData(std::string bytes, const std::string& mimeType, const std::string& textEncodingName);
    // The file, its kind found from its name (and for text, its encoding from its bytes).
    void loadFileAtPath(const std::string& path);
    Content content() const { return m_content; }

    // The page's vertical offset, its whole height and a scroll to an offset (kept on the page).
    int32_t scrollY() const;
    int32_t scrollHeight() const;
    void scrollTo(int32_t y);

    // The print formatter of what is shown: the PDF's own pages for a PDF, otherwise the text's.
    Ref<UIPrintFormatter> viewPrintFormatter() const;
    const graphics::PDFPages* pdfPages() const { return m_pdf.get(); }
    // Where a PDF page or the picture is drawn, in the view's content; empty for none.
    Rect pageRect(int32_t index) const;
    void layoutSubviews() override;

    // The MIME type the viewer gives a file by its extension; empty for a kind it does not show.
    static std::string MIMETypeForPath(const std::string& path);

private:
    class PageStackView;
    void clearOwnContent();
    void finishLoad();
    void failLoad(const std::string& reason);
    void layOutPages();

    GenericFileViewController* m_viewController = nullptr;
    Content m_content = Content::None;
    Ref<graphics::PDFPages> m_pdf;
    Ref<UIImage> m_picture;
    Ref<PageStackView> m_pageStack;
};

}  // namespace tsr
