// Hands XML text to the diagram part roots: the first byte picks the root (data model, layout
// definition, colours definition, style definition), the rest is the part. The tree is walked
// through the reflection table and must give back its tags less only what its classes may drop,
// and a data model's drawing relationship is looked up as the diagram-shape set-up does: in the
// first extension's tag, the "relId" of its "dsp:dataModelExt" child.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/ooxml/diagrams/DML_DiagramRoots.h"
#include "tests/support/ElementConservation.h"

namespace {

void walkDiagramTree(const tsr::OpenXMLBase* root, const char* className) {
    if (!root) return;
    if (!tsr::testing::ConservationDifferences(root, className).empty()) std::abort();
    std::vector<std::pair<std::string, std::string>> inventory;
    tsr::testing::CollectUnrecognised(root, className, inventory);
}

void readDrawingRelationship(const tsr::DML_21_4_dataModel* model) {
    if (!model || !model->m_extLst || model->m_extLst->m_pExts.empty()) return;
    const tsr::XMLTag* ext = model->m_extLst->m_pExts[0]->m_pXMLTag;
    if (!ext) std::abort();
    static const tsr::Ref<tsr::String> kDataModelExt = tsr::String::fromUTF8("dsp:dataModelExt");
    static const tsr::Ref<tsr::String> kRelId = tsr::String::fromUTF8("relId");
    for (uint32_t i = 0; i < ext->GetSubTagCount(); ++i) {
        const tsr::XMLTag* child = ext->GetSubTag(i);
        if (child->MatchName(kDataModelExt->view())) {
            tsr::Ref<tsr::String> relId = child->GetUnquotedAttributeValue(kRelId.get());
            if (relId) (void)relId->toUTF8();
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 18)) return 0;
    tsr::Ref<tsr::String> text =
        tsr::String::fromUTF8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    tsr::Ref<tsr::XMLDocument> document = tsr::XMLHelper::ParseXML(text, false, false);
    if (!document) return 0;
    switch (data[0] % 4) {
        case 0: {
            tsr::Ref<tsr::DML_21_4_dataModel> model =
                tsr::DML_21_4_dataModel::ParseDataModelDocument(document, nullptr);
            walkDiagramTree(model.get(), "DML_21_4_dataModel");
            readDrawingRelationship(model.get());
            break;
        }
        case 1:
            walkDiagramTree(tsr::DML_21_4_layoutDef::ParseLayoutDef(document, nullptr).get(), "DML_21_4_layoutDef");
            break;
        case 2:
            walkDiagramTree(tsr::DML_21_4_colorsDef::ParseColorsDef(document, nullptr).get(), "DML_21_4_colorsDef");
            break;
        default:
            walkDiagramTree(tsr::DML_21_4_styleDef::ParseStyleDef(document, nullptr).get(), "DML_21_4_styleDef");
            break;
    }
    return 0;
}
