// The main window over thousands of timer ticks against a world that moves at every tick:
// memory, open files, child objects, timers and windows stay where they were once it settled.
#include <QApplication>
#include <QTimer>

#include "main_window_fixture.h"
#include "sim/timeline.h"
#include "support/soak_probes.h"

namespace tarn {
namespace {

// What the window holds that a leak would make grow.
struct WindowObjects {
  qsizetype children = 0;
  qsizetype timers = 0;
  qsizetype topLevelWidgets = 0;

  static WindowObjects Of(const TForm1& form) {
    return {form.findChildren<QObject*>().size(), form.findChildren<QTimer*>().size(),
            QApplication::topLevelWidgets().size()};
  }
};

TEST_F(MainWindowTest, ThousandsOfTicksKeepMemoryFilesObjectsAndMessagesLevel) {
  const int ticks = testing::SoakTicks(2000);
  TForm1& form = Form();
  form.show();
  sim::Timeline timeline(11);
  sim::SimTime worldTime = sim::SimNow();
  testing::ResourceSample settled;
  WindowObjects settledObjects;
  for (int tick = 0; tick < ticks; ++tick) {
    // A minute passes between two ticks, for the world and for the window's clock alike.
    worldTime += std::chrono::minutes(1);
    server_.Edit([&](sim::World& world) { timeline.Step(world, worldTime); });
    Later(1);
    form.Timer1Timer();
    // What the tick left for the event loop: fading, repainting, objects deleted later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    if (tick == 100) {
      settled = testing::ResourceSample::Now();
      settledObjects = WindowObjects::Of(form);
    }
  }
  const testing::ResourceSample last = testing::ResourceSample::Now();
  const WindowObjects lastObjects = WindowObjects::Of(form);

  EXPECT_EQ(dialogs_.errors, std::vector<std::string>{});
  EXPECT_GT(form.RunState().MessageCount(), 1) << "the ticks announced nothing";
  EXPECT_LE(Alerts().Messages().Count(), kKeptAlertMessages);
  EXPECT_EQ(form.RunState().MessageCount(), Alerts().Messages().Count());
  if (testing::kResidentMemoryTellsLeaks) {
    EXPECT_LE(last.residentKb, settled.residentKb + testing::kSoakMemoryMarginKb)
        << "after tick 100: " << settled.residentKb << " kB, at the end: " << last.residentKb;
  }
  // The server's side of the last request may still be closing.
  EXPECT_LE(last.openFiles, settled.openFiles + 2);
  EXPECT_EQ(lastObjects.children, settledObjects.children);
  EXPECT_EQ(lastObjects.timers, settledObjects.timers);
  EXPECT_EQ(lastObjects.topLevelWidgets, settledObjects.topLevelWidgets);
}

}  // namespace
}  // namespace tarn
