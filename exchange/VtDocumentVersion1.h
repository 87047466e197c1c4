#pragma once
// Wire version 1 of the edit-and-return exchange (see VtDocument.h): the bytes travel on a named
// pasteboard the initiator makes, whose name is the URL's path after "/v1/". The pasteboard holds
// one item: "file_data" (and "ref_id" at hand-over). A receipt names only a pasteboard of this
// user's store; a name that could leave the store ("/", "..") is refused.
#include "exchange/VtDocument.h"

namespace tsr {

class VtDocumentVersion1 : public VtDocument {
public:
    bool retrieveData(const URL* url) override;
    bool saveBack() override;
    Ref<String> makeURLString(const String* scheme, const String* pasteboardName, const Data* data,
                              const String* refId) override;
    Ref<String> openInAppURLString(const String* scheme, const Object* refId) override;
};

}  // namespace tsr
