#pragma once

#include <QString>
#include <optional>

#include "sim/event_log.hpp"

class QLocale;

namespace velmora {

// The log language a new user sees first: Russian for a Russian locale, as
// the cars write their logs, English for any other.
LogLanguage LogLanguageFor(const QLocale& locale);

// The language's name as the settings keep it ("russian", "english"), and
// back; nothing for a name that is neither.
QString LogLanguageName(LogLanguage language);
std::optional<LogLanguage> LogLanguageNamed(const QString& name);

} // namespace velmora
