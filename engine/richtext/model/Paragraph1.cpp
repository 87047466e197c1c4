/*
 * Implements a paragraph as a list of child leaves plus an optional end mark that counts as one
 * glyph without being a child. Lookups go by glyph offset and can lead through a field's result
 * into the paragraphs nested there. Formatting comes from an own style made on demand, or else
 * from the inherited one, and list numbers are worked out by walking back over earlier paragraphs.
 * Undo takes a snapshot with CopyParagraphStyles and puts it back with SetParagraphStyles, which
 * also updates the kept file. Changes of the end mark are reported through ContentLengthChanged so
 * that offsets further on stay right.
 */
#include "engine/richtext/model/Paragraph1.h"

#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/OwnStyleHelpers.h"
#include "engine/richtext/model/ParagraphFormatValues.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"

namespace tsr {

Paragraph1::Paragraph1(bool hasEndMarker) : m_bHasEndMarker(hasEndMarker) {}

Paragraph1::~Paragraph1() = default;

uint32_t Paragraph1::DoGetGlyphLength() { return sumOfChildGlyphLengths() + (m_bHasEndMarker ? 1 : 0); }

uint32_t Paragraph1::GetDOCLength() {
    // The sum is made on the first call and answered from m_cpDOCLength for as long as the flag
    // stays set, so a change of content shows here only once the flag is cleared.
    if (!m_bDOCLengthLoaded) {
        m_cpDOCLength = sumOfChildDOCLengths() + (m_bHasEndMarker ? 1 : 0);
        m_bDOCLengthLoaded = true;
    }
    return m_cpDOCLength;
}

char16_t Paragraph1::GetCharacterAtOffset(uint32_t t) {
    if (m_bHasEndMarker) {
        // The mark is the last glyph: with an after offset of 16 it stands at 15, and a t of 15 or
        // more answers 0x0D. The test for 0 keeps the unsigned subtraction from wrapping.
        const uint32_t after = GetGlyphAfterOffset();
        if (after > 0 && t >= after - 1) return 0x0D;
    }
    return BaseChildObject1::GetCharacterAtOffset(t);
}

ParagraphObject* Paragraph1::DoGetParagraphObjectAtOffsetEx(uint32_t t, bool descend, BaseChildObject1* after,
                                                            bool skipZeroLength) {
    // With after given, children up to and including it are passed over, so a caller can go on
    // from the child it got last.
    bool searching = after == nullptr;
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        if (!searching) {
            searching = child == after;
            continue;
        }
        if (!child) continue;
        const uint32_t start = child->GetGlyphOffset();
        // Children stand in offset order, so once one starts past t no later one can hold it.
        if (start > t) return nullptr;
        const bool inside = t < start + child->GetGlyphLength();
        // A run at 5 with 3 glyphs covers 5 to 7. A child of no length covers nothing and is taken
        // only when it starts exactly at t and skipZeroLength is false.
        if (!inside && !(start == t && !skipZeroLength)) continue;
        auto* field = cast<Tsr_Field>(child);
        // With descend the answer is the leaf inside the field's result. A field without a result,
        // or a call without descend, answers the field itself.
        if (field && descend && field->m_pFieldContent) {
            Paragraph1* paragraph = field->m_pFieldContent->GetParagraphAtOffset(t);
            return paragraph ? paragraph->DoGetParagraphObjectAtOffsetEx(t, descend, after, skipZeroLength) : nullptr;
        }
        return cast<ParagraphObject>(child);
    }
    return nullptr;
}

DOCXParagraph* Paragraph1::GetDOCXParagraphAtOffset(uint32_t glyphOffset, uint32_t* offsetInside) {
    // Starts at the innermost paragraph found at the offset and climbs to the first one linked to
    // a DOCXParagraph, so a nested paragraph wins over this one.
    for (BaseChildObject1* node = GetParagraphAtOffsetEx(glyphOffset, true, true); node && node != this;
         node = node->GetParent()) {
        auto* inner = cast<Paragraph1>(node);
        auto* linked = inner ? cast<DOCXParagraph>(inner->GetDOCXDocumentObject()) : nullptr;
        if (!linked) continue;
        if (offsetInside) *offsetInside = glyphOffset - inner->GetGlyphOffset();
        return linked;
    }
    // No nested paragraph had a link: the offset is counted from this paragraph, and is set even
    // when the link answered below is null.
    if (offsetInside) *offsetInside = glyphOffset - GetGlyphOffset();
    return cast<DOCXParagraph>(GetDOCXDocumentObject());
}

