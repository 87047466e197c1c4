/*
 * Answers what formatting a paragraph ends up with and changes its list membership. A getter takes
 * the paragraph's own attribute first, for the indents then the list level's definition, and last
 * the formatting its style chain gives. Setters write straight into the paragraph's properties.
 * GetListInfo works out list, level and number and keeps them in the paragraph; the level indents,
 * the joining of neighbouring lists and SetNoList, SetBulleted and SetNumbered read that kept
 * state, so it has to be filled before they are used. Every change of membership ends in
 * AddParagraphListXML or RemoveParagraphListXML, which turn the kept state into elements.
 */
#include <cstdio>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXNumbering.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXStructuredDocumentTag.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/foundation/NumericConversion.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

// Clamps to the short's range instead of wrapping: a text of "40000" gives 32767, where a plain
// cast would give a negative margin.
int16_t paragraphTwipsOf(const String* text) { return SaturatingCast<int16_t>(OpenXMLHelper::NumberFromString(text)); }

// The first direct child prefix:localName of the element, or none.
XMLTag* paragraphListChild(const XMLTag* element, std::u16string_view prefix, std::u16string_view localName) {
    // The element is tested in the loop condition, so a missing parent simply yields none and
    // lookups can be nested, as listLevelIndent does with "pPr" and "ind".
    for (uint32_t i = 0; element && i < element->GetSubTagCount(); ++i)
        if (DOCXHelper::elementNameIs(element->GetSubTag(i), prefix, localName)) return element->GetSubTag(i);
    return nullptr;
}

// A missing element reads like a missing attribute, so the result of paragraphListChild can be
// passed in without a test.
Ref<String> paragraphListAttribute(const XMLTag* element, const String* prefix, const char16_t* localName) {
    return element ? element->GetUnquotedAttributeValueEx(prefix, String::literal(localName).get()) : nullptr;
}

// A missing id and an empty one compare equal.
bool paragraphSameNumId(const String* a, const String* b) {
    return (a ? a->view() : std::u16string_view()) == (b ? b->view() : std::u16string_view());
}

// Eight lowercase digits padded with zeros, 10 becoming "0000000a"; the ninth char of the buffer
// holds the terminator.
Ref<String> listNumberingHex(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return String::fromUTF8(text);
}

}  // namespace

// None while the paragraph has no main document, so callers test the result before asking for
// styles or numbering.
DOCXDocument* DOCXParagraph::packageDocument() const {
    DOCXMainDocument* main = GetMainDocument();
    return main ? main->m_pDOCXDocument.get() : nullptr;
}

// The document handed in wins over the paragraph's own package. The part is only read here and may
// be none; CreateList goes through GetNumbering() instead.
DOCXNumbering* DOCXParagraph::numberingPart(DOCXDocument* document) const {
    if (!document) document = packageDocument();
    return document ? document->m_pNumbering.get() : nullptr;
}

// --- style -----------------------------------------------------------------------------------

String* DOCXParagraph::GetStyle() { return GetParagraphProperties()->GetStyle(); }

// Returns the paragraph's style, or inside a table cell the table's style when the paragraph has
// none. The region bits are OR-ed into what the caller passes, so the variable has to be
// initialised first.
DOCXStyle* DOCXParagraph::GetStyle(uint32_t* conditionalBits) {
    DOCXParagraphProperties* properties = GetParagraphProperties();
    if (!m_bStyleSetup) {
        // Set before the lookup, so an id that finds no style, or a document without styles, is
        // not searched again at every getter.
        m_bStyleSetup = true;
        DOCXDocument* document = packageDocument();
        if (DOCXStyles* styles = document ? document->GetStyles() : nullptr) {
            const String* styleId = properties->GetStyle();
            // A list item naming no style is in the default paragraph style as any other
            // paragraph: the default table style's faces and spacing are a table's, and set its
            // text apart from the paragraphs around it where LibreOffice sets it alike.
            if (styleId && styleId->length() > 0) m_pStyle = cast<DOCXStyle>(styles->FindStyle(styleId));
            else m_pStyle = styles->m_pDefaultParagraphStyle;
        }
    }
    DOCXStyle* style = m_pStyle.get();
    auto* cell = cast<DOCXTableCell>(GetDocumentObjectContainer());
    DOCXTableRow* row = cell ? cell->GetTableRow() : nullptr;
    // The table's style only stands in for the answer and is not kept in m_pStyle, so the
    // paragraph's own lookup result stays distinguishable from it.
    if (!style && row && row->GetTable()) style = row->GetTable()->GetStyle(nullptr);
    if (conditionalBits) {
        // Marks of the paragraph, its cell and its row are united. Only a paragraph directly in a
        // cell can take the bits found from the cell's place, and only when all three marks are
        // zero.
        uint32_t marked = DOCXHelper::DoGetCnfValue(properties->GetCnfStyle_().get());
        if (cell) {
            marked |= DOCXHelper::DoGetCnfValue(cell->GetTableCellProperties()->GetCnfStyle().get());
            if (row && row->m_pRowProperties)
                marked |= DOCXHelper::DoGetCnfValue(row->m_pRowProperties->GetCnfStyle().get());
            // A file that marks no regions has them found from the cell's place.
            if (marked == 0) marked = cell->GetPlacedRegionBits();
        }
        *conditionalBits |= marked;
    }
    return style;
}

