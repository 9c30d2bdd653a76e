# libexif (autotools).
( cd "$SRC" && autoreconf -fi )
auto_build -- --enable-shared --disable-static --disable-docs --disable-nls
