#pragma once
// The text of a comment: paragraphs outside the document's main text, a top-level parent of its
// own while it hangs off its comment.
#include "engine/richtext/model/DocumentObject1.h"

namespace tsr {

class CommentText : public DocumentObjectContainer1 {
public:
    CommentText() = default;
    Ref<BaseChildObject1> copyObject() override { return make<CommentText>(); }
};

}  // namespace tsr
