// What a page shows besides its text: list bullets and numbers (always, on paper too), and the
// formatting marks shown only on screen with the paragraph-marker setting: pilcrows and
// end-of-cell marks, page-, column- and section-break lines with their captions.
#include <algorithm>
#include <span>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/LayoutTextFunctions.h"
#include "app/wordprocessor/layout/ListLabels.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "platform/foundation/StringTable.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

const graphics::Color kMarkerColor = graphics::Color::rgb(double(0.438f), double(0.707f), double(0.86f));
constexpr uint32_t kMostLetterLabel = 702;  // "zz"
constexpr uint32_t kMostRomanLabel = 99;

Ref<String> localizedMarkCaption(std::u16string_view key) {
    const std::optional<std::u16string_view> text = stringtable::Lookup(key);
    return String::create(text ? *text : key);
}

// One line of text in a font and colour, laid out as the caption and label lines are.
Ref<CTLine> markTextLine(const String* text, text::TextFont* font, const graphics::Color& color) {
    Ref<MutableAttributedString> string =
        make<MutableAttributedString>(text ? text : String::create(std::u16string_view()).get());
    const NSRange all = NSMakeRange(0, string->length());
    if (font) string->addAttribute(kCTFontAttributeName(), Ref<Object>(font), all);
    string->addAttribute(kCTForegroundColorAttributeName(),
                         make<TextColor>(color.red, color.green, color.blue, color.alpha), all);
    return CTLineCreateWithAttributedString(string.get());
}

}  // namespace

// The line drawn upright with its baseline's left end at (x, y) of a context whose y grows
// downwards: the platform's flipped text matrix, as a flip of the space the line is drawn in.
void DrawPageViewTextLine(graphics::Context* context, const CTLine* line, float x, float y) {
    context->saveGState();
    context->translateCTM(x, y);
    context->scaleCTM(1, -1);
    CTLineDraw(line, context, Point{0, 0});
    context->restoreGState();
}

namespace {

Ref<text::TextFont> pageMarkCaptionFont(float size) { return text::TextFont::fontWithName(u"ArialMT", size); }

}  // namespace

std::u16string ShownListBulletText(std::u16string_view written, std::u16string_view fontName,
                                   const text::FontFace* face) {
    // clang-format off
    struct SymbolCharacter { char16_t code; char16_t shown; };
    // The bullets word processors offer, in the two symbol fonts they come from.
    static constexpr SymbolCharacter kSymbolFont[] = {
        {0xF0B7, 0x2022}, {0xF0A7, 0x2663}, {0xF0A8, 0x2666}, {0xF0A9, 0x2665}, {0xF0AA, 0x2660},
        {0xF0D8, 0x00AC}, {0xF0B0, 0x00B0}, {0xF0E0, 0x25CA}, {0xF02D, 0x2212}, {0xF02A, 0x2217}};
    static constexpr SymbolCharacter kWingdingsFont[] = {
        {0xF0A7, 0x25AA}, {0xF0D8, 0x27A2}, {0xF076, 0x2756}, {0xF0FC, 0x2714}, {0xF0A8, 0x25FB},
        {0xF06C, 0x25CF}, {0xF06E, 0x25A0}, {0xF06F, 0x25A1}, {0xF071, 0x2751}};
    // The dingbats font older slide shows take their bullets from.
    static constexpr SymbolCharacter kDingbatsFont[] = {
        {0xF06C, 0x25CF}, {0xF06E, 0x25A0}, {0xF073, 0x25B2}, {0xF074, 0x25BC}, {0xF075, 0x25C6},
        {0xF076, 0x2756}, {0xF0A8, 0x2663}, {0xF0A9, 0x2666}, {0xF0AA, 0x2665}, {0xF0AB, 0x2660}};
    // clang-format on
    std::u16string lower;
    for (char16_t ch : fontName) lower += (ch >= u'A' && ch <= u'Z') ? char16_t(ch - u'A' + u'a') : ch;
    // Any other font's code is taken as the common symbol font's.
    const std::span<const SymbolCharacter> table =
        lower.starts_with(u"wingdings") ? std::span<const SymbolCharacter>(kWingdingsFont)
        : lower == u"monotype sorts"    ? std::span<const SymbolCharacter>(kDingbatsFont)
                                        : kSymbolFont;
    std::u16string shown(written);
    for (char16_t& ch : shown) {
        if (ch < 0xF000 || ch > 0xF0FF) continue;
        if ((face && face->hasGlyphFor(ch)) || text::FallbackFaceFor(ch)) continue;
        char16_t found = 0;
        for (const SymbolCharacter& entry : table)
            if (entry.code == ch) found = entry.shown;
        // A code the table lacks: a bullet still, in an ordinary face.
        ch = found ? found : char16_t(0x2022);
    }
    return shown;
}

