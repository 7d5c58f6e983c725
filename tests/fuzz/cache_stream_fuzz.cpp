// The averages cache stream over any bytes: the read from a file takes the
// header and no more than the points it announces, and gives what the read
// from memory gives; a collection read is written back as a valid stream
// that reads back to the same bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/object_stream.h"
#include "store/day_point.h"

namespace {

std::vector<uint8_t> Put(const TCollection<TDayPoint>& collection) {
  TOutStream out;
  out.CreateInMemory();
  PutDayPointCollection(out, collection);
  FUZZ_CHECK(out.Status() == kStreamOk);
  return out.Bytes();
}

// What the stream gives, as bytes written back (empty: no collection).
std::vector<uint8_t> Got(TInStream stream) {
  auto collection = GetDayPointCollection(stream);
  if (!collection) return {};
  FUZZ_CHECK(collection->Count() <= kMaxCollectionSize);
  FUZZ_CHECK(collection->Delta() > 0);
  FUZZ_CHECK(collection->Limit() >= collection->Count());
  return Put(*collection);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const std::vector<uint8_t> fromMemory = Got(TInStream(bytes));

  // The same bytes as a file.
  const int fd = ::memfd_create("cache", 0);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(::write(fd, data, size) == static_cast<ssize_t>(size));
  TInStream file = TInStream::FromFile("/proc/self/fd/" + std::to_string(fd));
  ::close(fd);
  FUZZ_CHECK(file.Status() == kStreamOk);
  std::size_t expected = std::min<std::size_t>(size, 8);
  if (size >= 8) {
    const int count = static_cast<int16_t>(data[2] | (data[3] << 8));
    if (count > 0)
      expected = std::min<std::size_t>(size, 8 + 26 * std::min(count, kMaxCollectionSize));
  }
  FUZZ_CHECK(file.Remaining() == expected);
  FUZZ_CHECK(Got(std::move(file)) == fromMemory);

  if (!fromMemory.empty()) {
    // Written back, it is a whole stream that reads back the same.
    FUZZ_CHECK(fromMemory.size() >= 8 && (fromMemory.size() - 8) % 26 == 0);
    FUZZ_CHECK(Got(TInStream(fromMemory)) == fromMemory);
  }
  return 0;
}
