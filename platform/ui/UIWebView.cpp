#include "platform/ui/UIWebView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/CTParagraphStyle.h"
#include "platform/text/CTRunDelegate.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIImage.h"

namespace tsr {

namespace {

constexpr float kWebBodySize = 15;
constexpr float kWebHeadingSizes[6] = {26, 22, 19, 17, 15, 13};

// Markup's names and spaces are ASCII: classified here without <cctype>, whose answers follow the
// process locale (a locale without character classes made every tag name empty).
char webAsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool webAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool webAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = webAsciiLower(c);
    return out;
}

// The character an entity names; the entity as written when it names none.
std::u16string decodeEntity(std::string_view name) {
    if (name == "amp") return u"&";
    if (name == "lt") return u"<";
    if (name == "gt") return u">";
    if (name == "quot") return u"\"";
    if (name == "apos") return u"'";
    if (name == "nbsp") return u"\u00a0";
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        // At most eight digits name a character; more is no entity.
        char digits[12] = {};
        const size_t skip = hex ? 2 : 1;
        const size_t count = name.size() - skip;
        if (count > 0 && count <= 8) std::copy(name.begin() + ptrdiff_t(skip), name.end(), digits);
        char* end = nullptr;
        const unsigned long code = std::strtoul(digits, &end, hex ? 16 : 10);
        if (count > 0 && count <= 8 && end && *end == 0 && code > 0 && code <= 0x10ffff &&
            !(code >= 0xd800 && code <= 0xdfff)) {
            std::u16string out;
            if (code < 0x10000) out.push_back(char16_t(code));
            else out += {char16_t(0xd800 + ((code - 0x10000) >> 10)), char16_t(0xdc00 + ((code - 0x10000) & 0x3ff))};
            return out;
        }
    }
    std::u16string asWritten = u"&";
    asWritten += utf::decodeUTF8Lossy(name);
    asWritten += u";";
    return asWritten;
}

// The value of an attribute in a tag's text ("a href=\"x\""), without its quotes.
std::string attributeOf(std::string_view tag, std::string_view name) {
    const std::string lower = lowerAscii(tag);
    size_t at = 0;
    while ((at = lower.find(name, at)) != std::string::npos) {
        size_t i = at + name.size();
        const bool startsWord = at == 0 || webAsciiSpace(lower[at - 1]);
        while (i < lower.size() && webAsciiSpace(lower[i])) ++i;
        if (!startsWord || i >= lower.size() || lower[i] != '=') {
            at += name.size();
            continue;
        }
        ++i;
        while (i < lower.size() && webAsciiSpace(lower[i])) ++i;
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            const char quote = tag[i];
            const size_t end = tag.find(quote, i + 1);
            return std::string(tag.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
        }
        size_t end = i;
        while (end < tag.size() && !webAsciiSpace(tag[end]) && tag[end] != '>') ++end;
        return std::string(tag.substr(i, end - i));
    }
    return {};
}

// Where the closing tag of the element (any case) begins at or after from; npos when none does.
size_t findClosingTag(std::string_view html, size_t from, std::string_view name) {
    for (size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
        if (at + 2 + name.size() > html.size()) return std::string_view::npos;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k) same = webAsciiLower(html[at + 2 + k]) == name[k];
        if (same) return at;
    }
    return std::string_view::npos;
}

// Builds the styled text as the parser walks the page.
class WebTextBuilder {
public:
    WebTextBuilder() { m_doc.text = make<MutableAttributedString>(); }
    int bold = 0, italic = 0, heading = 0;
    std::vector<bool> listNumbered;
    std::vector<int> listCounters;
    size_t linkStart = SIZE_MAX;
    std::string linkURL;

