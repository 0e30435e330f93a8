/*
 * Turns calendar dates into a single count of seconds and back, reads and prints the stored text
 * forms, and answers the current time. The getters and printers split the count into a day number
 * and a second of the day, then rebuild the date from the day number. Clock keeps one shared
 * state, where a frozen time wins over a set source, and a source wins over the system's local
 * time.
 */
#include "engine/Clock.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {
// Days from civil, after Howard Hinnant's public-domain algorithm.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the year before, which puts the leap day last. For
  // 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe 135080, so the result is 584388
  // + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
// Undoes DaysFromCivil. mp counts months from March, so 10 and 11 become January and February, and
// the year moves on by one for them.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}
// Rounds down rather than towards zero, so second -1 falls on day -1 at 23:59:59, in step with
// SecOfDay.
int64_t Days(int64_t s) { return (s >= 0 ? s : s - 86399) / 86400; }
int64_t SecOfDay(int64_t s) { return ((s % 86400) + 86400) % 86400; }

struct ClockState {
  std::function<DateTime()> source;
  bool frozen = false;
  DateTime frozenAt;
};
ClockState& C() {
  static ClockState c;
  return c;
}
}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  return {DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
          minute * 60 + second};
}
int DateTime::Year() const { int y, m, d; CivilFromDays(Days(seconds), y, m, d); return y; }
int DateTime::Month() const { int y, m, d; CivilFromDays(Days(seconds), y, m, d); return m; }
int DateTime::Day() const { int y, m, d; CivilFromDays(Days(seconds), y, m, d); return d; }
int DateTime::Hour() const { return static_cast<int>(SecOfDay(seconds) / 3600); }
int DateTime::Minute() const { return static_cast<int>(SecOfDay(seconds) / 60 % 60); }
int DateTime::Second() const { return static_cast<int>(SecOfDay(seconds) % 60); }
// The 11 is 4 for Thursday plus 7 to keep the sum positive before 1970: day -1 gives 10 % 7 = 3, a
// Wednesday.
int DateTime::DayOfWeek() const { return static_cast<int>(((Days(seconds) % 7) + 11) % 7); }  // 1970-01-01 was a Thursday

std::string DateTime::ToString() const {
  int y, m, d;
  CivilFromDays(Days(seconds), y, m, d);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, Hour(), Minute(), Second());
  return buf;
}
std::string DateTime::ToDayKey() const {
  int y, m, d;
  CivilFromDays(Days(seconds), y, m, d);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  auto num = [&](size_t pos, size_t len, int& out) {
    if (pos + len > text.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  int y, mo, d, h = 0, mi = 0, s = 0;
  // The length decides the form and keeps the fixed positions read below within the text.
  if (!(text.size() == 10 || text.size() == 19)) return std::nullopt;
  if (!num(0, 4, y) || text[4] != '-' || !num(5, 2, mo) || text[7] != '-' || !num(8, 2, d)) return std::nullopt;
  if (text.size() == 19) {
    if (text[10] != ' ' || !num(11, 2, h) || text[13] != ':' || !num(14, 2, mi) || text[16] != ':' || !num(17, 2, s))
      return std::nullopt;
  }
  // February allows 29 here; the leap test below then turns down 1900-02-29 but takes 2000-02-29.
  static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mo < 1 || mo > 12 || d < 1 || d > mdays[mo - 1] || h > 23 || mi > 59 || s > 59) return std::nullopt;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (mo == 2 && d == 29 && !leap) return std::nullopt;
  return FromCivil(y, mo, d, h, mi, s);
}

DateTime Clock::Now() {
  auto& c = C();
  if (c.frozen) return c.frozenAt;
  if (c.source) return c.source();
  std::time_t t = std::time(nullptr);
  std::tm lt{};
  localtime_r(&t, &lt);
  return DateTime::FromCivil(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec);
}
void Clock::SetSource(std::function<DateTime()> source) {
  C().source = std::move(source);
  // A frozen time would otherwise go on hiding the new source.
  C().frozen = false;
}
void Clock::Freeze(DateTime at) {
  C().frozen = true;
  C().frozenAt = at;
}
void Clock::Advance(double seconds) {
  // AddSeconds drops the fraction, so 1.9 moves the clock by one second and 0.5 leaves it in
  // place.
  if (C().frozen) C().frozenAt = C().frozenAt.AddSeconds(seconds);
}
bool Clock::IsFrozen() { return C().frozen; }

}  // namespace engine
