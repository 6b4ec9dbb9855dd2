# What the build makes of a home address: for every host of
# application_ids.txt the host and application id, and for addresses that
# can never give a working app a refusal that says why.
#
#   cmake -DSOURCE_DIR=<source dir> -P home_site_derivation.cmake
#
# With -DURL=<address> it derives that one address and prints "host id";
# the refusals run this way, since a refused address ends the script.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/HomeSite.cmake)

if(DEFINED URL)
  brisvelde_derive_home("${URL}" host id)
  message("${host} ${id}")
  return()
endif()

set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

file(STRINGS ${SOURCE_DIR}/tests/unit/application_ids.txt rows REGEX "^[^#]")
list(LENGTH rows count)
if(count LESS 10)
  fail("application_ids.txt has only ${count} rows")
endif()
foreach(row IN LISTS rows)
  separate_arguments(row UNIX_COMMAND "${row}")
  list(GET row 0 expected_host)
  list(GET row 1 expected_id)
  brisvelde_derive_home("https://${expected_host}/" host id)
  if(NOT host STREQUAL expected_host OR NOT id STREQUAL expected_id)
    fail("https://${expected_host}/ gave host '${host}' and id '${id}', expected '${expected_id}'")
  endif()
endforeach()

# The address as written: port, letter case and path do not change the host.
brisvelde_derive_home("https://WWW.9292.NL:8443/reisadvies?x=1" host id)
if(NOT host STREQUAL "www.9292.nl" OR NOT id STREQUAL "nl._9292.www.app")
  fail("https://WWW.9292.NL:8443/reisadvies?x=1 gave '${host}' and '${id}'")
endif()

# Address, then a piece of the message that must explain the refusal.
string(REPEAT "a" 63 a63)
set(long_host "${a63}.${a63}.${a63}.${a63}")
set(refusals
  "http://9292.nl/|must be an https address"
  "https://gebruiker@9292.nl/|must not carry user information"
  "https://[::1]/|IPv6 address"
  "https://[2001:db8::1]:8443/|IPv6 address"
  "https://127.1/|read it as an IPv4 address"
  "https://1.2.3.256/|read it as an IPv4 address"
  "https://0x7f.0.0.1/|read it as an IPv4 address"
  "https://192.0.2.01/|read it as an IPv4 address"
  "https://voorbeeld.12/|read it as an IPv4 address"
  "https://school.0x1f/|read it as an IPv4 address"
  "https://bücher.example/|xn--"
  "https://9292.nl./|plain ASCII host name"
  "https://a..nl/|plain ASCII host name"
  "https://${long_host}/|at most 255 are allowed"
)
foreach(refusal IN LISTS refusals)
  string(REPLACE "|" ";" refusal "${refusal}")
  list(GET refusal 0 url)
  list(GET refusal 1 reason)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DURL=${url} -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  if(status EQUAL 0)
    fail("${url} was accepted: ${output}")
  else()
    string(FIND "${output}" "${reason}" at)
    if(at EQUAL -1)
      fail("${url} was refused without '${reason}': ${output}")
    endif()
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures} home site derivations failed")
endif()
message("home site derivations passed")
