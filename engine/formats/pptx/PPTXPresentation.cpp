/*
 * Builds, moves and removes the slides, notes masters and notes slides of a slide-show package,
 * keeping the object arrays, the id lists of the presentation XML, the relationships and the
 * content type overrides in step. Slides and notes masters are both made through newListedPart,
 * which runs the steps for that kind of part and then puts it into its array. The relationship is
 * made first, because the list entry refers to its id. A notes slide stands in no array or id
 * list; it hangs from its slide through the slide's own relationships.
 */
#include "engine/formats/pptx/PPTXPresentation.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXEmptyPackageTags.h"
#include "engine/formats/pptx/PPTXPackageNames.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLHelper_ConstantTags.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

using namespace PPTXPackageNames;
using OpenXMLHelper::ConstantName;
using OpenXMLHelper::ConstantValue;
using OpenXMLHelper::ConstantValueOf;
using OpenXMLHelper::operator""_xmlValue;

XMLTag* presentationPartChild(XMLTag* parent, ConstantName name) {
    return OpenXMLHelper::AppendConstantTag(parent, name);
}

// As XMLTag::AddAttribute, which writes no value as an empty one.
void presentationPartAttribute(XMLTag* tag, ConstantName name, const String* value) {
    OpenXMLHelper::AddAttributeText(tag, name, RirizoReruzu::IsNull(value) ? std::u16string_view() : value->view());
}

void presentationPartAttribute(XMLTag* tag, ConstantName name, ConstantValue value) {
    OpenXMLHelper::AddConstantAttribute(tag, name, value);
}

// A new part's tree: the declaration and a root of that name with the three namespaces.
Ref<XMLDocument> newPresentationPartDocument(ConstantName rootName) {
    auto document = make<XMLDocument>();
    OpenXMLHelper::SetupXMLHeaderTag(document->GetHeaderTag());
    XMLTag* root = document->GetRootTag();
    root->SetName(rootName.data(), rootName.length());
    // The tags added below the root use the prefixes a:, r: and p:, which resolve through these
    // declarations, so no child has to declare them again.
    presentationPartAttribute(root, u"xmlns:a", ConstantValueOf<kDrawingNamespace>());
    presentationPartAttribute(root, u"xmlns:r", ConstantValueOf<kRelationshipsNamespace>());
    presentationPartAttribute(root, u"xmlns:p", ConstantValueOf<kPresentationNamespace>());
    return document;
}

// "p:cSld" with an empty shape tree under the root; answers the shape tree.
XMLTag* addEmptyCommonSlideData(XMLTag* root) {
    // The schema wants the tree's own p:nvGrpSpPr and p:grpSpPr ahead of the shapes in it. Both
    // are written here, so a caller may simply append shapes to the tree it gets back.
    XMLTag* tree = presentationPartChild(presentationPartChild(root, u"p:cSld"), u"p:spTree");
    XMLTag* properties = presentationPartChild(tree, u"p:nvGrpSpPr");
    XMLTag* drawing = presentationPartChild(properties, u"p:cNvPr");
    // The shape tree itself uses up id 1, so a shape added to it needs another one; the notes
    // placeholder below takes 3.
    presentationPartAttribute(drawing, u"id", u"1"_xmlValue);
    presentationPartAttribute(drawing, u"name", u""_xmlValue);
    presentationPartChild(properties, u"p:cNvGrpSpPr");
    presentationPartChild(properties, u"p:nvPr");
    XMLTag* transform = presentationPartChild(presentationPartChild(tree, u"p:grpSpPr"), u"a:xfrm");
    // clang-format off
    static constexpr ConstantName kEmptyTransform[][3] = {
        {u"a:off", u"x", u"y"}, {u"a:ext", u"cx", u"cy"}, {u"a:chOff", u"x", u"y"}, {u"a:chExt", u"cx", u"cy"},
    };
    // clang-format on
    for (const auto& [name, first, second] : kEmptyTransform) {
        XMLTag* value = presentationPartChild(transform, name);
        presentationPartAttribute(value, first, u"0"_xmlValue);
        presentationPartAttribute(value, second, u"0"_xmlValue);
    }
    return tree;
}

