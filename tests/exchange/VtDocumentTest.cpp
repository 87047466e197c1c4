// The edit-and-return exchange in one process: recognising its URLs, reading their queries, each
// wire version's receipt with missing, empty and present data, the general pasteboard's items
// around each version 3 step, and round trips from hand-over to answer. The two ends are the
// schemes "tessary-edit" (the editor; the configured edit scheme for these tests) and "partner".
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "exchange/URLDocument.h"
#include "exchange/VtDocument.h"
#include "exchange/VtDocumentVersion1.h"
#include "exchange/VtDocumentVersion2.h"
#include "exchange/VtDocumentVersion3.h"
#include "platform/foundation/Number.h"
#include "tests/exchange/ExchangeRuntime.h"

namespace tsr {
namespace {

using GeneralItems = std::vector<std::vector<PasteboardItem>>;

// Uses EXPECT because the fatal ASSERT macros return without a value and so cannot stand in a
// function that returns one. On a bad text the caller gets the null Ref along with a recorded
// failure.
Ref<URL> vtURL(const std::string& text) {
    Ref<URL> url = URL::URLWithString(text);
    EXPECT_TRUE(url) << text;
    return url;
}

// The length comes from the view, so bytes after an embedded zero are kept when the caller passes
// a sized view.
Ref<Data> vtBytes(std::string_view text) { return Data::create(text.data(), text.size()); }

std::string vtText(const Data* data) {
    return data ? std::string(reinterpret_cast<const char*>(data->bytes()), data->length()) : "<none>";
}

std::string vtText(const String* text) { return text ? text->toUTF8() : "<none>"; }

// The general pasteboard as "type=bytes,type=bytes|…", item by item.
std::string generalPasteboardText() {
    std::optional<GeneralItems> items = PasteboardStore::shared()->generalPasteboardItems();
    // A store that cannot be read must not look like an empty pasteboard, which gives "".
    if (!items) return "<unreadable>";
    std::string text;
    for (const std::vector<PasteboardItem>& item : *items) {
        if (!text.empty()) text += "|";
        for (size_t i = 0; i < item.size(); ++i)
            text += (i ? "," : "") + String::create(item[i].type)->toUTF8() + "=" + vtText(item[i].data.get());
    }
    return text;
}

// The outer list is the items, the inner one the representations of a single item. Two types in
// one inner list therefore travel together, which matters for version 3, where an item is taken as
// a whole.
GeneralItems generalItems(std::initializer_list<std::vector<std::pair<std::u16string, std::string>>> items) {
    GeneralItems out;
    for (const auto& item : items) {
        std::vector<PasteboardItem> representations;
        for (const auto& [type, bytes] : item) representations.push_back(PasteboardItem{type, vtBytes(bytes)});
        out.push_back(std::move(representations));
    }
    return out;
}

// The edit scheme is "tessary-edit" here, served by this process like the partner's "partner".
class VtExchange : public ::testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse, so the scheme is in force
    // before m_runtime is made and until after it is gone.
    ScopedConfigurationOverride m_scheme{ConfigurationValue::EditAndReturnURLScheme, std::string("tessary-edit")};
    testing::ExchangeRuntime m_runtime;

