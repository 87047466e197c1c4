#include "platform/text/ShapedPieces.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/text/CTFramesetter.h"

namespace tsr::text {
namespace {

// What a piece's glyphs depend on: its face and shaping settings, and the text from its context
// before to its context after (the piece itself and the text shaped with it between), which the
// key borrows from the caller's text rather than copying it for a look-up.
struct ShapedPieceKey {
    const FontFace* face = nullptr;
    uint32_t script = 0;
    const void* language = nullptr;
    uint8_t flags = 0;  // kerning off, ligatures off, right to left
    uint8_t before = 0, after = 0;  // context characters either side of what is shaped
    uint16_t cut = 0;  // where the piece ends, from its start
    const char16_t* text = nullptr;
    uint16_t length = 0;
    uint64_t hash = 0;
};

uint64_t shapedPieceHashMix(uint64_t hash, uint64_t value) {
    hash = (hash ^ value) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

uint64_t shapedPieceKeyHash(const ShapedPieceKey& key) {
    uint64_t hash = shapedPieceHashMix(0x2545F4914F6CDD1Dull, reinterpret_cast<uintptr_t>(key.face));
    hash = shapedPieceHashMix(hash, reinterpret_cast<uintptr_t>(key.language));
    hash = shapedPieceHashMix(
        hash, (uint64_t(key.script) << 32) | (uint64_t(key.flags) << 16) | (uint64_t(key.before) << 8) | key.after);
    hash = shapedPieceHashMix(hash, (uint64_t(key.cut) << 16) | key.length);
    size_t i = 0;
    for (; i + 4 <= key.length; i += 4) {
        uint64_t word = 0;
        std::memcpy(&word, key.text + i, sizeof word);
        hash = shapedPieceHashMix(hash, word);
    }
    // The units past the last whole four: a key of four or more takes its last four at once
    // (read again where they overlap the words above), a shorter one unit by unit.
    uint64_t tail = 0;
    if (i < key.length && key.length >= 4) std::memcpy(&tail, key.text + key.length - 4, sizeof tail);
    else
        for (; i < key.length; ++i) tail = (tail << 16) | key.text[i];
    hash = shapedPieceHashMix(hash, tail);
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return hash ? hash : 1;  // 0 marks an empty slot
}

// One generation of kept pieces: an open-addressed table whose slots point into two flat stores,
// the keys' text and the glyphs. A layout of text that is all new (a long file printed) misses on
// nearly every piece: a miss then costs a probe and two appends, no allocation once the stores
// have grown, and a generation is dropped by clearing it, its storage kept for the next.
struct ShapedPieceGeneration {
    struct Slot {
        uint64_t hash = 0;
        const FontFace* face = nullptr;
        const void* language = nullptr;
        uint32_t script = 0;
        uint32_t textAt = 0, glyphsAt = 0, glyphCount = 0;
        uint16_t length = 0, cut = 0;
        uint8_t flags = 0, before = 0, after = 0;
        bool cutJoins = false;
    };
    std::vector<Slot> slots;  // a power of two long, at most half full
    std::vector<char16_t> text;
    std::vector<DesignGlyph> glyphs;
    std::vector<Ref<FontFace>> faces;  // held, so that no other face takes a kept one's address
    size_t pieces = 0;
    size_t units = 0;

    const Slot* find(const ShapedPieceKey& key) const {
        if (pieces == 0) return nullptr;
        const Slot& slot = slots[probe(key)];
        return slot.hash ? &slot : nullptr;
    }

    void insert(const ShapedPieceKey& key, const DesignGlyph* first, size_t count, bool cutJoins, size_t unitsOf) {
        if ((pieces + 1) * 2 > slots.size()) grow();
        Slot& slot = slots[probe(key)];
        slot = {key.hash,
                key.face,
                key.language,
                key.script,
                uint32_t(text.size()),
                uint32_t(glyphs.size()),
                uint32_t(count),
                key.length,
                key.cut,
                key.flags,
                key.before,
                key.after,
                cutJoins};
        text.insert(text.end(), key.text, key.text + key.length);
        glyphs.insert(glyphs.end(), first, first + count);
        if (std::none_of(faces.rbegin(), faces.rend(),
                         [&](const Ref<FontFace>& face) { return face.get() == key.face; }))
            faces.emplace_back(const_cast<FontFace*>(key.face));
        ++pieces;
        units += unitsOf;
    }

    void clear() {
        if (pieces > 0) std::fill(slots.begin(), slots.end(), Slot{});
        text.clear();
        glyphs.clear();
        faces.clear();
        pieces = 0;
        units = 0;
    }

private:
    // The slot holding the key, else the empty one where it would go.
    size_t probe(const ShapedPieceKey& key) const {
        const size_t mask = slots.size() - 1;
        for (size_t i = size_t(key.hash) & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots[i];
            if (slot.hash == 0) return i;
            if (slot.hash == key.hash && slot.face == key.face && slot.language == key.language &&
                slot.script == key.script && slot.flags == key.flags && slot.before == key.before &&
                slot.after == key.after && slot.cut == key.cut && slot.length == key.length &&
                std::equal(key.text, key.text + key.length, text.data() + slot.textAt))
                return i;
        }
    }

    void grow() {
        std::vector<Slot> old = std::move(slots);
        slots.assign(std::max<size_t>(1024, old.size() * 2), Slot{});
        const size_t mask = slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.hash == 0) continue;
            size_t i = size_t(slot.hash) & mask;
            while (slots[i].hash != 0) i = (i + 1) & mask;
            slots[i] = slot;
        }
    }
};

struct ShapedPieceCache {
    // Two generations: a piece found in the older one moves to the newer; when the newer is full
    // the older is dropped, so what stays is bounded and what is in use survives.
    ShapedPieceGeneration current, previous;
    std::vector<DesignGlyph> shaped;  // a piece's glyphs as the shaper gives them
    std::vector<uint32_t> cuts;
    bool enabled = true;
};

// Glyphs and key units per generation. A long document's distinct pieces (its words in each of
// its fonts, and the pairs of words shaped as one across a kerned space) came to 12,662 pieces
// of about 700 K units for 300 pages of ordinary prose: a quarter of this bound held a third of
// them, and every page shaped again what the page before had let go. A full generation takes
// at most five bytes a unit and its slots, about 8 MB at pieces of ordinary words; only text of
// that much variety fills one.
constexpr size_t kShapedPieceGenerationBound = size_t(1) << 20;
constexpr size_t kShapedPieceLongest = 4096;  // longer pieces are shaped without being kept

ShapedPieceCache& shapedPieceCache() {
    thread_local ShapedPieceCache cache;
    return cache;
}

// What the bound counts for a piece: its key (the fixed part as eleven units) and its glyphs.
size_t shapedPieceUnits(size_t keyLength, size_t glyphCount) { return 11 + keyLength + glyphCount * 4; }

hb_buffer_t* shapedPieceBuffer() {
    // One buffer per thread, reused from piece to piece.
    thread_local std::unique_ptr<hb_buffer_t, void (*)(hb_buffer_t*)> held(hb_buffer_create(), hb_buffer_destroy);
    return held.get();
}


// The context a piece's glyphs may depend on: the shaper reads up to five characters either side,
// and what lies beyond whitespace cannot reach across it; a piece that starts with whitespace
// depends on nothing before it.
void shapedPieceContext(std::u16string_view text, uint32_t from, uint32_t to, uint8_t* beforeCount,
                        uint8_t* afterCount) {
    uint8_t before = 0;
    if (!IsPieceWhitespace(text[from]))
        for (uint32_t i = from; i > 0 && before < 5;) {
            --i;
            ++before;
            if (IsPieceWhitespace(text[i])) break;
        }
    uint8_t after = 0;
    for (uint32_t i = to; i < text.size() && after < 5; ++i) {
        ++after;
        if (IsPieceWhitespace(text[i])) break;
    }
    *beforeCount = before;
    *afterCount = after;
}

// A piece's glyphs, clusters from its start; valid until the next piece is asked for.
struct ShapedPiece {
    const DesignGlyph* glyphs = nullptr;  // visual order
    size_t count = 0;
    bool cutJoins = false;  // shaped apart from the text after it, either side could come out otherwise
};

// [from, cut) shaped with the text up to `to` after it (to == cut at the run's end), into the
// cache's scratch glyphs.
ShapedPiece shapeOnePiece(const PieceShaping& shaping, std::u16string_view text, uint32_t from, uint32_t cut,
                          uint32_t to) {
    std::vector<DesignGlyph>& glyphs = shapedPieceCache().shaped;
    ShapedPiece piece;
    ShapeTextRange(shaping, text, from, to, cut, glyphs, &piece.cutJoins);
    for (DesignGlyph& glyph : glyphs) glyph.cluster -= from;
    piece.glyphs = glyphs.data();
    piece.count = glyphs.size();
    return piece;
}

ShapedPiece shapedPiece(const PieceShaping& shaping, std::u16string_view text, uint32_t from, uint32_t cut,
                        uint32_t to) {
    ShapedPieceCache& cache = shapedPieceCache();
    if (to - from > kShapedPieceLongest) return shapeOnePiece(shaping, text, from, cut, to);
    ShapedPieceKey key;
    key.face = shaping.face;
    key.script = uint32_t(shaping.script);
    key.language = shaping.language;
    key.flags = uint8_t((shaping.kerningOff ? 1 : 0) | (shaping.ligaturesOff ? 2 : 0) | (shaping.rightToLeft ? 4 : 0));
    shapedPieceContext(text, from, to, &key.before, &key.after);
    key.cut = uint16_t(cut - from);
    key.text = text.data() + from - key.before;
    key.length = uint16_t(key.before + (to - from) + key.after);
    key.hash = shapedPieceKeyHash(key);
    using Slot = ShapedPieceGeneration::Slot;
    if (const Slot* found = cache.current.find(key))
        return {cache.current.glyphs.data() + found->glyphsAt, found->glyphCount, found->cutJoins};
    ShapedPiece piece;
    if (const Slot* old = cache.previous.find(key)) {
        // Copied out first: the older generation may be the one dropped to make room.
        cache.shaped.assign(cache.previous.glyphs.begin() + old->glyphsAt,
                            cache.previous.glyphs.begin() + old->glyphsAt + old->glyphCount);
        piece = {cache.shaped.data(), cache.shaped.size(), old->cutJoins};
    } else {
        piece = shapeOnePiece(shaping, text, from, cut, to);
    }
    const size_t units = shapedPieceUnits(key.length, piece.count);
    if (cache.current.units + units > kShapedPieceGenerationBound) {
        std::swap(cache.current, cache.previous);
        cache.current.clear();
    }
    cache.current.insert(key, piece.glyphs, piece.count, piece.cutJoins, units);
    return piece;
}

// Where the run may be cut into pieces: before whitespace that follows other text, and within a
// long stretch without such a place (text without spaces) at its line-break opportunities.
void shapedPieceCuts(std::u16string_view text, uint32_t start, uint32_t end, const uint8_t* lineBreakBefore,
                     std::vector<uint32_t>& cuts) {
    cuts.clear();
    uint32_t last = start;
    // Each character asked once: whether it is whitespace is carried to the next.
    bool whiteBefore = start < end && IsPieceWhitespace(text[start]);
    if (!lineBreakBefore) {
        for (uint32_t i = start + 1; i < end; ++i) {
            const bool white = IsPieceWhitespace(text[i]);
            if (white && !whiteBefore) cuts.push_back(i);
            whiteBefore = white;
        }
        cuts.push_back(end);
        return;
    }
    for (uint32_t i = start + 1; i < end; ++i) {
        const bool white = IsPieceWhitespace(text[i]);
        const bool atWhitespace = white && !whiteBefore;
        whiteBefore = white;
        const bool longStretch = i - last >= kLongPieceStretch && lineBreakBefore[i];
        if (atWhitespace || longStretch) {
            cuts.push_back(i);
            last = i;
        }
    }
    cuts.push_back(end);
}

}  // namespace

