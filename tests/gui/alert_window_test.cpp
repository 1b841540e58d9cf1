/*
 * Drives the alert popup through its message list, with a fake desktop supplying pictures. The
 * fixture links an AlertMessages list to a TAlertWindow view and counts close callbacks. It steps
 * the fade by hand through FadeStep and DisplayTimeOut rather than through timers. Tests cover
 * size, placement and window flags, the fade states, paging, and the close and delete signals.
 * They also check text contrast against the rendered background and the BottomRightInside
 * placement on various screen areas.
 */
#include "gui/alert_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <cmath>

#include "fake_desktop.h"
#include "gui_test_support.h"

namespace tarn {
namespace {

using State = TAlertWindow::State;

class AlertWindowTest : public ::testing::Test {
 protected:
  // Every test starts with the window as the list's view. OnClose only counts calls, so a test can
  // tell a real close from a fade-out that merely hides.
  AlertWindowTest() {
    messages_.SetView(&window_);
    messages_.OnClose = [this] { ++closes_; };
  }
  // Unlinks the view in the destructor body, while window_ still exists. Members are destroyed in
  // reverse order, window_ before messages_, so this leaves messages_ no pointer to a destroyed
  // window.
  ~AlertWindowTest() override { messages_.SetView(nullptr); }

  // Each message holds one line, "message 0", "message 1" and so on, counted from zero on every
  // call.
  void Add(int count) {
    for (int i = 0; i < count; ++i) messages_.Add().AppendLine("message " + std::to_string(i));
  }
  // Steps until the fading ends; answers how many it took.
  int Fade() {
    int steps = 0;
    const State fading = window_.CurrentState();
    // Stops as soon as the state leaves the one it started in. The cap of 1000 makes a fade that
    // never ends return a large count instead of hanging the test.
    while (window_.CurrentState() == fading && steps < 1000) {
      window_.FadeStep();
      ++steps;
    }
    return steps;
  }
  QAbstractButton* Button(const char* name) {
    return window_.findChild<QAbstractButton*>(QString::fromLatin1(name));
  }

