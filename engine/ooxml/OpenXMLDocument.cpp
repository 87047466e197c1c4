/*
 * Reads an Office Open XML package from a ZIP archive into XML trees and writes those trees back
 * as a new list of ZIP entries. Reading stores the archive first, because later look-ups search
 * it, then takes the content types and root relationships from it and moves the drawing counter
 * past numbers already used. Shared parts such as the theme and the document properties are parsed
 * on first request and cached in members. Saving asks for these same trees, serialises them into a
 * list of entries, and hands the finished list to the ZIP writer. A part that is absent is
 * skipped, while one that fails to serialise or pack stops the save.
 */
#include "engine/ooxml/OpenXMLDocument.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/containers/ZipHelper_Write.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Buffers.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLNamespaces.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "engine/ooxml/Styles_.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

// In bytes. It is the smallest buffer WrittenMarkupCapacity asks for, and the starting size
// SaveToData falls back on when the archive's size does not fit in 32 bits.
constexpr uint32_t kPackageSerialisationCapacity = 10240;

// The units after a two-byte order mark; an odd last byte is dropped.
Ref<String> packagePartFromUTF16(const uint8_t* bytes, uint32_t length, bool bigEndian) {
    std::u16string text;
    // The length is unsigned, so it must be at least 2 here; a shorter one would wrap in the
    // subtraction and ask for a huge reserve.
    text.reserve((length - 2) / 2);
    // Big-endian bytes FE FF 00 41 42 have length 5: the pair at index 2 gives U+0041, then index
    // 4 fails 4 + 1 < 5 and the lone 42 is left out. Testing i + 1 keeps the read of the second
    // byte inside the buffer.
    for (uint32_t i = 2; i + 1 < length; i += 2)
        text.push_back(bigEndian ? char16_t((bytes[i] << 8) | bytes[i + 1]) : char16_t(bytes[i] | (bytes[i + 1] << 8)));
    return String::create(std::move(text));
}

// Chooses the decoder by what IsDataUnicode finds in the bytes, not by an encoding named in the
// XML declaration. Callers must test for null, which they report as text that is not UTF-8.
Ref<String> packagePartText(const uint8_t* bytes, uint32_t length) {
    bool bigEndian = false;
    return RirizoReruzu::IsDataUnicode(bytes, length, &bigEndian) ? packagePartFromUTF16(bytes, length, bigEndian)
                                                                  : RirizoReruzu::UTF8DecodeData(bytes, length);
}

// A part without a content type matches nothing. Letter case is ignored, as media types are not
// case-sensitive.
bool packageContentTypeIs(const ContentTypePart* part, std::u16string_view contentType) {
    return part->m_psContentType && text::EqualIgnoringCase(part->m_psContentType->view(), contentType);
}

// The name of an entry to write for a part: its path without the leading "/".
Ref<String> packageEntryName(const ContentTypePart* part) {
    return part ? ZipHelper::StandardizeZipPath(part->m_psPath.get()) : nullptr;
}

}  // namespace

OpenXMLDocument::OpenXMLDocument() = default;
OpenXMLDocument::~OpenXMLDocument() = default;

// --- reading ---------------------------------------------------------------------------

bool OpenXMLDocument::ReadFromStream(BaseBinaryInputStream* stream) { return DoReadFromStream(stream); }

bool OpenXMLDocument::ReadFromData(const Data* data) {
    // The length check that follows makes the cast to uint32_t lossless; without it, longer data
    // would be cut short silently.
    if (!data) return false;
    // An archive cannot pass the format's 32-bit sizes; larger data is no package we read.
    if (data->length() > UINT32_MAX) return false;
    MemoryInputStream stream(data->bytes(), uint32_t(data->length()));
    return ReadFromStream(&stream);
}

