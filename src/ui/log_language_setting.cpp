/*
 * Chooses the log language for a locale and converts it to and from the word kept in the settings.
 */
#include "ui/log_language_setting.hpp"

#include <QLocale>

namespace velmora {

LogLanguage LogLanguageFor(const QLocale& locale) {
    return locale.language() == QLocale::Russian ? LogLanguage::kRussian : LogLanguage::kEnglish;
}

QString LogLanguageName(LogLanguage language) {
    return language == LogLanguage::kEnglish ? QStringLiteral("english")
                                             : QStringLiteral("russian");
}

std::optional<LogLanguage> LogLanguageNamed(const QString& name) {
    // The match is exact and case-sensitive; an unknown word gives nullopt, leaving the fallback
    // to the caller.
    for (const LogLanguage language : {LogLanguage::kRussian, LogLanguage::kEnglish}) {
        if (name == LogLanguageName(language)) {
            return language;
        }
    }
    return std::nullopt;
}

} // namespace velmora
