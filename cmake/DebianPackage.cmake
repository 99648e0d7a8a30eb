# The Debian package of the Linux program: `cpack -G DEB` in a build tree (best a Release one)
# makes kelvane_<version>_<arch>.deb from the install rules, with the shared libraries' packages
# found by dpkg-shlibdeps (dpkg-dev) as its dependencies.
set(KELVANE_PACKAGE_MAINTAINER "The Kelvane developers <developers@kelvane.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR "The Kelvane developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "set the clock of a #11 key-chain camera")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KELVANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The summary and the text below become the package's Description, formatted for Debian.
set(CPACK_PACKAGE_DESCRIPTION [=[
Kelvane sets the date and time of a "#11" key-chain video camera. When the
camera is switched on, it reads the file TIMESET.TXT from its SD card and sets
its clock from it.

Kelvane lists the removable drives, writes that file to the camera's card with
the start of a minute a little in the future, and counts down to that minute.
The user switches the camera off, disconnects it, and switches it on when the
counter shows 0: its clock then starts at the minute written.]=])

include(CPack)
