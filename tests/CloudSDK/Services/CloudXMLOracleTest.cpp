// The storage library's XML trees of WebDAV bodies that independent programs wrote (requests of
// cadaver and litmus, answers of lighttpd's WebDAV module, documents written by lxml; see
// tests/fixtures/cloud-xml/NOTE) against lxml's view of the same bodies, through
// tests/fixtures/cloud-xml/check_trees.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudMemoryStreams.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Arrays.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudXML.h"
#include "platform/foundation/Foundation.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;
namespace CH = tsr::CloudXMLHelper;

namespace {

// Gives the text as UTF-8 without XML's four white space characters at either end. Null, empty and
// all-white text all give "". The tail is cut first, so an all-white string is already empty when
// the leading scan starts.
std::string cloudXmlOracleTrimmed(const String* text) {
    if (CR::IsNull(text)) return "";
    std::string s = text->toUTF8();
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.back())) s.pop_back();
    size_t start = 0;
    while (start < s.size() && space(s[start])) ++start;
    return s.substr(start);
}

// Appends the tag and everything under it to out as records, each ended by the byte 0x1e: E for
// the name, A for an attribute, T for text, then the sub-tags in order by recursion. <a
// x="1">t<b/></a> gives "E a", "A x=1", "T t", "E b".
void cloudXmlOracleView(const CloudXMLTag* tag, std::string& out) {
    out += "E " + cloudXmlOracleTrimmed(tag->GetName_()) + "\x1e";
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        const CloudXMLAttribute* attribute = tag->GetAttributeAt(i);
        const std::string name = cloudXmlOracleTrimmed(attribute->GetName_());
        // lxml keeps namespace declarations apart from an element's attributes, so they are left
        // out here too. The rfind with position 0 tests for a leading "xmlns:".
        if (name == "xmlns" || name.rfind("xmlns:", 0) == 0) continue;
        out += "A " + name + "=" +
               (attribute->GetUnquotedValue(true) ? attribute->GetUnquotedValue(true)->toUTF8() : "") + "\x1e";
    }
    // References are decoded before trimming, and text that is nothing but white space leaves no T
    // record, so indentation between tags does not count.
    const std::string text = cloudXmlOracleTrimmed(tag->GetCText(true));
    if (!text.empty()) out += "T " + text + "\x1e";
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) cloudXmlOracleView(tag->GetSubTag(i), out);
}

}  // namespace

TEST(CloudXMLOracle, WebDAVBodiesAgreeWithLxml) {
    if (!tsr::testing::HavePythonModule("lxml")) GTEST_SKIP() << "Python's lxml is not installed";
    const std::string fixtures = tsr::testing::FixturePath("cloud-xml");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fixtures))
        if (entry.path().extension() == ".xml") names.push_back(entry.path().string());
    // A directory is listed in no fixed order. Sorting gives each body the same place and the same
    // back-file number on each run.
    std::sort(names.begin(), names.end());
    // Without a lower bound, an empty fixture folder would pass with nothing compared.
    ASSERT_GE(names.size(), 40u);
    tsr::testing::TemporaryFolder folder;
    std::string cases;
    int written = 0;
    for (const std::string& name : names) {
        const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(name);
        // As the server hands a body over: its UTF-8 bytes one to a unit.
        const Ref<String> body = String::create(std::u16string(bytes.begin(), bytes.end()));
        // The first flag says that each unit of the body holds one byte and that the bytes are
        // UTF-8.
        Ref<CloudXMLDocument> document = CH::CloudParseXML(body.get(), true, false);
        ASSERT_TRUE(document) << name;
        std::string view;
        cloudXmlOracleView(document->GetRootTag(), view);
        // The last separator goes, so that splitting on 0x1e yields no empty record at the end.
        if (!view.empty()) view.pop_back();
        Ref<MutableArray> prefixes = CR::CreateArray(), uris = CR::CreateArray();
        CH::GetUsedNamespaces(document->GetRootTag(), prefixes.get(), uris.get());
        const Ref<String> dav = CH::GetNamespaceFromURI(prefixes.get(), uris.get(), u"DAV:"_s.get());
        CloudMemoryOutputStream out;
        ASSERT_TRUE(document->WriteToStream(&out, 0)) << name;
        uint32_t length = 0;
        const uint8_t* text = out.GetBytes(&length);
        const std::string back = folder.native("back-" + std::to_string(++written) + ".xml");
        tsr::testing::WriteFileBytes(back, text, length);
        // One line per body, with four fields parted by tabs: the fixture, the view, the prefix
        // bound to DAV: and the file written back. A "-" means that no prefix was found, which
        // differs from the empty prefix of a default namespace.
        cases += name + "\t" + view + "\t" + (dav ? dav->toUTF8() : "-") + "\t" + back + "\n";
    }
    folder.write("cases.txt", cases);
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(
        tsr::testing::FixturePath("cloud-xml/check_trees.py") + " '" + folder.native("cases.txt") + "'");
    // A missing tool skips the test, while a disagreement gives a non-zero status and fails with
    // the checker's output.
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    std::printf("%s", run.output.c_str());
}