Paragraph1* Paragraph1::GetNearestDOCXLinkedParagraph() {
    Paragraph1* holder = this;
    // Each step climbs exactly paragraph, field result, field, outer paragraph. A parent of
    // another kind ends the climb with null, as for an unlinked paragraph directly in a table
    // cell.
    while (holder && !holder->GetDOCXDocumentObject()) {
        auto* result = cast<FieldContent>(holder->GetParent());
        auto* field = result ? cast<Tsr_Field>(result->GetParent()) : nullptr;
        holder = field ? cast<Paragraph1>(field->GetParent()) : nullptr;
    }
    return holder;
}

DOCXDocumentObject* Paragraph1::GetDOCXObjectHoldingChild(BaseChildObject1* child, uint32_t* offsetInside) {
    const uint32_t at = child->GetGlyphOffset();
    Paragraph1* holder = GetNearestDOCXLinkedParagraph();
    // When an outer paragraph holds the link, it is asked again by offset, because a linked
    // paragraph nested deeper may be the nearer one. Without a holder offsetInside is left as it
    // was.
    if (holder != this) return holder ? holder->GetDOCXParagraphAtOffset(at, offsetInside) : nullptr;
    *offsetInside = at - GetGlyphOffset();
    return GetDOCXDocumentObject();
}

Paragraph1* Paragraph1::GetDOCXResultParagraphOfFieldEndingAt(uint32_t glyphOffset) {
    for (uint32_t i = 0; i < GetObjectCount(); ++i) {
        auto* field = cast<Tsr_Field>(GetObjectEx(i));
        FieldContent* result = field ? field->GetFieldContent() : nullptr;
        const uint32_t count = result ? result->BaseChildObject1::GetObjectCount() : 0;
        // A field at 10 with 6 glyphs ends at 16, so only 16 finds it. Fields with an empty result
        // are passed over.
        if (count == 0 || field->GetGlyphOffset() + field->GetGlyphLength() != glyphOffset) continue;
        auto* last = cast<Paragraph1>(result->BaseChildObject1::GetObject(count - 1));
        // The first field that ends there decides: if its last result paragraph lacks the mark or
        // the link, the answer is null and no later field is tried.
        return last && last->GetHasEndMarker() && last->GetDOCXDocumentObject() ? last : nullptr;
    }
    return nullptr;
}

DOCXParagraph* Paragraph1::GetDOCXParagraphOfFieldEndingAt(uint32_t glyphOffset) {
    Paragraph1* last = GetDOCXResultParagraphOfFieldEndingAt(glyphOffset);
    return last ? cast<DOCXParagraph>(last->GetDOCXDocumentObject()) : nullptr;
}

DOCXParagraphObject* Paragraph1::GetDOCXObjectKeptBeforeCut(uint32_t glyphOffset, ParagraphObject* after,
                                                            bool keepAllAtEnd) {
    // The end of the content is the place before the mark: a marked paragraph at 10 with 6 glyphs
    // has it at 15, an unmarked one at 16.
    const bool atEnd = glyphOffset == GetGlyphOffset() + GetGlyphLength() - (GetHasEndMarker() ? 1 : 0);
    // At the end the last child takes the place of after, either because the caller wants all kept
    // or because it named none.
    if (atEnd && (keepAllAtEnd || !after)) after = cast<ParagraphObject>(GetLastObject());
    // Offsets alone can't tell on which side of a cut a leaf of no length falls, so it counts as
    // kept only when it is a direct child standing exactly at the cut. A leaf with glyphs gives
    // null.
    const bool kept =
        after && after->GetParent() == this && after->GetGlyphLength() == 0 && after->GetGlyphOffset() == glyphOffset;
    return kept ? after->GetDOCXParagraphObject() : nullptr;
}

