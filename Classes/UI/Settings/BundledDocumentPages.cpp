/*
 * Turns a resource name into a presented PDF screen, or into an alert when the resource is absent
 * or empty. The three named pages only supply a title and a resource name; ShowBundledDocumentPage
 * loads the bytes, wraps them in a PDF controller and a dismissable navigation controller, and
 * presents that. Nothing is kept between calls.
 */
#include "Classes/UI/Settings/BundledDocumentPages.h"

#include <string>

#include "Classes/RozadeDirudAzaRazuzedi_Layers.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/Viewers/TsrPDFViewController.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/Log.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

namespace {

Ref<String> bundledPageText(const char16_t* key) { return RirizoReruzu::LocalizeString(String::literal(key).get(), 0); }

}  // namespace

void ShowBundledDocumentPage(UIViewController* presenting, const String* title, const String* resourceName) {
    const Ref<Data> data =
        resourceName ? ApplicationResourceData(resourceName, String::literal(u"pdf").get()) : nullptr;
    // A null resource name ends here too, since it leaves data null. Past this block resourceName
    // is therefore not null, and the last log line relies on that.
    if (!data || data->length() == 0) {
        // A build without its documents must say so: a page that never opens looks like a dead row.
        const std::string file = (resourceName ? resourceName->toUTF8() : std::string()) + ".pdf";
        Log("ShowBundledDocumentPage: the application's resource %s is missing", file.c_str());
        // For the licence page the untranslated text ends "from the application: eula.pdf".
        const std::string message =
            bundledPageText(u"This document is missing from the application:")->toUTF8() + " " + file;
        ShowMessageAlert(title, String::fromUTF8(message).get());
        return;
    }
    // The length is passed explicitly because PDF data can contain zero bytes, which would end a
    // plain C string early.
    Ref<TsrPDFViewController> page =
        TsrPDFViewController::initWithData(std::string(reinterpret_cast<const char*>(data->bytes()), data->length()));
    // Titled before the bar is made, which lays out its items once.
    page->setTitle(title ? String::create(title->view()) : String::literal(u""));
    Ref<UIDismissableNavigationController> navigation =
        UIDismissableNavigationController::initWithRootViewController(page);
    ext::UINavigationController::modernStyle(navigation.get());
    // Without a presenter the finished page is only logged and then released with the local
    // references.
    if (!presenting || !presenting->presentViewController(navigation, true))
        Log("ShowBundledDocumentPage: nothing could present %s.pdf", resourceName->toUTF8().c_str());
}

void ShowLicenseAgreementPage(UIViewController* presenting) {
    ShowBundledDocumentPage(presenting, bundledPageText(u"End User License Agreement").get(),
                            String::literal(u"eula").get());
}

void ShowPrivacyPolicyPage(UIViewController* presenting) {
    ShowBundledDocumentPage(presenting, bundledPageText(u"Privacy Policy").get(), String::literal(u"privacy").get());
}

void ShowOpenSourceStatementPage(UIViewController* presenting) {
    ShowBundledDocumentPage(presenting, bundledPageText(u"Open Source Statement").get(), String::literal(u"oss").get());
}

}  // namespace tsr
