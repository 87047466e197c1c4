#pragma once
// The grammar engine: grammars are graphs of nodes assembled in code and matched depth first
// against a UTF-16 text, with ordered alternatives, greedy repetitions, an end-of-text constraint
// that prunes alternatives early and a match stack that lets a choice survive left recursion. A
// match leaves a result tree; creators attached to nodes turn that tree into objects.
//
// Matching is bounded: every completed match of an inner node is remembered per (node, position,
// constraint, whitespace permission, left-recursion context), so no text is matched twice the same
// way, and a match that nests too deep or works too long is abandoned as a whole.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class BNFBase;
class BNFNode;
class BNFResult;

// The text being matched and the read position. The stream holds the text for as long as it lives.
class BNFStream : public Object {
public:
    explicit BNFStream(const String* text);
    uint32_t GetPosition() const { return m_uiPosition; }
    void SetPosition(uint32_t position) { m_uiPosition = position; }
    // The unit at the position, advancing by one; 0, without advancing, at the end.
    char16_t GetNextChar();
    // Skips whitespace, then reads as GetNextChar.
    char16_t GetNextNonWSChar();
    std::u16string_view GetText() const { return m_ps; }
    uint32_t GetLength() const { return static_cast<uint32_t>(m_ps.size()); }

    // Tab, line feed, vertical tab, form feed, carriage return, space, U+2002 and U+2003.
    static bool IsWhitespace(char16_t c);

private:
    Ref<String> m_pText;
    std::u16string_view m_ps;
    uint32_t m_uiPosition = 0;
};

// One entry of the match stack: the node whose match is in progress, where it started and the
// constraint it runs under.
struct BNFStackEntry {
    BNFNode* m_pNode;
    uint32_t m_uiPosition;
    int32_t m_b3LastNode;
};

// The match stack with the bookkeeping that keeps a match bounded.
class BNFStack : public Object {
public:
    // Entries beyond this many mean a nesting no cell text needs; the match is abandoned.
    static constexpr size_t kMaxDepth = 3000;
    // Node matches beyond this many mean a pathological text; the match is abandoned.
    static constexpr uint64_t kMaxWork = 2000000;

    std::vector<BNFStackEntry> m_entries;

    size_t GetCount() const { return m_entries.size(); }
    // True once the match was abandoned; every further node match then fails at once.
    bool IsAborted() const { return m_bAborted; }
    void Abort() { m_bAborted = true; }
    uint64_t GetWork() const { return m_uiWork; }

    // Counts one node match; false (and abandoned) past the limits.
    bool CountWork();

    struct MemoKey {
        const BNFNode* m_pNode;
        uint32_t m_uiPosition;
        int32_t m_iFlags;
        // The entries already on the stack at this position, folded into one value; 0 for a node
        // that no left recursion leads back to, whose match the stack below cannot change.
        uint64_t m_uiContext;
        bool operator==(const MemoKey& other) const = default;
    };
    struct MemoEntry {
        MemoKey m_key;
        // The table's generation the entry was stored in; older ones count as free.
        uint32_t m_uiGeneration;
        bool m_bSuccess;
        uint32_t m_uiAfter;
        // The sub-results the match added, a run of the stack's shared list.
        uint32_t m_uiFirstChild;
        uint32_t m_uiChildCount;
    };
    // contextual: whether the entries at the position take part in the key.
    MemoKey MakeMemoKey(const BNFNode* node, uint32_t position, int32_t lastNode, bool allowWhitespace,
                        bool contextual) const;
    const MemoEntry* FindMemo(const MemoKey& key) const;
    // The first entry stored under a key stays. The children are the sub-results the match added.
    void StoreMemo(const MemoKey& key, bool success, uint32_t after, const Ref<BNFResult>* children, size_t count);
    const Ref<BNFResult>* GetMemoChildren(const MemoEntry& entry) const {
        return m_memoChildren.data() + entry.m_uiFirstChild;
    }

