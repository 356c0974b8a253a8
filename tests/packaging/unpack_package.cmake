# Makes the Debian package of the build in BUILD_DIR with CPack and unpacks
# it with dpkg -x into FOLDER/root: ctest runs this once, before the tests
# that read the package.
#   cmake -DCPACK=... -DBUILD_DIR=... -DFOLDER=... -P unpack_package.cmake
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${FOLDER}
  COMMAND_ERROR_IS_FATAL ANY)
file(GLOB packages ${FOLDER}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "CPack made ${count} packages, not one: ${packages}")
endif()
execute_process(COMMAND dpkg -x ${packages} ${FOLDER}/root COMMAND_ERROR_IS_FATAL ANY)