namespace {
std::atomic<uint64_t> unitsShaped{0};
}  // namespace

uint64_t UnitsShapedSoFar() { return unitsShaped.load(std::memory_order_relaxed); }

void ShapeTextRange(const PieceShaping& shaping, std::u16string_view text, uint32_t from, uint32_t to, uint32_t cut,
                    std::vector<DesignGlyph>& out, bool* cutJoins) {
    unitsShaped.fetch_add(to > from ? to - from : 0, std::memory_order_relaxed);
    hb_buffer_t* buffer = shapedPieceBuffer();
    hb_buffer_clear_contents(buffer);
    const bool marked = cut > from && cut < to;
    // An optional hyphen draws nothing where the line does not break at it: its hidden glyph
    // would be the face's space, which a reader of a PDF takes for a gap between two words.
    const bool softHyphens =
        std::u16string_view(text).substr(from, to - from).find(u'\u00AD') != std::u16string_view::npos;
    hb_buffer_set_flags(buffer, hb_buffer_flags_t((marked ? HB_BUFFER_FLAG_PRODUCE_UNSAFE_TO_CONCAT : 0) |
                                                  (softHyphens ? HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES : 0)));
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), from, int(to - from));
    hb_buffer_set_direction(buffer, shaping.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, IsNeutralScript(shaping.script) ? HB_SCRIPT_LATIN : shaping.script);
    hb_buffer_set_language(buffer, shaping.language);
    hb_feature_t features[3];
    unsigned featureCount = 0;
    if (shaping.kerningOff) features[featureCount++] = {HB_TAG('k', 'e', 'r', 'n'), 0, 0, ~0u};
    if (shaping.ligaturesOff) {
        features[featureCount++] = {HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u};
        features[featureCount++] = {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u};
    }
    // A tab is room the line's tab stops give, never a character of the face: its glyph is the
    // face's space, where the shaping would give it the missing-glyph box.
    const bool tabs = std::u16string_view(text).substr(from, to - from).find(u'\t') != std::u16string_view::npos;
    hb_codepoint_t space = 0;
    {
        std::lock_guard<std::mutex> guard(shaping.face->faceLock());
        hb_shape(shaping.face->shapingFont(), buffer, features, featureCount);
        if (tabs && !hb_font_get_nominal_glyph(shaping.face->shapingFont(), u' ', &space)) space = 0;
    }
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    out.clear();
    out.reserve(count);
    bool cutSeen = false, joins = false;
    for (unsigned i = 0; i < count; ++i) {
        if (marked && infos[i].cluster >= cut) {
            // The cut's own cluster must begin a glyph of its own and carry no mark.
            if (infos[i].cluster == cut) {
                cutSeen = true;
                if (hb_glyph_info_get_glyph_flags(&infos[i]) & HB_GLYPH_FLAG_UNSAFE_TO_CONCAT) joins = true;
            }
            continue;
        }
        const bool tab = tabs && infos[i].cluster < text.size() && text[infos[i].cluster] == u'\t';
        out.push_back({tab ? space : infos[i].codepoint, infos[i].cluster, positions[i].x_advance,
                       positions[i].x_offset, positions[i].y_offset});
    }
    if (cutJoins) *cutJoins = marked && (joins || !cutSeen);
}