void Paragraph1::SetHasEndMarker(bool flag) {
    // Setting the same value again must not report a second change of length.
    if (flag == m_bHasEndMarker) return;
    // The mark follows the children: in a paragraph at 10 whose children take 5 glyphs, the change
    // of one glyph is reported at 15.
    const uint32_t mark = GetGlyphOffset() + sumOfChildGlyphLengths();
    m_bHasEndMarker = flag;
    // Taking the mark away is a deletion: what follows now starts at the mark's offset.
    ContentLengthChanged(mark, flag ? 1 : -1, !flag, false);
}

// --- formatting

ParagraphStyle1* Paragraph1::GetParagraphStyle() {
    if (m_style) return m_style.get();
    return BaseChildObject1::GetParagraphStyle();
}

// The parent comes from the base class, which knows nothing of m_style, so the own style resolves
// unset properties as the paragraph did before it had one.
void Paragraph1::SetupStyle() { setupOwnStyleOfNode(m_style, this, BaseChildObject1::GetParagraphStyle()); }

ParagraphStyle1* Paragraph1::GetOrCreateParagraphStyle() {
    SetupStyle();
    return m_style.get();
}

void Paragraph1::ModifyStyle(ParagraphStyle1* style, bool all) {
    // The own style is made even when there is no style to take from; callers may count on m_style
    // afterwards.
    SetupStyle();
    if (!style) return;
    ParagraphStyle1* own = m_style.get();
    const uint16_t mask = style->GetMask_();
    // A property is taken when all are, or when the style sets it and its getter finds it.
    auto take = [all, mask](uint16_t bit, auto stored, auto get, auto set) {
        // With all the stored value goes in as it is, set or not. Otherwise a property that the
        // style leaves unset, or whose getter fails, keeps its value in the own style.
        if (all) {
            set(stored);
            return;
        }
        auto value = stored;
        if ((mask & bit) && get(&value)) set(value);
    };

    take(
        ParagraphStyle1::kAlignmentBit, style->GetAlignment_(), [style](int32_t* v) { return style->GetAlignment(v); },
        [own](int32_t v) { own->SetAlignment_(v); });

    // Each side is taken by its own mask bit. A style without margin info leaves the margins
    // alone, even with all.
    if (const MarginInfo* margins = style->GetMarginInfo()) {
        MarginInfo* target = own->GetOrCreateMarginInfo();
        const uint16_t marginMask = margins->GetMask_();
        if (all || (marginMask & MarginInfo::kLeftMarginBit)) target->SetLeftMargin_(margins->GetLeftMargin());
        if (all || (marginMask & MarginInfo::kRightMarginBit)) target->SetRightMargin_(margins->GetRightMargin());
        if (all || (marginMask & MarginInfo::kTopMarginBit)) target->SetTopMargin_(margins->GetTopMargin());
        if (all || (marginMask & MarginInfo::kBottomMarginBit)) target->SetBottomMargin_(margins->GetBottomMargin());
    }

    take(
        ParagraphStyle1::kFirstLineOffsetBit, style->GetFirstLineOffset_(),
        [style](double* v) { return style->GetFirstLineOffset(v); }, [own](double v) { own->SetFirstLineOffset_(v); });

    if (all || (mask & ParagraphStyle1::kLineSpacingBit)) {
        LineSpacing* target = own->GetOrCreateLineSpacing();
        const LineSpacing* spacing = (mask & ParagraphStyle1::kLineSpacingBit) ? style->GetLineSpacing_() : nullptr;
        // Reached with all when the style sets no spacing, or when its bit is set but no spacing
        // object is there: the own style then gets 1.15 lines with a reduction of 0.
        if (!spacing) target->SetLineSpacingMultiplier_(1.15, 0);
        else if (spacing->IsMultiplier())
            target->SetLineSpacingMultiplier_(spacing->GetPointSize(), spacing->GetLineSpacingReduction_());
        else target->SetLineSpacingPointSize_(spacing->GetPointSize());
    }

    take(
        ParagraphStyle1::kNoSpaceWhenAdjacentSameStyleBit, style->GetNoSpaceWhenAdjacentSameStyle_(),
        [style](bool* v) { return style->GetNoSpaceWhenAdjacentSameStyle(v); },
        [own](bool v) { own->SetNoSpaceWhenAdjacentSameStyle_(v); });

    // List membership goes through the list infos of both styles, made on demand.
    ListInfo* list = style->GetListInfo();
    own->GetListInfo();
    const uint16_t listMask = list->GetMask_();
    if (all) {
        // The holders are cleared between getters, so a property for which the getter finds
        // nothing is written as false or 0 and not with the value of the one before.
        bool flag = false;
        uint32_t value = 0;
        list->GetList(&flag);
        own->SetList_(flag);
        flag = false;
        list->GetNumbered(&flag);
        own->SetNumbered_(flag);
        list->GetIndentLevel(&value);
        own->SetIndentLevel_(value);
        value = 0;
        list->GetNumber(&value);
        own->SetNumber_(value);
        value = 0;
        list->GetListKey(&value);
        own->GetListInfo()->SetListKey_(value);
        flag = false;
        list->GetNumberFromZero(&flag);
        own->GetListInfo()->SetNumberFromZero_(flag);
    } else {
        // The holders are shared here without being cleared, which works because a value is
        // written only after its own getter answered true.
        bool flag = false;
        uint32_t value = 0;
        if ((listMask & ListInfo::kListBit) && style->GetList(&flag)) own->SetList_(flag);
        if ((listMask & ListInfo::kNumberedBit) && style->GetNumbered(&flag)) own->SetNumbered_(flag);
        if ((listMask & ListInfo::kIndentLevelBit) && style->GetIndentLevel(&value)) own->SetIndentLevel_(value);
        if ((listMask & ListInfo::kNumberBit) && style->GetNumber(&value)) own->SetNumber_(value);
        if ((listMask & ListInfo::kListKeyBit) && list->GetListKey(&value)) own->GetListInfo()->SetListKey_(value);
        if ((listMask & ListInfo::kNumberFromZeroBit) && list->GetNumberFromZero(&flag))
            own->GetListInfo()->SetNumberFromZero_(flag);
    }

    // With all the colour is written even when the getter answers false, hence the start value.
    uint32_t background = 0xFFFFFF00;
    if (all || (mask & ParagraphStyle1::kBackgroundColorBit)) {
        if (style->GetBackgroundColor_(&background) || all) own->SetBackgroundColor_(background);
    }

    // Tab stops are replaced as a whole and not merged. With all, a style without tabs hands null
    // to ReplaceTabStops_.
    if (TabInfo* tabs = style->GetTabInfo(); all || tabs) own->GetOrCreateTabInfo()->ReplaceTabStops_(tabs);
}