// Only a missing stream or an unreadable archive makes this fail. A package whose content types or
// relationships cannot be found or parsed still returns true, so callers must be ready for a null
// m_pContentTypes and for an empty relationship list.
bool OpenXMLDocument::DoReadFromStream(BaseBinaryInputStream* stream) {
    if (!stream) return false;
    m_pZipFile = ZipHelper::ReadZipFileFromStream(stream, &m_readProblem);
    if (!m_pZipFile) return false;
    // Content types that are already set are kept, whereas the relationships are read anew on each
    // call.
    if (!m_pContentTypes)
        m_pContentTypes =
            ContentTypesFromXML(GetXMLDocumentFromZippedFile(String::literal(u"[Content_Types].xml").get()));
    m_pRelationships = RelationshipsFromXML(GetXMLDocumentFromZippedFile(String::literal(u"/_rels/.rels").get()));
    SetupNextImageNumber();
    return true;
}

// Resolves the path against the start folder and returns the archive's own entry, or null when
// there is no archive, no resolvable name or no match.
ZippedFile* OpenXMLDocument::FindZippedFileForTarget(const String* startFolder, const String* path) const {
    if (!m_pZipFile) return nullptr;
    Ref<String> name = OpenXMLPackagePaths::ResolvePartName(startFolder, path);
    if (!name) return nullptr;
    // The literal name is tried before the decoded one, so an entry whose stored name really
    // contains "%20" is found ahead of one with a space in that place.
    if (ZippedFile* entry = m_pZipFile->FindZippedFile(name.get())) return entry;
    // A target is a URI reference, so "image%201.png" may stand for the entry "image 1.png".
    Ref<String> decoded = OpenXMLPackagePaths::DecodePercentEscapes(name.get());
    return decoded ? m_pZipFile->FindZippedFile(decoded.get()) : nullptr;
}

Ref<XMLDocument> OpenXMLDocument::GetXMLDocumentFromZippedFile(const String* path) {
    return GetXMLDocumentFromZippedFileEx(nullptr, path);
}

Ref<XMLDocument> OpenXMLDocument::GetXMLDocumentFromZippedFileEx(const String* startFolder, const String* path) {
    return xmlDocumentFromEntry(FindZippedFileForTarget(startFolder, path));
}

Ref<XMLDocument> OpenXMLDocument::GetXMLDocumentFromRelationship(const String* startFolder,
                                                                 const Relationship* relationship) {
    // An external target names something outside the package, so looking it up among the entries
    // could only miss or hit an unrelated part.
    if (!relationship || relationship->IsExternal()) return nullptr;
    return GetXMLDocumentFromZippedFileEx(startFolder, relationship->m_psTarget.get());
}

Ref<Data> OpenXMLDocument::DecompressPart(ZippedFile* entry) const {
    if (!entry) return nullptr;
    // The checked road: CRC, size caps and expansion ratio, never a buffer sized by the header.
    Ref<Data> data = ZipHelper::Decompress(entry, &m_readProblem);
    // An archive cannot pass the format's 32-bit sizes, so neither can a part of it.
    return data && data->length() <= UINT32_MAX ? data : nullptr;
}

// Passes the decompressed data on as a temporary, so no reference stays here and the parsing step
// can release the bytes early.
Ref<XMLDocument> OpenXMLDocument::xmlDocumentFromEntry(ZippedFile* entry) const {
    return XMLDocumentFromDecompressedPart(entry, DecompressPart(entry));
}

// Takes the data by value so that it can drop its reference before parsing. A caller that keeps
// its own reference keeps the bytes in memory throughout. A null entry or null data returns null
// without noting a further problem.
Ref<XMLDocument> OpenXMLDocument::XMLDocumentFromDecompressedPart(ZippedFile* entry, Ref<Data> data) const {
    if (!entry || !data) return nullptr;
    Ref<String> text = packagePartText(data->bytes(), uint32_t(data->length()));
    // The bytes go before the parse: a sheet part's text and tree are large enough already.
    data.reset();
    std::string failure;
    Ref<XMLDocument> document =
        text ? XMLHelper::ParseXML(text.get(), false, m_bPreserveWhitespace, &failure) : nullptr;
    // Two failures end here: the bytes did not decode, so the parser never ran, or the parser
    // refused the text and left its reason in failure. The entry's path goes in front so that the
    // message tells which part is damaged.
    if (!document)
        NoteReadProblem(ReadProblem::Kind::Damaged,
                        entry->GetFilePath()->toUTF8() + " " + (text ? failure : std::string("is not UTF-8 text")));
    useHousePrefixes(document.get());
    return document;
}

