/*
 * Builds the XML text of the player, game and tournament list documents. Each public function
 * hands its list to Document. Document sizes an XmlWriter from the item count, opens the root
 * element, lets a per-item writer append one element per item, then closes the root. XmlWriter
 * only appends: Start opens a tag, Attr and Flag add attributes, and one of EndEmpty or EndStart
 * must end each Start before the next Start or Close. Elements with children are closed later by a
 * Close with the same name.
 */
#include "sim/documents.h"

#include <chrono>

namespace tarn::sim {
namespace {

// Writes elements and attributes straight into one string; values are escaped.
class XmlWriter {
 public:
  // Reserving the hint up front avoids regrowth while the text stays under it. The XML declaration
  // is always written first, so every document built here starts with it.
  explicit XmlWriter(size_t sizeHint) {
    text_.reserve(sizeHint);
    text_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  }

  // Leaves the tag open so attributes can follow; EndEmpty or EndStart must end it. The name goes
  // in unescaped, so it must already be a valid element name.
  XmlWriter& Start(std::string_view name) {
    text_ += '<';
    text_ += name;
    return *this;
  }
  // Besides the five characters XML reserves, line breaks and tabs are escaped too, so the value
  // always stays inside its double quotes. For example, Tom & "Jo" is written as Tom &amp;
  // &quot;Jo&quot;. The attribute name goes in unescaped.
  XmlWriter& Attr(std::string_view name, std::string_view value) {
    text_ += ' ';
    text_ += name;
    text_ += "=\"";
    for (char c : value) {
      switch (c) {
        case '&':
          text_ += "&amp;";
          break;
        case '<':
          text_ += "&lt;";
          break;
        case '>':
          text_ += "&gt;";
          break;
        case '"':
          text_ += "&quot;";
          break;
        case '\'':
          text_ += "&apos;";
          break;
        // Written as references, line breaks and tabs keep their place in the value; a parser
        // reads them raw as blanks.
        case '\n':
          text_ += "&#10;";
          break;
        case '\r':
          text_ += "&#13;";
          break;
        case '\t':
          text_ += "&#9;";
          break;
        default:
          text_ += c;
      }
    }
    text_ += '"';
    return *this;
  }
  // Written in decimal through std::to_string, so -5 becomes "-5".
  XmlWriter& Attr(std::string_view name, int value) { return Attr(name, std::to_string(value)); }
  // Every time attribute goes through FormatServerTime, so all of them share one text form.
  XmlWriter& Attr(std::string_view name, SimTime value) {
    return Attr(name, FormatServerTime(value));
  }
  // Games differ in whether their booleans read true/false or 1/0, so each caller passes that
  // choice per game.
  XmlWriter& Flag(std::string_view name, bool value, bool asWords) {
    if (asWords) return Attr(name, value ? "true" : "false");
    return Attr(name, value ? "1" : "0");
  }
  // For an element without children; no Close may follow it for that element.
  void EndEmpty() { text_ += "/>\n"; }
  // For an element with children; a Close with the same name must come later.
  void EndStart() { text_ += ">\n"; }
  void Close(std::string_view name) {
    text_ += "</";
    text_ += name;
    text_ += ">\n";
  }
  // Moves the text out, so call it once, after the root is closed.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// The server's turn limit text: days after 2000-01-01 and freeze hours as the time of day.
std::string TurnLimitText(int days, int freezeHours) {
  using namespace std::chrono;
  // For example, days 3 and freezeHours 12 give 2000-01-04 12:00:00 to FormatTimeText. Hours of 24
  // or more roll into following days.
  const sys_seconds base = sys_days(year(2000) / January / 1);
  return FormatTimeText(base + std::chrono::days(days) + hours(freezeHours));
}

// Writes one self-closing element per player, with every attribute present in a fixed order, even
// empty ones.
void WritePlayer(XmlWriter& xml, const SimPlayer& p) {
  xml.Start("player")
      .Attr("id", p.id)
      .Attr("name", p.name)
      .Attr("country", p.country)
      .Attr("email", p.email)
      .Attr("alias", p.alias)
      .Attr("user_type", p.userType)
      .Attr("last_login", p.lastLogin)
      .Attr("stat_score", p.statScore)
      .Attr("stat_wins", p.statWins)
      .Attr("stat_looses", p.statLooses)
      .Attr("stat_drawns", p.statDrawns)
      .Attr("country_code", p.countryCode)
      .Attr("reg_date", p.regDate)
      .Attr("player_occupation", p.playerOccupation)
      .Attr("score_exp", p.scoreExp)
      .Attr("score_glicko", p.scoreGlicko)
      .Attr("place_glicko", p.placeGlicko)
      .Attr("place_exp", p.placeExp)
      .Attr("stat_active", p.statActive)
      .Attr("avatar_state", p.avatarState)
      .Attr("gender", p.gender)
      .Attr("add_info", p.addInfo)
      .EndEmpty();
}

// Writes the game element with children: settings, an optional tournament, then one player element
// per seat in the order of g.players.
void WriteGame(XmlWriter& xml, const World& world, const SimGame& g) {
  const bool words = g.booleansAsWords;
  xml.Start("game")
      .Attr("id", g.id)
      .Attr("start_time", g.startTime)
      .Attr("activeDeadline", g.activeDeadline)
      .Attr("passiveRemainingTime", g.passiveRemainingTime)
      .Flag("tourney", g.tourney, words)
      .EndStart();
  xml.Start("settings")
      .Flag("mentorGame", g.mentorGame, words)
      .Flag("ratingGame", g.ratingGame, words)
      .Flag("useChessClock", g.useChessClock, words)
      .Attr("unitSet", g.unitSet)
      .Attr("revenue_turns_count", g.revenueTurnsCount)
      .Attr("alliesDensityCode", g.alliesDensityCode)
      .Attr("ingame_time_left", g.ingameTimeLeft)
      .Attr("turn_limit", TurnLimitText(g.turnLimitDays, g.freezeHours))
      .Attr("planet", g.planet)
      .EndEmpty();
  // The tournament child is written only when the game has one. Its id and name come from the
  // game's own tournament record.
  if (g.tournament) {
    xml.Start("tournament")
        .Attr("id", g.tournament->id)
        .Attr("name", g.tournament->name)
        .EndEmpty();
  }
  for (const SimGamePlayer& p : g.players) {
    // The alias is looked up by id in the world. When no player is found, the alias attribute is
    // still written, but empty.
    const SimPlayer* player = world.FindPlayer(p.playerId);
    xml.Start("player")
        .Attr("id", p.playerId)
        .Attr("side", p.side)
        .Attr("alias", player ? player->alias : std::string())
        .Attr("status", p.status)
        .Attr("turn", p.turn)
        .Attr("turn_date", p.turnDate)
        .EndEmpty();
  }
  xml.Close("game");
}

void WriteTournament(XmlWriter& xml, const SimTournament& t) {
  xml.Start("tournament")
      .Attr("id", t.id)
      .Attr("name", t.name)
      .Attr("lastUpdated", t.lastUpdated)
      .Attr("default_win_score", t.defaultWinScore)
      .Attr("type", t.type)
      .Attr("start_date", t.startDate)
      .Attr("accept_players", t.acceptPlayers)
      .Attr("status", t.status);
  // Only moderators give the tournament children; without any, the element stays self-closing.
  if (t.moderators.empty()) {
    xml.EndEmpty();
    return;
  }
  xml.EndStart();
  for (const SimModerator& m : t.moderators) {
    xml.Start("moderator").Attr("id", m.id).Attr("alias", m.alias).EndEmpty();
  }
  xml.Close("tournament");
}

// The hint is 64 bytes for the declaration and root, plus a per-item guess. For example, 10 games
// at 700 bytes reserve 7064 bytes.
template <class Items, class WriteItem>
std::string Document(std::string_view root, const Items& items, size_t bytesPerItem,
                     WriteItem writeItem) {
  XmlWriter xml(64 + items.size() * bytesPerItem);
  xml.Start(root).EndStart();
  for (const auto& item : items) writeItem(xml, item);
  xml.Close(root);
  return xml.Take();
}

}  // namespace

// Each pointer is dereferenced without a check, so none may be null.
std::string PlayerInfoDocument(const std::vector<const SimPlayer*>& players) {
  return Document("players", players, 600,
                  [](XmlWriter& xml, const SimPlayer* p) { WritePlayer(xml, *p); });
}

// The world is captured so WriteGame can look up each seated player's alias.
std::string GamesDocument(const World& world, const std::vector<const SimGame*>& games) {
  return Document("games", games, 700,
                  [&world](XmlWriter& xml, const SimGame* g) { WriteGame(xml, world, *g); });
}

std::string TournamentListDocument(const std::vector<SimTournament>& tournaments) {
  return Document("tournaments", tournaments, 300,
                  [](XmlWriter& xml, const SimTournament& t) { WriteTournament(xml, t); });
}

}  // namespace tarn::sim