Ref<String> CoreTextPageView::GetNumberTextFromNumber(uint32_t number, uint32_t level) {
    // Letters past "zz" and below "a", and roman numerals past 99, have no label of their kind:
    // they are numbered in decimal.
    switch (level % 3) {
        case 1:
            if (number >= 1 && number <= kMostLetterLabel) {
                std::u16string label;
                if (number > 26) label += char16_t(u'a' + (number - 1) / 26 - 1);
                label += char16_t(u'a' + (number - 1) % 26);
                return String::create(label + u".");
            }
            break;
        case 2:
            if (number <= kMostRomanLabel) {
                if (number < 1) return String::create(std::u16string_view(u"0"));
                return String::create(std::u16string(u"(") + RomanListLabel(number)->u16() + u")");
            }
            break;
        default: break;
    }
    return String::fromUTF8(std::to_string(number) + ".");
}

namespace {

// The bullet as its list level writes it, its baseline's left end at (x, baseline).
void drawListBulletText(Paragraph1* paragraph, ParagraphStyle1* style, const String* text, float x, float baseline,
                        graphics::Context* context) {
    const ListLabelLook look = ListLabelLookOfParagraph(paragraph);
    // The bullet is written in its level's font, in the size and colour of the paragraph's text.
    Ref<String> fontName;
    style->GetListInfo()->GetBulletFontName(&fontName);
    Ref<text::TextFont> font;
    if (fontName && !fontName->empty()) {
        font = text::TextFont::fontWithName(fontName->u16(), float(look.size));
    } else {
        font = ListLabelFont(look);
    }
    if (!font) return;
    const std::u16string written = text->u16();
    const std::u16string shown =
        ShownListBulletText(written, fontName ? fontName->view() : std::u16string_view(), font->face());
    const text::LaidLine line = text::LayOutLine(shown, font.get());
    context->saveGState();
    context->setFillColor(CGColorFromRGBA(look.colour));
    for (const text::LaidLine::Run& each : line.runs) {
        graphics::GlyphRun run;
        run.face = each.font->face();
        run.pointSize = each.font->pointSize();
        // A reader of the page finds the bullet as the document writes it, whatever stood in
        // for it on paper.
        run.text = shown == written ? each.text : written;
        run.glyphs = each.glyphs;
        for (const Point& p : each.positions) run.positions.push_back({x + p.x, baseline - p.y});
        context->showGlyphRun(run);
    }
    context->restoreGState();
}

}  // namespace

