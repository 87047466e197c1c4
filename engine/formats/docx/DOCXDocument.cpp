#include "engine/formats/docx/DOCXDocument.h"

#include "engine/formats/docx/DOCXContentTypes.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXNumbering.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/ooxml/OpenXMLNamespaces.h"

namespace tsr {

namespace {

// The prefixes the word-processing reader and writer name elements by. Other writers bind the
// same namespaces to prefixes of their own ("ns0:") or to the default namespace.
// clang-format off
constexpr OpenXMLHousePrefix kDOCXHousePrefixes[] = {
    {u"http://schemas.openxmlformats.org/wordprocessingml/2006/main", u"w"},
    {u"http://schemas.openxmlformats.org/officeDocument/2006/relationships", u"r"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing", u"wp"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/main", u"a"},
    {u"http://schemas.openxmlformats.org/drawingml/2006/picture", u"pic"},
    {u"http://schemas.openxmlformats.org/markup-compatibility/2006", u"mc"},
    {u"http://schemas.microsoft.com/office/word/2010/wordml", u"w14"},
    {u"http://schemas.microsoft.com/office/word/2010/wordprocessingShape", u"wps"},
    {u"urn:schemas-microsoft-com:vml", u"v"},
    {u"urn:schemas-microsoft-com:office:office", u"o"},
};
// clang-format on

}  // namespace

DOCXDocument::DOCXDocument() : m_pUsedLists(MutableArray::create()), m_pObjectCallback(MutableArray::create()) {
    m_bPreserveWhitespace = false;
    m_housePrefixes = kDOCXHousePrefixes;
}

DOCXDocument::~DOCXDocument() = default;


}  // namespace tsr
