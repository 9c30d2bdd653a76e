#include "ledger/pdf_rewrite.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_RunLength.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "platform/path_text.h"
#ifndef _WIN32
#include "support/file_size_limit.h"
#endif
#include "support/jpeg_fixtures.h"
#include "support/pdf_info.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The blank at the end is deliberate: the information must come through the rewrite without being
// trimmed.
const char* const creator_with_blank = "photo-ledger 1.0 ";

// A three-page ledger-like PDF from cairo: text, lines and one JPEG photo per page, passed
// through as DCT, with the document information a create run writes.
void draw_ledger(const fs::path& path, const std::vector<std::vector<unsigned char>>& photos) {
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.string().c_str(), 595.28, 841.89);
  cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, "工事写真台帳");
  cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_AUTHOR, "株式会社テスト建設");
  cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_SUBJECT, "現場A 基礎工");
  cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_KEYWORDS, "R6-001");
  cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, creator_with_blank);
  cairo_t* cr = cairo_create(pdf);
  for (const auto& jpeg : photos) {
    cairo_set_line_width(cr, 0.5);
    cairo_rectangle(cr, 40, 40, 515, 760);
    cairo_stroke(cr);
    cairo_move_to(cr, 60, 80);
    cairo_show_text(cr, "No.1 photo");

    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 160, 120);
    auto* data = static_cast<unsigned char*>(std::malloc(jpeg.size()));
    std::memcpy(data, jpeg.data(), jpeg.size());
    cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_JPEG, data, jpeg.size(), std::free, data);
    cairo_save(cr);
    cairo_translate(cr, 60, 100);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_show_page(cr);
    cairo_surface_destroy(image);
  }
  cairo_destroy(cr);
  cairo_surface_finish(pdf);
  if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo could not write the PDF");
  cairo_surface_destroy(pdf);
}

std::shared_ptr<Buffer> run_length_encoded(const std::shared_ptr<Buffer>& data) {
  Pl_Buffer buffer("run length");
  Pl_RunLength encoder("run length", &buffer, Pl_RunLength::a_encode);
  encoder.write(data->getBuffer(), data->getSize());
  // The encoder holds back its last run until it is finished, and the buffer can be taken only
  // after that.
  encoder.finish();
  return buffer.getBufferSharedPointer();
}

// Cairo already deflates its content streams; undo that so the pass has real work to do: the
// first two pages get unfiltered content (the second page in two streams), the third page
// RunLength, a filter the writer would not turn into Flate by itself.
void loosen_content_streams(const fs::path& path) {
  fs::path loose = path;
  loose += ".loose";
  {  // the ledger closed before it is replaced, as Windows needs
    QPDF pdf;
    pdf.processFile(path.string().c_str());
    auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
    for (std::size_t i = 0; i < pages.size(); ++i)
      for (auto stream : pages[i].getPageContents()) {
        auto data = stream.getStreamData(qpdf_dl_generalized);
        if (i == 2)
          stream.replaceStreamData(run_length_encoded(data), QPDFObjectHandle::newName("/RunLengthDecode"),
                                   QPDFObjectHandle::newNull());
        else
          stream.replaceStreamData(data, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
      }
    pages.at(1).addPageContents(QPDFObjectHandle::newStream(&pdf, "q 1 0 0 RG 50 50 m 100 100 l S Q\n"), false);
    QPDFWriter writer(pdf, loose.string().c_str());
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
  }
  fs::rename(loose, path);
}

// A snapshot of one PDF that can be compared after the file has been replaced, since it holds
// copies and no qpdf objects. Filters are kept in their written form, so a stream without one
// reads "null".
struct PdfFacts {
  std::size_t pages = 0;
  std::vector<std::vector<std::string>> content_filters;  // per page, per content stream
  std::vector<std::vector<std::string>> contents;         // decoded, per page, per stream
  std::vector<std::string> image_filters;
  std::vector<std::string> image_bytes;                   // raw stream data, in page order
  std::map<std::string, std::string> info;                // key -> value as written
};

PdfFacts read_facts(const fs::path& path) {
  QPDF pdf;
  pdf.processFile(path.string().c_str());
  PdfFacts facts;
  for (auto& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    ++facts.pages;
    auto& filters = facts.content_filters.emplace_back();
    auto& decoded = facts.contents.emplace_back();
    for (auto stream : page.getPageContents()) {
      filters.push_back(stream.getDict().getKey("/Filter").unparse());
      auto data = stream.getStreamData(qpdf_dl_specialized);
      decoded.emplace_back(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    }
    for (auto& [name, image] : page.getImages()) {
      facts.image_filters.push_back(image.getDict().getKey("/Filter").unparse());
      auto raw = image.getRawStreamData();
      facts.image_bytes.emplace_back(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
    }
  }
  auto info = pdf.getTrailer().getKey("/Info");
  for (const auto& key : info.getKeys()) facts.info[key] = info.getKey(key).unparse();
  return facts;
}

std::string info_text(const fs::path& path, const std::string& key) {
  QPDF pdf;
  pdf.processFile(path.string().c_str());
  return pdf.getTrailer().getKey("/Info").getKey(key).getUTF8Value();
}

// Collects status lines in the order they are reported. The callback keeps a pointer to this
// object, which must therefore stay in place while the callback is in use.
struct StatusLog {
  std::vector<std::string> lines;
  std::function<void(const std::string&)> callback() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

const std::string kept_lead = "エラーが発生しました（元のファイルは保持されます）: ";

class PdfRewrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // Widths of 160, 168 and 176 make the three JPEGs differ, so swapped or repeated photos would
    // be noticed.
    for (int i = 0; i < 3; ++i) photos.push_back(make_jpeg_bytes(160 + 8 * i, 120));
    make_ledger();
  }
  // Separate from SetUp so that a test can rebuild the ledger after damaging it.
  void make_ledger() {
    draw_ledger(ledger, photos);
    loosen_content_streams(ledger);
  }

  // The files beside the ledger but the ledger itself.
  std::vector<std::string> others() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path() != ledger) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  fs::path ledger = dir.path() / u8("工事写真台帳(現場A).pdf");
  // The name an older version used for its temporary PDF: a file or link there is not ours.
  fs::path old_temporary = dir.path() / u8("工事写真台帳(現場A)_temp.pdf");
  std::vector<std::vector<unsigned char>> photos;
  StatusLog status;
};

}  // namespace

