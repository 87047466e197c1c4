/*
 * Reads a presentation package into objects for its masters, notes masters and slides, picks free
 * names for new parts, and turns the whole back into a list of zip entries. A read lets the base
 * load the package first, then takes the presentation, its relationships and the theme; the
 * content-type records tell which part is which, and most saved names come from them again. Part
 * look-ups share an index and cached trees made from the kept archive, so they are dropped
 * whenever that archive is read anew or loses an entry. Saving is a chain of steps that stops at
 * the first failure and shares one set of names already listed.
 */
#include "engine/formats/pptx/PPTXDocument.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/formats/pptx/PPTXNumberedNames.h"
#include "engine/formats/pptx/PPTXPackageNames.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

using namespace PPTXPackageNames;

// A missing part, or a record without a content type, matches nothing, so callers can pass an
// unset field. Case is ignored, because content types are media types and those compare without
// regard to case.
bool pptxContentTypeIs(const ContentTypePart* part, std::u16string_view contentType) {
    return part && part->m_psContentType && text::EqualIgnoringCase(part->m_psContentType->view(), contentType);
}

// Part names in a package are equal when they differ only in the case of ASCII letters, so
// "/ppt/Slides/slide1.xml" and "/ppt/slides/slide1.xml" are one part here. A null on either side
// is no match.
bool pptxPartNameIs(const ContentTypePart* part, const String* name) {
    return part && part->m_psPath && name && text::EqualIgnoringCase(part->m_psPath->view(), name->view());
}

// The string stays owned by the record: hold a reference to it before removing the record or
// changing its path.
String* pptxPartName(const ContentTypePart* part) { return part ? part->m_psPath.get() : nullptr; }

// Whether the package already has a part of that name: a content-types record of any kind, or an
// entry of the kept archive.
bool pptxPackageHoldsPart(const OpenXMLDocument* package, const String* name) {
    // Both places are asked because they can differ: a part added since the read may have a record
    // but no entry in the kept archive, and an entry need not have a record of its own.
    if (!package || !name) return false;
    if (package->m_pContentTypes && package->m_pContentTypes->FindPartByName(name)) return true;
    return package->m_pZipFile && package->m_pZipFile->FindZippedFile(name);
}

// The lists of part records the content types keep (the presentation's kinds too), as sources of
// numbered names, and whether one of its single records holds the name.
void addPPTXContentTypeSources(const ContentTypes* types, std::vector<PPTXNumberedNames::Source>& sources) {
    // Without content types no source is added at all, unlike the archive source, which is added
    // even when it has no list.
    if (!types) return;
    // An object that is not a part record gives a null name instead of being cast blindly.
    const auto partName = [](Object* object) -> Ref<String> {
        auto* part = dynamic_cast<ContentTypePart*>(object);
        return part ? part->m_psPath : nullptr;
    };
    // The override list also holds the slides' records, since PossiblyRetainContentTypePart files
    // the slide content type there; that is why no slide list is named among the presentation's
    // own.
    std::vector<const Array*> lists = {types->m_pOverrides_.get()};
    if (const auto* pptx = dynamic_cast<const PPTXContentTypes*>(types))
        lists.insert(lists.end(), {pptx->m_pSlideMasters.get(), pptx->m_pSlideLayouts.get(),
                                   pptx->m_pNotesMasters_.get(), pptx->m_pNotesSlides.get()});
    for (const Array* list : lists) sources.push_back({list, partName, false});
}

// The records kept in single fields are in no list, so the numbered-name sources cannot see them.
// The searches for a free number call this for a candidate name instead, which also means a field
// that is set or cleared later is seen at once, without touching the memo.
bool pptxSinglePartHolds(const ContentTypes* types, const String* name) {
    if (!types || !name) return false;
    std::vector<const ContentTypePart*> parts = {types->m_pTheme.get(), types->m_pStyles.get(),
                                                 types->m_pDocPropsApps.get(), types->m_pDocPropsCore.get()};
    // A plain ContentTypes object has only the four base fields; the presentation's fields are
    // added when the object really is of the derived type.
    if (const auto* pptx = dynamic_cast<const PPTXContentTypes*>(types))
        parts.insert(parts.end(), {pptx->m_pPresentation.get(), pptx->m_pPresProps.get(), pptx->m_pViewProps.get(),
                                   pptx->m_pTableStyles.get()});
    return std::any_of(parts.begin(), parts.end(),
                       [&](const ContentTypePart* part) { return pptxPartNameIs(part, name); });
}

void addPPTXArchiveSource(const OpenXMLDocument* package, std::vector<PPTXNumberedNames::Source>& sources) {
    // Without a package or an archive the list is null, but the source is still added, so the
    // number of sources does not depend on whether an archive is kept.
    const Array* entries = package && package->m_pZipFile ? package->m_pZipFile->m_pZippedFiles.get() : nullptr;
    sources.push_back({entries,
                       [](Object* object) -> Ref<String> {
                           auto* entry = dynamic_cast<ZippedFile*>(object);
                           return entry ? Ref<String>(entry->GetFilePath()) : nullptr;
                       },
                       true});
}

std::u16string pptxNumberedNamesKey(std::u16string_view format, uint32_t first) {
    // The first number is part of the key because a memo is built for one starting number. The
    // format "a%d.xml" with first 1 gives the key "a%d.xml1", and with first 2 "a%d.xml2", so the
    // two never share a memo.
    std::u16string key(format);
    for (char digit : std::to_string(first)) key += char16_t(digit);
    return key;
}

