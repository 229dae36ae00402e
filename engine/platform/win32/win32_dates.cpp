// The clock and the calendar over Win32; dates by picture come from the
// system's date formatter in the user's default locale.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t UNIX_EPOCH_TICKS = 116444736000000000LL;
constexpr int64_t TICKS_PER_SECOND = 10000000LL;

// Turns the formatter's count into a length without the terminator: 11 written for "2024-01-31"
// gives 10, with the zero at index 10. It writes buffer[0] on failure, so capacity must be at
// least 1.
size_t formatted(char* buffer, size_t capacity, int written) {
    // The count includes the terminator; 0 means the formatter failed.
    if (written <= 0) {
        buffer[0] = 0;
        return 0;
    }
    buffer[written - 1] = 0;
    return static_cast<size_t>(written - 1) < capacity ? static_cast<size_t>(written - 1) : 0;
}

}  // namespace

int64_t current_time() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The high half is widened before the shift, which would otherwise push it out of 32 bits.
    int64_t ticks = (static_cast<int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    // Whole seconds since 1970 in UTC: 116444736010000000 ticks leave 10000000, which is 1 second.
    return (ticks - UNIX_EPOCH_TICKS) / TICKS_PER_SECOND;
}

bool current_local_time(CalendarTime* out) {
    SYSTEMTIME local;
    GetLocalTime(&local);
    out->year = local.wYear;
    out->month = local.wMonth;
    out->day = local.wDay;
    out->weekday = local.wDayOfWeek;
    out->hour = local.wHour;
    out->minute = local.wMinute;
    out->second = local.wSecond;
    return true;
}

size_t format_calendar_date(char* buffer, size_t capacity, const char* picture, const CalendarTime& date) {
    // Checked before the first write, since an empty buffer has no room even for the terminator.
    if (capacity == 0) return 0;
    buffer[0] = 0;
    if (!picture) return 0;
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(date.year);
    st.wMonth = static_cast<WORD>(date.month);
    st.wDay = static_cast<WORD>(date.day);
    st.wDayOfWeek = static_cast<WORD>(date.weekday);
    // The formatter takes an int; a capacity of 0x80000000 would turn negative, so it is held at
    // 0x7FFFFFFF.
    int cap = capacity > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(capacity);
    return formatted(buffer, capacity, GetDateFormatA(0, 0, &st, picture, buffer, cap));
}

size_t format_date(char* buffer, size_t capacity, const char* picture) {
    if (capacity == 0) return 0;
    buffer[0] = 0;
    if (!picture) return 0;
    int cap = capacity > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(capacity);
    // A null date makes the formatter use the current local date.
    return formatted(buffer, capacity, GetDateFormatA(0, 0, nullptr, picture, buffer, cap));
}

}  // namespace platform
