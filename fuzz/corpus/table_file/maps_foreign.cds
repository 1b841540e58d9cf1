{"table": "Maps", "version": 1,
 "columns": [
  {"name": "map_id", "type": "text", "size": 20},
  {"name": "img_no", "type": "smallint"},
  {"name": "date_create", "type": "datetime"},
  {"name": "newer", "type": "boolean"},
  {"name": "note", "type": "text", "size": 5}],
 "rows": [
  ["eden",8,"2010-04-25 12:12:09.000",true,"\u00e4\u4e2d"],
  ["iron",null,"2010-04-25",false,null]]}
