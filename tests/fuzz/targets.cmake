# The fuzz targets, each with the highest layer of src/ it needs (its sources and every layer below).
# Read by both the main tree (tests/fuzz) and the clang tree (tests/fuzz/clang).
set(ZK_FUZZ_TARGETS
  parse_cmd:match
  replay_reader:match
  setup_file:match
  flame_cache:particles
  endpoint_settings:online
  net_units:online)
