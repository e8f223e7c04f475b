# What an installation holds besides the programs, and the Debian package that CPack
# makes of it (cpack -G DEB in the build folder).
include(GNUInstallDirs)

# The data, its README and the licences of its sources; the README, the licence and
# the change log of the project.
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tremvis/data)
install(FILES README.md LICENSE CHANGELOG.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Only the package, installed into /usr, tells lintian which of its findings are meant.
install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        file(INSTALL \"${PROJECT_SOURCE_DIR}/packaging/lintian-overrides\"
             DESTINATION \"/usr/share/lintian/overrides\" RENAME tremvis)
    endif()
")

# The manual pages name the data folder, so they are finished at install time, when
# the prefix is known (~/.local for one, /usr in the package).
find_program(TREMVIS_GZIP gzip REQUIRED)
set(TREMVIS_MAN_PAGES man/tremvis.1.in man/tremvis-import.1.in man/tremvis-synth.1.in man/tremvis-movie.1.in
    man/tremvis-stats.1.in)
list(TRANSFORM TREMVIS_MAN_PAGES PREPEND "${PROJECT_SOURCE_DIR}/")
install(CODE "
    set(manPageSources \"${TREMVIS_MAN_PAGES}\")
    set(manPageStage \"${PROJECT_BINARY_DIR}/man-install\")
    set(manPageVersion \"${PROJECT_VERSION}\")
    set(manPageDataDir \"${CMAKE_INSTALL_DATADIR}/tremvis/data\")
    set(manPageDir \"${CMAKE_INSTALL_MANDIR}\")
    set(manPageGzip \"${TREMVIS_GZIP}\")
    include(\"${PROJECT_SOURCE_DIR}/packaging/ManPages.cmake\")
")

set(TREMVIS_MAINTAINER "tremvis developers <tremvis@example.org>"
    CACHE STRING "The maintainer named in the Debian package")

# Debian asks every package for a change log in its own format; this one has an entry
# for each release of CHANGELOG.md ("## VERSION - YYYY-MM-DD") that points there.
include(${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake)
writeDebianChangelog("${PROJECT_SOURCE_DIR}/CHANGELOG.md" "${TREMVIS_MAINTAINER}"
                     "${PROJECT_BINARY_DIR}/packaging/changelog")
execute_process(COMMAND "${TREMVIS_GZIP}" -9nf "${PROJECT_BINARY_DIR}/packaging/changelog" COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
install(FILES "${PROJECT_BINARY_DIR}/packaging/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tremvis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TREMVIS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D earthquake catalogue viewer with time playback")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "tremvis shows an earthquake catalogue in 3D over a coast outline and a list of\n"
    "cities, each quake a cross at its place and depth, sized and coloured by its\n"
    "magnitude, and plays a 30-day window through the catalogue. The main view is\n"
    "turned with the mouse and zoomed, panned and exaggerated in depth from the\n"
    "keyboard; three fixed views look from above, from the south and from the east.\n"
    "\n"
    "tremvis-import converts catalogues (QuakeML, USGS CSV, GeoJSON feeds, FDSN\n"
    "event text, delimited tables, gzip-compressed or not), land polygons and\n"
    "borders (GeoJSON, TopoJSON) and city lists into the viewer's files;\n"
    "tremvis-movie records the playback offscreen as MP4, GIF or PNG frames;\n"
    "tremvis-synth writes synthetic catalogues; tremvis-stats gives a catalogue's\n"
    "rate, magnitude of completeness and b-value. Forty years of the USGS catalogue\n"
    "of California come with it, over coast lines, borders and cities.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# tremvis-movie draws its titles, date stamps and legends in DejaVu Sans, read at
# run time; the libraries (FreeType among them) come from the shared-library scan.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install step then sees the package's own prefix, /usr, which the manual pages name.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