    // An empty list still makes a pasteboard that exists under its unique name but holds nothing.
    // The version 1 tests depend on that being different from a name with no pasteboard.
    Ref<NamedPasteboard> pasteboardWith(std::vector<std::pair<std::u16string, std::string>> representations) {
        Ref<NamedPasteboard> pasteboard = PasteboardStore::shared()->pasteboardWithUniqueName();
        std::vector<PasteboardItem> items;
        for (auto& [type, bytes] : representations) items.push_back(PasteboardItem{type, vtBytes(bytes)});
        EXPECT_TRUE(pasteboard->setRepresentations(items));
        return pasteboard;
    }
};

// Scheme and host are compared exactly, including case, and "vtdocument2" shows that a matching
// prefix is not enough. The path needs a version from v1 to v3 and something after it, so "v1"
// alone is refused.
TEST_F(VtExchange, RecognisesOnlyItsOwnURLs) {
    struct Case {
        const char* url;
        bool exchange;
    };
    // clang-format off
    const Case cases[] = {
        {"tessary-edit://vtdocument/v1/board", true},
        {"tessary-edit://vtdocument/v2/x?file_data=", true},
        {"tessary-edit://vtdocument/v3/x", true},
        {"tessary-edit://vtdocument/v4/x", false},
        {"tessary-edit://vtdocument/v1", false},
        {"tessary-edit://vtdocument2/v1/board", false},
        {"tessary-edit://VTDOCUMENT/v1/board", false},
        {"Tessary-Edit://vtdocument/v1/board", false},
        {"partner://vtdocument/v1/board", false},
        {"tessary-edit://urldocument/v1/pasteboard/board", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(VtDocument::IsNonSecureFileTransferURL(vtURL(c.url).get()), c.exchange);
    }
    EXPECT_FALSE(VtDocument::IsNonSecureFileTransferURL(nullptr));
    // A path without a version, or another host, gives no document at all.
    EXPECT_FALSE(VtDocument::initWithURL(vtURL("tessary-edit://vtdocument/v4/x?file_data=").get(), nullptr));
    EXPECT_FALSE(VtDocument::initWithURL(vtURL("tessary-edit://vtdocument2/v2/x?file_data=").get(), nullptr));
}

// This reader is stricter than NSURL::extractQueryAttributes: a piece with a second "=" is
// dropped, where the other one keeps the rest as the value. So "a=b=c&flag&n=1" leaves only "n".
// An empty key or value still counts as a part, and an undecodable value drops its own piece
// without harming its neighbours.
TEST_F(VtExchange, ReadsQueriesPiecesOfExactlyTwoPartsLastKeyWinning) {
    struct Case {
        const char* query;
        std::vector<std::pair<const char*, const char*>> attributes;
    };
    // clang-format off
    const Case cases[] = {
        {"a=b=c&flag&n=1", {{"n", "1"}}},
        {"a=1&a=2", {{"a", "2"}}},
        {"n=a+b", {{"n", "a b"}}},
        {"n=a%2Bb", {{"n", "a+b"}}},
        {"n=%FF&m=%E2%82%AC", {{"m", "\u20ac"}}},
        {"=v&k=", {{"", "v"}, {"k", ""}}},
        {"", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        Ref<MutableDictionary> attributes =
            VtDocument::getURLAttributes(vtURL(std::string("tessary-edit://vtdocument/v2/x?") + c.query).get());
        // Fatal, since a wrong count means that a piece was wrongly kept or dropped; the lookups
        // below then check the values.
        ASSERT_EQ(attributes->count(), c.attributes.size());
        for (const auto& [key, value] : c.attributes)
            EXPECT_EQ(vtText(cast<String>(attributes->objectForKey(String::fromUTF8(key).get()))), value) << key;
    }
    // A URL without a query gives an empty dictionary, so the result can be searched without a
    // null check.
    EXPECT_EQ(VtDocument::getURLAttributes(vtURL("tessary-edit://vtdocument/v2/x").get())->count(), 0u);

    Ref<MutableDictionary> table = MutableDictionary::create();
    // Null and empty tables both give an empty string here, unlike
    // NSURL::queryStringForAttributes, which gives null for them. The result can be appended to a
    // URL as it is.
    EXPECT_EQ(VtDocument::makeURLQuery(table.get())->toUTF8(), "");
    EXPECT_EQ(VtDocument::makeURLQuery(nullptr)->toUTF8(), "");
    table->setObjectForKey(String::literal(u"My File.xls"), String::literal(u"name"));
    EXPECT_EQ(VtDocument::makeURLQuery(table.get())->toUTF8(), "?name=My%20File.xls");
    table->setObjectForKey(String::literal(u"a&b=c+d"), String::literal(u"refid"));
    EXPECT_EQ(VtDocument::makeURLQuery(table.get())->toUTF8(), "?name=My%20File.xls&refid=a%26b%3Dc%2Bd");
}

// The release flag is compared as text with "1". Neither "01" nor "true" counts, and a missing
// flag means not released. Keys absent from the query leave their fields null, not empty, while
// the source application comes from the argument and not from the URL.
TEST_F(VtExchange, ReceiptFillsFieldsFromTheQueryAndReleasesOnlyForExactlyOne) {
    struct Case {
        const char* query;
        bool released;
    };
    const Case cases[] = {{"release=1", true}, {"release=true", false}, {"release=01", false},
                          {"release=", false}, {"release=0", false},    {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        Ref<VtDocument> document = VtDocument::initWithURL(
            vtURL(std::string("tessary-edit://vtdocument/v2/x?") + c.query).get(), String::literal(u"org.app").get());
        ASSERT_TRUE(document);
        EXPECT_EQ(document->isEditReleased(), c.released);
        EXPECT_EQ(document->getFileName(), nullptr);
        EXPECT_EQ(document->getFileUTI(), nullptr);
        EXPECT_EQ(document->callbackScheme(), nullptr);
        EXPECT_EQ(document->callersRefId(), nullptr);
        EXPECT_EQ(vtText(document->sourceApplication()), "org.app");
    }
    Ref<VtDocument> full = VtDocument::initWithURL(
        vtURL("tessary-edit://vtdocument/v2/x?name=R%C3%A9sum%C3%A9.docx&uti=org.example.t&callbackScheme=partner&"
              "refid=R+1")
            .get(),
        nullptr);
    ASSERT_TRUE(full);
    EXPECT_EQ(vtText(full->getFileName()), "R\u00e9sum\u00e9.docx");
    EXPECT_EQ(vtText(full->getFileUTI()), "org.example.t");
    EXPECT_EQ(vtText(full->callbackScheme()), "partner");
    // A bare plus in the query reads as a space, so a reference id that contains a plus has to be
    // sent as "%2B" to come back unchanged.
    EXPECT_EQ(vtText(full->callersRefId()), "R 1");
}

// Three states of the named pasteboard lead to three results. Items without "file_data" give empty
// bytes and keep the name; no items at all give null bytes and no name; a name that does not exist
// gives no document. The word "nodata" is accepted without any pasteboard behind it, and names
// with path parts in them, escaped or not, are refused.
TEST_F(VtExchange, VersionOneReceiptReadsTheNamedPasteboard) {
    Ref<NamedPasteboard> withData = pasteboardWith({{u"ref_id", "R1"}, {u"file_data", "DOC"}});
    Ref<NamedPasteboard> withoutData = pasteboardWith({{u"ref_id", "R1"}});
    Ref<NamedPasteboard> empty = pasteboardWith({});
    struct Case {
        std::string path;
        std::string query;
        bool received;
        std::string bytes;
        std::string pasteboard;
    };
    // The bytes and pasteboard columns of refused cases are fillers, since the loop moves on
    // before comparing them.
    const std::vector<Case> cases = {
        {withData->name(), "", true, "DOC", withData->name()},
        {withoutData->name(), "", true, "", withoutData->name()},
        {empty->name(), "", true, "<none>", "<none>"},
        {"nodata", "", true, "<none>", "<none>"},
        // A released answer names a pasteboard it never looks at, present or not.
        {"tessary-gone", "?release=1", true, "<none>", "<none>"},
        {withData->name(), "?release=1", true, "<none>", "<none>"},
        {"tessary-gone", "", false, "", ""},
        {"", "", false, "", ""},
        {"..%2F..%2Fetc", "", false, "", ""},
        {"a..b", "", false, "", ""},
        {"%2Ftmp%2Fx", "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + c.query);
        Ref<VtDocument> document =
            VtDocument::initWithURL(vtURL("tessary-edit://vtdocument/v1/" + c.path + c.query).get(), nullptr);
        // Compares against the expected outcome instead of requiring a document, because a refusal
        // is a correct result for several rows.
        ASSERT_EQ(bool(document), c.received);
        if (!document) continue;
        EXPECT_EQ(vtText(document->getFileData()), c.bytes);
        EXPECT_EQ(vtText(document->pasteboardName()), c.pasteboard);
    }
    // What was read is a copy: the pasteboard keeps its bytes when the document's change.
    Ref<VtDocument> document =
        VtDocument::initWithURL(vtURL("tessary-edit://vtdocument/v1/" + withData->name()).get(), nullptr);
    document->getFileData()->mutableVector()[0] = 'X';
    EXPECT_EQ(vtText(withData->dataForPasteboardType(u"file_data").get()), "DOC");
}

// Mode 0644 adds read permission for group and others to the pasteboard's file. The contents are
// unchanged, so the permission bits alone are what makes the receipt fail.
TEST_F(VtExchange, VersionOneRefusesAPasteboardOpenToOthers) {
    Ref<NamedPasteboard> pasteboard = pasteboardWith({{u"file_data", "DOC"}});
    ASSERT_EQ(::chmod(pasteboard->path().c_str(), 0644), 0);
    EXPECT_FALSE(VtDocument::initWithURL(vtURL("tessary-edit://vtdocument/v1/" + pasteboard->name()).get(), nullptr));
}

TEST_F(VtExchange, VersionOneSaveBackWritesOnlyAPasteboardThatStillExists) {
    Ref<NamedPasteboard> pasteboard = pasteboardWith({{u"file_data", "DOC"}, {u"ref_id", "R1"}});
    Ref<VtDocument> document = VtDocument::initWithURL(
        vtURL("tessary-edit://vtdocument/v1/" + pasteboard->name() + "?callbackScheme=partner").get(), nullptr);
    ASSERT_TRUE(document);
    // Assigning through mutableVector replaces the document's own bytes. The pasteboard sees them
    // only when saveBack writes.
    document->getFileData()->mutableVector() = {'N', 'E', 'W'};
    EXPECT_TRUE(document->saveBack());
    const std::vector<PasteboardItem> written = pasteboard->items();
    // Saving replaces the whole contents: two representations went in, and only "file_data" is
    // left, so the earlier "ref_id" is gone.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].type, u"file_data");
    EXPECT_EQ(vtText(written[0].data.get()), "NEW");
    ASSERT_EQ(m_runtime.partners().size(), 1u);
    // The answer goes to the scheme named by callbackScheme and repeats the pasteboard name in its
    // path, which is how the partner finds the bytes. No refid appears, because the receiving URL
    // carried none.
    EXPECT_EQ(m_runtime.partners()[0],
              "partner://vtdocument/v1/" + pasteboard->name() + "?callbackScheme=partner&release=0");

    // Gone before the save-back: nothing is made in its place, and the answer still goes out.
    ASSERT_TRUE(PasteboardStore::shared()->removePasteboardWithName(pasteboard->name()));
    EXPECT_TRUE(document->saveBack());
    EXPECT_FALSE(PasteboardStore::shared()->pasteboardWithName(pasteboard->name()));
    // The count grows although nothing was written, so the true result of saveBack above speaks
    // for the answer being sent, not for bytes being stored.
    EXPECT_EQ(m_runtime.partners().size(), 2u);

    // A pasteboard that held nothing gave no name, so a later save-back writes nowhere.
    Ref<NamedPasteboard> empty = pasteboardWith({});
    Ref<VtDocument> emptyDocument = VtDocument::initWithURL(
        vtURL("tessary-edit://vtdocument/v1/" + empty->name() + "?callbackScheme=partner").get(), nullptr);
    ASSERT_TRUE(emptyDocument);
    // Succeeds for the same reason: the document has no pasteboard name to write to, but it does
    // have a callback scheme to answer.
    EXPECT_TRUE(emptyDocument->saveBack());
    EXPECT_TRUE(empty->items().empty());
}

// releaseEdit marks the document, and the removal is tied to its end of life. The inner block
// drops the Ref so that the check after it runs once the document is destroyed.
TEST_F(VtExchange, ReleasedVersionOneDocumentRemovesItsPasteboardWhenDestroyed) {
    Ref<NamedPasteboard> pasteboard = pasteboardWith({{u"file_data", "DOC"}});
    {
        Ref<VtDocument> document =
            VtDocument::initWithURL(vtURL("tessary-edit://vtdocument/v1/" + pasteboard->name()).get(), nullptr);
        ASSERT_TRUE(document);
        document->releaseEdit(true);
    }
    EXPECT_FALSE(PasteboardStore::shared()->pasteboardWithName(pasteboard->name()));
}

// Bad file data does not fail the receipt; the document exists with null bytes. The value is
// unescaped first and then read as strict Base64: "%2F%2f8%3d" becomes "//8=", two 0xFF bytes. A
// length that is not a multiple of four ("abc", "YQ="), padding in the wrong place ("YQ=a",
// "Y===") or a line break is refused.
TEST_F(VtExchange, VersionTwoReceiptDecodesFileDataOrHasNoBytes) {
    struct Case {
        const char* query;
        const char* bytes;
    };
    // clang-format off
    const Case cases[] = {
        {"file_data=QUJD", "ABC"},
        {"file_data=YQ%3D%3D", "a"},
        {"file_data=%2F%2f8%3d", "\xff\xff"},
        {"file_data=", ""},
        {"name=n", "<none>"},
        {"file_data=abc", "<none>"},
        {"file_data=YQ+=", "<none>"},
        {"file_data=YQ%3D", "<none>"},
        {"file_data=Y%3D%3D%3D", "<none>"},
        {"file_data=YQ%3Da", "<none>"},
        {"file_data=Q%0AUJD", "<none>"},
        {"file_data=%FF", "<none>"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        Ref<VtDocument> document =
            VtDocument::initWithURL(vtURL(std::string("tessary-edit://vtdocument/v2/x?") + c.query).get(), nullptr);
        ASSERT_TRUE(document);
        EXPECT_EQ(vtText(document->getFileData()), c.bytes);
    }
    EXPECT_EQ(vtText(VtDocumentVersion2::encodeBase64(Data::create().get()).get()), "");
    // Null stays null, while the empty data one line up encodes to an empty string.
    EXPECT_EQ(VtDocumentVersion2::encodeBase64(nullptr), nullptr);
    EXPECT_EQ(vtText(VtDocumentVersion2::decodeBase64(String::literal(u"").get()).get()), "");
    // The explicit length of 4 is needed because the literal contains a zero byte, at which a view
    // made from the pointer alone would end. The first three bytes give "//4A"; the single "z"
    // left over gives "eg" and two padding signs.
    EXPECT_EQ(vtText(VtDocumentVersion2::encodeBase64(vtBytes(std::string_view("\xff\xfe\x00z", 4)).get()).get()),
              "//4Aeg==");
}

// An item matches when one of its types equals the callback scheme. The first match is removed
// whole, its "ref_id" included, and the others keep their order. Without a match, or without a
// callback scheme, the document gets empty bytes and nothing is removed. An empty pasteboard gives
// no document, unless the URL is a release.
TEST_F(VtExchange, VersionThreeReceiptTakesTheFirstMatchingItemAndKeepsTheRest) {
    struct Case {
        const char* name;
        GeneralItems before;
        const char* callback;
        bool received;
        const char* bytes;
        const char* after;
    };
    const Case cases[] = {
        {"second and third match",
         generalItems({{{u"public.text", "one"}}, {{u"partner", "two"}, {u"ref_id", "R"}}, {{u"partner", "three"}}}),
         "partner", true, "two", "public.text=one|partner=three"},
        {"none matches", generalItems({{{u"public.text", "one"}}, {{u"other", "two"}}}), "partner", true, "",
         "public.text=one|other=two"},
        {"no callback scheme", generalItems({{{u"partner", "one"}}}), nullptr, true, "", "partner=one"},
        {"empty entry", generalItems({{{u"partner", ""}}}), "partner", true, "", ""},
        {"empty pasteboard", {}, "partner", false, "", ""},
        // A release carries no bytes: it reads even when nothing is on the pasteboard.
        {"empty pasteboard, released", {}, "partner&release=1", true, "<none>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces everything on the general pasteboard, so what one case leaves behind does not
        // reach the next.
        ASSERT_TRUE(PasteboardStore::shared()->setGeneralPasteboardItems(c.before));
        std::string url = "tessary-edit://vtdocument/v3/x?name=n";
        // The text is appended unescaped on purpose of the table: "partner&release=1" adds a
        // second parameter to the query.
        if (c.callback) url += std::string("&callbackScheme=") + c.callback;
        Ref<VtDocument> document = VtDocument::initWithURL(vtURL(url).get(), nullptr);
        ASSERT_EQ(bool(document), c.received);
        // Checked before the null test below, so that a refused receipt is also held to the
        // expected pasteboard contents.
        EXPECT_EQ(generalPasteboardText(), c.after);
        if (!document) continue;
        EXPECT_TRUE(document->usesGeneralPasteboard());
        EXPECT_EQ(vtText(document->getFileData()), c.bytes);
    }
}

TEST_F(VtExchange, VersionThreeHandOverAndSaveBackAddToTheGeneralPasteboard) {
    // The system version decides which wire version a hand-over uses: "7.0" leads to v3 URLs here,
    // and "6.1" to v1 URLs in the round trips below. It is set through a static function, not a
    // fixture member, so each test that sets it also clears it at its end.
    URLDocument::setSystemVersion(String::literal(u"7.0"));
    // Stands for what the user had copied before. It has to survive each of the four steps:
    // hand-over, receipt, save-back and answer.
    ASSERT_TRUE(PasteboardStore::shared()->setGeneralPasteboardItems(generalItems({{{u"public.text", "clip"}}})));
    Ref<VtDocument> initiator =
        VtDocument::initWithData(MutableData::create({'D', 'O', 'C'}).get(), String::literal(u"org.example.t").get(),
                                 String::literal(u"a b.docx").get(), String::literal(u"partner").get());
    ASSERT_TRUE(initiator->edit(String::literal(u"R1").get()));
    // The bytes are filed under the callback scheme as their type, with the reference id beside
    // them in the same item. The item is added after the existing one.
    EXPECT_EQ(generalPasteboardText(), "public.text=clip|partner=DOC,ref_id=R1");
    ASSERT_EQ(m_runtime.ours().size(), 1u);
    EXPECT_EQ(m_runtime.ours()[0],
              "tessary-edit://vtdocument/v3/x?name=a%20b.docx&callbackScheme=partner&uti=org.example.t&release=0&"
              "refid=R1");

    Ref<VtDocument> editor = VtDocument::initWithURL(vtURL(m_runtime.ours()[0]).get(), nullptr);
    ASSERT_TRUE(editor);
    // Receiving takes the item off again, so each hand-over can be read once.
    EXPECT_EQ(generalPasteboardText(), "public.text=clip");
    editor->getFileData()->mutableVector().push_back('!');
    EXPECT_TRUE(editor->saveBack());
    // The answer's item carries no "ref_id". The id read back below therefore has to come from the
    // answer URL.
    EXPECT_EQ(generalPasteboardText(), "public.text=clip|partner=DOC!");

    ASSERT_EQ(m_runtime.partners().size(), 1u);
    Ref<String> refId;
    // Starts with the opposite of the expected value, so the check below passes only if
    // getResponse really writes it.
    bool released = true;
    Ref<MutableData> answer = VtDocument::getResponse(vtURL(m_runtime.partners()[0]).get(), &refId, &released);
    EXPECT_EQ(vtText(answer.get()), "DOC!");
    EXPECT_EQ(vtText(refId.get()), "R1");
    EXPECT_FALSE(released);
    EXPECT_EQ(generalPasteboardText(), "public.text=clip");
    URLDocument::setSystemVersion(nullptr);
}

// Hand-over, receipt, edit and answer for the versions a hand-over chooses, and the release.
TEST_F(VtExchange, RoundTripsAndReleases) {
    // refId is an Object because a hand-over takes more than strings. The dictionary case shows
    // that such an id is accepted but neither kept in callersRefId nor sent as "refid", so nothing
    // comes back.
    struct Case {
        const char* systemVersion;
        const char* pathPrefix;
        const Object* refId;
        const char* refIdBack;
        bool cancel;
    };
    // The table below stores raw pointers to these two objects, so the Refs have to stay alive for
    // the whole loop.
    Ref<String> r1 = String::literal(u"R1");
    Ref<MutableDictionary> table = MutableDictionary::create();
    table->setObjectForKey(String::literal(u"v"), String::literal(u"k"));
    const Case cases[] = {
        {"6.1", "tessary-edit://vtdocument/v1/tessary-", r1.get(), "R1", false},
        {"6.1", "tessary-edit://vtdocument/v1/tessary-", nullptr, "<none>", true},
        {"7.0", "tessary-edit://vtdocument/v3/x?", table.get(), "<none>", false},
        {"7.0", "tessary-edit://vtdocument/v3/x?", r1.get(), "R1", true},
    };
    // The runtime keeps the answers of earlier cases, so the expected total rises by one each
    // round instead of starting again.
    size_t answers = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.systemVersion) + (c.cancel ? " cancel" : " save"));
        URLDocument::setSystemVersion(String::fromUTF8(c.systemVersion));
        Ref<VtDocument> initiator =
            VtDocument::initWithData(MutableData::create({1, 2, 3}).get(), String::literal(u"public.data").get(),
                                     String::literal(u"d.bin").get(), String::literal(u"partner").get());
        ASSERT_TRUE(initiator->edit(c.refId));
        EXPECT_EQ(vtText(initiator->callersRefId()), c.refIdBack);
        const std::string handOver = m_runtime.ours().back();
        // For version 1 the path ends in a freshly made pasteboard name, so only its beginning can
        // be compared. Version 3 has a fixed path, with the query right after it.
        EXPECT_TRUE(handOver.starts_with(c.pathPrefix)) << handOver;
        EXPECT_EQ(handOver.find("refid=") != std::string::npos, std::string(c.refIdBack) != "<none>") << handOver;

        Ref<VtDocument> editor = VtDocument::initWithURL(vtURL(handOver).get(), String::literal(u"org.partner").get());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->getFileData()->vector(), (std::vector<uint8_t>{1, 2, 3}));
        editor->getFileData()->mutableVector() = {9, 8};
        EXPECT_TRUE(c.cancel ? editor->cancelSaveBack() : editor->saveBack());
        // Cancelling puts release=1 into the answer only; the editor's own document does not
        // become released by it.
        EXPECT_FALSE(editor->isEditReleased());

        ASSERT_EQ(m_runtime.partners().size(), ++answers);
        const std::string answerURL = m_runtime.partners().back();
        EXPECT_EQ(answerURL.find("release=1") != std::string::npos, c.cancel) << answerURL;
        Ref<String> refId;
        // Set to the wrong value first, so that an untouched output parameter fails the
        // comparison.
        bool released = !c.cancel;
        Ref<MutableData> answer = VtDocument::getResponse(vtURL(answerURL).get(), &refId, &released);
        EXPECT_EQ(released, c.cancel);
        EXPECT_EQ(vtText(refId.get()), c.refIdBack);
        // A cancelled edit must give null, not empty data. In the other branch a null answer is
        // turned into an empty vector, so a missing answer fails the comparison without being
        // dereferenced.
        if (c.cancel) EXPECT_EQ(answer, nullptr);
        else EXPECT_EQ(answer ? answer->vector() : std::vector<uint8_t>{}, (std::vector<uint8_t>{9, 8}));
    }
    URLDocument::setSystemVersion(nullptr);
}

// Version 2 carries the document inside the URL, so no pasteboard is involved in the answer.
TEST_F(VtExchange, VersionTwoAnswerCarriesTheBytesAndTheReleaseStillCarriesThem) {
    Ref<VtDocument> editor = VtDocument::initWithURL(
        vtURL("tessary-edit://vtdocument/v2/x?callbackScheme=partner&refid=R1&file_data=QUJD").get(), nullptr);
    ASSERT_TRUE(editor);
    // These four bytes encode to "Ky/7/w==", which contains both slashes and padding. Each of them
    // has to be escaped in the query, as "%2F" and "%3D".
    editor->getFileData()->mutableVector() = {'+', '/', 0xFB, 0xFF};
    ASSERT_TRUE(editor->saveBack());
    // The same document can answer more than once; saving does not use it up.
    ASSERT_TRUE(editor->cancelSaveBack());
    ASSERT_EQ(m_runtime.partners().size(), 2u);
    EXPECT_EQ(m_runtime.partners()[0],
              "partner://vtdocument/v2/x?callbackScheme=partner&release=0&refid=R1&file_data=Ky%2F7%2Fw%3D%3D");
    Ref<String> refId;
    bool released = true;
    Ref<MutableData> answer = VtDocument::getResponse(vtURL(m_runtime.partners()[0]).get(), &refId, &released);
    EXPECT_EQ(vtText(answer.get()), "+/\xfb\xff");
    EXPECT_FALSE(released);
    EXPECT_EQ(vtText(refId.get()), "R1");
    EXPECT_NE(m_runtime.partners()[1].find("release=1"), std::string::npos);
    EXPECT_NE(m_runtime.partners()[1].find("file_data=Ky%2F7%2Fw%3D%3D"), std::string::npos);
    // The URL still holds the bytes, as checked just above, yet the release flag takes precedence
    // and no data is returned.
    EXPECT_FALSE(VtDocument::getResponse(vtURL(m_runtime.partners()[1]).get(), &refId, &released));
    EXPECT_TRUE(released);

    // Every length of the last quartet, against the engine's Base64 escaped by urlEncode.
    for (size_t length = 0; length <= 7; ++length) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> bytes(length);
        // The cast wraps at 256, so the sequence starts 0xF8, 0x1D, 0x42. Lengths 0 to 7 reach the
        // three possible remainders modulo 3, that is, no padding, two signs and one.
        for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(0xF8 + i * 37);
        editor->getFileData()->mutableVector() = bytes;
        ASSERT_TRUE(editor->saveBack());
        const std::string url = m_runtime.partners().back();
        Ref<String> expected =
            VtDocument::urlEncode(String::fromUTF8(EncodeExchangeBase64(bytes.data(), length)).get());
        // Comparing the end of the URL also pins that file_data is the last parameter.
        EXPECT_TRUE(url.ends_with("&file_data=" + expected->toUTF8())) << url;
        Ref<MutableData> back = VtDocument::getResponse(vtURL(url).get(), &refId, &released);
        // Holds for length 0 too: an empty document comes back as empty data, not as null.
        ASSERT_TRUE(back);
        EXPECT_EQ(back->vector(), bytes);
    }
}

TEST_F(VtExchange, HandOverFailsWithoutAPartnerSchemeOrWithAnotherKindOfReferenceId) {
    URLDocument::setSystemVersion(String::literal(u"6.1"));
    Ref<VtDocument> initiator =
        VtDocument::initWithData(MutableData::create({1}).get(), nullptr, nullptr, String::literal(u"partner").get());
    // A number is neither of the two kinds of reference id that the round trips hand over. The
    // hand-over is refused before a URL is opened, and the count further down shows that it leaves
    // no pasteboard behind.
    EXPECT_FALSE(initiator->edit(Number::withInt(7).get()));
    EXPECT_TRUE(m_runtime.ours().empty());
    EXPECT_TRUE(initiator->checkForTargetApp());
    {
        // Covers the fixture's override until the closing brace. The same initiator gives a
        // different result inside the block, so the scheme is looked up at the time of the call
        // and not stored when the document is made.
        ScopedConfigurationOverride unserved(ConfigurationValue::EditAndReturnURLScheme, std::string("nobody-here"));
        EXPECT_FALSE(initiator->checkForTargetApp());
    }
    EXPECT_EQ(m_runtime.pasteboardCount(), 0u);

    // No scheme to be answered at: the base kind, whose hand-over forms nothing and fails.
    VtDocument::setApplicationURLSchemes({});
    Ref<VtDocument> schemeless = VtDocument::initWithData(MutableData::create({1}).get(), nullptr, nullptr, nullptr);
    EXPECT_FALSE(schemeless->edit(nullptr));
    // The only change is the declared scheme: with a null callback argument, initWithData can now
    // fall back on "partner", and the hand-over below goes through.
    VtDocument::setApplicationURLSchemes({"partner"});
    Ref<VtDocument> declared = VtDocument::initWithData(MutableData::create({1}).get(), nullptr, nullptr, nullptr);
    // openInApp is told which scheme to open, so it can also be pointed at one that nobody serves,
    // as the last check does.
    EXPECT_TRUE(declared->openInApp(String::literal(u"tessary-edit").get(), nullptr));
    VtDocument::setApplicationURLSchemes({});

    // Nobody serves the scheme handed to.
    EXPECT_FALSE(declared->openInApp(String::literal(u"nobody-here").get(), nullptr));
    URLDocument::setSystemVersion(nullptr);
}

TEST_F(VtExchange, PathHandOverNamesTheFileAndItsType) {
    testing::TemporaryFolder folder;
    // The upper-case extension shows that the type is found whatever the case of the name, while
    // the file name itself keeps its spelling. Two bytes are no real spreadsheet, so the type here
    // follows from the name and not from the contents.
    const std::string path = folder.native("Report.XLSX");
    ASSERT_TRUE(vtBytes("PK")->writeToFile(path.c_str(), true));
    Ref<VtDocument> document =
        VtDocument::initWithPath(String::fromUTF8(path).get(), String::literal(u"partner").get());
    ASSERT_TRUE(document);
    EXPECT_EQ(vtText(document->getFileName()), "Report.XLSX");
    EXPECT_EQ(vtText(document->getFileUTI()), "org.openxmlformats.spreadsheetml.sheet");
    EXPECT_EQ(vtText(document->getFileData()), "PK");
    // An unreadable path gives no document at all, rather than one with empty data.
    EXPECT_FALSE(VtDocument::initWithPath(String::fromUTF8(folder.native("missing.docx")).get(), nullptr));
}

}  // namespace
}  // namespace tsr
