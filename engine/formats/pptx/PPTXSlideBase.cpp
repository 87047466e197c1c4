/*
 * Links slides, layouts, masters and notes slides into a chain of inheritance and loads their
 * parts on demand. A part finds its path through a relationship of its owner, reads its own
 * relationships, and follows one of them to its parent: slide to layout, layout to master, notes
 * slide to notes master. Placeholder searches look at one part's shape tree, while the colour map
 * and the theme climb the chain until some part has one. Results are cached in the objects, so the
 * owner id and the owner must be set before a path is first needed.
 */
#include "engine/formats/pptx/PPTXSlideBase.h"

#include <string_view>
#include <type_traits>

#include "engine/containers/XMLTag.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXHelper_Inherited.h"
#include "engine/formats/pptx/PPTXPackageNames.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

using namespace PPTXPackageNames;

// The first relationship of the type that names a part of the package (not an external one).
Relationship* slideRelationshipOfType(const Relationships* relationships, std::u16string_view type) {
    // With several relationships of one type the first in the list wins. A missing list gives
    // null, just as an absent type does.
    if (!relationships) return nullptr;
    for (const auto& object : *relationships->m_pRelationships) {
        auto* relationship = static_cast<Relationship*>(object.get());
        if (relationship->m_psType && relationship->m_psType->view() == type && !relationship->IsExternal())
            return relationship;
    }
    return nullptr;
}

// The "p:sp" children of the part's shape tree that carry a placeholder, in order, until the
// visitor answers true; that shape is the answer.
template <typename Visit>
XMLTag* findPlaceholderShape(XMLTag* root, Visit visit) {
    XMLTag* commonSlide = root ? OpenXMLHelper::findDrawingChildNamed(root, u"p:cSld") : nullptr;
    XMLTag* tree = commonSlide ? OpenXMLHelper::findDrawingChildNamed(commonSlide, u"p:spTree") : nullptr;
    // The scan covers direct children of the shape tree and does not go down into groups. A
    // missing p:cSld or p:spTree makes the loop end before its first step.
    for (uint32_t i = 0; tree && i < tree->GetSubTagCount(); ++i) {
        XMLTag* shape = tree->GetSubTag(i);
        if (!shape->MatchName(u"p:sp")) continue;
        const XMLTag* placeholder = OpenXMLHelper::GetShapePlaceholderTag(shape);
        if (placeholder && visit(placeholder)) return shape;
    }
    return nullptr;
}

// The master or layout object the presentation lists for a part its archive does not hold, as in
// a package built new: that object has the part's tree and relationships in memory, so that a
// slide added to the package inherits from it before it is ever saved and read.
template <typename Part>
Ref<Part> listedUnsavedSlidePart(PPTXSlideBase* owner, const String* path) {
    PPTXPresentation* presentation = owner->m_pPPTXPresentation;
    if (!presentation || !path) return nullptr;
    // Layouts and slide masters are the two kinds with a list. For another kind of part the
    // pointer stays null and the search ends below.
    MutableArray* listed = nullptr;
    if constexpr (std::is_same_v<Part, PPTXSlideLayout>) listed = presentation->m_pSlideLayouts.get();
    else if constexpr (std::is_same_v<Part, PPTXSlideMaster>) listed = presentation->m_pSlideMasters.get();
    if (!listed) return nullptr;
    for (const auto& object : *listed) {
        auto* part = static_cast<Part*>(object.get());
        // The listed object must already have a tree, since the caller comes here for want of one.
        // Paths are compared without regard to case.
        if (part->m_pXMLSlideDocument && part->m_psPath &&
            text::EqualIgnoringCase(part->m_psPath->view(), path->view()))
            return Ref<Part>(part);
    }
    return nullptr;
}

