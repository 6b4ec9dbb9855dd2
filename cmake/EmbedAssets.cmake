# Compiling files into the program.
#
#   brisvelde_embed_assets(OUTPUT <file.cpp> SYMBOL <name> ASSETS </key>=<path>...)
#     Brotli-compresses each file into a table of shell::EmbeddedAsset; the
#     header beside <file.cpp> (same name, .hpp) declares
#     `brisvelde::generated::<name>` as a std::span over it.
#
#   brisvelde_embed_bytes(OUTPUT <file.cpp> SYMBOL <name> INPUT <path>)
#     Stores the file as it is; the header declares
#     `brisvelde::generated::<name>` as a std::array of its bytes.
#
#   brisvelde_web_assets(<out_var> SOURCE_DIR <dir> BINARY_DIR <dir>
#                        HOME_HOST <host>)
#     Prepares every file of the web assets folder for embedding: templates
#     (*.in) are filled in with this build's home host, other files are taken
#     as they are. Sets <out_var> to the /key=path list for ASSETS. (What
#     a page links to, the home address included, is filled in by the shell
#     when it shows the page.)
#
# Relative paths are taken from the calling directory's source folder, a
# relative OUTPUT from its binary folder. Add the OUTPUT file to a target's
# sources and the OUTPUT's folder to its include directories.

if(NOT TARGET brisvelde_embed_assets)
  # Runs on the build machine while building, so it is built for it.
  add_executable(brisvelde_embed_assets "${CMAKE_CURRENT_LIST_DIR}/../tools/embed_assets.cpp")
  target_link_libraries(brisvelde_embed_assets PRIVATE PkgConfig::BROTLI)
  if(TARGET brisvelde_warnings)
    target_link_libraries(brisvelde_embed_assets PRIVATE brisvelde_warnings)
  endif()
endif()

function(_brisvelde_embed_outputs output out_cpp out_hpp)
  cmake_path(ABSOLUTE_PATH output BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE OUTPUT_VARIABLE cpp)
  cmake_path(REPLACE_EXTENSION cpp LAST_ONLY ".hpp" OUTPUT_VARIABLE hpp)
  set(${out_cpp} "${cpp}" PARENT_SCOPE)
  set(${out_hpp} "${hpp}" PARENT_SCOPE)
endfunction()

function(brisvelde_embed_assets)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT;SYMBOL" "ASSETS")
  if(NOT arg_OUTPUT OR NOT arg_SYMBOL OR NOT arg_ASSETS)
    message(FATAL_ERROR "brisvelde_embed_assets needs OUTPUT, SYMBOL and ASSETS")
  endif()
  _brisvelde_embed_outputs("${arg_OUTPUT}" cpp hpp)
  set(pairs "")
  set(files "")
  foreach(asset IN LISTS arg_ASSETS)
    if(NOT asset MATCHES "^(/[^=]+)=(.+)$")
      message(FATAL_ERROR "brisvelde_embed_assets: expected /key=path, got '${asset}'")
    endif()
    set(key "${CMAKE_MATCH_1}")
    cmake_path(ABSOLUTE_PATH CMAKE_MATCH_2 BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE
               OUTPUT_VARIABLE file)
    list(APPEND pairs "${key}=${file}")
    list(APPEND files "${file}")
  endforeach()
  add_custom_command(
    OUTPUT "${cpp}" "${hpp}"
    COMMAND brisvelde_embed_assets assets "${cpp}" "${hpp}" "${arg_SYMBOL}" ${pairs}
    DEPENDS brisvelde_embed_assets ${files}
    COMMENT "Compressing assets into ${arg_SYMBOL}"
    VERBATIM)
endfunction()

function(brisvelde_embed_bytes)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT;SYMBOL;INPUT" "")
  if(NOT arg_OUTPUT OR NOT arg_SYMBOL OR NOT arg_INPUT)
    message(FATAL_ERROR "brisvelde_embed_bytes needs OUTPUT, SYMBOL and INPUT")
  endif()
  _brisvelde_embed_outputs("${arg_OUTPUT}" cpp hpp)
  cmake_path(ABSOLUTE_PATH arg_INPUT BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE OUTPUT_VARIABLE file)
  add_custom_command(
    OUTPUT "${cpp}" "${hpp}"
    COMMAND brisvelde_embed_assets bytes "${cpp}" "${hpp}" "${arg_SYMBOL}" "${file}"
    DEPENDS brisvelde_embed_assets "${file}"
    COMMENT "Embedding ${arg_SYMBOL}"
    VERBATIM)
endfunction()

# Text for an HTML attribute value or element content.
function(_brisvelde_html_escape text out_var)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  string(REPLACE "'" "&#39;" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(brisvelde_web_assets out_var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE_DIR;BINARY_DIR;HOME_HOST" "")
  if(NOT arg_SOURCE_DIR OR NOT arg_BINARY_DIR OR NOT arg_HOME_HOST)
    message(FATAL_ERROR "brisvelde_web_assets needs SOURCE_DIR, BINARY_DIR and HOME_HOST")
  endif()
  cmake_path(ABSOLUTE_PATH arg_SOURCE_DIR BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE
             OUTPUT_VARIABLE source_dir)
  cmake_path(ABSOLUTE_PATH arg_BINARY_DIR BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE
             OUTPUT_VARIABLE binary_dir)
  # The templates see only this name, escaped for HTML: the host is the
  # build's choice, and must not be able to change the page's markup.
  _brisvelde_html_escape("${arg_HOME_HOST}" HOME_HOST)

  file(GLOB names CONFIGURE_DEPENDS RELATIVE "${source_dir}" "${source_dir}/*")
  list(SORT names)
  set(pairs "")
  foreach(name IN LISTS names)
    if(IS_DIRECTORY "${source_dir}/${name}")
      continue()
    endif()
    if(name MATCHES "^(.+)\\.in$")
      set(out_name "${CMAKE_MATCH_1}")
      configure_file("${source_dir}/${name}" "${binary_dir}/${out_name}" @ONLY)
      list(APPEND pairs "/${out_name}=${binary_dir}/${out_name}")
    else()
      list(APPEND pairs "/${name}=${source_dir}/${name}")
    endif()
  endforeach()
  set(${out_var} "${pairs}" PARENT_SCOPE)
endfunction()
