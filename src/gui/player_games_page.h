#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

#include "app/player_games_search.h"
#include "gui/table_model.h"
#include "ui_player_games_page.h"

namespace tarn {

class Clock;
class Monitor;

// The "Player Games" page of the main window (`TabPlayerGames`): the search of any player's
// games, its player and statistics boxes, and the found games in `DBGridPlayerGames`, read only
// and narrowed by competitor, map and side. The search itself is the core's; the page reads its
// boxes into a query, runs it inside the monitor's guard and shows what it answered. The
// controls keep their names, so the window and tests reach them directly.
class PlayerGamesPage : public QWidget, public Ui::PlayerGamesPage {
  Q_OBJECT

 public:
  struct Services {
    Monitor& monitor;  // the guard every step runs in, and the server it reaches
    TFormDBMonitor& db;
    Dialogs& dialogs;
    const Clock& clock;
    // The 16 x 16 image list: the side emblems and the game results.
    std::function<QPixmap(int index, qreal devicePixelRatio)> smallImage;
    DateFormats formats = DateFormats::System();
  };

  explicit PlayerGamesPage(Services services, QWidget* parent = nullptr);
  ~PlayerGamesPage() override;

  // The query the boxes hold as they stand.
  PlayerGamesQuery Query() const;

 public slots:
  void ButtonSearchPlayerClick();
  void CBTodayClick();

 private:
  void ShowLabels();
  void ShowCompetitors();

  Services s_;
  PlayerGamesSearch search_;
  TableModel* model_ = nullptr;
};

}  // namespace tarn
