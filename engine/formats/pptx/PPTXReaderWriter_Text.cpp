#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/formats/pptx/PPTXHelper_Inherited.h"
#include "engine/formats/pptx/PPTXReaderWriter.h"
#include "engine/formats/pptx/PPTXSetupShapeHelper.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLNvSpPr.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/presentation/PresentationHelper.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr::PPTXReaderWriter {

namespace {

using namespace std::string_view_literals;

// The places of run properties in their order: the run's own, then D0 to D4.
using RunPropertyPlaces = std::array<XMLTag*, 6>;

Ref<String> firstRunPropertyAttribute(const RunPropertyPlaces& places, const char16_t* name) {
    const Ref<String> attribute = String::literal(name);
    for (XMLTag* place : places) {
        if (!place) continue;
        if (Ref<String> value = place->GetUnquotedAttributeValue(attribute.get())) return value;
    }
    return nullptr;
}

XMLTag* levelDefaultRunProperties(XMLTag* listStyle, int32_t level) {
    return OpenXMLHelper::findDrawingChildNamed(OpenXMLHelper::GetListLevelXMLTag(listStyle, level), u"a:defRPr");
}

// The colour of the text fill at one place of run properties: its solid fill, else one stop of
// its gradient, as LibreOffice shows such text (tests/fixtures/slides/gradient_text.pptx): of the
// stops in the order of their positions, the first where there are two, the second where there
// are more. A gradient the text inherits from its layout or master shows black.
bool textFillColorAt(OpenXMLDocument* package, const XMLTag* place, bool inherited, const XMLTag* clrMap,
                     OpenXMLSetupShapeHelper* helper, uint32_t* color) {
    using OpenXMLHelper::findDrawingChildNamed;
    if (!place) return false;
    const XMLTag* gradient =
        findDrawingChildNamed(place, u"a:solidFill"sv) ? nullptr : findDrawingChildNamed(place, u"a:gradFill"sv);
    if (!gradient) return OpenXMLReaderWriter::GetSolidFillColor(package, place, nullptr, clrMap, color, helper);
    if (inherited) {
        *color = 0x000000FF;
        return true;
    }
    std::vector<std::pair<double, const XMLTag*>> stops;
    if (const XMLTag* list = findDrawingChildNamed(gradient, u"a:gsLst"sv)) {
        const Ref<String> pos = String::literal(u"pos");
        for (const XMLTag* stop : list->m_pSubTags) {
            if (!stop || stop->NameView() != u"a:gs"sv) continue;
            const Ref<String> at = stop->GetUnquotedAttributeValue(pos.get());
            stops.emplace_back(at ? OpenXMLHelper::NumberFromString(at.get()) : 0.0, stop);
        }
    }
    if (stops.empty()) return false;
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    OpenXMLReaderWriter::DrawingColorScope scope(helper, clrMap);
    return OpenXMLReaderWriter::solidFillColorIn(stops[stops.size() > 2 ? 1 : 0].second, nullptr, scope, color);
}

// The inherited places of one text body, found once and used for each paragraph.
struct TextBodyInheritance {
    Ref<PPTXSlideBase> layout;
    Ref<PPTXSlideBase> master;
    XMLTag* shapeListStyle = nullptr;
    XMLTag* layoutListStyle = nullptr;
    XMLTag* masterListStyle = nullptr;
    XMLTag* textStyle = nullptr;
    XMLTag* colorMap = nullptr;
};

TextBodyInheritance findTextBodyInheritance(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) {
    TextBodyInheritance found;
    if (cast<PPTXSlideMasterBase>(slide)) {
        found.master = slide;
    } else if (cast<PPTXSlideLayout>(slide)) {
        found.layout = slide;
        found.master = slide->GetPPTXSlideParent();
    } else if (cast<PPTXSlide>(slide)) {
        found.layout = slide->GetPPTXSlideParent();
        found.master = found.layout ? found.layout->GetPPTXSlideParent() : nullptr;
    } else if (cast<PPTXNotesSlide>(slide)) {
        found.master = slide->GetPPTXSlideParent();
    }
    XMLTag* placeholderTag = nvSpPr ? nvSpPr->GetPlaceholderTag() : nullptr;
    found.shapeListStyle = OpenXMLHelper::findDrawingChildNamed(txBodyTag, u"a:lstStyle");
    if (found.layout) found.layoutListStyle = found.layout->FindPlaceholderShapeListStyleXMLTag(placeholderTag);
    if (found.master) {
        found.masterListStyle = found.master->FindPlaceholderShapeListStyleXMLTag(placeholderTag);
        // The master's own placeholder decides the style where it says, the shape where it does not.
        auto masterNvSpPr = make<OpenXMLNvSpPr>(found.master->FindPlaceholderShapeXMLTag(placeholderTag), nvSpPr);
        found.textStyle =
            PPTXHelper::GetMasterOrDefaultTextStyleTag(found.master.get(), masterNvSpPr.get(), !found.layout);
        found.colorMap = OpenXMLHelper::findDrawingChildNamed(found.master->GetRootTag(), u"p:clrMap");
    }
    return found;
}

// Wingdings check boxes are drawn with the symbol font's ballot box.
constexpr char16_t kWingdingsCheckBox = 0xF0FE;
constexpr char16_t kBallotBoxWithCheck = 0x2611;

void appendRunText(TextRun* run, XMLTag* runTag, bool wingdings) {
    for (uint32_t i = 0; i < runTag->GetSubTagCount(); ++i) {
        XMLTag* child = runTag->GetSubTag(i);
        if (child->NameView() != u"a:t") continue;
        Ref<String> text = child->GetCText(true);
        if (!text || text->length() == 0) continue;
        if (wingdings) {
            std::u16string units(text->view());
            for (char16_t& unit : units)
                if (unit == kWingdingsCheckBox) unit = kBallotBoxWithCheck;
            text = String::create(units);
        }
        run->InsertText(run->GetTextLength(), text.get());
    }
}

bool isSlideNumberField(const XMLTag* runTag) {
    if (runTag->NameView() != u"a:fld") return false;
    const Ref<String> type = runTag->GetUnquotedAttributeValue(String::literal(u"type").get());
    return type && type->view() == u"slidenum";
}

// The number a slide-number field shows on its slide; 0 for another run, or where the slide's
// number is not known (a layout's or a master's own field keeps its text).
uint32_t slideNumberOfField(PPTXSlideBase* slide, const XMLTag* runTag) {
    if (!isSlideNumberField(runTag)) return 0;
    auto* own = cast<PPTXSlide>(slide);
    return own ? own->m_uiSlideNumber_ : 0;
}

// The text a date-and-time field shows on its slide: the date and time now in the format its
// type names, as the format asks of a field that updates itself; none for another run, for a
// type that names no such format, and for a layout's or a master's own field, which keeps its
// text. A date that does not change stands in a slide as plain text, never as a field.
std::optional<std::u16string> dateTextOfField(PPTXSlideBase* slide, const XMLTag* runTag) {
    if (runTag->NameView() != u"a:fld" || !cast<PPTXSlide>(slide)) return std::nullopt;
    const Ref<String> type = runTag->GetUnquotedAttributeValue(String::literal(u"type").get());
    const std::optional<int32_t> format = type ? PresentationHelper::DateFieldFormatOfType(type->view()) : std::nullopt;
    if (!format) return std::nullopt;
    XMLTag* properties = OpenXMLHelper::findDrawingChildNamed(runTag, u"a:rPr");
    const Ref<String> language =
        properties ? properties->GetUnquotedAttributeValue(String::literal(u"lang").get()) : nullptr;
    return PresentationHelper::DateFieldText(*format, PresentationHelper::DateFieldInstant(),
                                             language ? language->view() : std::u16string_view());
}

void setRunCharacterStyle(CharacterStyle* style, const RunPropertyPlaces& places, double fontScale) {
    if (Ref<String> bold = firstRunPropertyAttribute(places, u"b"))
        style->SetBold_(OpenXMLHelper::BoolFromString(bold.get()));
    if (Ref<String> italic = firstRunPropertyAttribute(places, u"i"))
        style->SetItalic_(OpenXMLHelper::BoolFromString(italic.get()));
    // "none" decides as much as any other value: the search stops at it and nothing is set.
    if (Ref<String> underline = firstRunPropertyAttribute(places, u"u");
        underline && !RirizoReruzu::MatchStringLiteralNoCase(underline.get(), String::literal(u"none").get()))
        style->SetUnderline_(true);
    // Text shown in capitals, in the values the text layouts read (1 all capitals, 2 small ones).
    if (Ref<String> capitals = firstRunPropertyAttribute(places, u"cap")) {
        if (capitals->view() == u"all") style->SetCapsStyle_(1);
        else if (capitals->view() == u"small") style->SetCapsStyle_(2);
    }
    // Text that neither it, its shape, its layout, its master nor the deck sizes is 18 points,
    // the size the format gives a run that says none.
    constexpr double kUnsizedRunPoints = 18;
    if (Ref<String> size = firstRunPropertyAttribute(places, u"sz"))
        style->SetFontSize_(OpenXMLHelper::NumberFromString(size.get()) / 100.0, fontScale);
    else style->SetFontSize_(kUnsizedRunPoints, fontScale);
}

}  // namespace

