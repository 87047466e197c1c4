#include "engine/formats/pptx/PPTXModifier.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/formats/pptx/PPTXHelper.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXReaderWriter.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLHelper_ConstantTags.h"
#include "engine/ooxml/OpenXMLNvSpPr.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr::PPTXModifier {

namespace {

using OpenXMLHelper::ConstantName;
using OpenXMLHelper::ConstantValue;
using OpenXMLHelper::operator""_xmlValue;

XMLTag* textChild(XMLTag* parent, std::u16string_view name) {
    for (XMLTag* child : parent->m_pSubTags)
        if (child->NameView() == name) return child;
    return nullptr;
}

XMLTag* newTextChild(XMLTag* parent, ConstantName name) { return OpenXMLHelper::AppendConstantTag(parent, name); }

void setTextAttribute(XMLTag* tag, ConstantName name, const String* value) {
    OpenXMLHelper::SetAttributeString(tag, name, value);
}

void setTextAttribute(XMLTag* tag, ConstantName name, ConstantValue value) {
    OpenXMLHelper::SetConstantAttribute(tag, name, value);
}

void setTextAttribute(XMLTag* tag, ConstantName name, int64_t value) {
    OpenXMLHelper::SetAttributeInteger(tag, name, value);
}

// The body's properties and list style lead its paragraphs.
XMLTag* getOrCreateBodyChild(XMLTag* body, ConstantName name, uint32_t position) {
    if (XMLTag* found = textChild(body, name.view())) return found;
    return OpenXMLHelper::InsertConstantTag(body, name, position);
}

// What a paragraph or run written with its look stated takes where the model says nothing: what
// a plain box of a new package inherits from its master's other-text style.
constexpr int64_t kStatedLookFontSize = 1800;

// A placeholder inherits its master's spacing before each paragraph, which a plain box has none of.
void writeNoSpaceBefore(XMLTag* properties) {
    setTextAttribute(newTextChild(newTextChild(properties, u"a:spcBef"), u"a:spcPts"), u"val", int64_t(0));
}

void writeParagraphProperties(XMLTag* paragraphTag, ParagraphStyle1* style, bool statedLook) {
    XMLTag* properties = newTextChild(paragraphTag, u"a:pPr");
    int32_t alignment = 0;
    if (style && style->GetAlignment(&alignment)) {
        const ConstantValue algn = alignment == 1 || alignment == 3 || alignment == 4 ? u"ctr"_xmlValue
                                   : alignment == 2                                   ? u"r"_xmlValue
                                                                                      : u"l"_xmlValue;
        setTextAttribute(properties, u"algn", algn);
    } else if (statedLook) {
        setTextAttribute(properties, u"algn", u"l"_xmlValue);
    }
    bool list = false;
    if (!style || !style->GetList(&list) || !list) {
        if (!statedLook) return;
        setTextAttribute(properties, u"marL", int64_t(0));
        setTextAttribute(properties, u"indent", int64_t(0));
        writeNoSpaceBefore(properties);
        newTextChild(properties, u"a:buNone");
        return;
    }
    uint32_t level = 0;
    style->GetIndentLevel(&level);
    // The schema's levels are 0 to 8.
    if (level > 8) level = 8;
    setTextAttribute(properties, u"lvl", int64_t(level));
    // Where the paragraph's file hung its mark, the margin and the hang stay the file's; else the
    // level's own steps.
    const MarginInfo* margins = style->GetMarginInfo();
    if (double hang = 0; margins && style->GetFirstLineOffset(&hang) && hang < 0 && std::isfinite(hang)) {
        const double left = std::clamp(margins->GetLeftMargin(), 0.0, 51206400.0 / 914400.0);
        setTextAttribute(properties, u"marL", int64_t(std::llround(left * 914400)));
        setTextAttribute(properties, u"indent", int64_t(std::llround(std::max(hang, -51206400.0 / 914400.0) * 914400)));
    } else {
        setTextAttribute(properties, u"marL", int64_t(level) * 457200 + 342900);
        setTextAttribute(properties, u"indent", u"-342900"_xmlValue);
    }
    if (statedLook) writeNoSpaceBefore(properties);
    if (style->GetBulletedList()) {
        // The file's own bullet in its own font, else the round one.
        Ref<String> character, face;
        ListInfo* list = style->GetListInfo();
        const bool own = list && list->GetBulletText(&character) && character && !character->empty();
        // A share of the text's size (1/1,000 of a per cent), or points (hundredths) below 0.
        if (double size = 0; own && list->GetBulletSize(&size) && size != 1 && std::isfinite(size)) {
            if (size > 0)
                setTextAttribute(newTextChild(properties, u"a:buSzPct"), u"val",
                                 int64_t(std::llround(std::clamp(size, 0.25, 4.0) * 100000)));
            else
                setTextAttribute(newTextChild(properties, u"a:buSzPts"), u"val",
                                 int64_t(std::llround(std::clamp(-size, 1.0, 4000.0) * 100)));
        }
        XMLTag* font = newTextChild(properties, u"a:buFont");
        if (own && list->GetBulletFontName(&face) && face && !face->empty()) {
            setTextAttribute(font, u"typeface", face.get());
        } else {
            setTextAttribute(font, u"typeface", u"Arial"_xmlValue);
            setTextAttribute(font, u"pitchFamily", u"34"_xmlValue);
            setTextAttribute(font, u"charset", u"0"_xmlValue);
        }
        if (own) setTextAttribute(newTextChild(properties, u"a:buChar"), u"char", character.get());
        else setTextAttribute(newTextChild(properties, u"a:buChar"), u"char", u"\u2022"_xmlValue);
    } else if (style->GetNumberedList()) {
        setTextAttribute(newTextChild(properties, u"a:buFont"), u"typeface", u"+mj-lt"_xmlValue);
        XMLTag* numbering = newTextChild(properties, u"a:buAutoNum");
        int32_t scheme = ListInfo::kArabicPeriod;
        style->GetListInfo()->GetNumberScheme(&scheme);
        OpenXMLHelper::SetAttributeText(numbering, u"type", PPTXReaderWriter::AutoNumberSchemeName(scheme));
        // The schema allows 1 to 32767.
        if (uint32_t number = 0; style->GetNumber(&number) && number != 0)
            setTextAttribute(numbering, u"startAt", int64_t(number > 32767 ? 32767 : number));
    } else if (statedLook) {
        newTextChild(properties, u"a:buNone");
    }
}

void writeRun(XMLTag* paragraphTag, TextRun* run, bool statedLook) {
    // A slide-number field stays one, so that the slide goes on showing its own number wherever
    // it moves; the text is the number it showed, as its readers expect a field's text to be.
    XMLTag* runTag =
        run->m_bSlideNumberField_ ? newTextChild(paragraphTag, u"a:fld") : newTextChild(paragraphTag, u"a:r");
    if (run->m_bSlideNumberField_) {
        setTextAttribute(runTag, u"id", u"{2EEF4014-8FCD-43CF-B90E-F962D7342557}"_xmlValue);
        setTextAttribute(runTag, u"type", u"slidenum"_xmlValue);
    }
    XMLTag* properties = newTextChild(runTag, u"a:rPr");
    setTextAttribute(properties, u"lang", u"en-GB"_xmlValue);
    CharacterStyle* style = run->GetStyle();
    // Hundredths of a point, 1 to 400000 in the schema: the run's own size, which the body's
    // autofit scale shrinks when it is drawn, not the size drawn, which would be scaled twice.
    if (double size = 0; style && style->GetFontSize(&size) && std::isfinite(size) && size > 0) {
        const double scale = style->GetFontScale_();
        if (std::isfinite(scale) && scale > 0) size /= scale;
        setTextAttribute(properties, u"sz", int64_t(std::fmin(std::round(size * 100), 400000)));
    } else if (statedLook) setTextAttribute(properties, u"sz", kStatedLookFontSize);
    bool bold = false, italic = false, underline = false;
    if (style) {
        style->GetBold(&bold);
        style->GetItalic(&italic);
        style->GetUnderline(&underline);
    }
    if (bold || statedLook) setTextAttribute(properties, u"b", bold ? u"1"_xmlValue : u"0"_xmlValue);
    if (italic || statedLook) setTextAttribute(properties, u"i", italic ? u"1"_xmlValue : u"0"_xmlValue);
    if (underline || statedLook) setTextAttribute(properties, u"u", underline ? u"sng"_xmlValue : u"none"_xmlValue);
    setTextAttribute(properties, u"dirty", u"0"_xmlValue);
    setTextAttribute(properties, u"smtClean", u"0"_xmlValue);
    uint32_t rgba = 0;
    const bool colored = style && style->GetTextColorInternal(&rgba);
    if (colored && (rgba != 0x000000FF || statedLook)) {
        XMLTag* color = newTextChild(newTextChild(properties, u"a:solidFill"), u"a:srgbClr");
        char16_t digits[6];
        for (int i = 0; i < 6; ++i) digits[i] = u"0123456789ABCDEF"[(rgba >> (8 + 4 * (5 - i))) & 0xF];
        OpenXMLHelper::SetAttributeText(color, u"val", std::u16string_view(digits, 6));
    } else if (!colored && statedLook) {
        setTextAttribute(newTextChild(newTextChild(properties, u"a:solidFill"), u"a:schemeClr"), u"val",
                         u"tx1"_xmlValue);
    }
    bool named = false;
    if (style) {
        auto holder = make<ObjectRef>();
        if (style->GetFontName(holder.get())) {
            const Ref<Object> held = holder->Dereference();
            if (auto* typeface = dynamic_cast<String*>(held.get()); typeface && typeface->length() > 0) {
                named = true;
                for (ConstantName font : {ConstantName(u"a:latin"), ConstantName(u"a:cs")}) {
                    XMLTag* fontTag = newTextChild(properties, font);
                    setTextAttribute(fontTag, u"typeface", typeface);
                    setTextAttribute(fontTag, u"pitchFamily", u"34"_xmlValue);
                    setTextAttribute(fontTag, u"charset", u"0"_xmlValue);
                }
            }
        }
    }
    // A title placeholder inherits the theme's major font; a plain box shows the minor one.
    if (!named && statedLook) {
        setTextAttribute(newTextChild(properties, u"a:latin"), u"typeface", u"+mn-lt"_xmlValue);
        setTextAttribute(newTextChild(properties, u"a:ea"), u"typeface", u"+mn-ea"_xmlValue);
        setTextAttribute(newTextChild(properties, u"a:cs"), u"typeface", u"+mn-cs"_xmlValue);
    }
    XMLTag* text = newTextChild(runTag, u"a:t");
    MutableString* runText = run->GetText();
    text->SetCText(runText ? String::create(std::u16string(runText->view())) : String::literal(u""));
}

// The text body of the shape, of its own prefix; made when missing before an extension list, the
// last child the schema allows a shape. A presentation shape's names are the program's own.
XMLTag* shapeTextBody(XMLTag* shape) {
    const std::u16string_view prefix = OpenXMLHelper::tagPrefixView(shape);
    if (prefix == u"p") {
        if (XMLTag* body = textChild(shape, u"p:txBody")) return body;
        XMLTag* last = textChild(shape, u"p:extLst");
        const int32_t at = last ? shape->GetSubTagIndex(last) : -1;
        return OpenXMLHelper::InsertConstantTag(shape, u"p:txBody", at < 0 ? UINT32_MAX : uint32_t(at));
    }
    Ref<String> bodyName =
        OpenXMLHelper::CreateXMLTagName(String::create(std::u16string(prefix)).get(), String::literal(u"txBody").get());
    if (XMLTag* body = shape->FindSubTag(bodyName.get(), 0)) return body;
    const Ref<String> extensions =
        OpenXMLHelper::CreateXMLTagName(String::create(std::u16string(prefix)).get(), String::literal(u"extLst").get());
    XMLTag* last = shape->FindSubTag(extensions.get(), 0);
    const int32_t at = last ? shape->GetSubTagIndex(last) : -1;
    return shape->CreateSubTagEx(bodyName.get(), false, at < 0 ? UINT32_MAX : uint32_t(at));
}

}  // namespace