namespace {

// The pieces of [start, end) one after another, each handed to take(glyphs, count, from) with its
// clusters from its start from; the glyphs are valid until take returns.
template <typename Take>
void shapeEachPiece(const PieceShaping& shaping, std::u16string_view text, uint32_t start, uint32_t end,
                    const uint8_t* lineBreakBefore, Take&& take) {
    ShapedPieceCache& cache = shapedPieceCache();
    // Taken out for the call: a piece's shaping does not reach the cuts, but a nested call would.
    std::vector<uint32_t> cuts = std::move(cache.cuts);
    shapedPieceCuts(text, start, end, lineBreakBefore, cuts);
    size_t next = 0;
    uint32_t from = start;
    while (from < end) {
        uint32_t to = cuts[next++];
        ShapedPiece piece;
        // Grown over the next piece while the join at its end may change glyphs.
        for (;;) {
            const uint32_t after = to < end ? cuts[next] : to;
            piece = shapedPiece(shaping, text, from, to, after);
            if (!piece.cutJoins) break;
            to = cuts[next++];
        }
        take(piece.glyphs, piece.count, from);
        from = to;
    }
    cache.cuts = std::move(cuts);
}

}  // namespace

void ShapeTextInPieces(const PieceShaping& shaping, std::u16string_view text, uint32_t start, uint32_t end,
                       const uint8_t* lineBreakBefore, std::vector<DesignGlyph>& out) {
    ShapedPieceCache& cache = shapedPieceCache();
    if (!cache.enabled) {
        ShapeTextRange(shaping, text, start, end, end, cache.shaped, nullptr);
        out.insert(out.end(), cache.shaped.begin(), cache.shaped.end());
        return;
    }
    const size_t first = out.size();
    // A right-to-left run's visual order is its pieces' reversed: where each piece's glyphs begin,
    // to take them from the last piece to the first at the end.
    std::vector<size_t> pieceStarts;
    shapeEachPiece(shaping, text, start, end, lineBreakBefore,
                   [&](const DesignGlyph* glyphs, size_t count, uint32_t from) {
                       if (shaping.rightToLeft) pieceStarts.push_back(out.size());
                       const size_t at = out.size();
                       out.insert(out.end(), glyphs, glyphs + count);
                       MoveClusters(out.data() + at, out.data() + out.size(), from);
                   });
    if (pieceStarts.size() > 1) {
        const std::vector<DesignGlyph> logical(out.begin() + ptrdiff_t(first), out.end());
        out.resize(first);
        size_t pieceEnd = logical.size();
        for (auto pieceStart = pieceStarts.rbegin(); pieceStart != pieceStarts.rend(); ++pieceStart) {
            const size_t at = *pieceStart - first;
            out.insert(out.end(), logical.begin() + ptrdiff_t(at), logical.begin() + ptrdiff_t(pieceEnd));
            pieceEnd = at;
        }
    }
}

