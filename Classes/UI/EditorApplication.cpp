/*
 * Looks the application delegate up afresh on each call, so nothing is cached here.
 */
#include "Classes/UI/EditorApplication.h"

#include "platform/ui/UIApplication.h"

namespace tsr {

EditorApplication* EditorApplication::current() {
    return cast<EditorApplication>(UIApplication::sharedApplication()->delegateObject());
}

}  // namespace tsr
