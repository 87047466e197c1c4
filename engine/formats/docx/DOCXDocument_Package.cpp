// Reading a word-processing package into its part objects, saving it back, and the parts read on
// demand (headers and footers).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/formats/docx/DOCXContentTypes.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXNumbering.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

// The tree left beside a body's written blocks: its last block, the final section properties.
constexpr uint32_t kWrittenBlocksTreeCapacity = 64 * 1024;

// The cast gives null both for a null argument and for an object of another class, so a caller
// gets either word-processing relationships or nothing and has to test the result before using it.
Ref<DOCXRelationships> docxRelationshipsOf(Ref<Relationships> relationships) {
    return Ref<DOCXRelationships>(dynamic_cast<DOCXRelationships*>(relationships.get()));
}

// These three overloads let a save step pass its field without testing it first: a part that was
// neither read nor made gives a null tree instead of a dereference of null.
XMLDocument* docxTreeOf(const DOCXNumbering* part) { return part ? part->m_pXMLDocument.get() : nullptr; }
XMLDocument* docxTreeOf(const DOCXFootEndnotes* part) { return part ? part->m_pXMLDocument.get() : nullptr; }
XMLDocument* docxTreeOf(const DOCXFontTable* part) { return part ? part->m_pXMLDocument.get() : nullptr; }

// The tree's markup as a save writes it; empty when it does not write.
std::string docxWrittenMarkup(XMLDocument* tree) {
    if (!tree) return {};
    MemoryOutputStream stream(OpenXMLDocument::WrittenMarkupCapacity(tree));
    // A failed write gives an empty string, the same result as for a null tree.
    // AddEditedHeaderFooterZipFiles relies on this when it treats empty markup of an existing tree
    // as an error.
    if (!tree->WriteToStream(&stream, -1)) return {};
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    // The bytes belong to the local stream, so they are copied into the string before the stream
    // goes out of scope.
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

}  // namespace

// --- reading -------------------------------------------------------------------------------

bool DOCXDocument::DoReadFromFile(const String* path) {
    Ref<Data> data = path ? RirizoReruzu::ReadDataFromFile(path) : nullptr;
    // The stream takes a 32-bit length, so a file of 4 GiB or more is refused here; the cast below
    // would otherwise cut its length and present a shortened package.
    if (!data || data->length() > UINT32_MAX) return false;
    // The stream is built on the bytes of the data object, which therefore has to stay in scope
    // until the read has ended.
    MemoryInputStream stream(data->bytes(), uint32_t(data->length()));
    return DoReadFromStream(&stream);
}

bool DOCXDocument::DoReadFromStream(BaseBinaryInputStream* stream) {
    // The base class reads the package first, because each step below looks up parts by name in
    // what it has opened.
    if (!OpenXMLDocument::DoReadFromStream(stream)) return false;
    // Styles, numbering, footnotes and endnotes are optional: a part that is missing or does not
    // parse leaves its field as it was, and the read goes on. Only the main document below can
    // fail the read at this stage.
    if (Ref<XMLDocument> styles = GetXMLDocumentFromZippedFile(String::literal(u"/word/styles.xml").get()))
        m_pStyles = StylesFromXML(std::move(styles));
    Ref<String> mainName = DetermineMainDocumentPartName();
    // A main document that does not parse cannot be read any more than a missing one.
    Ref<XMLDocument> main = GetXMLDocumentFromZippedFile(mainName.get());
    if (!main) return false;
    // The field is set before the notes are read, because DoFootEndnotesFromXML hands this object
    // to the notes part and to each note it makes. Reading notes earlier would give them a null
    // main document.
    m_pDOCXMainDocument = DOCXMainDocumentFromXML(std::move(main));
    m_pMainDocumentRelationships = docxRelationshipsOf(
        RelationshipsFromXML(GetXMLDocumentFromZippedFile(String::literal(u"/word/_rels/document.xml.rels").get())));
    // From here on GetNamespace answers with the main document's own prefix, and NumberingFromXML
    // and the notes reader match their elements and attributes with it.
    if (Ref<XMLDocument> numbering = GetXMLDocumentFromZippedFile(String::literal(u"/word/numbering.xml").get()))
        m_pNumbering = NumberingFromXML(std::move(numbering));
    if (Ref<XMLDocument> footnotes = GetXMLDocumentFromZippedFile(String::literal(u"/word/footnotes.xml").get()))
        m_pFootnotes = FootnotesFromXML(std::move(footnotes));
    if (Ref<XMLDocument> endnotes = GetXMLDocumentFromZippedFile(String::literal(u"/word/endnotes.xml").get()))
        m_pEndnotes = EndnotesFromXML(std::move(endnotes));
    return true;
}

