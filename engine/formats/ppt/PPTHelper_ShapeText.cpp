// A shape's text written back into its client text box: the characters and style runs rebuilt
// from the model's paragraphs, the fonts the runs name entered into the document's collection, and
// the box's children put into the order the format wants them.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTHelper_Setup.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTInteractiveRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTagExtensions.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/String.h"
#include "platform/foundation/TextServices.h"

namespace tsr::PPTHelper {

namespace {

constexpr uint16_t kShapeTextWrapProperty = 0x0085;
constexpr int32_t kShapeTextOtherTextType = 4;
constexpr uint8_t kShapeTextExplicitColorIndex = 0xFE;
constexpr size_t kShapeTextFaceNameUnits = 32;
constexpr uint8_t kShapeTextNewFontPitchAndFamily = 0xAC;
// A font index is 16 bits wide: a collection this long has no index left for another font.
constexpr size_t kShapeTextMaxFonts = 0x10000;

// A double as a 16-bit field, truncated toward zero and held to the field's range; none for a
// value that is no number, which a conversion could not give a meaning.
std::optional<int16_t> shapeTextInt16(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return int16_t(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

FontCollectionContainer* shapeTextFonts(DocumentContainer* document, bool create) {
    DocumentTextInfoContainer* info = document ? document->documentTextInfo.get() : nullptr;
    if (!info) return nullptr;
    if (!info->fontCollection && create) info->fontCollection = make<FontCollectionContainer>();
    return info->fontCollection.get();
}

// The name as a face name holds it: at most 32 units, so that a longer name finds the entry it
// made before instead of adding another on every edit.
std::u16string_view shapeTextFaceName(const String* name) { return name->view().substr(0, kShapeTextFaceNameUnits); }

std::optional<uint16_t> shapeTextFontIndex(DocumentContainer* document, const String* name) {
    if (uint16_t index = 0; FontIndexRefFromFontName(document, name, &index)) return index;
    FontCollectionContainer* fonts = name ? shapeTextFonts(document, true) : nullptr;
    if (!fonts || fonts->rgFontCollectionEntry.size() >= kShapeTextMaxFonts) return std::nullopt;
    const auto index = uint16_t(fonts->rgFontCollectionEntry.size());
    Ref<FontCollectionEntry> entry = make<FontCollectionEntry>();
    FontEntityAtom* atom = entry->fontEntityAtom.get();
    const std::u16string_view face = shapeTextFaceName(name);
    atom->lfFaceName.assign(kShapeTextFaceNameUnits, u'\0');
    std::copy(face.begin(), face.end(), atom->lfFaceName.begin());
    atom->lfPitchAndFamily = kShapeTextNewFontPitchAndFamily;
    // Each entity atom carries its index in the collection as its instance, as readers expect.
    atom->rh_.recInstance = uint16_t(index & 0x0FFF);
    fonts->rgFontCollectionEntry.push_back(std::move(entry));
    return index;
}

// The character exception of a run: bold, italic and underline where set, always an explicit
// colour and size, and the font when the style names one.
void setupShapeTextCharacterRun(TextCFException* cf, TextRun* run, DocumentContainer* document) {
    CharacterStyle* style = run->GetCharacterStyle();
    if (!style) return;
    bool bold = false, italic = false, underline = false;
    uint32_t color = 0x000000FF;
    double size = 11.0;
    style->GetBold(&bold);
    style->GetItalic(&italic);
    style->GetUnderline(&underline);
    style->GetTextColorInternal(&color);
    style->GetFontSize(&size);
    if (bold || italic || underline) {
        cf->fontStyle = make<CFStyle>();
        cf->fontStyle->bold = cf->masks.bold = bold;
        cf->fontStyle->italic = cf->masks.italic = italic;
        cf->fontStyle->underline = cf->masks.underline = underline;
    }
    cf->SetColor(uint8_t(color >> 24), uint8_t(color >> 16), uint8_t(color >> 8), kShapeTextExplicitColorIndex);
    // A size past the field's range is held to it rather than wrapped to a negative size.
    cf->SetSize(shapeTextInt16(size).value_or(11));
    ObjectRef holder;
    if (!style->GetFontName(&holder)) return;
    const String* name = holder.Str();
    if (!name || name->length() == 0) return;
    if (std::optional<uint16_t> index = shapeTextFontIndex(document, name)) cf->SetFontRef(*index);
}

// The line spacing as stored: a multiplier as a percentage, an exact spacing as minus master
// units.
std::optional<int16_t> shapeTextLineSpacing(const LineSpacing* spacing) {
    if (spacing->IsMultiplier()) return shapeTextInt16(spacing->GetMultipler() * 100);
    const double units = std::round(spacing->GetPointSize() / 72 * 576);
    return shapeTextInt16(-units);
}

bool isShapeTextRecord(MSOfficeRecordBase* item) {
    return cast<TextCharsAtom>(item) || cast<TextBytesAtom>(item) || cast<StyleTextPropAtom>(item) ||
           cast<TextSpecialInfoAtom>(item) || cast<OutlineTextRefAtom>(item) || cast<MasterTextPropAtom>(item);
}

bool isShapeTextField(MSOfficeRecordBase* item) {
    return cast<SlideNumberMCAtom>(item) || cast<DateTimeMCAtom>(item) || cast<GenericDateMCAtom>(item) ||
           cast<HeaderMCAtom>(item) || cast<FooterMCAtom>(item) || cast<RTFDateTimeMCAtom>(item);
}

// The reordering of a text box's children: each child found is swapped into the next free place,
// which moves only children not yet placed.
class ShapeTextBoxOrder {
public:
    explicit ShapeTextBoxOrder(std::vector<Ref<TextClientDataSubContainerOrAtom>>& children) : m_children(children) {}

    // The first child from the free place on that matches, moved to the free place; false for
    // none.
    template <class Match>
    bool PlaceNext(Match match) {
        for (size_t i = m_free; i < m_children.size(); ++i) {
            if (!match(itemAt(i))) continue;
            std::swap(m_children[i], m_children[m_free]);
            ++m_free;
            return true;
        }
        return false;
    }
    // Whether a child from the free place on matches; nothing moves.
    template <class Match>
    bool HasNext(Match match) const {
        for (size_t i = m_free; i < m_children.size(); ++i)
            if (match(itemAt(i))) return true;
        return false;
    }
    template <class Match>
    void PlaceAll(Match match) {
        while (PlaceNext(match)) {
        }
    }

private:
    MSOfficeRecordBase* itemAt(size_t i) const {
        return m_children[i] ? m_children[i]->m_pContainedItem_.get() : nullptr;
    }

    std::vector<Ref<TextClientDataSubContainerOrAtom>>& m_children;
    size_t m_free = 0;
};

// The slide-number markers stand where the new text's slide-number fields do: a marker left at
// its old place would turn whatever character now stands there into the number. Markers beyond
// the fields go, and a field the text gained gets one.
void placeSlideNumberMarkers(std::vector<Ref<TextClientDataSubContainerOrAtom>>& children,
                             const std::vector<int32_t>& positions) {
    size_t next = 0;
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&](const Ref<TextClientDataSubContainerOrAtom>& child) {
                                      auto* marker =
                                          cast<SlideNumberMCAtom>(child ? child->m_pContainedItem_.get() : nullptr);
                                      if (!marker) return false;
                                      if (next == positions.size()) return true;
                                      marker->position = positions[next++];
                                      return false;
                                  }),
                   children.end());
    for (; next < positions.size(); ++next) {
        Ref<SlideNumberMCAtom> marker = make<SlideNumberMCAtom>();
        marker->position = positions[next];
        Ref<TextClientDataSubContainerOrAtom> child = make<TextClientDataSubContainerOrAtom>();
        child->SetupRecordHeader(0, 0, 0x0FD8);
        child->m_pContainedItem_ = std::move(marker);
        children.push_back(std::move(child));
    }
}

template <class Record>
bool isShapeTextChild(MSOfficeRecordBase* item) {
    return cast<Record>(item) != nullptr;
}

// The ninth-version properties that number a paragraph in the scheme from the number: an entry
// of the shape's own that does, else one added (the style word holds 16 places). None where the
// shape has no such properties or no place is left.
std::optional<uint32_t> shapeTextNumberingEntry(StyleTextProp9Atom* numbering, int32_t scheme, uint32_t first) {
    if (!numbering) return std::nullopt;
    const int16_t start = int16_t(std::clamp<uint32_t>(first, 1, 32767));
    std::vector<Ref<StyleTextProp9>>& entries = numbering->rgStyleTextProp9;
    for (size_t i = 0; i < entries.size() && i < 16; ++i) {
        const TextPFException9* pf9 = entries[i] ? entries[i]->pf9.get() : nullptr;
        if (pf9 && pf9->fBulletHasAutoNumber && *pf9->fBulletHasAutoNumber && pf9->bulletAutoNumberScheme &&
            pf9->bulletAutoNumberScheme->scheme == scheme && pf9->bulletAutoNumberScheme->startNum == start)
            return uint32_t(i);
    }
    if (entries.size() >= 16) return std::nullopt;
    Ref<StyleTextProp9> entry = make<StyleTextProp9>();
    entry->pf9->fBulletHasAutoNumber = int16_t(1);
    entry->pf9->bulletAutoNumberScheme = make<TextAutoNumberScheme>();
    entry->pf9->bulletAutoNumberScheme->scheme = scheme;
    entry->pf9->bulletAutoNumberScheme->startNum = start;
    entries.push_back(std::move(entry));
    return uint32_t(entries.size() - 1);
}

// A numbered paragraph's first character run points at the properties that number it.
void numberShapeTextParagraph(Paragraph1* paragraph, TextCFRun* characterRun, StyleTextProp9Atom* numbering) {
    ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    int32_t scheme = -1;
    uint32_t first = 1;
    if (!style || !characterRun || !style->GetNumberedList() || !style->GetListInfo()->GetNumberScheme(&scheme) ||
        scheme < 0)
        return;
    style->GetNumber(&first);
    const std::optional<uint32_t> entry = shapeTextNumberingEntry(numbering, scheme, first);
    if (!entry) return;
    TextCFException* cf = characterRun->cf.get();
    if (!cf->fontStyle) cf->fontStyle = make<CFStyle>();
    cf->fontStyle->pp9rt = *entry;
    cf->masks.fHasStyle = 0xF;
}

}  // namespace

