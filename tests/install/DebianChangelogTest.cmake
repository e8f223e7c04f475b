# Run with cmake -P: the Debian change log written from a Markdown one has an entry for
# each release heading, newest first, with the right day of the week (dpkg and lintian
# check it) and nothing from the Unreleased section.
include(${PACKAGING_DIR}/DebianChangelog.cmake)

set(failures 0)
macro(expectEqual actual expected what)
    if(NOT "${actual}" STREQUAL "${expected}")
        message(SEND_ERROR "${what}: expected \"${expected}\", got \"${actual}\"")
        math(EXPR failures "${failures} + 1")
    endif()
endmacro()

# Dates across a century's leap rule, leap days and the two months Zeller's rule moves.
foreach(row "2026;12;22;Tue" "2000;1;1;Sat" "1900;3;1;Thu" "2024;2;29;Thu" "2023;2;28;Tue" "1999;12;31;Fri")
    list(GET row 0 year)
    list(GET row 1 month)
    list(GET row 2 day)
    list(GET row 3 expected)
    weekdayOf(${year} ${month} ${day} weekday)
    expectEqual("${weekday}" "${expected}" "weekday of ${year}-${month}-${day}")
endforeach()

set(scratch "${CMAKE_CURRENT_BINARY_DIR}/debian-changelog-test")
file(MAKE_DIRECTORY "${scratch}")
file(WRITE "${scratch}/CHANGELOG.md" "# Changes\n\n## Unreleased\n\n- something\n\n## 0.2.0 - 2027-03-01\n\n- more\n\n## 0.1.0 - 2026-12-22\n\n- first\n")
writeDebianChangelog("${scratch}/CHANGELOG.md" "A Maintainer <a@example.org>" "${scratch}/changelog")
file(READ "${scratch}/changelog" written)
set(expected "tremvis (0.2.0) unstable; urgency=medium

  * Release 0.2.0; CHANGELOG.md beside this file tells what it changed.

 -- A Maintainer <a@example.org>  Mon, 01 Mar 2027 00:00:00 +0000

tremvis (0.1.0) unstable; urgency=medium

  * Release 0.1.0; CHANGELOG.md beside this file tells what it changed.

 -- A Maintainer <a@example.org>  Tue, 22 Dec 2026 00:00:00 +0000
")
expectEqual("${written}" "${expected}" "change log")

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} failures")
endif()
