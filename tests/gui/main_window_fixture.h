#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "fake_desktop.h"
#include "gui/main_window.h"
#include "platform/http.h"
#include "platform/registry.h"
#include "platform/system_time_zone.h"
#include "platform/xml.h"
#include "settings/interface_properties.h"
#include "sim/sim_server.h"
#include "sim/world.h"
#include "store/db_monitor.h"
#include "support/fakes.h"
#include "support/monitor_fixture.h"
#include "support/sim_worlds.h"
#include "support/temp_dir.h"

namespace tarn {

using namespace std::chrono_literals;

// The main window over a store in a fresh folder, against the simulated server in-process.
class MainWindowTest : public testing::MonitorFixture {
 protected:
  explicit MainWindowTest(sim::World world = testing::AlphaWorld())
      : MonitorFixture(std::move(world)) {
    db_.FormCreate(dir_ / "data");
  }

  // Made after the store is loaded, as the program makes it before: nothing in the window's
  // creation may touch a table.
  TForm1& Form() {
    if (!form_) {
      form_ = std::make_unique<TForm1>(
          MonitorServices{db_, loader_, dialogs_, clock_, env_, registry_, bias_, ServerHost()},
          desktop_, dir_ / "data", *http_, shell_);
    }
    return *form_;
  }

  void SetProperty(const std::string& name, const std::string& value) {
    WriteInterfaceProperties(db_.InterfaceSettings, {{"", 0, name, value}});
  }
  std::string StoredProperty(TFormDBMonitor& db, const std::string& name) {
    const auto rows = db.InterfaceSettings.CreateCursor();
    return rows->Locate("property_name", name) ? rows->Field("property_value").AsText() : "-";
  }
  QString Status() { return Form().StatusText->text(); }
  AlertMessages& Alerts() { return Form().RunState().Alerts(); }
  void Later(double minutes) { clock_.now = DateTime(clock_.now.Days() + minutes / 1440); }

  std::unique_ptr<Http> http_ = MakeCurlHttp({.connectTimeout = 2000ms});
  HttpXmlLoader loader_{*http_};
  TFormDBMonitor db_{dialogs_, clock_};
  testing::FakeDesktop desktop_;
  testing::RecordingShell shell_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace tarn
