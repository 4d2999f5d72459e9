# One GoogleTest executable per subsystem folder of tests/: every *_test.cpp in it.
find_package(GTest REQUIRED)
include(GoogleTest)

# zk_test_folder(<name> [LIBS ...] [OWN_MAIN] [SOURCE_DIR <dir>]): builds zk_<name>_tests of every .cpp
# below the folder (sub-folders included; the calling folder unless SOURCE_DIR names another). With
# OWN_MAIN the folder brings its own main() (for a global test environment such as the physics start-up).
function(zk_test_folder sub)
  cmake_parse_arguments(ARG "OWN_MAIN" "SOURCE_DIR" "LIBS" ${ARGN})
  if(NOT ARG_SOURCE_DIR)
    set(ARG_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_SOURCE_DIR}/*.cpp)
  set(target zk_${sub}_tests)
  # Every test process: the leak check of processes with a GL driver runs before exit.
  add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/leak_check_before_exit.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${ARG_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${target} PRIVATE
    ZK_GAME_DIR="${ZK_GAME_DIR}"
    ZK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZK_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
  if(TARGET zelkadon)
    add_dependencies(${target} zelkadon)
    target_compile_definitions(${target} PRIVATE ZK_BINARY="$<TARGET_FILE:zelkadon>")
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    # Cases of one folder share fixture folders under test-output: run them one at a time,
    # the folders in parallel.
    PROPERTIES TIMEOUT 300 RESOURCE_LOCK ${target})
endfunction()

# zk_add_test_folders(): every folder of tests/ with a CMakeLists.txt; a folder without one whose name is a
# layer library (tests/gui and zk_gui) becomes zk_<name>_tests linked to that library. The fuzz targets
# (tests/fuzz) are added by the top level when ZK_FUZZ is on.
function(zk_add_test_folders)
  file(GLOB folders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*)
  foreach(folder IN LISTS folders)
    get_filename_component(name ${folder} NAME)
    if(NOT IS_DIRECTORY ${folder} OR name STREQUAL "fuzz")
      continue()
    endif()
    if(EXISTS ${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    elseif(TARGET zk_${name})
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
      if(sources)
        zk_test_folder(${name} LIBS zk_${name} SOURCE_DIR ${folder})
      endif()
    endif()
  endforeach()
endfunction()
