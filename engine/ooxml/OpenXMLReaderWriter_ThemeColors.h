#pragma once
// Colours of the theme's colour scheme for the drawing reader and the cell styles of workbooks.
// Colours are 0xRRGGBBAA; 0xFFFFFF00 (white with alpha 0) is the value of a lookup that finds
// nothing.
#include <cstdint>

#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "platform/foundation/String.h"

namespace tsr {
class ObjectRef;
class OpenXMLDocument;
class OpenXMLSetupShapeHelper;
class TessaryGraphicObjectBase;
class TessaryObjectBase;
class XMLTag;
}  // namespace tsr

namespace tsr::OpenXMLReaderWriter {

inline constexpr uint32_t kNoThemeColor = 0xFFFFFF00;

// The colour of a scheme entry: its srgbClr's val, else its sysClr's lastClr (in the entry's own
// namespace), with that child's colour transforms applied. False, leaving *color alone, when the
// entry has neither (a sysClr without lastClr counts as neither).
bool GetThemeClrTagColor_(const XMLTag* tag, uint32_t* color, OpenXMLSetupShapeHelper* hook);
// The colour at a position of the theme's colour scheme, the first two pairs swapped (0 is the
// scheme's second entry, the first light colour; 1 the first, the first dark colour), so that
// the indexes of cell styles name light-on-dark the way files mean them. kNoThemeColor without a
// theme, a scheme or an entry there.
uint32_t GetThemeColor_(uint32_t index, OpenXMLSetupShapeHelper* hook);

// What the colours of one style, fill or line resolve through: the hook, the colour map, and the
// hook's theme lists, asked of the hook when a colour first needs them and kept for the others
// (a shape's style, fill and line name a colour or two each, and finding whether the theme is
// still the one the lists came from cost as much as looking a resolved colour up).
class DrawingColorScope {
public:
    DrawingColorScope(OpenXMLSetupShapeHelper* hook, const XMLTag* clrMapTag) : m_pHook(hook), m_pClrMap(clrMapTag) {}
    OpenXMLSetupShapeHelper* Hook() const { return m_pHook; }
    const XMLTag* ClrMap() const { return m_pClrMap; }
    // Null without a hook.
    OpenXMLSetupShapeHelper::ThemeLists* Lists() {
        if (!m_pLists && m_pHook) m_pLists = &m_pHook->GetThemeLists();
        return m_pLists;
    }
    // The same hook and lists through another colour map (theme styles resolve without one).
    DrawingColorScope WithClrMap(const XMLTag* clrMapTag) const {
        DrawingColorScope scope = *this;
        scope.m_pClrMap = clrMapTag;
        return scope;
    }

private:
    OpenXMLSetupShapeHelper* m_pHook;
    const XMLTag* m_pClrMap;
    OpenXMLSetupShapeHelper::ThemeLists* m_pLists = nullptr;
};

// GetColorTagColor, DoGetSolidFillColor and GetSolidFillColor within a scope.
uint32_t colorTagColorIn(const XMLTag* colorTag, DrawingColorScope& scope);
bool solidFillColorIn(const XMLTag* tag, const XMLTag* placeholderColorTag, DrawingColorScope& scope, uint32_t* color);
bool solidOrFirstStopColorIn(const XMLTag* tag, const XMLTag* placeholderColorTag, DrawingColorScope& scope,
                             uint32_t* color);

// --- colour elements and theme styles --------------------------------------------------------
// The colour map and the theme come from the hook; a placeholder colour is the colour element of
// a style reference, standing in for "phClr" inside a theme style.

// "phClr" (any case) is the placeholder colour, or no colour without one. Any other name goes
// through the colour map (when it has an attribute of that name) to the theme's colour scheme.
uint32_t GetSchemeColor(OpenXMLDocument* document, const String* name, const XMLTag* placeholderColorTag,
                        const XMLTag* clrMapTag, OpenXMLSetupShapeHelper* hook);
// A colour element (schemeClr, srgbClr, scrgbClr; other kinds are no colour) with its own
// transforms applied. scrgbClr channels outside 0..100 % are held to it.
uint32_t GetColorTagColor(const XMLTag* colorTag, const XMLTag* clrMapTag, OpenXMLSetupShapeHelper* hook);
// The element's a:schemeClr, else its srgbClr or sysClr (GetThemeClrTagColor_).
bool DoGetSolidFillColor(OpenXMLDocument* document, const XMLTag* tag, const XMLTag* placeholderColorTag,
                         const XMLTag* clrMapTag, uint32_t* color, OpenXMLSetupShapeHelper* hook);
// The element's a:solidFill, else the first stop of its a:gradFill.
bool GetSolidFillColor(OpenXMLDocument* document, const XMLTag* tag, const XMLTag* placeholderColorTag,
                       const XMLTag* clrMapTag, uint32_t* color, OpenXMLSetupShapeHelper* hook);
// The scheme entry at the name's own position (dk1 the first, lt1 the second, …; no swap, unlike
// GetThemeColor_'s numbered indexes); kNoThemeColor for an unknown name or a missing entry.
uint32_t GetThemeColorByName_(const String* name, OpenXMLSetupShapeHelper* hook);
// The idx-th a:ln of the theme's line styles, from 1; null for 0 and past the list.
XMLTag* GetThemeLineStyle_(int32_t index, OpenXMLSetupShapeHelper* hook);
// 1..999 the fill styles, 1001 and up the background fill styles, each from 1; null otherwise.
XMLTag* GetThemeFillStyle_(int32_t index, OpenXMLSetupShapeHelper* hook);
// a:majorFont or a:minorFont ("major", "minor") of the theme's font scheme.
XMLTag* GetThemeFontStyle_(const String* name, OpenXMLSetupShapeHelper* hook);
// The first colour element child (hslClr, prstClr, schemeClr, scrgbClr, srgbClr, sysClr) in the
// element's own namespace.
XMLTag* GetColorSubTag(const XMLTag* tag);
// The shape's style: its lnRef and fillRef pick a theme line and fill style, the reference's
// colour standing for phClr (no fill style over spPr's grpFill); its fontRef puts the theme font
// into themeFontHolder and itself into fontRefHolder. Without a style nothing changes.
void SetupShapeFromStyle(OpenXMLDocument* document, TessaryObjectBase* object, XMLTag* shapeTag, XMLTag* spPrTag,
                         ObjectRef* themeFontHolder, ObjectRef* fontRefHolder, OpenXMLSetupShapeHelper* hook);
// The same with the style element, spPr's grpFill and the hook's colour map already found, for the
// shape the reader made (null for an object that takes no theme styles).
void setupShapeFromStyleOf(OpenXMLDocument* document, TessaryGraphicObjectBase* object, const XMLTag* styleTag,
                           bool groupFill, ObjectRef* themeFontHolder, ObjectRef* fontRefHolder,
                           OpenXMLSetupShapeHelper* hook, XMLTag* clrMapTag);

}  // namespace tsr::OpenXMLReaderWriter
