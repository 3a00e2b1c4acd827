# Installing: the program, its manual page and the example, in the places a
# Debian system looks for them, and the preview program beside quorveld where
# it is built. `make package` wraps them in two .deb files: quorveld, which
# needs only the C library, and quorveld-preview, which brings libgd and
# libansilove for --preview alone.
include(GNUInstallDirs)
install(TARGETS quorveld RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT quorveld)
install(FILES man/quorveld.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT quorveld)
install(FILES examples/QUORVELD.CFG examples/MAIL.LOG
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT quorveld)
set(CPACK_COMPONENTS_ALL quorveld)
if(QUORVELD_HAVE_PREVIEW)
  install(TARGETS quorveld-preview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT preview)
  list(APPEND CPACK_COMPONENTS_ALL preview)
  set(CPACK_DEBIAN_QUORVELD_PACKAGE_SUGGESTS quorveld-preview)
endif()

set(QUORVELD_PACKAGE_MAINTAINER "QUORVELD maintainers <quorveld@localhost>" CACHE STRING
    "The Maintainer field of the Debian packages")
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME quorveld)
set(CPACK_PACKAGE_CONTACT "${QUORVELD_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps works out the libraries each binary needs: for quorveld, with
# the C++ runtime linked in, only the C library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_QUORVELD_PACKAGE_NAME quorveld)
set(CPACK_COMPONENT_QUORVELD_DESCRIPTION
    "bulletin screens of mail statistics from an Alexi/Mail log
Reads the log of the Alexi/Mail echomail and netmail processor, adds up its
seven message counts over every run and writes ANSI, CP437 ASCII and RIPscrip
bulletin screens for the callers of a bulletin board system.")
set(CPACK_DEBIAN_PREVIEW_PACKAGE_NAME quorveld-preview)
set(CPACK_DEBIAN_PREVIEW_PACKAGE_DEPENDS "quorveld (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_PREVIEW_DESCRIPTION
    "pictures of quorveld's bulletins (quorveld --preview)
Draws the ANSI, ASCII and RIP bulletins as callers' terminals show them, as
PNG pictures with a page that shows them side by side.")
include(CPack)