// The memo of one pattern in a cache keyed by the format and the first number.
PPTXNumberedNames& pptxNumberedNamesOf(std::unordered_map<std::u16string, PPTXNumberedNames>& cache,
                                       const String* format, uint32_t first, std::u16string prefix,
                                       std::u16string suffix) {
    // An existing memo is left as it is and the prefix and suffix are then ignored. The reference
    // stays valid when the map grows, since an unordered_map does not move its elements on a
    // rehash.
    return cache.try_emplace(pptxNumberedNamesKey(format->view(), first), std::move(prefix), std::move(suffix), first)
        .first->second;
}

// The memo when there is one: its pattern was split from the same format before, and a split
// gives the same parts every time.
PPTXNumberedNames* pptxKnownNumberedNames(std::unordered_map<std::u16string, PPTXNumberedNames>& cache,
                                          std::u16string_view format, uint32_t first) {
    // A null result tells the caller to split the format itself before it can make a memo. Nothing
    // is inserted here, so a format that cannot be split leaves no entry behind.
    const auto found = cache.find(pptxNumberedNamesKey(format, first));
    return found == cache.end() ? nullptr : &found->second;
}

}  // namespace

// --- PPTXContentTypes ------------------------------------------------------------------------

PPTXContentTypes::PPTXContentTypes(OpenXMLDocument* document)
    : ContentTypes(document),
      m_pSlideMasters(MutableArray::create()),
      m_pSlideLayouts(MutableArray::create()),
      m_pNotesMasters_(MutableArray::create()),
      m_pNotesSlides(MutableArray::create()) {}

// This and the three getters below give null when the package has no record of the kind, and
// otherwise a string still owned by the record.
String* PPTXContentTypes::GetPresentationPartName() const { return pptxPartName(m_pPresentation.get()); }
String* PPTXContentTypes::GetPresPropsPartName() const { return pptxPartName(m_pPresProps.get()); }
String* PPTXContentTypes::GetViewPropsPartName() const { return pptxPartName(m_pViewProps.get()); }
String* PPTXContentTypes::GetTableStylesPartName() const { return pptxPartName(m_pTableStyles.get()); }

// The base's records are searched first, then the presentation, the four lists and the remaining
// single fields. The first match wins, so when several records carry one name the others come to
// light only after the first is removed; RemoveOverridesOfPart searches again for that reason.
ContentTypePart* PPTXContentTypes::FindPartByName(const String* partName) const {
    if (ContentTypePart* part = ContentTypes::FindPartByName(partName)) return part;
    if (pptxPartNameIs(m_pPresentation.get(), partName)) return m_pPresentation.get();
    for (const Array* list :
         {m_pSlideMasters.get(), m_pSlideLayouts.get(), m_pNotesMasters_.get(), m_pNotesSlides.get()})
        if (ContentTypePart* part = DoFindPartByName(list, partName)) return part;
    for (const ContentTypePart* part : {m_pPresProps.get(), m_pViewProps.get(), m_pTableStyles.get()})
        if (pptxPartNameIs(part, partName)) return const_cast<ContentTypePart*>(part);
    return nullptr;
}

// Records are matched by identity, not by name: of two records with the same name only the one
// passed in goes. A reset may release the last reference to it, so a caller that still needs the
// record must hold its own.
bool PPTXContentTypes::RemovePart(ContentTypePart* part) {
    if (!part) return false;
    if (ContentTypes::RemovePart(part)) return true;
    if (m_pPresentation.get() == part) {
        m_pPresentation.reset();
        return true;
    }
    for (MutableArray* list :
         {m_pSlideMasters.get(), m_pSlideLayouts.get(), m_pNotesMasters_.get(), m_pNotesSlides.get()})
        if (DoRemovePart(list, part)) return true;
    // Pointers to the fields are walked, not copies of the references, so that the reset empties
    // the member itself.
    for (Ref<ContentTypePart>* field : {&m_pPresProps, &m_pViewProps, &m_pTableStyles}) {
        if (field->get() != part) continue;
        field->reset();
        return true;
    }
    return false;
}

// Names for notes slides go straight to the memo. For other content types the base's proposal is
// used if neither a record nor an archive entry has that name, and the memo is searched only if
// one does. With notesSlide1.xml and notesSlide2.xml in the package, the format
// "/ppt/notesSlides/notesSlide%d.xml" gives notesSlide3.xml.
Ref<String> PPTXContentTypes::GetNextUniquePartName(const String* format, const String* contentType) {
    const auto taken = [this](const String* candidate) {
        return FindPartByName(candidate) || (m_pOpenXMLDocument && m_pOpenXMLDocument->m_pZipFile &&
                                             m_pOpenXMLDocument->m_pZipFile->FindZippedFile(candidate));
    };
    if (!contentType || !text::EqualIgnoringCase(contentType->view(), kNotesSlideContentType)) {
        Ref<String> name = ContentTypes::GetNextUniquePartName(format, contentType);
        // A null from the base is passed on as it is and does not start the numbered search.
        if (!name || !taken(name.get())) return name;
        // The base counts only its own list of that type: go on past every name the package holds.
    }
    // Every name a record or an entry holds, read once and kept: a deck of many slides asks for
    // one name a slide.
    PPTXNumberedNames* known = pptxKnownNumberedNames(m_numberedNames, format->view(), 1);
    // The two parts are filled in only when no memo is known; with a known memo they stay empty
    // and are not read.
    std::u16string prefix, suffix;
    // A format that does not split into a fixed prefix and suffix around the number cannot be
    // matched against the names in bulk, so candidates from 1 upwards are tried one by one with
    // the same test.
    if (!known && !PPTXNumberedNames::SplitFormat(format, 1, nullptr, &prefix, &suffix))
        return OpenXMLPackagePaths::FirstFreeNumberedName(format, 1, taken);
    std::vector<PPTXNumberedNames::Source> sources;
    addPPTXContentTypeSources(this, sources);
    addPPTXArchiveSource(m_pOpenXMLDocument, sources);
    PPTXNumberedNames& names =
        known ? *known : pptxNumberedNamesOf(m_numberedNames, format, 1, std::move(prefix), std::move(suffix));
    // The memo covers the lists and the archive; the callback adds the single records by writing
    // the candidate number into the format and comparing whole names.
    const uint32_t number = names.FirstFree(sources, [&](uint32_t n) {
        return pptxSinglePartHolds(this, OpenXMLPackagePaths::FillNumberPlaceholder(format, n).get());
    });
    return OpenXMLPackagePaths::FillNumberPlaceholder(format, number);
}

