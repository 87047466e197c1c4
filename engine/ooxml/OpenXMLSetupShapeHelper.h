#pragma once
// The hook object that goes with every call into the drawing reader: whatever depends on the
// container format (the package, the relationships of the part being read, path roots, the colour
// map and the theme) the reader asks of it. The base class gives neutral answers; each XML format
// derives its own class and makes one instance for each part whose drawings it reads.
//
// The shape and text-body hooks (preset geometry, transforms, insets, text bodies) come with the
// drawing reader itself; the spreadsheet reader needs only the theme.
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class OpenXMLDocument;
class Relationships;
class XMLDocument;
class XMLTag;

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

    // Absolute path of a part whose shapes are read in place of the subclass's own; set only while
    // a diagram's drawing part is read.
    Ref<String> m_psXMLDocumentPath;
    Ref<Relationships> m_pRelationshipsOverride;
};

}  // namespace tsr
