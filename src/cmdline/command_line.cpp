#include "cmdline/command_line.hpp"

#include <cstdio>

#include "velmora/version.hpp"

namespace velmora {

namespace {

// Writes `text` to `stream`; false when it did not get through.
bool Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    return std::fflush(stream) == 0 && std::ferror(stream) == 0;
}

// "--out=x" gives "out", "-platform" gives "platform".
QString OptionName(const QString& argument, qsizetype equals) {
    const QString written = equals < 0 ? argument : argument.left(equals);
    qsizetype dashes = 0;
    while (dashes < written.size() && written[dashes] == QLatin1Char('-')) {
        ++dashes;
    }
    return written.mid(dashes);
}

bool LooksLikeOption(const QString& value) {
    return value.startsWith(QLatin1Char('-')) && value != QLatin1String("-");
}

} // namespace

CommandLine::CommandLine(QString program, const QString& description)
    : m_program(std::move(program)), m_help({QStringLiteral("h"), QStringLiteral("help")},
                                            QStringLiteral("Show this help and exit.")),
      m_version({QStringLiteral("v"), QStringLiteral("version")},
                QStringLiteral("Show the version and exit.")) {
    m_parser.setApplicationDescription(description);
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
}

void CommandLine::AddOption(const QCommandLineOption& option) {
    m_parser.addOption(option);
    if (!option.valueName().isEmpty()) {
        m_valueOptions += option.names();
    }
}

void CommandLine::AddPositional(const QString& name, const QString& description,
                                const QString& syntax) {
    m_parser.addPositionalArgument(name, description, syntax);
    m_maxPositional = 1;
}

void CommandLine::AcceptQtOptions() {
    // Qt's options are written with one dash, like "-platform offscreen".
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "display",
                             "geometry", "style", "stylesheet", "session", "qmljsdebugger"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        AddOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        AddOption(option);
    }
}

std::optional<int> CommandLine::Parse(const QStringList& arguments) {
    if (const QString fault = CheckValues(arguments); !fault.isEmpty()) {
        return UsageError(fault);
    }
    if (!m_parser.parse(arguments)) {
        return UsageError(m_parser.errorText());
    }
    if (m_parser.isSet(m_help)) {
        return Write(stdout, HelpText()) ? 0 : 1;
    }
    if (m_parser.isSet(m_version)) {
        const std::string text = VersionText(m_program.toStdString());
        return Write(stdout, QString::fromStdString(text)) ? 0 : 1;
    }
    const QStringList positional = m_parser.positionalArguments();
    if (positional.size() > m_maxPositional) {
        return UsageError(
            QStringLiteral("unexpected argument \"%1\"").arg(positional.value(m_maxPositional)));
    }
    return std::nullopt;
}

int CommandLine::UsageError(const QString& message) const {
    Write(stderr, QStringLiteral("%1: %2\nTry \"%1 --help\" for more information.\n")
                      .arg(m_program, message));
    return 2;
}

// Checks what QCommandLineParser lets through: the value of each option that
// takes one, whether joined with "=" or given as the next argument.
QString CommandLine::CheckValues(const QStringList& arguments) const {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            break;
        }
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (!LooksLikeOption(argument) || !m_valueOptions.contains(OptionName(argument, equals))) {
            continue;
        }
        const QString option = equals < 0 ? argument : argument.left(equals);
        if (equals < 0 && i + 1 == arguments.size()) {
            continue; // the parser reports the missing value
        }
        const QString value = equals < 0 ? arguments[++i] : argument.mid(equals + 1);
        if (value.isEmpty()) {
            return QStringLiteral("%1 needs a value, not an empty one").arg(option);
        }
        if (equals < 0 && LooksLikeOption(value)) {
            return QStringLiteral("%1 needs a value, but \"%2\" looks like an option "
                                  "(write %1=%2 if it is meant as the value)")
                .arg(option, value);
        }
    }
    return {};
}

// The parser's help with the program's own name in the usage line, which it
// would otherwise take from the application object that may not exist yet.
QString CommandLine::HelpText() const {
    QString text = m_parser.helpText();
    const qsizetype start = text.indexOf(QLatin1Char(' ')) + 1;
    const qsizetype end = text.indexOf(QLatin1Char(' '), start);
    if (start > 0 && end > start) {
        text.replace(start, end - start, m_program);
    }
    return text;
}

QStringList ArgumentList(int argc, const char* const argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments += QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

} // namespace velmora