    void text(std::u16string_view raw) {
        std::u16string out;
        bool lineStart = atLineStart();
        for (char16_t c : raw) {
            const bool space = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
            if (space) {
                if (!lineStart) m_pendingSpace = true;
                continue;
            }
            if (m_pendingSpace && !lineStart) out.push_back(u' ');
            m_pendingSpace = false;
            out.push_back(c);
            lineStart = false;
            m_lastWasBreak = false;
        }
        append(out);
    }
    void lineBreak() {
        append(u"\n");
        m_lastWasBreak = true;
        m_pendingSpace = false;
    }
    // Ends the line unless it has already ended; a block ends with a blank line after it.
    void block(bool gap) {
        const std::u16string& t = m_doc.text->text();
        if (!t.empty() && t.back() != u'\n') lineBreak();
        if (gap && !t.empty() && !(t.size() >= 2 && t[t.size() - 2] == u'\n')) lineBreak();
        m_pendingSpace = false;
    }
    void listItem() {
        block(false);
        if (listNumbered.empty()) return append(u"\u2022 ");
        if (listNumbered.back()) return append(utf::decodeUTF8Lossy(std::to_string(++listCounters.back()) + ". "));
        append(u"\u2022 ");
    }
    void startLink(std::string url) {
        // A space before the link is not part of it.
        if (m_pendingSpace && !atLineStart()) append(u" ");
        m_pendingSpace = false;
        linkStart = m_doc.text->length();
        linkURL = std::move(url);
    }
    void endLink() {
        if (linkStart == SIZE_MAX) return;
        const uint32_t end = m_doc.text->length();
        if (end > linkStart && !linkURL.empty())
            m_doc.links.push_back({uint32_t(linkStart), end - uint32_t(linkStart), linkURL});
        linkStart = SIZE_MAX;
    }
    void title(std::string t) { m_doc.title = std::move(t); }

    // Tables: each row a line of its own, its cells at tab stops; a table inside a cell is read as
    // the cell's text.
    void startTable() {
        if (m_tableDepth++ > 0) return text(u" ");
        block(true);
        m_tableStart = m_doc.text->length();
        m_columnWidths.clear();
        m_cell = -1;
    }
    void endTable() {
        if (m_tableDepth == 0) return;
        if (--m_tableDepth > 0) return;
        endCell();
        applyTabStops();
        block(true);
    }
    void startRow() {
        if (m_tableDepth != 1) return;
        endCell();
        block(false);
        m_cell = -1;
    }
    void startCell(bool header) {
        if (m_tableDepth != 1) return text(u" ");
        endCell();
        if (++m_cell > 0) append(u"\t");
        m_pendingSpace = false;
        m_cellStart = m_doc.text->length();
        m_headerCell = header;
        if (header) ++bold;
    }
    void endCell() {
        if (m_cellStart == SIZE_MAX) return;
        const uint32_t end = m_doc.text->length();
        if (end > m_cellStart && size_t(m_cell) < kMostColumns) {
            Ref<CTLine> line = CTLine::createWithAttributedString(
                m_doc.text->attributedSubstringFromRange({uint32_t(m_cellStart), uint32_t(end - m_cellStart)}).get());
            if (m_columnWidths.size() <= size_t(m_cell)) m_columnWidths.resize(size_t(m_cell) + 1, 0);
            m_columnWidths[size_t(m_cell)] =
                std::max(m_columnWidths[size_t(m_cell)], line->typographicBounds(nullptr, nullptr, nullptr));
        }
        if (m_headerCell) bold = std::max(0, bold - 1);
        m_headerCell = false;
        m_cellStart = SIZE_MAX;
    }

