#pragma once
// The help page of a worksheet function, pushed from the function chooser's accessory button: the
// function's name as a heading, its syntax, what it does and, when there is one, an example. The
// name is the registry's; the three texts come from the "Calcora_functions" table by keys made
// from the name.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/spreadsheet/functions/FunctionGroup.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class UIWebView;

// The functions the chooser offers, in its order: each group the registry lists, with the group's
// functions as the registry sorts them.
struct ListedFunctionGroup {
    Ref<FunctionGroup> group;
    std::vector<Ref<FunctionDetails>> functions;
};
std::vector<ListedFunctionGroup> ListedFunctionGroups();

// The texts of one function; each setter keeps a copy.
class SpreadsheetFunctionInfo : public Object {
public:
    // initWithName: the three texts looked up with the empty text as default.
    explicit SpreadsheetFunctionInfo(const String* name);
    // The first function of the registry's groups, in their order, whose id is the one given;
    // none when no group lists it.
    static Ref<SpreadsheetFunctionInfo> fromFunctionID(int32_t function);

    String* syntax() const { return m_syntax.get(); }
    void setSyntax(const String* text) { m_syntax = copyOfText(text); }
    Ref<String> description() const override { return m_description; }
    void setDescription(const String* text) { m_description = copyOfText(text); }
    String* example() const { return m_example.get(); }
    void setExample(const String* text) { m_example = copyOfText(text); }
    String* name() const { return m_name.get(); }
    void setName(const String* text) { m_name = copyOfText(text); }

private:
    static Ref<String> copyOfText(const String* text) { return text ? text->copy() : nullptr; }
    Ref<String> m_syntax;
    Ref<String> m_description;
    Ref<String> m_example;
    Ref<String> m_name;
};

class FunctionHelpViewController : public UIViewController {
public:
    explicit FunctionHelpViewController(int32_t function);  // initWithCellFunction
    static Ref<FunctionHelpViewController> controllerWithCellFunction(int32_t function);
    void loadView() override;
    Size contentSizeForViewInPopoverView() const { return {320, 480}; }
    // The page as one HTML text; the texts go in as they stand, so markup in them is read as
    // markup. Empty without texts.
    static std::string helpPageHTML(const SpreadsheetFunctionInfo* info);
    // The view the page is shown in (loaded on first use).
    UIWebView* webView();

    int32_t m_eFunction;
};

}  // namespace tsr
