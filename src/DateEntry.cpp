// The date entry's keys and the day its text names.
#include "DateEntry.h"

#include <string>

namespace {

constexpr unsigned char backspaceKey = 8;
constexpr unsigned char deleteKey = 127;  // what many keyboards send for Backspace
constexpr unsigned char enterKey = 13;
constexpr unsigned char lineFeedKey = 10;

constexpr int longestText = 10;  // "YYYY-MM-DD"

}  // namespace

void openDateEntry(DateEntry& entry) { entry = DateEntry{true, {}, 0, false}; }

EntryKey typeIntoDateEntry(DateEntry& entry, unsigned char key) {
    if (!entry.open) return EntryKey::notTaken;
    if (key == 'j' || key == 'J') {
        entry = DateEntry{};
        return EntryKey::closed;
    }
    if (key == enterKey || key == lineFeedKey) {
        CalendarDay day;
        if (dateEntryDay(entry, day)) return EntryKey::jump;
        entry.refused = true;
        return EntryKey::refused;
    }
    const bool typed = (key >= '0' && key <= '9') || key == '-';
    if (!typed && key != backspaceKey && key != deleteKey) return EntryKey::notTaken;
    entry.refused = false;
    if (typed && entry.length < longestText) {
        entry.text[entry.length++] = static_cast<char>(key);
    } else if (!typed && entry.length > 0) {
        entry.text[--entry.length] = '\0';
    }
    return EntryKey::taken;
}

bool dateEntryDay(const DateEntry& entry, CalendarDay& day) {
    std::string text(entry.text, static_cast<size_t>(entry.length));
    // A year, or a year and a month, stand for their first day.
    if (text.size() == 4) text += "-01-01";
    if (text.size() == 7) text += "-01";
    return calendarDayOf(text, day);
}
