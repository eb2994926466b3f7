# The installer's settings file, the files a Debian user expects beside the programs, and the Debian
# package of both programs (scripts/package.sh).
#
# Everything installs below the install prefix, decided when the install runs (cmake --install <build>
# --prefix <P>): the settings file (cmake/InstallSettings.cmake) goes to <P>/etc/xdg/feedsuite, or to
# /etc/xdg/feedsuite when <P> is /usr as in the package; the run command (prefix ./install) copies it
# into its private settings folder.
include(${CMAKE_CURRENT_LIST_DIR}/InstallSettings.cmake)

install(CODE "include(\"${CMAKE_CURRENT_LIST_DIR}/InstallSettings.cmake\")
feedsuite_install_settings(\"${CMAKE_BINARY_DIR}/install-settings\")")

# The manual pages (section 1, one per program), the Debian copyright file and changelog, and the file
# types of problem (*.PKD) and set (*.PCK) files with the programs that open them (data/desktop).
# Manual pages and changelog are compressed as Debian wants them: gzip -9, no name or time stamp.
set(FEEDSUITE_PACKAGE_DOCS_DIR ${CMAKE_BINARY_DIR}/package-docs)
set(_compressed)
foreach(_source IN ITEMS man/Ruduva_Rir28.1 man/Pelvan_Riz10.1 debian/changelog)
  get_filename_component(_name ${_source} NAME)
  set(_target ${FEEDSUITE_PACKAGE_DOCS_DIR}/${_name}.gz)
  add_custom_command(
    OUTPUT ${_target}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip ${PROJECT_SOURCE_DIR}/data/${_source} ${_target}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/${_source}
    VERBATIM)
  list(APPEND _compressed ${_target})
endforeach()
add_custom_target(feedsuite_package_docs ALL DEPENDS ${_compressed})
install(FILES ${FEEDSUITE_PACKAGE_DOCS_DIR}/Ruduva_Rir28.1.gz ${FEEDSUITE_PACKAGE_DOCS_DIR}/Pelvan_Riz10.1.gz
        DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright ${FEEDSUITE_PACKAGE_DOCS_DIR}/changelog.gz
        DESTINATION share/doc/feedsuite)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/feedsuite.xml DESTINATION share/mime/packages)

# The changelog's latest entry is the project's version: a new version gets its entry first.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/debian/changelog _changelog_top LIMIT_COUNT 1)
if(NOT _changelog_top MATCHES "^feedsuite \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog: the latest entry is not version ${PROJECT_VERSION}: ${_changelog_top}")
endif()

# Everything the install rules take from the build. The run and package commands build this target
# rather than "all", which also holds the tests and benchmarks; an install rule for a new built file
# adds its target here.
add_custom_target(feedsuite_install_parts)
add_dependencies(feedsuite_install_parts Ruduva_Rir28 Pelvan_Riz10 feedsuite_default_data feedsuite_program_icons
                 feedsuite_package_docs)

# The package: feedsuite_<version>_<arch>.deb, from the install rules above and in the folders.
find_program(FEEDSUITE_DPKG dpkg)
if(FEEDSUITE_DPKG)
  execute_process(COMMAND ${FEEDSUITE_DPKG} --print-architecture
                  OUTPUT_VARIABLE FEEDSUITE_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
  set(FEEDSUITE_DEB_ARCH "${CMAKE_SYSTEM_PROCESSOR}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME feedsuite)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Harmanlab")
set(CPACK_PACKAGE_CONTACT "Harmanlab <destek@harmanlab.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Least-cost formulation of compound animal feeds (Ruduva_Rir28, Pelvan_Riz10)")
# The long description as the control file shows it: lines of at most 79 characters (a blank is put in
# front of each), paragraphs apart.
set(CPACK_PACKAGE_DESCRIPTION [=[
Describes the feedstuffs a feed may use and the nutrient levels it must reach,
finds the cheapest mix by linear programming, reports it and keeps the
reference data.

Ruduva_Rir28 formulates one feed at a time and holds the reference-database
maintenance; Pelvan_Riz10 formulates many feeds at once, with shared
raw-material stock. The user interface is Turkish.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "feedsuite_${PROJECT_VERSION}_${FEEDSUITE_DEB_ARCH}.deb")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${FEEDSUITE_DEB_ARCH}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from the binaries; what the programs use at run time without linking it: Qt's Turkish
# translation and the desktop opener of PDF files.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
# A settings file the administrator changed is kept by an upgrade.
feedsuite_install_settings_folder(_package_settings_folder "${CPACK_PACKAGING_INSTALL_PREFIX}")
file(WRITE "${CMAKE_BINARY_DIR}/debian-control/conffiles" "${_package_settings_folder}/HKEY_LOCAL_MACHINE.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/debian-control/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
