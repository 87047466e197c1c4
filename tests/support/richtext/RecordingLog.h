#pragma once
// The call log of a recording double: each call as its operation's name and its arguments as
// text, in order, so that a test compares what a model edit wrote with one list of lines.
// Objects show under the names a test gave them ("p1", "table"), "none" for null and "?" for an
// object the test did not name.
#include <cstdio>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/foundation/String.h"

namespace tsr::testing {

class RecordingLog {
public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
        // "Name(a, b, c)"
        std::string line() const {
            std::string text = name + "(";
            for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + args[i];
            return text + ")";
        }
    };

    static std::string text(const String* s) { return s ? "\"" + s->toUTF8() + "\"" : std::string("none"); }
    static std::string text(const char* s) { return s; }
    static std::string text(bool b) { return b ? "true" : "false"; }
    static std::string text(double d) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", d);
        return buffer;
    }
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) static std::string text(T value) {
        return std::to_string(value);
    }

    void nameObject(const void* object, std::string objectName) { m_names[object] = std::move(objectName); }
    std::string name(const void* object) const {
        if (!object) return "none";
        auto found = m_names.find(object);
        return found == m_names.end() ? "?" : found->second;
    }

    void add(std::string callName, std::vector<std::string> args) {
        m_calls.push_back({std::move(callName), std::move(args)});
    }
    const std::vector<Call>& calls() const { return m_calls; }
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        for (const Call& call : m_calls) result.push_back(call.line());
        return result;
    }
    void clear() { m_calls.clear(); }

private:
    std::vector<Call> m_calls;
    std::map<const void*, std::string> m_names;
};

}  // namespace tsr::testing
