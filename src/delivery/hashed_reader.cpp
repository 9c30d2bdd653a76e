/*
 * Hands a file out through one reused buffer and adds each block to a running hash before the
 * caller sees it.
 */
#include "delivery/hashed_reader.h"

#include <xxhash.h>

#include <new>

#include "platform/regular_file.h"

struct HashedReader::HashState {
  XXH3_state_t* state = XXH3_createState();
  HashState() {
    if (!state) throw std::bad_alloc();
    XXH3_64bits_reset(state);
  }
  ~HashState() { XXH3_freeState(state); }
};

HashedReader::HashedReader(const RegularFile& file)
    : file_(file), block_(block_size), hash_(std::make_unique<HashState>()) {}

HashedReader::~HashedReader() = default;

std::span<const unsigned char> HashedReader::next() {
  // Calls after the end leave the hash and the offset unchanged.
  if (at_end_) return {};
  const std::size_t got = file_.read_at(offset_, block_.data(), block_.size());
  // A short read is the end, also for a file that grew after it was opened.
  at_end_ = got < block_.size();
  // A file of exactly 512 KiB gives two full blocks; only the third read, of 0 bytes, marks the
  // end.
  offset_ += got;
  XXH3_64bits_update(hash_->state, block_.data(), got);
  return {block_.data(), got};
}

void HashedReader::read_to_end() {
  while (!next().empty()) {
  }
}

std::uint64_t HashedReader::hash() const { return XXH3_64bits_digest(hash_->state); }
