{"table": "UserSettings", "version": 1,
 "columns": [
  {"name":"Name","type":"text","size":50},
  {"name":"Value","type":"text","size":1024}],
 "rows": [
  ["tarndir",""],
  ["replaydir",""]]}
