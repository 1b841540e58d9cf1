{"table": "GlobalSettings", "version": 1,
 "columns": [
  {"name":"time_zone_index","type":"integer"},
  {"name":"time_zone_h","type":"integer"},
  {"name":"time_zone_m","type":"integer"},
  {"name":"last_sync","type":"datetime"},
  {"name":"sync_period_currgames","type":"integer"},
  {"name":"sync_period_players","type":"integer"},
  {"name":"check_new_version","type":"boolean"}],
 "rows": [
  [null,null,null,"2010-04-25 12:12:09.000",10,1,true]]}
