# The newest entry of packaging/changelog names the release: its upstream version must be the
# project's, and it gives the package's Debian revision (SHARDWICK_DEBIAN_REVISION) and the
# release's date as YYYY-MM-DD (SHARDWICK_RELEASE_DATE) for the manual page and the metainfo.
# A change to the changelog configures the build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog SHARDWICK_CHANGELOG_TOP LIMIT_COUNT 1)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog SHARDWICK_CHANGELOG_TRAILER REGEX "^ -- " LIMIT_COUNT 1)
if(NOT SHARDWICK_CHANGELOG_TOP MATCHES "^shardwick \\(([^-)]+)-([^)]+)\\)"
   OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is not for version ${PROJECT_VERSION}")
endif()
set(SHARDWICK_DEBIAN_REVISION ${CMAKE_MATCH_2})
if(NOT SHARDWICK_CHANGELOG_TRAILER MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "packaging/changelog's newest entry has no date")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
set(SHARDWICK_RELEASE_DATE ${year}-${month}-${day})
