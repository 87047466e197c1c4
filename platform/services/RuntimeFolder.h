#pragma once
// The per-user runtime folder that instances of the application share: named pasteboards and the
// sockets of registered URL schemes live in it. It is $XDG_RUNTIME_DIR/tessary (else
// $TMPDIR/tessary-<uid>), made 0700 on first use; a folder that another user owns or may enter is
// refused, so that nothing is read from or handed to another user's processes.
#include <optional>
#include <string>

namespace tsr {

// The folder (made when missing); nothing with the reason in error when it cannot be made or is
// refused.
std::optional<std::string> UserRuntimeFolder(std::string* error = nullptr);

// Makes the folder 0700 when missing, then checks that it is a real folder (not a link) owned by
// this user and closed to others; false with the reason otherwise.
bool EnsurePrivateFolder(const std::string& folder, std::string* error = nullptr);

}  // namespace tsr
