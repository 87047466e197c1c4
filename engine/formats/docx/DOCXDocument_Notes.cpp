// Footnotes and endnotes added to and deleted from an open package: the note in its part, the
// reference run in the text, and the three styles notes are shown with.
#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_Shapes.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/ooxml/OpenXMLHelper.h"

namespace tsr {

namespace {

struct NoteNames {
    const char16_t* reference;
    const char16_t* referenceStyle;
    XMLTag* DOCXRun::Children::*referenceTag;
};

constexpr NoteNames kFootnoteNames = {u"w:footnoteReference", u"FootnoteReference",
                                      &DOCXRun::Children::m_pXMLFootnoteReferenceTag};
constexpr NoteNames kEndnoteNames = {u"w:endnoteReference", u"EndnoteReference",
                                     &DOCXRun::Children::m_pXMLEndnoteReferenceTag};

// The reference run at the offset: a run cut there or a revision the offset falls inside is split,
// so the reference sits between the halves.
void addNoteReferenceRun(DOCXParagraph* paragraph, uint32_t offset, const String* id, const NoteNames& names,
                         DOCXParagraphObject* before) {
    DOCXRun* run = DOCXHelper::NewDrawingRun(paragraph, offset, before);
    if (!run || !run->m_pXMLContainerTag) return;
    run->GetChildren().m_psFootEndnoteReferenceID = id ? id->copy() : nullptr;
    XMLTag* properties = OpenXMLHelper::AppendTemplateTag(run->m_pXMLContainerTag.get(), u"w:rPr");
    OpenXMLHelper::AppendTemplateTag(properties, u"w:rStyle", {{u"w:val", names.referenceStyle}});
    XMLTag* reference = OpenXMLHelper::AppendTemplateTag(run->m_pXMLContainerTag.get(), names.reference);
    reference->SetAttribute(String::literal(u"w:id").get(), id);
    run->GetChildren().*names.referenceTag = reference;
}

void appendNoteStyleRunProperties(OXMLStyle_* style, bool reference) {
    if (!style || !style->m_pXMLStyleTag) return;
    XMLTag* properties = OpenXMLHelper::AppendTemplateTag(style->m_pXMLStyleTag, u"w:rPr");
    if (reference) {
        OpenXMLHelper::AppendTemplateTag(properties, u"w:vertAlign", {{u"w:val", u"superscript"}});
        return;
    }
    OpenXMLHelper::AppendTemplateTag(properties, u"w:sz", {{u"w:val", u"20"}});
    OpenXMLHelper::AppendTemplateTag(properties, u"w:szCs", {{u"w:val", u"20"}});
}

}  // namespace

void DOCXDocument::AddFootnote(DOCXParagraph* paragraph, uint32_t offset, const String* text,
                               DOCXParagraphObject* before) {
    if (!paragraph) return;
    const Ref<String> id = CreateFootnote(text);
    if (!id) return;
    addNoteReferenceRun(paragraph, offset, id.get(), kFootnoteNames, before);
    EnsureFootnoteStylesExist();
}

void DOCXDocument::AddEndnote(DOCXParagraph* paragraph, uint32_t offset, const String* text,
                              DOCXParagraphObject* before) {
    if (!paragraph) return;
    const Ref<String> id = CreateEndnote(text);
    if (!id) return;
    addNoteReferenceRun(paragraph, offset, id.get(), kEndnoteNames, before);
    EnsureEndnoteStylesExist();
}

Ref<String> DOCXDocument::CreateFootnote(const String* text) {
    DOCXFootEndnotes* notes = GetFootnotes();
    DOCXFootEndnote* note = notes ? notes->CreateNextFootnoteEntry(text) : nullptr;
    return note ? note->m_psId : nullptr;
}

Ref<String> DOCXDocument::CreateEndnote(const String* text) {
    DOCXFootEndnotes* notes = GetEndnotes();
    DOCXFootEndnote* note = notes ? notes->CreateNextEndnoteEntry(text) : nullptr;
    return note ? note->m_psId : nullptr;
}

namespace {

// A note reference run's markup and its note, which leaves its part with the run.
class DOCXKeptNoteReference : public Object {
public:
    Ref<XMLTag> m_pRunMarkup;
    Ref<DOCXFootEndnote> m_pNote;
    bool m_bEndnote = false;
};

}  // namespace

Ref<Object> DOCXDocument::KeepNoteReference(DOCXParagraphObject* object) {
    auto* run = cast<DOCXRun>(object);
    if (!run || !run->m_pXMLContainerTag) return nullptr;
    const bool endnote = run->IsEndnoteReference();
    if (!endnote && !run->IsFootnoteReference()) return nullptr;
    DOCXFootEndnotes* notes = endnote ? m_pEndnotes.get() : m_pFootnotes.get();
    DOCXFootEndnote* note = notes ? notes->FindItemByID(run->GetFootEndnoteReferenceID()) : nullptr;
    if (!note) return nullptr;
    auto kept = make<DOCXKeptNoteReference>();
    kept->m_pRunMarkup = run->m_pXMLContainerTag->copy();
    kept->m_pNote = note;
    kept->m_bEndnote = endnote;
    return kept;
}

DOCXRun* DOCXDocument::PutBackNoteReference(DOCXParagraph* paragraph, uint32_t offset, Object* kept,
                                            DOCXParagraphObject* before) {
    auto* reference = cast<DOCXKeptNoteReference>(kept);
    DOCXFootEndnotes* notes = !reference ? nullptr : reference->m_bEndnote ? m_pEndnotes.get() : m_pFootnotes.get();
    if (!paragraph || !notes || !notes->PutBackEntry(reference->m_pNote.get())) return nullptr;
    DOCXRun* run = DOCXHelper::NewDrawingRun(paragraph, offset, before);
    if (!run || !run->m_pXMLContainerTag) return run;
    for (XMLTag* child : reference->m_pRunMarkup->m_pSubTags) run->m_pXMLContainerTag->AddTag(child->copy(), true);
    if (reference->m_bEndnote) run->SetupEndnoteReference();
    else run->SetupFootnoteReference();
    run->SetupRunProperties();
    return run;
}

void DOCXDocument::DeleteFootnote(const String* id) {
    if (m_pFootnotes) m_pFootnotes->DeleteFootnoteEntry(id);
}

void DOCXDocument::DeleteEndnote(const String* id) {
    if (m_pEndnotes) m_pEndnotes->DeleteEndnoteEntry(id);
}

void DOCXDocument::EnsureFootnoteStylesExist() {
    DoEnsureFootEndnoteStylesExist(
        String::literal(u"FootnoteText").get(), String::literal(u"footnote text").get(),
        String::literal(u"FootnoteTextChar").get(), String::literal(u"Footnote Text Char").get(),
        String::literal(u"FootnoteReference").get(), String::literal(u"footnote reference").get());
}

void DOCXDocument::EnsureEndnoteStylesExist() {
    DoEnsureFootEndnoteStylesExist(
        String::literal(u"EndnoteText").get(), String::literal(u"endnote text").get(),
        String::literal(u"EndnoteTextChar").get(), String::literal(u"Endnote Text Char").get(),
        String::literal(u"EndnoteReference").get(), String::literal(u"endnote reference").get());
}

void DOCXDocument::DoEnsureFootEndnoteStylesExist(const String* textStyleId, const String* textStyleName,
                                                  const String* characterStyleId, const String* characterStyleName,
                                                  const String* referenceStyleId, const String* referenceStyleName) {
    DOCXStyles* styles = GetStyles();
    if (!styles) return;
    const Ref<String> defaultFont = String::literal(u"DefaultParagraphFont");
    // Each new style is listed as well as written, so the next note finds it and adds no second
    // style of the same id.
    if (!styles->FindStyle(textStyleId)) {
        Ref<OXMLStyle_> style = styles->CreateParagraphStyle(textStyleId, textStyleName,
                                                             String::literal(u"Normal").get(), characterStyleId, true);
        appendNoteStyleRunProperties(style.get(), false);
        styles->AddStyle(std::move(style));
    }
    if (!styles->FindStyle(characterStyleId)) {
        Ref<OXMLStyle_> style =
            styles->CreateCharacterStyle(characterStyleId, characterStyleName, defaultFont.get(), textStyleId, true);
        appendNoteStyleRunProperties(style.get(), false);
        styles->AddStyle(std::move(style));
    }
    if (!styles->FindStyle(referenceStyleId)) {
        Ref<OXMLStyle_> style =
            styles->CreateCharacterStyle(referenceStyleId, referenceStyleName, defaultFont.get(), nullptr, true);
        appendNoteStyleRunProperties(style.get(), true);
        styles->AddStyle(std::move(style));
    }
}

}  // namespace tsr
