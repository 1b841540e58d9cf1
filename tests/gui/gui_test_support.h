#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <ostream>
#include <stdexcept>
#include <string>

// Readable Qt texts in test failures (found by argument-dependent lookup, so in Qt's namespace).
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < texts.size(); ++i) {
    if (i > 0) *os << ", ";
    PrintTo(texts[i], os);
  }
  *os << '}';
}

namespace tarn::testing {

// The child of that object name and type, reached as a user finds it on screen; a child that is
// not there ends the test with its name instead of a crash.
template <class T>
T* Child(QObject& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  if (!child) throw std::runtime_error(std::string("No child named ") + name);
  return child;
}

}  // namespace tarn::testing