// Accepts null, so both parsing methods can pass their result on without testing it. With no house
// prefixes set, the tree keeps the prefixes it was read with.
void OpenXMLDocument::useHousePrefixes(XMLDocument* document) const {
    if (document && !m_housePrefixes.empty()) OpenXMLNamespaces::UseHousePrefixes(document, m_housePrefixes);
}

Ref<XMLDocument> OpenXMLDocument::XMLDocumentFromPartBytes(const uint8_t* bytes, uint32_t length) const {
    // Without a part name a failure is not recorded; the null result is the only sign of it.
    return XMLDocumentFromPartBytes(bytes, length, nullptr);
}

Ref<XMLDocument> OpenXMLDocument::XMLDocumentFromPartBytes(const uint8_t* bytes, uint32_t length,
                                                           const String* partName) const {
    Ref<String> text = packagePartText(bytes, length);
    // Preset to the decoding message, because ParseXML is not called when the text is null and so
    // could not supply one.
    std::string failure = "is not UTF-8 text";
    Ref<XMLDocument> document =
        text ? XMLHelper::ParseXML(text.get(), false, m_bPreserveWhitespace, &failure) : nullptr;
    if (!document && partName) {
        // Part names carry their leading '/'; entry names, which the messages use, do not.
        std::u16string_view name = partName->view();
        if (!name.empty() && name.front() == u'/') name.remove_prefix(1);
        NoteReadProblem(ReadProblem::Kind::Damaged, String::create(name)->toUTF8() + " " + failure);
    }
    useHousePrefixes(document.get());
    return document;
}

// Fills the object from CreateContentTypes and returns null if there is none, whatever the
// document holds. A null document gives an object with no parts and no tree, which later saves as
// nothing.
Ref<ContentTypes> OpenXMLDocument::ContentTypesFromXML(Ref<XMLDocument> document) {
    Ref<ContentTypes> contentTypes = CreateContentTypes();
    if (!contentTypes) return nullptr;
    if (document) {
        XMLTag* root = document->GetRootTag();
        const Ref<String> overrideName = String::literal(u"Override");
        const Ref<String> defaultName = String::literal(u"Default");
        const Ref<String> contentTypeName = String::literal(u"ContentType");
        for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
            XMLTag* tag = root->GetSubTag(i);
            if (tag->MatchName(overrideName.get())) {
                auto part = make<ContentTypePart>(tag->GetUnquotedAttributeValue(String::literal(u"PartName").get()),
                                                  tag->GetUnquotedAttributeValue(contentTypeName.get()));
                // Both attributes are needed: without a path the part could not be found, and
                // without a type it could not be sorted into a field.
                if (!part->m_psPath || !part->m_psContentType) continue;
                part->m_pXMLTag = tag;
                // The result is not used: a part of a type outside the table is simply dropped at
                // the end of this pass, though its tag remains in the tree and is written back on
                // saving.
                PossiblyRetainContentTypePart(part.get(), contentTypes.get());
            } else if (tag->MatchName(defaultName.get())) {
                Ref<String> extension = tag->GetUnquotedAttributeValue(String::literal(u"Extension").get());
                Ref<String> contentType = tag->GetUnquotedAttributeValue(contentTypeName.get());
                if (!extension || !contentType) continue;
                // Only the defaults for "rels" and "xml" are remembered; one for "png", say, stays
                // in the tree alone. If an extension is listed twice, the later entry wins.
                if (text::EqualIgnoringCase(extension->view(), u"rels"))
                    contentTypes->m_psRelsContentType = std::move(contentType);
                else if (text::EqualIgnoringCase(extension->view(), u"xml"))
                    contentTypes->m_psXmlContentType = std::move(contentType);
            }
        }
    }
    // The tree is stored beside the parts because their m_pXMLTag refers to tags in it. It is
    // moved last, when the loop no longer needs the document.
    contentTypes->m_pXMLDocument = std::move(document);
    return contentTypes;
}