// --- formatting getters ------------------------------------------------------------------------

const DOCXStyleParagraphFormatting* DOCXParagraph::chainedFormatting(const DOCXStyleParagraphFormatting* chained,
                                                                     DOCXStyleParagraphFormatting* scratch) const {
    // Formatting the caller has already resolved is used as it is, which spares resolving the
    // style again for each property; the scratch then stays untouched.
    if (chained) return chained;
    // GetStyle is not const because it fills in the kept style on first use.
    DOCXStyle* style = const_cast<DOCXParagraph*>(this)->GetStyle(nullptr);
    if (!style) return nullptr;
    *scratch = style->GetParagraphFormatting();
    // Points into the caller's scratch, so the result must not outlive that variable.
    return scratch;
}

// The member pointer picks which length of the style's formatting is read. The default counts only
// when there is no formatting at all: with a default of 100 and a style whose length is 0 the
// answer is 0, and an own "720" gives 720 whatever the style says.
int16_t DOCXParagraph::ownElseChainedTwips(const String* own, int16_t DOCXStyleParagraphFormatting::*length,
                                           int16_t defaultMargin, const DOCXStyleParagraphFormatting* chained) const {
    if (own) return paragraphTwipsOf(own);
    DOCXStyleParagraphFormatting scratch;
    const DOCXStyleParagraphFormatting* style = chainedFormatting(chained, &scratch);
    return style ? style->*length : defaultMargin;
}

// Null when neither the paragraph nor a style gives an alignment, leaving the default to the
// caller.
Ref<String> DOCXParagraph::GetAlign(const DOCXStyleParagraphFormatting* chained) {
    if (String* own = GetParagraphProperties()->GetAlign()) return own;
    DOCXStyleParagraphFormatting scratch;
    const DOCXStyleParagraphFormatting* style = chainedFormatting(chained, &scratch);
    return style ? style->align : nullptr;
}

// The offset of the first line from the left edge, signed: a hanging of "360" gives -360, a first
// line of "360" gives 360. Hanging wins where both are present.
int16_t DOCXParagraph::GetFirstLeftMargin(const DOCXStyleParagraphFormatting* chained) {
    DOCXParagraphProperties* properties = GetParagraphProperties();
    // Negated in 32 bits: the most negative short has no positive counterpart.
    if (String* hanging = properties->GetIndentHang())
        return SaturatingCast<int16_t>(-int32_t(paragraphTwipsOf(hanging)));
    if (String* firstLine = properties->GetIndentFirstLine()) return paragraphTwipsOf(firstLine);
    DOCXStyleParagraphFormatting scratch;
    const DOCXStyleParagraphFormatting* style = chainedFormatting(chained, &scratch);
    return style ? style->firstLeftMargin : 0;
}

int16_t DOCXParagraph::GetLeftMargin(uint32_t level, int16_t defaultMargin) const {
    return GetLeftMargin(level, defaultMargin, nullptr);
}