// The unit changes at 1048576 bytes. From there the size is divided by 1024, rounded to a whole
// number and grouped by commas: 3456789 / 1024 = 3375.8 gives "3,376KB".
TEST(FormatSize, BytesBelowOneMebibyteKilobytesFromIt) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0B"},
      {1023, "1023B"},
      {1024, "1024B"},
      {1048575, "1048575B"},
      {1048576, "1,024KB"},
      {1049088, "1,024KB"},  // 1024.5 KB: the tie goes to the even neighbour
      {1050112, "1,026KB"},  // 1025.5 KB
      {1049087, "1,024KB"},
      {3456789, "3,376KB"},
      {1073741824, "1,048,576KB"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_size(c.bytes), c.text) << c.bytes;
}

TEST(CompressionSummary, SmallRatesGiveSizesLargeRatesGiveMegabytes) {
  // The rate is (before - after) / before in percent. Up to 1.0 both sizes use the byte or KB
  // form; above it they are in MB, the first with one decimal and the second with none: 12345678
  // to 4567890 saves 63% and reads 11.8MB and 4MB. A size of 0 before gives a rate of 0.0 instead
  // of a division by zero.
  struct Case {
    std::uint64_t before, after;
    const char* summary;
  } cases[] = {
      {3456789, 3440000, "圧縮前 3,376KB -> 圧縮後 3,359KB (圧縮率 0.5%)"},
      {12345678, 4567890, "圧縮前 11.8MB -> 圧縮後 4MB (圧縮率 63%)"},
      {5242880, 5190000, "圧縮前 5.0MB -> 圧縮後 5MB (圧縮率 1%)"},  // rate 1.009
      {900000, 905000, "圧縮前 900000B -> 圧縮後 905000B (圧縮率 -0.6%)"},
      {1048576, 1048575, "圧縮前 1,024KB -> 圧縮後 1048575B (圧縮率 0.0%)"},
      // a rate of exactly 1.0 keeps the first form
      {104857600, 103809024, "圧縮前 102,400KB -> 圧縮後 101,376KB (圧縮率 1.0%)"},
      {100000, 99000, "圧縮前 100000B -> 圧縮後 99000B (圧縮率 1.0%)"},
      // a small ledger with a high rate: below half a mebibyte after is 0MB
      {1000000, 400000, "圧縮前 1.0MB -> 圧縮後 0MB (圧縮率 60%)"},
      // ties go to the even neighbour: 0.5, 1.5 and 2.5 MiB after, a rate of 62.5
      {2097152, 524288, "圧縮前 2.0MB -> 圧縮後 0MB (圧縮率 75%)"},
      {4194304, 1572864, "圧縮前 4.0MB -> 圧縮後 2MB (圧縮率 62%)"},
      {10485760, 2621440, "圧縮前 10.0MB -> 圧縮後 2MB (圧縮率 75%)"},
      {1099511627776, 104857600, "圧縮前 1,048,576.0MB -> 圧縮後 100MB (圧縮率 100%)"},
      // growth by more than ten times still takes the first form
      {100000, 1200000, "圧縮前 100000B -> 圧縮後 1,172KB (圧縮率 -1100.0%)"},
      {0, 0, "圧縮前 0B -> 圧縮後 0B (圧縮率 0.0%)"},
      {0, 2048, "圧縮前 0B -> 圧縮後 2048B (圧縮率 0.0%)"},
  };
  for (const auto& c : cases) EXPECT_EQ(compression_summary(c.before, c.after), c.summary) << c.before << " " << c.after;
}