    // A picture in the text: an object replacement character as wide and as high as the picture.
    void picture(Ref<graphics::Image> image, double width, double height) {
        if (m_pendingSpace && !atLineStart()) append(u" ");
        m_pendingSpace = false;
        m_lastWasBreak = false;
        auto* metrics = new double[2]{height, width};
        CTRunDelegateCallbacks callbacks;
        callbacks.dealloc = [](void* refCon) { delete[] static_cast<double*>(refCon); };
        callbacks.getAscent = [](void* refCon) { return static_cast<double*>(refCon)[0]; };
        callbacks.getDescent = [](void*) { return 0.0; };
        callbacks.getWidth = [](void* refCon) { return static_cast<double*>(refCon)[1]; };
        const uint32_t at = m_doc.text->length();
        append(u"\ufffc");
        m_doc.text->addAttribute(kCTRunDelegateAttributeName(), CTRunDelegateCreate(&callbacks, metrics), {at, 1});
        m_doc.pictures.push_back({at, std::move(image), width, height});
    }
    UIWebViewDocument finish() {
        // A table the page leaves open still gets its columns.
        if (m_tableDepth > 0) {
            m_tableDepth = 1;
            endTable();
        }
        // No trailing blank lines.
        std::u16string t = m_doc.text->text();
        size_t end = t.size();
        while (end > 0 && t[end - 1] == u'\n') --end;
        if (end < t.size()) m_doc.text->deleteCharactersInRange({uint32_t(end), uint32_t(t.size() - end)});
        return std::move(m_doc);
    }

private:
    bool atLineStart() const {
        const std::u16string& t = m_doc.text->text();
        return t.empty() || t.back() == u'\n' || m_lastWasBreak;
    }
    void append(std::u16string_view s) {
        if (s.empty()) return;
        const float size = heading > 0 ? kWebHeadingSizes[heading - 1] : kWebBodySize;
        const bool isBold = bold > 0 || heading > 0;
        Ref<MutableDictionary> attributes = MutableDictionary::create();
        attributes->setObjectForKey(text::TextFont::fontWithFamily("Liberation Sans", isBold, italic > 0, size),
                                    kCTFontAttributeName());
        if (linkStart != SIZE_MAX) {
            attributes->setObjectForKey(make<TextColor>(0.10, 0.30, 0.70, 1.0), kCTForegroundColorAttributeName());
            attributes->setObjectForKey(Number::withInt(kCTUnderlineStyleSingle), kCTUnderlineStyleAttributeName());
        } else {
            attributes->setObjectForKey(make<TextColor>(0.1, 0.1, 0.1, 1.0), kCTForegroundColorAttributeName());
        }
        Ref<AttributedString> piece = make<AttributedString>(String::create(std::u16string(s)).get(), attributes.get());
        m_doc.text->appendAttributedString(piece.get());
    }

    // Columns are placed every gap points past the widest cell before them.
    void applyTabStops() {
        const uint32_t end = m_doc.text->length();
        if (end <= m_tableStart || m_columnWidths.size() < 2) return;
        std::vector<CTTextTab> stops;
        double x = 0;
        for (size_t i = 0; i + 1 < m_columnWidths.size(); ++i) {
            x += std::ceil(m_columnWidths[i]) + kCellGap;
            stops.push_back({kCTTextAlignmentLeft, x});
        }
        const CTParagraphStyleSetting setting{kCTParagraphStyleSpecifierTabStops, sizeof stops, &stops};
        m_doc.text->addAttribute(kCTParagraphStyleAttributeName(), CTParagraphStyleCreate(&setting, 1),
                                 {uint32_t(m_tableStart), end - uint32_t(m_tableStart)});
    }
    static constexpr size_t kMostColumns = 64;
    static constexpr double kCellGap = 16;

    UIWebViewDocument m_doc;
    bool m_pendingSpace = false;
    bool m_lastWasBreak = false;
    int m_tableDepth = 0;
    size_t m_tableStart = 0;
    std::vector<double> m_columnWidths;
    int m_cell = -1;
    size_t m_cellStart = SIZE_MAX;
    bool m_headerCell = false;
};

// A length attribute in points ("120" or "120px"); 0 when it is none, not positive or too large.
double webLength(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !(value > 0) || value > 4096) return 0;
    return value;
}

}  // namespace