void Paragraph1::ApplyNamedStyle(NamedStyle* namedStyle) {
    // The named style is recorded on the own style, so that one has to exist first. Children that
    // are not ParagraphObject leaves are passed over.
    SetupStyle();
    m_style->SetNamedStyle_(namedStyle);
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (auto* leaf = cast<ParagraphObject>(GetObjectEx(i))) leaf->ApplyNamedStyle(namedStyle);
    }
}

// --- factories

namespace {

template <class T, class... A>
T* addParagraphLeaf(Paragraph1* paragraph, uint32_t index, A... arguments) {
    auto leaf = make<T>(arguments...);
    paragraph->AddObject_(leaf.get(), index);
    // A plain pointer goes back while the local Ref ends here: the leaf lives on through the
    // paragraph's hold on it, and callers must not release it.
    return leaf.get();
}

}  // namespace

TextRun* Paragraph1::NewTextRun(uint32_t index) { return addParagraphLeaf<TextRun>(this, index); }

HiddenTextRun* Paragraph1::NewHiddenTextRun(uint32_t index) { return addParagraphLeaf<HiddenTextRun>(this, index); }

ColumnBreak* Paragraph1::NewColumnBreak(uint32_t index) { return addParagraphLeaf<ColumnBreak>(this, index); }

PageBreak* Paragraph1::NewPageBreak(uint32_t index) { return addParagraphLeaf<PageBreak>(this, index); }

InlineItem* Paragraph1::NewInlineItem(uint32_t index) { return addParagraphLeaf<InlineItem>(this, index); }

InlineItem* Paragraph1::NewImage(uint32_t index) {
    InlineItem* item = NewInlineItem(index);
    // The image is made with the item as its owner, so the item has to be in place first.
    auto image = make<TessaryImage>(item);
    item->SetGraphic(image.get());
    return item;
}

