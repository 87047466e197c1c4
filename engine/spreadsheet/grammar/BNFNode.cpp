#include "engine/spreadsheet/grammar/BNFNode.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace tsr {

namespace {

// Grammars are edited while they are built and cut when they are released; an answer worked out
// over a grammar holds until the next edit of any grammar.
uint64_t g_uiBNFGrammarEdits = 1;

char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// Leaves share this: read one unit with the reader the flag picks.
char16_t ReadUnit(BNFStream* stream, bool skipWhitespace) {
    return skipWhitespace ? stream->GetNextNonWSChar() : stream->GetNextChar();
}

void SetLeafSpan(BNFStream* stream, BNFResult* result, char16_t c) {
    result->m_uiAfter = stream->GetPosition();
    result->m_uiFirst = result->m_uiAfter - 1;
    result->m_c = c;
}

}  // namespace

// --- stream ----------------------------------------------------------------------------------------

BNFStream::BNFStream(const String* text)
    : m_pText(const_cast<String*>(text)), m_ps(text ? text->view() : std::u16string_view()) {}

bool BNFStream::IsWhitespace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u2002' || c == u'\u2003';
}

char16_t BNFStream::GetNextChar() {
    if (m_uiPosition >= m_ps.size()) return 0;
    return m_ps[m_uiPosition++];
}

char16_t BNFStream::GetNextNonWSChar() {
    for (;;) {
        const char16_t c = GetNextChar();
        if (c == 0 || !IsWhitespace(c)) return c;
    }
}

// --- stack -----------------------------------------------------------------------------------------

bool BNFStack::CountWork() {
    if (m_bAborted) return false;
    if (++m_uiWork > kMaxWork || m_entries.size() >= kMaxDepth) {
        m_bAborted = true;
        return false;
    }
    return true;
}

namespace {
uint64_t Mix(uint64_t h, uint64_t v) {
    // splitmix64 finaliser over the running value.
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return h;
}

size_t memoSlotOf(const BNFStack::MemoKey& key, size_t mask) {
    uint64_t h = reinterpret_cast<uintptr_t>(key.m_pNode) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(key.m_uiPosition) << 8 | static_cast<uint32_t>(key.m_iFlags)) * 0xBF58476D1CE4E5B9ull;
    h ^= key.m_uiContext;
    h ^= h >> 29;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 32;
    return static_cast<size_t>(h) & mask;
}

// A table that grew past this many entries for one pathological text gives its storage back.
constexpr size_t kMemoSlotsKept = size_t(1) << 16;
constexpr size_t kSpareResultsKept = 4096;
}  // namespace

BNFStack::MemoKey BNFStack::MakeMemoKey(const BNFNode* node, uint32_t position, int32_t lastNode, bool allowWhitespace,
                                        bool contextual) const {
    // Entries that started at lower positions can never be found again by a match that starts
    // here (stack positions only grow towards the top), so the entries at this very position are
    // all of the context that can change how this match goes.
    uint64_t context = 0;
    for (size_t i = m_entries.size(); contextual && i > 0; --i) {
        const BNFStackEntry& entry = m_entries[i - 1];
        if (entry.m_uiPosition != position) break;
        context = Mix(context, reinterpret_cast<uintptr_t>(entry.m_pNode));
        context = Mix(context, static_cast<uint64_t>(entry.m_b3LastNode + 2));
    }
    return MemoKey{node, position, (lastNode + 1) * 2 + (allowWhitespace ? 1 : 0), context};
}

const BNFStack::MemoEntry* BNFStack::FindMemo(const MemoKey& key) const {
    if (m_memo.empty()) return nullptr;
    const size_t mask = m_memo.size() - 1;
    for (size_t i = memoSlotOf(key, mask);; i = (i + 1) & mask) {
        const MemoEntry& entry = m_memo[i];
        if (entry.m_uiGeneration != m_uiGeneration) return nullptr;
        if (entry.m_key == key) return &entry;
    }
}

void BNFStack::GrowMemo() {
    std::vector<MemoEntry> old;
    old.swap(m_memo);
    m_memo.assign(old.empty() ? 1024 : old.size() * 2, MemoEntry{});
    const size_t mask = m_memo.size() - 1;
    for (const MemoEntry& entry : old) {
        if (entry.m_uiGeneration != m_uiGeneration) continue;
        size_t i = memoSlotOf(entry.m_key, mask);
        while (m_memo[i].m_uiGeneration == m_uiGeneration) i = (i + 1) & mask;
        m_memo[i] = entry;
    }
}

void BNFStack::StoreMemo(const MemoKey& key, bool success, uint32_t after, const Ref<BNFResult>* children,
                         size_t count) {
    if ((m_uiMemoCount + 1) * 2 > m_memo.size()) GrowMemo();
    const size_t mask = m_memo.size() - 1;
    size_t i = memoSlotOf(key, mask);
    for (; m_memo[i].m_uiGeneration == m_uiGeneration; i = (i + 1) & mask) {
        if (m_memo[i].m_key == key) return;
    }
    const uint32_t first = static_cast<uint32_t>(m_memoChildren.size());
    m_memoChildren.insert(m_memoChildren.end(), children, children + count);
    m_memo[i] = MemoEntry{key, m_uiGeneration, success, after, first, static_cast<uint32_t>(count)};
    ++m_uiMemoCount;
}

