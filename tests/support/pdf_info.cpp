#include "support/pdf_info.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

int pdf_page_count(const std::filesystem::path& pdf) {
  QPDF q;
  q.processFile(pdf.string().c_str());
  return static_cast<int>(QPDFPageDocumentHelper(q).getAllPages().size());
}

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
