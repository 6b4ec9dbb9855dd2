# The Linux package: the shipped program, its desktop entry and AppStream
# metadata named after the bundle identifier, and its icons in the hicolor
# theme; `cpack` (or the `package` target) turns it into a .deb.
#
# Include from the top-level CMakeLists.txt after the app's folder, so that
# the target `brisvelde` exists. Only the shipped build is installed.

include(GNUInstallDirs)

set(BRISVELDE_DESCRIPTION "Brisvelde: ${BRISVELDE_HOME_HOST} als app, afgeschermd tegen schermafbeeldingen")
set(BRISVELDE_AUTHORS "Ostrandse Brisvelde Ouders")
set(_brisvelde_packaging_dir "${CMAKE_BINARY_DIR}/packaging/linux")

configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/app.desktop.in
  ${_brisvelde_packaging_dir}/${BRISVELDE_BUNDLE_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/app.metainfo.xml.in
  ${_brisvelde_packaging_dir}/${BRISVELDE_BUNDLE_ID}.metainfo.xml @ONLY)

install(TARGETS brisvelde RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_brisvelde_packaging_dir}/${BRISVELDE_BUNDLE_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_brisvelde_packaging_dir}/${BRISVELDE_BUNDLE_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(icon IN ITEMS "32x32:32x32.png" "128x128:128x128.png" "256x256:128x128@2x.png")
  string(REPLACE ":" ";" icon "${icon}")
  list(GET icon 0 size)
  list(GET icon 1 file)
  install(FILES ${PROJECT_SOURCE_DIR}/app/icons/${file}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps
    RENAME ${BRISVELDE_BUNDLE_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisvelde)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${BRISVELDE_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${BRISVELDE_AUTHORS}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${BRISVELDE_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "${BRISVELDE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRISVELDE_AUTHORS}")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries come from dpkg-shlibdeps (GIO, in libglib2.0-0, hands addresses
# to the desktop's default handler inside the process).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