Ref<ContentTypes> DOCXDocument::CreateContentTypes() { return make<DOCXContentTypes>(this); }

// The base class is asked first and the word-processing parts only when it declines, so a part is
// kept at most once. With content types of another class the cast gives null and the part is
// reported as not retained.
bool DOCXDocument::PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes* contentTypes) {
    if (OpenXMLDocument::PossiblyRetainContentTypePart(part, contentTypes)) return true;
    auto* wordprocessing = dynamic_cast<DOCXContentTypes*>(contentTypes);
    return wordprocessing && wordprocessing->RetainWordprocessingPart(part);
}

Ref<Relationships> DOCXDocument::CreateRelationships() { return make<DOCXRelationships>(); }

// Null when no content types are loaded or when they are of another class, so callers in both
// cases fall back or skip their registration.
DOCXContentTypes* DOCXDocument::GetDOCXContentTypes() const {
    return dynamic_cast<DOCXContentTypes*>(m_pContentTypes.get());
}

// Three sources are tried in order: the package relationship of the office document type, the main
// part named by the content types, and then the usual path. The result is never null, but its
// spelling varies: a relationship target may read "word/document.xml" while the last resort starts
// with a slash. Users of the name therefore have to resolve it before comparing it with an entry
// path.
Ref<String> DOCXDocument::DetermineMainDocumentPartName() const {
    if (m_pRelationships) {
        const Ref<String> type =
            String::literal(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
        // Only a null target falls through to the next source. The text is copied into a new
        // string, so the result does not depend on the relationships object staying alive.
        if (String* target = m_pRelationships->GetTargetForType(type.get())) return String::create(target->view());
    }
    if (DOCXContentTypes* contentTypes = GetDOCXContentTypes())
        if (String* name = contentTypes->GetMainDocumentPartName()) return String::create(name->view());
    return String::literal(u"/word/document.xml");
}

// The prefix that the readers put before element and attribute names, as in "w:style". Until a
// main document is set the answer is "w".
Ref<String> DOCXDocument::GetNamespace() const {
    return m_pDOCXMainDocument ? m_pDOCXMainDocument->GetNamespace() : String::literal(u"w");
}

namespace {

// A body after the first, which some writers leave and other readers take as more of the same
// document: its content joins the first body's, before that body's closing section properties, so
// that neither the reading nor a save loses it. Its own section properties go with it.
void joinLaterDOCXBodies(XMLTag* root, XMLTag* first, const String* prefix) {
    const Ref<String> bodyName = String::literal(u"body"), sectionName = String::literal(u"sectPr");
    // The loop header has no increment because a joined body is removed from the root, which moves
    // the next sibling down to the same index. Only a sibling that is not a body advances i.
    for (uint32_t i = uint32_t(root->GetSubTagIndex(first)) + 1; i < root->GetSubTagCount();) {
        XMLTag* later = root->GetSubTag(i);
        if (!later->MatchFullName(prefix, bodyName.get())) {
            ++i;
            continue;
        }
        // Counted anew for each later body, since the one joined before it has made the first body
        // longer.
        const uint32_t count = first->GetSubTagCount();
        XMLTag* last = count ? first->GetSubTag(count - 1) : nullptr;
        // The insertion point lies before closing section properties, or at the end when there are
        // none. With children p, p, sectPr the count is 3 and at starts at 2; two moved paragraphs
        // land at 2 and 3, and sectPr ends up last at index 4. An empty first body gives 0.
        uint32_t at = last && last->MatchFullName(prefix, sectionName.get()) ? count - 1 : count;
        // Each pass takes child 0 and removes it on both paths, so the loop ends when the later
        // body is empty and the children keep their order.
        while (later->GetSubTagCount()) {
            XMLTag* child = later->GetSubTag(0);
            // Only section properties directly under the later body are dropped. Those inside a
            // paragraph are not looked at and move along with their paragraph.
            if (child->MatchFullName(prefix, sectionName.get())) {
                later->m_pSubTags.removeObjectAtIndex(0);
                continue;
            }
            // The reference is taken before the removal, because the array's own reference may be
            // the last one and the tag would be destroyed between the two lists.
            Ref<XMLTag> moved(child);
            later->m_pSubTags.removeObjectAtIndex(0);
            first->m_pSubTags.insertObject(std::move(moved), at++);
        }
        // The emptied body leaves the root, and i stays put because it now points at the following
        // sibling.
        root->m_pSubTags.removeObjectAtIndex(i);
    }
}

}  // namespace

// A null document or one without a root still gives an object, but with no body tag.
// DoReadFromStream rules out the null case before it calls this.
Ref<DOCXMainDocument> DOCXDocument::DOCXMainDocumentFromXML(Ref<XMLDocument> document) {
    Ref<DOCXMainDocument> main = make<DOCXMainDocument>();
    if (document && document->GetRootTag()) {
        XMLTag* root = document->GetRootTag();
        main->m_pXMLContainerTag = root->FindSubTagEx(GetNamespace().get(), String::literal(u"body").get(), 0);
        // The bodies are joined before SetupDocumentObjects runs, so that it finds the content of
        // all of them under the one container tag.
        if (main->m_pXMLContainerTag) joinLaterDOCXBodies(root, main->m_pXMLContainerTag, GetNamespace().get());
    }
    // The owner and the tree are set before SetupDocumentObjects, which takes no arguments and has
    // only the object's own fields to work from.
    main->m_pDOCXDocument = this;
    main->m_pXMLMainDocument_ = std::move(document);
    main->SetupDocumentObjects();
    return main;
}

// Builds the style list as a view over the tree: each entry keeps the tag it came from, and the
// tree itself is handed to the styles object at the end. A null document gives an empty styles
// object.
Ref<DOCXStyles> DOCXDocument::StylesFromXML(Ref<XMLDocument> document) {
    Ref<DOCXStyles> styles = make<DOCXStyles>(this);
    XMLTag* root = document ? document->GetRootTag() : nullptr;
    const Ref<String> prefix = GetNamespace();
    const Ref<String> defaultsName = String::literal(u"docDefaults"), styleName = String::literal(u"style");
    const Ref<String> typeName = String::literal(u"type"), defaultName = String::literal(u"default"),
                      idName = String::literal(u"styleId");
    // The test of root sits in the loop condition, so a missing tree means no passes and no
    // separate branch.
    for (uint32_t i = 0; root && i < root->GetSubTagCount(); ++i) {
        XMLTag* child = root->GetSubTag(i);
        if (child->MatchFullName(prefix.get(), defaultsName.get())) {
            // If docDefaults occurs more than once, each one replaces the object made before it
            // and the last one in the tree counts.
            styles->m_pDocDefaults = make<DOCXDocumentDefaults>();
            styles->m_pDocDefaults->m_pXMLTag = child;
        } else if (child->MatchFullName(prefix.get(), styleName.get())) {
            Ref<OXMLStyle_> style = styles->CreateStyle();
            style->m_psType = child->GetUnquotedAttributeValueEx(prefix.get(), typeName.get());
            style->m_psDefault = child->GetUnquotedAttributeValueEx(prefix.get(), defaultName.get());
            style->m_psStyleId = child->GetUnquotedAttributeValueEx(prefix.get(), idName.get());
            style->m_pXMLStyleTag = child;
            // Ownership moves to the styles object here, so the entry has to be filled in
            // completely before this line.
            styles->AddStyle(std::move(style));
        }
    }
    styles->m_pXMLDocument = std::move(document);
    return styles;
}

// Collects two kinds of entry: abstractNum, which defines a list, and num, which refers to a
// definition by its id. The entries are added in document order and are not matched with each
// other here, so a num may name a definition that comes later or does not exist.
Ref<DOCXNumbering> DOCXDocument::NumberingFromXML(Ref<XMLDocument> document) {
    Ref<DOCXNumbering> numbering = make<DOCXNumbering>();
    XMLTag* root = document ? document->GetRootTag() : nullptr;
    const Ref<String> prefix = GetNamespace();
    // A view into the characters of prefix, valid only while that reference is in scope.
    const std::u16string_view p = prefix->view();
    const Ref<String> abstractNumIdName = String::literal(u"abstractNumId");
    for (uint32_t i = 0; root && i < root->GetSubTagCount(); ++i) {
        XMLTag* child = root->GetSubTag(i);
        if (DOCXHelper::elementNameIs(child, p, u"abstractNum")) {
            auto entry = make<DOCXListAbstractNum>();
            // On abstractNum the id is an attribute of the element itself; on num below it is the
            // val attribute of a child element with the same name.
            entry->m_psAbstractNumId = child->GetUnquotedAttributeValueEx(prefix.get(), abstractNumIdName.get());
            entry->m_pAbstractNum = child;
            numbering->AddListAbstractNum(std::move(entry));
        } else if (DOCXHelper::elementNameIs(child, p, u"num")) {
            auto entry = make<DOCXListNum>(numbering.get());
            entry->m_psNumId = child->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"numId").get());
            // For a num with numId 3 whose child abstractNumId has val 1, the entry gets m_psNumId
            // "3" and m_psAbstractNumId "1". The search stops at the first such child; without one
            // the reference keeps the value the entry was made with.
            for (uint32_t j = 0; j < child->GetSubTagCount(); ++j) {
                XMLTag* reference = child->GetSubTag(j);
                if (!DOCXHelper::elementNameIs(reference, p, u"abstractNumId")) continue;
                entry->m_psAbstractNumId =
                    reference->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"val").get());
                break;
            }
            entry->m_pNum = child;
            numbering->AddListNum(std::move(entry));
        }
    }
    numbering->m_pXMLDocument = std::move(document);
    return numbering;
}