    // A blank result to match into: a recycled one when there is one.
    Ref<BNFResult> TakeResult();
    // Takes back a result whose match failed; it is kept for reuse when nothing else holds it.
    void RecycleResult(Ref<BNFResult> result);

    // Forgets the match and the remembered matches, keeping the storage for the next text.
    void Reset();

private:
    void GrowMemo();

    bool m_bAborted = false;
    uint64_t m_uiWork = 0;
    // Open addressing over a power-of-two table, reused from one text to the next: a text costs
    // what it matches, not a table's allocation and teardown.
    std::vector<MemoEntry> m_memo;
    size_t m_uiMemoCount = 0;
    uint32_t m_uiGeneration = 1;
    std::vector<Ref<BNFResult>> m_memoChildren;
    std::vector<Ref<BNFResult>> m_spareResults;
    std::vector<Ref<BNFResult>> m_recycling;
};

// The units a match may begin with, so that a match which cannot begin where it stands is turned
// away before it starts. Sets err towards "may": they only ever spare work that would fail.
struct BNFStartSet {
    uint64_t m_ascii[2] = {0, 0};
    // Some unit past ASCII may begin a match (which ones is not kept).
    bool m_bOtherUnits = false;
    bool m_bMayBeEmpty = false;

    void AddRange(char16_t first, char16_t last);
    void AddAll(const BNFStartSet& other);
    // Never the end of the text (0): no leaf reads it.
    bool Admits(char16_t c) const {
        if (c >= 128) return m_bOtherUnits;
        return c != 0 && ((m_ascii[c >> 6] >> (c & 63)) & 1) != 0;
    }
    bool operator==(const BNFStartSet& other) const = default;
};

// The context handed to creators; grammars derive their own.
class BNFCreateObjectCookie : public Object {};

// Base of every creator: turns a result into a new object, or nothing.
class ObjectCreator : public Object {
public:
    virtual Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie);
    virtual void Output(Object* first, Object* second, uint32_t value);
};

// One node of a result tree: the matched span, the grammar node (borrowed from the grammar, which
// outlives its results), the results of the matched sub-nodes and the character a leaf read.
class BNFResult : public Object {
public:
    uint32_t m_uiFirst = 0;
    uint32_t m_uiAfter = 0;
    BNFBase* m_pNode = nullptr;
    std::vector<Ref<BNFResult>> m_pSubResults;
    char16_t m_c = 0;

    Ref<String> GetResultText(const String* text) const;
    // The matched span as a view into the text, which the caller keeps alive.
    std::u16string_view GetResultView(const String* text) const;
    // The node's creator makes the object; without one the first sub-result is asked.
    Ref<Object> CreateObject_(const String* text, BNFCreateObjectCookie* cookie);
    size_t GetSubResultCount() const { return m_pSubResults.size(); }
    BNFResult* GetSubResult(size_t index) const {
        return index < m_pSubResults.size() ? m_pSubResults[index].get() : nullptr;
    }
    BNFResult* GetLastSubResult() const { return m_pSubResults.empty() ? nullptr : m_pSubResults.back().get(); }
    // The rule name of the node, empty for an anonymous leaf.
    std::u16string_view GetNodeName() const;
};

class BNFBase : public Object {
public:
    explicit BNFBase(const String* name);
    virtual bool Match(BNFStream* stream, BNFStack* stack, BNFResult* result, int32_t lastNode, bool allowWhitespace);
    virtual bool CanBeEmpty(std::vector<BNFBase*>& visiting, bool assumed);
    // Takes over the caller's reference.
    void SetObjectCreator(Ref<ObjectCreator> creator) { m_pObjectCreator = std::move(creator); }
    ObjectCreator* GetObjectCreator() const { return m_pObjectCreator.get(); }
    const String* GetName() const { return m_psName.get(); }
    std::u16string_view GetNameView() const;
    // The units a match of this node may begin with, worked out again after a grammar edit.
    const BNFStartSet& GetStartSet();

protected:
    virtual void ComputeStartSet();

