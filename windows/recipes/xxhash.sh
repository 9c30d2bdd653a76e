# xxHash: the delivery's copy check.
cmake_build "$SRC/cmake_unofficial" -- -DXXHASH_BUILD_XXHSUM=OFF