// Footnotes and endnotes have the same structure and share one reader, which is told only the name
// of the element that counts as an entry.
Ref<DOCXFootEndnotes> DOCXDocument::FootnotesFromXML(Ref<XMLDocument> document) {
    return DoFootEndnotesFromXML(std::move(document), String::literal(u"w:footnote").get());
}

Ref<DOCXFootEndnotes> DOCXDocument::EndnotesFromXML(Ref<XMLDocument> document) {
    return DoFootEndnotesFromXML(std::move(document), String::literal(u"w:endnote").get());
}

Ref<DOCXFootEndnotes> DOCXDocument::DoFootEndnotesFromXML(Ref<XMLDocument> document, const String* entryName) {
    // Takes the main document as it is at this moment, so m_pDOCXMainDocument has to be set before
    // either notes part is read.
    Ref<DOCXFootEndnotes> notes = make<DOCXFootEndnotes>(m_pDOCXMainDocument.get());
    XMLTag* root = document ? document->GetRootTag() : nullptr;
    const Ref<String> prefix = GetNamespace();
    const Ref<String> typeName = String::literal(u"type");
    const Ref<String> idName = String::literal(u"id");
    for (uint32_t i = 0; root && i < root->GetSubTagCount(); ++i) {
        XMLTag* entry = root->GetSubTag(i);
        // Typed entries (separators, an explicit "normal" too) stay in the tree unlisted.
        if (!entry->MatchName(entryName) || entry->FindAttributeEx(prefix.get(), typeName.get(), nullptr)) continue;
        auto note = make<DOCXFootEndnote>(m_pDOCXMainDocument.get());
        // An entry with w:id="2" and no type is listed under the id "2"; one that also has
        // w:type="separator" never gets this far.
        note->m_psId = entry->GetUnquotedAttributeValueEx(prefix.get(), idName.get());
        note->m_pXMLTag = entry;
        notes->m_pFootEndnotes->addObject(note);
    }
    // A save writes this tree and not the list, so the entries skipped above are still written
    // back.
    notes->m_pXMLDocument = std::move(document);
    return notes;
}

