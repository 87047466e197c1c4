# Libraries the program loads when it first calls one of their functions (platform/lazy/LazyLibrary.h).
#
# tsr_link_lazily(<target> <PUBLIC|PRIVATE|INTERFACE> <library>...) links each shared library named by
# its file through entry points written here from the names it exports, so that the dynamic loader
# does not open it (and what it depends on) at every start; anything else is linked as it is. Where
# the entry points cannot be written (another processor, no nm or objdump, TSR_LAZY_LIBRARIES off)
# every library is linked as it is.
#
# An entry point is a weak hidden definition: a definition of the same name elsewhere in the
# program wins, as it did over the shared library's, and the libraries loaded later never see it.

option(TSR_LAZY_LIBRARIES "Load the drawing, text, picture, HTTP and settings libraries when first called" ON)
# The binding itself is plain C++ and always built (its tests run in every tree); only the entry
# points are written for one processor.
add_library(tsr_lazy_libraries STATIC "${CMAKE_SOURCE_DIR}/platform/lazy/LazyLibrary.cpp")
target_include_directories(tsr_lazy_libraries PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tsr_lazy_libraries PUBLIC ${CMAKE_DL_LIBS})
set(TSR_LAZY_LIBRARIES_ACTIVE OFF)
if(TSR_LAZY_LIBRARIES AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$"
   AND CMAKE_NM AND CMAKE_OBJDUMP)
  set(TSR_LAZY_LIBRARIES_ACTIVE ON)
endif()

