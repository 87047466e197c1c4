/*
 * Holds styled text as one UTF-16 string beside a list of runs, where a run stores an end index
 * and a dictionary and starts where the run before it ends. Lookups find a run by binary search
 * over the ends and widen or clip from there. Edits split runs at the borders of their range, put
 * new dictionaries in place or rebuild the list, then merge equal neighbours. Text replacement
 * goes through the overload taking an attributed string, while appending characters mostly works
 * on the last run directly. The ends rise strictly and the last equals the text length; empty text
 * has no runs.
 */
#include "platform/text/AttributedString.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Exception.h"

namespace tsr {
namespace {

String* attributeKey(const char16_t* name) {
    // Made once and kept for the process (each caller's static holds it): keys are compared by
    // value. Nothing is shared between keys, so two threads making their first keys cannot race.
    Ref<String> key = String::literal(name);
    // This extra reference outlives the local Ref, so the raw pointer returned stays valid.
    key->retain();
    return key.get();
}

// The dictionaries a run holds are never changed once stored: edits store new ones.
// The source's keys are distinct and already immutable: each is appended without the search and
// the copy that setting a key makes, with room for the one an edit adds.
Ref<Dictionary> copiedAttributes(const Dictionary* attributes) {
    Ref<MutableDictionary> copy = MutableDictionary::create();
    // A null source gives an empty dictionary, so a run filled from here never holds null.
    if (attributes) {
        copy->reserve(attributes->count() + 1);
        for (const auto& [key, value] : attributes->entries()) copy->appendObjectForNewKey(value, key);
    }
    // The object is still a MutableDictionary behind the Dictionary reference. Callers that cast
    // it back rely on that, and may do so only with a result fresh from here.
    return copy;
}

Dictionary* emptyAttributes() {
    // Allocated once and never freed, so the bare pointer handed out stays good even while statics
    // are destroyed at exit.
    static Ref<Dictionary>* empty = new Ref<Dictionary>(make<Dictionary>());
    return empty->get();
}

// Two nulls count as the same, so an attribute absent on both sides matches; null against a value
// does not.
bool sameObject(const Object* a, const Object* b) { return a == b || (a && b && a->isEqual(b)); }

}  // namespace

// clang-format off
String* kCTFontAttributeName() { static String* key = attributeKey(u"NSFont"); return key; }
String* kCTForegroundColorAttributeName() { static String* key = attributeKey(u"CTForegroundColor"); return key; }
String* kCTUnderlineStyleAttributeName() { static String* key = attributeKey(u"NSUnderline"); return key; }
String* kCTUnderlineColorAttributeName() { static String* key = attributeKey(u"CTUnderlineColor"); return key; }
String* kCTStrikethroughStyleAttributeName() { static String* key = attributeKey(u"NSStrikethrough"); return key; }
String* kCTSuperscriptAttributeName() { static String* key = attributeKey(u"NSSuperScript"); return key; }
String* kCTBaselineOffsetAttributeName() { static String* key = attributeKey(u"CTBaselineOffset"); return key; }
String* kCTKernAttributeName() { static String* key = attributeKey(u"NSKern"); return key; }
String* kCTLigatureAttributeName() { static String* key = attributeKey(u"NSLigature"); return key; }
String* kCTParagraphStyleAttributeName() { static String* key = attributeKey(u"NSParagraphStyle"); return key; }
String* kCTRunDelegateAttributeName() { static String* key = attributeKey(u"CTRunDelegate"); return key; }
// clang-format on

bool TextColor::isEqual(const Object* other) const {
    // The cast gives null for a null argument or another kind of object, and both answer false.
    // Components are compared exactly, without tolerance.
    const auto* color = dynamic_cast<const TextColor*>(other);
    return color && color->m_red == m_red && color->m_green == m_green && color->m_blue == m_blue &&
           color->m_alpha == m_alpha;
}

// Blue and alpha are left out, so colours differing only there collide, which a hash may do; equal
// colours still hash alike. Red 1.0 and green 0.5 give 255 ^ (128 << 8) = 33023.
size_t TextColor::hash() const { return size_t(std::lround(m_red * 255) ^ (std::lround(m_green * 255) << 8)); }

// --- the immutable string ----------------------------------------------------------------------

AttributedString::AttributedString() = default;

AttributedString::AttributedString(const String* string) : AttributedString(string, nullptr) {}

AttributedString::AttributedString(const String* string, const Dictionary* attributes) {
    if (string) m_text = string->u16();
    // Empty text gets no run, so attributes given with it are not kept. The text is set first
    // because length() reads it.
    if (!m_text.empty()) m_runs.push_back({length(), copiedAttributes(attributes)});
}

// The runs are copied but their dictionaries are shared, which works because an edit stores a new
// dictionary instead of changing the old one.
AttributedString::AttributedString(const AttributedString& other)
    : Object(), m_text(other.m_text), m_runs(other.m_runs) {}

void AttributedString::checkRange(NSRange range) const {
    // Written as a subtraction because location + length can wrap in 32 bits: with 10 characters,
    // location 8 and length 4294967295 add up to 7 and would pass. The first test keeps the
    // subtraction itself from wrapping. An empty range at the very end is accepted, which
    // appending needs.
    if (range.location > length() || range.length > length() - range.location)
        throw Exception("NSRangeException", "Range or index out of bounds");
}

size_t AttributedString::runIndexAt(uint32_t index) const {
    // Finds the first run whose end is greater than the index. With ends 3 and 7, index 2 gives
    // run 0, index 3 gives run 1, and index 7 gives 2, one past the last run, so callers that use
    // the result directly must pass an index below length().
    auto found = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                  [](uint32_t at, const AttributeRun& run) { return at < run.end; });
    return size_t(found - m_runs.begin());
}