// --- the main document's objects ------------------------------------------------------------

uint32_t DOCXDocument::GetDocumentObjectCount() const {
    // These three forward to the main document and stand in for it when none is loaded: a count of
    // zero, and null for an object or a new paragraph. A loop over the count therefore needs no
    // extra test.
    return m_pDOCXMainDocument ? m_pDOCXMainDocument->GetDocumentObjectCount() : 0;
}

DOCXDocumentObject* DOCXDocument::GetDocumentObject(uint32_t index) const {
    return m_pDOCXMainDocument ? m_pDOCXMainDocument->GetDocumentObject(index) : nullptr;
}

Ref<DOCXParagraph> DOCXDocument::NewParagraph(uint32_t index) {
    return m_pDOCXMainDocument ? m_pDOCXMainDocument->NewParagraph(index) : nullptr;
}

// --- headers and footers ------------------------------------------------------------------------

Ref<String> DOCXDocument::GetHeaderFooterRelsPartName(const String* partName) {
    // Inserts a "_rels" folder before the file name and adds the ".rels" ending. For
    // "/word/header1.xml" the last slash is at 5 and split is 6, which gives
    // "/word/_rels/header1.xml.rels".
    if (!partName) return nullptr;
    const std::u16string_view name = partName->view();
    const size_t slash = name.rfind(u'/');
    // A name without a slash gives split 0, so "header1.xml" becomes "_rels/header1.xml.rels". A
    // leading slash is kept or left out just as the input has it.
    const size_t split = slash == std::u16string_view::npos ? 0 : slash + 1;
    std::u16string rels(name.substr(0, split));
    rels += u"_rels/";
    rels += name.substr(split);
    rels += u".rels";
    return String::create(std::move(rels));
}