namespace {

// The fit the text was drawn at: the first run's scale and the first multiple line spacing's
// reduction (the editor fits every run and paragraph of a body alike).
void textFitOf(Section1* section, double* scale, double* reduction) {
    *scale = 1.0;
    *reduction = 0.0;
    bool scaleFound = false, reductionFound = false;
    const uint32_t count = section ? section->GetObjectCount() : 0;
    for (uint32_t i = 0; i < count && !(scaleFound && reductionFound); ++i) {
        auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObject(i));
        if (!paragraph) continue;
        ParagraphStyle1* style = paragraph->GetParagraphStyle();
        if (const LineSpacing* spacing = style ? style->GetLineSpacing() : nullptr;
            !reductionFound && spacing && spacing->IsMultiplier()) {
            *reduction = spacing->GetLineSpacingReduction_();
            reductionFound = true;
        }
        for (uint32_t c = 0; c < paragraph->GetObjectCount() && !scaleFound; ++c)
            if (auto* run = dynamic_cast<TextRun*>(paragraph->GetObject(c)); run && run->GetStyle()) {
                *scale = run->GetStyle()->GetFontScale_();
                scaleFound = true;
            }
    }
}

// The body's a:normAutofit states the fit the runs were drawn at, so that their own sizes, which
// are written, are drawn at it again; one inherited from the layout is stated on the slide once
// the text is shrunk. A body that stops any fitting (a:noAutofit, a:spAutoFit) is left alone.
void writeTextFit(XMLTag* properties, Section1* section) {
    double scale = 1.0, reduction = 0.0;
    textFitOf(section, &scale, &reduction);
    const bool fitted = (std::isfinite(scale) && scale < 1) || (std::isfinite(reduction) && reduction > 0);
    XMLTag* fit = textChild(properties, u"a:normAutofit");
    if (!fit && (!fitted || textChild(properties, u"a:noAutofit") || textChild(properties, u"a:spAutoFit"))) return;
    // After a text warp, the one child the schema puts before it.
    uint32_t at = textChild(properties, u"a:prstTxWarp") ? 1 : 0;
    if (fit) {
        at = uint32_t(properties->GetSubTagIndex(fit));
        properties->m_pSubTags.removeObjectAtIndex(at);
    }
    fit = OpenXMLHelper::InsertConstantTag(properties, u"a:normAutofit", at);
    // Thousandths of a percent; the schema keeps the scale at 1% at least.
    if (std::isfinite(scale) && scale < 1)
        setTextAttribute(fit, u"fontScale", int64_t(std::round(std::fmax(scale, 0.01) * 100000)));
    if (std::isfinite(reduction) && reduction > 0)
        setTextAttribute(fit, u"lnSpcReduction", int64_t(std::round(std::fmin(reduction, 0.8) * 100000)));
}

