// Feeds arbitrary text to the XML parser, walks and writes what it accepts, and checks that
// everything written parses again into the same tree when written a second time.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/containers/XMLHelper.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/ObjectRef.h"

namespace {

std::string Write(tsr::XMLDocument* document) {
    tsr::Ref<tsr::MemoryOutputStream> stream = tsr::make<tsr::MemoryOutputStream>(0);
    if (!document->WriteToStream(stream, -1)) std::abort();
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
}

void Walk(tsr::XMLTag* tag) {
    tsr::Ref<tsr::String> text = tag->GetCText(true);
    tsr::Ref<tsr::String> value = tag->GetUnquotedAttributeValue(tsr::String::literal(u"val"));
    tsr::Ref<tsr::MutableArray> prefixes = tsr::MutableArray::create();
    tsr::Ref<tsr::MutableArray> uris = tsr::MutableArray::create();
    tsr::XMLHelper::GetUsedNamespaces(tag, prefixes, uris);
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
        tsr::XMLTag* child = tag->GetSubTag(i);
        if (child && i < 8) Walk(child);  // a few per level keeps each input cheap
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // Odd sizes are read as UTF-8, even ones as UTF-16 units, so both kinds of text are tried.
    tsr::Ref<tsr::String> text;
    if (size % 2) {
        text = tsr::String::fromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
    } else {
        std::u16string units(size / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        text = tsr::String::create(std::move(units));
    }
    tsr::Ref<tsr::XMLDocument> document = tsr::XMLHelper::ParseXML(text, false, false);
    if (!document) return 0;
    Walk(document->GetRootTag());
    tsr::Ref<tsr::XMLTag> copy = document->GetRootTag()->copy();
    document.reset();
    if (!copy->Match(copy.get())) std::abort();  // a tree equals itself

    tsr::Ref<tsr::XMLDocument> rebuilt = tsr::make<tsr::XMLDocument>();
    rebuilt->ReplaceRootTag(copy);
    const std::string first = Write(rebuilt);
    tsr::Ref<tsr::XMLDocument> again = tsr::XMLHelper::ParseXML(tsr::String::fromUTF8(first), false, false);
    // What the writer produced with a named root must parse, and what that tree writes must
    // parse into an equal tree.
    if (!copy->NameView().empty()) {
        if (!again) std::abort();
        const std::string second = Write(again);
        tsr::Ref<tsr::XMLDocument> third = tsr::XMLHelper::ParseXML(tsr::String::fromUTF8(second), false, false);
        if (!third || !again->Match(third)) std::abort();
    }
    return 0;
}
