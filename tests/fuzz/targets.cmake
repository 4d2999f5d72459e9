# The fuzz targets: name, the highest layer of src/ it needs (its sources and every layer below), and the
# support file it links when not fuzz_support.cpp. Read by both the main tree (tests/fuzz) and the clang tree.
set(ZK_FUZZ_TARGETS
  parse_cmd:match
  replay_reader:match
  mod_reader:match
  setup_file:match
  flame_cache:match
  customs:match
  endpoint_settings:online
  net_units:online
  room_list:online
  room_link:online
  buddies:online
  update_list:online:fuzz_web_support
  login_reply:online:fuzz_web_support
  login_file:online:fuzz_web_support
  download_request:online:fuzz_web_support
  console:gui
  text_field:gui
  account_fields:gui
  chat_tabs:gui
  script_calls:script)