InlineItem* Paragraph1::NewShape(int32_t shapeType, const String* presetName, uint32_t index) {
    InlineItem* item = NewInlineItem(index);
    // Type 0 gives an item without a graphic; the caller still gets the item.
    if (shapeType != 0) {
        Ref<TessaryObjectBase> shape = TessaryObjectBase::CreateObjectFromType_(shapeType, presetName, item);
        item->SetGraphic(shape.get());
    }
    return item;
}

ObjectAnchor* Paragraph1::NewObjectAnchor() { return addParagraphLeaf<ObjectAnchor>(this, 0xFFFFFFFFu); }

Tsr_Field* Paragraph1::NewField() { return addParagraphLeaf<Tsr_Field>(this, 0xFFFFFFFFu); }

Line1* Paragraph1::NewLine(bool isLong) { return addParagraphLeaf<Line1>(this, 0xFFFFFFFFu, isLong); }

// --- lookup, text, right-to-left, output

BaseChildObject1* Paragraph1::GetBaseChildObjectAtOffsetEx(uint32_t t, BaseChildObject1* after, bool f) {
    // With f an offset at or past the mark finds nothing, as the mark belongs to no child. Without
    // f the base lookup decides alone.
    if (f && m_bHasEndMarker) {
        const uint32_t end = GetGlyphAfterOffset();
        if (end > 0 && t >= end - 1) return nullptr;
    }
    return BaseChildObject1::GetBaseChildObjectAtOffsetEx(t, after, f);
}

void Paragraph1::AppendText(MutableString* text, bool k) {
    BaseChildObject1::AppendText(text, k);
    if (!m_bHasEndMarker || !text) return;
    // With k the mark adds one character, the same as its glyph length; without k it adds two,
    // 0x0D and 0x0A, so offsets into that text no longer match glyph offsets.
    text->appendCharacter(0x0D);
    if (!k) text->appendCharacter(0x0A);
}

void Paragraph1::DoSetRTL(bool flag) {
    BaseChildObject1::DoSetRTL(flag);
    // An empty paragraph has no run to carry the direction, so turning it on makes one. Turning it
    // off does not.
    if (flag && GetObjectCount() == 0) NewTextRun(0xFFFFFFFFu);
    // Counted after the run above was made, so the new run gets the flag too.
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (auto* run = cast<TextRun>(GetObjectEx(i))) run->DoSetRTL(flag);
    }
}

void Paragraph1::DoOutput(uint32_t level, uint32_t flags) {
    // This bit leaves out the whole paragraph, children included, as the base output is not
    // reached.
    if (flags & 0x100) return;
    BaseChildObject1::DoOutput(level, flags);
}

Paragraph1* Paragraph1::GetPrevParagraph() {
    BaseChildObject1* p = GetParent();
    if (!p) return nullptr;
    // The parent is asked with internal calls allowed. The earlier setting is put back instead of
    // plain false, so a caller that had already allowed them keeps that.
    const bool previous = SetInternalCallsAllowed(true);
    Paragraph1* answer = p->GetPrevParagraph(this);
    SetInternalCallsAllowed(previous);
    return answer;
}

Paragraph1* Paragraph1::GetNextParagraph() {
    BaseChildObject1* p = GetParent();
    if (!p) return nullptr;
    // The same bracket as in GetPrevParagraph; a return between the two calls would leave the
    // setting changed.
    const bool previous = SetInternalCallsAllowed(true);
    Paragraph1* answer = p->GetNextParagraph(this);
    SetInternalCallsAllowed(previous);
    return answer;
}

// --- numbering and font size

