/*
 * Holds a program's options as rows and uses the same rows both to parse the command line and to
 * print the help, so an added row shows up in both. Parse walks the arguments once, finds each
 * option's row and applies its value on the spot; positional text goes to one separate handler.
 * Wrong usage leaves as a UsageError. The checks that concern several options at once run after
 * the walk, on the set of names that were given.
 */
#include "cmdline/option_table.hpp"

#include <algorithm>

#include "load/printable_text.hpp"

namespace velmora {

namespace {

// Help lines stay within a terminal of 80 columns.
constexpr std::size_t kLineWidth = 79;
// Option names longer than this leave their help to the next line, so that
// one long name does not push every help text to the right.
constexpr std::size_t kMaxHelpColumn = 30;

const std::string kHelp = "--help";
const std::string kVersion = "--version";

// An argument in an option's place: "--dir", "-h", but not "-" (which names
// standard input or output as a value or a file).
bool IsOptionWord(std::string_view argument) {
    return argument.size() > 1 && argument[0] == '-';
}

// A value that would more likely be the next option than a value: "--stats",
// "--", "-h", "-platform". Negative numbers ("-10,20,300,400") are values.
bool LooksLikeOption(std::string_view value) {
    if (value.size() < 2 || value[0] != '-') {
        return false;
    }
    const char next = value[1];
    return next == '-' || (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
}

std::string Head(const OptionRow& row) {
    // Both prefixes are six characters wide ("  -h, " or six spaces), so the long names line up
    // whether or not a row has a letter.
    std::string head = row.letter != 0 ? std::string("  -") + row.letter + ", " : "      ";
    head += row.name;
    if (!row.value.empty()) {
        head += " " + row.value;
    }
    return head;
}

// `head`, then `text` from `column` on, its words wrapped into lines of at
// most kLineWidth characters that continue at `column`.
std::string Entry(const std::string& head, std::string_view text, std::size_t column) {
    std::string entry = head;
    // At least two spaces must separate head and help. With column 30, a head of 28 characters
    // keeps its help on the same line, and one of 29 sends it to the next.
    if (entry.size() + 2 > column) {
        entry += "\n";
    }
    // Widths count from the start of the current line, not of the entry, which may already hold a
    // line break.
    std::size_t lineStart = entry.back() == '\n' ? entry.size() : 0;
    entry.resize(lineStart + column, ' ');
    bool lineEmpty = true;
    while (!text.empty()) {
        // Without a further space, find gives npos; the two min calls then take the rest as the
        // last word and leave `text` empty, which ends the loop.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (word.empty()) {
            continue;
        }
        // The 1 is the space before the word. A word too long for any line is still placed, since
        // an empty line takes whatever comes first; breaking there again would only add blank
        // lines.
        if (!lineEmpty && entry.size() - lineStart + 1 + word.size() > kLineWidth) {
            entry += "\n";
            lineStart = entry.size();
            entry.resize(lineStart + column, ' ');
            lineEmpty = true;
        }
        if (!lineEmpty) {
            entry += ' ';
        }
        entry += word;
        lineEmpty = false;
    }
    return entry + "\n";
}

std::string WithFinalNewline(std::string text) {
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

} // namespace

COptionTable::COptionTable(std::string program, std::string synopsis, std::string about)
    : m_program(std::move(program)), m_synopsis(std::move(synopsis)), m_about(std::move(about)) {
    // Parse answers these two itself; they have nothing to apply.
    m_rows.push_back({kHelp, "", "print this help and exit", {}, 'h'});
    m_rows.push_back({kVersion, "", "print the version and exit", {}, 'V'});
}

COptionTable& COptionTable::Add(OptionRow row) {
    m_rows.push_back(std::move(row));
    return *this;
}

COptionTable& COptionTable::AddPositional(std::string name, std::string help, ApplyValue apply) {
    // There is one positional argument at most: a second call replaces the first, and an empty
    // name means that none is accepted.
    m_positionalName = std::move(name);
    m_positionalHelp = std::move(help);
    m_positional = std::move(apply);
    return *this;
}

COptionTable& COptionTable::AddCheck(std::function<void(const GivenOptions&)> check) {
    m_checks.push_back(std::move(check));
    return *this;
}

COptionTable& COptionTable::AddNotes(std::string text) {
    m_notes += WithFinalNewline(std::move(text));
    return *this;
}

const OptionRow* COptionTable::Find(std::string_view name) const {
    for (const OptionRow& row : m_rows) {
        if (row.name == name ||
            (row.letter != 0 && name.size() == 2 && name[0] == '-' && name[1] == row.letter)) {
            return &row;
        }
    }
    return nullptr;
}

Request COptionTable::Parse(int argc, const char* const argv[]) const {
    Request request = Request::kRun;
    GivenOptions given;
    const auto takePositional = [&](std::string_view argument) {
        // The positional shares `given` with the options, so a second one is refused here and the
        // checks can ask for it by name.
        if (m_positionalName.empty() || given.contains(m_positionalName)) {
            throw UsageError("unexpected argument " + QuotedText(argument));
        }
        if (argument.empty()) {
            throw UsageError(m_positionalName + ": found an empty argument");
        }
        given.insert(m_positionalName);
        m_positional(argument);
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Only the first "--" ends the options; a later one is taken as a positional argument.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !IsOptionWord(argument)) {
            takePositional(argument);
            continue;
        }
        const std::size_t equals = argument.find('=');
        // Without '=', `equals` is npos and substr yields the whole argument.
        const OptionRow* row = Find(argument.substr(0, equals));
        if (row == nullptr) {
            throw UsageError("unknown option " + QuotedText(argument.substr(0, equals)));
        }
        const std::string& name = row->name;
        // The row's full name is recorded, not the spelling used, so "-h --help" counts as given
        // twice.
        if (!given.insert(name).second) {
            throw UsageError(name + ": given twice");
        }
        std::string_view value;
        if (row->value.empty()) {
            if (equals != std::string_view::npos) {
                throw UsageError(name + ": takes no value");
            }
        } else if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 == argc) {
            throw UsageError(name + ": needs a value " + row->value);
        } else {
            // Steps past the value too, so that the loop does not read it as an argument of its
            // own.
            value = argv[++i];
            if (LooksLikeOption(value)) {
                throw UsageError(name + ": the value " + QuotedText(value) +
                                 " looks like an option; write " + name + "=" +
                                 PrintableText(value) + " if it is meant");
            }
        }
        // Catches both forms of an empty value: "--name=" and a separate empty argument.
        if (!row->value.empty() && value.empty()) {
            throw UsageError(name + ": needs a value " + row->value + ", found an empty one");
        }
        if (name == kHelp) {
            request = Request::kHelp;
        } else if (name == kVersion) {
            // Help wins over version in either order: "--help --version" stays at help, and
            // "--version --help" is overwritten above.
            request = request == Request::kHelp ? request : Request::kVersion;
        } else {
            // Values take effect as they are read, so earlier options have already been applied
            // when a later argument throws.
            row->apply(value);
        }
    }
    // Skipped for help and version, which must work without the options that a real run may
    // require.
    if (request == Request::kRun) {
        for (const auto& check : m_checks) {
            check(given);
        }
    }
    return request;
}

std::string COptionTable::HelpText() const {
    // The 2 is the indent that the positional's name gets below. Hidden rows do not count, or they
    // would widen the column for no visible reason.
    std::size_t longest = m_positionalName.size() + 2;
    for (const OptionRow& row : m_rows) {
        if (!row.hidden) {
            longest = std::max(longest, Head(row).size());
        }
    }
    const std::size_t column = std::min(longest + 2, kMaxHelpColumn);
    std::string text = "Usage: " + m_program + " " + m_synopsis + "\n" + WithFinalNewline(m_about) +
                       "\nOptions:\n";
    for (const OptionRow& row : m_rows) {
        if (!row.hidden) {
            text += Entry(Head(row), row.help, column);
        }
    }
    if (!m_positionalName.empty()) {
        text += "\nArguments:\n" + Entry("  " + m_positionalName, m_positionalHelp, column);
    }
    if (!m_notes.empty()) {
        text += "\n" + m_notes;
    }
    return text;
}

} // namespace velmora