// The inherited part a relationship of the type leads to: made with its path and the part's tree,
// and without a tree when there is no such relationship.
template <typename Part>
Ref<Part> makeRelatedSlidePart(PPTXSlideBase* owner, const char16_t* relationshipType) {
    // The callers store what comes back, even a part without a tree, so a missing layout or master
    // is not searched for at every request.
    auto part = make<Part>(owner->m_pPPTXPresentation);
    Ref<PPTXRelationships> relationships = owner->GetSlideRelationships();
    Relationship* relationship = slideRelationshipOfType(relationships.get(), relationshipType);
    if (!relationship) return part;
    part->m_psOwnerId = relationship->m_psId;
    Ref<String> location = owner->GetLocation();
    // The target is relative to the owner's folder: from /ppt/slides,
    // "../slideLayouts/slideLayout1.xml" leads to /ppt/slideLayouts/slideLayout1.xml.
    part->m_psPath = OpenXMLPackagePaths::ResolvePartName(location.get(), relationship->m_psTarget.get());
    PPTXDocument* document = owner->GetPPTXDocument();
    if (!document) return part;
    // A notes slide is saved from its object, and edited there: it keeps a tree of its own.
    if constexpr (std::is_same_v<Part, PPTXNotesSlide>)
        part->m_pXMLSlideDocument = document->ReadPartXMLDocument(part->m_psPath.get());
    else part->m_pXMLSlideDocument = document->GetInheritedPartXMLDocument(part->m_psPath.get());
    // The listed object takes the place of the one made above and keeps its own owner id; the id
    // set here goes away with the discarded part.
    if (!part->m_pXMLSlideDocument)
        if (Ref<Part> listed = listedUnsavedSlidePart<Part>(owner, part->m_psPath.get())) return listed;
    // An inherited part's relationships are only read too, and shared with its tree.
    if constexpr (!std::is_same_v<Part, PPTXNotesSlide>)
        if (part->m_pXMLSlideDocument)
            part->m_pSlideRelationships = document->GetInheritedPartRelationships(part->m_psPath.get());
    return part;
}

}  // namespace

// --- PPTXSlideBase ---------------------------------------------------------------------------

PPTXSlideBase::PPTXSlideBase(PPTXPresentation* presentation) : m_pPPTXPresentation(presentation) {}

PPTXSlideBase::~PPTXSlideBase() = default;

PPTXDocument* PPTXSlideBase::GetPPTXDocument() const {
    return m_pPPTXPresentation ? m_pPPTXPresentation->m_pPPTXDocument : nullptr;
}

// Loads the tree on first use, so callers need not call SetupXMLSlideDocument themselves. The
// result is null when the part cannot be read.
XMLTag* PPTXSlideBase::GetRootTag() {
    SetupXMLSlideDocument();
    return m_pXMLSlideDocument ? m_pXMLSlideDocument->GetRootTag() : nullptr;
}

// Replaces the relationships with what the package holds for this part. Without a document, or
// when the result is not of the expected class, an empty set is stored. The return value is true
// in each of these cases and does not tell whether anything was read.
bool PPTXSlideBase::ReadSlideRelationshipsFromZipFile() {
    PPTXDocument* document = GetPPTXDocument();
    Ref<String> path = GetPath();
    Ref<String> name = path ? OpenXMLHelper::RelTargetFromTarget(path.get()) : nullptr;
    Ref<Relationships> relationships = document
                                           ? document->RelationshipsFromXML(document->ReadPartXMLDocument(name.get()))
                                           : Ref<Relationships>(make<PPTXRelationships>());
    m_pSlideRelationships = Ref<PPTXRelationships>(dynamic_cast<PPTXRelationships*>(relationships.get()));
    if (!m_pSlideRelationships) m_pSlideRelationships = make<PPTXRelationships>();
    return true;
}

// The reading step leaves an object behind in every case, so callers get a set they can search,
// perhaps an empty one.
Ref<PPTXRelationships> PPTXSlideBase::GetSlideRelationships() {
    if (!m_pSlideRelationships) ReadSlideRelationshipsFromZipFile();
    return m_pSlideRelationships;
}

// Takes the slide's id and its relationship id from its entry in the presentation. The
// relationship id is what DoGetPath searches with, so this has to come before the first path
// request. A null tag leaves the object as it was.
void PPTXSlideBase::SetupFromIdTag(XMLTag* idTag) {
    if (!idTag) return;
    m_psSlideId_ = idTag->GetUnquotedAttributeValue(String::literal(u"id").get());
    m_psOwnerId = idTag->GetUnquotedAttributeValue(String::literal(u"r:id").get());
    m_pXMLSlideTag = idTag;
}

// A tree that is already there is kept, which protects edits and trees built in memory. A failed
// read stores nothing, so the next call tries again.
void PPTXSlideBase::SetupXMLSlideDocument() {
    if (m_pXMLSlideDocument) return;
    PPTXDocument* document = GetPPTXDocument();
    Ref<String> path = document ? GetPath() : nullptr;
    if (path) m_pXMLSlideDocument = document->ReadPartXMLDocument(path.get());
}