// Follows the kept list to its abstract definition, then to the level's "pPr" and "ind". The kept
// list comes from GetListInfo or from the list setters; until one of them has run, no level indent
// is found.
XMLTag* DOCXParagraph::listLevelIndent(uint32_t level) const {
    DOCXListNum* num = m_pDOCXListNum.get();
    DOCXNumbering* numbering = num ? numberingPart(nullptr) : nullptr;
    DOCXListAbstractNum* abstractNum =
        numbering ? numbering->FindListAbstractNum(num->m_psAbstractNumId.get()) : nullptr;
    XMLTag* definition = abstractNum ? abstractNum->m_pAbstractNum.get() : nullptr;
    if (!definition) return nullptr;
    const Ref<String> prefix = const_cast<DOCXParagraph*>(this)->GetNamespace();
    for (uint32_t i = 0; i < definition->GetSubTagCount(); ++i) {
        XMLTag* lvl = definition->GetSubTag(i);
        if (!DOCXHelper::elementNameIs(lvl, prefix->view(), u"lvl")) continue;
        // Levels are matched by their "ilvl" value here, whereas GetListNumber_ counts their
        // places.
        if (OpenXMLHelper::NumberFromString(paragraphListAttribute(lvl, prefix.get(), u"ilvl").get()) !=
            static_cast<int64_t>(level))
            continue;
        // The first level with that number decides, even when it carries no indent and the answer
        // is none.
        return paragraphListChild(paragraphListChild(lvl, prefix->view(), u"pPr"), prefix->view(), u"ind");
    }
    return nullptr;
}

// Either first-line attribute of the paragraph itself shuts out the level's definition. Otherwise
// the level's hanging is tried before its first line, with the same signs as in the overload
// without a level.
int16_t DOCXParagraph::GetFirstLeftMargin(uint32_t level, const DOCXStyleParagraphFormatting* chained) {
    DOCXParagraphProperties* properties = GetParagraphProperties();
    if (!properties->GetIndentHang() && !properties->GetIndentFirstLine()) {
        if (XMLTag* indent = listLevelIndent(level)) {
            const Ref<String> prefix = GetNamespace();
            if (Ref<String> hanging = paragraphListAttribute(indent, prefix.get(), u"hanging"))
                return SaturatingCast<int16_t>(-int32_t(paragraphTwipsOf(hanging.get())));
            if (Ref<String> firstLine = paragraphListAttribute(indent, prefix.get(), u"firstLine"))
                return paragraphTwipsOf(firstLine.get());
        }
    }
    // Also reached when the level's "ind" names only its left edge, so the style's first line can
    // still apply to a list item.
    return GetFirstLeftMargin(chained);
}

// With a level's left of 720 and a style's of 0, a paragraph without any indent stands at 720, one
// with only an own first line at 0, and one with an own left of "360" at 360.
int16_t DOCXParagraph::GetLeftMargin(uint32_t level, int16_t defaultMargin,
                                     const DOCXStyleParagraphFormatting* chained) const {
    auto* self = const_cast<DOCXParagraph*>(this);
    DOCXParagraphProperties* properties = self->GetParagraphProperties();
    if (String* own = properties->GetLeftIndent()) return paragraphTwipsOf(own);
    // A list item without its own indent stands where its level's definition puts it. One whose
    // own indent names its first line (and no hanging) but not its left edge stands at its
    // style's edge instead, as LibreOffice lays such items out; a hanging one keeps its level's.
    const bool ownFirstLineAlone = properties->GetIndentFirstLine() && !properties->GetIndentHang();
    if (XMLTag* indent = ownFirstLineAlone ? nullptr : listLevelIndent(level)) {
        const Ref<String> prefix = self->GetNamespace();
        if (Ref<String> left = paragraphListAttribute(indent, prefix.get(), u"left")) return paragraphTwipsOf(left);
    }
    // The own indent was dealt with above, so none is passed and only the style and the default
    // remain.
    return ownElseChainedTwips(nullptr, &DOCXStyleParagraphFormatting::leftMargin, defaultMargin, chained);
}

int16_t DOCXParagraph::GetRightMargin(int16_t defaultMargin) const { return GetRightMargin(defaultMargin, nullptr); }

// The const_cast is there because GetParagraphProperties is not const; the other margin getters do
// the same.
int16_t DOCXParagraph::GetRightMargin(int16_t defaultMargin, const DOCXStyleParagraphFormatting* chained) const {
    return ownElseChainedTwips(const_cast<DOCXParagraph*>(this)->GetParagraphProperties()->GetRightIndent(),
                               &DOCXStyleParagraphFormatting::rightMargin, defaultMargin, chained);
}

int16_t DOCXParagraph::GetTopMargin(int16_t defaultMargin) const { return GetTopMargin(defaultMargin, nullptr); }

int16_t DOCXParagraph::GetTopMargin(int16_t defaultMargin, const DOCXStyleParagraphFormatting* chained) const {
    return ownElseChainedTwips(const_cast<DOCXParagraph*>(this)->GetParagraphProperties()->GetSpacingBefore(),
                               &DOCXStyleParagraphFormatting::topMargin, defaultMargin, chained);
}