// Works in two passes because records and elements can get out of step: a name may have several
// records, and an Override element may have no record. The archive entry is not touched;
// DeletePartFromZipFile does that.
void PPTXContentTypes::RemoveOverridesOfPart(const String* partName) {
    if (!partName) return;
    // Every record of the name with its element, then the elements no record holds, so that no
    // record is left pointing at an element taken out of the tree.
    for (Ref<ContentTypePart> part(FindPartByName(partName)); part;) {
        RemovePartNameOverride(partName);
        // The old record is still held by a reference during this search, so the comparison on the
        // next line cannot be misled by a new object at a freed address.
        Ref<ContentTypePart> next(FindPartByName(partName));
        if (next == part) break;  // a record its list would not give up: no second try
        part = std::move(next);
    }
    XMLTag* root = m_pXMLDocument ? m_pXMLDocument->GetRootTag() : nullptr;
    const Ref<String> partNameAttribute = String::literal(u"PartName");
    // The loop runs from the last child to the first, so a deletion shifts only children already
    // seen. With three children the indexes are 2, 1, 0; deleting the one at 1 leaves 0 where it
    // was. Without a document or a root the count is 0 and nothing happens.
    for (uint32_t i = root ? root->GetSubTagCount() : 0; i > 0; --i) {
        XMLTag* tag = root->GetSubTag(i - 1);
        // Default elements describe extensions, not single parts, and are passed over.
        if (!tag->MatchName(u"Override")) continue;
        Ref<String> name = tag->GetUnquotedAttributeValue(partNameAttribute.get());
        if (name && text::EqualIgnoringCase(name->view(), partName->view())) root->DeleteSubTag(tag);
    }
}

// --- PPTXRelationships -----------------------------------------------------------------------

Ref<String> PPTXRelationships::nextUniquePresentationPartName(const char16_t* format, const char16_t* type,
                                                              const OpenXMLDocument* package) const {
    // Patterns and relationship targets are relative to the presentation's folder, while records
    // and entries carry package names. Everything is resolved against that folder before it is
    // compared, so "slides/slide2.xml" meets the record of the same part.
    const Ref<String> folder = String::literal(kPresentationFolder);
    const Ref<String> pattern = String::literal(format);
    const auto resolve = [&](const String* name) { return OpenXMLPackagePaths::ResolvePartName(folder.get(), name); };
    // The key joins the relationship type and the pattern because the memo also takes in the
    // targets of relationships of that type: the same pattern under another type would have to
    // count other targets.
    std::u16string key(type);
    // The null character marks where the type ends, so that two different pairs of type and
    // pattern cannot run together into the same text.
    key += u'\0';
    key += pattern->view();
    // Numbering starts at 2, so a package with no numbered parts gets slide2.xml as its first new
    // name, and slide1.xml is not handed out even when it is free.
    PPTXNumberedNames* known = pptxKnownNumberedNames(m_numberedNames, key, 2);
    std::u16string prefix, suffix;
    // The split is given the resolver, so that the prefix and suffix can be matched with the
    // resolved names of the sources. If it fails, the one-by-one search below applies the same
    // rules to each candidate.
    if (!known && !PPTXNumberedNames::SplitFormat(pattern.get(), 2, resolve, &prefix, &suffix)) {
        return OpenXMLPackagePaths::FirstFreeNumberedName(pattern.get(), 2, [&](const String* candidate) {
            Ref<String> name = resolve(candidate);
            if (pptxPackageHoldsPart(package, name.get())) return true;
            // Relationship targets count as taken as well, since a relationship may already point
            // to a part that has no record or entry yet.
            for (const auto& object : *m_pRelationships) {
                auto* relationship = static_cast<Relationship*>(object.get());
                // Types are compared exactly, case included, unlike part names; a relationship
                // without a type is passed over.
                if (!relationship->m_psType || relationship->m_psType->view() != std::u16string_view(type)) continue;
                Ref<String> target = resolve(relationship->m_psTarget.get());
                if (target && name && text::EqualIgnoringCase(target->view(), name->view())) return true;
            }
            return false;
        });
    }
    // The package's records and entries and the targets of this list's relationships of the kind,
    // each read once: a deck of many slides asks for one name a slide.
    std::vector<PPTXNumberedNames::Source> sources;
    // Without a package the search still works, but only the targets in this list can make a name
    // taken.
    if (package) {
        addPPTXContentTypeSources(package->m_pContentTypes.get(), sources);
        addPPTXArchiveSource(package, sources);
    }
    sources.push_back({m_pRelationships.get(),
                       [&](Object* object) -> Ref<String> {
                           // Relationships of other types give a null name, so their targets do
                           // not count here; if they name a part of the package, its record or
                           // entry does.
                           auto* relationship = dynamic_cast<Relationship*>(object);
                           if (!relationship || !relationship->m_psType ||
                               relationship->m_psType->view() != std::u16string_view(type))
                               return nullptr;
                           return resolve(relationship->m_psTarget.get());
                       },
                       false});
    PPTXNumberedNames& names = known ? *known
                                     : pptxNumberedNamesOf(m_numberedNames, String::create(key).get(), 2,
                                                           std::move(prefix), std::move(suffix));
    // The candidate is resolved before it is compared, because the single records hold package
    // names and not names relative to the folder.
    const uint32_t number = names.FirstFree(sources, [&](uint32_t n) {
        return package &&
               pptxSinglePartHolds(package->m_pContentTypes.get(),
                                   resolve(OpenXMLPackagePaths::FillNumberPlaceholder(pattern.get(), n).get()).get());
    });
    // The result is relative to the presentation's folder, like the pattern, and can serve as a
    // relationship target as it stands.
    return OpenXMLPackagePaths::FillNumberPlaceholder(pattern.get(), number);
}

