#pragma once
// Turns element trees into UTF-8 XML text. Whatever the tree holds, the output is
// well-formed: names lose characters no XML name may hold, values and texts are escaped where
// they would otherwise break the markup, references that only this engine understands are
// written as the characters they stand for, and characters outside XML 1.0 are dropped.
// Output is collected and handed to the stream in large blocks.
#include <cstdint>
#include <string>
#include <string_view>

namespace tsr {

class BaseBinaryOutputStream;
class XMLAttribute;
class XMLTag;

class XMLWriter {
public:
    explicit XMLWriter(BaseBinaryOutputStream* stream) : m_pStream(stream) {}
    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;

    // Writes the tag and its subtree (a header tag as the XML declaration); no recursion.
    void WriteTag(const XMLTag* tag, int32_t mode);
    void WriteName(std::u16string_view name);
    void WriteAttribute(const XMLAttribute* attribute);
    // Hands what is left to the stream; true when every write succeeded.
    bool Finish();

private:
    enum class Kind { KeptText, LiteralText, Value };

    void Raw(std::string_view bytes);
    void Flush();
    // The name with every character that may not stand in an XML name removed.
    static std::u16string_view CleanName(std::u16string_view name, std::u16string& scratch);
    void Content(std::u16string_view text, Kind kind, char16_t delimiter);
    void Unit(char16_t unit, Kind kind, char16_t delimiter);
    void CodePoint(uint32_t cp);
    void WriteValue(std::u16string_view value);
    // Units known to be ASCII, between the characters before and after (none where 0).
    void ASCII(char before, std::u16string_view units, char after);
    // "</name>", the name cleaned as in the start tag.
    void WriteEndTag(std::u16string_view name, std::u16string& scratch);
    void WriteDeclaration(const XMLTag* tag);
    // Writes "<name attributes" and reports whether the tag was written at all.
    bool WriteStart(const XMLTag* tag, std::u16string& scratch, uint32_t* attributesWritten);

    BaseBinaryOutputStream* m_pStream;
    std::string m_buffer;
    bool m_bOk = true;
    char16_t m_pendingHigh = 0;  // a high surrogate waiting for its low half
};

}  // namespace tsr
