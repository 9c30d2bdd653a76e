# libjpeg-turbo: the TurboJPEG and libjpeg APIs, with nasm's SIMD code.
cmake_build -- -DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_TURBOJPEG=ON -DWITH_JPEG8=OFF \
  -DCMAKE_ASM_NASM_COMPILER=nasm
