#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <optional>

namespace velmora {

// The command line of a Qt program: QCommandLineParser with -h/--help and
// -v/--version, and stricter rules for option values. A value that looks like
// an option ("--out --graph-only") is refused unless joined to its option
// ("--out=--graph-only"), and so is an empty value, so that a forgotten value
// never turns the next option into a file name.
class CommandLine {
  public:
    CommandLine(QString program, const QString& description);

    // An option with a value name takes a value.
    void AddOption(const QCommandLineOption& option);
    // Accepts at most one positional argument, shown in the help.
    void AddPositional(const QString& name, const QString& description, const QString& syntax);
    // Lets Qt's own options (-platform, -style, ...) through for QApplication
    // to take; the help does not list them.
    void AcceptQtOptions();

    // Reads `arguments`, the program first. Returns the status to exit with
    // when the program must end now: 0 after printing the help or the version,
    // 1 when that could not be written, 2 after a usage error (printed).
    std::optional<int> Parse(const QStringList& arguments);

    const QCommandLineParser& Parser() const { return m_parser; }

    // Prints "PROGRAM: MESSAGE" and a pointer to --help on the error stream
    // and returns 2, the status of a usage error.
    int UsageError(const QString& message) const;

  private:
    QString CheckValues(const QStringList& arguments) const;
    QString HelpText() const;

    QString m_program;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QStringList m_valueOptions; // the names of every option that takes a value
    int m_maxPositional = 0;
};

// The arguments of main() as Qt strings, the program first.
QStringList ArgumentList(int argc, const char* const argv[]);

} // namespace velmora