StyleTextProp9Atom* ShapeNinthTextProperties(OfficeArtSpContainer* container) {
    auto* data = container ? cast<PPTOfficeArtClientData>(container->clientData.get()) : nullptr;
    if (!data) return nullptr;
    for (const Ref<ShapeClientRoundtripDataSubContainerOrAtom>& entry : data->rgShapeClientRoundtripData) {
        auto* tags = cast<ShapeProgTagsContainer>(entry ? entry->m_pContainedItem_.get() : nullptr);
        for (size_t i = 0; tags && i < tags->rgChildRec.size(); ++i) {
            auto* binary = cast<ShapeProgBinaryTagContainer>(
                tags->rgChildRec[i] ? tags->rgChildRec[i]->m_pContainedItem_.get() : nullptr);
            auto* ninth = binary && binary->rec ? cast<PP9ShapeBinaryTagExtension>(binary->rec->m_pContainedItem_.get())
                                                : nullptr;
            if (ninth && ninth->styleTextPropAtom) return ninth->styleTextPropAtom.get();
        }
    }
    return nullptr;
}

void SetShapeText(OfficeArtSpContainer* container, Document1* document, uint32_t slidePersistId, PPTInfo* info) {
    if (!container) return;
    DocumentContainer* documentContainer = GetDocumentContainer(info);
    OfficeBinaryHelper::SetShapePropertyValue(container, kShapeTextWrapProperty, 0);
    // A shape read without text has no text box: it gets one, or the text it is given now would
    // be lost on saving.
    bool madeBox = false;
    auto* box = dynamic_cast<PPTOfficeArtClientTextbox*>(container->GetOrCreateClientTextBox(&madeBox));
    if (!box) return;
    if (madeBox) CreateTextHeaderClientData(box, kShapeTextOtherTextType);

    // The old text goes; headers, fields, bookmarks, actions and rulers stay.
    bool removedReference = false;
    std::optional<int32_t> referencedTextType;
    std::vector<Ref<TextClientDataSubContainerOrAtom>>& children = box->rgChildRec_;
    for (const Ref<TextClientDataSubContainerOrAtom>& child : children) {
        auto* reference = cast<OutlineTextRefAtom>(child ? child->m_pContainedItem_.get() : nullptr);
        if (!reference) continue;
        removedReference = true;
        TextHeaderAtom* header =
            GetTextAtomsByRefEx(documentContainer, slidePersistId, reference, nullptr, nullptr, nullptr);
        referencedTextType = header ? std::optional<int32_t>(header->textType) : std::nullopt;
    }
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const Ref<TextClientDataSubContainerOrAtom>& child) {
                                      return child && isShapeTextRecord(child->m_pContainedItem_.get());
                                  }),
                   children.end());

    Ref<MutableString> text = MutableString::create();
    Ref<StyleTextPropAtom> styleAtom = make<StyleTextPropAtom>();
    uint32_t offset = 0;
    bool anyParagraph = false;
    std::vector<int32_t> slideNumbers;
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    BaseChildObject1* body = content && content->GetObjectCount() > 0 ? content->GetObject(0) : nullptr;
    const uint32_t bodyCount = body ? body->GetObjectCount() : 0;
    StyleTextProp9Atom* numbering = ShapeNinthTextProperties(container);
    for (uint32_t i = 0; i < bodyCount; ++i) {
        auto* paragraph = dynamic_cast<Paragraph1*>(body->GetObject(i));
        if (!paragraph) continue;
        anyParagraph = true;
        const size_t firstCharacterRun = styleAtom->rgTextCFRun.size();
        uint32_t paragraphLength = 0;
        TextCFRun* lastCharacterRun = nullptr;
        const uint32_t objectCount = paragraph->GetObjectCount();
        for (uint32_t j = 0; j < objectCount; ++j) {
            auto* run = dynamic_cast<TextRun*>(paragraph->GetObject(j));
            if (!run) continue;
            // A slide-number field is the one character its marker stands on, "*" as the format's
            // writers put it, whatever number it showed while it was edited.
            static const Ref<String> kFieldCharacter = String::literal(u"*");
            const MutableString* runText = run->GetText();
            const bool field = run->m_bSlideNumberField_ && runText && runText->length() > 0;
            const uint32_t length = field ? 1 : runText ? runText->length() : 0;
            if (run->m_bSlideNumberField_ && length > 0) slideNumbers.push_back(int32_t(offset + paragraphLength));
            if (length > 0 || j + 1 == objectCount) {
                Ref<TextCFRun> characterRun = make<TextCFRun>(offset + paragraphLength);
                characterRun->count = length;
                setupShapeTextCharacterRun(characterRun->cf.get(), run, documentContainer);
                lastCharacterRun = characterRun.get();
                styleAtom->rgTextCFRun.push_back(std::move(characterRun));
            }
            paragraphLength += length;
            if (field) text->appendString(kFieldCharacter.get());
            else if (length) text->appendString(runText);
        }
        if (i + 1 != bodyCount) text->appendCharacter(0x0D);
        TextPFRun* paragraphRun = CreateTextRun_(paragraph, styleAtom.get(), offset);
        paragraphRun->count = paragraphLength + 1;
        if (lastCharacterRun) {
            ++lastCharacterRun->count;
        } else {
            Ref<TextCFRun> characterRun = make<TextCFRun>(offset + paragraphLength);
            characterRun->count = 1;
            styleAtom->rgTextCFRun.push_back(std::move(characterRun));
        }
        numberShapeTextParagraph(paragraph, styleAtom->rgTextCFRun[firstCharacterRun].get(), numbering);
        offset += paragraphRun->count;
    }
    if (!anyParagraph) {
        CreateTextRun_(nullptr, styleAtom.get(), offset)->count = 1;
        Ref<TextCFRun> characterRun = make<TextCFRun>(offset);
        characterRun->count = 1;
        styleAtom->rgTextCFRun.push_back(std::move(characterRun));
    }

    placeSlideNumberMarkers(children, slideNumbers);
    if (removedReference && referencedTextType) CreateTextHeaderClientData(box, *referencedTextType);
    CreateTextCharsClientData(box, text.get());
    Ref<TextClientDataSubContainerOrAtom> styleChild = make<TextClientDataSubContainerOrAtom>();
    styleChild->SetupRecordHeader(0, 0, 0x0FA1);
    styleChild->m_pContainedItem_ = std::move(styleAtom);
    children.push_back(std::move(styleChild));
    CreateTextSpecialInfoClientData(box, text.get());
    ValidateShapeTextBox(children);
}

