/*
 * Builds the first slide master and a title layout for it as parts of a package, both as in-memory
 * XML trees and as entries in the lists that name them. AddSlideMaster has to run first, because
 * AddSlideLayout hangs its layout on the empty "p:sldLayoutIdLst" that DoSetupSlideMasterXML
 * leaves in the master's tree. Both parts take their placeholders from the same shape functions,
 * whose master flag chooses between a fully stated shape and one that leaves most to inheritance.
 * Elements are appended in call order and the schema fixes the order of children, so these calls
 * cannot be rearranged freely.
 */
#include <iterator>
#include <utility>

#include "engine/containers/XMLDocument.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXEmptyPackageTags.h"
#include "engine/formats/pptx/PPTXHelper_EmptyPackage.h"
#include "engine/formats/pptx/PPTXPackageNames.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXSlideBase.h"

namespace tsr::PPTXHelper {

namespace {

using namespace PPTXPackageNames;

// The same record serves for the override element and for the caller's list of parts. Without
// content types neither is touched, though the record is still returned.
Ref<ContentTypePart> addMasterOrLayoutOverride(PPTXDocument* document, MutableArray* records, const char16_t* path,
                                               const char16_t* contentType) {
    // Content type overrides name a part by its absolute path, with the leading slash, unlike the
    // relative targets of relationships.
    auto record = make<ContentTypePart>(String::literal(path), String::literal(contentType));
    if (PPTXContentTypes* contentTypes = document->GetPPTXContentTypes()) {
        contentTypes->CreateOverrideTag(record.get());
        records->addObject(record);
    }
    return record;
}

// The first relationships of a new part. The XML document must exist before a relationship is
// added to it. The id that comes back is dropped, as a master finds its theme and a layout its
// master by the relationship's type, not by an "r:id" in the tree.
Ref<PPTXRelationships> newPartRelationships(const char16_t* type, const char16_t* target) {
    auto relationships = make<PPTXRelationships>();
    relationships->GetOrCreateXMLDocument();
    // The target is relative to the folder of the part: "../theme/theme1.xml" seen from
    // "ppt/slideMasters" is "ppt/theme/theme1.xml".
    relationships->AddRelationshipEx(String::literal(type).get(), String::literal(target).get(), 1);
    return relationships;
}

// The text every "a:t" of a new part holds, written as a child of the run or field.
void appendRunText(XMLTag* run, const char16_t* text) {
    AppendTemplateTag(run, u"a:t")->SetCText(String::literal(text));
}

// "a:endParaRPr" must be the last child of its paragraph, so this is called after the runs and
// fields are in. In a paragraph with nothing else it gives the properties of the empty line.
void appendEndParagraphMark(XMLTag* paragraph) { AppendTemplateTag(paragraph, u"a:endParaRPr", {{u"lang", u"en-GB"}}); }

// The date and slide-number placeholders' one field, with its text, then the end mark.
void appendFieldParagraph(XMLTag* txBody, const char16_t* id, const char16_t* type, const char16_t* text) {
    // Inside "a:fld" the schema wants "a:rPr", "a:pPr" and "a:t" in that order. The text is the
    // stored result of the field, shown until a reader works out the current date or number.
    XMLTag* paragraph = AppendTemplateTag(txBody, u"a:p");
    XMLTag* field = AppendTemplateTag(paragraph, u"a:fld", {{u"id", id}, {u"type", type}});
    AppendTemplateTag(field, u"a:rPr", {{u"lang", u"en-GB"}, {u"smtClean", u"0"}});
    AppendTemplateTag(field, u"a:pPr");
    appendRunText(field, text);
    appendEndParagraphMark(paragraph);
}

// "a:defRPr" with the scheme text colour, lightened for the footer-like placeholders and the
// layout subtitle.
XMLTag* appendTintedTextColor(XMLTag* parent) {
    // Values are in thousandths of a percent, so 75000 is a tint of 75%. The tint is a child of
    // the colour it changes, not of the fill.
    XMLTag* color = AppendTemplateTag(AppendTemplateTag(parent, u"a:solidFill"), u"a:schemeClr", {{u"val", u"tx1"}});
    AppendTemplateTag(color, u"a:tint", {{u"val", u"75000"}});
    return color;
}

// The date, footer and slide-number placeholders: the master places, anchors and aligns them;
// the layout's have an index of their own and nothing else.
XMLTag* addFooterKindPlaceholder(XMLTag* shapeTree, bool master, const char16_t* id, const char16_t* name,
                                 const char16_t* type, const char16_t* size, const char16_t* masterIndex,
                                 const char16_t* layoutIndex, PlaceholderPosition position, const char16_t* alignment) {
    // One call site for each kind keeps the two sets of values side by side. For the layout the
    // position, the anchoring and the alignment are all withheld, so its shape has no "a:xfrm" and
    // an empty "a:bodyPr". The date placeholder, for instance, has index 2 on the master and 10 on
    // the layout.
    if (master)
        return AddMasterTitleShapeXMLTags(shapeTree, true, id, name, type, size, masterIndex, position, true, false,
                                          alignment);
    return AddMasterTitleShapeXMLTags(shapeTree, false, id, name, type, size, layoutIndex, std::nullopt, false, false,
                                      nullptr);
}

}  // namespace

// --- the parts -----------------------------------------------------------------------------------

PPTXSlideMaster* AddSlideMaster(PPTXDocument* document) {
    // Needs content types and a presentation tree that already holds "p:sldMasterIdLst". All of it
    // is looked up before anything is changed, so a null answer leaves the document as it was. The
    // part path and the id are fixed, so the call is meant for a presentation that has no master
    // yet.
    PPTXPresentation* presentation = document ? document->GetPPTXPresentation() : nullptr;
    PPTXContentTypes* contentTypes = document ? document->GetPPTXContentTypes() : nullptr;
    XMLTag* root =
        presentation && presentation->m_pPresentationXML_ ? presentation->m_pPresentationXML_->GetRootTag() : nullptr;
    XMLTag* masterList = root ? OpenXMLHelper::findDrawingChildNamed(root, u"p:sldMasterIdLst") : nullptr;
    if (!contentTypes || !masterList) return nullptr;
    addMasterOrLayoutOverride(document, contentTypes->m_pSlideMasters.get(), u"/ppt/slideMasters/slideMaster1.xml",
                              kSlideMasterContentType);
    // The list entry below needs the id of this relationship, so the presentation's relationships
    // are set up here when there are none. The target is relative to "ppt", where the presentation
    // part lies.
    if (!document->m_pPresentationRelationships) SetupPresentationRelationships(document);
    Ref<String> id = document->m_pPresentationRelationships->AddRelationshipEx(
        String::literal(kSlideMasterRelationshipType).get(), String::literal(u"slideMasters/slideMaster1.xml").get(),
        1);
    // Master and layout ids share one range, which starts at 2147483648, or 2 to the 31st. The
    // master takes that first value and AddSlideLayout the next, 2147483649.
    XMLTag* entry = AppendTemplateTag(masterList, u"p:sldMasterId", {{u"id", u"2147483648"}});
    entry->AddAttribute(String::literal(u"r:id").get(), id.get());

    auto master = make<PPTXSlideMaster>(presentation);
    // The entry is handed over once both its id and its "r:id" are on it.
    master->SetupFromIdTag(entry);
    master->m_psPath = String::literal(u"/ppt/slideMasters/slideMaster1.xml");
    presentation->m_pSlideMasters->addObject(master);
    master->m_pSlideRelationships = newPartRelationships(kThemeRelationshipType, u"../theme/theme1.xml");
    // The root element has to exist first: DoSetupSlideMasterXML returns without doing anything
    // when the document has none.
    master->m_pXMLSlideDocument = newPresentationMLTree(u"p:sldMaster");
    DoSetupSlideMasterXML(master->m_pXMLSlideDocument.get());
    // The presentation's list holds the reference that keeps the master alive after the local one
    // ends; the caller gets a borrowed pointer.
    return master.get();
}

// Fills a bare "p:sldMaster" root. Everything is appended without looking for existing children,
// so the root must be empty; a second run would double the content. The schema order is slide
// data, colour map, layout list, text styles.
void DoSetupSlideMasterXML(XMLDocument* document) {
    XMLTag* root = document ? document->GetRootTag() : nullptr;
    if (!root) return;
    XMLTag* commonSlide = AppendTemplateTag(root, u"p:cSld");
    XMLTag* background = AppendTemplateTag(commonSlide, u"p:bg");
    // Background references from 1001 on count through the theme's background fills, so this is
    // the first of them, painted with the colour that the master's colour map gives for "bg1".
    AppendTemplateTag(AppendTemplateTag(background, u"p:bgRef", {{u"idx", u"1001"}}), u"a:schemeClr",
                      {{u"val", u"bg1"}});
    XMLTag* tree = AppendTemplateTag(commonSlide, u"p:spTree");
    // The tree's own group properties must come before its shapes. The tree takes shape id 1, and
    // the five placeholders below use ids 2 to 6.
    AddNvGrpSpPrXMLTags(tree);
    AddGrpPsPrXMLTags(tree);
    AddTitlePlaceholderShape(tree, true);
    AddBodyPlaceholderShape(tree, true);
    AddDatePlaceholderShape(tree, true);
    AddFooterPlaceholderShape(tree, true);
    AddSlideNumberPlaceholderShape(tree, true);
    appendMasterColorMap(root);
    // Left empty on purpose: AddSlideLayout looks for this element and gives up when it is
    // missing.
    AppendTemplateTag(root, u"p:sldLayoutIdLst");
    XMLTag* textStyles = AppendTemplateTag(root, u"p:txStyles");

    XMLTag* titleStyle = AppendTemplateTag(textStyles, u"p:titleStyle");
    // Titles have one level: centred, no space before, and "a:buNone" because no bullet character
    // is passed. Sizes are in hundredths of a point, so 4400 is 44 points.
    AddLevelProps(titleStyle, 1, nullptr, nullptr, u"ctr", true, u"0", nullptr, u"4400");

    // Margins are in EMU, 914400 to the inch, and the negative indent hangs the bullet to the left
    // of the text. Level 2 has its text at 742950 and its bullet at 742950 - 285750 = 457200, half
    // an inch; level 3 has its bullet at 1143000 - 228600 = 914400. Each further level moves the
    // bullet another half inch.
    XMLTag* bodyStyle = AppendTemplateTag(textStyles, u"p:bodyStyle");
    // clang-format off
    static constexpr const char16_t* kBodyLevels[9][4] = {
        // marL        indent       bullet     sz
        {u"342900",  u"-342900", u"\u2022", u"3200"},
        {u"742950",  u"-285750", u"-",      u"2800"},
        {u"1143000", u"-228600", u"\u2022", u"2400"},
        {u"1600200", u"-228600", u"-",      u"2000"},
        {u"2057400", u"-228600", u"\u00BB", u"2000"},
        {u"2514600", u"-228600", u"\u2022", u"2000"},
        {u"2971800", u"-228600", u"\u2022", u"2000"},
        {u"3429000", u"-228600", u"\u2022", u"2000"},
        {u"3886200", u"-228600", u"\u2022", u"2000"},
    };
    // clang-format on
    for (int32_t level = 1; level <= 9; ++level) {
        // Levels count from 1 and the table rows from 0. The spacing of 20000 passed below is 20%
        // of the text size before each paragraph.
        const auto& [margin, indent, bullet, size] = kBodyLevels[level - 1];
        AddLevelProps(bodyStyle, level, margin, indent, u"l", true, u"20000", bullet, size);
    }

    // The default paragraph properties must precede the levels. With the spacing and bullet flag
    // false the levels state neither, which is not the same as "a:buNone": the matter is left
    // open.
    XMLTag* otherStyle = AppendTemplateTag(textStyles, u"p:otherStyle");
    AppendTemplateTag(AppendTemplateTag(otherStyle, u"a:defPPr"), u"a:defRPr", {{u"lang", u"en-US"}});
    for (int32_t level = 1; level <= 9; ++level)
        AddLevelProps(otherStyle, level, levelLeftMargin(level), nullptr, u"l", false, nullptr, nullptr, u"1800");
}

void AddSlideLayout(PPTXDocument* document, PPTXSlideMaster* master) {
    // The master must already have its tree with "p:sldLayoutIdLst", as AddSlideMaster leaves it.
    // As there, the look-ups come before the first change, so a missing piece leaves the document
    // untouched. The path and id are fixed, for the master's first layout.
    PPTXPresentation* presentation = document ? document->GetPPTXPresentation() : nullptr;
    PPTXContentTypes* contentTypes = document ? document->GetPPTXContentTypes() : nullptr;
    XMLTag* masterRoot = master ? master->GetRootTag() : nullptr;
    XMLTag* layoutList = masterRoot ? OpenXMLHelper::findDrawingChildNamed(masterRoot, u"p:sldLayoutIdLst") : nullptr;
    if (!presentation || !contentTypes || !layoutList) return;
    addMasterOrLayoutOverride(document, contentTypes->m_pSlideLayouts.get(), u"/ppt/slideLayouts/slideLayout1.xml",
                              kSlideLayoutContentType);
    // The layout list stands in the master's tree, so its "r:id" is resolved in the master's
    // relationships and the new one has to be added there, not to the presentation's.
    Ref<PPTXRelationships> masterRelationships = master->GetSlideRelationships();
    masterRelationships->GetOrCreateXMLDocument();
    Ref<String> id =
        masterRelationships->AddRelationshipEx(String::literal(kSlideLayoutRelationshipType).get(),
                                               String::literal(u"../slideLayouts/slideLayout1.xml").get(), 1);
    XMLTag* entry = AppendTemplateTag(layoutList, u"p:sldLayoutId", {{u"id", u"2147483649"}});
    entry->AddAttribute(String::literal(u"r:id").get(), id.get());

    auto layout = make<PPTXSlideLayout>(presentation);
    layout->SetupFromIdTag(entry);
    layout->m_psPath = String::literal(u"/ppt/slideLayouts/slideLayout1.xml");
    // The link runs both ways: the master lists the layout by id, while the layout names its
    // master through this pointer in memory and through the relationship below in the package.
    layout->m_pPPTXSlideMaster = Ref<PPTXSlideMaster>(master);
    presentation->m_pSlideLayouts->addObject(layout);
    layout->m_pSlideRelationships =
        newPartRelationships(kSlideMasterRelationshipType, u"../slideMasters/slideMaster1.xml");
    layout->m_pXMLSlideDocument = newPresentationMLTree(u"p:sldLayout");
    DoSetupSlideLayoutXML(layout->m_pXMLSlideDocument.get());
}

void DoSetupSlideLayoutXML(XMLDocument* document) {
    XMLTag* root = document ? document->GetRootTag() : nullptr;
    if (!root) return;
    // The type marks this as the title slide layout, and "preserve" asks for it to be kept even
    // when no slide uses it.
    root->AddAttribute(String::literal(u"type").get(), String::literal(u"title").get());
    root->AddAttribute(String::literal(u"preserve").get(), String::literal(u"1").get());
    XMLTag* tree = AppendTemplateTag(AppendTemplateTag(root, u"p:cSld", {{u"name", u"Title Slide"}}), u"p:spTree");
    AddNvGrpSpPrXMLTags(tree);
    AddGrpPsPrXMLTags(tree);
    AddTitlePlaceholderShape(tree, false);
    AddBodyPlaceholderShape(tree, false);
    AddDatePlaceholderShape(tree, false);
    AddFooterPlaceholderShape(tree, false);
    AddSlideNumberPlaceholderShape(tree, false);
    // The override element with "a:masterClrMapping" inside says that the layout takes the
    // master's colour map unchanged.
    AppendTemplateTag(AppendTemplateTag(root, u"p:clrMapOvr"), u"a:masterClrMapping");
}

// --- shapes ------------------------------------------------------------------------------------

void AddNvGrpSpPrXMLTags(XMLTag* shapeTree) {
    if (!shapeTree) return;
    XMLTag* properties = AppendTemplateTag(shapeTree, u"p:nvGrpSpPr");
    AppendTemplateTag(properties, u"p:cNvPr", {{u"id", u"1"}, {u"name", u""}});
    AppendTemplateTag(properties, u"p:cNvGrpSpPr");
    AppendTemplateTag(properties, u"p:nvPr");
}

void AddGrpPsPrXMLTags(XMLTag* shapeTree) {
    if (!shapeTree) return;
    // The outer frame and the child frame are alike, which states no shift between the tree's
    // coordinates and those of its shapes.
    XMLTag* transform = AppendTemplateTag(AppendTemplateTag(shapeTree, u"p:grpSpPr"), u"a:xfrm");
    AppendTemplateTag(transform, u"a:off", {{u"x", u"0"}, {u"y", u"0"}});
    AppendTemplateTag(transform, u"a:ext", {{u"cx", u"0"}, {u"cy", u"0"}});
    AppendTemplateTag(transform, u"a:chOff", {{u"x", u"0"}, {u"y", u"0"}});
    AppendTemplateTag(transform, u"a:chExt", {{u"cx", u"0"}, {u"cy", u"0"}});
}

void AddTitlePlaceholderShape(XMLTag* shapeTree, bool master) {
    // Both versions take shape id 2 and no index, as a title is matched by its type;
    // PlaceholdersMatch lets a parent's "title" stand for a "ctrTitle". The layout states its own
    // place. Its margins still add up to the same slide width: 2 x 685800 + 7772400 and 2 x 457200
    // + 8229600 are both 9144000.
    XMLTag* body =
        master ? AddMasterTitleShapeXMLTags(shapeTree, true, u"2", u"Title Placeholder 1", u"title", nullptr, nullptr,
                                            PlaceholderPosition{u"457200", u"274638", u"8229600", u"1143000"}, true,
                                            true, nullptr)
               : AddMasterTitleShapeXMLTags(shapeTree, false, u"2", u"Title 1", u"ctrTitle", nullptr, nullptr,
                                            PlaceholderPosition{u"685800", u"2130425", u"7772400", u"1470025"}, false,
                                            false, nullptr);
    if (!body) return;
    XMLTag* paragraph = AppendTemplateTag(body, u"a:p");
    XMLTag* run = AppendTemplateTag(paragraph, u"a:r");
    AppendTemplateTag(run, u"a:rPr", {{u"lang", u"en-US"}, {u"smtClean", u"0"}});
    appendRunText(run, u"Click to edit Master title style");
    appendEndParagraphMark(paragraph);
}

void AddBodyPlaceholderShape(XMLTag* shapeTree, bool master) {
    // The master gets a "body" with five sample levels, the layout a "subTitle" with one prompt.
    // Both have index 1 and shape id 3.
    if (master) {
        XMLTag* body = AddMasterTitleShapeXMLTags(shapeTree, true, u"3", u"Text Placeholder 2", u"body", nullptr, u"1",
                                                  PlaceholderPosition{u"457200", u"1600200", u"8229600", u"4525963"},
                                                  false, true, nullptr);
        if (!body) return;
        static constexpr const char16_t* kLevelTexts[][2] = {{u"0", u"Click to edit Master text styles"},
                                                             {u"1", u"Second level"},
                                                             {u"2", u"Third level"},
                                                             {u"3", u"Fourth level"},
                                                             {u"4", u"Fifth level"}};
        // The last row is recognised by its address: the loop binds by reference, so "level" is
        // the table element itself. Binding a copy would make the comparison false for every row
        // and lose the end mark. The level numbers count from 0, so "0" is styled by "a:lvl1pPr".
        for (const auto& [level, text] : kLevelTexts)
            AddLevelXMLPTags(body, level, text, &level == &kLevelTexts[std::size(kLevelTexts) - 1][0]);
        return;
    }
    XMLTag* body = AddMasterTitleShapeXMLTags(shapeTree, false, u"3", u"Subtitle 1", u"subTitle", nullptr, u"1",
                                              PlaceholderPosition{u"1371600", u"3886200", u"6400800", u"1752600"},
                                              false, false, nullptr);
    if (!body) return;
    // The list style was made empty by the call above and stands before the paragraphs, so its
    // levels can be filled in now without upsetting the order.
    XMLTag* listStyle = OpenXMLHelper::findDrawingChildNamed(body, u"a:lstStyle");
    for (int32_t level = 1; level <= 9; ++level)
        AddLayoutSubTitleListLevelStyle(listStyle, level, levelLeftMargin(level));
    AddLevelXMLPTags(body, nullptr, u"Click to edit Master subtitle style", true);
}

void AddDatePlaceholderShape(XMLTag* shapeTree, bool master) {
    XMLTag* body = addFooterKindPlaceholder(shapeTree, master, u"4", u"Date Placeholder 3", u"dt", u"half", u"2", u"10",
                                            {u"457200", u"6356350", u"2133600", u"365125"}, u"l");
    if (body) appendFieldParagraph(body, u"{05AFC4E2-1404-4724-9F2D-AFC210598E09}", u"datetimeFigureOut", u"01/01/12");
}

void AddFooterPlaceholderShape(XMLTag* shapeTree, bool master) {
    // The three footer-like shapes share one row. The date ends at 457200 + 2133600 = 2590800, the
    // footer runs from 3124200 to 6019800 with its middle at 4572000, and the number runs from
    // 6553200 to 8686800.
    XMLTag* body = addFooterKindPlaceholder(shapeTree, master, u"5", u"Footer Placeholder 4", u"ftr", u"quarter", u"3",
                                            u"11", {u"3124200", u"6356350", u"2895600", u"365125"}, u"ctr");
    // A text body needs at least one paragraph, so the footer gets one that holds just the end
    // mark.
    if (body) appendEndParagraphMark(AppendTemplateTag(body, u"a:p"));
}

void AddSlideNumberPlaceholderShape(XMLTag* shapeTree, bool master) {
    XMLTag* body =
        addFooterKindPlaceholder(shapeTree, master, u"6", u"Slide Number Placeholder 5", u"sldNum", u"quarter", u"4",
                                 u"12", {u"6553200", u"6356350", u"2133600", u"365125"}, u"r");
    if (body) appendFieldParagraph(body, u"{2EEF4014-8FCD-43CF-B90E-F962D7342557}", u"slidenum", u"<#>");
}

XMLTag* AddMasterTitleShapeXMLTags(XMLTag* shapeTree, bool master, const char16_t* id, const char16_t* name,
                                   const char16_t* type, const char16_t* size, const char16_t* index,
                                   std::optional<PlaceholderPosition> position, bool anchorCentre, bool autofit,
                                   const char16_t* firstLevelAlignment) {
    // The common builder of the placeholders. It returns the text body rather than the shape,
    // since callers go on to add paragraphs, and null without a tree, which they check. The
    // children follow the schema: non-visual properties, shape properties, text body.
    if (!shapeTree) return nullptr;
    XMLTag* shape = AppendTemplateTag(shapeTree, u"p:sp");
    XMLTag* nonVisual = AppendTemplateTag(shape, u"p:nvSpPr");
    AppendTemplateTag(nonVisual, u"p:cNvPr", {{u"id", id}, {u"name", name}});
    AppendTemplateTag(AppendTemplateTag(nonVisual, u"p:cNvSpPr"), u"a:spLocks", {{u"noGrp", u"1"}});
    XMLTag* placeholder = AppendTemplateTag(AppendTemplateTag(nonVisual, u"p:nvPr"), u"p:ph", {{u"type", type}});
    // Size and index are left out when null; the title placeholders have neither.
    if (size) placeholder->AddAttribute(String::literal(u"sz").get(), String::literal(size).get());
    if (index) placeholder->AddAttribute(String::literal(u"idx").get(), String::literal(index).get());

    XMLTag* shapeProperties = AppendTemplateTag(shape, u"p:spPr");
    // A frame is written whole or not at all. Without one the shape takes its place from the
    // placeholder it inherits from.
    if (position && position->x && position->y && position->cx && position->cy) {
        XMLTag* transform = AppendTemplateTag(shapeProperties, u"a:xfrm");
        AppendTemplateTag(transform, u"a:off", {{u"x", position->x}, {u"y", position->y}});
        AppendTemplateTag(transform, u"a:ext", {{u"cx", position->cx}, {u"cy", position->cy}});
    }
    // The layout states no geometry of its own; the rectangle is the master's.
    if (master) AppendTemplateTag(AppendTemplateTag(shapeProperties, u"a:prstGeom", {{u"prst", u"rect"}}), u"a:avLst");

    XMLTag* body = AppendTemplateTag(shape, u"p:txBody");
    if (master) {
        // The insets are 0.1 inch left and right (91440) and 0.05 inch top and bottom (45720), the
        // same values the inset look-ups fall back on.
        XMLTag* bodyProperties = AppendTemplateTag(body, u"a:bodyPr",
                                                   {{u"vert", u"horz"},
                                                    {u"lIns", u"91440"},
                                                    {u"tIns", u"45720"},
                                                    {u"rIns", u"91440"},
                                                    {u"bIns", u"45720"},
                                                    {u"rtlCol", u"0"}});
        if (anchorCentre) bodyProperties->AddAttribute(String::literal(u"anchor").get(), String::literal(u"ctr").get());
        if (autofit) AppendTemplateTag(bodyProperties, u"a:normAutofit");
    } else {
        // The element is required in a text body. Left empty, it states no anchoring or insets, so
        // those look-ups climb to the parent part.
        AppendTemplateTag(body, u"a:bodyPr");
    }
    XMLTag* listStyle = AppendTemplateTag(body, u"a:lstStyle");
    // The alignment is used on the master alone, and for the first level only, with 12 point
    // tinted text. On the layout a value passed here has no effect.
    if (master && firstLevelAlignment) {
        XMLTag* level = AppendTemplateTag(listStyle, u"a:lvl1pPr", {{u"algn", firstLevelAlignment}});
        appendTintedTextColor(AppendTemplateTag(level, u"a:defRPr", {{u"sz", u"1200"}}));
    }
    return body;
}

// A null level writes no "a:pPr", which leaves the paragraph on the first level, and a null text
// gives an empty "a:t". The end mark is asked for on the last paragraph of a body alone.
XMLTag* AddLevelXMLPTags(XMLTag* txBody, const char16_t* level, const char16_t* text, bool endMark) {
    if (!txBody) return nullptr;
    XMLTag* paragraph = AppendTemplateTag(txBody, u"a:p");
    if (level) AppendTemplateTag(paragraph, u"a:pPr", {{u"lvl", level}});
    XMLTag* run = AppendTemplateTag(paragraph, u"a:r");
    AppendTemplateTag(run, u"a:rPr", {{u"lang", u"en-US"}, {u"smtClean", u"0"}});
    appendRunText(run, text ? text : u"");
    if (endMark) appendEndParagraphMark(paragraph);
    return paragraph;
}

XMLTag* AddLayoutSubTitleListLevelStyle(XMLTag* listStyle, int32_t level, const char16_t* leftMargin) {
    if (!listStyle) return nullptr;
    // The zero indent and "a:buNone" cancel the hanging bullets that the master's body style gives
    // the same levels. The bullet element has to precede "a:defRPr".
    XMLTag* levelTag = appendLevelTag(listStyle, level, {{u"marL", leftMargin}, {u"indent", u"0"}, {u"algn", u"ctr"}});
    AppendTemplateTag(levelTag, u"a:buNone");
    appendTintedTextColor(AppendTemplateTag(levelTag, u"a:defRPr"));
    return levelTag;
}

XMLTag* AddLevelProps(XMLTag* style, int32_t level, const char16_t* leftMargin, const char16_t* indent,
                      const char16_t* alignment, bool spacingAndBullet, const char16_t* spacing,
                      const char16_t* bulletCharacter, const char16_t* fontSize) {
    if (!style) return nullptr;
    XMLTag* levelTag = appendTextStyleLevel(style, level, leftMargin, indent, alignment);
    // One flag covers spacing and bullets. When it is set, a null spacing is written as "0" and a
    // null bullet as "a:buNone"; when it is not, both arguments are ignored. The run defaults come
    // last, as the schema asks.
    if (spacingAndBullet) {
        AppendTemplateTag(AppendTemplateTag(levelTag, u"a:spcBef"), u"a:spcPct", {{u"val", spacing ? spacing : u"0"}});
        if (bulletCharacter) {
            AppendTemplateTag(levelTag, u"a:buFont",
                              {{u"typeface", u"Arial"}, {u"pitchFamily", u"34"}, {u"charset", u"0"}});
            AppendTemplateTag(levelTag, u"a:buChar", {{u"char", bulletCharacter}});
        } else {
            AppendTemplateTag(levelTag, u"a:buNone");
        }
    }
    appendTextStyleRunDefaults(levelTag, fontSize, u"mj");
    return levelTag;
}

}  // namespace tsr::PPTXHelper
