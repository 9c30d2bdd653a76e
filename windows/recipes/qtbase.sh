# Qt Core, Gui and Widgets with the windows platform plugin, Debian's own Qt of the same version
# as the host tools (moc, rcc, uic). Debian's +dfsg source drops 3rdparty/wintab: no tablet
# events. Direct2D stays on: without it Gui drops the DirectWrite font database the windows
# plugin still calls. INPUT_opengl=no is what turns OpenGL off (FEATURE_opengl=OFF leaves
# dynamic GL on). Bundled harfbuzz, pcre2 and double-conversion; the prefix's png, jpeg,
# freetype and zlib.
cmake_build -- -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_dbus=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_testlib=OFF \
  -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_androiddeployqt=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF \
  -DFEATURE_system_zlib=ON -DFEATURE_png=ON -DFEATURE_system_png=ON -DFEATURE_jpeg=ON \
  -DFEATURE_system_jpeg=ON -DFEATURE_freetype=ON -DFEATURE_system_freetype=ON \
  -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF -DFEATURE_pcre2=ON -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF -DFEATURE_fontconfig=OFF \
  -DZLIB_ROOT=/usr/$HOST
