#pragma once
// Text with attributes by range, as the platform's attributed strings hold it: UTF-16 indexes,
// each character carrying one dictionary of attributes (keys are strings, values any object), and
// runs of characters whose dictionaries are equal kept as one run. The keys the layout reads are
// below; any other key a caller sets is kept and returned as it was given.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"

namespace tsr {

struct NSRange {
    uint32_t location = 0;
    uint32_t length = 0;
    uint32_t end() const { return location + length; }
    bool operator==(const NSRange&) const = default;
};
inline NSRange NSMakeRange(uint32_t location, uint32_t length) { return {location, length}; }

// Attribute keys the layout reads, with the values it expects.
String* kCTFontAttributeName();  // text::TextFont
String* kCTForegroundColorAttributeName();  // TextColor
String* kCTUnderlineStyleAttributeName();  // Number: CTUnderlineStyle
String* kCTUnderlineColorAttributeName();  // TextColor
String* kCTStrikethroughStyleAttributeName();  // Number: a CTUnderlineStyle, drawn through the middle
String* kCTSuperscriptAttributeName();  // Number: 1 superscript, -1 subscript, 0 neither
String* kCTBaselineOffsetAttributeName();  // Number: points upwards
String* kCTKernAttributeName();  // Number: points added after each character
String* kCTLigatureAttributeName();  // Number: 0 none, 1 the standard ones (the default)
String* kCTParagraphStyleAttributeName();  // CTParagraphStyle
String* kCTRunDelegateAttributeName();  // CTRunDelegate

enum CTUnderlineStyle : int32_t {
    kCTUnderlineStyleNone = 0x00,
    kCTUnderlineStyleSingle = 0x01,
    kCTUnderlineStyleThick = 0x02,
    kCTUnderlineStyleDouble = 0x09,
};

// A colour as an attribute value.
class TextColor : public Object {
public:
    TextColor(double red, double green, double blue, double alpha)
        : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha) {}
    double red() const { return m_red; }
    double green() const { return m_green; }
    double blue() const { return m_blue; }
    double alpha() const { return m_alpha; }
    bool isEqual(const Object* other) const override;
    size_t hash() const override;

private:
    double m_red, m_green, m_blue, m_alpha;
};

class MutableAttributedString;

class AttributedString : public Object {
public:
    AttributedString();
    explicit AttributedString(const String* string);
    AttributedString(const String* string, const Dictionary* attributes);
    AttributedString(const AttributedString& other);

    uint32_t length() const { return uint32_t(m_text.size()); }
    const std::u16string& text() const { return m_text; }
    Ref<String> string() const { return String::create(m_text); }

    // The attributes of the character at the index, never null (an empty dictionary where none
    // are set); effectiveRange, when given, receives the range over which they are the same.
    // Throws "NSRangeException" at or past the end.
    Dictionary* attributesAtIndex(uint32_t index, NSRange* effectiveRange) const;
    // One attribute, null where it is not set; effectiveRange receives the range over which that
    // attribute alone has this value (however the others change within it).
    Object* attributeAtIndex(const String* key, uint32_t index, NSRange* effectiveRange) const;
    // The runs of equal attributes within the range, in order; block may set stop to end early.
    void enumerateAttributesInRange(NSRange range,
                                    const std::function<void(Dictionary*, NSRange, bool* stop)>& block) const;
    // The ranges over which one attribute keeps a value (null where it is not set), in order.
    void enumerateAttribute(const String* key, NSRange range,
                            const std::function<void(Object*, NSRange, bool* stop)>& block) const;
    Ref<AttributedString> attributedSubstringFromRange(NSRange range) const;
    Ref<AttributedString> copy() const;
    Ref<MutableAttributedString> mutableCopy() const;

    bool isEqual(const Object* other) const override;
    size_t hash() const override;

    // The stored runs (one per range of equal attributes, covering the text), for the layout.
    struct AttributeRun {
        uint32_t end = 0;  // the run ends before this index; it starts where the one before ends
        Ref<Dictionary> attributes;
    };
    const std::vector<AttributeRun>& attributeRuns() const { return m_runs; }

protected:
    size_t runIndexAt(uint32_t index) const;
    NSRange runRange(size_t runIndex) const;
    void checkRange(NSRange range) const;
    void coalesce();

    std::u16string m_text;
    std::vector<AttributeRun> m_runs;
};

class MutableAttributedString : public AttributedString {
public:
    using AttributedString::AttributedString;
    explicit MutableAttributedString(const AttributedString& other) : AttributedString(other) {}

    // The characters of the range replaced; the new ones take the attributes of the first
    // character replaced (or of the one before when the range is empty, or of the first of the
    // text when there is none before).
    void replaceCharactersInRange(NSRange range, const String* string);
    void replaceCharactersInRange(NSRange range, const AttributedString* string);
    void insertAttributedString(const AttributedString* string, uint32_t location);
    void appendAttributedString(const AttributedString* string);
    // The characters added at the end, as replaceCharactersInRange adds them there: with the
    // attributes of the last character. A paragraph's text is put together so, run by run.
    void appendCharacters(std::u16string_view characters);
    // The same followed by addAttributes(added) over the characters added, without the copy and
    // merge of every run that the edit takes. A run may hold added itself: it must not change.
    void appendCharacters(std::u16string_view characters, const Dictionary* added);
    void deleteCharactersInRange(NSRange range);
    // Room for this many characters and runs in all, for a string put together piece by piece.
    void reserve(uint32_t characters, size_t runs) {
        m_text.reserve(characters);
        m_runs.reserve(runs);
    }
    // The range's attributes replaced by these (an empty dictionary for null).
    void setAttributes(const Dictionary* attributes, NSRange range);
    void addAttribute(const String* key, Ref<Object> value, NSRange range);
    void addAttributes(const Dictionary* attributes, NSRange range);
    void removeAttribute(const String* key, NSRange range);

private:
    // Splits the runs so that one starts at index.
    void splitAt(uint32_t index);
    void editAttributes(NSRange range, const std::function<void(MutableDictionary*)>& edit);
};

}  // namespace tsr