Ref<BNFResult> BNFStack::TakeResult() {
    if (m_spareResults.empty()) return make<BNFResult>();
    Ref<BNFResult> result = std::move(m_spareResults.back());
    m_spareResults.pop_back();
    return result;
}

void BNFStack::RecycleResult(Ref<BNFResult> result) {
    // Its sub-results go too when nothing else holds them; the walk keeps its own list, as trees
    // may be deep.
    std::vector<Ref<BNFResult>>& pending = m_recycling;
    pending.push_back(std::move(result));
    while (!pending.empty()) {
        Ref<BNFResult> next = std::move(pending.back());
        pending.pop_back();
        if (!next || !next->isSolelyOwned()) continue;
        for (Ref<BNFResult>& child : next->m_pSubResults) pending.push_back(std::move(child));
        next->m_pSubResults.clear();
        if (m_spareResults.size() >= kSpareResultsKept) continue;
        next->m_uiFirst = next->m_uiAfter = 0;
        next->m_pNode = nullptr;
        next->m_c = 0;
        m_spareResults.push_back(std::move(next));
    }
}

void BNFStack::Reset() {
    m_entries.clear();
    m_bAborted = false;
    m_uiWork = 0;
    // Outer matches were remembered after their inner ones: taken back from the last, each
    // lets go of the inner ones before they are looked at.
    while (!m_memoChildren.empty()) {
        Ref<BNFResult> last = std::move(m_memoChildren.back());
        m_memoChildren.pop_back();
        RecycleResult(std::move(last));
    }
    if (m_memo.size() > kMemoSlotsKept) {
        std::vector<MemoEntry>().swap(m_memo);
        std::vector<Ref<BNFResult>>().swap(m_memoChildren);
    }
    m_uiMemoCount = 0;
    if (++m_uiGeneration == 0) {
        // After four billion texts the stamps come round again: clear them once.
        for (MemoEntry& entry : m_memo) entry.m_uiGeneration = 0;
        m_uiGeneration = 1;
    }
}

// --- creators and results --------------------------------------------------------------------------

Ref<Object> ObjectCreator::CreateObject_(const String* /*text*/, BNFResult* /*result*/,
                                         BNFCreateObjectCookie* /*cookie*/) {
    return nullptr;
}

void ObjectCreator::Output(Object* /*first*/, Object* /*second*/, uint32_t /*value*/) {}

Ref<String> BNFResult::GetResultText(const String* text) const { return String::create(GetResultView(text)); }

std::u16string_view BNFResult::GetResultView(const String* text) const {
    if (!text) return {};
    const std::u16string_view all = text->view();
    const size_t first = std::min<size_t>(m_uiFirst, all.size());
    const size_t after = std::clamp<size_t>(m_uiAfter, first, all.size());
    return all.substr(first, after - first);
}

Ref<Object> BNFResult::CreateObject_(const String* text, BNFCreateObjectCookie* cookie) {
    // Pass-through rules hand creation down to the alternative that matched; follow them in a loop
    // rather than one call per level.
    BNFResult* current = this;
    while (current) {
        if (current->m_pNode && current->m_pNode->GetObjectCreator())
            return current->m_pNode->GetObjectCreator()->CreateObject_(text, current, cookie);
        current = current->GetSubResult(0);
    }
    return nullptr;
}

std::u16string_view BNFResult::GetNodeName() const { return m_pNode ? m_pNode->GetNameView() : std::u16string_view(); }

// --- base ------------------------------------------------------------------------------------------

BNFBase::BNFBase(const String* name) : m_psName(name ? String::create(name->view()) : nullptr) {}

std::u16string_view BNFBase::GetNameView() const { return m_psName ? m_psName->view() : std::u16string_view(); }

bool BNFBase::Match(BNFStream* /*stream*/, BNFStack* /*stack*/, BNFResult* /*result*/, int32_t /*lastNode*/,
                    bool /*allowWhitespace*/) {
    return false;
}

bool BNFBase::CanBeEmpty(std::vector<BNFBase*>& /*visiting*/, bool /*assumed*/) { return false; }

const BNFStartSet& BNFBase::GetStartSet() {
    if (m_uiStartSetEdit != g_uiBNFGrammarEdits) ComputeStartSet();
    return m_startSet;
}

void BNFBase::ComputeStartSet() {
    // A leaf of unknown kind may begin with anything, or with nothing.
    m_startSet = BNFStartSet{};
    m_startSet.AddRange(1, 0xFFFF);
    m_startSet.m_bMayBeEmpty = true;
    m_uiStartSetEdit = g_uiBNFGrammarEdits;
}

void BNFChar::ComputeStartSet() {
    m_startSet = BNFStartSet{};
    m_startSet.AddRange(m_c, m_c);
    m_uiStartSetEdit = g_uiBNFGrammarEdits;
}