UIWebViewDocument UIWebViewParseHTML(std::string_view html, const UIWebViewPictureLoader& loader) {
    WebTextBuilder b;
    size_t i = 0;
    std::string skipping;  // the element whose content is left out ("script", "style", "title")
    std::string titleText;
    while (i < html.size()) {
        if (skipping == "script" || skipping == "style") {
            // Their content is not markup: it ends at the first closing tag of its kind.
            const size_t close = findClosingTag(html, i, skipping);
            if (close == std::string_view::npos) break;
            const size_t end = html.find('>', close);
            i = end == std::string_view::npos ? html.size() : end + 1;
            skipping.clear();
            continue;
        }
        if (html[i] == '<') {
            if (html.compare(i, 4, "<!--") == 0) {
                const size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            const size_t end = html.find('>', i + 1);
            if (end == std::string_view::npos) break;
            std::string_view tag = html.substr(i + 1, end - i - 1);
            i = end + 1;
            const bool closing = !tag.empty() && tag[0] == '/';
            if (closing) tag.remove_prefix(1);
            size_t nameEnd = 0;
            while (nameEnd < tag.size() && webAsciiAlnum(tag[nameEnd])) ++nameEnd;
            const std::string name = lowerAscii(tag.substr(0, nameEnd));
            if (!skipping.empty()) {
                if (closing && name == skipping) {
                    if (skipping == "title") b.title(titleText);
                    skipping.clear();
                }
                continue;
            }
            if (!closing && (name == "script" || name == "style" || name == "title")) {
                skipping = name;
                continue;
            }
            if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
                b.block(true);
                b.heading = closing ? 0 : name[1] - '0';
            } else if (name == "p" || name == "div" || name == "blockquote") {
                b.block(name != "div");
            } else if (name == "table") {
                if (closing) b.endTable();
                else b.startTable();
            } else if (name == "br") {
                b.lineBreak();
            } else if (name == "tr") {
                if (closing) b.endCell();
                else b.startRow();
            } else if (name == "td" || name == "th") {
                if (closing) b.endCell();
                else b.startCell(name == "th");
            } else if (name == "img" && !closing) {
                Ref<graphics::Image> image = loader ? loader(attributeOf(tag, "src")) : nullptr;
                if (image) {
                    // The size asked for, or the picture's own, kept within a page's width.
                    double width = webLength(attributeOf(tag, "width")), height = webLength(attributeOf(tag, "height"));
                    const double w = image->width(), h = image->height();
                    if (width == 0 && height == 0) width = w, height = h;
                    else if (width == 0) width = w * height / h;
                    else if (height == 0) height = h * width / w;
                    const double fit = std::min(1.0, 2048 / std::max(width, height));
                    b.picture(std::move(image), width * fit, height * fit);
                } else {
                    b.text(utf::decodeUTF8Lossy(attributeOf(tag, "alt")));
                }
            } else if (name == "ul" || name == "ol") {
                if (!closing) {
                    b.block(b.listNumbered.empty());
                    b.listNumbered.push_back(name == "ol");
                    b.listCounters.push_back(0);
                } else if (!b.listNumbered.empty()) {
                    b.listNumbered.pop_back();
                    b.listCounters.pop_back();
                    b.block(b.listNumbered.empty());
                }
            } else if (name == "li") {
                if (!closing) b.listItem();
            } else if (name == "b" || name == "strong") {
                b.bold = std::max(0, b.bold + (closing ? -1 : 1));
            } else if (name == "i" || name == "em") {
                b.italic = std::max(0, b.italic + (closing ? -1 : 1));
            } else if (name == "a") {
                if (closing) b.endLink();
                else b.startLink(attributeOf(tag, "href"));
            }
            continue;
        }
        // Text up to the next tag, its entities decoded.
        size_t next = html.find('<', i);
        if (next == std::string_view::npos) next = html.size();
        const std::string_view raw = html.substr(i, next - i);
        i = next;
        std::u16string decoded;
        for (size_t k = 0; k < raw.size();) {
            if (raw[k] == '&') {
                const size_t semi = raw.find(';', k + 1);
                if (semi != std::string_view::npos && semi - k <= 10) {
                    decoded += decodeEntity(raw.substr(k + 1, semi - k - 1));
                    k = semi + 1;
                    continue;
                }
            }
            size_t run = k + 1;
            while (run < raw.size() && raw[run] != '&') ++run;
            decoded += utf::decodeUTF8Lossy(raw.substr(k, run - k));
            k = run;
        }
        if (skipping == "title") titleText += utf::encodeUTF8(decoded);
        else if (skipping.empty()) b.text(decoded);
    }
    return b.finish();
}

