# nlohmann json: headers and CMake package files.
cmake_build -- -DJSON_BuildTests=OFF -DJSON_Install=ON