void CoreTextPageView::drawListOrNumberingForParagraphFrame(ParagraphFrame* frame, graphics::Context* context) {
    if (!frame || !context || !frame->startPosition()) return;
    Paragraph1* paragraph = frame->startPosition()->GetParagraph();
    ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    bool list = false;
    // Whether the frame is its paragraph's first is asked only of a list's paragraph: it makes
    // the paragraph's start position, and most paragraphs are no list's.
    if (!style || !style->GetList(&list) || !list || !frame->GetFirstParagraphFrameForParagraph()) return;
    const float h = frame->GetHeightOfFirstLine();
    const Rect draw = frame->GetDrawRect();
    uint32_t level = 0;
    style->GetIndentLevel(&level);
    double firstLine = 0;
    style->GetFirstLineOffset(&firstLine);
    const MarginInfo* margins = style->GetMarginInfo();
    float m = margins ? float(margins->GetLeftMargin() * 72.0) : 0.0f;
    double f = firstLine * 72.0;
    const DocumentInfo* info = documentInfo();
    if (info && info->wrapToScreenWidth() && pageInfo()) {
        const double screen = info->GetScreenWidthInLogicalUnits();
        m = float(pageInfo()->proportionateScreenWidth(m, screen));
        f = pageInfo()->proportionateScreenWidth(f, screen);
        if (f < 0) f = 0;
    }
    const bool rtl = paragraph->GetRTL();
    float x = rtl ? float(double(draw.origin.x) + double(draw.size.width) + 18.0 - m - f)
                  : float(double(draw.origin.x) - 18.0 + m + f);
    // On paper the label of a paragraph numbered at its own margin stands in the page's margin;
    // wrapped to the screen, that margin is a few points and the label would be cut at the
    // screen's edge: it stays on the screen, at its edge at most.
    const bool wrapped = info && info->wrapToScreenWidth();
    constexpr float kWrappedLabelInset = 2;
    if (wrapped && !rtl) x = std::max(x, kWrappedLabelInset);
    const auto onScreen = [&](float width) {
        return wrapped && rtl ? std::min(x, float(bounds().size.width) - kWrappedLabelInset - width) : x;
    };
    const float y = float(double(draw.origin.y) + (double(h) - 4.0) * 0.5);

    // On the first line's baseline, as the line's own characters stand.
    const auto firstBaseline = [&] {
        if (const CTFrame* lines = frame->GetTextFrame(); lines && !lines->lineOrigins().empty())
            return draw.origin.y + draw.size.height - lines->lineOrigins()[0].y;
        return float(double(y) + double(h) * 0.5);
    };
    if (style->GetBulletedList()) {
        Ref<String> text;
        if (style->GetListInfo()->GetBulletText(&text) && text && !text->empty()) {
            // Where the first line would begin, its text after it (ListLabelTextStart).
            const float at = wrapped || rtl ? x : float(double(draw.origin.x) + m + f);
            drawListBulletText(paragraph, style, text.get(), at, firstBaseline(), context);
            return;
        }
        // A list level that gives no text (a picture bullet's, or a list the file does not
        // define) keeps the drawn mark.
        context->setFillColor(graphics::Color::blackColor());
        const Rect box{{x, y}, {4, 4}};
        context->beginPath();
        switch (level % 6) {
            case 0:
            case 1: context->addEllipseInRect(box); break;
            case 2:
            case 3: context->addRect(box); break;
            default:
                context->moveToPoint(x, y + 2);
                context->addLineToPoint(x + 2, y);
                context->addLineToPoint(x + 4, y + 2);
                context->addLineToPoint(x + 2, y + 4);
                context->closePath();
                break;
        }
        if (level % 2 == 0) context->fillPath();
        else context->strokePath();
        return;
    }

    // A level numbered "none" gives the text it shows in place of a number, often none at all;
    // where its file gave its label, that label (the other levels' numbers it names) is drawn.
    Ref<String> numberText;
    if (!style->GetListInfo()->GetNumberText(&numberText)) numberText = nullptr;
    if (numberText) {
        Ref<String> label = FileListLabelOfParagraph(paragraph);
        if (!label) return;
        // It stands where the first line would begin, the layout having put the line's text
        // after it (ListLabelTextStart); on a screen-wide text, and right to left, before the text.
        const float at = wrapped || rtl ? x : float(double(draw.origin.x) + m + f);
        const ListLabelLook look = ListLabelLookOfParagraph(paragraph);
        Ref<text::TextFont> font = ListLabelFont(look);
        context->saveGState();
        Ref<CTLine> line = markTextLine(label.get(), font.get(), CGColorFromRGBA(look.colour));
        double ascent = 0, descent = 0, leading = 0;
        const float width = float(CTLineGetTypographicBounds(line.get(), &ascent, &descent, &leading));
        const float shown = wrapped || rtl ? onScreen(width) : at;
        DrawPageViewTextLine(context, line.get(), shown, float(double(y) + double(h) * 0.5));
        context->restoreGState();
        return;
    }
    if (Ref<String> text; style->GetListInfo()->GetBulletText(&text) && text) {
        if (!text->empty()) drawListBulletText(paragraph, style, text.get(), x, firstBaseline(), context);
        return;
    }
    uint32_t number = 0;
    paragraph->GetParagraphNumber(&number);
    const ListLabelLook look = ListLabelLookOfParagraph(paragraph);
    Ref<text::TextFont> font = ListLabelFont(look);
    // The depth's usual label for a list no file described.
    Ref<String> label = GetNumberTextFromNumber(number, level);
    context->saveGState();
    Ref<CTLine> line = markTextLine(label.get(), font.get(), CGColorFromRGBA(look.colour));
    double ascent = 0, descent = 0, leading = 0;
    const float width = float(CTLineGetTypographicBounds(line.get(), &ascent, &descent, &leading));
    DrawPageViewTextLine(context, line.get(), onScreen(width), float(double(y) + double(h) * 0.5));
    context->restoreGState();
}