// --- the view ----------------------------------------------------------------------------------

void UIWebViewDrawPictures(graphics::Context* context, const CTFrame* frame,
                           const std::vector<UIWebViewDocument::Picture>& pictures) {
    if (!context || !frame) return;
    const std::vector<Ref<CTLine>>& lines = frame->lines();
    const std::vector<Point>& origins = frame->lineOrigins();
    for (const UIWebViewDocument::Picture& picture : pictures) {
        if (!picture.image) continue;
        for (size_t i = 0; i < lines.size() && i < origins.size(); ++i) {
            const CFRange range = lines[i]->stringRange();
            if (int64_t(picture.location) < range.location ||
                int64_t(picture.location) >= range.location + range.length)
                continue;
            const double x = origins[i].x + lines[i]->offsetForStringIndex(picture.location, nullptr);
            // Its bottom on the baseline; in this y-up frame the picture's first row goes on top.
            context->drawImage(RectMake(x, origins[i].y, picture.width, picture.height), *picture.image);
            break;
        }
    }
}

// The text laid out at the view's width, drawn y-down by turning the layout's y-up frame.
class UIWebView::TextView : public UIView {
public:
    Ref<CTFrame> frame;
    const std::vector<UIWebViewDocument::Picture>* pictures = nullptr;
    void drawRect(const Rect& rect, graphics::Context* context) override {
        if (!frame) return;
        context->saveGState();
        context->translateCTM(0, bounds().size.height);
        context->scaleCTM(1, -1);
        // Only the lines that reach into the rectangle: a long text is one frame of every line,
        // and the window shows a screenful of it.
        const std::vector<Ref<CTLine>>& lines = frame->lines();
        const std::vector<Point>& origins = frame->lineOrigins();
        const Rect box = frame->path().boundingBox();
        const double reach = tallestLine();
        const double height = bounds().size.height;
        // Baselines go down the view (origins up the frame) line after line.
        auto below = [&](double y) {
            return size_t(std::partition_point(origins.begin(), origins.end(),
                                               [&](const Point& origin) { return height - origin.y < y; }) -
                          origins.begin());
        };
        const size_t first = below(double(rect.origin.y) - reach);
        const size_t last = std::min(lines.size(), below(double(rect.origin.y) + rect.size.height + reach + 1e-3));
        for (size_t i = first; i < last; ++i)
            lines[i]->draw(context, {box.origin.x + origins[i].x, box.origin.y + origins[i].y});
        if (pictures) UIWebViewDrawPictures(context, frame.get(), *pictures);
        context->restoreGState();
    }
    // The index of the character under a point (y down), or -1.
    int64_t indexAt(Point p) const {
        if (!frame) return -1;
        const double y = bounds().size.height - p.y;
        const std::vector<Ref<CTLine>>& lines = frame->lines();
        const std::vector<Point>& origins = frame->lineOrigins();
        for (size_t i = 0; i < lines.size() && i < origins.size(); ++i) {
            double ascent = 0, descent = 0, leading = 0;
            const double width = lines[i]->typographicBounds(&ascent, &descent, &leading);
            if (y > origins[i].y + ascent || y < origins[i].y - descent) continue;
            const double x = p.x - origins[i].x;
            if (x < 0 || x > width) return -1;
            return lines[i]->stringIndexForPosition({float(x), 0});
        }
        return -1;
    }

private:
    // The most any line of the frame reaches from its baseline, up or down.
    double tallestLine() {
        if (m_measured.get() != frame.get()) {
            m_measured = frame;
            m_tallest = 0;
            for (const Ref<CTLine>& line : frame->lines()) {
                double ascent = 0, descent = 0, leading = 0;
                line->typographicBounds(&ascent, &descent, &leading);
                m_tallest = std::max({m_tallest, ascent + leading, descent});
            }
        }
        return m_tallest;
    }
    Ref<CTFrame> m_measured;  // held, so that its address stands for it
    double m_tallest = 0;
};

