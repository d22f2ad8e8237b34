# The HTTP client: libcurl behind src/platform/net/CurlHttp, which is part of marrowby_platform
# already; this file brings in the library it needs.

pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(marrowby_platform PUBLIC PkgConfig::CURL)
