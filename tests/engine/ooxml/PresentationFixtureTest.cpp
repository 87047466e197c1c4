/*
 * Turns presentation parts into short text records taken from the typed element objects, and
 * compares those with the records stored in slides.json. The part's name picks the parser; the
 * tree it builds goes through one shared check, and then chosen fields are flattened into strings.
 * That check also appends the items the tree kept unread to a single inventory, which runs through
 * the whole test. The inventory is compared last, against a literal list in a fixed order, so the
 * sequence in which parts are parsed and checked is part of the expected result.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/ooxml/presentation/PML_Presentation.h"
#include "engine/ooxml/presentation/PML_ShapeTree.h"
#include "engine/ooxml/presentation/PML_Slide.h"
#include "tests/engine/ooxml/ElementFixtureParts.h"
#include "tests/support/ElementConservation.h"

namespace tsr {
namespace {

using SlidesInventory = std::vector<std::pair<std::string, std::string>>;

// An absent attribute becomes "-", while one that is present but empty gives an empty string, so
// the two stay distinct in the records.
std::string slidesFixtureText(const String* text) { return text ? text->toUTF8() : "-"; }

// Every object tree the test makes gives back its parts, and adds its kept items to the inventory.
void slidesFixtureCheck(const OpenXMLBase* element, const char* className, SlidesInventory& inventory) {
    const std::vector<std::string> lost = testing::ConservationDifferences(element, className);
    // Only the first difference is printed. EXPECT lets the function go on after a failure, so the
    // inventory is still collected and its later comparison is not upset by this one.
    EXPECT_TRUE(lost.empty()) << className << ": " << (lost.empty() ? std::string() : lost.front());
    testing::CollectUnrecognised(element, className, inventory);
}

// The placeholder of a shape of any kind, through the kind's non-visual properties.
const PML_19_3_1_ph* slidesFixturePlaceholder(const PML_19_3_Base* member) {
    // Each kind keeps its nvPr under a holder with its own name and type, so the path is spelled
    // out per class. This stays null when the holder is absent or the member belongs to none of
    // the five classes, and the function then returns null.
    const PML_19_3_1_nvPr* nvPr = nullptr;
    if (auto* sp = dynamic_cast<const PML_19_3_1_sp*>(member)) {
        nvPr = sp->m_pPML_19_3_1_nvSpPr ? sp->m_pPML_19_3_1_nvSpPr->m_pPML_19_3_1_nvPr.get() : nullptr;
    } else if (auto* pic = dynamic_cast<const PML_19_3_1_pic*>(member)) {
        nvPr = pic->m_pPML_19_3_1_nvPicPr ? pic->m_pPML_19_3_1_nvPicPr->m_pPML_19_3_1_nvPr.get() : nullptr;
    } else if (auto* cxn = dynamic_cast<const PML_19_3_1_cxnSp*>(member)) {
        nvPr = cxn->m_pPML_19_3_1_nvCxnSpPr ? cxn->m_pPML_19_3_1_nvCxnSpPr->m_pPML_19_3_1_nvPr.get() : nullptr;
    } else if (auto* group = dynamic_cast<const PML_19_3_1_grpSp*>(member)) {
        nvPr = group->m_pPML_19_3_1_nvGrpSpPr ? group->m_pPML_19_3_1_nvGrpSpPr->m_pPML_19_3_1_nvPr.get() : nullptr;
    } else if (auto* frame = dynamic_cast<const PML_19_3_1_graphicFrame*>(member)) {
        nvPr = frame->m_pPML_19_3_1_nvGraphicFramePr ? frame->m_pPML_19_3_1_nvGraphicFramePr->m_pPML_19_3_1_nvPr.get()
                                                     : nullptr;
    }
    // The pointer is borrowed from the object tree and is good only while the caller holds that
    // tree.
    return nvPr ? nvPr->m_pPML_19_3_1_ph.get() : nullptr;
}

// The kind as a reader tells it: by the class of the list's item.
const char* slidesFixtureKind(const PML_19_3_Base* member) {
    if (dynamic_cast<const PML_19_3_1_sp*>(member)) return "sp";
    if (dynamic_cast<const PML_19_3_1_grpSp*>(member)) return "grpSp";
    if (dynamic_cast<const PML_19_3_1_pic*>(member)) return "pic";
    if (dynamic_cast<const PML_19_3_1_cxnSp*>(member)) return "cxnSp";
    if (dynamic_cast<const PML_19_3_1_graphicFrame*>(member)) return "graphicFrame";
    // Reached by elimination, not by a test: whatever matches none of the five classes above is
    // reported under this name. A further class in the element lists needs its own line before
    // this one.
    return "contentPart";
}

// Walks the shapes depth first and writes a group before its members. A group at depth 0 that
// holds one picture, neither with a placeholder, gives "grpSp - -" and then "  pic - -".
void slidesFixtureMembers(const std::vector<Ref<PML_19_3_Base>>& members, int depth,
                          std::vector<std::string>& records) {
    for (const Ref<PML_19_3_Base>& member : members) {
        const PML_19_3_1_ph* ph = slidesFixturePlaceholder(member.get());
        // The two spaces per level are the only trace of nesting in the flat list. After them come
        // kind, placeholder type and placeholder index; a shape without a placeholder and one
        // whose placeholder has neither attribute both end in "- -".
        records.push_back(std::string(size_t(depth) * 2, ' ') + slidesFixtureKind(member.get()) + " " +
                          slidesFixtureText(ph ? ph->m_psType.get() : nullptr) + " " +
                          slidesFixtureText(ph ? ph->m_psIdx.get() : nullptr));
        if (auto* group = dynamic_cast<const PML_19_3_1_grpSp*>(member.get()))
            slidesFixtureMembers(group->m_pElements, depth + 1, records);
    }
}

// A part without common slide data or without a shape tree adds no records, which looks the same
// as an empty tree.
void slidesFixtureTree(const PML_19_3_1_cSld* common, std::vector<std::string>& records) {
    if (common && common->m_pPML_19_3_1_spTree)
        slidesFixtureMembers(common->m_pPML_19_3_1_spTree->m_pElements, 0, records);
}

std::vector<std::string> slidesFixturePresentation(XMLDocument* document, SlidesInventory& inventory) {
    // This reference keeps the tree alive for the raw pointers taken from it below; the strings in
    // the records are copies and outlive it.
    Ref<PML_19_2_1_presentation> root = PML_19_2_1_presentation::ParsePresentation(document, nullptr);
    slidesFixtureCheck(root.get(), "PML_19_2_1_presentation", inventory);
    std::vector<std::string> records;
    // An absent list and an empty one both add nothing. The entries keep the order of the list, so
    // a change in slide or master order shows up as a difference.
    if (root->m_sldMasterIdLst) {
        for (const auto& entry : root->m_sldMasterIdLst->m_lst)
            records.push_back("sldMasterId " + slidesFixtureText(entry->m_psId.get()) + " " +
                              slidesFixtureText(entry->m_psRId.get()));
    }
    if (root->m_notesMasterIdLst) {
        for (const auto& entry : root->m_notesMasterIdLst->m_lst)
            records.push_back("notesMasterId " + slidesFixtureText(entry->m_psId.get()));
    }
    if (root->m_sldIdLst) {
        for (const auto& entry : root->m_sldIdLst->m_lst)
            records.push_back("sldId " + slidesFixtureText(entry->m_psId.get()) + " " +
                              slidesFixtureText(entry->m_psRId.get()));
    }
    // Unlike the lists, the size always gives a record. A size of 10 by 20 without a type becomes
    // "sldSz 10 20 -", and an absent element becomes "sldSz 0 0 -".
    const PML_19_2_1_sldSz* size = root->m_sldSz.get();
    records.push_back("sldSz " + std::to_string(size ? size->m_cx : 0) + " " + std::to_string(size ? size->m_cy : 0) +
                      " " + slidesFixtureText(size ? size->m_psType.get() : nullptr));
    const PML_19_2_1_notesSz* notes = root->m_notesSz.get();
    records.push_back("notesSz " + std::to_string(notes ? notes->m_cx : 0) + " " +
                      std::to_string(notes ? notes->m_cy : 0));
    return records;
}

std::vector<std::string> slidesFixtureSlide(XMLDocument* document, SlidesInventory& inventory) {
    Ref<PML_19_3_1_sld> slide = PML_19_3_1_sld::ParseSld(document, nullptr);
    slidesFixtureCheck(slide.get(), "PML_19_3_1_sld", inventory);
    // The first record carries the parsed show flag, so a slide gives at least "sld 1" or "sld 0"
    // even when it has no shapes.
    std::vector<std::string> records = {std::string("sld ") + (slide->m_bShow ? "1" : "0")};
    // Only a transition that the slide object holds itself is recorded. One inside a wrapper
    // leaves no record here and appears in the inventory as the wrapper's tag.
    if (const PML_19_3_1_transition* transition = slide->m_pPML_19_3_1_transition.get())
        records.push_back("transition " + slidesFixtureText(transition->m_psSpd.get()) + " " +
                          std::to_string(transition->m_uiAdvTm));
    slidesFixtureTree(slide->m_pPML_19_3_1_cSld.get(), records);
    return records;
}

// A layout, master or notes part, made over its root tag by its class's factory.
template <class Root>
std::vector<std::string> slidesFixtureOtherPart(Ref<Root> root, const char* className, SlidesInventory& inventory) {
    // The template needs just two members of Root, its tag and its common slide data, and finds
    // them by name, so four part classes can share it. The class name is passed as text and has to
    // agree with Root.
    slidesFixtureCheck(root.get(), className, inventory);
    std::vector<std::string> records = {root->m_pXMLTag->GetName_()->toUTF8()};
    slidesFixtureTree(root->m_pPML_19_3_1_cSld.get(), records);
    return records;
}

std::vector<std::string> slidesFixtureViewProperties(XMLTag* tag, SlidesInventory& inventory) {
    Ref<PML_19_2_2_viewPr> view = PML_19_2_2_viewPr::ParseViewPr(tag, nullptr);
    slidesFixtureCheck(view.get(), "PML_19_2_2_viewPr", inventory);
    // The table's order fixes the order of the records. Absent children are written too, as in
    // "extLst 0", so both a child that is lost and one that appears unexpectedly change the
    // output.
    const std::pair<const char*, bool> views[] = {
        {"normalViewPr", bool(view->m_normalViewPr)},   {"slideViewPr", bool(view->m_slideViewPr)},
        {"outlineViewPr", bool(view->m_outlineViewPr)}, {"notesTextViewPr", bool(view->m_notesTextViewPr)},
        {"notesViewPr", bool(view->m_notesViewPr)},     {"sorterViewPr", bool(view->m_sorterViewPr)},
        {"gridSpacing", bool(view->m_gridSpacing)},     {"extLst", bool(view->m_extLst)},
    };
    std::vector<std::string> records;
    for (const auto& [name, present] : views) records.push_back(std::string(name) + (present ? " 1" : " 0"));
    // Guides sit three levels down, and a gap at any level leaves the pointer null. The count is
    // then 0, the same as for an empty list.
    const PML_19_2_2_cSldViewPr* slideView = view->m_slideViewPr ? view->m_slideViewPr->m_cSldViewPr.get() : nullptr;
    const PML_19_2_2_guideLst* guides = slideView ? slideView->m_guideLst.get() : nullptr;
    records.push_back("guides " + std::to_string(guides ? guides->m_lst.size() : 0));
    const PML_19_2_2_sldLst* outline = view->m_outlineViewPr ? view->m_outlineViewPr->m_sldLst.get() : nullptr;
    records.push_back("outline slides " + std::to_string(outline ? outline->m_lst.size() : 0));
    return records;
}

std::vector<std::string> slidesFixtureRecords(const testing::ElementFixturePart& part, SlidesInventory& inventory) {
    XMLTag* root = part.document->GetRootTag();
    const std::string& name = part.name;
    // The presentation and slide parsers take the whole document, while the others take its root
    // tag. The document belongs to the part, so the part must stay alive throughout.
    if (name == "ppt/presentation.xml") return slidesFixturePresentation(part.document.get(), inventory);
    if (name == "ppt/presProps.xml") {
        Ref<PML_19_2_1_presentationPr> properties = PML_19_2_1_presentationPr::ParsePresentationPr(root, nullptr);
        slidesFixtureCheck(properties.get(), "PML_19_2_1_presentationPr", inventory);
        std::string record = "presentationPr";
        // The casts give the four differently typed children one element type, which the braced
        // list needs. Names follow this fixed order and not the document's: with only showPr and
        // extLst present, extLst is written first.
        for (const OpenXMLBase* child : {static_cast<const OpenXMLBase*>(properties->m_clrMru.get()),
                                         static_cast<const OpenXMLBase*>(properties->m_extLst.get()),
                                         static_cast<const OpenXMLBase*>(properties->m_prnPr.get()),
                                         static_cast<const OpenXMLBase*>(properties->m_showPr.get())}) {
            if (child) record += " " + child->m_pXMLTag->GetName_()->toUTF8();
        }
        // The whole part gives one record, with the names of the children found joined by spaces.
        return {record};
    }
    if (name.starts_with("ppt/slides/")) return slidesFixtureSlide(part.document.get(), inventory);
    if (name.starts_with("ppt/slideLayouts/"))
        return slidesFixtureOtherPart(PML_19_3_1_sldLayout::ParseSldLayout(root, nullptr), "PML_19_3_1_sldLayout",
                                      inventory);
    if (name.starts_with("ppt/slideMasters/"))
        return slidesFixtureOtherPart(PML_19_3_1_sldMaster::ParseSldMaster(root, nullptr), "PML_19_3_1_sldMaster",
                                      inventory);
    if (name.starts_with("ppt/notesMasters/"))
        return slidesFixtureOtherPart(PML_19_3_1_notesMaster::ParseNotesMaster(root, nullptr), "PML_19_3_1_notesMaster",
                                      inventory);
    // Notes slides are what remains once the branches above have taken the other names that the
    // test's pattern admits. A folder added to that pattern without a branch here would be parsed
    // as notes.
    return slidesFixtureOtherPart(PML_19_3_1_notes::ParseNotes(root, nullptr), "PML_19_3_1_notes", inventory);
}

// LibreOffice Impress's package of a hand-written presentation, and a hand-written view properties
// part: what the element classes read equals what lxml reads (slides.py), every part's object tree
// gives back its tag, and what the trees keep unread is the reviewed inventory below.
TEST(PresentationFixture, PartsEqualWhatLxmlReads) {
    // The part after the folder may not contain a slash, which keeps out nested paths such as the
    // _rels folders.
    const std::regex parts(
        "^ppt/(presentation\\.xml|presProps\\.xml|(slides|slideLayouts|slideMasters|notesSlides|notesMasters)/[^/"
        "]*\\.xml)$");
    std::vector<std::pair<std::string, std::vector<std::string>>> records;
    SlidesInventory inventory;
    for (const testing::ElementFixturePart& part : testing::ReadElementFixtureParts("slides.pptx", parts))
        records.emplace_back(part.name, slidesFixtureRecords(part, inventory));
    Ref<XMLDocument> view = XMLHelper::ParseXML(
        String::fromUTF8(testing::ReadFileText(testing::FixturePath("ooxml/elements/") + "viewProps.xml")), false,
        false);
    // The next statement uses the root tag, so a failed parse has to end the test here; the
    // comparisons below are then not reached.
    ASSERT_TRUE(view && view->GetRootTag());
    // Added after the loop, so its record comes last and its unread items close the inventory.
    records.emplace_back("viewProps.xml", slidesFixtureViewProperties(view->GetRootTag(), inventory));
    testing::ExpectFixtureJsonLines(testing::PackageLinesJson(records), "slides.json");

    // Reviewed: namespace declarations, the colour map's slots, the layout's type, identifiers and
    // view settings stay unread as the classes say; the DrawingML bases keep what they do not read;
    // the first slide's transition is inside a compatibility wrapper, which no class reads.
    const std::vector<std::string> expectedKept = {
        "PML_19_3_1_notesMaster @xmlns:a",
        "PML_19_3_1_notesMaster @xmlns:p",
        "PML_19_3_1_notesMaster @xmlns:r",
        "PML_19_3_1_notesMaster @xmlns:p14",
        "PML_19_3_1_notesMaster @xmlns:p15",
        "PML_19_3_1_notesMaster @xmlns:mc",
        "PML_19_3_1_clrMap @bg1",
        "PML_19_3_1_clrMap @bg2",
        "PML_19_3_1_clrMap @tx1",
        "PML_19_3_1_clrMap @tx2",
        "PML_19_3_1_clrMap @accent1",
        "PML_19_3_1_clrMap @accent2",
        "PML_19_3_1_clrMap @accent3",
        "PML_19_3_1_clrMap @accent4",
        "PML_19_3_1_clrMap @accent5",
        "PML_19_3_1_clrMap @accent6",
        "PML_19_3_1_clrMap @hlink",
        "PML_19_3_1_clrMap @folHlink",
        "PML_19_3_1_cNvPr @id",
        "PML_19_3_1_cNvPr @name",
        "PML_19_3_1_cNvSpPr a:spLocks",
        "DML_20_1_9_prstGeom @prst",
        "DML_20_1_9_prstGeom a:avLst",
        "PML_19_3_1_txBody a:bodyPr",
        "PML_19_3_1_txBody a:p",
        "PML_19_3_1_txBody a:lstStyle",
        "PML_19_3_1_notes @xmlns:a",
        "PML_19_3_1_notes @xmlns:p",
        "PML_19_3_1_notes @xmlns:r",
        "PML_19_3_1_notes @xmlns:p14",
        "PML_19_3_1_notes @xmlns:p15",
        "PML_19_3_1_notes @xmlns:mc",
        "PML_19_3_1_cNvSpPr @txBox",
        "PML_19_2_1_presentationPr @xmlns:a",
        "PML_19_2_1_presentationPr @xmlns:r",
        "PML_19_2_1_presentationPr @xmlns:p",
        "PML_19_2_1_showPr @showNarration",
        "PML_19_2_1_presentation @xmlns:a",
        "PML_19_2_1_presentation @xmlns:p",
        "PML_19_2_1_presentation @xmlns:r",
        "PML_19_2_1_presentation @xmlns:p14",
        "PML_19_2_1_presentation @xmlns:p15",
        "PML_19_2_1_presentation @xmlns:mc",
        "PML_19_3_1_sldLayout @xmlns:a",
        "PML_19_3_1_sldLayout @xmlns:p",
        "PML_19_3_1_sldLayout @xmlns:r",
        "PML_19_3_1_sldLayout @xmlns:p14",
        "PML_19_3_1_sldLayout @xmlns:p15",
        "PML_19_3_1_sldLayout @xmlns:mc",
        "PML_19_3_1_sldLayout @type",
        "PML_19_3_1_sldLayout @preserve",
        "PML_19_3_1_cSld @name",
        "PML_19_3_1_sldMaster @xmlns:a",
        "PML_19_3_1_sldMaster @xmlns:p",
        "PML_19_3_1_sldMaster @xmlns:r",
        "PML_19_3_1_sldMaster @xmlns:p14",
        "PML_19_3_1_sldMaster @xmlns:p15",
        "PML_19_3_1_sldMaster @xmlns:mc",
        "PML_19_3_1_sldLayoutId @id",
        "PML_19_3_1_sldLayoutId @r:id",
        "PML_19_3_1_sld @xmlns:a",
        "PML_19_3_1_sld @xmlns:p",
        "PML_19_3_1_sld @xmlns:r",
        "PML_19_3_1_sld @xmlns:p14",
        "PML_19_3_1_sld @xmlns:p15",
        "PML_19_3_1_sld @xmlns:mc",
        "PML_19_3_1_sld mc:AlternateContent",
        "PML_19_3_1_cNvPr @descr",
        "PML_19_3_1_style a:lnRef",
        "PML_19_3_1_style a:fillRef",
        "PML_19_3_1_style a:effectRef",
        "PML_19_3_1_style a:fontRef",
        "PML_19_2_2_viewPr @xmlns:a",
        "PML_19_2_2_viewPr @xmlns:r",
        "PML_19_2_2_viewPr @xmlns:p",
        "PML_19_2_2_viewPr @lastView",
        "PML_19_2_2_gridSpacing @cx",
        "PML_19_2_2_gridSpacing @cy",
        "PML_19_2_2_normalViewPr @horzBarState",
        "PML_19_2_2_restoredLeft @sz",
        "PML_19_2_2_restoredTop @sz",
        "PML_19_2_2_origin @x",
        "PML_19_2_2_origin @y",
        "DML_20_1_2_2_sx @n",
        "DML_20_1_2_2_sx @d",
        "DML_20_1_2_2_sy @n",
        "DML_20_1_2_2_sy @d",
        "PML_19_2_2_sld @r:id",
        "PML_19_2_2_sld @collapse",
        "PML_19_2_2_cSldViewPr @snapToGrid",
        "PML_19_2_2_cViewPr @varScale",
        "PML_19_2_2_guide @orient",
        "PML_19_2_2_guide @pos",
    };
    // Each pair becomes one string, "@" marking an attribute and a bare name a child tag:
    // PML_19_3_1_cNvPr with "@id" gives "PML_19_3_1_cNvPr @id". That item is listed once, among
    // the notes master's, and not again under the slides.
    std::vector<std::string> kept;
    for (const auto& [className, item] : inventory) kept.push_back(className + " " + item);
    // Compares order as well as content, so parsing parts in another sequence fails even if the
    // same items are kept. When a class starts to read an attribute or child listed above, its
    // entry has to go.
    EXPECT_EQ(kept, expectedKept);
}

}  // namespace
}  // namespace tsr
