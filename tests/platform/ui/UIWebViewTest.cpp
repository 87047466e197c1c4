// Web views showing HTML as styled text: what the parser keeps of a page (blocks, lists, entities,
// links, tables in columns, pictures of the folder; scripts and styles left out), a tap on a link
// asked of the delegate and then shown here or left to the host, pages refused outside their
// folder, and the print formatter's pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Utf.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/text/CTFramesetter.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

TEST(UIWebView, HTMLBecomesStyledTextWithItsLinks) {
    struct Case {
        const char* name;
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"heading and paragraph", "<h1>Help</h1><p>Open   a\nfile.</p>", "Help\n\nOpen a file."},
        {"lists", "<ul><li>One</li><li>Two</li></ul><ol><li>A<li>B</ol>", "\u2022 One\n\u2022 Two\n\n1. A\n2. B"},
        {"entities", "<p>a &amp; b &lt;c&gt; &#233;&#x263A; &bogus;</p>", "a & b <c> \u00e9\u263a &bogus;"},
        {"scripts, styles and comments left out",
         "<head><title>T</title><style>p{}</style></head><script>x<y</script><!-- no --><p>Seen</p>", "Seen"},
        {"line breaks", "one<br>two<br/>three", "one\ntwo\nthree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UIWebViewDocument doc = UIWebViewParseHTML(c.html);
        EXPECT_EQ(utf::encodeUTF8(doc.text->text()), c.text);
    }
    const UIWebViewDocument doc =
        UIWebViewParseHTML("<title>Index</title><p>See <a href=\"next.html\">the next page</a> or <b>bold</b>.</p>");
    EXPECT_EQ(doc.title, "Index");
    ASSERT_EQ(doc.links.size(), 1u);
    EXPECT_EQ(doc.links[0].url, "next.html");
    EXPECT_EQ(utf::encodeUTF8(doc.text->text().substr(doc.links[0].location, doc.links[0].length)), "the next page");
    auto* bold = dynamic_cast<text::TextFont*>(doc.text->attributeAtIndex(kCTFontAttributeName(), 24, nullptr));
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->isBold());
}

struct LinkDelegate : UIWebViewDelegate {
    std::vector<std::string> asked, failed;
    bool allow = true;
    bool webViewShouldStartLoadWithRequest(UIWebView*, const std::string& url) override {
        asked.push_back(url);
        return allow;
    }
    void webViewDidFailLoadWithError(UIWebView*, const std::string& error) override { failed.push_back(error); }
};

// Tag names read the same whatever the process locale: one made with no character classes (as a
// test's comma locale is) once classified every letter as no letter, and every tag was lost.
TEST(UIWebView, MarkupReadsTheSameInALocaleWithoutCharacterClasses) {
    struct RestoreCLocale {
        ~RestoreCLocale() { std::setlocale(LC_ALL, "C"); }
    } restore;
    if (!tsr::testing::ActivateCommaLocale()) GTEST_SKIP() << "no test locale can be made here (localedef is needed)";
    if (std::isalnum('p')) GTEST_SKIP() << "the test locale classifies letters; the case it guards is not made";
    const UIWebViewDocument doc = UIWebViewParseHTML("<P>One</P><p>Two<BR>three</p><h2>Four</h2>");
    EXPECT_EQ(utf::encodeUTF8(doc.text->text()), "One\n\nTwo\nthree\n\nFour");
}

TEST(UIWebView, TappedLinksOpenPagesOfTheFolderOrGoToTheHost) {
    testing::TemporaryFolder folder;
    const std::string next = "<h2>Next</h2><p>The second page.</p>";
    folder.write("next.html", std::vector<uint8_t>(next.begin(), next.end()));
    HeadlessHost host(HeadlessHost::kPhoneSize);
    LinkDelegate delegate;
    Ref<UIWebView> web = make<UIWebView>(host.window()->bounds());
    web->setWebDelegate(&delegate);
    host.window()->addSubview(web);
    web->loadHTMLString("<p><a href=\"next.html\">Next page</a></p><p><a href=\"https://example.org/\">Site</a></p>",
                        folder.path().string());
    host.runUntilIdle();
    EXPECT_GT(web->contentHeight(), 30);
    // The first line is the first link: tap it.
    host.tap({UIWebView::kMargin + 20, UIWebView::kMargin + 8});
    EXPECT_EQ(delegate.asked, (std::vector<std::string>{"next.html"}));
    EXPECT_EQ(utf::encodeUTF8(web->document().text->text()), "Next\n\nThe second page.");
    // An outside address goes to the host once the delegate allows it.
    web->loadHTMLString("<p><a href=\"https://example.org/\">Site</a></p>", folder.path().string());
    host.runUntilIdle();
    host.advance(1);
    host.tap({UIWebView::kMargin + 10, UIWebView::kMargin + 8});
    EXPECT_EQ(web->linksForHost(), (std::vector<std::string>{"https://example.org/"}));
    // Text that is no link does nothing.
    host.advance(1);
    host.tap({300, 400});
    EXPECT_EQ(delegate.asked.size(), 2u);
    // Names that would leave the folder, or pages that are not there, fail.
    for (const char* name : {"../escape.html", "sub/page.html", ".hidden", "missing.html"}) {
        web->loadFileNamed(name, folder.path().string());
    }
    EXPECT_EQ(delegate.failed.size(), 4u);
}