int16_t DOCXParagraph::GetBottomMargin(int16_t defaultMargin) const { return GetBottomMargin(defaultMargin, nullptr); }

int16_t DOCXParagraph::GetBottomMargin(int16_t defaultMargin, const DOCXStyleParagraphFormatting* chained) const {
    return ownElseChainedTwips(const_cast<DOCXParagraph*>(this)->GetParagraphProperties()->GetSpacingAfter(),
                               &DOCXStyleParagraphFormatting::bottomMargin, defaultMargin, chained);
}

// An own "-240" comes out as 0. Zero is also the answer when neither the paragraph nor a style
// gives a line, so it cannot be told apart from a written 0.
uint32_t DOCXParagraph::GetSpacingLine(const DOCXStyleParagraphFormatting* chained) {
    // A negative line would read as a huge unsigned spacing.
    if (String* own = GetParagraphProperties()->GetSpacingLine())
        return SaturatingCast<uint32_t>(OpenXMLHelper::NumberFromString(own));
    DOCXStyleParagraphFormatting scratch;
    const DOCXStyleParagraphFormatting* style = chainedFormatting(chained, &scratch);
    return style ? style->spacingLine : 0;
}

// Resolved apart from the line itself: a paragraph naming a line but no rule has its own line
// combined with the style's rule.
int32_t DOCXParagraph::GetSpacingLineRule(const DOCXStyleParagraphFormatting* chained) {
    if (String* own = GetParagraphProperties()->GetSpacingLineRule()) return DOCXHelper::SpacingLineRuleOf(own);
    DOCXStyleParagraphFormatting scratch;
    const DOCXStyleParagraphFormatting* style = chainedFormatting(chained, &scratch);
    return style ? style->spacingLineRule : 0;
}

// Presence decides, not the value: a flag the paragraph turns off overrides a style that turns it
// on.
bool DOCXParagraph::GetNoSpaceWhenAdjacentSameStyle(const DOCXStyleParagraphFormatting* chained) {
    if (GetParagraphProperties()->HasContextualSpacing()) return GetParagraphProperties()->GetContextualSpacing();
    DOCXStyleParagraphFormatting scratch;
    const DOCXStyleParagraphFormatting* style = chainedFormatting(chained, &scratch);
    return style && style->noSpaceWhenAdjacentSameStyle;
}

// As with contextual spacing, an element that is there but off still beats the style.
bool DOCXParagraph::GetPageBreakBefore(const DOCXStyleParagraphFormatting* chained) {
    bool present = false;
    const bool own = GetParagraphProperties()->GetPageBreakBefore(&present);
    if (present) return own;
    DOCXStyleParagraphFormatting scratch;
    const DOCXStyleParagraphFormatting* style = chainedFormatting(chained, &scratch);
    return style && style->pageBreakBefore;
}

// The sides are not merged one by one: a paragraph whose own borders name only the top gets no
// left border from its style. Where neither the paragraph nor the style has borders nothing is
// written, so callers initialise the flags. All four flags must be given; colour and room are
// optional.
void DOCXParagraph::GetBorders(bool* left, bool* right, bool* top, bool* bottom,
                               const DOCXStyleParagraphFormatting* chained, uint32_t* color,
                               DOCXBorderRoom* room) {
    if (GetParagraphProperties()->GetBorders(left, right, top, bottom, color, room)) return;
    DOCXStyleParagraphFormatting scratch;
    const DOCXStyleParagraphFormatting* style = chainedFormatting(chained, &scratch);
    if (!style || !style->bordersFound) return;
    *left = style->borderLeft;
    *right = style->borderRight;
    *top = style->borderTop;
    *bottom = style->borderBottom;
    if (color) *color = style->borderColor;
    if (room) *room = style->borderRoom;
}

// --- formatting setters ------------------------------------------------------------------------

void DOCXParagraph::SetAlign(const String* align) { GetParagraphProperties()->SetAlign(align); }

// Keeps just one of the two attributes: 360 writes "firstLine" 360, -360 writes "hanging" 360.
// Zero writes a "hanging" of 0 rather than removing both, so it overrides what the level or the
// style would give.
void DOCXParagraph::SetFirstLeftMargin(int16_t twips) {
    DOCXParagraphProperties* properties = GetParagraphProperties();
    // "hanging" takes no negative value: a first line standing out to the right is "firstLine".
    if (twips > 0) {
        // The new attribute is set before the other is removed. In the reverse order an "ind"
        // holding only the old attribute would be dropped and made anew.
        properties->SetIndentFirstLine(DOCXHelper::decimalText(twips).get());
        properties->SetIndentHang(nullptr);
        return;
    }
    // Widened before the negation, so -32768 becomes 32768 instead of overflowing a short.
    properties->SetIndentHang(DOCXHelper::decimalText(-int32_t(twips)).get());
    properties->SetIndentFirstLine(nullptr);
}

