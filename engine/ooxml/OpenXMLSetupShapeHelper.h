#pragma once
// The hook object that goes with every call into the drawing reader: whatever depends on the
// container format (the package, the relationships of the part being read, path roots, the colour
// map and the theme) the reader asks of it. The base class gives neutral answers; each XML format
// derives its own class and makes one instance for each part whose drawings it reads.
//
// The spreadsheet reader needs only the theme; the word-processing and presentation readers
// answer the shape and text-body hooks as well.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ooxml/OpenXMLDrawingLineValues.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class Document1;
class ObjectRef;
class OpenXMLDocument;
class OpenXMLGrpXfrm;
class OpenXMLNvSpPr;
class Relationships;
class TessaryObjectBase;
class XMLDocument;
class XMLTag;
namespace OpenXMLReaderWriter {
struct DrawingShapeChildren;
}

class OpenXMLSetupShapeHelper : public Object {
public:
    // init: no part path, no relationships override.
    OpenXMLSetupShapeHelper();
    ~OpenXMLSetupShapeHelper() override;

    // Keeps the new value (null releases the one held); the object already held stays as it is.
    void SetRelationshipsOverride(Relationships* relationships);
    Relationships* GetRelationshipsOverride() const { return m_pRelationshipsOverride.get(); }

    // The package being read (not owned); the base has none.
    virtual OpenXMLDocument* GetOpenXMLDocument();
    // The override when one is held; else, while a part path is set, that part's relationships
    // loaded from the package; else null. A format's class asks this first and falls back on its
    // own part's relationships.
    virtual Ref<Relationships> GetRelationships();
    // The package's main folder ("/word", "/ppt"); the base has none.
    virtual String* GetRootStartPath();
    // The folder of the part path ("/word/diagrams" for "/word/diagrams/drawing1.xml"); null
    // while no path is set.
    virtual Ref<String> GetContainerStartPath();
    // The colour map in force; null where the format has none.
    virtual XMLTag* FindXMLClrMapTag();
    // The package's theme part (not owned); the base has none.
    virtual XMLDocument* GetThemeXMLDocument();

    // --- shapes and text bodies ------------------------------------------------------------
    // The shape's preset geometry name, its spPr put into the holder; the base knows no preset
    // (null, holder untouched), so it lets only custom geometry, groups and frames through.
    virtual Ref<String> GetShapePrst(XMLTag* shapeTag, OpenXMLNvSpPr* nvSpPr, ObjectRef* spPrHolder);
    // Position, size, rotation and flips of the object; the base does nothing.
    virtual void SetupShapeTransform(TessaryObjectBase* object, XMLTag* shapeTag, OpenXMLNvSpPr* nvSpPr,
                                     OpenXMLGrpXfrm* groupTransform);
    // The text body's own a:bodyPr, with the defaults of a body that says nothing: top
    // anchoring, 0.1 inch left and right, 0.05 inch top and bottom, no wrapping.
    virtual int32_t GetETAT(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr);
    virtual double GetLeftInset(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr);
    virtual double GetRightInset(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr);
    virtual double GetTopInset(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr);
    virtual double GetBottomInset(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr);
    virtual bool GetWrapText(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr);
    virtual bool GetShapeGrowsToText(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr);
    // Autofit: the base answers no scaling (1.0) and no reduction (0.0).
    virtual double GetFontScale(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr);
    // Whether text that overflows is shrunk to fit; the base answers no.
    virtual bool GetShrinkTextOnOverflow(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr);
    virtual double GetLineSpacingReduction(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr);
    // The body's paragraphs as a rich-text document, the theme font and the style's font
    // reference colour as defaults; the base makes none.
    virtual Ref<Document1> DocumentFromTxBody_(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* themeFontTag,
                                               XMLTag* fontRefTag);
    // The children the reader found, in one look, for the shape it is reading, while it asks the
    // hooks about that shape; null for any other element. A format's GetShapePrst and
    // SetupShapeTransform take the shape's own spPr and its children from here rather than looking
    // them up again. The reader sets and clears it (the previous record back after a shape).
    const OpenXMLReaderWriter::DrawingShapeChildren* ShapeChildrenBeingRead(const XMLTag* shapeTag) const {
        return shapeTag && shapeTag == m_pShapeBeingRead ? m_pShapeChildrenBeingRead : nullptr;
    }
    struct ShapeBeingRead {
        const XMLTag* m_pShapeTag;
        const OpenXMLReaderWriter::DrawingShapeChildren* m_pChildren;
    };
    // The record in force before, to be given back when the shape is done.
    ShapeBeingRead SetShapeBeingRead(const XMLTag* shapeTag,
                                     const OpenXMLReaderWriter::DrawingShapeChildren* children) {
        const ShapeBeingRead previous = {m_pShapeBeingRead, m_pShapeChildrenBeingRead};
        m_pShapeBeingRead = shapeTag;
        m_pShapeChildrenBeingRead = children;
        return previous;
    }

