#include "gui/shell_windows.h"

namespace tarn {
namespace {

void MakeWindow(QWidget* window, const QString& caption, const QSize& size) {
  window->setWindowTitle(caption);
  window->resize(size);
}

}  // namespace

TFormPlayer::TFormPlayer(QWidget* parent)
    : QWidget(parent, Qt::Window), ButtonLoad(new QPushButton(tr("Load"), this)) {
  setObjectName(QStringLiteral("FormPlayer"));
  MakeWindow(this, tr("Player"), {325, 156});
  ButtonLoad->setObjectName(QStringLiteral("ButtonLoad"));
  ButtonLoad->hide();
  connect(ButtonLoad, &QPushButton::clicked, this, &TFormPlayer::ButtonLoadClick);
}

void TFormPlayer::ButtonLoadClick() {
  if (!tableBrowser_) return;
  tableBrowser_->show();
  tableBrowser_->raise();
  tableBrowser_->activateWindow();
}

TFormAbout::TFormAbout(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FormAbout"));
  setAttribute(Qt::WA_DeleteOnClose);
  MakeWindow(this, tr("About Tarn Monitor"), {249, 101});
}

}  // namespace tarn
