# Writes OUT: one C++ string literal per script of NAMES (comma-separated; files
# DIR/<name>.bs), in the
# order given, as the array kBuiltinScriptText[] of namespace sarn.
set(_body "// Generated from engine/brush/scripts/*.bs; do not edit.\n#include <string_view>\n\nnamespace sarn {\n\nextern const std::string_view kBuiltinScriptText[];\nconst std::string_view kBuiltinScriptText[] = {\n")
string(REPLACE "," ";" _names "${NAMES}")
foreach(_n IN LISTS _names)
  file(READ "${DIR}/${_n}.bs" _text)
  string(FIND "${_text}" ")bs\"" _bad)
  if(NOT _bad EQUAL -1)
    message(FATAL_ERROR "${_n}.bs contains the literal's closing delimiter")
  endif()
  string(APPEND _body "    R\"bs(${_text})bs\",\n")
endforeach()
string(APPEND _body "};\n\n}  // namespace sarn\n")
file(WRITE "${OUT}" "${_body}")