void ShapeTextInPiecesTaking(const PieceShaping& shaping, std::u16string_view text, uint32_t start, uint32_t end,
                             const uint8_t* lineBreakBefore, TakeShapedGlyphs take, void* context) {
    ShapedPieceCache& cache = shapedPieceCache();
    if (!cache.enabled) {
        ShapeTextRange(shaping, text, start, end, end, cache.shaped, nullptr);
        take(context, cache.shaped.data(), cache.shaped.size(), 0);
        return;
    }
    shapeEachPiece(shaping, text, start, end, lineBreakBefore,
                   [&](const DesignGlyph* glyphs, size_t count, uint32_t from) { take(context, glyphs, count, from); });
}

void ShapeTextInPiecesAfterEdit(const PieceShaping& shaping, std::u16string_view text, uint32_t start, uint32_t end,
                                const PiecesBeforeEdit* before, std::vector<DesignGlyph>& out,
                                std::vector<uint32_t>& pieceStarts, PiecesTakenAfterEdit* taken) {
    // The cuts as shapedPieceCuts finds them without line-break opportunities, one at a time: only
    // those about the edit are needed.
    const auto cutAfter = [&](uint32_t at) {
        uint32_t i = at + 1;
        while (i < end && !(IsPieceWhitespace(text[i]) && !IsPieceWhitespace(text[i - 1]))) ++i;
        return std::min(i, end);
    };
    out.clear();
    pieceStarts.clear();
    // About as many pieces as before: room for them at once, not grown as the parts are added.
    if (before) pieceStarts.reserve(before->pieceCount + 4);
    uint32_t from = start;
    size_t oldGlyph = 0;
    PiecesTakenAfterEdit ownTaken;
    if (!taken) taken = &ownTaken;
    *taken = PiecesTakenAfterEdit{0, 0, start, end};
    if (before && before->pieceCount > 0 && before->pieceStarts[0] == start) {
        // An old piece's glyphs were shaped from its text with the text up to the cut after it
        // (no further than the next piece's end) and five characters of context beyond; where all
        // that lies before the edit and inside both runs, the cuts up to it are the same, and so
        // are the pieces.
        const uint32_t* starts = before->pieceStarts;
        // The starts rise, so the pieces that pass are all those before the first that does not.
        size_t i = 0;
        if (before->pieceCount > 2) {
            const uint32_t* failing = std::partition_point(
                starts + 2, starts + before->pieceCount,
                [&](uint32_t pieceStart) { return pieceStart < end && uint64_t(pieceStart) + 5 <= before->editStart; });
            i = size_t(failing - starts) - 2;
        }
        if (i > 0) {
            pieceStarts.assign(starts, starts + i);
            from = starts[i];
            if (const DesignGlyph* glyphs = before->glyphs) {
                oldGlyph = size_t(std::lower_bound(glyphs, glyphs + before->glyphCount, from,
                                                   [](const DesignGlyph& glyph, uint32_t cluster) {
                                                       return glyph.cluster < cluster;
                                                   }) -
                                  glyphs);
                out.insert(out.end(), glyphs, glyphs + oldGlyph);
                taken->glyphsBefore = oldGlyph;
            }
            taken->shapedFrom = from;
        }
    }
    while (from < end) {
        if (before && uint64_t(from) >= uint64_t(before->newEditEnd) + 5 &&
            int64_t(end) - before->shift == int64_t(before->end)) {
            // Past the edit by more than a piece's context, and where an old piece began: the
            // pieces from here on read the same text as the old ones did and are cut alike.
            const auto old = uint32_t(int64_t(from) - before->shift);
            const uint32_t* starts = before->pieceStarts;
            const uint32_t* found = std::lower_bound(starts, starts + before->pieceCount, old);
            if (found != starts + before->pieceCount && *found == old) {
                const size_t firstStart = pieceStarts.size();
                pieceStarts.insert(pieceStarts.end(), found, starts + before->pieceCount);
                const auto by = uint32_t(before->shift);
                for (size_t s = firstStart; s < pieceStarts.size(); ++s) pieceStarts[s] += by;
                if (const DesignGlyph* glyphs = before->glyphs) {
                    const DesignGlyph* first = std::lower_bound(
                        glyphs + oldGlyph, glyphs + before->glyphCount, old,
                        [](const DesignGlyph& glyph, uint32_t cluster) { return glyph.cluster < cluster; });
                    const size_t firstGlyph = out.size();
                    out.insert(out.end(), first, glyphs + before->glyphCount);
                    MoveClusters(out.data() + firstGlyph, out.data() + out.size(), before->shift);
                    taken->glyphsAfter = out.size() - firstGlyph;
                }
                taken->shapedTo = from;
                break;
            }
        }
        uint32_t to = cutAfter(from);
        ShapedPiece piece;
        for (;;) {
            const uint32_t after = to < end ? cutAfter(to) : to;
            piece = shapedPiece(shaping, text, from, to, after);
            if (!piece.cutJoins) break;
            to = after;
        }
        pieceStarts.push_back(from);
        const size_t firstGlyph = out.size();
        out.insert(out.end(), piece.glyphs, piece.glyphs + piece.count);
        for (size_t g = firstGlyph; g < out.size(); ++g) out[g].cluster += from;
        from = to;
    }
}

ShapingCacheSize ShapedPiecesSizeNow() {
    const ShapedPieceCache& cache = shapedPieceCache();
    ShapingCacheSize size;
    // Counted from the slots themselves, not the generations' running totals.
    for (const ShapedPieceGeneration* generation : {&cache.current, &cache.previous})
        for (const ShapedPieceGeneration::Slot& slot : generation->slots) {
            if (slot.hash == 0) continue;
            ++size.pieces;
            size.units += shapedPieceUnits(slot.length, slot.glyphCount);
        }
    size.bound = 2 * kShapedPieceGenerationBound;
    return size;
}

void SetShapedPiecesEnabled(bool enabled) { shapedPieceCache().enabled = enabled; }
bool ShapedPiecesEnabled() { return shapedPieceCache().enabled; }

void ClearShapedPieces() {
    ShapedPieceCache& cache = shapedPieceCache();
    cache.current.clear();
    cache.previous.clear();
}

}  // namespace tsr::text