namespace {

// The list place of a paragraph in a numbered list: false for any other paragraph.
struct NumberedListPlace {
    uint32_t number = 0;
    uint32_t level = 0;
    uint32_t key = 0;
    // Its number is a count of its own, not 0 for "go on".
    bool counted = false;
};

bool numberedListPlaceOfParagraph(Paragraph1* paragraph, NumberedListPlace* place) {
    ParagraphStyle1* style = paragraph->GetParagraphStyle();
    // A paragraph outside a numbered list leaves place untouched, so callers must test the answer
    // before reading it.
    if (!style || !style->GetNumberedList()) return false;
    *place = {};
    style->GetNumber(&place->number);
    style->GetIndentLevel(&place->level);
    ListInfo* info = style->GetListInfo();
    info->GetListKey(&place->key);
    bool fromZero = false;
    info->GetNumberFromZero(&fromZero);
    // Number 3 is a count of its own, and so is 0 with the from-zero flag. 0 without the flag
    // means that the item continues the list.
    place->counted = place->number != 0 || fromZero;
    return true;
}

// The paragraphs before from in document order, nearest first, while visit answers true. Neighbours
// in the same container are taken by index; only at a container's start or beside a table does
// the general walk find the way on, so that a long list is walked back in linear time.
template <class Visit>
void visitParagraphsBefore(Paragraph1* from, Visit visit) {
    Paragraph1* current = from;
    while (current) {
        BaseChildObject1* holder = current->GetParent();
        int32_t index = current->GetIndexInParent();
        // The first step goes to the sibling just before. At index 0, or with a negative index,
        // the loop is skipped and the general walk takes over.
        while (holder && --index >= 0) {
            auto* sibling = cast<Paragraph1>(holder->GetObjectEx(static_cast<uint32_t>(index)));
            if (!sibling) break;
            if (!visit(sibling)) return;
            // current moves along with the siblings, so the general walk below goes on from the
            // last one visited and visits none of them twice.
            current = sibling;
        }
        current = current->GetPrevParagraph();
        // A paragraph found by the general walk is visited here, and the next round starts from
        // its own container and index.
        if (current && !visit(current)) return;
    }
}

}  // namespace

bool Paragraph1::GetParagraphNumber(uint32_t* number) {
    NumberedListPlace own;
    if (!numberedListPlaceOfParagraph(this, &own)) return false;
    // Counting the paragraphs of the same list and level back to one with a number of its own (or
    // to a shallower level, or the start) gives what asking each of them for its number would,
    // without walking the same paragraphs again for every one of them. Another list's items stand
    // between as plain text does.
    uint32_t answer = own.number;
    // An item with its own count answers at once. Otherwise take three items numbered 5, 0 and 0:
    // the third counts the second and the first, takes 5 as base and gets 5 + 2 = 7.
    if (!own.counted) {
        // Without an earlier count of its own the list starts at 1.
        uint32_t counted = 0;
        // Three items all at 0 find no own count: the third has two before it and gets 1 + 2 = 3.
        uint32_t base = 1;
        visitParagraphsBefore(this, [&](Paragraph1* p) {
            NumberedListPlace theirs;
            if (!numberedListPlaceOfParagraph(p, &theirs) || theirs.key != own.key || theirs.level > own.level)
                return true;
            // An item of a shallower level starts a new sublist below it, so counting ends there.
            // Deeper items were passed over above and do not interrupt the count.
            if (theirs.level < own.level) return false;
            ++counted;
            if (!theirs.counted) return true;
            // That item is among those counted.
            base = theirs.number;
            return false;
        });
        answer = base + counted;
    }
    // number may be null when the caller only wants to know whether the paragraph is numbered.
    if (number) *number = answer;
    return true;
}

bool Paragraph1::GetNumberOfEnclosingLevel(uint32_t level, uint32_t* number) {
    NumberedListPlace own;
    if (!numberedListPlaceOfParagraph(this, &own)) return false;
    Paragraph1* found = nullptr;
    visitParagraphsBefore(this, [&](Paragraph1* p) {
        NumberedListPlace theirs;
        // Only items of the same list at the asked level or shallower decide; plain text, other
        // lists and deeper items are passed over.
        if (!numberedListPlaceOfParagraph(p, &theirs) || theirs.key != own.key || theirs.level > level) return true;
        // The nearest such item ends the walk whether it fits or not. With earlier levels 1 and
        // then 0, asking for level 1 meets the 0 first and answers false, because the level 1 item
        // belongs to an earlier branch.
        if (theirs.level == level) found = p;
        return false;
    });
    return found && found->GetParagraphNumber(number);
}

double Paragraph1::GetLargestFontSize() {
    double largest = 0.0;
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        // Only direct text runs count: text inside a field's result is not looked at. Without a
        // run that has a size the answer is 0.
        auto* run = cast<TextRun>(GetObjectEx(i));
        CharacterStyle* style = run ? run->GetCharacterStyle() : nullptr;
        double size = 0.0;
        if (style && style->GetFontSize(&size) && size > largest) largest = size;
    }
    return largest;
}

