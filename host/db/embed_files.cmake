# Writes a C++ source holding the texts of the database package's data files, so that the host
# carries its schema, scripts and demo data inside the program.
#   cmake -DROOT=<host/db> -DOUT=<file.cpp> -DFILES=<a;b;...> -P embed_files.cmake
set(content "// Generated from the data files of host/db by embed_files.cmake; edit those files instead.\n")
string(APPEND content "#include \"host/db/embedded_files.h\"\n\nnamespace qm::host {\nnamespace {\n\n")
string(APPEND content "const EmbeddedFile kFiles[] = {\n")
foreach(f IN LISTS FILES)
  file(READ "${ROOT}/${f}" text)
  string(FIND "${text}" ")qmfile\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${f} contains the text delimiter )qmfile\"")
  endif()
  string(APPEND content "    {\"${f}\", R\"qmfile(${text})qmfile\"},\n")
endforeach()
string(APPEND content "};\n\n}  // namespace\n\n")
string(APPEND content "std::span<const EmbeddedFile> EmbeddedFiles() { return kFiles; }\n\n}  // namespace qm::host\n")
file(WRITE "${OUT}.tmp" "${content}")
configure_file("${OUT}.tmp" "${OUT}" COPYONLY)
