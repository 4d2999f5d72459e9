# One GoogleTest executable per subsystem folder of tests/: every *_test.cpp in it.
find_package(GTest REQUIRED)
include(GoogleTest)

# zk_test_folder(<subsystem> [LIBS ...] [MAIN]): builds zk_<subsystem>_tests. Without MAIN the
# folder brings its own main() (for a global test environment such as the physics start-up).
function(zk_test_folder sub)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target zk_${sub}_tests)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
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
