#include "engine/richtext/model/Tsr_Field.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper1_WriterPasses.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterFormatValues.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"

namespace tsr {

Tsr_Field::~Tsr_Field() {
    for (FieldContent* content : {m_pFieldInstructions.get(), m_pFieldContent.get(), m_pOriginalFieldContent.get()}) {
        if (content && content->parent.get() == this) content->SetParent(nullptr);
    }
}

namespace {

void attachFieldContent(Tsr_Field* field, Ref<FieldContent>& slot, FieldContent* content) {
    if (slot && slot->parent.get() == field) slot->SetParent(nullptr);
    slot = content;
    if (content) content->SetParent(field);
}

}  // namespace

void Tsr_Field::SetFieldInstructions(FieldContent* content) { attachFieldContent(this, m_pFieldInstructions, content); }

void Tsr_Field::SetFieldContent(FieldContent* content) { attachFieldContent(this, m_pFieldContent, content); }

void Tsr_Field::SetOriginalFieldContent(FieldContent* content) {
    attachFieldContent(this, m_pOriginalFieldContent, content);
}

BaseChildObject1* Tsr_Field::GetObjectEx(uint32_t index) { return index == 0 ? m_pFieldContent.get() : nullptr; }

uint32_t Tsr_Field::resultDOCStart() {
    return 1 + (m_pFieldInstructions ? m_pFieldInstructions->GetDOCLength() : 0) + 1;
}

uint32_t Tsr_Field::GetDOCLength() {
    if (!m_bDOCLengthLoaded) {
        // Begin mark, instruction, separator, result, end mark; no separator without a result. The
        // file still holds the result it was read with until it is written again.
        const uint32_t instruction = m_pFieldInstructions ? m_pFieldInstructions->GetDOCLength() : 0;
        FieldContent* counted = m_pOriginalFieldContent ? m_pOriginalFieldContent.get() : m_pFieldContent.get();
        m_cpDOCLength = 1 + instruction + (counted ? 1 + counted->GetDOCLength() : 0) + (m_bEndMarkInLaterSection ? 0 : 1);
        m_bDOCLengthLoaded = true;
    }
    return m_cpDOCLength;
}

uint32_t Tsr_Field::GlyphOffsetToDOCOffsetRelative(uint32_t g) {
    if (!m_pFieldContent) return g == 0 ? 0 : GetDOCLength();
    return resultDOCStart() + m_pFieldContent->GlyphOffsetToDOCOffsetRelative(g);
}

uint32_t Tsr_Field::DoConvertDOCOffsetToGlyphOffset(uint32_t d) {
    const uint32_t start = GetGlyphOffset();
    if (!m_pFieldContent) return start;
    const uint32_t resultStart = resultDOCStart();
    if (d < resultStart) return start;
    if (d < resultStart + m_pFieldContent->GetDOCLength()) {
        return m_pFieldContent->DoConvertDOCOffsetToGlyphOffset(d - resultStart);
    }
    return start + GetGlyphLength();
}

void Tsr_Field::AppendText(MutableString* text, bool k) {
    if (m_pFieldContent) m_pFieldContent->AppendText(text, k);
}

void Tsr_Field::DoClearCache() {
    BaseChildObject1::DoClearCache();
    for (FieldContent* content : {m_pFieldInstructions.get(), m_pFieldContent.get(), m_pOriginalFieldContent.get()}) {
        if (content) content->DoClearCache();
    }
}

void Tsr_Field::ResetOffset() {
    BaseChildObject1::ResetOffset();
    for (FieldContent* content : {m_pFieldInstructions.get(), m_pFieldContent.get(), m_pOriginalFieldContent.get()}) {
        if (content) content->ResetOffset();
    }
}

void Tsr_Field::ContentLengthChanged(uint32_t t, int32_t d, bool a, bool) {
    clearLengthCaches();
    // A change of the instruction moves the result's DOC start; the glyph offsets of all three
    // contents are the field's own.
    for (FieldContent* content : {m_pFieldContent.get(), m_pOriginalFieldContent.get()}) {
        if (content) content->ResetOffset();
    }
    if (BaseChildObject1* p = parent.get()) p->ContentLengthChanged(t, d, a, false);
}

void Tsr_Field::Copy_(BaseChildObject1* target, const CopyParams* params) {
    ParagraphObject::Copy_(target, params);
    auto* field = cast<Tsr_Field>(target);
    if (!field) return;
    field->m_eType = m_eType;
    std::copy(std::begin(m_auDOCMarkEntries), std::end(m_auDOCMarkEntries), std::begin(field->m_auDOCMarkEntries));
    field->m_bEndMarkInLaterSection = m_bEndMarkInLaterSection;
    field->m_psHyperlinkURL = m_psHyperlinkURL ? Ref<String>(String::create(m_psHyperlinkURL->view())) : nullptr;
    field->m_eCheckBox = m_eCheckBox;
    field->m_pCheckBoxLook = m_pCheckBoxLook;
    auto copyContent = [params](FieldContent* content) -> Ref<FieldContent> {
        if (!content) return nullptr;
        Ref<BaseChildObject1> made = content->copy(params);
        return Ref<FieldContent>(cast<FieldContent>(made.get()));
    };
    field->SetFieldInstructions(copyContent(m_pFieldInstructions.get()).get());
    // The result a file was read with belongs to the place it was read from: a copy is new text,
    // written with the result it has.
    // The result is the field's only child, so it goes along only when the children do.
    if (!params || params->m_bCopySubObjects) field->SetFieldContent(copyContent(m_pFieldContent.get()).get());
}

Ref<BaseChildObject1> Tsr_Field::newPlaceholderImpl() { return make<FieldPlaceholder>(); }

namespace {

TextRun* firstTextRunOfFieldResult(BaseChildObject1* node) {
    if (!node) return nullptr;
    if (auto* run = cast<TextRun>(node)) return run;
    const uint32_t count = node->GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (TextRun* run = firstTextRunOfFieldResult(node->GetObjectEx(i))) return run;
    }
    return nullptr;
}

}  // namespace

