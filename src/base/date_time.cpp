/*
 * Keeps a moment as a double count of days since 1899-12-30, with the time of day as the fraction,
 * and converts it to calendar fields, to text by pattern, and to and from a fixed storage text.
 * Every conversion goes through whole milliseconds rounded to nearest. Storage text is read back
 * through FromFields, so it yields only real dates and times.
 */
#include "base/date_time.h"

#include <cmath>

namespace tarn {
namespace {

struct Civil {
  int year, month, day;
};

// Howard Hinnant's days_from_civil / civil_from_days, shifted to the 1899-12-30 epoch.
constexpr int64_t kEpochShift = 25569;  // 1899-12-30 .. 1970-01-01

int64_t UnixDaysFromCivil(int64_t y, int m, int d) {
  // January and February count as the last months of the year before, March first, so a leap day
  // ends the shifted year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Civil CivilFromUnixDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // A month of 1 or 2 lies in the next civil year, undoing the shift made on the way in.
  return {static_cast<int>(y + (m <= 2)), m, d};
}

// Rounds toward minus infinity, unlike C++ division: FloorDiv(-1, 1000) is -1 where -1 / 1000 is
// 0, so moments before the epoch get the right day and second.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int64_t DaysFromCivil(int year, int month, int day) {
  return UnixDaysFromCivil(year, month, day) + kEpochShift;
}

bool IsValidDate(int year, int month, int day) {
  // Only years 1 to 9999 are taken, the range a four-digit storage year holds.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<DateTime> DateTime::FromFields(int year, int month, int day, int hour, int minute,
                                             int second, int msec) {
  if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || msec < 0 || msec > 999) {
    return std::nullopt;
  }
  const int64_t ms = ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + msec;
  return DateTime(static_cast<double>(DaysFromCivil(year, month, day)) +
                  static_cast<double>(ms) / DateTime::kMsPerDay);
}

std::optional<DateTime> DateTime::FromFields(const Fields& f) {
  return FromFields(f.year, f.month, f.day, f.hour, f.minute, f.second, f.msec);
}

int64_t DateTime::TotalMilliseconds() const {
  // Rounds to the nearest millisecond so binary fractions such as a third of a day are not cut one
  // millisecond short.
  return static_cast<int64_t>(std::llround(days_ * DateTime::kMsPerDay));
}

DateTime DateTime::RoundedToMs() const {
  return DateTime(static_cast<double>(TotalMilliseconds()) / DateTime::kMsPerDay);
}

int64_t DateTime::WholeSeconds() const { return FloorDiv(TotalMilliseconds(), 1000); }

DateTime::Fields DateTime::ToFields() const {
  const int64_t total = TotalMilliseconds();
  // For a negative total FloorDiv puts the moment in the earlier day and leaves ms between 0 and
  // one day, so the time-of-day fields are never negative.
  const int64_t day = FloorDiv(total, kMsPerDay);
  int64_t ms = total - day * kMsPerDay;
  const Civil c = CivilFromUnixDays(day - kEpochShift);
  Fields f;
  f.year = c.year;
  f.month = c.month;
  f.day = c.day;
  f.msec = static_cast<int>(ms % 1000);
  ms /= 1000;
  f.second = static_cast<int>(ms % 60);
  ms /= 60;
  f.minute = static_cast<int>(ms % 60);
  f.hour = static_cast<int>(ms / 60);
  return f;
}

std::string DateTime::Format(std::string_view pattern) const {
  const Fields f = ToFields();
  std::string out;
  char buf[16];
  auto put = [&](const char* fmt, int v) {
    std::snprintf(buf, sizeof buf, fmt, v);
    out += buf;
  };
  // At each position the first matching token is written and skipped, any other character copied,
  // so "HH:mm" gives "14:05"; "hh" gives the 24-hour hour as well.
  for (size_t i = 0; i < pattern.size();) {
    const std::string_view rest = pattern.substr(i);
    if (rest.starts_with("yyyy")) {
      put("%04d", f.year), i += 4;
    } else if (rest.starts_with("MM")) {
      put("%02d", f.month), i += 2;
    } else if (rest.starts_with("dd")) {
      put("%02d", f.day), i += 2;
    } else if (rest.starts_with("HH") || rest.starts_with("hh")) {
      put("%02d", f.hour), i += 2;
    } else if (rest.starts_with("mm")) {
      put("%02d", f.minute), i += 2;
    } else if (rest.starts_with("ss")) {
      put("%02d", f.second), i += 2;
    } else if (rest.starts_with("zzz")) {
      put("%03d", f.msec), i += 3;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

namespace {

// Table files carry a date-time in every few cells, so the storage text is written and read
// digit by digit rather than through the general formatter.
void AppendDigits(std::string& out, int value, int width) {
  char digits[8];
  for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
  out.append(digits, static_cast<size_t>(width));
}

}  // namespace

void DateTime::AppendStorageText(std::string& out) const {
  const Fields f = ToFields();
  if (f.year < 1 || f.year > 9999) {  // off the calendar: the general form says what it is
    out += Format("yyyy-MM-dd HH:mm:ss.zzz");
    return;
  }
  AppendDigits(out, f.year, 4);
  out += '-';
  AppendDigits(out, f.month, 2);
  out += '-';
  AppendDigits(out, f.day, 2);
  out += ' ';
  AppendDigits(out, f.hour, 2);
  out += ':';
  AppendDigits(out, f.minute, 2);
  out += ':';
  AppendDigits(out, f.second, 2);
  out += '.';
  AppendDigits(out, f.msec, 3);
}

std::string DateTime::ToStorageText() const {
  std::string text;
  AppendStorageText(text);
  return text;
}

std::optional<DateTime> DateTime::FromStorageText(std::string_view text) {
  // The date alone, with the time, or with the milliseconds too.
  constexpr std::string_view kShape = "0000-00-00 00:00:00.000";
  // Lengths 10, 19 and 23 are the only shapes taken; the shorter ones leave the missing numbers at
  // 0, so a date alone means midnight.
  if (text.size() != 10 && text.size() != 19 && text.size() != kShape.size()) return std::nullopt;
  int numbers[7] = {};
  int n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Each separator in kShape must be matched exactly and starts the next of the seven numbers;
    // each digit place adds one decimal digit to the current number.
    if (kShape[i] != '0') {
      if (c != kShape[i]) return std::nullopt;
      ++n;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    } else {
      numbers[n] = numbers[n] * 10 + (c - '0');
    }
  }
  // FromFields still refuses impossible values such as month 13 or February 30, so a text of the
  // right shape can give nothing.
  return FromFields(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5],
                    numbers[6]);
}

}  // namespace tarn