UIWebView::UIWebView() { initWebView(); }

UIWebView::UIWebView(const Rect& frame) : UIScrollView(frame) { initWebView(); }

UIWebView::~UIWebView() = default;

void UIWebView::initWebView() {
    setBackgroundColor(UIColor::whiteColor());
    m_textView = make<TextView>();
    m_textView->setOpaque(false);
    m_textView->setUserInteractionEnabled(false);
    addSubview(m_textView);
}

namespace {

// A picture of the page's folder by a relative address: no scheme, no absolute path, nothing that
// climbs out of the folder, no file larger than a picture of ours has any need to be.
Ref<graphics::Image> webFolderPicture(const std::string& folder, const std::string& source) {
    if (folder.empty() || source.empty() || source.find(':') != std::string::npos || source[0] == '/' ||
        source.find('\\') != std::string::npos)
        return nullptr;
    const std::filesystem::path relative(source.substr(0, source.find_first_of("?#")));
    for (const auto& part : relative)
        if (part == ".." || part == ".") return nullptr;
    std::error_code error;
    const std::filesystem::path base = std::filesystem::canonical(folder, error);
    if (error) return nullptr;
    const std::filesystem::path path = std::filesystem::canonical(base / relative, error);
    if (error || std::mismatch(base.begin(), base.end(), path.begin(), path.end()).first != base.end()) return nullptr;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || !std::filesystem::is_regular_file(path, error) || size > (16u << 20)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<Data> data = Data::create(bytes.data(), bytes.size());
    Ref<UIImage> image = UIImage::imageWithData(data.get());
    return image ? Ref<graphics::Image>(image->CGImage()) : nullptr;
}

}  // namespace

void UIWebView::loadHTMLString(std::string_view html, std::string baseFolder) {
    m_setter = nullptr;
    m_document = UIWebViewParseHTML(
        html, [&baseFolder](const std::string& source) { return webFolderPicture(baseFolder, source); });
    m_textView->pictures = &m_document.pictures;
    m_baseFolder = std::move(baseFolder);
    m_laidWidth = -1;
    setContentOffset({0, 0});
    relayout();
    if (m_webDelegate) m_webDelegate->webViewDidFinishLoad(this);
}

void UIWebView::loadPlainText(std::u16string_view text) {
    m_setter = nullptr;
    m_document = UIWebViewDocument{};
    Ref<MutableDictionary> attributes = MutableDictionary::create();
    attributes->setObjectForKey(text::TextFont::fontWithFamily("Liberation Sans", false, false, kWebBodySize),
                                kCTFontAttributeName());
    attributes->setObjectForKey(make<TextColor>(0.1, 0.1, 0.1, 1.0), kCTForegroundColorAttributeName());
    m_document.text = make<MutableAttributedString>(String::create(std::u16string(text)).get(), attributes.get());
    m_textView->pictures = &m_document.pictures;
    m_baseFolder.clear();
    m_laidWidth = -1;
    setContentOffset({0, 0});
    relayout();
    if (m_webDelegate) m_webDelegate->webViewDidFinishLoad(this);
}

void UIWebView::loadFileNamed(const std::string& name, std::string baseFolder) {
    // Only a plain name of the folder (no separators, not a hidden name), as a link names a page
    // beside the one shown.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name[0] == '.' ||
        baseFolder.empty()) {
        if (m_webDelegate) m_webDelegate->webViewDidFailLoadWithError(this, "not a page of the folder: " + name);
        return;
    }
    const std::filesystem::path path = std::filesystem::path(baseFolder) / name;
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // Help pages are small: anything past a few megabytes is no page of ours.
    if (error || !std::filesystem::is_regular_file(path, error) || size > (8u << 20)) {
        if (m_webDelegate) m_webDelegate->webViewDidFailLoadWithError(this, "no page " + name);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    loadHTMLString(html, std::move(baseFolder));
}