// Zero is written as "0", not removed, and so still overrides the level and the style; the other
// margin setters work alike.
void DOCXParagraph::SetLeftMargin(int16_t twips) {
    GetParagraphProperties()->SetLeftIndent(DOCXHelper::decimalText(twips).get());
}

void DOCXParagraph::SetRightMargin(int16_t twips) {
    GetParagraphProperties()->SetRightIndent(DOCXHelper::decimalText(twips).get());
}

void DOCXParagraph::SetTopMargin(int16_t twips) {
    GetParagraphProperties()->SetSpacingBefore(DOCXHelper::decimalText(twips).get());
}

void DOCXParagraph::SetBottomMargin(int16_t twips) {
    GetParagraphProperties()->SetSpacingAfter(DOCXHelper::decimalText(twips).get());
}

void DOCXParagraph::SetSpacingLine(uint32_t line, int32_t rule) {
    const char16_t* ruleText = rule == 2 ? u"exact" : rule == 3 ? u"atLeast" : u"auto";
    GetParagraphProperties()->SetSpacingLine(DOCXHelper::decimalText(line).get(), String::literal(ruleText).get());
}

void DOCXParagraph::SetNoSpaceWhenAdjacentSameStyle(bool noSpace) {
    GetParagraphProperties()->SetContextualSpacing(noSpace);
}

// --- list membership ---------------------------------------------------------------------------

bool DOCXParagraph::IsInList(DOCXNumberProperties* numberProperties, DOCXDocument* document) {
    // Having an id is not enough: the numbering part must also know a list of that id, so a
    // dangling id counts as no list.
    const String* numId = numberProperties ? numberProperties->GetNumId() : nullptr;
    if (!numId || numId->length() == 0) return false;
    DOCXNumbering* numbering = numberingPart(document);
    return numbering && numbering->FindListNum(numId);
}

// The answers go into the members first and from there to the caller, whose pointers may each be
// null. For a paragraph outside any list only the membership is renewed; level, number and bullet
// flag keep their earlier values, so look at inList before using them.
void DOCXParagraph::GetListInfo(bool* inList, bool* bulleted, uint32_t* level, uint32_t* number,
                                DOCXDocument* document) {
    // The first numbering that names a list decides, the paragraph's own before its styles': a
    // "w:numId" of 0 (or of no list) takes the paragraph out of its style's list.
    const auto namesList = [](DOCXNumberProperties* numbering) {
        const String* id = numbering ? numbering->GetNumId() : nullptr;
        return id && id->length() > 0;
    };
    DOCXNumberProperties* properties = GetParagraphProperties()->FindNumberProperties();
    if (!namesList(properties)) {
        StyleChainWalk walk;
        for (DOCXStyle* style = GetStyle(nullptr); walk.Enter(style); style = style->basedOnStyle()) {
            DOCXParagraphProperties* styleProperties = style->GetParagraphProperties();
            DOCXNumberProperties* theirs = styleProperties ? styleProperties->FindNumberProperties() : nullptr;
            if (!namesList(theirs)) continue;
            properties = theirs;
            break;
        }
    }
    const bool listed = IsInList(properties, document);
    m_bInList_ = listed;
    if (listed) {
        // Must precede GetListNumber_, which reads the level from this member and not from the
        // properties.
        m_uiLevel = properties->GetListLevel();
        bool numbered = false;
        m_uiNumber_ = GetListNumber_(properties, &numbered, document);
        // Anything not reported as numbered counts as bulleted, including a list whose definition
        // or level cannot be found.
        m_bBulleted_ = !numbered;
    }
    // Keeps the list for listLevelIndent and for neighbours that join it. An id that finds no list
    // clears the one kept before.
    const String* numId = properties ? properties->GetNumId() : nullptr;
    if (numId && numId->length() > 0) {
        DOCXNumbering* numbering = numberingPart(document);
        m_pDOCXListNum = numbering ? numbering->FindListNum(numId) : nullptr;
    }
    if (inList) *inList = m_bInList_;
    if (bulleted) *bulleted = m_bBulleted_;
    if (level) *level = m_uiLevel;
    if (number) *number = m_uiNumber_;
}