// Makes the part use its master's colour mapping unchanged. The schema places p:clrMapOvr after
// p:cSld, so this is called once the common slide data is in.
void addMasterColorMapping(XMLTag* root) {
    presentationPartChild(presentationPartChild(root, u"p:clrMapOvr"), u"a:masterClrMapping");
}

// The text with every occurrence of `from` (letter case ignored) replaced by `to`.
Ref<String> presentationReplacingNoCase(const String* text, std::u16string_view from, std::u16string_view to) {
    // Turns part names into relationship targets. For "/ppt/slides/slide4.xml", replacing "/ppt/"
    // by nothing gives "slides/slide4.xml", the form read from the presentation's folder, and
    // replacing it by "../" gives "../slides/slide4.xml", the form read from a sibling folder such
    // as notesSlides. A null text gives null. The text to find must not be empty, as the scan
    // moves on by its length.
    if (!text) return nullptr;
    const std::u16string_view source = text->view();
    std::u16string out;
    size_t i = 0;
    while (i < source.size()) {
        if (i + from.size() <= source.size() && text::EqualIgnoringCase(source.substr(i, from.size()), from)) {
            out.append(to);
            i += from.size();
        } else {
            out.push_back(source[i++]);
        }
    }
    return String::create(std::move(out));
}

// An index at or past the end appends, so callers may pass a position larger than the list.
void presentationInsertPart(MutableArray* parts, Ref<PPTXSlideBase> part, uint32_t index) {
    if (index >= parts->count()) parts->addObject(std::move(part));
    else parts->insertObject(std::move(part), index);
}

}  // namespace

// The arrays exist from the start, so the methods use them without a null check.
PPTXPresentation::PPTXPresentation()
    : m_pSlides(MutableArray::create()),
      m_pSlideMasters(MutableArray::create()),
      m_pSlideLayouts(MutableArray::create()),
      m_pNotesMasters(MutableArray::create()) {}

PPTXPresentation::~PPTXPresentation() = default;

// Answers null past the end. The slide's XML is set up on each access before the slide is handed
// out, and the array keeps the ownership.
PPTXSlide* PPTXPresentation::GetSlide(uint32_t index) const {
    if (index >= m_pSlides->count()) return nullptr;
    auto* slide = static_cast<PPTXSlide*>(m_pSlides->objectAtIndex(index));
    slide->SetupXMLSlideDocument();
    return slide;
}

// Compares by identity, not content. Callers take a negative answer as "not a slide of this
// presentation", which is also what a null slide gives.
int32_t PPTXPresentation::FindSlideIndex(const PPTXSlideBase* slide) const {
    return slide ? int32_t(m_pSlides->indexOfObjectIdenticalTo(slide)) : -1;
}

PPTXNotesMaster* PPTXPresentation::GetNotesMaster(uint32_t index) const {
    if (index >= m_pNotesMasters->count()) return nullptr;
    auto* master = static_cast<PPTXNotesMaster*>(m_pNotesMasters->objectAtIndex(index));
    master->SetupXMLSlideDocument();
    return master;
}

// The relationships belong to the PPTXDocument, not to this object, so without a document there
// are none to make. Their XML is created along with them, so that a caller can add to them
// straight away.
PPTXRelationships* PPTXPresentation::GetOrCreatePresentationRelationships() {
    if (!m_pPPTXDocument) return nullptr;
    if (!m_pPPTXDocument->m_pPresentationRelationships)
        m_pPPTXDocument->m_pPresentationRelationships = make<PPTXRelationships>();
    m_pPPTXDocument->m_pPresentationRelationships->GetOrCreateXMLDocument();
    return m_pPPTXDocument->m_pPresentationRelationships.get();
}

