# Runs at install time: writes the menu entry with the absolute path of the installed program
# (without DESTDIR, which only stages the files) written as the desktop entry's Exec key wants it.
if(IS_ABSOLUTE "${VORLUND_BINDIR}")
  set(program "${VORLUND_BINDIR}/vorlund")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${VORLUND_BINDIR}/vorlund")
endif()

# A path with a space or a shell character in it must be quoted, and inside the quotes four
# characters take a backslash. Field codes start with a percent sign, so a literal one is doubled.
set(exec "${program}")
set(needs_quotes FALSE)
foreach(reserved " " "\t" "\"" "'" "\\" ">" "<" "~" "|" "&" ";" "$" "*" "?" "#" "(" ")" "`")
  string(FIND "${exec}" "${reserved}" at)
  if(NOT at EQUAL -1)
    set(needs_quotes TRUE)
  endif()
endforeach()
if(needs_quotes)
  foreach(escaped "\\" "\"" "`" "$")
    string(REPLACE "${escaped}" "\\${escaped}" exec "${exec}")
  endforeach()
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
# The key's value is itself a string in which a backslash is written twice.
string(REPLACE "\\" "\\\\" VORLUND_EXEC "${exec}")

configure_file("${VORLUND_DESKTOP_IN}" "${VORLUND_DESKTOP_OUT}" @ONLY)