// Null means that the relationships part could not be had as a tree, which is normal for a header
// or footer that refers to nothing.
Ref<DOCXRelationships> DOCXDocument::GetHeaderFooterRelationships(const String* partName) {
    Ref<XMLDocument> document = GetXMLDocumentFromZippedFile(GetHeaderFooterRelsPartName(partName).get());
    if (!document) return nullptr;
    return docxRelationshipsOf(RelationshipsFromXML(std::move(document)));
}

Ref<DOCXHeaderFooter> DOCXDocument::HeaderFooterFromXML(Ref<XMLDocument> document) {
    if (!document || !document->GetRootTag()) return nullptr;
    Ref<DOCXHeaderFooter> part = make<DOCXHeaderFooter>(m_pDOCXMainDocument.get());
    XMLTag* root = document->GetRootTag();
    // Any root other than "w:hdr" is taken as a footer; the name is not checked against the footer
    // element.
    part->m_bHeader = root->MatchName(std::u16string_view(u"w:hdr"));
    // The root itself holds the content here, unlike in the main document, where the container is
    // the body below the root.
    part->m_pXMLContainerTag = root;
    part->m_pXMLDocument_ = std::move(document);
    return part;
}

// Resolves the target against the "/word" folder, as relationships of the main document do:
// "header1.xml" means "/word/header1.xml". Nothing is looked up among earlier readings, so two
// calls for one target give two parts with separate trees.
Ref<DOCXHeaderFooter> DOCXDocument::ReadHeaderFooter(const String* target) {
    if (!target || target->empty()) return nullptr;
    ZippedFile* entry = FindZippedFileForTarget(String::literal(u"/word").get(), target);
    Ref<DOCXHeaderFooter> part = HeaderFooterFromXML(XMLDocumentFromDecompressedPart(entry, DecompressPart(entry)));
    // The entry is kept beside its part so that a save can read it again and tell whether the tree
    // was edited. A reading that failed is not recorded and its entry plays no role in
    // AddEditedHeaderFooterZipFiles.
    if (part) m_readHeadersFooters.push_back({Ref<ZippedFile>(entry), part});
    return part;
}

// --- list usage and shape types -------------------------------------------------------------------

bool DOCXDocument::ListUsed(const String* listId, uint32_t level) {
    // A null id is compared as empty text, so null and empty ids share one usage record.
    const std::u16string_view id = listId ? listId->view() : std::u16string_view();
    NumberedListUsage* usage = nullptr;
    for (const auto& object : *m_pUsedLists) {
        auto* record = static_cast<NumberedListUsage*>(object.get());
        const std::u16string_view recorded = record->m_psId ? record->m_psId->view() : std::u16string_view();
        // Ids that differ only in letter case count as the same list, and the first record that
        // matches is used.
        if (text::EqualIgnoringCase(recorded, id)) {
            usage = record;
            break;
        }
    }
    if (!usage) {
        // The first use of a list makes its record. The raw pointer is taken before the move
        // empties the reference, and it stays valid because the array then owns the record.
        Ref<NumberedListUsage> added = make<NumberedListUsage>(listId ? String::create(id) : nullptr);
        usage = added.get();
        m_pUsedLists->addObject(std::move(added));
    }
    // The record stays in m_pUsedLists between calls, so the usage of a list is tracked for the
    // document and not for a single call.
    return usage->LevelUsed(static_cast<int32_t>(level));
}

