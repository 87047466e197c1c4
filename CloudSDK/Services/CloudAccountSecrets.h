#pragma once
// The accounts' passwords and tokens in the key file, as one item (service "CloudServices",
// account "accounts") holding a property-list dictionary from "<secrets id>/pw" and
// "<secrets id>/serviceAuth" to the secret. One item rather than one per secret: the key file is
// sealed whole, so every item written is the whole file read, opened, sealed and replaced again,
// and a list of a thousand accounts read or saved item by item did that thousands of times.
//
// The dictionary is read once and kept; a change is written at once, or, inside a Batch, once when
// the outermost batch ends. A write reads the item again and applies only the names this process
// changed, so another process's changes to other accounts stay. A write the key file refuses is
// logged and kept pending: the next write tries again.
#include <string>

#include "platform/foundation/String.h"

namespace tsr::CloudAccountSecrets {

// False when the key file holds no such secret (or there is no key file).
bool Find(const std::string& name, Ref<String>* value);
// None or an empty text removes the secret.
void Set(const std::string& name, const String* value);

class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

// What the key file's folder holds for name when read from outside (tests): "(none)" without it.
std::string ReadStoredSecret(const std::string& keyFolder, const std::string& name);

}  // namespace tsr::CloudAccountSecrets
