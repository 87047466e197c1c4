#pragma once
// A slide of a presentation package read through the drawing reader the way the presentation
// reader will read it: the package, the slide's relationships and folder, the colour map of the
// slide's master (slide, layout, master through their relationships), the master's theme, and each
// shape's own a:prstGeom (no placeholder inheritance). Tests, the benchmark and the fuzz target
// share it.
#include <string>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/ooxml/OpenXMLGrpXfrm.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/Relationships.h"

namespace tsr::testing {

class DrawingMLSlideHook : public OpenXMLSetupShapeHelper {
public:
    static constexpr const char16_t* kSlideLayoutType =
        u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
    static constexpr const char16_t* kSlideMasterType =
        u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideMaster";
    static constexpr const char16_t* kThemeType =
        u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";

    // The slide part at an absolute path ("/ppt/slides/slide1.xml"); what is missing along the
    // way (layout, master, colour map, theme) is simply not there.
    DrawingMLSlideHook(OpenXMLDocument* package, const std::u16string& slidePath)
        : m_package(package), m_slidePath(String::create(slidePath)) {
        m_slide = package->GetXMLDocumentFromZippedFile(m_slidePath.get());
        m_slideRelationships = relationshipsOfPart(m_slidePath.get());
        const Ref<String> layoutPath = relatedPartPath(m_slidePath.get(), m_slideRelationships.get(), kSlideLayoutType);
        const Ref<Relationships> layoutRelationships = relationshipsOfPart(layoutPath.get());
        const Ref<String> masterPath = relatedPartPath(layoutPath.get(), layoutRelationships.get(), kSlideMasterType);
        m_master = masterPath ? package->GetXMLDocumentFromZippedFile(masterPath.get()) : nullptr;
        const Ref<Relationships> masterRelationships = relationshipsOfPart(masterPath.get());
        const Ref<String> themePath = relatedPartPath(masterPath.get(), masterRelationships.get(), kThemeType);
        m_theme = themePath ? package->GetXMLDocumentFromZippedFile(themePath.get()) : nullptr;
    }

    // The slide's tree from elsewhere (the fuzz target's input), read as the part at the path.
    void SetSlide(Ref<XMLDocument> slide) { m_slide = std::move(slide); }
    XMLDocument* GetSlide() const { return m_slide.get(); }
    // p:cSld/p:spTree of the slide, or null.
    XMLTag* GetShapeTree() const {
        const XMLTag* root = m_slide ? m_slide->GetRootTag() : nullptr;
        const XMLTag* cSld = root ? root->FindSubTag(String::literal(u"p:cSld").get(), 0) : nullptr;
        return cSld ? cSld->FindSubTag(String::literal(u"p:spTree").get(), 0) : nullptr;
    }
    // Every shape of the shape tree, read with the slide's drawing space as the outermost
    // transform.
    OpenXMLReaderWriter::DrawingObjectList ReadShapeTree(Object* owner) {
        OpenXMLReaderWriter::DrawingObjectList objects;
        const Ref<OpenXMLGrpXfrm> outermost = make<OpenXMLGrpXfrm>();
        // Every shape's fill and line asks for the colour map, which is the master's for the whole
        // slide: it is found once for the read, as the presentation reader keeps it per slide.
        struct SlideClrMapScope {
            DrawingMLSlideHook* hook;
            ~SlideClrMapScope() {
                hook->m_slideClrMap = nullptr;
                hook->m_bSlideClrMapFound = false;
            }
        } clrMapScope{this};
        m_slideClrMap = Ref<XMLTag>(masterClrMap());
        m_bSlideClrMapFound = true;
        OpenXMLReaderWriter::AddShapesToContainer(GetShapeTree(), owner, &objects, outermost.get(), this, nullptr);
        return objects;
    }

    OpenXMLDocument* GetOpenXMLDocument() override { return m_package; }
    Ref<Relationships> GetRelationships() override {
        if (Ref<Relationships> relationships = OpenXMLSetupShapeHelper::GetRelationships()) return relationships;
        return m_slideRelationships;
    }
    Ref<String> GetContainerStartPath() override {
        if (Ref<String> path = OpenXMLSetupShapeHelper::GetContainerStartPath()) return path;
        return folderOf(m_slidePath.get());
    }
    // The folder above the slide's ("/ppt" for "/ppt/slides/slide1.xml"): where the table styles are.
    String* GetRootStartPath() override {
        if (!m_rootPath) m_rootPath = folderOf(folderOf(m_slidePath.get()).get());
        return m_rootPath.get();
    }
    XMLTag* FindXMLClrMapTag() override { return m_bSlideClrMapFound ? m_slideClrMap.get() : masterClrMap(); }
    XMLDocument* GetThemeXMLDocument() override { return m_theme.get(); }
    Ref<String> GetShapePrst(XMLTag* shapeTag, OpenXMLNvSpPr* /*nvSpPr*/, ObjectRef* spPrHolder) override {
        return OpenXMLReaderWriter::readShapePrstThroughHook(this, shapeTag, spPrHolder);
    }
    void SetupShapeTransform(TessaryObjectBase* object, XMLTag* shapeTag, OpenXMLNvSpPr* /*nvSpPr*/,
                             OpenXMLGrpXfrm* groupTransform) override {
        OpenXMLReaderWriter::setupShapeTransformThroughHook(this, object, shapeTag, groupTransform);
    }

    OpenXMLDocument* m_package;
    Ref<String> m_slidePath;
    Ref<XMLDocument> m_slide;
    Ref<Relationships> m_slideRelationships;
    Ref<XMLDocument> m_master;
    Ref<XMLDocument> m_theme;
    Ref<String> m_rootPath;

private:
    XMLTag* masterClrMap() const {
        static const Ref<String> clrMap = String::literal(u"p:clrMap");
        const XMLTag* root = m_master ? m_master->GetRootTag() : nullptr;
        return root ? root->FindSubTag(clrMap.get(), 0) : nullptr;
    }

    // The master's colour map while ReadShapeTree reads the slide.
    Ref<XMLTag> m_slideClrMap;
    bool m_bSlideClrMapFound = false;

    static Ref<String> folderOf(const String* path) {
        const std::u16string_view text = path->view();
        const size_t slash = text.rfind(u'/');
        return String::create(std::u16string(text.substr(0, slash == std::u16string_view::npos ? 0 : slash)));
    }
    Ref<Relationships> relationshipsOfPart(const String* partPath) const {
        if (!partPath) return nullptr;
        const Ref<String> relsPath = OpenXMLHelper::RelTargetFromTarget(partPath);
        Ref<XMLDocument> rels = m_package->GetXMLDocumentFromZippedFile(relsPath.get());
        return rels ? m_package->RelationshipsFromXML(std::move(rels)) : nullptr;
    }
    static Ref<String> relatedPartPath(const String* partPath, const Relationships* relationships,
                                       const char16_t* type) {
        if (!partPath || !relationships) return nullptr;
        const String* target = relationships->GetTargetForType(String::literal(type).get());
        return target ? OpenXMLPackagePaths::ResolvePartName(folderOf(partPath).get(), target) : nullptr;
    }
};

}  // namespace tsr::testing
