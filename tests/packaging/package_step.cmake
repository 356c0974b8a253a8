# The package tests' set-up and clean-up: puts the package of PACKAGE_DIR
# where the tests read it, and takes it away again.
#   cmake -DSTEP=place|remove -DPACKAGE_DIR=... -DVERSION=... -DFOLDER=... -P package_step.cmake
# place: unpacks it with dpkg -x into FOLDER/root, or, with the environment's
# PIDEMO_PACKAGE_INSTALL=1, installs it as the README says (as root; the
# caller keeps two runs from installing at once).
# remove: after an install, removes the package with its configuration and
# fails if any file of it is left.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(name pidemo_${VERSION}_${architecture}.deb)
set(apt_get apt-get -o DPkg::Lock::Timeout=600 -y)
set(installing "$ENV{PIDEMO_PACKAGE_INSTALL}")

if(STEP STREQUAL "place")
  if(NOT EXISTS ${PACKAGE_DIR}/${name})
    message(FATAL_ERROR "${PACKAGE_DIR}/${name} is not there: scripts/package makes it")
  endif()
  file(REMOVE_RECURSE ${FOLDER})
  file(MAKE_DIRECTORY ${FOLDER})
  if(installing)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEBIAN_FRONTEND=noninteractive
                            ${apt_get} install --no-install-recommends ./${name}
      WORKING_DIRECTORY ${PACKAGE_DIR} COMMAND_ERROR_IS_FATAL ANY)
  else()
    execute_process(COMMAND dpkg -x ${PACKAGE_DIR}/${name} ${FOLDER}/root
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
elseif(STEP STREQUAL "remove")
  if(NOT installing)
    return()
  endif()
  execute_process(COMMAND dpkg-deb --fsys-tarfile ${PACKAGE_DIR}/${name}
    COMMAND tar -t
    OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEBIAN_FRONTEND=noninteractive
                          ${apt_get} remove --purge pidemo
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND dpkg-query -W -f=\${db:Status-Status} pidemo
    OUTPUT_VARIABLE status ERROR_QUIET)
  if(status AND NOT status STREQUAL "not-installed")
    message(FATAL_ERROR "after its removal the package is still ${status}")
  endif()
  string(REPLACE "\n" ";" listed "${listed}")
  set(left "")
  foreach(path IN LISTS listed)
    string(REGEX REPLACE "^\\./" "/" path "${path}")
    # Folders are shared with other packages; only files must go.
    if(NOT path MATCHES "^$|/$" AND (EXISTS "${path}" OR IS_SYMLINK "${path}"))
      list(APPEND left ${path})
    endif()
  endforeach()
  if(left)
    message(FATAL_ERROR "the removed package left: ${left}")
  endif()
else()
  message(FATAL_ERROR "STEP must be place or remove, not '${STEP}'")
endif()