TEST(UIWebView, ThePrintFormatterLaysTheTextOverPages) {
    std::string html;
    for (int i = 0; i < 120; ++i) html += "<p>Paragraph " + std::to_string(i) + " of the help text.</p>";
    HeadlessHost host;
    Ref<UIWebView> web = make<UIWebView>(RectMake(0, 0, 400, 300));
    web->loadHTMLString(html);
    Ref<UIPrintPageRenderer> renderer = make<UIPrintPageRenderer>();
    renderer->setPrintableRect(RectMake(36, 36, 540, 720));
    renderer->addPrintFormatterStartingAtPageAtIndex(web->viewPrintFormatter(), 0);
    // 240 lines of 15-point text at some 17 points a line: 4 or more pages of 720 points.
    EXPECT_GE(renderer->numberOfPages(), 4);
    EXPECT_LE(renderer->numberOfPages(), 8);
}

// What a page draws: each glyph run's face, size, glyphs and where each lands on the page.
std::string webViewPageDrawing(const std::function<void()>& draw) {
    Ref<graphics::Context> recording = graphics::CreateRecordingContext(792);
    graphics::PushContext(recording.get());
    draw();
    graphics::PopContext();
    std::string drawn;
    for (const graphics::RecordedOperation& operation : graphics::RecordingOf(recording.get())->operations) {
        if (operation.kind != graphics::RecordedOperation::Kind::Glyphs) continue;
        drawn += operation.faceFamily + " " + std::to_string(operation.glyphs.pointSize) + ":";
        for (size_t g = 0; g < operation.glyphs.glyphs.size(); ++g) {
            const Point at = operation.ctm.apply(operation.glyphs.positions[g]);
            drawn += " " + std::to_string(operation.glyphs.glyphs[g]) + "@" + std::to_string(at.x) + "," +
                     std::to_string(at.y);
        }
        drawn += "\n";
    }
    return drawn;
}

