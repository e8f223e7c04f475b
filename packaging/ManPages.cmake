# Writes the manual pages with the version and the data folder of the installation
# filled in, compressed as Debian wants them (gzip -9n: no name, no time stamp).
# Run at install time, when the prefix is known, with these variables set:
#   manPageSources   the .1.in files
#   manPageStage     a folder of the build to write the finished pages in
#   manPageVersion   the project's version
#   manPageDataDir   the data folder, relative to the prefix or absolute
#   manPageDir       the manual folder, relative to the prefix or absolute
#   manPageGzip      the gzip program

foreach(name manPageDataDir manPageDir)
    if(NOT IS_ABSOLUTE "${${name}}")
        set(${name} "${CMAKE_INSTALL_PREFIX}/${${name}}")
    endif()
endforeach()

file(MAKE_DIRECTORY "${manPageStage}")
set(finishedPages)
foreach(source IN LISTS manPageSources)
    get_filename_component(page "${source}" NAME_WLE)
    set(PROJECT_VERSION "${manPageVersion}")
    set(TREMVIS_DATA_DIR "${manPageDataDir}")
    configure_file("${source}" "${manPageStage}/${page}" @ONLY)
    execute_process(COMMAND "${manPageGzip}" -9nf "${manPageStage}/${page}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip could not compress ${manPageStage}/${page}")
    endif()
    list(APPEND finishedPages "${manPageStage}/${page}.gz")
endforeach()
file(INSTALL ${finishedPages} DESTINATION "${manPageDir}/man1"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
