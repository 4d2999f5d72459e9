# zk_subsystem_library(<name> [EXCLUDE <regex>] [PUBLIC libs...] [PRIVATE libs...]): static library
# zk_<name> of every .cpp below the calling folder (sub-folders included), or nothing while the folder
# has no source yet. The layer folder's CMakeLists.txt calls it; the layers below are not linked by
# themselves: name in PUBLIC the ones the layer uses (zk_match links zk_shell_base alone, so a match
# call into SDL, GL or X11 fails to link).
function(zk_subsystem_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    return()
  endif()
  add_library(zk_${name} STATIC ${sources})
  target_include_directories(zk_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(zk_${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# zk_add_layers(): one library per entry of ZK_LAYERS (bottom to top). src/<layer>/CMakeLists.txt makes it
# when the folder has one; otherwise the library is made here by rule from every .cpp below the folder and
# linked to every layer library below it. Sets ZK_LAYER_TARGETS (the libraries made, bottom to top) in the
# caller's scope.
macro(zk_add_layers)
  set(ZK_LAYER_TARGETS "")
  foreach(layer IN LISTS ZK_LAYERS)
    string(REPLACE "/" "_" layer_name ${layer})
    set(layer_dir ${CMAKE_SOURCE_DIR}/src/${layer})
    if(EXISTS ${layer_dir}/CMakeLists.txt)
      add_subdirectory(${layer_dir})
    elseif(IS_DIRECTORY ${layer_dir})
      file(GLOB_RECURSE layer_sources CONFIGURE_DEPENDS ${layer_dir}/*.cpp)
      if(layer_sources)
        add_library(zk_${layer_name} STATIC ${layer_sources})
        target_include_directories(zk_${layer_name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(zk_${layer_name} PUBLIC ${ZK_LAYER_TARGETS})
      endif()
    endif()
    if(TARGET zk_${layer_name})
      list(APPEND ZK_LAYER_TARGETS zk_${layer_name})
    endif()
  endforeach()
endmacro()
