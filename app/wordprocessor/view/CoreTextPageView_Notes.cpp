// Footnotes and endnotes: the note frames the layout made for the page, their separators, and
// the raised reference numbers at each note's place in the body, which the body text only makes
// room for. Drawn in text units, one saved state around each operation.
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutTextFunctions.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Note1.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

// The share of the footnote area's width its separator runs across.
constexpr float kFootnoteSeparatorShare = 0.25f;

void drawNoteFrame(const FootnoteInfo* note, graphics::Context* context) {
    if (!note->frame()) return;
    const Rect r = note->GetDrawRect();
    context->saveGState();
    // CTFrameDraw works with y running up while the page runs down, so the note's box is mirrored
    // onto itself. A frame y lands at height + 2 * origin.y - y: with origin.y 700 and height 40
    // that is 1440 - y, which swaps 700 and 740.
    context->scaleCTM(1, -1);
    context->translateCTM(0, -(double(r.size.height) + 2.0 * double(r.origin.y)));
    CTFrameDraw(note->frame(), context);
    context->restoreGState();
}

// The note's reference number, raised at its place in the body.
void drawNoteReference(CoreTextPageView* view, const FootnoteInfo* note, graphics::Context* context) {
    DocumentInfo* info = view->documentInfo();
    FootEndNote* model = note->footnote();
    if (!info || !info->document() || !model) return;
    Ref<DocumentPosition> position = info->document()->startPosition();
    if (!position) return;
    position->Move(int32_t(model->GetGlyphOffset()));
    const CoreTextPageInfo* page = view->pageInfo();
    // The point and the three measures after it all favour the start of a line, so that at a line
    // break they describe the same line. Mixing the flag could pair one line's top with another's
    // height.
    const Point point =
        DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(position.get(), page, true);
    const float L =
        DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(position.get(), page, true);
    const float D =
        DocumentLayoutHelper::GetDescentOfLineAtDocumentPositionOnPageFavourStartOfLine(position.get(), page, true);
    const float G =
        DocumentLayoutHelper::GetGlyphHeightAtDocumentPositionOnPageFavourStartOfLine(position.get(), page, true) -
        DocumentLayoutHelper::GetGlyphDescentHeightAtDocumentPositionOnPageFavourStartOfLine(position.get(), page,
                                                                                             true);
    // The index counts from zero: index 2 shows as 3 for a footnote, and as the Roman label of 3
    // in round brackets for an endnote.
    const uint32_t number = model->m_uiNoteIndex + 1;
    Ref<String> label = note->IsEndnote() ? String::create(std::u16string(u"(") + RomanListLabel(number)->u16() + u")")
                                          : String::fromUTF8(std::to_string(number));
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"ArialMT", note->GetInlineFontSize());
    if (!font) return;
    Ref<MutableAttributedString> string = make<MutableAttributedString>(label.get());
    string->addAttribute(kCTFontAttributeName(), Ref<Object>(font.get()), NSMakeRange(0, string->length()));
    string->addAttribute(kCTForegroundColorAttributeName(), make<TextColor>(0, 0, 0, 1),
                         NSMakeRange(0, string->length()));
    Ref<CTLine> line = CTLineCreateWithAttributedString(string.get());
    double ascent = 0, descent = 0, leading = 0;
    CTLineGetTypographicBounds(line.get(), &ascent, &descent, &leading);
    const double E = ascent + descent + leading;
    // Line top plus height L less descent D gives the body baseline; G, the glyph height without
    // its descent, leads up to the glyph tops, and half the label's own height E comes back down.
    // With top 100, L 20, D 5, G 10 and E 8 the label goes to 109, against a baseline at 115.
    const double y = double(point.y) + L - D - G + E / 2;
    DrawPageViewTextLine(context, line.get(), point.x, float(y));
}

// Antialiasing and line width stay changed afterwards, so callers run this between saveGState and
// restoreGState.
void strokeNoteSeparator(graphics::Context* context, float x0, float x1, float y, float width) {
    context->setShouldAntialias(false);
    context->setLineWidth(width);
    context->beginPath();
    context->moveToPoint(x0, y);
    context->addLineToPoint(x1, y);
    context->strokePath();
}

}  // namespace

void CoreTextPageView::drawFootnotes(graphics::Context* context) {
    CoreTextPageInfo* page = pageInfo();
    CoreTextScrollView* scrollView = GetCoreTextScrollView();
    if (!page || !context || !scrollView) return;
    const DocumentInfo* info = documentInfo();
    // While text is wrapped to the screen width the footnote frames and their separator are left
    // out, but the reference numbers in the body are still drawn.
    const bool wrapped = info && info->wrapToScreenWidth();
    context->saveGState();
    context->setTextMatrix(graphics::Transform{});
    const float p = pixelsPerTextUnit();
    context->scaleCTM(p, p);
    const Rect area = DocumentLayoutHelper::GetFootnoteRectForPage(page);
    // The top of the notes, measured up from the bottom of the area. With the area at y 600 and
    // 120 high, and a calculated height of 1, it is 720 - 72 = 648, and the separator goes 2 units
    // above that, at 646.
    const float t = float(double(area.origin.y) + double(area.size.height) - 72.0 * page->CalculateFootnotesHeight());
    bool drewFootnote = false;
    for (const Ref<FootnoteInfo>& note : page->GetFootnotes()) {
        // An endnote in this list gets its reference number here but no frame, and does not by
        // itself bring out the separator; endnote frames are left to drawEndnotes.
        if (!note->IsEndnote() && !wrapped) {
            drawNoteFrame(note.get(), context);
            drewFootnote = true;
        }
        drawNoteReference(this, note.get(), context);
    }
    // A quarter of the area's width, as LibreOffice draws a page's footnote separator: half of it
    // drew twice the line LibreOffice's pages of the same file show.
    if (drewFootnote)
        strokeNoteSeparator(context, area.origin.x, area.origin.x + area.size.width * kFootnoteSeparatorShare, t - 2,
                            scrollView->PixelsToTextUnits(1.0f));
    context->restoreGState();
}

void CoreTextPageView::drawEndnotes(graphics::Context* context) {
    CoreTextPageInfo* page = pageInfo();
    CoreTextScrollView* scrollView = GetCoreTextScrollView();
    if (!page || !context || !scrollView) return;
    const DocumentInfo* info = documentInfo();
    context->saveGState();
    context->setTextMatrix(graphics::Transform{});
    const float p = pixelsPerTextUnit();
    context->scaleCTM(p, p);
    // The separator starts at the left margin and runs half the paper's width, 20 units below the
    // page's next available y. With a left margin of 1 and a paper width of 8.5 it goes from x 72
    // to x 378.
    if (!page->GetEndnotes().empty() && !page->columnInfos().empty()) {
        const float y = page->GetNextAvailableY() + 20;
        const float x = float(72.0 * page->GetLeftMargin());
        strokeNoteSeparator(context, x, float(double(x) + 72.0 * page->GetPaperWidth() / 2), y,
                            scrollView->PixelsToTextUnits(1.0f));
    }
    // A missing DocumentInfo counts as not wrapped, as in drawFootnotes.
    if (!info || !info->wrapToScreenWidth())
        for (const Ref<FootnoteInfo>& note : page->GetEndnotes()) drawNoteFrame(note.get(), context);
    context->restoreGState();
}

}  // namespace tsr
