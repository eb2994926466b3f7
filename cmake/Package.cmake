# The installer's settings and the Debian package of both programs (scripts/package.sh).
#
# The settings file holds what the setup program writes below the settings key: the program folder
# (PKpath) and the price source (PKrmdo). It goes to <sysconfdir>/xdg/feedsuite, the programs' read
# fallback for the local-machine key: /etc/xdg/feedsuite in the package (prefix /usr), ./install/etc/...
# for the run command, which copies it into its private settings folder.
include(GNUInstallDirs)

set(FEEDSUITE_PROGRAM_FOLDER "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/feedsuite")
set(FEEDSUITE_INSTALL_SETTINGS_DIR "${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/feedsuite")
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/install-settings/HKEY_LOCAL_MACHINE.ini"
     CONTENT "[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=@FEEDSUITE_PROGRAM_FOLDER@\nPKrmdo=1\n"
     @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/install-settings/HKEY_LOCAL_MACHINE.ini"
        DESTINATION "${FEEDSUITE_INSTALL_SETTINGS_DIR}")

# Everything the install rules take from the build. The run and package commands build this target
# rather than "all", which also holds the tests and benchmarks; an install rule for a new built file
# adds its target here.
add_custom_target(feedsuite_install_parts)
add_dependencies(feedsuite_install_parts Ruduva_Rir28 Pelvan_Riz10 feedsuite_default_data feedsuite_program_icons)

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
set(CPACK_PACKAGE_DESCRIPTION
    "Describes the feedstuffs a feed may use and the nutrient levels it must reach, finds the cheapest mix by linear programming, reports it and keeps the reference data. Ruduva_Rir28 formulates one feed at a time and holds the reference-database maintenance; Pelvan_Riz10 formulates many feeds at once. The user interface is Turkish.")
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
file(WRITE "${CMAKE_BINARY_DIR}/debian-control/conffiles"
     "${FEEDSUITE_INSTALL_SETTINGS_DIR}/HKEY_LOCAL_MACHINE.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/debian-control/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
