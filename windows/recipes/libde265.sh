# libde265, the HEVC decoder libheif reads HEIC with (LGPL, a DLL).
cmake_build -- -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF
