# ICU cross-builds only beside a native build of the same version, whose tools make the data.
native=$BLD/native
mkdir -p "$native" "$BLD/windows"
( cd "$native" && env -u CC -u CXX "$SRC/source/configure" --disable-tests --disable-samples \
    --disable-layoutex --disable-extras --disable-icu-config && make -j"$JOBS" )
BLD=$BLD/windows auto_build "$SRC/source" -- --with-cross-build="$native" --enable-shared --disable-static \
  --disable-tests --disable-samples --disable-layoutex --disable-extras --disable-icu-config \
  --with-data-packaging=library
