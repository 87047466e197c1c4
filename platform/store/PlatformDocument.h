#pragma once
// The platform's document object without a screen: open, save to a path and close each finish on
// a later turn of the main run loop and hand a success flag to their completion. While one of them
// reads or writes the file it holds an advisory lock on it (shared to read, exclusive to write), so
// that two processes coordinating on the file never see half of a save.
//
// The document turns its contents into bytes only through its subclass: without contents a save
// writes nothing and reports failure, and an open only checks that the file can be read.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace tsr {

class PlatformDocument : public Object {
public:
    using Completion = std::function<void(bool success)>;
    // The save operations: write only where nothing is yet, or replace what is there.
    static constexpr int32_t kSaveForCreating = 0;
    static constexpr int32_t kSaveForOverwriting = 1;

    explicit PlatformDocument(std::string path) : m_path(std::move(path)) {}

    const std::string& fileURLPath() const { return m_path; }
    bool isOpen() const { return m_open; }

    void openWithCompletionHandler(Completion completion);
    void saveToURLForSaveOperationCompletionHandler(const std::string& path, int32_t operation, Completion completion);
    void closeWithCompletionHandler(Completion completion);

protected:
    // The bytes a save writes; null writes nothing.
    virtual Ref<Data> contentsForType() { return nullptr; }
    // Given the bytes an open read; false fails the open.
    virtual bool loadFromContents(const Data* /*contents*/) { return true; }

private:
    bool readUnderLock();
    bool writeUnderLock(const std::string& path, int32_t operation);

    std::string m_path;
    bool m_open = false;
};

}  // namespace tsr