// Finds one of the id lists under the presentation root, and with create set adds a missing one at
// its proper place. Moving and deleting pass false, so that they do not leave an empty list
// behind.
XMLTag* PPTXPresentation::presentationIdList(const char16_t* name, bool create) {
    XMLTag* root = m_pPresentationXML_ ? m_pPresentationXML_->GetRootTag() : nullptr;
    if (!root) return nullptr;
    if (XMLTag* list = OpenXMLHelper::findDrawingChildNamed(root, name)) return list;
    if (!create) return nullptr;
    // The lists open the presentation part in this order; a missing one goes after those of
    // them that come before it, so that the part stays valid.
    static constexpr const char16_t* kListOrder[] = {u"p:sldMasterIdLst", u"p:notesMasterIdLst",
                                                     u"p:handoutMasterIdLst", u"p:sldIdLst"};
    // Ends up just behind the last child that must come before the new list. For "p:sldIdLst" in a
    // root holding p:sldMasterIdLst and then p:sldSz, it becomes 1 and the list goes between them;
    // for "p:sldMasterIdLst" the inner loop stops at once and it stays 0.
    uint32_t at = 0;
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
        const XMLTag* child = root->GetSubTag(i);
        for (const char16_t* before : kListOrder) {
            if (std::u16string_view(before) == std::u16string_view(name)) break;
            if (child->MatchName(before)) at = i + 1;
        }
    }
    return root->CreateSubTagEx(String::literal(name).get(), false, at);
}

template <typename Part, typename Steps>
Part* PPTXPresentation::newListedPart(MutableArray* parts, uint32_t index, Ref<String> id, Steps steps) {
    // Nothing to list the part in: the package is left as it was.
    if (!m_pPPTXDocument || !m_pPresentationXML_ || !m_pPresentationXML_->GetRootTag()) return nullptr;
    auto part = make<Part>(this);
    part->m_psSlideId_ = std::move(id);
    // The steps run while the part is not in its array yet, so a step that looks at the array sees
    // the parts from before.
    steps(part.get());
    // Taken before the move below empties the local reference. From then on the array owns the
    // part and the caller gets a borrowed pointer.
    Part* result = part.get();
    presentationInsertPart(parts, std::move(part), index);
    return result;
}

// Does nothing when the part has no path or the package no content types. The part's relationship
// and path must therefore be settled before this is called.
void PPTXPresentation::addContentTypeOverride(PPTXSlideBase* part, const char16_t* contentType) {
    Ref<String> path = part ? part->GetPath() : nullptr;
    if (path && m_pPPTXDocument && m_pPPTXDocument->m_pContentTypes)
        m_pPPTXDocument->m_pContentTypes->AddPartNameOverride(path.get(), String::literal(contentType).get());
}

// Takes a part out of the zip file and out of the content types, since an override left behind
// would name a part that is gone. It does not touch relationships that point to the part; those
// are the caller's to delete.
void PPTXPresentation::removePartAndOverride(const String* path) {
    if (!path || !m_pPPTXDocument) return;
    m_pPPTXDocument->DeletePartFromZipFile(path);
    PPTXContentTypes* contentTypes = m_pPPTXDocument->GetPPTXContentTypes();
    if (!contentTypes) return;
    contentTypes->RemoveOverridesOfPart(path);
    // Some writers name relationships parts in Overrides of their own, which would outlive the part.
    Ref<String> relationships = OpenXMLHelper::RelTargetFromTarget(path);
    contentTypes->RemoveOverridesOfPart(relationships.get());
}

// --- slides ----------------------------------------------------------------------------------

PPTXSlide* PPTXPresentation::NewSlide(uint32_t index) {
    // The id is worked out before the slide exists and so cannot count the slide itself.
    // CreateSlideTag has to follow AddSlideRelationship, because it writes the m_psOwnerId that is
    // set there into "r:id".
    return newListedPart<PPTXSlide>(m_pSlides.get(), index, GetUniqueSlideID(), [&](PPTXSlide* slide) {
        AddSlideRelationship(slide);
        slide->m_psPath = slide->GetPath();
        CreateSlideTag(slide, index);
        slide->m_pXMLSlideDocument = CreateSlideDocument(slide);
        CreateSlideRelationshipsDocument(slide);
        AddContentTypeSlide(slide);
    });
}

