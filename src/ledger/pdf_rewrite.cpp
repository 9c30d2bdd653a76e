#include "ledger/pdf_rewrite.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/path_text.h"
#include "platform/temporary_file.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t mebibyte = 1048576;

// Fixed-point text of the exact binary value, the nearest with `decimals` digits and a tie
// going to the even neighbour. to_chars is locale-free, unlike printf under a window toolkit
// that has switched LC_NUMERIC.
std::string fixed(double value, int decimals) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) throw std::runtime_error("数値を文字にできません");
  return std::string(buffer, result.ptr);
}

// Commas between groups of three digits of the whole part.
std::string with_thousands(const std::string& text) {
  std::size_t start = text.starts_with('-') ? 1 : 0;
  std::size_t end = std::min(text.find('.'), text.size());
  std::string grouped = text.substr(0, start);
  for (std::size_t i = start; i < end; ++i) {
    if (i > start && (end - i) % 3 == 0) grouped += ',';
    grouped += text[i];
  }
  return grouped + text.substr(end);
}

std::string mebibytes(std::uint64_t size_bytes, int decimals) {
  return with_thousands(fixed(static_cast<double>(size_bytes) / mebibyte, decimals)) + "MB";
}

// Every content stream of the page ends up Flate-encoded: a stream already in Flate alone is
// kept as it is, any other is decoded here and left unfiltered for the writer to compress.
void flate_content_streams(QPDFPageObjectHelper page) {
  for (QPDFObjectHandle stream : page.getPageContents()) {
    QPDFObjectHandle filter = stream.getDict().getKey("/Filter");
    if (filter.isName() && filter.getName() == "/FlateDecode") continue;
    std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_specialized);
    stream.replaceStreamData(data, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  }
}

// The source's /Info, every entry as it was, with our Producer over the drawing library's.
void carry_document_information(QPDF& source, QPDF& target) {
  QPDFObjectHandle info = source.getTrailer().getKey("/Info");
  QPDFObjectHandle copy;
  if (info.isDictionary())
    copy = target.copyForeignObject(info.isIndirect() ? info : source.makeIndirectObject(info));
  else
    copy = target.makeIndirectObject(QPDFObjectHandle::newDictionary());
  copy.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(pdf_producer));
  target.getTrailer().replaceKey("/Info", copy);
}

// Reads `source` and writes the rewritten document into `target`, which the caller closes with
// its checks: qpdf ignores a failing final flush, and a full disk shows up only there.
void rewrite_pdf(const std::string& source_utf8, TemporaryFile& target) {
  QPDF source;
  source.setSuppressWarnings(true);
  source.processFile(source_utf8.c_str());

  QPDF target_document;
  target_document.emptyPDF();
  target_document.setSuppressWarnings(true);
  QPDFPageDocumentHelper target_pages(target_document);
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(source).getAllPages())
    target_pages.addPage(page, false);
  for (QPDFPageObjectHelper& page : target_pages.getAllPages()) flate_content_streams(page);
  carry_document_information(source, target_document);

  const std::string target_utf8 = utf8_of(target.path());
  QPDFWriter writer(target_document, target_utf8.c_str(), target.stream(), false);
  // Uncompressed streams get Flate; Flate streams keep their bytes; the generalized level never
  // decodes DCT, so the embedded JPEG photos pass through byte for byte.
  writer.setCompressStreams(true);
  writer.setDecodeLevel(qpdf_dl_generalized);
  writer.write();
}

}  // namespace

std::string format_size(std::uint64_t size_bytes) {
  if (size_bytes >= mebibyte) return with_thousands(fixed(static_cast<double>(size_bytes) / 1024, 0)) + "KB";
  return std::to_string(size_bytes) + "B";
}

std::string compression_summary(std::uint64_t size_before, std::uint64_t size_after) {
  double rate = 0.0;
  if (size_before != 0) {
    double saved = static_cast<double>(size_before) - static_cast<double>(size_after);
    rate = saved / static_cast<double>(size_before) * 100;
  }
  if (rate <= 1.0)
    return "圧縮前 " + format_size(size_before) + " -> 圧縮後 " + format_size(size_after) + " (圧縮率 " +
           fixed(rate, 1) + "%)";
  return "圧縮前 " + mebibytes(size_before, 1) + " -> 圧縮後 " + mebibytes(size_after, 0) + " (圧縮率 " +
         fixed(rate, 0) + "%)";
}

std::string compress_pdf_metadata_only(const std::string& input_pdf_path,
                                       const std::function<void(const std::string&)>& status) {
  auto show = [&](const std::string& text) {
    if (status) status(text);
  };
  const fs::path ledger = path_of_utf8(input_pdf_path);
  std::error_code exists_error;
  if (!fs::exists(ledger, exists_error)) return "エラー: 指定されたファイルが見つかりません。";

  show("圧縮中: " + input_pdf_path + " ...");
  std::string summary;
  try {
    std::uint64_t size_before = fs::file_size(ledger);
    // The temporary goes when this block is left without the move.
    TemporaryFile temporary(ledger.parent_path());
    rewrite_pdf(input_pdf_path, temporary);
    std::fflush(temporary.stream());  // a failure here shows again at the move
    std::uint64_t size_after = fs::file_size(temporary.path());
    temporary.move_onto(ledger);
    summary = compression_summary(size_before, size_after);
    show("圧縮完了: " + summary);
  } catch (const std::exception& e) {
    summary = std::string("エラーが発生しました（元のファイルは保持されます）: ") + e.what();
    show(summary);
  }
  return summary;
}
