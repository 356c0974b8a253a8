# The Debian package, made by CPack (`cmake --build <dir> --target package`,
# or scripts/package): pidemo_<version>_<arch>.deb with whatever
# `cmake --install` puts in place, under /usr. Its version is the
# project's, the one --version prints; its dependencies are the shared
# libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pidemo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "estimate Pi by random sampling, with a picture of the points")
# One paragraph, in lines of at most 80 characters as the Description
# field wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "pidemo is a faithful, fast and portable port of a classic full-screen"
  "demonstration: it draws a square with a circle inside, throws random points"
  "into the square and paints where they fall as a hit map, while a panel shows"
  "every 2500 points the count inside the circle, the total, and the"
  "approximation 16 x inside / total with its error. The random source favours"
  "small values, so the estimate settles near 2.33 instead of Pi, and the hit"
  "map shows why. pidemo-batch runs the same estimation without a window, for"
  "scripts and figures, and saves the picture as PNG and the panel's refreshes"
  "as CSV or JSON Lines.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PIDEMO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The figure's text is set in DejaVu Sans, which cairo finds through
# fontconfig; dpkg-shlibdeps adds the libraries to it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