// Past the largest id of the list, 256 at least: ids that are not numbers count as 0.
Ref<String> PPTXPresentation::nextListId(const MutableArray* parts, CountedIds& counted) {
    // Keeps the count between calls, so that adding many parts at the end of a list reads each id
    // once. Ids 256 and 300 give 301.
    const std::vector<Ref<Object>>& objects = parts->objects();
    // Only pointers are compared for the parts counted before: a look at each, no reading.
    bool grown = counted.parts.size() <= objects.size();
    for (size_t i = 0; grown && i < counted.parts.size(); ++i) {
        const auto* part = static_cast<const PPTXSlideBase*>(objects[i].get());
        // The id is compared as well as the part, so a part given a new id string also breaks the
        // match. A part inserted, moved or removed among those counted does the same.
        grown = part == counted.parts[i].first && part->m_psSlideId_.get() == counted.parts[i].second.get();
    }
    // Counting starts afresh, so an id can come free again: with 256 and 300 listed, removing the
    // part with 300 makes the next id 257.
    if (!grown) counted = CountedIds();
    for (size_t i = counted.parts.size(); i < objects.size(); ++i) {
        const auto* part = static_cast<const PPTXSlideBase*>(objects[i].get());
        const int64_t id = OpenXMLHelper::NumberFromString(part->m_psSlideId_.get());
        if (id >= counted.next) counted.next = id + 1;
        // The id string is held by reference, so its address cannot be reused by another string
        // while it is compared with later.
        counted.parts.emplace_back(part, part->m_psSlideId_);
    }
    const std::string digits = std::to_string(counted.next);
    return String::create(std::u16string(digits.begin(), digits.end()));
}

Ref<String> PPTXPresentation::GetUniqueSlideID() const { return nextListId(m_pSlides.get(), m_countedSlideIds); }

void PPTXPresentation::AddSlideRelationship(PPTXSlide* slide) {
    PPTXRelationships* relationships = GetOrCreatePresentationRelationships();
    if (!slide || !relationships) return;
    Ref<String> name = relationships->GetNextUniqueSlideFilename(m_pPPTXDocument);
    // Targets in the presentation's relationships are read from the /ppt folder, so
    // "/ppt/slides/slide4.xml" is stored as "slides/slide4.xml".
    Ref<String> target = presentationReplacingNoCase(name.get(), u"/ppt/", u"");
    // This id ties the slide to its entry in p:sldIdLst, and DeleteSlide later removes the
    // relationship by it.
    slide->m_psOwnerId = relationships->AddRelationship(String::literal(kSlideRelationshipType).get(), target.get());
}

XMLTag* PPTXPresentation::CreateSlideTag(PPTXSlide* slide, uint32_t index) {
    XMLTag* list = slide ? presentationIdList(u"p:sldIdLst", true) : nullptr;
    if (!list) return nullptr;
    // The index is held to the number of entries, so a slide asked for past the end is listed
    // last, just as presentationInsertPart places it in the array.
    XMLTag* entry = OpenXMLHelper::InsertConstantTag(list, u"p:sldId", std::min(index, list->GetSubTagCount()));
    presentationPartAttribute(entry, u"id", slide->m_psSlideId_.get());
    presentationPartAttribute(entry, u"r:id", slide->m_psOwnerId.get());
    // A plain pointer into the presentation XML, kept so that MoveSlide and DeleteSlide find the
    // entry without searching by id. It must be cleared when the entry is deleted.
    slide->m_pXMLSlideTag = entry;
    return entry;
}

Ref<XMLDocument> PPTXPresentation::CreateSlideDocument(PPTXSlide*) {
    // Gives a blank slide: an empty shape tree followed by the colour mapping, in the order the
    // schema asks for.
    Ref<XMLDocument> document = newPresentationPartDocument(u"p:sld");
    addEmptyCommonSlideData(document->GetRootTag());
    addMasterColorMapping(document->GetRootTag());
    return document;
}

void PPTXPresentation::CreateSlideRelationshipsDocument(PPTXSlide* slide) {
    if (!slide) return;
    slide->m_pSlideRelationships = make<PPTXRelationships>();
    slide->m_pSlideRelationships->GetOrCreateXMLDocument();
    // A new slide starts on the first layout, with the target read from the slides folder. The
    // layout part is not made here, so the package must already hold it.
    slide->m_pSlideRelationships->AddRelationship(String::literal(kSlideLayoutRelationshipType).get(),
                                                  String::literal(u"../slideLayouts/slideLayout1.xml").get());
}

void PPTXPresentation::AddContentTypeSlide(PPTXSlide* slide) { addContentTypeOverride(slide, kSlideContentType); }

