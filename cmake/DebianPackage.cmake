# The Debian package of the Linux program: `cmake --build BUILD --target deb` in a build tree
# (best a Release one) makes BUILD/kelvane_<version>_<arch>.deb from the install rules, with the
# shared libraries' packages found by dpkg-shlibdeps (dpkg-dev) as its dependencies, the
# copyright file, changelog and manual page, and the same bytes on every build of a commit.
set(KELVANE_PACKAGE_MAINTAINER "The Kelvane developers <developers@kelvane.org>"
    CACHE STRING "Maintainer field of the Debian package")

# Hardened as Debian builds its programs: the C library's checked functions where the size of
# the buffer is known (they need the optimiser), and the global offset table read-only once
# loaded.
target_compile_definitions(kelvane PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
target_link_options(kelvane PRIVATE -Wl,-z,relro -Wl,-z,now)

set(deb_dir ${PROJECT_SOURCE_DIR}/packaging/debian)
set(KELVANE_DEB_CONTROL ${PROJECT_BINARY_DIR}/packaging/control)
set(KELVANE_MAN_PAGE ${PROJECT_BINARY_DIR}/packaging/kelvane.1)
configure_file(${deb_dir}/control.in ${KELVANE_DEB_CONTROL} @ONLY)
configure_file(${deb_dir}/kelvane.1.in ${KELVANE_MAN_PAGE} @ONLY)

add_custom_target(deb
    COMMAND bash ${deb_dir}/make-deb.sh ${PROJECT_BINARY_DIR} ${KELVANE_DEB_CONTROL} ${KELVANE_MAN_PAGE}
            ${PROJECT_SOURCE_DIR} ${KELVANE_SOURCE_DATE_EPOCH}
    DEPENDS kelvane ${deb_dir}/make-deb.sh ${deb_dir}/changelog.py ${PROJECT_SOURCE_DIR}/NEWS
            ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Making the Debian package"
    VERBATIM)
# Everything the package installs is built first: the program, its translations, and the
# desktop entry and metainfo in every language.
add_dependencies(deb kelvane kelvane_translations kelvane_desktop_files)
