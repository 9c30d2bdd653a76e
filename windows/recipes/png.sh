# libpng, for cairo's and Qt's PNG.
cmake_build -- -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DZLIB_ROOT=/usr/$HOST
