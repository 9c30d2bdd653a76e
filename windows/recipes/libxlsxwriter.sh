# libxlsxwriter: the ledger as an Excel workbook. Its bundled minizip and MD5 (no OpenSSL);
# Debian's MinGW zlib. Upstream opens files by their ANSI names under MinGW (it undefines _WIN32
# there); the ledger's names are UTF-8, so the UTF-16 file calls it uses under MSVC are taken
# here too, with minizip's Win32 file functions.
sed -i -e '/^#ifdef __MINGW32__$/,/^#endif$/d' "$SRC/src/packager.c" "$SRC/src/utility.c"
sed -i -e 's/^    if(MSVC)$/    if(MSVC OR MINGW)/' "$SRC/CMakeLists.txt"
grep -q 'if(MSVC OR MINGW)' "$SRC/CMakeLists.txt"
if grep -q '__MINGW32__' "$SRC/src/packager.c" "$SRC/src/utility.c"; then exit 1; fi
cmake_build -- -DUSE_SYSTEM_MINIZIP=OFF -DUSE_OPENSSL_MD5=OFF -DUSE_NO_MD5=OFF -DBUILD_TESTS=OFF \
  -DBUILD_EXAMPLES=OFF -DZLIB_ROOT=/usr/$HOST
