# The zelkadon executable: program entry and the wiring of the top-level objects.
file(GLOB ZK_ENTRY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/shell/entry/*.cpp)
add_executable(zelkadon ${ZK_ENTRY_SOURCES})
target_include_directories(zelkadon PRIVATE ${CMAKE_SOURCE_DIR}/src)
foreach(sub IN LISTS ZK_SUBSYSTEMS)
  if(TARGET zk_${sub})
    target_link_libraries(zelkadon PRIVATE zk_${sub})
  endif()
endforeach()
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
