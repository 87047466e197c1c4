#include "engine/richtext/model/TextRun.h"

#include "engine/richtext/model/NamedStyle.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterFormatValues.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/OwnStyleHelpers.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/PositionStory.h"

namespace tsr {

char16_t TextRun::GetCharacterAtOffset(uint32_t t) {
    const uint32_t start = GetGlyphOffset();
    if (t < start || t - start >= GetTextLength()) return 0;
    return m_psText->u16()[t - start];
}

CharacterStyle* TextRun::GetCharacterStyle() {
    if (CharacterStyle* own = GetStyle()) return own;
    return BaseChildObject1::GetCharacterStyle();
}

void TextRun::SetupStyle() { setupOwnStyleOfNode(m_pStyle, this, BaseChildObject1::GetCharacterStyle()); }

CharacterStyle* TextRun::GetOrCreateCharacterStyle() {
    SetupStyle();
    return m_pStyle.get();
}

void TextRun::SetText(const String* text) { m_psText = text ? MutableString::create(text->view()) : nullptr; }

void TextRun::ApplyNamedStyle(NamedStyle* namedStyle) {
    if (!m_pStyle) m_pStyle = make<CharacterStyle>(this);
    // A run in a character style of its own stays in it when its paragraph takes another style.
    const NamedStyle* current = m_pStyle->GetNamedStyle();
    if (namedStyle && namedStyle->m_eKind == NamedStyle::kParagraphKind && current &&
        current->m_eKind == NamedStyle::kCharacterKind)
        return;
    m_pStyle->SetNamedStyle_(namedStyle);
}

void TextRun::SetStyle_(CharacterStyle* style) {
    if (style == m_pStyle.get()) return;
    Ref<InfoBase> parentInfo =
        m_pStyle ? Ref<InfoBase>(m_pStyle->GetParentInfo()) : Ref<InfoBase>(BaseChildObject1::GetCharacterStyle());
    m_pStyle.reset();
    if (!style) return;
    SetStyleClone(style);
    if (m_pStyle) m_pStyle->SetParentInfo(parentInfo.get());
}

void TextRun::AdoptStyle_(Ref<CharacterStyle> style) {
    if (!style || style.get() == m_pStyle.get()) return SetStyle_(style.get());
    Ref<InfoBase> parentInfo =
        m_pStyle ? Ref<InfoBase>(m_pStyle->GetParentInfo()) : Ref<InfoBase>(BaseChildObject1::GetCharacterStyle());
    // What a copy takes anew: this run as its owner and the parent the old style had.
    style->SetOwner_(this);
    style->SetParentInfo(parentInfo.get());
    m_pStyle = std::move(style);
}

void TextRun::ModifyStyle(CharacterStyle* style, bool all) {
    if (!m_pStyle) {
        SetStyle_(style);
        return;
    }
    CharacterStyle* own = m_pStyle.get();
    if (!style) {
        if (!all) return;
        // The reset values of a run that is to look plain.
        own->SetBold(false);
        own->SetItalic(false);
        own->SetUnderline(false);
        own->SetStrikethrough(false);
        own->SetTextColor_(0x000000FF);
        own->SetHighlightColor_(0xFFFFFF00);
        own->SetFontSize(11.0);
        own->SetFontName(nullptr);
        return;
    }
    const uint16_t mask = style->GetMask_();
    auto takes = [all, mask](uint16_t bit) { return all || (mask & bit) != 0; };
    if (takes(CharacterStyle::kBoldBit)) own->SetBold(style->GetBold_());
    if (takes(CharacterStyle::kItalicBit)) own->SetItalic(style->GetItalic_());
    if (takes(CharacterStyle::kUnderlineBit)) own->SetUnderlineStyle(style->GetUnderlineStyle_());
    if (takes(CharacterStyle::kStrikethroughBit)) own->SetStrikethroughStyle(style->GetStrikethroughStyle_());
    if (takes(CharacterStyle::kTextColorBit)) own->SetTextColor_(style->GetTextColor_());
    if (takes(CharacterStyle::kHighlightColorBit)) own->SetHighlightColor_(style->GetHighlightColor_());
    if (takes(CharacterStyle::kFontSizeBit)) own->SetFontSize(style->GetFontSize_());
    if (takes(CharacterStyle::kFontNameBit)) own->SetFontName(style->GetFontName_());
    // Set apart from the mask: taken where the style sets it.
    if (style->HasHidden_()) own->SetHidden_(style->GetHidden_());
}

Ref<TextRun> TextRun::Split(uint32_t n) {
    const uint32_t length = GetTextLength();
    if (n > length) n = length;
    auto tail = make<TextRun>();
    tail->m_pTrackInsertInfo = m_pTrackInsertInfo;
    tail->m_psText = MutableString::create(m_psText ? m_psText->view().substr(n) : std::u16string_view());
    if (m_psText) m_psText->deleteCharactersInRange(n, length - n);
    if (m_pStyle) tail->SetStyleClone(m_pStyle.get());
    tail->m_bSlideNumberField_ = m_bSlideNumberField_;
    tail->m_bDateTimeField_ = m_bDateTimeField_;

    catchUpWithParentIndex();
    if (m_bGlyphOffsetLoaded) {
        tail->m_ulGlyphOffset = m_ulGlyphOffset + n;
        tail->m_bGlyphOffsetLoaded = true;
        if (m_bGlyphLengthLoaded) {
            tail->m_ulGlyphLength = m_ulGlyphLength - n;
            tail->m_bGlyphLengthLoaded = true;
        }
        m_ulGlyphLength = n;
        m_bGlyphLengthLoaded = true;
    } else {
        m_bGlyphLengthLoaded = false;
        m_ulGlyphLength = 0;
    }
    if (m_bDOCOffsetLoaded) {
        tail->m_cpDOCOffset = m_cpDOCOffset + n;
        tail->m_bDOCOffsetLoaded = true;
        // A run computes its DOC length on every call; one cached by other code is kept right.
        if (m_bDOCLengthLoaded) {
            tail->m_cpDOCLength = m_cpDOCLength - n;
            tail->m_bDOCLengthLoaded = true;
            m_cpDOCLength = n;
        }
    } else {
        m_bDOCLengthLoaded = false;
        m_cpDOCLength = 0;
    }
    dropParentChildGlyphSpans();
    return tail;
}

void TextRun::InsertText(uint32_t index, const String* text) {
    if (!text) return;
    if (!m_psText) m_psText = MutableString::create();
    m_psText->insertString(text->view(), index);
}

void TextRun::AppendText(MutableString* text, bool) {
    if (text && m_psText) text->appendString(m_psText.get());
}

void TextRun::CopyCharacterStyles(DocumentPosition*, DocumentPosition*, MutableArray* list) {
    appendStyleSnapshotOfNode<TextRunPlaceholder>(this, m_pStyle.get(), list);
}

void TextRun::SetCharacterStyles(DocumentPosition*, DocumentPosition*, Array* list, uint32_t* index, uint32_t* offset) {
    if (!list || !index || *index >= list->count()) return;
    auto* placeholder = cast<TextRunPlaceholder>(list->objectAtIndex(*index));
    if (!placeholder) return;
    CharacterStyle* snapshot = placeholder->m_pStyle.get();

    const CharacterFormatValues before = CharacterFormatValues::resolve(GetCharacterStyle());
    if (snapshot && m_pStyle) {
        // The run's style object stays (others may hold it); it takes the snapshot's content.
        snapshot->setContent(m_pStyle.get());
        m_pStyle->SetOwner_(this);
    } else if (snapshot) {
        SetStyleClone(snapshot);
    } else {
        m_pStyle.reset();
    }
    // What the run resolves to now, written where it differs: a run left without own style shows
    // what it inherits, not the engine defaults.
    const CharacterFormatValues after = CharacterFormatValues::resolve(GetCharacterStyle());
    if (const uint16_t changed = after.differences(before)) {
        Document1* document = GetDocument();
        // The run's offsets count in its own story, a header's as well as the main text; a DOC
        // file's CP of it is the story's where the file follows that story, else nothing is written.
        DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
        uint32_t cp = 0;
        if (content && (!document->m_pDOCDocument || docFileCpOfNode(this, &cp)))
            content->LowLevelSetCharacterFormat(cp, GetDOCLength(), GetGlyphOffset(), GetGlyphLength(), after, changed,
                                                GetTopLevelParent_());
    }

    advanceStyleSnapshotCounters(GetTextLength(), placeholder->m_uiLength, index, offset);
}

// Out of line, as is the placeholder's constructor: making either needs the complete style type,
// which the header only declares.
Ref<BaseChildObject1> TextRun::copyObject() { return make<TextRun>(); }

TextRunPlaceholder::TextRunPlaceholder() { m_bPlaceholder = true; }

Ref<BaseChildObject1> TextRun::newPlaceholderImpl() { return make<TextRunPlaceholder>(); }

void TextRun::LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) {
    Document1* document = GetDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (IsEmpty() || !content || !position) return;
    if (m_pTrackInsertInfo || !m_pTrackDeleteInfo_) {
        Ref<Object> element = content->LowLevelInsertParagraphText(this, position, m_psText.get());
        element.reset();  // the run is not linked to it
        Ref<DocumentPosition> start = newStartPosition();
        Ref<DocumentPosition> end = newOffsetPosition(GetGlyphLength());
        content->ApplyLowLevelStyle(m_pStyle.get(), start.get(), end.get(), true);
        if (m_pTrackInsertInfo) content->LowLevelTrackInsertTextChange(this, GetGlyphOffset(), GetGlyphLength());
        return;
    }
    // Text put back by a rejected deletion is still in the file, marked deleted: unmark it.
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        if (uint32_t cp = 0; docFileCpOfNode(this, &cp))
            doc->RejectTrackDeleteContentChange(m_pTrackDeleteInfo_.get(), cp, GetDOCLength());
    } else if (DOCXDocument* docx = document->GetDOCXDocument()) {
        auto* paragraph = cast<Paragraph1>(GetParent());
        DOCXDocumentObject* docxParagraph = paragraph ? paragraph->GetDOCXDocumentObject() : nullptr;
        const uint32_t inside = paragraph ? GetGlyphOffset() - paragraph->GetGlyphOffset() : 0;
        docx->RejectTrackDeleteContentChange(docxParagraph, cast<DOCXParagraphObject>(cookie.get()), inside,
                                             GetGlyphLength());
    }
}

TextRunPlaceholder::~TextRunPlaceholder() = default;

void TextRunPlaceholder::Copy_(BaseChildObject1* target, const CopyParams* params) {
    ParagraphObject::Copy_(target, params);
    copyStyleSnapshotFields(this, target);
}

}  // namespace tsr