Ref<String> GetTextBoldProperty(XMLTag* r0, XMLTag* d0, XMLTag* d1, XMLTag* d2, XMLTag* d3, XMLTag* d4) {
    return firstRunPropertyAttribute({r0, d0, d1, d2, d3, d4}, u"b");
}

Ref<String> GetTextItalicProperty(XMLTag* r0, XMLTag* d0, XMLTag* d1, XMLTag* d2, XMLTag* d3, XMLTag* d4) {
    return firstRunPropertyAttribute({r0, d0, d1, d2, d3, d4}, u"i");
}

Ref<String> GetTextUnderlineProperty(XMLTag* r0, XMLTag* d0, XMLTag* d1, XMLTag* d2, XMLTag* d3, XMLTag* d4) {
    return firstRunPropertyAttribute({r0, d0, d1, d2, d3, d4}, u"u");
}

Ref<String> GetFontSizeProperty(XMLTag* r0, XMLTag* d0, XMLTag* d1, XMLTag* d2, XMLTag* d3, XMLTag* d4) {
    return firstRunPropertyAttribute({r0, d0, d1, d2, d3, d4}, u"sz");
}

Ref<String> GetTextColorProperty(XMLTag*, XMLTag*, XMLTag*, XMLTag*, XMLTag*, XMLTag*) { return nullptr; }