TextPFRun* CreateTextRun_(Paragraph1* paragraph, StyleTextPropAtom* styleAtom, uint32_t start) {
    Ref<TextPFRun> run = make<TextPFRun>(start);
    TextPFRun* created = run.get();
    styleAtom->rgTextPFRun.push_back(std::move(run));
    if (!paragraph) return created;
    ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
    TextPFException* pf = created->pf.get();
    int32_t alignment = ParagraphStyle1::kAlignLeft;
    style->GetAlignment(&alignment);
    // A numbered paragraph is a bulleted one that its ninth-version properties number.
    const bool bulleted = style->GetBulletedList() || style->GetNumberedList();
    uint32_t level = 0;
    if (bulleted) style->GetIndentLevel(&level);
    pf->masks.hasBullet = true;
    pf->bulletFlags = make<BulletFlags>();
    pf->bulletFlags->fHasBullet = bulleted;
    created->indentLevel = uint16_t(std::min<uint32_t>(level, 0xFFFF));
    pf->SetAlign(TextAlignmentEnumFromTextAlignment(alignment));
    if (const LineSpacing* spacing = style->GetLineSpacing()) {
        if (std::optional<int16_t> value = shapeTextLineSpacing(spacing)) {
            pf->masks.lineSpacing = true;
            pf->lineSpacing_ = *value;
        }
    }
    if (const MarginInfo* margins = style->GetMarginInfo()) {
        pf->masks.spaceBefore = pf->masks.spaceAfter = true;
        pf->spaceBefore_ = LogicalUnitParaSpacing(margins->GetTopMargin());
        pf->spaceAfter_ = LogicalUnitParaSpacing(margins->GetBottomMargin());
        // Where the file hung the mark, the paragraph says so itself (in master units), whatever
        // its ruler or its master holds.
        if (double hang = 0; bulleted && style->GetFirstLineOffset(&hang) && hang < 0) {
            const double left = margins->GetLeftMargin() * 576;
            pf->masks.leftMargin = pf->masks.indent = true;
            pf->leftMargin = shapeTextInt16(left).value_or(0);
            pf->indent = shapeTextInt16(left + hang * 576).value_or(0);
        }
    }
    return created;
}

