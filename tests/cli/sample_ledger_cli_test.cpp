// The sample project's ledger against its recorded fingerprint: every page's content stream and
// every photo's image stream, hashed. The trailer's /ID and the /Info dates change each run and
// are not part of it. A change to the pages, however small, shows here; to take a deliberate one,
// run this test with PL_WRITE_LEDGER_BASELINE=1 and commit the rewritten file.
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <sys/wait.h>
#include <xxhash.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/delivery_fixtures.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path baseline_file = fs::path(PL_TESTS_DIR) / "cli" / "sample_ledger.baseline";

std::string hash_text(const std::string& bytes) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, static_cast<std::uint64_t>(XXH3_64bits(bytes.data(), bytes.size())));
  return text;
}

std::string stream_bytes(QPDFObjectHandle stream, qpdf_stream_decode_level_e level) {
  const std::shared_ptr<Buffer> data =
      level == qpdf_dl_none ? stream.getRawStreamData() : stream.getStreamData(level);
  return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// One line per page's content (decoded, as the rewrite pass compresses it) and one per image it
// shows (its bytes as stored: the JPEG itself), with the image's size and filter.
std::string ledger_fingerprint(const fs::path& pdf) {
  QPDF qpdf;
  qpdf.processFile(pdf.string().c_str());
  std::string lines;
  int number = 0;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(qpdf).getAllPages()) {
    const std::string page_text = "page " + std::to_string(++number);
    std::string content;
    for (QPDFObjectHandle& stream : page.getPageContents()) content += stream_bytes(stream, qpdf_dl_all);
    lines += page_text + " content " + hash_text(content) + "\n";
    for (auto [name, image] : page.getImages()) {
      QPDFObjectHandle dict = image.getDict();
      lines += page_text + " image " + name + " " + std::to_string(dict.getKey("/Width").getIntValue()) + "x" +
               std::to_string(dict.getKey("/Height").getIntValue()) + " " + dict.getKey("/Filter").unparse() + " " +
               hash_text(stream_bytes(image, qpdf_dl_none)) + "\n";
    }
  }
  return lines;
}

}  // namespace

TEST(SampleLedger, EveryPageAndPhotoIsTheRecordedOne) {
  TempDir tmp;
  const fs::path project = tmp.path() / u8("道路改良工事");
  const std::string make =
      "'" PL_SCRIPTS_DIR "/sample_project.sh' '" + project.string() + "' >/dev/null 2>&1";
  const int made = std::system(make.c_str());
  ASSERT_TRUE(WIFEXITED(made) && WEXITSTATUS(made) == 0);

  const CliResult built = run_cli({"build", project.string(), "--shoot-date"});
  ASSERT_EQ(built.exit_code, 0) << built.err;
  const std::string fingerprint = ledger_fingerprint(project / u8("工事写真台帳(道路改良工事).pdf"));

  if (std::getenv("PL_WRITE_LEDGER_BASELINE")) std::ofstream(baseline_file, std::ios::binary) << fingerprint;
  EXPECT_EQ(fingerprint, read_file(baseline_file));
}
