# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` builds from the same rules. Included from the top-level
# CMakeLists after the tools, so that every tool target exists.
include(GNUInstallDirs)

set(ZORVIK_APP_ID org.zorvik.Zorvik)
set(ZORVIK_PROGRAMS zorvik zorvik-gen zorvik-query zorvik-update zorvik-import zorvik-map)
set(ZORVIK_INSTALLED_PROGRAMS)
foreach(program ${ZORVIK_PROGRAMS})
    if(TARGET ${program})
        list(APPEND ZORVIK_INSTALLED_PROGRAMS ${program})
    endif()
endforeach()
install(TARGETS ${ZORVIK_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# An installed copy recognises itself by this launcher beside its bin folder
# (platform/ProgramFolder), and keeps its data in the user's folder.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${ZORVIK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${ZORVIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Drawn by zorvik-pics --icons from the design of picture 128.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages go in compressed, as Debian wants them.
find_program(ZORVIK_GZIP gzip REQUIRED)
set(ZORVIK_MAN_PAGES)
foreach(program ${ZORVIK_INSTALLED_PROGRAMS})
    # Each page's header names the project's version, whatever it says in
    # the source.
    set(source ${CMAKE_CURRENT_LIST_DIR}/man/${program}.1)
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    file(READ ${source} text)
    string(REGEX REPLACE "\"Zorvik [0-9.]+\"" "\"Zorvik ${PROJECT_VERSION}\"" text "${text}")
    file(GENERATE OUTPUT ${page} CONTENT "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    set(packed ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${packed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
        COMMAND ${ZORVIK_GZIP} -9nc ${page} > ${packed}
        DEPENDS ${page} VERBATIM)
    list(APPEND ZORVIK_MAN_PAGES ${packed})
endforeach()
add_custom_target(zorvik_man_pages ALL DEPENDS ${ZORVIK_MAN_PAGES})
install(FILES ${ZORVIK_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME zorvik)
set(CPACK_PACKAGE_VENDOR "Zorvik developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline city business directory")
set(CPACK_PACKAGE_DESCRIPTION
    "Zorvik finds a city's organisations and their branches by name, address, metro
station, telephone, rubric, brand or keyword, shows their cards, keeps favourites,
a history and the user's notes and ratings, and installs database updates, all
without a network. The interface is Russian. zorvik-gen writes a sample city;
zorvik-query and zorvik-update serve scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zorvik developers <maintainers@zorvik.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# The libraries come from the binaries themselves (dpkg-shlibdeps); the fonts
# are opened by path at start-up (platform/AppFonts) and Qt's own Russian
# texts are loaded from its translations folder, so those are named here.
set(ZORVIK_FONT_DEPENDS "fonts-wine, fonts-dejavu-extra | fonts-liberation, qt6-translations-l10n")
find_program(ZORVIK_SHLIBDEPS dpkg-shlibdeps)
if(ZORVIK_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ZORVIK_FONT_DEPENDS}")
else()
    # Without dpkg-dev the libraries are named by hand, without versions.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libc6, libstdc++6, libqt6core6, libqt6gui6, libqt6widgets6, libqt6network6, libsqlite3-0, ${ZORVIK_FONT_DEPENDS}")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