bool ValidateShapeTextBox(std::vector<Ref<TextClientDataSubContainerOrAtom>>& children) {
    ShapeTextBoxOrder order(children);
    bool complete = order.PlaceNext(isShapeTextChild<TextHeaderAtom>);
    const auto isText = [](MSOfficeRecordBase* item) { return cast<TextCharsAtom>(item) || cast<TextBytesAtom>(item); };
    // A second text stays where it is.
    if (order.PlaceNext(isText) && order.HasNext(isText)) complete = false;
    if (!order.PlaceNext(isShapeTextChild<StyleTextPropAtom>)) complete = false;
    order.PlaceAll(isShapeTextField);
    order.PlaceAll(isShapeTextChild<TextBookmarkAtom>);
    order.PlaceAll(isShapeTextChild<TextSpecialInfoAtom>);
    while (order.PlaceNext(isShapeTextChild<InteractiveInfoInstance>))
        if (!order.PlaceNext(isShapeTextChild<TextInteractiveInfoInstance>)) complete = false;
    order.PlaceAll(
        [](MSOfficeRecordBase* item) { return cast<TextRulerAtom>(item) || cast<MasterTextPropAtom>(item); });
    return complete;
}

bool FontIndexRefFromFontName(DocumentContainer* document, const String* fontName, uint16_t* fontIndex) {
    FontCollectionContainer* fonts = fontName ? shapeTextFonts(document, false) : nullptr;
    if (!fonts) return false;
    const std::u16string_view sought = shapeTextFaceName(fontName);
    const size_t count = std::min(fonts->rgFontCollectionEntry.size(), kShapeTextMaxFonts);
    for (size_t i = 0; i < count; ++i) {
        const FontCollectionEntry* entry = fonts->rgFontCollectionEntry[i].get();
        if (!entry || !entry->fontEntityAtom) continue;
        if (!text::EqualIgnoringCase(entry->fontEntityAtom->GetFaceName(), sought)) continue;
        if (fontIndex) *fontIndex = uint16_t(i);
        return true;
    }
    return false;
}

uint16_t GetOrCreateFontIndexRefFromFontName(DocumentContainer* document, const String* fontName) {
    return shapeTextFontIndex(document, fontName).value_or(0);
}

}  // namespace tsr::PPTHelper
