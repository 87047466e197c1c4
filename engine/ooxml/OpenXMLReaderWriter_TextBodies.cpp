// DrawingML text bodies (a:txBody, xdr:txBody, wps:txbx's body) as a document model of their own:
// the same elements wherever a package draws a shape with text.
#include "engine/ooxml/OpenXMLReaderWriter_TextBodies.h"

#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr::OpenXMLReaderWriter {

namespace {

// The first of the places that is present and carries the attribute.
Ref<String> textBodyRunAttribute(XMLTag* const (&places)[3], const char16_t* name) {
    // Presence decides, not the value: an attribute with any value, even b="0", ends the search,
    // so a run can switch off what a later place switches on. Null places are skipped, and null
    // comes back when no place carries the attribute.
    const Ref<String> attribute = String::literal(name);
    for (XMLTag* place : places)
        if (place)
            if (Ref<String> value = place->GetUnquotedAttributeValue(attribute.get())) return value;
    return nullptr;
}

// Applies the formatting first and inserts the text last. Bold, italic, underline, size and colour
// search the places in order; the font has its own search order. A property found nowhere is left
// unset on the style, except the colour, which is always written.
void setupTextBodyRun(TextRun* run, XMLTag* runTag, XMLTag* const (&places)[3], XMLTag* paragraphProperties,
                      XMLTag* fontFallbackTag, XMLTag* colorFallbackTag, double fontScale, OpenXMLDocument* document,
                      OpenXMLSetupShapeHelper* helper) {
    using OpenXMLHelper::findDrawingChildNamed;
    CharacterStyle* style = run->GetOrCreateCharacterStyle();
    if (const Ref<String> bold = textBodyRunAttribute(places, u"b"))
        style->SetBold_(OpenXMLHelper::BoolFromString(bold.get()));
    if (const Ref<String> italic = textBodyRunAttribute(places, u"i"))
        style->SetItalic_(OpenXMLHelper::BoolFromString(italic.get()));
    // A "none" on the run still wins over a later place's underline, since the search has already
    // stopped there. Any other value gives the same plain underline.
    if (const Ref<String> underline = textBodyRunAttribute(places, u"u");
        underline && !RirizoReruzu::MatchStringLiteralNoCase(underline.get(), String::literal(u"none").get()))
        style->SetUnderline_(true);
    // The attribute counts hundredths of a point, so sz="1800" gives 18.0; the scale is handed
    // over separately and not multiplied in here.
    if (const Ref<String> size = textBodyRunAttribute(places, u"sz"))
        style->SetFontSize_(OpenXMLHelper::NumberFromString(size.get()) / 100.0, fontScale);
    uint32_t color = 0x000000FF;
    bool found = false;
    // Once one place yields a colour, the short circuit keeps later places from overwriting it.
    for (XMLTag* place : places)
        found = found ||
                (place && OpenXMLReaderWriter::GetSolidFillColor(document, place, nullptr, nullptr, &color, helper));
    if (!found && colorFallbackTag)
        OpenXMLReaderWriter::DoGetSolidFillColor(document, colorFallbackTag, nullptr, nullptr, &color, helper);
    style->SetTextColor_(color);
    // The run's own properties come first, then the paragraph's, then the caller's fallback tag.
    // With no typeface in the tag chosen, the font name is not set.
    XMLTag* latin = findDrawingChildNamed(places[0], u"a:latin");
    if (!latin) latin = findDrawingChildNamed(paragraphProperties, u"a:latin");
    if (!latin) latin = findDrawingChildNamed(fontFallbackTag, u"a:latin");
    if (const Ref<String> typeface =
            latin ? latin->GetUnquotedAttributeValue(String::literal(u"typeface").get()) : nullptr)
        style->SetFontName_(typeface.get());
    // Insertion point within the run. It grows by each inserted piece's length, so several a:t
    // children follow one another in order: after "this is" the next piece goes in at 7.
    uint32_t offset = 0;
    for (uint32_t i = 0; i < runTag->GetSubTagCount(); ++i) {
        XMLTag* child = runTag->GetSubTag(i);
        if (child->NameView() != u"a:t") continue;
        Ref<String> text = child->GetCText(true);
        // A run's text keeps the blanks it starts with ("this is" then " some text"), which the
        // package's parse passes over.
        if (const std::u16string_view blanks = XMLHelper::SkippedLeadingSpace(child); !blanks.empty())
            text = String::create(std::u16string(blanks) + std::u16string(text ? text->view() : std::u16string_view()));
        // Checked after the blanks are put back, so a piece made only of spaces is kept.
        if (!text || text->empty()) continue;
        run->InsertText(offset, text.get());
        offset += text->length();
    }
}

}  // namespace

