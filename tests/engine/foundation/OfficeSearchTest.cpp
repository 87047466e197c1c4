#include "engine/foundation/OfficeDocumentHelper_Search.h"
#include "engine/foundation/OfficeSearchCriteria.h"
#include "engine/foundation/OfficeSearchResults.h"
#include "engine/foundation/TextSelection.h"
#include "engine/richtext/model/BaseChildObject1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsr {
namespace {

namespace H = OfficeDocumentHelper;

// A paragraph stand-in: a node with a fixed position in the glyph count.
class FakeParagraph : public BaseChildObject1 {
public:
    FakeParagraph(std::string name, uint32_t glyphOffset) : m_name(std::move(name)), m_offset(glyphOffset) {}
    uint32_t DoGetGlyphOffset() override { return m_offset; }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    uint32_t m_offset;
};

// A result that remembers the match it was made for.
class FakeResult : public OfficeSearchResult {
public:
    FakeResult(OfficeSearchResults* results, uint32_t index, const TextSelection* selection)
        : OfficeSearchResult(results, index),
          paragraph(selection->GetParagraph()),
          start(selection->GetStart()),
          length(selection->GetLength()) {}
    BaseChildObject1* paragraph;
    uint32_t start, length;
};

class FakeResults : public OfficeSearchResults {
public:
    using OfficeSearchResults::OfficeSearchResults;
    Ref<OfficeSearchResult> CreateSearchResult(TextSelection* selection) override {
        return make<FakeResult>(this, GetResultCount(), selection);
    }
};

// The searchable text of a document of paragraphs, built as the rich-text
// model builds it: each paragraph's text followed by one space.
struct FakeDocument {
    explicit FakeDocument(std::vector<std::u16string> paragraphTexts) {
        uint32_t glyphs = 0;
        for (size_t i = 0; i < paragraphTexts.size(); ++i) {
            auto paragraph = make<FakeParagraph>("p" + std::to_string(i), glyphs);
            boundaries->addObject(make<TextBoundary>(static_cast<uint32_t>(text.size()), nullptr, paragraph));
            paragraphs.push_back(paragraph);
            text += paragraphTexts[i] + u" ";
            glyphs += static_cast<uint32_t>(paragraphTexts[i].size()) + 1;
        }
    }
    Ref<String> Text() const { return String::create(text); }

