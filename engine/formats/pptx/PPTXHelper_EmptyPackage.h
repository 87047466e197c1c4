#pragma once
// The slide-show package a presentation gets when it did not come from one: content types,
// package and presentation relationships, the presentation part with an empty slide list, one
// slide master with its "Title Slide" layout, the theme, and the presentation-properties,
// view-properties and table-styles parts. Every part is a tree in memory until the package is
// saved; the archive stays empty. Every text and value written is fixed, so two new packages are
// alike byte for byte.
#include <cstdint>
#include <optional>

#include "platform/foundation/Object.h"

namespace tsr {
class PPTXContentTypes;
class PPTXDocument;
class PPTXSlideMaster;
class Relationships;
class XMLDocument;
class XMLTag;
}  // namespace tsr

namespace tsr::PPTXHelper {

// --- the package -------------------------------------------------------------------------------

// Fills a new package object. One that already holds anything (an archive with entries, content
// types or a presentation, as a read package does) is left untouched: emptying it would lose
// what was read. The flag is passed on and changes nothing.
void SetupEmptyPPTXDocument(PPTXDocument* document, bool flag);
// Defaults png, jpeg, xml, rels (each new one goes first) and the overrides of the presentation,
// presentation-properties, view-properties and table-styles parts.
Ref<PPTXContentTypes> SetupContentTypes(PPTXDocument* document);
// One relationship, rId1, to "ppt/presentation.xml".
Ref<Relationships> SetupRelationships();
// An empty relationship list of the presentation part, its tree made.
void SetupPresentationRelationships(PPTXDocument* document);
// The presentation part: empty master and slide lists, a 4:3 slide of 10 by 7.5 inches, and the
// default text style of nine levels.
void SetupPresentation(PPTXDocument* document, bool flag);
// Level 1 to 9 of the default text style, with its left margin in EMU as text.
XMLTag* AddLevelPropertiesTag(XMLTag* parent, int32_t level, const char16_t* leftMargin);
// Each of the three parts as a tree with its relationship from the presentation part (ids from
// 3, 4 and 6).
void SetupPresProps(PPTXDocument* document);
void SetupViewProps(PPTXDocument* document);
void SetupTableStyles(PPTXDocument* document);

// --- slide master and layout -------------------------------------------------------------------

// The master part object, listed in the presentation, related from it with the first free id and
// relating to the theme; its tree built by DoSetupSlideMasterXML.
PPTXSlideMaster* AddSlideMaster(PPTXDocument* document);
void DoSetupSlideMasterXML(XMLDocument* document);
// The "Title Slide" layout of the master, listed in the master and the presentation.
void AddSlideLayout(PPTXDocument* document, PPTXSlideMaster* master);
void DoSetupSlideLayoutXML(XMLDocument* document);
// The group properties every shape tree opens with.
void AddNvGrpSpPrXMLTags(XMLTag* shapeTree);
void AddGrpPsPrXMLTags(XMLTag* shapeTree);
// The five placeholders, each in its master form (position, body insets, text-style hints) or
// its layout form (type and index only, its values inherited).
void AddTitlePlaceholderShape(XMLTag* shapeTree, bool master);
void AddBodyPlaceholderShape(XMLTag* shapeTree, bool master);
void AddDatePlaceholderShape(XMLTag* shapeTree, bool master);
void AddFooterPlaceholderShape(XMLTag* shapeTree, bool master);
void AddSlideNumberPlaceholderShape(XMLTag* shapeTree, bool master);
// The placeholder shape every builder shares; answers its "p:txBody". A position is written only
// when all four values are given; the layout form ignores the anchoring, autofit and alignment.
struct PlaceholderPosition {
    const char16_t* x;
    const char16_t* y;
    const char16_t* cx;
    const char16_t* cy;
};
XMLTag* AddMasterTitleShapeXMLTags(XMLTag* shapeTree, bool master, const char16_t* id, const char16_t* name,
                                   const char16_t* type, const char16_t* size, const char16_t* index,
                                   std::optional<PlaceholderPosition> position, bool anchorCentre, bool autofit,
                                   const char16_t* firstLevelAlignment);
// A paragraph of one run, its level given or not, with the end mark when asked.
XMLTag* AddLevelXMLPTags(XMLTag* txBody, const char16_t* level, const char16_t* text, bool endMark);
// Level 1 to 9 of the layout subtitle's list style: centred, no bullet, no indent.
XMLTag* AddLayoutSubTitleListLevelStyle(XMLTag* listStyle, int32_t level, const char16_t* leftMargin);
// Level 1 to 9 of a master text style. The spacing (a percentage) and bullet are written only
// when spacingAndBullet is set; then a bullet character gives a bullet and none gives "a:buNone".
XMLTag* AddLevelProps(XMLTag* style, int32_t level, const char16_t* leftMargin, const char16_t* indent,
                      const char16_t* alignment, bool spacingAndBullet, const char16_t* spacing,
                      const char16_t* bulletCharacter, const char16_t* fontSize);

// --- theme -------------------------------------------------------------------------------------

// The theme part, its override and its relationship from the presentation (id from 5); the tree
// becomes the package's theme.
void SetupTheme(PPTXDocument* document);
// One colour of the scheme: a system colour (with its last colour when given) or an RGB one.
XMLTag* AddClrSchemeEntryXMLTags(XMLTag* colorScheme, const char16_t* name, bool systemColor, const char16_t* value,
                                 const char16_t* lastColor);
// The Latin, East Asian and complex-script typefaces, then the 25 script fonts.
void AddFontXMLTags(XMLTag* font, bool major);
XMLTag* AddThemeFontXMLTags(XMLTag* font, const char16_t* script, const char16_t* typeface);
// The modulations are written in the order tint, shade, saturation; a null one is left out.
XMLTag* AddThemeSolidFillXMLTag(XMLTag* parent, const char16_t* tint, const char16_t* shade,
                                const char16_t* saturationModulation);
XMLTag* AddThemeGsXMLTag(XMLTag* stopList, const char16_t* position, const char16_t* tint, const char16_t* shade,
                         const char16_t* saturationModulation);
XMLTag* AddThemeSchemeClrXMLTag(XMLTag* parent, const char16_t* tint, const char16_t* shade,
                                const char16_t* saturationModulation);
XMLTag* AddThemeLnXMLTag(XMLTag* lineList, const char16_t* width, const char16_t* tint, const char16_t* shade,
                         const char16_t* saturationModulation);
XMLTag* AddThemeEffectStyleXMLTag(XMLTag* effectList, const char16_t* distance, const char16_t* alpha);
XMLTag* AddCirclePathXMLTag(XMLTag* gradientFill, const char16_t* l, const char16_t* t, const char16_t* r,
                            const char16_t* b);

}  // namespace tsr::PPTXHelper