    Ref<String> m_psName;
    Ref<ObjectCreator> m_pObjectCreator;
    BNFStartSet m_startSet;
    // The grammar edit count the start set was worked out at.
    uint64_t m_uiStartSetEdit = 0;
};

// The link from a node to one sub-node, with its repetition and whitespace rules.
class BNFSubNodeHolder : public Object {
public:
    enum { RepeatOnce = 0, RepeatOptional = 1, RepeatZeroOrMore = 2, RepeatOneOrMore = 3 };
    BNFSubNodeHolder(Ref<BNFBase> node, int32_t repetition, bool whitespaceBefore, bool whitespaceBetween);
    bool Match(BNFStream* stream, BNFStack* stack, BNFResult* parent, int32_t lastNode, bool allowWhitespace);
    bool CanBeEmpty(std::vector<BNFBase*>& visiting, bool assumed);
    // False when the node cannot match at the stream's position: a unit it cannot begin with
    // stands there (whitespace, which leaves may skip, always lets it try).
    bool MayMatchAt(BNFStream* stream);

    Ref<BNFBase> m_pNode;
    int32_t m_eType;
    bool m_bAllowWhitespaceBefore;
    bool m_bAllowWhitespaceBetween;
};

// A recorded cycle-closing link of a grammar.
class BNFNodeReference : public Object {
public:
    BNFNodeReference(Ref<BNFNode> parent, Ref<BNFNode> child)
        : m_pParentNode(std::move(parent)), m_pSubNode(std::move(child)) {}
    Ref<BNFNode> m_pParentNode;
    Ref<BNFNode> m_pSubNode;
};

class BNFNode : public BNFBase {
public:
    enum { NodeTypeOneOf = 0, NodeTypeSequence = 1, NodeTypeSingle = 2 };

    BNFNode(const String* name, int32_t nodeType, bool checkpoint);
    BNFNode(const char16_t* name, int32_t nodeType, bool checkpoint);

    void AddSubNode(Ref<BNFBase> node, int32_t repetition, bool whitespaceBefore, bool whitespaceBetween);
    void AddCharSubNode(char16_t c, bool whitespace);
    void AddCharRangeSubNode(char16_t c1, char16_t c2, bool whitespace);
    void AddOneOfSubNode(const String* characters, bool whitespace);
    void AddTextSubNode(const String* text);
    void AddWhitespaceSubNode();

    // On a grammar's root: records / cuts the links that close cycles, so the graph can be freed.
    void AddCircularReference(Ref<BNFNode> parent, Ref<BNFNode> child);
    void BreakCircularReferences();

    bool Match(BNFStream* stream, BNFStack* stack, BNFResult* result, int32_t lastNode, bool allowWhitespace) override;
    bool CanBeEmpty(std::vector<BNFBase*>& visiting, bool assumed) override;

    int32_t FindStackEntryIndex(const BNFStack* stack, uint32_t position, int32_t lastNode) const;
    void PushStackEntry(BNFStack* stack, uint32_t position, int32_t lastNode);
    void PopStackEntry(BNFStack* stack);
    size_t GetNextReentrantNodeIndex(const BNFStack* stack, size_t k) const;
    int32_t GetLastSubNode(int32_t lastNode, size_t next);
    int32_t AnyNodesAfter(size_t next);

    // Whether a chain of sub-nodes that may all start where this node starts leads back to it. Only
    // such a node can meet itself on the stack, or match differently for what lies below it there.
    bool IsLeftRecursive();

