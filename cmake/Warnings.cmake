# Warnings are errors for our own targets; third-party headers come in as SYSTEM.
# GCC 12 at -O2/-O3 reports -Wrestrict, -Wstringop-overflow and -Warray-bounds inside libstdc++'s
# own string and vector code (false positives, GCC bugs 105329 and 105651), so those three are
# kept as warnings only.
function(boomrush_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wno-error=restrict -Wno-error=stringop-overflow -Wno-error=array-bounds>)
  if(EMSCRIPTEN)
    # Emscripten's clang warns where GCC does not: the Coroutines TS header (the only one there),
    # EM_ASM's $0 arguments, and captures GCC needs where clang sees them unused.
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine
      -Wno-dollar-in-identifier-extension -Wno-unused-lambda-capture)
  endif()
endfunction()