NSRange AttributedString::runRange(size_t runIndex) const {
    const uint32_t start = runIndex == 0 ? 0 : m_runs[runIndex - 1].end;
    return {start, m_runs[runIndex].end - start};
}

void AttributedString::coalesce() {
    std::vector<AttributeRun> merged;
    merged.reserve(m_runs.size());
    for (AttributeRun& run : m_runs) {
        const uint32_t start = merged.empty() ? 0 : merged.back().end;
        if (run.end == start) continue;  // emptied by an edit
        // Comparing with the last run kept, not the last one read, lets a whole row of equal runs
        // fold into one: ends 2 (A), 5 (A), 9 (B) become 5 (A), 9 (B). The earliest dictionary
        // survives.
        if (!merged.empty() && merged.back().attributes->isEqual(run.attributes.get())) merged.back().end = run.end;
        else merged.push_back(std::move(run));
    }
    m_runs = std::move(merged);
}

Dictionary* AttributedString::attributesAtIndex(uint32_t index, NSRange* effectiveRange) const {
    if (index >= length()) throw Exception("NSRangeException", "Index out of bounds");
    const size_t run = runIndexAt(index);
    if (effectiveRange) *effectiveRange = runRange(run);
    // The caller gets a borrowed pointer. A later edit may replace the run's dictionary, so
    // whoever keeps the pointer past one needs a reference of their own.
    Dictionary* attributes = m_runs[run].attributes.get();
    return attributes ? attributes : emptyAttributes();
}

Object* AttributedString::attributeAtIndex(const String* key, uint32_t index, NSRange* effectiveRange) const {
    if (index >= length()) throw Exception("NSRangeException", "Index out of bounds");
    const size_t run = runIndexAt(index);
    Object* value = m_runs[run].attributes->objectForKey(key);
    if (effectiveRange) {
        // Neighbouring runs may differ only in other keys, so the range grows both ways while this
        // value stays the same. If [0,3) has font F and [3,7) has F plus an underline, asking for
        // the font at 1 reports {0, 7}.
        size_t first = run, last = run;
        while (first > 0 && sameObject(m_runs[first - 1].attributes->objectForKey(key), value)) --first;
        while (last + 1 < m_runs.size() && sameObject(m_runs[last + 1].attributes->objectForKey(key), value)) ++last;
        const uint32_t start = runRange(first).location;
        *effectiveRange = {start, m_runs[last].end - start};
    }
    return value;
}

