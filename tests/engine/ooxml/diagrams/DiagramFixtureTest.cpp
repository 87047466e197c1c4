/*
 * Reads the four diagram parts of each package into typed trees, flattens every tree into text
 * lines and compares the lines with a stored JSON fixture. The test calls diagramPackageLines once
 * a package; it picks the root parser by part name, hands the tree to the writer for that kind of
 * part and then checks the tree against its own tags. All writers append to one vector, so the
 * order in which they visit the tree is part of what is compared.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/ooxml/DML_Colors.h"
#include "engine/ooxml/diagrams/DML_DiagramColors.h"
#include "engine/ooxml/diagrams/DML_DiagramData.h"
#include "engine/ooxml/diagrams/DML_DiagramLayout.h"
#include "engine/ooxml/diagrams/DML_DiagramRoots.h"
#include "engine/ooxml/diagrams/DML_DiagramStyles.h"
#include "tests/engine/ooxml/ElementFixtureParts.h"
#include "tests/support/ElementConservation.h"

// The hand-written diagram parts of tests/fixtures/ooxml/diagrams, placed into a LibreOffice and a
// python-docx package (see the NOTE there), read through the four roots: the lines written here
// must be the ones the fixture script wrote from what lxml reads.
namespace tsr {
namespace {

// A null string becomes "-", so an absent attribute still fills its column and differs from one
// that is present but empty.
std::string diagramText(const String* text) { return text ? text->toUTF8() : std::string("-"); }

// Drops the namespace prefix: "dgm:pt" gives "pt". Without a colon find returns npos, and npos + 1
// wraps to 0, so the whole name is kept.
std::string diagramLocalName(const OpenXMLBase* element) {
    const std::string name = element->m_pXMLTag->GetName_()->toUTF8();
    return name.substr(name.find(':') + 1);
}

// Writes points, then connections, then one drawing line. An absent list adds no lines, while the
// drawing line is written for every model, with "-" when no id is found.
void diagramDataLines(const DML_21_4_dataModel& model, std::vector<std::string>& lines) {
    const testing::ReflectedClass* prSetClass = testing::FindReflectedClass("DML_21_4_prSet");
    if (model.m_ptLst) {
        for (const Ref<DML_21_4_pt>& pt : model.m_ptLst->m_pPts) {
            lines.push_back("pt " + diagramText(pt->m_psModelId.get()) + " " + diagramText(pt->m_psType.get()) + " " +
                            diagramText(pt->m_psCxnId.get()));
            if (pt->m_prSet) {
                std::string line = "prSet ";
                bool first = true;
                // The attributes come from the reflected fields instead of a list written here, so
                // their order in the line is the order of the reflection table, not that of the
                // document.
                for (const testing::ReflectedField& field : prSetClass->fields) {
                    if (field.kind != testing::ReflectedKind::Text) continue;
                    // Unlike the other columns, an unset attribute is left out instead of shown as
                    // "-"; the name in front of each value tells which ones are there.
                    if (const String* value = field.text(pt->m_prSet.get())) {
                        line += std::string(first ? "" : " ") +
                                String::create(std::u16string_view(field.name))->toUTF8() + "=" + value->toUTF8();
                        first = false;
                    }
                }
                // Pushed even when no text attribute is set, so that an empty property set still
                // differs from a missing one.
                lines.push_back(line);
            }
            // Only the number of paragraphs is compared here, not their text.
            if (pt->m_t) lines.push_back("t paragraphs=" + std::to_string(pt->m_t->m_pPs.size()));
        }
    }
    if (model.m_cxnLst) {
        for (const Ref<DML_21_4_cxn>& cxn : model.m_cxnLst->m_pCxns) {
            lines.push_back("cxn " + diagramText(cxn->m_psModelId.get()) + " " + diagramText(cxn->m_psType.get()) +
                            " " + diagramText(cxn->m_psSrcId.get()) + " " + diagramText(cxn->m_psDestId.get()));
        }
    }
    // As the diagram-shape set-up reads it: the first extension's "dsp:dataModelExt".
    Ref<String> relId;
    if (model.m_extLst && !model.m_extLst->m_pExts.empty()) {
        XMLTag* ext = model.m_extLst->m_pExts[0]->m_pXMLTag;
        // Stops at the first matching tag that yields a relId; a matching tag without one lets the
        // search go on.
        for (uint32_t i = 0; i < ext->GetSubTagCount() && !relId; ++i) {
            if (ext->GetSubTag(i)->MatchName(std::u16string_view(u"dsp:dataModelExt"))) {
                relId = ext->GetSubTag(i)->GetUnquotedAttributeValue(String::fromUTF8("relId").get());
            }
        }
    }
    lines.push_back("drawing relId=" + diagramText(relId.get()));
}

// Declared ahead because the two statement writers call each other: a statement lists its
// children, and a child may be a statement again.
void diagramStatementLines(const std::vector<Ref<DiagramMLBase>>& elements, int depth, std::vector<std::string>& lines);

std::string diagramIndent(int depth) { return std::string(static_cast<size_t>(depth) * 2, ' '); }

// Also used for the if and else branches of a choose, so their contents are indented one level
// below the branch line.
void diagramStatementLine(const DML_21_4_StatementBase& statement, int depth, std::vector<std::string>& lines) {
    lines.push_back(diagramIndent(depth) + diagramLocalName(&statement) + " " + diagramText(statement.m_psName_.get()));
    diagramStatementLines(statement.m_pElements, depth + 1, lines);
}

void diagramStatementLines(const std::vector<Ref<DiagramMLBase>>& elements, int depth,
                           std::vector<std::string>& lines) {
    // A choose at depth 1 is indented by two spaces, its branches by four and their contents by
    // six. The if branches come in their stored order and the else last. An element that is
    // neither a statement nor a choose gets one line ending in "-" and is not descended into.
    for (const Ref<DiagramMLBase>& element : elements) {
        if (auto* statement = dynamic_cast<const DML_21_4_StatementBase*>(element.get())) {
            diagramStatementLine(*statement, depth, lines);
        } else if (auto* choose = dynamic_cast<const DML_21_4_choose*>(element.get())) {
            lines.push_back(diagramIndent(depth) + "choose " + diagramText(choose->m_psName.get()));
            for (const Ref<DML_21_4_if>& branch : choose->m_pIfs) diagramStatementLine(*branch, depth + 1, lines);
            if (choose->m_else) diagramStatementLine(*choose->m_else, depth + 1, lines);
        } else {
            lines.push_back(diagramIndent(depth) + diagramLocalName(element.get()) + " -");
        }
    }
}

void diagramColourLines(const DML_21_4_colorsDef& colours, std::vector<std::string>& lines) {
    for (const Ref<DML_21_4_title>& title : colours.m_pTitles) {
        lines.push_back("title " + diagramText(title->m_psLang.get()) + " " + diagramText(title->m_psVal.get()));
    }
    for (const Ref<DML_21_4_styleLbl>& label : colours.m_pStyleLbls) {
        lines.push_back("styleLbl " + diagramText(label->m_psName.get()));
        // This table fixes the order of the lines within a label, whatever order the lists have in
        // the document.
        const std::pair<const char*, const DML_21_4_ClrLstBase*> lists[] = {
            {"effectClrLst", label->m_effectClrLst.get()}, {"fillClrLst", label->m_fillClrLst.get()},
            {"linClrLst", label->m_linClrLst.get()},       {"txEffectClrLst", label->m_txEffectClrLst.get()},
            {"txFillClrLst", label->m_txFillClrLst.get()}, {"txLinClrLst", label->m_txLinClrLst.get()},
        };
        for (const auto& [kind, list] : lists) {
            // An absent list writes no line, whereas a list without colours writes one ending in
            // "[]".
            if (!list) continue;
            std::string members;
            for (const Ref<OpenXMLBase>& colour : list->m_pClrs_) {
                // The list holds its colours by their common base, so the value is read from the
                // tag; a colour without it shows "-". A schemeClr with val accent1 becomes
                // "schemeClr:accent1".
                Ref<String> val = colour->m_pXMLTag->GetUnquotedAttributeValue(String::fromUTF8("val").get());
                members += (members.empty() ? "" : " ") + diagramLocalName(colour.get()) + ":" + diagramText(val.get());
            }
            lines.push_back(std::string("  ") + kind + " " + diagramText(list->m_psMeth_.get()) + " " +
                            diagramText(list->m_psHueDir_.get()) + " [" + members + "]");
        }
    }
}

void diagramStyleLines(const DML_21_4_styleDef& styles, std::vector<std::string>& lines) {
    for (const Ref<DML_21_4_5_10_styleLbl>& label : styles.m_pStyleLbls) {
        // Stays null, and so prints "-", unless both the scene and its camera are there.
        Ref<String> camera;
        if (label->m_scene3d && label->m_scene3d->m_camera) {
            camera = label->m_scene3d->m_camera->m_pXMLTag->GetUnquotedAttributeValue(String::fromUTF8("prst").get());
        }
        std::string txPr;
        if (label->m_txPr) {
            // The tag-only children in the order written, as lxml lists them.
            for (uint32_t i = 0; i < label->m_txPr->m_pXMLTag->GetSubTagCount(); ++i) {
                const XMLTag* child = label->m_txPr->m_pXMLTag->GetSubTag(i);
                // Compares tag addresses, so a child is listed only if the tree holds that very
                // tag. One that the parser passed over is missing from the line and shows up as a
                // difference from the fixture.
                const bool held = (label->m_txPr->m_flatTx && label->m_txPr->m_flatTx->m_pXMLTag == child) ||
                                  (label->m_txPr->m_sp3d && label->m_txPr->m_sp3d->m_pXMLTag == child);
                const std::string name = child->GetName_()->toUTF8();
                if (held) txPr += (txPr.empty() ? "" : " ") + name.substr(name.find(':') + 1);
            }
        }
        lines.push_back("styleLbl " + diagramText(label->m_psName.get()) + " camera=" + diagramText(camera.get()) +
                        " z=" + diagramText(label->m_sp3d ? label->m_sp3d->m_psZ.get() : nullptr) +
                        " bevelT=" + (label->m_sp3d && label->m_sp3d->m_bevelT ? "yes" : "no") +
                        " txPr=" + (txPr.empty() ? "-" : txPr));
    }
}

// What the four trees of one package give, each also checked against its tags.
std::vector<std::string> diagramPackageLines(const char* package) {
    std::vector<std::string> lines;
    const auto parts = testing::ReadElementFixtureParts(
        package, std::regex("diagrams/(colors|data|layout|quickStyle)1\\.xml$"), "ooxml/diagrams/");
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. The parts that were found are still written.
    EXPECT_EQ(parts.size(), 4u) << package;
    for (const testing::ElementFixturePart& part : parts) {
        lines.push_back("part " + part.name);
        // Keeps the tree alive after the typed reference of its branch has gone, for the
        // conservation check below.
        Ref<OpenXMLBase> root;
        std::string className;
        if (part.name.ends_with("data1.xml")) {
            Ref<DML_21_4_dataModel> model = DML_21_4_dataModel::ParseDataModelDocument(part.document, nullptr);
            diagramDataLines(*model, lines);
            root = model, className = "DML_21_4_dataModel";
        } else if (part.name.ends_with("layout1.xml")) {
            Ref<DML_21_4_layoutDef> layout = DML_21_4_layoutDef::ParseLayoutDef(part.document, nullptr);
            // The root node is wrapped in a list of one so that it passes through the same
            // dispatch as nested elements.
            if (layout->m_layoutNode) diagramStatementLines({Ref<DiagramMLBase>(layout->m_layoutNode)}, 0, lines);
            root = layout, className = "DML_21_4_layoutDef";
        } else if (part.name.ends_with("colors1.xml")) {
            Ref<DML_21_4_colorsDef> colours = DML_21_4_colorsDef::ParseColorsDef(part.document, nullptr);
            diagramColourLines(*colours, lines);
            root = colours, className = "DML_21_4_colorsDef";
        } else {
            Ref<DML_21_4_styleDef> styles = DML_21_4_styleDef::ParseStyleDef(part.document, nullptr);
            diagramStyleLines(*styles, lines);
            root = styles, className = "DML_21_4_styleDef";
        }
        // The class name is passed as text beside the base pointer, so each branch has to set both
        // to the same class. Only the first difference is printed.
        const std::vector<std::string> lost = testing::ConservationDifferences(root.get(), className);
        EXPECT_TRUE(lost.empty()) << part.name << ": " << (lost.empty() ? "" : lost.front());
    }
    return lines;
}

TEST(DiagramFixtures, TreesGiveWhatLxmlReads) {
    std::vector<std::pair<std::string, std::vector<std::string>>> packages;
    for (const char* package : {"diagrams.docx", "diagrams.pptx"})
        packages.emplace_back(package, diagramPackageLines(package));
    testing::ExpectFixtureJsonLines(testing::PackageLinesJson(packages), "diagrams.json", "ooxml/diagrams/");
}

}  // namespace
}  // namespace tsr
