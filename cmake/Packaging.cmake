# The Linux package: the shipped program, its desktop entry, AppStream
# metadata and icons named after the application id, a manual page, the
# changelog and the copyright file; `cpack` (or `make package`) turns it into
# a .deb that lintian accepts and that two builds of one commit make
# byte for byte alike.
#
# Include from the top-level CMakeLists.txt after the app's folder, so that
# the target `brisvelde` exists. Only the shipped build is installed.

include(GNUInstallDirs)

set(BRISVELDE_MAINTAINER "Ostrandse Brisvelde Ouders <brisvelde@brisvelde.nl>" CACHE STRING
  "Maintainer of the .deb, as \"Name <address>\"")
if(NOT BRISVELDE_MAINTAINER MATCHES "^[^<>@,]*[^<>@, ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "BRISVELDE_MAINTAINER must read \"Name <address>\", got '${BRISVELDE_MAINTAINER}'")
endif()

set(BRISVELDE_AUTHORS "Ostrandse Brisvelde Ouders")
# The release the changelog, manual page and AppStream metadata describe.
set(BRISVELDE_RELEASE_DATE 2026-12-16)
# Each Debian release gets a .deb built in it, against its own libraries, so
# the package's version names the release it was built for, as Debian names
# its own updates to a stable release: 1.0.0+deb12u1 on Debian 12,
# 1.0.0+deb13u1 on Debian 13. The two sort in release order (an upgrade from
# Debian 12 to 13 replaces the one with the other) and after the plain
# version, and the next upstream version sorts after both. On anything but
# Debian 12 or 13 the version is the plain one and the changelog's
# distribution "unstable".
set(_brisvelde_debian_release "")
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release _brisvelde_os_release REGEX "^(ID|VERSION_ID)=")
  if("ID=debian" IN_LIST _brisvelde_os_release)
    foreach(line IN LISTS _brisvelde_os_release)
      if(line MATCHES "^VERSION_ID=\"?([0-9]+)\"?$")
        set(_brisvelde_debian_release "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
endif()
set(_brisvelde_debian_codenames 12 bookworm 13 trixie)
list(FIND _brisvelde_debian_codenames "${_brisvelde_debian_release}" _brisvelde_release_index)
if(_brisvelde_debian_release MATCHES "^[0-9]+$" AND _brisvelde_release_index GREATER_EQUAL 0)
  math(EXPR _brisvelde_release_index "${_brisvelde_release_index} + 1")
  list(GET _brisvelde_debian_codenames ${_brisvelde_release_index} BRISVELDE_DEB_DISTRIBUTION)
  set(BRISVELDE_DEB_VERSION "${PROJECT_VERSION}+deb${_brisvelde_debian_release}u1")
else()
  set(BRISVELDE_DEB_DISTRIBUTION unstable)
  set(BRISVELDE_DEB_VERSION "${PROJECT_VERSION}")
endif()
message(STATUS "Package: brisvelde ${BRISVELDE_DEB_VERSION} (${BRISVELDE_DEB_DISTRIBUTION})")

set(_brisvelde_packaging_source "${PROJECT_SOURCE_DIR}/packaging/linux")
set(_brisvelde_packaging_dir "${CMAKE_BINARY_DIR}/packaging/linux")

# The package's texts. Part of the app's own identity, but on Linux they must
# not promise what no Linux desktop lets an app do (keep its window out of
# other programs' captures), so they say the opposite plainly. The first
# paragraph of description.in is the summary, the others the long text.
configure_file(${_brisvelde_packaging_source}/description.in ${_brisvelde_packaging_dir}/description @ONLY)
file(READ ${_brisvelde_packaging_dir}/description _brisvelde_description)
string(STRIP "${_brisvelde_description}" _brisvelde_description)
string(REPLACE "\n\n" ";" _brisvelde_paragraphs "${_brisvelde_description}")
list(POP_FRONT _brisvelde_paragraphs BRISVELDE_SUMMARY)

function(_brisvelde_xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# `text` broken into lines of at most `width` characters, between words.
function(_brisvelde_wrap text width out)
  string(REGEX REPLACE "[ \n]+" ";" words "${text}")
  set(lines "")
  set(line "")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line STREQUAL "")
      set(line "${word}")
    elseif(length GREATER width)
      string(APPEND lines "${line}\n")
      set(line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  set(${out} "${lines}${line}" PARENT_SCOPE)
endfunction()

set(BRISVELDE_LONG_DESCRIPTION "")
set(BRISVELDE_DESCRIPTION_XML "")
foreach(paragraph IN LISTS _brisvelde_paragraphs)
  _brisvelde_wrap("${paragraph}" 72 wrapped)
  if(BRISVELDE_LONG_DESCRIPTION)
    string(APPEND BRISVELDE_LONG_DESCRIPTION "\n\n")
  endif()
  string(APPEND BRISVELDE_LONG_DESCRIPTION "${wrapped}")
  _brisvelde_xml_escape("${paragraph}" paragraph)
  string(APPEND BRISVELDE_DESCRIPTION_XML "    <p>${paragraph}</p>\n")
endforeach()
_brisvelde_xml_escape("${BRISVELDE_HOME_URL}" BRISVELDE_HOME_URL_XML)
string(REPLACE "\\" "\\e" BRISVELDE_HOME_URL_ROFF "${BRISVELDE_HOME_URL}")
string(REPLACE "-" "\\-" BRISVELDE_HOME_URL_ROFF "${BRISVELDE_HOME_URL_ROFF}")

configure_file(${_brisvelde_packaging_source}/app.desktop.in
  ${_brisvelde_packaging_dir}/${BRISVELDE_BUNDLE_ID}.desktop @ONLY)
configure_file(${_brisvelde_packaging_source}/app.metainfo.xml.in
  ${_brisvelde_packaging_dir}/${BRISVELDE_BUNDLE_ID}.metainfo.xml @ONLY)
configure_file(${_brisvelde_packaging_source}/copyright.in ${_brisvelde_packaging_dir}/copyright @ONLY)
configure_file(${_brisvelde_packaging_source}/changelog.in ${_brisvelde_packaging_dir}/changelog @ONLY)
configure_file(${_brisvelde_packaging_source}/brisvelde.1.in ${_brisvelde_packaging_dir}/brisvelde.1 @ONLY)

# Compressed as Debian asks (gzip -9), without the name and time gzip would
# otherwise store, so the bytes depend on the text alone.
set(_brisvelde_compressed "")
foreach(file IN ITEMS changelog brisvelde.1)
  add_custom_command(OUTPUT ${_brisvelde_packaging_dir}/${file}.gz
    COMMAND gzip -9 --no-name --stdout ${file} > ${file}.gz
    DEPENDS ${_brisvelde_packaging_dir}/${file}
    WORKING_DIRECTORY ${_brisvelde_packaging_dir}
    VERBATIM)
  list(APPEND _brisvelde_compressed ${_brisvelde_packaging_dir}/${file}.gz)
endforeach()
add_custom_target(brisvelde_package_docs ALL DEPENDS ${_brisvelde_compressed})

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
install(FILES ${PROJECT_SOURCE_DIR}/app/icons/brisvelde.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${BRISVELDE_BUNDLE_ID}.svg)
# The app's one manual page is Dutch, like all its text, and lives where
# `man brisvelde` finds it in every language.
install(FILES ${_brisvelde_packaging_dir}/brisvelde.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_brisvelde_packaging_dir}/copyright ${_brisvelde_packaging_dir}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brisvelde)

# Reproducible archives: every file time in the .deb is SOURCE_DATE_EPOCH,
# from cpack's environment or else the time of the last commit, read when
# cpack runs (so a commit made after configuring counts). cpack reads its
# project config file before it packages, and that sets it.
find_package(Git QUIET)
set(_brisvelde_git "")
if(GIT_FOUND)
  set(_brisvelde_git "${GIT_EXECUTABLE}")
endif()
if(NOT GIT_FOUND OR NOT EXISTS ${PROJECT_SOURCE_DIR}/.git)
  message(STATUS "No git checkout: the .deb takes its file times from SOURCE_DATE_EPOCH when cpack runs, "
    "else from the build")
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake @ONLY CONTENT [[
# Generated by CMake: read by cpack before it packages.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "" AND NOT "@_brisvelde_git@" STREQUAL "")
  execute_process(COMMAND "@_brisvelde_git@" log -1 --format=%ct
    WORKING_DIRECTORY "@PROJECT_SOURCE_DIR@"
    OUTPUT_VARIABLE brisvelde_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(brisvelde_commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${brisvelde_commit_time}")
  endif()
endif()
]])

set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisvelde)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_VERSION ${BRISVELDE_DEB_VERSION})
set(CPACK_PACKAGE_VENDOR "${BRISVELDE_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${BRISVELDE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${BRISVELDE_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION "${BRISVELDE_LONG_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRISVELDE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BRISVELDE_HOME_URL}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Libraries come from dpkg-shlibdeps (GIO, in libglib2.0-0, hands addresses
# to the desktop's default handler inside the process).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text fields are checked in Dutch; WebKit finds the dictionary through
# enchant, and without it the fields are simply not checked.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS hunspell-nl)
include(CPack)
