/*
 * Holds an INI text as a list of lines and remembers where each value lies, so one value can
 * change while comments, spacing and order stay. The constructor parses, Entries cuts the values
 * out by their offsets, Set rewrites a value or inserts a line, and Text joins the lines again. A
 * line that cannot be understood is kept and noted in problems_. The offsets must be updated with
 * the text, because later calls cut by them.
 */
#include "app/desktop/IniDocument.h"

namespace furrow {

namespace {

// The carriage return counts as space, so it does not end up in a value when lines end in CR LF.
constexpr std::string_view kSpace = " \t\r";

std::string_view Trimmed(std::string_view text) {
    size_t begin = text.find_first_not_of(kSpace);
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(kSpace) - begin + 1);
}

}  // namespace

IniDocument::IniDocument(std::string_view text) {
    std::string section;
    while (!text.empty()) {
        // A last line break ends the last line; it does not start another.
        const size_t end = text.find('\n');
        Line line(std::string(text.substr(0, end)), section);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::string_view content = Trimmed(line.text);
        // The first "=" splits the line: "a = b=c" has the key a and the value "b=c".
        const size_t equals = line.text.find('=');
        if (content.empty() || content[0] == '#' || content[0] == ';') {
            // a blank line or a comment
        } else if (content.front() == '[' && content.back() == ']' && content.size() > 2) {
            section = Trimmed(content.substr(1, content.size() - 2));
            line.section = section;
            line.header = true;
        } else if (equals != std::string::npos && !Trimmed(std::string_view(line.text).substr(0, equals)).empty()) {
            line.key = Trimmed(std::string_view(line.text).substr(0, equals));
            const std::string_view value = Trimmed(std::string_view(line.text).substr(equals + 1));
            // An empty value is written after the "=" and a space, before a
            // carriage return that ends the line.
            const bool returned = line.text.ends_with('\r');
            // For "speed = 5" the value begins at 8 and ends at 9. An empty value has no data
            // pointer to measure from, hence its own case. Offsets stay right when the line is
            // moved into lines_, where views into its text might not.
            line.valueBegin = value.empty() ? equals + 1 : static_cast<size_t>(value.data() - line.text.data());
            line.valueEnd = value.empty() ? line.text.size() - (returned ? 1 : 0) : line.valueBegin + value.size();
        } else {
            // The line is not in lines_ yet, so size plus one is its number, counted from 1.
            problems_.push_back({static_cast<int>(lines_.size()) + 1,
                                 "expected \"key = value\", \"[section]\" or a comment (# or ;), found \"" +
                                     std::string(content) + "\"; the line is skipped"});
        }
        lines_.push_back(std::move(line));
    }
}

std::vector<IniDocument::Entry> IniDocument::Entries() const {
    std::vector<Entry> entries;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        // Headers, comments, blank lines and skipped lines have no key.
        if (line.key.empty()) continue;
        entries.push_back({line.section, line.key, line.text.substr(line.valueBegin, line.valueEnd - line.valueBegin),
                           static_cast<int>(i) + 1});
    }
    return entries;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    // Searched from the end, so of a key given twice in a section the last is changed.
    for (size_t i = lines_.size(); i-- > 0;) {
        Line& line = lines_[i];
        if (line.key != key || line.section != section) continue;
        const bool wasEmpty = Trimmed(std::string_view(line.text).substr(line.valueBegin, line.valueEnd - line.valueBegin)).empty();
        // "key =" set to 7 becomes "key = 7": written is " 7" and valueBegin moves from 5 to 6,
        // past the added space. A value emptied by an earlier Set may still have its space, and
        // then none is added.
        const bool spaced = wasEmpty && line.text[line.valueBegin - 1] == '=' && !value.empty();
        const std::string written = (spaced ? " " : "") + std::string(value);
        line.text.replace(line.valueBegin, line.valueEnd - line.valueBegin, written);
        line.valueBegin += written.size() - value.size();
        line.valueEnd = line.valueBegin + value.size();
        return;
    }
    // After the section's last key, or its header; else a new section at the end.
    size_t at = lines_.size();
    bool found = false;
    // The loop runs on to the last header or key of the section, so comments and blank lines after
    // it stay below the new key.
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].section != section) continue;
        if (lines_[i].header || !lines_[i].key.empty()) {
            at = i + 1;
            found = true;
        }
    }
    if (!found && !section.empty()) {
        // A blank line sets the new section apart, unless the text is empty or already ends in
        // one.
        if (!lines_.empty() && !Trimmed(lines_.back().text).empty()) lines_.emplace_back("", lines_.back().section);
        lines_.emplace_back("[" + std::string(section) + "]", std::string(section)).header = true;
        at = lines_.size();
    }
    Line line(std::string(key) + " = " + std::string(value), std::string(section));
    line.key = key;
    // The 3 is the length of " = ": in "volume = 5" the value begins at 9.
    line.valueBegin = key.size() + 3;
    line.valueEnd = line.valueBegin + value.size();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

std::string IniDocument::Text() const {
    std::string text;
    for (const Line& line : lines_) {
        text += line.text;
        // The last line gets a line break too, even if the text that was read had none.
        text += '\n';
    }
    return text;
}

}  // namespace furrow