void BNFCharRange::ComputeStartSet() {
    m_startSet = BNFStartSet{};
    m_startSet.AddRange(m_c1, m_c2);
    m_uiStartSetEdit = g_uiBNFGrammarEdits;
}

void BNFOneOf::ComputeStartSet() {
    m_startSet = BNFStartSet{};
    for (char16_t c : m_psOneOf->view()) m_startSet.AddRange(c, c);
    m_uiStartSetEdit = g_uiBNFGrammarEdits;
}

void BNFText::ComputeStartSet() {
    m_startSet = BNFStartSet{};
    const std::u16string_view want = m_psText->view();
    if (want.empty()) {
        m_startSet.m_bMayBeEmpty = true;
    } else {
        m_startSet.AddRange(want[0], want[0]);
        if (!m_bCaseSensitive) {
            // Letters compare in either case.
            const char16_t upper = UpperAscii(want[0]);
            m_startSet.AddRange(upper, upper);
            if (upper >= u'A' && upper <= u'Z') m_startSet.AddRange(upper + 32, upper + 32);
        }
    }
    m_uiStartSetEdit = g_uiBNFGrammarEdits;
}

void BNFWhitespace::ComputeStartSet() {
    m_startSet = BNFStartSet{};
    m_startSet.AddRange(u'\t', u'\t');
    m_startSet.AddRange(u' ', u' ');
    m_uiStartSetEdit = g_uiBNFGrammarEdits;
}

void BNFStartSet::AddRange(char16_t first, char16_t last) {
    for (uint32_t c = first; c <= last && c < 128; ++c) m_ascii[c >> 6] |= uint64_t(1) << (c & 63);
    if (last >= 128 && last >= first) m_bOtherUnits = true;
}

void BNFStartSet::AddAll(const BNFStartSet& other) {
    m_ascii[0] |= other.m_ascii[0];
    m_ascii[1] |= other.m_ascii[1];
    m_bOtherUnits = m_bOtherUnits || other.m_bOtherUnits;
}

// --- leaves ----------------------------------------------------------------------------------------

bool BNFChar::Match(BNFStream* stream, BNFStack*, BNFResult* result, int32_t, bool allowWhitespace) {
    const uint32_t start = stream->GetPosition();
    const char16_t c = ReadUnit(stream, allowWhitespace);
    if (c != 0 && c == m_c) {
        SetLeafSpan(stream, result, c);
        return true;
    }
    stream->SetPosition(start);
    return false;
}

bool BNFCharRange::Match(BNFStream* stream, BNFStack*, BNFResult* result, int32_t, bool) {
    const uint32_t start = stream->GetPosition();
    const char16_t c = ReadUnit(stream, m_bAllowPreceedingWhitespace);
    if (c != 0 && m_c1 <= c && c <= m_c2) {
        SetLeafSpan(stream, result, c);
        return true;
    }
    stream->SetPosition(start);
    return false;
}

BNFOneOf::BNFOneOf(const String* characters)
    : BNFBase(nullptr), m_psOneOf(String::create(characters ? characters->view() : std::u16string_view())) {}

bool BNFOneOf::Match(BNFStream* stream, BNFStack*, BNFResult* result, int32_t, bool allowWhitespace) {
    const uint32_t start = stream->GetPosition();
    const char16_t c = ReadUnit(stream, allowWhitespace);
    if (c != 0 && m_psOneOf->view().find(c) != std::u16string_view::npos) {
        SetLeafSpan(stream, result, c);
        return true;
    }
    stream->SetPosition(start);
    return false;
}

BNFText::BNFText(const String* text, bool caseSensitive)
    : BNFBase(nullptr),
      m_psText(String::create(text ? text->view() : std::u16string_view())),
      m_bCaseSensitive(caseSensitive) {}

bool BNFText::Match(BNFStream* stream, BNFStack*, BNFResult* result, int32_t, bool allowWhitespace) {
    const std::u16string_view want = m_psText->view();
    if (want.empty()) {
        result->m_uiFirst = result->m_uiAfter = stream->GetPosition();
        return true;
    }
    const uint32_t start = stream->GetPosition();
    for (size_t i = 0; i < want.size(); ++i) {
        const char16_t c = i == 0 ? ReadUnit(stream, allowWhitespace) : stream->GetNextChar();
        const bool same = c != 0 && (m_bCaseSensitive ? c == want[i] : UpperAscii(c) == UpperAscii(want[i]));
        if (!same) {
            stream->SetPosition(start);
            return false;
        }
    }
    result->m_uiAfter = stream->GetPosition();
    result->m_uiFirst = result->m_uiAfter - static_cast<uint32_t>(want.size());
    return true;
}

bool BNFWhitespace::Match(BNFStream* stream, BNFStack*, BNFResult* result, int32_t, bool) {
    const uint32_t start = stream->GetPosition();
    const char16_t c = stream->GetNextChar();
    if (c == u'\t' || c == u' ') {
        result->m_uiFirst = start;
        result->m_uiAfter = stream->GetPosition();
        result->m_c = c;
        return true;
    }
    stream->SetPosition(start);
    return false;
}

// --- holders ---------------------------------------------------------------------------------------

