#include "gui/date_formats.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace tarn {
namespace {

QString WithoutTimeZone(const QString& pattern) {
  QString result;
  bool quoted = false;
  for (const QChar c : pattern) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted && c == QLatin1Char('t')) continue;
    result += c;
  }
  return result.trimmed();
}

// The pattern when its only letters are the runs HH, mm and ss, which the core writes alike.
std::string ClockPattern(const QString& pattern, const std::string& fallback) {
  for (qsizetype i = 0; i < pattern.size();) {
    const QChar c = pattern[i];
    qsizetype run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    if (c == QLatin1Char('\'')) return fallback;
    const bool token = c == QLatin1Char('H') || c == QLatin1Char('m') || c == QLatin1Char('s');
    if (c.isLetter() && !(token && run == 2)) return fallback;
    i += run;
  }
  return pattern.toStdString();
}

}  // namespace

// Date and time are written apart, so a local time that a change to summer time skips still
// shows as stored.
QString DateTimeText(DateTime value, const DateFormats& formats) {
  const DateTime::Fields f = value.ToFields();
  const QLocale locale;
  const QString date = locale.toString(QDate(f.year, f.month, f.day), formats.date);
  if (f.hour == 0 && f.minute == 0 && f.second == 0 && f.msec == 0) return date;
  return date + QLatin1Char(' ') +
         locale.toString(QTime(f.hour, f.minute, f.second, f.msec), formats.time);
}

DateFormats DateFormats::FromPatterns(QString date, const QString& longTime) {
  DateFormats formats;
  formats.date = std::move(date);
  formats.time = WithoutTimeZone(longTime);
  formats.clockTime = ClockPattern(formats.time, formats.clockTime);
  return formats;
}

DateFormats DateFormats::System() {
  const QLocale system = QLocale::system();
  return FromPatterns(system.dateFormat(QLocale::ShortFormat),
                      system.timeFormat(QLocale::LongFormat));
}

}  // namespace tarn
