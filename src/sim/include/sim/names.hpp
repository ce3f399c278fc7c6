/*
 * Constant text tables that give the automaton's state, input and action numbers a short name and
 * a readable description, in Russian and in English. Position is the key: index k holds the entry
 * named with the number k, and both languages keep the same order, so one index serves either.
 */
#pragma once

namespace velmora {

// The names and descriptions that the automaton's trace quotes (UTF-8).
struct NamePair {
    // Both pointers refer to string literals, which live as long as the program, so a copied pair
    // stays valid and nothing is freed.
    const char* name;
    const char* description;
};

// Covers states 0..7 only. CEventLog stores any other state, say 9, as 31, which lies past the end
// here, so check a code before indexing.
inline constexpr NamePair kStateNames[8] = {
    {"0", "Едем"},
    {"1", "Ждем машину"},
    {"2", "Едем перед перекрестком"},
    {"3", "Ждем машину пред перекрестком"},
    {"4", "Стоим на перекрестке"},
    {"5", "Поворачиваем налево"},
    {"6", "Поворачиваем направо"},
    {"7", "Проезжаем перекресток прямо"},
};

inline constexpr NamePair kInputNames[7] = {
    {"x0", "Впереди стоит машина"},        {"x1", "Впереди перекресток"},
    {"x2", "Перекресток (стоп линия)"},    {"x3", "Направление поворота"},
    {"x4", "Перекресток свободен"},        {"x5", "Зеленый сигнал светофора"},
    {"x6", "Проезд перекрестка закончен"},
};

// A log record of an action carries no value, so the text of z0 has to cover both on and off.
inline constexpr NamePair kOutputNames[7] = {
    {"z0", "Включить (выключить) фары"},   {"z1", "Проехать dx"},        {"z2", "Повернуть на dx"},
    {"z3", "Задать направление поворота"}, {"z4", "Занять перекресток"}, {"z5", "Начать поворот"},
    {"z6", "Освободить перекресток"},
};

inline constexpr const char* kErrorText = "Ошибка в автомате A0: неизвестный номер состояния!";

// The same names and descriptions in English, for readers of the trace who do
// not read Russian; the names themselves ("0", "x0", "z0") stay as they are.
inline constexpr NamePair kStateNamesEnglish[8] = {
    {"0", "Driving"},
    {"1", "Waiting for a car"},
    {"2", "Driving up to the junction"},
    {"3", "Waiting for a car before the junction"},
    {"4", "Standing at the junction"},
    {"5", "Turning left"},
    {"6", "Turning right"},
    {"7", "Crossing the junction straight on"},
};

inline constexpr NamePair kInputNamesEnglish[7] = {
    {"x0", "A car stands ahead"},
    {"x1", "Junction ahead"},
    {"x2", "Junction (stop line)"},
    {"x3", "Turn direction"},
    {"x4", "Junction is free"},
    {"x5", "Green traffic light"},
    {"x6", "Crossing the junction is over"},
};

inline constexpr NamePair kOutputNamesEnglish[7] = {
    {"z0", "Switch the lamp on (off)"}, {"z1", "Drive dx"},          {"z2", "Turn by dx"},
    {"z3", "Set the turn direction"},   {"z4", "Take the junction"}, {"z5", "Begin the turn"},
    {"z6", "Release the junction"},
};

inline constexpr const char* kErrorTextEnglish = "Error in automaton A0: unknown state number!";

} // namespace velmora
