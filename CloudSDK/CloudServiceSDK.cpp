#include "CloudSDK/CloudServiceSDK.h"

#include "webdav/WebDAVServerNotifications.h"

namespace tsr {

void CloudServiceSDK::timerEvent() { DispatchServerNotifications(); }

}  // namespace tsr