BNFSubNodeHolder::BNFSubNodeHolder(Ref<BNFBase> node, int32_t repetition, bool whitespaceBefore, bool whitespaceBetween)
    : m_pNode(std::move(node)),
      m_eType(repetition),
      m_bAllowWhitespaceBefore(whitespaceBefore),
      m_bAllowWhitespaceBetween(whitespaceBetween) {}

bool BNFSubNodeHolder::Match(BNFStream* stream, BNFStack* stack, BNFResult* parent, int32_t lastNode,
                             bool allowWhitespace) {
    const uint32_t start = stream->GetPosition();
    auto attempt = [&](int32_t constraint, bool whitespace) {
        if (!MayMatchAt(stream)) return false;
        Ref<BNFResult> r = stack->TakeResult();
        if (!m_pNode->Match(stream, stack, r, constraint, whitespace)) {
            stack->RecycleResult(std::move(r));
            return false;
        }
        r->m_pNode = m_pNode.get();
        parent->m_pSubResults.push_back(std::move(r));
        return true;
    };
    switch (m_eType) {
        case RepeatOnce:
            if (attempt(lastNode, allowWhitespace)) return true;
            break;
        case RepeatOptional:
            if (!attempt(lastNode, allowWhitespace)) stream->SetPosition(start);
            return true;
        case RepeatZeroOrMore:
        case RepeatOneOrMore: {
            const int32_t constraint = lastNode == 0 ? 0 : -1;
            size_t count = 0;
            for (;;) {
                const uint32_t before = stream->GetPosition();
                if (!attempt(constraint, count == 0 ? allowWhitespace : m_bAllowWhitespaceBetween)) break;
                ++count;
                // A repetition that consumed nothing would repeat for ever.
                if (stream->GetPosition() == before) break;
            }
            if (count > 0 || m_eType == RepeatZeroOrMore) return true;
            break;
        }
        default: break;
    }
    stream->SetPosition(start);
    return false;
}

bool BNFSubNodeHolder::MayMatchAt(BNFStream* stream) {
    // Whitespace is let through: a leaf may skip it before the unit it wants.
    const std::u16string_view text = stream->GetText();
    const uint32_t position = stream->GetPosition();
    const char16_t c = position < text.size() ? text[position] : 0;
    if (BNFStream::IsWhitespace(c)) return true;
    const BNFStartSet& start = m_pNode->GetStartSet();
    return start.m_bMayBeEmpty || start.Admits(c);
}

bool BNFSubNodeHolder::CanBeEmpty(std::vector<BNFBase*>& visiting, bool assumed) {
    switch (m_eType) {
        case RepeatOptional:
        case RepeatZeroOrMore: return true;
        case RepeatOnce:
        case RepeatOneOrMore: return m_pNode->CanBeEmpty(visiting, assumed);
        default: return assumed;
    }
}

// --- nodes -----------------------------------------------------------------------------------------

BNFNode::BNFNode(const String* name, int32_t nodeType, bool checkpoint)
    : BNFBase(name), m_eNodeType(nodeType), m_bCheckpoint(checkpoint) {}

BNFNode::BNFNode(const char16_t* name, int32_t nodeType, bool checkpoint)
    : BNFBase(String::literal(name)), m_eNodeType(nodeType), m_bCheckpoint(checkpoint) {}

void BNFNode::AddSubNode(Ref<BNFBase> node, int32_t repetition, bool whitespaceBefore, bool whitespaceBetween) {
    ++g_uiBNFGrammarEdits;
    m_pSubNodes.push_back(make<BNFSubNodeHolder>(std::move(node), repetition, whitespaceBefore, whitespaceBetween));
}

void BNFNode::SetRefusedFollower(char16_t c) {
    ++g_uiBNFGrammarEdits;
    m_cRefusedFollower = c;
}

void BNFNode::AddCharSubNode(char16_t c, bool whitespace) {
    AddSubNode(make<BNFChar>(c), BNFSubNodeHolder::RepeatOnce, whitespace, whitespace);
}

void BNFNode::AddCharRangeSubNode(char16_t c1, char16_t c2, bool whitespace) {
    AddSubNode(make<BNFCharRange>(c1, c2, whitespace), BNFSubNodeHolder::RepeatOnce, whitespace, whitespace);
}

void BNFNode::AddOneOfSubNode(const String* characters, bool whitespace) {
    AddSubNode(make<BNFOneOf>(characters), BNFSubNodeHolder::RepeatOnce, whitespace, whitespace);
}

void BNFNode::AddTextSubNode(const String* text) {
    AddSubNode(make<BNFText>(text, false), BNFSubNodeHolder::RepeatOnce, true, true);
}

void BNFNode::AddWhitespaceSubNode() { AddSubNode(make<BNFWhitespace>(), BNFSubNodeHolder::RepeatOnce, false, false); }

void BNFNode::AddCircularReference(Ref<BNFNode> parent, Ref<BNFNode> child) {
    m_pCircularReferences.push_back(make<BNFNodeReference>(std::move(parent), std::move(child)));
}

