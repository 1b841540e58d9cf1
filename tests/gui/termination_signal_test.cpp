/*
 * Checks that SIGTERM closes the main window the way its close box does. TerminationSignal's
 * Received is connected to close and the signal is raised in-process. The event loop is then
 * pumped until Closed fires, and the test checks that the timer stopped, the tray icon went away,
 * and the position and width reached the store on disk.
 */
#include "gui/termination_signal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <csignal>

#include "main_window_fixture.h"

namespace tarn {
namespace {

using TerminationTest = MainWindowTest;

TEST_F(TerminationTest, SigtermEndsTheWindowAsItsCloseBoxDoes) {
  SetProperty("StoreLastPosition", "-1");
  TForm1& form = Form();
  form.show();
  form.move(25, 35);
  form.resize(610, 420);
  form.hide();  // in the tray, as it mostly is
  TerminationSignal termination;
  QObject::connect(&termination, &TerminationSignal::Received, &form, &QWidget::close);
  QSignalSpy closed(&form, &TForm1::Closed);

  // Raising only queues the request, so the window has not closed when raise returns.
  ASSERT_EQ(std::raise(SIGTERM), 0);
  // The request waits in the event loop, where the window's own steps run.
  EXPECT_TRUE(closed.isEmpty());
  // At most 100 rounds, so a request that never arrives fails the test instead of hanging it.
  for (int round = 0; round < 100 && closed.isEmpty(); ++round) {
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(form.Timer1->isActive());
  EXPECT_FALSE(form.SystemTray().Shown());

  // A separate store over the same data folder must open with no errors and read the saved
  // position and width.
  testing::RecordingDialogs otherDialogs;
  TFormDBMonitor onDisk(otherDialogs, clock_);
  onDisk.FormCreate(dir_ / "data");
  EXPECT_EQ(otherDialogs.errors, std::vector<std::string>{});
  EXPECT_EQ(StoredProperty(onDisk, "Form1.Top"), "35");
  EXPECT_EQ(StoredProperty(onDisk, "Form1.Left"), "25");
  EXPECT_EQ(StoredProperty(onDisk, "Form1.Width"), "610");
}

}  // namespace
}  // namespace tarn
