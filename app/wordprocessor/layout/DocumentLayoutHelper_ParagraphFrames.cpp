// Paragraph frames: the text of one range of one paragraph laid out in what is left of a column,
// with the page's floating objects cut out of the area, and the objects whose text did not fit
// taken back from the page so that the next page lists them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/LayoutTextFunctions.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BorderInfo.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/foundation/Number.h"

namespace tsr {

namespace {

// The tall retry lays the paragraph out in a fixed height instead of measuring it.
constexpr float kTallFrameHeight = 2000.0f;

void moveRangeEndTo(DocumentRange* range, int64_t glyphOffset) {
    range->GetEnd()->MoveToStart();
    range->GetEnd()->Move(int32_t(glyphOffset));
}

// The first entry at or past the last visible glyph cuts the list there: the range's end moves
// to its offset and it and all after it leave the page. True when the list was cut.
template <class Entry, class OffsetOf>
bool cutListAtLastVisibleGlyph(std::vector<Ref<Entry>>& list, int64_t lastVisible, DocumentRange* range,
                               OffsetOf offsetOf) {
    for (size_t i = 0; i < list.size(); ++i) {
        int64_t offset = 0;
        if (!offsetOf(list[i].get(), &offset) || offset < lastVisible) continue;
        moveRangeEndTo(range, offset);
        list.erase(list.begin() + std::ptrdiff_t(i), list.end());
        return true;
    }
    return false;
}

float paragraphBottomMarginPoints(Paragraph1* paragraph) {
    ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    return margins ? float(margins->GetBottomMargin() * 72) : 0.0f;
}

// Whether every character of the paragraph is hidden (and it holds nothing else): such a
// paragraph takes no line, its mark and spacing included, as LibreOffice lays these files out
// whether or not its mark is hidden too. Its word joiners stay in the laid-out text, so the
// caret still has its offsets.
bool paragraphIsWhollyHidden(Paragraph1* paragraph) {
    uint32_t hidden = 0;
    if (!paragraph || !paragraph->HoldsOnlyHiddenText(&hidden)) return false;
    bool hiddenMark = false;
    return hidden > 0 || (paragraph->m_markStyle && paragraph->m_markStyle->GetHidden(&hiddenMark) && hiddenMark);
}

// Whether the paragraph is the empty one a cell must end with after a table nested in it: it
// takes no room, its size and spacing whatever they are, as LibreOffice lays these files out. Text,
// or anything but empty runs (a bookmark), keeps it.
bool paragraphClosesCellAfterTable(Paragraph1* paragraph) {
    BaseChildObject1* parent = paragraph ? paragraph->GetParent() : nullptr;
    if (!cast<TableCell1>(parent) || paragraph->GetNextPeerObject()) return false;
    const int32_t index = paragraph->GetIndexInParent();
    uint32_t hidden = 0;
    return index > 0 && cast<Table1>(parent->GetObject(uint32_t(index - 1))) &&
           paragraph->HoldsOnlyHiddenText(&hidden) && hidden == 0;
}

// Whether the paragraph's own spacing (the space after it, or before it) is left out beside a
// paragraph of the other's named style ("don't add space between paragraphs of the same style",
// a .docx w:contextualSpacing): each paragraph's own flag governs its own side, as LibreOffice
// lays these files out. Two paragraphs of no named style share the default one.
bool spacingLeftOutBeside(Paragraph1* paragraph, Paragraph1* other) {
    ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    ParagraphStyle1* otherStyle = other ? other->GetParagraphStyle() : nullptr;
    bool noSpace = false;
    if (!style || !otherStyle || !style->GetNoSpaceWhenAdjacentSameStyle(&noSpace) || !noSpace) return false;
    return style->GetNamedStyle() == otherStyle->GetNamedStyle();
}

// Whether the paragraph is the first of a table's cell or stands right after a table.
bool paragraphStartsCellOrFollowsTable(Paragraph1* paragraph) {
    BaseChildObject1* parent = paragraph ? paragraph->GetParent() : nullptr;
    if (!parent) return false;
    const int32_t index = paragraph->GetIndexInParent();
    if (index == 0) return cast<TableCell1>(parent) != nullptr;
    return index > 0 && cast<Table1>(parent->GetObject(uint32_t(index - 1))) != nullptr;
}

// Whether the paragraph's own page break puts it on a new page: a cell's paragraph breaks none.
bool paragraphBreaksPageBefore(Paragraph1* paragraph) {
    const ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    bool pageBreak = false;
    return style && !cast<TableCell1>(paragraph->GetParent()) && style->GetPageBreakBefore(&pageBreak) && pageBreak;
}

// The paragraph's border lines, where it has any.
const BorderInfo* paragraphBorders(Paragraph1* paragraph) {
    ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    const BorderInfo* borders = style ? style->GetBorderInfo() : nullptr;
    if (!borders || !(borders->GetTopBorder() || borders->GetBottomBorder() || borders->GetLeftBorder() ||
                      borders->GetRightBorder()))
        return nullptr;
    return borders;
}

double paragraphIndent(Paragraph1* paragraph, bool left) {
    ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    return margins ? (left ? margins->GetLeftMargin() : margins->GetRightMargin()) : 0.0;
}

// Whether two paragraphs stand in one border box: neighbours in the same text whose lines and
// indents are the same, as LibreOffice joins them (no line between them, the space between them
// inside the box).
bool sameBorderBox(Paragraph1* paragraph, Paragraph1* other) {
    if (!paragraph || !other || paragraph == other || paragraph->GetParent() != other->GetParent()) return false;
    const BorderInfo* mine = paragraphBorders(paragraph);
    const BorderInfo* theirs = paragraphBorders(other);
    return mine && theirs && mine->SameLines(theirs) &&
           paragraphIndent(paragraph, true) == paragraphIndent(other, true) &&
           paragraphIndent(paragraph, false) == paragraphIndent(other, false);
}

Paragraph1* previousParagraph(Paragraph1* paragraph) {
    BaseChildObject1* parent = paragraph ? paragraph->GetParent() : nullptr;
    const int32_t index = paragraph ? paragraph->GetIndexInParent() : -1;
    return parent && index > 0 ? cast<Paragraph1>(parent->GetObject(uint32_t(index - 1))) : nullptr;
}

// The room the paragraph's top line takes above its text: none where it shares its box with the
// paragraph before it.
float topBorderRoom(Paragraph1* paragraph) {
    const BorderInfo* borders = paragraphBorders(paragraph);
    if (!borders || !borders->GetTopBorder() || sameBorderBox(paragraph, previousParagraph(paragraph))) return 0;
    return borders->GetRoom_(BorderInfo::Side::kTop);
}

// The room its bottom line takes below its text: none where it shares its box with the next one.
float bottomBorderRoom(Paragraph1* paragraph, Paragraph1* next) {
    const BorderInfo* borders = paragraphBorders(paragraph);
    if (!borders || !borders->GetBottomBorder() || sameBorderBox(paragraph, next)) return 0;
    return borders->GetRoom_(BorderInfo::Side::kBottom);
}

float paragraphTopMarginPoints(Paragraph1* paragraph) {
    ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    return margins ? float(margins->GetTopMargin() * 72) : 0.0f;
}

// Whether the line ends a paragraph of the text: its mark, or a mark of a paragraph inside a
// field's result.
bool lineEndsParagraph(const CTLine* line, const std::u16string& text) {
    const CFRange range = CTLineGetStringRange(line);
    for (int64_t at = std::max<int64_t>(range.location, 0); at < range.location + range.length; ++at)
        if (uint64_t(at) < text.size() && text[size_t(at)] == u'\r') return true;
    return false;
}

// How many of the lines a column's frame holds stay in it when the paragraph runs on past it: a
// paragraph leaves neither its first line alone at a column's foot nor its last alone at the next
// column's head, two lines either way, as LibreOffice does by default for these files. 0
// moves the whole paragraph on; it is only given where the column already holds something. A
// field's result laid out with its paragraph (a .doc's table of contents) holds paragraphs of
// its own, and each of those is kept so: the one the column's foot falls in moves on whole where
// one line of it would stay.
uint32_t linesKeptForWidowsAndOrphans(const CTFrame* frame, const CTFramesetter* framesetter, const Rect& working,
                                      CoreTextPageInfo* page, bool atParagraphStart, bool columnHoldsText) {
    constexpr uint32_t kLeast = 2;
    const uint32_t held = uint32_t(CTFrameGetLines(frame).size());
    if (held == 0) return 0;
    if (atParagraphStart && held < kLeast) return columnHoldsText ? 0 : held;
    // The lines the rest takes: the whole text laid out again in a column of no foot, by the
    // framesetter that laid out the column's frame.
    Rect whole = working;
    whole.size.height = kTallFrameHeight;
    Ref<CTFrame> all = framesetter->createFrame(
        CFRangeMake(0, 0), DocumentLayoutHelper::ColumnTextPath(whole, kTallFrameHeight, page, false),
        DocumentLayoutHelper::ColumnTextFrameAttributes());
    const uint32_t total = all ? uint32_t(CTFrameGetLines(all.get()).size()) : held;
    if (total <= held) return held;
    // The inner paragraph the foot falls in: its first line and the line after its last.
    uint32_t first = 0, last = total;
    if (const AttributedString* string = all->layoutString()) {
        const std::vector<Ref<CTLine>>& lines = CTFrameGetLines(all.get());
        for (uint32_t l = held; l-- > 0;)
            if (lineEndsParagraph(lines[l].get(), string->text())) {
                first = l + 1;
                break;
            }
        for (uint32_t l = held; l < total; ++l)
            if (lineEndsParagraph(lines[l].get(), string->text())) {
                last = l + 1;
                break;
            }
    }
    // Where the inner paragraph starts on this column, moving it on keeps the lines before it.
    const uint32_t movedOn = first > 0 ? first : columnHoldsText ? 0 : held;
    const bool startsHere = first > 0 || atParagraphStart;
    if (startsHere && held - first < kLeast) return movedOn;
    if (last - held >= kLeast) return held;
    // One line would stand alone: one more goes with it, if what stays keeps its own two.
    const uint32_t keep = held - 1;
    if (startsHere && keep - first < kLeast) return movedOn;
    return keep;
}

}  // namespace

graphics::Path DocumentLayoutHelper::ColumnTextPath(const Rect& column, float height, CoreTextPageInfo* page,
                                                    bool skipLast) {
    graphics::Path path;
    path.addRect(MakeRectNonNegativeHeight(column.origin.x, column.origin.y, column.size.width, height));
    if (page) page->AddPathCutouts(path, column, skipLast);
    return path;
}

const Dictionary* DocumentLayoutHelper::ColumnTextFrameAttributes() {
    // Made once: every paragraph frame laid out asked for a dictionary of its own, made and
    // freed with its key and number, and the framesetters only read it.
    static const Ref<MutableDictionary> attributes = [] {
        Ref<MutableDictionary> made = MutableDictionary::create();
        made->setObjectForKey(Number::withInt(kCTFramePathFillEvenOdd),
                              Ref<String>(kCTFramePathFillRuleAttributeName()));
        return made;
    }();
    return attributes.get();
}

void DocumentLayoutHelper::RemovePageObjectsThatDidntFit(uint32_t visibleLength, DocumentRange* range,
                                                         CoreTextPageInfo* page, bool* retry, bool* tall) {
    if (tall) *tall = false;
    if (!range || !page || !range->GetStart() || !range->GetEnd()) return;
    DocumentPosition* start = range->GetStart();
    BaseChildObject1* text = start->GetTopLevelParent();
    const int64_t lastVisible = int64_t(start->GetGlyphOffset()) + visibleLength - 1;
    const int64_t firstHidden = int64_t(start->GetGlyphOffset()) + visibleLength;

    std::vector<Ref<FloatingItemInfo>>& floating = page->floatingObjects();
    const float halfPaper = float(page->GetPaperHeight() * 0.5 * 72);
    for (size_t i = 0; i < floating.size(); ++i) {
        FloatingItemInfo* entry = floating[i].get();
        ObjectAnchor* anchor = entry->anchor();
        if (!anchor || anchor->GetTopLevelParent_() != text) continue;
        const bool big = entry->GetRect(page, false).size.height > halfPaper;
        const int64_t at = anchor->GetGlyphOffset();
        if (big && at == firstHidden) {
            if (retry) *retry = true;
            if (tall) *tall = true;
            floating.erase(floating.begin() + std::ptrdiff_t(i));
            break;
        }
        if ((big && at > firstHidden) || (!big && at >= lastVisible)) {
            moveRangeEndTo(range, at);
            floating.erase(floating.begin() + std::ptrdiff_t(i), floating.end());
            if (retry) *retry = true;
            break;
        }
    }

    const bool imagesCut =
        cutListAtLastVisibleGlyph(page->inlineItems(), lastVisible, range, [&](InlineImageInfo* entry, int64_t* at) {
            InlineItem* item = entry->image();
            if (!item || item->GetTopLevelParent_() != text) return false;
            *at = item->GetGlyphOffset();
            return true;
        });
    if (imagesCut && retry) *retry = true;
    // The rest by the offset of the model object each entry stands for, retry not set.
    const auto byModelOffset = [](auto* model, int64_t* at) {
        if (!model) return false;
        *at = model->GetGlyphOffset();
        return true;
    };
    cutListAtLastVisibleGlyph(page->checkBoxes(), lastVisible, range, [&](CheckBoxInfo* entry, int64_t* at) {
        Tsr_Field* field = entry->field();
        if (!field || field->GetTopLevelParent_() != text) return false;
        *at = field->GetGlyphOffset();
        return true;
    });
    cutListAtLastVisibleGlyph(page->GetPageBreaks(), lastVisible, range,
                              [&](PageBreakInfo* entry, int64_t* at) { return byModelOffset(entry->pageBreak(), at); });
    cutListAtLastVisibleGlyph(page->GetColumnBreaks(), lastVisible, range, [&](ColumnBreakInfo* entry, int64_t* at) {
        return byModelOffset(entry->columnBreak(), at);
    });
    cutListAtLastVisibleGlyph(page->GetFootnotes(), lastVisible, range,
                              [&](FootnoteInfo* entry, int64_t* at) { return byModelOffset(entry->footnote(), at); });
    cutListAtLastVisibleGlyph(page->trackChanges(), lastVisible, range, [&](TrackChangeInfo* entry, int64_t* at) {
        return byModelOffset(entry->reviewObject(), at);
    });
}

void DocumentLayoutHelper::HandleParagraphSpaceBeforeAndAfter(ParagraphFrame* frame, DocumentInfo*, float* height,
                                                              float* gap) {
    DocumentPosition* end = frame ? frame->endPosition() : nullptr;
    Paragraph1* paragraph = end && frame->startPosition() ? frame->startPosition()->GetParagraph() : nullptr;
    if (!paragraph) return;
    if (frame->startPosition()->IsAtStartOfParagraph() && paragraphClosesCellAfterTable(paragraph)) {
        if (height) *height = 0;
        return;
    }
    // A cell's last paragraph ends where the cell does, at no paragraph's start: its space after
    // stays inside the cell all the same, as LibreOffice lays these files out.
    if (!end->IsAtStartOfParagraph() && end->GetGlyphOffset() < paragraph->GetGlyphAfterOffset()) return;
    if (frame->startPosition()->IsAtStartOfParagraph() && paragraphIsWhollyHidden(paragraph)) {
        if (height) *height = 0;
        return;
    }
    // One paragraph's space after and the next one's space before overlap: the larger of the two
    // stands between them, as LibreOffice lays these files out, unless the document adds them.
    // Across a table's edge both spaces stand: the one after the table's paragraph before it or in
    // its last cell, and the next one's before, which its own frame adds. A wholly hidden paragraph
    // between them takes no space at all, before or after, as LibreOffice lays these files out:
    // the next shown paragraph's space before is the one that counts.
    Paragraph1* next = end->GetParagraph();
    while (next && next->GetParent() == paragraph->GetParent() && paragraphIsWhollyHidden(next))
        next = cast<Paragraph1>(next->GetNextPeerObject());
    const bool adjacent = next && next->GetParent() == paragraph->GetParent();
    const bool another = adjacent && next != paragraph;
    const float after =
        another && spacingLeftOutBeside(paragraph, next) ? 0.0f : paragraphBottomMarginPoints(paragraph);
    // The bottom border line and its distance take their room under the text, above the space
    // after, as LibreOffice lays these files out.
    const float lines = bottomBorderRoom(paragraph, another ? next : nullptr);
    ParagraphFrame::BorderBox* box = paragraphBorders(paragraph) ? &frame->m_borderBox : nullptr;
    if (box) {
        const bool joined = another && sameBorderBox(paragraph, next);
        box->bottom = !joined && paragraphBorders(paragraph)->GetBottomBorder();
        // A box shared with the next paragraph runs through the space between them.
        box->height += lines + (joined && height ? after : 0);
    }
    if (height) *height += lines + after;
    if (adjacent && gap) {
        Document1* document = next->GetDocument();
        DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
        const float before =
            another && spacingLeftOutBeside(next, paragraph) ? 0.0f : paragraphTopMarginPoints(next);
        const float between = content && content->m_bParagraphSpacesAdd ? before : std::max(0.0f, before - after);
        *gap += between;
        if (box && sameBorderBox(paragraph, next)) box->height += between;
    }
}

float DocumentLayoutHelper::GetTextHeightOfFrame(const ParagraphFrame* frame) {
    const CTFrame* textFrame = frame ? frame->GetTextFrame() : nullptr;
    if (!textFrame || CTFrameGetLines(textFrame).empty()) return 0;
    const std::vector<Point>& origins = textFrame->lineOrigins();
    if (origins.empty()) return 0;
    // A line spacing multiple above one puts its room below each line, the last one's too, as
    // LibreOffice spaces these files: the origins hold it for every line but the last. It is the
    // multiple's part of the line's text alone, an inline picture's height left out.
    double below = 0;
    const CTLine* last = CTFrameGetLines(textFrame).back().get();
    const std::vector<Ref<CTRun>>& runs = CTLineGetGlyphRuns(last);
    const Dictionary* attributes = runs.empty() ? nullptr : CTRunGetAttributes(runs.front().get());
    // An empty line has no run: its paragraph style is in the string where the line starts, and
    // its room below counts as a line of text's does.
    if (const AttributedString* string = runs.empty() ? textFrame->layoutString() : nullptr) {
        const int64_t at = CTLineGetStringRange(last).location;
        if (at >= 0 && uint64_t(at) < string->length()) attributes = string->attributesAtIndex(uint32_t(at), nullptr);
    }
    auto* style = attributes ? cast<CTParagraphStyle>(attributes->objectForKey(kCTParagraphStyleAttributeName())) : nullptr;
    // On a line grid the last band ends with the grid's lines it takes, which the layout kept.
    if (style && style->lineGridPitch > 0 && textFrame->layoutBottom() > 0) return float(textFrame->layoutBottom());
    if (style && style->lineHeightMultiple > 1) {
        double ascent = 0, descent = 0, leading = 0;
        CTLineGetTypographicBounds(last, &ascent, &descent, &leading);
        below = CTParagraphStyleMultipleRoom(style, std::min(last->textHeight(), ascent + descent + leading));
    }
    // Down to the last baseline, then the last band's own descent: a first line deepened by its
    // label (or by a larger run) says nothing of the last line's room below.
    const std::vector<Ref<CTLine>>& lines = CTFrameGetLines(textFrame);
    double lastDescent = 0;
    for (size_t k = 0; k < lines.size() && k < origins.size(); ++k) {
        if (origins[k].y != origins.back().y) continue;
        double descent = 0;
        CTLineGetTypographicBounds(lines[k].get(), nullptr, &descent, nullptr);
        lastDescent = std::max(lastDescent, descent);
    }
    const Rect box = textFrame->path().boundingBox();
    return float(box.size.height - origins.back().y + lastDescent + below);
}

bool DocumentLayoutHelper::CreateParagraphFrameForColumnInfo(ColumnInfo* column, Rect& working, DocumentRange* range,
                                                             DocumentInfo* info, CoreTextPageInfo* page,
                                                             ColumnContinuationObject* continuation, bool* pageBreak,
                                                             bool* columnBreak, bool lastInSection,
                                                             std::optional<bool> inTableCellKnown) {
    if (!column || !range || !info || !range->GetStart() || !range->GetEnd()) return false;
    // The document's first paragraph keeps its space before at the top of the first page, as
    // LibreOffice lays these files out, and so do a cell's first paragraph, one right after a
    // table (no paragraph's space after stands above either) and one whose own page break put it
    // at the top of its column; a paragraph the text ran over to the top of a later page gets
    // none (the gap before it is only ever added after a frame above it). Inside a cell, what
    // opens the cell's part on a later page, the rest of a paragraph cut by the row's split too,
    // stands below its paragraph's space before, as LibreOffice lays these files out.
    if (DocumentPosition* start = range->GetStart();
        ((start->IsAtStartOfParagraph() &&
          ((page && page->pageNumber() == 0 && start->GetGlyphOffset() == 0) ||
           paragraphStartsCellOrFollowsTable(start->GetParagraph()) ||
           (column->GetColumnFrames().empty() && paragraphBreaksPageBefore(start->GetParagraph())))) ||
         (column->GetColumnFrames().empty() && start->GetParagraph() &&
          cast<TableCell1>(start->GetParagraph()->GetParent()))) &&
        !paragraphClosesCellAfterTable(start->GetParagraph())) {
        const float before = std::min(paragraphTopMarginPoints(start->GetParagraph()), working.size.height);
        working.origin.y += before;
        working.size.height -= before;
    }
    // The room the paragraph's top border line takes above its first line.
    Paragraph1* bordered = range->GetStart()->IsAtStartOfParagraph() ? range->GetStart()->GetParagraph() : nullptr;
    const float above = std::min(topBorderRoom(bordered), std::max(0.0f, working.size.height));
    working.origin.y += above;
    working.size.height -= above;
    bool retry = true, tall = false, forced = false, overflowed = false, linesKept = false;
    // A row split over pages breaks its cells' paragraphs at the last line that fits: LibreOffice
    // holds no lines back for widows and orphans inside table cells.
    const bool inTableCell = inTableCellKnown ? *inTableCellKnown : range->GetStart()->GetTable_(1) != nullptr;
    // Nor does it for a paragraph whose file switches widow control off: its lines break where
    // the column ends.
    const ParagraphStyle1* startStyle =
        range->GetStart()->GetParagraph() ? range->GetStart()->GetParagraph()->GetParagraphStyle() : nullptr;
    const bool widowsWatched = !startStyle || startStyle->GetWidowControl_();
    // An empty last paragraph of a section (the one a section break after a table makes) holds
    // nothing but the section's closing glyph, which is no part of the attributed text: laid out
    // as an empty line of its own it takes its place on the page, where nothing at all would leave
    // it for a page of its own, and the next page placing nothing either.
    Paragraph1* startParagraph = range->GetStart()->GetParagraph();
    const uint32_t rangeLength = range->GetEnd()->GetGlyphOffset() > range->GetStart()->GetGlyphOffset()
                                     ? range->GetEnd()->GetGlyphOffset() - range->GetStart()->GetGlyphOffset()
                                     : 0;
    const bool closesSection = startParagraph && !startParagraph->m_bHasEndMarker && rangeLength > 0 &&
                               range->GetStart()->IsAtStartOfParagraph();
    bool closingGlyphOnly = false;
    Ref<CTFrame> textFrame;
    uint32_t visible = 0;
    // Each retry removes page objects or shortens the range, so the attempts are few; the bound
    // only guards against a model whose offsets do not move.
    for (int attempt = 0; retry && attempt < 64; ++attempt) {
        retry = false;
        Ref<MutableAttributedString> text = info->GetAttributedStringFromDocumentRange(
            range, page, working, pageBreak, columnBreak, info->IsSpellCheckEnabled(), forced);
        closingGlyphOnly = closesSection && text->length() == 0;
        if (closingGlyphOnly) {
            text->appendCharacters(u"\r");
            info->AddCharacterStyleAttributesFromTextRun(nullptr, text.get(), NSMakeRange(0, 1));
        }
        const graphics::Path path =
            ColumnTextPath(working, tall ? kTallFrameHeight : working.size.height, forced ? nullptr : page, tall);
        const Dictionary* attributes = ColumnTextFrameAttributes();
        Ref<CTFramesetter> framesetter = CTFramesetterCreateWithAttributedString(text.get());
        // A paragraph the last edit only moved keeps its lines where they still fit.
        textFrame =
            framesetter->createFrameReusing(CFRangeMake(0, 0), path, attributes, info->textFrameToReuse(text.get()));
        visible = textFrame ? uint32_t(CTFrameGetVisibleStringRange(textFrame.get()).length) : 0;
        overflowed = visible < text->length();
        // Where the text is cut short of what fitted: the glyphs it keeps on this page.
        std::optional<uint32_t> cutAt;
        // Lines held back for widows and orphans are decided before the page objects of the
        // hidden text leave the page: the whole text, laid out to count its lines, still calls
        // on their entries.
        if (overflowed && !forced && !tall && !linesKept && visible > 0 && !inTableCell && widowsWatched) {
            const uint32_t keep = linesKeptForWidowsAndOrphans(textFrame.get(), framesetter.get(), working, page,
                                                               range->GetStart()->IsAtStartOfParagraph(),
                                                               !column->GetColumnFrames().empty());
            const std::vector<Ref<CTLine>>& lines = CTFrameGetLines(textFrame.get());
            if (keep < lines.size()) cutAt = keep == 0 ? 0 : uint32_t(CTLineGetStringRange(lines[keep].get()).location);
        }
        // Inside a cell, a paragraph's last line stands on the page only with the paragraph's space
        // after below it, as LibreOffice lays these files out: else the row is cut before that
        // line (or before the whole paragraph, where it is one line after others of the cell).
        if (!overflowed && !forced && !tall && inTableCell && visible > 0 && startParagraph &&
            (range->GetEnd()->IsAtStartOfParagraph() ||
             range->GetEnd()->GetGlyphOffset() >= startParagraph->GetGlyphAfterOffset())) {
            const float after = paragraphBottomMarginPoints(startParagraph);
            Ref<ParagraphFrame> measured = ParagraphFrame::initWithCTFrame(textFrame, range->GetStart());
            const std::vector<Ref<CTLine>>& lines = CTFrameGetLines(textFrame.get());
            if (after > 0 && !lines.empty() && GetTextHeightOfFrame(measured.get()) + after > working.size.height) {
                const uint32_t kept =
                    lines.size() > 1 ? uint32_t(CTLineGetStringRange(lines.back().get()).location) : 0;
                if (kept > 0 || !column->GetColumnFrames().empty()) cutAt = kept;
            }
        }
        if (cutAt) {
            bool ignoredTall = false;
            RemovePageObjectsThatDidntFit(*cutAt, range, page, &retry, &ignoredTall);
            if (pageBreak) *pageBreak = false;
            if (columnBreak) *columnBreak = false;
            if (*cutAt == 0) {
                visible = 0;
                break;
            }
            const int64_t end = int64_t(range->GetStart()->GetGlyphOffset()) + *cutAt;
            if (int64_t(range->GetEnd()->GetGlyphOffset()) > end) moveRangeEndTo(range, end);
            linesKept = true;
            retry = true;
            continue;
        }
        if (overflowed) {
            RemovePageObjectsThatDidntFit(visible, range, page, &retry, &tall);
            if (visible == 0 && page && page->IsEmpty()) {
                forced = true;
                if (!tall) range->GetEnd()->Move(2);
            }
            // A break after text that did not fit has not been reached.
            if (pageBreak) *pageBreak = false;
            if (columnBreak) *columnBreak = false;
        }
    }
    overflowed = overflowed || linesKept;

    bool result = false;
    if (visible > 0) {
        Ref<ParagraphFrame> frame = ParagraphFrame::initWithCTFrame(textFrame, range->GetStart());
        ParagraphFrame* made = frame.get();
        handOverParagraphHint(range->GetStart(), made->startPosition());
        frame->SetIsLastColumnFrameInSection(lastInSection);
        frame->SetLinesHeldBack(linesKept);
        column->AddParagraphFrame(frame);
        // A frame that holds the section's last paragraph whole also covers the section's closing
        // glyph, which is not part of the attributed text.
        made->SetLength(closingGlyphOnly ? rangeLength : visible + (!overflowed && lastInSection ? 1 : 0));
        made->SetDrawRect(Rect{{working.origin.x, working.origin.y}, working.size});
        float height = std::min(GetTextHeightOfFrame(made), working.size.height);
        if (const BorderInfo* borders = paragraphBorders(bordered ? bordered : startParagraph)) {
            const bool topLine = bordered && borders->GetTopBorder() && !sameBorderBox(bordered, previousParagraph(bordered));
            made->SetBorderBox({above, above + height, topLine, false});
        }
        float gap = 0;
        HandleParagraphSpaceBeforeAndAfter(made, info, &height, &gap);
        // The frame's rectangle takes in the room its top border line took above the text: a
        // column measured by its frames (a footer placed by its height) holds it all the same.
        made->SetRect(Rect{{working.origin.x, working.origin.y - above}, {working.size.width, height + above}});
        working.origin.y += height + gap;
        // Lines held back for the next page leave no room here for anything after them.
        working.size.height = forced || linesKept ? 0 : working.size.height - (height + gap);
        range->GetStart()->setContent(made->endPosition());
        result = !forced;
    } else {
        // Nothing placed: the room goes back with the paragraph.
        working.origin.y -= above;
        working.size.height += above;
    }
    if (column->end()) column->end()->setContent(range->GetStart());
    else column->setEnd(range->GetStart()->copy());
    if (continuation) continuation->setPosition(range->GetStart()->copy().get());
    return result;
}

}  // namespace tsr
