# What an installation holds besides the binaries (manual pages, README,
# copyright, examples), and the Debian package CPack builds from it.
include(GNUInstallDirs)

set(QUORVELL_PACKAGE_MAINTAINER "The QUORVELL maintainers <maintainers@quorvell.invalid>"
    CACHE STRING "Debian package: the Maintainer field (name <address>)")
set(QUORVELL_PACKAGE_VERSION "${PROJECT_VERSION}-1")

# Debian keeps manual pages and changelogs compressed, without time stamps.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(doc_build_dir ${CMAKE_BINARY_DIR}/packaging)
set(man_pages quorv200.1 doscmd.1 quorvell-check.1 quorvell.ini.5)
set(compressed_pages)
foreach(page ${man_pages})
  add_custom_command(OUTPUT ${doc_build_dir}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${doc_build_dir}
    COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/man/${page} > ${doc_build_dir}/${page}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}
    VERBATIM)
  list(APPEND compressed_pages ${doc_build_dir}/${page}.gz)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
               ${doc_build_dir}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${doc_build_dir}/changelog.Debian.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${doc_build_dir}/changelog.Debian > ${doc_build_dir}/changelog.Debian.gz
  DEPENDS ${doc_build_dir}/changelog.Debian
  VERBATIM)
add_custom_target(quorvell_docs ALL DEPENDS ${compressed_pages} ${doc_build_dir}/changelog.Debian.gz)

foreach(page ${compressed_pages})
  # The section is the page's last suffix before .gz: man1, man5.
  string(REGEX REPLACE ".*\\.([0-9])\\.gz$" "\\1" section ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${doc_build_dir}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/crontab
              ${PROJECT_SOURCE_DIR}/examples/quorvell.service
              ${PROJECT_SOURCE_DIR}/examples/quorvell.timer
              ${PROJECT_SOURCE_DIR}/examples/quorvell.logrotate
              ${PROJECT_SOURCE_DIR}/examples/quorvell.ini
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The compiler's notes in the binaries are of no use to a user (Debian's
# packaging tools drop them too). Every program this project installs in
# bin or in its libexec folder, whichever project file installs it, was
# installed before this runs and is in the install's manifest (its paths
# without DESTDIR); the other programs of the prefix (/usr/local/bin holds
# the machine's own) are never touched.
find_program(OBJCOPY_PROGRAM objcopy REQUIRED)
install(CODE "
  foreach(file \${CMAKE_INSTALL_MANIFEST_FILES})
    if(file MATCHES \"/(${CMAKE_INSTALL_BINDIR}|${QUORVELL_READER_DIR})/[^/]+\$\")
      execute_process(COMMAND ${OBJCOPY_PROGRAM} --remove-section=.comment --remove-section=.note
                              \$ENV{DESTDIR}\${file} COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUORVELL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "file-area listing maintenance for DOS-era bulletin boards")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORVELL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The synopsis is the summary above; this is the extended description.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "quorv200 visits the file areas of a bulletin board kept in DOS form"
  "(system.bbs ... system99.bbs, a FILES.BBS in each area folder) and"
  "appends to each FILES.BBS the files it does not list yet, with a fixed"
  "description or one typed by the sysop. quorvell-check reports what a"
  "run would add and what is wrong in the listings, changing nothing."
  "doscmd is the DIR command that lists the folders.")
include(CPack)