// Returns a package name, unlike the notes master method below: with slide2.xml free, the relative
// "slides/slide2.xml" becomes "/ppt/slides/slide2.xml".
Ref<String> PPTXRelationships::GetNextUniqueSlideFilename(const OpenXMLDocument* package) const {
    Ref<String> name = nextUniquePresentationPartName(u"slides/slide%d.xml", kSlideRelationshipType, package);
    Ref<MutableString> path = MutableString::create(u"/ppt/");
    path->appendString(name.get());
    return path;
}

// The name comes back relative to the presentation's folder, for instance
// "notesMasters/notesMaster2.xml", without the "/ppt/" that slide names get.
Ref<String> PPTXRelationships::GetNextUniqueNotesMasterFilename(const OpenXMLDocument* package) const {
    return nextUniquePresentationPartName(u"notesMasters/notesMaster%d.xml", kNotesMasterRelationshipType, package);
}

// The base does this search from the pattern and the type alone; neither a package nor the memos
// are passed to it.
Ref<String> PPTXRelationships::GetNextUniqueSlideLayoutFilename() const {
    return DoGetNextUniqueSubItemFilename(String::literal(u"slideLayouts/slideLayout%d.xml").get(),
                                          String::literal(kSlideLayoutRelationshipType).get());
}

// --- PPTXDocument: reading -------------------------------------------------------------------