TEST_F(PdfRewrite, RewritesPagesDeflatesContentKeepsPhotosAndInformation) {
  PdfFacts before = read_facts(ledger);
  ASSERT_EQ(before.pages, 3u);
  ASSERT_EQ(before.content_filters[1].size(), 2u);
  EXPECT_EQ(before.content_filters[0][0], "null");
  EXPECT_EQ(before.content_filters[2][0], "/RunLengthDecode");
  std::uint64_t size_before = fs::file_size(ledger);
  dir.write("工事写真台帳(現場A)_temp.pdf", "stale");  // not ours: neither used nor removed
  fs::create_directory(dir.path() / "folder");

  std::string summary = compress_pdf_metadata_only(utf8_of(ledger), status.callback());

  ASSERT_EQ(summary.rfind("圧縮前 ", 0), 0u) << summary;
  EXPECT_EQ(summary, compression_summary(size_before, fs::file_size(ledger)));
  EXPECT_EQ(status.lines, (std::vector<std::string>{"圧縮中: " + utf8_of(ledger) + " ...", "圧縮完了: " + summary}));
  EXPECT_EQ(others(), (std::vector<std::string>{"folder", "工事写真台帳(現場A)_temp.pdf"}));
  EXPECT_EQ(read_file(old_temporary), "stale");
  EXPECT_TRUE(pdf_checks_clean(ledger));

  PdfFacts after = read_facts(ledger);
  EXPECT_EQ(after.pages, before.pages);
  for (const auto& page : after.content_filters)
    for (const auto& filter : page) EXPECT_EQ(filter, "/FlateDecode");
  EXPECT_EQ(after.contents, before.contents);

  ASSERT_EQ(after.image_bytes.size(), photos.size());
  for (std::size_t i = 0; i < photos.size(); ++i) {
    EXPECT_EQ(after.image_filters[i], "/DCTDecode");
    EXPECT_EQ(after.image_bytes[i], before.image_bytes[i]);
  }
  for (const auto& jpeg : photos)  // cairo passed every photo through unchanged
    EXPECT_NE(std::find(after.image_bytes.begin(), after.image_bytes.end(), std::string(jpeg.begin(), jpeg.end())),
              after.image_bytes.end());

  EXPECT_EQ(info_text(ledger, "/Producer"), pdf_producer);
  EXPECT_EQ(info_text(ledger, "/Creator"), creator_with_blank);
  EXPECT_EQ(info_text(ledger, "/Title"), "工事写真台帳");
  before.info.erase("/Producer");
  after.info.erase("/Producer");
  EXPECT_EQ(after.info, before.info);
}

#ifndef _WIN32  // a file size limit (setrlimit) stands in for a full disk
TEST_F(PdfRewrite, FailuresKeepTheLedgerAndLeaveNoTemporaryFile) {
  const fs::path outside = dir.write("outside/victim.pdf", "not yours");
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* cause;  // part of the failure's own text
    rlim_t size_limit = RLIM_INFINITY;
  } cases[] = {
      {"damaged PDF, stale temporary file",
       [&] {
         dir.write("工事写真台帳(現場A).pdf", "%PDF-1.4\nthis is not a PDF body\n");
         dir.write("工事写真台帳(現場A)_temp.pdf", "stale");
       },
       "(現場A).pdf"},
      // a link planted where the older version put its temporary PDF receives nothing
      {"planted link, damaged PDF",
       [&] {
         dir.write("工事写真台帳(現場A).pdf", "%PDF-1.4\nthis is not a PDF body\n");
         fs::create_symlink(outside, old_temporary);
       },
       "(現場A).pdf"},
      // the disk fills up while the temporary PDF is written
      {"full disk", [] {}, "File too large", 4096},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    make_ledger();
    c.arrange();
    std::string saved = read_file(ledger);
    std::vector<std::string> before = others();
    status.lines.clear();

    std::string summary;
    {
      FileSizeLimit limit(c.size_limit);
      summary = compress_pdf_metadata_only(utf8_of(ledger), status.callback());
    }

    ASSERT_EQ(summary.rfind(kept_lead, 0), 0u) << summary;
    EXPECT_NE(summary.find(c.cause, kept_lead.size()), std::string::npos) << summary;
    EXPECT_EQ(status.lines, (std::vector<std::string>{"圧縮中: " + utf8_of(ledger) + " ...", summary}));
    EXPECT_EQ(read_file(ledger), saved);
    EXPECT_EQ(others(), before);
    EXPECT_EQ(read_file(outside), "not yours");
    std::error_code ignored;
    fs::remove(old_temporary, ignored);
  }
}
#endif

// A missing file is found before work begins: no start line is reported, no file is created, and
// the message does not claim that an original was kept.
TEST_F(PdfRewrite, MissingLedgerIsReportedWithoutStatus) {
  fs::remove(ledger);
  EXPECT_EQ(compress_pdf_metadata_only(utf8_of(ledger), status.callback()),
            "エラー: 指定されたファイルが見つかりません。");
  EXPECT_TRUE(status.lines.empty());
  EXPECT_TRUE(others().empty());
}
