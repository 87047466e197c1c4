// A part's elements renamed to the prefixes a reader names its namespaces by, whatever prefix the
// part's writer bound them to: prefixed and default namespaces, declarations the root already
// makes, prefixes a part binds otherwise, subtrees that bind them again and prefix lists in values.
#include <gtest/gtest.h>

#include <string>

#include "engine/containers/XMLHelper.h"
#include "engine/ooxml/OpenXMLNamespaces.h"
#include "tests/engine/containers/XMLTestSupport.h"

namespace tsr {
namespace {

constexpr OpenXMLHousePrefix kTestHousePrefixes[] = {
    {u"urn:main", u"w"},
    {u"urn:rels", u"r"},
    {u"urn:mc", u"mc"},
};

TEST(OpenXMLNamespaces, PartsReadUnderTheHousePrefixes) {
    struct Case {
        const char* why;
        const char* part;
        const char* expected;  // the tree written again; null: left as it is
    };
    const Case cases[] = {
        {"a prefix of its own",
         "<ns0:document xmlns:ns0=\"urn:main\"><ns0:p ns0:val=\"1\" plain=\"2\"/></ns0:document>",
         "<w:document xmlns:w=\"urn:main\"><w:p w:val=\"1\" plain=\"2\"/></w:document>"},
        {"two namespaces under others' prefixes",
         "<a:document xmlns:a=\"urn:main\" xmlns:b=\"urn:rels\"><a:h b:id=\"rId1\"/></a:document>",
         "<w:document xmlns:w=\"urn:main\" xmlns:r=\"urn:rels\"><w:h r:id=\"rId1\"/></w:document>"},
        {"the default namespace: attributes without a prefix stay in none",
         "<document xmlns=\"urn:main\"><p val=\"1\"/></document>",
         "<w:document xmlns=\"urn:main\" xmlns:w=\"urn:main\"><w:p val=\"1\"/></w:document>"},
        {"the house prefix declared too: the other declaration goes",
         "<ns0:document xmlns:ns0=\"urn:main\" xmlns:w=\"urn:main\"><w:p/><ns0:p/></ns0:document>",
         "<w:document xmlns:w=\"urn:main\"><w:p/><w:p/></w:document>"},
        {"already the house prefixes", "<w:document xmlns:w=\"urn:main\"><w:p/></w:document>", nullptr},
        {"the house prefix bound to another namespace",
         "<ns0:document xmlns:ns0=\"urn:main\" xmlns:w=\"urn:other\"><w:p/></ns0:document>", nullptr},
        {"a subtree binding the prefix again keeps its names",
         "<ns0:document xmlns:ns0=\"urn:main\"><ns0:p/><ns0:x xmlns:ns0=\"urn:other\"><ns0:y/></ns0:x></ns0:document>",
         "<w:document xmlns:w=\"urn:main\"><w:p/><ns0:x xmlns:ns0=\"urn:other\"><ns0:y/></ns0:x></w:document>"},
        {"prefix lists follow",
         "<ns0:document xmlns:ns0=\"urn:main\" xmlns:ns1=\"urn:mc\" ns1:Ignorable=\"ns0 w14\"><ns1:Choice "
         "Requires=\"ns0\"/></ns0:document>",
         "<w:document xmlns:w=\"urn:main\" xmlns:mc=\"urn:mc\" mc:Ignorable=\"w w14\"><mc:Choice Requires=\"w\"/>"
         "</w:document>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Ref<XMLDocument> document = XMLHelper::ParseXML(String::fromUTF8(c.part).get(), false, false);
        ASSERT_TRUE(document && document->GetRootTag());
        const bool renamed = OpenXMLNamespaces::UseHousePrefixes(document.get(), kTestHousePrefixes);
        EXPECT_EQ(renamed, c.expected != nullptr);
        EXPECT_EQ(xmltest::Write(document->GetRootTag(), -1), c.expected ? c.expected : c.part);
    }
}

}  // namespace
}  // namespace tsr
