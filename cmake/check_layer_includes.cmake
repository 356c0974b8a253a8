# Run as a build step (cmake -P) by pidemo_enforce_layer (PidemoLayers.cmake):
# fails, naming the file, the line and the include, when a source of a layer
# includes anything but the C++ standard library, the folders its rule allows
# and the few system headers it is allowed.
#   -DLAYER_FOLDER=<absolute folder>   the layer's sources (*.cpp and *.h in it and its subfolders)
#   -DLAYER_NAME=<folder>              how messages name the layer ("estimator/panel")
#   -DALLOWED_FOLDERS=<a,b,...>        project folders it may include from ("runtime,graphics")
#   -DALLOWED_SYSTEM_HEADERS=<a,b,...> headers beyond the standard library (may be empty)
#   -DSTAMP=<file>                     written when every include is allowed
cmake_minimum_required(VERSION 3.25)

# The C++20 standard library: its own headers and those it takes over from C.
set(standard_headers
  algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex
  concepts condition_variable coroutine deque exception execution filesystem format
  forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
  istream iterator latch limits list locale map memory memory_resource mutex new numbers
  numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
  shared_mutex source_location span sstream stack stdexcept stop_token streambuf string
  string_view syncstream system_error thread tuple type_traits typeindex typeinfo
  unordered_map unordered_set utility valarray variant vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal
  cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype)

string(REPLACE "," ";" allowed_folders "${ALLOWED_FOLDERS}")
string(REPLACE "," ";" allowed_system_headers "${ALLOWED_SYSTEM_HEADERS}")
list(JOIN allowed_folders "/, " allowed_folders_text)

file(GLOB_RECURSE sources LIST_DIRECTORIES false "${LAYER_FOLDER}/*.cpp" "${LAYER_FOLDER}/*.h")
list(SORT sources)
set(violations "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines)
  cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${LAYER_FOLDER}" OUTPUT_VARIABLE file_name)
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include")
      continue()
    endif()
    set(where "${LAYER_NAME}/${file_name}:${line_number}")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      if(NOT header IN_LIST standard_headers AND NOT header IN_LIST allowed_system_headers)
        string(APPEND violations "  ${where}: #include <${header}> is not in the C++ standard library\n")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      set(allowed FALSE)
      foreach(folder IN LISTS allowed_folders)
        if(header MATCHES "^${folder}/[^/]+$")
          set(allowed TRUE)
        endif()
      endforeach()
      if(NOT allowed)
        string(APPEND violations "  ${where}: #include \"${header}\" is not in ${allowed_folders_text}/\n")
      endif()
    else()
      string(APPEND violations "  ${where}: an #include that names no header cannot be checked\n")
    endif()
  endforeach()
endforeach()

if(NOT violations STREQUAL "")
  set(besides "")
  if(allowed_system_headers)
    list(JOIN allowed_system_headers ">, <" besides)
    set(besides " (and <${besides}>)")
  endif()
  message(FATAL_ERROR
    "${LAYER_NAME}/ may include only the C++ standard library${besides} and ${allowed_folders_text}/:\n"
    "${violations}")
endif()
file(WRITE "${STAMP}" "")