// Puts the part into the field that belongs to its content type and tells whether it was kept. A
// second part of the same type replaces the first.
bool OpenXMLDocument::PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes* contentTypes) {
    if (!part || !contentTypes) return false;
    struct Kept {
        const char16_t* contentType;
        Ref<ContentTypePart> ContentTypes::*field;
    };
    // Each row pairs a content type with a pointer to the member that receives it, so keeping
    // another kind of part takes a new field and a new row, with no change to the loop.
    static constexpr Kept kKept[] = {
        {u"application/vnd.openxmlformats-officedocument.theme+xml", &ContentTypes::m_pTheme},
        {u"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml", &ContentTypes::m_pStyles},
        {u"application/vnd.openxmlformats-officedocument.extended-properties+xml", &ContentTypes::m_pDocPropsApps},
        {u"application/vnd.openxmlformats-package.core-properties+xml", &ContentTypes::m_pDocPropsCore},
    };
    for (const Kept& kept : kKept) {
        if (!packageContentTypeIs(part, kept.contentType)) continue;
        contentTypes->*kept.field = part;
        return true;
    }
    return false;
}

Ref<Relationships> OpenXMLDocument::RelationshipsFromXML(Ref<XMLDocument> document) {
    Ref<Relationships> relationships = CreateRelationships();
    // A missing relationship part is normal and gives an empty object instead of null. It has no
    // tree, so saving writes no entry for it.
    if (!document) return relationships;
    XMLTag* root = document->GetRootTag();
    const Ref<String> relationshipName = String::literal(u"Relationship");
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        XMLTag* tag = root->GetSubTag(i);
        if (!tag->MatchName(relationshipName.get())) continue;
        // Attributes are copied without a check, so any of the four may be null when the tag lacks
        // it. Code that uses a relationship has to allow for that.
        auto relationship = make<Relationship>();
        relationship->m_psId = tag->GetUnquotedAttributeValue(String::literal(u"Id").get());
        relationship->m_psType = tag->GetUnquotedAttributeValue(String::literal(u"Type").get());
        relationship->m_psTarget = tag->GetUnquotedAttributeValue(String::literal(u"Target").get());
        relationship->m_psTargetMode = tag->GetUnquotedAttributeValue(String::literal(u"TargetMode").get());
        relationship->m_pXMLTag = tag;
        relationships->m_pRelationships->addObject(std::move(relationship));
    }
    relationships->m_pXMLDocument = std::move(document);
    return relationships;
}

// With this null result ContentTypesFromXML stops before it looks at the document, and the getters
// and save steps that depend on m_pContentTypes find nothing to do.
Ref<ContentTypes> OpenXMLDocument::CreateContentTypes() { return nullptr; }

Ref<Relationships> OpenXMLDocument::CreateRelationships() { return make<Relationships>(); }

// --- shared parts ------------------------------------------------------------------------

XMLDocument* OpenXMLDocument::GetAppDocPropsXMLDocument() {
    // Parsed on the first call and then served from the member, which keeps ownership of the tree.
    // A failed load is not remembered, so the next call tries again. The core properties and theme
    // getters follow the same pattern.
    if (!m_pAppDocPropsXMLDocument && m_pContentTypes && m_pContentTypes->m_pDocPropsApps)
        m_pAppDocPropsXMLDocument = GetXMLDocumentFromZippedFile(m_pContentTypes->m_pDocPropsApps->m_psPath.get());
    return m_pAppDocPropsXMLDocument.get();
}

XMLDocument* OpenXMLDocument::GetCoreDocPropsXMLDocument() {
    if (!m_pCoreDocPropsXMLDocument && m_pContentTypes && m_pContentTypes->m_pDocPropsCore)
        m_pCoreDocPropsXMLDocument = GetXMLDocumentFromZippedFile(m_pContentTypes->m_pDocPropsCore->m_psPath.get());
    return m_pCoreDocPropsXMLDocument.get();
}

