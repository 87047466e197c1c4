// The styles part of a package into the rich-text model's named styles: one named style per
// style element, with its name, its kind, the styles it is based on, followed by and linked to,
// and its own paragraph and run properties (what it sets itself, not what its chain gives). The
// model's paragraphs and runs keep their resolved formatting, as a binary document's do, and name
// the style they are in besides.
#include <unordered_map>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXReaderWriter_Model.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/ParagraphStyle1.h"

namespace tsr::DOCXReaderWriter {

namespace {

// The package's names of the built-in styles a user sees capitalised ("heading 1" is shown and
// chosen as "Heading 1"); every other name stands as the package has it.
Ref<String> docxStyleShownName(const String* name) {
    static const std::unordered_map<std::u16string_view, std::u16string_view> kShown = {
        {u"caption", u"Caption"},     {u"footer", u"Footer"},       {u"header", u"Header"},
        {u"heading 1", u"Heading 1"}, {u"heading 2", u"Heading 2"}, {u"heading 3", u"Heading 3"},
        {u"heading 4", u"Heading 4"}, {u"heading 5", u"Heading 5"}, {u"heading 6", u"Heading 6"},
        {u"heading 7", u"Heading 7"}, {u"heading 8", u"Heading 8"}, {u"heading 9", u"Heading 9"},
    };
    if (!name) return nullptr;
    const auto shown = kShown.find(name->view());
    return shown != kShown.end() ? String::create(shown->second) : String::create(name->u16());
}

NamedStyle::Kind docxStyleKind(const String* type) {
    if (!type || type->view() == u"paragraph") return NamedStyle::kParagraphKind;
    if (type->view() == u"character") return NamedStyle::kCharacterKind;
    if (type->view() == u"table") return NamedStyle::kTableKind;
    return NamedStyle::kNumberingKind;
}

double docxTwipsInches(const String* text) { return TwipsValueOfDOCXText(text) / 1440.0; }

// What the style's own "w:pPr" sets: alignment, indents, spacing and line spacing.
void setupNamedParagraphProperties(ParagraphStyle1* target, DOCXParagraphProperties* own) {
    if (!own) return;
    if (const String* align = own->GetAlign()) target->SetAlignment_(GetTextAlignmentFromString(align));
    if (const String* hanging = own->GetIndentHang()) target->SetFirstLineOffset_(-docxTwipsInches(hanging));
    else if (const String* first = own->GetIndentFirstLine()) target->SetFirstLineOffset_(docxTwipsInches(first));
    const String* left = own->GetLeftIndent();
    const String* right = own->GetRightIndent();
    const String* before = own->GetSpacingBefore();
    const String* after = own->GetSpacingAfter();
    if (left || right || before || after) {
        MarginInfo* margins = target->GetOrCreateMarginInfo();
        // Only the sides the style names are its own.
        margins->SetMask_(0);
        if (left) margins->SetLeftMargin_(docxTwipsInches(left));
        if (right) margins->SetRightMargin_(docxTwipsInches(right));
        if (before) margins->SetTopMargin_(docxTwipsInches(before));
        if (after) margins->SetBottomMargin_(docxTwipsInches(after));
    }
    if (const String* line = own->GetSpacingLine()) {
        const String* rule = own->GetSpacingLineRule();
        const double value = double(IntegerValueOfDOCXText(line));
        if (!rule || rule->view() == u"auto") {
            target->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(value / 240.0, 0.0);
        } else {
            LineSpacing* spacing = target->GetOrCreateLineSpacing();
            spacing->SetLineSpacingPointSize_(value / 20.0);
            spacing->SetLineSpacingExactHeight_(rule->view() == u"exact");
        }
    }
    if (own->GetContextualSpacing()) target->SetNoSpaceWhenAdjacentSameStyle_(true);
    bool present = false;
    if (own->GetPageBreakBefore(&present) && present) target->SetPageBreakBefore_(true);
}

// What the style's own "w:rPr" sets: face, size, bold, italic, underline and the colours.
void setupNamedRunProperties(CharacterStyle* target, DOCXRunProperties* own, DOCXStyles* styles) {
    if (!own) return;
    if (Ref<String> face = styles->RunPropertiesFace(own)) target->SetFontName_(face.get());
    bool found = false;
    const double size = own->GetFontSize(&found);
    if (found && size > 0) target->SetFontSize_(size, 1.0);
    found = false;
    const bool bold = own->GetBold(&found);
    if (found) target->SetBold_(bold);
    found = false;
    const bool italic = own->GetItalic(&found);
    if (found) target->SetItalic_(italic);
    found = false;
    const int32_t underline = own->GetUnderlineStyle(&found);
    if (found) target->SetUnderlineStyle_(underline);
    if (Ref<String> color = own->GetColor_(); color && color->view() != u"auto")
        target->SetTextColor_(OpenXMLHelper::ColorFromColorString(color.get(), 0x000000FFu));
    if (Ref<String> highlight = own->GetHighlight_())
        target->SetHighlightColor_(OpenXMLHelper::ColorFromColorString(highlight.get(), 0xFFFFFF00u));
}

// Whether linking style to base would make a chain that comes back to style: the lookups walk
// base chains without a bound of their own.
bool namedBaseLoops(const NamedStyle* style, const NamedStyle* base, uint32_t most) {
    for (uint32_t hops = 0; base && hops <= most; ++hops) {
        if (base == style) return true;
        base = base->m_pParagraphStyle ? base->m_pParagraphStyle->GetNamedStyle() : nullptr;
    }
    return base != nullptr;
}

}  // namespace

void SetupNamedStylesFromDOCXDocument(Document1* model, DOCXDocument* document, DocFromDOCXHelper* context) {
    DocumentContent* content = model ? model->GetDocumentContent() : nullptr;
    DOCXStyles* styles = document ? document->GetStyles() : nullptr;
    if (!content || !styles || !context) return;
    std::vector<std::pair<DOCXStyle*, NamedStyle*>> made;
    for (const Ref<Object>& object : styles->m_pStyles_->objects()) {
        auto* style = cast<DOCXStyle>(object.get());
        if (!style) continue;
        style->Setup();
        Ref<NamedStyle> named = make<NamedStyle>(model);
        named->m_eKind = docxStyleKind(style->m_psType.get());
        named->m_psStyleId = style->m_psStyleId;
        if (const XMLTag* element = style->m_pXMLStyleTag) {
            named->m_bHidden = element->FindSubTag(String::literal(u"w:semiHidden").get(), 0) ||
                               element->FindSubTag(String::literal(u"w:hidden").get(), 0);
            named->m_bQuickStyle = element->FindSubTag(String::literal(u"w:qFormat").get(), 0) != nullptr;
        }
        // A style without a name is known by its identifier, as other readers show it.
        named->m_psName = docxStyleShownName(style->m_psName ? style->m_psName.get() : style->m_psStyleId.get());
        if (!named->m_psName) named->m_psName = String::literal(u"");
        context->m_namedStyles.emplace(style, named.get());
        made.emplace_back(style, named.get());
        content->m_namedStyles->addObject(std::move(named));
    }
    const auto namedOf = [&](const String* id) -> NamedStyle* {
        auto* style = id ? cast<DOCXStyle>(styles->FindStyle(id)) : nullptr;
        const auto found = style ? context->m_namedStyles.find(style) : context->m_namedStyles.end();
        return found != context->m_namedStyles.end() ? found->second : nullptr;
    };
    const uint32_t most = uint32_t(made.size()) + 1;
    for (auto [style, named] : made) {
        setupNamedParagraphProperties(named->m_pParagraphStyle.get(), style->GetParagraphProperties());
        setupNamedRunProperties(named->m_pCharacterStyle.get(), style->GetRunProperties(), styles);
        if (NamedStyle* next = namedOf(style->m_psNext.get()); next != named) named->m_pNextStyle = next;
        if (NamedStyle* linked = namedOf(style->m_psLink.get()); linked != named) named->m_pLinkedStyle = linked;
        NamedStyle* base = namedOf(style->m_psBasedOn.get());
        if (!base || namedBaseLoops(named, base, most)) continue;
        named->m_pParagraphStyle->SetNamedStyle_(base);
        named->m_pCharacterStyle->SetNamedStyle_(base);
    }
}

NamedStyle* NamedStyleOfDOCXParagraph(DOCXParagraph* docxParagraph, DocFromDOCXHelper* context) {
    DOCXDocument* document = context ? context->GetDOCXDocument() : nullptr;
    DOCXStyles* styles = document ? document->GetStyles() : nullptr;
    if (!styles || context->m_namedStyles.empty()) return nullptr;
    DOCXParagraphProperties* properties = docxParagraph->GetParagraphProperties();
    const String* id = properties ? properties->GetStyle() : nullptr;
    auto* style = id && !id->empty() ? cast<DOCXStyle>(styles->FindStyle(id)) : nullptr;
    // A paragraph naming no paragraph style, or one the part lacks, is in the default one.
    if (!style || docxStyleKind(style->m_psType.get()) != NamedStyle::kParagraphKind)
        style = styles->m_pDefaultParagraphStyle;
    const auto found = style ? context->m_namedStyles.find(style) : context->m_namedStyles.end();
    return found != context->m_namedStyles.end() ? found->second : nullptr;
}

NamedStyle* NamedStyleOfDOCXStyle(const DOCXStyle* style, DocFromDOCXHelper* context) {
    if (!style || !context) return nullptr;
    const auto found = context->m_namedStyles.find(style);
    return found != context->m_namedStyles.end() ? found->second : nullptr;
}

}  // namespace tsr::DOCXReaderWriter