bool Paragraph1::HoldsOnlyHiddenText(uint32_t* hidden) {
    uint32_t characters = 0;
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        auto* run = cast<TextRun>(GetObjectEx(i));
        // A child that is not a text run makes the answer false, while a run without text says
        // nothing either way.
        if (!run) return false;
        if (!run->GetText() || run->GetText()->length() == 0) continue;
        bool hiddenRun = false;
        CharacterStyle* style = run->GetCharacterStyle();
        if (!style || !style->GetHidden(&hiddenRun) || !hiddenRun) return false;
        characters += uint32_t(run->GetText()->length());
    }
    // A paragraph without text also answers true, with a count of 0, so callers who need hidden
    // text to be there have to look at the count. On false hidden is not written.
    if (hidden) *hidden = characters;
    return true;
}

bool Paragraph1::HoldsOnlyAnchors() {
    bool anchored = false;
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* object = GetObjectEx(i);
        if (cast<ObjectAnchor>(object)) {
            anchored = true;
            continue;
        }
        auto* run = cast<TextRun>(object);
        // Empty runs may stand beside the anchors. Text or a child of another kind rules the
        // paragraph out.
        if (!run || (run->GetText() && run->GetText()->length() > 0)) return false;
    }
    // A paragraph without children, or with empty runs alone, holds no anchor and answers false.
    return anchored;
}

bool Paragraph1::HoldsABlankLine() {
    // Each line a break ends (0x0B, 0x0A, 0x0D) and the last: blank once it has a space or tab
    // and nothing else shown. Every paragraph read is asked, most of them text from their first
    // letter: once a line shows something only its end is looked for, a test a character.
    const auto isBreak = [](char16_t unit) { return unit < 0x0E && (unit == 0x0B || unit == 0x0A || unit == 0x0D); };
    // Both flags live across runs, since one line can be made up of several: a run of spaces
    // followed by a run with a letter is not blank.
    bool blanks = false, shown = false;
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* object = GetObjectEx(i);
        // An anchor neither shows something on the line nor makes it blank; a child of another
        // kind that is no text run counts as shown.
        if (cast<ObjectAnchor>(object)) continue;
        auto* run = cast<TextRun>(object);
        const String* text = run ? run->GetText() : nullptr;
        if (!run) {
            shown = true;
            continue;
        }
        if (!text) continue;
        const std::u16string_view units = text->view();
        for (size_t at = 0; at < units.size(); ++at) {
            if (shown) {
                while (at < units.size() && !isBreak(units[at])) ++at;
                // The run ended inside a line that shows something. shown stays set, so the next
                // run goes on looking for the break.
                if (at == units.size()) break;
            }
            const char16_t unit = units[at];
            if (isBreak(unit)) {
                // A line with nothing in it does not count: a, 0x0B, 0x0B, b answers false, while
                // a, 0x0B, space, 0x0B, b answers true at the second break.
                if (blanks && !shown) return true;
                blanks = shown = false;
            } else if (unit == u' ' || unit == u'\t') {
                blanks = true;
            } else {
                shown = true;
            }
        }
    }
    // The last line has no break to close it, so it is judged here. An empty paragraph answers
    // false.
    return blanks && !shown;
}

// --- copies and undo snapshots

void Paragraph1::Copy_(BaseChildObject1* target, const CopyParams* params) {
    DocumentObject1::Copy_(target, params);
    auto* paragraph = cast<Paragraph1>(target);
    if (!paragraph) return;
    // The target gets a style copy that it owns, so later changes to one paragraph's own style
    // don't reach the other. Without an own style the target gets none and inherits.
    paragraph->m_style = ownedCopyOfStyle(m_style.get(), paragraph);
    paragraph->m_bHasEndMarker = m_bHasEndMarker;
    paragraph->m_markStyle = m_markStyle;
    paragraph->m_blankLineStyle = m_blankLineStyle;
}

// appendStyleSnapshotOfNode casts what comes from here to Paragraph1Placeholder and adds nothing
// to the list if the cast fails, so the type has to match.
Ref<BaseChildObject1> Paragraph1::newPlaceholderImpl() { return make<Paragraph1Placeholder>(); }

void Paragraph1::CopyParagraphStyles(DocumentPosition*, DocumentPosition*, MutableArray* list) {
    // The snapshot covers the whole paragraph whatever the positions are. One is added even
    // without an own style, so that SetParagraphStyles can tell that there was none.
    appendStyleSnapshotOfNode<Paragraph1Placeholder>(this, m_style.get(), list);
}

