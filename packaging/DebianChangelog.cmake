# writeDebianChangelog(source maintainer output): writes a Debian change log with one
# entry for each release heading "## VERSION - YYYY-MM-DD" of the Markdown change log,
# newest first as both logs keep them.

# Sets out to the day of the week ("Mon" ... "Sun") of a Gregorian date (Zeller's rule).
function(weekdayOf year month day out)
    if(month LESS 3)
        math(EXPR month "${month} + 12")
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR century "${year} / 100")
    math(EXPR yearOfCentury "${year} % 100")
    math(EXPR weekday "(${day} + (13 * (${month} + 1)) / 5 + ${yearOfCentury} + ${yearOfCentury} / 4 + ${century} / 4 + 5 * ${century}) % 7")
    set(names Sat Sun Mon Tue Wed Thu Fri)
    list(GET names ${weekday} name)
    set(${out} ${name} PARENT_SCOPE)
endfunction()

function(writeDebianChangelog source maintainer output)
    set(monthNames Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    file(STRINGS "${source}" headings REGEX "^## [0-9][0-9.]* - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    if(NOT headings)
        message(FATAL_ERROR "${source} has no release heading such as \"## 0.1.0 - 2026-12-22\"")
    endif()
    set(text "")
    foreach(heading IN LISTS headings)
        string(REGEX MATCH "^## ([0-9.]+) - ([0-9]+)-([0-9]+)-([0-9]+)$" matched "${heading}")
        set(version ${CMAKE_MATCH_1})
        set(year ${CMAKE_MATCH_2})
        math(EXPR month "${CMAKE_MATCH_3}")
        math(EXPR day "${CMAKE_MATCH_4}")
        weekdayOf(${year} ${month} ${day} weekday)
        math(EXPR monthIndex "${month} - 1")
        list(GET monthNames ${monthIndex} monthName)
        string(APPEND text "tremvis (${version}) unstable; urgency=medium\n\n"
            "  * Release ${version}; CHANGELOG.md beside this file tells what it changed.\n\n"
            " -- ${maintainer}  ${weekday}, ${CMAKE_MATCH_4} ${monthName} ${year} 00:00:00 +0000\n\n")
    endforeach()
    string(REGEX REPLACE "\n\n$" "\n" text "${text}")
    file(WRITE "${output}" "${text}")
endfunction()
