# Compiler settings shared by every target of the project.
option(VORLIND_WERROR "Treat warnings as errors" OFF)
option(VORLIND_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# Off in the shipped build; the sanitizer and fuzz builds turn them on.
option(VORLIND_ASSERTS "Check internal invariants hard (test builds)" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# The charts' and the reader's 80-bit arithmetic: the x87's long double on x86-64, our own
# type (the same bits) on every other machine and, when asked, on x86-64 too.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  set(vorlind_hardware_extended ON)
else()
  set(vorlind_hardware_extended OFF)
endif()
if(vorlind_hardware_extended)
  option(VORLIND_SOFT_EXTENDED "Compute in our own 80-bit extended type instead of the x87's" OFF)
else()
  set(VORLIND_SOFT_EXTENDED ON CACHE BOOL "Only our own extended type exists on this machine" FORCE)
endif()

option(VORLIND_FUZZ "Build the libFuzzer targets of fuzz/ (clang), everything with ASan and UBSan" OFF)

# float-cast-overflow is not part of GCC's "undefined": a chart value out of the int
# range must be caught all the same.
if(VORLIND_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
if(VORLIND_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VORLIND_FUZZ needs clang (CXX=clang++): libFuzzer comes with it")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

add_library(vorlind_options INTERFACE)
target_compile_options(vorlind_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wdouble-promotion
  # A fused multiply-add rounds once where the program rounds twice: pixels would move.
  -ffp-contract=off
  $<$<BOOL:${VORLIND_WERROR}>:-Werror>)
target_compile_definitions(vorlind_options INTERFACE $<$<BOOL:${VORLIND_ASSERTS}>:VORLIND_ASSERTS=1>
  VORLIND_SOFT_EXTENDED=$<BOOL:${VORLIND_SOFT_EXTENDED}>)
target_include_directories(vorlind_options INTERFACE ${PROJECT_SOURCE_DIR})

# vorlind_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2): one GoogleTest binary under CTest.
function(vorlind_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE vorlind_options ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    # One variable per property: discovery splits a list at its ';' and drops the rest.
    PROPERTIES ENVIRONMENT "VORLIND_BIN=${CMAKE_BINARY_DIR}/bin"
               ENVIRONMENT_MODIFICATION "VORLIND_SOURCE=set:${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 30)
endfunction()

# What the shipped programs link: the C++ runtime inside them, which spares each start
# the loader's work on libstdc++'s symbols (about half of their dynamic loading). The
# sanitizer builds keep it shared, as their runtimes expect.
add_library(vorlind_program INTERFACE)
if(NOT VORLIND_SANITIZE AND NOT VORLIND_FUZZ)
  # Without the parts of the runtime nothing calls: a third less code to map and relocate.
  target_link_options(vorlind_program INTERFACE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
  # Nor the maths library, which the driver links always, and which costs each start of
  # vorlind-chart 0.1 ms to load while the program calls none of it. The runtime's number
  # conversions name fegetround and fesetround in code the linker then discards, and a
  # name alone makes a library needed: those two come from the static maths library,
  # scanned before anything else, so that it gives nothing more.
  target_link_options(vorlind_program INTERFACE -Wl,--as-needed -Wl,-u,fegetround,-u,fesetround
    -l:libm.a)
endif()
