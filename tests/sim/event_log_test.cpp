/*
 * Checks the log that a car keeps of its automaton's steps: a ring of 100 slots whose entries are
 * stored as codes and turned into text only when read. The tests write entries through the Write
 * methods, then read them back as Russian or English lines, as decoded records or as short codes,
 * and rebuild a log from those codes. Slot numbers matter throughout, because the first line goes
 * to slot 1, not 0.
 */
#include <gtest/gtest.h>

#include "sim/event_log.hpp"
#include "world_fixture.hpp"

namespace velmora {

TEST(EventLog, ANewCarHasAnEmptyLog) {
    CCar car;
    EXPECT_EQ(car.LogText(), "");
    // Slot 0 is also what a log reports after exactly 100 lines, so this number alone does not
    // tell an empty log from a full one.
    EXPECT_EQ(car.m_log.NewestSlot(), 0);
}

TEST(EventLog, FirstStepOfANewCarWritesFiveLinesInSlotsOneToFive) {
    CWorld world;
    BuildCross(world);
    CCar& car = AddCarOnEdge(world, 3, 0, 20);
    car.A0(0);
    EXPECT_EQ(car.m_log.NewestSlot(), 5);
    EXPECT_EQ(car.LogText(),
              "Автомобиль: в состоянии 0 (Едем) запущен с событием e0 (Прошло время dt)\r\n"
              "    x0 - Впереди стоит машина - вернул 0\r\n"
              "    x1 - Впереди перекресток - вернул 0\r\n"
              "        z1 - Проехать dx\r\n"
              "Автомобиль: завершил обработку события e0 (Прошло время dt) в состоянии 0 "
              "(Едем)\r\n");
    // LineText keeps the line ending that LogLines strips, hence the added \r\n.
    EXPECT_EQ(car.m_log.LineText(1), LogLines(car.LogText())[0] + "\r\n");
}

TEST(EventLog, LineFormats) {
    CEventLog log;
    log.WriteInput(3, 2);
    // For x3, -1 means that there is no direction to take, and the text shows it as a slash
    // instead of a number.
    log.WriteInput(3, -1);
    log.WriteInput(6, 1);
    log.WriteAction(6);
    log.WriteEntry(7);
    log.WriteExit(4);
    const std::vector<std::string> expected = {
        "    x3 - Направление поворота - вернул 2",
        "    x3 - Направление поворота - вернул /",
        "    x6 - Проезд перекрестка закончен - вернул 1",
        "        z6 - Освободить перекресток",
        "Автомобиль: в состоянии 7 (Проезжаем перекресток прямо) запущен с событием e0 (Прошло "
        "время dt)",
        "Автомобиль: завершил обработку события e0 (Прошло время dt) в состоянии 4 (Стоим на "
        "перекрестке)",
    };
    EXPECT_EQ(LogLines(log.Text()), expected);
}

// Every kind of line in English keeps the Russian line's layout: the same
// indents, separators and value characters, only the words differ.
TEST(EventLog, EnglishLinesKeepTheLayout) {
    CEventLog log;
    log.WriteEntry(0);
    log.WriteInput(0, 0);
    log.WriteInput(3, -1);
    log.WriteAction(1);
    log.WriteError();
    // 9 is no known state, so the line shows a question mark; the number itself is not kept.
    log.WriteExit(9);
    const std::vector<std::string> expected = {
        "Car: in state 0 (Driving) started with event e0 (time dt has passed)",
        "    x0 - A car stands ahead - returned 0",
        "    x3 - Turn direction - returned /",
        "        z1 - Drive dx",
        "! Error in automaton A0: unknown state number!",
        "Car: finished handling event e0 (time dt has passed) in state ? (unknown state)",
    };
    EXPECT_EQ(LogLines(log.Text(velmora::LogLanguage::kEnglish)), expected);
    EXPECT_EQ(log.LineText(2, velmora::LogLanguage::kEnglish), expected[1] + "\r\n");
    // The same log is read again in the default language, which works only because the language is
    // chosen on reading and not on writing.
    const auto russian = LogLines(log.Text());
    ASSERT_EQ(russian.size(), expected.size());
    EXPECT_EQ(russian[1], "    x0 - Впереди стоит машина - вернул 0");
}

// The decoded records name what the lines name, for readers that need the
// values rather than the text.
TEST(EventLog, RecordsDecodeKindCodeAndValue) {
    CEventLog log;
    log.WriteEntry(4);
    log.WriteInput(3, -1);
    log.WriteInput(5, 1);
    log.WriteAction(6);
    const CEventLog::Record entry = log.RecordAt(1);
    const CEventLog::Record turn = log.RecordAt(2);
    const CEventLog::Record green = log.RecordAt(3);
    const CEventLog::Record action = log.RecordAt(4);
    EXPECT_EQ(entry.kind, CEventLog::kEntry);
    EXPECT_EQ(entry.code, 4);
    EXPECT_EQ(turn.kind, CEventLog::kInput);
    EXPECT_EQ(turn.code, 3);
    EXPECT_EQ(turn.value, -1);
    EXPECT_EQ(green.code, 5);
    EXPECT_EQ(green.value, 1);
    EXPECT_EQ(action.kind, CEventLog::kAction);
    EXPECT_EQ(action.code, 6);
    // Only four lines were written, so slot 5 is still unused and must say so instead of decoding
    // to some real entry.
    EXPECT_EQ(log.RecordAt(5).kind, CEventLog::kEmpty);
}

TEST(EventLog, RingKeepsTheLastHundredLinesOldestFirst) {
    // Lines numbered by the action they name, cycling z0..z6.
    for (int written : {99, 100, 101, 250}) {
        CEventLog log;
        for (int i = 1; i <= written; ++i) {
            log.WriteAction(i % 7);
        }
        EXPECT_EQ(log.NewestSlot(), written % 100) << written;
        const auto lines = LogLines(log.Text());
        ASSERT_EQ(lines.size(), std::min(written, 100)) << written;
        const int oldest = std::max(1, written - 99);
        // Ten characters are the eight spaces of indent, the z and its one digit.
        EXPECT_EQ(lines.front().substr(0, 10), "        z" + std::to_string(oldest % 7)) << written;
        EXPECT_EQ(lines.back().substr(0, 10), "        z" + std::to_string(written % 7)) << written;
    }
}

TEST(EventLog, EveryKindOfLineSurvivesItsCode) {
    CEventLog log;
    for (int state : {0, 7, 9}) {
        log.WriteEntry(state);
        log.WriteExit(state);
    }
    for (int input = 0; input < 7; ++input) {
        log.WriteInput(input, input == 3 ? -1 : 1);
        log.WriteInput(input, input == 3 ? 2 : 0);
    }
    for (int action = 0; action < 7; ++action) {
        log.WriteAction(action);
    }
    log.WriteError();
    std::vector<std::string> codes;
    // The codes come in slot order: six entry and exit lines fill slots 1 to 6, fourteen inputs 7
    // to 20, seven actions 21 to 27 and the error 28. Input 3 starts at 7 + 2 * 3 = 13. Slot 0 and
    // those from 29 on stay empty.
    for (int slot = 0; slot < CEventLog::kLines; ++slot) {
        codes.push_back(log.LineCode(slot));
    }
    EXPECT_EQ(codes[1], "enter 0");
    EXPECT_EQ(codes[6], "exit ?");
    EXPECT_EQ(codes[13], "x3=-1");
    EXPECT_EQ(codes[28], "error");
    EXPECT_EQ(codes[29], "");
    CEventLog restored;
    // The newest slot must be passed along, since codes in slot order do not show where the ring
    // begins.
    ASSERT_TRUE(restored.Restore(codes, log.NewestSlot()));
    EXPECT_EQ(restored.Text(), log.Text());
    EXPECT_EQ(restored.NewestSlot(), log.NewestSlot());
}

TEST(EventLog, RefusesCodesItNeverWrites) {
    // States end at 7, inputs and actions at 6, and only x3 may take values beyond 0 and 1. The
    // match is exact: a missing number, an extra digit, a trailing space or a capital letter is
    // enough to refuse a code.
    for (const char* code : {"enter 8", "enter", "exit -1", "x7=0", "x0=3", "x0=", "x00=1", "z7",
                             "z", "z1 ", "Error", " "}) {
        EXPECT_FALSE(CEventLog::IsLineCode(code)) << code;
    }
    CEventLog log;
    log.WriteAction(2);
    const std::string before = log.Text();
    std::vector<std::string> codes(CEventLog::kLines);
    codes[5] = "z9";
    // Each call breaks one rule: an unknown code, 99 codes instead of 100, and a newest slot
    // outside 0 to 99. Restore must check everything before it changes the log, so the earlier z2
    // line is still there afterwards.
    EXPECT_FALSE(log.Restore(codes, 5));
    EXPECT_FALSE(log.Restore(std::vector<std::string>(99), 5));
    EXPECT_FALSE(log.Restore(std::vector<std::string>(100), 100));
    EXPECT_EQ(log.Text(), before);
}

} // namespace velmora
