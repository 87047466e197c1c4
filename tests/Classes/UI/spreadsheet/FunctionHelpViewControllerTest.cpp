// The worksheet functions' help pages: every function the chooser offers has its three texts in
// the "Calcora_functions" table, the page shows them as the web view reads its HTML, an empty
// example leaves its section out, markup in a text is read as markup, and the chooser's
// accessory button pushes the page of the row's function.
#include <gtest/gtest.h>

#include <string>

#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/spreadsheet/FunctionHelpViewController.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/functions/FunctionGroup.h"
#include "platform/foundation/StringTable.h"
#include "platform/text/AttributedString.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::testing {
namespace {

std::string helpText(const String* text) { return text ? text->toUTF8() : std::string("(none)"); }

// What the web view shows of the page, as plain text.
std::string shownHelpText(std::string_view html) {
    UIWebViewDocument document = UIWebViewParseHTML(html);
    return document.text ? helpText(document.text->string().get()) : std::string();
}

TEST(FunctionHelp, EveryListedFunctionHasItsThreeTexts) {
    const std::vector<ListedFunctionGroup> listed = ListedFunctionGroups();
    ASSERT_FALSE(listed.empty());
    for (const ListedFunctionGroup& group : listed)
        for (const Ref<FunctionDetails>& details : group.functions) {
            const std::string name = helpText(details->GetName());
            const int32_t function = details->GetFunction();
            SCOPED_TRACE(name);
            Ref<SpreadsheetFunctionInfo> info = make<SpreadsheetFunctionInfo>(String::fromUTF8(name).get());
            // The syntax names the function with its brackets; the example calls it.
            EXPECT_EQ(helpText(info->syntax()).rfind(name + "(", 0), 0u) << helpText(info->syntax());
            EXPECT_FALSE(helpText(info->description().get()).empty());
            EXPECT_NE(helpText(info->example()).find(name + "("), std::string::npos) << helpText(info->example());
            Ref<SpreadsheetFunctionInfo> byId = SpreadsheetFunctionInfo::fromFunctionID(function);
            ASSERT_TRUE(byId);
            EXPECT_EQ(helpText(byId->name()), name);
        }
}

TEST(FunctionHelp, MissingTextsAreEmptyAndUnknownIdsHaveNone) {
    Ref<SpreadsheetFunctionInfo> info = make<SpreadsheetFunctionInfo>(String::literal(u"NOSUCHFUNCTION").get());
    EXPECT_EQ(helpText(info->name()), "NOSUCHFUNCTION");
    EXPECT_EQ(helpText(info->syntax()), "");
    EXPECT_EQ(helpText(info->description().get()), "");
    EXPECT_EQ(helpText(info->example()), "");
    EXPECT_FALSE(stringtable::Lookup(u"No_such_table", u"FUNCTION_SUM_SYNTAX"));
    EXPECT_TRUE(stringtable::Lookup(stringtable::kLocalizableTable, u"Cancel"));
    EXPECT_FALSE(SpreadsheetFunctionInfo::fromFunctionID(-7));
    EXPECT_EQ(FunctionHelpViewController::helpPageHTML(nullptr), "");
}

TEST(FunctionHelp, PageShowsNameSyntaxDescriptionAndExample) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    Ref<FunctionHelpViewController> page = FunctionHelpViewController::controllerWithCellFunction(0);
    EXPECT_EQ(page->m_eFunction, 0);
    EXPECT_EQ(page->contentSizeForViewInPopoverView().width, 320);
    EXPECT_EQ(page->contentSizeForViewInPopoverView().height, 480);
    UIWebView* web = page->webView();
    ASSERT_TRUE(web);
    ASSERT_TRUE(web->document().text);
    const std::string shown = helpText(web->document().text->string().get());
    for (const char16_t* key : {u"FUNCTION_SUM_SYNTAX", u"FUNCTION_SUM_DESC", u"FUNCTION_SUM_EXAMPLE"}) {
        const std::string text =
            helpText(String::create(stringtable::Lookup(stringtable::kFunctionHelpTable, key).value_or(u"")).get());
        ASSERT_FALSE(text.empty());
        EXPECT_NE(shown.find(text), std::string::npos) << text << " in " << shown;
    }
    EXPECT_EQ(shown.rfind("SUM", 0), 0u) << shown;
    EXPECT_NE(shown.find("Syntax: SUM("), std::string::npos) << shown;
    EXPECT_NE(shown.find("Example:"), std::string::npos) << shown;
    // The page fills the phone's application frame, less no bar: it is in no navigation controller.
    EXPECT_EQ(web->frame().size.width, 320);
    EXPECT_EQ(web->frame().size.height, 548);
}

TEST(FunctionHelp, EmptyExampleAndMarkupInTheTexts) {
    Ref<SpreadsheetFunctionInfo> info = make<SpreadsheetFunctionInfo>(String::literal(u"ZED").get());
    info->setSyntax(String::literal(u"ZED(x)").get());
    info->setDescription(String::literal(u"Turns <b>x</b> into zed &amp; more.").get());
    const std::string html = FunctionHelpViewController::helpPageHTML(info.get());
    const std::string shown = shownHelpText(html);
    EXPECT_EQ(shown.find("Example"), std::string::npos) << shown;
    // Inserted as it stands: the tags are read, not shown.
    EXPECT_NE(html.find("<b>x</b>"), std::string::npos);
    EXPECT_NE(shown.find("Turns x into zed & more."), std::string::npos) << shown;
    info->setExample(String::literal(u"=ZED(1)").get());
    EXPECT_NE(shownHelpText(FunctionHelpViewController::helpPageHTML(info.get())).find("Example:"), std::string::npos);
}

TEST(FunctionHelp, AccessoryButtonPushesThePageOfTheRow) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    Ref<WorkSheetViewController> editor = make<WorkSheetViewController>();
    Ref<GenericChooserViewController> chooser = editor->functionCellsViewController(false);
    Ref<UINavigationController> navigation = make<UINavigationController>(chooser);
    host.window()->setRootViewController(navigation);
    host.window()->makeKeyAndVisible();
    host.runUntilIdle();
    // The first function row of the first group.
    ASSERT_GT(chooser->tableViewNumberOfRowsInSection(chooser->myTableView(), 0), 0);
    SelectionObject* row = chooser->objectAtIndexPath({0, 0});
    ASSERT_TRUE(row);
    chooser->tableViewAccessoryButtonTappedForRowWithIndexPath(chooser->myTableView(), {0, 0});
    host.advance(1);
    auto* page = cast<FunctionHelpViewController>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->m_eFunction, row->value());
    ASSERT_TRUE(page->webView()->document().text);
    EXPECT_EQ(helpText(page->webView()->document().text->string().get()).rfind(helpText(row->description().get()), 0),
              0u);
}

}  // namespace
}  // namespace tsr::testing