void writeShapeText(XMLTag* shape, Document1* document, bool statedLook) {
    if (!shape) return;
    XMLTag* body = shapeTextBody(shape);
    for (uint32_t i = body->GetSubTagCount(); i > 0; --i)
        if (body->GetSubTag(i - 1)->NameView() == u"a:p") body->m_pSubTags.removeObjectAtIndex(i - 1);
    // The schema asks a text body for one paragraph at least: a body left without is refused.
    struct KeepOneParagraph {
        XMLTag* body;
        ~KeepOneParagraph() {
            if (!textChild(body, u"a:p")) newTextChild(body, u"a:p");
        }
    } keepOneParagraph{body};
    if (!document) return;
    getOrCreateBodyChild(body, u"a:bodyPr", 0);
    XMLTag* properties = textChild(body, u"a:bodyPr");
    getOrCreateBodyChild(body, u"a:lstStyle", uint32_t(body->GetSubTagIndex(properties)) + 1);
    writeTextFit(properties, document->GetSection(0));
    // A master's placeholders shrink text that overflows; a plain box leaves it as it is.
    if (statedLook && !textChild(properties, u"a:noAutofit") && !textChild(properties, u"a:normAutofit") &&
        !textChild(properties, u"a:spAutoFit"))
        OpenXMLHelper::InsertConstantTag(properties, u"a:noAutofit", 0);

    Section1* section = document->GetSection(0);
    const uint32_t count = section ? section->GetObjectCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObject(i));
        if (!paragraph) continue;
        XMLTag* paragraphTag = newTextChild(body, u"a:p");
        if (paragraph->m_style || statedLook)
            writeParagraphProperties(paragraphTag, paragraph->m_style.get(), statedLook);
        for (uint32_t c = 0; c < paragraph->GetObjectCount(); ++c)
            if (auto* run = dynamic_cast<TextRun*>(paragraph->GetObject(c))) writeRun(paragraphTag, run, statedLook);
    }
}

}  // namespace

