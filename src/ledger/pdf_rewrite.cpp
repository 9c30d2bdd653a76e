#include "ledger/pdf_rewrite.h"

// Placeholder until the rewrite pass exists.
std::string compress_pdf_metadata_only(const std::string&, const std::function<void(const std::string&)>&) {
  return "";
}
std::string format_size(std::uint64_t size_bytes) { return std::to_string(size_bytes) + "B"; }
std::string compression_summary(std::uint64_t, std::uint64_t) { return ""; }
