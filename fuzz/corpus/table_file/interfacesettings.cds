{"table": "InterfaceSettings", "version": 1,
 "columns": [
  {"name":"form_name","type":"text","size":50},
  {"name":"property_no","type":"integer"},
  {"name":"property_name","type":"text","size":256},
  {"name":"property_value","type":"text","size":256}],
 "rows": [
  ["",0,"StoreLastPosition","-1"],
  ["Form1",1,"Form1.ToolBar1.Visible","-1"],
  ["Form1",2,"Form1.Color","0"]]}
