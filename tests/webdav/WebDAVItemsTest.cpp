// WebDAV listing entries as storage items: identity by address, removal from a folder tree, order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "platform/foundation/Null.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVItems.h"

using namespace tsr;

namespace {

Ref<String> itemText(const char* utf8) { return utf8 ? String::fromUTF8(utf8) : nullptr; }

}  // namespace

TEST(WebDAVItems, SameItemByAddressWithoutCase) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"/Docs/Report.ods", "/docs/report.ODS", true},
        {"/docs/a", "/docs/b", false},
        {nullptr, nullptr, true},
        {nullptr, "/x", false},
        {"/x", nullptr, false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "<none>") + " / " + (c.b ? c.b : "<none>"));
        Ref<WebDAVItem> a = WebDAVItem::init(itemText(c.a), u"n"_s, nullptr, false);
        Ref<WebDAVItem> b = WebDAVItem::init(itemText(c.b), u"n"_s, nullptr, false);
        EXPECT_EQ(a->IsSameAs(b), c.same);
    }
    EXPECT_FALSE(WebDAVItem::init(u"/x"_s, u"n"_s, nullptr, false)->IsSameAs(nullptr));
}

TEST(WebDAVItems, FoldersAndDocumentsAreMadeWithTheirParts) {
    Ref<WebDAVFolder> folder = WebDAVFolder::init(nullptr, u"/f/"_s, u"f"_s, nullptr);
    EXPECT_TRUE(folder->isFolderTemp());
    EXPECT_EQ(folder->itemExtension(), nullptr);
    ASSERT_NE(folder->m_pSubEntries, nullptr);
    EXPECT_EQ(folder->m_pSubEntries->count(), 0u);
    Ref<WebDAVDocument> document = WebDAVDocument::init(u"/f/a.ods"_s, u"a"_s, u"ods"_s, folder);
    EXPECT_EQ(document->parentFolder(), folder.get());
    EXPECT_FALSE(document->isFolderTemp());
    EXPECT_EQ(document->itemFullName()->toUTF8(), "a.ods");
}

TEST(WebDAVItems, RemovalFindsDocumentsBelowAndFoldersByIdentity) {
    Ref<WebDAVFolder> root = WebDAVFolder::init(nullptr, u"/"_s, u"root"_s, nullptr);
    Ref<WebDAVFolder> level1 = WebDAVFolder::init(nullptr, u"/a/"_s, u"a"_s, root);
    Ref<WebDAVFolder> level2 = WebDAVFolder::init(nullptr, u"/a/b/"_s, u"b"_s, level1);
    root->m_pSubEntries->addObject(WebDAVDocument::init(u"/top.txt"_s, u"top"_s, u"txt"_s, root));
    root->m_pSubEntries->addObject(level1);
    level1->m_pSubEntries->addObject(level2);
    level2->m_pSubEntries->addObject(WebDAVDocument::init(u"/a/b/deep.txt"_s, u"deep"_s, u"txt"_s, level2));
    level2->m_pSubEntries->addObject(WebDAVDocument::init(u"/a/b/keep.txt"_s, u"keep"_s, u"txt"_s, level2));

    // A new object for the same address, in other letter case, removes the entry listed earlier.
    EXPECT_TRUE(root->RemoveDocument(WebDAVDocument::init(u"/A/B/DEEP.txt"_s, u"x"_s, nullptr, nullptr)));
    ASSERT_EQ(level2->m_pSubEntries->count(), 1u);
    EXPECT_EQ(cast<WebDAVItem>(level2->m_pSubEntries->objectAtIndex(0))->m_psHRef->toUTF8(), "/a/b/keep.txt");
    EXPECT_FALSE(root->RemoveDocument(WebDAVDocument::init(u"/nowhere.txt"_s, u"x"_s, nullptr, nullptr)));
    EXPECT_EQ(root->m_pSubEntries->count(), 2u);
    EXPECT_EQ(level2->m_pSubEntries->count(), 1u);

    // A folder with the same address but another object stays; the folder itself goes.
    root->RemoveFolder(WebDAVFolder::init(nullptr, u"/a/b/"_s, u"b"_s, nullptr));
    EXPECT_EQ(level1->m_pSubEntries->count(), 1u);
    root->RemoveFolder(level2);
    EXPECT_EQ(level1->m_pSubEntries->count(), 0u);
}

