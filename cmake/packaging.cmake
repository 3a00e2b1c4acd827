# Installing: the program, its manual pages (the program's and the
# configuration file's), the behaviour notes and the example, in the places
# a Debian system looks for them, and the preview program beside quorveld
# where it is built. `make package` wraps them in two .deb files: quorveld,
# which needs only the C library, and quorveld-preview, which brings libgd
# and libansilove for --preview alone. Each package carries the copyright
# file and the changelog Debian asks for; the manual pages and the changelog
# are compressed as Debian keeps them.
include(GNUInstallDirs)

set(QUORVELD_PACKAGE_MAINTAINER "The QUORVELD developers <developers@quorveld.invalid>"
    CACHE STRING "The Maintainer field of the Debian packages")

# The copyright file in Debian's machine-readable form, its licence text
# taken from LICENSE: every line after the copyright line, indented by one
# space, an empty line written " .".
file(READ LICENSE QUORVELD_LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" QUORVELD_LICENSE_HOLDER "${QUORVELD_LICENSE}")
set(QUORVELD_LICENSE_HOLDER "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" QUORVELD_LICENSE_TEXT
       "${QUORVELD_LICENSE}")
string(REGEX REPLACE "\n+$" "" QUORVELD_LICENSE_TEXT "${QUORVELD_LICENSE_TEXT}")
string(REPLACE "\n\n" "\n.\n" QUORVELD_LICENSE_TEXT "${QUORVELD_LICENSE_TEXT}")
string(REPLACE "\n" "\n " QUORVELD_LICENSE_TEXT " ${QUORVELD_LICENSE_TEXT}")
set(QUORVELD_COPYRIGHT "${CMAKE_BINARY_DIR}/doc/copyright")
file(CONFIGURE OUTPUT ${QUORVELD_COPYRIGHT} @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: QUORVELD
Upstream-Contact: @QUORVELD_PACKAGE_MAINTAINER@

Files: *
Copyright: @QUORVELD_LICENSE_HOLDER@
License: Expat

License: Expat
@QUORVELD_LICENSE_TEXT@
")

# The changelog's first entry is this version.
file(STRINGS packaging/changelog QUORVELD_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT QUORVELD_CHANGELOG_TOP MATCHES "^quorveld \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins \"${QUORVELD_CHANGELOG_TOP}\": "
                      "give version ${PROJECT_VERSION} an entry at its top")
endif()

# gzip -9n: no name or time in the header, so a file compresses to the same
# bytes on every build.
find_program(QUORVELD_GZIP gzip)
set(QUORVELD_DOC_FILES)
function(quorveld_compressed source output)
  if(QUORVELD_GZIP)
    add_custom_command(OUTPUT ${output}
                       COMMAND ${QUORVELD_GZIP} -9nc ${source} > ${output}
                       DEPENDS ${source} VERBATIM)
    set(QUORVELD_DOC_FILES ${QUORVELD_DOC_FILES} ${output} PARENT_SCOPE)
  endif()
endfunction()
set(QUORVELD_DOC ${CMAKE_BINARY_DIR}/doc)
foreach(page quorveld.1 quorveld-preview.1 quorveld.cfg.5)
  quorveld_compressed(${PROJECT_SOURCE_DIR}/man/${page} ${QUORVELD_DOC}/${page}.gz)
endforeach()
quorveld_compressed(${PROJECT_SOURCE_DIR}/packaging/changelog ${QUORVELD_DOC}/changelog.gz)
add_custom_target(quorveld_doc ALL DEPENDS ${QUORVELD_DOC_FILES})
if(QUORVELD_GZIP)
  set(QUORVELD_PAGE_SUFFIX .gz)
  set(QUORVELD_PAGE_SOURCE ${QUORVELD_DOC})
else()
  set(QUORVELD_PAGE_SUFFIX "")
  set(QUORVELD_PAGE_SOURCE ${PROJECT_SOURCE_DIR}/man)
endif()

# A manual page of section `section` (man/NAME.SECTION).
function(quorveld_install_page page section component)
  install(FILES ${QUORVELD_PAGE_SOURCE}/${page}.${section}${QUORVELD_PAGE_SUFFIX}
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endfunction()

# The files of one package: its program, its page, and the copyright and
# changelog in its own share/doc folder.
function(quorveld_install_component component program)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  # A stripped install (the packages) also loses the compilers' names and
  # versions in the .comment section, as Debian's dh_strip does.
  if(CMAKE_OBJCOPY AND NOT WIN32)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT ${component})
  endif()
  quorveld_install_page(${program} 1 ${component})
  set(doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${program})
  install(FILES ${QUORVELD_COPYRIGHT} DESTINATION ${doc} COMPONENT ${component})
  if(QUORVELD_GZIP)
    install(FILES ${QUORVELD_DOC}/changelog.gz DESTINATION ${doc} COMPONENT ${component})
  endif()
endfunction()

quorveld_install_component(quorveld quorveld)
quorveld_install_page(quorveld.cfg 5 quorveld)
install(FILES examples/QUORVELD.CFG examples/MAIL.LOG
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorveld/examples COMPONENT quorveld)
# The example's screens drawn as templates, with the configuration that names
# them, which runs in a copy of the examples folder.
install(FILES examples/templates/QUORVELD.CFG examples/templates/MAIN.ANS
              examples/templates/MAIN.ASC examples/templates/MAIN.RIP
              examples/templates/NIGHTS.ANS examples/templates/NIGHTS.ASC
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorveld/examples/templates
        COMPONENT quorveld)
# The nightly job as a board's event, a crontab, a systemd service and
# timer, and a Windows task.
install(FILES examples/nightly/NIGHTLY.BAT examples/nightly/crontab
              examples/nightly/quorveld.service examples/nightly/quorveld.timer
              examples/nightly/quorveld-failed@.service
              examples/nightly/quorveld-task.ps1
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorveld/examples/nightly COMPONENT quorveld)
# The behaviour notes and the templates' page, which the manual pages point to.
install(FILES docs/behaviour-notes.md docs/templates.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorveld COMPONENT quorveld)
set(CPACK_COMPONENTS_ALL quorveld)
if(QUORVELD_HAVE_PREVIEW)
  quorveld_install_component(preview quorveld-preview)
  list(APPEND CPACK_COMPONENTS_ALL preview)
  set(CPACK_DEBIAN_QUORVELD_PACKAGE_SUGGESTS quorveld-preview)
endif()

# What `make install` copies: the build stages its own install in
# BUILD/stage, as the user who builds, so that installing as root copies files
# and writes nothing into the build folder. The staged tree does not depend on
# the prefix (no path in it names the prefix). A DESTDIR in the environment
# (CPack sets one while it builds) must not move the stage.
add_custom_target(quorveld_stage ALL
                  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/stage
                  COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR
                          ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR}
                          --prefix ${CMAKE_BINARY_DIR}/stage
                  VERBATIM)
# quorveld brings quorveld-preview with it.
add_dependencies(quorveld_stage quorveld quorveld_doc)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME quorveld)
set(CPACK_PACKAGE_CONTACT "${QUORVELD_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Whatever the umask of the machine that builds them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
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
