/*
 * Draws the notification popup and its glyph buttons, and runs its showing as a state machine:
 * Hidden, FadingIn, Shown, FadingOut, then Hidden again. A repeating fade timer moves the window's
 * opacity by kFadeStep between kAlphaStart and kAlphaEnd, and a single-shot display timer holds it
 * shown, restarted while the mouse is over it. The messages object is shared: Previous and Next
 * change its 1-based selection and repaint, while Delete and Close only emit signals for the
 * owner. Painting reads the selected message, its image from the desktop and its lines on every
 * repaint.
 */
#include "gui/alert_window.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>

#include "gui/desktop.h"

namespace tarn {
namespace {

// The caption band; buttons are 2 pixels smaller (16 by 16) so they fit inside it.
constexpr int kCaptionHeight = 18;
constexpr int kMarginX = 4;
constexpr int kMarginY = 1;
constexpr int kSeparatorHeight = 5;
const QColor kWindowColor = Qt::black;
const QColor kWindowColorTo = QColor(160, 191, 245);
const QColor kTextColor = QColor(0, 255, 0);  // lime
const QColor kDownColor = QColor(232, 127, 8);
// The dark band under the text: the window colour, opaque enough that the lime text reads
// (contrast above 4.5 to 1) over the light end of the gradient, which still shows through.
constexpr int kTextBandAlpha = 190;

// Glyphs are strokes around the box's centre with r a quarter of its width, so a 16-pixel button
// (15 after the half-pixel inset) gets r = 3.75.
QPainterPath GlyphPath(AlertButton::Glyph glyph, const QRectF& box) {
  QPainterPath path;
  const QPointF c = box.center();
  const qreal r = box.width() / 4.0;
  switch (glyph) {
    case AlertButton::Glyph::Previous:
      path.moveTo(c.x() + r * 0.6, c.y() - r);
      path.lineTo(c.x() - r * 0.6, c.y());
      path.lineTo(c.x() + r * 0.6, c.y() + r);
      break;
    case AlertButton::Glyph::Next:
      path.moveTo(c.x() - r * 0.6, c.y() - r);
      path.lineTo(c.x() + r * 0.6, c.y());
      path.lineTo(c.x() - r * 0.6, c.y() + r);
      break;
    case AlertButton::Glyph::Close:
      path.moveTo(c.x() - r, c.y() - r);
      path.lineTo(c.x() + r, c.y() + r);
      path.moveTo(c.x() + r, c.y() - r);
      path.lineTo(c.x() - r, c.y() + r);
      break;
    // A lid line, a shorter handle above it, and a body narrowing towards the bottom.
    case AlertButton::Glyph::Delete:  // a bin
      path.moveTo(c.x() - r, c.y() - r * 0.7);
      path.lineTo(c.x() + r, c.y() - r * 0.7);
      path.moveTo(c.x() - r * 0.3, c.y() - r);
      path.lineTo(c.x() + r * 0.3, c.y() - r);
      path.moveTo(c.x() - r * 0.7, c.y() - r * 0.5);
      path.lineTo(c.x() - r * 0.5, c.y() + r);
      path.lineTo(c.x() + r * 0.5, c.y() + r);
      path.lineTo(c.x() + r * 0.7, c.y() - r * 0.5);
      break;
  }
  return path;
}

}  // namespace

AlertButton::AlertButton(Glyph glyph, const QString& hint, QWidget* parent)
    : QAbstractButton(parent), glyph_(glyph) {
  setToolTip(hint);
  setAccessibleName(hint);
  // The buttons take no focus, like the window, which accepts none.
  setFocusPolicy(Qt::NoFocus);
  // Hover events make the widget repaint on entering and leaving, so the underMouse lighting
  // follows the mouse.
  setAttribute(Qt::WA_Hover);
}

QSize AlertButton::sizeHint() const { return {kCaptionHeight - 2, kCaptionHeight - 2}; }

void AlertButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts antialiased edges on pixel centres instead of blurring them over two
  // pixels.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Pressed wins over hovered; with neither, only the glyph is drawn.
  if (isDown() || underMouse()) {
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    if (isDown()) {
      fill.setColorAt(0, kDownColor);
      fill.setColorAt(1, Qt::red);
    } else {
      fill.setColorAt(0, palette().color(QPalette::Button));
      fill.setColorAt(1, Qt::black);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 2, 2);
  }
  QColor ink = kTextColor;
  // A disabled button still shows its glyph, faded.
  if (!isEnabled()) ink.setAlpha(80);
  painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(GlyphPath(glyph_, box));
}

