# Derives the host name and the bundle identifier from the configured home
# address, and refuses anything that is not a plain https address: the whole
# confinement of the app rests on this host being right.
function(brisvelde_derive_home url out_host out_bundle_id)
  if(NOT url MATCHES "^[Hh][Tt][Tt][Pp][Ss]://([^/?#]*)(.*)$")
    message(FATAL_ERROR "BRISVELDE_HOME_URL must be an https address, got '${url}'")
  endif()
  set(authority "${CMAKE_MATCH_1}")
  if(authority MATCHES "@")
    message(FATAL_ERROR "BRISVELDE_HOME_URL must not carry user information")
  endif()
  # Drop the port and lowercase what is left. The URL parser keeps a
  # trailing dot, so a host written with one would never match itself: such
  # an address is refused rather than silently changed. (A unit test checks
  # that the parser gives exactly this host for the configured address.)
  string(REGEX REPLACE ":[0-9]*$" "" host "${authority}")
  string(TOLOWER "${host}" host)
  if(host STREQUAL "" OR NOT host MATCHES "^[a-z0-9]([a-z0-9.-]*[a-z0-9])?$" OR host MATCHES "\\.\\.")
    message(FATAL_ERROR "BRISVELDE_HOME_URL needs a plain ASCII host name, got '${authority}'")
  endif()
  string(REPLACE "." ";" labels "${host}")
  list(REVERSE labels)
  list(APPEND labels app)
  list(JOIN labels "." bundle_id)
  set(${out_host} "${host}" PARENT_SCOPE)
  set(${out_bundle_id} "${bundle_id}" PARENT_SCOPE)
endfunction()
