// Writes the window's icon, which the program carries as Base64 text, to a PNG file for the
// desktop's menus: one picture, kept in one place.
#include <fstream>
#include <iostream>

#include <QByteArray>

#include "app/icon_data.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_icon OUTPUT.png\n";
    return 2;
  }
  const QByteArray png = QByteArray::fromBase64(QByteArray(icon_data));
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(png.constData(), png.size());
  out.close();
  return out ? 0 : 1;
}
