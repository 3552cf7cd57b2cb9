# SPDX-License-Identifier: GPL-3.0-or-later
function(kriv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
  # g++ 12 and 13 at -O3 see overlapping copies inside std::string that
  # cannot happen (GCC bug 105329); the warning says nothing about our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(KRIV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The engine must stay free of Qt: fail the configure step when anything
# links a Qt target into it, directly or through another library.
function(kriv_assert_no_qt target)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "^Qt[0-9]*::|^Qt[0-9]*[A-Z]|libQt")
      message(FATAL_ERROR "${target} must not depend on Qt, but it links ${current}")
    endif()
    if(TARGET ${current})
      get_target_property(deps ${current} LINK_LIBRARIES)
      get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
      foreach(dep IN LISTS deps interface)
        if(dep)
          list(APPEND pending ${dep})
        endif()
      endforeach()
    endif()
  endwhile()
endfunction()
