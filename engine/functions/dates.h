// Date and time functions: today's date, plain or by a date picture, the
// local time of day, and the seconds since midnight UTC. The clock is 64
// bits wide on every host.
#pragma once

struct Interpreter;
struct Statement;

Statement* op_date(Interpreter* in, Statement* st);             // 70
Statement* op_time(Interpreter* in, Statement* st);             // 71
Statement* op_seconds_of_day(Interpreter* in, Statement* st);   // 72

// Characters a date by picture may have; a longer one gives the empty text.
constexpr int DATE_TEXT_MAX = 255;
