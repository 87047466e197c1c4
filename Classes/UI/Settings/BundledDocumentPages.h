#pragma once
// The settings' legal pages: a document shipped with the application (resource NAME.pdf) in the
// PDF screen, under its title, in a navigation controller presented from the presenting
// controller and closed with Done. A missing document shows an alert naming it instead.
#include "platform/foundation/String.h"

namespace tsr {

class UIViewController;

void ShowBundledDocumentPage(UIViewController* presenting, const String* title, const String* resourceName);
void ShowLicenseAgreementPage(UIViewController* presenting);
void ShowPrivacyPolicyPage(UIViewController* presenting);
void ShowOpenSourceStatementPage(UIViewController* presenting);

}  // namespace tsr