XMLDocument* OpenXMLDocument::GetStylesXMLDocument() {
    // The styles tree lives inside m_pStyles, not in a member of its own, so there is nowhere to
    // cache it until that object exists.
    if (!m_pStyles) return nullptr;
    if (!m_pStyles->m_pXMLDocument && m_pContentTypes && m_pContentTypes->m_pStyles)
        m_pStyles->m_pXMLDocument = GetXMLDocumentFromZippedFile(m_pContentTypes->m_pStyles->m_psPath.get());
    return m_pStyles->m_pXMLDocument.get();
}

XMLDocument* OpenXMLDocument::GetThemesXMLDocument() {
    if (!m_pThemesXMLDocument && m_pContentTypes && m_pContentTypes->m_pTheme)
        m_pThemesXMLDocument = GetXMLDocumentFromZippedFile(m_pContentTypes->m_pTheme->m_psPath.get());
    return m_pThemesXMLDocument.get();
}

Relationships* OpenXMLDocument::GetThemeRelationships() {
    if (!m_pThemeRelationships && m_pContentTypes && m_pContentTypes->m_pTheme) {
        Ref<String> name = OpenXMLHelper::RelTargetFromTarget(m_pContentTypes->m_pTheme->m_psPath.get());
        // The document is tested first because RelationshipsFromXML turns a null one into an empty
        // object; that would be cached and hide the fact that the theme has no relationship part.
        if (Ref<XMLDocument> document = GetXMLDocumentFromZippedFile(name.get()))
            m_pThemeRelationships = RelationshipsFromXML(std::move(document));
    }
    return m_pThemeRelationships.get();
}

// --- picture and drawing numbers ------------------------------------------------------------

void OpenXMLDocument::SetupNextImageNumber() {
    if (!m_pZipFile) return;
    for (const auto& object : *m_pZipFile->m_pZippedFiles) {
        auto* entry = dynamic_cast<ZippedFile*>(object.get());
        if (!entry) continue;
        const std::u16string_view path = entry->GetFilePath()->view();
        const size_t slash = path.rfind(u'/');
        if (slash == std::u16string_view::npos) continue;
        const std::u16string_view name = path.substr(slash + 1);
        // Only names that begin with "img" count: "xl/media/img7.png" is examined, while
        // "xl/media/image7.png" differs at the third letter and is passed over.
        if (name.size() < 3 || !text::EqualIgnoringCase(name.substr(0, 3), u"img")) continue;
        uint64_t number = 0;
        // Reads the digits right after "img" and stops at the first other character, so
        // "img12.png" gives 12 and "img.png" gives 0. Leaving as soon as the limit is reached
        // keeps the 64-bit value from overflowing on a long run of digits.
        for (size_t i = 3; i < name.size() && name[i] >= u'0' && name[i] <= u'9'; ++i) {
            number = number * 10 + uint64_t(name[i] - u'0');
            if (number >= UINT32_MAX) break;
        }
        // A number the counter cannot pass without wrapping to 0 is no picture we would ever name.
        if (number >= UINT32_MAX) continue;
        // The counter only moves up: with it at 5, "img7" makes it 8 and a later "img3" leaves it
        // there. The order of the entries therefore does not matter.
        if (number >= m_uiDrawingNumber_) m_uiDrawingNumber_ = uint32_t(number) + 1;
    }
}

// Returns the current value and then advances, so the number set up after reading is itself the
// first one handed out.
uint32_t OpenXMLDocument::GetNextDrawingNumber_() { return m_uiDrawingNumber_++; }

Ref<String> OpenXMLDocument::GetNextDrawingNumberAsString_() {
    // The text is plain ASCII, so widening it character by character gives correct UTF-16. A
    // counter at 8 yields "_x0000_s_8" and moves on to 9.
    const std::string id = "_x0000_s_" + std::to_string(GetNextDrawingNumber_());
    return String::create(std::u16string(id.begin(), id.end()));
}

// --- saving ------------------------------------------------------------------------------

bool OpenXMLDocument::SaveToFile(const String* path) {
    // The whole list is built before the file is touched, so a part that cannot be serialised
    // leaves whatever stands at the path as it was.
    Ref<MutableArray> list = GetSaveZipFiles();
    return list && ZipHelper::WriteZipFile(path, list.get());
}

