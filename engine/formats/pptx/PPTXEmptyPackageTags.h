#pragma once
// What the builders of a new slide-show package share: trees with their declaration and root,
// elements appended with fixed attributes in order, and the list-level elements of text styles.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/containers/XMLDocument.h"
#include "engine/formats/pptx/PPTXPackageNames.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLHelper_TemplateTags.h"
#include "platform/foundation/Format.h"

namespace tsr::PPTXHelper {

using OpenXMLHelper::AppendTemplateTag;
using OpenXMLHelper::TemplateAttributes;

// A tree with the declaration and a root of the name carrying the attributes in order.
inline Ref<XMLDocument> newEmptyPackageTree(const char16_t* rootName, TemplateAttributes attributes) {
    auto document = make<XMLDocument>();
    OpenXMLHelper::SetupXMLHeaderTag(document->GetHeaderTag());
    XMLTag* root = document->GetRootTag();
    root->SetName(String::literal(rootName));
    for (const auto& [name, value] : attributes)
        root->AddAttribute(String::literal(name).get(), String::literal(value).get());
    return document;
}

// The root of the master, layout and properties parts, with the three namespaces in this order.
inline Ref<XMLDocument> newPresentationMLTree(const char16_t* rootName) {
    return newEmptyPackageTree(rootName, {{u"xmlns:p", PPTXPackageNames::kPresentationNamespace},
                                          {u"xmlns:r", PPTXPackageNames::kRelationshipsNamespace},
                                          {u"xmlns:a", PPTXPackageNames::kDrawingNamespace}});
}

// The colour map of every master part a new package writes, slide master and notes master
// alike: the background and text names onto the theme's light and dark colours, the others onto
// themselves.
inline XMLTag* appendMasterColorMap(XMLTag* master) {
    return AppendTemplateTag(master, u"p:clrMap",
                             {{u"bg1", u"lt1"},
                              {u"tx1", u"dk1"},
                              {u"bg2", u"lt2"},
                              {u"tx2", u"dk2"},
                              {u"accent1", u"accent1"},
                              {u"accent2", u"accent2"},
                              {u"accent3", u"accent3"},
                              {u"accent4", u"accent4"},
                              {u"accent5", u"accent5"},
                              {u"accent6", u"accent6"},
                              {u"hlink", u"hlink"},
                              {u"folHlink", u"folHlink"}});
}

// "a:lvl1pPr" to "a:lvl9pPr" for levels 1 to 9, appended with the attributes.
inline XMLTag* appendLevelTag(XMLTag* parent, int32_t level, TemplateAttributes attributes) {
    const std::u16string name = format::PrintfU16("a:lvl%dpPr", static_cast<int>(level));
    XMLTag* tag = parent->CreateSubTag(String::create(name).get(), false);
    for (const auto& [attribute, value] : attributes)
        if (value) tag->AddAttribute(String::literal(attribute).get(), String::literal(value).get());
    return tag;
}

// A level of a text style: margin and indent where given, the alignment, then the tab size,
// direction and line-breaking every level of a new package states.
inline XMLTag* appendTextStyleLevel(XMLTag* style, int32_t level, const char16_t* leftMargin, const char16_t* indent,
                                    const char16_t* alignment) {
    return appendLevelTag(style, level,
                          {{u"marL", leftMargin},
                           {u"indent", indent},
                           {u"algn", alignment},
                           {u"defTabSz", u"914400"},
                           {u"rtl", u"0"},
                           {u"eaLnBrk", u"1"},
                           {u"latinLnBrk", u"0"},
                           {u"hangingPunct", u"1"}});
}

// The level's run defaults: size, kerning, the scheme's text colour and the theme's fonts of one
// collection ("mj" major, "mn" minor) for Latin, East Asian and complex scripts.
inline XMLTag* appendTextStyleRunDefaults(XMLTag* level, const char16_t* size, std::u16string_view collection) {
    XMLTag* runDefaults = AppendTemplateTag(level, u"a:defRPr", {{u"sz", size}, {u"kern", u"1200"}});
    AppendTemplateTag(AppendTemplateTag(runDefaults, u"a:solidFill"), u"a:schemeClr", {{u"val", u"tx1"}});
    for (const char16_t* script : {u"latin", u"ea", u"cs"}) {
        const std::u16string name = std::u16string(u"a:") + script;
        const std::u16string typeface =
            std::u16string(u"+") + std::u16string(collection) + u"-" + (script[0] == u'l' ? u"lt" : script);
        runDefaults->CreateSubTag(String::create(name).get(), false)
            ->AddAttribute(String::literal(u"typeface").get(), String::create(typeface).get());
    }
    return runDefaults;
}

// The left margin of level 1 to 9 where each level steps half an inch: (level - 1) × 457200 EMU.
inline const char16_t* levelLeftMargin(int32_t level) {
    static constexpr const char16_t* kMargins[] = {u"0",       u"457200",  u"914400",  u"1371600", u"1828800",
                                                   u"2286000", u"2743200", u"3200400", u"3657600"};
    return level >= 1 && level <= 9 ? kMargins[level - 1] : u"0";
}

}  // namespace tsr::PPTXHelper
