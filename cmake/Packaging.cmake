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

# The ready-made plays, which the program finds from its own folder as
# ../../share/korvante/plays.
install(FILES ${KORVANTE_PLAYS} DESTINATION ${CMAKE_INSTALL_DATADIR}/korvante/plays)

# The desktop's menu entry and its icon, where desktops look for them.
install(FILES ${PROJECT_SOURCE_DIR}/resources/korvante.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/images/about.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
    RENAME korvante.png)
# What software centres show of the board. Its id is a reverse domain name,
# as AppStream asks; <launchable> ties it to korvante.desktop, whose name
# stays what the program's windows are matched with. The installed file is
# named after the id.
install(FILES ${PROJECT_SOURCE_DIR}/resources/korvante.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
    RENAME org.example.korvante.metainfo.xml)

# The manual page and the changelog, compressed as Debian wants them: gzip
# at its best, without the file's name and time, so that the same text gives
# the same bytes.
find_program(KORVANTE_GZIP gzip REQUIRED)
# korvante_gzip(SOURCE NAME): NAME.gz in the build folder from SOURCE; NAME
# may hold a folder (ja/korvante.1).
function(korvante_gzip source name)
    set(copy ${CMAKE_BINARY_DIR}/gz/${name})
    get_filename_component(folder ${copy} DIRECTORY)
    add_custom_command(
        OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMAND ${KORVANTE_GZIP} -9nf ${copy}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    set_property(GLOBAL APPEND PROPERTY korvante_gzipped ${copy}.gz)
endfunction()
korvante_gzip(${PROJECT_SOURCE_DIR}/resources/korvante.1 korvante.1)
# The same page in Japanese, where man finds it in a Japanese locale.
korvante_gzip(${PROJECT_SOURCE_DIR}/resources/korvante.ja.1 ja/korvante.1)
# A native package (version 3.1, no Debian revision): its one changelog is
# changelog.gz, not changelog.Debian.gz.
korvante_gzip(${PROJECT_SOURCE_DIR}/resources/changelog changelog)
get_property(korvante_gzipped GLOBAL PROPERTY korvante_gzipped)
add_custom_target(korvante_docs ALL DEPENDS ${korvante_gzipped})

install(FILES ${CMAKE_BINARY_DIR}/gz/korvante.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/gz/ja/korvante.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
set(korvante_docdir ${CMAKE_INSTALL_DATADIR}/doc/korvante)
install(FILES ${PROJECT_SOURCE_DIR}/resources/copyright ${CMAKE_BINARY_DIR}/gz/changelog.gz
    DESTINATION ${korvante_docdir})

# A Debian package: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvante)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KORVANTE team")
set(CPACK_PACKAGE_CONTACT "KORVANTE team <korvante@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tactics board for basketball, in Japanese")
# One line of the control file each: Debian wants them under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [[
A virtual tactics board for basketball with a Japanese user interface.
A coach builds a play as 255 frames of ten players, five red and five
black, and a ball on a full court seen from above, with a comment for
each frame. The players are dragged with the mouse and turned with a
click, the scroll bar plays the frames back like a film, and a play is
kept in a Shift-JIS text file.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Explicit rather than computed: the board also needs Qt's platform plugin,
# its Japanese translations and a font with Japanese glyphs, which no
# library link reveals. The export writes video through Debian 12's FFmpeg
# 5.1 (libavcodec59, libavformat59, libswscale6, libavutil57; for a narrated
# video libswresample4, and libavdevice59 to record the microphone) and animated
# GIF through giflib 5 (libgif7); pictures as SVG through Qt SVG.
set(korvante_depends
    "libc6 (>= 2.34)"
    "libstdc++6 (>= 12)"
    "libqt6core6 (>= 6.4)"
    "libqt6gui6 (>= 6.4)"
    "libqt6widgets6 (>= 6.4)"
    "libqt6svg6 (>= 6.4)"
    qt6-qpa-plugins
    qt6-translations-l10n
    "fonts-ipafont-gothic | fonts-noto-cjk"
    "libavcodec59 (>= 7:5.1)"
    "libavformat59 (>= 7:5.1)"
    "libswscale6 (>= 7:5.1)"
    "libavutil57 (>= 7:5.1)"
    "libswresample4 (>= 7:5.1)"
    "libavdevice59 (>= 7:5.1)"
    "libgif7 (>= 5.2)")
list(JOIN korvante_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
