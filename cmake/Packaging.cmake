# What `cmake --install` puts where (GNU install directories), and the Debian package CPack
# makes from it. The game finds its assets from its own folder (see app/CMakeLists.txt), so the
# installed tree runs from any prefix.

get_property(DEVOUR_ASSET_DIR GLOBAL PROPERTY DEVOUR_ASSET_DIR)
if(DEVOUR_ASSET_DIR)
    # The contact sheet is for developers looking at the art, not for players.
    install(DIRECTORY ${DEVOUR_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/devour
        PATTERN contact_sheet.png EXCLUDE)
    foreach(size 48 128 256)
        install(FILES ${DEVOUR_ASSET_DIR}/icons/devour_${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME devour.png)
    endforeach()
endif()

# Debian keeps games in /usr/games: the same program is reachable there too.
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games\")
    file(CREATE_LINK ../${CMAKE_INSTALL_BINDIR}/devour
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/devour\" SYMBOLIC)")

set(DEVOUR_APP_ID org.devour.Devour)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${DEVOUR_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${DEVOUR_APP_ID}.metainfo.xml
    ${CMAKE_BINARY_DIR}/packaging/${DEVOUR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${DEVOUR_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants the copyright file and a compressed changelog in the package's doc folder.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Package changelog")
add_custom_target(devour_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME devour)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The devour developers")
set(CPACK_PACKAGE_CONTACT "The devour developers <devour@devour-game.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: eat smaller monsters, dodge bigger ones")
set(CPACK_PACKAGE_DESCRIPTION "A casual arcade game played with one finger or the mouse.
Steer a monster around the arena, eat the monsters smaller than you and
the apples, and grow up a ladder of thirteen monster kinds while dodging
the bigger ones. Surges, a troublemaker who demands apples, a lucky wheel
and a lucky box keep every match different.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # devour_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://devour.invalid/")
# dpkg-shlibdeps finds the libraries the executable links; those the game opens at run time
# (the sound mixer, the picture downloads) and the fonts it reads are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-mixer-2.0-0, libcurl4, fontconfig, fonts-dejavu-core, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
