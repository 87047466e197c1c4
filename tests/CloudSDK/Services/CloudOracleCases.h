#pragma once
// The file of cases the storage library's oracle tests hand to their Python checkers: one case a
// line, fields separated by tabs.
#include <initializer_list>
#include <string>

namespace tsr::testing {

class CloudOracleCases {
public:
    void line(std::initializer_list<std::string> fields) {
        bool first = true;
        for (const std::string& f : fields) {
            if (!first) m_text += '\t';
            m_text += f;
            first = false;
        }
        m_text += '\n';
    }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

}  // namespace tsr::testing
