# No folder includes upward or sideways beyond what its rule allows
# (cmake/PidemoLayerRules.cmake): not SDL, libpng or platform/ below the
# platform, not a window system in the platform's shared rooms, not the
# sampling in the panel. Withholding a link target cannot make that true
# (system headers are always on the include path), so each folder's first
# target reads the #include lines of the folder's sources, subfolders too,
# before it is compiled, and fails on any header its rule does not allow.
#   pidemo_enforce_layer(target)      the rule is the one of the current folder
include(${CMAKE_CURRENT_LIST_DIR}/PidemoLayerRules.cmake)

function(pidemo_enforce_layer target)
  set(script ${PROJECT_SOURCE_DIR}/cmake/check_layer_includes.cmake)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.checked)
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE folder)
  pidemo_layer_check_arguments(${folder} ${CMAKE_CURRENT_SOURCE_DIR} arguments)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} ${arguments} -DSTAMP=${stamp} -P ${script}
    DEPENDS ${sources} ${script} ${PROJECT_SOURCE_DIR}/cmake/PidemoLayerRules.cmake
    COMMENT "Checking the includes of ${folder}/"
    VERBATIM)
  add_custom_target(${target}_include_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_include_check)
endfunction()