Ref<TextRun> Tsr_Field::CreateNonFieldObject() {
    auto run = make<TextRun>();
    Ref<MutableString> result = GetText(false);
    run->SetText(result.get());
    if (TextRun* first = firstTextRunOfFieldResult(m_pFieldContent.get())) run->SetStyleClone(first->GetStyle());
    run->m_ulOriginalObjectNumber = m_ulObjectNumber;
    run->m_b3RTL = m_b3RTL;
    run->m_pTrackInsertInfo = m_pTrackInsertInfo;
    return run;
}

// --- the field code and its result

FieldContent* Tsr_Field::GetInstructions() {
    if (!m_pFieldInstructions) SetFieldInstructions(make<FieldContent>().get());
    return m_pFieldInstructions.get();
}

void Tsr_Field::SetHyperlinkURL_(String* url) {
    if (m_psHyperlinkURL.get() != url) m_psHyperlinkURL = url;
}

namespace {

// The keywords are ASCII, so folding ASCII letters is the whole of the case rule.
bool fieldCodeStartsWithKeyword(std::u16string_view code, std::u16string_view keyword) {
    if (code.size() < keyword.size()) return false;
    for (size_t i = 0; i < keyword.size(); ++i) {
        char16_t c = code[i];
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != keyword[i]) return false;
    }
    return true;
}

Ref<FieldContent> newFieldContentOfOneRun(const String* text) {
    auto content = make<FieldContent>();
    Paragraph1* paragraph = content->NewParagraph(0);
    paragraph->m_bHasEndMarker = false;
    TextRun* run = paragraph->NewTextRun(0);
    run->SetText(text);
    return content;
}

}  // namespace