void BNFNode::BreakCircularReferences() {
    ++g_uiBNFGrammarEdits;
    for (const Ref<BNFNodeReference>& link : m_pCircularReferences) {
        auto& holders = link->m_pParentNode->m_pSubNodes;
        auto it = std::find_if(holders.begin(), holders.end(), [&](const Ref<BNFSubNodeHolder>& holder) {
            return holder->m_pNode.get() == link->m_pSubNode.get();
        });
        if (it != holders.end()) holders.erase(it);
    }
    m_pCircularReferences.clear();
    // A link left unrecorded would keep its cycle alive for ever; cut every inner node's links so
    // the whole graph goes with the root whatever was recorded. The walk is iterative: grammars
    // may be deep.
    std::vector<Ref<BNFNode>> pending{Ref<BNFNode>(this)};
    std::vector<BNFNode*> seen;
    while (!pending.empty()) {
        Ref<BNFNode> node = std::move(pending.back());
        pending.pop_back();
        if (std::find(seen.begin(), seen.end(), node.get()) != seen.end()) continue;
        seen.push_back(node.get());
        for (const Ref<BNFSubNodeHolder>& holder : node->m_pSubNodes) {
            if (Ref<BNFNode> inner = cast<BNFNode>(holder->m_pNode)) pending.push_back(std::move(inner));
        }
        if (node.get() != this) node->m_pSubNodes.clear();
    }
    m_pSubNodes.clear();
}

int32_t BNFNode::FindStackEntryIndex(const BNFStack* stack, uint32_t position, int32_t lastNode) const {
    // Positions grow towards the top of the stack: only the entries at this position can match,
    // and the answer is the lowest of them.
    int32_t found = -1;
    for (size_t i = stack->m_entries.size(); i > 0; --i) {
        const BNFStackEntry& entry = stack->m_entries[i - 1];
        if (entry.m_uiPosition < position) break;
        if (entry.m_pNode == this && entry.m_uiPosition == position && entry.m_b3LastNode == lastNode)
            found = static_cast<int32_t>(i - 1);
    }
    return found;
}

void BNFNode::PushStackEntry(BNFStack* stack, uint32_t position, int32_t lastNode) {
    stack->m_entries.push_back(BNFStackEntry{this, position, lastNode});
}

void BNFNode::PopStackEntry(BNFStack* stack) {
    if (!stack->m_entries.empty()) stack->m_entries.pop_back();
}

size_t BNFNode::GetNextReentrantNodeIndex(const BNFStack* stack, size_t k) const {
    size_t j = 0;
    if (k + 1 < stack->m_entries.size()) {
        const BNFNode* via = stack->m_entries[k + 1].m_pNode;
        for (size_t i = 0; i < m_pSubNodes.size(); ++i) {
            if (m_pSubNodes[i]->m_pNode.get() == via) {
                j = i;
                break;
            }
        }
    }
    if (stack->m_entries.size() >= 2 && k == stack->m_entries.size() - 2) return j + 1;
    return j;
}

int32_t BNFNode::AnyNodesAfter(size_t next) {
    if (next >= m_pSubNodes.size()) return -2;  // no holder at or after next
    for (size_t i = next; i < m_pSubNodes.size(); ++i) {
        std::vector<BNFBase*> visiting;
        if (!m_pSubNodes[i]->CanBeEmpty(visiting, true)) return 1;
    }
    return 0;
}

int32_t BNFNode::GetLastSubNode(int32_t lastNode, size_t next) {
    switch (AnyNodesAfter(next)) {
        case -2: return lastNode;
        case 1: return 0;
        default: return lastNode == 0 ? 0 : -1;
    }
}

bool BNFNode::IsLeftRecursive() {
    if (m_uiAnalysedEdit != g_uiBNFGrammarEdits) AnalyseReachable();
    return m_bLeftRecursive;
}

void BNFNode::ComputeStartSet() { AnalyseReachable(); }

namespace {
// Whether a sub-node may match without consuming a unit.
bool reachableHolderMayBeEmpty(const BNFSubNodeHolder& holder, const BNFStartSet& child) {
    switch (holder.m_eType) {
        case BNFSubNodeHolder::RepeatOptional:
        case BNFSubNodeHolder::RepeatZeroOrMore: return true;
        case BNFSubNodeHolder::RepeatOnce:
        case BNFSubNodeHolder::RepeatOneOrMore: return child.m_bMayBeEmpty;
        default: return false;
    }
}
}  // namespace