void Paragraph1::SetParagraphStyles(DocumentPosition*, DocumentPosition*, Array* list, uint32_t* index,
                                    uint32_t* offset) {
    // When the snapshots are used up nothing is restored, and index and offset stay as they are.
    if (!list || !index || *index >= list->count()) return;
    auto* placeholder = cast<Paragraph1Placeholder>(list->objectAtIndex(*index));
    if (!placeholder) return;
    Document1* document = GetDocument();
    // Without a document or its content the model is still restored and only the kept file is left
    // out.
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (placeholder->m_pStyle) {
        // The own style becomes the snapshot's: what it set is set again and what it inherited is
        // inherited again, not stamped into the own style with the values it then resolved to.
        // The kept file gets every property as the paragraph now resolves it.
        SetupStyle();
        m_style->restoreFromSnapshot(placeholder->m_pStyle.get());
        if (content) {
            content->LowLevelSetParagraphFormat(this, this, ParagraphFormatValues::resolve(m_style.get()),
                                                ParagraphFormatValues::kAllProperties);
        }
        SetDirty(true, false);
    } else if (!placeholder->m_pStyle && m_style) {
        // The paragraph had no formatting of its own: it goes back to what it inherits, and the
        // kept file gets those values where they differ from what it showed.
        const ParagraphFormatValues before = ParagraphFormatValues::resolve(GetParagraphStyle());
        // The shown values had to be resolved before this, because from here on GetParagraphStyle
        // answers the inherited style.
        m_style.reset();
        const ParagraphFormatValues after = ParagraphFormatValues::resolve(GetParagraphStyle());
        if (content) content->LowLevelSetParagraphFormat(this, this, after, after.differences(before));
        SetDirty(true, false);
    }

    // Runs even when no style changed, to keep snapshots and paragraphs in step. If a paragraph of
    // 10 was cut into 6 and 4, the first brings offset to 6 and keeps the snapshot, and the second
    // reaches 10, clears offset and moves index on.
    advanceStyleSnapshotCounters(GetGlyphLength(), placeholder->m_uiLength, index, offset);
}

void Paragraph1::LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) {
    // The last object of a table cell makes no paragraph in the kept file here; only the base part
    // at the end runs for it.
    const bool cellEnd = cast<TableCell1>(GetParent()) && IsLastObjectInParent();
    Document1* document = GetDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (!cellEnd && content && position) {
        // A copy is moved, because the caller's position is still needed for the original offset
        // below and for the base call.
        Ref<DocumentPosition> moved = position->copy();
        Ref<Object> made;
        if (m_bHasEndMarker) {
            made = content->LowLevelCreateParagraph(this, position);
            // Steps past the new paragraph, mark included. Without a mark no paragraph is made:
            // the one already at the position is used, and the place stays where it was.
            moved->m_lOffset += static_cast<int32_t>(GetGlyphLength());
        } else {
            made = content->LowLevelFindParagraph(position);
        }
        content->LowLevelCreateParagraphFixup(this, std::move(made), moved.get(), position->GetGlyphOffset(), false);
    }
    // Runs in every case, and after the paragraph step, so that the file's paragraph is in place
    // before the base part. The cookie is given up here.
    DocumentObject1::LowLevelInsertObjectContent(position, std::move(cookie));
}

// --- the snapshot

Paragraph1Placeholder::Paragraph1Placeholder() { m_bPlaceholder = true; }

Paragraph1Placeholder::~Paragraph1Placeholder() = default;

void Paragraph1Placeholder::Copy_(BaseChildObject1* target, const CopyParams* params) {
    DocumentObject1::Copy_(target, params);
    // Adds the style copy and the length, without which a copied snapshot could not be matched to
    // its paragraphs on undo.
    copyStyleSnapshotFields(this, target);
}

void Paragraph1Placeholder::AppendText(MutableString* text, bool k) {
    BaseChildObject1::AppendText(text, k);
    if (!text) return;
    // Unlike the paragraph, the snapshot writes the mark without asking whether there was one.
    text->appendCharacter(0x0D);
    if (!k) text->appendCharacter(0x0A);
}

}  // namespace tsr