// Returns the start value only where counting begins; zero with numbered set means the item
// carries on. In a fresh list starting at 1, the first item gives 1 and the second, finding the
// first behind it, gives 0. Bullets give 0 with numbered false.
uint32_t DOCXParagraph::GetListNumber_(DOCXNumberProperties* numberProperties, bool* numbered, DOCXDocument* document) {
    if (numbered) *numbered = false;
    // Resolved here because the later membership tests and ListUsed need the document as well.
    if (!document) document = packageDocument();
    DOCXNumbering* numbering = numberingPart(document);
    const String* numId = numberProperties ? numberProperties->GetNumId() : nullptr;
    DOCXListNum* num = numbering ? numbering->FindListNum(numId) : nullptr;
    DOCXListAbstractNum* abstractNum = num ? numbering->FindListAbstractNum(num->m_psAbstractNumId.get()) : nullptr;
    XMLTag* definition = abstractNum ? abstractNum->m_pAbstractNum.get() : nullptr;
    if (!definition) return 0;

    // The level by its place among the definition's levels.
    const Ref<String> prefix = GetNamespace();
    const std::u16string_view p = prefix->view();
    XMLTag* lvl = nullptr;
    for (uint32_t i = 0, seen = 0; i < definition->GetSubTagCount(); ++i) {
        if (!DOCXHelper::elementNameIs(definition->GetSubTag(i), p, u"lvl")) continue;
        // Only "lvl" elements are counted, so other children of the definition do not shift the
        // place: level 2 is the third "lvl". Too few levels leave none, which the format test
        // below turns into an answer of 0.
        if (seen++ == m_uiLevel) {
            lvl = definition->GetSubTag(i);
            break;
        }
    }
    XMLTag* format = paragraphListChild(lvl, p, u"numFmt");
    const Ref<String> formatName = paragraphListAttribute(format, prefix.get(), u"val");
    // A format element without a value still counts as numbered; a level without the element does
    // not.
    if (!format || (formatName && formatName->view() == u"bullet")) return 0;
    const int32_t start = OpenXMLHelper::NumberFromString(
        paragraphListAttribute(paragraphListChild(lvl, p, u"start"), prefix.get(), u"val").get());

    // Whether an earlier item of the list stands at this level: the first one found settles it,
    // so the walk back never goes further than the nearest such item.
    bool continued = false;
    // GetPrevParagraph steps into tables and content controls, so an item at the end of a
    // preceding table can be the one continued.
    for (DOCXParagraph* previous = GetPrevParagraph(); previous; previous = previous->GetPrevParagraph()) {
        DOCXNumberProperties* theirs = previous->GetParagraphProperties()->FindNumberProperties();
        // A paragraph outside any list ends the walk; whether the list was used further back is
        // then left to ListUsed.
        if (!IsInList(theirs, document)) break;
        const uint32_t theirLevel = theirs->GetListLevel();
        if (!paragraphSameNumId(theirs->GetNumId(), numId)) {
            // Deeper items of another list are taken as nested between two items of this one and
            // passed over; one at the same or a shallower level ends the walk.
            if (theirLevel > m_uiLevel) continue;
            break;
        }
        // A shallower item of the same list ends the search for a predecessor: with levels 1, 0, 1
        // the last item meets level 0 first and is not continued. Deeper items match neither test
        // and the walk goes on.
        if (theirLevel < m_uiLevel) break;
        if (theirLevel == m_uiLevel) {
            continued = true;
            break;
        }
    }
    uint32_t answer = 0;
    // A negative start is given as 0, since the result is unsigned.
    if (!continued && !(document && document->ListUsed(numId, m_uiLevel))) answer = start < 0 ? 0 : uint32_t(start);
    if (numbered) *numbered = true;
    return answer;
}

// Goes by the kept membership, so GetListInfo or one of the list setters must have run; otherwise
// nothing is changed.
void DOCXParagraph::SetNoList() {
    if (!m_bInList_) return;
    m_bInList_ = false;
    m_pDOCXListNum = nullptr;
    RemoveParagraphListXML();
}

