#include "Classes/UI/spreadsheet/FunctionHelpViewController.h"

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/Tinting.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/Workbook.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

Ref<String> functionHelpText(const String* name, std::u16string_view prefix, std::u16string_view suffix) {
    std::u16string key(prefix);
    if (name) key += name->view();
    key += suffix;
    // A key the table lacks reads as the empty text, as the default asks.
    const std::optional<std::u16string_view> text = stringtable::Lookup(stringtable::kFunctionHelpTable, key);
    return String::create(text ? *text : std::u16string_view());
}

std::string functionHelpUTF8(const String* text) { return text ? text->toUTF8() : std::string(); }

std::string functionHelpDivision(const char* style) { return std::string("<DIV style=\"") + style + "\">"; }

}  // namespace

SpreadsheetFunctionInfo::SpreadsheetFunctionInfo(const String* name) {
    setName(name);
    m_syntax = functionHelpText(name, u"FUNCTION_", u"_SYNTAX");
    m_description = functionHelpText(name, u"FUNCTION_", u"_DESC");
    m_example = functionHelpText(name, u"FUNCTION_", u"_EXAMPLE");
}

std::vector<ListedFunctionGroup> ListedFunctionGroups() {
    std::vector<ListedFunctionGroup> listed;
    Ref<MutableArray> groups = make<MutableArray>();
    Workbook::GetFunctionGroups(groups.get());
    for (const Ref<Object>& entry : groups->objects()) {
        auto* group = cast<FunctionGroup>(entry.get());
        if (!group) continue;
        ListedFunctionGroup& added = listed.emplace_back();
        added.group = group;
        Ref<MutableArray> functions = make<MutableArray>();
        Workbook::GetGroupFunctions(group->GetFunctionGroup(), functions.get());
        for (const Ref<Object>& function : functions->objects())
            if (auto* details = cast<FunctionDetails>(function.get())) added.functions.emplace_back(details);
    }
    return listed;
}

Ref<SpreadsheetFunctionInfo> SpreadsheetFunctionInfo::fromFunctionID(int32_t function) {
    // The first group that lists the id names it.
    for (const ListedFunctionGroup& listed : ListedFunctionGroups())
        for (const Ref<FunctionDetails>& details : listed.functions)
            if (details->GetFunction() == function) return make<SpreadsheetFunctionInfo>(details->GetName());
    return nullptr;
}

FunctionHelpViewController::FunctionHelpViewController(int32_t function) : m_eFunction(function) {}

Ref<FunctionHelpViewController> FunctionHelpViewController::controllerWithCellFunction(int32_t function) {
    return make<FunctionHelpViewController>(function);
}

std::string FunctionHelpViewController::helpPageHTML(const SpreadsheetFunctionInfo* info) {
    if (!info) return {};
    static constexpr const char* kHeadingStyle = "font-size:26pt;font-family:helvetica";
    static constexpr const char* kBodyStyle = "font-size:14pt;font-family:helvetica";
    std::string html = functionHelpDivision(kHeadingStyle);
    html += functionHelpUTF8(info->name()) + "</DIV><hr size=1/>";
    html +=
        functionHelpDivision(kBodyStyle) + "<b>Syntax</b>: " + functionHelpUTF8(info->syntax()) + "<BR/><BR/></DIV>";
    html += functionHelpDivision(kBodyStyle) + functionHelpUTF8(info->description().get()) + "</DIV>";
    if (!RirizoReruzu::IsEmptySafe(info->example())) {
        html += "<BR/>" + functionHelpDivision(kBodyStyle) + "<b>Example</b>:</DIV>";
        html += functionHelpDivision(kBodyStyle) + "<i>" + functionHelpUTF8(info->example()) + "</i></DIV>";
    }
    return html;
}

void FunctionHelpViewController::loadView() {
    const Rect app = UIScreen::mainScreen()->applicationFrame();
    UINavigationController* navigation = navigationController();
    const double barHeight = navigation ? navigation->navigationBar()->frame().size.height : 0;
    Ref<UIWebView> page = make<UIWebView>(RectMake(0, 0, app.size.width, app.size.height - barHeight));
    page->setAutoresizesSubviews(true);
    page->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(page);
    Ref<SpreadsheetFunctionInfo> info = SpreadsheetFunctionInfo::fromFunctionID(m_eFunction);
    page->loadHTMLString(helpPageHTML(info.get()));
    if (UseModernStyling() && navigation)
        ext::UINavigationBar::setLegacyTintColor(navigation->navigationBar(), UIColor::blackColor());
}

UIWebView* FunctionHelpViewController::webView() { return cast<UIWebView>(view()); }

}  // namespace tsr