Ref<String> GetFontNameProperty(XMLTag* r0, XMLTag* paragraphProperties, XMLTag* d0, XMLTag* d1, XMLTag* d2, XMLTag* d3,
                                XMLTag* d4, XMLTag* themeFontTag, OpenXMLSetupShapeHelper* hook) {
    (void)paragraphProperties;
    XMLTag* font = OpenXMLHelper::findDrawingChildNamed(r0, u"a:sym");
    for (XMLTag* place : {r0, d0, d1, d2, d3, d4, themeFontTag}) {
        if (font) break;
        font = OpenXMLHelper::findDrawingChildNamed(place, u"a:latin");
    }
    static const Ref<String> typefaceName = String::literal(u"typeface");
    Ref<String> typeface = font ? font->GetUnquotedAttributeValue(typefaceName.get()) : nullptr;
    if (!typeface) return nullptr;
    const char16_t* collection = typeface->view() == u"+mj-lt"   ? u"major"
                                 : typeface->view() == u"+mn-lt" ? u"minor"
                                                                 : nullptr;
    if (!collection) return typeface;
    XMLTag* themeFont = OpenXMLReaderWriter::GetThemeFontStyle_(String::literal(collection).get(), hook);
    XMLTag* latin = OpenXMLHelper::findDrawingChildNamed(themeFont, u"a:latin");
    Ref<String> resolved = latin ? latin->GetUnquotedAttributeValue(typefaceName.get()) : nullptr;
    return resolved ? resolved : typeface;
}