void BNFNode::AnalyseReachable() {
    // Every node this one reaches; then, by least fixed points over them, which may match empty
    // and which units each may begin with; then which lead back to themselves through sub-nodes
    // that may start where they start (those whose earlier siblings may all match empty). A match
    // that consumes nothing, or one that begins with a unit, has a finite derivation, so each is
    // counted and the answers err only towards "may". The answers for every node reached are
    // stored, as each depends on what that node reaches alone.
    const uint64_t edit = g_uiBNFGrammarEdits;
    std::vector<BNFNode*> nodes{this};
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->m_startSet = BNFStartSet{};
        for (const auto& holder : nodes[i]->m_pSubNodes) {
            auto* inner = dynamic_cast<BNFNode*>(holder->m_pNode.get());
            if (inner && std::find(nodes.begin(), nodes.end(), inner) == nodes.end()) nodes.push_back(inner);
        }
    }
    // Nodes read their sub-nodes' sets as they stand during the rounds; leaves answer at once.
    auto setOf = [&](const BNFBase* child) -> const BNFStartSet& {
        if (auto* node = dynamic_cast<const BNFNode*>(child)) return node->m_startSet;
        return const_cast<BNFBase*>(child)->GetStartSet();
    };
    // The holders each node's match may begin in.
    auto forEachStartHolder = [&](BNFNode* node, auto&& visit) {
        const auto& holders = node->m_pSubNodes;
        for (size_t h = 0; h < holders.size(); ++h) {
            visit(*holders[h]);
            if (node->m_eNodeType == NodeTypeSingle) break;
            if (node->m_eNodeType == NodeTypeSequence &&
                !reachableHolderMayBeEmpty(*holders[h], setOf(holders[h]->m_pNode.get())))
                break;
        }
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (BNFNode* node : nodes) {
            const auto& holders = node->m_pSubNodes;
            const auto holderEmpty = [&](const Ref<BNFSubNodeHolder>& h) {
                return reachableHolderMayBeEmpty(*h, setOf(h->m_pNode.get()));
            };
            bool empty = false;
            switch (node->m_eNodeType) {
                case NodeTypeSequence: empty = std::all_of(holders.begin(), holders.end(), holderEmpty); break;
                case NodeTypeOneOf: empty = std::any_of(holders.begin(), holders.end(), holderEmpty); break;
                case NodeTypeSingle: empty = !holders.empty() && holderEmpty(holders[0]); break;
                default: break;
            }
            BNFStartSet grown = node->m_startSet;
            grown.m_bMayBeEmpty = grown.m_bMayBeEmpty || empty;
            forEachStartHolder(node,
                               [&](const BNFSubNodeHolder& holder) { grown.AddAll(setOf(holder.m_pNode.get())); });
            if (!(grown == node->m_startSet)) {
                node->m_startSet = grown;
                changed = true;
            }
        }
    }
    auto indexOf = [&](const BNFNode* node) {
        return static_cast<size_t>(std::find(nodes.begin(), nodes.end(), node) - nodes.begin());
    };
    std::vector<std::vector<size_t>> starts(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        forEachStartHolder(nodes[i], [&](const BNFSubNodeHolder& holder) {
            if (auto* inner = dynamic_cast<BNFNode*>(holder.m_pNode.get())) starts[i].push_back(indexOf(inner));
        });
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        std::vector<char> seen(nodes.size(), 0);
        std::vector<size_t> pending(starts[i]);
        bool back = false;
        while (!pending.empty() && !back) {
            const size_t at = pending.back();
            pending.pop_back();
            if (seen[at]) continue;
            seen[at] = 1;
            back = at == i;
            pending.insert(pending.end(), starts[at].begin(), starts[at].end());
        }
        nodes[i]->m_bLeftRecursive = back;
        nodes[i]->m_uiAnalysedEdit = edit;
        nodes[i]->m_uiStartSetEdit = edit;
    }
}

bool BNFNode::CanBeEmpty(std::vector<BNFBase*>& visiting, bool assumed) {
    if (m_b3CanBeEmpty != -1) return m_b3CanBeEmpty == 1;
    if (std::find(visiting.begin(), visiting.end(), this) != visiting.end()) {
        m_b3CanBeEmpty = assumed ? 1 : 0;
        return assumed;
    }
    visiting.push_back(this);
    bool answer = false;
    switch (m_eNodeType) {
        case NodeTypeSequence:
            answer = true;
            for (const auto& holder : m_pSubNodes) {
                if (!holder->CanBeEmpty(visiting, true)) {
                    answer = false;
                    break;
                }
            }
            break;
        case NodeTypeOneOf:
            for (const auto& holder : m_pSubNodes) {
                if (holder->CanBeEmpty(visiting, false)) {
                    answer = true;
                    break;
                }
            }
            break;
        default: answer = !m_pSubNodes.empty() && m_pSubNodes[0]->CanBeEmpty(visiting, assumed); break;
    }
    visiting.erase(std::find(visiting.begin(), visiting.end(), this));
    m_b3CanBeEmpty = answer ? 1 : 0;
    return answer;
}

bool BNFNode::Succeed(BNFStream* stream, BNFResult* result, int32_t lastNode, uint32_t start) {
    if (m_cRefusedFollower != 0) {
        const uint32_t after = stream->GetPosition();
        const char16_t next = stream->GetNextNonWSChar();
        stream->SetPosition(after);
        if (next == m_cRefusedFollower) {
            stream->SetPosition(start);
            return false;
        }
    }
    if (m_bCheckpoint && lastNode != -1) {
        const bool atEnd = BNFBaseHelper::CheckForLastNode(stream);
        if (atEnd != (lastNode == 1)) {
            stream->SetPosition(start);
            return false;
        }
    }
    result->m_uiFirst = start;
    result->m_uiAfter = stream->GetPosition();
    return true;
}