bool PPTXPresentation::MoveSlide(PPTXSlideBase* slide, uint32_t position) {
    const int32_t from = FindSlideIndex(slide);
    if (from < 0) return false;
    // The position counts places in the list as it stands before the move, so taking the slide out
    // shifts later places down by one. In A B C D, moving A to 3 gives 2 and the order B C A D;
    // moving D to 1 keeps 1 and gives A D B C. A slide's own position, or the one after it,
    // changes nothing.
    const uint32_t to = position > uint32_t(from) ? position - 1 : position;
    // Keeps the slide alive between leaving the array and going back into it.
    Ref<PPTXSlideBase> kept(slide);
    m_pSlides->removeObjectAtIndex(uint32_t(from));
    presentationInsertPart(m_pSlides.get(), kept, to);
    XMLTag* entry = slide->m_pXMLSlideTag;
    XMLTag* list = entry ? presentationIdList(u"p:sldIdLst", false) : nullptr;
    // The XML entry is found by its pointer but put back at the array's index, which relies on
    // p:sldIdLst running in the same order as m_pSlides. A slide without an entry is moved in the
    // array alone.
    const int32_t at = list ? list->GetSubTagIndex(entry) : -1;
    if (at >= 0) {
        // Holds the entry while it is out of the list, as the list's reference ends with the
        // removal.
        Ref<XMLTag> keptEntry(entry);
        list->m_pSubTags.removeObjectAtIndex(uint32_t(at));
        list->m_pSubTags.insertObject(std::move(keptEntry), to);
    }
    return true;
}

bool PPTXPresentation::DeleteSlide(PPTXSlideBase* slide) {
    const int32_t index = FindSlideIndex(slide);
    if (index < 0) return false;
    // Holds the slide until the end of this method. After that the caller's pointer is good only
    // if something else still holds the slide.
    Ref<PPTXSlide> kept(static_cast<PPTXSlide*>(slide));
    if (XMLTag* list = slide->m_pXMLSlideTag ? presentationIdList(u"p:sldIdLst", false) : nullptr)
        list->DeleteSubTag(slide->m_pXMLSlideTag);
    // The entry it pointed to has just been deleted from the list.
    slide->m_pXMLSlideTag = nullptr;
    // Left in place, the notes slide would keep a relationship to the slide's removed part.
    if (Ref<PPTXNotesSlide> notes = kept->GetPPTXNotesSlide()) {
        Ref<String> notesPath = notes->GetPath();
        // The slide's own relationship to the notes is not edited here, as the slide goes too.
        // DeleteNotesSlide, where the slide stays, does remove it.
        removePartAndOverride(notesPath.get());
    }
    Ref<String> path = slide->GetPath();
    removePartAndOverride(path.get());
    // Uses the id given by AddSlideRelationship, so that the presentation no longer points to the
    // removed part.
    if (m_pPPTXDocument && m_pPPTXDocument->m_pPresentationRelationships)
        m_pPPTXDocument->m_pPresentationRelationships->DeleteRelationship(slide->GetSlideOwnerRelationshipID());
    m_pSlides->removeObjectAtIndex(uint32_t(index));
    return true;
}

// --- notes masters ---------------------------------------------------------------------------

PPTXNotesMaster* PPTXPresentation::NewNotesMaster(uint32_t index) {
    // Takes the same path as NewSlide, with the relationship again ahead of the list entry that
    // quotes its id.
    return newListedPart<PPTXNotesMaster>(m_pNotesMasters.get(), index, GetUniqueNotesMasterID(),
                                          [&](PPTXNotesMaster* master) {
                                              AddNotesMasterRelationship(master);
                                              master->m_psPath = master->GetPath();
                                              CreateNotesMasterTag(master, index);
                                              master->m_pXMLSlideDocument = CreateNotesMasterDocument(master);
                                              CreateNotesMasterRelationshipsDocument(master);
                                              AddContentTypeNotesMaster(master);
                                          });
}

Ref<String> PPTXPresentation::GetUniqueNotesMasterID() const {
    // Notes masters are counted apart from slides, so the same number may be given in both lists.
    return nextListId(m_pNotesMasters.get(), m_countedNotesMasterIds);
}

