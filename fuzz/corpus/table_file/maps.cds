{"table": "Maps", "version": 1,
 "columns": [
  {"name":"map_id","type":"text","size":20},
  {"name":"map_name","type":"text","size":20},
  {"name":"map_size","type":"text","size":20},
  {"name":"img_no","type":"smallint"},
  {"name":"date_create","type":"datetime"},
  {"name":"date_update","type":"datetime"}],
 "rows": [
  ["altalim","Altaliman","Small",0,"2010-04-25 12:12:09.000","2010-04-25 12:12:09.000"],
  ["antarcticus","Antarcticus","Medium",1,"2010-04-25 12:12:09.000","2010-04-25 12:12:09.000"],
  ["anubis","Anubis","Medium",2,"2010-04-25 12:12:09.000","2010-04-25 12:12:09.000"]]}