    int32_t GetNodeType() const { return m_eNodeType; }
    bool GetCheckpoint() const { return m_bCheckpoint; }
    // A match the unit follows (past whitespace) is refused: what it matched is only the start of
    // something longer that another alternative reads whole.
    void SetRefusedFollower(char16_t c);
    const std::vector<Ref<BNFSubNodeHolder>>& GetSubNodes() const { return m_pSubNodes; }

private:
    void ComputeStartSet() override;
    // Works out the start sets and left recursion of every node this one reaches.
    void AnalyseReachable();
    bool MatchFresh(BNFStream* stream, BNFStack* stack, BNFResult* result, int32_t lastNode, bool allowWhitespace,
                    uint32_t start);
    bool Succeed(BNFStream* stream, BNFResult* result, int32_t lastNode, uint32_t start);

    int32_t m_eNodeType;
    bool m_bCheckpoint;
    char16_t m_cRefusedFollower = 0;
    int32_t m_b3CanBeEmpty = -1;
    bool m_bLeftRecursive = false;
    // The grammar edit count the left-recursion answer was found at; an edit since makes it stale.
    uint64_t m_uiAnalysedEdit = 0;
    std::vector<Ref<BNFSubNodeHolder>> m_pSubNodes;
    std::vector<Ref<BNFNodeReference>> m_pCircularReferences;
};

// Leaves: each matches one code unit (or one fixed text).
class BNFChar : public BNFBase {
public:
    explicit BNFChar(char16_t c) : BNFBase(nullptr), m_c(c) {}
    bool Match(BNFStream* stream, BNFStack* stack, BNFResult* result, int32_t lastNode, bool allowWhitespace) override;

    char16_t m_c;

protected:
    void ComputeStartSet() override;
};

class BNFCharRange : public BNFBase {
public:
    BNFCharRange(char16_t c1, char16_t c2, bool allowPreceedingWhitespace)
        : BNFBase(nullptr), m_c1(c1), m_c2(c2), m_bAllowPreceedingWhitespace(allowPreceedingWhitespace) {}
    bool Match(BNFStream* stream, BNFStack* stack, BNFResult* result, int32_t lastNode, bool allowWhitespace) override;

    char16_t m_c1;
    char16_t m_c2;
    bool m_bAllowPreceedingWhitespace;

protected:
    void ComputeStartSet() override;
};

class BNFOneOf : public BNFBase {
public:
    explicit BNFOneOf(const String* characters);
    bool Match(BNFStream* stream, BNFStack* stack, BNFResult* result, int32_t lastNode, bool allowWhitespace) override;

    Ref<String> m_psOneOf;

protected:
    void ComputeStartSet() override;
};

class BNFText : public BNFBase {
public:
    BNFText(const String* text, bool caseSensitive);
    bool Match(BNFStream* stream, BNFStack* stack, BNFResult* result, int32_t lastNode, bool allowWhitespace) override;

    Ref<String> m_psText;
    bool m_bCaseSensitive;

protected:
    void ComputeStartSet() override;
};

// Tab or space only.
class BNFWhitespace : public BNFBase {
public:
    BNFWhitespace() : BNFBase(nullptr) {}
    bool Match(BNFStream* stream, BNFStack* stack, BNFResult* result, int32_t lastNode, bool allowWhitespace) override;


protected:
    void ComputeStartSet() override;
};

namespace BNFBaseHelper {
// True when nothing but whitespace remains; the position is left where it was.
bool CheckForLastNode(BNFStream* stream);
// Matches a whole text (leading whitespace allowed, only whitespace after) against a grammar and
// returns the top result with its node set to the root, or null when the text does not match or
// the match was abandoned.
// A text of the same shape as one matched lately (the same units but for which of the digits 1 to 9
// stand where) gets that text's result tree again, shared: its spans fit this text, and callers
// read what they need from their own text. Grammars whose leaves tell those digits apart are
// always matched afresh.
Ref<BNFResult> MatchText(BNFBase* root, const String* text);
// The same, always matching the text itself.
Ref<BNFResult> MatchTextAfresh(BNFBase* root, const String* text);
}  // namespace BNFBaseHelper

}  // namespace tsr
