# Derives the host name and the application id from the configured home
# address, and refuses anything that is not a plain https address: the whole
# confinement of the app rests on this host being right.
#
# The application id names the GApplication, the desktop entry, the AppStream
# component, the icons and the per-user folders, so it must be a valid D-Bus
# well-known name; GLib refuses to start an application under any other.

# The application id for `host`: its labels in reverse order, then "app",
# each made an element of a D-Bus name the way the D-Bus and desktop entry
# specifications recommend: "-" becomes "_", and an element that starts with a
# digit gets a leading "_". "mijn-school.example" gives "example.mijn_school.app",
# "9292.nl" gives "nl._9292.app". Host names hold no "_", so no two hosts
# share an id. (bundle_id_for_host in the app does the same; a unit test
# checks that both agree.)
function(brisvelde_application_id host out_id)
  string(REPLACE "." ";" labels "${host}")
  list(REVERSE labels)
  set(elements "")
  foreach(label IN LISTS labels)
    string(REPLACE "-" "_" element "${label}")
    if(element MATCHES "^[0-9]")
      string(PREPEND element "_")
    endif()
    list(APPEND elements "${element}")
  endforeach()
  list(APPEND elements app)
  list(JOIN elements "." id)
  set(${out_id} "${id}" PARENT_SCOPE)
endfunction()

# Why `id` is not a valid application id, or "" when it is one. The rule is
# the one g_application_id_is_valid applies (a D-Bus well-known name): at
# most 255 characters, two or more elements separated by dots, each element
# non-empty, made of ASCII letters, digits, "_" and "-", and not starting
# with a digit.
function(brisvelde_application_id_problem id out_problem)
  string(LENGTH "${id}" length)
  if(length GREATER 255)
    set(problem "it is ${length} characters long, and at most 255 are allowed")
  elseif(NOT id MATCHES "^[A-Za-z0-9_.-]+$")
    set(problem "only ASCII letters, digits, \"_\", \"-\" and dots are allowed")
  elseif(NOT id MATCHES "\\.")
    set(problem "it needs at least two elements separated by dots")
  elseif(id MATCHES "^\\.|\\.\\.|\\.$")
    set(problem "an element is empty")
  elseif(id MATCHES "(^|\\.)[0-9]")
    set(problem "an element starts with a digit")
  else()
    set(problem "")
  endif()
  set(${out_problem} "${problem}" PARENT_SCOPE)
endfunction()

function(brisvelde_derive_home url out_host out_bundle_id)
  if(NOT url MATCHES "^[Hh][Tt][Tt][Pp][Ss]://([^/?#]*)(.*)$")
    message(FATAL_ERROR "BRISVELDE_HOME_URL must be an https address, got '${url}'")
  endif()
  set(authority "${CMAKE_MATCH_1}")
  if(authority MATCHES "@")
    message(FATAL_ERROR "BRISVELDE_HOME_URL must not carry user information")
  endif()
  if(authority MATCHES "^\\[")
    message(FATAL_ERROR "BRISVELDE_HOME_URL: the IPv6 address '${authority}' cannot name an app "
      "(its colons have no place in an application id); use a host name")
  endif()
  # Drop the port and lowercase what is left. The URL parser keeps a
  # trailing dot, so a host written with one would never match itself: such
  # an address is refused rather than silently changed. (A unit test checks
  # that the parser gives exactly this host for the configured address.)
  string(REGEX REPLACE ":[0-9]*$" "" host "${authority}")
  string(TOLOWER "${host}" host)
  if(host STREQUAL "" OR NOT host MATCHES "^[a-z0-9]([a-z0-9.-]*[a-z0-9])?$" OR host MATCHES "\\.\\.")
    message(FATAL_ERROR "BRISVELDE_HOME_URL needs a plain ASCII host name, got '${authority}' "
      "(write an internationalised name in its ASCII form, with xn-- labels)")
  endif()
  # A host whose last label is a number is an IPv4 address to the URL
  # parser. Only the four-number form it writes back names the same host;
  # any other ("127.1", "1.2.3.256", "voorbeeld.12") would be read as another
  # address or refused, and the app could never reach its own site.
  string(REGEX MATCH "[^.]*$" last_label "${host}")
  if(last_label MATCHES "^([0-9]+|0x[0-9a-f]*)$")
    set(octet "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])")
    if(NOT host MATCHES "^${octet}\\.${octet}\\.${octet}\\.${octet}$")
      message(FATAL_ERROR "BRISVELDE_HOME_URL: '${host}' ends in a number, so browsers read it as an "
        "IPv4 address, and it is not one written as four numbers from 0 to 255 (such as 192.0.2.1)")
    endif()
  endif()
  brisvelde_application_id("${host}" bundle_id)
  brisvelde_application_id_problem("${bundle_id}" problem)
  if(problem)
    message(FATAL_ERROR "BRISVELDE_HOME_URL: the host '${host}' gives the application id '${bundle_id}', "
      "which GLib would refuse to start: ${problem}")
  endif()
  set(${out_host} "${host}" PARENT_SCOPE)
  set(${out_bundle_id} "${bundle_id}" PARENT_SCOPE)
endfunction()