void AttributedString::enumerateAttributesInRange(
    NSRange range, const std::function<void(Dictionary*, NSRange, bool* stop)>& block) const {
    checkRange(range);
    // Without this, an empty range in the middle of a run would still call the block once, with
    // length 0.
    if (range.length == 0) return;
    bool stop = false;
    for (size_t run = runIndexAt(range.location); run < m_runs.size() && !stop; ++run) {
        const NSRange whole = runRange(run);
        if (whole.location >= range.end()) break;
        // The first and last runs are clipped to the range: ends 3 and 7 with range {2, 3} give
        // {2, 1} and then {3, 2}. The block must not edit this string, as that could shift the
        // runs under the loop.
        const uint32_t start = std::max(whole.location, range.location);
        const uint32_t end = std::min(whole.end(), range.end());
        block(m_runs[run].attributes.get(), {start, end - start}, &stop);
    }
}

void AttributedString::enumerateAttribute(const String* key, NSRange range,
                                          const std::function<void(Object*, NSRange, bool* stop)>& block) const {
    checkRange(range);
    if (range.length == 0) return;
    bool stop = false;
    uint32_t at = range.location;
    while (at < range.end() && !stop) {
        NSRange effective;
        Object* value = attributeAtIndex(key, at, &effective);
        const uint32_t end = std::min(effective.end(), range.end());
        block(value, {at, end - at}, &stop);
        // The effective range contains at, so end lies beyond it and the loop moves forward on
        // every pass.
        at = end;
    }
}

Ref<AttributedString> AttributedString::attributedSubstringFromRange(NSRange range) const {
    checkRange(range);
    Ref<AttributedString> sub = make<AttributedString>();
    sub->m_text = m_text.substr(range.location, range.length);
    enumerateAttributesInRange(range, [&](Dictionary* attributes, NSRange run, bool*) {
        // Ends are rebased to the substring's start: pieces {2, 1} and {3, 2} of a substring from
        // 2 get ends 1 and 3. The dictionaries are shared with the source.
        sub->m_runs.push_back({run.end() - range.location, Ref<Dictionary>(attributes)});
    });
    return sub;
}

// Called on a mutable string, this yields a plain AttributedString that later edits of the source
// do not reach.
Ref<AttributedString> AttributedString::copy() const { return make<AttributedString>(*this); }

Ref<MutableAttributedString> AttributedString::mutableCopy() const { return make<MutableAttributedString>(*this); }

bool AttributedString::isEqual(const Object* other) const {
    const auto* string = dynamic_cast<const AttributedString*>(other);
    if (!string || string->m_text != m_text || string->m_runs.size() != m_runs.size()) return false;
    // Comparing run by run is enough only because equal neighbours are kept merged; otherwise the
    // same styling could be cut at different places and compare unequal.
    for (size_t i = 0; i < m_runs.size(); ++i)
        if (m_runs[i].end != string->m_runs[i].end ||
            !m_runs[i].attributes->isEqual(string->m_runs[i].attributes.get()))
            return false;
    return true;
}

// Attributes are left out, so strings with the same text but different styling collide; isEqual
// tells them apart.
size_t AttributedString::hash() const { return std::hash<std::u16string>()(m_text); }

// --- the mutable string ------------------------------------------------------------------------

void MutableAttributedString::splitAt(uint32_t index) {
    // Both ends of the text are borders already, and at length() the lookup would give an index
    // past the last run.
    if (index == 0 || index >= length()) return;
    const size_t run = runIndexAt(index);
    if (runRange(run).location == index) return;
    // The new run takes the front part and the old one keeps its end: a run ending at 7, split at
    // 3, becomes ends 3 and 7 with the same dictionary.
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(run), {index, m_runs[run].attributes});
}

void MutableAttributedString::editAttributes(NSRange range, const std::function<void(MutableDictionary*)>& edit) {
    checkRange(range);
    if (range.length == 0) return;
    // With both borders split, the loop below meets only runs wholly inside the range. The second
    // split looks its run up afresh, so the shift made by the first does no harm.
    splitAt(range.location);
    splitAt(range.end());
    for (size_t run = runIndexAt(range.location); run < m_runs.size() && runRange(run).location < range.end(); ++run) {
        // A run's dictionary may be shared with the other half of a split, with copies and
        // substrings, or with a caller, so the edit works on a new one.
        Ref<Dictionary> changed = copiedAttributes(m_runs[run].attributes.get());
        edit(static_cast<MutableDictionary*>(changed.get()));
        m_runs[run].attributes = std::move(changed);
    }
    coalesce();
}