Ref<Document1> DocumentFromTxBody(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* themeFontTag,
                                  XMLTag* fontRefTag, double fontScale, double lineSpacingReduction) {
    auto helper = make<PPTXSetupShapeHelper>(slide);
    OpenXMLDocument* package = helper->GetOpenXMLDocument();
    auto document = make<Document1>();
    document->SetInternalCallsAllowed(true);
    Section1* section = document->GetSection(0);
    if (!section) section = document->GetDocumentContent()->NewSection(static_cast<uint32_t>(-1));
    const TextBodyInheritance inherited = findTextBodyInheritance(slide, txBodyTag, nvSpPr);
    const ParagraphPropertyPlaces paragraphPlaces = FindParagraphPropertyPlaces(slide, txBodyTag, nvSpPr);

    for (uint32_t p = 0; txBodyTag && p < txBodyTag->GetSubTagCount(); ++p) {
        XMLTag* paragraphTag = txBodyTag->GetSubTag(p);
        if (paragraphTag->NameView() != u"a:p") continue;
        Paragraph1* paragraph = section->NewParagraph(static_cast<uint32_t>(-1));
        ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
        style->GetOrCreateMarginInfo()->SetBottomMargin_(0.0);
        SetupParagraphProperties(paragraphPlaces, paragraphTag, style, lineSpacingReduction);

        const int32_t level = GetParagraphLevel(paragraphTag);
        XMLTag* paragraphProperties = OpenXMLHelper::findDrawingChildNamed(paragraphTag, u"a:pPr");
        XMLTag* d0 = OpenXMLHelper::findDrawingChildNamed(paragraphProperties, u"a:defRPr");
        XMLTag* d1 = levelDefaultRunProperties(inherited.shapeListStyle, level);
        XMLTag* d2 = levelDefaultRunProperties(inherited.layoutListStyle, level);
        XMLTag* d3 = levelDefaultRunProperties(inherited.masterListStyle, level);
        XMLTag* d4 = levelDefaultRunProperties(inherited.textStyle, level);

        // Whether the line being read holds no run yet (a break ends a line).
        bool emptyLine = true;
        for (uint32_t c = 0; c < paragraphTag->GetSubTagCount(); ++c) {
            XMLTag* child = paragraphTag->GetSubTag(c);
            const std::u16string_view name = child->NameView();
            // A field is a run whose text its writer put there when it last saved: the date then
            // (which today's replaces), the slide's number (or its stand-in, which the number
            // replaces).
            if (name == u"a:r" || name == u"a:fld" || name == u"a:endParaRPr") {
                const bool end = name == u"a:endParaRPr";
                if (!end) emptyLine = false;
                XMLTag* r0 = end ? child : OpenXMLHelper::findDrawingChildNamed(child, u"a:rPr");
                TextRun* run = paragraph->NewTextRun(static_cast<uint32_t>(-1));
                CharacterStyle* runStyle = run->GetOrCreateCharacterStyle();
                setRunCharacterStyle(runStyle, {r0, d0, d1, d2, d3, d4}, fontScale);
                uint32_t color = 0x000000FF;
                const XMLTag* clrMap = inherited.colorMap;
                if (end) {
                    if (textFillColorAt(package, r0, false, clrMap, helper.get(), &color))
                        runStyle->SetTextColor_(color);
                } else {
                    bool found = false;
                    for (XMLTag* place : {r0, d0, d1})
                        found = found || textFillColorAt(package, place, false, clrMap, helper.get(), &color);
                    found = found || (fontRefTag && OpenXMLReaderWriter::DoGetSolidFillColor(
                                                        package, fontRefTag, nullptr, clrMap, &color, helper.get()));
                    for (XMLTag* place : {d2, d3, d4})
                        found = found || textFillColorAt(package, place, true, clrMap, helper.get(), &color);
                    if (!found) color = 0x000000FF;
                    runStyle->SetTextColor_(color);
                }
                Ref<String> fontName =
                    GetFontNameProperty(r0, paragraphProperties, d0, d1, d2, d3, d4, themeFontTag, helper.get());
                const bool wingdings = !end && fontName && fontName->view() == u"Wingdings";
                if (wingdings) fontName = String::literal(u"Symbol");
                if (fontName) runStyle->SetFontName_(fontName.get());
                run->m_bSlideNumberField_ = isSlideNumberField(child);
                if (const uint32_t number = slideNumberOfField(slide, child)) {
                    run->InsertText(run->GetTextLength(), String::fromUTF8(std::to_string(number)).get());
                } else if (const std::optional<std::u16string> date = dateTextOfField(slide, child)) {
                    run->InsertText(run->GetTextLength(), String::create(*date).get());
                } else if (!end) {
                    appendRunText(run, child, wingdings);
                }
            } else if (name == u"a:br") {
                // A line holding nothing but its break (two breaks in a row) is as high as the
                // break's own text properties make it, as LibreOffice shows it: the break is the
                // line's one character. Left without a run, the line had no height of its own.
                if (emptyLine) {
                    TextRun* run = paragraph->NewTextRun(static_cast<uint32_t>(-1));
                    setRunCharacterStyle(run->GetOrCreateCharacterStyle(),
                                         {OpenXMLHelper::findDrawingChildNamed(child, u"a:rPr"), d0, d1, d2, d3, d4},
                                         fontScale);
                }
                emptyLine = true;
                paragraph->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo()->SetBottomMargin_(0.0);
                Paragraph1* next = paragraph->Split(paragraph->GetGlyphOffset() + paragraph->GetGlyphLength(), nullptr);
                if (!next) continue;
                paragraph = next;
                paragraph->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo()->SetTopMargin_(0.0);
            }
        }
    }
    return document;
}

}  // namespace tsr::PPTXReaderWriter
