#pragma once
// The wall clock (date and time), kept apart from game time and real time.
// Stored dates use one culture-invariant form: "yyyy-MM-dd HH:mm:ss" in local time.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local civil date and time with whole seconds. Arithmetic is on the civil fields, so a
// daylight-saving change never moves a stored stamp.
struct DateTime {
  int64_t seconds = 0;  // seconds since 1970-01-01 00:00:00 of the local calendar

  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int DayOfWeek() const;  // 0 = Sunday
  DateTime Date() const { return {seconds - ((seconds % 86400) + 86400) % 86400}; }
  DateTime AddSeconds(double s) const { return {seconds + static_cast<int64_t>(s)}; }
  DateTime AddDays(int d) const { return {seconds + int64_t(d) * 86400}; }
  double SecondsSince(DateTime earlier) const { return static_cast<double>(seconds - earlier.seconds); }
  auto operator<=>(const DateTime&) const = default;

  std::string ToString() const;       // "yyyy-MM-dd HH:mm:ss"
  std::string ToDayKey() const;       // "yyyy-MM-dd"
  static std::optional<DateTime> Parse(std::string_view text);   // either form
};

class Clock {
 public:
  static DateTime Now();
  // Tests and the headless runner fix the clock; a null function restores the system clock.
  static void SetSource(std::function<DateTime()> source);
  static void Freeze(DateTime at);
  static void Advance(double seconds);  // only while frozen
  static bool IsFrozen();
};

}  // namespace engine
