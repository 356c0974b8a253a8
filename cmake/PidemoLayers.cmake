# The layers below the platform (runtime, graphics, estimator) know nothing of
# SDL, libpng or platform/. Withholding a link target cannot make that true
# (system headers are always on the include path), so each such library's
# build first reads the #include lines of its folder's sources and fails on
# any header outside the standard library and the layers it stands on.
#   pidemo_enforce_layer(target
#     INCLUDES folder ...               project folders it may include from, itself among them
#     [SYSTEM_HEADERS header ...])      compiler headers it may include besides
function(pidemo_enforce_layer target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;SYSTEM_HEADERS" ${ARGN})
  set(script ${PROJECT_SOURCE_DIR}/cmake/check_layer_includes.cmake)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.checked)
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME layer_name)
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(JOIN ARG_INCLUDES "," allowed_folders)
  list(JOIN ARG_SYSTEM_HEADERS "," allowed_system_headers)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND}
      -DLAYER_FOLDER=${CMAKE_CURRENT_SOURCE_DIR}
      -DLAYER_NAME=${layer_name}
      -DALLOWED_FOLDERS=${allowed_folders}
      -DALLOWED_SYSTEM_HEADERS=${allowed_system_headers}
      -DSTAMP=${stamp}
      -P ${script}
    DEPENDS ${sources} ${script}
    COMMENT "Checking the includes of ${layer_name}/"
    VERBATIM)
  add_custom_target(${target}_include_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_include_check)
endfunction()
