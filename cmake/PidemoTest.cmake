# One way to register a test binary, so that none is built and left out of ctest.
#   pidemo_add_test(NAME name SOURCES a_test.cpp ... LIBS lib ... [LABELS label ...])
find_package(GTest REQUIRED)
include(GoogleTest)

function(pidemo_add_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main pidemo_warnings)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}")
endfunction()
