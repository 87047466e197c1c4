#pragma once
// Shared helpers of the XML tests: parsing from UTF-8 source text, writing to bytes, and an
// independent well-formedness check of what was written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/EngineText.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::xmltest {

inline Ref<String> U(const char* utf8) { return String::fromUTF8(utf8); }

inline Ref<XMLDocument> Parse(const char* utf8, bool preserve = false) {
    return XMLHelper::ParseXML(U(utf8), false, preserve);
}

using tsr::testing::Utf8;

inline std::string WrittenText(MemoryOutputStream* stream) {
    const std::vector<uint8_t> bytes = tsr::testing::WrittenBytes(*stream);
    return std::string(bytes.begin(), bytes.end());
}

inline std::string Write(XMLTag* tag, int32_t mode) {
    Ref<MemoryOutputStream> stream = make<MemoryOutputStream>(0);
    EXPECT_TRUE(tag->WriteToStream(stream, mode));
    return WrittenText(stream);
}

inline std::string Write(XMLDocument* document, int32_t mode = -1) {
    Ref<MemoryOutputStream> stream = make<MemoryOutputStream>(0);
    EXPECT_TRUE(document->WriteToStream(stream, mode));
    return WrittenText(stream);
}

inline bool HaveXmllint() { return tsr::testing::HaveCommand("xmllint"); }

// Runs xmllint on the text; answers its complaint, or "" when the text is well-formed.
inline std::string XmllintErrors(const std::string& xml) {
    tsr::testing::TemporaryFolder folder;
    folder.write("written.xml", xml);
    const tsr::testing::ToolRun run = tsr::testing::RunShell("xmllint --noout --nonet " + folder.native("written.xml"));
    if (run.status != 0 && run.output.empty()) return "xmllint failed";
    return run.output;
}

}  // namespace tsr::xmltest