TEST(WebDAVItems, LoadingEmptiesTheEntriesAndReportsALoad) {
    Ref<WebDAVFolder> folder = WebDAVFolder::init(nullptr, u"/f/"_s, u"f"_s, nullptr);
    folder->m_pSubEntries->addObject(WebDAVDocument::init(u"/f/a"_s, u"a"_s, nullptr, folder));
    bool loading = false;
    EXPECT_TRUE(folder->EnsureSubItemsAreLoaded(&loading));
    EXPECT_TRUE(loading);
    EXPECT_EQ(folder->m_pSubEntries->count(), 0u);
}

TEST(WebDAVItems, SortPutsFoldersFirstThenNamesWithNamelessLast) {
    Ref<MutableArray> items = MutableArray::create();
    const struct {
        const char* name;
        bool folder;
    } entries[] = {{"zeta.txt", false}, {nullptr, true}, {"Beta", true},   {"alpha.txt", false},
                   {"", false},         {"Alpha", true}, {"Ärger", false}, {"beta.txt", false}};
    for (const auto& e : entries) items->addObject(WebDAVItem::init(u"/x"_s, itemText(e.name), nullptr, e.folder));
    WebDAVHelper::SortWebDAVItems(items);
    std::vector<std::string> order;
    for (const Ref<Object>& entry : *items) {
        const WebDAVItem* item = cast<WebDAVItem>(entry.get());
        order.push_back(std::string(item->isFolderTemp() ? "D:" : "F:") +
                        (item->itemName() ? item->itemName()->toUTF8() : "<none>"));
    }
    const std::vector<std::string> expected = {"D:Alpha", "D:Beta",     "D:<none>",   "F:alpha.txt",
                                               "F:Ärger", "F:beta.txt", "F:zeta.txt", "F:"};
    EXPECT_EQ(order, expected);
    WebDAVHelper::SortWebDAVItems(nullptr);
}

// The listing's sort works each name's collation out once; it must leave the entries exactly where
// sorting by the item comparison does, equal names (which the sort may swap) and entries that
// are no items included.
TEST(WebDAVItems, SortGivesTheItemComparisonsOrderExactly) {
    const char* const names[] = {"Dokument 00001 é.txt",
                                 "dokument 00001 e.txt",
                                 "Dokument 00001 É.txt",
                                 "Ärger",
                                 "arger",
                                 "Arger",
                                 "zeta",
                                 "",
                                 nullptr,
                                 "a b",
                                 "a-b",
                                 "ab",
                                 "Ab",
                                 "\u00c5",
                                 "A\u030a",
                                 "1 file",
                                 "10 file",
                                 "2 file",
                                 "ß",
                                 "ss",
                                 "SS"};
    Ref<MutableArray> items = MutableArray::create();
    uint32_t seed = 12345;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        const char* name = names[(seed >> 16) % (sizeof names / sizeof names[0])];
        if ((seed >> 8) % 37 == 0) {
            items->addObject(Null::null());
            continue;
        }
        items->addObject(WebDAVItem::init(String::fromUTF8("/x/" + std::to_string(i)), itemText(name), nullptr,
                                          (seed >> 4) % 5 == 0));
    }
    Ref<MutableArray> expected = MutableArray::create();
    for (const Ref<Object>& entry : *items) expected->addObject(entry);
    CloudRirizoReruzu::QuickSortArray(expected, make<WebDAVCloudSortHelper>());
    WebDAVHelper::SortWebDAVItems(items);
    ASSERT_EQ(items->count(), expected->count());
    for (uint32_t i = 0; i < items->count(); ++i) EXPECT_EQ(items->objectAtIndex(i), expected->objectAtIndex(i)) << i;
}