// With WA_ShowWithoutActivating set below, these flags let the popup appear on top without a
// taskbar entry and without taking keyboard focus from the user's work.
TAlertWindow::TAlertWindow(AlertMessages& messages, const Desktop& desktop)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      messages_(messages),
      desktop_(desktop),
      ButtonPrevious(new AlertButton(AlertButton::Glyph::Previous, tr("Previous"), this)),
      ButtonNext(new AlertButton(AlertButton::Glyph::Next, tr("Next"), this)),
      ButtonDelete(new AlertButton(AlertButton::Glyph::Delete, tr("Delete"), this)),
      ButtonClose(new AlertButton(AlertButton::Glyph::Close, tr("Close"), this)) {
  setObjectName(QStringLiteral("AlertWindow1"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(kPopupWidth, kPopupHeight);
  QFont font = this->font();
  font.setPixelSize(11);
  setFont(font);

  ButtonPrevious->setObjectName(QStringLiteral("ButtonPrevious"));
  ButtonNext->setObjectName(QStringLiteral("ButtonNext"));
  ButtonDelete->setObjectName(QStringLiteral("ButtonDelete"));
  ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
  // The stretch pushes the buttons to the caption's right end, leaving the left half for the
  // position text.
  auto* caption = new QHBoxLayout(this);
  caption->setContentsMargins(0, 1, 1, 0);
  caption->setSpacing(1);
  caption->addStretch();
  for (AlertButton* button : {ButtonPrevious, ButtonNext, ButtonDelete, ButtonClose}) {
    caption->addWidget(button, 0, Qt::AlignTop);
  }
  caption->setAlignment(Qt::AlignTop);

  // Selection is 1-based; Refresh disables Previous at the first message and Next at the last, and
  // a disabled button emits no click.
  connect(ButtonPrevious, &QAbstractButton::clicked, this, [this] {
    messages_.Select(messages_.Selected() - 1);
    // Repaints and, when the window is already shown, restarts its display time.
    ShowRequested();
  });
  connect(ButtonNext, &QAbstractButton::clicked, this, [this] {
    messages_.Select(messages_.Selected() + 1);
    ShowRequested();
  });
  connect(ButtonDelete, &QAbstractButton::clicked, this, &TAlertWindow::DeleteClicked);
  connect(ButtonClose, &QAbstractButton::clicked, this, &TAlertWindow::CloseClicked);

  // 180 in steps of 5 takes 36 ticks of 12 ms, about 0.43 seconds each way.
  fadeTimer_.setInterval(kFadeStepMs);
  connect(&fadeTimer_, &QTimer::timeout, this, &TAlertWindow::FadeStep);
  displayTimer_.setSingleShot(true);
  displayTimer_.setInterval(kDisplayTime);
  connect(&displayTimer_, &QTimer::timeout, this, &TAlertWindow::DisplayTimeOut);
}

QString TAlertWindow::PositionText() const {
  const int count = messages_.Messages().Count();
  // The second message of three gives "2 of 3".
  return count > 1 ? QString::asprintf(kPositionFormat, messages_.Selected(), count) : QString();
}

void TAlertWindow::ShowRequested() {
  // With no messages the window stays as it is.
  if (messages_.Messages().Count() == 0) return;
  Refresh();
  switch (state_) {
    case State::Hidden:
      // The window starts transparent and is placed before it is shown, so it never flashes at
      // full opacity or at an old place.
      SetAlpha(kAlphaStart);
      PlaceAtBottomRight();
      show();
      state_ = State::FadingIn;
      fadeTimer_.start();
      break;
    case State::FadingIn:
      // Already coming in; Step starts the display time once it ends.
      break;
    case State::Shown:
      // A new request restarts the full display time.
      displayTimer_.start();
      break;
    case State::FadingOut:  // back up from where it was, without a flicker
      // The fade timer is still running, so Step now climbs from the current opacity.
      state_ = State::FadingIn;
      break;
  }
}

// Both timers stop, so no pending tick or timeout can show or fade the hidden window; the next
// show resets the opacity.
void TAlertWindow::CloseRequested() {
  fadeTimer_.stop();
  displayTimer_.stop();
  hide();
  state_ = State::Hidden;
}

void TAlertWindow::FadeStep() {
  // Step only turns FadingIn into Shown, so at most one step runs per tick, and a tick in Hidden
  // or Shown does nothing.
  if (state_ == State::FadingIn) Step(kFadeStep);
  if (state_ == State::FadingOut) Step(-kFadeStep);
}

void TAlertWindow::Step(int delta) {
  // The clamp keeps the opacity in range, so the end comparisons below are met exactly even when
  // the step does not divide the range.
  SetAlpha(std::clamp(alpha_ + delta, kAlphaStart, kAlphaEnd));
  if (state_ == State::FadingIn && alpha_ == kAlphaEnd) {
    fadeTimer_.stop();
    state_ = State::Shown;
    displayTimer_.start();
  } else if (state_ == State::FadingOut && alpha_ == kAlphaStart) {
    fadeTimer_.stop();
    hide();
    state_ = State::Hidden;
  }
}

void TAlertWindow::DisplayTimeOut() {
  if (state_ != State::Shown) return;
  if (underMouse()) {  // the user is reading: it waits for the mouse to leave
    displayTimer_.start();
    return;
  }
  state_ = State::FadingOut;
  fadeTimer_.start();
}

void TAlertWindow::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  // Entering while fading out turns the fade back into a fade in.
  if (state_ == State::FadingOut) ShowRequested();
}

void TAlertWindow::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // The display time counts again in full from when the mouse leaves.
  if (state_ == State::Shown) displayTimer_.start();
}

