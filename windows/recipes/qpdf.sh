# qpdf with its own crypto. Its CMake asks for "Advapi32" as Windows spells it; MinGW on Linux has
# libadvapi32.a only, so every configure check would fail: a case alias in the prefix. Its
# copy_dlls step looks for the DLLs qpdf.exe needs along LIB.
mkdir -p "$PREFIX/lib"
ln -sf /usr/$HOST/lib/libadvapi32.a "$PREFIX/lib/libAdvapi32.a"
export LIB="$PREFIX/bin:/usr/lib/gcc/$HOST/12-posix:/usr/$HOST/lib"
cmake_build -- -DCMAKE_REQUIRED_LINK_OPTIONS=-L"$PREFIX/lib" -DUSE_IMPLICIT_CRYPTO=OFF \
  -DREQUIRE_CRYPTO_NATIVE=ON -DDEFAULT_CRYPTO=native -DBUILD_STATIC_LIBS=OFF -DBUILD_DOC=OFF \
  -DINSTALL_EXAMPLES=OFF -DZLIB_ROOT=/usr/$HOST
