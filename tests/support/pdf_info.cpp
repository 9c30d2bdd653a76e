/*
 * Copies the string entries of the trailer's /Info dictionary, dropping the slash from each key
 * ("/Title" becomes "Title"). Other value types are skipped; no dictionary gives an empty map.
 */
#include "support/pdf_info.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

std::map<std::string, std::string> pdf_info(const std::filesystem::path& pdf) {
  QPDF q;
  q.processFile(pdf.string().c_str());
  std::map<std::string, std::string> out;
  QPDFObjectHandle info = q.getTrailer().getKey("/Info");
  if (!info.isDictionary()) return out;
  for (const auto& key : info.getKeys()) {
    QPDFObjectHandle v = info.getKey(key);
    if (v.isString()) out[key.substr(1)] = v.getUTF8Value();
  }
  return out;
}