bool BNFNode::MatchFresh(BNFStream* stream, BNFStack* stack, BNFResult* result, int32_t lastNode, bool allowWhitespace,
                         uint32_t start) {
    PushStackEntry(stack, start, lastNode);
    bool matched = false;
    switch (m_eNodeType) {
        case NodeTypeSequence:
            matched = true;
            for (size_t i = 0; i < m_pSubNodes.size(); ++i) {
                const bool whitespace = i == 0 ? allowWhitespace : m_pSubNodes[i]->m_bAllowWhitespaceBefore;
                if (!m_pSubNodes[i]->Match(stream, stack, result, GetLastSubNode(lastNode, i + 1), whitespace)) {
                    matched = false;
                    break;
                }
            }
            break;
        case NodeTypeOneOf:
            for (const auto& holder : m_pSubNodes) {
                if (holder->Match(stream, stack, result, lastNode, allowWhitespace)) {
                    matched = true;
                    break;
                }
                if (stack->IsAborted()) break;
            }
            break;
        case NodeTypeSingle:
            matched = !m_pSubNodes.empty() && m_pSubNodes[0]->Match(stream, stack, result, lastNode, allowWhitespace);
            break;
        default: break;
    }
    PopStackEntry(stack);
    if (matched && !stack->IsAborted()) return Succeed(stream, result, lastNode, start);
    stream->SetPosition(start);
    return false;
}

bool BNFNode::Match(BNFStream* stream, BNFStack* stack, BNFResult* result, int32_t lastNode, bool allowWhitespace) {
    if (!stack->CountWork()) return false;
    const uint32_t start = stream->GetPosition();
    // Only a node that left recursion leads back to can be on the stack here already.
    const bool recursive = IsLeftRecursive();
    const int32_t k = recursive ? FindStackEntryIndex(stack, start, lastNode) : -1;
    if (k < 0) {
        const BNFStack::MemoKey key = stack->MakeMemoKey(this, start, lastNode, allowWhitespace, recursive);
        if (const BNFStack::MemoEntry* memo = stack->FindMemo(key)) {
            if (!memo->m_bSuccess) return false;
            const Ref<BNFResult>* children = stack->GetMemoChildren(*memo);
            result->m_pSubResults.insert(result->m_pSubResults.end(), children, children + memo->m_uiChildCount);
            result->m_uiFirst = start;
            result->m_uiAfter = memo->m_uiAfter;
            stream->SetPosition(memo->m_uiAfter);
            return true;
        }
        const size_t childrenBefore = result->m_pSubResults.size();
        const bool matched = MatchFresh(stream, stack, result, lastNode, allowWhitespace, start);
        if (!stack->IsAborted()) {
            const size_t added = matched ? result->m_pSubResults.size() - childrenBefore : 0;
            stack->StoreMemo(key, matched, stream->GetPosition(), result->m_pSubResults.data() + childrenBefore, added);
        }
        return matched && !stack->IsAborted();
    }
    // Left recursion: this node is already being matched here under the same constraint.
    if (m_eNodeType != NodeTypeOneOf) return false;
    for (size_t i = GetNextReentrantNodeIndex(stack, static_cast<size_t>(k)); i < m_pSubNodes.size(); ++i) {
        if (m_pSubNodes[i]->Match(stream, stack, result, lastNode, allowWhitespace))
            return Succeed(stream, result, lastNode, start);
        if (stack->IsAborted()) return false;
    }
    stream->SetPosition(start);
    return false;
}

// --- helper ----------------------------------------------------------------------------------------