void UIWebView::relayout() {
    const double width = std::max(0.0, double(bounds().size.width) - 2 * kMargin);
    if (width == m_laidWidth) return;
    m_laidWidth = width;
    if (!m_document.text || m_document.text->length() == 0 || width <= 0) {
        m_textView->frame = nullptr;
        if (m_setter) m_setter->lendLinesOf(nullptr);
        m_contentHeight = 0;
        setContentSize({bounds().size.width, 0});
        m_textView->setNeedsDisplay();
        return;
    }
    // The text laid out once: the height its lines take is the frame's.
    Size fit;
    m_textView->frame = framesetter()->createFrameFittingWidth({0, 0}, width, &fit);
    // A print lays out pages of another width: most paragraphs of a text fit on a line of either.
    framesetter()->lendLinesOf(m_textView->frame);
    m_contentHeight = std::ceil(fit.height);
    m_textView->setFrame(RectMake(kMargin, kMargin, width, m_contentHeight));
    m_textView->setNeedsDisplay();
    setContentSize({bounds().size.width, float(m_contentHeight + 2 * kMargin)});
}

CTFramesetter* UIWebView::framesetter() const {
    if (!m_setter && m_document.text) {
        m_setter = make<CTFramesetter>(m_document.text.get());
        // Laid out for the screen, then for a print's page count and its pages: the paragraphs'
        // break opportunities are found once for all of them.
        m_setter->keepBreaksFromFirstLayout();
    }
    return m_setter.get();
}

void UIWebView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    relayout();
}

const UIWebViewDocument::Link* UIWebView::linkAt(Point point) const {
    const int64_t index = m_textView->indexAt(point);
    if (index < 0) return nullptr;
    for (const UIWebViewDocument::Link& link : m_document.links)
        // The caret index nearest the point: the character before it or after it.
        if ((index >= link.location && index < link.location + link.length) ||
            (index > link.location && index <= link.location + link.length))
            return &link;
    return nullptr;
}

void UIWebView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    UIScrollView::touchesEnded(touches, event);
    if (touches.empty() || isDragging()) return;
    const UIWebViewDocument::Link* link = linkAt(touches.front()->locationInView(m_textView.get()));
    if (!link) return;
    const std::string url = link->url;
    Ref<UIWebView> keep(this);
    if (m_webDelegate && !m_webDelegate->webViewShouldStartLoadWithRequest(this, url)) return;
    const bool local =
        url.find(':') == std::string::npos && url.find('/') == std::string::npos && !m_baseFolder.empty();
    if (local) {
        loadFileNamed(url.substr(0, url.find('#')), m_baseFolder);
        return;
    }
    m_forHost.push_back(url);
    Ref<String> address = String::fromUTF8(url);
    UIApplication::sharedApplication()->openURL(address.get());
}

