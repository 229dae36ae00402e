// Date and time functions over the platform's clock and calendar.
#include "functions/dates.h"

#include <cstdio>

#include "core/interpreter.h"
#include "functions/function_args.h"
#include "platform/platform.h"

namespace {
// Used both as divisor and as correction for negative times, so a result stays within 0 to 86399.
constexpr int64_t SECONDS_PER_DAY = 86400;
}  // namespace

Statement* op_date(Interpreter* in, Statement* st) {
    if (st->arg_count >= 2) return fail(in, ERR_ARGUMENT_COUNT);
    char text[DATE_TEXT_MAX + 1];
    if (st->arg_count == 0) {
        platform::CalendarTime now;
        platform::current_local_time(&now);
        // The year from its count since 1900: below 80 it reads as 20xx.
        int32_t since_1900 = now.year - 1900;
        // For 2024 the count is 124, giving 2024 back; for 1975 it is 75, giving 2075.
        int32_t year = since_1900 >= 80 ? since_1900 + 1900 : since_1900 + 2000;
        int n = std::snprintf(text, sizeof text, "%02d-%02d-%04d", static_cast<int>(now.month),
                              static_cast<int>(now.day), static_cast<int>(year));
        return string_result(in, st, text, static_cast<uint32_t>(n));
    }
    StringArg fetched;
    if (!fetch_string(in, st, 0, &fetched)) return nullptr;
    // The picture ends at its length: copied, it is terminated there.
    HeldString picture;
    // No later argument can disturb the text here; the copy is forced because format_date takes no
    // length and needs a terminator.
    if (!picture.hold(in, fetched, true)) return nullptr;
    // A result of 0 makes the function return the empty text rather than fail.
    size_t n = platform::format_date(text, sizeof text, picture.arg.text);
    return string_result(in, st, text, static_cast<uint32_t>(n));
}

Statement* op_time(Interpreter* in, Statement* st) {
    if (st->arg_count != 0) return fail(in, ERR_ARGUMENT_COUNT);
    platform::CalendarTime now;
    platform::current_local_time(&now);
    char text[40];
    int n = std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(now.hour),
                          static_cast<int>(now.minute), static_cast<int>(now.second));
    return string_result(in, st, text, static_cast<uint32_t>(n));
}

Statement* op_seconds_of_day(Interpreter* in, Statement* st) {
    if (st->arg_count != 0) return fail(in, ERR_ARGUMENT_COUNT);
    int64_t seconds = platform::current_time() % SECONDS_PER_DAY;
    // The remainder takes the sign of the dividend, so one second before the epoch gives -1, which
    // becomes 86399.
    if (seconds < 0) seconds += SECONDS_PER_DAY;
    // A float holds whole numbers exactly up to 16777216, so no second of the day is rounded.
    return float_result(in, st, static_cast<float>(seconds));
}
