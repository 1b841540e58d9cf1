/*
 * Sets up the settings window with an object name, a translatable title and a starting size of 337
 * by 177, through the shared MakeWindow helper.
 */
#include "gui/shell_windows.h"

namespace tarn {
namespace {

void MakeWindow(QWidget* window, const QString& caption, const QSize& size) {
  window->setWindowTitle(caption);
  window->resize(size);
}

}  // namespace

TFormMonitorSettings::TFormMonitorSettings(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FormMonitorSettings"));
  MakeWindow(this, tr("Settings"), {337, 177});
}

}  // namespace tarn