String* PPTXSlideBase::GetSlideOwnerRelationshipID() const { return m_psOwnerId.get(); }

// A found path is kept for good, while a null one is worked out again next time. A path set from
// outside, as makeRelatedSlidePart does, bypasses DoGetPath.
Ref<String> PPTXSlideBase::GetPath() {
    if (!m_psPath) m_psPath = DoGetPath();
    return m_psPath;
}

// Cuts the path at its last slash: "/ppt/slides/slide1.xml" has it at index 11, which leaves
// "/ppt/slides". A path without a slash gives null.
Ref<String> PPTXSlideBase::GetLocation() {
    Ref<String> path = GetPath();
    if (!path) return nullptr;
    const size_t slash = path->view().rfind(u'/');
    if (slash == std::u16string_view::npos) return nullptr;
    return String::create(path->view().substr(0, slash));
}

// The id is looked up in the owner's relationships, not in the part's own, and the target is
// resolved against the owner's folder. An unknown id or an external target gives null.
Ref<String> PPTXSlideBase::DoGetPath() {
    Ref<PPTXRelationships> relationships = GetSlideOwnerRelationships();
    Relationship* relationship =
        relationships ? relationships->FindRelationshipForID(GetSlideOwnerRelationshipID()) : nullptr;
    if (!relationship || relationship->IsExternal()) return nullptr;
    Ref<String> location = GetOwnerLocation();
    return OpenXMLPackagePaths::ResolvePartName(location.get(), relationship->m_psTarget.get());
}

Object* PPTXSlideBase::GetSlideOwner() { return m_pPPTXPresentation; }

Ref<PPTXRelationships> PPTXSlideBase::GetSlideOwnerRelationships() {
    PPTXDocument* document = GetPPTXDocument();
    return document ? document->m_pPresentationRelationships : nullptr;
}

// The default ends the climb. Slide, layout and notes slide override it to name the next part up.
Ref<PPTXSlideBase> PPTXSlideBase::GetPPTXSlideParent() { return nullptr; }

Ref<String> PPTXSlideBase::GetOwnerLocation() { return String::literal(kPresentationFolder); }

Ref<String> PPTXSlideBase::GetRelatedPartPath(const char16_t* relationshipType) {
    Ref<PPTXRelationships> relationships = GetSlideRelationships();
    Relationship* relationship = slideRelationshipOfType(relationships.get(), relationshipType);
    if (!relationship) return nullptr;
    Ref<String> location = GetLocation();
    return OpenXMLPackagePaths::ResolvePartName(location.get(), relationship->m_psTarget.get());
}

// The first placeholder whose type attribute equals the given string is the answer. One without
// the attribute does not match, whatever type is asked for.
XMLTag* PPTXSlideBase::FindPlaceholderShapeXMLTagByType(const String* type) {
    if (!type) return nullptr;
    const Ref<String> typeName = String::literal(u"type");
    return findPlaceholderShape(GetRootTag(), [&](const XMLTag* placeholder) {
        Ref<String> value = placeholder->GetUnquotedAttributeValue(typeName.get());
        return value && value->isEqualToString(type);
    });
}

// Whether this part is a layout is settled once before the scan, because the matching rule takes
// it as an argument.
XMLTag* PPTXSlideBase::FindPlaceholderShapeXMLTag(const XMLTag* placeholder) {
    if (!placeholder) return nullptr;
    const bool isLayout = cast<PPTXSlideLayout>(this) != nullptr;
    return findPlaceholderShape(GetRootTag(), [&](const XMLTag* candidate) {
        return PPTXHelper::PlaceholdersMatch(candidate, placeholder, isLayout);
    });
}

// Gives null when any link is missing: no matching shape, no text body, or no list style in it.
XMLTag* PPTXSlideBase::FindPlaceholderShapeListStyleXMLTag(const XMLTag* placeholder) {
    XMLTag* shape = FindPlaceholderShapeXMLTag(placeholder);
    XMLTag* body = shape ? OpenXMLHelper::findDrawingChildNamed(shape, u"p:txBody") : nullptr;
    return body ? OpenXMLHelper::findDrawingChildNamed(body, u"a:lstStyle") : nullptr;
}