void PPTXPresentation::AddNotesMasterRelationship(PPTXNotesMaster* master) {
    PPTXRelationships* relationships = GetOrCreatePresentationRelationships();
    if (!master || !relationships) return;
    // Unlike a slide's name, this one goes into the relationship as it is given, with no "/ppt/"
    // taken off.
    Ref<String> target = relationships->GetNextUniqueNotesMasterFilename(m_pPPTXDocument);
    master->m_psOwnerId =
        relationships->AddRelationship(String::literal(kNotesMasterRelationshipType).get(), target.get());
}

XMLTag* PPTXPresentation::CreateNotesMasterTag(PPTXNotesMaster* master, uint32_t index) {
    XMLTag* list = master ? presentationIdList(u"p:notesMasterIdLst", true) : nullptr;
    if (!list) return nullptr;
    XMLTag* entry = OpenXMLHelper::InsertConstantTag(list, u"p:notesMasterId", std::min(index, list->GetSubTagCount()));
    // The entry of a notes master has no "id" of its own in the schema; the object keeps its id.
    presentationPartAttribute(entry, u"r:id", master->m_psOwnerId.get());
    master->m_pXMLSlideTag = entry;
    return entry;
}

Ref<XMLDocument> PPTXPresentation::CreateNotesMasterDocument(PPTXNotesMaster*) {
    Ref<XMLDocument> document = newPresentationPartDocument(u"p:notesMaster");
    XMLTag* root = document->GetRootTag();
    addEmptyCommonSlideData(root);
    // A notes master must map its colours, as the slide master does.
    PPTXHelper::appendMasterColorMap(root);
    return document;
}

void PPTXPresentation::CreateNotesMasterRelationshipsDocument(PPTXNotesMaster* master) {
    if (!master) return;
    master->m_pSlideRelationships = make<PPTXRelationships>();
    // Starts with an empty set of relationships; unlike a new slide, a notes master is not tied to
    // a layout.
    master->m_pSlideRelationships->GetOrCreateXMLDocument();
}

void PPTXPresentation::AddContentTypeNotesMaster(PPTXNotesMaster* master) {
    addContentTypeOverride(master, kNotesMasterContentType);
}

// --- notes slides ----------------------------------------------------------------------------

PPTXNotesSlide* PPTXPresentation::NewNotesSlide(PPTXSlide* slide, PPTXNotesMaster* notesMaster) {
    // Builds a notes slide and links it with its slide in both directions. The links are set
    // first, because CreateNotesSlideRelationshipsDocument reads the master and the slide back
    // from the notes object. No array here holds the result, so the returned pointer lives on
    // through the slide it was set on.
    if (!slide || !m_pPPTXDocument) return nullptr;
    auto notes = make<PPTXNotesSlide>(this);
    notes->SetPPTXNotesMaster(notesMaster);
    notes->SetPPTXSlide(slide);
    slide->SetPPTXNotesSlide(notes.get());
    AddNotesSlideRelationship(notes.get(), slide);
    notes->m_psPath = notes->GetPath();
    notes->m_pXMLSlideDocument = CreateNotesSlideDocument(notes.get());
    CreateNotesSlideRelationshipsDocument(notes.get());
    AddContentTypeNotesSlide(notes.get());
    return notes.get();
}

void PPTXPresentation::AddNotesSlideRelationship(PPTXNotesSlide* notes, PPTXSlide* slide) {
    if (!notes || !slide || !m_pPPTXDocument) return;
    Ref<String> name = m_pPPTXDocument->GetNextUniqueNotesSlideFilename();
    Ref<String> target = presentationReplacingNoCase(name.get(), u"/ppt/", u"../");
    // The relationship goes into the slide's own relationships, not the presentation's, so the
    // m_psOwnerId of a notes slide is an id among those of its slide.
    Ref<PPTXRelationships> relationships = slide->GetSlideRelationships();
    if (!target || !relationships) return;
    relationships->GetOrCreateXMLDocument();
    notes->m_psOwnerId =
        relationships->AddRelationship(String::literal(kNotesSlideRelationshipType).get(), target.get());
}

