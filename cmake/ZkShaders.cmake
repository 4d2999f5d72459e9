# zk_embed_shaders(<target> <folder>): every .vert, .frag and .glsl file of the folder becomes a string
# of the target, named shader_file_<file name with "." as "_">, declared in "render/shaders/shader_files.h".
# The embedding script sits beside this file, which also serves the fuzz tree (another CMake project).
set(ZK_EMBED_SHADERS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZkEmbedShaders.cmake)
function(zk_embed_shaders target folder)
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*.vert ${folder}/*.frag ${folder}/*.glsl)
  list(SORT files)
  set(out_dir ${CMAKE_BINARY_DIR}/generated/render/shaders)
  set(outputs ${out_dir}/shader_files.h ${out_dir}/shader_files.cpp)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -DOUT_DIR=${out_dir} "-DFILES=${files}" -P ${ZK_EMBED_SHADERS_SCRIPT}
    DEPENDS ${files} ${ZK_EMBED_SHADERS_SCRIPT}
    COMMENT "Embedding the GLSL sources"
    VERBATIM)
  target_sources(${target} PRIVATE ${out_dir}/shader_files.cpp)
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/generated)
endfunction()
