#pragma once
// The rewrite pass over a saved ledger: pages copied, content streams Flate-compressed, the
// document information carried over with our Producer, the file replaced in one rename.
#include <cstdint>
#include <functional>
#include <string>

inline constexpr const char* pdf_producer = "photo-ledger 1.0 (cairo, qpdf)";

// Returns the compression summary; reports progress through `status`.
std::string compress_pdf_metadata_only(const std::string& input_pdf_path,
                                       const std::function<void(const std::string&)>& status);

std::string format_size(std::uint64_t size_bytes);
std::string compression_summary(std::uint64_t size_before, std::uint64_t size_after);
