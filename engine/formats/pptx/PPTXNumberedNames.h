#pragma once
// The numbers of one numbered part name ("/ppt/slides/slide%d.xml") that a package already holds,
// read once from each of its lists and kept while the lists only grow, so that giving the next
// free name to each of many new slides costs the new entries alone, not a walk of every part for
// every number tried. A list that lost or changed an entry since it was read is read again whole.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class PPTXNumberedNames {
public:
    // One list of the package and the name of each of its entries that the pattern is matched
    // against (null for none). An entry's name must not change while it is in its list.
    struct Source {
        const Array* list = nullptr;
        std::function<Ref<String>(Object*)> name;
        // Archive entries are matched without the one leading "/" of the pattern and of the name.
        bool withoutLeadingSlash = false;
    };

    // The pattern's text around its number, as the names are written (compared ignoring case).
    PPTXNumberedNames(std::u16string prefix, std::u16string suffix, uint32_t first);

    // The first number from first that no entry of the sources gives the pattern, nor
    // alsoTaken (what is asked afresh each time: single records that may come and go).
    uint32_t FirstFree(const std::vector<Source>& sources, const std::function<bool(uint32_t)>& alsoTaken);

    // The prefix and suffix of the pattern the format makes once each number is filled in and
    // the name is resolved (by resolve, which may be none): found by filling in a probe number,
    // and checked with the first number; false when the filled names do not have that shape.
    static bool SplitFormat(const String* format, uint32_t first,
                            const std::function<Ref<String>(const String*)>& resolve, std::u16string* prefix,
                            std::u16string* suffix);

private:
    struct Read {
        const Array* list = nullptr;
        uint32_t count = 0;
        Ref<Object> last;  // held, so that no new entry can take its place unseen
    };

    std::u16string m_prefix;
    std::u16string m_suffix;
    uint32_t m_first;
    std::unordered_set<uint32_t> m_taken;
    std::vector<Read> m_read;
    // Every number from the first below it was taken by the lists when last asked.
    uint32_t m_from;
};

}  // namespace tsr
