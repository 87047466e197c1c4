#pragma once
// The web view as the application's help and information pages use it: HTML text, or a local page
// of the folder it is given, shown as plain styled text through the text-layout layer (headings,
// paragraphs, bold and italic runs, bulleted and numbered lists, line breaks, links, simple tables,
// pictures of the page's folder), scrolling when longer than the view. There is no browser engine:
// scripts and styles are left out. A tap on a link asks the delegate; a link to another page of the
// same folder is then shown here, any other is left to the host (the browser host opens it in its
// tab). The print formatter lays the same text and pictures over pages.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/DrawingImage.h"
#include "platform/graphics/UIPrintPageRenderer.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTFramesetter.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

class UIWebView;

class UIWebViewDelegate {
public:
    virtual ~UIWebViewDelegate() = default;
    // A link tapped (its address as written); false leaves it alone.
    virtual bool webViewShouldStartLoadWithRequest(UIWebView*, const std::string& /*url*/) { return true; }
    virtual void webViewDidFinishLoad(UIWebView*) {}
    virtual void webViewDidFailLoadWithError(UIWebView*, const std::string& /*error*/) {}
};

// The HTML as the view shows it: the text with its runs' attributes, each link's range and
// address, and each picture at its object replacement character (its size in points, its bottom
// on the line's baseline). A table's rows are lines of their own with their cells at tab stops set
// by each column's widest cell.
struct UIWebViewDocument {
    struct Link {
        uint32_t location = 0, length = 0;
        std::string url;
    };
    struct Picture {
        uint32_t location = 0;
        Ref<graphics::Image> image;
        double width = 0, height = 0;
    };
    Ref<MutableAttributedString> text;
    std::vector<Link> links;
    std::vector<Picture> pictures;
    std::string title;
};
// The picture an img element's source names; none leaves its alternative text in its place.
using UIWebViewPictureLoader = std::function<Ref<graphics::Image>(const std::string& source)>;
UIWebViewDocument UIWebViewParseHTML(std::string_view html, const UIWebViewPictureLoader& loader = {});
// Draws the document's pictures that the frame (laid out from the document's text, y up) shows.
void UIWebViewDrawPictures(graphics::Context* context, const CTFrame* frame,
                           const std::vector<UIWebViewDocument::Picture>& pictures);

class UIWebView : public UIScrollView {
public:
    static constexpr double kMargin = 12;
    UIWebView();
    explicit UIWebView(const Rect& frame);
    ~UIWebView() override;

    UIWebViewDelegate* webDelegate() const { return m_webDelegate; }
    void setWebDelegate(UIWebViewDelegate* delegate) { m_webDelegate = delegate; }
    // Pages linked by relative addresses are looked for in the folder (none: links stay with the
    // host).
    void loadHTMLString(std::string_view html, std::string baseFolder = {});
    // Text shown as it is, in the body face: every space and line kept, no markup read.
    void loadPlainText(std::u16string_view text);
    // A page of the folder by its name; the delegate hears of a failure (no such page, or a name
    // that would leave the folder).
    void loadFileNamed(const std::string& name, std::string baseFolder);
    const UIWebViewDocument& document() const { return m_document; }
    // The links tapped and let go to the host, in order.
    const std::vector<std::string>& linksForHost() const { return m_forHost; }
    // The text's height at the view's width.
    double contentHeight() const { return m_contentHeight; }

    Ref<UIPrintFormatter> viewPrintFormatter() const;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void layoutSubviews() override;

    // For the text view inside: the link at a point of the text (in the text's coordinates).
    const UIWebViewDocument::Link* linkAt(Point point) const;

private:
    class TextView;
    void initWebView();
    void relayout();
    // The text's framesetter, shared by the layout for the screen and a print's pages.
    CTFramesetter* framesetter() const;

    UIWebViewDelegate* m_webDelegate = nullptr;
    UIWebViewDocument m_document;
    mutable Ref<CTFramesetter> m_setter;  // of m_document's text; none until laid out or printed
    std::string m_baseFolder;
    Ref<TextView> m_textView;
    std::vector<std::string> m_forHost;
    double m_contentHeight = 0;
    double m_laidWidth = -1;
};

}  // namespace tsr
