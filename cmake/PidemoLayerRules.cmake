# What each folder's sources may include: the C++ standard library, the
# project folders named here (a folder is exactly that folder: its
# subfolders are rooms of their own) and the system headers named here.
# Nothing else, in the folder and every subfolder of it. Read by the build
# (PidemoLayers.cmake) and by the test that injects a forbidden include
# into a copy of each rule's folder (tests/cmake/layer_injection_test.cmake).
#   pidemo_layer(folder INCLUDES folder ... [SYSTEM_HEADERS header ...])
# Arrows point down only: apps -> figure, platform -> estimator -> graphics
# -> runtime. Within a layer the rooms are listed bottom first.
macro(pidemo_layer folder)
  cmake_parse_arguments(pidemo_layer_arg "" "" "INCLUDES;SYSTEM_HEADERS" ${ARGN})
  list(APPEND PIDEMO_LAYER_FOLDERS ${folder})
  set(PIDEMO_LAYER_INCLUDES_${folder} ${folder} ${pidemo_layer_arg_INCLUDES})
  set(PIDEMO_LAYER_SYSTEM_HEADERS_${folder} ${pidemo_layer_arg_SYSTEM_HEADERS})
endmacro()
set(PIDEMO_LAYER_FOLDERS "")

pidemo_layer(runtime)
pidemo_layer(graphics INCLUDES runtime)

# The estimator's rooms. The panel knows nothing of how points are made.
set(pidemo_below_estimator graphics runtime)
pidemo_layer(estimator/panel INCLUDES ${pidemo_below_estimator})
# The kernels, their vector paths (the compiler's intrinsics) and the
# threads, which write their passes back to a run's SampledRun and panel.
pidemo_layer(estimator/sampling INCLUDES estimator/panel ${pidemo_below_estimator}
  SYSTEM_HEADERS emmintrin.h immintrin.h wasm_simd128.h)
pidemo_layer(estimator/orbit INCLUDES estimator/sampling estimator/panel ${pidemo_below_estimator})
pidemo_layer(estimator/run
  INCLUDES estimator/panel estimator/sampling estimator/orbit ${pidemo_below_estimator})
set(pidemo_estimator estimator/run estimator/panel estimator/sampling estimator/orbit)

# The platform's rooms. Only sdl/ and web/ see a window system or a browser.
set(pidemo_below_platform ${pidemo_estimator} ${pidemo_below_estimator})
pidemo_layer(platform/system INCLUDES ${pidemo_below_platform}
  SYSTEM_HEADERS fcntl.h pthread.h unistd.h)
pidemo_layer(platform/files INCLUDES platform/system ${pidemo_below_platform}
  SYSTEM_HEADERS fcntl.h limits.h sys/stat.h sys/types.h unistd.h png.h gif_lib.h)
pidemo_layer(platform/keyboard INCLUDES ${pidemo_below_platform})
pidemo_layer(platform/pacing INCLUDES platform/keyboard ${pidemo_below_platform})
set(pidemo_platform_shared platform/keyboard platform/pacing platform/files platform/system)
pidemo_layer(platform/sdl INCLUDES ${pidemo_platform_shared} ${pidemo_below_platform}
  SYSTEM_HEADERS SDL.h SDL_keyboard.h SDL_syswm.h xcb/xcb.h)
pidemo_layer(platform/web INCLUDES ${pidemo_platform_shared} ${pidemo_below_platform}
  SYSTEM_HEADERS emscripten.h)

# pidemo-batch's convergence figure, drawn with cairo: it knows no run.
pidemo_layer(figure SYSTEM_HEADERS cairo.h cairo-pdf.h cairo-svg.h)

# The programs: each wires its back end to the run.
set(pidemo_below_apps ${pidemo_platform_shared} ${pidemo_below_platform})
pidemo_layer(apps/common INCLUDES ${pidemo_below_apps} SYSTEM_HEADERS CLI/CLI.hpp)
pidemo_layer(apps/pidemo INCLUDES apps/common platform/sdl ${pidemo_below_apps})
pidemo_layer(apps/pidemo-batch INCLUDES apps/common figure ${pidemo_below_apps}
  SYSTEM_HEADERS CLI/CLI.hpp nlohmann/json.hpp sys/statvfs.h unistd.h)
pidemo_layer(apps/pidemo-web INCLUDES apps/common platform/web ${pidemo_below_apps}
  SYSTEM_HEADERS emscripten.h)

# The arguments of cmake/check_layer_includes.cmake for the rule of `folder`,
# checking the sources under `source_folder`.
function(pidemo_layer_check_arguments folder source_folder out_var)
  if(NOT folder IN_LIST PIDEMO_LAYER_FOLDERS)
    message(FATAL_ERROR "No layer rule for ${folder}/ in cmake/PidemoLayerRules.cmake")
  endif()
  list(JOIN PIDEMO_LAYER_INCLUDES_${folder} "," allowed_folders)
  list(JOIN PIDEMO_LAYER_SYSTEM_HEADERS_${folder} "," allowed_system_headers)
  set(${out_var}
    -DLAYER_FOLDER=${source_folder}
    -DLAYER_NAME=${folder}
    -DALLOWED_FOLDERS=${allowed_folders}
    -DALLOWED_SYSTEM_HEADERS=${allowed_system_headers}
    PARENT_SCOPE)
endfunction()
