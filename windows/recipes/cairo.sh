# cairo 1.16 (autotools): PDF, PNG and FreeType fonts; no fontconfig, the program opens its font
# file itself. Debian's patches touch Makefile.am, hence autoreconf; only src/ is built.
( cd "$SRC" && autoreconf -fi )
# Debian's export-symbols patch adds -export-symbols-regex beside Windows' cairo.def, which libtool
# refuses: export_symbols= keeps the regex alone. cairo asks for _FORTIFY_SOURCE, whose __*_chk
# functions MinGW keeps in libssp, which libtool does not find (it would then quietly build a
# static library only): undone in CFLAGS, which come after cairo's own flags.
( autotools_env
  export CFLAGS="-O2 -Wp,-U_FORTIFY_SOURCE"
  cd "$BLD"
  "$SRC/configure" --host="$HOST" --prefix="$PREFIX" --enable-shared --disable-static \
    --enable-win32 --enable-win32-font --enable-ft --disable-fc --enable-png --enable-pdf \
    --enable-ps --enable-svg --disable-xlib --disable-xcb --disable-gl --disable-gobject \
    --disable-trace --disable-interpreter --disable-gtk-doc --disable-valgrind \
    --disable-symbol-lookup
  make -C src -j"$JOBS" export_symbols=
  make -C src install export_symbols= )
test -f "$PREFIX/bin/libcairo-2.dll"
