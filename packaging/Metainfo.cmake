# The AppStream metainfo of the software centres, made at configure time from
# packaging/tilechase.metainfo.xml.in: the description from packaging/description.txt, the
# releases from packaging/changelog, the screenshots from docs/images. Sets TILECHASE_METAINFO
# (the file) and TILECHASE_RELEASE_EPOCH (the latest release's time, which dates the manual page).

# The changelog's latest entry is the version being built.
file(STRINGS ${TILECHASE_CHANGELOG} latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^tilechase \\(([^)]+)\\)" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog starts with '${latest}', not with version ${PROJECT_VERSION}: add its entry")
endif()
file(STRINGS ${TILECHASE_CHANGELOG} trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- [^>]*>  " "" latest_date "${trailer}")
execute_process(COMMAND date -u -d "${latest_date}" +%s OUTPUT_VARIABLE TILECHASE_RELEASE_EPOCH
  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "packaging/changelog: '${latest_date}' is not a date")
endif()

foreach(part releases description)
  set(input ${TILECHASE_CHANGELOG})
  if(part STREQUAL description)
    set(input ${TILECHASE_DESCRIPTION})
  endif()
  execute_process(COMMAND awk -v what=${part} -f ${CMAKE_SOURCE_DIR}/packaging/metainfo.awk ${input}
    OUTPUT_VARIABLE xml RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR xml STREQUAL "")
    message(FATAL_ERROR "packaging/metainfo.awk made no ${part} from ${input}")
  endif()
  string(TOUPPER ${part} upper)
  set(TILECHASE_METAINFO_${upper} "${xml}")
endforeach()

# file|caption; the first is the software centre's default picture.
set(screenshots
  "match.png|A match: the Runner unlocking tiles while the Neighbor chases"
  "main-menu.png|The main menu"
  "custom-setup.png|Setting up a custom match"
  "win.png|The win dialogue with the coins earned")
set(TILECHASE_METAINFO_SCREENSHOTS "")
set(kind " type=\"default\"")
foreach(entry IN LISTS screenshots)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 image)
  list(GET fields 1 caption)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/docs/images/${image})
    message(FATAL_ERROR "The metainfo shows docs/images/${image}, which is not there")
  endif()
  string(APPEND TILECHASE_METAINFO_SCREENSHOTS
    "    <screenshot${kind}>\n      <caption>${caption}</caption>\n"
    "      <image>${TILECHASE_HOMEPAGE}/images/${image}</image>\n    </screenshot>\n")
  set(kind "")
endforeach()

set(TILECHASE_METAINFO ${TILECHASE_PACKAGING_OUT}/${TILECHASE_APP_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tilechase.metainfo.xml.in ${TILECHASE_METAINFO} @ONLY)
