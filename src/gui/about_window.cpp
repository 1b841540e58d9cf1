/*
 * Builds the about window, a fixed-size dialog that frees itself when closed. Its link is a plain
 * label made clickable by an event filter the window installs on it: a left-button release there
 * opens the server's home page through the shell, and a failure to open it is shown through the
 * dialogs instead of leaving the event handler. The link target is built once from the server host
 * and also serves as the label's tooltip.
 */
#include "gui/about_window.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "gui/interface_colors.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "server/server_address.h"

namespace tarn {
namespace {

// The picture is shown square at this size, scaled to it whatever its own proportions.
constexpr int kPictureSize = 73;
constexpr int kTextPixels = 13;

// A pixel size, not a point size, so the labels keep their designed height whatever the screen's
// dots per inch.
void UseTextFont(QLabel* label) {
  QFont font = label->font();
  font.setPixelSize(kTextPixels);
  label->setFont(font);
}

}  // namespace

TFormAbout::TFormAbout(const std::string& serverHost, const QPixmap& picture, Shell& shell,
                       Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      Image1(new QLabel(this)),
      Label1(new QLabel(tr("Version %1").arg(QStringLiteral(TARN_MONITOR_VERSION)), this)),
      LabelClubLink(new QLabel(tr("Viz"), this)),
      homePage_(HomePageUrl(serverHost)),
      shell_(shell),
      dialogs_(dialogs) {
  setObjectName(QStringLiteral("FormAbout"));
  // The window deletes itself on close, so whoever creates it must not keep or delete the pointer
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("About Tarn Monitor"));
  // The desktop's own look, not the colours of the main window it belongs to.
  setPalette(DesktopPalette());
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(
      picture.scaled(kPictureSize, kPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  Image1->setFixedSize(kPictureSize, kPictureSize);
  Label1->setObjectName(QStringLiteral("Label1"));
  UseTextFont(Label1);
  LabelClubLink->setObjectName(QStringLiteral("LabelClubLink"));
  UseTextFont(LabelClubLink);
  // The font is read back after UseTextFont, so the underline keeps the 13-pixel size.
  QFont linkFont = LabelClubLink->font();
  linkFont.setUnderline(true);
  LabelClubLink->setFont(linkFont);
  QPalette linkColors = LabelClubLink->palette();
  linkColors.setColor(QPalette::WindowText, Qt::blue);
  LabelClubLink->setPalette(linkColors);
  LabelClubLink->setCursor(Qt::PointingHandCursor);
  LabelClubLink->setToolTip(QString::fromStdString(homePage_));
  // Routes the label's events through eventFilter, which turns them into a click.
  LabelClubLink->installEventFilter(this);

  auto* texts = new QVBoxLayout;
  texts->addWidget(Label1);
  texts->addWidget(LabelClubLink);
  texts->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Image1, 0, Qt::AlignTop);
  layout->addLayout(texts, 1);
  // A fixed border at the designed size, or more where the font needs it.
  setFixedSize(QSize(249, 101).expandedTo(sizeHint()));
}

bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
  // A release, as with a button; other buttons and other events go on to QWidget unchanged.
  if (watched == LabelClubLink && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    LabelClubLinkClick();
    // True consumes the release so the label does nothing more with it.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TFormAbout::LabelClubLinkClick() {
  // An error is reported here rather than thrown out of a Qt event handler.
  try {
    shell_.OpenUrl(homePage_);
  } catch (const std::exception& e) {
    dialogs_.ShowError(e.what());
  }
}

}  // namespace tarn
