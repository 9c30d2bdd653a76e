#include <iostream>

int main() {
  std::cout << "usage: photo-ledger-cli count PROJECT [--work-type NAME]\n";
  return 2;
}
