#pragma once
// The handlers DispatchWebDAVRequest calls for the methods that describe or change the served
// folder, and the form-upload case of PrepareBodyTarget.
#include "webdav/WebDAVChangeRequests.h"
#include "webdav/WebDAVFormUpload.h"
#include "webdav/WebDAVLocks.h"
#include "webdav/WebDAVPropfind.h"
