/*
 * Sets up one paragraph in a document with a registered view, so that tests can lay text out and
 * compare it with widths measured in the same font. The paragraph stays the same object while
 * setBlocks replaces its contents, so one fixture can serve many cases, but points made earlier
 * still refer to the old blocks. Tests make points and ranges by block position, and turn results
 * back into positions or into the description's form.
 */
#pragma once
// Paragraphs in a document measured with the pinned face, built from a compact description:
// text runs as strings, "|" between blocks, "#" a picture.
#include <string>
#include <vector>

#include "app/wordprocessor/light/Paragraph.h"
#include "tests/app/wordprocessor/LightTestSupport.h"

namespace tsr::lighttest {

struct ParagraphFixture {
    Ref<Document> document = make<Document>();
    Ref<PinnedFontView> view = make<PinnedFontView>(1.0f);
    Ref<Paragraph> paragraph = make<Paragraph>();

    ParagraphFixture() {
        // Text is measured through the view; a paragraph without one lays its words out 0 wide.
        document->registerView(view.get());
        document->AddObject(paragraph);
    }

    // Text runs between "|"; a run "#" is a 10 by 10 picture.
    void setBlocks(const std::u16string& description) {
        paragraph->removeAllBlocks();
        size_t from = 0;
        for (;;) {
            const size_t bar = description.find(u'|', from);
            const std::u16string run = description.substr(from, bar == std::u16string::npos ? bar : bar - from);
            if (run == u"#") paragraph->AddObject(picture());
            else paragraph->AddObject(textBlock(run, style()));
            // The run after the last bar is added before the loop ends, so "ab|" gives "ab" and an
            // empty block, and an empty description gives one empty block.
            if (bar == std::u16string::npos) break;
            from = bar + 1;
        }
    }

    static Ref<StyleChange> style(bool bold = false) {
        Ref<StyleChange> s = make<StyleChange>(bold, false, false, 0, 10.0f, kLightOpaqueBlack, kLightNoColor);
        return s;
    }
    static Ref<ImageBlock> picture() {
        // RGBA takes four bytes a pixel, so 10 by 10 pixels need 400.
        Ref<Picture> image = make<Picture>(10, 10, PixelLayout::RGBA, std::vector<uint8_t>(400, 0xFF));
        return make<ImageBlock>(image, style());
    }

    // The blocks back in the description's form.
    std::u16string blocks() const {
        std::u16string out;
        for (int32_t k = 0; k < paragraph->blockCount(); ++k) {
            if (k) out += u'|';
            Block* block = paragraph->blockAtIndex(k);
            if (auto* text = cast<TextBlock>(block)) out += text->text()->u16();
            else out += u'#';
        }
        return out;
    }

    // The index is not checked against the block's length here; the caller must keep it in range.
    Ref<InsertionPoint> at(int32_t block, uint32_t index) const {
        Ref<InsertionPoint> p = make<InsertionPoint>();
        p->setParagraph(paragraph);
        p->setBlock(paragraph->blockAtIndex(block));
        p->setUiBlockIndex(index);
        return p;
    }
    Ref<SelectionRange> range(int32_t b0, uint32_t i0, int32_t b1, uint32_t i1) const {
        Ref<SelectionRange> r = make<SelectionRange>();
        r->setIpstart(at(b0, i0));
        r->setIpend(at(b1, i1));
        return r;
    }
    // (block, index) of a point, by the block's position.
    std::pair<int32_t, uint32_t> where(const InsertionPoint* p) const {
        return {paragraph->indexOfObject(p->block()), p->uiBlockIndex()};
    }
    // Measures in the plain style, so the result does not apply to a run set in style(true).
    float widthOf(std::u16string_view text) const {
        Ref<StyleChange> s = style();
        return view->FontFromStyle(s.get())->widthOfString(text);
    }
};

// Cuts each UTF-16 unit down to one char, so only ASCII text stays readable; it suits failure
// messages, not comparisons.
inline std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

}  // namespace tsr::lighttest
