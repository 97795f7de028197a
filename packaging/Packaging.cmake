# ---- Installing like a desktop game, and a Debian package: cpack -G DEB (docs/packaging.md) ----
# Included by the top-level CMakeLists.txt after the tilechase target.
include(GNUInstallDirs)

# Debian puts games in <prefix>/games: /usr/games in the package, /usr/local/games with a plain
# `cmake --install`; both are on a Debian user's PATH, so the menu entry's Exec=tilechase finds it.
set(TILECHASE_INSTALL_GAMESDIR games CACHE STRING "Folder of the tilechase executable under the install prefix")
# The project's web address, for the package's Homepage and the software centre's screenshots.
set(TILECHASE_HOMEPAGE "https://tilechase.invalid" CACHE STRING "Web address of the project")
set(TILECHASE_APP_ID com.pulsargames.tilechase)  # the game's bundle identifier
set(TILECHASE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/tilechase)
set(TILECHASE_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${TILECHASE_PACKAGING_OUT})
set(TILECHASE_CHANGELOG ${CMAKE_SOURCE_DIR}/packaging/changelog)
set(TILECHASE_DESCRIPTION ${CMAKE_SOURCE_DIR}/packaging/description.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TILECHASE_CHANGELOG} ${TILECHASE_DESCRIPTION})
include(${CMAKE_SOURCE_DIR}/packaging/Metainfo.cmake)

install(TARGETS tilechase RUNTIME DESTINATION ${TILECHASE_INSTALL_GAMESDIR})
# A stripped install (cpack, cmake --install --strip) also drops the compilers' notes, as dh_strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TILECHASE_INSTALL_GAMESDIR}/tilechase\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
# Relocations resolved at start, so that the whole table of them can be made read-only.
target_link_options(tilechase PRIVATE LINKER:-z,relro,-z,now)
install(DIRECTORY resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tilechase/resources)
install(FILES packaging/tilechase.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/tilechase.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TILECHASE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright DESTINATION ${TILECHASE_DOCDIR})

# The changelog, compressed without a time stamp so that two builds give the same file.
add_custom_command(OUTPUT ${TILECHASE_PACKAGING_OUT}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${TILECHASE_CHANGELOG} ${TILECHASE_PACKAGING_OUT}/changelog
  COMMAND gzip -9nf ${TILECHASE_PACKAGING_OUT}/changelog
  DEPENDS ${TILECHASE_CHANGELOG} VERBATIM)
add_custom_target(tilechase_changelog ALL DEPENDS ${TILECHASE_PACKAGING_OUT}/changelog.gz)
install(FILES ${TILECHASE_PACKAGING_OUT}/changelog.gz DESTINATION ${TILECHASE_DOCDIR})

# The manual page, made from `tilechase --help` by help2man whenever the executable changes.
find_program(HELP2MAN_EXECUTABLE help2man)
if(HELP2MAN_EXECUTABLE)
  set(TILECHASE_MANPAGE ${TILECHASE_PACKAGING_OUT}/tilechase.6.gz)
  add_custom_command(OUTPUT ${TILECHASE_MANPAGE}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TILECHASE_RELEASE_EPOCH}
            ${CMAKE_SOURCE_DIR}/packaging/make-manpage $<TARGET_FILE:tilechase> ${PROJECT_VERSION} ${TILECHASE_MANPAGE}
    DEPENDS tilechase ${CMAKE_SOURCE_DIR}/packaging/make-manpage VERBATIM)
  add_custom_target(tilechase_manpage ALL DEPENDS ${TILECHASE_MANPAGE})
  install(FILES ${TILECHASE_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  set(TILECHASE_MANPAGE "")
  message(WARNING "help2man not found: no manual page, and no Debian package (scripts/deps installs it)")
endif()

set(CPACK_PACKAGE_NAME tilechase)
set(CPACK_PACKAGE_VENDOR "Tilechase")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Single-player 3D chase game over a grid of floor tiles")
# Read here rather than through CPACK_PACKAGE_DESCRIPTION_FILE, which cpack escapes for XML.
file(READ ${TILECHASE_DESCRIPTION} CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "Tilechase maintainers <maintainers@tilechase.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TILECHASE_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the runtime libraries, found by dpkg-shlibdeps
# FFmpeg and SDL2_mixer are opened with dlopen, so dpkg-shlibdeps does not see them: their
# packages are named here, by the major versions the build was compiled against.
set(TILECHASE_DLOPEN_PACKAGES "libsdl2-mixer-2.0-0")
foreach(module libavformat libavcodec libswscale libavutil)
  string(REGEX MATCH "^[0-9]+" major "${FFMPEG_${module}_VERSION}")
  string(APPEND TILECHASE_DLOPEN_PACKAGES ", ${module}${major}")
endforeach()
# fonts-dejavu-core: the UI font (FontLookup).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, ${TILECHASE_DLOPEN_PACKAGES}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Refuses a package without its manual page (packaging/CPackOptions.cmake.in).
configure_file(${CMAKE_SOURCE_DIR}/packaging/CPackOptions.cmake.in ${TILECHASE_PACKAGING_OUT}/CPackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${TILECHASE_PACKAGING_OUT}/CPackOptions.cmake)
include(CPack)
