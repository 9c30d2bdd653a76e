/*
 * Reads the text entries of a PDF's trailer dictionary and judges whether qpdf can parse and
 * rewrite the whole file without a warning.
 */
#include "support/pdf_info.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

std::map<std::string, std::string> pdf_info(const std::filesystem::path& pdf) {
  QPDF q;
  q.processFile(pdf.string().c_str());
  std::map<std::string, std::string> out;
  QPDFObjectHandle info = q.getTrailer().getKey("/Info");
  if (!info.isDictionary()) return out;
  for (const auto& key : info.getKeys()) {
    QPDFObjectHandle v = info.getKey(key);
    // Keys come with their slash, so "/Title" is stored as "Title"; entries that are not strings
    // are left out.
    if (v.isString()) out[key.substr(1)] = v.getUTF8Value();
  }
  return out;
}

namespace {

struct IgnoredTokens : QPDFObjectHandle::ParserCallbacks {
  void handleObject(QPDFObjectHandle) override {}
  void handleEOF() override {}
};

}  // namespace

bool pdf_checks_clean(const std::filesystem::path& pdf) {
  try {
    QPDF q;
    // Only silences the printing; warnings are still recorded for anyWarnings() below.
    q.setSuppressWarnings(true);
    q.processFile(pdf.string().c_str());
    // What `qpdf --check` does beyond the reading: every page's content parsed, the whole
    // file written out again (which decodes every stream it can).
    IgnoredTokens tokens;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(q).getAllPages()) page.parseContents(&tokens);
    QPDFWriter writer(q);
    // The rewritten file stays in memory, as only the act of writing it matters.
    writer.setOutputMemory();
    writer.setDecodeLevel(qpdf_dl_generalized);
    writer.write();
    return !q.anyWarnings();
  } catch (const std::exception&) {
    // Damage that makes qpdf throw counts the same as a warning.
    return false;
  }
}