FieldContent* Tsr_Field::SeparatorRead() {
    SetFieldContent(make<FieldContent>().get());
    if (m_pFieldInstructions) {
        Ref<MutableString> code = RirizoReruzu::TrimString(m_pFieldInstructions->GetText(false).get());
        const std::u16string_view view = code->view();
        // "PAGEREF" before "PAGE": a page reference must not pass for a page number.
        static constexpr struct {
            std::u16string_view keyword;
            int32_t type;
        } kKeywords[] = {{u"HYPERLINK", kTypeHyperlink}, {u"TOC", kTypeTOC},           {u"PAGEREF", kTypePageRef},
                         {u"PAGE", kTypePage},           {u"NUMPAGES", kTypeNumPages}, {u"REF", kTypeRef}};
        for (const auto& [keyword, type] : kKeywords) {
            if (!fieldCodeStartsWithKeyword(view, keyword)) continue;
            m_eType = type;
            // The target is everything after the keyword and the one character that follows it,
            // quotes and switches included.
            if (type == kTypeHyperlink)
                m_psHyperlinkURL = String::create(view.size() > keyword.size() + 1 ? view.substr(keyword.size() + 1)
                                                                                   : std::u16string_view());
            break;
        }
    }
    return m_pFieldContent.get();
}

bool Tsr_Field::ShowsCheckBox() {
    if (m_eCheckBox == kCheckBoxNone || !m_pFieldContent || GetGlyphLength() != 1) return false;
    Ref<MutableString> text = m_pFieldContent->GetText(false);
    return text && text->view() == std::u16string_view(&kCheckBoxPlaceholder, 1);
}

void Tsr_Field::SetInstructionsText_(const String* text) { SetFieldInstructions(newFieldContentOfOneRun(text).get()); }

void Tsr_Field::SetText(const String* text) {
    // The new result is set as the one it replaces was: a page number takes the face and size of
    // the number the file shows.
    Ref<TextRun> shown(firstTextRunOfFieldResult(m_pFieldContent.get()));
    if (!shown) shown = firstTextRunOfFieldResult(m_pOriginalFieldContent.get());
    if (!shown) shown = m_pCheckBoxLook;
    if (!m_pOriginalFieldContent) {
        Ref<FieldContent> read = m_pFieldContent;
        m_pFieldContent = nullptr;
        // Kept only for the DOC length: it stays the field's content, as the file still holds it.
        m_pOriginalFieldContent = read;
    }
    Ref<FieldContent> content = newFieldContentOfOneRun(text);
    if (TextRun* run = shown ? firstTextRunOfFieldResult(content.get()) : nullptr) run->SetStyleClone(shown->GetStyle());
    SetFieldContent(content.get());
    ClearCache();
}

void Tsr_Field::DoAcceptRejectAllChanges(Document1* document, bool accept) {
    ParagraphObject::DoAcceptRejectAllChanges(document, accept);
    if (!m_pFieldContent) return;
    // A DOC file's field and a package's complex field hold their result as text of the file's
    // paragraphs, tracked as any other is.
    DOCXParagraphObject* linked = GetDOCXParagraphObject();
    if (!document || document->m_pDOCDocument || !document->GetDOCXDocument() ||
        (linked && !cast<DOCXFieldBase>(linked))) {
        m_pFieldContent->DoAcceptRejectAllChanges(document, accept);
        return;
    }
    if (!linked) return;
    for (uint32_t r = m_pFieldContent->BaseChildObject1::GetObjectCount(); r-- > 0;) {
        Ref<BaseChildObject1> paragraph(m_pFieldContent->BaseChildObject1::GetObject(r));
        for (uint32_t i = paragraph ? paragraph->GetObjectCount() : 0; i-- > 0;) {
            if (i >= paragraph->GetObjectCount()) continue;
            Ref<BaseChildObject1> child(paragraph->GetObject(i));
            auto* leaf = cast<ParagraphObject>(child.get());
            if (leaf && (leaf->m_pTrackInsertInfo || cast<HiddenTextRun>(leaf)))
                leaf->DoAcceptRejectAllChanges(document, accept);
        }
    }
}

uint32_t Tsr_Field::DoInsertContent(DocumentPosition* position, const Array* list, bool* lost) {
    uint32_t after = position ? position->GetGlyphOffset() : 0;
    if (!position || !list || !m_pFieldContent) return after;
    for (const Ref<Object>& item : *list) {
        auto* result = cast<BaseChildObject1>(item.get());
        if (!result || !result->IsPlaceholder() || !result->objects) continue;
        after = m_pFieldContent->DoInsertContent(position, result->objects.get(), lost);
    }
    ClearCache();
    return after;
}

