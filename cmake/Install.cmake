# Installing the game like a Linux desktop game: the two programs in bin/, the content in
# share/dunefall/assets (found from the program's own folder at run time), the desktop entry,
# the icon in the hicolor theme and the AppStream metainfo; and a Debian package made by CPack.
# The programs look for DUNEFALL_ASSETS_FROM_BIN (set in the top CMakeLists) beside themselves.
set(DUNEFALL_APP_ID io.github.dunefall.Dunefall)
set(DUNEFALL_INSTALLED_ASSETS "${CMAKE_INSTALL_DATADIR}/dunefall/assets")

install(TARGETS dunefall dunefall-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${DUNEFALL_INSTALLED_ASSETS})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${DUNEFALL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${DUNEFALL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${DUNEFALL_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${DUNEFALL_APP_ID}-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${DUNEFALL_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME dunefall)
set(CPACK_PACKAGE_VENDOR "The Dunefall team")
set(CPACK_PACKAGE_CONTACT "The Dunefall team <team@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual physics puzzle game: dig channels in the sand, roll the balls into the truck")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked, so the linked-library scan cannot see them: the GL
# driver, the font fontconfig finds, and the window, text, icon and sound libraries the programs
# open on first use (src/platform/core/LazyLibrary.h).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, libegl1, fonts-dejavu-core, libsdl2-2.0-0, libsdl2-ttf-2.0-0, librsvg2-2, libfontconfig1, libopenal1")
include(CPack)
