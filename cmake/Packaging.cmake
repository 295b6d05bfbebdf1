# Installing and packaging.
include(GNUInstallDirs)

# The program and its tips file live together in the package's own folder,
# lib/korvante, because the program reads TIPOFDAY.TXT beside its executable.
# bin/korvante is a relative link to it, so the installed tree can be moved
# or unpacked anywhere: the program's folder comes from /proc/self/exe,
# which resolves the link.
set(KORVANTE_INSTALL_PKGDIR lib/korvante)
install(TARGETS korvante RUNTIME DESTINATION ${KORVANTE_INSTALL_PKGDIR})
install(FILES ${PROJECT_SOURCE_DIR}/help/TIPOFDAY.TXT DESTINATION ${KORVANTE_INSTALL_PKGDIR})
file(RELATIVE_PATH korvante_link_target
    /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KORVANTE_INSTALL_PKGDIR}/korvante)
install(CODE "set(korvante_bindir \"${CMAKE_INSTALL_BINDIR}\")
set(korvante_link_target \"${korvante_link_target}\")")
install(CODE [[
    set(korvante_link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${korvante_bindir}/korvante")
    message(STATUS "Installing: ${korvante_link} -> ${korvante_link_target}")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${korvante_bindir}")
    file(REMOVE "${korvante_link}")
    file(CREATE_LINK "${korvante_link_target}" "${korvante_link}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${korvante_link}")
]])

# The desktop's menu entry and its icon, where desktops look for them.
install(FILES ${PROJECT_SOURCE_DIR}/resources/korvante.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/about.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
    RENAME korvante.png)

# A Debian package: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvante)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KORVANTE team")
set(CPACK_PACKAGE_CONTACT "KORVANTE team <korvante@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tactics board for basketball with a Japanese user interface")
set(CPACK_PACKAGE_DESCRIPTION
    "A coach builds a play as 255 frames of ten players and a ball on a full court, "
    "plays it back with a scroll bar like a film, and keeps it in a text file.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Explicit rather than computed: the board also needs Qt's platform plugin,
# its Japanese translations and a font with Japanese glyphs, which no
# library link reveals.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libstdc++6 (>= 12), libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), qt6-qpa-plugins, qt6-translations-l10n, fonts-ipafont-gothic | fonts-noto-cjk")
include(CPack)
