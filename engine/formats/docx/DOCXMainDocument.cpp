/*
 * Works directly on the XML trees of a docx package to read and change the body's final section
 * properties and the footnotes or endnotes. Page margins are held as decimal text in a section
 * properties object built on first need, either when the "sectPr" child is met during setup or
 * when a margin is first asked for. Notes live in two places, a list of note objects and the
 * part's tree, and creating, deleting and putting back a note change both. For a one-off save, the
 * body's leading blocks can be moved out of the tree into a string, first to last.
 */
#include "engine/formats/docx/DOCXMainDocument.h"

#include <climits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXSectionProperties.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Compare.h"

namespace tsr {

namespace {

// The number the text starts with; none for no text or one that starts with none.
std::optional<long long> decimalIn(const String* text) {
    if (!text) return std::nullopt;
    try {
        // Leading white space and a sign are accepted and reading stops at the first character
        // that is no digit, so "12.5" gives 12. Text without a number and a number too large for
        // long long both throw, and the catch turns both into no value.
        return std::stoll(text->toUTF8());
    } catch (...) {
        return std::nullopt;
    }
}

int16_t sectionMarginOr(const String* text, int16_t defaultMargin) {
    // The low 16 bits of the file's value, as the page-margin interface is 16 bits wide.
    const std::optional<long long> value = decimalIn(text);
    if (!value) return defaultMargin;
    // The steps through unsigned types keep the bit pattern: 70000 becomes 4464 (70000 - 65536),
    // -720 stays -720, and 40000 comes out as -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(*value) & 0xFFFFu));
}

Ref<String> decimalTextOf(long long value) { return String::fromUTF8(std::to_string(value)); }

// Markup appended to a string, as the body's written blocks are kept.
class CreatorBlockMarkupStream : public BaseBinaryOutputStream {
public:
    // Keeps a reference, not a copy, so the string must outlive the stream. What it already holds
    // stays, and new markup goes after it.
    explicit CreatorBlockMarkupStream(std::string& markup) : m_markup(markup) {}
    bool HasSpaceAvailable() override { return true; }
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override {
        // Both limits are tested before anything is appended, so a refused write leaves the string
        // as it was. The first keeps the returned count within int32_t, the second keeps
        // GetPosition within uint32_t.
        if (count > uint32_t(INT32_MAX) || m_markup.size() + count > UINT32_MAX) return -1;
        m_markup.append(static_cast<const char*>(buffer) + offset, count);
        return int32_t(count);
    }
    bool WriteByte(uint8_t value) override {
        const char unit = char(value);
        return WriteData(&unit, 0, 1) == 1;
    }
    uint32_t GetPosition() const override { return uint32_t(m_markup.size()); }
    // Append only: the one position accepted is the current end.
    bool SetPosition(uint32_t position) override { return position == m_markup.size(); }

private:
    std::string& m_markup;
};

}  // namespace

DOCXMainDocument::DOCXMainDocument() = default;

// Defined here because the header only forward-declares DOCXSectionProperties, which a Ref member
// of this class releases.
DOCXMainDocument::~DOCXMainDocument() = default;

void DOCXMainDocument::WriteOutFinishedBlocks() {
    CreatorBlockMarkupStream stream(m_sWrittenBlocks_);
    // Each round takes block 0, and deleting it makes the next block the new first one. With one
    // block or none nothing is written.
    while (GetDocumentObjectCount() > 1) {
        DOCXDocumentObject* block = GetDocumentObject(0);
        // A block written out of order would move it in the saved body: the walk stops instead.
        if (!block->m_pXMLContainerTag || !m_pXMLContainerTag ||
            m_pXMLContainerTag->GetSubTagIndex(block->m_pXMLContainerTag.get()) != 0 ||
            !block->m_pXMLContainerTag->WriteToStream(&stream, -1) || !DeleteDocumentObject(block))
            throw std::runtime_error("body block not written out");
    }
}

bool DOCXMainDocument::SetupDocumentObject(XMLTag* child) {
    // The base class gets the child first; only what it declines is tested for being the section
    // properties.
    if (DOCXDocumentObjectContainer::SetupDocumentObject(child)) return true;
    if (!DOCXHelper::elementNameIs(child, GetNamespace()->view(), u"sectPr")) return false;
    if (!m_pDOCXSectionProperties) {
        m_pDOCXSectionProperties = make<DOCXSectionProperties>(this);
        m_pDOCXSectionProperties->m_pXMLPropertiesTag = child;
        m_pDOCXSectionProperties->Setup_(false);
    }
    // A repeated "sectPr" also reports true, so the caller sees it as handled although the first
    // one stays in use.
    return true;
}

void DOCXMainDocument::SetupSectionProperties() {
    if (m_pDOCXSectionProperties) return;
    // Made even when no "sectPr" is found, which is why GetSectionProperties can return it without
    // a null check. The tag, if there is one, is set before Setup_ runs, as in
    // SetupDocumentObject.
    m_pDOCXSectionProperties = make<DOCXSectionProperties>(this);
    if (m_pXMLContainerTag) {
        const Ref<String> prefix = GetNamespace();
        for (uint32_t i = 0; i < m_pXMLContainerTag->GetSubTagCount(); ++i) {
            XMLTag* child = m_pXMLContainerTag->GetSubTag(i);
            if (!DOCXHelper::elementNameIs(child, prefix->view(), u"sectPr")) continue;
            m_pDOCXSectionProperties->m_pXMLPropertiesTag = child;
            break;
        }
    }
    m_pDOCXSectionProperties->Setup_(false);
}

DOCXSectionProperties* DOCXMainDocument::GetSectionProperties() {
    SetupSectionProperties();
    return m_pDOCXSectionProperties.get();
}

int16_t DOCXMainDocument::GetTopMargin(int16_t defaultMargin) const {
    // The const_cast is needed because asking for a margin may create the section properties. The
    // default is returned when the margin has no text or its text does not start with a number.
    return sectionMarginOr(const_cast<DOCXMainDocument*>(this)->GetSectionProperties()->m_psTop.get(), defaultMargin);
}

int16_t DOCXMainDocument::GetBottomMargin(int16_t defaultMargin) const {
    return sectionMarginOr(const_cast<DOCXMainDocument*>(this)->GetSectionProperties()->m_psBottom.get(),
                           defaultMargin);
}

int16_t DOCXMainDocument::GetRightMargin(int16_t defaultMargin) const {
    return sectionMarginOr(const_cast<DOCXMainDocument*>(this)->GetSectionProperties()->m_psRight.get(), defaultMargin);
}

// The index is ignored: the final section's left margin is the answer for any of them.
int16_t DOCXMainDocument::GetLeftMargin(uint32_t /*index*/, int16_t defaultMargin) const {
    return sectionMarginOr(const_cast<DOCXMainDocument*>(this)->GetSectionProperties()->m_psLeft.get(), defaultMargin);
}

// The temporary string lives until the call ends, so passing its raw pointer is fine for the call
// itself. The number is written in full, not cut to 16 bits as the getters do.
void DOCXMainDocument::SetTopMargin(int32_t twips) { GetSectionProperties()->SetTopMargin(decimalTextOf(twips).get()); }

void DOCXMainDocument::SetBottomMargin(int32_t twips) {
    GetSectionProperties()->SetBottomMargin(decimalTextOf(twips).get());
}

void DOCXMainDocument::SetLeftMargin(int32_t twips) {
    GetSectionProperties()->SetLeftMargin(decimalTextOf(twips).get());
}

void DOCXMainDocument::SetRightMargin(int32_t twips) {
    GetSectionProperties()->SetRightMargin(decimalTextOf(twips).get());
}

DOCXHeaderFooter::DOCXHeaderFooter(DOCXMainDocument* mainDocument) : m_pDOCXMainDocument(mainDocument) {}

DOCXHeaderFooter::~DOCXHeaderFooter() = default;

DOCXFootEndnote::DOCXFootEndnote(DOCXMainDocument* mainDocument) : m_pDOCXMainDocument(mainDocument) {}

DOCXFootEndnote::~DOCXFootEndnote() = default;

DOCXCommentDocument::DOCXCommentDocument(DOCXDocument* document) : m_pDOCXDocument(document) {}

DOCXCommentDocument::~DOCXCommentDocument() = default;

DOCXFootEndnotes::DOCXFootEndnotes(DOCXMainDocument* mainDocument)
    : m_pDOCXMainDocument(mainDocument), m_pFootEndnotes(MutableArray::create()) {}

DOCXFootEndnotes::~DOCXFootEndnotes() = default;

DOCXFootEndnote* DOCXFootEndnotes::FindItemByID(const String* identifier) const {
    for (const Ref<Object>& item : *m_pFootEndnotes) {
        auto* note = cast<DOCXFootEndnote>(item.get());
        if (note && RirizoReruzu::MatchString(note->m_psId.get(), identifier)) return note;
    }
    return nullptr;
}

uint32_t DOCXFootEndnotes::GetNextEntryId() {
    // Zero means that no id was handed out yet, so the part is scanned once and later calls just
    // count up. With ids -1, 0, 1 and 2 the first call returns 3; with no entries it returns 1.
    if (m_uiLastID == 0) {
        // Every entry counts, separators included: a new note must not take an id a separator
        // already uses.
        int32_t largest = 0;
        auto consider = [&largest](const String* text) {
            if (const std::optional<long long> value = decimalIn(text);
                value && *value > largest && *value <= INT32_MAX)
                largest = static_cast<int32_t>(*value);
        };
        for (const Ref<Object>& item : *m_pFootEndnotes)
            if (auto* note = cast<DOCXFootEndnote>(item.get())) consider(note->m_psId.get());
        XMLTag* root = m_pXMLDocument ? m_pXMLDocument->GetRootTag() : nullptr;
        const Ref<String> idName = String::literal(u"w:id");
        // The tree is read as well as the list because separators appear only in the tree.
        for (uint32_t i = 0; root && i < root->GetSubTagCount(); ++i)
            consider(root->GetSubTag(i)->GetUnquotedAttributeValue(idName.get()).get());
        m_uiLastID = static_cast<uint32_t>(largest);
    }
    return ++m_uiLastID;
}

DOCXFootEndnote* DOCXFootEndnotes::CreateNextFootnoteEntry(const String* text) {
    return CreateNextEntry(text, String::literal(u"w:footnote").get(), String::literal(u"FootnoteText").get(),
                           String::literal(u"FootnoteReference").get(), String::literal(u"w:footnoteRef").get());
}

DOCXFootEndnote* DOCXFootEndnotes::CreateNextEndnoteEntry(const String* text) {
    return CreateNextEntry(text, String::literal(u"w:endnote").get(), String::literal(u"EndnoteText").get(),
                           String::literal(u"EndnoteReference").get(), String::literal(u"w:endnoteRef").get());
}

DOCXFootEndnote* DOCXFootEndnotes::CreateNextEntry(const String* text, const String* entryName,
                                                   const String* paragraphStyle, const String* runStyle,
                                                   const String* referenceMark) {
    auto note = make<DOCXFootEndnote>(m_pDOCXMainDocument.get());
    note->m_psId = decimalTextOf(GetNextEntryId());
    const Ref<String> valName = String::literal(u"w:val");
    Ref<XMLTag> entry = make<XMLTag>(entryName, false, false);
    entry->AddAttribute(String::literal(u"w:id").get(), note->m_psId.get());
    XMLTag* paragraph = entry->CreateSubTag(String::literal(u"w:p").get(), false);
    paragraph->CreateSubTag(String::literal(u"w:pPr").get(), false)
        ->CreateSubTagWithAttribute(String::literal(u"w:pStyle").get(), valName.get(), paragraphStyle);
    XMLTag* markRun = paragraph->CreateSubTag(String::literal(u"w:r").get(), false);
    markRun->CreateSubTag(String::literal(u"w:rPr").get(), false)
        ->CreateSubTagWithAttribute(String::literal(u"w:rStyle").get(), valName.get(), runStyle);
    markRun->CreateSubTag(referenceMark, false);
    XMLTag* textElement =
        paragraph->CreateSubTag(String::literal(u"w:r").get(), false)
            ->CreateSubTagWithAttribute(String::literal(u"w:t").get(), String::literal(u"xml:space").get(),
                                        String::literal(u"preserve").get());
    // A null text gives an empty text element. The "preserve" attribute above keeps leading and
    // trailing spaces from being dropped by a reader.
    textElement->SetCText(String::create(text ? text->view() : std::u16string_view()));
    // Without a tree the note is still listed and keeps its element.
    if (XMLTag* root = m_pXMLDocument ? m_pXMLDocument->GetRootTag() : nullptr) root->AddTag(entry, true);
    note->m_pXMLTag = entry;
    m_pFootEndnotes->addObject(note);
    // The list holds the note, so the raw pointer stays good after the local reference ends, for
    // as long as the note is listed.
    return note.get();
}

void DOCXFootEndnotes::DeleteFootnoteEntry(const String* identifier) {
    DeleteEntry(identifier, String::literal(u"w:footnote").get());
}

void DOCXFootEndnotes::DeleteEndnoteEntry(const String* identifier) {
    DeleteEntry(identifier, String::literal(u"w:endnote").get());
}

bool DOCXFootEndnotes::PutBackEntry(DOCXFootEndnote* note) {
    XMLTag* root = m_pXMLDocument ? m_pXMLDocument->GetRootTag() : nullptr;
    if (!root || !note || !note->m_pXMLTag || !note->m_psId || FindItemByID(note->m_psId.get())) return false;
    // An id that is no number counts as -1 and so sorts before the ordinary positive ids.
    auto number = [](const String* id) { return decimalIn(id).value_or(-1LL); };
    const long long own = number(note->m_psId.get());
    uint32_t index = m_pFootEndnotes->count();
    for (uint32_t i = 0; i < m_pFootEndnotes->count(); ++i) {
        // Putting back 3 into the listed ids 1, 2, 4 stops at 4 and gives index 2. If no id is
        // larger, the index stays at the count and the note goes last.
        if (number(cast<DOCXFootEndnote>(m_pFootEndnotes->objectAtIndex(i))->m_psId.get()) > own) {
            index = i;
            break;
        }
    }
    XMLTag* following = index < m_pFootEndnotes->count()
                            ? cast<DOCXFootEndnote>(m_pFootEndnotes->objectAtIndex(index))->m_pXMLTag.get()
                            : nullptr;
    // List and tree positions differ, as the tree also holds separators: with two of them in
    // front, note 4 is at list index 2 but tree index 4. The element goes before that note's
    // element, or at the end when there is none to go before.
    const int32_t at = following ? root->GetSubTagIndex(following) : -1;
    root->m_pSubTags.insertObject(note->m_pXMLTag, at >= 0 ? static_cast<uint32_t>(at) : root->GetSubTagCount());
    m_pFootEndnotes->insertObject(Ref<Object>(note), index);
    return true;
}

void DOCXFootEndnotes::DeleteEntry(const String* identifier, const String* /*entryName*/) {
    DOCXFootEndnote* note = FindItemByID(identifier);
    if (!note) return;
    // The element goes first, while the note is surely alive: removing it from the list may
    // release the last reference to it. A caller that wants to use PutBackEntry later must hold
    // its own reference.
    if (XMLTag* root = m_pXMLDocument ? m_pXMLDocument->GetRootTag() : nullptr) root->DeleteSubTag(note->m_pXMLTag);
    m_pFootEndnotes->removeObjectAtIndex(static_cast<uint32_t>(m_pFootEndnotes->indexOfObjectIdenticalTo(note)));
}

}  // namespace tsr
