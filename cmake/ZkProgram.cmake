# The zelkadon executable. zk_entry holds the program's wiring (src/shell/entry without main.cpp), the
# only code that knows every layer; the program tests link it to check the real wiring.
file(GLOB ZK_ENTRY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/shell/entry/*.cpp)
list(FILTER ZK_ENTRY_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(zk_entry STATIC ${ZK_ENTRY_SOURCES})
target_include_directories(zk_entry PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zk_entry PUBLIC ${ZK_LAYER_TARGETS} PkgConfig::SDL)
add_executable(zelkadon ${CMAKE_SOURCE_DIR}/src/shell/entry/main.cpp)
target_link_libraries(zelkadon PRIVATE zk_entry)
set_target_properties(zelkadon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZK_GAME_DIR})

# Lay out the program folder: every folder the game reads or writes, the shipped data and the fonts.
set(ZK_GAME_FOLDERS_LIST replay autosave screenshots raytrace custom
    data/mod data/script data/shader data/textures data/sounds data/fonts)
string(REPLACE ";" "," ZK_GAME_FOLDERS "${ZK_GAME_FOLDERS_LIST}")
add_custom_target(zk_layout ALL
  COMMAND ${CMAKE_COMMAND} -DGAME_DIR=${ZK_GAME_DIR} -DDATA_SOURCE=${ZK_DATA_SOURCE}
          -DFOLDERS=${ZK_GAME_FOLDERS} -P ${CMAKE_SOURCE_DIR}/cmake/ZkLayout.cmake
  COMMENT "Laying out the program folder ${ZK_GAME_DIR}")
add_dependencies(zelkadon zk_layout)
