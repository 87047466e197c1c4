/*
 * Finds the next unused number for a numbered part name by keeping a set of the numbers already
 * seen in the package's lists. FirstFree checks whether what it read of the lists still stands,
 * reads the entries added since, and then walks up from the lowest number that may still be free.
 * SplitFormat turns a "%d" format into the prefix and suffix that the constructor takes.
 */
#include "engine/formats/pptx/PPTXNumberedNames.h"

#include <algorithm>

#include "engine/ooxml/OpenXMLPackagePaths.h"

namespace tsr {

namespace {

std::u16string_view numberedNameWithoutSlash(std::u16string_view name) {
    if (!name.empty() && name.front() == u'/') name.remove_prefix(1);
    return name;
}

}  // namespace

PPTXNumberedNames::PPTXNumberedNames(std::u16string prefix, std::u16string suffix, uint32_t first)
    : m_prefix(std::move(prefix)), m_suffix(std::move(suffix)), m_first(first), m_from(first) {}

uint32_t PPTXNumberedNames::FirstFree(const std::vector<Source>& sources,
                                      const std::function<bool(uint32_t)>& alsoTaken) {
    bool changed = m_read.size() != sources.size();
    for (size_t i = 0; i < sources.size() && !changed; ++i) {
        const Read& read = m_read[i];
        const uint32_t count = sources[i].list ? sources[i].list->count() : 0;
        // Removing or inserting an entry ahead of the last one read puts another object at that
        // index: after a, b, c were read, an x inserted behind a leaves b at index 2 where c
        // stood, so everything is read again.
        changed = read.list != sources[i].list || read.count > count ||
                  (read.count > 0 && sources[i].list->objectAtIndex(read.count - 1) != read.last.get());
    }
    if (changed) {
        m_taken.clear();
        m_from = m_first;
        m_read.assign(sources.size(), Read());
        for (size_t i = 0; i < sources.size(); ++i) m_read[i].list = sources[i].list;
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        const Source& source = sources[i];
        Read& read = m_read[i];
        const uint32_t count = source.list ? source.list->count() : 0;
        const std::u16string_view prefix =
            source.withoutLeadingSlash ? numberedNameWithoutSlash(m_prefix) : std::u16string_view(m_prefix);
        for (; read.count < count; ++read.count) {
            Ref<String> name = source.name(source.list->objectAtIndex(read.count));
            if (!name) continue;
            const std::u16string_view seen =
                source.withoutLeadingSlash ? numberedNameWithoutSlash(name->view()) : name->view();
            if (const auto number = OpenXMLPackagePaths::NumberInNumberedName(seen, prefix, m_suffix, true))
                m_taken.insert(*number);
        }
        read.last = count > 0 ? Ref<Object>(source.list->objectAtIndex(count - 1)) : nullptr;
    }
    uint32_t number = std::max(m_first, m_from);
    while (number != UINT32_MAX && m_taken.count(number)) ++number;
    // Saved before alsoTaken is asked, because its answers may change between calls. With 1 to 3
    // in the lists and 4 held by alsoTaken, m_from stays 4 while the answer is 5, so 4 can still
    // be given out later.
    m_from = number;
    while (number != UINT32_MAX && (m_taken.count(number) || alsoTaken(number))) ++number;
    return number;
}

bool PPTXNumberedNames::SplitFormat(const String* format, uint32_t first,
                                    const std::function<Ref<String>(const String*)>& resolve, std::u16string* prefix,
                                    std::u16string* suffix) {
    if (!format || format->view().find(u"%d") == std::u16string_view::npos) return false;
    const auto filled = [&](uint32_t number) {
        Ref<String> name = OpenXMLPackagePaths::FillNumberPlaceholder(format, number);
        return resolve ? resolve(name.get()) : name;
    };
    // A number no format's own text holds.
    constexpr uint32_t kProbe = 3141592653u;
    const std::u16string probeDigits = u"3141592653";
    // For "/ppt/slides/slide%d.xml" the probe gives "/ppt/slides/slide3141592653.xml", which
    // splits into "/ppt/slides/slide" and ".xml".
    Ref<String> probe = filled(kProbe);
    if (!probe) return false;
    const std::u16string_view probed = probe->view();
    const size_t at = probed.find(probeDigits);
    if (at == std::u16string_view::npos || probed.find(probeDigits, at + 1) != std::u16string_view::npos) return false;
    *prefix = std::u16string(probed.substr(0, at));
    *suffix = std::u16string(probed.substr(at + probeDigits.size()));
    // Filling in a second number catches names whose shape changes with the number. Both outputs
    // are already written here, so they count only when the answer is true.
    Ref<String> firstName = filled(first);
    const std::string digits = std::to_string(first);
    return firstName && firstName->view() == *prefix + std::u16string(digits.begin(), digits.end()) + *suffix;
}

}  // namespace tsr