bool OpenXMLDocument::SaveToStream(BaseBinaryOutputStream* stream) {
    Ref<MutableArray> list = GetSaveZipFiles();
    return list && stream && ZipHelper::WriteZipFileToStream(stream, list.get());
}

Ref<Data> OpenXMLDocument::SaveToData() {
    Ref<MutableArray> list = GetSaveZipFiles();
    if (!list) return nullptr;
    // The archive's own size: grown from a small start, a large part would be copied at every
    // doubling into fresh pages.
    const uint64_t size = ZipHelper::GetZipFileSize(list.get());
    // A size above 32 bits cannot be passed as a capacity, and casting it would give an arbitrary
    // small number, so the stream then starts at the fixed capacity and has to grow.
    MemoryOutputStream stream(size > 0xFFFFFFFFu ? kPackageSerialisationCapacity : uint32_t(size));
    if (!ZipHelper::WriteZipFileToStream(&stream, list.get())) return nullptr;
    return stream.TakeData();
}

// Builds the entries in a fixed order with the content types first. The first step that fails ends
// the chain and the partial list is discarded. Entries of the source archive beyond these parts
// are not added here; that is the work of AddAdditionalZipFiles.
Ref<MutableArray> OpenXMLDocument::GetSaveZipFiles() {
    Ref<MutableArray> list = MutableArray::create();
    if (!AddContentTypesZipFile(list.get()) || !AddRelationshipsZipFile(list.get()) ||
        !AddAppDocPropsZipFile(list.get()) || !AddCoreDocPropsZipFile(list.get()) || !AddStylesZipFile(list.get()) ||
        !AddThemesZipFile(list.get()))
        return nullptr;
    return list;
}

bool OpenXMLDocument::AddContentTypesZipFile(MutableArray* list) {
    if (!m_pContentTypes) return true;
    // What is written is the stored tree, not the fields read from it. A change to a part's path
    // or type reaches the package only if its tag is changed too; the same holds for the
    // relationships.
    return DoAddZipFile(String::literal(u"[Content_Types].xml").get(), m_pContentTypes->m_pXMLDocument.get(), list);
}

bool OpenXMLDocument::AddRelationshipsZipFile(MutableArray* list) {
    if (!m_pRelationships) return true;
    return DoAddZipFile(String::literal(u"_rels/.rels").get(), m_pRelationships->m_pXMLDocument.get(), list);
}

bool OpenXMLDocument::addPartZipFile(const ContentTypePart* part, XMLDocument* document, MutableArray* list) {
    // A part that is not listed, or has no tree, counts as success, so a package without it can
    // still be saved.
    if (!part || !document) return true;
    return DoAddZipFile(packageEntryName(part).get(), document, list);
}

bool OpenXMLDocument::AddAppDocPropsZipFile(MutableArray* list) {
    if (!m_pContentTypes) return true;
    return addPartZipFile(m_pContentTypes->m_pDocPropsApps.get(), GetAppDocPropsXMLDocument(), list);
}

bool OpenXMLDocument::AddCoreDocPropsZipFile(MutableArray* list) {
    if (!m_pContentTypes) return true;
    return addPartZipFile(m_pContentTypes->m_pDocPropsCore.get(), GetCoreDocPropsXMLDocument(), list);
}

bool OpenXMLDocument::AddStylesZipFile(MutableArray* list) {
    // Unlike the properties and the theme, the styles are not loaded for saving: they are written
    // only if their tree is already present.
    if (!m_pStyles || !m_pStyles->m_pXMLDocument) return true;
    String* name = DetermineStylesPartName();
    if (!name) return true;
    return DoAddZipFile(ZipHelper::StandardizeZipPath(name).get(), m_pStyles->m_pXMLDocument.get(), list);
}

bool OpenXMLDocument::AddThemesZipFile(MutableArray* list) {
    if (!m_pContentTypes) return true;
    return addPartZipFile(m_pContentTypes->m_pTheme.get(), GetThemesXMLDocument(), list);
}

