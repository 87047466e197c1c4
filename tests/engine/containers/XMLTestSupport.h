#pragma once
// Shared helpers of the XML tests: parsing from UTF-8 source text, writing to bytes, and an
// independent well-formedness check of what was written.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/containers/XMLHelper.h"
#include "engine/foundation/MemoryOutputStream.h"

namespace tsr::xmltest {

inline Ref<String> U(const char* utf8) { return String::fromUTF8(utf8); }

inline Ref<XMLDocument> Parse(const char* utf8, bool preserve = false) {
    return XMLHelper::ParseXML(U(utf8), false, preserve);
}

inline std::string Utf8(const String* s) { return s ? s->toUTF8() : std::string("<null>"); }

inline std::string Bytes(MemoryOutputStream* stream) {
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
}

inline std::string Write(XMLTag* tag, int32_t mode) {
    Ref<MemoryOutputStream> stream = make<MemoryOutputStream>(0);
    EXPECT_TRUE(tag->WriteToStream(stream, mode));
    return Bytes(stream);
}

inline std::string Write(XMLDocument* document, int32_t mode = -1) {
    Ref<MemoryOutputStream> stream = make<MemoryOutputStream>(0);
    EXPECT_TRUE(document->WriteToStream(stream, mode));
    return Bytes(stream);
}

inline bool HaveXmllint() { return std::system("command -v xmllint >/dev/null 2>&1") == 0; }

// Runs xmllint on the text; answers its complaint, or "" when the text is well-formed.
inline std::string XmllintErrors(const std::string& xml) {
    char path[] = "/tmp/tsr-xml-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "cannot make a temporary file";
    { std::ofstream(path, std::ios::binary) << xml; }
    close(fd);
    const std::string command = std::string("xmllint --noout --nonet ") + path + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[512];
        while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
        const int status = pclose(pipe);
        if (status != 0 && output.empty()) output = "xmllint failed";
    }
    std::remove(path);
    return output;
}

}  // namespace tsr::xmltest