void SetShapeText(XMLTag* shape, Document1* document) { writeShapeText(shape, document, false); }

void SetPlaceholderText(XMLTag* shape, Document1* document) { writeShapeText(shape, document, true); }

bool InheritsShrinkTextOnOverflow(PPTXSlideBase* slide, XMLTag* shape) {
    if (!slide || !shape) return false;
    const Ref<OpenXMLNvSpPr> nvSpPr = make<OpenXMLNvSpPr>(shape);
    double fontScale = 1.0, reduction = 0.0;
    return PPTXHelper::DoGetNormAutoFitInfo(slide, textChild(shape, u"p:txBody"), nvSpPr->GetPlaceholderTag(),
                                            &fontScale, &reduction);
}

void TakeInheritedParagraphSpacing(PPTXSlideBase* slide, XMLTag* shape, Document1* document) {
    Section1* section = document ? document->GetSection(0) : nullptr;
    XMLTag* body = shape && slide ? textChild(shape, u"p:txBody") : nullptr;
    if (!section || !body) return;
    const Ref<OpenXMLNvSpPr> nvSpPr = make<OpenXMLNvSpPr>(shape);
    const PPTXReaderWriter::ParagraphPropertyPlaces places =
        PPTXReaderWriter::FindParagraphPropertyPlaces(slide, body, nvSpPr.get());
    // The body's paragraphs were written from the document's, one for one.
    uint32_t next = 0;
    for (uint32_t i = 0; i < body->GetSubTagCount(); ++i) {
        XMLTag* paragraphTag = body->GetSubTag(i);
        if (paragraphTag->NameView() != u"a:p") continue;
        Paragraph1* paragraph = nullptr;
        while (!paragraph && next < section->GetObjectCount())
            paragraph = dynamic_cast<Paragraph1*>(section->GetObject(next++));
        if (!paragraph) return;
        auto inherited = make<ParagraphStyle1>();
        PPTXReaderWriter::SetupParagraphProperties(places, paragraphTag, inherited.get(), 0.0);
        MarginInfo* from = inherited->GetMarginInfo();
        if (!from) continue;
        MarginInfo* into = paragraph->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo();
        if (from->GetMask_() & MarginInfo::kTopMarginBit)
            into->SetTopMarginEx_(from->GetTopMargin_(), from->GetTopMarginIsPercentage_());
        if (from->GetMask_() & MarginInfo::kBottomMarginBit)
            into->SetBottomMarginEx_(from->GetBottomMargin_(), from->GetBottomMarginIsPercentage_());
    }
}

void SetConnector(XMLTag* shape, int32_t kind, double ratio) {
    PPTXHelper::SetConnector(shape, String::literal(kind == 1 ? u"curvedConnector3" : u"bentConnector3").get(), ratio);
}

PPTXSlideBase* AddSlideNotes(PPTXSlideBase* slide) {
    auto* part = dynamic_cast<PPTXSlide*>(slide);
    PPTXPresentation* presentation = part ? part->m_pPPTXPresentation : nullptr;
    if (!presentation) return nullptr;
    PPTXNotesMaster* master =
        presentation->GetNotesMasterCount() > 0 ? presentation->GetNotesMaster(0) : presentation->NewNotesMaster(0);
    return presentation->NewNotesSlide(part, master);
}

void DeleteSlideNotes(PPTXSlideBase* slide) {
    auto* part = dynamic_cast<PPTXSlide*>(slide);
    PPTXPresentation* presentation = part ? part->m_pPPTXPresentation : nullptr;
    if (!presentation) return;
    Ref<PPTXNotesSlide> notes = part->GetPPTXNotesSlide();
    if (notes) presentation->DeleteNotesSlide(part, notes.get());
}

}  // namespace tsr::PPTXModifier