// An item that is already bulleted only changes its level. Any other paragraph joins a bulleted
// neighbour's list, the previous before the next, and starts a new list only when neither is
// bulleted.
void DOCXParagraph::SetBulleted(uint32_t level) {
    if (m_bInList_ && m_bBulleted_) {
        if (m_uiLevel == level) return;
        m_uiLevel = level;
        AddParagraphListXML(String::literal(u"ListParagraph").get());
        return;
    }
    // A neighbour that does not exist leaves these untouched, so they start as "no bulleted list".
    bool previousInList = false, previousBulleted = false, nextInList = false, nextBulleted = false;
    uint32_t number = 0, itsLevel = 0;
    // Asking a neighbour for its list information also fills the list it keeps, which the join
    // below takes over. Its number and level are not used.
    DOCXParagraph* previous = GetPrevParagraphListInfo(&previousInList, &previousBulleted, &number, &itsLevel);
    DOCXParagraph* next = GetNextParagraphListInfo(&nextInList, &nextBulleted, &number, &itsLevel);
    Ref<String> styleId;
    if (previous && previousInList && previousBulleted) {
        JoinParagraphToParagraphList(previous);
        styleId = previous->GetStyle();
    } else if (next && nextInList && nextBulleted) {
        JoinParagraphToParagraphList(next);
        styleId = next->GetStyle();
    } else {
        SetParagraphToNewBulletedList();
        styleId = String::literal(u"ListParagraph");
    }
    // The level must be stored before AddParagraphListXML, which writes it from the member.
    m_bInList_ = true;
    m_bBulleted_ = true;
    m_uiLevel = level;
    AddParagraphListXML(styleId.get());
}

// Mirrors SetBulleted for numbered neighbours. The number is only kept in the paragraph; the
// elements written hold the style, the level and the list id.
void DOCXParagraph::SetNumbered(uint32_t number, uint32_t level) {
    if (m_bInList_ && !m_bBulleted_) {
        if (m_uiNumber_ == number && m_uiLevel == level) return;
        m_uiNumber_ = number;
        m_uiLevel = level;
        AddParagraphListXML(String::literal(u"ListParagraph").get());
        return;
    }
    // The bullet flags start as true, so a neighbour that gives no answer is not taken for a
    // numbered one.
    bool previousInList = false, previousBulleted = true, nextInList = false, nextBulleted = true;
    uint32_t itsNumber = 0, itsLevel = 0;
    DOCXParagraph* previous = GetPrevParagraphListInfo(&previousInList, &previousBulleted, &itsNumber, &itsLevel);
    DOCXParagraph* next = GetNextParagraphListInfo(&nextInList, &nextBulleted, &itsNumber, &itsLevel);
    Ref<String> styleId;
    if (previous && previousInList && !previousBulleted) {
        JoinParagraphToParagraphList(previous);
        styleId = previous->GetStyle();
    } else if (next && nextInList && !nextBulleted) {
        JoinParagraphToParagraphList(next);
        styleId = next->GetStyle();
    } else {
        SetParagraphToNewNumberedList();
        styleId = String::literal(u"ListParagraph");
    }
    m_bInList_ = true;
    m_bBulleted_ = false;
    m_uiNumber_ = number;
    m_uiLevel = level;
    AddParagraphListXML(styleId.get());
}

// Stays within the container: its first object has no previous paragraph, even when the container
// itself follows others. For a table or content control in front, its last paragraph is returned.
DOCXParagraph* DOCXParagraph::GetPrevParagraph() {
    DOCXDocumentObjectContainer* container = GetDocumentObjectContainer();
    const int32_t index = container ? container->FindDocumentObject(this) : -1;
    // Also covers -1, given when there is no container or the paragraph is not found in it.
    if (index <= 0) return nullptr;
    DOCXDocumentObject* previous = container->GetDocumentObject(static_cast<uint32_t>(index) - 1);
    if (auto* table = cast<DOCXTable>(previous)) return cast<DOCXParagraph>(table->GetLastParagraph());
    if (auto* control = cast<DOCXStructuredDocumentTag>(previous))
        return cast<DOCXParagraph>(control->m_pSDTContent->GetLastParagraph());
    return cast<DOCXParagraph>(previous);
}

DOCXParagraph* DOCXParagraph::GetNextParagraph() {
    DOCXDocumentObjectContainer* container = GetDocumentObjectContainer();
    return container ? container->GetNextParagraph(this) : nullptr;
}

// Without a previous paragraph the outputs keep the caller's values. Number comes before level
// here but after it in GetListInfo; both are the same pointer type, so a mix-up would compile.
DOCXParagraph* DOCXParagraph::GetPrevParagraphListInfo(bool* inList, bool* bulleted, uint32_t* number,
                                                       uint32_t* level) {
    DOCXParagraph* previous = GetPrevParagraph();
    if (previous) previous->GetListInfo(inList, bulleted, level, number, nullptr);
    return previous;
}