void CoreTextPageView::drawParagraphEndMarker(float x, float y, bool endsCell, graphics::Context* context) {
    if (!context) return;
    const double p = pixelsPerTextUnit();
    context->saveGState();
    context->setStrokeColor(kMarkerColor);
    if (endsCell) {
        context->setLineWidth(1.2 / p);
        context->beginPath();
        context->moveToPoint(x, y + 2);
        context->addLineToPoint(x + 6, y + 8);
        context->moveToPoint(x + 6, y + 2);
        context->addLineToPoint(x, y + 8);
        context->strokePath();
        const float inset = float(1.0 / p);
        const Rect circle{{x + inset, y + 2 + inset}, {6 - 2 * inset, 6 - 2 * inset}};
        context->setFillColor(graphics::Color::rgb(1, 1, 1));
        context->beginPath();
        context->addEllipseInRect(circle);
        context->fillPath();
        context->beginPath();
        context->addEllipseInRect(circle);
        context->strokePath();
    } else {
        const float q = float(2.0 / p);
        context->setShouldAntialias(false);
        context->setLineWidth(1.0 / p);
        context->beginPath();
        context->moveToPoint(x + 4, y + 10);
        context->addLineToPoint(x + 4, y);
        context->addLineToPoint(x + 4 + q, y);
        context->addLineToPoint(x + 4 + q, y + 10);
        context->moveToPoint(x + 4 + q, y);
        context->addLineToPoint(x + 5 + q, y);
        context->strokePath();
        context->setShouldAntialias(true);
        // The bowl: the left two thirds of a circle.
        context->setFillColor(kMarkerColor);
        context->clipToRect({{x, y}, {4, 6}});
        context->beginPath();
        context->addEllipseInRect({{x, y}, {6, 6}});
        context->fillPath();
    }
    context->restoreGState();
}

bool CoreTextPageView::DocumentPositionIsAtEndOfCell(DocumentPosition* position) {
    Table1* table = position ? position->GetTable_(1) : nullptr;
    if (!table) return false;
    const uint32_t p = position->glyphOffset();
    const uint32_t rows = table->GetObjectCount();
    for (uint32_t r = 0; r < rows; ++r) {
        BaseChildObject1* row = table->GetObjectEx(r);
        const uint32_t cells = row ? row->GetObjectCount() : 0;
        for (uint32_t c = 0; c < cells; ++c) {
            BaseChildObject1* cell = row->GetObjectEx(c);
            if (!cell) continue;
            if (cell->GetGlyphOffset() + cell->GetGlyphLength() == p) return true;
            if (cell->GetGlyphOffset() > p) return false;
        }
    }
    return false;
}

void CoreTextPageView::drawBreak(const String* caption, const Rect& rect, bool doubleLine, float fontSize,
                                 float lineWidth, graphics::Context* context) {
    if (!context) return;
    Ref<text::TextFont> font = pageMarkCaptionFont(fontSize);
    Ref<CTLine> line = markTextLine(caption, font.get(), kMarkerColor);
    double ascent = 0, descent = 0, leading = 0;
    const double tw = CTLineGetTypographicBounds(line.get(), &ascent, &descent, &leading);
    const double th = ascent + descent + leading;
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const float g = float(2.0 / pixelsPerTextUnit());
    const float m = float(double(y) + double(h) * 0.5);
    context->saveGState();
    context->setFillColor(kMarkerColor);
    context->setStrokeColor(kMarkerColor);
    context->setLineWidth(lineWidth);
    context->setShouldAntialias(false);
    const auto segment = [context](float x0, float y0, float x1) {
        context->beginPath();
        context->moveToPoint(x0, y0);
        context->addLineToPoint(x1, y0);
        context->strokePath();
    };
    if (tw < w) {
        const float cx = float(double(x) + (double(w) - tw) * 0.5);
        segment(x, m, cx - 2);
        if (doubleLine) segment(x, m + g, cx - 2);
        context->setShouldAntialias(true);
        DrawPageViewTextLine(context, line.get(), cx, float(double(m) + th * 0.25));
        context->setShouldAntialias(false);
        segment(float(cx + tw), m, x + w);
        if (doubleLine) segment(float(cx + tw), m + g, x + w);
        context->setShouldAntialias(true);
    } else {
        segment(x, m, x + w);
        if (doubleLine) segment(x, m + g, x + w);
    }
    context->setTextMatrix(graphics::Transform{});
    context->restoreGState();
}

