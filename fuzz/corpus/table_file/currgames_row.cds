{"table": "CurrentGames", "version": 1,
 "columns": [{"name":"game_id","type":"integer"},{"name":"competitor_name","type":"text","size":30},{"name":"game_status","type":"smallint"},{"name":"own_turn_date","type":"datetime"},{"name":"new_turn","type":"boolean"}],
 "rows": [[101,"Lion's \"Eye\"",1,"2008-06-01 10:00:00.250",true],[-2147483648,null,-32768,null,null]]}