bool Tsr_Field::ForEachResultLeaf(const std::function<bool(BaseChildObject1*)>& visit) {
    for (uint32_t r = 0; m_pFieldContent && r < m_pFieldContent->BaseChildObject1::GetObjectCount(); ++r) {
        auto* paragraph = cast<Paragraph1>(m_pFieldContent->BaseChildObject1::GetObject(r));
        for (uint32_t i = 0; paragraph && i < paragraph->GetObjectCount(); ++i)
            if (BaseChildObject1* leaf = paragraph->GetObjectEx(i); leaf && !visit(leaf)) return false;
    }
    return true;
}

bool Tsr_Field::GoesWithAllOfItsText() {
    Document1* document = GetDocument();
    if (!m_pFieldContent || !document || document->m_bTrackChanges) return false;
    // Its table goes whole, and the field with it: kept, the field would go with the table all
    // the same, and the cell's undo would find no field to put its text back into.
    if (Table1::GoingWholeAround(this)) return true;
    // A kept DOC file loses the field's marks and instruction with its last text (the deletion's
    // CPs run from before the begin mark to past the end mark); a field left in the model would
    // still count them, and everything typed after it would land that many CPs further on.
    if (!document->m_pDOCDocument && !cast<DOCXFieldBase>(GetDOCXParagraphObject())) return false;
    return ForEachResultLeaf([](BaseChildObject1* leaf) { return !cast<HiddenTextRun>(leaf); });
}

bool Tsr_Field::IsTakenWholeBy(uint32_t from, uint32_t to) {
    const uint32_t start = GetGlyphOffset(), length = GetGlyphLength();
    return length > 0 && start >= from && start + length <= to && GoesWithAllOfItsText();
}

namespace {

constexpr char16_t kDOCFieldMarks[] = {0x13, 0x14, 0x15};  // begin, separator, end

// Writes a field put back whole into the kept DOC file, part by part in text order from the CP
// where the model has it, each part at the CP the one before it ends at: a field's marks have no
// glyphs, so the model's glyph positions cannot tell which side of a mark a part goes.
class DOCFieldInsertion {
public:
    DOCFieldInsertion(Document1* document, DOCDocument* doc, uint32_t cp)
        : m_document(document), m_doc(doc), m_cp(cp) {}

    void field(Tsr_Field* field) {
        mark(field, 0);
        content(field->m_pFieldInstructions.get(), true);
        mark(field, 1);
        content(field->GetFieldContent(), false);
        mark(field, 2);
    }

private:
    Document1* m_document;
    DOCDocument* m_doc;
    uint32_t m_cp;

    // New text takes the properties of the run it joins but for the special ones, which the
    // insertion clears; a hidden data character of the instruction is hidden by this writer, and
    // the text after it must not inherit that.
    void insert(const String* text) {
        m_doc->InsertText(text, m_cp);
        m_doc->DeleteCharacterProperty(m_cp, text->length(), sprmCFFldVanish);
    }
    void insert(char16_t character) { insert(String::create(std::u16string_view(&character, 1)).get()); }

    void mark(Tsr_Field* field, uint32_t which) {
        const char16_t kind = kDOCFieldMarks[which];
        insert(kind);
        m_doc->SetCharacterPropertyByte(m_cp, 1, sprmCFSpec, 1);
        // A field not read from the file takes the entries a new file's writer gives it.
        uint16_t entry = field->m_auDOCMarkEntries[which];
        if ((entry & 0x1F) != kind) entry = uint16_t(kind | DocHelper1::FieldMarkFlags(kind, field->GetType()) << 8);
        m_doc->m_pPlcffldMom->AddElementEx(m_cp, make<FLD>(uint8_t(entry), uint8_t(entry >> 8)),
                                           m_doc->m_cpFullTextLength, true, 0);
        m_cp += 1;
    }

    void run(TextRunBase* run) {
        const uint32_t length = run->GetTextLength();
        if (length == 0) return;
        insert(run->GetText());
        DocumentContent* content = m_document->GetDocumentContent();
        if (CharacterStyle* style = run->GetStyle(); style && content)
            content->LowLevelSetCharacterFormat(m_cp, length, 0, 0, CharacterFormatValues::resolve(style),
                                                CharacterFormatValues::kAllProperties);
        if (Tsr_TrackChangeInfo* stamp = run->m_pTrackInsertInfo.get())
            m_doc->TrackInsertTextChange(stamp, m_cp, length, m_document->GetAuthor(stamp->m_uiAuthorIndex));
        m_cp += length;
    }

