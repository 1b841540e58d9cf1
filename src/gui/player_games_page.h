#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/player_games_search.h"
#include "gui/date_formats.h"

class QTableView;

namespace Ui {
class PlayerGamesPage;
}

namespace tarn {

class Clock;
class Desktop;
class Monitor;
class TableModel;
class TFormDBMonitor;

// The "Player Games" page of the main window (`TabPlayerGames`): the search of any player's
// games, its player and statistics boxes, and the found games in `DBGridPlayerGames`, read only
// and narrowed by competitor, map and side. The search itself is the core's; the page reads its
// boxes into a query, runs it inside the monitor's guard and shows what it answered.
class PlayerGamesPage : public QWidget {
  Q_OBJECT

 public:
  struct Services {
    Monitor& monitor;  // the guard every step runs in, and the server it reaches
    TFormDBMonitor& db;
    const Clock& clock;
    // The 16 x 16 image list: the side emblems and the game results.
    const Desktop& desktop;
    DateFormats formats = DateFormats::System();
  };

  explicit PlayerGamesPage(Services services, QWidget* parent = nullptr);
  ~PlayerGamesPage() override;

  // The query the boxes hold as they stand.
  PlayerGamesQuery Query() const;
  // The grid of the found games, for its context menu and the window's colours.
  QTableView* Grid() const;
  // The maps the map filter offers, none of them chosen.
  void SetMapNames(const std::vector<std::string>& names);
  // Whether a search may start (not while another request runs).
  void EnableSearch(bool enabled);

 public slots:
  void ButtonSearchPlayerClick();
  void CBTodayClick();

 private:
  void ShowLabels();
  void ShowCompetitors();

  Services s_;
  std::unique_ptr<Ui::PlayerGamesPage> ui_;
  PlayerGamesSearch search_;
  TableModel* model_ = nullptr;
};

}  // namespace tarn
