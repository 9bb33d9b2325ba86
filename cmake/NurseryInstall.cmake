# Installing the game like a desktop game: the program, the generated pack and the autoplay
# scripts, a menu entry, an icon in the theme's sizes, AppStream metainfo, a manual page made
# from the option table; and a Debian package of it all (cpack -G DEB, the `package` preset).
include(GNUInstallDirs)

set(NURSERY_APP_ID "org.nursery.Nursery")
# The date of this version's release (bump with the project version).
set(NURSERY_RELEASE_DATE "2026-12-26")
set(NURSERY_RELEASE_DATE_RFC2822 "Sat, 26 Dec 2026 00:00:00 +0000")
set(NURSERY_MAINTAINER "nursery developers <nursery-developers@example.org>" CACHE STRING
    "Maintainer of the Debian package and its changelog (name <address>); set a real address to publish")
set(NURSERY_SCREENSHOT_BASE_URL "" CACHE STRING
    "Web address under which docs/gallery/ is published; when set, the AppStream metainfo lists the gallery's screenshots")
option(NURSERY_SYSTEM_FONTS
    "Install the pack's fonts as links to the system's DejaVu fonts (for distribution packages) instead of copies" OFF)

set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})

# ---- metainfo: the gallery's screenshots when there is a place on the web that serves them ----
set(NURSERY_METAINFO_SCREENSHOTS "")
if(NURSERY_SCREENSHOT_BASE_URL)
  set(shots "  <screenshots>\n")
  set(kind "default")
  foreach(shot title chooser bath_06_soaped loading)
    if(EXISTS ${CMAKE_SOURCE_DIR}/docs/gallery/${shot}.png)
      string(APPEND shots "    <screenshot type=\"${kind}\">\n      <image>${NURSERY_SCREENSHOT_BASE_URL}/${shot}.png</image>\n    </screenshot>\n")
      set(kind "extra")
    endif()
  endforeach()
  string(APPEND shots "  </screenshots>\n")
  set(NURSERY_METAINFO_SCREENSHOTS "${shots}")
endif()
configure_file(${CMAKE_SOURCE_DIR}/packaging/${NURSERY_APP_ID}.metainfo.xml.in
               ${pkg_out}/${NURSERY_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${pkg_out}/changelog @ONLY)

# ---- generated files: the manual page (from the option table), the icons, the compressed docs ----
find_program(GZIP_PROGRAM gzip REQUIRED)
add_executable(nursery_manpage ${CMAKE_SOURCE_DIR}/tools/manpage.cpp)
target_link_libraries(nursery_manpage PRIVATE nursery_host nursery_warnings)
add_custom_command(OUTPUT ${pkg_out}/nursery.6.gz
  COMMAND nursery_manpage ${pkg_out}/nursery.6
  COMMAND ${GZIP_PROGRAM} -9nf ${pkg_out}/nursery.6
  DEPENDS nursery_manpage
  COMMENT "Writing the manual page nursery(6)" VERBATIM)
add_custom_command(OUTPUT ${pkg_out}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nkf ${pkg_out}/changelog
  DEPENDS ${pkg_out}/changelog VERBATIM)
add_executable(icon_generator ${CMAKE_SOURCE_DIR}/assets/generator/icon_main.cpp ${CMAKE_SOURCE_DIR}/assets/generator/icon.cpp)
target_include_directories(icon_generator PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(icon_generator PRIVATE asset_drawing nursery_warnings)
set(icon_sizes 16 24 32 48 64 128 256 512)
add_custom_command(OUTPUT ${pkg_out}/icons.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${pkg_out}/icons
  COMMAND icon_generator --out ${pkg_out}/icons --name ${NURSERY_APP_ID} ${icon_sizes}
  COMMAND ${CMAKE_COMMAND} -E touch ${pkg_out}/icons.stamp
  DEPENDS icon_generator COMMENT "Drawing the icon" VERBATIM)
add_custom_target(nursery_desktop_files ALL
  DEPENDS ${pkg_out}/nursery.6.gz ${pkg_out}/changelog.gz ${pkg_out}/icons.stamp)

# ---- what goes where ----
install(TARGETS nursery RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(share ${CMAKE_INSTALL_DATADIR}/nursery)
if(NURSERY_SYSTEM_FONTS)
  install(DIRECTORY ${NURSERY_ASSET_DIR}/ DESTINATION ${share} PATTERN fonts EXCLUDE)
  # The pack's font rows name their DejaVu source: link each to the system's copy.
  file(STRINGS ${CMAKE_SOURCE_DIR}/assets/manifest.tsv font_rows REGEX "^[^#][^\t]*\tfont\t")
  foreach(row IN LISTS font_rows)
    string(REPLACE "\t" ";" cols "${row}")
    list(GET cols 0 font_name)
    list(GET cols 7 font_source)
    # Relative to the prefix, as Debian wants links within /usr (and so that DESTDIR staging works).
    install(CODE "
      set(link \"\${CMAKE_INSTALL_PREFIX}/${share}/${font_name}\")
      get_filename_component(dir \"\${link}\" DIRECTORY)
      file(RELATIVE_PATH target \"\${dir}\" \"${NURSERY_DEJAVU_DIR}/${font_source}\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${dir}\")
      file(CREATE_LINK \"\${target}\" \"\$ENV{DESTDIR}\${link}\" SYMBOLIC)
      message(STATUS \"Linking: \$ENV{DESTDIR}\${link} -> \${target}\")")
  endforeach()
else()
  install(DIRECTORY ${NURSERY_ASSET_DIR}/ DESTINATION ${share})
endif()
# The autoplay's scripts, in the layout it looks for (see platform/host/install_paths.h).
file(GLOB_RECURSE autoplay_scripts CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
     ${CMAKE_SOURCE_DIR}/game/*/autoplay*.script ${CMAKE_SOURCE_DIR}/tools/autoplay/*.script)
foreach(script IN LISTS autoplay_scripts)
  get_filename_component(script_dir ${script} DIRECTORY)
  install(FILES ${CMAKE_SOURCE_DIR}/${script} DESTINATION ${share}/autoplay/${script_dir})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${NURSERY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg_out}/${NURSERY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${pkg_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${pkg_out}/nursery.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${pkg_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- the Debian package ----
set(CPACK_PACKAGE_NAME nursery)
set(CPACK_PACKAGE_VENDOR "the nursery developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${NURSERY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch game for small children: look after a baby")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NURSERY_MAINTAINER}")
# The libraries it links (SDL2 and its image, mixer and ttf parts, pixman, libpng, pugixml, zlib,
# the C++ runtime) are found by dpkg-shlibdeps from the program itself, with their versions.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# CPack writes the summary as the first line and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A child looks after a baby through seven activities, each one screen of big
pictures: a bath, a meal, nappy and nail care, a visit to the doctor,
dressing up, tidying the room and mending toys. A pointing hand shows what to
do, a bar fills while the child rubs or wipes, and a finished tool earns a
sparkle and a word of praise.

This build carries a generated placeholder set of pictures and sounds.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
