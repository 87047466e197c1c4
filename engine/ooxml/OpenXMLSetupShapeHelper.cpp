/*
 * Answers what a drawing reader asks about the container of the part it reads, and falls back on
 * neutral values where a format supplies nothing. Relationships come from the override or, through
 * the part path, from the package; the package and theme hooks return null here, so those lookups
 * need a derived class. The theme's lists are found on request and kept with the document and root
 * they came from, until either differs or ThemeChanged drops them. The text-body hooks hand the
 * body to OpenXMLHelper with a default already in the output variable.
 */
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"

#include <string_view>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/Relationships.h"
#include "engine/richtext/edit/Document1.h"

namespace tsr {

namespace {

// One of the body's insets, or the default of a body that does not give it.
double hookBodyInset(const XMLTag* txBodyTag, bool (*reader)(const XMLTag*, double*), double inches) {
    // The reader's result is ignored: the default is already in place, so it stands whenever the
    // reader leaves its output alone.
    reader(txBodyTag, &inches);
    return inches;
}

}  // namespace

// Defined here, where Relationships is a complete type; the header only forward declares it, and
// releasing the held reference may need the full type.
OpenXMLSetupShapeHelper::OpenXMLSetupShapeHelper() = default;
OpenXMLSetupShapeHelper::~OpenXMLSetupShapeHelper() = default;

void OpenXMLSetupShapeHelper::SetRelationshipsOverride(Relationships* relationships) {
    if (m_pRelationshipsOverride.get() == relationships) return;
    m_pRelationshipsOverride = Ref<Relationships>(relationships);
}

OpenXMLDocument* OpenXMLSetupShapeHelper::GetOpenXMLDocument() { return nullptr; }

Ref<Relationships> OpenXMLSetupShapeHelper::GetRelationships() {
    // The override wins even while a part path is set, and needs no package.
    if (m_pRelationshipsOverride) return m_pRelationshipsOverride;
    if (!m_psXMLDocumentPath || m_psXMLDocumentPath->length() == 0) return nullptr;
    OpenXMLDocument* package = GetOpenXMLDocument();
    if (!package) return nullptr;
    // By the packaging convention, the relationships of /word/diagrams/drawing1.xml lie in
    // /word/diagrams/_rels/drawing1.xml.rels.
    Ref<String> relsPath = OpenXMLHelper::RelTargetFromTarget(m_psXMLDocumentPath.get());
    Ref<XMLDocument> document = package->GetXMLDocumentFromZippedFile(relsPath.get());
    if (!document) return nullptr;
    // The result is not kept here, so each call without an override goes back to the package.
    return package->RelationshipsFromXML(std::move(document));
}

String* OpenXMLSetupShapeHelper::GetRootStartPath() { return nullptr; }

Ref<String> OpenXMLSetupShapeHelper::GetContainerStartPath() {
    if (!m_psXMLDocumentPath || m_psXMLDocumentPath->length() == 0) return nullptr;
    const std::u16string_view path = m_psXMLDocumentPath->view();
    // For "/word/diagrams/drawing1.xml" the last slash is at 14, which leaves "/word/diagrams"
    // with no slash at the end. "/drawing1.xml", or a path with no slash, gives an empty folder;
    // null is kept for having no path.
    const size_t slash = path.rfind(u'/');
    return String::create(
        std::u16string(slash == std::u16string_view::npos ? path.substr(0, 0) : path.substr(0, slash)));
}

XMLTag* OpenXMLSetupShapeHelper::FindXMLClrMapTag() { return nullptr; }

XMLDocument* OpenXMLSetupShapeHelper::GetThemeXMLDocument() { return nullptr; }

OpenXMLSetupShapeHelper::ThemeLists& OpenXMLSetupShapeHelper::GetThemeLists() {
    // Asked on every call, so that a hook which starts to return another theme is noticed.
    XMLDocument* theme = GetThemeXMLDocument();
    XMLTag* root = theme ? theme->GetRootTag() : nullptr;
    if (m_bThemeListsFound && m_themeLists.m_pTheme.get() == theme && m_themeLists.m_pRoot.get() == root)
        return m_themeLists;
    return FindThemeLists(theme, root);
}

// Apart from GetThemeLists, which every shape's style, fill and line ask and nearly always find
// the lists kept: what finding them again takes made the kept answer pay for a large frame.
[[gnu::noinline]] OpenXMLSetupShapeHelper::ThemeLists& OpenXMLSetupShapeHelper::FindThemeLists(XMLDocument* theme,
                                                                                               XMLTag* root) {
    // Replaces the whole record, including the colours, lines and fills resolved through the
    // previous theme. Callers hold a reference to this same member, so what they took from it
    // earlier may be gone after this.
    m_themeLists = ThemeLists();
    // Set before the root is checked: with no theme the kept document and root are both null, and
    // this flag alone tells "looked and found none" from "not looked yet".
    m_bThemeListsFound = true;
    if (!root) return m_themeLists;
    m_themeLists.m_pTheme = Ref<Object>(theme);
    m_themeLists.m_pRoot = Ref<Object>(root);
    // Everything in the theme root's own namespace.
    const std::u16string_view prefix = OpenXMLHelper::tagPrefixView(root);
    const XMLTag* elements = OpenXMLHelper::findDrawingChild(root, prefix, u"themeElements");
    // A missing element is passed on as null without a check, so the lookups from here down depend
    // on both helpers accepting null.
    const XMLTag* fmtScheme = OpenXMLHelper::findDrawingChild(elements, prefix, u"fmtScheme");
    // The format scheme's lists are in the format scheme's own namespace.
    const std::u16string_view fmtPrefix = OpenXMLHelper::tagPrefixView(fmtScheme);
    m_themeLists.m_pClrScheme = Ref<Object>(OpenXMLHelper::findDrawingChild(elements, prefix, u"clrScheme"));
    m_themeLists.m_pFontScheme = Ref<Object>(OpenXMLHelper::findDrawingChild(elements, prefix, u"fontScheme"));
    m_themeLists.m_pLnStyleLst = Ref<Object>(OpenXMLHelper::findDrawingChild(fmtScheme, fmtPrefix, u"lnStyleLst"));
    m_themeLists.m_pFillStyleLst = Ref<Object>(OpenXMLHelper::findDrawingChild(fmtScheme, fmtPrefix, u"fillStyleLst"));
    m_themeLists.m_pBgFillStyleLst =
        Ref<Object>(OpenXMLHelper::findDrawingChild(fmtScheme, fmtPrefix, u"bgFillStyleLst"));
    if (const auto* lines = static_cast<const XMLTag*>(m_themeLists.m_pLnStyleLst.get())) {
        const std::u16string_view linePrefix = OpenXMLHelper::tagPrefixView(lines);
        for (uint32_t i = 0, n = lines->GetSubTagCount(); i < n; ++i) {
            XMLTag* child = lines->GetSubTag(i);
            if (!child) continue;
            // "ln" after the first colon, in the list's own prefix.
            const std::u16string_view name = child->NameView();
            const size_t colon = name.find(u':');
            const std::u16string_view local = colon == std::u16string_view::npos ? name : name.substr(colon + 1);
            if (local == u"ln" && OpenXMLHelper::tagPrefixView(child) == linePrefix)
                m_themeLists.m_lineStyles.push_back(Ref<Object>(child));
        }
    }
    const XMLTag* fontScheme = static_cast<const XMLTag*>(m_themeLists.m_pFontScheme.get());
    const std::u16string_view fontPrefix = OpenXMLHelper::tagPrefixView(fontScheme);
    m_themeLists.m_pMajorFont = Ref<Object>(OpenXMLHelper::findDrawingChild(fontScheme, fontPrefix, u"majorFont"));
    m_themeLists.m_pMinorFont = Ref<Object>(OpenXMLHelper::findDrawingChild(fontScheme, fontPrefix, u"minorFont"));
    return m_themeLists;
}

// An edit in place leaves the document and root pointers as they were, so the comparison in
// GetThemeLists cannot see it. The lists are emptied at once, also for anyone still holding the
// reference; the next GetThemeLists finds them again.
void OpenXMLSetupShapeHelper::ThemeChanged() {
    m_themeLists = ThemeLists();
    m_bThemeListsFound = false;
}

Ref<String> OpenXMLSetupShapeHelper::GetShapePrst(XMLTag*, OpenXMLNvSpPr*, ObjectRef*) { return nullptr; }

void OpenXMLSetupShapeHelper::SetupShapeTransform(TessaryObjectBase*, XMLTag*, OpenXMLNvSpPr*, OpenXMLGrpXfrm*) {}

// Like the other body hooks below, looks at the text body alone and ignores the shape's
// OpenXMLNvSpPr; a derived class that needs the shape as well overrides the hook.
int32_t OpenXMLSetupShapeHelper::GetETAT(XMLTag* txBodyTag, OpenXMLNvSpPr*) {
    int32_t anchoring = 0;
    OpenXMLHelper::GetETAT(txBodyTag, &anchoring);
    return anchoring;
}

double OpenXMLSetupShapeHelper::GetLeftInset(XMLTag* txBodyTag, OpenXMLNvSpPr*) {
    // In inches: the format's default of 91440 EMU, at 914400 to the inch, is 0.1; the 45720 for
    // top and bottom is 0.05.
    return hookBodyInset(txBodyTag, OpenXMLHelper::GetLeftInset, 0.1);
}

double OpenXMLSetupShapeHelper::GetRightInset(XMLTag* txBodyTag, OpenXMLNvSpPr*) {
    return hookBodyInset(txBodyTag, OpenXMLHelper::GetRightInset, 0.1);
}

double OpenXMLSetupShapeHelper::GetTopInset(XMLTag* txBodyTag, OpenXMLNvSpPr*) {
    return hookBodyInset(txBodyTag, OpenXMLHelper::GetTopInset, 0.05);
}

double OpenXMLSetupShapeHelper::GetBottomInset(XMLTag* txBodyTag, OpenXMLNvSpPr*) {
    return hookBodyInset(txBodyTag, OpenXMLHelper::GetBottomInset, 0.05);
}

bool OpenXMLSetupShapeHelper::GetWrapText(XMLTag* txBodyTag, OpenXMLNvSpPr*) {
    bool wrap = false;
    OpenXMLHelper::GetWrapText(txBodyTag, &wrap);
    return wrap;
}

bool OpenXMLSetupShapeHelper::GetShapeGrowsToText(XMLTag* txBodyTag, OpenXMLNvSpPr*) {
    bool grows = false;
    OpenXMLHelper::GetShapeGrowsToText(txBodyTag, &grows);
    return grows;
}

// Fixed, like the two autofit answers below: the body is not looked at, so scaling written in it
// counts only where a derived class reads it.
double OpenXMLSetupShapeHelper::GetFontScale(XMLTag*, OpenXMLNvSpPr*) { return 1.0; }

bool OpenXMLSetupShapeHelper::GetShrinkTextOnOverflow(XMLTag*, OpenXMLNvSpPr*) { return false; }

double OpenXMLSetupShapeHelper::GetLineSpacingReduction(XMLTag*, OpenXMLNvSpPr*) { return 0.0; }

// Null even for a body that has paragraphs, so callers must be ready to get no document.
Ref<Document1> OpenXMLSetupShapeHelper::DocumentFromTxBody_(XMLTag*, OpenXMLNvSpPr*, XMLTag*, XMLTag*) {
    return nullptr;
}

}  // namespace tsr