    // A data character (a link's own record in the Data stream), hidden as the rest of the
    // instruction is when it is in one.
    void dataCharacter(uint32_t location, bool inInstruction) {
        insert(0x01);
        m_doc->SetCharacterPropertyDWORD(m_cp, 1, sprmCPicLocation, location);
        m_doc->SetCharacterPropertyByte(m_cp, 1, sprmCFData, 1);
        m_doc->SetCharacterPropertyByte(m_cp, 1, sprmCFSpec, 1);
        if (inInstruction) m_doc->SetCharacterPropertyByte(m_cp, 1, sprmCFFldVanish, 1);
        m_cp += 1;
    }

    void content(FieldContent* content, bool instruction) {
        for (uint32_t p = 0; content && p < content->BaseChildObject1::GetObjectCount(); ++p) {
            auto* paragraph = cast<Paragraph1>(content->BaseChildObject1::GetObject(p));
            if (!paragraph) continue;
            for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
                BaseChildObject1* leaf = paragraph->GetObjectEx(i);
                if (auto* nested = cast<Tsr_Field>(leaf)) {
                    field(nested);
                } else if (auto* text = cast<TextRunBase>(leaf)) {
                    run(text);
                } else if (auto* data = cast<DataAnchor>(leaf);
                           data && data->m_uiDOCDataLocation != DataAnchor::kNoDOCDataLocation) {
                    dataCharacter(data->m_uiDOCDataLocation, instruction);
                } else if (leaf) {
                    // Any other leaf writes itself where the model places it, which is here; what
                    // follows goes after what it wrote, also when it writes nothing.
                    const uint32_t before = m_doc->GetMainDocumentSize();
                    Ref<DocumentPosition> at = leaf->newStartPosition();
                    leaf->LowLevelInsertObjectContent(at.get(), nullptr);
                    m_cp += m_doc->GetMainDocumentSize() - before;
                }
            }
            if (paragraph->GetHasEndMarker()) {
                m_doc->InsertParagraphBreak(m_cp, -1);
                m_cp += 1;
            }
        }
    }
};

}  // namespace

void Tsr_Field::LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) {
    cookie.reset();
    if (!position || !m_pFieldContent) return;
    Document1* document = GetDocument();
    if (DOCDocument* doc = document ? document->m_pDOCDocument.get() : nullptr) {
        // Text goes back into the kept file's main story only, as a run's does: elsewhere the
        // file is left as it is.
        if (const uint32_t cp = GetDOCOffset(); cp <= doc->GetMainDocumentSize())
            DOCFieldInsertion(document, doc, cp).field(this);
        return;
    }
    // Straight to the runs: the result's paragraphs are no package paragraphs to make or find.
    Ref<DocumentPosition> at = position->copy();
    ForEachResultLeaf([&at](BaseChildObject1* leaf) {
        leaf->LowLevelInsertObjectContent(at.get(), nullptr);
        at->m_lOffset += static_cast<int32_t>(leaf->GetGlyphLength());
        return true;
    });
}

uint32_t Tsr_Field::DeleteContent(uint32_t glyphOffset, uint32_t length, MutableArray* deleted) {
    if (!m_pFieldContent) return 0;
    uint32_t total = 0;
    uint32_t offset = glyphOffset;
    while (total < length) {
        // The result's own paragraph, not one of a field nested in it: that field answers for
        // itself whether the deletion takes it whole, as the deletion's snapshot has it.
        Paragraph1* paragraph = m_pFieldContent->GetParagraphAtOffsetEx(offset, false, true);
        if (!paragraph) break;
        const uint32_t count = paragraph->DeleteContent(offset, length - total, deleted);
        // A pass that deletes nothing would go round for ever on the same paragraph.
        if (count == 0) break;
        total += count;
        offset = paragraph->GetGlyphAfterOffset();
    }
    return total;
}

}  // namespace tsr