// Builds a new document and returns it to the caller. A null body still gives a document with a
// section, but adds no paragraphs to it.
Ref<Document1> DocumentFromDrawingTxBody(OpenXMLDocument* document, XMLTag* txBodyTag, XMLTag* fontFallbackTag,
                                         XMLTag* colorFallbackTag, double fontScale, OpenXMLSetupShapeHelper* helper) {
    using OpenXMLHelper::findDrawingChildNamed;
    auto model = make<Document1>();
    model->SetInternalCallsAllowed(true);
    // Reuses the section a new document may already have, and adds one only if there is none.
    Section1* section = model->GetSection(0);
    if (!section) section = model->GetDocumentContent()->NewSection(static_cast<uint32_t>(-1));
    XMLTag* listStyle = findDrawingChildNamed(txBodyTag, u"a:lstStyle");
    for (uint32_t p = 0; txBodyTag && p < txBodyTag->GetSubTagCount(); ++p) {
        XMLTag* paragraphTag = txBodyTag->GetSubTag(p);
        if (paragraphTag->NameView() != u"a:p") continue;
        Paragraph1* paragraph = section->NewParagraph(static_cast<uint32_t>(-1));
        paragraph->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo()->SetBottomMargin_(0.0);
        XMLTag* properties = findDrawingChildNamed(paragraphTag, u"a:pPr");
        XMLTag* defaults = findDrawingChildNamed(properties, u"a:defRPr");
        // A centred or right-aligned paragraph of a text box or shape stands so in its frame.
        if (const OpenXMLHelper::AttributeText align =
                properties ? OpenXMLHelper::attributeText(properties, String::literal(u"algn").get())
                           : OpenXMLHelper::AttributeText{})
            paragraph->GetOrCreateParagraphStyle()->SetAlignment_(align.text == u"ctr" ? 1 : align.text == u"r" ? 2 : 0);
        const int32_t level =
            properties ? OpenXMLHelper::GetAttributeNumber(properties, String::literal(u"lvl").get()) : 0;
        // List-style defaults for the paragraph's level; without a:pPr the level is 0.
        XMLTag* levelDefaults =
            listStyle ? findDrawingChildNamed(OpenXMLHelper::GetListLevelXMLTag(listStyle, level), u"a:defRPr")
                      : nullptr;
        for (uint32_t c = 0; c < paragraphTag->GetSubTagCount(); ++c) {
            XMLTag* child = paragraphTag->GetSubTag(c);
            if (child->NameView() == u"a:r") {
                TextRun* run = paragraph->NewTextRun(static_cast<uint32_t>(-1));
                // Nearest wins: if a:rPr has no sz, a:defRPr says 1800 and the list level says
                // 2400, the run gets 18 points.
                XMLTag* const places[3] = {findDrawingChildNamed(child, u"a:rPr"), defaults, levelDefaults};
                setupTextBodyRun(run, child, places, properties, fontFallbackTag, colorFallbackTag, fontScale, document,
                                 helper);
            } else if (child->NameView() == u"a:br") {
                // A line break becomes a paragraph boundary, so the margins on both sides of it
                // are zeroed to leave no gap between the lines.
                paragraph->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo()->SetBottomMargin_(0.0);
                // The split point is the paragraph's end, for example offset 12 plus length 5
                // gives 17, so the text read so far stays in the first part.
                Paragraph1* next = paragraph->Split(paragraph->GetGlyphOffset() + paragraph->GetGlyphLength(), nullptr);
                // If no new paragraph comes back, later runs go on being added to the current one.
                if (!next) continue;
                // Later runs must go to the new paragraph; they still use the properties and
                // defaults read from the same a:p.
                paragraph = next;
                paragraph->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo()->SetTopMargin_(0.0);
            }
        }
    }
    return model;
}

}  // namespace tsr::OpenXMLReaderWriter
