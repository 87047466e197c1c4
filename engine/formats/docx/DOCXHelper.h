#pragma once
// The fixed word-processing markup the system writes: for now the parts a package document makes
// on request when the package lacks them (numbering, footnotes, endnotes), each a new tree with
// its declaration and its root with the namespace declarations word-processing parts carry.
//
// DOCXHelper is a family of class-level operations spread over headers by area.
#include "engine/containers/XMLDocument.h"
#include "engine/ooxml/OpenXMLHelper_TemplateTags.h"

namespace tsr::DOCXHelper {

// A new part: the XML declaration, and a root of that name with the attributes in order.
Ref<XMLDocument> newFixedPartDocument(const char16_t* rootName, OpenXMLHelper::TemplateAttributes rootAttributes);
// The same with the nine namespace declarations of the main document, numbering, notes and
// comments parts.
Ref<XMLDocument> newPartWithWordDeclarations(const char16_t* rootName);

// An empty numbering part ("w:numbering").
Ref<XMLDocument> SetupNumbering();
// An empty footnotes part ("w:footnotes").
Ref<XMLDocument> SetupFootnotes();
// An empty endnotes part ("w:endnotes").
Ref<XMLDocument> SetupEndnotes();

}  // namespace tsr::DOCXHelper