# Writes the entry points of one shared library into the build tree and adds them to
# tsr_lazy_libraries; sets <out> to FALSE where the library cannot be taken so.
function(tsr_write_lazy_library out library)
  set(${out} FALSE PARENT_SCOPE)
  file(REAL_PATH "${library}" real)
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${real}" OUTPUT_VARIABLE headers RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR NOT headers MATCHES "SONAME +([^ \t\r\n]+)")
    return()
  endif()
  set(soname "${CMAKE_MATCH_1}")
  execute_process(COMMAND "${CMAKE_NM}" -D --defined-only "${real}" OUTPUT_VARIABLE symbols RESULT_VARIABLE failed
    ERROR_QUIET)
  if(failed)
    return()
  endif()
  # Functions only (T, W and indirect i); a library's data cannot be reached through a jump, and a
  # program that used some would fail to link, not run wrongly.
  string(REGEX MATCHALL "[0-9a-fA-F]+ [TWi] [^\n@]+" lines "${symbols}")
  set(names)
  foreach(line ${lines})
    string(REGEX REPLACE "^[0-9a-fA-F]+ [TWi] " "" name "${line}")
    if(NOT name MATCHES "^_(init|fini)$")
      list(APPEND names "${name}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(LENGTH names count)
  if(count EQUAL 0)
    return()
  endif()
  string(MAKE_C_IDENTIFIER "${soname}" id)

  set(entries "")
  set(thunks "")
  set(slots "")
  set(offsets "")
  set(text "")
  set(index 0)
  set(offset 0)
  foreach(name ${names})
    math(EXPR slot "${index} * 8")
    string(APPEND entries "    .weak ${name}\n    .hidden ${name}\n    .type ${name}, @function\n"
      "${name}:\n    jmp *tsrLazySlots_${id}+${slot}(%rip)\n    .size ${name}, .-${name}\n")
    string(APPEND thunks ".Ltsr_lazy_${id}_${index}:\n    pushq $${index}\n    jmp .Ltsr_lazy_${id}_bind\n")
    string(APPEND slots "    .quad .Ltsr_lazy_${id}_${index}\n")
    string(APPEND offsets "${offset},")
    string(APPEND text "${name}\\0")
    string(LENGTH "${name}" length)
    math(EXPR offset "${offset} + ${length} + 1")
    math(EXPR index "${index} + 1")
  endforeach()

  set(source "// Written by platform/lazy/LazyLibraries.cmake from the functions ${soname} exports.
#include \"platform/lazy/LazyLibrary.h\"

extern \"C\" {
__attribute__((visibility(\"hidden\"))) extern void* tsrLazySlots_${id}[];
static const uint32_t tsrLazyOffsets_${id}[] = {${offsets}};
__attribute__((visibility(\"hidden\"))) tsr::LazyLibrary tsrLazyLibrary_${id} = {
    \"${soname}\", \"${text}\", tsrLazyOffsets_${id}, tsrLazySlots_${id}, ${count}, nullptr};
}

// Each entry point jumps through its slot. A slot first holds the way to its thunk, which pushes
// the slot's index and goes to the binding: that keeps every register a call may pass arguments in
// (the vector count in %al for variadic functions among them), asks tsrLazyLibraryBind for the
// function, and jumps to it with the caller's arguments and return address as they came.
asm(R\"(
    .pushsection .text.tsr_lazy_${id},\"ax\",@progbits
    .p2align 4
${entries}${thunks}.Ltsr_lazy_${id}_bind:
    pushq %rdi
    pushq %rsi
    pushq %rdx
    pushq %rcx
    pushq %r8
    pushq %r9
    pushq %rax
    subq $136, %rsp
    movups %xmm0, 0(%rsp)
    movups %xmm1, 16(%rsp)
    movups %xmm2, 32(%rsp)
    movups %xmm3, 48(%rsp)
    movups %xmm4, 64(%rsp)
    movups %xmm5, 80(%rsp)
    movups %xmm6, 96(%rsp)
    movups %xmm7, 112(%rsp)
    leaq tsrLazyLibrary_${id}(%rip), %rdi
    movq 192(%rsp), %rsi
    call tsrLazyLibraryBind@PLT
    movq %rax, %r11
    movups 0(%rsp), %xmm0
    movups 16(%rsp), %xmm1
    movups 32(%rsp), %xmm2
    movups 48(%rsp), %xmm3
    movups 64(%rsp), %xmm4
    movups 80(%rsp), %xmm5
    movups 96(%rsp), %xmm6
    movups 112(%rsp), %xmm7
    addq $136, %rsp
    popq %rax
    popq %r9
    popq %r8
    popq %rcx
    popq %rdx
    popq %rsi
    popq %rdi
    addq $8, %rsp
    jmp *%r11
    .popsection
    .pushsection .data.tsr_lazy_${id},\"aw\",@progbits
    .p2align 3
    .globl tsrLazySlots_${id}
    .hidden tsrLazySlots_${id}
tsrLazySlots_${id}:
${slots}    .popsection
)\");
")
  set(path "${CMAKE_BINARY_DIR}/lazy/${id}.cpp")
  # Rewritten only when the library's names change, so a reconfigure rebuilds nothing.
  file(WRITE "${path}.new" "${source}")
  file(COPY_FILE "${path}.new" "${path}" ONLY_IF_DIFFERENT)
  file(REMOVE "${path}.new")
  set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${real}")
  target_sources(tsr_lazy_libraries PRIVATE "${path}")
  set(${out} TRUE PARENT_SCOPE)
endfunction()

function(tsr_link_lazily target scope)
  foreach(library ${ARGN})
    set(taken FALSE)
    if(TSR_LAZY_LIBRARIES_ACTIVE AND library MATCHES "\\.so(\\.[0-9.]+)?$" AND EXISTS "${library}")
      get_property(written GLOBAL PROPERTY TSR_LAZY_WRITTEN)
      if("${library}" IN_LIST written)
        set(taken TRUE)
      else()
        tsr_write_lazy_library(taken "${library}")
        if(taken)
          set_property(GLOBAL APPEND PROPERTY TSR_LAZY_WRITTEN "${library}")
        endif()
      endif()
    endif()
    if(taken)
      target_link_libraries(${target} ${scope} tsr_lazy_libraries)
    else()
      target_link_libraries(${target} ${scope} "${library}")
    endif()
  endforeach()
endfunction()