void MutableAttributedString::setAttributes(const Dictionary* attributes, NSRange range) {
    // Copied before the edit because the argument may be a dictionary that a run of this string
    // holds, as attributesAtIndex returns it, and the edit could release it midway. Null becomes
    // empty here.
    Ref<Dictionary> replacement = copiedAttributes(attributes);
    editAttributes(range, [&](MutableDictionary* edited) {
        edited->removeAllObjects();
        for (const auto& [key, value] : replacement->entries()) edited->setObjectForKey(value, key);
    });
}

void MutableAttributedString::addAttribute(const String* key, Ref<Object> value, NSRange range) {
    if (!key || !value) throw Exception("NSInvalidArgumentException", "nil attribute key or value");
    Ref<String> ownKey = key->copy();
    editAttributes(range, [&](MutableDictionary* edited) { edited->setObjectForKey(value, ownKey); });
}

void MutableAttributedString::addAttributes(const Dictionary* attributes, NSRange range) {
    if (!attributes) return;
    checkRange(range);
    if (range.length == 0) return;
    // A paragraph's runs mostly share one style: each run's font and colour are added to text that
    // took them from the run before it already. Equal values are kept (as merging runs keeps the
    // first run's), and nothing is copied.
    bool held = true;
    // The break leaves only the loop over keys; held in this condition ends the walk over runs. An
    // empty dictionary leaves held true, so nothing is split.
    for (size_t run = runIndexAt(range.location); held && run < m_runs.size() && runRange(run).location < range.end();
         ++run)
        for (const auto& [key, value] : attributes->entries())
            if (!sameObject(m_runs[run].attributes->objectForKey(key.get()), value.get())) {
                held = false;
                break;
            }
    if (held) return;
    editAttributes(range, [&](MutableDictionary* edited) {
        for (const auto& [key, value] : attributes->entries()) edited->setObjectForKey(value, key);
    });
}

void MutableAttributedString::removeAttribute(const String* key, NSRange range) {
    // Runs that differed only by this key become equal and are merged at the end of the edit.
    editAttributes(range, [&](MutableDictionary* edited) { edited->removeObjectForKey(key); });
}

void MutableAttributedString::replaceCharactersInRange(NSRange range, const String* string) {
    checkRange(range);
    Ref<Dictionary> attributes;
    if (length() > 0) {
        // In a text of 10, range {4, 2} takes the attributes of character 4, {4, 0} those of
        // character 3, and {0, 0} those of character 0. An empty text has none to give, and the
        // new characters get an empty dictionary.
        const uint32_t from =
            range.length > 0 || range.location == 0 ? std::min(range.location, length() - 1) : range.location - 1;
        attributes = m_runs[runIndexAt(from)].attributes;
    }
    Ref<AttributedString> replacement = make<AttributedString>(string, attributes.get());
    replaceCharactersInRange(range, replacement.get());
}

void MutableAttributedString::replaceCharactersInRange(NSRange range, const AttributedString* string) {
    checkRange(range);
    // A copy first: the string may be this one.
    const std::u16string inserted = string ? string->text() : std::u16string();
    const std::vector<AttributeRun> insertedRuns = string ? string->attributeRuns() : std::vector<AttributeRun>();
    // After the two splits no run straddles a border, so a run lies before, inside or after the
    // range. They must come before the text changes, since splitAt checks against the current
    // length.
    splitAt(range.location);
    splitAt(range.end());
    std::vector<AttributeRun> runs;
    runs.reserve(m_runs.size() + insertedRuns.size());
    // Signed, because the text may shrink. Replacing {4, 3} by 5 characters in a text of 10 shifts
    // by 2: ends 4, 7, 10 become 4, 9 and 12.
    const int64_t shift = int64_t(inserted.size()) - int64_t(range.length);
    size_t run = 0;
    for (; run < m_runs.size() && m_runs[run].end <= range.location; ++run) runs.push_back(m_runs[run]);
    for (const AttributeRun& added : insertedRuns) runs.push_back({range.location + added.end, added.attributes});
    // Runs ending within the range belonged to the replaced characters and are dropped; later ones
    // move by the shift.
    for (; run < m_runs.size(); ++run)
        if (m_runs[run].end > range.end())
            runs.push_back({uint32_t(int64_t(m_runs[run].end) + shift), m_runs[run].attributes});
    m_text.replace(range.location, range.length, inserted);
    m_runs = std::move(runs);
    // The inserted text may match its neighbours on either side, and the splits may have cut a run
    // that is whole again.
    coalesce();
}