DOCXParagraph* DOCXParagraph::GetNextParagraphListInfo(bool* inList, bool* bulleted, uint32_t* number,
                                                       uint32_t* level) {
    DOCXParagraph* next = GetNextParagraph();
    if (next) next->GetListInfo(inList, bulleted, level, number, nullptr);
    return next;
}

void DOCXParagraph::SetParagraphToNewBulletedList() { m_pDOCXListNum = CreateList(true); }

void DOCXParagraph::SetParagraphToNewNumberedList() { m_pDOCXListNum = CreateList(false); }

// Makes a list and its abstract definition, both as objects and as elements in the numbering
// document. None without a numbering part, in which case AddParagraphListXML writes the id "0".
DOCXListNum* DOCXParagraph::CreateList(bool bulleted) {
    DOCXDocument* document = packageDocument();
    DOCXNumbering* numbering = document ? document->GetNumbering() : nullptr;
    if (!numbering) return nullptr;
    const uint32_t abstractId = numbering->GetAndUpdateNextAbstractListNumber();
    const uint32_t numId = numbering->GetAndUpdateNextListNumber_();
    auto num = make<DOCXListNum>(numbering);
    num->m_psAbstractNumId = DOCXHelper::decimalText(abstractId);
    num->m_psNumId = DOCXHelper::decimalText(numId);
    auto abstractNum = make<DOCXListAbstractNum>();
    // The shared abstract id is what ties the two together: lookups go from the list through this
    // id to its definition.
    abstractNum->m_psAbstractNumId = num->m_psAbstractNumId;

    ObjectRef abstractNumHolder, numHolder;
    // Both texts follow from the abstract id and so differ between lists: id 3 gives "80000003"
    // here and "00000004" below.
    const Ref<String> nsid = listNumberingHex(abstractId ^ 0x80000000u);
    const Ref<String> tmpl = listNumberingHex(abstractId + 1);
    if (bulleted)
        DOCXHelper::AddNumberingBulletedList(numbering->m_pXMLDocument.get(), abstractNum->m_psAbstractNumId.get(),
                                             num->m_psNumId.get(), nsid.get(), tmpl.get(), &abstractNumHolder,
                                             &numHolder);
    else
        DOCXHelper::AddNumberingNumberedList(numbering->m_pXMLDocument.get(), abstractNum->m_psAbstractNumId.get(),
                                             num->m_psNumId.get(), nsid.get(), tmpl.get(), &abstractNumHolder,
                                             &numHolder);
    // The new elements are kept in the objects because the level lookups read the definition from
    // there; without it the new list would show no levels.
    abstractNum->m_pAbstractNum = cast<XMLTag>(abstractNumHolder.Object());
    num->m_pNum = cast<XMLTag>(numHolder.Object());
    // Taken before the move, which gives the reference away to the numbering.
    DOCXListNum* answer = num.get();
    numbering->AddListNum(std::move(num));
    numbering->AddListAbstractNum(std::move(abstractNum));
    return answer;
}

// Only the kept list is shared; the paragraph's elements change when AddParagraphListXML runs
// afterwards.
void DOCXParagraph::JoinParagraphToParagraphList(DOCXParagraph* other) {
    m_pDOCXListNum = other ? other->m_pDOCXListNum.get() : nullptr;
}

void DOCXParagraph::AddParagraphListXML(const String* styleId) {
    DOCXParagraphProperties* properties = GetParagraphProperties();
    // A joined neighbour without a style passes null, which removes this paragraph's style
    // reference too.
    properties->SetStyle(styleId);
    DOCXListNum* num = m_pDOCXListNum.get();
    // With no list kept the id is "0", which takes the paragraph out of any list its style names.
    const Ref<String> numId = num && num->m_psNumId ? num->m_psNumId : String::literal(u"0");
    properties->GetNumberProperties()->SetValues(m_uiLevel, numId.get());
}

void DOCXParagraph::RemoveParagraphListXML() {
    DOCXParagraphProperties* properties = GetParagraphProperties();
    properties->SetStyle(String::literal(u"Normal").get());
    // GetNumberProperties never returns none, so this also holds for a paragraph that was in a
    // list only through its style.
    properties->GetNumberProperties()->RemoveXMLPropertiesTag();
}

}  // namespace tsr
