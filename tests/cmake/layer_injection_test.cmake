# Each folder's include rule (cmake/PidemoLayerRules.cmake) rejects what it
# must: for every rule, a fixture that the rule accepts is checked once as it
# is (it must pass) and once with a forbidden include in a file two folders
# down (it must fail, naming that file and line). A rule with no case here
# fails the test, so a new room cannot go unchecked.
#   cmake -DSOURCE_DIR=<project> -DWORK_DIR=<scratch folder> -P layer_injection_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/PidemoLayerRules.cmake)
set(check ${SOURCE_DIR}/cmake/check_layer_includes.cmake)

# folder|forbidden include
set(cases
  "runtime|\"graphics/graphics_surface.h\""
  "graphics|\"estimator/run/keyboard.h\""
  "estimator/panel|\"estimator/sampling/sampling_kernel.h\""
  "estimator/panel|\"estimator/orbit/orbit_table.h\""
  "estimator/panel|\"estimator/run/estimation_run.h\""
  "estimator/sampling|\"estimator/orbit/orbit_counter.h\""
  "estimator/sampling|<SDL.h>"
  "estimator/orbit|\"platform/system/system_clock.h\""
  "estimator/run|\"platform/keyboard/pc_key.h\""
  "platform/system|<SDL.h>"
  "platform/system|\"platform/files/output_file.h\""
  "platform/files|<emscripten.h>"
  "platform/files|<X11/Xlib.h>"
  "platform/keyboard|<SDL_keyboard.h>"
  "platform/keyboard|\"platform/sdl/sdl_keys.h\""
  "platform/pacing|<xcb/xcb.h>"
  "platform/pacing|\"platform/web/browser_screen.h\""
  "platform/sdl|<emscripten.h>"
  "platform/sdl|\"apps/common/command_line.h\""
  "platform/web|<SDL.h>"
  "platform/web|\"platform/sdl/window_proxy.h\""
  "figure|\"apps/pidemo-batch/batch_report.h\""
  "figure|\"estimator/run/estimation_run.h\""
  "apps/common|\"apps/pidemo/window_options.h\""
  "apps/pidemo|\"apps/pidemo-batch/batch_run.h\""
  "apps/pidemo-batch|\"platform/sdl/window_proxy.h\""
  "apps/pidemo-web|\"platform/sdl/sdl_window.h\""
  "apps/pidemo-web|<SDL.h>"
)

set(failures "")
set(folders_with_cases "")
set(case_number 0)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 folder)
  list(GET entry 1 forbidden)
  list(APPEND folders_with_cases ${folder})
  math(EXPR case_number "${case_number} + 1")
  set(fixture ${WORK_DIR}/case${case_number})
  file(REMOVE_RECURSE ${fixture})
  # What the rule allows: the standard library and a header of the folder itself.
  file(WRITE ${fixture}/allowed.h "#pragma once\n\n#include <vector>\n\n#include \"${folder}/other.h\"\n")
  pidemo_layer_check_arguments(${folder} ${fixture} arguments)
  execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} -DSTAMP=${fixture}.checked -P ${check}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(APPEND failures "${folder}/: the fixture without the injection fails:\n${output}\n")
    continue()
  endif()
  file(WRITE ${fixture}/deeper/still/injected.cpp "// injected\n\n#include ${forbidden}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} ${arguments} -DSTAMP=${fixture}.checked -P ${check}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    string(APPEND failures "${folder}/: #include ${forbidden} passes\n")
  elseif(NOT output MATCHES "${folder}/deeper/still/injected.cpp:3")
    string(APPEND failures "${folder}/: #include ${forbidden} fails without naming its place:\n${output}\n")
  endif()
endforeach()

foreach(folder IN LISTS PIDEMO_LAYER_FOLDERS)
  if(NOT folder IN_LIST folders_with_cases)
    string(APPEND failures "${folder}/: its rule has no forbidden include to try\n")
  endif()
endforeach()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${case_number} forbidden includes rejected by ${PIDEMO_LAYER_FOLDERS}")