Ref<String> DOCXDocument::GetNextShapeTypeAsString() {
    // Each call takes a new drawing number; 7 gives "_x0000_t_7". The text is plain ASCII, so
    // widening it character by character is a correct conversion to UTF-16.
    const std::string id = "_x0000_t_" + std::to_string(GetNextDrawingNumber_());
    return String::create(std::u16string(id.begin(), id.end()));
}

// --- saving -----------------------------------------------------------------------------------

Ref<MutableArray> DOCXDocument::GetSaveZipFiles() {
    // Pairs a member function that adds entries to the list with the origin of their name. A step
    // returns true when it has nothing to add; false means the save has failed.
    struct SaveStep {
        bool (DOCXDocument::*add)(MutableArray*);
        // The entry's name comes from a content types entry, which may name any part: a part
        // saved under its own name wins over it, whichever comes first.
        bool borrowedName;
    };
    static constexpr SaveStep kSteps[] = {
        {&DOCXDocument::AddContentTypesZipFile, false},
        {&DOCXDocument::AddRelationshipsZipFile, false},
        {&DOCXDocument::AddAppDocPropsZipFile, true},
        {&DOCXDocument::AddCoreDocPropsZipFile, true},
        {&DOCXDocument::AddStylesZipFile, true},
        {&DOCXDocument::AddThemesZipFile, true},
        {&DOCXDocument::AddMainDocumentZipFile, false},
        {&DOCXDocument::AddMainDocumentXMLRelsZipFile, false},
        {&DOCXDocument::AddFontTableZipFile, true},
        {&DOCXDocument::AddNumberingZipFile, false},
        {&DOCXDocument::AddFootnotesZipFile, false},
        {&DOCXDocument::AddEndnotesZipFile, false},
        {&DOCXDocument::AddSettingsZipFile, false},
        {&DOCXDocument::AddWebSettingsZipFile, false},
        {&DOCXDocument::AddCommentsZipFile, false},
        {&DOCXDocument::AddEditedHeaderFooterZipFiles, false},
        {&DOCXDocument::AddCreatedHeaderFooterZipFiles, false},
    };
    Ref<MutableArray> list = MutableArray::create();
    // Holds the entries in the list whose names are borrowed. The pointers serve only for identity
    // and own nothing, so one has to leave this vector when its entry leaves the list.
    std::vector<const Object*> borrowed;
    for (const SaveStep& step : kSteps) {
        const uint32_t before = list->count();
        // One failed step abandons the save: the list is emptied and the caller gets null, never a
        // list with some parts left out.
        if (!(this->*step.add)(list.get())) {
            list->removeAllObjects();
            return nullptr;
        }
        // A step that had no part to write leaves the count unchanged, and there is no new entry
        // to check.
        if (list->count() == before) continue;
        auto* added = static_cast<ZippedFile*>(list->objectAtIndex(list->count() - 1));
        // The new entry is in the list already, so the search always finds something. Finding the
        // entry itself means that its name was not used before.
        ZippedFile* first = ZipFile::FindZippedFileInList(added->GetFilePath(), list.get());
        if (first == added) {
            if (step.borrowedName) borrowed.push_back(added);
            continue;
        }
        // Two entries of one name would leave a reader to pick one: keep the part that owns it.
        const auto firstBorrowed = std::find(borrowed.begin(), borrowed.end(), first);
        // Suppose the content types name "word/numbering.xml" as the font table. That step adds a
        // borrowed entry, then the numbering step adds its own under the same name, and the
        // borrowed one is removed. In any other clash, two borrowed names included, the earlier
        // entry stays and the new one is taken off the end.
        if (!step.borrowedName && firstBorrowed != borrowed.end()) {
            borrowed.erase(firstBorrowed);
            list->removeObjectAtIndex(uint32_t(list->indexOfObjectIdenticalTo(first)));
        } else {
            list->removeLastObject();
        }
    }
    // Runs after the parts' own steps, so the list it receives already holds the entries written
    // from objects in memory.
    if (!AddAdditionalZipFiles(list.get())) {
        list->removeAllObjects();
        return nullptr;
    }
    return list;
}

