# Installing and packaging.
include(GNUInstallDirs)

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