XMLTag* PPTXSlideBase::FindXMLClrMapTag() {
    XMLTag* root = GetRootTag();
    if (XMLTag* map = root ? OpenXMLHelper::findDrawingChildNamed(root, u"p:clrMap") : nullptr) return map;
    Ref<PPTXSlideBase> parent = GetPPTXSlideParent();
    // The parent is held by this object, so its element outlives the reference taken here.
    return parent ? parent->FindXMLClrMapTag() : nullptr;
}

// The flag is set before the search, so a part without a theme is searched once and then keeps
// answering null. A theme that turns up later is not noticed.
XMLDocument* PPTXSlideBase::GetThemeXMLDocument() {
    if (m_bThemeLookedUp) return m_pThemeXMLDocument.get();
    m_bThemeLookedUp = true;
    PPTXDocument* document = GetPPTXDocument();
    Ref<String> path = GetRelatedPartPath(kThemeRelationshipType);
    // One tree per theme part, as for layouts and masters: every slide's chain makes its own master
    // object, and parsing the theme again for each took a fifth of reading a 300-slide deck.
    if (document && path) m_pThemeXMLDocument = document->GetInheritedPartXMLDocument(path.get());
    // A package built new keeps its theme in memory until it is saved.
    if (!m_pThemeXMLDocument && document && path && document->m_psThemePartName &&
        text::EqualIgnoringCase(document->m_psThemePartName->view(), path->view()))
        m_pThemeXMLDocument = document->m_pThemesXMLDocument;
    // The path is stored when the theme is this part's own, and stays null when it comes from the
    // parent. GetThemeRelationships tells the two cases apart by it.
    if (m_pThemeXMLDocument) {
        m_psThemePath_ = std::move(path);
    } else if (Ref<PPTXSlideBase> parent = GetPPTXSlideParent()) {
        m_pThemeXMLDocument = parent->GetThemeXMLDocument();
    }
    return m_pThemeXMLDocument.get();
}

// The theme lookup runs first because it fills in the path tested below. A part with its own theme
// does not ask the parent, even when that theme has no relationships.
Relationships* PPTXSlideBase::GetThemeRelationships() {
    if (m_bThemeRelationshipsLookedUp) return m_pThemeRelationships.get();
    m_bThemeRelationshipsLookedUp = true;
    // The relationships of the theme the part uses: its own theme's, else the parent's.
    GetThemeXMLDocument();
    if (m_psThemePath_) {
        PPTXDocument* document = GetPPTXDocument();
        Ref<String> name = OpenXMLHelper::RelTargetFromTarget(m_psThemePath_.get());
        Ref<XMLDocument> tree = document ? document->ReadPartXMLDocument(name.get()) : nullptr;
        if (tree) m_pThemeRelationships = document->RelationshipsFromXML(std::move(tree));
    } else if (Ref<PPTXSlideBase> parent = GetPPTXSlideParent()) {
        m_pThemeRelationships = parent->GetThemeRelationships();
    }
    return m_pThemeRelationships.get();
}

// --- PPTXSlide -------------------------------------------------------------------------------

PPTXSlide::~PPTXSlide() {
    // The notes object can outlive the slide through other references, and its link back is a bare
    // pointer. It is cleared if it still points here; notes that now belong to another slide are
    // left alone.
    if (m_pPPTXNotesSlide && m_pPPTXNotesSlide->m_pPPTXSlide_ == this) m_pPPTXNotesSlide->m_pPPTXSlide_ = nullptr;
}

Ref<PPTXSlideBase> PPTXSlide::GetPPTXSlideParent() { return GetPPTXSlideLayout(); }

Ref<PPTXSlideLayout> PPTXSlide::GetPPTXSlideLayout() {
    if (!m_pPPTXSlideLayout)
        m_pPPTXSlideLayout = makeRelatedSlidePart<PPTXSlideLayout>(this, kSlideLayoutRelationshipType);
    return m_pPPTXSlideLayout;
}

// The relationship is tested first because makeRelatedSlidePart would otherwise give an empty
// part. A slide without notes thus answers null, and nothing is cached for it.
Ref<PPTXNotesSlide> PPTXSlide::GetPPTXNotesSlide() {
    if (m_pPPTXNotesSlide) return m_pPPTXNotesSlide;
    Ref<PPTXRelationships> relationships = GetSlideRelationships();
    if (!slideRelationshipOfType(relationships.get(), kNotesSlideRelationshipType)) return nullptr;
    m_pPPTXNotesSlide = makeRelatedSlidePart<PPTXNotesSlide>(this, kNotesSlideRelationshipType);
    // The notes slide gets its owner's relationships and folder from this link, so it is set
    // before the object is handed out.
    m_pPPTXNotesSlide->SetPPTXSlide(this);
    return m_pPPTXNotesSlide;
}