void TAlertWindow::SetAlpha(int alpha) {
  alpha_ = alpha;
  // kAlphaEnd of 180 gives an opacity of about 0.71.
  setWindowOpacity(alpha / 255.0);
}

// For a 1920 by 1040 area at the origin and a 300 by 100 window: right() is 1919 and bottom()
// 1039, so 1919 - 300 + 1 = 1620 and 1039 - 100 + 1 = 940.
QPoint BottomRightInside(const QRect& area, const QSize& size) {
  return {std::max(area.left(), area.right() - size.width() + 1),
          std::max(area.top(), area.bottom() - size.height() + 1)};
}

void TAlertWindow::PlaceAtBottomRight() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the window keeps its last place.
  if (!screen) return;
  move(BottomRightInside(screen->availableGeometry(), size()));
}

void TAlertWindow::Refresh() {
  const int count = messages_.Messages().Count();
  // With one message the arrows are hidden and only Delete and Close remain.
  const bool several = count > 1;
  ButtonPrevious->setVisible(several);
  ButtonNext->setVisible(several);
  ButtonPrevious->setEnabled(messages_.Selected() > 1);
  ButtonNext->setEnabled(messages_.Selected() < count);
  update();
}

void TAlertWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The gradient runs from black on the left to light blue on the right, and the caption band is
  // then painted solid black over it.
  QLinearGradient background(0, 0, width(), 0);
  background.setColorAt(0, kWindowColor);
  background.setColorAt(1, kWindowColorTo);
  painter.fillRect(rect(), background);
  painter.fillRect(QRect(0, 0, width(), kCaptionHeight), kWindowColor);
  painter.setPen(kWindowColor);
  // The rectangle is shrunk by one so its right and bottom edges fall inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));

  const int selected = messages_.Selected();
  // With no valid selection only the background and caption band are drawn.
  if (selected < 1 || selected > messages_.Messages().Count()) return;
  const TAlertMessage& message = messages_.Messages().Item(selected - 1);

  QFont font = this->font();
  font.setBold(messages_.Bold());
  painter.setFont(font);
  painter.setPen(kTextColor);
  // The position text takes the caption's left half, clear of the buttons.
  painter.drawText(QRect(kMarginX + 2, 0, width() / 2, kCaptionHeight),
                   Qt::AlignVCenter | Qt::AlignLeft, PositionText());

  const QPixmap image = desktop_.MessageImage(message.ImageIndex(), devicePixelRatioF());
  const int top = kCaptionHeight + 4;
  if (!image.isNull()) painter.drawPixmap(QPoint(kMarginX + 2, top), image);
  // The image takes a 32-pixel slot: text starts at 4 + 2 + 32 + 8 = 46 and is 300 - 46 - 4 = 250
  // pixels wide.
  const int textLeft = kMarginX + 2 + 32 + 8;
  const int textWidth = width() - textLeft - kMarginX;
  QColor band = kWindowColor;
  band.setAlpha(kTextBandAlpha);
  painter.setPen(Qt::NoPen);
  painter.setBrush(band);
  // For the 300 by 100 window the band is 254 by 76 at (43, 21), a few pixels around the text
  // column.
  painter.drawRoundedRect(QRect(textLeft - 3, top - 1, textWidth + 4, height() - top - 2), 3, 3);
  painter.setPen(kTextColor);
  const QFontMetrics metrics(font);
  int y = top + kMarginY;
  for (const std::string& line : message.Lines()) {
    // A separator line is drawn as a faint rule taking 5 pixels instead of a text line's height.
    if (line == kAlertSeparatorLine) {
      QColor rule = kTextColor;
      rule.setAlpha(90);
      painter.setPen(rule);
      const int middle = y + kSeparatorHeight / 2;
      painter.drawLine(textLeft, middle, textLeft + textWidth, middle);
      painter.setPen(kTextColor);
      y += kSeparatorHeight;
      continue;
    }
    // Each line is cut with an ellipsis to the column width; lines past the bottom fall outside
    // the window and are not seen.
    const QString text =
        metrics.elidedText(QString::fromStdString(line), Qt::ElideRight, textWidth);
    painter.drawText(QRect(textLeft, y, textWidth, metrics.height()), Qt::AlignLeft, text);
    y += metrics.height();
  }
}

}  // namespace tarn
