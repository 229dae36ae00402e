// The clock and the calendar over POSIX, and the date picture language of
// the Windows date formatter, built here with English names.
//
// Time is 64 bits wide even in a 32-bit build: glibc's time functions take
// a 64-bit time_t when these are defined before any header.
#define _FILE_OFFSET_BITS 64
// glibc accepts _TIME_BITS 64 only when _FILE_OFFSET_BITS is 64 as well, so the two defines must
// stay together.
#define _TIME_BITS 64
#include <time.h>

#include <cstring>

#include "platform/platform.h"

// Stops a 32-bit build in which the defines above had no effect; a 32-bit time_t runs out in
// January 2038.
static_assert(sizeof(time_t) == 8, "the clock needs a 64-bit time_t");

namespace platform {

namespace {

const char* const DAY_NAMES[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
const char* const DAY_ABBREVIATIONS[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const MONTH_NAMES[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const MONTH_ABBREVIATIONS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char ERA[] = "A.D.";

// Appends to a buffer of fixed capacity; remembers when something did not fit.
struct Output {
    char* buffer;
    size_t capacity;
    size_t length = 0;
    bool overflow = false;

    void add(const char* text, size_t n) {
        // The extra 1 keeps room for the terminating zero, so a capacity of 11 takes at most 10
        // characters. Once one piece fails, all later ones are refused, so a shorter piece can't
        // slip in after a gap.
        if (overflow || length + n + 1 > capacity) {
            overflow = true;
            return;
        }
        std::memcpy(buffer + length, text, n);
        length += n;
    }
    void add(const char* text) { add(text, std::strlen(text)); }
    void add_char(char c) { add(&c, 1); }
    // [value] in decimal, zero-padded to at least [digits] digits.
    void add_number(int32_t value, int digits) {
        // Ten digits are the most a 32-bit value needs; [digits] must not exceed 16, and the
        // callers here pass at most 4.
        char text[16];
        int n = 0;
        // Negating as unsigned keeps the lowest int32_t value defined, where a signed negation
        // would overflow.
        uint32_t v = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        // Digits are stored lowest first and written out backwards. The body runs at least once,
        // so 0 gives "0"; 7 with two digits is stored as "70" and comes out as "07".
        do {
            text[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (n < digits) text[n++] = '0';
        if (value < 0) add_char('-');
        while (n) add_char(text[--n]);
    }
};

int32_t in_range(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

// Whole seconds since the Unix epoch, or 0 when the clock can't be read.
int64_t current_time() {
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
    return static_cast<int64_t>(now.tv_sec);
}

// On failure returns false and leaves [out] at its default values.
bool current_local_time(CalendarTime* out) {
    *out = CalendarTime{};
    time_t now = static_cast<time_t>(current_time());
    struct tm local;
    if (!localtime_r(&now, &local)) return false;
    out->year = local.tm_year + 1900;
    // tm_mon counts from 0, while format_calendar_date expects months 1 to 12.
    out->month = local.tm_mon + 1;
    out->day = local.tm_mday;
    out->weekday = local.tm_wday;
    out->hour = local.tm_hour;
    out->minute = local.tm_min;
    out->second = local.tm_sec;
    return true;
}

// Returns the length without the terminating zero. A null picture or a result that doesn't fit
// gives 0 and an empty string; with zero capacity the buffer isn't touched.
size_t format_calendar_date(char* buffer, size_t capacity, const char* picture, const CalendarTime& date) {
    if (capacity == 0) return 0;
    buffer[0] = 0;
    if (!picture) return 0;
    Output out{buffer, capacity};
    // Weekday and month index the name tables, so they are clamped first; the day is only printed
    // as a number.
    const int32_t weekday = in_range(date.weekday, 0, 6);
    const int32_t month = in_range(date.month, 1, 12);
    const int32_t year = date.year < 0 ? 0 : date.year;
    for (const char* p = picture; *p && !out.overflow;) {
        char c = *p;
        if (c == '\'') {
            // Quoted text up to the closing quote (or the end); '' is a quote.
            for (++p; *p; ++p) {
                if (*p == '\'') {
                    // Inside quotes a doubled quote yields one: 'o''clock' prints o'clock.
                    if (p[1] != '\'') {
                        ++p;
                        break;
                    }
                    ++p;
                }
                out.add_char(*p);
            }
            continue;
        }
        if (c != 'd' && c != 'M' && c != 'y' && c != 'g') {
            out.add_char(c);
            ++p;
            continue;
        }
        int run = 0;
        while (p[run] == c) ++run;
        p += run;
        switch (c) {
        case 'd':
            if (run >= 4) out.add(DAY_NAMES[weekday]);
            else if (run == 3) out.add(DAY_ABBREVIATIONS[weekday]);
            else out.add_number(date.day, run);
            break;
        case 'M':
            if (run >= 4) out.add(MONTH_NAMES[month - 1]);
            else if (run == 3) out.add(MONTH_ABBREVIATIONS[month - 1]);
            else out.add_number(month, run);
            break;
        case 'y':
            // For 2005, "y" gives 5, "yy" gives 05, and three or more give 2005.
            if (run == 1) out.add_number(year % 10, 1);
            else if (run == 2) out.add_number(year % 100, 2);
            else out.add_number(year, 4);
            break;
        default:
            out.add(ERA);
            break;
        }
    }
    // Partial text is dropped, so the caller gets the whole date or nothing.
    if (out.overflow) {
        buffer[0] = 0;
        return 0;
    }
    buffer[out.length] = 0;
    return out.length;
}

size_t format_date(char* buffer, size_t capacity, const char* picture) {
    CalendarTime now;
    if (!current_local_time(&now)) {
        if (capacity) buffer[0] = 0;
        return 0;
    }
    return format_calendar_date(buffer, capacity, picture, now);
}

}  // namespace platform