// Carries over the source archive's entries that the list does not have yet. It has to run after
// the parts held as trees are added, because a name already in the list wins and the archive's
// older copy is skipped.
bool OpenXMLDocument::AddAdditionalZipFiles(MutableArray* list) {
    if (!m_pZipFile) return true;
    // The names written so far, as the list's look-up compares them: a package of a thousand parts
    // would otherwise walk the list once for each of them.
    std::unordered_set<std::u16string> written;
    for (const auto& object : *list)
        if (auto* entry = dynamic_cast<ZippedFile*>(object.get()))
            written.insert(OpenXMLPackagePaths::EntryKey(entry->GetFilePath()->view()));
    for (const auto& object : *m_pZipFile->m_pZippedFiles) {
        auto* entry = dynamic_cast<ZippedFile*>(object.get());
        // An entry the archive holds twice is copied once, as the first of them.
        if (!entry || !written.insert(OpenXMLPackagePaths::EntryKey(entry->GetFilePath()->view())).second) continue;
        if (!DoAddZippedFileFromZippedFile(entry, list)) return false;
    }
    return true;
}

uint32_t OpenXMLDocument::WrittenMarkupCapacity(const XMLDocument* document) {
    // A part read from the package writes about as many bytes as its text had units: reserved at
    // once, a large part is not copied at every doubling into fresh pages.
    const uint64_t expected = uint64_t(document->m_uiXMLLength) + document->m_uiXMLLength / 16;
    return uint32_t(std::clamp<uint64_t>(expected, kPackageSerialisationCapacity, UINT32_MAX));
}

bool OpenXMLDocument::DoAddZipFile(const String* path, XMLDocument* document, MutableArray* list) {
    // Having no tree is not an error; the save steps rely on this to pass a part that was never
    // read.
    if (!document) return true;
    MemoryOutputStream stream(WrittenMarkupCapacity(document));
    if (!document->WriteToStream(&stream, -1)) return false;
    uint32_t length = 0;
    // The bytes belong to the stream, so the entry has to be made while the stream is still in
    // scope.
    const uint8_t* bytes = stream.GetBytes(&length);
    return DoAddZippedFile(path, bytes, length, list, true);
}

bool OpenXMLDocument::DoAddZippedFile(const String* path, const uint8_t* bytes, uint32_t length, MutableArray* list,
                                      bool compress) {
    // Callers that do not choose a search get the Long one, which therefore also applies to copied
    // entries.
    return DoAddZippedFile(path, bytes, length, list, compress, ZipHelper::DeflateSearch::Long);
}

bool OpenXMLDocument::DoAddZippedFile(const String* path, const uint8_t* bytes, uint32_t length, MutableArray* list,
                                      bool compress, ZipHelper::DeflateSearch search) {
    // All entries built in this code reach the list through this method, and the list is left
    // unchanged when an entry cannot be created.
    if (!list) return false;
    Ref<ZippedFile> entry = ZipHelper::CreateZippedFile(path, bytes, length, compress, search);
    if (!entry) return false;
    list->addObject(std::move(entry));
    return true;
}

bool OpenXMLDocument::DoAddZippedFileFromZippedFile(ZippedFile* entry, MutableArray* list) {
    // The local header is required because the compression method is read from it below.
    if (!entry || !entry->m_pZipLocalFileHeader) return false;
    // A kept part that does not decompress fails the save with the cause noted for the caller.
    Ref<Data> data = DecompressPart(entry);
    if (!data) return false;
    // Method 0 means stored in the ZIP format. An entry that was stored stays stored, and one
    // compressed by any other method is requested compressed again, from its unpacked bytes.
    const bool compress = entry->m_pZipLocalFileHeader->m_wCompressionMethod != 0;
    return DoAddZippedFile(entry->GetFilePath(), data->bytes(), uint32_t(data->length()), list, compress);
}

// Null when there are no content types, in which case AddStylesZipFile writes no styles entry and
// still reports success.
String* OpenXMLDocument::DetermineStylesPartName() const {
    return m_pContentTypes ? m_pContentTypes->GetStylesPartName() : nullptr;
}

// --- ParseOpenXMLHelper ------------------------------------------------------------------

bool ParseOpenXMLHelper::GetRelationships(OpenXMLDocument*, ObjectRef*, ObjectRef*) { return false; }

}  // namespace tsr
