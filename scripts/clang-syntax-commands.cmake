# Writes the compile commands of the build (its compile_commands.json, made
# with GCC) as commands that have clang check the syntax and meaning of
# each source (-fsyntax-only) with the build's own definitions, include
# folders and language flags, one a line: "cd <folder> && <command>".
# GCC's profile flags and its own warning switches are dropped, and the
# precompiled header is included as the header it is made from (clang would
# take GCC's precompiled file for one of its own). Sources the build
# generates (Qt's meta-object and resource code) and the sources of the
# precompiled headers are left out. Used by scripts/check-clang.
#
#   cmake -DCOMPILE_COMMANDS=<build>/compile_commands.json -DCOMPILER=clang++ -DOUTPUT=<file> \
#     -P clang-syntax-commands.cmake
cmake_minimum_required(VERSION 3.19)
file(READ "${COMPILE_COMMANDS}" json)
string(JSON count LENGTH "${json}")
set(lines "")
set(kept 0)
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON entry GET "${json}" ${i})
    string(JSON source GET "${entry}" file)
    if(source MATCHES "_autogen/" OR source MATCHES "/qrc_[^/]*$" OR source MATCHES "/cmake_pch[^/]*$")
      continue()
    endif()
    string(JSON folder GET "${entry}" directory)
    string(JSON command GET "${entry}" command)
    # The compiler is the first word (a REGEX REPLACE anchored with ^
    # would match again after each replacement).
    string(FIND "${command}" " " space)
    string(SUBSTRING "${command}" ${space} -1 command)
    set(command "${COMPILER}${command}")
    string(REGEX REPLACE " -fprofile-[^ ]+" "" command "${command}")
    string(REGEX REPLACE " -Wno-(missing-profile|coverage-mismatch|subobject-linkage)" "" command "${command}")
    string(REGEX REPLACE " -include ([^ ]+)" " -Xclang -include -Xclang \\1" command "${command}")
    string(REGEX REPLACE " -o [^ ]+" "" command "${command}")
    string(REGEX REPLACE " -c " " -fsyntax-only " command "${command}")
    string(APPEND lines "cd ${folder} && ${command}\n")
    math(EXPR kept "${kept} + 1")
  endforeach()
endif()
file(WRITE "${OUTPUT}" "${lines}")