void MutableAttributedString::insertAttributedString(const AttributedString* string, uint32_t location) {
    replaceCharactersInRange(NSRange{location, 0}, string);
}

void MutableAttributedString::appendAttributedString(const AttributedString* string) {
    replaceCharactersInRange(NSRange{length(), 0}, string);
}

void MutableAttributedString::appendCharacters(std::u16string_view characters) {
    if (m_text.empty() && m_runs.empty()) {
        // The first characters of an empty string: one run of no attributes, as the general
        // replacement makes it, without the three copies of the text it takes on the way.
        if (characters.empty()) return;
        m_text.assign(characters);
        m_runs.push_back({length(), copiedAttributes(nullptr)});
        return;
    }
    if (m_text.empty() || m_runs.empty() || m_runs.back().end != length()) {
        replaceCharactersInRange(NSRange{length(), 0}, String::create(characters).get());
        return;
    }
    // The last run grows: a copy of its attributes would be merged back into it.
    m_text.append(characters);
    // Set after the text has grown, because length() reads it.
    m_runs.back().end = length();
}

void MutableAttributedString::appendCharacters(std::u16string_view characters, const Dictionary* added) {
    if (characters.empty()) return;
    if (!added) return appendCharacters(characters);
    if (m_text.empty() && m_runs.empty()) {
        // Nothing to take from: the run holds the caller's dictionary itself.
        m_text.assign(characters);
        // The cast only satisfies the reference type: edits copy a run's dictionary before
        // changing it, so the caller's object is not written to.
        m_runs.push_back({length(), Ref<Dictionary>(const_cast<Dictionary*>(added))});
        return;
    }
    // What the characters take from the last one, with the added attributes over it.
    const Dictionary* last = m_runs.back().attributes.get();
    // True while the last run already has every added value, in which case that run simply grows.
    bool held = last != nullptr;
    if (last != added)
        for (const auto& [key, value] : added->entries())
            if (held && !sameObject(last->objectForKey(key.get()), value.get())) held = false;
    m_text.append(characters);
    if (held) {
        m_runs.back().end = length();
        return;
    }
    // Where the added attributes name every key the last run holds, they are what the characters
    // take: the run holds the caller's dictionary, as the string's first run does, and nothing is
    // copied (a paragraph's runs alternating between two styles otherwise copied one a run).
    bool covered = last != nullptr;
    // If the last run holds font and colour and the added set names font, colour and underline,
    // nothing of the last run would show through. A kern held only by the last run makes this
    // false and leads to the merged copy below.
    if (last)
        for (const auto& entry : last->entries())
            if (covered && !added->objectForKey(entry.first.get())) covered = false;
    if (covered) {
        m_runs.push_back({length(), Ref<Dictionary>(const_cast<Dictionary*>(added))});
        return;
    }
    Ref<Dictionary> attributes = copiedAttributes(last);
    for (const auto& [key, value] : added->entries())
        static_cast<MutableDictionary*>(attributes.get())->setObjectForKey(value, key);
    if (last && last->isEqual(attributes.get())) m_runs.back().end = length();
    else m_runs.push_back({length(), std::move(attributes)});
}

void MutableAttributedString::deleteCharactersInRange(NSRange range) {
    // The cast picks the overload, as a bare nullptr would fit both. A null string inserts
    // nothing: deleting {2, 3} from runs ending at 4 and 9 leaves ends 2 and 6.
    replaceCharactersInRange(range, static_cast<const AttributedString*>(nullptr));
}

}  // namespace tsr