namespace {

// Whether some leaf the grammar reaches reads a digit from 1 to 9 differently from another. When
// none does, two texts that differ only in which of those digits stand where match the same way:
// every leaf answers alike at every position, so the matcher takes the same path and leaves the
// same spans. A leaf of a kind not known here counts as telling them apart.
bool bnfGrammarTellsDigitsApart(BNFBase* root) {
    auto rangeSplits = [](char16_t first, char16_t last) {
        const bool some = first <= u'9' && last >= u'1';
        const bool all = first <= u'1' && last >= u'9';
        return some && !all;
    };
    auto isNonZeroDigit = [](char16_t c) { return c >= u'1' && c <= u'9'; };
    std::vector<BNFBase*> work{root};
    std::vector<const BNFBase*> seen;
    while (!work.empty()) {
        BNFBase* node = work.back();
        work.pop_back();
        if (!node || std::find(seen.begin(), seen.end(), node) != seen.end()) continue;
        seen.push_back(node);
        const std::type_info& type = typeid(*node);
        if (type == typeid(BNFNode)) {
            for (const Ref<BNFSubNodeHolder>& holder : static_cast<BNFNode*>(node)->GetSubNodes())
                work.push_back(holder->m_pNode.get());
        } else if (type == typeid(BNFChar)) {
            if (isNonZeroDigit(static_cast<BNFChar*>(node)->m_c)) return true;
        } else if (type == typeid(BNFCharRange)) {
            auto* range = static_cast<BNFCharRange*>(node);
            if (rangeSplits(range->m_c1, range->m_c2)) return true;
        } else if (type == typeid(BNFOneOf)) {
            const std::u16string_view units = static_cast<BNFOneOf*>(node)->m_psOneOf->view();
            const auto digits =
                std::count_if(units.begin(), units.end(), [&](char16_t c) { return isNonZeroDigit(c); });
            if (digits != 0) {
                for (char16_t d = u'1'; d <= u'9'; ++d) {
                    if (units.find(d) == std::u16string_view::npos) return true;
                }
            }
        } else if (type == typeid(BNFText)) {
            const std::u16string_view want = static_cast<BNFText*>(node)->m_psText->view();
            if (std::any_of(want.begin(), want.end(), isNonZeroDigit)) return true;
        } else if (type != typeid(BNFWhitespace)) {
            return true;
        }
    }
    return false;
}

// The matches of recent texts, per grammar, under the text's shape: the digits 1 to 9 all read as
// 1. A column of formulas that differ only in their row numbers is matched once; each further text
// of the same shape reuses the result tree, whose spans are the same, with its own text. A leaf's
// unit (m_c) in a reused tree is the first text's, which differs only for those digits: creators
// read them from the text. Any grammar edit forgets everything.
class BNFRememberedMatches {
public:
    Ref<BNFResult> Match(BNFBase* root, const String* text) {
        const std::u16string_view units = text->view();
        if (units.size() > kLongestRemembered) return BNFBaseHelper::MatchTextAfresh(root, text);
        if (m_uiEdits != g_uiBNFGrammarEdits) {
            m_grammars.clear();
            m_uiEdits = g_uiBNFGrammarEdits;
        }
        if (GrammarOf(root).m_bTellsDigitsApart) return BNFBaseHelper::MatchTextAfresh(root, text);
        std::u16string shape(units);
        for (char16_t& c : shape) {
            if (c >= u'2' && c <= u'9') c = u'1';
        }
        {
            const auto& matches = GrammarOf(root).m_matches;
            auto found = matches.find(shape);
            if (found != matches.end()) return found->second;
        }
        Ref<BNFResult> result = BNFBaseHelper::MatchTextAfresh(root, text);
        // A grammar built or edited meanwhile (one asked for the first time inside this match)
        // makes what was found unfit to keep. The list is looked up again: a match started inside
        // this one may have changed it.
        if (m_uiEdits != g_uiBNFGrammarEdits) return result;
        auto& matches = GrammarOf(root).m_matches;
        if (matches.size() >= kMostRemembered) matches.clear();
        matches.emplace(std::move(shape), result);
        return result;
    }

private:
    static constexpr size_t kLongestRemembered = 256;
    static constexpr size_t kMostRemembered = 4096;
    static constexpr size_t kMostGrammars = 8;

    struct Grammar {
        // Held so that no other grammar is made at its address while its matches are kept.
        Ref<BNFBase> m_pRoot;
        bool m_bTellsDigitsApart = true;
        std::unordered_map<std::u16string, Ref<BNFResult>> m_matches;
    };

    Grammar& GrammarOf(BNFBase* root) {
        for (Grammar& grammar : m_grammars) {
            if (grammar.m_pRoot.get() == root) return grammar;
        }
        if (m_grammars.size() >= kMostGrammars) m_grammars.clear();
        Grammar& grammar = m_grammars.emplace_back();
        grammar.m_pRoot = Ref<BNFBase>(root);
        grammar.m_bTellsDigitsApart = bnfGrammarTellsDigitsApart(root);
        return grammar;
    }

    uint64_t m_uiEdits = 0;
    std::vector<Grammar> m_grammars;
};

Ref<BNFResult> bnfMatchRemembered(BNFBase* root, const String* text) {
    static thread_local BNFRememberedMatches s_remembered;
    return s_remembered.Match(root, text);
}

}  // namespace

namespace BNFBaseHelper {

bool CheckForLastNode(BNFStream* stream) {
    const uint32_t start = stream->GetPosition();
    const char16_t c = stream->GetNextNonWSChar();
    stream->SetPosition(start);
    return c == 0;
}

Ref<BNFResult> MatchText(BNFBase* root, const String* text) {
    if (!root || !text) return nullptr;
    return bnfMatchRemembered(root, text);
}

Ref<BNFResult> MatchTextAfresh(BNFBase* root, const String* text) {
    if (!root || !text) return nullptr;
    // One stack serves text after text, its tables cleared rather than freed; a match that
    // somehow starts inside another gets a stack of its own.
    static thread_local Ref<BNFStack> s_pSharedStack = make<BNFStack>();
    static thread_local bool s_bSharedStackInUse = false;
    Ref<BNFStack> stack = s_bSharedStackInUse ? make<BNFStack>() : s_pSharedStack;
    const bool shared = stack.get() == s_pSharedStack.get();
    if (shared) s_bSharedStackInUse = true;
    Ref<BNFStream> stream = make<BNFStream>(text);
    Ref<BNFResult> top = make<BNFResult>();
    const bool matched = root->Match(stream, stack, top, 1, true) && !stack->IsAborted();
    stack->Reset();
    if (shared) s_bSharedStackInUse = false;
    if (!matched) return nullptr;
    top->m_pNode = root;
    return top;
}

}  // namespace BNFBaseHelper

}  // namespace tsr
