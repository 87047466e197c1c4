#pragma once
// The drawing reader's hook object for one slide-like part (slide, layout, master, notes slide or
// notes master): a shape that leaves its geometry, position or text-body values unsaid takes them
// from the matching placeholder of the layout and master, and colours resolve through the part's
// colour map and theme.
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"

namespace tsr {

class PPTXSlideBase;

class PPTXSetupShapeHelper : public OpenXMLSetupShapeHelper {
public:
    // The part is not held: it outlives the reading of its shapes.
    explicit PPTXSetupShapeHelper(PPTXSlideBase* slide) : m_pPPTXSlide(slide) {}

    OpenXMLDocument* GetOpenXMLDocument() override;
    // The base's answer when it has one (a diagram's drawing part being read), else the part's own.
    Ref<Relationships> GetRelationships() override;
    String* GetRootStartPath() override;
    Ref<String> GetContainerStartPath() override;
    Ref<String> GetShapePrst(XMLTag* shapeTag, OpenXMLNvSpPr* nvSpPr, ObjectRef* spPrHolder) override;
    void SetupShapeTransform(TessaryObjectBase* object, XMLTag* shapeTag, OpenXMLNvSpPr* nvSpPr,
                             OpenXMLGrpXfrm* groupTransform) override;
    XMLTag* FindXMLClrMapTag() override;
    XMLDocument* GetThemeXMLDocument() override;
    int32_t GetETAT(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) override;
    double GetLeftInset(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) override;
    double GetRightInset(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) override;
    double GetTopInset(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) override;
    double GetBottomInset(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) override;
    bool GetWrapText(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) override;
    bool GetShapeGrowsToText(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) override;
    double GetFontScale(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) override;
    // The shape's own text body, else its layout's and master's placeholder, has a:normAutofit.
    bool GetShrinkTextOnOverflow(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) override;
    double GetLineSpacingReduction(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) override;
    // The autofit scale and reduction first, then the text with its inherited values.
    Ref<Document1> DocumentFromTxBody_(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* themeFontTag,
                                       XMLTag* fontRefTag) override;

    PPTXSlideBase* m_pPPTXSlide = nullptr;
};

}  // namespace tsr
