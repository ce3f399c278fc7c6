# Debian's hardening flags (what `DEB_BUILD_MAINT_OPTIONS=hardening=+all
# dpkg-buildflags` gives on amd64), so that the package's programs are built
# as the distribution builds its own: a stack protector, checked buffer
# functions, format strings that cannot be turned into writes, relocations
# made read-only before the program runs, and position independent programs
# that the loader places at random. Sanitizer and fuzzer builds leave them out:
# their runtimes check the same and more, and intercept the checked functions.
option(VELMORA_HARDEN "Build with Debian's hardening flags" ON)
if(NOT VELMORA_HARDEN OR VELMORA_SANITIZE OR VELMORA_FUZZ)
    return()
endif()

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# The checked functions need the optimiser; a debug build would only warn. The
# compiler's own default (some distributions set one) is replaced, not redefined.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro -Wl,-z,now)

# Programs are linked as PIE and everything else compiled position
# independent. Without semantic interposition the compiler still inlines
# across a library's own functions, so the core steps as fast as before.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fno-semantic-interposition)
