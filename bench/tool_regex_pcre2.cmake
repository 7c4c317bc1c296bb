# The peer: PCRE2's 8-bit library.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
target_link_libraries(${n} PRIVATE PkgConfig::PCRE2)
