#pragma once
// The view layer in one include: views, responders and events, gesture recognisers, view
// controllers, windows and screens, the application and the device, animations, and the
// controls layer (scroll views, controls, labels, images, table views, the navigation stack and
// its bars, text fields and text views, alerts and action sheets, popovers, the edit menu, segmented controls, sliders,
// switches, steppers, page controls, progress bars and activity indicators).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"

namespace tsr {}  // namespace tsr