    // --- the theme's lists, looked up once ------------------------------------------------
    // The reader asks for the colour scheme and the style lists for every colour and style
    // reference of every shape; they are found once for each theme and kept here. A theme is known
    // again by its document and root element (both held, so neither can be mistaken for a new one
    // at a reused address). Whoever edits the theme's tree, or a colour map, in place calls
    // ThemeChanged().
    struct SchemeColor {
        Ref<Object> m_pClrMap;  // the colour map it went through (held), or null
        std::u16string m_sName;
        uint32_t m_uiColor = 0;
    };
    // A theme line or solid fill style as a style reference resolved it: by the element, the
    // colour map, and the colour that the reference's colour child gave for phClr (none without
    // one), which is all that can make two shapes' readings of it differ.
    struct StyleLine {
        Ref<Object> m_pLine;  // the theme's a:ln
        Ref<Object> m_pClrMap;
        bool m_bPlaceholder = false;
        uint32_t m_uiPlaceholderColor = 0;
        OpenXMLReaderWriter::DrawingLineValues m_values;
    };
    struct StyleFill {
        Ref<Object> m_pFill;  // the theme's a:solidFill
        bool m_bPlaceholder = false;
        uint32_t m_uiPlaceholderColor = 0;
        uint32_t m_uiColor = 0;
    };
    // The colours of the scheme names that colours are nearly always written with, through one
    // colour map: the reader tells such a name by its length and a unit, and finds its colour at
    // the name's place here rather than among the names kept as text.
    static constexpr size_t kKnownSchemeColorNames = 16;
    struct KnownSchemeColors {
        Ref<Object> m_pClrMap;  // held, or null
        uint32_t m_uiResolved = 0;  // a bit for each name whose colour is kept
        uint32_t m_colors[kKnownSchemeColorNames] = {};
    };
    struct ThemeLists {
        Ref<Object> m_pTheme;  // the XMLDocument they were found in
        Ref<Object> m_pRoot;
        Ref<Object> m_pClrScheme;  // XMLTag, each null where the theme has none
        Ref<Object> m_pFontScheme;
        Ref<Object> m_pLnStyleLst;
        Ref<Object> m_pFillStyleLst;
        Ref<Object> m_pBgFillStyleLst;
        // Scheme colours of other names already resolved, by colour map and name; a short list.
        std::vector<SchemeColor> m_schemeColors;
        std::vector<KnownSchemeColors> m_knownSchemeColors;
        // The font scheme's a:majorFont and a:minorFont, which every shape's fontRef names.
        Ref<Object> m_pMajorFont;
        Ref<Object> m_pMinorFont;
        // The line style list's a:ln children in order, which style line references number from 1.
        std::vector<Ref<Object>> m_lineStyles;
        // Style lines and fills already resolved; as short as the scheme colours.
        std::vector<StyleLine> m_styleLines;
        std::vector<StyleFill> m_styleFills;
    };
    // Those of GetThemeXMLDocument()'s theme; all null without a theme.
    ThemeLists& GetThemeLists();
    void ThemeChanged();

    // Absolute path of a part whose shapes are read in place of the subclass's own; set only while
    // a diagram's drawing part is read.
    Ref<String> m_psXMLDocumentPath;
    Ref<Relationships> m_pRelationshipsOverride;

private:
    ThemeLists& FindThemeLists(XMLDocument* theme, XMLTag* root);

    const XMLTag* m_pShapeBeingRead = nullptr;
    const OpenXMLReaderWriter::DrawingShapeChildren* m_pShapeChildrenBeingRead = nullptr;
    ThemeLists m_themeLists;
    bool m_bThemeListsFound = false;
};

}  // namespace tsr