namespace {

// The web view's text over pages: each page takes what fits of the rest.
class UIWebViewPrintFormatter : public UIPrintFormatter {
public:
    UIWebViewPrintFormatter(Ref<AttributedString> text, Ref<CTFramesetter> setter,
                            std::vector<UIWebViewDocument::Picture> pictures)
        : m_text(std::move(text)), m_pictures(std::move(pictures)), m_setter(std::move(setter)) {}
    int64_t pageCount() const override { return int64_t(pageStarts().size()); }
    void drawInRectForPageAtIndex(Rect rect, int64_t pageIndex) override {
        graphics::Context* context = graphics::GetCurrentContext();
        const std::vector<int64_t>& starts = pageStarts();
        if (!context || !m_text || pageIndex < 0 || size_t(pageIndex) >= starts.size()) return;
        drawPage(context, rect, starts[size_t(pageIndex)]);
    }
    bool drawsPagesAsItLaysThemOut() const override { return true; }
    // Each page is laid out from where the one before it ended, once: the pages' frames are not
    // kept, only where the next page starts.
    bool drawInRectForNextPage(Rect rect, int64_t pageIndex) override {
        if (pageIndex == 0) m_nextStart = 0;
        else if (pageIndex != m_nextPage) return UIPrintFormatter::drawInRectForNextPage(rect, pageIndex);
        m_nextPage = pageIndex + 1;
        graphics::Context* context = graphics::GetCurrentContext();
        if (!context || !m_text) return false;
        const CFRange shown = drawPage(context, rect, m_nextStart);
        m_nextStart = shown.location + shown.length;
        // As the count has it: a page that takes nothing (a line taller than the page) ends the
        // print, and so does the cap.
        return shown.length > 0 && m_nextStart < int64_t(m_text->length()) && m_nextPage < kMostPages;
    }

private:
    static constexpr int64_t kMostPages = 10000;
    // The page whose text starts at start, laid out in the rectangle; what of the text it shows.
    CFRange drawPage(graphics::Context* context, Rect rect, int64_t start) {
        graphics::Path path;
        path.addRect(RectMake(0, 0, rect.size.width, rect.size.height));
        Ref<CTFrame> frame = framesetter()->createFrame({start, 0}, path, nullptr);
        context->saveGState();
        context->translateCTM(rect.origin.x, rect.origin.y + rect.size.height);
        context->scaleCTM(1, -1);
        frame->draw(context);
        UIWebViewDrawPictures(context, frame.get(), m_pictures);
        context->restoreGState();
        return frame->visibleStringRange();
    }
    // The text's framesetter, the view's own where it gave one: each page is a frame of it from the
    // page's first character.
    CTFramesetter* framesetter() const {
        if (!m_setter) m_setter = make<CTFramesetter>(m_text.get());
        return m_setter.get();
    }
    // Where each page starts, worked out once for the printable area: counted again for every
    // page drawn, a long text took time in the square of its pages.
    const std::vector<int64_t>& pageStarts() const {
        const Rect area = printPageRenderer() ? printPageRenderer()->printableRect() : Rect{};
        if (m_startsComputed && area.size == m_startsArea) return m_starts;
        m_startsComputed = true;
        m_startsArea = area.size;
        m_starts = computePageStarts(area);
        return m_starts;
    }
    std::vector<int64_t> computePageStarts(const Rect& area) const {
        std::vector<int64_t> starts;
        if (!m_text || m_text->length() == 0 || !printPageRenderer()) return {0};
        if (RectIsEmpty(area)) return {0};
        CTFramesetter* setter = framesetter();
        graphics::Path path;
        path.addRect(RectMake(0, 0, area.size.width, area.size.height));
        int64_t start = 0;
        while (start < int64_t(m_text->length()) && int64_t(starts.size()) < kMostPages) {
            starts.push_back(start);
            Ref<CTFrame> frame = setter->createFrame({start, 0}, path, nullptr);
            const CFRange shown = frame->visibleStringRange();
            // A page that takes nothing (a line taller than the page) would never end.
            if (shown.length <= 0) break;
            start = shown.location + shown.length;
        }
        return starts;
    }
    Ref<AttributedString> m_text;
    std::vector<UIWebViewDocument::Picture> m_pictures;
    mutable Ref<CTFramesetter> m_setter;
    mutable std::vector<int64_t> m_starts;
    mutable Size m_startsArea;
    mutable bool m_startsComputed = false;
    int64_t m_nextPage = 0, m_nextStart = 0;  // the page drawn next in one pass, and its first character
};

}  // namespace

Ref<UIPrintFormatter> UIWebView::viewPrintFormatter() const {
    return make<UIWebViewPrintFormatter>(m_document.text ? Ref<AttributedString>(m_document.text.get()) : nullptr,
                                         Ref<CTFramesetter>(framesetter()), m_document.pictures);
}

}  // namespace tsr
