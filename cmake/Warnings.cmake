# Warnings are errors for our own targets; third-party headers come in as SYSTEM.
# GCC 12 at -O2/-O3 reports -Wrestrict, -Wstringop-overflow and -Warray-bounds inside libstdc++'s
# own string and vector code (false positives, GCC bugs 105329 and 105651), so those three are
# kept as warnings only.
function(boomrush_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wno-error=restrict -Wno-error=stringop-overflow -Wno-error=array-bounds>)
endfunction()