// Printing from a view on the screen lays each page out once, as it is drawn, taking the lines the
// screen laid out where they fit the page; the pages are those of a view never shown, counted and
// then drawn.
TEST(UIWebView, APrintInOnePassDrawsThePagesOfACountedPrint) {
    std::u16string plain;
    std::string html;
    const std::u16string prose =
        u"The quick brown fox jumps over the lazy dog while the five boxing wizards jump quickly, and a wizard's "
        u"job is to vex chumps quickly in fog. ";
    for (int i = 0; i < 150; ++i) {
        const std::string number = std::to_string(i);
        // Lines that fit the screen and the page; now and then a paragraph of several lines that
        // runs over a page's end, a blank line, tabs and right-to-left words.
        plain += u"Line " + utf::decodeUTF8Lossy(number) + u" of the text shown and printed.\n";
        html += "<p>Paragraph <b>" + number + "</b> of the help page.</p>";
        if (i % 40 == 7) {
            plain += prose + prose + prose + u"\n";
            html += "<h2>Section " + number + "</h2><ul><li>" + utf::encodeUTF8(prose) + "</li><li>two</li></ul>";
        }
        if (i % 25 == 3) plain += u"\n";
        if (i % 30 == 11) {
            plain += u"name\tvalue\t42\n";
            html += "<table><tr><td>name</td><td>value</td></tr><tr><td>a longer name</td><td>42</td></tr></table>";
        }
        if (i % 50 == 20) plain += u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd and words\n";
    }
    for (const bool isHTML : {false, true}) {
        SCOPED_TRACE(isHTML ? "HTML" : "plain text");
        auto load = [&](UIWebView* web) {
            if (isHTML) web->loadHTMLString(html);
            else web->loadPlainText(plain);
        };
        HeadlessHost host;
        Ref<UIWebView> shown = make<UIWebView>(RectMake(0, 0, 500, 400));
        host.window()->addSubview(shown);
        load(shown.get());
        host.runUntilIdle();
        host.composeAll();
        Ref<UIWebView> unseen = make<UIWebView>(RectMake(0, 0, 0, 0));
        load(unseen.get());

        Ref<UIPrintPageRenderer> counting = make<UIPrintPageRenderer>();
        counting->setPrintableRect(RectMake(36, 36, 300, 400));
        counting->addPrintFormatterStartingAtPageAtIndex(unseen->viewPrintFormatter(), 0);
        std::vector<std::string> counted;
        for (int64_t page = 0; page < counting->numberOfPages(); ++page)
            counted.push_back(webViewPageDrawing([&] { counting->drawPageAtIndex(page, counting->printableRect()); }));

        Ref<UIPrintPageRenderer> flowing = make<UIPrintPageRenderer>();
        flowing->setPrintableRect(RectMake(36, 36, 300, 400));
        Ref<UIPrintFormatter> formatter = shown->viewPrintFormatter();
        flowing->addPrintFormatterStartingAtPageAtIndex(formatter, 0);
        ASSERT_EQ(flowing->formatterDrawnInOnePass(), formatter.get());
        std::vector<std::string> drawn;
        for (bool more = true; more && drawn.size() < 1000;)
            drawn.push_back(webViewPageDrawing(
                [&] { more = formatter->drawInRectForNextPage(flowing->formatterRect(), int64_t(drawn.size())); }));

        EXPECT_GE(counted.size(), 6u);
        ASSERT_EQ(drawn.size(), counted.size());
        for (size_t page = 0; page < counted.size(); ++page) {
            EXPECT_FALSE(counted[page].empty()) << page;
            EXPECT_EQ(drawn[page], counted[page]) << page;
        }
    }
}

// A view laid out again at another width (taking its earlier lines where they fit) shows what a view
// laid out only at that width shows.
TEST(UIWebView, ALayoutAtANewWidthShowsWhatAFreshOneShows) {
    std::u16string text;
    for (int i = 0; i < 40; ++i) {
        text += u"Line " + utf::decodeUTF8Lossy(std::to_string(i)) + u" of the text";
        text += i % 3 ? u".\n" : u", and with words enough to wrap on the narrower view of the two.\n";
    }
    auto pixels = [](HeadlessHost& host) {
        host.runUntilIdle();
        host.composeAll();
        std::vector<uint8_t> all;
        for (uint32_t y = 0; y < 400; ++y)
            for (uint32_t x = 0; x < 300; ++x) {
                uint8_t rgba[4];
                host.image()->pixelAt(x, y, rgba);
                all.insert(all.end(), rgba, rgba + 4);
            }
        return all;
    };
    HeadlessHost host;
    Ref<UIWebView> resized = make<UIWebView>(RectMake(0, 0, 600, 400));
    host.window()->addSubview(resized);
    resized->loadPlainText(text);
    pixels(host);
    resized->setFrame(RectMake(0, 0, 300, 400));
    const std::vector<uint8_t> again = pixels(host);
    const double height = resized->contentHeight();
    resized->removeFromSuperview();
    Ref<UIWebView> fresh = make<UIWebView>(RectMake(0, 0, 300, 400));
    host.window()->addSubview(fresh);
    fresh->loadPlainText(text);
    EXPECT_EQ(pixels(host), again);
    EXPECT_EQ(fresh->contentHeight(), height);
}

// A table's rows are lines with their cells at tab stops past each column's widest cell, so that a
// column's cells start at one x; a table left open still gets them.
TEST(UIWebView, TableCellsLineUpInColumns) {
    for (const char* html :
         {"<table><tr><th>Name</th><th>Size</th></tr><tr><td>Quarterly report</td><td>12 KB</td></tr></table>",
          "<table><tr><th>Name<th>Size<tr><td>Quarterly report<td>12 KB"}) {
        SCOPED_TRACE(html);
        const UIWebViewDocument doc = UIWebViewParseHTML(html);
        EXPECT_EQ(utf::encodeUTF8(doc.text->text()), "Name\tSize\nQuarterly report\t12 KB");
        Ref<CTFramesetter> setter = make<CTFramesetter>(doc.text.get());
        graphics::Path path;
        path.addRect(RectMake(0, 0, 500, 200));
        Ref<CTFrame> frame = setter->createFrame({0, 0}, path, nullptr);
        ASSERT_EQ(frame->lines().size(), 2u);
        const double size = frame->lines()[0]->offsetForStringIndex(5, nullptr);
        const double kilobytes = frame->lines()[1]->offsetForStringIndex(27, nullptr);
        EXPECT_NEAR(size, kilobytes, 0.01);
        const double widest = frame->lines()[1]->offsetForStringIndex(26, nullptr);
        EXPECT_GT(kilobytes, widest + 8);
        // Header cells are bold, body cells are not.
        auto* header = dynamic_cast<text::TextFont*>(doc.text->attributeAtIndex(kCTFontAttributeName(), 0, nullptr));
        auto* body = dynamic_cast<text::TextFont*>(doc.text->attributeAtIndex(kCTFontAttributeName(), 11, nullptr));
        ASSERT_TRUE(header && body);
        EXPECT_TRUE(header->isBold());
        EXPECT_FALSE(body->isBold());
    }
}