  AlertMessages messages_;
  testing::FakeDesktop desktop_;
  // Declared after messages_ and desktop_ because it takes both by reference, so they must be
  // constructed first.
  TAlertWindow window_{messages_, desktop_};
  int closes_ = 0;
};

TEST_F(AlertWindowTest, IsASmallPopupAtTheBottomRightThatTakesNoFocus) {
  Add(1);
  messages_.Show();
  EXPECT_TRUE(window_.isVisible());
  EXPECT_EQ(window_.size(), QSize(300, 100));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(window_.frameGeometry().bottomRight(), area.bottomRight());
  const Qt::WindowFlags flags = window_.windowFlags();
  EXPECT_TRUE(flags & Qt::FramelessWindowHint);
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(window_.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(Button("ButtonPrevious")->toolTip().toStdString(), "Previous");
  EXPECT_EQ(Button("ButtonNext")->toolTip().toStdString(), "Next");
  EXPECT_EQ(Button("ButtonClose")->toolTip().toStdString(), "Close");
  EXPECT_EQ(Button("ButtonDelete")->toolTip().toStdString(), "Delete");
}

TEST_F(AlertWindowTest, FadesInToItsOpacityStaysAndFadesOutKeepingItsMessagesQuietly) {
  // With an empty list, Show leaves the window Hidden and invisible.
  messages_.Show();  // no message: nothing happens
  EXPECT_EQ(window_.CurrentState(), State::Hidden);
  EXPECT_FALSE(window_.isVisible());

  Add(2);
  messages_.Show();
  EXPECT_EQ(window_.CurrentState(), State::FadingIn);
  EXPECT_EQ(window_.Alpha(), 0);
  // Alpha climbs from 0 to 180 by 5 per step, 180 / 5 = 36 steps, and the window opacity follows
  // as alpha / 255.
  EXPECT_EQ(Fade(), 36);  // 0 to 180 in steps of 5
  EXPECT_EQ(window_.CurrentState(), State::Shown);
  EXPECT_EQ(window_.Alpha(), 180);
  EXPECT_NEAR(window_.windowOpacity(), 180 / 255.0, 0.01);

  window_.DisplayTimeOut();
  EXPECT_EQ(window_.CurrentState(), State::FadingOut);
  window_.FadeStep();
  // One fade-out step leaves alpha just below 180, so fading back in needs a single step rather
  // than starting again from zero.
  messages_.Show();  // shown again while fading out: back up from where it was
  EXPECT_EQ(window_.CurrentState(), State::FadingIn);
  EXPECT_EQ(Fade(), 1);
  window_.DisplayTimeOut();
  EXPECT_EQ(Fade(), 36);
  EXPECT_EQ(window_.CurrentState(), State::Hidden);
  EXPECT_FALSE(window_.isVisible());
  // Fading out hides the window without closing it: OnClose is not called and both messages
  // remain.
  EXPECT_EQ(closes_, 0);
  EXPECT_EQ(messages_.Messages().Count(), 2);
}

TEST_F(AlertWindowTest, StepsThroughSeveralMessagesWithTheirPosition) {
  Add(1);
  messages_.Show();
  // With a single message, the position text is empty and the Next button is hidden rather than
  // disabled.
  EXPECT_EQ(window_.PositionText().toStdString(), "");
  EXPECT_TRUE(Button("ButtonNext")->isHidden());

  Add(2);
  // The number passed to Select is the one the position text shows, so Select(2) of three reads "2
  // of 3".
  messages_.Select(2);
  messages_.Show();
  EXPECT_EQ(window_.PositionText().toStdString(), "2 of 3");
  EXPECT_FALSE(Button("ButtonNext")->isHidden());
  Button("ButtonNext")->click();
  EXPECT_EQ(window_.PositionText().toStdString(), "3 of 3");
  // At either end, the button pointing past it stays visible but disabled.
  EXPECT_FALSE(Button("ButtonNext")->isEnabled());
  Button("ButtonPrevious")->click();
  Button("ButtonPrevious")->click();
  EXPECT_EQ(window_.PositionText().toStdString(), "1 of 3");
  EXPECT_FALSE(Button("ButtonPrevious")->isEnabled());
}

TEST_F(AlertWindowTest, CloseAndDeleteOnlyAskTheOwner) {
  Add(2);
  messages_.Show();
  int closeAsked = 0, deleteAsked = 0;
  QObject::connect(&window_, &TAlertWindow::CloseClicked, [&] { ++closeAsked; });
  QObject::connect(&window_, &TAlertWindow::DeleteClicked, [&] { ++deleteAsked; });
  // The buttons only emit CloseClicked and DeleteClicked. The list keeps its messages and the
  // window stays up until the owner acts.
  Button("ButtonClose")->click();
  Button("ButtonDelete")->click();
  EXPECT_EQ(closeAsked, 1);
  EXPECT_EQ(deleteAsked, 1);
  EXPECT_EQ(messages_.Messages().Count(), 2);
  EXPECT_TRUE(window_.isVisible());

  // Closing through the list hides the window at once, without fading, and fires OnClose exactly
  // once.
  messages_.Close();
  EXPECT_FALSE(window_.isVisible());
  EXPECT_EQ(window_.CurrentState(), State::Hidden);
  EXPECT_EQ(closes_, 1);
}

// Relative luminance and contrast ratio of two colours, as accessibility guidelines define them.
double Luminance(QRgb rgb) {
  // Converts a 0..255 channel to linear light: values at or below 0.03928 are divided by 12.92,
  // others go through the 2.4 power curve. 0 gives 0 and 255 gives 1.
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The ratio runs from 1 for equal colours up to 21. Lime (luminance 0.7152) against black gives
// 0.7652 / 0.05, about 15.3.
double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(AlertWindowTest, TheTextStandsOutFromThePixelsBehindEveryGlyph) {
  // The same message drawn twice, once with its letters and once with blanks: the pixels that
  // differ are the glyphs, and the blank drawing holds what lies behind them.
  const std::string lines[] = {"13:20:31 Your time runs out:",
                               "with Kestrel on Wasserland, 5 h 12 min left and more"};
  // Blanks of the same length keep the layout identical, so the only pixels that change between
  // the two images are the glyphs. Clearing first leaves exactly one message to draw.
  const auto render = [&](bool letters) {
    messages_.Clear();
    TAlertMessage& message = messages_.Add();
    message.AppendLine(letters ? lines[0] : std::string(lines[0].size(), ' '));
    message.AppendLine(std::string(kAlertSeparatorLine));
    message.AppendLine(letters ? lines[1] : std::string(lines[1].size(), ' '));
    messages_.SetBold(true);
    return window_.grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const QImage text = render(true);
  const QImage behind = render(false);
  ASSERT_EQ(text.size(), behind.size());
  const QRgb lime = qRgb(0, 255, 0);
  int glyphPixels = 0;
  int rightHalf = 0;
  // Starts at 21, the highest ratio possible, so any glyph pixel can only lower it.
  double worst = 21;
  for (int y = 0; y < text.height(); ++y) {
    for (int x = 0; x < text.width(); ++x) {
      if (text.pixel(x, y) == behind.pixel(x, y)) continue;
      ++glyphPixels;
      rightHalf += x > text.width() / 2;
      // Measures the lime text colour against what the blank rendering shows at that pixel, not
      // against the glyph's own antialiased colour.
      worst = std::min(worst, Contrast(lime, behind.pixel(x, y)));
    }
  }
  // At least 50 glyph pixels must lie right of the middle, so the contrast check also covers the
  // lighter end of the background.
  ASSERT_GT(rightHalf, 50);  // the text reaches the light end of the gradient
  EXPECT_GT(glyphPixels, 200);
  EXPECT_GE(worst, 4.5);
  // The configured look stays: a gradient from black to light blue behind it all.
  EXPECT_LT(qGray(behind.pixel(1, behind.height() - 2)), 5);
  EXPECT_GT(qBlue(behind.pixel(behind.width() - 2, behind.height() - 2)), 200);
}

// Places the popup's top left so its bottom right meets the area's. For example, 0 + 1920 − 300 =
// 1620 and 0 + 1040 − 100 = 940. With an offset area, 64 + 1856 − 300 = 1620 and 32 + 1048 − 100 =
// 980. An area smaller than the popup yields its own top left.
TEST(BottomRightInsideTest, StandsInsideTheAvailableAreaOfTheScreen) {
  const QSize popup(300, 100);
  const struct {
    const char* name;
    QRect area;
    QPoint place;
  } cases[] = {
      {"panel at the bottom", QRect(0, 0, 1920, 1040), QPoint(1620, 940)},
      {"panel at the right", QRect(0, 0, 1856, 1080), QPoint(1556, 980)},
      {"panel at the top and left", QRect(64, 32, 1856, 1048), QPoint(1620, 980)},
      {"second screen", QRect(1920, 0, 1280, 1024), QPoint(2900, 924)},
      {"screen smaller than the popup", QRect(10, 20, 200, 80), QPoint(10, 20)},
  };
  for (const auto& c : cases) {
    const QPoint place = BottomRightInside(c.area, popup);
    EXPECT_EQ(place, c.place) << c.name;
    EXPECT_TRUE(c.area.contains(place)) << c.name;
    // The whole popup can only fit when the area is at least as large, so the smaller screen is
    // checked just for its corner.
    if (c.area.width() >= popup.width() && c.area.height() >= popup.height()) {
      EXPECT_TRUE(c.area.contains(QRect(place, popup))) << c.name;
    }
  }
}

}  // namespace
}  // namespace tarn
