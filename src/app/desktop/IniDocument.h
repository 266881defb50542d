#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace furrow {

// A settings file in the INI form a player edits by hand: "[section]"
// lines, "key = value" lines, comments ("#" or ";") and blank lines. Every
// line is kept as it was read, whatever it holds, so writing the document
// back loses nothing: a value set is changed in its own line, and a key the
// document did not have is added at the end of its section.
class IniDocument {
public:
    struct Entry {
        std::string section;  // "" before the first section
        std::string key;
        std::string value;  // without the spaces around it
        int line;           // from 1
    };
    struct Problem {
        int line;
        std::string message;
    };

    IniDocument() = default;
    explicit IniDocument(std::string_view text);

    std::vector<Entry> Entries() const;
    // The lines that are neither a section, a key nor a comment.
    const std::vector<Problem>& Problems() const { return problems_; }
    // Sets the value of the key's last line in the section (the one a
    // reader uses), or adds the key at the end of its section, or the
    // section at the end of the document.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    std::string Text() const;

private:
    struct Line {
        Line(std::string lineText, std::string lineSection) : text(std::move(lineText)), section(std::move(lineSection)) {}

        std::string text;  // as read or written, without its line break
        std::string section;
        std::string key;  // "" unless the line sets a key
        size_t valueBegin = 0, valueEnd = 0;
        bool header = false;
    };

    std::vector<Line> lines_;
    std::vector<Problem> problems_;
};

}  // namespace furrow