// Pictures of the page's folder stand in the text at their size, drawn there on the screen and
// in print; a source outside the folder or that no codec reads shows its alternative text.
TEST(UIWebView, PicturesOfTheFolderAreShownInTheText) {
    testing::TemporaryFolder folder;
    std::vector<uint8_t> red(40 * 20 * 3);
    for (size_t i = 0; i < red.size(); i += 3) red[i] = 255;
    Ref<Data> png =
        UIImage::imageWithCGImage(graphics::Image::createFromRGBBytes(40, 20, 120, red.data(), red.size()))->pngData();
    folder.write("logo.png", std::vector<uint8_t>(png->bytes(), png->bytes() + png->length()));
    folder.write("broken.png", std::string("not a picture"));
    HeadlessHost host;
    Ref<UIWebView> web = make<UIWebView>(RectMake(0, 0, 400, 300));
    host.window()->addSubview(web);
    web->loadHTMLString(
        "<p>Logo <img src=\"logo.png\"> wide <img src=\"logo.png\" width=\"80\"> then "
        "<img src=\"../logo.png\" alt=\"[outside]\"><img src=\"broken.png\" alt=\"[broken]\">"
        "<img src=\"/etc/hostname\" alt=\"[absolute]\"></p>",
        folder.native(""));
    host.runUntilIdle();
    const UIWebViewDocument& doc = web->document();
    ASSERT_EQ(doc.pictures.size(), 2u);
    EXPECT_EQ(doc.pictures[0].width, 40);
    EXPECT_EQ(doc.pictures[0].height, 20);
    EXPECT_EQ(doc.pictures[1].width, 80);
    EXPECT_EQ(doc.pictures[1].height, 40);
    const std::string text = utf::encodeUTF8(doc.text->text());
    EXPECT_NE(text.find("[outside][broken][absolute]"), std::string::npos) << text;
    EXPECT_EQ(doc.text->text()[doc.pictures[0].location], u'\ufffc');

    // On the screen: the first picture's middle, just after "Logo ", is its red.
    host.composeAll();
    // How much red the view shows, in pixels: a pixel of red over white counts by its share of red,
    // so that pictures whose edges fall between pixel rows (their line stands under the text's
    // line gap) count whole; grey and black text counts nothing.
    double reds = 0;
    for (uint32_t y = 0; y < 300; ++y)
        for (uint32_t x = 0; x < 400; ++x) {
            uint8_t rgba[4];
            host.image()->pixelAt(x, y, rgba);
            reds += std::max(0, int(rgba[0]) - std::max(int(rgba[1]), int(rgba[2]))) / 255.0;
        }
    // Both pictures, 40 x 20 and 80 x 40, and nothing else red on the page.
    EXPECT_NEAR(reds, 40 * 20 + 80 * 40, 120);

    // In print, the same pictures are drawn into the page.
    Ref<UIPrintPageRenderer> renderer = make<UIPrintPageRenderer>();
    renderer->setPrintableRect(RectMake(36, 36, 540, 720));
    renderer->addPrintFormatterStartingAtPageAtIndex(web->viewPrintFormatter(), 0);
    Ref<graphics::Context> recording = graphics::CreateRecordingContext(792);
    graphics::PushContext(recording.get());
    renderer->drawPageAtIndex(0, RectMake(36, 36, 540, 720));
    graphics::PopContext();
    size_t images = 0;
    for (const graphics::RecordedOperation& operation : graphics::RecordingOf(recording.get())->operations)
        if (operation.kind == graphics::RecordedOperation::Kind::Image) ++images;
    EXPECT_EQ(images, 2u);
}

}  // namespace
}  // namespace tsr
