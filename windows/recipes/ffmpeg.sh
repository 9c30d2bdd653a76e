# FFmpeg's libavutil and libswscale only (the photos' scaling), LGPL, with nasm's x86 code.
cd "$BLD"
"$SRC/configure" --prefix="$PREFIX" --enable-cross-compile --cross-prefix=$HOST- \
  --cc=$HOST-gcc-posix --cxx=$HOST-g++-posix --target-os=mingw32 --arch=x86_64 \
  --pkg-config="$CROSS_PKG_CONFIG" --enable-shared --disable-static --disable-everything \
  --disable-programs --disable-doc --disable-autodetect --disable-network --disable-avdevice \
  --disable-avcodec --disable-avformat --disable-avfilter --disable-swresample --disable-postproc \
  --enable-swscale
make -j"$JOBS"
make install