namespace {

// A break's mark from its point to the reference frame's edge, in pixels.
void drawPageOrColumnBreak(CoreTextPageView* view, graphics::Context* context, uint32_t glyphOffset, bool secondTry,
                           ParagraphFrame* frame, std::u16string_view key) {
    DocumentInfo* info = view->documentInfo();
    CoreTextScrollView* scrollView = view->GetCoreTextScrollView();
    if (!info || !info->document() || !frame || !scrollView || frame->GetCountOfLines() == 0) return;
    Ref<DocumentPosition> position = info->document()->startPosition();
    if (!position) return;
    position->Move(int32_t(glyphOffset));
    Point point = DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(position.get(),
                                                                                            view->pageInfo(), true);
    if (secondTry && !IsPointValid(point.x, point.y))
        point = DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(position.get(),
                                                                                          view->pageInfo(), false);
    const Rect line = DocumentLayoutHelper::GetRectOfLineInFrame(frame, frame->GetCountOfLines() - 1);
    const Rect edge = frame->GetRect();
    Paragraph1* paragraph = position->GetParagraph();
    const bool rtl = paragraph && paragraph->GetRTL();
    const Rect text =
        rtl ? Rect{{edge.origin.x, line.origin.y}, {point.x - edge.origin.x, line.size.height}}
            : Rect{{point.x, line.origin.y}, {edge.origin.x + edge.size.width - point.x, line.size.height}};
    const float p = view->pixelsPerTextUnit();
    view->drawBreak(localizedMarkCaption(key).get(), scrollView->TextRectToPixelRect(text), false, p * 10.0f, 1.0f,
                    context);
}

}  // namespace

void CoreTextPageView::drawPageBreaks(graphics::Context* context) {
    CoreTextPageInfo* page = pageInfo();
    if (!page || page->columnInfos().empty()) return;
    ParagraphFrame* frame = CoreTextPageInfo::GetLastParagraphFrameForColumnInfo(page->columnInfos().back().get());
    for (const Ref<PageBreakInfo>& record : page->GetPageBreaks())
        if (record->pageBreak())
            drawPageOrColumnBreak(this, context, record->pageBreak()->GetGlyphOffset(), true, frame, u"Page Break");
}

void CoreTextPageView::drawColumnBreaks(graphics::Context* context) {
    CoreTextPageInfo* page = pageInfo();
    if (!page) return;
    for (const Ref<ColumnBreakInfo>& record : page->GetColumnBreaks()) {
        if (!record->columnBreak()) continue;
        const uint32_t offset = record->columnBreak()->GetGlyphOffset();
        ColumnInfo* column = page->ColumnInfoFromDocumentOffset(offset, false);
        ParagraphFrame* frame = CoreTextPageInfo::GetLastParagraphFrameForColumnInfo(column);
        if (frame) drawPageOrColumnBreak(this, context, offset, false, frame, u"Column Break");
    }
}

void CoreTextPageView::drawSectionBreaks(ColumnInfo* column, graphics::Context* context) {
    DocumentInfo* info = documentInfo();
    if (!column || !column->end() || !info || !info->document() || column->GetColumnFrames().empty()) return;
    DocumentPosition* end = column->end();
    auto* section = cast<Section1>(end->GetTopLevelDocumentObjectContainer());
    auto* frame = cast<ParagraphFrame>(column->GetColumnFrames().back().get());
    const uint32_t e = end->glyphOffset();
    if (!section || !frame || e == 0 || e == info->document()->GetGlyphLength() || e != section->GetGlyphOffset() ||
        frame->GetCountOfLines() == 0)
        return;
    Paragraph1* first = column->start() ? column->start()->GetParagraph() : nullptr;
    const float gap = first && first->GetHasEndMarker() ? 6.0f : 0.0f;
    const Rect line = DocumentLayoutHelper::GetRectOfLineInFrame(frame, frame->GetCountOfLines() - 1);
    const Rect r = frame->GetRect();
    float x = 0, right = 0;
    if (first && first->GetRTL()) {
        x = r.origin.x + 6.0f;
        right = line.origin.x;
    } else {
        x = line.origin.x + line.size.width + gap;
        right = r.origin.x + r.size.width;
    }
    const std::u16string_view key =
        section->GetBreakType() != 0 ? u"Section Break (next page)" : u"Section Break (continuous)";
    drawBreak(localizedMarkCaption(key).get(), {{x, line.origin.y}, {right - x, 20.0f}}, true, 10.0f,
              1.0f / pixelsPerTextUnit(), context);
}

}  // namespace tsr