// The previous notes lose their link to this slide unless they are the same object or already
// point elsewhere. Passing null detaches the notes.
void PPTXSlide::SetPPTXNotesSlide(PPTXNotesSlide* notes) {
    if (m_pPPTXNotesSlide && m_pPPTXNotesSlide.get() != notes && m_pPPTXNotesSlide->m_pPPTXSlide_ == this)
        m_pPPTXNotesSlide->m_pPPTXSlide_ = nullptr;
    m_pPPTXNotesSlide = Ref<PPTXNotesSlide>(notes);
}

// Starts from a new, empty set, so relationships the slide had before are dropped; call it before
// adding others. The new id goes to the layout as its owner id, which ties the layout object to
// this slide's relationship.
void PPTXSlide::AddSlideLayoutRelationship(PPTXSlideLayout* layout) {
    m_pSlideRelationships = make<PPTXRelationships>();
    m_pSlideRelationships->GetOrCreateXMLDocument();
    Ref<String> target = m_pSlideRelationships->GetNextUniqueSlideLayoutFilename();
    Ref<String> id =
        m_pSlideRelationships->AddRelationship(String::literal(kSlideLayoutRelationshipType).get(), target.get());
    if (layout) layout->m_psOwnerId = std::move(id);
}

// --- PPTXSlideLayout -------------------------------------------------------------------------

PPTXSlideLayout::~PPTXSlideLayout() = default;

Ref<PPTXSlideBase> PPTXSlideLayout::GetPPTXSlideParent() { return GetPPTXSlideMaster(); }

// Used when DoGetPath has to resolve the layout's path. A layout reached from a slide normally has
// its path already.
Ref<String> PPTXSlideLayout::GetOwnerLocation() { return String::literal(u"/ppt/slideMasters"); }

// The master is made on first request and then kept, so the layout's placeholder, colour map and
// theme lookups share one object.
Ref<PPTXSlideMaster> PPTXSlideLayout::GetPPTXSlideMaster() {
    if (!m_pPPTXSlideMaster)
        m_pPPTXSlideMaster = makeRelatedSlidePart<PPTXSlideMaster>(this, kSlideMasterRelationshipType);
    return m_pPPTXSlideMaster;
}

// --- PPTXNotesSlide --------------------------------------------------------------------------

PPTXNotesSlide::~PPTXNotesSlide() = default;

Ref<PPTXSlideBase> PPTXNotesSlide::GetPPTXSlideParent() { return GetPPTXNotesMaster(); }

// Without a slide, or with one whose path is unknown, the usual slides folder is the base for the
// target.
Ref<String> PPTXNotesSlide::GetOwnerLocation() {
    Ref<String> location = m_pPPTXSlide_ ? m_pPPTXSlide_->GetLocation() : nullptr;
    return location ? location : String::literal(u"/ppt/slides");
}

Object* PPTXNotesSlide::GetSlideOwner() { return m_pPPTXSlide_; }

// The owner of a notes slide is its slide, so its relationship id is searched there and not in the
// presentation. Without a slide there is no set, and DoGetPath gives null.
Ref<PPTXRelationships> PPTXNotesSlide::GetSlideOwnerRelationships() {
    return m_pPPTXSlide_ ? m_pPPTXSlide_->GetSlideRelationships() : nullptr;
}

Ref<PPTXNotesMaster> PPTXNotesSlide::GetPPTXNotesMaster() {
    if (!m_pPPTXNotesMaster)
        m_pPPTXNotesMaster = makeRelatedSlidePart<PPTXNotesMaster>(this, kNotesMasterRelationshipType);
    return m_pPPTXNotesMaster;
}

// Replaces the cached master. After a null, the next GetPPTXNotesMaster follows the relationship
// again.
void PPTXNotesSlide::SetPPTXNotesMaster(PPTXNotesMaster* master) { m_pPPTXNotesMaster = Ref<PPTXNotesMaster>(master); }

}  // namespace tsr
