#pragma once
// The engine's raised failures: a name (such as "Read Error") and a reason.
#include <exception>
#include <string>

namespace tsr {

class Exception : public std::exception {
public:
    Exception(std::string name, std::string reason) : m_name(std::move(name)), m_reason(std::move(reason)) {}
    const std::string& name() const noexcept { return m_name; }
    const std::string& reason() const noexcept { return m_reason; }
    const char* what() const noexcept override { return m_reason.c_str(); }

private:
    std::string m_name;
    std::string m_reason;
};

}  // namespace tsr