Ref<XMLDocument> PPTXPresentation::CreateNotesSlideDocument(PPTXNotesSlide*) {
    Ref<XMLDocument> document = newPresentationPartDocument(u"p:notes");
    XMLTag* root = document->GetRootTag();
    // Adds one body placeholder, the shape that holds the notes text. It gets no size and no text
    // body here: p:spPr stays empty, which leaves the position to the matching placeholder of the
    // notes master.
    XMLTag* shape = presentationPartChild(addEmptyCommonSlideData(root), u"p:sp");
    XMLTag* properties = presentationPartChild(shape, u"p:nvSpPr");
    XMLTag* drawing = presentationPartChild(properties, u"p:cNvPr");
    presentationPartAttribute(drawing, u"id", u"3"_xmlValue);
    presentationPartAttribute(drawing, u"name", u"Notes Placeholder"_xmlValue);
    presentationPartAttribute(presentationPartChild(presentationPartChild(properties, u"p:cNvSpPr"), u"a:spLocks"),
                              u"noGrp", u"1"_xmlValue);
    XMLTag* placeholder = presentationPartChild(presentationPartChild(properties, u"p:nvPr"), u"p:ph");
    presentationPartAttribute(placeholder, u"type", u"body"_xmlValue);
    presentationPartAttribute(placeholder, u"idx", u"1"_xmlValue);
    presentationPartChild(shape, u"p:spPr");
    addMasterColorMapping(root);
    return document;
}

void PPTXPresentation::CreateNotesSlideRelationshipsDocument(PPTXNotesSlide* notes) {
    if (!notes) return;
    notes->m_pSlideRelationships = make<PPTXRelationships>();
    notes->m_pSlideRelationships->GetOrCreateXMLDocument();
    // A notes slide points to its master and back to its slide; the slide's link to the notes is
    // made in AddNotesSlideRelationship. A missing master or slide, or one without a path, is left
    // out and the other is still written.
    const struct {
        PPTXSlideBase* part;
        const char16_t* type;
    } related[] = {{notes->m_pPPTXNotesMaster.get(), kNotesMasterRelationshipType},
                   {notes->GetPPTXSlide(), kSlideRelationshipType}};
    for (const auto& [part, type] : related) {
        Ref<String> path = part ? part->GetPath() : nullptr;
        if (!path) continue;
        Ref<String> target = presentationReplacingNoCase(path.get(), u"/ppt/", u"../");
        notes->m_pSlideRelationships->AddRelationship(String::literal(type).get(), target.get());
    }
}

void PPTXPresentation::AddContentTypeNotesSlide(PPTXNotesSlide* notes) {
    addContentTypeOverride(notes, kNotesSlideContentType);
}

// Works from the slide's relationships instead of the notes object passed in, which is ignored.
// The answer is true even when there is no slide or no notes to delete.
bool PPTXPresentation::DeleteNotesSlide(PPTXSlide* slide, PPTXNotesSlide*) {
    if (!slide) return true;
    Ref<PPTXRelationships> relationships = slide->GetSlideRelationships();
    Relationship* relationship = nullptr;
    for (const auto& object : *relationships->m_pRelationships) {
        auto* candidate = static_cast<Relationship*>(object.get());
        if (candidate->m_psType && candidate->m_psType->view() == std::u16string_view(kNotesSlideRelationshipType)) {
            relationship = candidate;
            break;
        }
    }
    if (relationship) {
        // An external target names nothing inside the package, so only its relationship is
        // removed.
        if (!relationship->IsExternal()) {
            Ref<String> location = slide->GetLocation();
            // The target is relative to the slide, while parts are removed by full name:
            // "../notesSlides/notesSlide1.xml" seen from the slides folder is
            // "/ppt/notesSlides/notesSlide1.xml".
            Ref<String> path = OpenXMLPackagePaths::ResolvePartName(location.get(), relationship->m_psTarget.get());
            removePartAndOverride(path.get());
        }
        // Holds the id string on its own, because deleting the relationship may free the object it
        // was read from.
        Ref<String> id = relationship->m_psId;
        relationships->DeleteRelationship(id.get());
    }
    // Done even when no relationship was found, so that the slide does not keep a notes object
    // that has no part.
    slide->SetPPTXNotesSlide(nullptr);
    return true;
}

void PPTXPresentation::AddContentTypeSlideLayout(PPTXSlideLayout* layout) {
    addContentTypeOverride(layout, kSlideLayoutContentType);
}

}  // namespace tsr
