# PCRE2 (8-bit, without and with its JIT) as the reference engine.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
target_link_libraries(${n} PRIVATE PkgConfig::PCRE2)