    std::u16string text;
    Ref<MutableArray> boundaries = MutableArray::create();
    std::vector<Ref<FakeParagraph>> paragraphs;
};

// "p1@3+2" for a match in paragraph p1 at 3 of length 2; "-@3+2" without paragraph.
std::vector<std::string> Describe(const Array* selectionsOrResults) {
    std::vector<std::string> out;
    for (const auto& object : *selectionsOrResults) {
        BaseChildObject1* paragraph = nullptr;
        uint32_t start = 0, length = 0;
        if (auto* s = cast<TextSelection>(object.get())) {
            paragraph = s->GetParagraph();
            start = s->GetStart();
            length = s->GetLength();
        } else if (auto* r = cast<FakeResult>(object.get())) {
            paragraph = r->paragraph;
            start = r->start;
            length = r->length;
        } else {
            out.push_back("?");
            continue;
        }
        std::string name = paragraph ? static_cast<FakeParagraph*>(paragraph)->name() : "-";
        out.push_back(name + "@" + std::to_string(start) + "+" + std::to_string(length));
    }
    return out;
}

std::vector<std::string> Search(const FakeDocument& document, const std::u16string& query, bool literal) {
    auto criteria = H::CreateSearchCriteria(String::create(query), literal);
    auto selections = MutableArray::create();
    H::AddTextSelections(criteria, document.Text(), selections, document.boundaries);
    return Describe(selections);
}

// The terms of each alternative, as "a|b" per alternative.
std::vector<std::string> Parse(const std::u16string& query) {
    auto criteria = H::CreateSearchCriteria(String::create(query), false);
    std::vector<std::string> out;
    for (const auto& list : *criteria->GetAlternateTermLists()) {
        std::string joined;
        for (const auto& term : *static_cast<Array*>(list.get())) {
            if (!joined.empty()) joined += "|";
            joined += "[" + static_cast<OfficeSearchTerm*>(term.get())->GetTerm()->toUTF8() + "]";
        }
        out.push_back(joined);
    }
    return out;
}

using Strings = std::vector<std::string>;

TEST(OfficeSearch, ParsingTheSearchText) {
    struct {
        std::u16string query;
        Strings alternatives;
    } const cases[] = {
        {u"alpha beta", {"[alpha]|[beta]"}},
        {u"  alpha\t\tbeta  ", {"[alpha]|[beta]"}},
        {u"alpha\u2003beta\u2002", {"[alpha]|[beta]"}},
        {u"\"alpha beta\"", {"[alpha beta]"}},
        {u"red OR blue", {"[red]", "[blue]"}},
        {u"red AND blue", {"[red]|[blue]"}},
        {u"red or blue", {"[red]|[or]|[blue]"}},  // the operators are case-sensitive
        {u"OR red", {"", "[red]"}},
        {u"\"OR\"", {"", ""}},  // quoting does not protect an operator
        {u"a\"b c\"d", {"[ab c]|[d]"}},  // a quote inside a word continues the token
        {u"\"unclosed words", {"[unclosed words]"}},
        {u"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.query), c.alternatives) << std::string(c.query.begin(), c.query.end());
}

TEST(OfficeSearch, LiteralCriteriaHoldTheWholeText) {
    auto criteria = H::CreateSearchCriteria(String::literal(u"red OR \"blue\""), true);
    ASSERT_EQ(criteria->GetAlternateTermLists()->count(), 1u);
    auto* terms = static_cast<Array*>(criteria->GetAlternateTermLists()->objectAtIndex(0));
    ASSERT_EQ(terms->count(), 1u);
    EXPECT_EQ(static_cast<OfficeSearchTerm*>(terms->objectAtIndex(0))->GetTerm()->toUTF8(), "red OR \"blue\"");
    EXPECT_EQ(
        static_cast<Array*>(H::CreateSearchCriteria(nullptr, true)->GetAlternateTermLists()->objectAtIndex(0))->count(),
        0u);
}

TEST(OfficeSearch, Matching) {
    FakeDocument document({u"one Two", u"tWo three two"});
    // text: "one Two tWo three two " with p0 at 0 and p1 at 8
    struct {
        std::u16string query;
        bool literal;
        Strings matches;
    } const cases[] = {
        {u"two", true, {"p0@4+3", "p1@0+3", "p1@10+3"}},  // ignores case, document order
        {u"three two", true, {"p1@4+9"}},
        {u"one two", false, {"p0@0+3", "p0@4+3", "p1@0+3", "p1@10+3"}},  // both occur: all occurrences
        {u"one missing", false, {}},  // one term absent: nothing at all
        {u"missing OR one", false, {"p0@0+3"}},  // a failing alternative leaves the others
        {u"three OR one", false, {"p0@0+3", "p1@4+5"}},  // alternatives merged in document order
        {u"o OR o", false, {"p0@0+1", "p0@0+1", "p0@6+1", "p0@6+1", "p1@2+1", "p1@2+1", "p1@12+1", "p1@12+1"}},
        // A match across the end of a paragraph belongs to where it starts;
        // "tWo t" at 8 overlaps it and is not a match.
        {u"Two t", true, {"p0@4+5"}},
        // One starting in the closing space has the paragraph's length as its start.
        {u" t", true, {"p0@3+2", "p0@7+2", "p1@3+2", "p1@9+2"}},
        {u"", true, {}},
        {u"\"\" one", false, {}},  // an empty quoted term never occurs
    };
    for (const auto& c : cases)
        EXPECT_EQ(Search(document, c.query, c.literal), c.matches) << std::string(c.query.begin(), c.query.end());
}

TEST(OfficeSearch, OccurrencesDoNotOverlap) {
    FakeDocument document({u"aaaa"});
    EXPECT_EQ(Search(document, u"aa", true), (Strings{"p0@0+2", "p0@2+2"}));
    EXPECT_EQ(Search(document, u"aaa", true), (Strings{"p0@0+3"}));
}

TEST(OfficeSearch, MatchesBeforeTheFirstParagraphHaveNoParagraph) {
    auto paragraph = make<FakeParagraph>("p0", 100);
    auto boundaries = MutableArray::create();
    boundaries->addObject(make<TextBoundary>(4, nullptr, paragraph));
    auto criteria = H::CreateSearchCriteria(String::literal(u"x"), true);
    auto selections = MutableArray::create();
    H::AddTextSelectionsForTerms(static_cast<Array*>(criteria->GetAlternateTermLists()->objectAtIndex(0)),
                                 String::literal(u"x   x"), selections, boundaries);
    EXPECT_EQ(Describe(selections), (Strings{"-@0+1", "p0@0+1"}));
    // Without any boundaries every match is placed by its position in the text.
    selections = MutableArray::create();
    H::AddTextSelections(criteria, String::literal(u"x   x"), selections, nullptr);
    EXPECT_EQ(Describe(selections), (Strings{"-@0+1", "-@4+1"}));
}

// The order is the paragraph's glyph offset plus the start, not the position
// in the searched text.
TEST(OfficeSearch, SelectionsAreOrderedByGlyphPosition) {
    auto early = make<FakeParagraph>("early", 10);
    auto late = make<FakeParagraph>("late", 500);
    auto sorter = make<TextSelectionsSortHelper>();
    auto a = make<TextSelection>(nullptr, late, 0, 1);
    auto b = make<TextSelection>(nullptr, early, 40, 1);
    auto c = make<TextSelection>(nullptr, nullptr, 50, 1);
    auto d = make<TextSelection>(nullptr, early, 40, 3);
    EXPECT_EQ(sorter->Compare(a, b), 1);
    EXPECT_EQ(sorter->Compare(b, a), -1);
    EXPECT_EQ(sorter->Compare(b, d), 0);
    EXPECT_EQ(sorter->Compare(b, c), 0);  // no paragraph: the start alone
    EXPECT_EQ(sorter->Compare(c, a), -1);

    auto boundaries = MutableArray::create();
    boundaries->addObject(make<TextBoundary>(0, nullptr, late));
    boundaries->addObject(make<TextBoundary>(4, nullptr, early));
    auto selections = MutableArray::create();
    H::AddTextSelections(H::CreateSearchCriteria(String::literal(u"x"), true), String::literal(u"x   x"), selections,
                         boundaries);
    EXPECT_EQ(Describe(selections), (Strings{"early@0+1", "late@0+1"}));
}

TEST(OfficeSearch, DoSearchGivesOneResultPerMatchInOrder) {
    FakeDocument document({u"abc ABC", u"Abc"});
    auto results = make<FakeResults>(H::CreateSearchCriteria(String::literal(u"abc"), true));
    H::DoSearch(results->GetSearchCriteria(), results, document.Text(), document.boundaries);
    ASSERT_EQ(results->GetResultCount(), 3u);

    Ref<OfficeSearchResult> first = results->SearchFirst();
    Ref<OfficeSearchResult> second = results->SearchNext(first);
    Ref<OfficeSearchResult> third = results->SearchNext(second);
    auto list = MutableArray::create();
    for (auto& r : {first, second, third}) {
        ASSERT_NE(r, nullptr);
        list->addObject(r);
    }
    EXPECT_EQ(Describe(list), (Strings{"p0@0+3", "p0@4+3", "p1@0+3"}));
    EXPECT_EQ(first->GetIndex(), 0u);
    EXPECT_EQ(third->GetIndex(), 2u);
    EXPECT_EQ(third->GetSearchResults(), results.get());
    EXPECT_EQ(results->SearchLast(), third);
    EXPECT_EQ(results->SearchPrev(third), second);
    EXPECT_EQ(results->SearchNext(third), nullptr);
    EXPECT_EQ(results->SearchPrev(first), nullptr);
}

TEST(OfficeSearch, ResultListEdges) {
    auto results = make<OfficeSearchResults>(make<OfficeSearchCriteria>());
    EXPECT_EQ(results->SearchFirst(), nullptr);
    EXPECT_EQ(results->SearchLast(), nullptr);
    EXPECT_EQ(results->SearchNext(nullptr), nullptr);
    EXPECT_EQ(results->SearchPrev(nullptr), nullptr);
    // The base list makes no results, so a search adds null markers.
    FakeDocument document({u"abc"});
    H::DoSearch(results->GetSearchCriteria(), results, document.Text(), document.boundaries);
    EXPECT_EQ(results->GetResultCount(), 0u);
    H::DoSearch(H::CreateSearchCriteria(String::literal(u"b"), true), results, document.Text(), document.boundaries);
    EXPECT_EQ(results->GetResultCount(), 1u);
    EXPECT_EQ(results->SearchFirst(), nullptr);
    EXPECT_EQ(results->Replace(nullptr, String::literal(u"x")), nullptr);
    // A result whose index is past the end (a stale result) finds no neighbour.
    auto stale = make<OfficeSearchResult>(results, 7);
    EXPECT_EQ(results->SearchPrev(stale), nullptr);
    EXPECT_EQ(results->SearchNext(stale), nullptr);
}

}  // namespace
}  // namespace tsr