bool DOCXDocument::AddMainDocumentZipFile(MutableArray* list) {
    // Having no main document or no tree is not an error: the step adds nothing and the save goes
    // on.
    if (!m_pDOCXMainDocument || !m_pDOCXMainDocument->m_pXMLMainDocument_) return true;
    Ref<String> name = DetermineMainDocumentPartName();
    // Saved over the very entry it was read from, whatever spelling of its name the package used.
    ZippedFile* source = FindZippedFileForTarget(nullptr, name.get());
    // With a source entry its own path is used; otherwise the part name is resolved from the
    // package root. Both go through StandardizeZipPath, so the two routes give names of the same
    // form.
    Ref<String> entryName =
        source ? ZipHelper::StandardizeZipPath(source->GetFilePath())
               : ZipHelper::StandardizeZipPath(OpenXMLPackagePaths::ResolvePartName(nullptr, name.get()).get());
    if (!entryName) return false;
    XMLDocument* tree = m_pDOCXMainDocument->m_pXMLMainDocument_.get();
    // A reference to the main document's own buffer and not a copy, since the blocks can be large.
    // The code below changes the buffer and has to restore it before it returns.
    std::string& blocks = m_pDOCXMainDocument->m_sWrittenBlocks_;
    if (blocks.empty()) return DoAddZipFile(entryName.get(), tree, list);
    // The blocks written out already go first in the body: the tree's markup is split after the
    // body's start tag (attribute values cannot hold a "<", so the first such tag is the body's)
    // and its two halves put around the blocks in their own buffer, which is cut back after.
    XMLTag* body = m_pDOCXMainDocument->m_pXMLContainerTag.get();
    // Blocks were written but there is no body to put them in, so the save fails instead of
    // dropping them.
    if (!body) return false;
    MemoryOutputStream stream(kWrittenBlocksTreeCapacity);
    if (!tree->WriteToStream(&stream, -1)) return false;
    uint32_t length = 0;
    const uint8_t* bytes = stream.GetBytes(&length);
    const std::string_view markup(reinterpret_cast<const char*>(bytes), length);
    // The start tag as text, for example "<w:body>", built from the tag's own name so that another
    // prefix is matched as well.
    const std::string bodyStart = "<" + body->GetName_()->toUTF8() + ">";
    const size_t found = markup.find(bodyStart);
    // Both checks come before the buffer is touched, so this return leaves the blocks as they
    // were. The total is limited because the size is passed on as 32 bits.
    if (found == std::string_view::npos || blocks.size() + markup.size() > UINT32_MAX) return false;
    const size_t head = found + bodyStart.size();
    // With markup of 150 bytes, a head of 100 and 1000 bytes of blocks, the buffer grows to 1100
    // here and to 1150 with the remaining 50 bytes, which close the body after its last tags.
    blocks.insert(0, markup.substr(0, head));
    blocks.append(markup.substr(head));
    // The result is stored and not returned at once, so that the buffer is restored after a
    // failure too. The buffer shrinks right after the call, so nothing that outlives the call may
    // point into it.
    const bool added = DoAddZippedFile(entryName.get(), reinterpret_cast<const uint8_t*>(blocks.data()),
                                       uint32_t(blocks.size()), list, true);
    // Undoes the two insertions: 1150 less the tail of 50 is 1100, and erasing the head of 100
    // leaves the 1000 bytes of blocks. A second save can then start from the same state.
    blocks.resize(blocks.size() - (markup.size() - head));
    blocks.erase(0, head);
    return added;
}

bool DOCXDocument::AddMainDocumentXMLRelsZipFile(MutableArray* list) {
    if (!m_pMainDocumentRelationships) return true;
    return DoAddZipFile(String::literal(u"word/_rels/document.xml.rels").get(),
                        m_pMainDocumentRelationships->m_pXMLDocument.get(), list);
}

// The name comes from the content types, which is why this step is marked as borrowed in the
// table. Without such a name nothing is written.
bool DOCXDocument::AddFontTableZipFile(MutableArray* list) {
    DOCXContentTypes* contentTypes = GetDOCXContentTypes();
    String* name = contentTypes ? contentTypes->GetFontTablePartName() : nullptr;
    if (!name) return true;
    return DoAddZipFile(ZipHelper::StandardizeZipPath(name).get(), docxTreeOf(m_pFontTable_.get()), list);
}

// The steps for numbering, notes, settings and comments read the fields and not the getters,
// because a getter such as GetNumbering would make the missing part and add it to a document that
// never had one.
bool DOCXDocument::AddNumberingZipFile(MutableArray* list) {
    return DoAddZipFile(String::literal(u"word/numbering.xml").get(), docxTreeOf(m_pNumbering.get()), list);
}