namespace {

// The prefixes the presentation reader and writer name elements by. Other writers bind the same
// namespaces to prefixes of their own ("ns0:") or to the default namespace.
// clang-format off
constexpr OpenXMLHousePrefix kPPTXHousePrefixes[] = {
    {u"http://schemas.openxmlformats.org/presentationml/2006/main", u"p"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/main", u"a"},
    {u"http://schemas.openxmlformats.org/officeDocument/2006/relationships", u"r"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/chart", u"c"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/diagram", u"dgm"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/picture", u"pic"},
    {u"http://schemas.openxmlformats.org/markup-compatibility/2006", u"mc"},
};
// clang-format on

}  // namespace

// Both settings must be in place before a read. The presentation's lists are found by names such
// as "p:sldIdLst", so a file with prefixes of its own depends on the house prefixes to be
// understood.
PPTXDocument::PPTXDocument() {
    m_bPreserveWhitespace = true;
    m_housePrefixes = kPPTXHousePrefixes;
}

PPTXDocument::~PPTXDocument() = default;

// A null path and a file that cannot be read both give false before anything in the document is
// changed.
bool PPTXDocument::DoReadFromFile(const String* path) {
    Ref<Data> data = path ? RirizoReruzu::ReadDataFromFile(path) : nullptr;
    return data && ReadFromData(data.get());
}

// The index and the cached trees describe the archive of an earlier read and are cleared before
// the base replaces it, even if the new read then fails. The relationships come before the theme,
// whose target is looked up in them. The results of the later steps are not checked: a package
// without a readable presentation or theme still counts as read.
bool PPTXDocument::DoReadFromStream(BaseBinaryInputStream* stream) {
    m_bPartIndexBuilt = false;
    m_partIndex.clear();
    m_inheritedPartTrees.clear();
    m_inheritedPartRelationships.clear();
    if (!OpenXMLDocument::DoReadFromStream(stream)) return false;
    ReadPresentationFromZipFile();
    ReadPresentationRelationshipsFromZipFile();
    DropPartsListedTwice();
    ReadThemeFromZipFile();
    return true;
}

// Removes the repeated part object and also its element in the presentation's list, so that the
// tree written on save agrees with the objects in memory.
void PPTXDocument::DropPartsListedTwice() {
    // Two entries of one part would be two slides (or masters) read from it, each edited on its
    // own and saved into the one part: what the earlier was given would be lost to the later.
    // The part is shown once, as it is saved once.
    PPTXPresentation* presentation = m_pPPTXPresentation.get();
    XMLTag* root =
        presentation && presentation->m_pPresentationXML_ ? presentation->m_pPresentationXML_->GetRootTag() : nullptr;
    if (!root) return;
    // One set serves all three lists, so a path named both as a master and as a slide stays a
    // master, because masters are walked first.
    std::set<std::u16string> named;
    for (MutableArray* parts :
         {presentation->m_pSlideMasters.get(), presentation->m_pNotesMasters.get(), presentation->m_pSlides.get()}) {
        // The index moves on only when the part is kept. With slides A, B, A the third is removed
        // at index 2, the count falls to 2 and the loop ends.
        for (uint32_t k = 0; k < parts->count();) {
            auto* part = static_cast<PPTXSlideBase*>(parts->objectAtIndex(k));
            Ref<String> path = part->GetPath();
            // A part without a path cannot be compared with others, so it stays. Paths are
            // compared by entry key, the form also used for the archive index.
            if (!path || named.insert(OpenXMLPackagePaths::EntryKey(path->view())).second) {
                ++k;
                continue;
            }
            // Which list element holds the tag is not known here, so each child of the root is
            // asked in turn until one deletes it. This comes before the object is removed, since
            // that may free the part whose tag is being read.
            for (uint32_t i = 0; i < root->GetSubTagCount(); ++i)
                if (root->GetSubTag(i)->DeleteSubTag(part->m_pXMLSlideTag)) break;
            parts->removeObjectAtIndex(k);
        }
    }
}

// This and the next method give the base the presentation's own types to fill. The casts to
// PPTXContentTypes and PPTXRelationships elsewhere succeed because of it.
Ref<ContentTypes> PPTXDocument::CreateContentTypes() { return make<PPTXContentTypes>(this); }

Ref<Relationships> PPTXDocument::CreateRelationships() { return make<PPTXRelationships>(); }

// Files a record by its content type: the base gets the first chance, then the single fields, then
// the other kinds of presentation, then the lists. False means that the record was kept nowhere.
bool PPTXDocument::PossiblyRetainContentTypePart(ContentTypePart* part, ContentTypes* contentTypes) {
    if (OpenXMLDocument::PossiblyRetainContentTypePart(part, contentTypes)) return true;
    auto* pptx = dynamic_cast<PPTXContentTypes*>(contentTypes);
    if (!part || !pptx) return false;
    struct Single {
        const char16_t* contentType;
        Ref<ContentTypePart> PPTXContentTypes::*field;
    };
    // A pointer to a base member converts to a pointer to a derived member, so the styles field of
    // the base can stand in the same table as the presentation's own fields.
    static constexpr Single kSingles[] = {
        {kStylesContentType, &PPTXContentTypes::m_pStyles},
        {kPresentationContentType, &PPTXContentTypes::m_pPresentation},
        {kPresPropsContentType, &PPTXContentTypes::m_pPresProps},
        {kViewPropsContentType, &PPTXContentTypes::m_pViewProps},
        {kTableStylesContentType, &PPTXContentTypes::m_pTableStyles},
    };
    for (const Single& single : kSingles) {
        if (!pptxContentTypeIs(part, single.contentType)) continue;
        // A second record of the same type replaces the first, so the last one read is the one the
        // getters report.
        pptx->*single.field = part;
        return true;
    }
    // The other presentation types share the field of the ordinary one, so the rest of the code
    // finds the main part without knowing its exact kind. The record keeps its own content type
    // until SetPresentationContentTypeForExtension changes it.
    for (const char16_t* contentType : kOtherPresentationContentTypes) {
        if (!pptxContentTypeIs(part, contentType)) continue;
        pptx->m_pPresentation = part;
        return true;
    }
    struct Listed {
        const char16_t* contentType;
        Ref<MutableArray> PPTXContentTypes::*list;
    };
    // Kinds that can occur many times are added to lists in the order they are read. Slides go to
    // the base's override list, where the numbered-name search also expects them.
    static constexpr Listed kListed[] = {
        {kSlideMasterContentType, &PPTXContentTypes::m_pSlideMasters},
        {kSlideLayoutContentType, &PPTXContentTypes::m_pSlideLayouts},
        {kNotesMasterContentType, &PPTXContentTypes::m_pNotesMasters_},
        {kNotesSlideContentType, &PPTXContentTypes::m_pNotesSlides},
        {kSlideContentType, &PPTXContentTypes::m_pOverrides_},
    };
    for (const Listed& listed : kListed) {
        if (!pptxContentTypeIs(part, listed.contentType)) continue;
        (pptx->*listed.list)->addObject(Ref<ContentTypePart>(part));
        return true;
    }
    return false;
}

PPTXContentTypes* PPTXDocument::GetPPTXContentTypes() const {
    return dynamic_cast<PPTXContentTypes*>(m_pContentTypes.get());
}

// The index is built on the first request and kept, so later look-ups do not walk the archive. It
// holds references to the entries and does not notice changes to the archive, so code that changes
// the archive must clear it, as DeletePartFromZipFile does.
ZippedFile* PPTXDocument::findPartEntry(const String* path) {
    if (!path || !m_pZipFile) return nullptr;
    if (!m_bPartIndexBuilt) {
        m_partIndex.clear();
        // Inserting does not overwrite, so of two entries with the same key the first in the
        // archive is found.
        for (const auto& object : *m_pZipFile->m_pZippedFiles)
            if (auto* entry = dynamic_cast<ZippedFile*>(object.get()))
                m_partIndex.emplace(OpenXMLPackagePaths::EntryKey(entry->GetFilePath()->view()),
                                    Ref<ZippedFile>(entry));
        m_bPartIndexBuilt = true;
    }
    auto found = m_partIndex.find(OpenXMLPackagePaths::EntryKey(path->view()));
    return found == m_partIndex.end() ? nullptr : found->second.get();
}

// Null comes back alike for a missing name, an absent entry and bytes that cannot be unpacked or
// parsed.
Ref<XMLDocument> PPTXDocument::ReadPartXMLDocument(const String* path) {
    // The names the base's part reading takes: "." and ".." resolved, then "%XX" escapes decoded.
    Ref<String> name = OpenXMLPackagePaths::ResolvePartName(nullptr, path);
    ZippedFile* entry = findPartEntry(name.get());
    // The name is tried as written before its escapes are decoded, so an entry really called
    // "slide%201.xml" is found before one called "slide 1.xml".
    if (!entry && name) {
        Ref<String> decoded = OpenXMLPackagePaths::DecodePercentEscapes(name.get());
        entry = findPartEntry(decoded.get());
    }
    // A part that does not decompress or parse is noted as the package's problem: a save, which
    // writes every part again, then names it.
    Ref<Data> data = entry ? DecompressPart(entry) : nullptr;
    return data ? XMLDocumentFromPartBytes(data->bytes(), uint32_t(data->length()), entry->GetFilePath()) : nullptr;
}

// A presentation object is made even when its part is missing or unreadable; its lists are then
// empty and its tree is null.
bool PPTXDocument::ReadPresentationFromZipFile() {
    m_pPPTXPresentation = PPTXPresentationFromXML(ReadPartXMLDocument(DeterminePresentationPartName()));
    return true;
}

bool PPTXDocument::ReadPresentationRelationshipsFromZipFile() {
    Ref<Relationships> relationships =
        RelationshipsFromXML(ReadPartXMLDocument(String::literal(kPresentationRelationshipsPath).get()));
    // The cast of a null pointer is null, so a missing relationships part leaves the member null,
    // and its readers have to check for that.
    m_pPresentationRelationships = Ref<PPTXRelationships>(dynamic_cast<PPTXRelationships*>(relationships.get()));
    return true;
}

// The tree and its name are stored together and only after the theme has been read, so a failure
// leaves a theme that the base may have loaded by content type in place.
bool PPTXDocument::ReadThemeFromZipFile() {
    String* target = m_pPresentationRelationships
                         ? m_pPresentationRelationships->GetTargetForType(String::literal(kThemeRelationshipType).get())
                         : nullptr;
    if (!target) return false;
    Ref<String> path = OpenXMLPackagePaths::ResolvePartName(String::literal(kPresentationFolder).get(), target);
    Ref<XMLDocument> theme = ReadPartXMLDocument(path.get());
    if (!theme) return false;
    m_pThemesXMLDocument = std::move(theme);
    // The resolved name is kept so that saving writes the theme back to the part it came from.
    m_psThemePartName = std::move(path);
    return true;
}

// Makes one part object for each child of the three id lists, in document order, so the order of
// the slides is that of the presentation. No part is added to the layout list here.
Ref<PPTXPresentation> PPTXDocument::PPTXPresentationFromXML(Ref<XMLDocument> xml) {
    auto presentation = make<PPTXPresentation>();
    presentation->m_pPPTXDocument = this;
    XMLTag* root = xml ? xml->GetRootTag() : nullptr;
    enum class PartKind { kNone, kSlideMaster, kNotesMaster, kSlide };
    for (uint32_t i = 0; root && i < root->GetSubTagCount(); ++i) {
        XMLTag* list = root->GetSubTag(i);
        // Children of the root that are none of the three lists, such as the slide size, make no
        // objects and stay in the tree unchanged.
        const PartKind kind = list->MatchName(u"p:sldMasterIdLst")     ? PartKind::kSlideMaster
                              : list->MatchName(u"p:notesMasterIdLst") ? PartKind::kNotesMaster
                              : list->MatchName(u"p:sldIdLst")         ? PartKind::kSlide
                                                                       : PartKind::kNone;
        if (kind == PartKind::kNone) continue;
        for (uint32_t k = 0; k < list->GetSubTagCount(); ++k) {
            Ref<PPTXSlideBase> part;
            MutableArray* parts = nullptr;
            if (kind == PartKind::kSlideMaster) {
                part = make<PPTXSlideMaster>(presentation.get());
                parts = presentation->m_pSlideMasters.get();
            } else if (kind == PartKind::kNotesMaster) {
                part = make<PPTXNotesMaster>(presentation.get());
                parts = presentation->m_pNotesMasters.get();
            } else {
                part = make<PPTXSlide>(presentation.get());
                parts = presentation->m_pSlides.get();
            }
            // The id tag is set up before the part is added, because the next line moves the
            // reference away and leaves it empty.
            part->SetupFromIdTag(list->GetSubTag(k));
            parts->addObject(std::move(part));
        }
    }
    // The tree is moved in last: the loops above read through plain pointers into it. From here
    // the presentation keeps alive the tags its parts were set up from.
    presentation->m_pPresentationXML_ = std::move(xml);
    return presentation;
}

// The name is taken from the content types and not from a fixed path, so the main part may have
// any name. Null, when there is no record, makes the read yield no tree and the save skip the
// part. The three methods below work the same way.
String* PPTXDocument::DeterminePresentationPartName() const {
    PPTXContentTypes* contentTypes = GetPPTXContentTypes();
    return contentTypes ? contentTypes->GetPresentationPartName() : nullptr;
}

String* PPTXDocument::DeterminePresPropsPartName() const {
    PPTXContentTypes* contentTypes = GetPPTXContentTypes();
    return contentTypes ? contentTypes->GetPresPropsPartName() : nullptr;
}

String* PPTXDocument::DetermineViewPropsPartName() const {
    PPTXContentTypes* contentTypes = GetPPTXContentTypes();
    return contentTypes ? contentTypes->GetViewPropsPartName() : nullptr;
}

String* PPTXDocument::DetermineTableStylesPartName() const {
    PPTXContentTypes* contentTypes = GetPPTXContentTypes();
    return contentTypes ? contentTypes->GetTableStylesPartName() : nullptr;
}

// Gives a package name with its leading slash, numbered from 1, or null when the document has no
// content types.
Ref<String> PPTXDocument::GetNextUniqueNotesSlideFilename() {
    if (!m_pContentTypes) return nullptr;
    return m_pContentTypes->GetNextUniquePartName(String::literal(u"/ppt/notesSlides/notesSlide%d.xml").get(),
                                                  String::literal(kNotesSlideContentType).get());
}

// Callers asking for the same path get the same tree, so a change made through one is seen by all.
Ref<XMLDocument> PPTXDocument::GetInheritedPartXMLDocument(const String* path) {
    if (!path) return nullptr;
    auto [found, added] = m_inheritedPartTrees.try_emplace(OpenXMLPackagePaths::EntryKey(path->view()));
    // A null result is stored too, so a part that is missing or broken is tried once and not again
    // at each request.
    if (added) found->second = ReadPartXMLDocument(path);
    return found->second;
}

// For a path that is not null the result is not null either: a part without relationships gets an
// empty list, shared and kept like a real one.
Ref<PPTXRelationships> PPTXDocument::GetInheritedPartRelationships(const String* path) {
    if (!path) return nullptr;
    auto [found, added] = m_inheritedPartRelationships.try_emplace(OpenXMLPackagePaths::EntryKey(path->view()));
    if (added) {
        // The relationships of a part lie in a "_rels" folder beside it: those of
        // "ppt/slides/slide1.xml" are in "ppt/slides/_rels/slide1.xml.rels".
        const Ref<String> name = OpenXMLHelper::RelTargetFromTarget(path);
        const Ref<Relationships> read = RelationshipsFromXML(ReadPartXMLDocument(name.get()));
        found->second = Ref<PPTXRelationships>(dynamic_cast<PPTXRelationships*>(read.get()));
        if (!found->second) found->second = make<PPTXRelationships>();
    }
    return found->second;
}

// Takes the part and its relationships out of the archive only. The content-type records and
// elements are removed separately, by RemoveOverridesOfPart.
void PPTXDocument::DeletePartFromZipFile(const String* path) {
    if (!path || !m_pZipFile) return;
    m_pZipFile->DeleteZippedFile(path);
    Ref<String> relationships = OpenXMLHelper::RelTargetFromTarget(path);
    m_pZipFile->DeleteZippedFile(relationships.get());
    // Made again when next asked: an entry of the same name behind the deleted one takes its place.
    // A shared tree may be the deleted part's own (a hostile chain can point anywhere): a chain
    // object made from now on reads the archive as it is, as it did before the trees were shared.
    m_bPartIndexBuilt = false;
    m_partIndex.clear();
    m_inheritedPartTrees.clear();
    m_inheritedPartRelationships.clear();
}

// --- PPTXDocument: saving --------------------------------------------------------------------

bool PPTXDocument::saveListHolds(const String* name, const MutableArray* list) {
    // Only entries added since the last call are read: with five entries and three already named,
    // the loop takes indexes 3 and 4. This relies on one list that grows at its end during a save;
    // a new list needs the set and the counter cleared first, as GetSaveZipFiles does.
    for (; m_uiSaveListNamed < list->count(); ++m_uiSaveListNamed) {
        auto* entry = dynamic_cast<ZippedFile*>(list->objectAtIndex(m_uiSaveListNamed));
        if (entry) m_saveListNames.insert(OpenXMLPackagePaths::EntryKey(entry->GetFilePath()->view()));
    }
    return name && m_saveListNames.count(OpenXMLPackagePaths::EntryKey(name->view()));
}

// Makes the main part's content type agree with the extension, since the type tells one kind of
// presentation from another. An extension that is not in the table changes nothing. To take effect
// it must run before the content types are written.
void PPTXDocument::SetPresentationContentTypeForExtension(std::u16string_view extension) {
    PPTXContentTypes* contentTypes = GetPPTXContentTypes();
    ContentTypePart* part = contentTypes ? contentTypes->m_pPresentation.get() : nullptr;
    if (!part) return;
    for (const PresentationKind& kind : kPresentationKinds) {
        if (!text::EqualIgnoringCase(extension, kind.extension)) continue;
        // A type that differs only in case is already right, and its spelling in the file is kept.
        if (pptxContentTypeIs(part, kind.contentType)) return;
        part->m_psContentType = String::create(std::u16string_view(kind.contentType));
        // The element is changed with the record, so that the content-types tree and the record do
        // not disagree. A record may have no element.
        if (part->m_pXMLTag)
            part->m_pXMLTag->SetAttribute(String::literal(u"ContentType").get(), part->m_psContentType.get());
        return;
    }
}

Ref<MutableArray> PPTXDocument::GetSaveZipFiles() {
    // The names and the counter belong to one list. Left over from an earlier save, they would
    // make parts look as if they were already written, and those would be missing from the new
    // package.
    m_saveListNames.clear();
    m_uiSaveListNamed = 0;
    Ref<MutableArray> list = MutableArray::create();
    MutableArray* l = list.get();
    // No styles step: the presentation's styles part, if any, is copied with the kept entries.
    const bool built = AddContentTypesZipFile(l) && AddRelationshipsZipFile(l) && AddAppDocPropsZipFile(l) &&
                       AddCoreDocPropsZipFile(l) && AddPresentationThemeZipFile(l) && AddPresentationZipFile(l) &&
                       AddPresentationXMLRelsZipFile(l) && AddSlideMastersZipFile(l) && AddSlideLayoutsZipFile(l) &&
                       AddNotesMastersZipFile(l) && AddPresPropsZipFile(l) && AddViewPropsZipFile(l) &&
                       AddTableStylesZipFile(l) && AddSlidesZipFiles(l) && AddNotesSlidesZipFile(l) &&
                       AddAdditionalZipFiles(l);
    // A failed step stops the chain, and the entries gathered so far are thrown away, so a caller
    // gets either the full list or null, not part of a package.
    if (!built) {
        list->removeAllObjects();
        return nullptr;
    }
    return list;
}

// A part without a name or a tree is nothing to write and counts as success; false means that
// adding the entry failed. The name is standardized before the check, because the names in the
// list are entry names without the form a part name may have.
bool PPTXDocument::addXMLPartZipFile(const String* partName, XMLDocument* document, MutableArray* list) {
    if (!partName || !document) return true;
    Ref<String> name = ZipHelper::StandardizeZipPath(partName);
    // Written once: a second part object of one name (a list naming a part twice) adds nothing.
    if (saveListHolds(name.get(), list)) return true;
    return DoAddZipFile(name.get(), document, list);
}

bool PPTXDocument::AddPresentationThemeZipFile(MutableArray* list) {
    if (!m_pThemesXMLDocument) return true;
    // A theme the base loaded by its content type (no theme relationship) goes back there.
    String* name = m_psThemePartName ? m_psThemePartName.get()
                                     : (m_pContentTypes ? pptxPartName(m_pContentTypes->m_pTheme.get()) : nullptr);
    return addXMLPartZipFile(name, m_pThemesXMLDocument.get(), list);
}

bool PPTXDocument::AddPresentationZipFile(MutableArray* list) {
    // The tree written is the one the id lists were read from, so elements removed by
    // DropPartsListedTwice are gone from the saved part as well.
    if (!m_pPPTXPresentation) return true;
    return addXMLPartZipFile(DeterminePresentationPartName(), m_pPPTXPresentation->m_pPresentationXML_.get(), list);
}

bool PPTXDocument::AddPresentationXMLRelsZipFile(MutableArray* list) {
    if (!m_pPresentationRelationships) return true;
    return addXMLPartZipFile(String::literal(kPresentationRelationshipsPath).get(),
                             m_pPresentationRelationships->m_pXMLDocument.get(), list);
}

// Like the other steps over slide parts, this succeeds without doing anything when there is no
// presentation, so its absence does not fail the save.
bool PPTXDocument::AddSlideMastersZipFile(MutableArray* list) {
    return !m_pPPTXPresentation || DoAddSlidesZipFiles(m_pPPTXPresentation->m_pSlideMasters.get(), list);
}

bool PPTXDocument::AddSlideLayoutsZipFile(MutableArray* list) {
    return !m_pPPTXPresentation || DoAddSlidesZipFiles(m_pPPTXPresentation->m_pSlideLayouts.get(), list);
}

bool PPTXDocument::AddNotesMastersZipFile(MutableArray* list) {
    return !m_pPPTXPresentation || DoAddSlidesZipFiles(m_pPPTXPresentation->m_pNotesMasters.get(), list);
}

bool PPTXDocument::AddPresPropsZipFile(MutableArray* list) {
    return addXMLPartZipFile(DeterminePresPropsPartName(), m_pPresPropsXMLDocument.get(), list);
}

bool PPTXDocument::AddViewPropsZipFile(MutableArray* list) {
    return addXMLPartZipFile(DetermineViewPropsPartName(), m_pViewPropsXMLDocument.get(), list);
}

bool PPTXDocument::AddTableStylesZipFile(MutableArray* list) {
    return addXMLPartZipFile(DetermineTableStylesPartName(), m_pTableStylesXMLDocument.get(), list);
}

bool PPTXDocument::AddSlidesZipFiles(MutableArray* list) {
    return !m_pPPTXPresentation || DoAddSlidesZipFiles(m_pPPTXPresentation->m_pSlides.get(), list);
}

// Only notes slides already loaded are gathered; a save does not load the rest. They are collected
// in a list of their own so that DoAddSlidesZipFiles can write them, with their relationships, as
// it does slides.
bool PPTXDocument::AddNotesSlidesZipFile(MutableArray* list) {
    if (!m_pPPTXPresentation) return true;
    Ref<MutableArray> notes = MutableArray::create();
    for (const auto& object : *m_pPPTXPresentation->m_pSlides) {
        auto* slide = static_cast<PPTXSlide*>(object.get());
        if (PPTXNotesSlide* notesSlide = slide->GetLoadedPPTXNotesSlide()) notes->addObject(Ref<Object>(notesSlide));
    }
    return DoAddSlidesZipFiles(notes.get(), list);
}

// Writes each part followed by its relationships. A null list is an empty one, and false is
// returned only when an entry could not be added.
bool PPTXDocument::DoAddSlidesZipFiles(const Array* parts, MutableArray* list) {
    if (!parts) return true;
    for (const auto& object : *parts) {
        auto* part = static_cast<PPTXSlideBase*>(object.get());
        // Called before the document is looked at, so that the part can set up its tree first.
        part->SetupXMLSlideDocument();
        Ref<String> path = part->GetPath();
        // A part that has no path or still has no tree is skipped without failing the save.
        if (!path || !part->m_pXMLSlideDocument) continue;
        Ref<String> name = ZipHelper::StandardizeZipPath(path.get());
        // When the name is already listed, the relationships are skipped along with the part, so
        // the first object's part and relationships stay together.
        if (saveListHolds(name.get(), list)) continue;
        if (!DoAddZipFile(name.get(), part->m_pXMLSlideDocument.get(), list)) return false;
        if (!part->m_pSlideRelationships || !part->m_pSlideRelationships->m_pXMLDocument) continue;
        // The name is derived from the standardized part name, so the two entries follow the same
        // form.
        Ref<String> relationships = OpenXMLHelper::RelTargetFromTarget(name.get());
        if (!DoAddZipFile(relationships.get(), part->m_pSlideRelationships->m_pXMLDocument.get(), list)) return false;
    }
    return true;
}

// Keeps one count for each kind, in the order the kinds were first noted. The list is searched
// from the start each time, and a new kind begins at 1.
void PPTXDocument::NoteNotCarriedOver(const char* what) {
    for (auto& [kind, count] : m_notCarriedOver) {
        if (kind != what) continue;
        ++count;
        return;
    }
    m_notCarriedOver.emplace_back(what, 1);
}

// Kinds must be noted in the singular, as the plural is made by adding "s". Noting "chart",
// "table" and "chart" gives "2 charts, 1 table". The text is empty when nothing was noted.
std::string PPTXDocument::GetNotCarriedOver() const {
    std::string text;
    for (const auto& [kind, count] : m_notCarriedOver) {
        if (!text.empty()) text += ", ";
        text += std::to_string(count) + " " + kind;
        if (count > 1) text += "s";
    }
    return text;
}

}  // namespace tsr
