# One way to register a test binary, so that none is built and left out of ctest.
#   pidemo_add_test(NAME name SOURCES a_test.cpp ... LIBS lib ... [LABELS label ...]
#                   [FIXTURE fixture])
# Labels: unit (the default), process and window (a program run as a user
# runs it), concurrent (also run in the ThreadSanitizer build, the tsan preset),
# package (the Debian package, unpacked). FIXTURE names the ctest fixture (the
# FIXTURES_SETUP of another test) that the cases need.
if(CMAKE_CROSSCOMPILING)
  # The target's sysroot has no GoogleTest package: build it from Debian's
  # sources (package googletest) with the cross compiler. They define the
  # same GTest::gtest and GTest::gtest_main targets as the package.
  set(PIDEMO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${PIDEMO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Optimised, GCC 12 sees an overlap in a std::string concatenation that
  # it has inlined into googletest's own gtest.cc (-Wrestrict), where none
  # can be: a known false alarm of that compiler, quieted in that library
  # alone. The web build's compiler has no such warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(gtest PRIVATE -Wno-restrict)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

function(pidemo_add_test)
  cmake_parse_arguments(ARG "" "NAME;FIXTURE" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main pidemo_warnings)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    TEST_LIST ${ARG_NAME}_TESTS)
  # The discovery's own PROPERTIES flatten a list of labels into names and
  # values, so the labels (and the fixture) are set here, read by ctest after
  # the discovery has listed the executable's tests.
  set(properties "LABELS \"${ARG_LABELS}\"")
  if(ARG_FIXTURE)
    string(APPEND properties " FIXTURES_REQUIRED ${ARG_FIXTURE}")
  endif()
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_labels.cmake)
  file(WRITE ${labels_file}
    "if(${ARG_NAME}_TESTS)\n"
    "  set_tests_properties(\${${ARG_NAME}_TESTS} PROPERTIES ${properties})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()