bool DOCXDocument::AddFootnotesZipFile(MutableArray* list) {
    return DoAddZipFile(String::literal(u"word/footnotes.xml").get(), docxTreeOf(m_pFootnotes.get()), list);
}

bool DOCXDocument::AddEndnotesZipFile(MutableArray* list) {
    return DoAddZipFile(String::literal(u"word/endnotes.xml").get(), docxTreeOf(m_pEndnotes.get()), list);
}

bool DOCXDocument::AddSettingsZipFile(MutableArray* list) {
    return DoAddZipFile(String::literal(u"word/settings.xml").get(), m_pSettingsXMLDocument.get(), list);
}

bool DOCXDocument::AddWebSettingsZipFile(MutableArray* list) {
    return DoAddZipFile(String::literal(u"word/webSettings.xml").get(), m_pWebSettingsXMLDocument.get(), list);
}

bool DOCXDocument::AddCommentsZipFile(MutableArray* list) {
    return DoAddZipFile(String::literal(u"word/comments.xml").get(), m_pCommentsXMLDocument.get(), list);
}

bool DOCXDocument::AddEditedHeaderFooterZipFiles(MutableArray* list) {
    for (const ReadHeaderFooterPart& read : m_readHeadersFooters) {
        // Done before the tests on the tree, because the relationships are saved independently of
        // it: the tree may be skipped below as unchanged or already written.
        if (!addHeaderFooterRelationshipsZipFile(read.part.get(), read.entry->GetFilePath(), list)) return false;
        XMLDocument* tree = read.part->m_pXMLDocument_.get();
        // A part already written names its entry: two sections' references to one part read it
        // twice, and the first edited reading is saved.
        if (!tree || ZipFile::FindZippedFileInList(read.entry->GetFilePath(), list)) continue;
        // The edits write into the part's tree as they happen, and their undo writes it back: a
        // tree that writes what the entry's own reading writes holds no edit, and the entry is
        // copied byte for byte with the rest.
        const std::string markup = docxWrittenMarkup(tree);
        // A tree that exists but gives no markup could not be written, so the save fails here;
        // going on would lose its edits without a sign.
        if (markup.empty() || markup.size() > UINT32_MAX) return false;
        // Both sides come from the same writer, so differences in spacing or quoting between the
        // package's text and the writer's style do not count as edits. If the entry cannot be read
        // again its markup is empty, which differs from the text above, and the part is written.
        if (markup == docxWrittenMarkup(
                          XMLDocumentFromDecompressedPart(read.entry.get(), DecompressPart(read.entry.get())).get()))
            continue;
        // Uses the markup already made for the comparison, so the tree is not written out again.
        if (!DoAddZippedFile(read.entry->GetFilePath(), reinterpret_cast<const uint8_t*>(markup.data()),
                             uint32_t(markup.size()), list, true))
            return false;
    }
    return true;
}

// Created parts have no entry in the package to compare with, so each one is written on every
// save, with its relationships first.
bool DOCXDocument::AddCreatedHeaderFooterZipFiles(MutableArray* list) {
    for (const CreatedHeaderFooter& created : m_createdHeadersFooters) {
        if (!addHeaderFooterRelationshipsZipFile(created.part.get(), created.entryName.get(), list)) return false;
        if (!DoAddZipFile(created.entryName.get(), created.part->m_pXMLDocument_.get(), list)) return false;
    }
    return true;
}

bool DOCXDocument::addHeaderFooterRelationshipsZipFile(DOCXHeaderFooter* part, const String* entryName,
                                                       MutableArray* list) {
    // Only relationships a picture added to are written: the others' entry, if any, is copied as
    // read with the rest of the package. The first reading of a part read twice is saved.
    DOCXRelationships* relationships = part->m_bRelationshipsAdded ? part->m_pHeaderFooterRelationships.get() : nullptr;
    // True here means there is nothing to write; it does not say that the part has no
    // relationships.
    if (!relationships || !relationships->m_pXMLDocument) return true;
    // Keeps the form of the entry name, so "word/header1.xml" leads to
    // "word/_rels/header1.xml.rels".
    Ref<String> name = GetHeaderFooterRelsPartName(entryName);
    if (ZipFile::FindZippedFileInList(name.get(), list)) return true;
    return DoAddZipFile(name.get(), relationships->m_pXMLDocument.get(), list);
}

}  // namespace tsr
